// A glyph source for the font page's tests: fonts of any face unless the test forbids it, every
// glyph a solid block of its cell (its ascent three quarters of the cell), and faces whose "Ｗ" is
// wider than the cell or whose "A" cannot be rendered. It installs itself while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/GlyphSource.h"

namespace testsupport {

class PageGlyphSource : public plat::IGlyphSource {
public:
    struct Request {
        std::string face;
        int32_t cellHeight;
        int32_t weight;
    };

    PageGlyphSource() { plat::SetGlyphSourceForTesting(this); }
    ~PageGlyphSource() override { plat::SetGlyphSourceForTesting(nullptr); }
    PageGlyphSource(const PageGlyphSource&) = delete;
    PageGlyphSource& operator=(const PageGlyphSource&) = delete;

    std::unique_ptr<plat::IFont> CreateFont(const char* faceName, int32_t cellHeight, int32_t weight) override
    {
        const std::string face = faceName != nullptr ? faceName : "";
        requests.push_back({face, cellHeight, weight});
        if (unmakeable.count(face) != 0) return nullptr;
        const int32_t cell = cellHeight > 0 ? cellHeight : 16;
        const auto wide = wideW.find(face);
        return std::make_unique<Font>(cell, wide != wideW.end() ? wide->second : cell, noLetterA.count(face) != 0);
    }

    std::set<std::string> unmakeable;       // faces no font can be made of
    std::map<std::string, int32_t> wideW;   // faces whose "Ｗ" has this width instead of the cell's
    std::set<std::string> noLetterA;        // faces without a glyph for "A"
    std::vector<Request> requests;

private:
    class Font : public plat::IFont {
    public:
        Font(int32_t cell, int32_t wWidth, bool noA) : m_cell(cell), m_wWidth(wWidth), m_noA(noA) {}
        int32_t Ascent() const override { return m_cell - m_cell / 4; }
        bool RenderGlyph(uint32_t code, plat::GlyphBitmap& out) override
        {
            if (code == 'A' && m_noA) return false;
            out = plat::GlyphBitmap{};
            out.width = code == 0x8276 ? m_wWidth : (code < 0x100 ? m_cell / 2 : m_cell);
            out.height = m_cell;
            out.pitch = (out.width + 3) & ~3;
            out.originX = 0;
            out.originY = Ascent();
            out.levels.assign(static_cast<size_t>(out.pitch) * out.height, 64);
            return true;
        }

    private:
        int32_t m_cell, m_wWidth;
        bool m_noA;
    };
};

}  // namespace testsupport
