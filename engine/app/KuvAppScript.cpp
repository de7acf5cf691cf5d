// The application's side of the interpreter: creating the script control, the operations its
// commands call, and the system save that keeps global variables, read marks and event flags.
#include <string>

#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainMenu.h"
#include "engine/app/MainWnd.h"
#include "engine/app/SearchFolders.h"
#include "engine/save/SystemSave.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptHost.h"
#include "foundation/File.h"
#include "platform/GameWindow.h"
#include "platform/HostPath.h"

namespace kuv {

namespace {

// Connects the interpreter with the application and keeps the system save. CreateScriptControl
// makes both the interpreter and its host; script commands then reach CKuvApp through the host,
// while LoadScript and CloseMainWnd act on the interpreter. EnableMenu records in m_menuEnabled
// what IsMenuEnabled answers to the save and load operations. SaveSysData writes only once
// LoadSysData has set m_systemSave to read, so progress that could not be read is not overwritten.
constexpr int kImageSlotCount = 16;

// What the interpreter may ask of the application, and nothing more.
static_assert(int{SPT_SCREEN_TITLE} == int{GM_TITLE} && int{SPT_SCREEN_PLAYERSEL} == int{GM_PLAYERSEL} &&
                  int{SPT_SCREEN_EXTRAS} == int{GM_OMAKE},
              "the script names the application's screens by their stack index");

// Holds a reference and no state of its own, so the application must outlive it and settings are
// read as they are at the moment of the call.
class CKuvSptHost : public ISptHost {
public:
    explicit CKuvSptHost(CKuvApp& app) : m_app(app) {}

    void ShowKeyMessage(const char* key) override { m_app.ShowKeyMessage(key, plat::MB_OK_ONLY); }
    void SetMessage(const char* text, int length) override
    {
        // The text comes with a length and need not end in a zero, so it is copied into a string
        // first; a negative length counts as 0. The temporary lives until SetMessage returns.
        m_app.SetMessage(std::string(text, static_cast<size_t>(length > 0 ? length : 0)).c_str(), true, true, true,
                         true, true, true);
    }
    void WriteSystemSave() override { m_app.SaveSysData(); }
    bool LoadScript(const char* name) override { return m_app.LoadScript(name, 0); }
    bool WaitClick(int32_t ms) override { return m_app.WaitClick(ms); }
    bool WaitTimer(int32_t ms) override { return m_app.WaitTimer(ms); }
    void SetMode(int mode, bool on) override { m_app.SetMode(mode, on); }
    int EnableMenu(int item, uint32_t flags) override { return m_app.EnableMenu(static_cast<uint32_t>(item), flags); }
    int CloseMainWnd(int code) override { return m_app.CloseMainWnd(code); }
    CEventFlags& GetEventFlags() override { return m_app.GetEventFlags(); }
    // Writes into the application's own configuration, so the height set by a script replaces the
    // player's current value there.
    void SetTextHeight(int32_t height) override { m_app.GetConfig().textStyle.textSize = height; }

    bool IsSkip() override { return m_app.IsSkip(); }
    bool IsZoom() override { return m_app.IsZoom(); }
    bool LoadGraphicVariant(IGraphic* target, const char* name, uint32_t mask) override
    {
        return m_app.LoadGraphicVariant(target, name, mask);
    }
    bool LoadGraphicNormal(IGraphic* target, const char* name, uint32_t mask) override
    {
        return m_app.LoadGraphicNormal(target, name, mask);
    }
    bool LoadGraphicStretch(IGraphic* target, const char* name, uint32_t mask) override
    {
        return m_app.LoadGraphicStretch(target, name, mask);
    }
    bool LoadThumbnailGraphic(IGraphic* target, const char* name) override
    {
        return m_app.LoadThumbnailGraphic(target, name);
    }
    bool GrpDraw(int32_t time, IGraphic* image) override { return m_app.GrpDraw(time, image); }
    bool DrawEffect(int effect, EFFECT_RECORD& record) override { return m_app.DrawEffect(effect, record); }
    IGraphic* GetBaseGraphic() override { return m_app.GetBaseGraphic(); }
    bool SetMesWnd(int32_t x, int32_t y, const char* windowImage, const char* buttonImage) override
    {
        return m_app.SetMesWnd(x, y, windowImage, buttonImage);
    }
    bool OpenMesWnd() override { return m_app.OpenMesWnd(); }
    bool CloseMesWnd() override { return m_app.CloseMesWnd(); }
    bool ScrollGraphic(int slot, int32_t time, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override
    {
        return m_app.ScrollGraphic(slot, time, x1, y1, x2, y2);
    }
    bool EndStretchMode(int zero, uint32_t flags) override { return m_app.EndStretchMode(zero, flags); }
    bool IsSoundAvailable() override { return m_app.IsSoundAvailable(); }
    // Fills a snapshot: a volume or focus that changes afterwards is seen only at the next call.
    // The configuration keeps mutes as numbers, and any value but 0 counts as muted.
    void GetSoundSettings(SPT_SOUND_SETTINGS& settings) override
    {
        const KUV_CONFIG& config = m_app.GetConfig();
        for (int channel = 0; channel < SND_CH_COUNT; ++channel) {
            settings.volume[channel] = config.sound[channel].volume;
            settings.mute[channel] = config.sound[channel].mute != 0;
        }
        settings.playWhileInactive = config.nonactivePlaySound != 0;
        settings.windowActive = m_app.IsActive();
        settings.windowMinimized = m_app.IsMinimized();
        settings.effectScaling = m_app.GetMode(2);
        settings.noUseEffect = config.noUseEffect != 0;
        settings.effectSpeed = config.effectSpeed;
    }
    void SetSoundWait(bool on) override { m_app.SetWait(WAIT_SOUND, on); }
    bool GetKeyText(const char* key, std::string& text) override { return m_app.KeyMessageBox(key, text); }
    void ShowMessageText(const char* text) override { m_app.MessageBox(text, plat::MB_OK_ONLY); }
    bool PlayMovie(const RECT& area, const char* file) override { return m_app.PlayMovie(&area, file); }
    // Saves as a choice opens, so this slot leads back to the latest choice. AutoSave decides
    // whether saving is possible now, and the text given here heads the slot's comment.
    void OnSelectStarted() override { m_app.AutoSave(SAVE_SLOT_PREV_CHOICE, "－１つ前の選択肢のデータ－\n"); }
    bool Gamen(int index) override { return m_app.Gamen(index, nullptr); }
    bool IsReturnToExtras() override { return m_app.IsReturnToExtras(); }

private:
    CKuvApp& m_app;
};

}  // namespace

// Host, search folders and screen size are set before Initialize, so that they are in place when
// it runs. On failure m_sptCtrl stays set, so the caller must go by the result and not by the
// pointer.
bool CKuvApp::CreateScriptControl()
{
    m_sptCtrl = std::make_unique<CSptCtrl>();
    m_sptHost = std::make_unique<CKuvSptHost>(*this);
    // Passes a bare pointer; ownership stays with m_sptHost, which must live as long as the
    // interpreter may call it.
    m_sptCtrl->SetAppHost(m_sptHost.get());
    AddSearchFolders(*m_sptCtrl, ScriptSearchFolders(org::ToStdString(m_strings[STR_SRC_DIR])));
    m_sptCtrl->GetGraphics().SetScreenSize(m_size[SIZE_WINDOW_W], m_size[SIZE_WINDOW_H]);
    if (m_failScriptControlForTesting || !m_sptCtrl->Initialize(kImageSlotCount)) {
        WriteErrLog("CKuvApp::Initialize(){ m_pSptCtrl->Initialize }\n");
        MessageBox("スクリプトの初期化に失敗しました。", plat::MB_OK_ONLY);
        return false;
    }
    return true;
}

// A null name or a missing script control returns false without a log entry; only a load that the
// interpreter itself turns down is logged.
bool CKuvApp::LoadScript(const char* name, uint32_t offset)
{
    if (name == nullptr || !m_sptCtrl) return false;
    if (!m_sptCtrl->LoadScript(name, nullptr, offset)) {
        WriteErrLog("CKuvApp::LoadScript( const char* pFName, unsigned long dwOffset )(){ GetSptCtrl()->LoadScript( "
                    "pFName, dwOffset ) == false }\n");
        return false;
    }
    return true;
}

// Changes the window's menu item, then the matching flag and the message window's buttons. The
// result is 0 only when there is no game window; it does not tell the item's earlier state.
int CKuvApp::EnableMenu(uint32_t item, uint32_t flags)
{
    plat::IGameWindow* window = GetGameWindow();
    if (window == nullptr) return 0;
    const bool enabled = (flags & kMenuGrayed) == 0;
    int flag = -1;
    if ((flags & kMenuByPosition) != 0) {
        window->EnableMenuPosition(static_cast<int>(item), enabled);
        // Positions 3 and 4 set the same flags as CMD_SAVE and CMD_LOAD below, so IsMenuEnabled
        // answers alike whichever way the item was named.
        if (item == 3) flag = MENU_FLAG_SAVE;
        if (item == 4) flag = MENU_FLAG_LOAD;
    } else {
        window->EnableCommand(item, enabled);
        switch (item) {
        case CMD_RETURN_TITLE: flag = MENU_FLAG_TITLE; break;
        case CMD_SAVE: flag = MENU_FLAG_SAVE; break;
        case CMD_LOAD: flag = MENU_FLAG_LOAD; break;
        case CMD_CONFIG: flag = MENU_FLAG_SETTINGS; break;
        default: break;
        }
    }
    // Other items change in the window only: they have no flag to record and no button that
    // follows.
    if (flag < 0) return 1;
    m_menuEnabled[static_cast<size_t>(flag)] = enabled ? 1 : 0;
    // The message window's buttons follow the save, load and settings items.
    if (m_mainWnd != nullptr) {
        switch (flag) {
        case MENU_FLAG_SAVE:
            // The quick buttons go with their full counterparts, just as QuickSave and QuickLoad
            // depend on the menu flags.
            m_mainWnd->SetMesWndButton(MESBTN_SAVE, enabled);
            m_mainWnd->SetMesWndButton(MESBTN_QSAVE, enabled);
            break;
        case MENU_FLAG_LOAD:
            m_mainWnd->SetMesWndButton(MESBTN_LOAD, enabled);
            m_mainWnd->SetMesWndButton(MESBTN_QLOAD, enabled);
            break;
        case MENU_FLAG_SETTINGS: m_mainWnd->DrawMesWndButton(MESBTN_CONFIG, enabled ? BTN_NORMAL : BTN_DISABLED); break;
        default: break;
        }
    }
    return 1;
}

// Code 1 asks the window to close, which the player can refuse; any other code closes at once. The
// result 1 says that the request was made, not that the window is gone.
int CKuvApp::CloseMainWnd(int code)
{
    if (m_mainWnd == nullptr || GetGameWindow() == nullptr) return 0;
    if (code == 1) {
        GetGameWindow()->Close();
    } else {
        m_mainWnd->CloseAtOnce();
    }
    // The game has ended: no further script line may run and report the script's end as an
    // error. A close the player refused leaves the script running on.
    if (GetGameWindow()->IsDestroyed() && m_sptCtrl) m_sptCtrl->Stop();
    return 1;
}

namespace {

// Shared by SaveSysData and LoadSysData, so that both mean the same folder.
std::string SaveFolder(const org::CString& gameFolder)
{
    return org::ToStdString(gameFolder) + "\\Save";
}

}  // namespace

// Refuses to write until LoadSysData has settled the state of the file. Before that, the variables
// and read marks in memory may be blank, and writing them would wipe the player's progress.
bool CKuvApp::SaveSysData()
{
    if (!m_sptCtrl) return false;
    const std::string folder = SaveFolder(m_strings[STR_EXEC_DIR]);
    const std::string path = folder + "\\sys.sav";
    if (m_systemSave == SystemSaveState::kNotRead) {
        WriteErrLog("CKuvApp::SaveSysData(){ %s not read yet: not written }\n", path.c_str());
        return false;
    }
    if (m_systemSave == SystemSaveState::kUnreadable) {
        TellProgressNotSaved(path, "を読み込めなかったため");
        return false;
    }
    org::CArchiveMemory bytes;
    // The parts point to the live objects and copy nothing. LoadSysData lists the same parts, and
    // a change to one list must be made in the other.
    const SYSTEM_SAVE_PARTS parts{m_config.variant, this, &m_sptCtrl->GetVariables(), &m_sptCtrl->GetReadTracker(),
                                  &m_eventFlags};
    // The steps run in order and stop at the first failure. The data is built in memory before the
    // file is touched, so a failed build leaves the old file whole.
    if (!plat::MakeFolder(folder.c_str()) || !WriteSystemSave(bytes, parts) ||
        !plat::WriteFileAtomic(path.c_str(), bytes.GetBytes().data(), bytes.GetBytes().size())) {
        WriteErrLog("CKuvApp::SaveSysData(){ %s not written }\n", path.c_str());
        TellProgressNotSaved(path, "に書き込めないため");
        return false;
    }
    return true;
}

void CKuvApp::TellProgressNotSaved(const std::string& path, const char* reason)
{
    // Once per run: every change of a global variable tries again, and a box each time would
    // stop the game at every line.
    if (m_toldProgressNotSaved) return;
    // Set before the box opens, so that a save tried again while it is on screen does not open a
    // second one.
    m_toldProgressNotSaved = true;
    WriteErrLog("CKuvApp::SaveSysData(){ %s: progress is not saved }\n", path.c_str());
    MessageBox(TextNamingFile(std::string("「%s」") + reason + "、進行状況を保存できません。", path.c_str()).c_str(),
               plat::MB_OK_ONLY);
}

// False has two meanings that m_systemSave tells apart: with no file, writing is allowed from now
// on; with an unreadable file, it stays blocked for as long as that state lasts.
bool CKuvApp::LoadSysData()
{
    if (!m_sptCtrl) return false;
    const std::string path = SaveFolder(m_strings[STR_EXEC_DIR]) + "\\sys.sav";
    if (!plat::FileExists(path.c_str())) {
        m_systemSave = SystemSaveState::kRead;   // nothing to keep: the first write makes it
        return false;
    }
    org::CFile file;
    std::string bytes;
    if (file.Open(path.c_str(), org::kOpenRead)) {
        bytes.resize(file.GetSize());
        // A short read is treated like a failed open: the bytes are cleared, and an empty buffer
        // counts as unreadable below. A file of length 0 ends the same way.
        if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) bytes.clear();
    }
    const SYSTEM_SAVE_PARTS parts{m_config.variant, this, &m_sptCtrl->GetVariables(), &m_sptCtrl->GetReadTracker(),
                                  &m_eventFlags};
    const bool read = !bytes.empty() && ReadSystemSave(bytes.data(), static_cast<uint32_t>(bytes.size()), parts);
    m_systemSave = read ? SystemSaveState::kRead : SystemSaveState::kUnreadable;
    if (!read) WriteErrLog("CKuvApp::LoadSysData(){ %s unreadable: it is kept as it is }\n", path.c_str());
    return read;
}

// Takes a flag index from 0 to 3, not a command or menu position; anything outside that range
// counts as disabled.
bool CKuvApp::IsMenuEnabled(int item) const
{
    return item >= 0 && item < 4 && m_menuEnabled[static_cast<size_t>(item)] != 0;
}

}  // namespace kuv
