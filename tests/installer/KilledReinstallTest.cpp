// A reinstall over an earlier installation, ended where a kill or a failure can hit it (a child
// process runs the copy and dies there), then what the next start of the setup program does:
// the install folder holds the earlier installation or the new one, whole, and nothing of the
// run's own.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "installer/core/CopyDoneMark.h"
#include "installer/core/CopyWorker.h"
#include "installer/core/EarlierFiles.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallRecord.h"
#include "platform/GameWindow.h"
#include "tests/installer/CopyFixture.h"
#include "tests/support/FileFaults.h"

namespace {

using copytest::AddItem;
using copytest::DiscDrive;
using copytest::Pattern;

std::atomic<int> g_fsyncsLeft{0};

// Hooks of the child's file calls.
int KillAtFsync(const char* name)
{
    if (name == nullptr && --g_fsyncsLeft == 0) raise(SIGKILL);
    return 0;
}
bool IsKeptFile(const char* name) { return name != nullptr && std::strstr(name, ".kuv-old") != nullptr; }
int KillAtFirstKeptRemoval(const char* name)
{
    if (IsKeptFile(name)) raise(SIGKILL);
    return 0;
}
int FailKeptRemovals(const char* name) { return IsKeptFile(name) ? EACCES : 0; }
int FailKeptRemovalsKillAtFsync(const char* name) { return name == nullptr ? KillAtFsync(name) : FailKeptRemovals(name); }

class KillingUser : public inst::ICopyUser {
public:
    int MessageBox(const char*, const char*, int) override { return plat::ID_OK; }
    // The disc asked for never comes: the player ends the program meanwhile.
    int AskForDisc(const char*, const char*, int, const std::function<bool()>&) override
    {
        raise(SIGKILL);
        return plat::ID_CANCEL;
    }
};

// Every entry below a host folder, hidden ones too, as relative UTF-8 paths.
std::set<std::string> Entries(const std::string& hostFolder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(hostFolder)) {
        names.insert(std::filesystem::relative(entry.path(), hostFolder).string());
    }
    return names;
}

enum class Ending { kKilled, kStopped, kCompleted };

struct Case {
    const char* name;
    testsupport::ScopedFileFaults::Hook hook;
    int fsyncsBeforeKill;   // for KillAtFsync
    bool staleMark;         // an earlier completed run's mark is in the folder
    bool stuckKept;         // with a file that run set aside, which cannot be removed
    bool bOnDisc2;          // data\b.dat waits on a disc that never comes
    Ending ending;
    bool newInstall;        // what the next start leaves: the new installation, else the earlier one
};

TEST(KilledReinstallTest, TheNextStartLeavesTheEarlierOrTheNewInstallationWhole)
{
    const Case cases[] = {
        // Set aside and written, killed before the temporary file became data\a.dat.
        {"killed while the second file is written", KillAtFsync, 2, false, false, false, Ending::kKilled, false},
        {"killed at a disc prompt, a stale mark in the folder", nullptr, 0, true, false, true, Ending::kKilled, false},
        {"killed as the clean-up begins", KillAtFirstKeptRemoval, 0, false, false, false, Ending::kKilled, true},
        {"the clean-up cannot remove what was set aside", FailKeptRemovals, 0, false, false, false, Ending::kCompleted, true},
        // Set aside beside a stale mark, the new run's files would be taken for the leftovers of
        // a completed copy: the run must not begin.
        {"the clean-up of an earlier run fails", FailKeptRemovalsKillAtFsync, 2, true, true, false, Ending::kStopped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscDrive drive;
        drive.AddFile(1, "game", Pattern(5000, 1));
        drive.AddFile(1, "data/a.dat", Pattern(9000, 2));
        drive.AddFile(c.bOnDisc2 ? 2 : 1, "data/b.dat", Pattern(100, 3));
        const testsupport::TempDir& dir = drive.Dir();
        dir.WriteHostFile("games/sample/game", "earlier game");
        dir.WriteHostFile("games/sample/data/a.dat", "earlier a");
        dir.WriteHostFile("games/sample/data/b.dat", "earlier b");
        if (c.staleMark) {
            ASSERT_TRUE(inst::WriteCopyDoneMark(drive.InstallLogical()));
        }
        if (c.stuckKept) dir.WriteHostFile("games/sample/data/a.dat.kuv-old", "earlier a, before that");
        inst::CFileList list;
        list.SetName(drive.InstallLogical().c_str());
        AddItem(list, 0, "game", 5000, 1);
        AddItem(list, 1, "data\\a.dat", 9000, 1);
        AddItem(list, 2, "data\\b.dat", 100, c.bOnDisc2 ? 2 : 1);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testsupport::ScopedFileFaults faults;
            g_fsyncsLeft.store(c.fsyncsBeforeKill);
            faults.SetHook(c.hook);
            KillingUser user;
            inst::CInstallRecord record;
            inst::CCopyWorker worker(&list, drive.Settings(), user, record);
            worker.Run();
            _exit(worker.IsCompleted() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.ending == Ending::kKilled) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the kill point was not reached";
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (c.ending == Ending::kCompleted ? 0 : 1));
        }

        inst::SettleEarlierRun(drive.InstallLogical(), {"game", "data\\a.dat", "data\\b.dat"});
        EXPECT_EQ(Entries(drive.InstallHost()), (std::set<std::string>{"game", "data", "data/a.dat", "data/b.dat"}));
        // Which installation each file belongs to.
        const auto version = [&](const char* relative, const std::string& fresh) {
            const std::string bytes = dir.ReadHostFile(std::string("games/sample/") + relative);
            return bytes == fresh ? "new" : bytes.rfind("earlier", 0) == 0 ? "earlier" : "neither";
        };
        const std::string expected = c.newInstall ? "new" : "earlier";
        EXPECT_EQ(version("game", Pattern(5000, 1)), expected);
        EXPECT_EQ(version("data/a.dat", Pattern(9000, 2)), expected);
        EXPECT_EQ(version("data/b.dat", Pattern(100, 3)), expected);
    }
}

}  // namespace
