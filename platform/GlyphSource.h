// Fonts and glyph bitmaps for the text renderer. The real source uses FreeType and fontconfig;
// tests install a synthetic one so pixel results do not depend on installed fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// One rendered glyph: grey levels 0-64, rows top-down, pitch bytes per row (a multiple of 4).
// origin is the offset of the bitmap's top-left pixel from the pen position, with y counted
// upward from the baseline (so the top-left lands at (penX + originX, baselineY - originY)).
struct GlyphBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    std::vector<uint8_t> levels;
};

class IFont {
public:
    virtual ~IFont() = default;
    // Pixels from the top of the character cell to the baseline.
    virtual int32_t Ascent() const = 0;
    // Renders one character given by its CP932 code (lead byte x 256 + trail byte, or the byte).
    // False when it cannot be rendered; a blank glyph gives true with width or height 0.
    virtual bool RenderGlyph(uint32_t cp932Code, GlyphBitmap& out) = 0;
};

class IGlyphSource {
public:
    virtual ~IGlyphSource() = default;
    // A font of the face (CP932 name, e.g. "ＭＳ ゴシック") whose character cell (ascent plus
    // descent) is cellHeight pixels, at the weight (400 normal, 700 bold). Null when no face can
    // be had.
    virtual std::unique_ptr<IFont> CreateFont(const char* faceName, int32_t cellHeight, int32_t weight) = 0;
};

// The source the renderer uses: the installed one, else the real FreeType source.
IGlyphSource& GetGlyphSource();
// Tests install their own source; null restores the real one.
void SetGlyphSourceForTesting(IGlyphSource* source);

}  // namespace plat
