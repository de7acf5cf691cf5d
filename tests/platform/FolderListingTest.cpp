// Lookups through kept folder listings against the same lookups over the folder read afresh.
#include "platform/FolderListing.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/FileStamp.h"
#include "platform/FolderMatch.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"
#include "tests/support/TempDir.h"

namespace {

// The folder read now, nothing kept: its host names.
std::vector<std::string> FreshHostNames(const std::string& hostFolder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(hostFolder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

// What ResolvePath must give for a name in the folder: the exact entry, else the first host
// name in byte order that matches ignoring ASCII case, from a folder read now.
std::string FreshCaseMatch(const std::string& hostFolder, const std::string& utf8Name)
{
    struct stat st;
    if (lstat((hostFolder + "/" + utf8Name).c_str(), &st) == 0) return utf8Name;
    DIR* dir = opendir(hostFolder.c_str());
    if (dir == nullptr) return "<none>";
    std::string found = "<none>";
    plat::FirstNameIgnoringAsciiCase(dir, utf8Name, found);
    closedir(dir);
    return found;
}

// The logical names of the folder read now that can be examined, in CP932 byte order.
std::vector<std::string> FreshLogicalNames(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const std::string& host : FreshHostNames(hostFolder)) {
        std::string logical;
        struct stat st;
        if (plat::HostNameToCp932(host, logical) && stat((hostFolder + "/" + host).c_str(), &st) == 0)
            names.push_back(logical);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// By a walk over every name: those that begin with prefix ignoring ASCII case.
std::vector<std::string> FreshByPrefix(const std::string& hostFolder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const std::string& name : FreshLogicalNames(hostFolder)) {
        if (plat::CompareNoCaseN(name.c_str(), prefix.c_str(), prefix.size()) == 0) names.push_back(name);
    }
    return names;
}

// Those whose extension is extension ignoring ASCII case ('.' is never a trail byte, so the
// last '.' byte starts the extension).
std::vector<std::string> FreshByExtension(const std::string& hostFolder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const std::string& name : FreshLogicalNames(hostFolder)) {
        const size_t dot = name.rfind('.');
        const std::string own = dot == std::string::npos ? std::string() : name.substr(dot);
        if (plat::CompareNoCase(own.c_str(), extension.c_str()) == 0) names.push_back(name);
    }
    return names;
}

std::vector<std::string> FreshSubFolders(const std::string& hostFolder)
{
    std::vector<std::string> names;
    for (const std::string& host : FreshHostNames(hostFolder)) {
        std::string logical;
        struct stat st;
        if (plat::HostNameToCp932(host, logical) && lstat((hostFolder + "/" + host).c_str(), &st) == 0 &&
            S_ISDIR(st.st_mode)) {
            names.push_back(logical);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Resolved(const testsupport::TempDir& dir, const std::string& logicalName)
{
    std::string host;
    if (!plat::ResolvePath(dir.LogicalOf(logicalName).c_str(), host)) return "<none>";
    return host.substr(dir.HostPath().size() + 1);
}

std::vector<std::string> NamesOf(bool listed, const std::vector<plat::FolderEntry>& entries)
{
    if (!listed) return {"<failed>"};
    std::vector<std::string> names;
    for (const plat::FolderEntry& entry : entries) names.push_back(entry.name);
    return names;
}

std::vector<std::string> KeptByPrefix(const testsupport::TempDir& dir, const std::string& prefix)
{
    std::vector<plat::FolderEntry> entries;
    return NamesOf(plat::ListFolderByPrefix(dir.Logical().c_str(), prefix, entries), entries);
}

std::vector<std::string> KeptByExtension(const testsupport::TempDir& dir, const std::string& extension)
{
    std::vector<plat::FolderEntry> entries;
    return NamesOf(plat::ListFolderByExtension(dir.Logical().c_str(), extension, entries), entries);
}

std::vector<std::string> KeptSubFolders(const testsupport::TempDir& dir)
{
    std::vector<std::string> names;
    if (!plat::ListSubFolders(dir.Logical().c_str(), names)) return {"<failed>"};
    return names;
}

// Every lookup, through the kept listing, equals the one over the folder read afresh.
void ExpectSameAsFresh(const testsupport::TempDir& dir, const std::string& step)
{
    // Requests as CP932 (for the lookups) and as UTF-8 (for the host reference).
    const struct {
        const char* logical;
        const char* utf8;
    } names[] = {
        {"bg01.png", "bg01.png"}, {"BG01.PNG", "BG01.PNG"}, {"bG01.pNg", "bG01.pNg"},
        {"bg02.png", "bg02.png"}, {"missing.png", "missing.png"}, {"bg0", "bg0"},
        {"ソート.PNG", u8"ソート.PNG"}, {"ソート.png", u8"ソート.png"}, {"readme", "readme"},
        {"README.TXT", "README.TXT"}, {"SUB", "SUB"}, {"linked", "linked"},
    };
    for (const auto& name : names) {
        EXPECT_EQ(Resolved(dir, name.logical), FreshCaseMatch(dir.HostPath(), name.utf8)) << step << ": " << name.utf8;
    }
    for (const char* prefix : {"", "bg01", "BG01.", "bg0", "missing", "ソ", "ソート.", "b", "z", "README"}) {
        EXPECT_EQ(KeptByPrefix(dir, prefix), FreshByPrefix(dir.HostPath(), prefix)) << step << ": " << prefix << "*";
    }
    for (const char* extension : {"", ".png", ".PNG", ".txt", ".", ".pn", "png", ".dat"}) {
        EXPECT_EQ(KeptByExtension(dir, extension), FreshByExtension(dir.HostPath(), extension))
            << step << ": *" << extension;
    }
    EXPECT_EQ(KeptSubFolders(dir), FreshSubFolders(dir.HostPath())) << step;
}

TEST(FolderListingTest, KeptListingsAnswerAsTheFolderReadAfresh)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("bg01.png", "a");
    dir.WriteHostFile("BG01.PNG", "b");      // the same name ignoring case, earlier in byte order
    dir.WriteHostFile("Bg02.png", "c");
    dir.WriteHostFile(u8"ソート.png", "d");
    dir.WriteHostFile("readme", "e");
    dir.WriteHostFile("GRP.DAT", "");
    dir.WriteHostFile("a.b.txt", "");
    dir.WriteHostFile(u8"表.txt", "");       // its trail byte is '\'
    dir.WriteHostFile(u8"é.txt", "");        // no CP932 form: found by its host name only
    dir.WriteHostFile("sub/inner.png", "");
    ASSERT_EQ(symlink("sub", dir.HostOf("linked").c_str()), 0);
    ASSERT_EQ(symlink("gone", dir.HostOf("dangling.png").c_str()), 0);

    // Each change is followed by setting the folder's times back to the very same moment, so
    // only the status-change time tells the kept listing that the folder changed. Each step
    // looks twice: once reading the folder again, once through what that kept.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"a name added", [&dir] { dir.WriteHostFile("bG01.png", "f"); }},
        {"the first match removed", [&dir] { ASSERT_EQ(std::remove(dir.HostOf("BG01.PNG").c_str()), 0); }},
        {"renamed", [&dir] { ASSERT_EQ(std::rename(dir.HostOf("readme").c_str(), dir.HostOf("README.txt").c_str()), 0); }},
        {"a folder of a file's name", [&dir] { ASSERT_EQ(mkdir(dir.HostOf("Bg01.png").c_str(), 0777), 0); }},
        {"a file of the same name instead",
         [&dir] {
             ASSERT_EQ(rmdir(dir.HostOf("Bg01.png").c_str()), 0);
             dir.WriteHostFile("Bg01.png", "g");
         }},
        {"everything gone",
         [&dir] {
             for (const std::string& name : FreshHostNames(dir.HostPath())) {
                 if (name == "sub") continue;
                 ASSERT_EQ(std::remove(dir.HostOf(name).c_str()), 0) << name;
             }
         }},
    };
    for (const auto& step : steps) {
        step.second();
        dir.DateBack();
        ExpectSameAsFresh(dir, std::string(step.first) + ", first look");
        ExpectSameAsFresh(dir, std::string(step.first) + ", kept");
    }
}

TEST(FolderListingTest, ChangesWithinTheLastTwoSecondsNeverLetAListingBeKept)
{
    const timespec clock{1000000, 500000000};
    struct Case {
        timespec modified;
        bool settled;
    };
    const Case cases[] = {
        {{999990, 0}, true},
        {{999998, 499999999}, true},
        {{999998, 500000000}, false},   // exactly two seconds
        {{999999, 0}, false},
        {{1000000, 500000000}, false},
        {{1000010, 0}, false},           // in the future (clocks of other machines)
    };
    for (const Case& c : cases) {
        plat::FileStamp stamp;
        stamp.modified = c.modified;
        EXPECT_EQ(plat::IsSettled(stamp, clock), c.settled) << c.modified.tv_sec << "." << c.modified.tv_nsec;
    }
}

TEST(FolderListingTest, StampsTellEveryChangeOfAFolder)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("a", "");
    dir.DateBack();
    struct stat st;
    ASSERT_EQ(stat(dir.HostPath().c_str(), &st), 0);
    const plat::FileStamp before = plat::StampOf(st);
    EXPECT_EQ(before, plat::StampOf(st));
    dir.WriteHostFile("b", "");
    dir.DateBack();   // the same times again: the status change still tells
    ASSERT_EQ(stat(dir.HostPath().c_str(), &st), 0);
    EXPECT_NE(plat::StampOf(st), before);
}

// Lookups from several threads while the folder changes: every thread finds the names that
// stay, and none finds a name that never was.
TEST(FolderListingTest, LookupsFromSeveralThreadsWhileTheFolderChanges)
{
    testsupport::TempDir dir;
    for (int i = 0; i < 50; ++i) dir.WriteHostFile("stay" + std::to_string(i) + ".png", "");
    dir.DateBack();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&dir, &stop, &wrong, t] {
            for (int i = 0, n = 0; !stop.load() || n < 100; i = (i + 1) % 50, ++n) {
                if (Resolved(dir, "STAY" + std::to_string(i) + ".PNG") != "stay" + std::to_string(i) + ".png") ++wrong;
                if (Resolved(dir, "never" + std::to_string(t)) != "<none>") ++wrong;
                std::vector<plat::FolderEntry> entries;
                if (!plat::ListFolderByPrefix(dir.Logical().c_str(), "stay1", entries) || entries.size() != 11) ++wrong;
                if (!plat::ListFolderByExtension(dir.Logical().c_str(), ".PNG", entries) || entries.size() != 50) ++wrong;
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        dir.WriteHostFile("coming" + std::to_string(round % 7), "");
        if (round % 3 == 0) std::remove(dir.HostOf("coming" + std::to_string((round + 3) % 7)).c_str());
        dir.DateBack();
    }
    stop = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
