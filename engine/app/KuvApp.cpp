// The application object: start-up in its fixed order and the orderly exit.
#include "engine/app/KuvApp.h"

#include "engine/BuildSettings.h"
#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/app/AppMessageSink.h"
#include "engine/app/MovCtrl.h"
#include "engine/app/SearchFolders.h"
#include "engine/data/DataSource.h"
#include "engine/data/FileCtrl.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/SpriteCtrl.h"
#include "engine/screens/GmBase.h"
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

// "0"-"9" as their full-width forms; other bytes as they stand.
std::string FullWidthDigits(const std::string& ascii)
{
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string wide;
    for (char c : ascii) wide += c >= '0' && c <= '9' ? kDigits[c - '0'] : std::string(1, c);
    return wide;
}

}  // namespace

CKuvApp::CKuvApp() : m_spriteCtrl(std::make_unique<CSpriteCtrl>())
{
    m_menuEnabled.fill(0);
}

CKuvApp::~CKuvApp()
{
    // An application dropped without ExitInstance leaves no sink behind that points at it.
    if (m_messageSink != nullptr && GetMessageSink() == m_messageSink.get()) SetMessageSink(m_replacedSink);
}

// ---- start-up ----

bool CKuvApp::GetSystemInfo()
{
    org::CIniFile ini;
    // Without Kuv.inf nothing names the libraries, the title or the window: the game cannot
    // start, and the player is told which file is missing rather than a library without a name.
    if (!ini.Load("Kuv.inf", org::kOpenRead)) {
        WriteErrLog("CKuvApp::GetSystemInfo(){ ini.Load( Kuv.inf ) == false }\n");
        m_systemInfoFile = "Kuv.inf";
        return false;
    }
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
    // From here on a picture or sound that fails tells the player which file it was.
    m_messageSink = std::make_unique<CAppMessageSink>(*this);
    m_replacedSink = GetMessageSink();
    SetMessageSink(m_messageSink.get());

    if (!GetSystemInfo()) {
        WriteErrLog("CKuvApp::InitInstance(){ GetSystemInfo() == false }\n");
        const char* key = "システム情報のロードに失敗しました。";
        std::string text;
        if (!KeyMessageBox(key, text)) text = key;
        if (!m_systemInfoFile.empty()) text = TextNamingFile(text, m_systemInfoFile.c_str());
        MessageBox(text.c_str(), plat::MB_OK_ONLY);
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
    // What a kill left half-written in the save folder is put right while no other start of this
    // title can be writing there.
    if (acquired == plat::IInstanceLock::AcquireResult::kAcquired) GetSaveSlots().RecoverInterruptedWrites();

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
        // The size the game needs, in the full-width digits of the message.
        const std::string size = FullWidthDigits(std::to_string(m_size[SIZE_WINDOW_W])) + "×" +
                                 FullWidthDigits(std::to_string(m_size[SIZE_WINDOW_H]));
        MessageBox(("画面サイズを" + size + "以上にしてから起動して下さい。").c_str(), plat::MB_OK_ONLY);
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
        MessageBox(TextNamingFile("%sのロードに失敗しました。", graphicLibrary.c_str()).c_str(), plat::MB_OK_ONLY);
        return false;
    }
    const std::string soundLibrary = folder + "\\" + org::ToStdString(m_strings[STR_DLL_SND]);
    g_SndCtrl.SetOutput(m_platform->AudioOutput());
    m_soundAvailable = g_SndCtrl.Initialize(soundLibrary.c_str()) ? 1 : 0;
    if (m_soundAvailable == 0) WriteErrLog("g_SndCtrl.Initialize( GetString( STR_DLL_SND )) == false\n");

    AddSearchFolders(g_GrpCtrl, ImageSearchFolders(prefix));
    AddSearchFolders(g_SndCtrl, SoundSearchFolders(prefix));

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

    if (IsVideoEnabled()) m_movCtrl = std::make_unique<CMovCtrl>();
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
    // A game in progress is kept while the window, and so the message on it, still exists.
    if (m_ownsInstance) AutoSave(SAVE_SLOT_EXIT, "－前回終了時のデータ－\n");
    while (PopSpriteCtrl() != nullptr) {
    }
    m_gamen.clear();   // deleted without ending them
    m_deferred.clear();
    m_pollObjects.clear();
    ReleaseMovies();
    const auto moviesReleased = std::chrono::steady_clock::now();
    DestroyMainWindow();
    if (m_ownsInstance) {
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
    if (m_messageSink != nullptr && GetMessageSink() == m_messageSink.get()) SetMessageSink(m_replacedSink);
    m_messageSink.reset();
    FinishMovieReleases(moviesReleased);
    return 0;
}

}  // namespace kuv
