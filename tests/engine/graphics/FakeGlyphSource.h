// A glyph source with glyphs made in code, so text tests know every pixel. It installs itself as
// the renderer's source while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GlyphSource.h"

namespace testsupport {

// A bitmap from rows of grey levels (0-64), rows padded to a multiple of 4 bytes.
inline plat::GlyphBitmap MakeGlyph(const std::vector<std::vector<uint8_t>>& rows, int32_t originX, int32_t originY)
{
    plat::GlyphBitmap glyph;
    glyph.height = static_cast<int32_t>(rows.size());
    glyph.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    glyph.pitch = (glyph.width + 3) & ~3;
    glyph.originX = originX;
    glyph.originY = originY;
    glyph.levels.assign(static_cast<size_t>(glyph.pitch) * rows.size(), 0xEE);   // padding is never read
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) glyph.levels[y * glyph.pitch + x] = rows[y][x];
    }
    return glyph;
}

class FakeGlyphSource : public plat::IGlyphSource {
public:
    struct FontRequest {
        std::string face;
        int32_t cellHeight;
        int32_t weight;
    };

    // The ascent of every font: three quarters of its cell.
    static int32_t AscentOf(int32_t cellHeight) { return cellHeight - cellHeight / 4; }

    FakeGlyphSource() { plat::SetGlyphSourceForTesting(this); }
    ~FakeGlyphSource() override { plat::SetGlyphSourceForTesting(nullptr); }
    FakeGlyphSource(const FakeGlyphSource&) = delete;
    FakeGlyphSource& operator=(const FakeGlyphSource&) = delete;

    std::unique_ptr<plat::IFont> CreateFont(const char* faceName, int32_t cellHeight, int32_t weight) override
    {
        requests.push_back({faceName != nullptr ? faceName : "", cellHeight, weight});
        if (cellHeight == failingCellHeight) return nullptr;
        return std::make_unique<Font>(*this, cellHeight);
    }

    // Glyphs by CP932 code; codes without one render as defaultGlyph.
    std::map<uint32_t, plat::GlyphBitmap> glyphs;
    plat::GlyphBitmap defaultGlyph = MakeGlyph({{64, 64}, {64, 64}}, 0, 0);
    int32_t failingCellHeight = -1;   // fonts of this cell height cannot be made

    std::vector<FontRequest> requests;
    std::vector<uint32_t> rendered;   // codes in the order they were rendered

private:
    class Font : public plat::IFont {
    public:
        Font(FakeGlyphSource& source, int32_t cellHeight) : m_source(source), m_cellHeight(cellHeight) {}
        int32_t Ascent() const override { return AscentOf(m_cellHeight); }
        bool RenderGlyph(uint32_t code, plat::GlyphBitmap& out) override
        {
            m_source.rendered.push_back(code);
            const auto found = m_source.glyphs.find(code);
            out = found != m_source.glyphs.end() ? found->second : m_source.defaultGlyph;
            return true;
        }

    private:
        FakeGlyphSource& m_source;
        int32_t m_cellHeight;
    };
};

}  // namespace testsupport
