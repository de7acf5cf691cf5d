/*
 * Shows the message history as a scrolling column of boxes over a darkened copy of the game
 * picture. Initialize measures the messages once into m_lines, whose tops are content coordinates;
 * m_position is the content row at the top of the view. Input handlers change m_position or
 * m_cursor, redraw into sprite entries and then call Repaint, which passes the dirty area to the
 * host. DrawLines must run after a change of m_position, because it sets m_first and m_last, and
 * box buttons, voice marks and cursor keys are all worked out from these. While a key or a press
 * is held, m_inputFlags shuts out the other kind of input.
 */
#include "engine/screens/GmLogB.h"

#include <algorithm>
#include <cstring>

#include "engine/ErrLog.h"
#include "engine/Input.h"
#include "engine/Messages.h"
#include "engine/data/BackLog.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Markup.h"
#include "engine/screens/CellCheck.h"
#include "foundation/GlobalTimer.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

constexpr uint32_t kVkPageUp = 0x21;
constexpr uint32_t kVkPageDown = 0x22;
constexpr uint32_t kVkEnd = 0x23;
constexpr uint32_t kVkHome = 0x24;

// The script's voice channel, slot 0: where the game played the voice first.
constexpr int kVoiceChannel = 3;
constexpr const char* kOtherSpeakers = "その他のキャラ";
constexpr const char* kVoiceCell = "音声_NML";
constexpr const char* kThumbCell = "SP_NML";

// The sprite entries.
constexpr int32_t kBackgroundEntry = 0;
constexpr int32_t kTextEntry = 1;
constexpr int32_t kTrackEntry = 7;
constexpr int32_t kThumbEntry = 8;
constexpr int32_t kCursorTopEntry = 9;
constexpr int32_t kCursorBottomEntry = 10;
// The images.
constexpr int32_t kBackgroundImage = 0;
constexpr int32_t kCursorImage = 1;
constexpr int32_t kButtonImage = 2;
constexpr int32_t kTextImage = 3;

// The cursor pieces lie this far inside the box.
constexpr int32_t kCursorTopInset = 22;
constexpr int32_t kCursorBottomInset = 26;
// A box's hit area leaves out this much above and below.
constexpr int32_t kBoxHitInset = 26;
// Ends short of x = 772, where the button column begins, so a box never takes a click meant for a
// button.
constexpr int32_t kBoxHitWidth = 748;
constexpr int32_t kVoiceInset = 30;

// The darkening of the game picture behind the list (of 256).
constexpr uint8_t kDarken = 64;

// The buttons 0-4: hit rectangle, sprite entry, cell prefix.
struct LOG_BUTTON {
    int32_t x, y, width, height;
    int32_t entry;
    const char* cell;
};
// The row number is the button number: Initialize and GetBtnRect index this table with it, so the
// order must follow the BTN_ values. The sprite entries run in another order, for example button 1
// uses entry 4.
constexpr LOG_BUTTON kButtons[] = {
    {772, 40, 28, 28, 2, "TOP_"},  {772, 68, 28, 28, 4, "△_"}, {772, 516, 28, 28, 5, "▽_"},
    {772, 544, 28, 28, 3, "END_"}, {772, 572, 28, 28, 6, "×_"},
};
// Fills the gap between the two arrow buttons: the upper one ends at 68 + 28 = 96 and the lower
// one starts at 516.
constexpr RECT kTrack{776, 96, 796, 516};

// Indexed by button state, so the order must stay normal, hover, pressed.
constexpr const char* kLooks[3] = {"NML", "ONC", "CLK"};

// Measuring and drawing share these flags; if they differed, text could wrap differently from the
// height its box was given.
constexpr uint32_t kTextFlags = DRAWTEXT_INDENT | DRAWTEXT_KINSOKU | DRAWTEXT_LAYER;

// The text functions take 32-bit lengths; capping first keeps a huge size from turning negative in
// the cast.
int32_t Length(const std::string& s)
{
    return static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX));
}

// Works on its own copy, since StripVoiceName edits the buffer in place. The resize then drops
// what is left after the new terminator, so that size() and the C string agree again.
std::string WithoutVoice(std::string text)
{
    if (text.empty()) return text;
    StripVoiceName(&text[0], Length(text));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// An empty result means the line has no speaker. BuildLines and DrawLine both decide on the name
// row by this function, which keeps measured and drawn heights in step.
std::string SpeakerOf(const std::string& text)
{
    org::CString name;
    if (!GetSpeakerName(name, text.c_str(), Length(text))) return std::string();
    return WithoutVoice(org::ToStdString(name));
}

// The voice part goes first, so StripSpeakerName works on the text without it.
std::string BodyOf(const std::string& text)
{
    std::string body = WithoutVoice(text);
    if (body.empty()) return body;
    StripSpeakerName(&body[0], Length(body));
    body.resize(std::strlen(body.c_str()));
    return body;
}

// " " and every character of the name followed by " ". A lead byte without its trail byte at
// the end is no character and is left out.
std::string SpacedName(const std::string& name)
{
    // "AB" becomes " A B ". A double-byte character is copied whole and counts as one, so no space
    // falls between its two bytes.
    std::string spaced = " ";
    for (size_t i = 0; i < name.size();) {
        if (plat::IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 >= name.size()) break;
        const size_t size = plat::CharSize(name.c_str(), i, name.size());
        spaced.append(name, i, size);
        spaced += ' ';
        i += size;
    }
    return spaced;
}

bool Inside(const RECT& r, int32_t x, int32_t y)
{
    // Left and top belong to the rectangle, right and bottom do not: y = 516 is already the lower
    // arrow button, not the track.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Sums of positions and heights are made in 64 bits and brought back here, so a very long history
// stops at the limit instead of wrapping to a negative coordinate.
int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CGmLogB::CGmLogB(IGmHost* host) : CGmLog(host), m_textStyle(GetDefaultFont()) {}

CGmLogB::~CGmLogB()
{
    CGmLogB::Release();
}

// ---- building ----

bool CGmLogB::Initialize(void* param)
{
    // Starts from an empty state, so that a second Initialize does not mix old lines, entries or
    // input locks with the new ones.
    CGmLogB::Release();
    if (!CGmBase::Initialize(param)) return false;
    m_backLog = m_host->GetBackLog();
    // The rest of the class counts on at least one line: the cursor starts at count - 1, which
    // would be -1 for an empty history.
    if (m_backLog == nullptr || m_backLog->GetCount() <= 0) {
        WriteErrLog("CGmLogB::Initialize(){ no message to show }\n");
        return false;
    }
    if (!BuildBackground()) return false;
    if (!LoadGraphic(kCursorImage, kCursorFile) || !LoadGraphic(kButtonImage, kButtonFile)) return false;
    LogMissingCells();
    // The text layer takes the background's size, so the background has to be built before it.
    const IGraphic* background = GetGraphic(kBackgroundImage);
    if (!CreateGraphic(kTextImage, background->GetWidth(), background->GetHeight())) return false;

    SetEntry(kBackgroundEntry,
             SPRITE_ENTRY{0, 0, background->GetWidth(), background->GetHeight(), 0, 0, kBackgroundImage, 1, 255},
             true);
    // Source and destination are the same point, so a position in the text layer is also its
    // position on the screen. The entry shows just the list area, which cuts off boxes that reach
    // above or below it.
    SetEntry(kTextEntry,
             SPRITE_ENTRY{kAreaLeft, kAreaTop, kAreaRight - kAreaLeft, kViewHeight, kAreaLeft, kAreaTop, kTextImage, 1,
                          255},
             true);
    for (const LOG_BUTTON& button : kButtons)
        ShowCellOrNothing(*this, button.entry, kButtonImage, true, (std::string(button.cell) + "NML").c_str());
    ShowCellOrNothing(*this, kTrackEntry, kButtonImage, true, "SB_NML");
    // The thumb starts hidden. UpdateScrollBar shows it once there is something to scroll, and
    // ThumbSpan takes a hidden thumb as none.
    ShowCellOrNothing(*this, kThumbEntry, kButtonImage, false, kThumbCell);
    AddUpdateRect(nullptr);

    m_colours.clear();
    // The colours must be here before the first Refresh, because DrawLine looks them up through
    // ColourOf.
    m_host->GetSpeakerColors(m_colours);
    BuildLines();

    // These hit areas stay fixed while the list scrolls; those of the boxes are set anew by
    // DrawLines.
    for (int i = 0; i < BTN_TRACK; ++i) {
        const LOG_BUTTON& b = kButtons[i];
        SetSelRect(i, b.x, b.y, b.width, b.height);
    }
    SetSelRect(BTN_TRACK, kTrack.left, kTrack.top, kTrack.right - kTrack.left, kTrack.bottom - kTrack.top);

    // Opens on the newest message, with the cursor on the last line and the list at its end. A
    // history shorter than the view stays at position 0.
    m_cursor = GetLineCount() - 1;
    m_position = std::max(0, GetMaxPosition());
    Refresh(0);
    return true;
}

bool CGmLogB::BuildBackground()
{
    // The darkening is done on a copy, because m_pGrpDraw itself must stay as it is.
    IGraphic* background = g_GrpCtrl.Clone(m_pGrpDraw);
    if (background == nullptr) return false;
    background->SetName("CGmLogB background");
    background->BlendColor(0, 0, 0, kDarken);
    // The frame picture is optional: without it the darkened game is the whole background.
    if (IGraphic* frame = g_GrpCtrl.New(kBackgroundFile, false)) {
        // Drawn after the darkening, so the frame keeps its own brightness.
        background->Draw(frame, 0, 0, frame->GetWidth(), frame->GetHeight(), 0, 0, DRAW_BLEND);
        g_GrpCtrl.Delete(frame);
    }
    SetGraphic(kBackgroundImage, background);
    return true;
}

void CGmLogB::LogMissingCells() const
{
    // Only the pictures decide whether the screen opens: a look (cell) a picture lacks is drawn
    // as nothing and written to the log for the game's makers. The hit areas, the wheel, the
    // keys and the right button do not depend on any look, so the screen can always be closed.
    auto check = [this](int32_t image, const char* file, const std::string& cell) {
        if (!HasUsableCell(GetGraphic(image), cell.c_str()))
            WriteErrLog("CGmLogB::Initialize(){ %s: no cell %s }\n", file, cell.c_str());
    };
    for (const LOG_BUTTON& button : kButtons) {
        for (const char* look : kLooks) check(kButtonImage, kButtonFile, std::string(button.cell) + look);
    }
    // The track has no pressed look and the cursor no hover look: UpdateScrollBar uses SB_ONC for
    // both hover and press, and SetCursor uses NML for hover.
    for (const char* cell : {"SB_NML", "SB_ONC", kThumbCell, kVoiceCell}) check(kButtonImage, kButtonFile, cell);
    for (const char* cell : {"NML", "CLK"}) check(kCursorImage, kCursorFile, cell);
}

// Measures each message once and stacks the boxes. Boxes of height 100 and 80 get the tops 0 and
// 100 and a content height of 180. Scrolling later reads these numbers and measures nothing again.
void CGmLogB::BuildLines()
{
    IGraphic* layer = GetGraphic(kTextImage);
    layer->SetTextStyle(&m_textStyle);
    const int32_t count = m_backLog->GetCount();
    m_lines.assign(static_cast<size_t>(count), tag_LOG_LINE{});
    int32_t top = 0;
    const RECT area{kAreaLeft, kAreaTop, kAreaRight, kAreaBottom};
    for (int32_t i = 0; i < count; ++i) {
        CBackLog::tag_LOG_INFO info;
        m_backLog->GetAt(i, &info);
        const std::string measured = WithoutVoice(info.text);
        RECT extent{0, 0, 0, 0};
        layer->DrawTextRect(&extent, measured.c_str(), Length(measured), area, kTextFlags | DRAWTEXT_MEASURE);
        // A line with nothing to measure (a voice alone) has no text rows; a text never has a
        // negative height, whatever its line space.
        const bool hasText = extent.bottom > extent.top;
        // The measuring area begins at kAreaTop, so the bottom edge less kAreaTop is the height of
        // the text.
        const int32_t textHeight = hasText ? std::max(0, extent.bottom - kAreaTop) : 0;
        const int32_t nameRow = SpeakerOf(info.text).empty() ? 0 : kNameRow;
        tag_LOG_LINE& line = m_lines[static_cast<size_t>(i)];
        line.left = kNameLeft;
        line.top = top;
        // DrawLine walks down the same parts, padding, name row, then body; a change here needs
        // the same change there.
        line.height = kBoxPadding + nameRow + textHeight + kBoxPadding;
        top = Clamp32(int64_t{top} + line.height);
    }
    m_contentHeight = top;
}

// ---- the list ----

const tag_LOG_LINE* CGmLogB::GetLine(int32_t line) const
{
    // The null result is the range check for SetCursor and GetBtnRect, which pass line numbers
    // that may be out of range.
    if (line < 0 || line >= GetLineCount()) return nullptr;
    return &m_lines[static_cast<size_t>(line)];
}

void CGmLogB::FindVisible(int32_t position)
{
    const int32_t count = GetLineCount();
    const int64_t viewBottom = int64_t{position} + kViewHeight;
    // The first line whose top lies in the view; when none does (a box taller than the view),
    // the line that covers the view's top.
    m_first = -1;
    for (int32_t i = 0; i < count && m_first < 0; ++i) {
        const int32_t top = m_lines[static_cast<size_t>(i)].top;
        if (top >= position && top < viewBottom) m_first = i;
    }
    if (m_first < 0) {
        m_first = count - 1;
        for (int32_t i = 0; i < count; ++i) {
            if (m_lines[static_cast<size_t>(i)].top > position) break;
            m_first = i;
        }
    }
    // The last line from there whose box ends inside the view; the first one when even it
    // reaches below.
    m_last = m_first;
    for (int32_t i = m_first + 1; i < count; ++i) {
        const tag_LOG_LINE& line = m_lines[static_cast<size_t>(i)];
        if (int64_t{line.top} + line.height > viewBottom) break;
        m_last = i;
    }
}

// Redraws the whole text layer for a position and sets up the hit areas and voice marks of the
// boxes in view. Does nothing before the lines are built or after Release.
void CGmLogB::DrawLines(int32_t position)
{
    IGraphic* layer = GetGraphic(kTextImage);
    if (layer == nullptr || m_lines.empty()) return;
    position = std::max(0, position);
    // Must come before FindVisible: m_first and m_last still describe the previous drawing here,
    // and its box buttons would otherwise keep taking clicks at their old places.
    for (int32_t k = 0; k <= m_last - m_first; ++k) EnableBtn(kFirstBox + k, false, false);
    for (int32_t entry = kFirstVoiceEntry; entry <= kLastVoiceEntry; ++entry) DeleteEntry(entry);
    // Colour and alpha: each line then lays its own colour under its glyphs.
    layer->Fill(0, 0, 0, 0);

    FindVisible(position);
    // One more line on each side, because a box that is only partly in view lies just outside
    // m_first to m_last. It is drawn but gets no hit area and no voice mark.
    const int32_t from = std::max(0, m_first - 1);
    const int32_t to = std::min(GetLineCount() - 1, m_last + 1);
    for (int32_t i = from; i <= to; ++i) DrawLine(i, position, i >= m_first && i <= m_last);
    // The entry itself has not changed, only the pixels of its image, so it has to be marked for
    // repainting by hand.
    InvalidateEntry(GetEntry(kTextEntry));
}

// An exact name match wins wherever it stands in the table. The colour for other speakers is only
// remembered during the search and used when no name fits; without such an entry the player's text
// colour is used.
COLOR3 CGmLogB::ColourOf(const std::string& speaker) const
{
    if (speaker.empty() || m_host->IsCharaColorOff()) return m_textStyle.color;
    const LOG_SPEAKER_COLOR* other = nullptr;
    for (const LOG_SPEAKER_COLOR& entry : m_colours) {
        if (entry.name == speaker) return entry.color;
        if (other == nullptr && entry.name == kOtherSpeakers) other = &entry;
    }
    return other != nullptr ? other->color : m_textStyle.color;
}

void CGmLogB::DrawLine(int32_t index, int32_t position, bool visible)
{
    IGraphic* layer = GetGraphic(kTextImage);
    const tag_LOG_LINE& line = m_lines[static_cast<size_t>(index)];
    CBackLog::tag_LOG_INFO info;
    if (!m_backLog->GetAt(index, &info)) return;
    const std::string speaker = SpeakerOf(info.text);
    org::CString voiceName;
    const bool hasVoice = GetVoiceName(voiceName, info.text.c_str(), Length(info.text)) && voiceName.GetStrLength() > 0;
    const std::string body = BodyOf(info.text);
    // Turns a content row into a screen row: a top of 300 at position 250 lands 50 pixels below
    // kAreaTop.
    const int32_t boxTop = Clamp32(int64_t{line.top} - position + kAreaTop);
    const int32_t boxBottom = Clamp32(int64_t{boxTop} + line.height);
    // The box button and the voice mark of a line share this offset. OnSelect and GetBtnRect add
    // m_first back to find the line, so both sides must count from the same m_first.
    const int32_t k = index - m_first;

    if (visible) {
        // Only the part inside the text area takes clicks.
        const int32_t hitTop = std::max(boxTop + kBoxHitInset, kAreaTop);
        const int32_t hitBottom = std::min(boxBottom - kBoxHitInset, kAreaBottom);
        if (hitBottom > hitTop) SetSelRect(kFirstBox + k, 0, hitTop, kBoxHitWidth, hitBottom - hitTop);
        // Voice marks have a limited range of entries. A box beyond it gets no mark, but its hit
        // area is set all the same and a click still plays the voice.
        if (IsVoiceEnabled() && hasVoice && kFirstVoiceEntry + k <= kLastVoiceEntry)
            PlaceCell(kFirstVoiceEntry + k, kButtonImage, kVoiceCell, 0, boxTop + kVoiceInset, true);
    }

    TEXTSTYLE style = m_textStyle;
    style.color = ColourOf(speaker);
    // Glyph edges keep the colour under them: the box gets this line's colour, transparent.
    const RECT box{0, std::max(0, boxTop), layer->GetWidth(), std::min(layer->GetHeight(), boxBottom)};
    if (box.bottom > box.top) layer->FillRect(box, style.color.red, style.color.green, style.color.blue, 0);
    layer->SetTextStyle(&style);

    int32_t bodyTop = boxTop + kBoxPadding;
    RECT drawn{0, 0, 0, 0};
    if (!speaker.empty()) {
        const std::string spaced = SpacedName(speaker);
        layer->DrawTextRect(&drawn, spaced.c_str(), Length(spaced), RECT{kNameLeft, bodyTop, kAreaRight, kAreaBottom},
                            kTextFlags);
        bodyTop += kNameRow;
    }
    // The body may run down to the end of the layer; what lies below the list area is cut off by
    // the text entry.
    layer->DrawTextRect(&drawn, body.c_str(), Length(body), RECT{kAreaLeft, bodyTop, kAreaRight, layer->GetHeight()},
                        kTextFlags);
    // Puts the screen's own style back before the local one goes out of scope, and the next line
    // does not start with this speaker's colour.
    layer->SetTextStyle(&m_textStyle);
}

// Takes source and size from the cell and the position from the caller; the cell's own offset is
// not added here. A missing cell deletes the entry, so an earlier look does not stay on the
// screen.
bool CGmLogB::PlaceCell(int32_t index, int32_t image, const char* cellName, int32_t x, int32_t y, bool visible)
{
    const IGraphic* graphic = GetGraphic(image);
    if (!HasUsableCell(graphic, cellName)) {
        DeleteEntry(index);
        return false;
    }
    CELL_RECT cell{};
    graphic->GetCell(cellName, &cell);
    SetEntry(index, SPRITE_ENTRY{cell.sx, cell.sy, cell.width, cell.height, x, y, image, uint8_t(visible ? 1 : 0), 255},
             true);
    return true;
}

// Redraws what depends on m_position, so callers set that first. The cursor comes last and always
// in its normal look.
void CGmLogB::Refresh(int scrollBarState)
{
    DrawLines(m_position);
    UpdateScrollBar(m_position, scrollBarState);
    SetCursor(m_cursor, 0);
}

// False means the list was already at its top and nothing was redrawn.
bool CGmLogB::ScrollUp(int32_t pixels)
{
    if (m_position <= 0) return false;
    m_position = std::max(0, Clamp32(int64_t{m_position} - pixels));
    Refresh(0);
    return true;
}

// False means there is nothing further down; OnTimer uses this to close the screen when the track
// is held at the end.
bool CGmLogB::ScrollDown(int32_t pixels)
{
    const int32_t maximum = GetMaxPosition();
    if (maximum <= 0 || m_position >= maximum) return false;
    m_position = std::min(maximum, Clamp32(int64_t{m_position} + pixels));
    Refresh(0);
    return true;
}

// Redraws even when the position stays the same. Home and End rely on this to show a cursor they
// have just moved.
void CGmLogB::ScrollTo(int32_t position)
{
    m_position = std::clamp(position, 0, std::max(0, GetMaxPosition()));
    Refresh(0);
}

// Places the thumb in whole percents: position 299 of 600 gives 49, and the thumb stands at 49
// hundredths of kThumbTravel. With nothing to scroll, or an unknown state, both entries are left
// as they are.
void CGmLogB::UpdateScrollBar(int32_t position, int state)
{
    const int32_t maximum = GetMaxPosition();
    if (maximum <= 0 || state < BTN_NORMAL || state > BTN_PRESSED) return;
    const int64_t percent = int64_t{std::clamp(position, 0, maximum)} * 100 / maximum;
    const int32_t offset = static_cast<int32_t>(percent * kThumbTravel / 100);
    ShowCellOrNothing(*this, kTrackEntry, kButtonImage, true, state == BTN_NORMAL ? "SB_NML" : "SB_ONC");
    const IGraphic* buttons = GetGraphic(kButtonImage);
    CELL_RECT thumb{};
    if (!HasUsableCell(buttons, kThumbCell)) {
        DeleteEntry(kThumbEntry);
        return;
    }
    buttons->GetCell(kThumbCell, &thumb);
    // The thumb's looks lie side by side in the button picture, kThumbLookStep apart, and the
    // state picks one. The cell gives just the size and the horizontal place.
    SetEntry(kThumbEntry,
             SPRITE_ENTRY{kThumbLookStep * state, kThumbLookY, thumb.width, thumb.height, thumb.dx, kThumbTop + offset,
                          kButtonImage, 1, 255},
             true);
}

// Reads the span from the entry UpdateScrollBar placed last, so presses are judged against the
// thumb as it is shown. The bottom row no longer belongs to the thumb; on false both outputs keep
// their values.
bool CGmLogB::ThumbSpan(int32_t& top, int32_t& bottom) const
{
    const SPRITE_ENTRY* thumb = GetEntry(kThumbEntry);
    if (thumb == nullptr || thumb->visible == 0 || GetMaxPosition() <= 0) return false;
    top = thumb->dy;
    bottom = thumb->dy + thumb->height;
    return true;
}

// Turns a pointer row into a list position: kThumbGrip or above gives 0, half of kThumbTravel
// below it gives half the maximum, and beyond the travel the maximum itself.
int32_t CGmLogB::ThumbPosition(int32_t y) const
{
    const int32_t maximum = std::max(0, GetMaxPosition());
    const int32_t t = y - kThumbGrip;
    if (t <= 0) return 0;
    if (t > kThumbTravel) return maximum;
    return static_cast<int32_t>(int64_t{maximum} * t / kThumbTravel);
}

// Draws the two cursor pieces around a line but does not change m_cursor; callers do that. A line
// out of range leaves the pieces where they are, and a state without a look removes them.
void CGmLogB::SetCursor(int32_t line, int state)
{
    const tag_LOG_LINE* box = GetLine(line);
    if (box == nullptr || GetGraphic(kCursorImage) == nullptr) return;
    const char* cellName = state == BTN_NORMAL || state == BTN_HOVER ? "NML" : state == BTN_PRESSED ? "CLK" : nullptr;
    if (cellName == nullptr || !HasUsableCell(GetGraphic(kCursorImage), cellName)) {
        DeleteEntry(kCursorTopEntry);
        DeleteEntry(kCursorBottomEntry);
        return;
    }
    CELL_RECT cell{};
    GetGraphic(kCursorImage)->GetCell(cellName, &cell);
    const int32_t boxTop = Clamp32(int64_t{box->top} - m_position + kAreaTop);
    // For a box 120 high the pieces start 22 and 120 - 26 = 94 pixels below its top.
    const int32_t pieceTops[2] = {boxTop + kCursorTopInset, Clamp32(int64_t{boxTop} + box->height - kCursorBottomInset)};
    const int32_t entries[2] = {kCursorTopEntry, kCursorBottomEntry};
    for (int i = 0; i < 2; ++i) {
        // A piece of a line scrolled out of the list is not drawn over the buttons and frame.
        const bool inView = pieceTops[i] >= kAreaTop && int64_t{pieceTops[i]} + cell.height <= kAreaBottom;
        PlaceCell(entries[i], kCursorImage, cellName, cell.dx, pieceTops[i], inView);
    }
}

void CGmLogB::CursorUp(int32_t lines)
{
    m_cursor -= lines;
    if (m_cursor >= m_first) {
        SetCursor(m_cursor, 0);
    } else if (m_cursor < 0) {
        m_cursor = 0;
        SetCursor(0, 0);
    } else {
        // The line lies above the boxes in view. The list scrolls until its box begins kAreaTop
        // pixels below the top of the view, or less near the start, where ScrollTo stops at 0.
        ScrollTo(m_lines[static_cast<size_t>(m_cursor)].top - kAreaTop);
    }
}

void CGmLogB::CursorDown(int32_t lines)
{
    m_cursor += lines;
    if (m_cursor > GetLineCount() - 1) {
        m_cursor = GetLineCount() - 1;
        SetCursor(m_cursor, 0);
    } else if (m_cursor <= m_last) {
        SetCursor(m_cursor, 0);
    } else {
        const tag_LOG_LINE& line = m_lines[static_cast<size_t>(m_cursor)];
        // Scrolls just far enough for the box to end at the bottom of the view: a top of 900 and a
        // height of 100 give 1000 - kViewHeight.
        ScrollTo(Clamp32(int64_t{line.top} + line.height - kViewHeight));
    }
}

// ---- the screen protocol ----

void CGmLogB::Release()
{
    if (m_backLog != nullptr && m_backLog->GetCount() > 0) {
        CBackLog::tag_LOG_INFO newest;
        m_backLog->GetAt(m_backLog->GetCount() - 1, &newest);
    }
    m_backLog = nullptr;
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_first = 0;
    // With m_first at 0 this makes an empty range, so the next DrawLines has no old boxes to
    // switch off.
    m_last = -1;
    m_cursor = 0;
    m_position = 0;
    m_contentHeight = 0;
    m_pressedControl = PRESS_NONE;
    m_wheelRest = 0;
    ver2::CSpriteCtrl::Clear();
    m_selIdx.Clear();
    CGmBase::Release();
    m_heldKey = 0;
    // Both kinds of input are opened again; a screen closed in the middle of a press would
    // otherwise start the next time with one of them shut out.
    m_inputFlags = INPUT_MOUSE | INPUT_KEYS;
}

// Composes the finished screen in a temporary picture and fades to it before the base marks the
// start. The fade's result is not looked at, so a failed fade does not keep the screen from
// starting.
bool CGmLogB::Start()
{
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    IGraphic* shown = g_GrpCtrl.New(width, height);
    if (shown == nullptr) return false;
    ver2::CSpriteCtrl::Draw(nullptr, shown);
    StartTransition(kTransitionOverlap, shown, kFadeMs);
    g_GrpCtrl.Delete(shown);
    return CGmBase::Start();
}

bool CGmLogB::SwapDrawBuffer(IGraphic* image)
{
    // Comes first because BuildBackground clones m_pGrpDraw. The background is a darkened copy, so
    // it has to be made anew when the game picture changes; if that fails, the old one stays.
    CGmBase::SwapDrawBuffer(image);
    if (m_pGrpDraw == nullptr || m_lines.empty()) return true;
    if (BuildBackground()) {
        const IGraphic* background = GetGraphic(kBackgroundImage);
        SetEntry(kBackgroundEntry,
                 SPRITE_ENTRY{0, 0, background->GetWidth(), background->GetHeight(), 0, 0, kBackgroundImage, 1, 255},
                 true);
    }
    AddUpdateRect(nullptr);
    Refresh(0);
    return true;
}

bool CGmLogB::End()
{
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    bool faded = false;
    if (IGraphic* game = g_GrpCtrl.New(width, height)) {
        m_host->CopyScreen(game);
        faded = StartTransition(kTransitionOverlap, game, kFadeMs);
        g_GrpCtrl.Delete(game);
    }
    // A screen that stayed up because its fade failed would hold the game for good.
    if (!faded) WriteErrLog("CGmLogB::End(){ the cross-fade back to the game failed }\n");
    m_active = 0;
    // Larger than the surface on purpose, so the whole window is repainted with the game.
    const RECT whole{0, 0, 0xffff, 0xffff};
    Invalidate(&whole);
    return true;
}

// The test keeps a second request, such as Escape after the right button, from running the closing
// fade again.
void CGmLogB::Close()
{
    if (IsActive()) End();
}

// Handlers call this once after all their changes. The area is passed on only when there is one,
// and Redraw shows it now instead of at the next frame.
void CGmLogB::Repaint()
{
    if (ver2::CSpriteCtrl::IsUpdate()) {
        const RECT area = ver2::CSpriteCtrl::GetUpdateRect().ToRECT();
        Invalidate(&area);
    }
    m_host->Redraw();
}

bool CGmLogB::Draw(const RECT& clip, IGraphic* target)
{
    if (target == nullptr) return false;
    const org::CRect area(clip);
    return ver2::CSpriteCtrl::Draw(&area, target);
}

bool CGmLogB::IsUpdate()
{
    return ver2::CSpriteCtrl::IsUpdate();
}

RECT* CGmLogB::GetUpdateRect(RECT* out)
{
    if (out != nullptr) *out = ver2::CSpriteCtrl::GetUpdateRect().ToRECT();
    return out;
}

void CGmLogB::ClearUpdate()
{
    ver2::CSpriteCtrl::ClearUpdate();
}

// Box heights are measured in BuildLines, so a new style has to be set before Initialize to count
// for them.
void CGmLogB::SetTextStyle(const TEXTSTYLE* style)
{
    if (style != nullptr) m_textStyle = *style;
}

// Shows the look for a button's new state rather than reporting a place: out always becomes an
// empty rectangle, and the changes reach the window through the sprite entries.
RECT* CGmLogB::GetBtnRect(RECT* out, int index, int state)
{
    if (out != nullptr) *out = RECT{0, 0, 0, 0};
    if (GetGraphic(kButtonImage) == nullptr) return out;
    if (index >= BTN_TOP && index < BTN_TRACK) {
        const LOG_BUTTON& button = kButtons[index];
        if (state >= BTN_NORMAL && state <= BTN_PRESSED) {
            ShowCellOrNothing(*this, button.entry, kButtonImage, true, (std::string(button.cell) + kLooks[state]).c_str());
        } else {
            DeleteEntry(button.entry);
        }
    } else if (index == BTN_TRACK) {
        UpdateScrollBar(m_position, state);
    } else if (index >= kFirstBox && index != kNone) {
        const int32_t line = m_first + index - kFirstBox;
        // A box number can outlast a scroll to a place with fewer boxes in view; such a number is
        // ignored.
        if (GetLine(line) == nullptr || line > m_last) return out;
        if (state == BTN_HOVER || state == BTN_PRESSED) {
            m_cursor = line;
            SetCursor(line, state);
        } else if (state == BTN_NORMAL && line == m_cursor) {
            SetCursor(line, BTN_NORMAL);
        }
    }
    return out;
}

// Left empty because OnKeyDown moves the cursor by lines itself; the neighbour table is not used
// here.
void CGmLogB::MoveCursorByKey(uint32_t /*virtualKey*/) {}

void CGmLogB::OnSelect(int index)
{
    CGmBase::OnSelect(index);
    switch (index) {
    case BTN_TOP:
        ScrollTo(0);
        break;
    case BTN_END:
        ScrollTo(GetMaxPosition());
        break;
    case BTN_CLOSE:
        Close();
        break;
    default:
        if (index >= kFirstBox && index != kNone) PlayVoice(m_first + index - kFirstBox);
        break;
    }
}

void CGmLogB::PlayVoice(int32_t line)
{
    if (!IsVoiceEnabled() || m_backLog == nullptr || line < 0 || line >= GetLineCount()) return;
    CBackLog::tag_LOG_INFO info;
    if (!m_backLog->GetAt(line, &info) || info.voice.empty()) return;
    m_host->PlayMusic(kVoiceChannel, 0, info.voice.c_str(), 0, false);
}

// ---- keys ----

bool CGmLogB::OnKeyDown(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags)
{
    if ((m_inputFlags & INPUT_KEYS) == 0 || m_lines.empty()) return false;
    switch (virtualKey) {
    case VK_RETURN:
    case VK_SPACE:
        // A key that repeats while held, or a second key beside it, is swallowed.
        if (m_heldKey != 0) return true;
        SetCursor(m_cursor, BTN_PRESSED);
        m_heldKey = virtualKey;
        break;
    case kVkPageUp:
        if (!KeyFree(virtualKey)) return true;
        ScrollUp(kPage);
        // Read after the scroll, which has just set m_first for the new position; before it, the
        // cursor would land on a line of the old view.
        m_cursor = m_first;
        SetCursor(m_cursor, 0);
        break;
    case kVkPageDown:
        if (!KeyFree(virtualKey)) return true;
        if (m_position == GetMaxPosition()) {
            // Returns at once, since the steps after the switch are for a screen that stays open.
            Close();
            return true;
        }
        ScrollDown(kPage);
        m_cursor = m_last;
        SetCursor(m_cursor, 0);
        break;
    case kVkHome:
        if (m_heldKey != 0) return true;
        // Set before ScrollTo, whose Refresh draws the cursor.
        m_cursor = 0;
        ScrollTo(0);
        break;
    case kVkEnd:
        if (m_heldKey != 0) return true;
        m_cursor = GetLineCount() - 1;
        ScrollTo(GetMaxPosition());
        break;
    case VK_UP:
    case VK_DOWN:
        if (!KeyFree(virtualKey)) return true;
        // The wheel and the scroll bar can leave the cursor outside the view. The first arrow key
        // then only brings it back to the nearest box in view, and the next one moves it.
        if (m_cursor < m_first) {
            m_cursor = m_first;
            SetCursor(m_cursor, 0);
        } else if (m_cursor > m_last) {
            m_cursor = m_last;
            SetCursor(m_cursor, 0);
        } else if (virtualKey == VK_UP) {
            CursorUp(1);
        } else {
            CursorDown(1);
        }
        break;
    default:
        return CGmBase::OnKeyDown(virtualKey, repeatCount, keyFlags);
    }
    // Shuts the mouse out until a key-up, so that a hover cannot take the cursor away from the
    // keyboard. Keys passed to the base above do not get this far.
    m_inputFlags = INPUT_KEYS;
    Repaint();
    return true;
}

bool CGmLogB::OnKeyUp(uint32_t virtualKey, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/)
{
    if ((m_inputFlags & INPUT_KEYS) == 0 || m_lines.empty()) return false;
    switch (virtualKey) {
    case VK_RETURN:
    case VK_SPACE:
        if (m_heldKey == virtualKey) SetCursor(m_cursor, BTN_NORMAL);
        break;
    case kVkPageUp:
    case kVkPageDown:
    case kVkHome:
    case kVkEnd:
    case VK_UP:
    case VK_DOWN:
        break;
    case VK_ESCAPE:
        Close();
        return true;
    default:
        return false;
    }
    m_heldKey = 0;
    m_inputFlags = INPUT_MOUSE | INPUT_KEYS;
    Repaint();
    return true;
}

void CGmLogB::OnHeldInputLost()
{
    // A key or a press that went up elsewhere would otherwise keep the other kind of input shut
    // out until the same key is pressed and let go again.
    bool changed = false;
    if (m_heldKey != 0 && !m_host->IsKeyDown(static_cast<uint8_t>(m_heldKey))) {
        if (m_heldKey == VK_RETURN || m_heldKey == VK_SPACE) SetCursor(m_cursor, BTN_NORMAL);
        m_heldKey = 0;
        changed = true;
    }
    if (m_pressedControl != PRESS_NONE && !m_host->IsKeyDown(VK_LBUTTON)) {
        if (m_pressedControl == PRESS_THUMB) UpdateScrollBar(m_position, BTN_NORMAL);
        m_pressedControl = PRESS_NONE;
        changed = true;
    }
    // A key down shuts the mouse out until a key-up; one that went up elsewhere lets it in again.
    bool keyHeld = false;
    // These are the keys OnKeyDown handles itself, and so the ones that can have shut the mouse
    // out.
    const uint32_t keys[] = {VK_RETURN, VK_SPACE, VK_UP, VK_DOWN, kVkPageUp, kVkPageDown, kVkHome, kVkEnd};
    for (uint32_t key : keys) keyHeld = keyHeld || m_host->IsKeyDown(static_cast<uint8_t>(key));
    if (!keyHeld && m_pressedControl == PRESS_NONE && m_inputFlags != (INPUT_MOUSE | INPUT_KEYS)) {
        m_inputFlags = INPUT_MOUSE | INPUT_KEYS;
        changed = true;
    }
    if (changed) Repaint();
    CGmBase::OnHeldInputLost();
}

// ---- pointer ----

namespace {

// A drag can leave the surface; holding the point at the edge, so that -5 becomes 0, lets the
// thumb go on following it.
void ClampToSurface(int32_t& x, int32_t& y)
{
    x = std::clamp(x, 0, CGmLogB::kSurfaceWidth - 1);
    y = std::clamp(y, 0, CGmLogB::kSurfaceHeight - 1);
}

}  // namespace

bool CGmLogB::OverTrack(int32_t x, int32_t y) const
{
    return Inside(kTrack, x, y);
}

// Arrows and track act on the press, not on the release. The control pressed is kept for OnTimer,
// which repeats it, and the base gets the press as well for the button looks.
bool CGmLogB::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if ((m_inputFlags & INPUT_MOUSE) == 0 || m_lines.empty()) return false;
    ClampToSurface(x, y);
    m_pointer = POINT{x, y};
    int pressed = PRESS_NONE;
    const int hit = m_selIdx.HitTest(x, y);
    int32_t thumbTop = 0;
    int32_t thumbBottom = 0;
    if (hit == BTN_UP) {
        ScrollUp(kStep);
        pressed = PRESS_UP;
    } else if (hit == BTN_DOWN) {
        ScrollDown(kStep);
        pressed = PRESS_DOWN;
    } else if (hit == BTN_TRACK && ThumbSpan(thumbTop, thumbBottom)) {
        // With nothing to scroll the thumb is hidden and the track takes no presses.
        if (y < thumbTop) {
            ScrollUp(kPage);
            pressed = PRESS_TRACK_UP;
        } else if (y >= thumbBottom) {
            ScrollDown(kPage);
            pressed = PRESS_TRACK_DOWN;
        } else {
            // The list jumps to the place under the pointer at once, by the same rule that
            // OnMouseMove uses for the drag.
            m_position = ThumbPosition(y);
            pressed = PRESS_THUMB;
            Refresh(BTN_PRESSED);
        }
    }
    if (pressed != PRESS_NONE) {
        m_pressedControl = pressed;
        m_inputFlags = INPUT_MOUSE;
        // The first repeat waits kRepeatFirstMs; OnTimer sets the later ones with kRepeatNextMs.
        m_repeatDue = org::g_GlobalTimer.GetTime() + kRepeatFirstMs;
        Repaint();
    }
    const bool handled = CGmBase::OnLButtonDown(flags, x, y);
    return handled || pressed != PRESS_NONE;
}

bool CGmLogB::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if ((m_inputFlags & INPUT_MOUSE) == 0 || m_lines.empty()) return false;
    ClampToSurface(x, y);
    m_pointer = POINT{x, y};
    if ((flags & MK_LBUTTON) != 0 && m_pressedControl == PRESS_THUMB) {
        const int32_t position = ThumbPosition(y);
        // Several pointer rows can mean the same position, and then the list is not drawn again.
        if (position != m_position) {
            m_position = position;
            DrawLines(m_position);
            UpdateScrollBar(m_position, BTN_PRESSED);
            SetCursor(m_cursor, 0);
            Repaint();
        }
    }
    return CGmBase::OnMouseMove(flags, x, y);
}

bool CGmLogB::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    if ((m_inputFlags & INPUT_MOUSE) == 0 || m_lines.empty()) return false;
    ClampToSurface(x, y);
    m_pointer = POINT{x, y};
    if (m_pressedControl == PRESS_THUMB) {
        UpdateScrollBar(m_position, OverTrack(x, y) ? BTN_HOVER : BTN_NORMAL);
        Repaint();
    }
    // Cleared before the base call, so whatever that call sets off finds no press going on and
    // both kinds of input open.
    m_pressedControl = PRESS_NONE;
    m_inputFlags = INPUT_MOUSE | INPUT_KEYS;
    return CGmBase::OnLButtonUp(flags, x, y);
}

bool CGmLogB::OnRButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    // Does not ask for lines, unlike the other pointer handlers, so the right button can close the
    // screen in that state too.
    if ((m_inputFlags & INPUT_MOUSE) == 0) return false;
    Close();
    return CGmBase::OnRButtonUp(flags, x, y);
}

bool CGmLogB::OnMouseWheel(uint32_t /*flags*/, int32_t delta, int32_t x, int32_t y)
{
    if ((m_inputFlags & INPUT_MOUSE) == 0 || m_lines.empty()) return false;
    ClampToSurface(x, y);
    // A turn the other way forgets the part of a notch gathered so far.
    if ((m_wheelRest > 0 && delta < 0) || (m_wheelRest < 0 && delta > 0)) m_wheelRest = 0;
    m_wheelRest = Clamp32(int64_t{m_wheelRest} + delta);
    // Small turns add up: two turns of three fifths of a notch give one notch and leave a fifth
    // for the next. The division rounds towards zero, so turns down gather in the same way.
    const int32_t notches = m_wheelRest / kWheelNotch;
    m_wheelRest -= notches * kWheelNotch;
    if (notches == 0) return true;

    // A list that fits the view has the maximum 0, so the first notch down already closes the
    // screen.
    const int32_t maximum = std::max(0, GetMaxPosition());
    for (int32_t n = 0; n < (notches < 0 ? -notches : notches); ++n) {
        if (notches > 0) {
            // Moves the position directly rather than through ScrollUp, so several notches cost
            // one redraw after the loop.
            m_position = std::max(0, m_position - kStep);
        } else if (m_position == maximum) {
            Close();
            return true;
        } else {
            m_position = std::min(maximum, m_position + kStep);
        }
    }
    DrawLines(m_position);
    UpdateScrollBar(m_position, OverTrack(x, y) ? BTN_HOVER : BTN_NORMAL);
    SetCursor(m_cursor, 0);
    Repaint();
    return true;
}

bool CGmLogB::WantsTicks() const
{
    // A dragged thumb follows the mouse moves and needs no repeats.
    return m_pressedControl != PRESS_NONE && m_pressedControl != PRESS_THUMB && !m_lines.empty();
}

void CGmLogB::OnTimer()
{
    if (!WantsTicks()) return;
    const uint32_t now = org::g_GlobalTimer.GetTime();
    // The signed difference holds when the millisecond counter wraps: with a due time of 5 and a
    // present time of 0xFFFFFFFF it is -6, so the repeat still waits.
    if (static_cast<int32_t>(now - m_repeatDue) < 0) return;
    int32_t thumbTop = 0;
    int32_t thumbBottom = 0;
    // Judged by the last known pointer place, so paging pauses when the pointer leaves the track
    // and stops when the thumb has reached it.
    const bool onTrack = OverTrack(m_pointer.x, m_pointer.y) && ThumbSpan(thumbTop, thumbBottom);
    switch (m_pressedControl) {
    case PRESS_UP:
        ScrollUp(kStep);
        break;
    case PRESS_DOWN:
        ScrollDown(kStep);
        break;
    case PRESS_TRACK_UP:
        if (onTrack && m_pointer.y < thumbTop) ScrollUp(kPage);
        break;
    case PRESS_TRACK_DOWN:
        // The track held below the thumb closes the screen once the list can go no further.
        if (onTrack && m_pointer.y >= thumbBottom && !ScrollDown(kPage)) Close();
        break;
    default:
        return;
    }
    Repaint();
    m_repeatDue = now + kRepeatNextMs;
}

}  // namespace kuv
