/*
 * Runs the message window as sprites: a frame, a text layer over it and nine buttons. SetMesWnd
 * comes first, since it makes the layer and m_textRect, the offset from layer to screen. SetText
 * then paints name and body into the layer in full, and the gradual reveal is only UpdateReveal
 * widening the visible strips of that layer as time passes. The host's WAIT_TEXT flag holds the
 * script meanwhile. Show and Hide slide all entries together; m_open says the window is in use,
 * m_shown that it is slid in.
 */
#include "engine/screens/MesWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/FileNameText.h"
#include "engine/Messages.h"
#include "engine/effect/Effects.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Markup.h"
#include "engine/graphics/SpriteMode.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/WaitFlags.h"
#include "foundation/GlobalTimer.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

// The pictures of the window: image number, file, sprite entry, the cell shown first.
struct MESWND_PART {
    int32_t image;
    const char* file;
    int32_t entry;
    const char* cell;
};

// Entry 0 is the frame and entries 7 to 15 are the buttons; the text entries lie in the gap. The
// image and entry numbers must agree with kButtonSprites, through which GetBtnRect changes a
// button's cell later.
constexpr MESWND_PART kParts[] = {
    {0, "メッセウィンドウ.png", 0, "01"},
    {3, "メッセスキップ.png", 7, "NML"},
    {4, "メッセオート.png", 8, "NML"},
    {5, "メッセボイス.png", 9, "NML"},
    {6, "メッセセーブ.png", 10, "NML"},
    {7, "メッセロード.png", 11, "NML"},
    {8, "メッセ設定.png", 12, "NML"},
    {9, "メッセQセーブ.png", 13, "NML"},
    {10, "メッセQロード.png", 14, "NML"},
    {11, "メッセ閉じ.png", 15, "NML"},
};

constexpr const char* kMaskFile = "メッセマスク.bmp";

// Button index to its sprite entry and image.
struct BUTTON_SPRITE {
    int32_t entry;
    int32_t image;
};
// The position in this table is the button index, so its order differs from kParts: position 3 is
// the settings picture (entry 12, image 8), ahead of save and load.
constexpr BUTTON_SPRITE kButtonSprites[MESBTN_COUNT] = {
    {7, 3}, {8, 4}, {9, 5}, {12, 8}, {10, 6}, {11, 7}, {13, 9}, {14, 10}, {15, 11},
};

// Indexed by button state: normal, hover, pressed, disabled. GetBtnRect turns away states outside
// 0 to 3 before it reads here.
constexpr const char* kStateCells[4] = {"NML", "ONC", "CLK", "DBL"};

// Entries the slide moves.
constexpr int32_t kLastSlideEntry = 16;

// Application commands of the buttons.

constexpr uint32_t kTextFlags = DRAWTEXT_INDENT | DRAWTEXT_KINSOKU | DRAWTEXT_LAYER;

int32_t TextLength(const char* text)
{
    const size_t length = std::strlen(text);
    return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

bool HasArea(const RECT& r)
{
    return r.right > r.left && r.bottom > r.top;
}

RECT Offset(const RECT& r, int32_t dx, int32_t dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// " " and then every character of the name followed by " ". A lead byte without its trail byte
// at the end is no character and is left out.
std::string SpacedName(const char* name, size_t length)
{
    // Two double-byte characters (4 bytes) come out as 7 bytes: the leading space, then twice a
    // character and its space. An empty name gives a single space.
    std::string spaced = " ";
    for (size_t i = 0; i < length;) {
        if (plat::IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 >= length) break;
        const size_t size = plat::CharSize(name, i, length);
        spaced.append(name + i, size);
        spaced += ' ';
        i += size;
    }
    return spaced;
}

}  // namespace

CMesWnd::CMesWnd(IGmHost* host, CGrpCtrl* pool) : CGmBase(host), ver2::CSpriteCtrl(pool), m_textStyle(GetDefaultFont())
{
}

CMesWnd::~CMesWnd() = default;

// None of the four arguments is used; files and places come from kParts and the cells. On failure
// it returns at once and what was loaded up to then stays in the controller.
bool CMesWnd::SetMesWnd(int32_t /*x*/, int32_t /*y*/, const char* /*windowFile*/, const char* /*buttonFile*/)
{
    if (!CGmBase::Initialize(nullptr)) return false;
    for (const MESWND_PART& part : kParts) {
        if (!LoadGraphic(part.image, part.file)) return false;
        if (!SetEntryCell(part.entry, part.image, 1, 255, part.cell, true)) return false;
    }
    if (!LoadSelMask(kMaskFile)) {
        // Without its mask the window cannot tell its buttons; the player learns which file.
        ShowMessage(TextNamingFile("「%s」を読み込めませんでした。", kMaskFile).c_str());
        return false;
    }
    for (int i = 0; i < MESBTN_COUNT; ++i) EnableBtn(i, true, false);

    const IGraphic* frame = GetGraphic(kFrameImage);
    if (frame == nullptr || !CreateGraphic(kTextImage, frame->GetWidth(), frame->GetHeight())) return false;
    // The loop above placed the frame's cell in entry 0, so its position and size are the window's
    // place on screen. m_textRect keeps this resting place; the slide moves the entries but not
    // the rectangle.
    const SPRITE_ENTRY* entry = GetEntry(0);
    if (entry == nullptr) return false;
    m_textRect = RECT{entry->dx, entry->dy, entry->dx + entry->width, entry->dy + entry->height};

    ClearText();
    // Uses the stored colour, so one set through SetWindowColor before the frame was loaded takes
    // effect here.
    ApplyWindowColor(m_color.red, m_color.green, m_color.blue, m_color.trans);
    return true;
}

// ---- text ----

bool CMesWnd::ClearText()
{
    IGraphic* layer = GetGraphic(kTextImage);
    if (layer == nullptr) return false;
    // Transparent, in the text colour: only the glyph edges blend with it.
    layer->Fill(m_textStyle.color.red, m_textStyle.color.green, m_textStyle.color.blue, 0);
    m_text = "";
    m_textRow = 0;
    // The strips must go with the pixels, because ShowTextRect would otherwise merge new text into
    // the old rectangles. m_revealState is left as it was; SetText and Hide settle it after their
    // call.
    DeleteTextEntries();
    return true;
}

void CMesWnd::DeleteTextEntries()
{
    for (int32_t i = kFirstTextEntry; i <= kLastTextEntry; ++i) DeleteEntry(i);
}

// A null text draws the stored text again and does not touch the wait flag itself; a given text
// replaces the stored one.
bool CMesWnd::SetText(const char* text, int32_t speed)
{
    if (GetGraphic(kTextImage) == nullptr) return false;
    // A copy first: text may be the stored text itself, which ClearText empties.
    const org::CString copy(text != nullptr ? org::CString(text) : m_text);
    ClearText();
    m_text = copy;
    // An empty text draws nothing and so is shown at once (a reveal that was running has lost its
    // rows with the clearing).
    if (!DrawText(copy.GetBuf(), speed)) m_revealState = REVEAL_DONE;
    // The script waits exactly while a reveal runs (a text with nothing to reveal ends at once).
    if (text != nullptr) m_host->SetWait(WAIT_TEXT, m_revealState == REVEAL_RUNNING);
    return true;
}

// Paints the whole text at once and then decides how it becomes visible: the name right away in
// the first text entry, the body either right away or strip by strip through UpdateReveal. It
// clears nothing, so SetText calls ClearText first.
bool CMesWnd::DrawText(const char* text, int32_t speed)
{
    if (text == nullptr) text = m_text.GetBuf();
    if (text == nullptr) return false;
    IGraphic* layer = GetGraphic(kTextImage);
    if (layer == nullptr) return false;
    layer->SetTextStyle(&m_textStyle);

    const int32_t length = TextLength(text);
    const char* body = text;
    int32_t bodyLength = length;
    org::CString name;
    if (GetSpeakerName(name, text, length) && name.GetStrLength() > 0) {
        std::string plainName(name.GetBuf(), name.GetStrLength());
        // Ruby markup is removed only for display. The length is taken again with strlen because
        // the std::string keeps its old size, while the skip below uses the unstripped name, as
        // that is what stands in the text.
        StripRuby(&plainName[0], static_cast<int32_t>(plainName.size()));
        const std::string spaced = SpacedName(plainName.c_str(), std::strlen(plainName.c_str()));

        TEXTSTYLE nameStyle = m_textStyle;
        nameStyle.textSize = kNameHeight;
        layer->SetTextStyle(&nameStyle);
        const RECT bounds{kTextMargin, kTextMargin, layer->GetWidth(), layer->GetHeight()};
        RECT drawn{0, 0, 0, 0};
        layer->DrawTextRect(&drawn, spaced.c_str(), static_cast<int32_t>(spaced.size()), bounds, kTextFlags);
        layer->SetTextStyle(&m_textStyle);
        m_textRow = 0;
        ShowTextRect(drawn);
        InvalidateGraphic(kTextImage);

        // The body follows the name and its two-byte colon.
        const int32_t skip = static_cast<int32_t>(name.GetStrLength()) + 2;
        // With a 4-byte name in a 16-byte text, the body starts at byte 6 and is 10 bytes long. A
        // text that ends with the colon, or before it, gives an empty body at the terminator.
        body = skip < length ? text + skip : text + length;
        bodyLength = skip < length ? length - skip : 0;
    }

    // The body always starts on the second row, with or without a name.
    m_revealX = kTextMargin;
    // One full row below the margin: text size 24, ruby 10 and line space 6 put the body 40 below
    // it.
    m_revealTop = kTextMargin + m_textStyle.textSize + m_textStyle.rubySize + m_textStyle.lineSpace;
    m_textRow = 1;
    m_speed = speed;
    const RECT bounds{kTextMargin, m_revealTop, layer->GetWidth(), layer->GetHeight()};
    m_textExtent = RECT{0, 0, 0, 0};
    layer->DrawTextRect(&m_textExtent, body, bodyLength, bounds, kTextFlags);

    // Nothing to reveal - no speed, no body, or rows that would never advance - shows it at once.
    const bool revealable = speed != 0 && HasArea(m_textExtent) && m_textStyle.textSize > 0 && RowHeight() > 0;
    if (!revealable) {
        ShowTextRect(m_textExtent);
        m_revealState = REVEAL_DONE;
        return true;
    }
    m_revealStart = org::g_GlobalTimer.GetTime();
    m_revealed = 0;
    m_revealState = REVEAL_RUNNING;
    return true;
}

int32_t CMesWnd::RowHeight() const
{
    return m_textStyle.textSize + m_textStyle.rubySize + m_textStyle.lineSpace;
}

// Takes a rectangle in layer coordinates and makes it visible in the current row's entry. An entry
// already there is united with it, so a row grows as one sprite. With m_textRect.left at 100, a
// strip from 60 to 80 becomes 160 to 180 on screen; joined to an entry from 120 to 160 it gives dx
// 120, width 60 and sx 20.
void CMesWnd::ShowTextRect(const RECT& r)
{
    if (!HasArea(r)) return;
    RECT screen = Offset(r, m_textRect.left, m_textRect.top);
    CUpdate::AddUpdateRect(&screen);
    // Rows past the fifth share the last text entry (the entries after it are the buttons').
    const int32_t index = std::min<int32_t>(kFirstTextEntry + m_textRow, kLastTextEntry);
    if (const SPRITE_ENTRY* entry = GetEntry(index)) {
        screen.left = std::min(screen.left, entry->dx);
        screen.top = std::min(screen.top, entry->dy);
        screen.right = std::max(screen.right, entry->dx + entry->width);
        screen.bottom = std::max(screen.bottom, entry->dy + entry->height);
    }
    SPRITE_ENTRY shown{};
    // Source and target must stay exactly m_textRect's corner apart, or the glyphs would shift as
    // the entry grows.
    shown.sx = screen.left - m_textRect.left;
    shown.sy = screen.top - m_textRect.top;
    shown.width = screen.right - screen.left;
    shown.height = screen.bottom - screen.top;
    shown.dx = screen.left;
    shown.dy = screen.top;
    shown.graphic = kTextImage;
    shown.visible = 1;
    shown.alpha = 255;
    SetEntry(index, shown, false);
}

// Meant to be called repeatedly; progress comes from the clock, not from the number of calls.
// While the window is hidden nothing is revealed, but the start time stands, so the next call
// after it is shown catches up.
void CMesWnd::UpdateReveal()
{
    if (m_revealState != REVEAL_RUNNING || m_shown == 0) return;
    const uint32_t elapsed = org::g_GlobalTimer.GetTime() - m_revealStart;
    if (elapsed == 0) return;
    // The division by 4 below would give zero for these speeds, negative ones included, so the
    // text is completed instead.
    if (m_speed < 4) {
        FinishReveal();
        return;
    }
    // Speed is the time for one text size of width, in quarter units: speed 40 gives 10 ms, so at
    // text size 24 after 100 ms the target is 240 pixels. If 200 were already revealed, delta is
    // 40. The product needs 64 bits.
    const uint64_t perStep = static_cast<uint32_t>(m_speed) / 4;
    const uint64_t target = static_cast<uint64_t>(static_cast<uint32_t>(m_textStyle.textSize)) * elapsed / perStep;
    int64_t delta = static_cast<int64_t>(target) - m_revealed;
    m_revealed = static_cast<uint32_t>(std::min<uint64_t>(target, UINT32_MAX));

    const int32_t extentWidth = m_textExtent.right - m_textExtent.left;
    const int32_t rowHeight = RowHeight();
    while (delta > 0) {
        // Ends when the next row would not fit inside the drawn extent. Line space is left out,
        // since the last row has none below it. With rows of 24 + 10 + 6 and an extent ending 74
        // below the first row's top, two rows pass (34 and 74) and the third (114) ends the
        // reveal.
        if (int64_t{m_revealTop} + m_textStyle.textSize + m_textStyle.rubySize > m_textExtent.bottom) {
            EndReveal();
            return;
        }
        // A late call may owe several rows, so each step is at most one row wide. With an extent
        // 300 wide starting at the margin, a delta of 700 becomes 300, 300 and 100: two full rows
        // and the start of a third.
        const int32_t step = static_cast<int32_t>(std::min<int64_t>(delta, extentWidth));
        ShowTextRect(RECT{m_revealX, m_revealTop, m_revealX + step, m_revealTop + rowHeight});
        m_revealX += step;
        delta -= step;
        if (m_revealX >= m_textExtent.right) {
            m_revealTop += rowHeight;
            m_revealX = kTextMargin;
            // Held at 255 so that the count cannot wrap to 0 and write into the name's entry;
            // ShowTextRect is long since using the last text entry by then.
            if (m_textRow < UINT8_MAX) ++m_textRow;
        }
    }
}

// Replaces the strips by a single entry over the whole window area. That is enough because the
// layer already holds the complete text, name included. Without a running reveal it does nothing
// and leaves the wait flag alone.
void CMesWnd::FinishReveal()
{
    if (m_revealState != REVEAL_RUNNING) return;
    DeleteTextEntries();
    SPRITE_ENTRY whole{};
    whole.width = m_textRect.right - m_textRect.left;
    whole.height = m_textRect.bottom - m_textRect.top;
    whole.dx = m_textRect.left;
    whole.dy = m_textRect.top;
    whole.graphic = kTextImage;
    whole.visible = 1;
    whole.alpha = 255;
    SetEntry(kFirstTextEntry, whole, true);
    EndReveal();
}

void CMesWnd::EndReveal()
{
    m_revealState = REVEAL_DONE;
    m_host->SetWait(WAIT_TEXT, false);
}

// ---- showing and hiding ----

bool CMesWnd::Show(int32_t durationMs)
{
    if (m_open != 0) return true;
    // Set before the slide, because SlideWindow returns at once while m_open is 0. Hide clears it
    // last for the same reason.
    m_open = 1;
    SlideWindow(true, durationMs);
    CUpdate::AddUpdateRect(nullptr);
    return true;
}

bool CMesWnd::Hide(int32_t durationMs)
{
    SlideWindow(false, durationMs);
    // Cleared only after the slide, so the text leaves together with the window.
    ClearText();
    // A reveal cut off here would leave the script waiting for text nobody can see.
    if (m_revealState == REVEAL_RUNNING) {
        m_revealState = REVEAL_NONE;
        m_host->SetWait(WAIT_TEXT, false);
    }
    CUpdate::AddUpdateRect(nullptr);
    m_open = 0;
    return true;
}

void CMesWnd::MoveEntries(int32_t dy)
{
    for (int32_t i = 0; i <= kLastSlideEntry; ++i) {
        SPRITE_ENTRY* entry = GetEntry(i);
        if (entry == nullptr) continue;
        // Marked before and after the move, so that both the place left and the place reached are
        // repainted.
        InvalidateEntry(entry);
        entry->dy += dy;
        InvalidateEntry(entry);
    }
}

// Animates between the resting place and one window height below it. For an entry at 420 in a
// window 180 high, showing sets it to 600 and moves it back to 420; hiding moves it from 420 to
// 600, then MoveEntries returns it to 420 unseen. A call for the state already reached does
// nothing.
void CMesWnd::SlideWindow(bool show, int32_t durationMs)
{
    if (m_open == 0 || (m_shown != 0) == show) return;
    CUpdate::AddUpdateRect(nullptr);
    m_shown = show ? 1 : 0;
    const int32_t height = m_textRect.bottom - m_textRect.top;

    IGraphic* background = g_GrpCtrl.Clone(m_host->GetScreenGraphic());
    if (show) MoveEntries(height);
    {
        org::CSpriteMoveMode mode(this);
        for (int32_t i = 0; i <= kLastSlideEntry; ++i) mode.Add(i);
        // A negative duration counts as 0; cast directly, -1 would become over four billion ms.
        mode.SetMove(durationMs < 0 ? 0 : static_cast<uint32_t>(durationMs), 0, show ? -height : height);
        AddMode(&mode);
        if (background != nullptr) {
            m_host->RunEffect([&](const EFFECT_HOST& effectHost) {
                return DrawSpriteModes(effectHost, durationMs, background, this);
            });
        }
        // The controller was given the address of a local, so the mode is taken off before the
        // block ends.
        RemoveMode(&mode);
        // Stopping puts the entries at their end also when nothing could be animated.
        mode.Reset();
    }
    // Hidden entries go back to the normal layout, so the next slide starts from it.
    if (!show) MoveEntries(-height);
    g_GrpCtrl.Delete(background);

    // Read before ClearUpdate below empties it; the host needs the area to repaint.
    const RECT dirty = ver2::CSpriteCtrl::GetUpdateRect().ToRECT();
    m_host->Invalidate(&dirty);
    m_host->Invalidate(&m_textRect);
    m_host->Redraw();
    CUpdate::ClearUpdate();
    // IsSelectable changes its answer with m_shown, so the pointer is sent again even though the
    // mouse has not moved.
    m_host->ResendPointer();
}

// ---- colour and drawing ----

void CMesWnd::SetWindowColor(const MESWND_COLOR* color)
{
    if (color == nullptr) return;
    ApplyWindowColor(color->red, color->green, color->blue, color->trans);
    // Stored even when there is no frame yet; ApplyWindowColor then does nothing and SetMesWnd
    // applies the colour later.
    m_color = *color;
}

void CMesWnd::ApplyWindowColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t opacity)
{
    IGraphic* frame = GetGraphic(kFrameImage);
    if (frame == nullptr) return;
    frame->FillColor(red, green, blue);
    // The colour's trans value arrives here unchanged and works as opacity, so a higher value
    // makes the frame more solid.
    frame->SetAlpha(opacity);
    InvalidateGraphic(kFrameImage);
}

void CMesWnd::DrawTo(const RECT& clip, IGraphic* target)
{
    if (target == nullptr || m_open == 0 || m_shown == 0) return;
    const org::CRect area(clip);
    ver2::CSpriteCtrl::Draw(&area, target);
}

// ---- screen operations ----

bool CMesWnd::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    CGmBase::OnLButtonDown(flags, x, y);
    return m_selIdx.HitTestRect(x, y);
}

bool CMesWnd::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    // A hidden window leaves the release to the caller. Otherwise the answer comes from the hit
    // test, not from the base's own result.
    if (m_shown == 0) return false;
    CGmBase::OnLButtonUp(flags, x, y);
    return m_selIdx.HitTestRect(x, y);
}

void CMesWnd::OnSelect(int index)
{
    // Mode 1 belongs to the skip button and mode 0 to the auto button; both are toggled from the
    // host's current value. An index that is no button just turns mode 1 off.
    switch (index) {
    case MESBTN_SKIP: m_host->SetMode(1, !m_host->GetMode(1)); break;
    case MESBTN_AUTO: m_host->SetMode(0, !m_host->GetMode(0)); break;
    case MESBTN_VOICE: m_host->ReplayVoice(); break;
    case MESBTN_CONFIG: m_host->OnCommand(APP_CMD_CONFIG); break;
    case MESBTN_SAVE: m_host->OnCommand(APP_CMD_SAVE); break;
    case MESBTN_LOAD: m_host->OnCommand(APP_CMD_LOAD); break;
    case MESBTN_QSAVE: m_host->OnCommand(APP_CMD_QUICK_SAVE); break;
    case MESBTN_QLOAD: m_host->OnCommand(APP_CMD_QUICK_LOAD); break;
    case MESBTN_CLOSE: m_host->HideMesWndByPlayer(); break;
    default: m_host->SetMode(1, false); break;
    }
}

RECT* CMesWnd::GetBtnRect(RECT* out, int index, int state)
{
    if (out != nullptr) *out = RECT{0, 0, 0, 0};
    if (index < 0 || index >= MESBTN_COUNT || state < 0 || state > 3) return out;
    // A running mode overrides the pointer: with auto on, a hovered auto button (state 1) shows
    // CLK instead of ONC. Once the mode is off, the next call shows the given state again.
    if ((index == MESBTN_SKIP && m_host->IsCtrlSkip()) || (index == MESBTN_AUTO && m_host->GetMode(0))) state = BTN_PRESSED;
    const BUTTON_SPRITE& sprite = kButtonSprites[index];
    SetEntryCell(sprite.entry, sprite.image, 1, 255, kStateCells[state], true);
    return out;
}

bool CMesWnd::IsSelectable(int index)
{
    // Keeps the buttons from being chosen while the window is closed or slid away, when their
    // entries are back at the resting place but not drawn.
    return index >= 0 && index < MESBTN_COUNT && m_open != 0 && m_shown != 0;
}

void CMesWnd::SetTextStyle(const TEXTSTYLE* style)
{
    // Text already in the layer keeps its look. UpdateReveal takes its speed and row height from
    // this style, so it has to match the style the text being revealed was drawn with.
    if (style != nullptr) m_textStyle = *style;
}

}  // namespace kuv
