// CBackLog: the message history the backlog screen shows and save slots store. Holds the latest
// 128 messages, oldest first, and a current entry for browsing: GetAt, GetPrev and GetNext move
// it; Add makes the new message current; Clear leaves none.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace kuv {

class CBackLog {
public:
    struct tag_LOG_INFO {
        std::string text;   // the message as shown (speaker part and markup included)
        std::string voice;  // voice file name of the message; empty when it had none
    };

    static constexpr int32_t kLimit = 128;

    CBackLog() = default;
    virtual ~CBackLog();

    // Appends a copy at the newest end, dropping the oldest entries beyond the limit; the new
    // entry becomes current. False for null.
    bool Add(const tag_LOG_INFO* info);
    // Removes every entry; no current entry. Always true.
    bool Clear();
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }

    // Copies the current entry. False for a null output or when there is none.
    bool GetCurrent(tag_LOG_INFO* out) const;
    // Copies entry index (0 = oldest) and makes it current. False for a null output or an index
    // outside 0 to count - 1.
    bool GetAt(int32_t index, tag_LOG_INFO* out);
    // Moves current to the next older entry and copies it. False (current unchanged) for a null
    // output, when there is no current entry or it is the oldest.
    bool GetPrev(tag_LOG_INFO* out);
    // Moves current to the next newer entry and copies it. False (current unchanged) for a null
    // output, when there is no current entry or it is the newest.
    bool GetNext(tag_LOG_INFO* out);

private:
    std::deque<tag_LOG_INFO> m_entries;  // oldest at the front
    int32_t m_current = -1;              // index into m_entries; -1: none
};

}  // namespace kuv
