// ISptHost: what the interpreter asks of the application. Kept narrow so the interpreter can
// run (and be tested) without a window.
#pragma once

#include <cstdint>
#include <string>

#include "engine/effect/EffectParams.h"
#include "engine/script/SptSoundSettings.h"

namespace kuv {

class CEventFlags;
class IGraphic;

// The application's screens the script opens, by their screen-stack index (CKuvApp::GM_TITLE,
// GM_PLAYERSEL, GM_OMAKE).
enum : int { SPT_SCREEN_TITLE = 2, SPT_SCREEN_PLAYERSEL = 3, SPT_SCREEN_EXTRAS = 4 };

class ISptHost {
public:
    virtual ~ISptHost() = default;
    // Shows the strings-file text of key in a message box ("ERR_RUN_SPT_CMD", "ERR_FIND_LABEL").
    virtual void ShowKeyMessage(const char* key) = 0;
    // A message line of the script: length bytes of text, followed by a NUL.
    virtual void SetMessage(const char* text, int length) = 0;
    // A global variable or an event flag changed: the system save is written at once.
    virtual void WriteSystemSave() = 0;

    // The application's script load (SptLoad): replaces the current script, logging a failure.
    virtual bool LoadScript(const char* name) = 0;
    // A click wait with a time-out in ms, and a timed wait (both nothing while skipping). False
    // when the window timer cannot be started.
    virtual bool WaitClick(int32_t ms) = 0;
    virtual bool WaitTimer(int32_t ms) = 0;
    // Modes: 0 auto, 1 skip, 2 effect scaling.
    virtual void SetMode(int mode, bool on) = 0;
    // Enables or greys an item of the main window's menu (flags as the menu call takes them).
    virtual int EnableMenu(int item, uint32_t flags) = 0;
    // 1 asks the main window to close as the player's close would; any other code ends the game
    // at once.
    virtual int CloseMainWnd(int code) = 0;
    // The application's event-flag bytes.
    virtual CEventFlags& GetEventFlags() = 0;
    // The text height of the player's text style.
    virtual void SetTextHeight(int32_t height) = 0;

    // ---- pictures ----
    // The player skips (Ctrl held, or skip mode on text that may be skipped).
    virtual bool IsSkip() = 0;
    // The zoom flag: the scene is composed at twice its size.
    virtual bool IsZoom() = 0;
    // Fill target from the variant of name chosen by mask and the application's variant flags,
    // else from the plain name; Normal and Stretch take the zoom flag as 0 or 1 for the call.
    virtual bool LoadGraphicVariant(IGraphic* target, const char* name, uint32_t mask) = 0;
    virtual bool LoadGraphicNormal(IGraphic* target, const char* name, uint32_t mask) = 0;
    virtual bool LoadGraphicStretch(IGraphic* target, const char* name, uint32_t mask) = 0;
    // "S" + name into target (save thumbnails); false when there is no such file.
    virtual bool LoadThumbnailGraphic(IGraphic* target, const char* name) = 0;
    // Makes image (positioned in screen coordinates) the game picture with a cross-fade of time.
    virtual bool GrpDraw(int32_t time, IGraphic* image) = 0;
    // Runs a screen effect on the game picture (the effect numbers and records of EffectParams.h).
    virtual bool DrawEffect(int effect, EFFECT_RECORD& record) = 0;
    // The picture screens and effects start from.
    virtual IGraphic* GetBaseGraphic() = 0;
    // The message window: its images, and opening or closing it with the effect time.
    virtual bool SetMesWnd(int32_t x, int32_t y, const char* windowImage, const char* buttonImage) = 0;
    virtual bool OpenMesWnd() = 0;
    virtual bool CloseMesWnd() = 0;
    // Moves the picture of one slot from (x1, y1) to (x2, y2) over time.
    virtual bool ScrollGraphic(int slot, int32_t time, int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Leaves the zoom view's double-size scene (see the application).
    virtual bool EndStretchMode(int zero, uint32_t flags) = 0;

    // ---- sounds ----
    // The application's sound-available flag: off when the device or the decoder library could
    // not be had; sound commands then do nothing.
    virtual bool IsSoundAvailable() = 0;
    // The player's sound settings and the window's state, read at every load and play.
    virtual void GetSoundSettings(SPT_SOUND_SETTINGS& settings) = 0;
    // Sets or clears the application's wait for sounds (the interpreter waits while it is set).
    virtual void SetSoundWait(bool on) = 0;
    // The strings-file text of key; false (text unchanged) when there is none.
    virtual bool GetKeyText(const char* key, std::string& text) = 0;
    // A message box with the text, captioned with the title.
    virtual void ShowMessageText(const char* text) = 0;
    // Plays a movie file in area (left, top, right, bottom); the script waits while it plays.
    // False when it cannot be played.
    virtual bool PlayMovie(const RECT& area, const char* file) = 0;
    // A choice has just been put on screen (the application keeps the game at that point).
    virtual void OnSelectStarted() = 0;

    // ---- screens ----
    // Puts the screen of index (SPT_SCREEN_*) on top of the game; the script waits while a screen
    // is up. False, logged by the application, when it cannot be made, initialised or started.
    virtual bool Gamen(int index) = 0;
    // Set while a scene replayed from the extras screen runs.
    virtual bool IsReturnToExtras() = 0;
};

}  // namespace kuv
