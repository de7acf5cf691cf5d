/*
 * Carries one start of the setup program from its command line to a StartResult. Start fixes the
 * base folder, loads the setup ini and then the file list it names, takes the instance lock, and
 * either relaunches a private copy from the temporary folder or runs the menu or the uninstall
 * through the shell. Settings, file list and types are members that the later steps share. The
 * registry key is built while the ini is loaded, so questions about an existing installation have
 * an answer only after that.
 */
#include "installer/core/InstallerApp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/File.h"
#include "foundation/IniFile.h"
#include "foundation/PathSplit.h"
#include "foundation/Registry.h"
#include "installer/core/AppUninstallHost.h"
#include "installer/core/BuildSettings.h"
#include "installer/core/EarlierFiles.h"
#include "installer/core/FileInfoIni.h"
#include "installer/core/PathOps.h"
#include "installer/core/Shortcut.h"
#include "installer/core/TempCopy.h"
#include "installer/core/UnfinishedInstall.h"
#include "installer/core/UninstallSteps.h"
#include "platform/ConfinedFolder.h"
#include "platform/DesktopEntry.h"
#include "platform/FileCopy.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace inst {

// Value names under the game's registry key. ReadInstallPath reads INST_DIR when its argument
// which is 0 and MAKE_DIR when it is 1.
const char kValueInstDir[] = "INST_DIR";
const char kValueSrcDir[] = "SRC_DIR";
const char kValueMakeDir[] = "MAKE_DIR";
const char kValueInstType[] = "INST_TYPE";

namespace {

const char kSetupIniMissingText[] = "INIファイルが見つかりませんでした。";
const char kSetupIniBadText[] = "INIファイルの設定が正しくありません。";
const char kFileListBadText[] = "ファイル情報の内容が正しくありません。";
const char kRelaunchFailedText[] = "インストーラの実行に失敗しました。";
const char kNotInstalledText[] = "インストールされていません。";
const char kCloseManualText[] = "マニュアルが起動している場合終了させて下さい。";
const char kGameRunningText[] = "ゲームが起動中です。\nゲームを終了してからインストーラを実行して下さい。";
const char kStartFromDvdText[] = "ＤＶＤ－ＲＯＭドライブ上のインストーラを起動してください。";
const char kStartFromCdText[] = "ＣＤ－ＲＯＭドライブ上のインストーラを起動してください。";

// The relaunch's companion files, relative to the program's folder; the library lands directly
// in the temporary folder.
const char* const kCompanionIni = "Installer.ini";
const char* const kCompanionCover = "Cover.png";

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name, and a folder that ends with a separator gets no second
    // one: "\" and "a.ini" give "\a.ini", "\Games" and "a.ini" give "\Games\a.ini".
    if (folder.empty() || org::EndsWithBackslash(folder.c_str(), folder.size())) return folder + name;
    return folder + "\\" + name;
}

// A command-line argument as a logical name: host paths ("/...") through the file-name
// conversion, other text from UTF-8 to CP932 (kept as it is when it has no CP932 form).
std::string ArgumentToLogical(const std::string& argument)
{
    std::string logical;
    // A host path that cannot be converted falls through to the plain text conversion below.
    if (!argument.empty() && argument[0] == '/' && plat::ToLogicalPath(argument, logical)) return logical;
    if (plat::Utf8ToCp932(argument, logical)) return logical;
    return argument;
}

// ASCII letters upper-cased, double-byte characters left as they are.
std::string UpperCase(const std::string& text)
{
    std::string upper = text;
    for (size_t i = 0; i < upper.size();) {
        // The second byte of a CP932 character can have the value of an ASCII letter, 0x61 for
        // example. Stepping by whole characters keeps such a byte from being changed into a
        // different character.
        const size_t size = plat::CharSize(upper.c_str(), i, upper.size());
        if (size == 1 && upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
        i += size;
    }
    return upper;
}

std::string InstallerCaption(const org::CString& title)
{
    // Start also uses this text as the name of the setup program's instance lock, so two copies
    // notice each other only while both build it alike.
    return "『" + org::ToStdString(title) + "』インストーラ";
}

}  // namespace

CInstallerApp::CInstallerApp(IInstallerShell& shell, org::IRegistry& registry)
    : m_shell(shell), m_registry(registry)
{
    std::string file;
    if (plat::GetProgramFile(file)) {
        const org::PathParts parts = org::SplitPath(file.c_str());
        // Kept without a trailing separator, so a program in the root folder has an empty
        // m_programFolder. JoinPath would then give a bare name; RelaunchFromTemp turns the empty
        // folder back into "\".
        m_programFolder = parts.drive + parts.dir;
        org::RemoveTrailingBackslash(m_programFolder);
        m_programFile = parts.fname + parts.ext;
    }
    // Settings the ini does not supply, such as the link names when their section is absent,
    // therefore read as empty text.
    for (org::CString& setting : m_settings) setting.SetString("");
}

CInstallerApp::~CInstallerApp() = default;

void CInstallerApp::SetProgramPath(const char* folder, const char* fileName)
{
    // Null counts as empty text for both parts, and the folder is stored without its trailing
    // separator, as in the constructor.
    m_programFolder = folder == nullptr ? "" : folder;
    org::RemoveTrailingBackslash(m_programFolder);
    m_programFile = fileName == nullptr ? "" : fileName;
}

bool CInstallerApp::InitInstance(const std::vector<std::string>& arguments)
{
    Start(arguments);
    // The result is false whatever happened; a caller that needs the outcome has to use Start.
    return false;
}

StartResult CInstallerApp::Start(const std::vector<std::string>& arguments)
{
    // The base folder has three sources, each overriding the one before: the program's folder, the
    // current folder if IsCurrentDirBase says so, and the second argument. RelaunchFromTemp passes
    // that argument, so a copy running in the temporary folder still reads the ini files from
    // where the first program found them.
    std::string base = m_programFolder;
    if (IsCurrentDirBase()) plat::GetCurrentFolder(base);
    if (arguments.size() >= 2) base = ArgumentToLogical(arguments[1]);
    org::RemoveTrailingBackslash(base);
    m_settings[SET_BASE_DIR].SetString(base.c_str());

    StartResult failure = StartResult::kNoSetupIni;
    // The order matters: the setup ini supplies the FILE_INFO name that LoadFileInfo opens and the
    // registry key that the checks below look up.
    if (!LoadSetupIni(failure)) return failure;
    if (!LoadFileInfo()) return StartResult::kBadFileList;

    const std::string title = org::ToStdString(m_settings[SET_TITLE]);
    // Only a start without arguments is turned away here, so a relaunched copy may have the
    // install folder as its base. Media type 1 shows the DVD text and 0 the CD text; with other
    // types the start ends without a box.
    if (arguments.empty() && IsStartedFromInstallFolder()) {
        const char* text = GetMediaType() == 1 ? kStartFromDvdText : GetMediaType() == 0 ? kStartFromCdText : nullptr;
        if (text != nullptr) m_shell.MessageBox(text, title.c_str(), plat::MB_OK_ONLY);
        return StartResult::kStartedFromInstall;
    }

    const std::string caption = InstallerCaption(m_settings[SET_TITLE]);
    m_lock = m_shell.CreateInstanceLock(caption);
    if (m_lock && m_lock->Acquire() == plat::IInstanceLock::AcquireResult::kAlreadyRunning) {
        // The running copy is brought forward through the lock object, so the object is dropped
        // only afterwards.
        m_lock->ActivateRunning();
        m_lock.reset();
        return StartResult::kAlreadyRunning;
    }
    // A lock that could not be taken tells nothing about other starts; the setup goes on.

    if (IsGameRunning()) {
        m_shell.MessageBox(kGameRunningText, caption.c_str(), plat::MB_OK_ONLY);
        BringWindowToFront(m_shell, title.c_str());
        return StartResult::kGameRunning;
    }
    // The copy that runs the menu or the uninstall, while it holds the setup program's lock (no
    // other copy of it installs this game), settles what a killed run left; a start that only
    // relaunches leaves that to its copy.
    const StartMode mode = DecideStartMode(arguments);
    // A start whose lock could not be taken still goes on, but it skips the recovery below:
    // without the lock, another copy might be in the middle of installing this game.
    const bool lockHeld = m_lock && m_lock->IsHeld();
    if ((mode == StartMode::kMainMenu || mode == StartMode::kUninstall) && lockHeld) {
        SettleEarlierRunOfInstallation();
        RollBackUnfinishedInstallation();
        // The private copies of runs that were killed stay in the temporary folder until a start
        // takes them away; one whose program still runs (this one's own) stays.
        CleanUpAbandonedTempCopies();
    }

    switch (mode) {
    case StartMode::kRelaunchChecked:
    case StartMode::kRelaunch:
        return RelaunchFromTemp(kModeMenu) ? StartResult::kRelaunched : StartResult::kRelaunchFailed;
    case StartMode::kRelaunchUninstall:
        // Leaving the switch leads to the "not installed" box at the end; the two uninstall modes
        // are the only ones that get there.
        if (!IsInstalled()) break;
        return RelaunchFromTemp(kModeUninstall) ? StartResult::kRelaunched : StartResult::kRelaunchFailed;
    case StartMode::kUninstall:
        if (!IsInstalled()) break;
        RunUninstall(m_files);
        return StartResult::kUninstallRun;
    case StartMode::kMainMenu:
        // The source folder comes from the same argument as the base folder, but keeps a trailing
        // separator if the argument has one.
        m_settings[SET_SOURCE_DIR].SetString(ArgumentToLogical(arguments[1]).c_str());
        m_shell.RunMainMenu(*this);
        return StartResult::kMainMenuRun;
    }
    m_shell.MessageBox(kNotInstalledText, nullptr, plat::MB_ICON_WARNING);
    return StartResult::kNotInstalled;
}

void CInstallerApp::ShowSetupValueError(const char* key)
{
    const std::string text = std::string(kSetupIniBadText) + "（[SYSTEM] " + key + "）";
    m_shell.MessageBox(text.c_str(), "ERROR", MB_ICON_ERROR);
}

bool CInstallerApp::LoadSetupIni(StartResult& failure)
{
    // The setup ini is named after the program: "Setup.exe" looks for "Setup.ini".
    org::PathParts program = org::SplitPath(m_programFile.c_str());
    std::string path = JoinPath(org::ToStdString(m_settings[SET_BASE_DIR]), program.fname + ".ini");
    // When the current folder is the base, the program's own folder is tried second. SET_BASE_DIR
    // does not change with it, so LoadFileInfo still looks for the file list in the base folder.
    if (!plat::FileExists(path.c_str()) && IsCurrentDirBase()) {
        path = JoinPath(m_programFolder, program.fname + ".ini");
    }
    if (!plat::FileExists(path.c_str())) {
        m_shell.MessageBox(kSetupIniMissingText, "ERROR", MB_ICON_ERROR);
        // With the current folder as base, the second box tells where it was looked for last.
        if (IsCurrentDirBase()) m_shell.MessageBox(path.c_str(), "ERROR", MB_ICON_ERROR);
        failure = StartResult::kNoSetupIni;
        return false;
    }

    const org::CIniFile ini(path.c_str(), org::kOpenRead);
    const struct {
        int index;
        const char* key;
    } kSystemKeys[] = {
        {SET_TITLE, "TITLE"}, {SET_CODE_NAME, "NAME"}, {SET_COMPANY, "COMPANY"}, {SET_BRAND, "BRAND"},
        {SET_HELP, "HELP"},   {SET_EXEC, "EXEC"},      {SET_FILE_INFO, "FILE_INFO"},
    };
    for (const auto& entry : kSystemKeys) {
        const org::CString value = ini.GetString("SYSTEM", entry.key);
        // A missing key is stored as empty text, so the settings never become null here.
        m_settings[entry.index].SetString(value.IsNull() ? "" : value.GetBuf());
    }
    // These name folders, files and registry keys. The names are taken exactly as the uninstall
    // takes them, so no game installs that could not be uninstalled; the game program is a path
    // below the install folder.
    const struct {
        int index;
        const char* key;
    } kCheckedKeys[] = {{SET_TITLE, "TITLE"}, {SET_CODE_NAME, "NAME"}, {SET_BRAND, "BRAND"}, {SET_EXEC, "EXEC"}};
    for (const auto& entry : kCheckedKeys) {
        const std::string value = org::ToStdString(m_settings[entry.index]);
        // EXEC may contain folders, so it is tested as a relative path; the other three must each
        // be usable as a single name. The first value refused ends the load. FILE_INFO gets its
        // own test in LoadFileInfo.
        if (entry.index == SET_EXEC ? IsSafeRelativePath(value.c_str()) : IsUsableTargetName(value)) continue;
        ShowSetupValueError(entry.key);
        failure = StartResult::kBadSetupIni;
        return false;
    }

    // BRAND "Brand" and NAME "Title" give "Software\Brand\Title". Both become levels of the key,
    // which is why they are checked first. ReadRegString builds its key in the same form, so the
    // two have to change together.
    const std::string key = "Software\\" + org::ToStdString(m_settings[SET_BRAND]) + "\\" +
                            org::ToStdString(m_settings[SET_CODE_NAME]);
    m_settings[SET_REG_KEY].SetString(key.c_str());

    const struct {
        const char* section;
        int nameIndex;
        int titleIndex;
    } kLinks[] = {{"LINK_EXE", SET_LINK_EXE, SET_LINK_EXE_TITLE}, {"LINK_HELP", SET_LINK_HELP, SET_LINK_HELP_TITLE}};
    for (const auto& link : kLinks) {
        const org::CIniFileSection* section = ini.FindSection(link.section);
        // Only the first entry of each link section counts: "game.exe=Play" under LINK_EXE gives
        // the link name "game.exe" and the title "Play". A missing or empty section is no error.
        const org::CIniFileKey* first = section == nullptr ? nullptr : section->GetKey(0);
        if (first == nullptr) continue;
        m_settings[link.nameIndex].SetString(org::ToStdString(first->GetName()).c_str());
        m_settings[link.titleIndex].SetString(org::ToStdString(first->GetValue()).c_str());
    }
    return true;
}

bool CInstallerApp::LoadFileInfo()
{
    const std::string fileInfo = org::ToStdString(m_settings[SET_FILE_INFO]);
    // Preset so that a refused path is reported under this key; ReadFileInfo receives the same
    // string for its own errors.
    std::string error = "FILE_INFO";
    bool ok = IsSafeRelativePath(fileInfo.c_str());
    if (ok) {
        const std::string path = JoinPath(org::ToStdString(m_settings[SET_BASE_DIR]), fileInfo);
        const org::CIniFile ini(path.c_str(), org::kOpenRead);
        ok = ReadFileInfo(ini, m_files, m_types, error);
    }
    if (!ok) {
        const std::string text = std::string(kFileListBadText) + "（" + error + "）";
        m_shell.MessageBox(text.c_str(), "ERROR", MB_ICON_ERROR);
        return false;
    }
    // The file-information ini always travels to the install folder: uninstalling reads it there.
    m_files.SetAt(m_files.GetSize(), fileInfo.c_str(), 0, "", -1, -1, 0, true);
    return true;
}

bool CInstallerApp::IsStartedFromInstallFolder() const
{
    org::CString installed;
    // Without an installation or a recorded INST_DIR the start cannot be from the install folder.
    if (!GetInstallPath(installed, 0)) return false;
    // Both sides are upper-cased and lose their trailing separator, so "\Games\Title\" and
    // "\GAMES\title" compare equal. Links are not resolved; this is a comparison of names only.
    std::string installFolder = UpperCase(org::ToStdString(installed));
    std::string base = UpperCase(org::ToStdString(m_settings[SET_BASE_DIR]));
    org::RemoveTrailingBackslash(installFolder);
    org::RemoveTrailingBackslash(base);
    return installFolder == base;
}

void CInstallerApp::SettleEarlierRunOfInstallation() const
{
    org::CString installed;
    // The install folder comes from the registry value INST_DIR; if that cannot be read, nothing
    // is settled.
    if (GetInstallPath(installed, 0)) SettleEarlierRun(org::ToStdString(installed), ListedPaths(m_files));
}

void CInstallerApp::RollBackUnfinishedInstallation()
{
    if (IsInstallUnfinished()) {
        // The rollback is an uninstall run with deleteSave and finalMessage both false. The
        // warning about an open manual can still appear, because RunUninstallProgress gives it
        // first.
        RunUninstallProgress(m_files, false, false);
        return;
    }
    // A kill between the key's "finished" and the folder's mark leaves a mark that no longer
    // speaks for anything.
    org::CString installed;
    plat::CConfinedFolder folder;
    // Reached only when the registry does not call the install unfinished, so the mark in the
    // folder can go without losing information.
    if (GetInstallPath(installed, 0) && OpenInstallFolder(org::ToStdString(installed), folder)) {
        RemoveUnfinishedMark(folder);
    }
}

bool CInstallerApp::GetSetting(int index, char* buffer, int size) const
{
    if (index < 0 || index >= SETTING_COUNT) return false;
    return CopyToBuffer(buffer, size, org::ToStdString(m_settings[index]));
}

const org::CString& CInstallerApp::Setting(int index) const
{
    // An index out of range gets this shared empty string, so the returned reference stays valid
    // and callers need no null test.
    static const org::CString kNone("");
    return index < 0 || index >= SETTING_COUNT ? kNone : m_settings[index];
}

bool CInstallerApp::IsInstalled() const
{
    const std::string key = org::ToStdString(m_settings[SET_REG_KEY]);
    // The key setting is empty until LoadSetupIni has built it, and until then the answer is no.
    return !key.empty() && m_registry.KeyExists(org::RegHive::kCurrentUser, key.c_str());
}

bool CInstallerApp::IsInstallUnfinished() const
{
    return IsInstalled() && IsMarkedUnfinished(m_registry, org::ToStdString(m_settings[SET_REG_KEY]));
}

bool CInstallerApp::ReadInstallPath(char* buffer, int size, int which) const
{
    if (which != 0 && which != 1) return false;
    if (!IsInstalled()) return false;
    org::CString value;
    const char* name = which == 0 ? kValueInstDir : kValueMakeDir;
    const std::string key = org::ToStdString(m_settings[SET_REG_KEY]);
    // The key can exist without this value, for instance when only one of the two folders was
    // recorded; that counts as a failure too.
    if (!m_registry.QueryValue(org::RegHive::kCurrentUser, key.c_str(), name, value)) {
        return false;
    }
    return CopyToBuffer(buffer, size, org::ToStdString(value));
}

bool CInstallerApp::GetInstallPath(org::CString& path, int which) const
{
    char buffer[260];
    // The caller's path is assigned only after a successful read, so it keeps its old value on
    // failure.
    return ReadInstallPath(buffer, sizeof(buffer), which) && path.SetString(buffer);
}

void CInstallerApp::DeleteShortcuts(const char* folder) const
{
    if (folder == nullptr) return;
    const std::string title = org::ToStdString(m_settings[SET_TITLE]);
    const std::string labels[] = {org::ToStdString(m_settings[SET_LINK_EXE_TITLE]),
                                  org::ToStdString(m_settings[SET_LINK_HELP_TITLE]), kUninstallShortcutLabel};
    std::vector<std::string> shownNames;
    for (const std::string& label : labels) {
        const std::string name = org::ToStdString(ShortcutFileName(title.c_str(), label.c_str()));
        // The result is not looked at: a shortcut that was never made must not keep the remaining
        // ones from being removed.
        plat::RemoveFile(JoinPath(folder, name).c_str());
        shownNames.push_back(org::SplitPath(name.c_str()).fname);
    }
    // A shortcut whose write a kill cut short waits under a temporary name: one of this game's
    // goes too, while those of other programs writing there stay.
    std::string logicalFolder = folder;
    org::RemoveTrailingBackslash(logicalFolder);
    // The callback gets the bytes of a leftover temporary file and answers whether it is this
    // game's, by comparing the entry's name with the shortcut names collected above, which carry
    // no extension.
    plat::RemoveStaleAtomicTemps(logicalFolder.c_str(), [&](const std::string& bytes) {
        for (const std::string& shown : shownNames) {
            if (plat::IsDesktopEntryNamed(bytes, shown)) return true;
        }
        return false;
    });
}

bool CInstallerApp::IsGameRunning() const
{
    // The game is looked up under its bare title, while the setup program's lock uses the longer
    // caption, so the installer does not mistake itself for the game.
    return IsMutexPresent(m_shell, org::ToStdString(m_settings[SET_TITLE]).c_str());
}

bool CInstallerApp::CopyCompanions(const std::string& folder, int mode, std::vector<std::string>& names)
{
    // Has to find the same folder as RelaunchFromTemp, which passes its own result on to the copy
    // as the base folder.
    std::string base = m_programFolder;
    if (IsCurrentDirBase()) plat::GetCurrentFolder(base);
    // The decoder library is "System\Graphic.dll" on a disc made for both systems, else the
    // shared object itself.
    std::string library = "System\\Graphic.dll";
    if (!plat::FileExists(JoinPath(base, library).c_str())) library = "System\\Graphic.so";

    struct Companion {
        std::string relative;
        bool executable;
        bool forMenuOnly;
    };
    // The program must stay last, because RelaunchFromTemp starts names.back(). Menu-only entries
    // are the cover and the library.
    const Companion all[] = {{kCompanionIni, false, false},
                             {kCompanionCover, false, true},
                             {library, true, true},
                             {m_programFile, true, false}};
    std::vector<Companion> companions;
    for (const Companion& companion : all) {
        // An uninstall does without a cover or library that is not there. The ini and the program
        // stay listed even when absent, so that copying them fails and stops the relaunch.
        if (mode == kModeUninstall && companion.forMenuOnly && !plat::FileExists(JoinPath(base, companion.relative).c_str())) {
            continue;
        }
        companions.push_back(companion);
    }
    names.clear();
    for (const Companion& companion : companions) {
        // Only the file name is kept: "System\Graphic.so" is copied to "Graphic.so". The entries
        // of names and companions match by index, which the copy loop relies on.
        names.push_back(org::ToStdString(GetFileNamePartString(companion.relative.c_str())));
    }
    // The marker lists all names before the first file is copied, so a copy that is cut short
    // leaves a folder whose marker already covers whatever is in it.
    if (!WriteTempCopyMarker(folder.c_str(), names)) return false;
    for (size_t i = 0; i < names.size(); ++i) {
        const Companion& companion = companions[i];
        // An empty name, as when the program's file name is unknown, counts as a failure;
        // otherwise the target would be the folder itself.
        if (names[i].empty() || !plat::CopyFileWithMode(JoinPath(base, companion.relative).c_str(),
                                                        JoinPath(folder, names[i]).c_str(), companion.executable)) {
            return false;
        }
    }
    return true;
}

bool CInstallerApp::RelaunchFromTemp(int mode)
{
    std::string base = m_programFolder;
    if (IsCurrentDirBase()) plat::GetCurrentFolder(base);
    std::string folder;
    std::vector<std::string> names;
    std::string hostBase;
    bool ok = plat::MakePrivateTempFolder(kTempCopyFolderPrefix, folder);
    if (ok) {
        m_relaunchFolder = folder;
        // An empty base stands for the root, whose only separator was stripped, and is resolved as
        // "\".
        ok = CopyCompanions(folder, mode, names) && plat::ResolvePath(base.empty() ? "\\" : base.c_str(), hostBase);
    }
    if (ok) {
        // The copy takes the setup program's lock as its own.
        if (m_lock) m_lock->Release();
        // The copy receives the mode first and the base folder second, as a host path that
        // ArgumentToLogical converts back. It runs with the temporary folder as its working
        // folder.
        ok = plat::StartDetachedProcess(JoinPath(folder, names.back()).c_str(),
                                        {std::to_string(mode), hostBase}, folder.c_str());
    }
    if (!ok) {
        // The folder name is empty if no folder could be made; otherwise whatever was copied is
        // cleared away before the box appears. A lock released above is not taken again.
        if (!folder.empty()) CleanUpTempCopy(folder.c_str());
        m_shell.MessageBox(kRelaunchFailedText, nullptr, MB_ICON_ERROR);
    }
    return ok;
}

void CInstallerApp::RunUninstall(const CFileList& files) { m_shell.RunUninstall(*this, files); }

bool CInstallerApp::RunUninstallProgress(const CFileList& files, bool deleteSave, bool finalMessage)
{
    // The warning does not stop anything: the uninstall goes ahead whatever the user does about
    // the manual.
    WarnIfManualOpen();
    return m_shell.RunUninstallProgress(*this, files, deleteSave, finalMessage);
}

void CInstallerApp::WarnIfManualOpen() const
{
    // A top-level window bearing the game's title is taken for the open manual.
    if (!m_shell.HasTopLevelWindow(org::ToStdString(m_settings[SET_TITLE]).c_str())) return;
    m_shell.MessageBox(kCloseManualText, "警告", plat::MB_ICON_INFO | MB_NO_OWNER);
}

bool BringWindowToFront(IInstallerShell& shell, const char* caption)
{
    if (caption == nullptr) return true;
    // The lock object is created but not acquired; it serves only to reach the window of the
    // program that holds the name. The result is true even if there is none.
    std::unique_ptr<plat::IInstanceLock> lock = shell.CreateInstanceLock(caption);
    if (lock) lock->ActivateRunning();
    return true;
}

bool IsMutexPresent(IInstallerShell& shell, const char* name)
{
    if (name == nullptr) return false;
    // Asks without acquiring, so the check does not claim the name, and the object is gone on
    // return. If no lock object can be made, the program counts as not running.
    std::unique_ptr<plat::IInstanceLock> lock = shell.CreateInstanceLock(name);
    return lock && lock->IsRunning();
}

bool FormatErrorText(org::CString& text)
{
    // Read before anything else, since later calls may overwrite errno. Callers must therefore ask
    // right after the call that failed.
    const int error = errno;
    if (error == 0) return false;
    char buffer[256];
    // This form of strerror_r returns the message and may leave the buffer unused, so only the
    // returned pointer is read.
    const char* message = strerror_r(error, buffer, sizeof(buffer));
    std::string cp932;
    // With no message, or one that has no CP932 form, the caller's text stays as it was.
    if (message == nullptr || message[0] == '\0' || !plat::Utf8ToCp932(message, cp932)) return false;
    return text.SetString(cp932.c_str());
}

bool ReadRegString(const org::IRegistry& registry, const char* value, const char* brand,
                   const char* codeName, char* buffer, int size)
{
    // A size below 1 is refused because not even the terminating zero would fit.
    if (value == nullptr || brand == nullptr || codeName == nullptr || buffer == nullptr || size < 1) return false;
    const std::string key = std::string("Software\\") + brand + "\\" + codeName;
    org::CString text;
    if (!registry.QueryValue(org::RegHive::kCurrentUser, key.c_str(), value, text)) return false;
    return CopyToBuffer(buffer, size, org::ToStdString(text));
}

}  // namespace inst
