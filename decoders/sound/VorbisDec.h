// The Ogg Vorbis decoder behind ISndDec: vorbisfile over the file's bytes kept in memory,
// decoding to 16-bit signed little-endian PCM.
#pragma once

#include <cstdint>

#include "decoders/sound/OggMemoryReader.h"
#include "decoders/sound/SndDec.h"

namespace snddec {

class CVorbisDec final : public ISndDec {
public:
    CVorbisDec() = default;
    ~CVorbisDec();
    CVorbisDec(const CVorbisDec&) = delete;
    CVorbisDec& operator=(const CVorbisDec&) = delete;

    // True when the file starts with an Ogg page ("OggS"); the file is left at its start.
    static bool HasSignature(ISndFile* file);

    bool Open(ISndFile* file, SndDecOpenProc open, SndDecCloseProc close) override;
    bool Seek(uint32_t position) override;
    uint32_t Read(void* buffer, uint32_t bytes, bool loop) override;
    const SNDDEC_WAVEFORMAT* GetFormat() override;
    uint32_t GetSize() override;

private:
    // Reads the stream's format and length once vorbisfile has opened it.
    bool ReadLayout();

    COggMemoryReader m_reader;
    OggVorbis_File m_file{};
    bool m_open = false;
    SNDDEC_WAVEFORMAT m_format{};
    uint32_t m_size = 0;
};

}  // namespace snddec
