// org::CArray: the library's own growable array. The block is exact (capacity elements) and
// never shrinks; the count in use is kept by the owner, which grows the array by doubling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/String.h"

namespace org {

namespace detail {

template <typename T>
void CopyElement(T& to, const T& from)
{
    to = from;
}

// Strings are carried over the way the library copies them (an empty string becomes null).
inline void CopyElement(CString& to, const CString& from)
{
    to.Copy(from);
}

}  // namespace detail

template <typename T>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    ~CArray() { FreeBlock(); }

    // count < 1 frees the block. count >= capacity reallocates to exactly count elements, keeps
    // the old ones and fills the new ones; a smaller positive count changes nothing. False only
    // when the new block cannot be had (the old block is kept).
    bool SetSize(int32_t count, const T& fill = T())
    {
        if (count < 1) {
            FreeBlock();
            return true;
        }
        if (count < m_capacity) return true;
        T* block = new (std::nothrow) T[static_cast<size_t>(count)];
        if (block == nullptr) return false;
        for (int32_t i = 0; i < m_capacity; ++i) detail::CopyElement(block[i], m_data[i]);
        for (int32_t i = m_capacity; i < count; ++i) detail::CopyElement(block[i], fill);
        delete[] m_data;
        m_data = block;
        m_capacity = count;
        if (m_count > count) m_count = count;
        return true;
    }

    // Doubles the capacity (1 from empty) when the count in use has reached it.
    bool Grow(const T& fill = T())
    {
        if (m_count < m_capacity) return true;
        return SetSize(m_capacity == 0 ? 1 : m_capacity * 2, fill);
    }

    void FreeBlock()
    {
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
        m_count = 0;
    }

    T* GetData() const { return m_data; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetCount() const { return m_count; }
    void SetCount(int32_t count) { m_count = count < 0 ? 0 : (count > m_capacity ? m_capacity : count); }
    T& operator[](int32_t index) { return m_data[index]; }
    const T& operator[](int32_t index) const { return m_data[index]; }

private:
    T* m_data = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
};

}  // namespace org
