// CGmOmake: the extras screen. Three things the player unlocks by playing: a CG gallery
// (thumbnails opened in a full-window viewer that the player can drag), a scene replay (a chosen
// scene runs again through the script "scean", after which the title brings this screen back on
// the page it was left on) and a music room (ten tracks: previous, next, play, stop).
//
// Its pictures are composed by a sprite controller borrowed from the application for as long as
// the screen is initialised (IGmHost::PushSpriteCtrl / PopSpriteCtrl). Sprites:
//   1 background, 2 the scene message of the hovered cell (scene tab only), 3 and 4 the tabs,
//   6-9 the page buttons, 11-40 the thumbnails of cells 0-29, 41 the track number, 42-45 the
//   music buttons (previous, next, play, stop), 46 back, 48 the frame around the hovered
//   thumbnail, 50 the viewer picture.
// Buttons (pixel values of "omake_mask.bmp"): 0 and 1 the tabs, 4-7 the pages, 9-38 the cells,
// 39 previous, 40 play, 41 stop, 42 next, 43 back. Keys are not used.
//
// Reaches the application only through its IGmHost. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/screens/GalleryDef.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/OmakeTables.h"

namespace kuv {

class CSpriteCtrl;

class CGmOmake : public CGmBase {
public:
    // Modes: the two tabs, and the picture viewer.
    enum : int { MODE_NONE = 0, MODE_CG = OMAKE_TAB_CG, MODE_SCENE = OMAKE_TAB_SCENE, MODE_VIEWER = 10 };
    enum : int {
        BTN_TAB_CG = 0,
        BTN_TAB_SCENE = 1,
        BTN_PAGE = 4,   // 4-7
        BTN_CELL = 9,   // 9-38
        BTN_PREV = 39,
        BTN_PLAY = 40,
        BTN_STOP = 41,
        BTN_NEXT = 42,
        BTN_BACK = 43,
        BTN_COUNT = 49,
    };
    enum : int {
        SPR_SCENE_MES = 2,
        SPR_THUMB = 11,   // 11-40
        SPR_TRACK = 41,
        SPR_PLAY = 44,
        SPR_FRAME = 48,
        SPR_VIEWER = 50,
    };
    static constexpr int kMusicChannel = 1;
    static constexpr int kMusicSlot = 0;
    // Cross-fades and music fades, before the player's effect settings scale them.
    static constexpr int32_t kFadeMs = 500;
    static constexpr int32_t kReleaseFadeMs = 1000;
    static constexpr const char* kMask = "omake_mask.bmp";
    static constexpr const char* kLockedPicture = "mada.png";
    static constexpr const char* kReplayScript = "scean";
    // Local variables the replay script reads: the page and the cell chosen.
    static constexpr int32_t kReplayPageLocal = 7;
    static constexpr int32_t kReplayCellLocal = 8;

    // host: null for the program's host. Not owned; must outlive the screen.
    explicit CGmOmake(IGmHost* host = nullptr);
    // Release: the borrowed controller goes back, the music stops.
    ~CGmOmake() override;

    // Borrows the controller, loads the pictures and the mask, and shows the gallery's first
    // page (or, coming back from a scene replay, the scene tab on the page it was started from).
    // False when the controller cannot be had or a picture, a cell or the mask is missing; what
    // was taken is given back at once.
    bool Initialize(void* param) override;
    // Stops the music (1000 ms fade), gives the controller back when it was borrowed, forgets
    // the gallery file, then the base.
    void Release() override;
    // Cross-fades to the screen. A failed fade is logged; the screen is up anyway.
    bool Start() override;
    // The whole area is drawn again (the screen has no draw layer to swap). True.
    bool SwapDrawBuffer(IGraphic* image) override;
    // Stops the music and cross-fades back to the picture taken at Initialize: what was on screen,
    // or, back from a scene replay, the title in the game picture. False without that picture. A
    // failed fade is logged and the screen ends anyway.
    bool End() override;
    bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    bool OnKeyDown(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags) override;
    bool OnKeyUp(uint32_t virtualKey, uint32_t repeatCount, uint32_t keyFlags) override;
    bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    bool OnRButtonUp(uint32_t flags, int32_t x, int32_t y) override;
    bool Draw(const RECT& clip, IGraphic* target) override;
    bool OnMouseWheel(uint32_t flags, int32_t delta, int32_t x, int32_t y) override;
    void OnSelect(int index) override;
    // Sets the look of a button on its sprite; for a cell, the frame and the scene message. The
    // rectangle is always empty (the controller reports what changed).
    RECT* GetBtnRect(RECT* out, int index, int state) override;
    // Nothing in the viewer; never "no button" or a button without a function; not the current
    // tab's or page's button; not play while music plays.
    bool IsSelectable(int index) override;
    // Takes the variant switches 1-8 again; the viewer loads its picture again with them.
    void SetTextStyle(const TEXTSTYLE* style) override;
    bool IsUpdate() override;
    RECT* GetUpdateRect(RECT* out) override;
    void ClearUpdate() override;

    // ---- the screen's steps ----
    bool SetTab(int tab);
    bool SetPage(int page);
    // Builds the thumbnails of a tab's page. False, with nothing changed, when the sheet or the
    // locked picture is missing or the page is outside 0-3.
    bool LoadPage(int tab, int page);
    bool OpenCell(int cell);
    // Shows image image of cell in the viewer. False when the definition or the picture is
    // missing (the viewer keeps what it showed) or the cross-fade fails.
    bool ShowViewerImage(int cell, int image);
    bool CloseViewer();
    bool SelectTrack(int track);
    bool PlayTrack(int track);
    void StopTrack();
    // Queues the jump to the replay script once per screen: a second choice before the jump runs
    // is refused. False without script control (the jump stays queued).
    bool StartSceneReplay(int cell);
    int GetCellState(int tab, int page, int cell);
    // The cross-fade time as the player's settings make it (0 while skipping).
    int32_t GetFadeTime();

    int GetMode() const { return m_mode; }
    int GetPage() const { return m_page; }
    int GetTrack() const { return m_track; }
    bool IsPlaying() const { return m_playing; }
    int GetViewedCell() const { return m_viewCell; }
    int GetViewedImage() const { return m_viewImage; }
    POINT GetDragStart() const { return m_dragStart; }
    CSpriteCtrl* GetSpriteCtrl() const { return m_sprites; }
    const uint8_t* GetVariantFlags() const { return m_variant; }

    // What a scene replay leaves for the screen that opens after it: the page (-1: none) and
    // variant switch 5 at the replay's start. They outlive the screen (the replay replaces it).
    static int GetReplayPage();
    static uint8_t GetReplayVariant5();
    static void ForgetReplayForTesting();

private:
    // Loads the fixed pictures of the screen; false (logged) at the first that fails.
    bool LoadSprites();
    // The sprite takes a cell its picture defines; false (nothing changed) for a missing one.
    bool SetCell(int sprite, const char* cell);
    void SetLook(int sprite, const char* cell);
    // The button's sprite cell by state (0-3).
    static const char* StateCell(int state);
    void HideCellLooks();
    void SetSceneMessage();

    CSpriteCtrl* m_sprites = nullptr;   // borrowed; null while not initialised
    std::unique_ptr<CGalleryDef> m_gallery;
    int m_mode = MODE_NONE;
    int m_prevMode = MODE_NONE;
    int m_page = -1;
    int m_viewCell = -1;
    int m_viewImage = -1;
    POINT m_dragStart{-1, -1};
    bool m_dragMoved = false;
    int m_track = 0;
    bool m_playing = false;
    bool m_replayQueued = false;
    uint8_t m_variant[10] = {};
};

}  // namespace kuv
