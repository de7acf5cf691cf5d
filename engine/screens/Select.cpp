#include "engine/screens/Select.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/ErrLog.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Markup.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmHost.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

constexpr const char* kStateCells[CBtn::kStateCount] = {"NML", "ONC", "CLK", "NML2"};
constexpr const char* kHoverSound = "SE003.ogg";
constexpr const char* kChoiceSound = "SE001.ogg";

// The array length that holds index: whole steps of kGrowStep.
size_t GrownLength(int index)
{
    return static_cast<size_t>(CSelect::kGrowStep * (index / CSelect::kGrowStep + 1));
}

bool IsOption(int index)
{
    return index >= 0 && index < CSelect::kMaxOptions;
}

// The caption without a lead byte that lost its trail byte at the end: such a byte is no
// character, and the layout would pair it with whatever follows in memory.
std::string WholeCharacters(const char* text)
{
    std::string whole;
    if (text == nullptr) return whole;
    const size_t length = std::strlen(text);
    size_t i = 0;
    while (i < length) {
        if (plat::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 >= length) break;
        i += plat::CharSize(text, i, length);
    }
    whole.assign(text, i);
    return whole;
}

bool IsCoordinate(int32_t v)
{
    return v >= -CSelect::kMaxCoordinate && v <= CSelect::kMaxCoordinate;
}

// A cell of the sheet that lies inside it (cells come from a data file).
bool GetSheetCell(const IGraphic& sheet, const char* name, CELL_RECT& cell)
{
    if (!sheet.GetCell(name, &cell)) return false;
    return cell.sx >= 0 && cell.sy >= 0 && cell.width >= 0 && cell.height >= 0 &&
           int64_t{cell.sx} + cell.width <= sheet.GetWidth() && int64_t{cell.sy} + cell.height <= sheet.GetHeight();
}

int32_t ClampLength(size_t length)
{
    return static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
}

}  // namespace

CSelect::CSelect(IGmHost* host) : CGmBase(host), m_sheetName(kDefaultSheet) {}

CSelect::~CSelect()
{
    CSelect::Release();
    m_records.clear();
    m_labels.clear();
}

// ---- the options ----

bool CSelect::SetSelGrp(const char* fileName)
{
    m_sheetName = fileName != nullptr ? fileName : "";
    return true;
}

bool CSelect::SetSelBtn(int index, int32_t x, int32_t y, const char* caption)
{
    if (!IsOption(index) || !IsCoordinate(x) || !IsCoordinate(y)) return false;
    if (m_records.size() <= static_cast<size_t>(index)) m_records.resize(GrownLength(index));
    auto record = std::make_unique<SEL_BTN>();
    record->x = x;
    record->y = y;
    record->enabled = 1;
    record->caption = WholeCharacters(caption).c_str();
    m_records[static_cast<size_t>(index)] = std::move(record);
    return true;
}

bool CSelect::EnableSelBtn(int index, bool enable)
{
    if (index < 0 || index >= GetSelBtnCount() || m_records[static_cast<size_t>(index)] == nullptr) return false;
    m_records[static_cast<size_t>(index)]->enabled = enable ? 1 : 0;
    return true;
}

bool CSelect::SetSelText(int index, const char* label)
{
    if (!IsOption(index)) return false;
    if (m_labels.size() <= static_cast<size_t>(index)) m_labels.resize(GrownLength(index));
    m_labels[static_cast<size_t>(index)] = label != nullptr ? label : "";
    return true;
}

const SEL_BTN* CSelect::GetSelBtn(int index) const
{
    if (index < 0 || index >= GetSelBtnCount()) return nullptr;
    return m_records[static_cast<size_t>(index)].get();
}

const char* CSelect::GetSelText(int index) const
{
    if (!IsOption(index) || index >= GetSelTextCount()) return nullptr;
    const char* text = m_labels[static_cast<size_t>(index)].GetBuf();
    return text != nullptr ? text : "";
}

// ---- the screen ----

bool CSelect::Initialize(void* param)
{
    if (param == nullptr) return false;
    m_count = static_cast<const SEL_INFO*>(param)->count;
    return true;
}

IGraphic* CSelect::MakeBackground(IGraphic* picture)
{
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    IGraphic* background = g_GrpCtrl.New(width, height);
    if (background == nullptr) return nullptr;
    // The part of the picture inside the window.
    const int32_t sx = picture->GetX() < 0 ? -picture->GetX() : 0;
    const int32_t sy = picture->GetY() < 0 ? -picture->GetY() : 0;
    background->Draw(picture, 0, 0, width, height, sx, sy, DRAW_COPY);
    background->SetName("CSelect::Start BK");
    background->SetFlag(1);
    return background;
}

bool CSelect::Start()
{
    CGmBase::Release();
    m_chosen = kNone;
    IGraphic* screen = m_host->GetScreenGraphic();
    if (screen == nullptr) return false;
    DropBackground();
    m_background = MakeBackground(screen);
    if (m_background == nullptr) return false;
    m_pGrpCur = m_background;

    LoadSE(kSeHover, kHoverSound);
    LoadSE(kSeSelect, kChoiceSound);
    if (BuildButtons() == 0) {
        // Without a button to choose (no sheet, no records, all disabled) the choice could never
        // end and the game would stand still.
        WriteErrLog("CSelect::Start(){ no option can be chosen }\n");
        CGmBase::Release();
        m_pGrpCur = nullptr;
        DropBackground();
        return false;
    }

    g_GrpCtrl.Delete(m_screenCopy);
    m_screenCopy = g_GrpCtrl.Clone(screen);

    m_pushed = m_host->PushSpriteCtrl();
    if (m_pushed != nullptr) {
        m_pushed->CreateCanvas(m_background->GetWidth(), m_background->GetHeight());
        m_pushed->SetGraphic(0, m_background);
        m_pushed->SetSize(0, -1, -1);
        m_pushed->Show(0, true);
    }

    if (IGraphic* shown = g_GrpCtrl.New(m_background->GetWidth(), m_background->GetHeight())) {
        m_host->CopyScreen(shown);
        StartTransition(kTransitionOverlap, shown, kFadeMs);
        g_GrpCtrl.Delete(shown);
    }
    const RECT whole{0, 0, 0xffff, 0xffff};
    Invalidate(&whole);
    m_host->Redraw();
    m_selActive = 1;
    return true;
}

bool CSelect::Restart(IGraphic* picture)
{
    if (picture == nullptr) return false;
    IGraphic* background = MakeBackground(picture);
    if (background == nullptr) return false;
    // The old background goes with the controller's sprite (or at once when nothing was pushed).
    if (m_pushed != nullptr) {
        m_pushed->CreateCanvas(background->GetWidth(), background->GetHeight());
        m_pushed->SetGraphic(0, background);
        m_pushed->SetSize(0, -1, -1);
        m_pushed->Show(0, true);
    } else {
        g_GrpCtrl.Delete(m_background);
    }
    m_background = background;
    m_pGrpCur = m_background;
    // What was hovered or pressed is drawn anew in the normal state.
    m_hover = kNone;
    m_pressed = kNone;
    BuildButtons();
    g_GrpCtrl.Delete(m_screenCopy);
    m_screenCopy = g_GrpCtrl.Clone(picture);
    return true;
}

int CSelect::BuildButtons()
{
    int choosable = 0;
    // The hit areas of an earlier choice must not outlive it.
    m_selIdx.Clear();
    SetBtnCount(std::min(GetSelBtnCount(), kMaxOptions));
    IGraphic* sheet = g_GrpCtrl.New(org::ToStdString(m_sheetName).c_str(), false);
    for (int i = 0; i < GetBtnCount(); ++i) EnableBtn(i, false, false);

    const int n = std::min<int>(std::max<int32_t>(m_count, 0), GetBtnCount());
    for (int i = 0; i < n && sheet != nullptr; ++i) {
        const SEL_BTN* record = GetSelBtn(i);
        if (record == nullptr) continue;
        IGraphic* picture = MakeButtonPicture(*record, sheet);
        if (picture == nullptr) break;

        const int32_t sheetWidth = sheet->GetWidth();
        // The hit area is the middle of the button: its rounded ends do not count.
        SetSelRect(i, record->x + kHitInset, record->y, sheetWidth - 2 * kHitInset, kStateHeight);
        int32_t cells[CBtn::kStateCount * CBtn::kCellInts];
        for (int s = 0; s < CBtn::kStateCount; ++s) {
            const int32_t cell[CBtn::kCellInts] = {record->x, record->y, 0, kStateHeight * s, sheetWidth, kStateHeight};
            std::copy(cell, cell + CBtn::kCellInts, cells + CBtn::kCellInts * s);
        }
        SetBtn(i, picture, cells);
        RECT painted{0, 0, 0, 0};
        GetBtnRect(&painted, i, record->enabled != 0 ? BTN_NORMAL : BTN_DISABLED);

        // The arrow keys cycle through the options.
        const uint8_t before = static_cast<uint8_t>(i == 0 ? n - 1 : i - 1);
        const uint8_t after = static_cast<uint8_t>(i == n - 1 ? 0 : i + 1);
        const uint8_t row[KEYROW_SIZE] = {before, after, before, after, before, after, before, after, 1};
        SetKeyRow(i, row);
        EnableBtn(i, record->enabled != 0, false);
        if (record->enabled != 0) ++choosable;
        g_GrpCtrl.Delete(picture);
    }
    g_GrpCtrl.Delete(sheet);
    return choosable;
}

IGraphic* CSelect::MakeButtonPicture(const SEL_BTN& record, IGraphic* sheet)
{
    IGraphic* picture = g_GrpCtrl.New(sheet->GetWidth(), sheet->GetHeight());
    if (picture == nullptr) return nullptr;
    TEXTSTYLE style = m_host->GetTextStyle();
    picture->SetTextStyle(&style);
    picture->SetName("CSelect btn");
    // The caption is laid out on a transparent layer and blended over, so that its edges mix
    // with the button and not with black.
    IGraphic* textLayer = g_GrpCtrl.New(sheet->GetWidth(), sheet->GetHeight());
    for (int s = 0; s < CBtn::kStateCount; ++s) {
        CELL_RECT cell{};
        if (!GetSheetCell(*sheet, kStateCells[s], cell)) continue;
        picture->Draw(m_background, cell.sx, cell.sy, cell.width, cell.height, record.x, record.y, DRAW_COPY);
        picture->Draw(sheet, cell.sx, cell.sy, cell.width, cell.height, cell.sx, cell.sy, DRAW_BLEND);
        if (textLayer != nullptr) DrawCaption(picture, textLayer, cell, record, s == BTN_DISABLED);
    }
    g_GrpCtrl.Delete(textLayer);
    return picture;
}

void CSelect::DrawCaption(IGraphic* picture, IGraphic* textLayer, const CELL_RECT& cell, const SEL_BTN& record,
                          bool disabled)
{
    const std::string caption = org::ToStdString(record.caption);
    if (caption.empty()) return;
    TEXTSTYLE style = m_host->GetTextStyle();
    if (disabled) {
        // A disabled option's caption is dimmed.
        style.color.red /= 2;
        style.color.green /= 2;
        style.color.blue /= 2;
    }
    const int32_t length = ClampLength(caption.size());
    const int64_t shown = CountDispChars(caption.c_str(), length);
    // Centred by its character count: each character takes half the text height.
    const int64_t offset = std::max<int64_t>(0, cell.width / 2 - shown * (style.textSize / 2));
    const int32_t left = static_cast<int32_t>(std::min<int64_t>(int64_t{cell.sx} + offset, INT32_MAX));
    const RECT layout{left, cell.sy + kCaptionTop, cell.sx + cell.width, cell.sy + cell.height};

    textLayer->Fill(0, 0, 0, 0);
    textLayer->SetTextStyle(&style);
    RECT drawn{0, 0, 0, 0};
    textLayer->DrawTextRect(&drawn, caption.c_str(), length, layout, 0);
    picture->Draw(textLayer, 0, 0, picture->GetWidth(), picture->GetHeight(), 0, 0, DRAW_BLEND);
}

void CSelect::Update()
{
    PollInput();
    if (GetResult() == kNone) return;
    m_selActive = 0;
    m_chosen = GetResult();
}

RECT* CSelect::GetBtnRect(RECT* out, int index, int state)
{
    if (index == kNone) {
        if (out != nullptr) *out = RECT{0, 0, 0, 0};
        return out;
    }
    RECT area{0, 0, 0, 0};
    CGmBase::GetBtnRect(&area, index, state);
    if (m_pushed != nullptr && area.right > area.left && area.bottom > area.top) m_pushed->AddUpdateRect(&area);
    if (out != nullptr) *out = area;
    return out;
}

void CSelect::DropBackground()
{
    if (m_pushed != nullptr) {
        // The controller holds the background and gives it back with itself.
        m_host->PopSpriteCtrl();
    } else {
        g_GrpCtrl.Delete(m_background);
    }
    m_pushed = nullptr;
    m_background = nullptr;
    m_pGrpCur = nullptr;
}

void CSelect::Release()
{
    m_selActive = 0;
    // Only a choice that was put on screen has something to take off it.
    const bool shown = m_background != nullptr || m_pushed != nullptr;
    DropBackground();
    if (shown) {
        int32_t width = 0;
        int32_t height = 0;
        m_host->GetWindowSize(width, height);
        if (IGraphic* screen = g_GrpCtrl.New(width, height)) {
            m_host->CopyScreen(screen);
            StartTransition(kTransitionOverlap, screen, kFadeMs);
            g_GrpCtrl.Delete(screen);
        }
    }
    g_GrpCtrl.Delete(m_screenCopy);
    m_screenCopy = nullptr;
    // The next choice sets its buttons anew; the labels stay until they are set again.
    m_records.clear();
    // The buttons are pictures of the old background.
    SetBtnCount(0);
    m_selIdx.Clear();
    CGmBase::Release();
}

}  // namespace kuv
