/*
 * Sets up a game installed in a temporary home folder and runs the uninstall worker on it. The
 * constructor records the home as it was, Install adds files, folders and registry values, and
 * Uninstall passes the worker the file list, the fake host and the recording progress. Tests then
 * compare a new Snapshot with the recorded one.
 */
#include "tests/installer/UninstallFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace insttest {

namespace fs = std::filesystem;

namespace {

std::string ToHost(std::string relative)
{
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return relative;
}

}  // namespace

bool FakeUninstallHost::GetShellFolder(const char* name, std::string& folder)
{
    const std::string which = name;
    if (which == "Programs") {
        folder = m_programs;
    } else if (which == "Desktop") {
        folder = m_desktop;
    } else {
        return false;
    }
    return true;
}

void RecordingProgress::SetPos(int value)
{
    // The flag is never set back, so one bad position is remembered. Before SetRange the range is
    // -1, and every position counts as outside.
    if (value < 0 || value > range) stayedInRange = false;
    position = value;
}

std::map<std::string, std::string> Snapshot(const std::string& hostFolder)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(hostFolder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), hostFolder).string();
        // symlink_status looks at the entry itself, so a link to a folder is recorded as a link.
        // The iterator does not enter such links either. An empty file gives just "file:".
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            entries[relative] = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            entries[relative] = "dir";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            entries[relative] = "file:" + bytes.str();
        }
    }
    return entries;
}

// The members are initialised in the order the class declares them: home has to exist before HOME
// and the host's folders are derived from it. The registry has its own folder, so its files do not
// show up in snapshots of the home.
UninstallFixture::UninstallFixture()
    : homeEnv("HOME", home.HostPath().c_str()),
      registry(registryDir.Logical().c_str()),
      host(registry, home.LogicalOf(".local\\share\\applications"), home.LogicalOf("Desktop"))
{
    // The user's own things, which no uninstall may touch.
    home.WriteHostFile("notes.txt", "mine");
    home.WriteHostFile("Desktop/photo.png", "png");
    fs::create_directories(home.HostOf(".local/share/applications"));
    // Must come last: anything created after it would look like a leftover of the install.
    beforeInstall = Snapshot(home.HostPath());
}

void UninstallFixture::Install(const inst::UninstallTarget& game)
{
    const std::string folder = "Games/" + game.title + "/";
    for (const std::string& relative : list) {
        home.WriteHostFile(folder + ToHost(relative), "bytes of " + relative);
    }
    // Neither this file nor the save is in the list, so removing the listed files alone leaves
    // both.
    home.WriteHostFile(folder + "config.inf", "settings");
    home.WriteHostFile(folder + "Save/data000.sav", "progress");
    fs::create_directories(home.HostOf(".local/share/applications/" + game.brand + "/" + game.title));
    SetValue(game, "INST_DIR", home.LogicalOf("Games\\" + game.title + "\\"));
    SetValue(game, "SRC_DIR", "\\media\\disc");
    SetValue(game, "MAKE_DIR", home.LogicalOf("Games"));
    ASSERT_TRUE(registry.SetValue(org::RegHive::kLocalMachine, EntryKey(game).c_str(), "DisplayName",
                                  game.title.c_str()));
}

void UninstallFixture::Uninstall(const inst::UninstallTarget& game, bool deleteSaves)
{
    inst::UninstallOptions options;
    options.deleteSaves = deleteSaves;
    // The worker should sleep only while an entry is busy, so any wait fails the test.
    options.sleep = [](int) { FAIL() << "nothing here is busy"; };
    inst::UninstallWorker(list, game, host, progress, options);
}

std::string UninstallFixture::GameKey(const inst::UninstallTarget& game) const
{
    // The game's values lie under its code name, while its uninstall entry goes by its title.
    return "Software\\" + game.brand + "\\" + game.codeName;
}

std::string UninstallFixture::EntryKey(const inst::UninstallTarget& game) const
{
    return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + game.title;
}

bool UninstallFixture::HasKey(org::RegHive hive, const std::string& key) const
{
    return registry.KeyExists(hive, key.c_str());
}

void UninstallFixture::SetValue(const inst::UninstallTarget& game, const char* name, const std::string& value)
{
    ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, GameKey(game).c_str(), name, value.c_str()));
}

}  // namespace insttest
