// The font faces the font page offers: the installed families that can show Japanese text, as
// fontconfig reports them, plus the Windows face names that the project's fontconfig file maps to
// them (so a game's default "ＭＳ ゴシック" can be chosen again). Names are CP932; a family whose
// name has no CP932 form is left out.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct FontFaceInfo {
    std::string name;         // CP932 family name
    bool fixedPitch = false;  // every character cell has the same advance (fontconfig mono / dual)
};

class IFontList {
public:
    virtual ~IFontList() = default;
    // The faces in the order they were found (not sorted), each name once.
    virtual std::vector<FontFaceInfo> Faces() = 0;
};

// The installed fonts, read through the same fontconfig file as the glyph source
// (FindFontConfigFile). Read once, on the first call of Faces.
IFontList& GetFontList();

// The steps of GetFontList, for tests. Names here are UTF-8.
struct FontFamilyInfo {
    std::string name;
    bool fixedPitch = false;
};
// A face name that a fontconfig file maps to a family (<alias><family>name</family><prefer>
// <family>target</family>...).
struct FontAlias {
    std::string name;
    std::string target;
};
std::vector<FontAlias> ParseFontAliases(const std::string& xml);
// The aliases whose target is one of the families (except the generic "sans-serif", "serif",
// "monospace"), with the target's pitch, then the families; converted to CP932, each name once.
std::vector<FontFaceInfo> MergeFontFaces(const std::vector<FontFamilyInfo>& families,
                                         const std::vector<FontAlias>& aliases);

}  // namespace plat
