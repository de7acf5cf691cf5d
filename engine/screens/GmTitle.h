// CGmTitle: the title screen. A background, the edition's picture and five menu buttons (start,
// load, settings, extras, exit) composed by a sprite controller of its own; the title music plays
// while it is uncovered; arrow keys walk the buttons, Enter chooses.
//
// Start ends the screen (the script goes on after its Title command: a new game); load and
// settings run the application's sheets over it; extras opens the extras screen over it; exit
// asks the main window to close. The extras button is available only in editions above 1 and
// while the script's global variable 90 is set (the creator passes that in); otherwise it is drawn
// disabled and the keys skip it.
//
// Pictures: "title.png" (cell "01"), the edition picture "title_QV.png" (edition 1) or
// "title_taiken.png" (editions 0 and 2), cell "01"; the buttons "title_moji1.PNG" to
// "title_moji5.PNG", each with the cells NML, ONC, CLK and DBL; the hit mask "title_mask.bmp",
// whose bytes are button numbers. A missing picture or mask keeps the screen from opening; a
// missing cell is drawn as nothing (a button without its DBL look shows nothing while disabled).
//
// Reaches the application only through its IGmHost. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/BuildSettings.h"
#include "engine/graphics/SpriteCtrl2.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/PointerClamp.h"

namespace kuv {

class CGmTitle : public CGmClampedPointer {
public:
    enum : int { BTN_START = 0, BTN_LOAD = 1, BTN_CONFIG = 2, BTN_EXTRAS = 3, BTN_EXIT = 4, kButtonCount = 5 };
    // The cross-fades in and out, and the music's fade-out, in ms.
    static constexpr int32_t kFadeMs = 1000;
    // The title music: channel (music), slot, intro and loop part.
    static constexpr int kMusicChannel = 1;
    static constexpr int kMusicSlot = 0;
    static constexpr const char* kMusicIntro = "M09_intro.ogg";
    static constexpr const char* kMusicLoop = "M09_loop.ogg";

    // host: null for the program's host. edition: which edition picture shows and whether the
    // extras can be offered at all.
    explicit CGmTitle(IGmHost* host = nullptr, int edition = ::GetEdition());
    ~CGmTitle() override;

    // Whether the game has unlocked the extras (the creator reads the script's global variable
    // 90). Takes effect at Initialize.
    void SetExtrasUnlocked(bool unlocked) { m_available[BTN_EXTRAS] = unlocked ? 1 : 0; }
    // The extras button can be chosen: unlocked, and an edition that has extras.
    bool IsExtrasAvailable() const { return m_available[BTN_EXTRAS] != 0 && m_edition != 0 && m_edition != 1; }
    // The edition picture's file; null for editions without one.
    static const char* EditionPicture(int edition);

    bool Initialize(void* param) override;
    void Release() override;
    // With the return-to-extras flag clear: the music starts and the title cross-fades in (false
    // when the fade fails; the music is stopped again). With it set (a scene replay has just
    // ended): silently and without a fade; the title is drawn into the game picture, not on
    // screen, for the extras screen that opens over it at once.
    bool Start() override;
    // Stops the music and cross-fades back to what was on screen when the title opened. The
    // screen ends even when the fade fails (logged, false), so the game can always go on.
    bool End() override;
    // Covered: the music fades out; uncovered: it starts again.
    void Pause(bool paused) override;
    bool Draw(const RECT& clip, IGraphic* target) override;
    void OnSelect(int index) override;
    // Shows the button's cell for the state; nothing is painted into a layer (the sprite
    // controller reports the area), so the rectangle is empty.
    RECT* GetBtnRect(RECT* out, int index, int state) override;
    bool IsUpdate() override;
    RECT* GetUpdateRect(RECT* out) override;
    void ClearUpdate() override;
    // Pointer positions outside the window are taken at its nearest edge.

    ver2::CSpriteCtrl* GetSprites() const { return m_sprites.get(); }
    int GetEditionNumber() const { return m_edition; }

private:
    bool LoadPictures();
    void PlayMusic();

    int m_edition;
    std::unique_ptr<ver2::CSpriteCtrl> m_sprites;
    uint8_t m_available[kButtonCount] = {1, 1, 1, 1, 1};
};

}  // namespace kuv
