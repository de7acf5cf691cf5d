/*
 * Builds a BMP in memory from a recipe, and patches fields of a finished one. MakeBmp gathers
 * header, masks, palette and gap in one string and the pixel rows in another, because the file
 * header in front of them states their lengths. StoredRow asks the recipe's callback for each
 * stored value, so the callback must be set. The PutLittleEndian functions overwrite bytes in
 * place and never grow the string.
 */
#include "tests/decoders/BmpTestFiles.h"

namespace grpdectest {

namespace {

void Append16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}

void Append32(std::string& out, uint32_t value)
{
    Append16(out, static_cast<uint16_t>(value));
    Append16(out, static_cast<uint16_t>(value >> 16));
}

std::string StoredRow(const BmpRecipe& recipe, int32_t y)
{
    std::string row;
    uint32_t bits = 0;       // pending bits of a palette row, leftmost first
    int pending = 0;
    for (int32_t x = 0; x < recipe.width; ++x) {
        const uint32_t value = recipe.pixel(x, y);
        switch (recipe.bitCount) {
        case 24:
            Append16(row, static_cast<uint16_t>(value));
            row.push_back(static_cast<char>(value >> 16));
            break;
        case 32:
            Append32(row, value);
            break;
        default:
            // Earlier pixels move up, so the leftmost ends in the high bits. At 4 bits, indices 1,
            // 2, 3 give the byte 0x12 and leave 3 pending. The flush at exactly 8 needs a bit
            // count that divides 8.
            bits = (bits << recipe.bitCount) | (value & ((1u << recipe.bitCount) - 1));
            pending += recipe.bitCount;
            if (pending == 8) {
                row.push_back(static_cast<char>(bits));
                bits = 0;
                pending = 0;
            }
            break;
        }
    }
    // Left-aligns a partial last byte: a pending 4-bit index 3 becomes 0x30.
    if (pending != 0) row.push_back(static_cast<char>(bits << (8 - pending)));
    return row;
}

}  // namespace

std::string MakeBmp(const BmpRecipe& recipe)
{
    std::string info;
    Append32(info, recipe.infoSize);
    Append32(info, static_cast<uint32_t>(recipe.width));
    Append32(info, static_cast<uint32_t>(recipe.topDown ? -recipe.height : recipe.height));
    Append16(info, 1);
    Append16(info, recipe.bitCount);
    Append32(info, recipe.compression);
    Append32(info, 0);                 // image size
    Append32(info, 2835);              // 72 dpi
    Append32(info, 2835);
    Append32(info, recipe.colorsUsed);
    Append32(info, 0);                 // important colours
    // After a 40-byte header the masks follow it; a longer header holds them at the same place.
    for (uint32_t mask : recipe.masks) Append32(info, mask);
    // The masks already start at offset 40, so growing to 124 leaves them inside the header and
    // zeroes the rest.
    if (recipe.infoSize > 40) info.resize(recipe.infoSize, '\0');
    for (uint32_t entry : recipe.palette) Append32(info, entry);
    info.append(recipe.gapBeforePixels, '\x5A');

    std::string pixels;
    for (int32_t row = 0; row < recipe.height; ++row) {
        const int32_t y = recipe.topDown ? row : recipe.height - 1 - row;
        std::string stored = StoredRow(recipe, y);
        // Rows are padded to 4 bytes: three 24-bit pixels take 9 bytes and are stored as 12. The
        // exempt row is the last one stored, which is the picture's top row in a bottom-up file.
        if (recipe.padLastRow || row != recipe.height - 1) stored.resize((stored.size() + 3) / 4 * 4, '\0');
        pixels += stored;
    }

    std::string file = "BM";
    Append32(file, static_cast<uint32_t>(14 + info.size() + pixels.size()));
    Append32(file, 0);
    // Pixel offset: a 40-byte header and two palette entries give 14 + 40 + 8 = 62.
    Append32(file, static_cast<uint32_t>(14 + info.size()));
    return file + info + pixels;
}

void PutLittleEndian32(std::string& bytes, size_t offset, uint32_t value)
{
    PutLittleEndian16(bytes, offset, static_cast<uint16_t>(value));
    PutLittleEndian16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

void PutLittleEndian16(std::string& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<char>(value);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

}  // namespace grpdectest
