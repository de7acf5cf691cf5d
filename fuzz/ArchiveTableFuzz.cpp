// Resource archives come from game data: any bytes must give a lookup result without a read
// outside the image, and a found entry's window must lie inside it. The input is the archive
// image. An input whose first byte is 0x01 (a byte the engine never reads) is a plain image: the
// harness enciphers it first, so the fuzzer steers the header and table fields directly instead
// of through the cipher. Names are looked up from a fixed list and from the input's last bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/ArchiveCipher.h"
#include "engine/data/ResourceArchive.h"

namespace {

void LookUp(const std::vector<uint8_t>& image, const char* request)
{
    kuv::CMemoryArchiveSource source(image.data(), image.size());
    kuv::ArchiveEntryWindow window;
    if (kuv::LookUpArchiveEntry(source, request, window) != kuv::EArchiveLookup::kFound) return;
    const uint64_t end = static_cast<uint64_t>(window.base) + window.size;
    if (window.size == 0 || window.base < kuv::kArchiveCipherStart || end > image.size()) std::abort();
    // Decipher the entry as a handle would, so every byte of the window is touched.
    std::vector<uint8_t> entry(image.begin() + window.base, image.begin() + static_cast<ptrdiff_t>(end));
    kuv::DecipherArchiveBytes(entry.data(), entry.size(), window.base, window.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    if (size >= kuv::kArchiveCipherStart && data[0] == 0x01) {
        const kuv::ArchiveKey key = kuv::MixArchiveKey(image.data() + kuv::kArchiveKeyOffset);
        kuv::DecipherArchiveBytes(image.data(), image.size(), 0, key);
    }

    static const char* const kRequests[] = {"bg01", "BG01.PNG", "bg01.jpg", "sub\\x", "x", "", "a.b.c"};
    for (const char* request : kRequests) LookUp(image, request);

    // A name from the input's tail, so found entries are reachable for any table.
    const size_t tail = size < 12 ? size : 12;
    const std::string fromInput(reinterpret_cast<const char*>(data + size - tail), tail);
    LookUp(image, fromInput.c_str());
    return 0;
}
