/*
 * Builds the list of font faces, named in CP932, that can be chosen. Fontconfig reports the
 * installed families that support Japanese, while a plain text scan of the configuration file
 * gives its aliases. Merging puts aliases with an installed target first, then the families
 * themselves, and drops repeated names. The work is done on the first request and its result is
 * kept for later ones.
 */
#include "platform/FontList.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/FontConfigLoad.h"
#include "platform/FreeTypeGlyphSource.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

// A single pass from left to right, so decoded text is not decoded again: "&amp;lt;" gives "&lt;",
// not "<". A lone '&' and numeric references are copied unchanged.
std::string DecodeXmlText(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == '&') {
            for (const auto& entity : kEntities) {
                const size_t length = std::strlen(entity.first);
                if (text.compare(i, length, entity.first) == 0) {
                    out += entity.second;
                    i += length;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += text[i++];
    }
    return out;
}

// The text of the first <tag>...</tag> in [begin, end), or false when there is none.
bool ElementText(const std::string& xml, size_t begin, size_t end, const char* tag, std::string& text,
                 size_t* after = nullptr)
{
    const std::string open = std::string("<") + tag + ">";
    const std::string close = std::string("</") + tag + ">";
    const size_t start = xml.find(open, begin);
    if (start == std::string::npos || start >= end) return false;
    const size_t textStart = start + open.size();
    const size_t stop = xml.find(close, textStart);
    // The closing tag must also lie before end, or text from beyond the enclosing element could be
    // taken.
    if (stop == std::string::npos || stop + close.size() > end) return false;
    text = DecodeXmlText(xml.substr(textStart, stop - textStart));
    if (after != nullptr) *after = stop + close.size();
    return true;
}

std::string WithoutComments(const std::string& xml)
{
    std::string out;
    size_t pos = 0;
    while (pos < xml.size()) {
        const size_t start = xml.find("<!--", pos);
        if (start == std::string::npos) break;
        out.append(xml, pos, start - pos);
        const size_t stop = xml.find("-->", start + 4);
        if (stop == std::string::npos) return out;  // an unclosed comment runs to the end
        pos = stop + 3;
    }
    if (pos < xml.size()) out.append(xml, pos, std::string::npos);
    return out;
}

bool IsGenericFamily(const std::string& name)
{
    return name == "sans-serif" || name == "serif" || name == "monospace";
}

class CFontConfigList : public IFontList {
public:
    std::vector<FontFaceInfo> Faces() override
    {
        // A separate flag rather than a test for an empty list, so that an empty result is
        // remembered too.
        if (!m_read) {
            m_faces = Read();
            m_read = true;
        }
        return m_faces;
    }

private:
    static std::vector<FontFamilyInfo> InstalledFamilies(FcConfig* config)
    {
        std::vector<FontFamilyInfo> families;
        std::map<std::string, size_t> index;
        FcPattern* pattern = FcPatternCreate();
        // Limits the returned patterns to the two properties read below; the language added to the
        // pattern limits the fonts to those that cover Japanese.
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
        FcFontSet* set = nullptr;
        if (pattern != nullptr && objects != nullptr &&
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja")))
            set = FcFontList(config, pattern, objects);
        for (int i = 0; set != nullptr && i < set->nfont; ++i) {
            // A pattern may carry no spacing at all; such a font counts as proportional.
            int spacing = FC_PROPORTIONAL;
            if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) != FcResultMatch)
                spacing = FC_PROPORTIONAL;
            const bool fixed = spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
            FcChar8* family = nullptr;
            // A family has a name per language ("IPAGothic", "IPAゴシック"); every one can be asked for.
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                // The string belongs to the font set, so it is copied before the set is destroyed.
                const std::string name(reinterpret_cast<const char*>(family));
                const auto found = index.find(name);
                if (found == index.end()) {
                    // index gives the position of each name in families, so further styles find
                    // their family while the order of first appearance is kept.
                    index[name] = families.size();
                    families.push_back({name, fixed});
                } else {
                    // One proportional style makes the family proportional.
                    families[found->second].fixedPitch = families[found->second].fixedPitch && fixed;
                }
            }
        }
        if (set != nullptr) FcFontSetDestroy(set);
        if (objects != nullptr) FcObjectSetDestroy(objects);
        if (pattern != nullptr) FcPatternDestroy(pattern);
        return families;
    }

    static std::vector<FontFaceInfo> Read()
    {
        const std::string file = FindFontConfigFile();
        const SharedFontConfig shared = AcquireFontConfig(file);
        FcConfig* config = shared.config;
        if (config == nullptr) return {};
        std::vector<FontAlias> aliases;
        // When the system's set-up was taken, the file's aliases are not in force, so they are not
        // offered.
        if (shared.fromFile) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            aliases = ParseFontAliases(text.str());
        }
        const std::vector<FontFamilyInfo> families = InstalledFamilies(config);
        // Gives back the reference from AcquireFontConfig. The families hold copies of their
        // names, so nothing after this needs config.
        FcConfigDestroy(config);
        return MergeFontFaces(families, aliases);
    }

    bool m_read = false;
    std::vector<FontFaceInfo> m_faces;
};

}  // namespace

// A search for fixed tags, not a full XML parse. An alias for "A" that prefers "B" and then "C"
// gives the pair A, B: only the first preferred family counts. An alias lacking either name is
// skipped, and one without a closing tag ends the scan.
std::vector<FontAlias> ParseFontAliases(const std::string& xml)
{
    // Comments go first, since the searches below would otherwise find an alias that is commented
    // out.
    const std::string text = WithoutComments(xml);
    std::vector<FontAlias> aliases;
    size_t pos = 0;
    for (;;) {
        // The tag is searched for without its '>' so that an alias with attributes matches too.
        const size_t start = text.find("<alias", pos);
        if (start == std::string::npos) break;
        const size_t stop = text.find("</alias>", start);
        if (stop == std::string::npos) break;
        // Steps past the 8 characters of the closing tag before any check, so that each continue
        // below moves on to the next alias.
        pos = stop + 8;
        FontAlias alias;
        size_t afterName = 0;
        if (!ElementText(text, start, stop, "family", alias.name, &afterName)) continue;
        // Starts after the alias's own name, so the target is taken from the preferred families
        // and not from that name.
        const size_t prefer = text.find("<prefer>", afterName);
        if (prefer == std::string::npos || prefer >= stop) continue;
        if (!ElementText(text, prefer, stop, "family", alias.target)) continue;
        aliases.push_back(alias);
    }
    return aliases;
}

// With "Y" installed as fixed pitch, an alias from "X" to "Y" gives X and then Y, both fixed. If
// "Y" is not among the families, X is left out. Targets are compared byte for byte, case included.
std::vector<FontFaceInfo> MergeFontFaces(const std::vector<FontFamilyInfo>& families,
                                         const std::vector<FontAlias>& aliases)
{
    std::vector<FontFaceInfo> faces;
    auto add = [&faces](const std::string& utf8, bool fixedPitch) {
        FontFaceInfo face;
        if (utf8.empty() || !Utf8ToCp932(utf8, face.name)) return;
        // Names are compared after conversion to CP932, the form the list holds. The first entry
        // wins, so an alias keeps its target's pitch even when a family of the same name follows.
        const bool seen = std::any_of(faces.begin(), faces.end(),
                                      [&face](const FontFaceInfo& f) { return f.name == face.name; });
        if (seen) return;
        face.fixedPitch = fixedPitch;
        faces.push_back(face);
    };
    // The game's own face names first: they are what the settings usually hold.
    for (const FontAlias& alias : aliases) {
        // Generic names stand for a kind of font, not a face to pick.
        if (IsGenericFamily(alias.name)) continue;
        const auto target = std::find_if(families.begin(), families.end(),
                                         [&alias](const FontFamilyInfo& f) { return f.name == alias.target; });
        if (target != families.end()) add(alias.name, target->fixedPitch);
    }
    for (const FontFamilyInfo& family : families) add(family.name, family.fixedPitch);
    return faces;
}

IFontList& GetFontList()
{
    // Created on the first call and shared by all callers, so the fonts are listed once per
    // process.
    static CFontConfigList list;
    return list;
}

}  // namespace plat
