/*
 * Runs an extras screen: pages of thumbnails under a picture tab and a scene tab, a viewer for the
 * pictures, a music player and the replay of scenes. Initialize borrows a sprite controller from
 * the host, loads the sprites and the button mask, then shows a page through SetTab and SetPage,
 * which both fill the cells in LoadPage. Choices arrive in OnSelect, and m_mode decides what a
 * click, a drag or the right button means. Looks are changed on the sprites, which collect the
 * areas to repaint. Release must follow a successful push, as it returns the controller. Two
 * static values outlive the object so that the screen can reopen where a replay began.
 */
#include "engine/screens/GmOmake.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/ErrLog.h"
#include "engine/effect/EffectTime.h"
#include "engine/graphics/GraphicVariant.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmHost.h"

namespace kuv {

namespace {

constexpr const char* kHoverSound = "SE003.ogg";
constexpr const char* kChoiceSound = "SE001.ogg";
// IsSelectable refuses every index above this one, so a function button added after BTN_BACK stays
// dead until this constant moves too.
constexpr int kLastFunctionButton = CGmOmake::BTN_BACK;
constexpr int kVariantZoom = 0;
// Kept across a replay in s_replayVariant5. It also lies in the range 1-8 below, so SetTextStyle
// replaces it with the player's setting.
constexpr int kVariantReplay = 5;
// Variant switches 1-8 follow the player's settings; 0 (zoom) and 9 are the screen's own.
constexpr int kFirstSettingVariant = 1;
constexpr int kLastSettingVariant = 8;

// Survive the screen: a scene replay replaces it, and the one that opens afterwards reads them.
int s_replayPage = -1;
uint8_t s_replayVariant5 = 0;

// The cell buttons are one unbroken run of kOmakeCells indices, so index - BTN_CELL is the
// zero-based cell.
bool IsCellButton(int index)
{
    return index >= CGmOmake::BTN_CELL && index < CGmOmake::BTN_CELL + kOmakeCells;
}

// Pads to the form used in the cell names: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// A cell the picture's cell file defines. A missing name reads as all zeros, and a cell without
// width or height shows nothing, so either counts as missing.
bool FindCell(const IGraphic* picture, const char* name, CELL_RECT& cell)
{
    return picture != nullptr && name != nullptr && picture->GetCell(name, &cell) && cell.width != 0 &&
           cell.height != 0;
}

// A thumbnail cell must lie inside its sheet and fit the window.
bool IsUsableCell(const CELL_RECT& cell, const IGraphic& sheet)
{
    // The sums are made in 64 bits: a very large sx or sy from a cell file would otherwise
    // overflow and could slip under the sheet's width or height.
    return cell.width > 0 && cell.height > 0 && cell.width <= kOmakeViewW && cell.height <= kOmakeViewH &&
           cell.sx >= 0 && cell.sy >= 0 && int64_t{cell.sx} + cell.width <= sheet.GetWidth() &&
           int64_t{cell.sy} + cell.height <= sheet.GetHeight();
}

}  // namespace

CGmOmake::CGmOmake(IGmHost* host) : CGmBase(host) {}

CGmOmake::~CGmOmake()
{
    CGmOmake::Release();
}

// -1 means that no replay has been started yet; Initialize then falls back to the first page.
int CGmOmake::GetReplayPage()
{
    return s_replayPage;
}

uint8_t CGmOmake::GetReplayVariant5()
{
    return s_replayVariant5;
}

void CGmOmake::ForgetReplayForTesting()
{
    s_replayPage = -1;
    s_replayVariant5 = 0;
}

// ---- life ----

bool CGmOmake::Initialize(void* param)
{
    // Opening an already open screen first gives back its controller; otherwise the push below
    // would be left without its pop.
    CGmOmake::Release();
    m_host->GetVariantFlags(m_variant);
    const bool returning = m_host->IsReturnToExtras();
    // The value in force when the replay was chosen wins over the host's flag, so the reopened
    // screen goes on with the same variant.
    if (returning) m_variant[kVariantReplay] = s_replayVariant5;
    if (!CGmBase::Initialize(param)) {
        WriteErrLog("CGmOmake::Initialize(){ no screen to copy }\n");
        return false;
    }
    // Back from a scene replay the title beneath never reached the window: it drew itself into
    // the game picture, and the screen closes back onto that, not onto the replay's last picture.
    if (IGraphic* title = returning ? m_host->GetScreenGraphic() : nullptr) {
        m_pGrpDraw->Draw(title, 0, 0, title->GetWidth(), title->GetHeight(), 0, 0, DRAW_COPY);
    }

    // From here on a non-null m_sprites stands for one push that is still owed a pop. The failure
    // returns below leave it set, and Release, at the latest from the destructor, settles it.
    m_sprites = m_host->PushSpriteCtrl();
    if (m_sprites == nullptr) {
        WriteErrLog("CGmOmake::Initialize(){ PushSpriteCtrl() == NULL }\n");
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    m_host->GetWindowSize(width, height);
    if (!m_sprites->CreateCanvas(width, height)) {
        WriteErrLog("CGmOmake::Initialize(){ CreateCanvas( %d, %d ) == false }\n", width, height);
        return false;
    }
    if (!LoadSprites()) return false;

    if (!LoadSelMask(kMask)) {
        WriteErrLog("CGmOmake::Initialize(){ LoadSelMask( \"%s\" ) == false }\n", kMask);
        return false;
    }
    // Must come before SetTab: LoadPage switches the cells off again and turns on just those that
    // can be opened. Done afterwards, this loop would make locked and empty cells choosable.
    for (int i = 0; i < BTN_COUNT; ++i) m_selIdx.SetEnable(i, true);
    // The results are not checked, so a missing sound does not keep the screen shut.
    LoadSE(kSeHover, kHoverSound);
    LoadSE(kSeSelect, kChoiceSound);

    m_track = 0;
    m_playing = false;
    // After a replay from page 2, SetTab first loads page 0, because m_page is still -1, and
    // SetPage( 2 ) then loads the right one. For page 0 SetPage finds the page already shown and
    // returns true without loading it twice.
    const int page = returning && s_replayPage >= 0 ? s_replayPage : 0;
    if (!SetTab(returning ? MODE_SCENE : MODE_CG) || !SetPage(page)) {
        WriteErrLog("CGmOmake::Initialize(){ page %d cannot be shown }\n", page);
        return false;
    }
    return true;
}

bool CGmOmake::LoadSprites()
{
    // The first picture or named cell that cannot be had ends the loop with false, and Initialize
    // then fails as well.
    for (int i = 0; i < kOmakeSpriteCount; ++i) {
        const OMAKE_SPRITE& entry = kOmakeSprites[i];
        if (!m_sprites->LoadSprite(entry.sprite, entry.file)) {
            WriteErrLog("CGmOmake::Initialize(){ LoadSprite( %d, \"%s\" ) == false }\n", entry.sprite, entry.file);
            return false;
        }
        if (entry.cell != nullptr && !SetCell(entry.sprite, entry.cell)) {
            WriteErrLog("CGmOmake::Initialize(){ SetCell( %d, \"%s\" ) == false }\n", entry.sprite, entry.cell);
            return false;
        }
        if (entry.plainCopy) m_sprites->SetBlend(entry.sprite, false);
    }
    m_sprites->ShowAll(true);
    return true;
}

// May run repeatedly, as Initialize and the destructor both call it: once m_sprites is null, the
// music and the controller are left alone and the rest merely resets fields.
void CGmOmake::Release()
{
    if (m_sprites != nullptr) {
        // Only a screen that borrowed the controller has music of its own to stop.
        m_host->StopMusic(kMusicChannel, kMusicSlot, kReleaseFadeMs);
        m_sprites = nullptr;
        m_host->PopSpriteCtrl();
    }
    m_gallery.reset();
    // SetTab and SetPage return early when the tab or page is already the current one. Without
    // this reset a reopened screen would keep the old values and its new controller would get no
    // thumbnails.
    m_mode = MODE_NONE;
    m_prevMode = MODE_NONE;
    m_page = -1;
    m_viewCell = -1;
    m_viewImage = -1;
    m_dragStart = POINT{-1, -1};
    m_dragMoved = false;
    m_playing = false;
    m_replayQueued = false;
    CGmBase::Release();
}

bool CGmOmake::Start()
{
    if (m_sprites == nullptr) return false;
    m_sprites->AddUpdateRect(nullptr);
    // The screen is not copied into the game picture: while it is up, that picture is its own
    // pushed canvas, which the transition already runs to.
    if (!StartTransition(kTransitionOverlap, m_sprites->Render(), kFadeMs)) {
        // A fade that fails is only logged; the screen comes up all the same.
        WriteErrLog("CGmOmake::Start(){ StartTransition() == false }\n");
    }
    Invalidate(nullptr);
    return CGmBase::Start();
}

// The picture handed in is not needed, since Draw paints from the screen's own sprites; it is
// enough to register an update with them.
bool CGmOmake::SwapDrawBuffer(IGraphic* /*image*/)
{
    if (m_sprites != nullptr) m_sprites->AddUpdateRect(nullptr);
    return true;
}

bool CGmOmake::End()
{
    // The fade runs back to this picture, so without it there is nothing to close onto.
    if (m_pGrpDraw == nullptr) return false;
    m_host->StopMusic(kMusicChannel, kMusicSlot, GetFadeTime());
    if (!StartTransition(kTransitionOverlap, m_pGrpDraw, kFadeMs)) {
        WriteErrLog("CGmOmake::End(){ StartTransition() == false }\n");
    }
    return CGmBase::End();
}

int32_t CGmOmake::GetFadeTime()
{
    return ScaleEffectTime(kFadeMs, m_host->GetEffectTimeRule());
}

// ---- input ----

bool CGmOmake::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    // Dragging works in small steps: each move shifts the picture by the distance from
    // m_dragStart, then makes the pointer the new start. With the start at x 100 and the pointer
    // at 90, the wanted position is the picture's x minus 10, which DragViewerAxis then fits to
    // the view.
    if (m_mode == MODE_VIEWER && m_sprites != nullptr) {
        // Clamping keeps px at 0 or more, which leaves -1 in m_dragStart.x free to mean that no
        // drag is running.
        const int32_t px = std::clamp<int32_t>(x, 0, kOmakeViewW - 1);
        const int32_t py = std::clamp<int32_t>(y, 0, kOmakeViewH - 1);
        const org::CSprite* picture = m_sprites->GetSprite(SPR_VIEWER);
        // A move without the button ends the drag even if its release did not reach this screen,
        // so the next press starts from a fresh point.
        if ((flags & MK_LBUTTON) == 0) {
            m_dragStart = POINT{-1, -1};
        } else if (m_dragStart.x < 0) {
            m_dragStart = POINT{px, py};
        } else if (picture != nullptr) {
            const int32_t nx = DragViewerAxis(int64_t{picture->GetX()} + px - m_dragStart.x, picture->GetWidth(),
                                              kOmakeViewW);
            const int32_t ny = DragViewerAxis(int64_t{picture->GetY()} + py - m_dragStart.y, picture->GetHeight(),
                                              kOmakeViewH);
            // A move the edges swallow keeps the start, so that a move back is not lost.
            if (nx != picture->GetX() || ny != picture->GetY()) {
                m_sprites->SetPos(SPR_VIEWER, nx, ny);
                m_dragStart = POINT{px, py};
                // Tells OnLButtonUp that this release ends a drag and must not turn to the next
                // picture.
                m_dragMoved = true;
            }
        }
    }
    return CGmBase::OnMouseMove(flags, x, y);
}

bool CGmOmake::OnKeyDown(uint32_t /*virtualKey*/, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/)
{
    return false;
}

bool CGmOmake::OnKeyUp(uint32_t /*virtualKey*/, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/)
{
    return false;
}

bool CGmOmake::OnLButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    if (m_mode != MODE_VIEWER) return CGmBase::OnLButtonUp(flags, x, y);
    // Read before the reset below, which prepares the next press whether or not this one was a
    // drag.
    const bool dragged = m_dragMoved;
    m_dragStart = POINT{-1, -1};
    m_dragMoved = false;
    if (dragged) return true;
    GALLERY_IMAGE next;
    // A click past the last picture closes the viewer. With pictures 0 to 2, a click on number 2
    // asks for number 3, Find fails and the thumbnails return.
    if (m_gallery == nullptr || !m_gallery->Find(m_viewCell, m_viewImage + 1, next)) return CloseViewer();
    // The number moves on even if the picture then fails to load; the old one stays up and the
    // next click tries the one after it.
    ++m_viewImage;
    ShowViewerImage(m_viewCell, m_viewImage);
    return true;
}

bool CGmOmake::OnRButtonUp(uint32_t flags, int32_t x, int32_t y)
{
    CGmBase::OnRButtonUp(flags, x, y);
    // The right button goes back one level: from the viewer to the thumbnails, and from the
    // thumbnails out of the screen.
    if (m_mode == MODE_VIEWER) return CloseViewer();
    if (m_mode == MODE_CG || m_mode == MODE_SCENE) End();
    return true;
}

bool CGmOmake::OnMouseWheel(uint32_t /*flags*/, int32_t /*delta*/, int32_t /*x*/, int32_t /*y*/)
{
    return true;
}

void CGmOmake::OnSelect(int index)
{
    CGmBase::OnSelect(index);
    if (IsCellButton(index)) {
        OpenCell(index - BTN_CELL);
        return;
    }
    switch (index) {
    case BTN_TAB_CG: SetTab(MODE_CG); break;
    case BTN_TAB_SCENE: SetTab(MODE_SCENE); break;
    case BTN_PAGE:
    case BTN_PAGE + 1:
    case BTN_PAGE + 2:
    case BTN_PAGE + 3: SetPage(index - BTN_PAGE); break;
    // May pass -1 from track 0, and BTN_NEXT may pass one beyond the last; SelectTrack wraps the
    // number before using it.
    case BTN_PREV: SelectTrack(m_track - 1); break;
    case BTN_PLAY:
        // The button stays choosable when the music did not start.
        if (PlayTrack(m_track)) EnableBtn(BTN_PLAY, false, false);
        break;
    case BTN_STOP: StopTrack(); break;
    case BTN_NEXT: SelectTrack(m_track + 1); break;
    case BTN_BACK: End(); break;
    default: break;
    }
}

// ---- looks ----

const char* CGmOmake::StateCell(int state)
{
    // The position in this table is the button state, so the order must match the state values.
    // Any other state gives null, which SetCell turns into false.
    static const char* const kCells[] = {"NML", "ONC", "CLK", "DBL"};
    return state >= 0 && state < 4 ? kCells[state] : nullptr;
}

// The cell is looked up before the sprite is touched, so a missing name returns false and the
// sprite keeps its present look.
bool CGmOmake::SetCell(int sprite, const char* cell)
{
    CELL_RECT found{};
    return m_sprites != nullptr && FindCell(m_sprites->GetGraphic(sprite), cell, found) &&
           m_sprites->SetCell(sprite, cell);
}

// For looks whose absence does not matter: the result of SetCell is dropped and the old look
// stays.
void CGmOmake::SetLook(int sprite, const char* cell)
{
    SetCell(sprite, cell);
}

void CGmOmake::HideCellLooks()
{
    m_sprites->Show(SPR_FRAME, false);
    m_sprites->Show(SPR_SCENE_MES, false);
}

// Works through its effect on the sprites. The rectangle stays empty because the controller
// reports the changed area itself through GetUpdateRect.
RECT* CGmOmake::GetBtnRect(RECT* out, int index, int state)
{
    if (out != nullptr) *out = RECT{0, 0, 0, 0};
    // The IsSelectable test also guards the "CLK" look of the current tab, the current page and
    // the playing button, which a passing pointer would otherwise set back to "NML".
    if (m_sprites == nullptr || m_mode == MODE_VIEWER || index < 0 || index >= kNone || !IsSelectable(index)) {
        return out;
    }
    if (!IsCellButton(index)) {
        HideCellLooks();
        SetLook(OmakeButtonSprite(index), StateCell(state));
        return out;
    }
    // Cell 0 uses the look "01" of the scene messages and "CELL01" of the frame. Each is shown
    // only if its cell exists, so one can appear without the other.
    const std::string number = TwoDigits(index - BTN_CELL + 1);
    if (state == BTN_HOVER || state == BTN_PRESSED) {
        if (SetCell(SPR_SCENE_MES, number.c_str())) m_sprites->Show(SPR_SCENE_MES, true);
        if (SetCell(SPR_FRAME, ("CELL" + number).c_str())) m_sprites->Show(SPR_FRAME, true);
    } else if (state == BTN_NORMAL) {
        HideCellLooks();
    }
    return out;
}

bool CGmOmake::IsSelectable(int index)
{
    if (m_mode == MODE_VIEWER) return false;
    if (index < 0 || index > kLastFunctionButton) return false;
    // A negative sprite number marks an index that has no button picture to show.
    if (!IsCellButton(index) && OmakeButtonSprite(index) < 0) return false;
    if (index == BTN_TAB_CG && m_mode == MODE_CG) return false;
    if (index == BTN_TAB_SCENE && m_mode == MODE_SCENE) return false;
    if (m_page >= 0 && index == BTN_PAGE + m_page) return false;
    if (index == BTN_PLAY && m_playing) return false;
    return true;
}

bool CGmOmake::Draw(const RECT& clip, IGraphic* target)
{
    if (target == nullptr || m_sprites == nullptr) return false;
    const org::CRect area(clip);
    m_sprites->DrawAll(&area, target);
    return true;
}

void CGmOmake::SetTextStyle(const TEXTSTYLE* /*style*/)
{
    // The flags go into a local array first, so that entries 0 and 9 of m_variant, which belong to
    // the screen, are not overwritten. An open picture is then loaded again with the new settings.
    uint8_t flags[10] = {};
    m_host->GetVariantFlags(flags);
    for (int i = kFirstSettingVariant; i <= kLastSettingVariant; ++i) m_variant[i] = flags[i];
    if (m_mode == MODE_VIEWER) ShowViewerImage(m_viewCell, m_viewImage);
}

bool CGmOmake::IsUpdate()
{
    if (m_sprites == nullptr) return false;
    // Gathers the sprites' changes before asking about them. GetUpdateRect does not do this
    // itself, so IsUpdate has to be called first for a current rectangle.
    m_sprites->CollectUpdates();
    return m_sprites->IsUpdate();
}

RECT* CGmOmake::GetUpdateRect(RECT* out)
{
    if (out != nullptr) *out = m_sprites != nullptr ? m_sprites->GetUpdateRect().ToRECT() : RECT{0, 0, 0, 0};
    return out;
}

void CGmOmake::ClearUpdate()
{
    if (m_sprites != nullptr) m_sprites->ClearUpdate();
}

// ---- tabs and pages ----

int CGmOmake::GetCellState(int tab, int page, int cell)
{
    // The state is worked out from the host's global variables on each page load, so a newly
    // opened picture shows up the next time its page is loaded.
    return OmakeCellState(tab, page, cell, [this](int32_t n) { return m_host->GetGlobalVariable(n); });
}

bool CGmOmake::SetTab(int tab)
{
    if ((tab != MODE_CG && tab != MODE_SCENE) || m_sprites == nullptr) return false;
    if (tab == m_mode) return true;
    // Before any page was shown the tab opens on the first one.
    const int page = m_page >= 0 ? m_page : 0;
    // Loading comes before any change of state. LoadPage fails only before it clears the old
    // thumbnails, so on false the former tab, page and button looks are still complete.
    if (!LoadPage(tab, page)) return false;
    SetLook(OmakeButtonSprite(tab == MODE_CG ? BTN_TAB_CG : BTN_TAB_SCENE), "CLK");
    if (m_mode == MODE_CG || m_mode == MODE_SCENE) {
        SetLook(OmakeButtonSprite(m_mode == MODE_CG ? BTN_TAB_CG : BTN_TAB_SCENE), "NML");
    }
    // Set after the old tab's button has been reset, since that step still needs the former mode,
    // and before SetSceneMessage, which reads the new one.
    m_mode = tab;
    // Only on the first tab after opening: the page button gets its chosen look here, because a
    // later SetPage for the same page returns early.
    if (m_page < 0) {
        m_page = page;
        SetLook(OmakeButtonSprite(BTN_PAGE + page), "CLK");
    }
    SetSceneMessage();
    return true;
}

bool CGmOmake::SetPage(int page)
{
    // Also refuses while the viewer is open, where m_mode names no tab whose page could be loaded.
    if (page < 0 || page >= kOmakePages || (m_mode != MODE_CG && m_mode != MODE_SCENE)) return false;
    if (page == m_page) return true;
    if (!LoadPage(m_mode, page)) return false;
    SetLook(OmakeButtonSprite(BTN_PAGE + page), "CLK");
    if (m_page >= 0) SetLook(OmakeButtonSprite(BTN_PAGE + m_page), "NML");
    m_page = page;
    SetSceneMessage();
    return true;
}

// The scene tab shows the page's scene messages; the gallery has none.
void CGmOmake::SetSceneMessage()
{
    if (m_mode == MODE_SCENE) {
        char name[32];
        // File numbers start at 1: page 0 loads "mes_scn1.png". m_page must already hold the new
        // page here.
        std::snprintf(name, sizeof name, "mes_scn%d.png", m_page + 1);
        if (m_sprites->LoadSprite(SPR_SCENE_MES, name)) {
            m_sprites->Show(SPR_SCENE_MES, true);
        } else {
            WriteErrLog("CGmOmake::SetSceneMessage(){ LoadSprite( \"%s\" ) == false }\n", name);
        }
    } else {
        m_sprites->Delete(SPR_SCENE_MES);
    }
    Invalidate(nullptr);
}

bool CGmOmake::LoadPage(int tab, int page)
{
    const char* sheetName = OmakeSheetName(tab, page);
    if (sheetName == nullptr || m_sprites == nullptr) return false;
    IGraphic* locked = g_GrpCtrl.New(kLockedPicture, false);
    IGraphic* sheet = g_GrpCtrl.New(sheetName, false);
    // Both pictures must be there before the old thumbnails go, so a missing file leaves the
    // present page untouched.
    if (locked == nullptr || sheet == nullptr) {
        WriteErrLog("CGmOmake::LoadPage( %d, %d ){ \"%s\" or \"%s\" missing }\n", tab, page, kLockedPicture,
                    sheetName);
        g_GrpCtrl.Delete(locked);
        g_GrpCtrl.Delete(sheet);
        return false;
    }
    for (int c = 0; c < kOmakeCells; ++c) {
        m_sprites->Delete(SPR_THUMB + c);
        m_selIdx.SetEnable(BTN_CELL + c, false);
    }
    // The cells these pointed to have just been removed, so a hover or press on one of them is
    // forgotten; function buttons keep theirs.
    if (m_hover != kNone && IsCellButton(m_hover)) m_hover = kNone;
    if (m_pressed != kNone && IsCellButton(m_pressed)) m_pressed = kNone;

    for (int c = 0; c < kOmakeCells; ++c) {
        CELL_RECT cell{};
        const std::string cellName = "CELL" + TwoDigits(c + 1);
        // The first missing name ends the page, so cells must be numbered without gaps: a sheet
        // with CELL01 to CELL05 and CELL07 fills five places.
        if (!FindCell(sheet, cellName.c_str(), cell)) break;
        if (!IsUsableCell(cell, *sheet)) {
            WriteErrLog("CGmOmake::LoadPage(){ %s %s lies outside the sheet or the window }\n", sheetName,
                        cellName.c_str());
            break;
        }
        IGraphic* thumb = g_GrpCtrl.New(cell.width, cell.height);
        if (thumb == nullptr) break;
        const int state = GetCellState(tab, page, c);
        // A place without an entry is skipped, not taken as the end, so the cells after it still
        // appear.
        if (state == OMAKE_CELL_NONE) {
            g_GrpCtrl.Delete(thumb);
            continue;
        }
        if (state == OMAKE_CELL_LOCKED) {
            // A locked place shows the common picture instead of its own and stays disabled from
            // the loop above, so it cannot be chosen.
            thumb->Draw(locked, 0, 0, locked->GetWidth(), locked->GetHeight(), 0, 0, DRAW_COPY);
        } else {
            thumb->Draw(sheet, 0, 0, cell.width, cell.height, cell.sx, cell.sy, DRAW_COPY);
            m_selIdx.SetEnable(BTN_CELL + c, true);
        }
        const int sprite = SPR_THUMB + c;
        // On success the controller keeps the thumbnail; on failure it is still ours and goes back
        // to the pool.
        if (!m_sprites->SetSprite(sprite, thumb)) {
            g_GrpCtrl.Delete(thumb);
            continue;
        }
        m_sprites->SetPos(sprite, cell.dx, cell.dy);
        m_sprites->SetSize(sprite, -1, -1);
        m_sprites->SetBlend(sprite, false);
        m_sprites->Show(sprite, true);
    }
    // Each thumbnail is a copy of its part, so the two source pictures are no longer needed.
    g_GrpCtrl.Delete(locked);
    g_GrpCtrl.Delete(sheet);
    return true;
}

// ---- the viewer ----

bool CGmOmake::OpenCell(int cell)
{
    if (m_mode == MODE_VIEWER || cell < 0 || cell >= kOmakeCells) return false;
    // The same cell buttons serve both tabs: on the scene tab they start a replay, on the picture
    // tab they open the viewer.
    if (m_mode == MODE_SCENE) return StartSceneReplay(cell);
    if (m_mode != MODE_CG) return false;
    m_gallery = std::make_unique<CGalleryDef>(m_page);
    m_viewCell = cell;
    m_viewImage = 0;
    // CloseViewer returns to this mode. The gallery made above lives just as long as the viewer
    // does.
    m_prevMode = m_mode;
    m_mode = MODE_VIEWER;
    m_dragStart = POINT{-1, -1};
    m_dragMoved = false;
    return ShowViewerImage(cell, 0);
}

bool CGmOmake::ShowViewerImage(int cell, int image)
{
    GALLERY_IMAGE entry;
    if (m_sprites == nullptr || m_gallery == nullptr || !m_gallery->Find(cell, image, entry)) return false;
    const org::CSprite* old = m_sprites->GetSprite(SPR_VIEWER);
    // Position and size of the picture on show are read before SetSprite replaces it, so the next
    // one can be placed in relation to it. Picture 0 starts a new series and is placed from zeros,
    // even if one from before is still there.
    const bool hasOld = image > 0 && old != nullptr && old->GetGraphic() != nullptr;
    const int32_t oldX = hasOld ? old->GetX() : 0;
    const int32_t oldY = hasOld ? old->GetY() : 0;
    const int32_t oldW = hasOld ? old->GetWidth() : 0;
    const int32_t oldH = hasOld ? old->GetHeight() : 0;

    IGraphic* picture = g_GrpCtrl.NewEmpty();
    if (picture == nullptr) return false;
    // The entry's flag and m_variant together go to the loader, which is why a change of settings
    // has to load the picture again.
    if (!LoadGraphicWithFlags(picture, entry.name.c_str(), entry.flag, m_variant)) {
        WriteErrLog("CGmOmake::ShowViewerImage( %d, %d ){ \"%s\" cannot be loaded }\n", cell, image,
                    entry.name.c_str());
        g_GrpCtrl.Delete(picture);
        return false;
    }
    if (!m_sprites->SetSprite(SPR_VIEWER, picture)) {
        g_GrpCtrl.Delete(picture);
        return false;
    }
    const int32_t x = PlaceViewerAxis(oldX, oldW, picture->GetWidth(), kOmakeViewW);
    const int32_t y = PlaceViewerAxis(oldY, oldH, picture->GetHeight(), kOmakeViewH);
    m_sprites->SetPos(SPR_VIEWER, x, y);
    m_sprites->SetSize(SPR_VIEWER, -1, -1);
    m_sprites->Show(SPR_VIEWER, true);
    return StartTransition(kTransitionOverlap, m_sprites->Render(), kFadeMs);
}

bool CGmOmake::CloseViewer()
{
    if (m_mode != MODE_VIEWER || m_sprites == nullptr) return false;
    m_sprites->Delete(SPR_VIEWER);
    // The zoom variant lasts for one viewing; the next cell opens without it.
    m_variant[kVariantZoom] = 0;
    LoadSelMask(kMask);
    m_dragStart = POINT{-1, -1};
    m_dragMoved = false;
    // Has to precede GetBtnRect below, which does nothing while the mode is still MODE_VIEWER.
    m_mode = m_prevMode;
    m_gallery.reset();
    StartTransition(kTransitionOverlap, m_sprites->Render(), kFadeMs);
    // The cell that was opened shows the pointer's relation to it again at once; the others
    // follow the next move.
    const int button = BTN_CELL + m_viewCell;
    const bool under = m_selIdx.HitTest(m_lastPos.x, m_lastPos.y) == button;
    m_hover = under ? static_cast<uint8_t>(button) : kNone;
    m_pressed = kNone;
    RECT ignored;
    // Called for its effect on the frame and message sprites; the rectangle is not used.
    GetBtnRect(&ignored, button, under ? BTN_HOVER : BTN_NORMAL);
    Invalidate(nullptr);
    return true;
}

// ---- the music room ----

bool CGmOmake::SelectTrack(int track)
{
    track = WrapOmakeTrack(track);
    // If the title's cell is missing, the old track stays selected, so the title on show and
    // m_track still agree.
    if (!SetCell(SPR_TRACK, GetOmakeTrack(track).cell)) return false;
    m_track = track;
    // While music runs, the new track starts at once; when stopped, only the title changes until
    // the play button is chosen.
    if (m_playing) PlayTrack(track);
    return true;
}

bool CGmOmake::PlayTrack(int track)
{
    if (track < 0 || track >= kOmakeTracks) return false;
    const OMAKE_TRACK& music = GetOmakeTrack(track);
    // A track with a loop part is played from two files, the intro and then the loop; one without
    // it has its whole music in intro.
    const bool playing = music.loop != nullptr
                             ? m_host->PlayMusic2(kMusicChannel, kMusicSlot, music.intro, music.loop, kFadeMs, true)
                             : m_host->PlayMusic(kMusicChannel, kMusicSlot, music.intro, kFadeMs, true);
    if (!playing) return false;
    // This look holds while m_playing is set, because IsSelectable then refuses the play button
    // and GetBtnRect leaves it alone.
    SetLook(SPR_PLAY, "CLK");
    m_playing = true;
    return true;
}

void CGmOmake::StopTrack()
{
    m_host->StopMusic(kMusicChannel, kMusicSlot, kFadeMs);
    m_playing = false;
    SetLook(SPR_PLAY, "NML");
    // Undoes the disabling that OnSelect did when the music started; without it the play button
    // could not be chosen again.
    m_selIdx.SetEnable(BTN_PLAY, true);
}

// ---- scene replay ----

bool CGmOmake::StartSceneReplay(int cell)
{
    // The jump runs at the next frame pass; a second choice before that would queue another.
    if (m_replayQueued) return false;
    // Asked first, so a refused jump leaves the variables, the return flag and the stored page as
    // they were.
    if (!m_host->PostJumpScript(kReplayScript)) return false;
    // Set as soon as the jump is queued: should a variable below fail, the jump is still pending
    // and a second choice must not add another. Release clears it.
    m_replayQueued = true;
    if (!m_host->SetLocalVariable(kReplayPageLocal, m_page)) return false;
    m_host->SetLocalVariable(kReplayCellLocal, cell);
    // Makes the next Initialize open on the scene tab at s_replayPage, with the title as the
    // picture to close onto.
    m_host->SetReturnToExtras(true);
    s_replayPage = m_page;
    s_replayVariant5 = m_variant[kVariantReplay];
    return true;
}

}  // namespace kuv
