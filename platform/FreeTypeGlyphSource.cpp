/*
 * Turns a CP932 face name, a height and a weight into a font that renders grey glyph bitmaps.
 * CreateFont asks Impl for a fontconfig match, opens or reuses the matched FreeType face, works
 * out the pixel size from the face's metrics and hands a new FreeType size to a CFreeTypeFont.
 * RenderGlyph then goes from CP932 code to Unicode, glyph index, outline and grey bitmap, unless
 * the shared glyph cache has the result. Fonts hold shared references to their face and the cache,
 * so they may outlive the source that made them. Since fonts share a face, a font must activate
 * its own size before it loads a glyph.
 */
#include "platform/FreeTypeGlyphSource.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/FontConfigLoad.h"
#include "platform/TextCodec.h"

namespace plat {

namespace {

constexpr int32_t kDefaultCellHeight = 16;
constexpr int kBoldWeight = 600;   // the Windows weights from semi-bold on look bold

// The library outlives every face made from it: faces hold a reference.
struct Library {
    FT_Library handle = nullptr;
    ~Library()
    {
        if (handle != nullptr) FT_Done_FreeType(handle);
    }
};

// The destructor body runs before the library member is released, so FT_Done_Face still finds a
// live library even when this face holds the last reference to it.
struct Face {
    std::shared_ptr<Library> library;
    FT_Face handle = nullptr;
    ~Face()
    {
        if (handle != nullptr) FT_Done_Face(handle);
    }
};

// The first code point of UTF-8 text; 0 when it is empty or malformed.
uint32_t FirstCodePoint(const std::string& utf8)
{
    if (utf8.empty()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    if (s[0] < 0x80) return s[0];
    int extra = 0;
    uint32_t cp = 0;
    if ((s[0] & 0xE0) == 0xC0) {
        extra = 1;
        cp = s[0] & 0x1F;
    } else if ((s[0] & 0xF0) == 0xE0) {
        extra = 2;
        cp = s[0] & 0x0F;
    } else if ((s[0] & 0xF8) == 0xF0) {
        extra = 3;
        cp = s[0] & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut short is refused instead of being read past its
    // end.
    if (n < static_cast<size_t>(extra) + 1) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1 and ends as
        // 0x3042.
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return cp;
}

// A CP932 code (lead x 256 + trail, or one byte) as a Unicode code point; 0 when it has none.
uint32_t Cp932CodeToUnicode(uint32_t code)
{
    if (code == 0 || code > 0xFFFF) return 0;
    std::string bytes;
    // The lead byte must come first: 0x82A0 becomes the bytes 82 A0, which decode to U+3042, while
    // 0x41 stays one byte.
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    std::string utf8;
    if (!Cp932ToUtf8(bytes, utf8)) return 0;
    return FirstCodePoint(utf8);
}

// Rendered glyphs of one source, so text drawn again (a message redrawn, a name on every line)
// skips FreeType. Bounded: emptied when its levels pass kMaxBytes.
class CGlyphCache {
public:
    // What makes two rendered glyphs equal. The face is told apart by address, which works because
    // Impl keeps its opened faces until the source goes away. Cell height is left out: two heights
    // that round to the same ppem give the same bitmaps and share entries.
    struct Key {
        const void* face;
        int64_t ppem;
        bool embolden;
        uint32_t code;
        bool operator<(const Key& o) const
        {
            return std::tie(face, ppem, embolden, code) < std::tie(o.face, o.ppem, o.embolden, o.code);
        }
    };

    // The pointer leads into the map and is valid until an Add empties it, so RenderGlyph copies
    // the glyph at once.
    const GlyphBitmap* Find(const Key& key) const
    {
        const auto found = m_glyphs.find(key);
        return found != m_glyphs.end() ? &found->second : nullptr;
    }

    void Add(const Key& key, const GlyphBitmap& glyph)
    {
        // Tested before inserting, so the glyph that would pass the limit becomes the first of the
        // emptied cache. At 1024 bytes for a 32 x 32 glyph, 4096 of them fit.
        if (m_bytes + glyph.levels.size() > kMaxBytes) {
            m_glyphs.clear();
            m_bytes = 0;
        }
        // A key already present keeps its old glyph and must not be counted again, or m_bytes
        // would drift from what the map holds.
        if (m_glyphs.emplace(key, glyph).second) m_bytes += glyph.levels.size();
    }

private:
    static constexpr size_t kMaxBytes = 4u << 20;
    std::map<Key, GlyphBitmap> m_glyphs;
    size_t m_bytes = 0;
};

class CFreeTypeFont : public IFont {
public:
    CFreeTypeFont(std::shared_ptr<Face> face, std::shared_ptr<CGlyphCache> cache, FT_Size size, int64_t ppem,
                  int32_t ascent, bool embolden)
        : m_face(std::move(face)), m_cache(std::move(cache)), m_size(size), m_ppem(ppem), m_ascent(ascent),
          m_embolden(embolden)
    {
    }
    // Runs before m_face is released. The size belongs to the face, and closing the face first
    // would free it already.
    ~CFreeTypeFont() override { FT_Done_Size(m_size); }
    // A copy would release the same m_size a second time.
    CFreeTypeFont(const CFreeTypeFont&) = delete;
    CFreeTypeFont& operator=(const CFreeTypeFont&) = delete;

    int32_t Ascent() const override { return m_ascent; }

    bool RenderGlyph(uint32_t cp932Code, GlyphBitmap& out) override
    {
        const CGlyphCache::Key key{m_face.get(), m_ppem, m_embolden, cp932Code};
        if (const GlyphBitmap* cached = m_cache->Find(key)) {
            out = *cached;
            return true;
        }
        // Failures are not cached, so a character without a glyph goes through Render again next
        // time. Blank glyphs count as success and are cached.
        if (!Render(cp932Code, out)) return false;
        m_cache->Add(key, out);
        return true;
    }

private:
    bool Render(uint32_t cp932Code, GlyphBitmap& out)
    {
        // Clears what the caller's bitmap held before, so a blank or failed glyph leaves width and
        // height 0.
        out = GlyphBitmap();
        const uint32_t unicode = Cp932CodeToUnicode(cp932Code);
        if (unicode == 0) return false;
        FT_Face face = m_face->handle;
        // Fonts of one face share it; each renders at its own size.
        if (FT_Activate_Size(m_size) != 0) return false;
        const FT_UInt index = FT_Get_Char_Index(face, unicode);
        // Index 0 is the font's missing-glyph shape; refusing it keeps a placeholder box from
        // being drawn as if it were the character.
        if (index == 0) return false;
        // Outlines always: embedded bitmaps have no grey levels.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
        FT_GlyphSlot slot = face->glyph;
        // Must come before rendering, while the slot still holds the outline.
        if (m_embolden) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width == 0 || bitmap.rows == 0) return true;   // a blank glyph
        // Fewer than two greys would make maxGrey 0, the divisor below.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays < 2) return false;

        // Grey g of 0..maxGrey becomes level (g x 64 + maxGrey / 2) / maxGrey, rounded to nearest.
        const int maxGrey = std::min(bitmap.num_grays - 1, 255);
        // With maxGrey 255, grey 1 gives level 0, 2 gives 1, 128 gives 32 and 255 gives 64. Greys
        // above maxGrey are held at 64, so the table covers whatever byte the bitmap contains.
        uint8_t levelOf[256];
        for (int g = 0; g < 256; ++g)
            levelOf[g] = static_cast<uint8_t>((std::min(g, maxGrey) * 64 + maxGrey / 2) / maxGrey);
        out.width = static_cast<int32_t>(bitmap.width);
        out.height = static_cast<int32_t>(bitmap.rows);
        // Rounds up to a multiple of 4: width 13 gives pitch 16, and 16 stays 16. The padding
        // bytes keep the 0 that assign gives them.
        out.pitch = (out.width + 3) & ~3;
        out.originX = slot->bitmap_left;
        out.originY = slot->bitmap_top;
        out.levels.assign(static_cast<size_t>(out.pitch) * static_cast<size_t>(out.height), 0);
        for (int32_t row = 0; row < out.height; ++row) {
            // A negative pitch means the rows are stored bottom-up.
            const unsigned char* src = bitmap.pitch >= 0
                ? bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch
                : bitmap.buffer + static_cast<ptrdiff_t>(out.height - 1 - row) * -bitmap.pitch;
            // Copied out because the slot belongs to the shared face and the next glyph loaded
            // overwrites it.
            uint8_t* dst = out.levels.data() + static_cast<size_t>(row) * static_cast<size_t>(out.pitch);
            for (int32_t col = 0; col < out.width; ++col) dst[col] = levelOf[src[col]];
        }
        return true;
    }

    std::shared_ptr<Face> m_face;
    std::shared_ptr<CGlyphCache> m_cache;
    FT_Size m_size;
    int64_t m_ppem;
    int32_t m_ascent;
    bool m_embolden;
};

// Round-to-nearest of a * b / c for non-negative a, b and positive c.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c)
{
    // Adding half the divisor turns truncation into rounding: 20 x 1000 / 1200 is 16.67 and gives
    // 17.
    return (a * b + c / 2) / c;
}

}  // namespace

struct CFreeTypeGlyphSource::Impl {
    // The outcome of one lookup. An empty file means that nothing matched.
    struct Match {
        std::string file;
        int index = 0;
        std::string family;
        bool embolden = false;
    };

    std::shared_ptr<Library> library;
    std::shared_ptr<CGlyphCache> glyphs = std::make_shared<CGlyphCache>();
    FcConfig* config = nullptr;
    std::map<std::pair<std::string, bool>, Match> matches;   // (UTF-8 face name, bold)
    std::map<std::pair<std::string, int>, std::shared_ptr<Face>> faces;   // (file, face index)

    ~Impl()
    {
        // Drops the source's own references; a face that a living font still uses stays open until
        // that font is gone.
        faces.clear();
        if (config != nullptr) FcConfigDestroy(config);
    }

    // Looks the face name up once per source; false when fontconfig matches nothing.
    bool FindMatch(const char* faceName, bool bold, Match& out)
    {
        std::string utf8;
        if (!Cp932ToUtf8(faceName, utf8)) utf8.clear();   // an unconvertible name asks for the default
        // Bold is part of the key because the same name can lead to another file, or to the same
        // file with emboldening.
        const auto key = std::make_pair(utf8, bold);
        const auto cached = matches.find(key);
        if (cached != matches.end()) {
            out = cached->second;
            return !out.file.empty();
        }

        Match match;
        FcPattern* pattern = FcPatternCreate();
        if (pattern != nullptr) {
            if (!utf8.empty())
                FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
            FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
            // The games' text is Japanese: among fonts that do not match by name, prefer those.
            FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
            // The order matters: the configuration's rules, aliases included, are applied first,
            // then defaults fill what is still unset, and FcFontMatch expects both to be done.
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* found = FcFontMatch(config, pattern, &result);
            if (found != nullptr) {
                FcChar8* file = nullptr;
                FcChar8* family = nullptr;
                int index = 0;
                int weight = FC_WEIGHT_REGULAR;
                if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    // The string belongs to the found pattern, so it is copied before
                    // FcPatternDestroy frees it.
                    match.file = reinterpret_cast<const char*>(file);
                    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) match.index = index;
                    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
                        match.family = reinterpret_cast<const char*>(family);
                    if (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) != FcResultMatch)
                        weight = FC_WEIGHT_REGULAR;
                    // Fontconfig has its own weight scale (regular 80, demibold 180, bold 200), so
                    // Windows weights such as kBoldWeight cannot be compared here. A bold request
                    // answered with weight 80 is emboldened; one answered with 180 is left as it
                    // is.
                    match.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
                }
                FcPatternDestroy(found);
            }
            FcPatternDestroy(pattern);
        }
        // Misses are stored too, so a name that matches nothing is not searched for again.
        matches[key] = match;
        out = match;
        return !match.file.empty();
    }

    // Opens a file and face index once and shares the result. Regular and emboldened fonts can use
    // the same Face, as the embolden flag separates their cached glyphs. A failed open is not
    // remembered and is tried again.
    std::shared_ptr<Face> OpenFace(const Match& match)
    {
        const auto key = std::make_pair(match.file, match.index);
        const auto cached = faces.find(key);
        if (cached != faces.end()) return cached->second;
        if (!library || library->handle == nullptr) return nullptr;
        auto face = std::make_shared<Face>();
        face->library = library;
        if (FT_New_Face(library->handle, match.file.c_str(), match.index, &face->handle) != 0) {
            face->handle = nullptr;
            return nullptr;
        }
        faces[key] = face;
        return face;
    }
};

// Does not report failure: without FreeType the library handle stays null and OpenFace returns
// null, and without a configuration CreateFont and MatchFamily return early.
CFreeTypeGlyphSource::CFreeTypeGlyphSource(const std::string& configFile) : m_impl(std::make_unique<Impl>())
{
    auto library = std::make_shared<Library>();
    if (FT_Init_FreeType(&library->handle) != 0) library->handle = nullptr;
    m_impl->library = library;

    m_impl->config = AcquireFontConfig(configFile).config;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
CFreeTypeGlyphSource::~CFreeTypeGlyphSource() = default;

std::unique_ptr<IFont> CFreeTypeGlyphSource::CreateFont(const char* faceName, int32_t cellHeight, int32_t weight)
{
    if (faceName == nullptr || m_impl->config == nullptr) return nullptr;
    // The limit holds for em heights as well: -2048 is accepted, -2049 is not.
    if (cellHeight > kMaxCellHeight || cellHeight < -kMaxCellHeight) return nullptr;
    Impl::Match match;
    if (!m_impl->FindMatch(faceName, weight >= kBoldWeight, match)) return nullptr;
    std::shared_ptr<Face> face = m_impl->OpenFace(match);
    if (!face) return nullptr;
    FT_Face handle = face->handle;

    // The face's cell in font units: the Windows metrics when the face has them.
    int64_t ascent = 0;
    int64_t descent = 0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(handle, FT_SFNT_OS2));
    // FreeType marks a face without an OS/2 table with version 0xFFFF. A sum of 0 is of no use as
    // a cell height, so it falls through to the other metrics too.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = handle->ascender;
        // The descender is negative below the baseline, so -120 becomes a descent of 120.
        descent = -static_cast<int64_t>(handle->descender);
    }
    const int64_t unitsPerEm = handle->units_per_EM > 0 ? handle->units_per_EM : 1000;
    if (ascent < 0) ascent = 0;
    if (descent < 0) descent = 0;
    // Keeps the divisor below above zero. An em of 1000 units gives ascent 875 and descent 125.
    if (ascent + descent <= 0) {
        ascent = unitsPerEm * 7 / 8;
        descent = unitsPerEm - ascent;
    }

    // Example with an em of 1000, ascent 900 and descent 300: height 24 gives ppem 20, and height
    // -20 gives ppem 20 and cell 24. Either way fontAscent becomes 18.
    int64_t cell = cellHeight;
    int64_t ppem = 0;
    if (cell == 0) cell = kDefaultCellHeight;
    if (cell > 0) {
        ppem = MulDivRound(cell, unitsPerEm, ascent + descent);
    } else {
        ppem = -cell;
        cell = MulDivRound(ppem, ascent + descent, unitsPerEm);
    }
    // A tiny cell can round to 0: cell 1 with an em of 1000 and 2500 units of ascent plus descent.
    ppem = std::max<int64_t>(ppem, 1);
    const int32_t fontAscent = static_cast<int32_t>(MulDivRound(cell, ascent, ascent + descent));

    FT_Size size = nullptr;
    if (FT_New_Size(handle, &size) != 0) return nullptr;
    // FT_Set_Pixel_Sizes changes the face's active size, and a new size is not active by itself.
    // Without the activation first, the size of another font sharing this face would change.
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(handle, 0, static_cast<FT_UInt>(ppem)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    // From here the font owns the size and releases it; on the failure path above nobody does yet,
    // hence the explicit FT_Done_Size.
    return std::make_unique<CFreeTypeFont>(std::move(face), m_impl->glyphs, size, ppem, fontAscent, match.embolden);
}

// Uses the same remembered matches as CreateFont, with the same bold threshold, but opens no face,
// so a name can resolve here although its file cannot be opened.
std::string CFreeTypeGlyphSource::MatchFamily(const char* faceName, int32_t weight)
{
    if (faceName == nullptr || m_impl->config == nullptr) return std::string();
    Impl::Match match;
    if (!m_impl->FindMatch(faceName, weight >= kBoldWeight, match)) return std::string();
    return match.family;
}

// The error_code overloads turn an unreadable link or a missing file into a step to the next
// candidate instead of an exception.
std::string FindFontConfigFile()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = program.parent_path() / "fonts.conf";
        if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
    }
#ifdef KUV_SOURCE_FONTS_CONF
    ec.clear();
    if (std::filesystem::is_regular_file(KUV_SOURCE_FONTS_CONF, ec)) return KUV_SOURCE_FONTS_CONF;
#endif
    return std::string();
}

namespace {
// Not owned: whoever installs a source keeps it alive until it is replaced or reset to null.
IGlyphSource* g_testSource = nullptr;
}

IGlyphSource& GetGlyphSource()
{
    // Tested before the static below, so the real source is not built while a test source is
    // installed. Once built, it stays until the program ends and the configuration file is not
    // looked for again.
    if (g_testSource != nullptr) return *g_testSource;
    static CFreeTypeGlyphSource source(FindFontConfigFile());
    return source;
}

void SetGlyphSourceForTesting(IGlyphSource* source)
{
    g_testSource = source;
}

}  // namespace plat
