// Hit masks and rule images are 8-bit BMP files from game data: any bytes must be refused or give
// exactly width x height indices, without a read outside the file.
#include <cstddef>
#include <cstdint>

#include "foundation/IndexedBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    org::INDEXED_BMP image;
    if (org::ReadIndexedBmp(data, size, 1u << 22, image) != org::IndexedBmpError::kNone) return 0;
    if (image.width <= 0 || image.height <= 0 || image.pixels == nullptr) __builtin_trap();
    if (static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) != image.size) __builtin_trap();
    // Every index must be readable.
    uint32_t sum = 0;
    for (uint32_t i = 0; i < image.size; ++i) sum += image.pixels[i];
    return static_cast<int>(sum & 0);
}
