/*
 * Carries an install from the player's choices to a registered game, and starts the game once it
 * is there. Run keeps a strict order: choices, registry values with the unfinished mark, copy,
 * removal of the mark, shortcuts, uninstall entry, report. A failure up to the removal of the mark
 * ends the run or rolls it back, while a later one only changes the outcome and the messages. The
 * destination chosen in the dialogs is what the steps share. The destination checks and the
 * builders of copy, rollback and uninstall settings are free functions that need no run.
 */
#include "installer/core/InstallFlow.h"

#include "foundation/InstallType.h"
#include "foundation/PathUtil.h"
#include "foundation/Registry.h"
#include "installer/core/BuildSettings.h"
#include "installer/core/Directories.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallPath.h"
#include "installer/core/InstallRecord.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/PathOps.h"
#include "installer/core/PlayerPath.h"
#include "installer/core/Shortcut.h"
#include "installer/core/TypeList.h"
#include "installer/core/UnfinishedInstall.h"
#include "installer/core/UninstallSteps.h"
#include "platform/ConfinedFolder.h"
#include "platform/GameWindow.h"
#include "platform/Sjis.h"

namespace inst {

const char kUninstallListKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kValueDisplayName[] = "DisplayName";
const char kValueUninstallString[] = "UninstallString";

const char kGameRunningText[] = "ゲームが起動しています。\nゲームを終了させて下さい。";
const char kRegistryFailedText[] =
    "インストール情報を書き込めませんでした。\nファイルはコピーされていません。";
const char kGameStartFailedText[] =
    "ゲームの実行に失敗しました。\nアンインストールした後、インストールし直して下さい。";

IInstallFlowUi::~IInstallFlowUi() = default;

namespace {

// DestinationRefusal keeps only the pointer to its caption, so the text has to outlive the check,
// as this constant does.
const char kWarningCaption[] = "警告";

// Returns a copy, so the pointer from Str(x).c_str() lasts only to the end of the full expression.
// Longer use needs a named string, like keyPath in WriteRegistry.
std::string Str(const org::CString& text) { return org::ToStdString(text); }

std::string WithBackslash(std::string folder)
{
    AddBackslash(folder);
    return folder;
}

std::string WithoutBackslash(const std::string& folder)
{
    org::CString text(folder.c_str());
    RemoveTrailingBackslash(text);
    return Str(text);
}

// Text of a destination refusal by the path check's result.
const char* PathRefusalText(int result)
{
    switch (result) {
    case kPathTooLong: return "インストール先の名前が長すぎます。";
    case kPathBadCharacter: return "フォルダ名の指定で使用できない文字（/,;*?\"<>|:）が含まれています。";
    case kPathDriveUnknown: return "指定のドライブの種類が判別できません。";
    case kPathNoRoot: return "指定のルートディレクトリが見つかりません。";
    // The media type only picks the wording here; a value other than 0 or 1 gets the general text.
    case kPathOpticalDisc:
        if (GetMediaType() == 1) return "ＤＶＤ－ＲＯＭドライブにはインストールできません。";
        if (GetMediaType() == 0) return "ＣＤ－ＲＯＭドライブにはインストールできません。";
        return "フォルダの指定が間違っています。";
    default: return "フォルダの指定が間違っています。";
    }
}

}  // namespace

std::string DefaultDestination(const CInstallerApp& app)
{
    std::string home;
    // Without a home folder the result is empty, and Run then opens the dialogs with an empty
    // destination.
    if (!GetHomeFolder(home)) return std::string();
    return WithBackslash(home) + "Games\\" + Str(app.Setting(SET_BRAND)) + "\\" + Str(app.Setting(SET_TITLE));
}

std::string FindFirstMissingFolder(const char* destination)
{
    if (destination == nullptr) return std::string();
    // The closing backslash makes the last folder end in a separator too, so the loop tests the
    // destination itself and not just its parents.
    const std::string path = WithBackslash(destination);
    // The root itself always exists: the search starts after the leading separator.
    for (size_t i = 1; i < path.size(); i += plat::CharSize(path.c_str(), i, path.size())) {
        if (path[i] != '\\') continue;
        const std::string prefix = path.substr(0, i);
        if (!DirectoryExists(prefix.c_str())) return prefix;
    }
    return std::string();
}

bool CheckInstallDestination(const char* destination, const char* sourceFolder, const CFileList& files,
                             DestinationRefusal& refusal)
{
    // A reused object must not carry the text of an earlier refusal. The reset also leaves the
    // caption null, which the first test below relies on to show the application's name.
    refusal = DestinationRefusal();
    const std::string chosen = destination == nullptr ? std::string() : destination;
    if (!chosen.empty() && sourceFolder != nullptr && WithBackslash(chosen) == WithBackslash(sourceFolder)) {
        refusal.text = "インストール元と同じフォルダにはインストールできません。";
        refusal.type = plat::MB_OK_ONLY;
        return false;
    }
    // The longest file below the folder must still be a valid path.
    if (chosen.size() + 1 + static_cast<size_t>(LongestCopiedPath(files)) + 1 > static_cast<size_t>(kMaxInstallPath)) {
        // The sum allows for one separator and one further character: a destination of 40 and a
        // longest path of 30 need 72 within kMaxInstallPath.
        refusal.text = "インストール先の名前が長すぎます。";
        refusal.caption = kWarningCaption;
        refusal.type = plat::MB_ICON_WARNING;
        return false;
    }
    const int result = ValidateInstallPath(chosen.c_str());
    if (result != kPathValid) {
        refusal.text = PathRefusalText(result);
        refusal.caption = kWarningCaption;
        refusal.type = plat::MB_ICON_WARNING;
        return false;
    }
    // The whole list is counted, whatever the copy flags say. SumFileSizes stops at the largest
    // value, so an overflowing total stays huge instead of wrapping to a small one that would seem
    // to fit.
    if (GetFreeDiskSpace(chosen.c_str()) < SumFileSizes(files)) {
        refusal.text = "ドライブの空き容量が足りません。";
        refusal.caption = kWarningCaption;
        refusal.type = plat::MB_ICON_WARNING;
        return false;
    }
    return true;
}

bool CheckTypedDestination(const std::string& typedUtf8, const char* sourceFolder, const CFileList& files,
                           std::string& logical, DestinationRefusal& refusal)
{
    // The remaining tests work on the logical name, so text that cannot be converted is refused
    // before them, with the wording for a bad character.
    if (!FromPlayerPath(typedUtf8, logical)) {
        refusal = DestinationRefusal();
        refusal.text = PathRefusalText(kPathBadCharacter);
        refusal.caption = kWarningCaption;
        refusal.type = plat::MB_ICON_WARNING;
        return false;
    }
    return CheckInstallDestination(logical.c_str(), sourceFolder, files, refusal);
}

CopySettings MakeCopySettings(const CInstallerApp& app)
{
    CopySettings settings;
    settings.sourceFolder = Str(app.Setting(SET_BASE_DIR));
    settings.title = Str(app.Setting(SET_TITLE));
    org::CString name;
    settings.appName = GetModuleBaseNameString(name) ? Str(name) : std::string("Installer");
    settings.mediaType = GetMediaType();
    for (int index : {SET_EXEC, SET_LINK_EXE}) {
        if (!Str(app.Setting(index)).empty()) settings.programs.push_back(Str(app.Setting(index)));
    }
    // The running program's file name belongs here because the uninstall shortcut and the
    // uninstall entry both start the file of that name in the install folder.
    if (GetModuleFileNameString(name)) settings.programs.push_back(Str(name));
    settings.markUnfinished = true;
    return settings;
}

UninstallTarget MakeUninstallTarget(const CInstallerApp& app)
{
    UninstallTarget target;
    target.title = Str(app.Setting(SET_TITLE));
    target.codeName = Str(app.Setting(SET_CODE_NAME));
    target.brand = Str(app.Setting(SET_BRAND));
    target.fileInfo = Str(app.Setting(SET_FILE_INFO));
    return target;
}

CreatedByRun MakeCreatedByRun(const CInstallRecord& record, const std::string& installFolder)
{
    CreatedByRun created;
    created.installFolder = installFolder;
    created.folders = record.Folders();
    // A replaced file is the earlier one again once the copy has ended unfinished: it stays.
    for (const CInstallRecord::File& file : record.Files()) {
        if (!file.replaced) created.files.push_back(file.path);
    }
    return created;
}

CInstallFlow::CInstallFlow(CInstallerApp& app, IInstallFlowUi& ui) : m_app(app), m_ui(ui) {}

InstallOutcome CInstallFlow::Run()
{
    if (m_app.IsGameRunning()) {
        m_ui.MessageBox(kGameRunningText, nullptr, plat::MB_OK_ONLY);
        return InstallOutcome::kGameRunning;
    }
    // The run works on copies: the application's lists stay as read.
    CTypeList types = m_app.GetTypeList();
    CFileList files = m_app.GetFileList();
    InstallSettings settings;
    settings.destination = DefaultDestination(m_app).c_str();
    files.SetName(Str(settings.destination).c_str());

    if (!AskChoices(types, files, settings)) return InstallOutcome::kCancelled;
    // The dialogs may have changed the destination, so the name given to the list before them is
    // set again. From here on the folder stays fixed.
    files.SetName(Str(settings.destination).c_str());
    const std::string installFolder = Str(settings.destination);

    // The values are stored before the first file is copied, so a run broken off during the copy
    // leaves a marked key for the next start to find.
    if (!WriteRegistry(types, settings)) {
        m_ui.MessageBox(kRegistryFailedText, kWarningCaption, plat::MB_ICON_WARNING);
        return InstallOutcome::kRegistryFailed;
    }

    CInstallRecord record;
    // The rollback is built from record, so RunCopy has to fill it when the copy fails as well as
    // when it succeeds.
    const bool copied = m_ui.RunCopy(files, MakeCopySettings(m_app), record);
    // Until the key no longer says so, the next start takes the run for unfinished and rolls it
    // back: the install is finished only once that is stored.
    const bool finished = copied && MarkFinished(installFolder);
    if (!finished) {
        m_app.WarnIfManualOpen();
        m_ui.RunRollback(MakeCreatedByRun(record, installFolder), MakeUninstallTarget(m_app));
        // Here the copy succeeded but the mark could not be removed, so the registry text fits,
        // and after the rollback. A copy that did not finish gets no box from this method.
        if (copied) m_ui.MessageBox(kRegistryFailedText, kWarningCaption, plat::MB_ICON_WARNING);
        return InstallOutcome::kRolledBack;
    }

    // Nothing is rolled back from here on. The uninstall entry is tried even when the shortcuts
    // failed, and one flag collects both failures.
    bool stepsFailed = !CreateShortcuts(settings, installFolder);
    if (!WriteUninstallEntry(installFolder)) stepsFailed = true;
    ReportEnd(settings, files, stepsFailed);
    return stepsFailed ? InstallOutcome::kInstalledWithErrors : InstallOutcome::kInstalled;
}

bool CInstallFlow::AskChoices(CTypeList& types, CFileList& files, InstallSettings& settings)
{
    // Style 2 asks for types and folder first and shortcuts second; cancelling either dialog
    // cancels the run. In both branches the choice is applied to the run's copies before
    // returning, since WriteRegistry reads the selected flags of types and the copy works from the
    // marked files.
    if (GetInstallDialogStyle() == 2) {
        if (!m_ui.RunCustomInstallDlg(types, settings.destination)) return false;
        ApplyTypeSelection(types, files);
        return m_ui.RunShortcutDlg(settings.shortcuts);
    }
    if (!m_ui.RunInstallTypeDlg(settings, files)) return false;
    ApplySimpleChoice(settings.typeChoice, types, files);
    return true;
}

bool CInstallFlow::WriteRegistry(const CTypeList& types, const InstallSettings& settings)
{
    org::IRegistry& registry = m_app.Registry();
    const std::string keyPath = Str(m_app.Setting(SET_REG_KEY));
    const char* key = keyPath.c_str();
    // This must be asked before the first SetValue, which creates the key; afterwards a new key
    // could not be told from an old one.
    const bool existed = registry.KeyExists(org::RegHive::kCurrentUser, key);
    std::vector<bool> selected;
    for (int32_t i = 0; i < types.GetSize(); ++i) {
        const CTypeItem* type = types.GetAt(i);
        // An empty position adds false instead of being skipped, so entry N still stands for type
        // N: types 0 and 2 selected with 1 empty give true, false, true.
        selected.push_back(type != nullptr && type->selected);
    }
    // This has to be worked out before the copy makes the folders, or the one to remove later
    // could no longer be recognised.
    const std::string makeDir = FindFirstMissingFolder(Str(settings.destination).c_str());
    // The mark of an unfinished run comes first, and with it the key: no moment leaves a key that
    // passes for an installation before the copy has finished.
    const bool written =
        registry.SetValue(org::RegHive::kCurrentUser, key, kValueUnfinished, "1") &&
        registry.SetValue(org::RegHive::kCurrentUser, key, kValueInstDir, Str(settings.destination).c_str()) &&
        registry.SetValue(org::RegHive::kCurrentUser, key, kValueSrcDir, Str(m_app.Setting(SET_BASE_DIR)).c_str()) &&
        (makeDir.empty() || registry.SetValue(org::RegHive::kCurrentUser, key, kValueMakeDir, makeDir.c_str())) &&
        registry.SetValue(org::RegHive::kCurrentUser, key, kValueInstType,
                          org::FormatInstallTypes(selected).c_str());
    // A key with some values missing would count as an installation that cannot be used or
    // uninstalled: what this run wrote goes again.
    if (!written && !existed) registry.DeleteKey(org::RegHive::kCurrentUser, key);
    // After a failure, a key that was there before the run is kept, because deleting it could also
    // take values this run did not write.
    return written;
}

bool CInstallFlow::MarkFinished(const std::string& installFolder)
{
    const std::string keyPath = Str(m_app.Setting(SET_REG_KEY));
    // A failure returns before the folder's mark is touched, and Run then rolls back. The key
    // decides: once its mark is gone the run counts as finished, whatever happens to the folder's
    // mark.
    if (!m_app.Registry().DeleteValue(org::RegHive::kCurrentUser, keyPath.c_str(), kValueUnfinished)) return false;
    // Left behind by a kill, the folder's mark is harmless: the uninstall takes it with the game.
    plat::CConfinedFolder folder;
    if (OpenInstallFolder(installFolder, folder)) RemoveUnfinishedMark(folder);
    return true;
}

bool CInstallFlow::CreateShortcuts(const InstallSettings& settings, const std::string& installFolder)
{
    bool ok = true;
    const std::string brand = Str(m_app.Setting(SET_BRAND));
    const std::string title = Str(m_app.Setting(SET_TITLE));
    if (settings.AnyStartMenu()) {
        org::CString programs;
        const std::string folder = GetShellFolder("Programs", programs)
                                       ? WithBackslash(Str(programs)) + brand + "\\" + title + "\\"
                                       : std::string();
        // No Programs folder, a folder that cannot be made and a failed shortcut all count as
        // failures here, but the desktop is still tried afterwards.
        if (folder.empty() || !MakeDirectories(folder.c_str()) ||
            !CreateShortcutSet(folder, &settings.shortcuts[kStartMenuGame], installFolder)) {
            ok = false;
        }
    }
    // The desktop folder is not made: an account without one gets no desktop shortcuts, and
    // that is no failure.
    org::CString desktop;
    if (settings.AnyDesktop() && GetShellFolder("Desktop", desktop) && DirectoryExists(Str(desktop).c_str()) &&
        !CreateShortcutSet(WithBackslash(Str(desktop)), &settings.shortcuts[kDesktopGame], installFolder)) {
        ok = false;
    }
    return ok;
}

// The folder must end in a backslash, because link names are appended to it directly. flags must
// point at the first of three adjacent flags, which is why the callers pass the address of the
// game's flag in each group.
bool CInstallFlow::CreateShortcutSet(const std::string& folder, const uint8_t* flags, const std::string& installFolder)
{
    const std::string title = Str(m_app.Setting(SET_TITLE));
    const std::string base = WithBackslash(installFolder);
    bool ok = true;
    // The game, the manual, the uninstall: in this order, each when its flag is set (a game
    // without a manual in its setup ini has nothing to link to).
    if (flags[0] != 0 && !Str(m_app.Setting(SET_LINK_EXE)).empty()) {
        const std::string target = base + Str(m_app.Setting(SET_LINK_EXE));
        const std::string link = folder + Str(ShortcutFileName(title.c_str(), Str(m_app.Setting(SET_LINK_EXE_TITLE)).c_str()));
        // CreateShortcut stands to the left of && so that it runs even after an earlier shortcut
        // failed; with ok first, the call would be skipped.
        ok = CreateShortcut(link.c_str(), target.c_str(), nullptr, nullptr, 1, target.c_str(), 0) && ok;
    }
    if (flags[1] != 0 && !Str(m_app.Setting(SET_LINK_HELP)).empty()) {
        const std::string target = base + Str(m_app.Setting(SET_LINK_HELP));
        const std::string link = folder + Str(ShortcutFileName(title.c_str(), Str(m_app.Setting(SET_LINK_HELP_TITLE)).c_str()));
        ok = CreateShortcut(link.c_str(), target.c_str(), nullptr, nullptr, 1, target.c_str(), 0) && ok;
    }
    if (flags[2] != 0) {
        org::CString program;
        // Without the program's name there is no target to link to. Returning at once loses
        // nothing, as this is the last shortcut of the set.
        if (!GetModuleFileNameString(program)) return false;
        const std::string target = base + Str(program);
        const std::string arguments = std::to_string(kModeInstalledCopy) + " \"" + WithoutBackslash(installFolder) + "\"";
        const std::string link = folder + Str(ShortcutFileName(title.c_str(), kUninstallShortcutLabel));
        ok = CreateShortcut(link.c_str(), target.c_str(), arguments.c_str(), nullptr, 1, target.c_str(), 0) && ok;
    }
    return ok;
}

bool CInstallFlow::WriteUninstallEntry(const std::string& installFolder)
{
    org::CString program;
    if (!GetModuleFileNameString(program)) return false;
    const std::string title = Str(m_app.Setting(SET_TITLE));
    // The title alone names the sub-key, so a second install of the same title overwrites the
    // first one's entry.
    const std::string key = std::string(kUninstallListKey) + "\\" + title;
    // This starts the same program with the same mode and folder as the uninstall shortcut, so the
    // two must change together. The program is quoted as well, because here it shares one string
    // with its arguments.
    const std::string command = "\"" + WithBackslash(installFolder) + Str(program) + "\" " +
                                std::to_string(kModeInstalledCopy) + " \"" + WithoutBackslash(installFolder) + "\"";
    org::IRegistry& registry = m_app.Registry();
    // The entry lies in the machine hive while the run's own values lie in the user's, so it can
    // fail where those succeeded. The command is written only if the name was stored.
    return registry.SetValue(org::RegHive::kLocalMachine, key.c_str(), kValueDisplayName, title.c_str()) &&
           registry.SetValue(org::RegHive::kLocalMachine, key.c_str(), kValueUninstallString, command.c_str());
}

void CInstallFlow::ReportEnd(const InstallSettings& settings, const CFileList& files, bool stepsFailed)
{
    const char* const kStepsFailedText =
        "インストールは終わりましたが、ショートカットまたはアンインストール情報を作成できませんでした。";
    // Without the file check a successful install ends with no box; only failed steps are
    // reported.
    if (settings.fileCheck == 0) {
        if (stepsFailed) m_ui.MessageBox(kStepsFailedText, nullptr, plat::MB_ICON_WARNING);
        return;
    }
    // The list is read from the copy just installed: the disc the menu was started from may no
    // longer be there (another disc in the drive, or mounted at another folder).
    const std::string listPath = WithBackslash(Str(settings.destination)) + Str(m_app.Setting(SET_FILE_INFO));
    const CheckOutcome outcome = m_ui.RunInstallCheck(files, listPath.c_str());
    const char* const caption = "ファイルチェック";
    if (outcome == CheckOutcome::kCancelled) {
        m_ui.MessageBox("ファイルチェックはキャンセルされました。", caption, plat::MB_ICON_INFO);
    } else if (outcome == CheckOutcome::kAllCorrect && !stepsFailed) {
        // This needs both correct files and successful later steps. Correct files with a failed
        // step fall through to the warning below.
        m_ui.MessageBox("正常にインストールされました。", caption, plat::MB_ICON_INFO);
    } else {
        m_ui.MessageBox("インストールに失敗している可能性があります。", caption, plat::MB_ICON_WARNING);
    }
    // Correct files do not make up for a missing shortcut: the user hears of that too.
    if (stepsFailed && outcome != CheckOutcome::kCancelled) m_ui.MessageBox(kStepsFailedText, nullptr, plat::MB_ICON_WARNING);
}

StartGameResult StartInstalledGame(CInstallerApp& app, IInstallFlowUi& ui)
{
    // Unlike Run, this shows no box for a running game; the caller learns of it from the result
    // alone.
    if (app.IsGameRunning()) return StartGameResult::kGameRunning;
    org::CString installDir;
    if (app.GetInstallPath(installDir, 0)) {
        const std::string program = WithBackslash(Str(installDir)) + Str(app.Setting(SET_EXEC));
        std::string folder;
        // The working folder comes from the program's full path, not from the install folder: with
        // bin\a.exe as EXEC, the game starts in bin.
        if (GetDirectoryOf(folder, program.c_str()) && RunProgram(program.c_str(), folder.c_str())) {
            return StartGameResult::kStarted;
        }
    }
    // A missing install path, a program path without a folder and a failed start all end here with
    // the same text.
    ui.MessageBox(kGameStartFailedText, nullptr, plat::MB_OK_ONLY);
    return StartGameResult::kFailed;
}

}  // namespace inst
