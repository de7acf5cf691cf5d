#include "decoders/sound/VorbisDec.h"

#include <algorithm>
#include <cstring>

namespace snddec {

namespace {

const uint8_t kOggSignature[4] = {'O', 'g', 'g', 'S'};

// Longest run of damaged stretches that Read skips without any sample between them before it
// gives up on the rest of the data.
constexpr int kMaxHolesInARow = 4096;

// Largest request handed to vorbisfile at once (it takes an int).
constexpr uint32_t kMaxChunk = 1u << 20;

}  // namespace

CVorbisDec::~CVorbisDec()
{
    if (m_open) ov_clear(&m_file);
}

bool CVorbisDec::HasSignature(ISndFile* file)
{
    if (file == nullptr || !file->SeekTo(0)) return false;
    uint8_t head[sizeof kOggSignature] = {};
    const uint32_t got = file->Read(head, sizeof head);
    file->SeekTo(0);
    return got == sizeof head && std::memcmp(head, kOggSignature, sizeof head) == 0;
}

bool CVorbisDec::Open(ISndFile* file, SndDecOpenProc, SndDecCloseProc)
{
    if (m_open || !m_reader.Load(file)) return false;
    // On failure ov_open_callbacks releases its own state; m_file then needs no ov_clear.
    if (ov_open_callbacks(&m_reader, &m_file, nullptr, 0, COggMemoryReader::Callbacks()) != 0) return false;
    m_open = true;
    // Start with an exact seek: after opening a chained file whose first link fits on one page,
    // vorbisfile would otherwise begin reading in the second link.
    if (!ReadLayout() || ov_pcm_seek(&m_file, 0) != 0) {
        ov_clear(&m_file);
        m_open = false;
        m_format = SNDDEC_WAVEFORMAT{};
        m_size = 0;
        return false;
    }
    return true;
}

bool CVorbisDec::ReadLayout()
{
    // The total length needs a seekable source, which ours always is.
    if (!ov_seekable(&m_file)) return false;
    const vorbis_info* first = ov_info(&m_file, 0);
    if (first == nullptr || first->channels < 1 || first->channels > 2 || first->rate < 1 ||
        first->rate > static_cast<long>(kSndDecMaxRate)) {
        return false;
    }
    // A chained file must keep one format: the caller sizes and plays everything with it.
    const long links = ov_streams(&m_file);
    for (long i = 1; i < links; ++i) {
        const vorbis_info* link = ov_info(&m_file, static_cast<int>(i));
        if (link == nullptr || link->channels != first->channels || link->rate != first->rate) return false;
    }

    const uint16_t blockAlign = static_cast<uint16_t>(first->channels * 2);
    const ogg_int64_t frames = ov_pcm_total(&m_file, -1);
    if (frames <= 0 || static_cast<uint64_t>(frames) > UINT32_MAX / blockAlign) return false;

    m_format.formatTag = kSndDecFormatPcm;
    m_format.channels = static_cast<uint16_t>(first->channels);
    m_format.samplesPerSec = static_cast<uint32_t>(first->rate);
    m_format.blockAlign = blockAlign;
    m_format.avgBytesPerSec = m_format.samplesPerSec * blockAlign;
    m_format.bitsPerSample = 16;
    m_size = static_cast<uint32_t>(frames) * blockAlign;
    return true;
}

bool CVorbisDec::Seek(uint32_t position)
{
    if (!m_open || position > m_size) return false;
    return ov_pcm_seek(&m_file, position / m_format.blockAlign) == 0;
}

uint32_t CVorbisDec::Read(void* buffer, uint32_t bytes, bool loop)
{
    if (!m_open || buffer == nullptr) return 0;
    bytes -= bytes % m_format.blockAlign;
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    bool decodedSinceStart = true;   // a wrap that then decodes nothing would loop forever
    int holes = 0;
    while (done < bytes) {
        int link = 0;
        const long got = ov_read(&m_file, out + done, static_cast<int>(std::min(bytes - done, kMaxChunk)),
                                 0 /* little-endian */, 2 /* 16-bit */, 1 /* signed */, &link);
        if (got > 0) {
            done += static_cast<uint32_t>(got);
            decodedSinceStart = true;
            holes = 0;
        } else if (got == OV_HOLE) {
            if (++holes > kMaxHolesInARow) break;
        } else if (got < 0) {
            break;
        } else {
            if (!loop || !decodedSinceStart || ov_pcm_seek(&m_file, 0) != 0) break;
            decodedSinceStart = false;
        }
    }
    return done;
}

const SNDDEC_WAVEFORMAT* CVorbisDec::GetFormat()
{
    return m_open ? &m_format : nullptr;
}

uint32_t CVorbisDec::GetSize()
{
    return m_size;
}

}  // namespace snddec
