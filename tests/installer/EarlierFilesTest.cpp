#include "installer/core/EarlierFiles.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "installer/core/CopyDoneMark.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

bool Exists(const std::string& host)
{
    std::error_code ignored;
    return fs::symlink_status(host, ignored).type() != fs::file_type::not_found;
}

// A run that set two listed files aside and wrote their new versions; what the mark there says
// decides whether the next start keeps the new files or puts the earlier ones back.
TEST(EarlierFilesTest, TheMarkOfACompletedCopyDecidesWhetherWaitingFilesGoOrComeBack)
{
    enum class Mark { kNone, kOwn, kLink, kForeign, kOtherUser };
    const struct {
        const char* name;
        Mark mark;
        bool waiting;     // the run's set-aside files are still there
        const char* kuv;  // what Kuv holds afterwards
    } cases[] = {
        {"no mark: the run did not complete", Mark::kNone, true, "earlier"},
        {"the mark: the clean-up is finished", Mark::kOwn, true, "new"},
        {"a link named like the mark is none", Mark::kLink, true, "earlier"},
        {"a file of that name with other content is none", Mark::kForeign, true, "earlier"},
        {"the mark's very content owned by another user is none", Mark::kOtherUser, true, "earlier"},
        {"a stale mark with nothing waiting does nothing", Mark::kOwn, false, "new"},
    };
    std::vector<std::string> unmade;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.WriteHostFile("game/Kuv", "new");
        dir.WriteHostFile("game/data/a.bin", "new a");
        if (c.waiting) {
            dir.WriteHostFile("game/Kuv.kuv-old", "earlier");
            dir.WriteHostFile("game/data/a.bin.kuv-old", "earlier a");
        }
        const std::string game = dir.LogicalOf("game");
        switch (c.mark) {
        case Mark::kNone: break;
        case Mark::kOwn: ASSERT_TRUE(inst::WriteCopyDoneMark(game)); break;
        case Mark::kLink:
            dir.WriteHostFile("elsewhere/.keep", "");
            ASSERT_TRUE(inst::WriteCopyDoneMark(dir.LogicalOf("elsewhere\\")));
            ASSERT_EQ(symlink(dir.HostOf("elsewhere/.kuv-copy-done").c_str(), dir.HostOf("game/.kuv-copy-done").c_str()), 0);
            break;
        case Mark::kForeign: dir.WriteHostFile("game/.kuv-copy-done", "something else\n"); break;
        case Mark::kOtherUser:
            ASSERT_TRUE(inst::WriteCopyDoneMark(game));
            // Only root can give a file away: elsewhere this row cannot be made.
            if (lchown(dir.HostOf("game/.kuv-copy-done").c_str(), geteuid() + 1, getegid() + 1) != 0) {
                unmade.push_back(c.name);
                continue;
            }
            break;
        }

        EXPECT_TRUE(inst::SettleEarlierRun(game + "\\", {"Kuv", "data\\a.bin"}));
        EXPECT_EQ(dir.ReadHostFile("game/Kuv"), c.kuv);
        EXPECT_EQ(dir.ReadHostFile("game/data/a.bin"), std::string(c.kuv) + " a");
        EXPECT_FALSE(Exists(dir.HostOf("game/Kuv.kuv-old")));
        EXPECT_FALSE(Exists(dir.HostOf("game/data/a.bin.kuv-old")));
        // The mark goes once it has been acted on; what only looked like one is not ours to take.
        EXPECT_EQ(Exists(dir.HostOf("game/.kuv-copy-done")),
                  c.mark == Mark::kLink || c.mark == Mark::kForeign || c.mark == Mark::kOtherUser);
        if (c.mark == Mark::kLink) {
            EXPECT_TRUE(Exists(dir.HostOf("elsewhere/.kuv-copy-done")));
        }
    }
    if (!unmade.empty()) GTEST_SKIP() << "not made here (needs root): " << unmade.front();
}

// The partial outputs of a copy killed half-way go from the folders of listed files: only names of
// their own pattern, a link as the link, and nothing reached through a link or outside the list.
TEST(EarlierFilesTest, PartialOutputsOfAKilledCopyGoAndNothingElse)
{
    TempDir dir;
    dir.WriteHostFile("game/Kuv", "program");
    dir.WriteHostFile("game/.kuv-41-0.part", "half a program");
    dir.WriteHostFile("game/extra/movie.dat", "movie");
    dir.WriteHostFile("game/extra/.kuv-41-1.part", "half a movie");
    dir.WriteHostFile("game/extra/.kuv-41-2.partial", "another name");
    dir.WriteHostFile("game/extra/kuv-41-3.part", "not hidden");
    dir.WriteHostFile("game/extra/.hidden", "the player's");
    dir.WriteHostFile("game/unlisted/.kuv-41-4.part", "no listed file here");
    dir.WriteHostFile("outside/target.dat", "named by a link");
    dir.WriteHostFile("outside/linked/.kuv-41-5.part", "reached only through a link");
    ASSERT_EQ(symlink(dir.HostOf("outside/target.dat").c_str(), dir.HostOf("game/extra/.kuv-41-6.part").c_str()), 0);
    ASSERT_EQ(symlink(dir.HostOf("outside/linked").c_str(), dir.HostOf("game/linked").c_str()), 0);

    EXPECT_TRUE(inst::SettleEarlierRun(dir.LogicalOf("game"), {"Kuv", "extra\\movie.dat", "linked\\x.dat"}));
    for (const char* gone : {"game/.kuv-41-0.part", "game/extra/.kuv-41-1.part", "game/extra/.kuv-41-6.part"}) {
        EXPECT_FALSE(Exists(dir.HostOf(gone))) << gone;
    }
    for (const char* kept : {"game/Kuv", "game/extra/movie.dat", "game/extra/.kuv-41-2.partial",
                             "game/extra/kuv-41-3.part", "game/extra/.hidden", "game/unlisted/.kuv-41-4.part",
                             "outside/linked/.kuv-41-5.part", "game/linked"}) {
        EXPECT_TRUE(Exists(dir.HostOf(kept))) << kept;
    }
    EXPECT_EQ(dir.ReadHostFile("outside/target.dat"), "named by a link");
}

}  // namespace
