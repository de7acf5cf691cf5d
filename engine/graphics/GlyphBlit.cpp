#include "engine/graphics/GlyphBlit.h"

#include <algorithm>
#include <cstddef>

namespace kuv {

namespace {

// Coverage of a grey level (0-64): level x 4, capped at 255. Without anti-aliasing a glyph is
// either there or not, cut at half coverage.
struct CoverageTable {
    CoverageTable(bool antialias)
    {
        for (int level = 0; level < 256; ++level) {
            const int used = antialias ? level : (level < 32 ? 0 : 64);
            of[level] = static_cast<uint8_t>(std::min(used * 4, 255));
        }
    }
    uint8_t of[256];
};

const CoverageTable& Coverage(bool antialias)
{
    static const CoverageTable smooth(true);
    static const CoverageTable sharp(false);
    return antialias ? smooth : sharp;
}

// Pixel access. kClip tests every pixel against the image rectangle; without it the caller has
// made sure that everything the glyph touches lies inside.
template <bool kClip>
class CPixels {
public:
    explicit CPixels(const GlyphTarget& target)
        : m_bits(target.bits), m_width(target.width), m_height(target.height)
    {
    }

    // The pixel at (x, y), or null outside the image.
    uint8_t* At(int64_t x, int64_t y) const
    {
        if (kClip && (x < 0 || y < 0 || x >= m_width || y >= m_height)) return nullptr;
        return m_bits + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    }

    ptrdiff_t Pitch() const { return static_cast<ptrdiff_t>(m_width) * 4; }

private:
    uint8_t* m_bits;
    int64_t m_width;
    int64_t m_height;
};

void SetBlack(uint8_t* p, int alpha)
{
    p[0] = 0;
    p[1] = 0;
    p[2] = 0;
    p[3] = static_cast<uint8_t>(alpha);
}

// Moves v toward target by a/256 of the distance, the step rounded down (arithmetic shift); it
// never passes target.
uint8_t Toward(uint8_t v, int target, int a)
{
    return static_cast<uint8_t>(v + (((target - v) * a) >> 8));
}

// The black rim: every covered pixel and its eight neighbours turn black. The pixel itself takes
// its own coverage; a neighbour only grows, never loses alpha.
template <bool kClip>
void DrawOutline(const CPixels<kClip>& pixels, const plat::GlyphBitmap& glyph, int64_t left, int64_t top,
                 const CoverageTable& coverage)
{
    const ptrdiff_t pitch = pixels.Pitch();
    for (int32_t gy = 0; gy < glyph.height; ++gy) {
        const uint8_t* row = glyph.levels.data() + static_cast<size_t>(gy) * static_cast<size_t>(glyph.pitch);
        for (int32_t gx = 0; gx < glyph.width; ++gx) {
            const int a = coverage.of[row[gx]];
            if (a == 0) continue;
            const int64_t x = left + gx;
            const int64_t y = top + gy;
            if constexpr (kClip) {
                for (int64_t dy = -1; dy <= 1; ++dy) {
                    for (int64_t dx = -1; dx <= 1; ++dx) {
                        uint8_t* p = pixels.At(x + dx, y + dy);
                        if (p == nullptr) continue;
                        if ((dx == 0 && dy == 0) || p[3] < a) SetBlack(p, a);
                    }
                }
            } else {
                uint8_t* p = pixels.At(x, y);
                for (ptrdiff_t dy = -pitch; dy <= pitch; dy += pitch) {
                    for (ptrdiff_t dx = -4; dx <= 4; dx += 4) {
                        uint8_t* q = p + dy + dx;
                        if (q[3] < a) SetBlack(q, a);
                    }
                }
                SetBlack(p, a);
            }
        }
    }
}

// Colour over an opaque or partly transparent picture: blend toward the text colour.
void PaintColor(uint8_t* p, const COLOR3& color, int a)
{
    p[0] = Toward(p[0], color.blue, a);
    p[1] = Toward(p[1], color.green, a);
    p[2] = Toward(p[2], color.red, a);
    p[3] = Toward(p[3], a, a);
}

// Colour on a text layer that was filled with the text colour at alpha 0: an untouched pixel
// keeps that colour and takes the coverage as alpha; over the outline the text colour is laid
// onto the black and the pixel becomes opaque.
void PaintLayerColor(uint8_t* p, const COLOR3& color, int a)
{
    if (p[3] == 0) {
        p[3] = static_cast<uint8_t>(a);
        return;
    }
    p[0] = static_cast<uint8_t>((color.blue * a) >> 8);
    p[1] = static_cast<uint8_t>((color.green * a) >> 8);
    p[2] = static_cast<uint8_t>((color.red * a) >> 8);
    p[3] = 255;
}

// A shadow pixel is laid only where the picture is thinner than half the coverage, so it shows
// on transparent layers and never darkens an opaque picture.
void PaintShadow(uint8_t* q, int a, bool layer)
{
    const int q3 = q[3];
    if (q3 >= a / 2) return;
    if (layer) {
        SetBlack(q, a / 2);
        return;
    }
    for (int i = 0; i < 3; ++i) q[i] = static_cast<uint8_t>(q[i] + ((-q[i] * a) >> 8));
    q[3] = static_cast<uint8_t>(std::max(q3, q3 + (((a - q3) * a) >> 8)));
}

template <bool kClip>
void Blit(const GlyphTarget& target, const plat::GlyphBitmap& glyph, int64_t left, int64_t top, const GlyphPaint& paint)
{
    const CPixels<kClip> pixels(target);
    const CoverageTable& coverage = Coverage(paint.antialias);
    if (paint.outline) DrawOutline(pixels, glyph, left, top, coverage);

    const int64_t shadowOffset = paint.outline ? 3 : 2;
    for (int32_t gy = 0; gy < glyph.height; ++gy) {
        const uint8_t* row = glyph.levels.data() + static_cast<size_t>(gy) * static_cast<size_t>(glyph.pitch);
        for (int32_t gx = 0; gx < glyph.width; ++gx) {
            const int a = coverage.of[row[gx]];
            if (a == 0) continue;
            const int64_t x = left + gx;
            const int64_t y = top + gy;
            if (uint8_t* p = pixels.At(x, y)) {
                if (paint.layer)
                    PaintLayerColor(p, paint.color, a);
                else
                    PaintColor(p, paint.color, a);
            }
            // The shadow of a pixel that lies off the image may still fall on it.
            if (paint.shadow) {
                if (uint8_t* q = pixels.At(x + shadowOffset, y + shadowOffset)) PaintShadow(q, a, paint.layer);
            }
        }
    }
}

}  // namespace

void BlitGlyph(const GlyphTarget& target, const plat::GlyphBitmap& glyph, int64_t left, int64_t top,
               const GlyphPaint& paint)
{
    if (target.bits == nullptr || target.width <= 0 || target.height <= 0) return;
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.pitch < glyph.width) return;
    if (glyph.levels.size() < static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.height)) return;

    // Most glyphs lie wholly inside the image with their rim (one pixel round) and shadow (three
    // down and right); those skip the per-pixel rectangle test.
    const bool inside = left - 1 >= 0 && top - 1 >= 0 && left + glyph.width + 3 <= target.width &&
                        top + glyph.height + 3 <= target.height;
    if (inside)
        Blit<false>(target, glyph, left, top, paint);
    else
        Blit<true>(target, glyph, left, top, paint);
}

}  // namespace kuv
