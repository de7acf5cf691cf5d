#include "engine/app/KuvApp.h"

#include <algorithm>
#include <cstring>

#include "engine/BuildSettings.h"
#include "engine/ErrLog.h"
#include "engine/app/MainWnd.h"
#include "engine/data/DataSource.h"
#include "engine/data/FileCtrl.h"
#include "engine/data/ProFile.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmBase.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SndPack.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptHost.h"
#include "engine/sound/DxSound.h"
#include "foundation/File.h"
#include "foundation/IniFile.h"
#include "foundation/PathUtil.h"

namespace kuv {

extern CGrpCtrl g_GrpCtrl;

namespace {

constexpr char kStringSection[] = "String";

}  // namespace

CKuvApp::CKuvApp() : m_spriteCtrl(std::make_unique<CSpriteCtrl>())
{
    m_menuEnabled.fill(0);
}

CKuvApp::~CKuvApp() = default;

// ---- start-up ----

bool CKuvApp::GetSystemInfo()
{
    org::CIniFile ini;
    // A missing Kuv.inf is not reported here: every key keeps its default, and start-up fails
    // later when the image decoder library it names cannot be loaded.
    if (ini.Load("Kuv.inf", org::kOpenRead)) {
        int32_t value = 0;
        if (ini.GetInt("system", "fullscreen", &value)) m_fullScreen = value != 0 ? 1 : 0;
        if (ini.GetInt("system", "window_w", &value)) m_size[SIZE_WINDOW_W] = value;
        if (ini.GetInt("system", "window_h", &value)) m_size[SIZE_WINDOW_H] = value;
        static const struct {
            int index;
            const char* key;
        } kKeys[] = {{STR_TITLE, "Title"},          {STR_BRAND, "brand"},
                     {STR_CODE_NAME, "code name"},  {STR_HELP, "help"},
                     {STR_DLL_GRP, "GraphicDecodeDLL"}, {STR_DLL_SND, "SoundDLL"},
                     {STR_DLL_MOV, "MovieDLL"},     {STR_STR_FILE, "StrFile"}};
        for (const auto& key : kKeys) {
            const org::CString text = ini.GetString("system", key.key);
            if (!text.IsNull()) m_strings[key.index] = text;
        }
    }
    char folder[4096];
    const bool found = IsCurrentDirBase() ? ::GetCurrentDir(folder, sizeof folder) : ::GetExecPath(folder, sizeof folder);
    if (!found) {
        WriteErrLog(IsCurrentDirBase() ? "CKuvApp::Initialize(){ GetCurrentDir( mString[STR_EXEC_DIR] ) == false }\n"
                                       : "CKuvApp::Initialize(){ GetExecPath( m_String[STR_EXEC_DIR] ) == false }\n");
        return false;
    }
    m_strings[STR_EXEC_DIR] = folder;
    return true;
}

bool CKuvApp::InitInstance()
{
    if (m_platform == nullptr) return false;

    if (!GetSystemInfo()) {
        WriteErrLog("CKuvApp::InitInstance(){ GetSystemInfo() == false }\n");
        ShowKeyMessage("システム情報のロードに失敗しました。", plat::MB_OK_ONLY);
        return false;
    }
    if (!LoadConfig(m_config)) SaveConfig(m_config);

    // One engine per title: a second start asks the running one to come to the front and ends
    // without a word. Nothing of it is written at exit.
    m_lock = m_platform->CreateInstanceLock(org::ToStdString(m_strings[STR_TITLE]), [this] { OnActivateRequest(); });
    const auto acquired = m_lock->Acquire();
    if (acquired == plat::IInstanceLock::AcquireResult::kAlreadyRunning) {
        m_lock->ActivateRunning();
        m_lock.reset();
        return false;
    }
    if (acquired == plat::IInstanceLock::AcquireResult::kFailed) {
        // Nothing is known about other starts; the player is better served by a running game.
        WriteErrLog("CKuvApp::InitInstance(){ lock.Acquire() == kFailed }\n");
    }
    m_ownsInstance = true;

    // The screen saver stays off while the game runs; what the player set is restored at exit.
    m_platform->ScreenSaver().Inhibit(org::ToStdString(m_strings[STR_TITLE]).c_str(), "ゲーム中");

    if (!CheckScreen()) return false;
    if (m_platform->Mounts().IsOnOpticalDisc(m_strings[STR_EXEC_DIR].GetBuf())) {
        m_platform->MessageBox("ＣＤ－ＲＯＭドライブ上からは実行できません。", org::ToStdString(m_strings[STR_TITLE]).c_str(),
                               plat::MB_OK_ONLY);
        return false;
    }
    if (!FindDataSource()) return false;

    if (!Initialize()) {
        ShowKeyMessage("FILED_INIT", plat::MB_OK_ONLY);
        return false;
    }
    return true;
}

bool CKuvApp::CheckScreen()
{
    plat::ScreenFacts screen{};
    const bool known = m_platform->ScreenInfo().GetPrimaryScreen(screen);
    if (known && (screen.width < m_size[SIZE_WINDOW_W] || screen.height < m_size[SIZE_WINDOW_H])) {
        WriteErrLog("CKuvApp::InitInstance(){ screen size < window size }\n");
        MessageBox("画面サイズを８００×６００以上にしてから起動して下さい。", plat::MB_OK_ONLY);
        return false;
    }
    if (!known || screen.depth < 16) {
        m_platform->MessageBox("画面の色をHigh-color以上にして実行して下さい。", org::ToStdString(m_strings[STR_TITLE]).c_str(),
                               plat::MB_OK_ONLY);
        return false;
    }
    return true;
}

bool CKuvApp::FindDataSource()
{
    CDataSourceLookup lookup(m_platform->Registry(), m_platform->Mounts(), org::ToStdString(m_strings[STR_TITLE]),
                             org::ToStdString(m_strings[STR_BRAND]), org::ToStdString(m_strings[STR_CODE_NAME]));
    std::string prefix;
    if (lookup.GetInstType() == 0) {
        while (!lookup.FindDisc(prefix)) {
            const int answer = m_platform->MessageBox("DiscをDVD-ROMドライブに入れてOKを押して下さい。",
                                                      org::ToStdString(m_strings[STR_TITLE]).c_str(),
                                                      plat::MB_OKCANCEL_BUTTONS | plat::MB_ICON_INFO);
            if (answer != plat::ID_OK) return false;
        }
    }
    m_strings[STR_SRC_DIR] = prefix.c_str();
    CFileCtrl::SetDataSourcePrefix(prefix.c_str());
    return true;
}

bool CKuvApp::Initialize()
{
    m_strings[STR_CLASS_NAME] = "ZUNTEL";
    const std::string folder = org::ToStdString(m_strings[STR_EXEC_DIR]);
    const std::string prefix = org::ToStdString(m_strings[STR_SRC_DIR]);

    const std::string graphicLibrary = folder + "\\" + org::ToStdString(m_strings[STR_DLL_GRP]);
    if (!g_GrpCtrl.Initialize(graphicLibrary.c_str())) {
        WriteErrLog("g_GrpCtrl.Initialize( GetString( STR_DLL_GRP )) == false\n");
        const std::string message = graphicLibrary + "のロードに失敗しました。";
        MessageBox(message.c_str(), plat::MB_OK_ONLY);
        return false;
    }
    const std::string soundLibrary = folder + "\\" + org::ToStdString(m_strings[STR_DLL_SND]);
    g_SndCtrl.SetOutput(m_platform->AudioOutput());
    m_soundAvailable = g_SndCtrl.Initialize(soundLibrary.c_str()) ? 1 : 0;
    if (m_soundAvailable == 0) WriteErrLog("g_SndCtrl.Initialize( GetString( STR_DLL_SND )) == false\n");

    for (const char* name : {"GRP1", "GRP2", "GRP3", "Plugin"}) g_GrpCtrl.AddFolder(name);
    if (!prefix.empty()) g_GrpCtrl.AddFolder((prefix + "GRP").c_str());
    for (const char* name : {"BGM", "+BGM", "SE", "+SE", "VOICE1", "VOICE2", "VOICE3", "+VOICE"}) {
        // "+" marks the folders under the data source, which exist only with a prefix.
        if (name[0] != '+') {
            g_SndCtrl.AddFolder(name);
        } else if (!prefix.empty()) {
            g_SndCtrl.AddFolder((prefix + (name + 1)).c_str());
        }
    }

    if (!CCharaCtrl::Load()) {
        MessageBox("情報の取得に失敗しました。", plat::MB_OK_ONLY);
        return false;
    }
    m_backLog = std::make_unique<CBackLog>();

    m_backBuffer = g_GrpCtrl.New(m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);
    if (m_backBuffer == nullptr) {
        MessageBox("表示用領域の確保に失敗しました。", plat::MB_OK_ONLY);
        return false;
    }
    if (!CreateMainWindow()) return false;
    if (m_soundAvailable != 0) g_SndCtrl.SetupDevice();

    // Not yet: the movie controller (this edition has none).
    if (!CreateScriptControl()) return false;
    LoadSysData();

    m_config.variant[0] = 0;
    for (SOUND_CHANNEL_SETTING& channel : m_config.sound) channel.use = m_soundAvailable;
    if (!IsVoiceEnabled()) m_config.sound[SND_CH_VOICE].use = 0;

    if (!LoadScript("start", 0)) {
        WriteErrLog("CKuvApp::Initialize(){ LoadScript() }\n");
        MessageBox("スクリプトのロードに失敗しました。", plat::MB_OK_ONLY);
        return false;
    }
    if (!m_sptCtrl->Run()) {
        WriteErrLog("CKuvApp::Initialize(){ m_pSptCtrl->Run() }\n");
        MessageBox("スクリプトの実行に失敗しました。", plat::MB_OK_ONLY);
        return false;
    }
    SetActive(true);
    CreateQuickSaveSound();

    if (!CreateComposedImage()) return false;
    ShowMainWindow();
    return true;
}

bool CKuvApp::CreateComposedImage()
{
    int code = 0;
    if (!m_spriteCtrl) {
        code = 1;
    } else if (!m_spriteCtrl->CreateCanvas(m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H])) {
        code = 2;
    } else if (!m_spriteCtrl->CreateSprite(0, m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H])) {
        code = 3;
    }
    if (code != 0) {
        const std::string message = "表示用領域の確保に失敗しました。\nErrCode = " + std::to_string(code);
        MessageBox(message.c_str(), plat::MB_OK_ONLY);
        return false;
    }
    m_spriteCtrl->SetSize(0, -1, -1);   // the sprite takes its image's size
    m_spriteCtrl->Show(0, true);
    return true;
}

int CKuvApp::ExitInstance()
{
    while (PopSpriteCtrl() != nullptr) {
    }
    m_gamen.clear();   // deleted without ending them
    DestroyMainWindow();
    if (m_ownsInstance) {
        // Not yet: the automatic save of a game in progress.
        SaveConfig(m_config);
        SaveSysData();
    }
    if (m_backBuffer != nullptr) {
        g_GrpCtrl.Delete(m_backBuffer);
        m_backBuffer = nullptr;
    }
    g_GrpCtrl.Delete(m_thumbnail);
    m_thumbnail = nullptr;
    m_spriteCtrl.reset();
    m_quickSaveSound.reset();
    m_sptCtrl.reset();
    // The sounds end while the output they play to still exists; the next start fills the
    // search folders anew.
    g_SndCtrl.Uninitialize();
    g_SndCtrl.GetFolders().RemoveAll();
    g_GrpCtrl.GetFolders().RemoveAll();
    m_sptHost.reset();
    m_backLog.reset();
    if (m_platform != nullptr) m_platform->ScreenSaver().Release();
    if (m_lock) m_lock->Release();
    m_lock.reset();
    m_ownsInstance = false;
    return 0;
}

// ---- frame loop ----

int CKuvApp::OnIdle(int /*count*/)
{
    CollectUpdates();
    if (IsUpdate()) Redraw();
    if (!IsActive() && !m_config.nonactivePlayGame) return 0;
    Update();
    if (!m_config.nonactivePlayGame && (!IsActive() || IsMinimized())) return 0;
    if (IsWaiting()) return 0;
    // Without a running script there is nothing to do until the next event, so the loop may
    // block instead of spinning.
    const bool stepping = m_sptCtrl && m_sptCtrl->IsRunning() && !m_sptCtrl->IsBreak();
    if (stepping) m_sptCtrl->TimerProc();
    if (IsUpdate()) Redraw();
    return stepping ? 1 : 0;
}

void CKuvApp::CollectUpdates()
{
    if (m_spriteCtrl) {
        m_spriteCtrl->CollectUpdates();
        if (m_spriteCtrl->IsUpdate()) {
            RECT rect = m_spriteCtrl->GetUpdateRect().ToRECT();
            AddUpdateRect(&rect);
        }
    }
    if (CMesWnd* mesWnd = m_mainWnd != nullptr ? m_mainWnd->GetMesWnd() : nullptr) {
        ver2::CSpriteCtrl& sprites = *mesWnd;
        if (sprites.IsUpdate()) {
            RECT rect = sprites.GetUpdateRect().ToRECT();
            AddUpdateRect(&rect);
            sprites.ClearUpdate();
        }
    }
    if (CGmBase* top = GetTopGamen()) {
        if (top->IsUpdate()) {
            RECT rect{0, 0, 0xffff, 0xffff};
            if (top->GetUpdateRect(&rect) == nullptr) rect = RECT{0, 0, 0xffff, 0xffff};
            AddUpdateRect(&rect);
            top->ClearUpdate();
        }
    }
}

void CKuvApp::Update()
{
    // Not yet: message-window buttons and reveal, sound waits, movie poll and the deferred
    // commands.
    if (m_mainWnd != nullptr) m_mainWnd->UpdateReveal();
    if (m_sptCtrl) m_sptCtrl->GetSound().UpdateSoundWait();
    if (CGmBase* top = GetTopGamen()) {
        if (!top->IsActive()) GamenEnd();
    }
}

void CKuvApp::Redraw()
{
    if (!m_spriteCtrl || m_backBuffer == nullptr || !IsUpdate()) return;
    const int32_t width = m_backBuffer->GetWidth();
    const int32_t height = m_backBuffer->GetHeight();
    // The dirty area clipped to the back buffer; the whole-area mark (0xffff) is larger than any.
    const org::CRect& dirty = GetUpdateRect();
    RECT clip{std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, width),
              std::min(dirty.bottom, height)};
    if (clip.right > clip.left && clip.bottom > clip.top) {
        IGraphic* canvas = m_spriteCtrl->Render();
        if (CGmBase* top = GetTopGamen()) {
            // A screen covers the game picture.
            if (!top->Draw(clip, m_backBuffer)) m_backBuffer->FillRect(clip, 0, 0, 0, 255);
            top->ClearUpdate();
        } else if (canvas != nullptr) {
            m_backBuffer->Draw(canvas, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, clip.left,
                               clip.top, 0);
        } else {
            m_backBuffer->FillRect(clip, 0, 0, 0, 255);
        }
        if (GetTopGamen() == nullptr && m_mainWnd != nullptr && m_mainWnd->GetMesWnd() != nullptr) {
            m_mainWnd->GetMesWnd()->DrawTo(clip, m_backBuffer);
        }
        PresentToWindow(clip);
    }
    ClearUpdate();
}

bool CKuvApp::GetWait(int flag) const
{
    return flag >= 0 && flag < WAIT_COUNT && m_wait[static_cast<size_t>(flag)] != 0;
}

bool CKuvApp::IsWaiting() const
{
    return std::any_of(m_wait.begin(), m_wait.end(), [](uint8_t flag) { return flag != 0; });
}

void CKuvApp::SetActive(bool active)
{
    m_active = active ? 1 : 0;
    if (m_platform != nullptr && m_ownsInstance) {
        if (active) {
            m_platform->ScreenSaver().Inhibit(org::ToStdString(m_strings[STR_TITLE]).c_str(), "ゲーム中");
        } else {
            m_platform->ScreenSaver().Release();
        }
    }
    if (m_mainWnd == nullptr || IsMinimized() || m_config.nonactivePlaySound) return;
    ApplySoundFocus(active);
}

void CKuvApp::ApplySoundFocus(bool focused)
{
    if (!m_sptCtrl) return;
    // With focus the channels follow the player's mutes; without it everything is silent.
    for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
        m_sptCtrl->GetSound().SetMute(channel, !focused || m_config.sound[channel].mute != 0);
    }
    // Not yet: the movie volume follows bgm_volume with focus (unless all_mute), else 0.
}

void CKuvApp::CreateQuickSaveSound()
{
    m_quickSaveSound = std::make_unique<CSndPack>(&g_SndCtrl);
    if (m_soundAvailable == 0) return;
    ISound* sound = g_SndCtrl.New("SYSSE_QSAVE.ogg", false);
    if (sound == nullptr) {
        WriteErrLog("CSndPack::Push(){ pSnd == NULL }\n");
        return;
    }
    sound->SetVolume(m_quickSaveSound->GetVolume());
    ISound* previous = nullptr;
    m_quickSaveSound->Put(0, sound, previous);
    g_SndCtrl.Delete(previous);
}

bool CKuvApp::IsSkip() const
{
    return IsCtrlHeld() || (m_skipMode != 0 && CanSkip());
}

bool CKuvApp::IsCtrlSkip() const
{
    return IsCtrlHeld() || m_skipMode != 0;
}

bool CKuvApp::CanSkip() const
{
    if (m_config.skipMode == 0) return true;
    // skip_mode 1 skips only text already read.
    return m_config.skipMode == 1 && m_sptCtrl && m_sptCtrl->GetReadTracker().IsRead();
}

bool CKuvApp::CanPlaySound() const
{
    if (m_config.sound[SND_CH_ALL].mute) return false;
    return m_config.nonactivePlaySound || (IsActive() && !IsMinimized());
}

bool CKuvApp::GetMode(int mode) const
{
    switch (mode) {
    case 0: return m_autoMode != 0;
    case 1: return m_skipMode != 0;
    case 2: return m_config.effectScaling != 0;
    default: return false;
    }
}

void CKuvApp::OnCommand(int /*command*/)
{
    // Not yet: the engine commands (settings, save and load sheets, quick save and load, return
    // to the title) arrive with the screens and the save data.
}

// ---- messages and strings ----

int CKuvApp::MessageBox(const char* text, int type)
{
    if (text == nullptr) return plat::ID_CANCEL;
    if (plat::IGameWindow* window = GetGameWindow()) return window->MessageBox(text, type);
    if (m_platform != nullptr) return m_platform->MessageBox(text, org::ToStdString(m_strings[STR_TITLE]).c_str(), type);
    return plat::ID_CANCEL;
}

bool CKuvApp::KeyMessageBox(const char* key, std::string& text) const
{
    if (key == nullptr) return false;
    CProFile file(m_strings[STR_STR_FILE].IsNull() ? "" : m_strings[STR_STR_FILE].GetBuf());
    org::CString value;
    if (!file.GetString(kStringSection, key, "", value)) {
        WriteErrLog("CKuvApp::KeyMessageBox(){ file.GetString( STRING_SECTION, pKey, , str ) == false }\n");
        return false;
    }
    if (value.IsNull() || value.GetStrLength() == 0) return false;
    text = value.GetBuf();
    return true;
}

int CKuvApp::ShowKeyMessage(const char* key, int type)
{
    if (key == nullptr) return plat::ID_CANCEL;
    std::string text;
    if (!KeyMessageBox(key, text)) text = key;
    return MessageBox(text.c_str(), type);
}

org::CString CKuvApp::GetString(int index) const
{
    if (index < 0 || index >= STR_COUNT) return org::CString();
    return m_strings[static_cast<size_t>(index)];
}

void CKuvApp::SetString(int index, const char* text)
{
    if (index < 0 || index >= STR_COUNT || text == nullptr) return;
    m_strings[static_cast<size_t>(index)] = text;
}

int32_t CKuvApp::GetSize(int index) const
{
    return index >= 0 && index < 4 ? m_size[static_cast<size_t>(index)] : 0;
}

bool CKuvApp::IsMenuEnabled(int item) const
{
    return item >= 0 && item < 4 && m_menuEnabled[static_cast<size_t>(item)] != 0;
}

}  // namespace kuv
