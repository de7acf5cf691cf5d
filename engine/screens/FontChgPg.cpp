/*
 * Lets the player pick a message font and its effects, previews them at once and changes the style
 * record only on OK. OnInitDialog has to run first: it reads the installed faces, finds the
 * current one and creates the sample and warning labels. After that a check, a list selection or
 * the default button goes through Preview, which updates both labels and stores the effect flags
 * that State reports and OnOK saves. OnDestroy releases the labels only.
 */
#include "engine/screens/FontChgPg.h"

#include <algorithm>
#include <cstring>

#include "engine/screens/PageCtl.h"
#include "engine/screens/StaticEx.h"
#include "platform/GlyphSource.h"

namespace kuv {

namespace {

using plat::PageCtlKind;

// The group boxes are mere frames: no handler here reacts to their ids.
constexpr int kGroupList = 9301;
constexpr int kGroupStyle = 9302;
constexpr int kGroupSample = 9303;

// Controls and OnInitDialog both use these rectangles, which keeps each label's picture the same
// size as the control showing it.
constexpr plat::PageRect kSampleRect{224, 190, 180, 76};
constexpr plat::PageRect kInfoRect{224, 272, 180, 72};

constexpr const char* kSampleText = "Aaあぁアァ亜宇";
constexpr const char* kWarning = "※このフォントでは表示上問題がある可能性があります。";
// Faces the message text cannot use: symbol sets in a Japanese font's clothing.
constexpr const char* kUnusableFaces[] = {"創英ＳＳ発音記号", "ＳＨＡＲＰ 辞典"};

constexpr int32_t kWeightNormal = 400;
constexpr int32_t kWeightBold = 700;
// The option bits this page edits. OnOK clears just these, so other bits in a style survive.
constexpr uint32_t kStyleOptions = TS_ANTIALIAS | TS_SHADOW | TS_OUTLINE;

constexpr uint32_t kSampleColour = 0x0000FF;
constexpr uint32_t kInfoColour = 0xFF0000;

// The face field of a style as a string, even when it lost its terminator.
std::string FaceOf(const TEXTSTYLE& style)
{
    // strnlen stops at the field's end, so a field filled to the last byte is still read within
    // bounds.
    return std::string(style.faceName, strnlen(style.faceName, kFaceNameSize));
}

}  // namespace

CFontChgPg::CFontChgPg(const FONTPG_DATA& data, plat::IFontList& fonts) : m_data(data), m_fonts(fonts) {}

CFontChgPg::~CFontChgPg() = default;

std::string CFontChgPg::Caption() const
{
    return "フォント";
}

std::vector<plat::PageCtlDef> CFontChgPg::Controls() const
{
    const plat::PageRect s = kSampleRect;
    const plat::PageRect i = kInfoRect;
    return {
        PageCtl(kGroupList, PageCtlKind::Group, 8, 8, 200, 344, "フォントリスト(&F)"),
        PageCtl(kListFace, PageCtlKind::List, 16, 28, 184, 316),
        PageCtl(kGroupStyle, PageCtlKind::Group, 216, 8, 196, 156, "スタイル"),
        PageCtl(kCheckAntiAlias, PageCtlKind::Check, 228, 28, 176, 22, "アンチエイリアス(&A)"),
        PageCtl(kCheckBold, PageCtlKind::Check, 228, 52, 176, 22, "太文字(&B)"),
        PageCtl(kCheckShadow, PageCtlKind::Check, 228, 76, 176, 22, "影(&S)"),
        PageCtl(kCheckOutline, PageCtlKind::Check, 228, 100, 176, 22, "縁取り(&H)"),
        PageCtl(kButtonDefault, PageCtlKind::Button, 228, 128, 128, 26, "デフォルト(&D)"),
        PageCtl(kGroupSample, PageCtlKind::Group, 216, 170, 196, 182, "サンプル"),
        PageCtl(kSample, PageCtlKind::Picture, s.x, s.y, s.w, s.h, kSampleText),
        PageCtl(kInfo, PageCtlKind::Picture, i.x, i.y, i.w, i.h),
    };
}

// Order is kept, but dropping a face shifts the rows after it, so a list row indexes m_faces and
// not m_installed.
std::vector<plat::FontFaceInfo> CFontChgPg::ListableFaces(const std::vector<plat::FontFaceInfo>& faces)
{
    std::vector<plat::FontFaceInfo> listable;
    for (const plat::FontFaceInfo& face : faces) {
        if (face.name.empty() || face.name[0] == '@') continue;  // vertical writing
        if (std::find(std::begin(kUnusableFaces), std::end(kUnusableFaces), face.name) != std::end(kUnusableFaces))
            continue;
        // A name the style's face field cannot hold could never be saved.
        if (face.name.size() >= static_cast<size_t>(kFaceNameSize)) continue;
        listable.push_back(face);
    }
    return listable;
}

void CFontChgPg::OnInitDialog(plat::IPropPageHost& host)
{
    m_host = &host;
    m_sample = std::make_unique<CStaticEx>(kSampleText, kSampleRect.w, kSampleRect.h, host.ButtonTextColour(),
                                           host.FaceColour());
    m_infoLabel =
        std::make_unique<CStaticEx>("", kInfoRect.w, kInfoRect.h, host.ButtonTextColour(), host.FaceColour());
    // The unfiltered list is kept too, because FontCheck looks up the pitch of faces that the list
    // box leaves out, such as a style's current one.
    m_installed = m_fonts.Faces();
    m_faces = ListableFaces(m_installed);

    const std::string face = FaceOf(m_data.style);
    // Only the exact name is selected: a face that is not installed selects nothing, so OK keeps
    // the style as it is.
    m_selected = FindFace(face.c_str());
    const uint32_t option = m_data.style.option;
    // Only a weight of exactly 700 ticks the bold box; 600 leaves it clear. The call also sets the
    // four flags that State reports.
    Preview(face.c_str(), (option & TS_ANTIALIAS) != 0, m_data.style.weight == kWeightBold,
            (option & TS_SHADOW) != 0, (option & TS_OUTLINE) != 0);
}

std::vector<plat::PageCtlState> CFontChgPg::State() const
{
    plat::PageCtlState list = CtlState(kListFace);
    for (const plat::FontFaceInfo& face : m_faces) list.items.push_back(face.name);
    // No selection is reported as an empty list, never as row -1.
    if (m_selected >= 0) list.selected.push_back(m_selected);

    std::vector<plat::PageCtlState> states = {
        list,
        CheckState(kCheckAntiAlias, m_antiAlias),
        CheckState(kCheckBold, m_bold),
        CheckState(kCheckShadow, m_shadow),
        CheckState(kCheckOutline, m_outline),
    };
    // The labels exist only between OnInitDialog and OnDestroy.
    if (m_sample) states.push_back(m_sample->PictureState(kSample));
    if (m_infoLabel) states.push_back(m_infoLabel->PictureState(kInfo));
    return states;
}

// Compares names byte for byte and returns the first matching row, or -1.
int CFontChgPg::FindFace(const char* face) const
{
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].name == face) return static_cast<int>(i);
    return -1;
}

std::string CFontChgPg::PreviewFace() const
{
    // Without a selected row the style's own face is used, so toggling an effect still previews a
    // face that the list does not hold.
    return m_selected >= 0 ? m_faces[m_selected].name : FaceOf(m_data.style);
}

void CFontChgPg::OnCheck(int id, bool checked)
{
    switch (id) {
    case kCheckAntiAlias: m_antiAlias = checked; break;
    case kCheckBold: m_bold = checked; break;
    case kCheckShadow: m_shadow = checked; break;
    case kCheckOutline: m_outline = checked; break;
    default: return;
    }
    Preview(PreviewFace().c_str(), m_antiAlias, m_bold, m_shadow, m_outline);
}

void CFontChgPg::OnSelect(int id, const std::vector<int>& selected)
{
    if (id != kListFace) return;
    // Only the first selected row counts. An empty selection or a row outside the list, such as 5
    // among five faces, becomes -1, and OnOK then keeps the stored face and effects.
    const int row = selected.empty() ? -1 : selected.front();
    m_selected = row >= 0 && row < static_cast<int>(m_faces.size()) ? row : -1;
    Preview(PreviewFace().c_str(), m_antiAlias, m_bold, m_shadow, m_outline);
}

void CFontChgPg::OnButton(int id)
{
    if (id != kButtonDefault) return;
    const TEXTSTYLE defaults = GetDefaultFont();
    const std::string face = FaceOf(defaults);
    // Only the face name comes from the default style; anti-aliasing and outline on, bold and
    // shadow off are set here. Previewing before the lookup shows the default face even when the
    // list lacks it.
    Preview(face.c_str(), true, false, false, true);
    // Like a list box asked for a string it does not hold, a missing default keeps the selection.
    const int row = FindFace(face.c_str());
    if (row >= 0) m_selected = row;
}

void CFontChgPg::OnOK()
{
    TEXTSTYLE& style = m_data.style;
    // Effects are saved only together with a selected face; otherwise weight and options stay as
    // they were too.
    if (m_selected >= 0) {
        const std::string& face = m_faces[m_selected].name;
        // Clearing the whole field removes the tail of a longer previous name, and copying at most
        // size - 1 bytes leaves room for the terminator.
        std::memset(style.faceName, 0, sizeof style.faceName);
        std::memcpy(style.faceName, face.data(), std::min(face.size(), sizeof style.faceName - 1));
        style.weight = m_bold ? kWeightBold : kWeightNormal;
        uint32_t option = style.option & ~kStyleOptions;
        if (m_antiAlias) option |= TS_ANTIALIAS;
        if (m_shadow) option |= TS_SHADOW;
        if (m_outline) option |= TS_OUTLINE;
        style.option = option;
    }
    // Everything that reads the face expects it to end inside the field.
    style.faceName[kFaceNameSize - 1] = '\0';
}

void CFontChgPg::OnDestroy()
{
    // Preview and State both test these pointers, so they may still be called afterwards.
    m_sample.reset();
    m_infoLabel.reset();
}

void CFontChgPg::Preview(const char* face, bool antiAlias, bool bold, bool shadow, bool outline)
{
    if (m_sample) {
        m_sample->SetTextColor(kSampleColour);
        TEXTSTYLE style;
        style.textSize = 0;
        std::strncpy(style.faceName, face, kFaceNameSize - 1);
        style.weight = bold ? kWeightBold : kWeightNormal;
        style.color.Set(0, 0, 0);
        // The sample shows one effect at a time, the first that is on.
        style.option = 0;
        // With anti-aliasing and outline both on, the sample shows anti-aliasing alone, while the
        // flags stored below keep both.
        if (antiAlias)
            style.option = TS_ANTIALIAS;
        else if (shadow)
            style.option = TS_SHADOW;
        else if (outline)
            style.option = TS_OUTLINE;
        m_sample->SetFontInfo(style);  // a face that cannot be made leaves the sample as it was
    }
    if (m_infoLabel) {
        m_infoLabel->SetTextColor(kInfoColour);
        // The empty text also clears a warning left by the previous face.
        m_infoLabel->SetText(FontCheck(face) ? "" : kWarning);
    }
    m_antiAlias = antiAlias;
    m_bold = bold;
    m_shadow = shadow;
    m_outline = outline;
}

// Tests run from cheap to costly: the listed pitch, then creating the font, then drawing two
// glyphs. A face missing from the installed list skips the pitch test and depends on the others.
bool CFontChgPg::FontCheck(const char* face) const
{
    // A proportional face breaks the message window's fixed cells.
    const auto installed = std::find_if(m_installed.begin(), m_installed.end(),
                                        [face](const plat::FontFaceInfo& f) { return f.name == face; });
    if (installed != m_installed.end() && !installed->fixedPitch) return false;

    // A test height of zero or less is raised to 1, so the font is never requested at an unusable
    // size.
    const int32_t height = std::max<int32_t>(m_data.testHeight, 1);
    // The weight is fixed at normal, so ticking bold does not change the verdict.
    std::unique_ptr<plat::IFont> font = plat::GetGlyphSource().CreateFont(face, height, kWeightNormal);
    if (!font) return false;

    // A wide character must fit the cell of the test height ...
    plat::GlyphBitmap glyph;
    if (!font->RenderGlyph(0x8276 /* Ｗ */, glyph)) return false;
    // For height 24, originX 1 and width 24 give right 25, which fails. Ascent 20, originY 18 and
    // glyph height 20 give bottom 20 - 18 + 20 = 22, which fits: originY counts upwards from the
    // baseline, so subtracting it from the ascent gives the glyph's top.
    const int32_t right = glyph.originX + glyph.width;
    const int32_t bottom = font->Ascent() - glyph.originY + glyph.height;
    if (right > height || bottom > height) return false;
    // ... and the sample's first character must have a glyph at all.
    plat::GlyphBitmap first;
    // The bitmap is discarded and only success counts. The cast keeps a byte of 0x80 or more from
    // turning into a negative code if the sample text changes.
    return font->RenderGlyph(static_cast<unsigned char>(kSampleText[0]), first);
}

}  // namespace kuv
