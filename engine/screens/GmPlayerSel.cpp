/*
 * Shows two halves to pick from and hands the pick to the script. Two sprite entries make up the
 * picture: one holds the normal image throughout, the other is shown, hidden or given another cell
 * by GetBtnRect as button states change. Initialize fills the sprite controller, Start composes
 * the first frame through Draw and fades it in, and OnSelect stores the index and calls End. The
 * update methods pass straight through to the controller.
 */
#include "engine/screens/GmPlayerSel.h"

#include "engine/ErrLog.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/CellCheck.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/PointerClamp.h"

namespace kuv {

namespace {

constexpr int32_t kGrpNormal = 0;
constexpr int32_t kGrpHighlight = 1;
constexpr int32_t kEntryPicture = 0;
constexpr int32_t kEntryHighlight = 1;
constexpr const char* kPictures[2] = {"主人公選択画面1.png", "主人公選択画面2.png"};
constexpr const char* kPictureCell = "01";
// The highlighted half of each button in the second picture.
constexpr const char* kHalfCells[CGmPlayerSel::kButtonCount] = {"01", "02"};
constexpr const char* kHoverSound = "SE003.ogg";
constexpr const char* kSelectSound = "SE001.ogg";

}  // namespace

CGmPlayerSel::CGmPlayerSel(IGmHost* host) : CGmClampedPointer(host) {}

CGmPlayerSel::~CGmPlayerSel()
{
    CGmPlayerSel::Release();
}

bool CGmPlayerSel::Initialize(void* param)
{
    // Clearing before the base runs lets a repeated Initialize start without the earlier pictures,
    // even if the base then refuses.
    m_sprites.Clear();
    if (!CGmBase::Initialize(param)) return false;
    // When the second picture fails, the first stays loaded until Release or the next Initialize
    // clears it.
    for (int32_t number : {kGrpNormal, kGrpHighlight}) {
        if (!m_sprites.LoadGraphic(number, kPictures[number])) {
            WriteErrLog("CGmPlayerSel::Initialize(){ %s }\n", kPictures[number]);
            return false;
        }
    }
    // Only the pictures decide whether the screen opens; a cell a picture lacks is drawn as
    // nothing and written to the log for the game's makers.
    if (!ShowCellOrNothing(m_sprites, kEntryPicture, kGrpNormal, true, kPictureCell)) {
        WriteErrLog("CGmPlayerSel::Initialize(){ %s: no cell %s }\n", kPictures[kGrpNormal], kPictureCell);
    }
    // The highlight entry is not shown yet, so its cells are checked here to get a missing one
    // into the log at opening.
    for (const char* cell : kHalfCells) {
        if (!HasUsableCell(m_sprites.GetGraphic(kGrpHighlight), cell)) {
            WriteErrLog("CGmPlayerSel::Initialize(){ %s: no cell %s }\n", kPictures[kGrpHighlight], cell);
        }
    }
    for (int i = 0; i < kButtonCount; ++i) {
        // The left half ends at 24 + 359 = 383 and the right one starts at 421, so the strip
        // between belongs to neither.
        const int32_t* r = kButtonRects[i];
        SetSelRect(i, r[0], r[1], r[2], r[3]);
    }
    // Every arrow goes to the other half.
    SetNeighbours(BTN_LEFT, BTN_RIGHT, BTN_RIGHT, BTN_RIGHT, BTN_RIGHT);
    SetNeighbours(BTN_RIGHT, BTN_LEFT, BTN_LEFT, BTN_LEFT, BTN_LEFT);
    LoadSE(kSeHover, kHoverSound);
    LoadSE(kSeSelect, kSelectSound);
    return true;
}

void CGmPlayerSel::Release()
{
    m_sprites.Clear();
    CGmBase::Release();
}

bool CGmPlayerSel::Start()
{
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    IGraphic* image = g_GrpCtrl.New(width, height);
    if (image == nullptr) return false;
    Draw(RECT{0, 0, width, height}, image);
    // The result is kept so that the temporary image is deleted on both paths; m_active is set
    // only after a successful fade.
    const bool faded = StartTransition(kTransitionOverlap, image, kFadeMs);
    g_GrpCtrl.Delete(image);
    if (!faded) return false;
    Invalidate(nullptr);
    m_active = 1;
    return true;
}

bool CGmPlayerSel::End()
{
    // A missing m_pGrpDraw counts as a failed fade and skips the transition.
    const bool faded = m_pGrpDraw != nullptr && StartTransition(kTransitionOverlap, m_pGrpDraw, kFadeMs);
    if (!faded) WriteErrLog("CGmPlayerSel::End(){ StartTransition() == false }\n");
    // Ended whether or not the fade ran: the choice is made and the game must go on.
    m_active = 0;
    Invalidate(nullptr);
    return faded;
}

bool CGmPlayerSel::Draw(const RECT& clip, IGraphic* target)
{
    const org::CRect area(clip);
    return m_sprites.Draw(&area, target);
}

void CGmPlayerSel::OnSelect(int index)
{
    CGmBase::OnSelect(index);
    if (index != BTN_LEFT && index != BTN_RIGHT) return;
    if (!m_host->SetLocalVariable(kChoiceVariable, index)) {
        WriteErrLog("CGmPlayerSel::OnSelect(){ SetLocalVariable( %d, %d ) == false }\n", kChoiceVariable, index);
    }
    End();
}

RECT* CGmPlayerSel::GetBtnRect(RECT* out, int index, int state)
{
    if (out != nullptr) *out = RECT{0, 0, 0, 0};
    if ((index != BTN_LEFT && index != BTN_RIGHT) || state < 0 || state >= CBtn::kStateCount) return out;
    // Both halves share this one entry, so a normal state for either hides it. When the highlight
    // moves from left to right, the left button must go to normal before the right is highlighted,
    // or nothing stays lit.
    ShowCellOrNothing(m_sprites, kEntryHighlight, kGrpHighlight, state != BTN_NORMAL, kHalfCells[index]);
    return out;
}

bool CGmPlayerSel::IsUpdate()
{
    return m_sprites.IsUpdate();
}

RECT* CGmPlayerSel::GetUpdateRect(RECT* out)
{
    if (out != nullptr) *out = m_sprites.GetUpdateRect().ToRECT();
    return out;
}

void CGmPlayerSel::ClearUpdate()
{
    m_sprites.ClearUpdate();
}

}  // namespace kuv
