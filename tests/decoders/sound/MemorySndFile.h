// An ISndFile over bytes in memory, as the engine's adapter would present a game-data file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "decoders/sound/SndDec.h"

namespace snddectest {

class CMemorySndFile final : public ISndFile {
public:
    explicit CMemorySndFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    uint32_t Read(void* buffer, uint32_t count) override
    {
        const uint32_t n = std::min<uint32_t>({count, m_maxRead, static_cast<uint32_t>(m_bytes.size()) - m_position});
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    bool SeekTo(uint32_t position) override
    {
        if (position > m_bytes.size()) return false;
        m_position = position;
        return true;
    }
    uint32_t GetLength() override { return static_cast<uint32_t>(m_bytes.size()) + m_extraLength; }

    // Hands out at most this many bytes per Read, as a slow file might.
    void LimitReads(uint32_t maxRead) { m_maxRead = maxRead; }
    // Reports a length larger than the bytes there are.
    void OverstateLength(uint32_t extra) { m_extraLength = extra; }
    uint32_t Position() const { return m_position; }

private:
    std::string m_bytes;
    uint32_t m_position = 0;
    uint32_t m_maxRead = UINT32_MAX;
    uint32_t m_extraLength = 0;
};

}  // namespace snddectest
