// org::CList: the library's own doubly linked list of values, with positions that name a node.
#pragma once

#include <cstdint>
#include <new>

namespace org {

template <typename T>
class CList;

template <typename T>
struct CListNode {
    T value;
    CListNode* next;
    CListNode* previous;
};

template <typename T>
struct CListPos {
    CListNode<T>* node = nullptr;
    const CList<T>* list = nullptr;

    bool operator==(const CListPos& other) const { return node == other.node && list == other.list; }
    bool operator!=(const CListPos& other) const { return !(*this == other); }
    void Next()
    {
        if (node != nullptr) node = node->next;
    }
    bool IsValid() const { return node != nullptr; }
};

template <typename T>
class CList {
public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    CListPos<T> GetHeadPosition() const { return {m_head, this}; }
    CListPos<T> GetTailPosition() const { return {m_tail, this}; }

    // Returns the position as it was and moves the caller's position on.
    CListPos<T> GetNext(CListPos<T>& position) const
    {
        CListPos<T> current = position;
        position.Next();
        return current;
    }

    // A node whose allocation fails is not linked; the result says whether it was.
    bool AddHead(const T& value)
    {
        auto* node = new (std::nothrow) CListNode<T>{value, m_head, nullptr};
        if (node == nullptr) return false;
        if (m_head != nullptr) m_head->previous = node;
        else m_tail = node;
        m_head = node;
        ++m_count;
        return true;
    }

    bool AddTail(const T& value)
    {
        auto* node = new (std::nothrow) CListNode<T>{value, nullptr, m_tail};
        if (node == nullptr) return false;
        if (m_tail != nullptr) m_tail->next = node;
        else m_head = node;
        m_tail = node;
        ++m_count;
        return true;
    }

    // Unlinks and frees the node; returns the position of the node that followed it.
    CListPos<T> RemoveAt(CListPos<T> position)
    {
        CListNode<T>* node = position.node;
        if (node == nullptr || position.list != this) return {nullptr, this};
        CListNode<T>* following = node->next;
        if (node->previous != nullptr) node->previous->next = node->next;
        else m_head = node->next;
        if (node->next != nullptr) node->next->previous = node->previous;
        else m_tail = node->previous;
        delete node;
        --m_count;
        return {following, this};
    }

    void RemoveAll()
    {
        while (m_head != nullptr) {
            CListNode<T>* next = m_head->next;
            delete m_head;
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
    }

    CListNode<T>* GetHead() const { return m_head; }
    CListNode<T>* GetTail() const { return m_tail; }
    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

private:
    CListNode<T>* m_head = nullptr;
    CListNode<T>* m_tail = nullptr;
    int32_t m_count = 0;
};

}  // namespace org
