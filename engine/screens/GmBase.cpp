/*
 * Drives a screen of image buttons from pointer, key or polled input and repaints only what
 * changes. A handler finds the button through the hit map, paints old and new buttons into the
 * current layer, collects their areas in a local CUpdate and hands the union to the host through
 * Report. Hover, pressed and key cursor are shared by the handlers, and setting hover or pressed
 * clears the other. A choice ends in OnSelect, which stores the result unless a screen overrides
 * it. Initialize must succeed before buttons can be painted, since painting needs the current
 * layer.
 */
#include "engine/screens/GmBase.h"

#include <cstdint>
#include <string>

#include "engine/Input.h"
#include "engine/effect/Effects.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/screens/GmHost.h"
#include "engine/sound/ISound.h"

namespace kuv {

namespace {

// The effect-channel volume for the interface sounds.
constexpr int kSeChannel = 2;
// How far the keyboard search follows a chain of unusable neighbours.
constexpr int kMaxKeySteps = 254;

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The neighbour-table byte an arrow key follows; -1 for other keys.
int KeyRowByte(uint32_t virtualKey)
{
    switch (virtualKey) {
    case VK_UP: return KEYROW_UP;
    case VK_DOWN: return KEYROW_DOWN;
    case VK_LEFT: return KEYROW_LEFT;
    case VK_RIGHT: return KEYROW_RIGHT;
    default: return -1;
    }
}

}  // namespace

CGmBase::CGmBase(IGmHost* host) : m_host(host != nullptr ? host : &GetDefaultGmHost()) {}

// Virtual calls in a destructor no longer reach a derived screen, so what a derived Release frees
// must be freed by that class's own destructor.
CGmBase::~CGmBase()
{
    CGmBase::Release();
    m_selIdx.Clear();
    m_buttons.clear();
}

// Drops an earlier layer first, so a second call does not leak one. If the clone fails, both layer
// pointers are null, and the handlers that paint then return early.
bool CGmBase::Initialize(void* /*param*/)
{
    g_GrpCtrl.Delete(m_pGrpDraw);
    m_pGrpDraw = g_GrpCtrl.Clone(m_host->GetBackBuffer());
    m_pGrpCur = m_pGrpDraw;
    m_hover = kNone;
    m_pressed = kNone;
    m_result = kNone;
    if (m_pGrpDraw == nullptr) return false;
    m_pGrpDraw->SetName("CGmBase pGrpDraw");
    return true;
}

// Leaves the buttons and the hit map in place, while sounds and the neighbour table have to be set
// again before the screen is reused. Pointers are nulled as they are given back, so a second call
// deletes no sound twice.
void CGmBase::Release()
{
    g_GrpCtrl.Delete(m_pGrpDraw);
    m_pGrpDraw = nullptr;
    m_pGrpCur = nullptr;
    m_hover = kNone;
    m_pressed = kNone;
    m_result = kNone;
    m_keyCursor = kNoKey;
    m_startIndex = 0;
    ClearKeyTable();
    for (ISound*& sound : m_se) {
        if (sound != nullptr) m_host->DeleteSound(sound);
        sound = nullptr;
    }
    m_active = 0;
}

bool CGmBase::Start()
{
    m_active = 1;
    return true;
}

bool CGmBase::SwapDrawBuffer(IGraphic* image)
{
    if (image != nullptr && m_pGrpDraw != nullptr) m_pGrpDraw->Swap(image);
    m_pGrpCur = m_pGrpDraw;
    return true;
}

bool CGmBase::End()
{
    m_active = 0;
    return true;
}

void CGmBase::Pause(bool paused)
{
    m_paused = paused ? 1 : 0;
}

// ---- painting helpers ----

void CGmBase::ResetHoverAndPressed(CUpdate& painted)
{
    PaintBtn(painted, m_hover, BTN_NORMAL);
    PaintBtn(painted, m_pressed, BTN_NORMAL);
    m_hover = kNone;
    m_pressed = kNone;
}

void CGmBase::PaintBtn(CUpdate& painted, int index, int state)
{
    if (index == kNone) return;
    RECT area{0, 0, 0, 0};
    GetBtnRect(&area, index, state);
    // CUpdate leaves out areas without size, so a button that painted nothing cannot stretch
    // the report towards the origin.
    painted.AddUpdateRect(&area);
}

bool CGmBase::Report(const CUpdate& painted)
{
    if (!painted.IsUpdate()) return false;
    const RECT area = painted.GetUpdateRect().ToRECT();
    if (IsEmpty(area)) return false;
    Invalidate(&area);
    return true;
}

bool CGmBase::IsShownUnselectable(int index)
{
    return !IsSelectable(index) && m_selIdx.IsEnable(index);
}

bool CGmBase::IsChoosable(int index)
{
    return IsSelectable(index) && m_selIdx.IsEnable(index);
}

void CGmBase::ReleaseKeyCursor(CUpdate& painted)
{
    if (m_keyCursor == kNoKey) return;
    PaintBtn(painted, m_keyCursor, IsShownUnselectable(m_keyCursor) ? BTN_DISABLED : BTN_NORMAL);
    m_keyCursor = kNoKey;
}

// ---- pointer ----

bool CGmBase::OnMouseMove(uint32_t flags, int32_t x, int32_t y)
{
    if (m_pGrpCur == nullptr) return false;
    CUpdate painted;
    m_keyMode = false;
    if (m_keyCursor != kNoKey) {
        PaintBtn(painted, m_keyCursor, BTN_NORMAL);
        m_keyCursor = kNoKey;
    }
    m_lastPos = POINT{x, y};

    // A miss is -1, which IsSelectable refuses, so leaving the buttons and touching an
    // unselectable one take the same path.
    const int h = m_selIdx.HitTest(x, y);
    if (!IsSelectable(h)) {
        ResetHoverAndPressed(painted);
        return Report(painted);
    }
    if (h != m_hover) {
        PaintBtn(painted, m_hover, BTN_NORMAL);
        m_hover = kNone;
    }
    if (h != m_pressed) {
        PaintBtn(painted, m_pressed, BTN_NORMAL);
        m_pressed = kNone;
    }
    // With the left button held, the move only releases the old button: the one under the pointer
    // neither lights up nor becomes pressed.
    if ((flags & MK_LBUTTON) != 0 || h == m_hover) {
        Report(painted);
        return false;
    }
    if (h == m_pressed) {
        // The button came up over the pressed button without a button-up reaching us: that is
        // a click.
        PaintBtn(painted, h, BTN_HOVER);
        m_hover = static_cast<uint8_t>(h);
        m_pressed = kNone;
        PlaySE(kSeSelect);
        OnSelect(h);
    }
    PaintBtn(painted, h, BTN_HOVER);
    m_hover = static_cast<uint8_t>(h);
    m_pressed = kNone;
    PlaySE(kSeHover);
    return Report(painted);
}

bool CGmBase::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (m_pGrpCur == nullptr) return false;
    CUpdate painted;
    m_keyMode = false;
    const int h = m_selIdx.HitTest(x, y);
    if (!IsSelectable(h)) {
        ResetHoverAndPressed(painted);
        return Report(painted);
    }
    if ((flags & MK_LBUTTON) != 0) {
        if (m_hover != h) {
            PaintBtn(painted, m_hover, BTN_NORMAL);
            m_hover = kNone;
        }
        if (h == m_pressed) {
            Report(painted);
            return false;
        }
        PaintBtn(painted, m_pressed, BTN_NORMAL);
        PaintBtn(painted, h, BTN_PRESSED);
        m_hover = kNone;
        m_pressed = static_cast<uint8_t>(h);
        return Report(painted);
    }
    // A press reported without the button held acts as a hover.
    if (h != m_hover) {
        PaintBtn(painted, m_hover, BTN_NORMAL);
        if (m_pressed != h) PaintBtn(painted, m_pressed, BTN_NORMAL);
        PaintBtn(painted, h, BTN_HOVER);
        m_hover = static_cast<uint8_t>(h);
        m_pressed = kNone;
        PlaySE(kSeHover);
    }
    return Report(painted);
}

bool CGmBase::OnLButtonUp(uint32_t /*flags*/, int32_t x, int32_t y)
{
    if (m_pGrpCur == nullptr) return false;
    CUpdate painted;
    m_keyMode = false;
    const int h = m_selIdx.HitTest(x, y);
    if (!IsSelectable(h)) {
        ResetHoverAndPressed(painted);
        return Report(painted);
    }
    // Only a release over the button that took the press selects. Hover and pressed are settled
    // before OnSelect runs, so a screen that overrides it sees the final state and may change it.
    if (h == m_pressed) {
        if (m_hover != h) PaintBtn(painted, m_hover, BTN_NORMAL);
        PaintBtn(painted, h, BTN_HOVER);
        m_hover = static_cast<uint8_t>(h);
        m_pressed = kNone;
        PlaySE(kSeSelect);
        OnSelect(h);
        return Report(painted);
    }
    if (h == m_hover) return false;
    // A press that ends over another button selects nothing; the pressed one goes back to
    // normal (it may not have seen a move that released it).
    PaintBtn(painted, m_hover, BTN_NORMAL);
    PaintBtn(painted, m_pressed, BTN_NORMAL);
    PaintBtn(painted, h, BTN_HOVER);
    m_hover = static_cast<uint8_t>(h);
    m_pressed = kNone;
    PlaySE(kSeHover);
    return Report(painted);
}

bool CGmBase::OnRButtonDown(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/)
{
    if (m_pGrpCur == nullptr) return false;
    m_keyMode = false;
    return true;
}

bool CGmBase::OnRButtonUp(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/)
{
    m_keyMode = false;
    return false;
}

bool CGmBase::OnMouseWheel(uint32_t /*flags*/, int32_t /*delta*/, int32_t /*x*/, int32_t /*y*/)
{
    return true;
}

// ---- keys ----

bool CGmBase::OnKeyDown(uint32_t virtualKey, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/)
{
    if (m_pGrpCur == nullptr) return false;
    // The first key after pointer use takes over the hover button as cursor, so hover and cursor
    // name the same button until an arrow key-up moves on. The direct copy needs kNone and kNoKey
    // to be equal.
    if (!m_keyMode) m_keyCursor = m_hover;
    m_keyMode = true;
    if (virtualKey != VK_RETURN) return true;
    CUpdate painted;
    // Normal comes before pressed: with hover and cursor both on button 4, the last paint has to
    // be the pressed one.
    PaintBtn(painted, m_hover, BTN_NORMAL);
    PaintBtn(painted, m_pressed, BTN_NORMAL);
    m_hover = kNone;
    m_pressed = kNone;
    if (m_keyCursor != kNoKey && IsChoosable(m_keyCursor)) PaintBtn(painted, m_keyCursor, BTN_PRESSED);
    Report(painted);
    return true;
}

bool CGmBase::OnKeyUp(uint32_t virtualKey, uint32_t /*repeatCount*/, uint32_t /*keyFlags*/)
{
    if (m_pGrpCur == nullptr) return false;
    m_keyMode = true;
    switch (virtualKey) {
    case VK_RETURN: {
        // A cursor left on a button that was disabled meanwhile chooses nothing.
        int chosen = m_keyCursor;
        if (chosen != kNoKey && !IsChoosable(chosen)) chosen = kNoKey;
        if (chosen != kNoKey) PlaySE(kSeSelect);
        // Called with kNoKey too, so an override has to accept an Enter that chose nothing.
        OnSelect(chosen);
        return false;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        MoveCursorByKey(virtualKey);
        return true;
    default:
        return false;
    }
}

// One step has three stages: the old look is painted back and reported, the neighbour chain is
// followed to a choosable button, and that button is painted as hover and invalidated on its own.
void CGmBase::MoveCursorByKey(uint32_t virtualKey)
{
    CUpdate painted;
    if (m_keyCursor != kNoKey) {
        PaintBtn(painted, m_keyCursor, IsShownUnselectable(m_keyCursor) ? BTN_DISABLED : BTN_NORMAL);
    }
    if (m_hover != kNone) {
        PaintBtn(painted, m_hover, BTN_NORMAL);
        m_keyCursor = m_hover;
        m_hover = kNone;
    }
    Report(painted);

    const int rowByte = KeyRowByte(virtualKey);
    auto neighbour = [&](int from) -> int {
        if (rowByte < 0) return kNoKey;
        const int next = GetKeyByte(from, rowByte);   // 255 outside the table
        return next >= kNoKey ? kNoKey : next;
    };
    // Without a cursor the search begins at m_startIndex itself, not at its neighbour. From button
    // 1 with the chain 1, 2, 3 and 2 disabled, n is first 2, then 3, where the loop ends. The step
    // limit stops chains that circle without passing the cursor again.
    int n = m_keyCursor == kNoKey ? m_startIndex : neighbour(m_keyCursor);
    for (int steps = 0; !IsChoosable(n);) {
        n = neighbour(n);
        if (n == m_keyCursor || ++steps >= kMaxKeySteps) break;
    }
    // Taken before n may be replaced by kNoKey, because the sound depends on the button the search
    // really reached.
    const bool shownUnselectable = IsShownUnselectable(n);
    // The search may end on a button that cannot be chosen (every candidate disabled, or a
    // cycle back to the start): then no button is selected.
    if (!IsChoosable(n)) n = kNoKey;
    if (!shownUnselectable) PlaySE(kSeHover);

    RECT area{0, 0, 0, 0};
    if (n != kNoKey) GetBtnRect(&area, n, BTN_HOVER);
    Invalidate(IsEmpty(area) ? nullptr : &area);
    // At the end of a chain this stores kNoKey, so the next arrow key begins again at
    // m_startIndex.
    m_keyCursor = n;
    m_hover = kNone;
}

void CGmBase::OnHeldInputLost()
{
    if (m_pGrpCur == nullptr) return;
    CUpdate painted;
    // A press whose button went up elsewhere stays: the next move over its button chooses it, a
    // move anywhere else drops it, as when the button-up went to another window.
    // Enter shows the keyboard cursor pressed until it goes up.
    if (m_keyCursor != kNoKey && !m_host->IsKeyDown(VK_RETURN)) PaintBtn(painted, m_keyCursor, BTN_HOVER);
    const struct {
        uint8_t key;
        bool* held;
    } keys[] = {{VK_LEFT, &m_heldLeft}, {VK_UP, &m_heldUp}, {VK_RIGHT, &m_heldRight}, {VK_DOWN, &m_heldDown},
                {VK_RETURN, &m_heldEnter}};
    // PollInput turns a held flag whose key is up into OnKeyUp, and for Enter that can select.
    // Clearing the flags here drops releases that happened elsewhere.
    for (const auto& k : keys)
        if (!m_host->IsKeyDown(k.key)) *k.held = false;
    Report(painted);
}

bool CGmBase::PollInput()
{
    if (m_pGrpCur == nullptr || !m_host->IsWindowActive()) return false;
    const bool leftDown = m_host->IsKeyDown(VK_LBUTTON);
    const bool rightDown = m_host->IsKeyDown(VK_RBUTTON);
    if (leftDown) m_keyMode = false;
    // A drag is not followed while the press lasts. Once the button is up, the hit test below
    // decides: over the same button it selects, anywhere else the press is dropped.
    if (m_pressed != kNone && leftDown) return false;

    POINT pos = m_lastPos;
    m_host->GetCursorPos(pos);
    // A move in either direction counts (a purely horizontal or vertical move ends key mode too).
    const bool moved = pos.x != m_lastPos.x || pos.y != m_lastPos.y || leftDown || rightDown;
    const bool anyHeld = m_heldUp || m_heldLeft || m_heldRight || m_heldDown || m_heldEnter;

    CUpdate painted;
    // A held key outranks pointer movement; with none held, a move ends key mode and paints the
    // cursor button back.
    if (!anyHeld && moved) {
        m_keyMode = false;
        ReleaseKeyCursor(painted);
    } else if (!leftDown) {
        struct HeldKey {
            uint8_t key;
            bool* held;
        };
        const HeldKey keys[] = {{VK_LEFT, &m_heldLeft},
                                {VK_UP, &m_heldUp},
                                {VK_RIGHT, &m_heldRight},
                                {VK_DOWN, &m_heldDown},
                                {VK_RETURN, &m_heldEnter}};
        bool pressedOne = false;
        // The first key found down is the only one handled in a frame, so Left hides Up while both
        // are down. OnKeyDown is sent again each frame the key stays down.
        for (const HeldKey& k : keys) {
            if (m_host->IsKeyDown(k.key)) {
                OnKeyDown(k.key, 1, 0);
                *k.held = true;
                pressedOne = true;
                break;
            }
        }
        // Key-ups wait until every polled key is up. If Left is let go while Up is still held,
        // both flags end up set, and later two OnKeyUp calls follow, Left first.
        if (!pressedOne) {
            // Key-ups in the order left, up, right, down, Enter.
            for (const HeldKey& k : keys) {
                if (*k.held) OnKeyUp(k.key, 1, KF_REPEAT | KF_UP);
                *k.held = false;
            }
        }
    }
    // m_lastPos keeps its old value here, so a pointer move made while a key was held is still
    // noticed once the keys are up.
    if (m_keyMode) {
        Report(painted);
        return false;
    }

    m_lastPos = pos;
    const int h = m_selIdx.HitTest(pos.x, pos.y);
    if (h == -1) {
        ResetHoverAndPressed(painted);
    } else if (!leftDown && h == m_pressed) {
        // The button is released over the pressed button: it becomes the hover button, so the
        // next frame does not choose it again.
        PaintBtn(painted, h, BTN_HOVER);
        m_hover = static_cast<uint8_t>(h);
        m_pressed = kNone;
        OnSelect(h);
        PlaySE(kSeSelect);
        Report(painted);
        return true;
    } else {
        if (m_hover != h) {
            PaintBtn(painted, m_hover, BTN_NORMAL);
            m_hover = kNone;
        }
        if (m_pressed != h) {
            PaintBtn(painted, m_pressed, BTN_NORMAL);
            m_pressed = kNone;
        }
        // A press begun outside the buttons takes hold when the pointer slides onto one, and
        // letting go there selects it; OnMouseMove does not do this.
        if (leftDown && m_pressed != h) {
            PaintBtn(painted, h, BTN_PRESSED);
            m_hover = kNone;
            m_pressed = static_cast<uint8_t>(h);
        } else if (!leftDown && m_hover != h) {
            PaintBtn(painted, h, BTN_HOVER);
            m_hover = static_cast<uint8_t>(h);
            m_pressed = kNone;
            PlaySE(kSeHover);
        }
    }
    return Report(painted);
}

// ---- drawing and the other defaults ----

bool CGmBase::Draw(const RECT& clip, IGraphic* target)
{
    if (target == nullptr || m_pGrpCur == nullptr) return false;
    RECT layerRect{0, 0, 0, 0};
    m_pGrpCur->GetRect(&layerRect);
    org::CRect part(layerRect);
    const org::CRect clipRect(clip);
    // Only the overlap is copied. For a layer at 0,0 sized 800 x 600 and a clip from 100,50 to
    // 300,150, that is 200 x 100 pixels taken from 100,50 in the layer.
    part.Intersect(&clipRect);
    const int32_t width = part.right - part.left;
    const int32_t height = part.bottom - part.top;
    if (width <= 0 || height <= 0) return true;
    const int mode = m_pGrpCur->HasAlpha() != 0 ? DRAW_BLEND : DRAW_COPY;
    return target->Draw(m_pGrpCur, part.left, part.top, width, height, part.left - layerRect.left,
                        part.top - layerRect.top, mode);
}

void CGmBase::OnTimer() {}

bool CGmBase::WantsTicks() const
{
    return false;
}

void CGmBase::OnSelect(int index)
{
    // The cast turns -1 into 255, which equals kNone, so a missing index reads back as no result.
    m_result = static_cast<uint8_t>(index);
}

uint8_t CGmBase::GetResult()
{
    return m_result;
}

void* CGmBase::GetResultData()
{
    return nullptr;
}

// Any index outside the array, kNone among them, gives an empty rectangle, which callers take as
// nothing painted. A null out still paints the button.
RECT* CGmBase::GetBtnRect(RECT* out, int index, int state)
{
    RECT area{0, 0, 0, 0};
    if (index >= 0 && index < GetBtnCount() && m_pGrpCur != nullptr) {
        m_buttons[static_cast<size_t>(index)]->DrawState(&area, m_pGrpCur, state);
    }
    if (out != nullptr) *out = area;
    return out;
}

// The base refuses only the hit map's miss. The value 255 passes, so callers holding kNone have to
// test for it themselves.
bool CGmBase::IsSelectable(int index)
{
    return index != -1;
}

void CGmBase::SetTextStyle(const TEXTSTYLE* /*style*/) {}

bool CGmBase::IsUpdate()
{
    return false;
}

RECT* CGmBase::GetUpdateRect(RECT* out)
{
    if (out != nullptr) *out = RECT{0, 0, 0, 0};
    return out;
}

void CGmBase::ClearUpdate() {}

// ---- for the screens ----

bool CGmBase::LoadSelMask(const char* fileName)
{
    if (fileName == nullptr) return false;
    const std::string inFolder = std::string("grp1\\") + fileName;
    return m_selIdx.LoadMask(inFolder.c_str()) || m_selIdx.LoadMask(fileName);
}

bool CGmBase::SetSelRect(int index, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Summed in 64 bits, as x 2147483000 with width 1000 would overflow 32 bits; such a rectangle
    // is refused before the hit map is touched.
    const int64_t right = int64_t{x} + width;
    const int64_t bottom = int64_t{y} + height;
    if (right > INT32_MAX || bottom > INT32_MAX || right < INT32_MIN || bottom < INT32_MIN) return false;
    return m_selIdx.SetRect(index, RECT{x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
}

bool CGmBase::SetBtnCount(int count)
{
    // At most 255 buttons keeps the highest index at 254, so no button collides with kNone.
    // Existing buttons below the new count keep their images and cells.
    if (count > kNone) return false;
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < m_buttons.size()) {
        m_buttons.resize(static_cast<size_t>(count));
    }
    while (m_buttons.size() < static_cast<size_t>(count)) m_buttons.push_back(std::make_unique<CBtn>());
    if (count == 0) m_buttons.shrink_to_fit();
    return true;
}

bool CGmBase::SetBtn(int index, IGraphic* image, const int32_t cells[CBtn::kStateCount * CBtn::kCellInts])
{
    if (index < 0 || index >= GetBtnCount()) return false;
    CBtn& button = *m_buttons[static_cast<size_t>(index)];
    bool ok = true;
    if (image != nullptr) {
        ok = button.SetBtnGrp(image);
    } else {
        button.SetSharedGrp(m_sharedBtnGrp);
    }
    button.SetCells(cells);
    return ok;
}

ISound* CGmBase::LoadSE(int slot, const char* fileName)
{
    if (slot < 0 || slot >= kSeSlots) return nullptr;
    // The old sound is gone before the new one loads, so a failed load leaves the slot empty, and
    // a null name just clears it. Pointers got earlier from GetSE for this slot must not be used
    // again.
    if (m_se[slot] != nullptr) m_host->DeleteSound(m_se[slot]);
    m_se[slot] = fileName != nullptr ? m_host->NewSound(fileName) : nullptr;
    return m_se[slot];
}

ISound* CGmBase::GetSE(int slot) const
{
    return slot >= 0 && slot < kSeSlots ? m_se[slot] : nullptr;
}

void CGmBase::PlaySE(int slot)
{
    ISound* sound = GetSE(slot);
    if (sound == nullptr || !m_host->CanPlaySound()) return;
    const int32_t volume = m_host->GetVolume(kSeChannel);
    if (sound->GetVolume() != volume) sound->SetVolume(volume);
    sound->Play(0, false);
}

void CGmBase::EnableBtn(int index, bool enable, bool redraw)
{
    if (!m_selIdx.SetEnable(index, enable)) return;
    const bool chosen = index == m_hover || index == m_pressed;
    if (!enable) {
        // A disabled button cannot stay chosen: a later repaint of the hover, pressed or cursor
        // button would otherwise paint over its disabled look.
        if (m_hover == index) m_hover = kNone;
        if (m_pressed == index) m_pressed = kNone;
        if (m_keyCursor == index) m_keyCursor = kNoKey;
    }
    if (!redraw) return;
    CUpdate painted;
    // A button that was hover or pressed gets its normal look back first, and the disabled look
    // goes on top.
    if (enable || chosen) PaintBtn(painted, index, BTN_NORMAL);
    if (!enable) PaintBtn(painted, index, BTN_DISABLED);
    Report(painted);
}

bool CGmBase::StartTransition(int effect, IGraphic* image, int32_t duration)
{
    IGraphic* from = m_host->GetBackBuffer();
    if (from == nullptr || effect != kTransitionOverlap) return false;
    // The callback holds references to locals of this call, so RunEffect has to finish with it
    // before it returns.
    return m_host->RunEffect([&](const EFFECT_HOST& effectHost) {
        EFFECT_RECORD record;
        record.crossFade.time = duration;
        record.crossFade.from = from;
        record.crossFade.to = image;
        return DrawEffectEx(effectHost, EFFECT_OVERLAP, record);
    });
}

void CGmBase::Invalidate(const RECT* rect)
{
    m_host->Invalidate(rect);
}

}  // namespace kuv
