/*
 * Serves computed PCM in place of decoded data. A file is first judged by its opening seven
 * characters, which pick the decoder class; Open then parses the numbers, and from there Read
 * works from the frame position alone and does not touch the file again. Both classes count
 * themselves in one shared counter, which lets tests prove that every decoder was given back
 * through DeleteFakeSndDec.
 */
#include "tests/engine/sound/FakeSndDec.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace soundtest {

namespace {

// Atomic because the manager's collector can delete decoders while a test reads the count.
std::atomic<int> g_alive{0};

// Rewinds first, so the caller's position does not matter, but leaves the file at its end.
std::string ReadAll(ISndFile* file)
{
    std::string text;
    char chunk[256];
    file->SeekTo(0);
    for (uint32_t n; (n = file->Read(chunk, sizeof(chunk))) > 0;) text.append(chunk, n);
    return text;
}

class CFakeSndDec final : public ISndDec {
public:
    CFakeSndDec() { ++g_alive; }
    ~CFakeSndDec() { --g_alive; }

    bool Open(ISndFile* file, SndDecOpenProc, SndDecCloseProc) override
    {
        const std::string text = ReadAll(file);
        unsigned frames = 0, rate = 0, decodable = 0;
        int channels = 0, base = 0;
        if (std::sscanf(text.c_str(), "FAKESND %u %u %d %d %u", &frames, &rate, &channels, &base, &decodable) != 5) {
            return false;
        }
        m_frames = frames;
        // Keeps m_decodable at or below m_frames; Read takes "less than" to mean a damaged end.
        m_decodable = std::min(decodable, frames);
        m_base = base;
        m_format.formatTag = kSndDecFormatPcm;
        m_format.channels = static_cast<uint16_t>(channels);
        m_format.samplesPerSec = rate;
        m_format.bitsPerSample = 16;
        m_format.blockAlign = static_cast<uint16_t>(channels * 2);
        m_format.avgBytesPerSec = rate * m_format.blockAlign;
        m_open = true;
        return true;
    }
    // The position is in bytes and is rounded down to a whole frame: byte 5 of a mono sound is
    // frame 2. The very end is allowed, and so is a place past the decodable part, where Read then
    // finds nothing.
    bool Seek(uint32_t position) override
    {
        if (!m_open || position > GetSize()) return false;
        m_frame = position / m_format.blockAlign;
        return true;
    }
    uint32_t Read(void* buffer, uint32_t bytes, bool loop) override
    {
        // Without the zero test, a looping read of an empty sound would wrap to frame 0 and serve
        // samples that do not exist.
        if (!m_open || m_decodable == 0) return 0;
        int16_t* out = static_cast<int16_t*>(buffer);
        const uint32_t want = bytes / m_format.blockAlign;
        uint32_t done = 0;
        // Asked for 1000 frames from the start of a clean 600-frame sound, a looping read gives
        // 600, wraps and gives 400 more. If the sound claims 1000 frames and 600 are decodable, it
        // stops at 600 even when looping.
        while (done < want) {
            if (m_frame >= m_decodable) {
                // A looping read wraps only when the data ends cleanly.
                if (!loop || m_decodable < m_frames) break;
                m_frame = 0;
            }
            for (int c = 0; c < m_format.channels; ++c) *out++ = FakeSample(m_base, m_frame, c);
            ++m_frame;
            ++done;
        }
        return done * m_format.blockAlign;
    }
    const SNDDEC_WAVEFORMAT* GetFormat() override { return m_open ? &m_format : nullptr; }
    uint32_t GetSize() override { return m_open ? m_frames * m_format.blockAlign : 0; }

private:
    SNDDEC_WAVEFORMAT m_format{};
    bool m_open = false;
    uint32_t m_frames = 0;
    uint32_t m_decodable = 0;
    uint32_t m_frame = 0;
    int m_base = 0;
};

// A decoder whose Open always fails.
class CFailingSndDec final : public ISndDec {
public:
    CFailingSndDec() { ++g_alive; }
    ~CFailingSndDec() { --g_alive; }
    bool Open(ISndFile*, SndDecOpenProc, SndDecCloseProc) override { return false; }
    bool Seek(uint32_t) override { return false; }
    uint32_t Read(void*, uint32_t, bool) override { return 0; }
    const SNDDEC_WAVEFORMAT* GetFormat() override { return nullptr; }
    uint32_t GetSize() override { return 0; }
};

}  // namespace

// The order of the fields must match the sscanf in CFakeSndDec::Open.
std::string FakeSoundFile(uint32_t frames, uint32_t rate, int channels, int base, uint32_t decodable)
{
    return "FAKESND " + std::to_string(frames) + " " + std::to_string(rate) + " " + std::to_string(channels) + " " +
           std::to_string(base) + " " + std::to_string(decodable) + "\n";
}

ISndDec* CreateFakeSndDec(ISndFile* file)
{
    if (file == nullptr) return nullptr;
    const std::string text = ReadAll(file);
    file->SeekTo(0);
    // A text shorter than seven characters, even an empty one, just compares unequal and ends with
    // no decoder.
    if (text.compare(0, 7, "FAKESND") == 0) return new CFakeSndDec;
    if (text.compare(0, 7, "FAILSND") == 0) return new CFailingSndDec;
    return nullptr;
}

void DeleteFakeSndDec(ISndDec* decoder)
{
    if (decoder == nullptr) return;
    // Two kinds are handed out; the destructor is not in the table, so the kind is asked.
    if (auto* fake = dynamic_cast<CFakeSndDec*>(decoder)) {
        delete fake;
    } else {
        // Whatever is not a CFakeSndDec is taken for a CFailingSndDec without a check, so a third
        // decoder class would need its own branch here.
        delete static_cast<CFailingSndDec*>(decoder);
    }
}

int FakeDecodersAlive()
{
    return g_alive.load();
}

}  // namespace soundtest
