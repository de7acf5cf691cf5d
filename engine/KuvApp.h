// CKuvApp: the engine's application object, the hub that owns the main window, the settings,
// the setting strings of Kuv.inf, the back buffer and the composed game image, and runs the frame
// loop (OnIdle). One instance, g_Kuv, exists in the program (engine/Globals.cpp).
//
// Parts that arrive with later work are marked "not yet": the script control, the sound manager,
// the screen stack, the movie controller and the save data. Where start-up or the frame loop
// would use them, the step is skipped and says so in a comment; nothing pretends to succeed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AppPlatform.h"
#include "engine/BackLog.h"
#include "engine/CharaCtrl.h"
#include "engine/Config.h"
#include "engine/Graphic.h"
#include "foundation/String.h"
#include "foundation/Update.h"

namespace kuv {

class CMainWnd;
class CSpriteCtrl;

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

// The wait flags: the interpreter runs only while all are clear.
enum : int {
    WAIT_CLICK = 0,
    WAIT_RESERVED1 = 1,
    WAIT_GAMEN = 2,
    WAIT_MOVIE = 3,
    WAIT_TIMER = 4,
    WAIT_TEXT = 5,
    WAIT_RESERVED6 = 6,
    WAIT_SOUND = 7,
    WAIT_MESWND = 8,
    WAIT_OBJECT = 9,
    WAIT_COUNT = 10,
};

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

    // Start-up in the fixed order; false ends the program (ExitInstance still runs).
    bool InitInstance();
    bool Initialize();
    int ExitInstance();
    // Reads Kuv.inf of the current folder and sets the game folder.
    bool GetSystemInfo();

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

    // Menu commands that the main window does not handle itself.
    void OnCommand(int command);
    // A click that moves the message on.
    void OnClick();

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
    // Menu-enabled flags: 0 return to title, 1 save, 2 load, 3 settings.
    bool IsMenuEnabled(int item) const;
    void EnableMenu(int item, bool enabled);

    CMainWnd* GetMainWnd() const { return m_mainWnd; }
    CBackLog* GetBackLog() const { return m_backLog.get(); }
    IGraphic* GetBackBuffer() const { return m_backBuffer; }
    CSpriteCtrl* GetSpriteCtrl() const { return m_spriteCtrl.get(); }

    // Mutes sound channels 0-3 (minimised or inactive) or restores them from the settings, and
    // sets the movie volume accordingly. Sounds and movies are not built yet: only the settings
    // are looked at.
    void ApplySoundFocus(bool focused);

    // Set when a start-up step found that the system save may be written at exit (it was read,
    // or there was none). Exit never overwrites a save it could not read.
    bool CanWriteSystemSave() const { return m_systemSaveLoaded; }

    // The window the game is shown in (null before it exists and after shutdown).
    plat::IGameWindow* GetGameWindow() const { return m_window.window.get(); }

private:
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
    uint8_t m_minimized = 0;
    uint8_t m_canSwitchScreen = 0;
    std::array<int32_t, 4> m_size{};
    std::array<org::CString, STR_COUNT> m_strings;
    KUV_CONFIG m_config;
    IGraphic* m_backBuffer = nullptr;
    bool m_systemSaveLoaded = false;
};

}  // namespace kuv
