#include "engine/graphics/GlyphBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/graphics/GraphicRows.h"
#include "foundation/PixelKernels.h"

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

// One byte per glyph pixel with an empty margin round the glyph, wide enough for every neighbour
// the rim and the shadow read, so that no read needs a test.
constexpr int64_t kMargin = 4;

class CGlyphPlane {
public:
    CGlyphPlane(int32_t width, int32_t height) : m_stride(width + 2 * kMargin), m_rows(height + 2 * kMargin)
    {
        const size_t size = static_cast<size_t>(m_stride) * static_cast<size_t>(m_rows);
        if (size > sizeof m_small) m_large.resize(size);
        m_bytes = size > sizeof m_small ? m_large.data() : m_small;
        std::fill(m_bytes, m_bytes + size, uint8_t{0});
    }

    // Glyph row gy, from -kMargin to height + kMargin - 1, indexed by glyph column from -kMargin.
    uint8_t* Row(int64_t gy) { return m_bytes + (gy + kMargin) * m_stride + kMargin; }
    // Whole rows of the plane, margins included.
    uint8_t* PlaneRow(int64_t r) { return m_bytes + r * m_stride; }
    int64_t Stride() const { return m_stride; }
    int64_t Rows() const { return m_rows; }

private:
    int64_t m_stride;
    int64_t m_rows;
    uint8_t* m_bytes;
    uint8_t m_small[4096];
    std::vector<uint8_t> m_large;
};

uint8_t Max(uint8_t a, uint8_t b) { return a > b ? a : b; }

// Sixteen bytes at a time (SSE2 on x86-64, NEON on ARM).
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

Bytes16 LoadBytes(const uint8_t* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Bytes16 MaxBytes(Bytes16 a, Bytes16 b) { return a > b ? a : b; }

// The coverage of n grey levels, as CoverageTable gives it: x 4 up to 63, then 255; without
// anti-aliasing 0 below 32 and 255 from there.
void CoverRow(uint8_t* out, const uint8_t* levels, int32_t n, bool antialias)
{
    const CoverageTable& table = Coverage(antialias);
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const Bytes16 v = LoadBytes(levels + i);
        const auto full = reinterpret_cast<Bytes16>(antialias ? v > 63 : v > 31);
        const Bytes16 c = (antialias ? v << 2 : Bytes16{}) | full;
        std::memcpy(out + i, &c, sizeof c);
    }
    for (; i < n; ++i) out[i] = table.of[levels[i]];
}

// out[i] = the largest of in[i - 1], in[i] and in[i + 1], for i from 0 to n - 1.
void MaxOfThree(uint8_t* out, const uint8_t* in, int64_t n)
{
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const Bytes16 m = MaxBytes(LoadBytes(in + i - 1), MaxBytes(LoadBytes(in + i), LoadBytes(in + i + 1)));
        std::memcpy(out + i, &m, sizeof m);
    }
    for (; i < n; ++i) out[i] = Max(in[i - 1], Max(in[i], in[i + 1]));
}

// The rim's alpha for n pixels from the coverage c and its row maxima h (MaxOfThree), planes of
// the given stride: where c[i] is covered, the largest of c[i], c[i + 1] and h one row down;
// elsewhere the largest of h one row up, on the row and one row down.
void RimAlpha(uint8_t* out, const uint8_t* c, const uint8_t* h, int64_t stride, int64_t n)
{
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const Bytes16 own = LoadBytes(c + i);
        const Bytes16 below = LoadBytes(h + i + stride);
        const Bytes16 later = MaxBytes(own, MaxBytes(LoadBytes(c + i + 1), below));
        const Bytes16 around = MaxBytes(LoadBytes(h + i - stride), MaxBytes(LoadBytes(h + i), below));
        const Bytes16 r = own != 0 ? later : around;
        std::memcpy(out + i, &r, sizeof r);
    }
    for (; i < n; ++i) {
        const uint8_t below = h[i + stride];
        out[i] = c[i] != 0 ? Max(c[i], Max(c[i + 1], below)) : Max(h[i - stride], Max(h[i], below));
    }
}

}  // namespace

void BlitGlyph(const GlyphTarget& target, const plat::GlyphBitmap& glyph, int64_t left, int64_t top,
               const GlyphPaint& paint)
{
    if (target.bits == nullptr || target.width <= 0 || target.height <= 0) return;
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.pitch < glyph.width) return;
    if (glyph.levels.size() < static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.height)) return;

    // Every target pixel is worked out once, from its own old value and the coverage round it,
    // in the order the glyph's pixels would have been drawn one after another: first the rim
    // (each covered pixel turns black with its own coverage, then only grows by the coverage of
    // the neighbours drawn after it; an uncovered pixel takes the largest coverage around it if
    // that is more than its alpha), then the shadow of the pixel up and left, then the colour.
    // A text layer is filled with the text colour at alpha 0: an untouched pixel keeps that colour
    // and takes the coverage as alpha, while over the rim the colour is laid onto the black and
    // the pixel becomes opaque. The shadow is laid only where the picture is thinner than half
    // its coverage, so it shows on transparent layers and never darkens an opaque picture.
    const int64_t shadowOffset = paint.outline ? 3 : 2;
    const int64_t before = paint.outline ? 1 : 0;
    const int64_t after = std::max<int64_t>(paint.outline ? 1 : 0, paint.shadow ? shadowOffset : 0);
    const int64_t x0 = std::max<int64_t>(0, left - before);
    const int64_t y0 = std::max<int64_t>(0, top - before);
    const int64_t x1 = std::min<int64_t>(target.width, left + glyph.width + after);
    const int64_t y1 = std::min<int64_t>(target.height, top + glyph.height + after);
    if (x0 >= x1 || y0 >= y1) return;

    CGlyphPlane coverage(glyph.width, glyph.height);
    for (int32_t gy = 0; gy < glyph.height; ++gy) {
        CoverRow(coverage.Row(gy),
                 glyph.levels.data() + static_cast<size_t>(gy) * static_cast<size_t>(glyph.pitch), glyph.width,
                 paint.antialias);
    }
    // For the rim, the alpha each pixel takes (see above): a covered pixel its own coverage or the
    // largest of the neighbours after it, an uncovered one the largest coverage of the nine
    // round it. Worked out sixteen pixels at a time over the planes taken as runs of bytes; where
    // a neighbour lies in the next row it lies in the empty margin.
    CGlyphPlane rim(paint.outline ? glyph.width : 0, paint.outline ? glyph.height : 0);
    if (paint.outline) {
        CGlyphPlane across(glyph.width, glyph.height);
        const int64_t size = coverage.Stride() * coverage.Rows();
        MaxOfThree(across.PlaneRow(0) + 1, coverage.PlaneRow(0) + 1, size - 2);
        RimAlpha(rim.PlaneRow(1), coverage.PlaneRow(1), across.PlaneRow(1), coverage.Stride(),
                 size - 2 * coverage.Stride());
    }

    const size_t pitch = static_cast<size_t>(target.width) * 4;
    const int64_t gx0 = x0 - left;
    const auto width = static_cast<int32_t>(x1 - x0);
    const uint32_t color = MakePixel(paint.color.red, paint.color.green, paint.color.blue, 0);
    const auto glyphRow = org::PixelKernels().glyphRow;
    for (int64_t y = y0; y < y1; ++y) {
        const int64_t gy = y - top;
        glyphRow(target.bits + static_cast<size_t>(y) * pitch + static_cast<size_t>(x0) * 4, width,
                 coverage.Row(gy) + gx0, paint.outline ? rim.Row(gy) + gx0 : nullptr,
                 paint.shadow ? coverage.Row(gy - shadowOffset) + gx0 - shadowOffset : nullptr, color, paint.layer);
    }
}

}  // namespace kuv
