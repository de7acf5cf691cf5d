#include "engine/effect/EffectFrames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/PixelKernels.h"
#include "foundation/PixelRows.h"

namespace kuv {

namespace {

int32_t CommonWidth(const PIXEL_VIEW& a, const PIXEL_VIEW& b) { return std::min(a.width, b.width); }
int32_t CommonHeight(const PIXEL_VIEW& a, const PIXEL_VIEW& b) { return std::min(a.height, b.height); }

bool HasPixels(const PIXEL_VIEW& v) { return v.bits != nullptr && v.width > 0 && v.height > 0; }

uint8_t* Row(const PIXEL_VIEW& v, int32_t y) { return v.bits + static_cast<ptrdiff_t>(y) * v.pitch; }

// Whole pixels, read and written through memcpy: the pixel memory is bytes.
uint32_t Load(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The common size of three pictures and a rule; false when any of them is empty.
bool RuleArea(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, const EFFECT_RULE& rule,
              int32_t& width, int32_t& height)
{
    if (!HasPixels(dst) || !HasPixels(from) || !HasPixels(to) || rule.bytes == nullptr) return false;
    width = std::min({dst.width, from.width, to.width, rule.width});
    height = std::min({dst.height, from.height, to.height, rule.height});
    return width > 0 && height > 0;
}

// Calls row(d, t, f, w, width) for each row of the part that the three pictures and the rule have
// in common: the destination, to and from rows and the rule bytes of that row.
template <class RowFunction>
void ForEachRuleRow(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, const EFFECT_RULE& rule,
                    RowFunction row)
{
    int32_t width, height;
    if (!RuleArea(dst, from, to, rule, width, height)) return;
    for (int32_t y = 0; y < height; ++y)
        row(Row(dst, y), Row(to, y), Row(from, y), rule.bytes + static_cast<ptrdiff_t>(y) * rule.width, width);
}

}  // namespace

PIXEL_VIEW ViewOf(const IGraphic* image)
{
    PIXEL_VIEW v;
    if (image == nullptr || image->GetBits() == nullptr) return v;
    v.bits = image->GetBits();
    v.width = image->GetWidth();
    v.height = image->GetHeight();
    v.pitch = image->GetPitch();
    return v;
}

FADE_STEP FadeOutStep(int32_t p, uint8_t r, uint8_t g, uint8_t b)
{
    p = std::clamp(p, 0, 255);
    FADE_STEP step;
    const int32_t target[3] = {b, g, r};
    for (int c = 0; c < 3; ++c) step.base[c] = static_cast<uint16_t>(target[c] * p);
    step.scale = static_cast<uint16_t>(255 - p);
    return step;
}

FADE_STEP FadeInStep(int32_t u, uint8_t r, uint8_t g, uint8_t b)
{
    u = std::clamp(u, 0, 255);
    FADE_STEP step;
    const int32_t target[3] = {b, g, r};
    for (int c = 0; c < 3; ++c) step.base[c] = static_cast<uint16_t>(target[c] * (255 - u));
    step.scale = static_cast<uint16_t>(u);
    return step;
}

namespace {

void WriteTables(const FADE_STEP& step, FADE_TABLES& tables)
{
    for (int c = 0; c < 3; ++c) {
        for (int32_t i = 0; i < 256; ++i) tables[c][i] = static_cast<uint8_t>((step.base[c] + i * step.scale) / 255);
    }
}

}  // namespace

void MakeFadeOutTables(int32_t p, uint8_t r, uint8_t g, uint8_t b, FADE_TABLES& tables)
{
    WriteTables(FadeOutStep(p, r, g, b), tables);
}

void MakeFadeInTables(int32_t u, uint8_t r, uint8_t g, uint8_t b, FADE_TABLES& tables)
{
    WriteTables(FadeInStep(u, r, g, b), tables);
}

void FadeCheckerFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& src, const FADE_STEP& step, int parity)
{
    if (!HasPixels(dst) || !HasPixels(src)) return;
    const int32_t width = CommonWidth(dst, src);
    const int32_t height = CommonHeight(dst, src);
    const auto fadeRow = org::PixelKernels().fadeCheckerRow;
    for (int32_t y = 0; y < height; ++y) fadeRow(Row(dst, y), Row(src, y), width, (y + parity) & 1, step.base, step.scale);
}

void CrossFadeRows(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, int32_t level,
                   int32_t firstRow)
{
    if (!HasPixels(dst) || !HasPixels(from) || !HasPixels(to)) return;
    const int32_t width = std::min(CommonWidth(dst, from), to.width);
    const int32_t height = std::min(CommonHeight(dst, from), to.height);
    firstRow &= 1;
    const int32_t rows = (height - firstRow + 1) / 2;
    if (rows <= 0) return;
    BlendPixelRows(width, rows, Row(dst, firstRow), 2 * static_cast<ptrdiff_t>(dst.pitch), Row(to, firstRow),
                   2 * static_cast<ptrdiff_t>(to.pitch), Row(from, firstRow), 2 * static_cast<ptrdiff_t>(from.pitch),
                   level);
}

void RuleWipeFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, const EFFECT_RULE& rule,
                   bool reverse, int32_t u)
{
    // Without reverse 256 - w < u, i.e. w > 256 - u; with it w < u, i.e. (255 - w) > 255 - u. Both
    // become key > threshold with key = w, or w flipped by xor. A threshold of 255 or more (u at
    // or below 0, or beyond 256 when it wraps) takes no pixel.
    const uint32_t flip = reverse ? 0xFFu : 0u;
    const uint32_t threshold = reverse ? static_cast<uint32_t>(255 - u) : static_cast<uint32_t>(256 - u);
    const auto wipeRow = org::PixelKernels().ruleWipeRow;
    const auto heldThreshold = static_cast<int32_t>(std::min<uint32_t>(threshold, 255));
    ForEachRuleRow(dst, from, to, rule, [&](uint8_t* d, const uint8_t* t, const uint8_t* f, const uint8_t* w,
                                            int32_t width) { wipeRow(d, t, f, w, width, flip, heldThreshold); });
}

void RuleFadeFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to, const EFFECT_RULE& rule,
                   bool reverse, int32_t s)
{
    // Beyond +-512 every level is held to 0 or 255 alike; holding s there keeps the sums small.
    const int32_t shift = std::clamp(s, -512, 512);
    const auto fadeRow = org::PixelKernels().ruleFadeRow;
    ForEachRuleRow(dst, from, to, rule, [&](uint8_t* d, const uint8_t* t, const uint8_t* f, const uint8_t* w,
                                            int32_t width) { fadeRow(d, t, f, w, width, reverse, shift); });
}

void RuleDelayFadeFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& from, const PIXEL_VIEW& to,
                        const EFFECT_RULE& rule, bool reverse, int64_t elapsed, int64_t timePerLevel,
                        int64_t fadeTime)
{
    // Per rule level the weights of to and from: 256 of one of them before the pixel starts and
    // after it ends (the picture exactly), level and 255 - level while it fades.
    uint32_t weights[256];
    for (int32_t w = 0; w < 256; ++w) {
        const int64_t d = elapsed - static_cast<int64_t>(reverse ? w : 256 - w) * timePerLevel;
        uint32_t toWeight = 0, fromWeight = 256;
        if (d < 0) {
            // not started: the from picture
        } else if (d >= fadeTime) {
            toWeight = 256;
            fromWeight = 0;
        } else {
            toWeight = static_cast<uint32_t>(std::min<int64_t>(255, d * 255 / fadeTime));
            fromWeight = 255 - toWeight;
        }
        weights[w] = toWeight | fromWeight << 16;
    }
    const auto mixRow = org::PixelKernels().ruleMixRow;
    ForEachRuleRow(dst, from, to, rule, [&](uint8_t* d, const uint8_t* t, const uint8_t* f, const uint8_t* w,
                                            int32_t width) { mixRow(d, t, f, w, width, weights); });
}

void MosaicFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& src, int32_t g)
{
    if (!HasPixels(dst) || !HasPixels(src) || g < 1) return;
    const int32_t width = CommonWidth(dst, src);
    const int32_t height = CommonHeight(dst, src);
    const int32_t half = g / 2;
    for (int32_t by = 0; by < height; by += g) {
        const int32_t sy = std::min(by + half, height - 1);
        const uint8_t* s = Row(src, sy);
        uint8_t* first = Row(dst, by);
        int32_t bx = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Blocks of 2, the finest and the most numerous: each pair of pixels becomes two copies of
        // its second pixel (the upper half of the 64-bit pair).
        if (g == 2) {
            for (; bx + 2 <= width; bx += 2) {
                uint64_t v;
                std::memcpy(&v, s + bx * 4, 8);
                v = (v >> 32) | (v & 0xFFFFFFFF00000000ull);
                std::memcpy(first + bx * 4, &v, 8);
            }
        }
#endif
        // Whole blocks: the sample column lies inside; pixels go out two at a time.
        for (; bx + g <= width; bx += g) {
            const uint32_t px = Load(s + (bx + half) * 4);
            const uint64_t pair = px | static_cast<uint64_t>(px) << 32;
            uint8_t* d = first + bx * 4;
            int32_t k = 0;
            for (; k + 2 <= g; k += 2) std::memcpy(d + k * 4, &pair, 8);
            if (k < g) Store(d + k * 4, px);
        }
        // The block cut off at the right edge.
        if (bx < width) {
            const uint32_t px = Load(s + std::min(bx + half, width - 1) * 4);
            for (int32_t x = bx; x < width; ++x) Store(first + x * 4, px);
        }
        const int32_t end = std::min(by + g, height);
        for (int32_t y = by + 1; y < end; ++y) std::memcpy(Row(dst, y), first, static_cast<size_t>(width) * 4);
    }
}

void StretchFrame(const PIXEL_VIEW& dst, const PIXEL_VIEW& src, const RECT& source)
{
    if (!HasPixels(dst) || !HasPixels(src)) return;
    auto at = [](int32_t i, int32_t origin, int64_t span, int32_t size, int32_t limit) {
        // floor(i x span / size), also for a negative span.
        const int64_t num = static_cast<int64_t>(i) * span;
        int64_t q = num / size;
        if (num % size != 0 && num < 0) --q;
        return static_cast<int32_t>(std::clamp<int64_t>(origin + q, 0, limit - 1));
    };
    std::vector<int32_t> column(static_cast<size_t>(dst.width));
    const int64_t spanX = static_cast<int64_t>(source.right) - source.left;
    const int64_t spanY = static_cast<int64_t>(source.bottom) - source.top;
    for (int32_t x = 0; x < dst.width; ++x) column[x] = at(x, source.left, spanX, dst.width, src.width);
    int32_t previous = -1;
    for (int32_t y = 0; y < dst.height; ++y) {
        const int32_t sy = at(y, source.top, spanY, dst.height, src.height);
        uint8_t* d = Row(dst, y);
        // A zoom in repeats source rows: a repeated row is a copy of the row above.
        if (sy == previous) {
            std::memcpy(d, Row(dst, y - 1), static_cast<size_t>(dst.width) * 4);
            continue;
        }
        previous = sy;
        const uint8_t* s = Row(src, sy);
        for (int32_t x = 0; x < dst.width; ++x) Store(d + x * 4, Load(s + column[x] * 4));
    }
}

}  // namespace kuv
