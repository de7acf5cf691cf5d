// IGmHost: everything a screen (CGmBase and the screens built on it, the message window among
// them) asks of the application, in one table. The program's host is CKuvAppGmHost over the
// application object (KuvAppGmHost.h); tests give a fake that records.
//
// Main thread only. None of the operations may call back into the screen that called them,
// except ResendPointer, whose contract says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/TextStyle.h"
#include "engine/effect/EffectHost.h"
#include "engine/effect/EffectTime.h"
#include "platform/WinCompat.h"

namespace kuv {

class CBackLog;
class CSpriteCtrl;
class IGraphic;
class ISound;

// The application's commands (CKuvApp::OnCommand), from the menu, the message window's buttons
// and the screens; other codes do nothing.
enum : int {
    APP_CMD_ZOOM_VIEW = 0,
    APP_CMD_RETURN_EXTRAS = 1,
    APP_CMD_CONFIG = 2,
    APP_CMD_SAVE = 3,
    APP_CMD_LOAD = 4,
    APP_CMD_QUICK_LOAD = 5,
    APP_CMD_QUICK_SAVE = 6,
    APP_CMD_RETURN_TITLE = 8,
};

// A speaker's name in the message lines and the colour the backlog shows that speaker's text in.
struct LOG_SPEAKER_COLOR {
    std::string name;
    COLOR3 color;
};

class IGmHost {
public:
    virtual ~IGmHost() = default;

    // ---- pictures ----

    // The image the window shows now (the back buffer); null while there is none. Not owned.
    virtual IGraphic* GetBackBuffer() = 0;
    // The composed game picture without screens and message window; null while there is none.
    virtual IGraphic* GetScreenGraphic() = 0;
    // Adds a rectangle (client coordinates) to the application's dirty area; null marks the
    // whole area. The frame loop repaints it; empty rectangles add nothing.
    virtual void Invalidate(const RECT* rect) = 0;
    // Repaints the dirty area now instead of at the next frame.
    virtual void Redraw() = 0;
    // Runs one transition: calls effect with a host for the application's window, holding the
    // game's input back meanwhile, and returns its result. False (effect not called) when there
    // is no window to draw to.
    virtual bool RunEffect(const std::function<bool(const EFFECT_HOST&)>& effect) = 0;
    // Draws the game picture and the message window into image; false without either.
    virtual bool CopyScreen(IGraphic* image) = 0;
    // The game window's size (Kuv.inf window_w x window_h).
    virtual void GetWindowSize(int32_t& width, int32_t& height) = 0;
    // The player's text style (the font settings).
    virtual TEXTSTYLE GetTextStyle() = 0;
    // A screen that shows a picture of its own over the game: Push makes a new, empty sprite
    // controller the one the window shows (null when it cannot be had) and keeps the old one;
    // Pop deletes the pushed controller with every image it holds and shows the kept one again.
    virtual CSpriteCtrl* PushSpriteCtrl() = 0;
    virtual void PopSpriteCtrl() = 0;

    // ---- sound ----

    // A sound effect loaded from a file through the sound manager; null when it cannot be had.
    virtual ISound* NewSound(const char* fileName) = 0;
    // Gives a sound back to the sound manager (null is allowed).
    virtual void DeleteSound(ISound* sound) = 0;
    // Whether sound may be played now (settings and window focus).
    virtual bool CanPlaySound() = 0;
    // Channel volume 0-499: 0 master; 1 music, 2 effects, 3 voice (each scaled by the master).
    virtual int32_t GetVolume(int channel) = 0;

    // ---- polled input ----

    // The main window is active and not minimised.
    virtual bool IsWindowActive() = 0;
    // The pointer in client coordinates; false when it cannot be had.
    virtual bool GetCursorPos(POINT& client) = 0;
    // Held state of a key or mouse button by virtual-key code (VK_LBUTTON, VK_LEFT, ...).
    virtual bool IsKeyDown(uint8_t virtualKey) = 0;
    // Sends the pointer's present position to the window's input as a mouse move, so that hover
    // states are worked out again. May reach the calling screen's OnMouseMove before it returns.
    virtual void ResendPointer() = 0;

    // ---- the message flow (used by the message window) ----

    // CKuvApp::SetWait.
    virtual void SetWait(int flag, bool on) = 0;
    // Modes: 0 auto, 1 skip.
    virtual bool GetMode(int mode) = 0;
    virtual void SetMode(int mode, bool on) = 0;
    // Skipping by Ctrl held or by skip mode.
    virtual bool IsCtrlSkip() = 0;
    // Plays the last message's voice again.
    virtual void ReplayVoice() = 0;
    // An application command (CKuvApp::OnCommand, APP_CMD_*).
    virtual void OnCommand(int command) = 0;
    // The player's hide of the message window, with the default fade time.
    virtual void HideMesWndByPlayer() = 0;
    // The application goes on as after the player's click (a choice was made).
    virtual void OnClick() = 0;

    // ---- the extras screen (CGmOmake) ----

    // The effect time rule's inputs now (skipping, scaling, the effect settings).
    virtual EFFECT_TIME_RULE GetEffectTimeRule() = 0;
    // Set while a scene replayed from the extras screen runs.
    virtual bool IsReturnToExtras() = 0;
    virtual void SetReturnToExtras(bool on) = 0;
    // Queues a jump to the script name for the next frame pass (CKuvApp::PostJumpScript); false
    // for null.
    virtual bool PostJumpScript(const char* name) = 0;
    // Copies the application's ten graphic-variant flags into flags.
    virtual void GetVariantFlags(uint8_t flags[10]) = 0;
    // A script global variable; 0 without script control or outside the array.
    virtual int32_t GetGlobalVariable(int32_t index) = 0;
    // Writes a script local variable (16 bits kept); false without script control or for an
    // index the array refuses.
    virtual bool SetLocalVariable(int32_t index, int32_t value) = 0;

    // ---- the script's sound channels (extras and title screens) ----

    // Plays a file, or an intro and then its loop part, in a slot of a script sound channel
    // (CSptSound::PlaySound / PlaySound2); false without script control or when it fails.
    virtual bool PlayMusic(int channel, int number, const char* file, int32_t fadeMs, bool loop) = 0;
    virtual bool PlayMusic2(int channel, int number, const char* intro, const char* loopFile, int32_t fadeMs,
                            bool loop) = 0;
    // Stops a slot of a script sound channel with a fade-out (nothing without script control).
    virtual void StopMusic(int channel, int number, int32_t fadeMs) = 0;

    // ---- the title screen (CGmTitle) ----

    // Opens the extras screen over the calling screen, which is paused first (CKuvApp::Gamen);
    // false when it cannot be opened.
    virtual bool OpenExtras() = 0;
    // CKuvApp::CloseMainWnd: 1 asks the main window to close as the player's close would (with its
    // question); any other code closes it at once.
    virtual int CloseMainWnd(int code) = 0;

    // ---- the backlog screen (CGmLogB) ----

    // The message history; null when the application has none. Not owned.
    virtual CBackLog* GetBackLog() = 0;
    // Replaces out with one entry {name, text colour} per character of the character table, then
    // one named "その他のキャラ" with the colour for other speakers.
    virtual void GetSpeakerColors(std::vector<LOG_SPEAKER_COLOR>& out) = 0;
    // The player turned the characters' own text colours off (no_chara_color).
    virtual bool IsCharaColorOff() = 0;
};

// The program's host over the application object g_Kuv (defined by the application, which sits
// above the screens).
IGmHost& GetDefaultGmHost();

}  // namespace kuv
