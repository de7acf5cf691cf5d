// CInstallerApp: the setup program's application object without its windows. It reads the
// setup ini ("<program name>.ini", normally Installer.ini) and the file-information ini named
// there, refuses to run in a few situations and chooses a start mode from the command line;
// everything that needs a window goes through IInstallerShell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/String.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallerShell.h"
#include "installer/core/StartMode.h"
#include "installer/core/TypeList.h"

namespace org {
class IRegistry;
}

namespace inst {

// Indexes of the fourteen settings.
enum SettingIndex : int {
    SET_BASE_DIR = 0,        // folder the ini files are read from, no trailing backslash
    SET_TITLE = 1,           // [SYSTEM] TITLE
    SET_CODE_NAME = 2,       // [SYSTEM] NAME
    SET_COMPANY = 3,         // [SYSTEM] COMPANY
    SET_BRAND = 4,           // [SYSTEM] BRAND
    SET_REG_KEY = 5,         // "Software\brand\code name"
    SET_EXEC = 6,            // [SYSTEM] EXEC, relative to the install folder
    SET_SOURCE_DIR = 7,      // data source folder of the copy (main menu only)
    SET_HELP = 8,            // [SYSTEM] HELP
    SET_FILE_INFO = 9,       // [SYSTEM] FILE_INFO, relative to the base folder
    SET_LINK_EXE = 10,       // first key of [LINK_EXE]
    SET_LINK_EXE_TITLE = 11, // its value
    SET_LINK_HELP = 12,      // first key of [LINK_HELP]
    SET_LINK_HELP_TITLE = 13,// its value
    SETTING_COUNT = 14,
};

// Registry values under the key of SET_REG_KEY.
extern const char kValueInstDir[];    // "INST_DIR"
extern const char kValueSrcDir[];     // "SRC_DIR"
extern const char kValueMakeDir[];    // "MAKE_DIR"
extern const char kValueInstType[];   // "INST_TYPE"

// What a start-up did (InitInstance itself always returns false, as the program never runs a
// loop of its own after it).
enum class StartResult {
    kNoSetupIni,          // the setup ini is missing
    kBadSetupIni,         // TITLE, NAME, BRAND or EXEC empty or unsafe
    kBadFileList,         // the file-information ini holds a refused entry
    kStartedFromInstall,  // no argument and the program runs from the install folder
    kAlreadyRunning,      // another setup program of this title runs (brought to the front)
    kGameRunning,         // the game runs
    kRelaunched,          // a copy was started from the temporary folder
    kRelaunchFailed,
    kNotInstalled,        // mode 0 or 2 without the registry key
    kUninstallRun,
    kMainMenuRun,
};

class CInstallerApp {
public:
    CInstallerApp(IInstallerShell& shell, org::IRegistry& registry);
    virtual ~CInstallerApp();
    CInstallerApp(const CInstallerApp&) = delete;
    CInstallerApp& operator=(const CInstallerApp&) = delete;

    // The program's folder and file name as logical names (default: the running program's).
    // Tests point them at a folder of their own.
    void SetProgramPath(const char* folder, const char* fileName);

    // The start-up. arguments: the command line after the program name, as the host gives it
    // (UTF-8; a folder may be a host path or a logical name). Always false.
    bool InitInstance(const std::vector<std::string>& arguments);
    // The same, telling what happened.
    StartResult Start(const std::vector<std::string>& arguments);

    // Copies setting [index]; false for an index outside 0-13, a null buffer, size < 1 or a
    // text that does not fit with its terminator.
    bool GetSetting(int index, char* buffer, int size) const;
    const org::CString& Setting(int index) const;

    // True when the key of SET_REG_KEY exists in the user hive.
    bool IsInstalled() const;
    // True when that key belongs to an install run that has not finished its copy
    // (UnfinishedInstall.h): the game is not there to be started, only to be removed.
    bool IsInstallUnfinished() const;
    // which 0: INST_DIR, 1: MAKE_DIR. False when not installed, for another which, or when the
    // value cannot be read or does not fit.
    bool ReadInstallPath(char* buffer, int size, int which) const;
    bool GetInstallPath(org::CString& path, int which) const;

    // Deletes the three shortcut files of this game in the folder (game, manual, uninstall;
    // names from ShortcutFileName); failures are ignored.
    void DeleteShortcuts(const char* folder) const;
    // True when the game of SET_TITLE runs (its instance lock is held).
    bool IsGameRunning() const;

    // Copies the companion files and the program into a new private folder and starts the copy
    // there with the mode and the base folder; the setup program's lock is released first.
    // False, after the message "インストーラの実行に失敗しました。", when a copy or the start fails.
    bool RelaunchFromTemp(int mode);

    // The uninstall dialog and, on OK, RunUninstallProgress (through the shell).
    void RunUninstall(const CFileList& files);
    // WarnIfManualOpen, then the uninstall with its progress; returns when it has ended.
    bool RunUninstallProgress(const CFileList& files, bool deleteSave, bool finalMessage);
    // Before files of the installation go: when a window captioned exactly with the game title
    // is open (the manual), the box "マニュアルが起動している場合終了させて下さい。" (警告,
    // information icon, no owner).
    void WarnIfManualOpen() const;

    const CFileList& GetFileList() const { return m_files; }
    const CTypeList& GetTypeList() const { return m_types; }
    IInstallerShell& Shell() const { return m_shell; }
    org::IRegistry& Registry() const { return m_registry; }
    // Logical name of the folder the last RelaunchFromTemp made; empty before.
    const std::string& GetRelaunchFolder() const { return m_relaunchFolder; }

private:
    bool LoadSetupIni(StartResult& failure);
    bool LoadFileInfo();
    bool IsStartedFromInstallFolder() const;
    // What a killed run left in the install folder (INST_DIR) is settled: the earlier files it
    // kept aside go back, or go for good when its copy had completed, and its partial files go.
    void SettleEarlierRunOfInstallation() const;
    // An install run killed before its copy finished is rolled back as an unfinished copy is:
    // what it added goes, and its key once nothing of it is left. A finished one's stray mark goes.
    void RollBackUnfinishedInstallation();
    // Copies the companion files for a relaunch in mode; names receives the copied file names,
    // the program's last. The uninstall needs only the setup ini and the program: the cover and
    // the picture library, which only the menu shows, are copied when there.
    bool CopyCompanions(const std::string& folder, int mode, std::vector<std::string>& names);
    void ShowSetupValueError(const char* key);

    IInstallerShell& m_shell;
    org::IRegistry& m_registry;
    std::string m_programFolder;
    std::string m_programFile;
    org::CString m_settings[SETTING_COUNT];
    CFileList m_files;
    CTypeList m_types;
    std::unique_ptr<plat::IInstanceLock> m_lock;
    std::string m_relaunchFolder;
};

// Brings the program holding the lock of that name to the front. True either way.
bool BringWindowToFront(IInstallerShell& shell, const char* caption);
// True when a lock of that name is held by someone.
bool IsMutexPresent(IInstallerShell& shell, const char* name);
// The system's text for the last error (errno), in CP932; false when there is none.
bool FormatErrorText(org::CString& text);

// The value of the user hive's key "Software\brand\code name"; false when it cannot be read, for
// a null argument, a size below 1 or a value that does not fit.
bool ReadRegString(const org::IRegistry& registry, const char* value, const char* brand,
                   const char* codeName, char* buffer, int size);

}  // namespace inst
