/*
 * Turns a picture file into 32-bit pixels through a decoder library loaded at run time, and scales
 * such pixels by area averaging. The one-argument Load gets the decoder's entry point from the
 * shared g_DecoderDll and passes it to the two-argument Load, which reads the file, asks the
 * decoder for the size, allocates through Create and then has the pixels written into that block.
 * Create is also where the size limits are checked, for both decoding and scaling. A load that
 * fails leaves no picture, while a Resize that fails leaves the old one untouched.
 */
#include "installer/core/DibPicture.h"

#include <cstdio>
#include <sys/types.h>

#include "installer/core/BuildSettings.h"
#include "platform/HostPath.h"

namespace inst {

CDecoderDll g_DecoderDll;

CLibLoader::~CLibLoader() = default;

bool CLibLoader::Load(const char* path) { return path != nullptr && m_library.Load(path); }

void CLibLoader::Free() { m_library.Release(); }

void* CLibLoader::GetProcAddress(const char* name) const
{
    return name == nullptr ? nullptr : m_library.Symbol(name);
}

bool CDecoderDll::LoadGrpDec(const char* path)
{
    // Once the export is known the path is not looked at again, so a different library is taken
    // only after Free.
    if (m_getGrpDec != nullptr) return true;
    if (!Load(path)) return false;
    // When the export is missing the pointer stays null, so the next call tries the load again.
    m_getGrpDec = reinterpret_cast<GetGrpDecProc>(GetProcAddress(kGetGrpDecName));
    return m_getGrpDec != nullptr;
}

void CDecoderDll::Free()
{
    // The pointer leads into the library's code, so it is cleared before the library is released;
    // otherwise LoadGrpDec would go on reporting success.
    m_getGrpDec = nullptr;
    CLibLoader::Free();
}

bool GetDecoderLibraryPath(std::string& logical)
{
    std::string folder;
    const bool found = IsCurrentDirBase() ? plat::GetCurrentFolder(folder) : plat::GetProgramFolder(folder);
    if (!found) return false;
    // A root folder would otherwise give two backslashes in a row, since the appended name starts
    // with one.
    if (folder == "\\") folder.clear();
    logical = folder + (IsCurrentDirBase() ? "\\System\\Graphic.dll" : "\\Graphic.dll");
    return true;
}

namespace {

// Reads a whole file of 1 to kMaxCoverFileBytes bytes, with a zero byte after it.
bool ReadCoverFile(const char* fileName, std::vector<uint8_t>& bytes)
{
    FILE* file = plat::OpenFile(fileName, "rb");
    if (file == nullptr) return false;
    bool ok = fseeko(file, 0, SEEK_END) == 0;
    const off_t length = ok ? ftello(file) : -1;
    // The upper limit also keeps the length within the 32 bits in which Load passes it to the
    // decoder.
    ok = ok && length > 0 && static_cast<uint64_t>(length) <= kMaxCoverFileBytes &&
         fseeko(file, 0, SEEK_SET) == 0;
    if (ok) {
        // One byte more than the file is allocated, so that the zero lies behind the last byte
        // read; pop_back then makes size() the file's length again.
        bytes.assign(static_cast<size_t>(length) + 1, 0);
        ok = std::fread(bytes.data(), 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
        if (ok) bytes.pop_back();   // the zero stays in the block's capacity, after the data
    }
    std::fclose(file);
    return ok;
}

// One destination pixel's share of the source pixels along one axis: for each source index its
// overlap in units of 1/destination-size of a source pixel; the shares of one pixel sum to the
// source size.
struct Share {
    int32_t source;
    uint32_t weight;
};

// Positions are counted in units of 1/to of a source pixel, which keeps the arithmetic in whole
// numbers: a destination pixel spans from units, a source pixel to units. Going from 3 pixels to
// 2, pixel 0 covers units 0 to 3 and gets source 0 with weight 2 and source 1 with weight 1; pixel
// 1 gets source 1 with 1 and source 2 with 2. Both sides must be positive.
std::vector<std::vector<Share>> AxisShares(int32_t from, int32_t to)
{
    std::vector<std::vector<Share>> shares(static_cast<size_t>(to));
    for (int32_t d = 0; d < to; ++d) {
        const uint64_t begin = static_cast<uint64_t>(d) * static_cast<uint64_t>(from);
        const uint64_t end = begin + static_cast<uint64_t>(from);
        for (int32_t s = static_cast<int32_t>(begin / static_cast<uint64_t>(to)); s < from; ++s) {
            const uint64_t sBegin = static_cast<uint64_t>(s) * static_cast<uint64_t>(to);
            if (sBegin >= end) break;
            const uint64_t sEnd = sBegin + static_cast<uint64_t>(to);
            const uint64_t overlap = (sEnd < end ? sEnd : end) - (sBegin > begin ? sBegin : begin);
            if (overlap > 0) shares[static_cast<size_t>(d)].push_back({s, static_cast<uint32_t>(overlap)});
        }
    }
    return shares;
}

}  // namespace

CDibPicture::~CDibPicture() = default;

void CDibPicture::Release()
{
    // Swapping with an empty vector gives the memory back, which clear() would not have to do.
    std::vector<uint8_t>().swap(m_pixels);
    m_width = 0;
    m_height = 0;
}

bool CDibPicture::Create(int32_t width, int32_t height)
{
    Release();
    if (width < 1 || height < 1) return false;
    // Two sides of at most 2^31 - 1 times 4 still fit in 64 bits, so the product cannot wrap
    // before it is compared with the limit.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes > kMaxDibBytes) return false;
    m_pixels.assign(static_cast<size_t>(bytes), 0);
    m_width = width;
    m_height = height;
    return true;
}

bool CDibPicture::Load(const char* fileName)
{
    Release();
    std::string library;
    if (!GetDecoderLibraryPath(library) || !g_DecoderDll.LoadGrpDec(library.c_str())) return false;
    return Load(fileName, g_DecoderDll.GetGrpDec());
}

bool CDibPicture::Load(const char* fileName, GetGrpDecProc getGrpDec)
{
    Release();
    std::vector<uint8_t> bytes;
    if (fileName == nullptr || getGrpDec == nullptr || !ReadCoverFile(fileName, bytes)) return false;
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    IGrpDec* decoder = getGrpDec(bytes.data(), length);
    GRPDEC_INFO info{};
    if (decoder == nullptr || !decoder->GetInfo(bytes.data(), length, &info)) return false;
    if (!Create(info.width, info.height)) return false;
    if (!decoder->Decode(m_pixels.data(), static_cast<uint32_t>(m_pixels.size()), bytes.data(), length)) {
        // A refused decode may have written part of the pixels, so the picture is dropped.
        Release();
        return false;
    }
    return true;
}

bool CDibPicture::Resize(int32_t width, int32_t height)
{
    if (!HasPicture()) return false;
    CDibPicture scaled;
    // Create runs before AxisShares, which relies on the sides having been checked.
    if (!scaled.Create(width, height)) return false;
    const std::vector<std::vector<Share>> columns = AxisShares(m_width, width);
    const std::vector<std::vector<Share>> rows = AxisShares(m_height, height);
    // Row weights sum to the old height and column weights to the old width, so their products sum
    // to this divisor for each new pixel.
    const uint64_t total = static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_height);
    const size_t sourcePitch = static_cast<size_t>(m_width) * 4;
    uint8_t* out = scaled.m_pixels.data();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint64_t sums[4] = {0, 0, 0, 0};
            for (const Share& row : rows[static_cast<size_t>(y)]) {
                const uint8_t* line = m_pixels.data() + static_cast<size_t>(row.source) * sourcePitch;
                for (const Share& column : columns[static_cast<size_t>(x)]) {
                    const uint64_t weight = static_cast<uint64_t>(row.weight) * column.weight;
                    const uint8_t* pixel = line + static_cast<size_t>(column.source) * 4;
                    for (int c = 0; c < 4; ++c) sums[c] += weight * pixel[c];
                }
            }
            // Adding half the divisor rounds to nearest: values 10 and 13 with weight 1 each give
            // (23 + 1) / 2 = 12.
            for (int c = 0; c < 4; ++c) *out++ = static_cast<uint8_t>((sums[c] + total / 2) / total);
        }
    }
    m_pixels.swap(scaled.m_pixels);
    m_width = width;
    m_height = height;
    return true;
}

}  // namespace inst
