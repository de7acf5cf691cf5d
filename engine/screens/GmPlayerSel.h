// CGmPlayerSel: the protagonist selection. One picture shows both candidates side by side; the
// half under the pointer (or the key cursor) is shown highlighted from a second picture, and the
// half the player chooses is stored in the script's local variable 1 (0 left, 1 right).
//
// Pictures: "主人公選択画面1.png" (both halves, normal; cell "01") and "主人公選択画面2.png" (both
// halves, highlighted; cell "01" the left half, "02" the right half). Either picture missing
// keeps the screen from opening; a missing cell is drawn as nothing.
//
// Reaches the application only through its IGmHost. Main thread only.
#pragma once

#include <cstdint>

#include "engine/graphics/SpriteCtrl2.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/PointerClamp.h"

namespace kuv {

class CGmPlayerSel : public CGmClampedPointer {
public:
    enum : int { BTN_LEFT = 0, BTN_RIGHT = 1, kButtonCount = 2 };
    static constexpr int32_t kFadeMs = 1000;
    // The local variable that receives the choice.
    static constexpr int32_t kChoiceVariable = 1;
    // The halves' hit rectangles: x, y, width, height.
    static constexpr int32_t kButtonRects[kButtonCount][4] = {{24, 46, 359, 549}, {421, 46, 359, 549}};

    // host: null for the program's host.
    explicit CGmPlayerSel(IGmHost* host = nullptr);
    ~CGmPlayerSel() override;

    bool Initialize(void* param) override;
    // Gives the pictures back with the base's part.
    void Release() override;
    // Cross-fades in; false when the fade fails.
    bool Start() override;
    // Cross-fades back to what was on screen when the selection opened. The screen ends even when
    // the fade fails (logged, false), so the game goes on.
    bool End() override;
    bool Draw(const RECT& clip, IGraphic* target) override;
    // A half stores its number in local variable 1 and ends the screen; other indices do nothing.
    void OnSelect(int index) override;
    // State 0 hides the highlight; the other states show the button's half highlighted. Nothing
    // is painted into a layer, so the rectangle is empty.
    RECT* GetBtnRect(RECT* out, int index, int state) override;
    bool IsUpdate() override;
    RECT* GetUpdateRect(RECT* out) override;
    void ClearUpdate() override;
    // Pointer positions outside the window are taken at its nearest edge.

    ver2::CSpriteCtrl& GetSprites() { return m_sprites; }

private:
    ver2::CSpriteCtrl m_sprites;
};

}  // namespace kuv
