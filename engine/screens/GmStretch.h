// CGmStretch: the zoom view. Shows the game picture over the whole window at its normal size or at
// twice that size; a left click (released where it was pressed) zooms in on the clicked point or
// back out, with an animated zoom; a drag with the left button pans the double-size picture; a
// right click ends the view. While it is up it draws through a sprite controller borrowed from
// the application. The application takes the final zoom level and picture from the result record
// when it removes the screen.
//
// Pointer positions outside the window are held to its edge. Main thread only.
#pragma once

#include <cstdint>

#include "engine/screens/GmBase.h"
#include "platform/WinCompat.h"

namespace kuv {
class CGrpCtrl;
class CSpriteCtrl;
}  // namespace kuv

namespace org {

// What the application hands Initialize. The screen takes the source images over and sets their
// pointers here to null; whatever is still in the block afterwards stays the caller's.
struct GM_STRETCH_PARAM {
    int32_t zoom = 0;                         // the application's zoom flag: 0 normal, else double size
    int32_t x = 0, y = 0;                     // where the game picture stands (<= 0 when zoomed)
    kuv::IGraphic* screen = nullptr;          // the picture on screen, for a source that is missing
    kuv::IGraphic* source[2] = {nullptr, nullptr};   // the scene at window size and at twice that
};

// The view's result: the zoom level and a copy of the picture it ended on (null when the copy
// could not be had; the application then changes neither). Owned by the screen.
struct GM_STRETCH_RESULT {
    int32_t zoom = 0;
    kuv::IGraphic* image = nullptr;
};

class CGmStretch : public kuv::CGmBase {
public:
    // The zoom animation's length before the effect time rule.
    static constexpr int32_t kZoomMs = 500;

    // pool: where the screen's images come from and go back to (g_GrpCtrl when null); it must be
    // the pool of the controllers the host hands out.
    explicit CGmStretch(kuv::IGmHost* host = nullptr, kuv::CGrpCtrl* pool = nullptr);
    // Gives back everything the screen holds, the borrowed controller included.
    ~CGmStretch() override;

    // False without a block or when the base fails. Takes both sources over; a missing one (or
    // one without pixels) is made from the screen picture at the size its level needs. The draw
    // image is a copy of the source of the zoom level.
    bool Initialize(void* param) override;
    // Returns the controller when it holds one; gives back the sources, the draw image and the
    // result; the whole window becomes dirty.
    void Release() override;
    // Borrows a controller and shows the draw image on it; false (nothing borrowed, not active)
    // without a draw image or when the controller or its canvas cannot be had.
    bool Start() override;
    // Fills the result and returns the controller; not active. True.
    bool End() override;

    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
    // Toggles the zoom when released where the left button went down while the view was up.
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    bool OnRButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    bool Draw(const RECT& clip, kuv::IGraphic* target) override;
    // The GM_STRETCH_RESULT (its image null until End).
    void* GetResultData() override;

    int32_t GetZoom() const { return m_zoom; }
    kuv::IGraphic* GetDrawImage() const { return m_draw; }
    kuv::IGraphic* GetSource(int level) const { return level == 0 || level == 1 ? m_source[level] : nullptr; }
    kuv::CSpriteCtrl* GetSprites() const { return m_sprites; }

private:
    // Level 0 or 1 from the window's size: the picture's size at that level.
    int32_t LevelWidth(int level) const { return m_width * (level + 1); }
    int32_t LevelHeight(int level) const { return m_height * (level + 1); }
    POINT ClampPointer(int32_t x, int32_t y) const;
    // The draw image and sprite 0 move to (x, y), held inside the range that keeps the window
    // covered; the window becomes dirty.
    void MoveDrawImage(int32_t x, int32_t y);
    bool ToggleZoom(POINT click);
    void ReturnSprites();
    void DropDrawImage();
    void DropResult();

    kuv::CGrpCtrl* m_pool;
    int32_t m_width = 800;
    int32_t m_height = 600;
    kuv::IGraphic* m_source[2] = {nullptr, nullptr};
    // Held by the borrowed controller (as its sprite 0) while m_sprites is set, else by the screen.
    kuv::IGraphic* m_draw = nullptr;
    kuv::CSpriteCtrl* m_sprites = nullptr;
    int32_t m_zoom = 0;
    POINT m_start{0, 0};
    // The press that a release may toggle on; none until a press reaches the open view.
    bool m_hasPress = false;
    POINT m_press{0, 0};
    bool m_hasLast = false;
    POINT m_last{0, 0};
    GM_STRETCH_RESULT m_result;
};

}  // namespace org
