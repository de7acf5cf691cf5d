// CKuvApp: the engine's application object, the hub that owns the main window, the settings,
// the setting strings of Kuv.inf, the back buffer and the composed game image, and runs the frame
// loop (OnIdle). One instance, g_Kuv, exists in the program (Globals.cpp). Its definition is
// split by concern: start-up and exit (KuvApp.cpp), the frame loop (KuvAppFrame.cpp), commands
// (KuvAppCommand.cpp), strings and message boxes (KuvAppStrings.cpp), sound (KuvAppSound.cpp),
// pictures (KuvAppPicture.cpp, KuvAppVariant.cpp), screens (KuvAppGamen.cpp), the script
// (KuvAppScript.cpp), the message flow (KuvAppMessage.cpp) and the window (KuvAppWindow.cpp).
//
// Saves (KuvAppSave.cpp) and the engine commands with their deferred queue (KuvAppCommand.cpp)
// complete it, with the settings sheet (KuvAppConfig.cpp); movies (KuvAppMovie.cpp) are played
// through the movie controller CMovCtrl.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <list>
#include <set>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppPlatform.h"
#include "engine/data/BackLog.h"
#include "engine/data/CharaCtrl.h"
#include "engine/data/Config.h"
#include "engine/effect/EffectParams.h"
#include "engine/effect/EffectTime.h"
#include "engine/graphics/Graphic.h"
#include "engine/save/SaveSlots.h"
#include "engine/screens/GmHost.h"
#include "engine/screens/WaitFlags.h"
#include "engine/script/Variables.h"
#include "foundation/String.h"
#include "foundation/Update.h"

class IMovieCtrl;

namespace kuv {

class CGmBase;
class CMainWnd;
class CMovCtrl;
class CSpriteCtrl;
class CSndPack;
class CSptCtrl;
class IMessageSink;
class ISptHost;
struct CONFIG_SHEET_DATA;

// Indices of the setting strings.
enum : int {
    STR_CLASS_NAME = 0,
    STR_TITLE = 1,
    STR_BRAND = 2,
    STR_CODE_NAME = 3,
    STR_EXEC_DIR = 4,
    STR_SRC_DIR = 5,
    STR_HELP = 6,
    STR_DLL_GRP = 7,
    STR_DLL_SND = 8,
    STR_DLL_MOV = 9,
    STR_STR_FILE = 10,
    STR_COUNT = 11,
};

// Screens of the screen stack (0, 5 and other values name none).
enum : int { GM_LOG = 1, GM_TITLE = 2, GM_PLAYERSEL = 3, GM_OMAKE = 4, GM_STRETCH = 6 };

// The application's menu-enabled flags (CKuvApp::IsMenuEnabled).
enum : int { MENU_FLAG_TITLE = 0, MENU_FLAG_SAVE = 1, MENU_FLAG_LOAD = 2, MENU_FLAG_SETTINGS = 3 };

// Size table indices filled from Kuv.inf.
enum : int { SIZE_WINDOW_W = 2, SIZE_WINDOW_H = 3 };

class CKuvApp : public CUpdate, public CCharaCtrl {
public:
    CKuvApp();
    ~CKuvApp() override;
    CKuvApp(const CKuvApp&) = delete;
    CKuvApp& operator=(const CKuvApp&) = delete;

    // The desktop services to use; must be set before InitInstance.
    void SetPlatform(IAppPlatform* platform) { m_platform = platform; }
    IAppPlatform* GetPlatform() const { return m_platform; }

    // ---- start-up and exit (KuvApp.cpp) ----
    // Start-up in the fixed order; false ends the program (ExitInstance still runs).
    bool InitInstance();
    bool Initialize();
    int ExitInstance();
    // Reads Kuv.inf of the current folder and sets the game folder. False when Kuv.inf cannot be
    // read or the folder cannot be had.
    bool GetSystemInfo();

    // ---- frame loop (KuvAppFrame.cpp) ----
    // One pass of the frame loop: 1 asks for another pass at once, 0 lets the loop wait for the
    // next event.
    int OnIdle(int count);
    void Update();
    void Redraw();
    void SetWait(int flag, bool value);
    bool GetWait(int flag) const;
    bool IsWaiting() const;
    void SetActive(bool active);
    bool IsActive() const { return m_active != 0; }
    bool IsSkip() const;
    bool IsCtrlSkip() const;
    bool CanSkip() const;
    bool CanPlaySound() const;

    // Modes: 0 auto, 1 skip, 2 effect scaling.
    void SetMode(int mode, bool on);
    bool GetMode(int mode) const;

    // ---- commands (KuvAppCommand.cpp) ----
    // The engine commands (APP_CMD_*, GmHost.h) from the menu, the message window's buttons and
    // the screens: the settings sheet, the save and load sheets, quick save and load, the returns
    // to the title and to the extras screen. Codes without a command do nothing.
    void OnCommand(int command);
    // Deferred commands run by the next frame pass, never inside the handler that asked for
    // them (a load asked from the load sheet). The queue's newest record is its head.
    enum : int { DEFER_LOAD = 0, DEFER_JUMP = 1, DEFER_MENU = 3, DEFER_OBJECT = 5 };
    // A load request: slot -1 starts the named script instead.
    struct LOAD_REQUEST {
        int slot = -1;
        std::string script;
        int32_t fadeMs = 0;
    };
    // Something the frame loop steps until it is no longer busy (DEFER_OBJECT and the poll list).
    class IDeferredObject {
    public:
        virtual ~IDeferredObject() = default;
        virtual void Step() = 0;
        virtual bool IsBusy() const = 0;
    };
    // Copies data into a new record at the head of the queue: DEFER_JUMP (the script name with
    // its terminating zero) or DEFER_MENU (32-bit menu flags). False for other types, which have
    // records of their own (PostLoad, PostObject).
    bool PostCommand(int type, const void* data, size_t length);
    bool PostLoad(const LOAD_REQUEST& request);
    // Queues StartScript(name, 1000); false for null.
    bool PostJumpScript(const char* name);
    // Queues an object; WAIT_OBJECT holds the script until it is done.
    bool PostObject(std::unique_ptr<IDeferredObject> object);
    // One run of the queue (from Update): a load with an older load still queued behind it is
    // dropped; a jump whose script cannot be read is dropped with a log line.
    void RunCommands();
    bool HasDeferredCommands() const { return !m_deferred.empty(); }
    bool RunLoadCommand(const LOAD_REQUEST& request);
    // The two game-state resets. Each reads what it needs first, so that a failure changes
    // nothing of the game in progress: StartScript is false without name or script control, or
    // when the script cannot be read; LoadSlot tells the player when the slot is unreadable or
    // damaged or names a script that cannot be read.
    bool StartScript(const char* name, int32_t fadeMs);
    bool LoadSlot(int slot, int32_t fadeMs);
    // Objects stepped every pass until no longer busy.
    void AddPollObject(std::unique_ptr<IDeferredObject> object);
    void PollObjects();
    // A click that moves the message on.
    void OnClick();

    // ---- strings and message boxes (KuvAppStrings.cpp) ----
    // Message boxes captioned with the title: a text, or a key of the strings file (the key
    // itself is shown when the file has no text for it).
    int MessageBox(const char* text, int type);
    bool KeyMessageBox(const char* key, std::string& text) const;
    int ShowKeyMessage(const char* key, int type);

    org::CString GetString(int index) const;
    void SetString(int index, const char* text);
    int32_t GetSize(int index) const;

    KUV_CONFIG& GetConfig() { return m_config; }
    const KUV_CONFIG& GetConfig() const { return m_config; }
    uint8_t* GetVariantFlags() { return m_config.variant; }

    bool IsFullScreen() const { return m_fullScreen != 0; }
    void SetFullScreenFlag(bool on) { m_fullScreen = on ? 1 : 0; }
    bool CanSwitchScreen() const { return m_canSwitchScreen != 0; }
    void SetCanSwitchScreen(bool on) { m_canSwitchScreen = on ? 1 : 0; }
    bool IsMinimized() const { return m_minimized != 0; }
    void SetMinimized(bool on) { m_minimized = on ? 1 : 0; }
    bool IsSoundAvailable() const { return m_soundAvailable != 0; }
    bool IsReturnToExtras() const { return m_returnToExtras != 0; }
    // Set while a scene replayed from the extras screen runs.
    void SetReturnToExtras(bool on) { m_returnToExtras = on ? 1 : 0; }
    // Menu-enabled flags (MENU_FLAG_*): 0 return to title, 1 save, 2 load, 3 settings.
    bool IsMenuEnabled(int item) const;
    // Enables or greys an item of the main window's menu: by command id, or by position of the
    // menu bar when flags hold kMenuByPosition; greyed when they hold kMenuGrayed. The flags above
    // follow the return-to-title (32775), save (32800, position 3), load (32801, position 4) and
    // settings (32778) items. 0 without a window, else 1.
    static constexpr uint32_t kMenuGrayed = 0x1;
    static constexpr uint32_t kMenuByPosition = 0x400;
    int EnableMenu(uint32_t item, uint32_t flags);
    // 1 asks the window to close (the player's close, with its question); any other code closes
    // it at once. 0 without a window.
    int CloseMainWnd(int code);

    // ---- pictures (KuvAppPicture.cpp) ----
    // The composed game picture (sprite 0 of the game-image controller) and its presentation.
    // Every transition starts from the back buffer, which holds what the window shows.
    IGraphic* GetScreenGraphic() const;
    // The canvas of the oldest pushed sprite controller, else the screen graphic.
    IGraphic* GetBaseGraphic() const;
    // A copy of image becomes the game picture, cross-faded in over time (scaled by the effect
    // rule); at once while skipping or for a scaled time of 0.
    bool GrpDraw(int32_t time, IGraphic* image);
    // Runs an effect on the game picture; effects 2, 4, 7, 8 and 9 first make their image the
    // game picture. False (logged) when the effect fails; true when it ran or had nothing to do.
    bool DrawEffect(int effect, EFFECT_RECORD& record);
    bool FillScreen(int32_t time, uint8_t red, uint8_t green, uint8_t blue);
    bool CrossFadeTo(int32_t time, IGraphic* image);
    // Draws the game picture and the message window into image.
    bool CopyScreen(IGraphic* image);
    bool SetMesWnd(int32_t x, int32_t y, const char* windowImage, const char* buttonImage);
    bool OpenMesWnd();
    bool CloseMesWnd();
    // The message window's open and close time by the effect settings.
    int32_t MesWndEffectTime() const;
    bool ScrollGraphic(int slot, int32_t time, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool EndStretchMode(int zero, uint32_t flags);
    // The effect time rule's inputs now.
    EFFECT_TIME_RULE GetEffectTimeRule() const;

    // ---- screen stack (KuvAppGamen.cpp) ----
    // Creates, starts and pushes the screen of index (pausing the one below); WAIT_GAMEN holds
    // the script while any screen is up. False, with a log line, when it cannot be created,
    // initialised or started.
    bool Gamen(int index, void* param);
    // Ends the top screen (when still active) and removes it, then resumes the next one.
    bool GamenEnd();
    bool EndTopGamen();
    bool ResumeGamen();
    bool EndAllGamen();
    CGmBase* GetTopGamen() const;
    int GetGamenCount() const { return static_cast<int>(m_gamen.size()); }
    // Makes the screen objects; tests give their own.
    using GamenFactory = std::function<std::unique_ptr<CGmBase>(int index)>;
    void SetGamenFactory(GamenFactory factory) { m_gamenFactory = std::move(factory); }
    // The screens' way to this application (made on first use, kept until the end).
    IGmHost* GetGmHost();
    // Screens keep the game picture behind them: Push makes a new, empty controller current
    // and keeps the old one; Pop deletes the current one and restores the last kept (none when
    // none is kept).
    CSpriteCtrl* PushSpriteCtrl();
    CSpriteCtrl* PopSpriteCtrl();
    // The 100 x 75 picture of the scene for a save; the application keeps it until the next
    // capture or exit (null when it cannot be made).
    IGraphic* CaptureThumbnail();

    // ---- graphic variants (KuvAppVariant.cpp) ----
    bool IsZoom() const { return m_config.variant[0] != 0; }
    bool LoadGraphicVariant(IGraphic* target, const char* name, uint32_t mask);
    bool LoadGraphicNormal(IGraphic* target, const char* name, uint32_t mask);
    bool LoadGraphicStretch(IGraphic* target, const char* name, uint32_t mask);
    bool LoadThumbnailGraphic(IGraphic* target, const char* name);

    // ---- script (KuvAppScript.cpp) ----
    CSptCtrl* GetSptCtrl() const { return m_sptCtrl.get(); }
    CEventFlags& GetEventFlags() { return m_eventFlags; }
    // Replaces the current script with name from its first line; the failure is logged.
    bool LoadScript(const char* name, uint32_t offset);
    // ---- message flow (KuvAppMessage.cpp) ----
    // A message: the previous one enters the backlog (commit), the voice is played (voice, play,
    // wait: the script waits for it), the text is shown in its speaker's colour (show), revealed
    // at the player's speed (reveal). Script lines pass all flags; a loaded save passes
    // (false, true, true, true, true, false). False only for a null text.
    bool SetMessage(const char* text, bool reveal, bool commit, bool show, bool voice, bool play, bool wait);
    const org::CString& GetLastMessage() const { return m_lastMessage; }
    const org::CString& GetLastVoice() const { return m_lastVoice; }
    // The text style the last message was shown with (its speaker's colour).
    const TEXTSTYLE& GetLastMessageStyle() const { return m_lastStyle; }
    bool AddBacklog(const char* text);
    // The text style a message is shown in: the player's style in its speaker's colour (unless
    // speaker colours are off; a text without a speaker keeps the style's colour).
    TEXTSTYLE MessageStyle(const char* text);
    // Stores the settings sheet's records after OK and applies them to the running game, in
    // order: the message window's colour, text, sound, the system block, the scene, the window's
    // copies, the message text, the waits and modes, the screen on top.
    void ApplyConfigSheet(const CONFIG_SHEET_DATA& data);
    // The script's timed wait and click wait (nothing while skipping); false when the window
    // timer cannot be started.
    bool WaitTimer(int32_t ms);
    bool WaitClick(int32_t ms);
    // The auto mode's wait after a message: per displayed character, by auto_speed.
    int32_t AutoDelay() const;
    // The message window's voice button: the last voice again.
    void ReplayVoice();
    bool IsVoiceOff(const char* voiceName);
    bool CanPlayVoice(const char* voiceName);
    // Channel 0 the master volume; 1-3 their volume scaled by the master; others 0.
    int32_t GetVolume(int channel) const;
    // "Save\sys.sav" in the game folder. SaveSysData needs the script control, and refuses until
    // the start has read the system save, and while one that exists could not be read (so it is
    // never replaced by an empty one). The first refusal of an unreadable save or failed write of
    // a run tells the player that progress is not saved; a save not read yet (a start that ended
    // before it) is only logged, as there is nothing the player could do about it.
    bool SaveSysData();
    bool LoadSysData();

    // ---- save slots (KuvAppSave.cpp) ----
    // The slot files of the game folder.
    CSaveSlots GetSaveSlots() const;
    // The running game as a slot file: thumbnail, time, title, comment (commentPrefix, when
    // given, goes before the message text), backlog and body. False without script control or
    // when the thumbnail cannot be made.
    bool MakeSaveData(const char* commentPrefix, SAVE_SLOT& out);
    // Writes the running game into slot, then the system save. False (the slot's old file stays
    // as it was) when it cannot be made or written.
    bool SaveData(int slot, const char* commentPrefix = nullptr);
    // Restores a parsed slot into a game that has just been reset (LoadSlot).
    bool LoadData(const SAVE_SLOT& save, int32_t fadeMs);
    // The automatic saves (92 before a return to the title, 94 at a choice, 95 at exit): only
    // while saving is enabled and not while a save is being loaded; a failure is logged and
    // never shown (the player did not ask for it).
    void AutoSave(int slot, const char* commentPrefix);
    void QuickSave();
    void QuickLoad();

    CMainWnd* GetMainWnd() const { return m_mainWnd; }
    // Tests of the main window make their own; the application then uses it, never deletes it.
    void SetMainWndForTesting(CMainWnd* wnd) { m_mainWnd = wnd; }
    // Tests of a failed start: the script control's start fails, as when memory runs out.
    void FailScriptControlForTesting() { m_failScriptControlForTesting = true; }
    CBackLog* GetBackLog() const { return m_backLog.get(); }
    IGraphic* GetBackBuffer() const { return m_backBuffer; }
    CSpriteCtrl* GetSpriteCtrl() const { return m_spriteCtrl.get(); }

    // ---- sound (KuvAppSound.cpp) ----
    // Mutes sound channels 0-3 (minimised or inactive) or restores them from the settings; the
    // movie's volume follows them.
    void ApplySoundFocus(bool focused);

    // ---- movies (KuvAppMovie.cpp) ----
    // Plays a movie in area (left, top, right, bottom; the window when null) and holds the script
    // with WAIT_MOVIE until the poll of the frame loop finds it ended. The file is name's quality
    // variant (title + "_L", "_M" or "_H" + extension by movie_quality) in the game folder when it
    // exists, else name itself in the game folder; names that leave the game folder are refused.
    // A null name fails; without a movie controller (editions without movies) or with
    // movie_no_play every request succeeds at once without playing anything. On failure the
    // menus and the window's movie flag are as they were.
    bool PlayMovie(const RECT* area, const char* file);
    // The newest movie's Stop (the next poll releases it).
    void StopMovie();
    // The newest movie's volume from a channel volume (0-499).
    void SetMovieVolume(int32_t volume);
    // A channel volume as the movie's percent: 0 when all_mute or bgm_mute is on, else
    // min(volume * all_volume / 499, 499) * 100 / 499.
    int32_t GetMovieVolume(int32_t volume) const;
    // Null in editions without movies.
    CMovCtrl* GetMovCtrl() const { return m_movCtrl.get(); }
    size_t GetMovieCount() const { return m_movies.size(); }
    // After ExitInstance: a movie library still lets go of a released player (its sound server
    // stopped answering). Its threads still run, so the program ends without its exit handlers.
    bool MoviesStillReleasing() const { return m_moviesStillReleasing; }

    // Set when a start-up step found that the system save may be written at exit (it was read,
    // or there was none). Exit never overwrites a save it could not read or did not read.
    bool CanWriteSystemSave() const { return m_systemSave == SystemSaveState::kRead; }

    // The pointer where it is now, sent to the main window again, so that what lies under it
    // (a screen that came back, a button that changed) shows its hover state.
    void ResendPointer();

    // The window the game is shown in (null before it exists and after shutdown).
    plat::IGameWindow* GetGameWindow() const { return m_window.window.get(); }

private:
    struct GAMEN_ENTRY {
        std::unique_ptr<CGmBase> screen;
        int index;
    };
    std::unique_ptr<CGmBase> CreateGamen(int index);
    // What a screen changes in the game once it is up: the menus, and for the title the backlog
    // and the text of the return-to-title item.
    void ApplyGamenOpened(int index);
    void EnableMenuCommand(uint32_t command, bool enabled);
    // The message window's buttons as the game stands: skip and auto show their modes (drawn
    // again only when a mode changed), save and quick save follow the save flag, load and quick
    // load the load flag (set again whenever the window's buttons differ, as after it is rebuilt).
    void FollowMesWndButtons();
    // A copy of image becomes sprite 0 of the game picture, shown at the image's position; false
    // (the previous picture stays) when the copy cannot be had.
    bool SetGamePicture(IGraphic* image);
    // The same for any controller: a copy of image becomes its sprite 0, shown at the image's
    // position.
    static bool PutPicture(CSpriteCtrl& sprites, IGraphic* image);
    // A copy of the back buffer with the game picture and the message window drawn in.
    IGraphic* NewScreenPicture();
    bool CreateScriptControl();
    // The message that progress cannot be saved, once per run, with the file and the reason.
    void TellProgressNotSaved(const std::string& path, const char* reason);
    // The quick-save sound: its own pack, loaded once at start-up.
    void CreateQuickSaveSound();
    // Plays (or only loads) the last voice on the voice channel; true when it plays.
    bool PlayMessageVoice(bool play, bool wait);
    bool CheckScreen();
    bool FindDataSource();
    bool CreateComposedImage();
    void CollectUpdates();
    bool IsCtrlHeld() const;
    // Another start of the same title asks this engine to come to the front.
    void OnActivateRequest();
    // Window side of start-up, shutdown and repaint (KuvAppWindow.cpp).
    bool CreateMainWindow();
    void ShowMainWindow();
    void DestroyMainWindow();
    void PresentToWindow(const RECT& rect);
public:
    // The window's first position (Kuv.inf size, config.inf position); a centred position is
    // stored back into the settings.
    POINT InitialWindowPosition(int32_t screenWidth, int32_t screenHeight);
private:

    IAppPlatform* m_platform = nullptr;
    CMainWnd* m_mainWnd = nullptr;   // owned; made and deleted by the window side
    std::unique_ptr<CBackLog> m_backLog;
    std::unique_ptr<CSpriteCtrl> m_spriteCtrl;
    std::unique_ptr<plat::IInstanceLock> m_lock;
    AppWindowParts m_window;
    bool m_ownsInstance = false;
    std::array<uint8_t, WAIT_COUNT> m_wait{};
    uint8_t m_fullScreen = 0;
    uint8_t m_autoMode = 0;
    uint8_t m_skipMode = 0;
    uint8_t m_active = 1;
    uint8_t m_returnToExtras = 0;
    uint8_t m_soundAvailable = 0;
    std::array<uint8_t, 4> m_menuEnabled{};
    // The skip and auto modes the message window's buttons last showed (kNotShown: draw anew).
    static constexpr uint8_t kNotShown = 0xff;
    uint8_t m_shownSkip = kNotShown;
    uint8_t m_shownAuto = kNotShown;
    uint8_t m_minimized = 0;
    uint8_t m_canSwitchScreen = 0;
    std::array<int32_t, 4> m_size{};
    std::array<org::CString, STR_COUNT> m_strings;
    KUV_CONFIG m_config;
    IGraphic* m_backBuffer = nullptr;
    // Whether the start has read the system save: only one that was read (or was not there) is
    // ever written over.
    enum class SystemSaveState : uint8_t { kNotRead, kRead, kUnreadable };
    SystemSaveState m_systemSave = SystemSaveState::kNotRead;
    bool m_toldProgressNotSaved = false;
    bool m_failScriptControlForTesting = false;
    std::unique_ptr<CSptCtrl> m_sptCtrl;
    std::unique_ptr<ISptHost> m_sptHost;
    CEventFlags m_eventFlags;
    org::CString m_lastMessage;
    org::CString m_lastVoice;
    TEXTSTYLE m_lastStyle;
    uint8_t m_voicePlayed = 0;
    std::set<std::string> m_failedVoices;   // told to the player once each
    int32_t m_dispChars = 0;
    uint8_t m_stretchView = 0;   // the zoom view's state, kept with saves
    std::vector<GAMEN_ENTRY> m_gamen;   // the top screen last
    GamenFactory m_gamenFactory;
    std::unique_ptr<IGmHost> m_gmHost;
    std::list<std::unique_ptr<CSpriteCtrl>> m_pushedSprites;   // the latest first
    IGraphic* m_thumbnail = nullptr;
    std::unique_ptr<CSndPack> m_quickSaveSound;
    // Shows the messages of the code below (installed from start-up to exit); the sink it
    // replaced comes back at exit.
    std::unique_ptr<IMessageSink> m_messageSink;
    IMessageSink* m_replacedSink = nullptr;
    std::string m_systemInfoFile;   // the file GetSystemInfo could not read, for the message
    bool m_loadingSave = false;
    struct DEFER_RECORD {
        int type;
        std::vector<uint8_t> data;
        LOAD_REQUEST load;
        std::unique_ptr<IDeferredObject> object;
    };
    std::list<DEFER_RECORD> m_deferred;   // the newest first
    std::list<std::unique_ptr<IDeferredObject>> m_pollObjects;
    // The resets' common steps: the backlog, the last message, the screens, the script's images
    // and sounds, the message window, the modes.
    void ResetGameState();
    // What every way out of the game in progress drops: the backlog and the last message, the
    // screens, the script's images, sounds and choice.
    void DropScene();
    void ClearWaits(std::initializer_list<int> flags);
    // The end every reset shares: the waits cleared, the script control running, skip and auto
    // off, effect scaling on.
    void RunAfterReset(std::initializer_list<int> waits);
    void RunReturnTitle();
    void RunReturnExtras();
    void RunSaveSheet(bool load);
    // The settings sheet (KuvAppConfig.cpp): run it over the window; on OK store and apply.
    void RunConfigSheet();
    CONFIG_SHEET_DATA MakeConfigSheetData();
    // Composes the scene again from its files into the game picture and rebuilds an open choice
    // over it; false when the picture could not be made.
    bool RebuildScenePicture();

    // Movies: the controller (editions with movies), the players started and still held
    // (the newest last), the menu flags before the first of them and the area they cover.
    std::unique_ptr<CMovCtrl> m_movCtrl;
    std::vector<IMovieCtrl*> m_movies;
    std::array<uint8_t, 4> m_menuBeforeMovie{};
    RECT m_movieArea{0, 0, 0, 0};
    bool m_moviesStillReleasing = false;
    bool ChooseMovieFile(const char* name, std::string& path) const;
    // The movie flag and the greyed menus while movies play, and their end.
    void BeginMovieState(const RECT& area);
    void EndMovieState();
    // Releases the players whose movie ended; the last one ends WAIT_MOVIE.
    void PollMovies();
    // At exit: every player stopped and released.
    void ReleaseMovies();
    // At the end of the exit: gives the players' releases up to a second and a half from
    // `releasedAt`, then lets the library go; MoviesStillReleasing tells whether they were not
    // over.
    void FinishMovieReleases(std::chrono::steady_clock::time_point releasedAt);
    // The movie's volume now: bgm_volume with the window's focus, else 0.
    int32_t FocusedMovieVolume() const;
    // Presents the dirty area around the movie, which shows its own picture there.
    void PresentAroundMovie(const RECT& clip);
};

}  // namespace kuv
