// PNG files for the decoder tests: made in code with libpng's writer, read back with libpng's
// own reader as the reference, and patched chunk by chunk to make corrupt variants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace grpdectest {

// A PNG of width x height pixels given in a libpng simplified format (PNG_FORMAT_...), rows
// without gaps. With a colour-map format, pixels are indices into colormap (entries in the
// colour-map's own format). Empty on failure.
std::string WritePng(const void* pixels, uint32_t width, uint32_t height, uint32_t format,
                     const void* colormap = nullptr, uint32_t colormapEntries = 0);

// libpng's own reading of the bytes as BGRA, rows top-down without gaps.
bool ReadPngReference(const std::string& bytes, uint32_t& width, uint32_t& height,
                      std::vector<uint8_t>& bgra);

// Offset of the first chunk of the type (its length field), or npos.
size_t FindChunk(const std::string& png, const char type[4]);
// Recomputes the CRC of the chunk starting at offset, after its data was changed.
void FixChunkCrc(std::string& png, size_t chunkOffset);
uint32_t GetBigEndian32(const std::string& bytes, size_t offset);
void PutBigEndian32(std::string& bytes, size_t offset, uint32_t value);

}  // namespace grpdectest
