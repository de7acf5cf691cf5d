// The real glyph source: fontconfig finds the face for a Windows face name and FreeType renders
// its glyphs in 8-bit grey, mapped to the levels 0-64 that the text renderer expects.
//
// The Windows face names that games ask for ("ＭＳ ゴシック", "MS Mincho", ...) are mapped to the
// IPA fonts by the project's own fontconfig file, resources/fonts.conf. The source takes the
// fontconfig configuration built from that file alone (system font folders, the aliases; built
// once per process and shared with the font list, see FontConfigLoad.h), so neither
// the user's fontconfig files nor FONTCONFIG_FILE change what the engine draws. The file is
// looked for next to the program first (an installed engine ships it there) and then in the
// source tree the program was built from (tests, development builds); see FindFontConfigFile.
// Without it the system configuration is used and face names fall back to whatever it matches.
//
// Cell heights follow the Windows font mapper: a positive height is the cell height (ascent plus
// descent, from the face's OS/2 Windows metrics, else its hhea metrics), a negative one is the em
// height, 0 asks for a default cell of 16 pixels. Weights of 600 and more ask for a bold face;
// when the family has none, the regular outlines are emboldened.
//
// Faces are opened once per source and shared by its fonts (each font has its own FreeType size),
// and rendered glyphs are kept per source (a few megabytes at most), so the fonts that every
// layout call makes cost little after the first. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/GlyphSource.h"

namespace plat {

class CFreeTypeGlyphSource : public IGlyphSource {
public:
    // configFile: the fontconfig file to build the configuration from; "" for the system one.
    explicit CFreeTypeGlyphSource(const std::string& configFile);
    ~CFreeTypeGlyphSource() override;
    CFreeTypeGlyphSource(const CFreeTypeGlyphSource&) = delete;
    CFreeTypeGlyphSource& operator=(const CFreeTypeGlyphSource&) = delete;

    // Null for a null name, a cell taller than kMaxCellHeight, or when no face can be opened.
    std::unique_ptr<IFont> CreateFont(const char* faceName, int32_t cellHeight, int32_t weight) override;

    // The family name (UTF-8) that a CP932 face name resolves to, "" when nothing matches.
    std::string MatchFamily(const char* faceName, int32_t weight);

    static constexpr int32_t kMaxCellHeight = 2048;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The project's fontconfig file: "fonts.conf" in the folder of the running program, else
// resources/fonts.conf of the source tree this program was built from; "" when neither exists.
std::string FindFontConfigFile();

}  // namespace plat
