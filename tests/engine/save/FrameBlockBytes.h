#pragma once
// The bytes of a saved frame-stack block, for tests that hand-make hostile save slots.

#include <cstdint>
#include <string>

namespace savetest {

inline void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A frame-stack block as the script control writes it: count frames of script name, each
// resuming at its start, no label.
inline std::string FrameBlock(uint32_t count, const std::string& name = "start")
{
    std::string block;
    PutU32(block, count);
    for (uint32_t i = 0; i < count; ++i) {
        PutU32(block, static_cast<uint32_t>(name.size()));
        block += name;
        PutU32(block, 0);
        PutU32(block, 0);
    }
    return block;
}

}  // namespace savetest
