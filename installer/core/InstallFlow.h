// The main menu's install button: the install run (choices, registry values, copy, shortcuts,
// the uninstall entry, the file check) and, once the game is installed, the start of the game.
// Everything that shows a window goes through IInstallFlowUi, so tests run the whole flow
// without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "installer/core/CopyWorker.h"
#include "installer/core/FileCheckJobs.h"
#include "installer/core/InstallSettings.h"
#include "installer/core/Uninstall.h"

namespace inst {

class CFileList;
class CInstallRecord;
class CInstallerApp;
class CTypeList;

// Key of the system's list of installed programs (machine hive); the game's entry is a sub-key
// named by the game title.
extern const char kUninstallListKey[];
extern const char kValueDisplayName[];       // "DisplayName"
extern const char kValueUninstallString[];   // "UninstallString"

// Texts of the install flow.
extern const char kGameRunningText[];         // "ゲームが起動しています。\nゲームを終了させて下さい。"
extern const char kRegistryFailedText[];      // registry values could not be stored: nothing copied
extern const char kGameStartFailedText[];     // the installed game did not start

class IInstallFlowUi {
public:
    virtual ~IInstallFlowUi();

    // A modal box; caption null for the application's name. Returns a plat ID_*.
    virtual int MessageBox(const char* text, const char* caption, int type) = 0;
    // The simple install dialog on the run's settings and file list; false on Cancel. On OK the
    // settings hold the choice and a destination that passed CheckInstallDestination.
    virtual bool RunInstallTypeDlg(InstallSettings& settings, const CFileList& files) = 0;
    // The custom install dialog: rows from the types; on OK the destination and the types'
    // selected flags hold the choice. False on Cancel.
    virtual bool RunCustomInstallDlg(CTypeList& types, org::CString& destination) = 0;
    // The shortcut dialog; on OK the six flags hold the choice. False on Cancel.
    virtual bool RunShortcutDlg(uint8_t (&shortcuts)[kShortcutFlagCount]) = 0;
    // The copy with its progress; true when every marked file was copied. record receives what
    // the run created.
    virtual bool RunCopy(const CFileList& files, const CopySettings& settings, CInstallRecord& record) = 0;
    // Undoes an unfinished copy (with its progress).
    virtual void RunRollback(const CreatedByRun& created, const UninstallTarget& target) = 0;
    // The install check of the run's list against the list at listPath.
    virtual CheckOutcome RunInstallCheck(const CFileList& files, const char* listPath) = 0;
};

enum class InstallOutcome {
    kGameRunning,      // the game runs: told, nothing done
    kCancelled,        // a dialog was cancelled: nothing changed
    kRegistryFailed,   // the registry values could not be stored: told, nothing copied
    kRolledBack,       // the copy did not finish and was undone
    kInstalled,        // installed; every later step succeeded
    kInstalledWithErrors,   // installed, but a shortcut or the uninstall entry failed (told)
};

class CInstallFlow {
public:
    CInstallFlow(CInstallerApp& app, IInstallFlowUi& ui);

    // The install run of a game that is not installed.
    InstallOutcome Run();

private:
    bool AskChoices(CTypeList& types, CFileList& files, InstallSettings& settings);
    bool WriteRegistry(const CTypeList& types, const InstallSettings& settings);
    // Records the run as finished: the key's mark of an unfinished run goes, then the folder's.
    bool MarkFinished(const std::string& installFolder);
    bool CreateShortcuts(const InstallSettings& settings, const std::string& installFolder);
    bool CreateShortcutSet(const std::string& folder, const uint8_t* flags, const std::string& installFolder);
    bool WriteUninstallEntry(const std::string& installFolder);
    void ReportEnd(const InstallSettings& settings, const CFileList& files, bool stepsFailed);

    CInstallerApp& m_app;
    IInstallFlowUi& m_ui;
};

// The install button of an installed game: the game program (INST_DIR + EXEC) started in its own
// folder. Nothing happens while the game runs.
enum class StartGameResult { kGameRunning, kStarted, kFailed };
StartGameResult StartInstalledGame(CInstallerApp& app, IInstallFlowUi& ui);

// The default destination: the home folder + "\Games\" + brand + "\" + title. Empty when the
// home folder has no logical name.
std::string DefaultDestination(const CInstallerApp& app);

// The first folder of the destination's path that does not exist (no trailing backslash): what
// installing makes and uninstalling may remove. Empty when every folder exists.
std::string FindFirstMissingFolder(const char* destination);

// The simple dialog's tests of a destination (same folder as the source, length, the path check,
// free space for the whole list). True when it may be used; otherwise message, caption (null for
// the application's name) and the box type say what to tell the user.
struct DestinationRefusal {
    std::string text;
    const char* caption = nullptr;
    int type = 0;
};
bool CheckInstallDestination(const char* destination, const char* sourceFolder, const CFileList& files,
                             DestinationRefusal& refusal);
// The same on what the player typed (UTF-8, either spelling, see PlayerPath.h): logical receives
// its logical name. Text without a CP932 form is refused as a character the programs cannot hold.
bool CheckTypedDestination(const std::string& typedUtf8, const char* sourceFolder, const CFileList& files,
                           std::string& logical, DestinationRefusal& refusal);

// The copy worker's settings for the run: the disc folder, the title, the disc texts and the
// programs to make executable.
CopySettings MakeCopySettings(const CInstallerApp& app);
// What the uninstall and the rollback need of the application.
UninstallTarget MakeUninstallTarget(const CInstallerApp& app);
// What the run's record holds, for the rollback: the folders it made and the files it wrote
// where there was none before.
CreatedByRun MakeCreatedByRun(const CInstallRecord& record, const std::string& installFolder);

}  // namespace inst
