// Values worked out from files or folders (a folder's listing, an archive's index), each kept with
// the stamp its source had when it was read: a value is handed out only while the source still
// has that stamp. When the set is full the least recently used value goes. Safe to use from
// several threads; the values are shared, so one handed out stays valid after it is replaced.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/FileStamp.h"

namespace plat {

template <typename Key, typename Value>
class CStampedCache {
public:
    explicit CStampedCache(size_t capacity) : m_capacity(capacity) {}
    CStampedCache(const CStampedCache&) = delete;
    CStampedCache& operator=(const CStampedCache&) = delete;

    // The value kept for key while its source still has stamp; null otherwise.
    std::shared_ptr<const Value> Find(const Key& key, const FileStamp& stamp)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || found->second.stamp != stamp) return nullptr;
        found->second.lastUse = ++m_uses;
        return found->second.value;
    }

    // Keeps value for key, read when its source had stamp, in place of what was kept for it.
    void Keep(const Key& key, const FileStamp& stamp, std::shared_ptr<const Value> value)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_entries.size() >= m_capacity && m_entries.count(key) == 0) {
            const auto oldest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            m_entries.erase(oldest);
        }
        m_entries[key] = Entry{stamp, std::move(value), ++m_uses};
    }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const Value> value;
        uint64_t lastUse = 0;
    };

    const size_t m_capacity;
    std::mutex m_lock;
    std::map<Key, Entry> m_entries;
    uint64_t m_uses = 0;
};

}  // namespace plat
