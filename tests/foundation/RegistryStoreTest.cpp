/*
 * Exercises a registry kept as one ini file per hive, so that writes, deletions and refusals are
 * judged by what reaches the disk. Tests write through one store object and mostly read back
 * through Query, which opens a new store on the same folder each time. Other checks look at the
 * raw file text or the folder listing, which also shows whether a write left extra files behind.
 * Each test works in a temporary folder of its own, except that the last one reaches it through
 * environment variables.
 */
#include "foundation/RegistryStore.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "foundation/IniFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ScopedEnv;

using org::CRegistryStore;
using org::CString;
using org::RegHive;

constexpr RegHive kUser = RegHive::kCurrentUser;
constexpr RegHive kMachine = RegHive::kLocalMachine;
constexpr char kGameKey[] = "Software\\Brand\\Code";

// A string without a buffer becomes "<null>", so a failed comparison tells it apart from an empty
// one. The explicit length carries embedded zeros over too.
std::string Text(const CString& text)
{
    return text.GetBuffer() == nullptr ? "<null>" : std::string(text.GetBuffer(), text.GetLength());
}

// The value as a fresh store reads it from disk, or "<missing>".
std::string Query(const char* folder, RegHive hive, const char* key, const char* name)
{
    CRegistryStore store(folder);
    CString value;
    return store.QueryValue(hive, key, name, value) ? Text(value) : "<missing>";
}

// A failed listing gives the single entry "<missing>", while a key without children gives an empty
// list. The order is passed on unchanged, so the expected lists below check the order as well.
std::vector<std::string> SubKeys(const CRegistryStore& store, RegHive hive, const char* key)
{
    std::vector<CString> names;
    std::vector<std::string> out;
    if (!store.ListSubKeys(hive, key, names)) out.push_back("<missing>");
    for (const CString& name : names) out.push_back(Text(name));
    return out;
}

TEST(RegistryStoreTest, ValuesPersistPerHiveAndMatchNamesIgnoringCase)
{
    testsupport::TempDir dir;
    const std::string folder = dir.LogicalOf("reg");   // made by the first write
    {
        CRegistryStore store(folder.c_str());
        // A failed query must leave the caller's string as it was, so a default put there
        // beforehand survives.
        CString untouched("keep");
        EXPECT_FALSE(store.QueryValue(kUser, kGameKey, "INST_DIR", untouched));
        EXPECT_EQ(Text(untouched), "keep");

        ASSERT_TRUE(store.SetValue(kUser, kGameKey, "INST_DIR", "\\home\\me\\game\\"));
        ASSERT_TRUE(store.SetValue(kUser, kGameKey, "INST_TYPE", "1"));
        // Key and name both differ in case from the line before, yet this must replace "1" with
        // "0" and not add a second section or entry.
        ASSERT_TRUE(store.SetValue(kUser, "software\\BRAND\\code", "inst_type", "0"));
        ASSERT_TRUE(store.SetValue(kMachine, kGameKey, "INST_DIR", "machine"));
    }
    EXPECT_EQ(Query(folder.c_str(), kUser, kGameKey, "INST_DIR"), "\\home\\me\\game\\");
    // Leading, doubled and trailing backslashes make no empty components, so this path names the
    // same key as kGameKey.
    EXPECT_EQ(Query(folder.c_str(), kUser, "\\Software\\\\Brand\\Code\\", "Inst_Dir"),
              "\\home\\me\\game\\");
    EXPECT_EQ(Query(folder.c_str(), kUser, kGameKey, "INST_TYPE"), "0") << "one value, replaced";
    EXPECT_EQ(Query(folder.c_str(), kMachine, kGameKey, "INST_DIR"), "machine");
    EXPECT_EQ(Query(folder.c_str(), kMachine, kGameKey, "INST_TYPE"), "<missing>");
    EXPECT_EQ(dir.ListNames(), std::vector<std::string>{"reg"});

    // Plain entries stay a plain ini file, in the case they were first written with.
    org::CIniFile ini(dir.LogicalOf("reg\\registry-user.ini").c_str(), org::kOpenRead);
    // Two spellings of the key were written, and a single section shows that they were merged.
    ASSERT_EQ(ini.GetSectionCount(), 1u);
    EXPECT_EQ(Text(ini.GetSection(0)->GetName()), kGameKey);
    EXPECT_EQ(Text(ini.GetString(kGameKey, "INST_DIR")), "\\home\\me\\game\\");
    // Index 1 is the second entry: replacing the value through "inst_type" kept both its place and
    // its first spelling.
    EXPECT_EQ(Text(ini.GetSection(0)->GetKey(1)->GetName()), "INST_TYPE");
}

// Text the ini syntax cannot hold as it stands reads back exactly, and no entry disturbs another.
TEST(RegistryStoreTest, AnyTextReadsBackExactly)
{
    struct Case {
        std::string key;
        std::string name;
        std::string value;
    };
    // The entries share one hive file, and several are chosen to collide if escaping were
    // incomplete: "a=b" with value "x" and "a" with value "b=x" would give the same ini line, for
    // example.
    const std::vector<Case> cases = {
        {"K", "a=b", "x"},
        {"K", "a", "y"},                        // not the same value as "a=b"
        {"K", "[x", "y]"},                      // "[x=y]" would read as a section line
        {"K", "x]", "[section]"},
        {"K", "", "default value"},
        {"K", "empty", ""},
        {"K", "percent%41", "100%25 and %"},
        {"K", "lines", "one\r\ntwo\nthree\r"},
        {"K", "blanks ", " value "},
        {"K", "ソフト", "ソ\\表"},                // second bytes 0x5C
        {"K", "lone\x83", "lone\x81"},          // a lead byte without its second byte
        {"Software\\[odd]=key]", "v", "1"},
        {"Software\\ソフト\\a%b", "v", "2"},
        {"Software\\x\x83", "v", "3"},
        {"Software\\x\x83\\y", "v", "4"},    // 0x83 0x5C is one character, no separator
        {"Software\\a\r\nb", "v", "5"},
    };
    testsupport::TempDir dir;
    {
        CRegistryStore store(dir.Logical().c_str());
        for (const Case& c : cases) {
            // Everything is written before anything is read back, so an entry that overwrote an
            // earlier one shows up in the second loop.
            ASSERT_TRUE(store.SetValue(kUser, c.key.c_str(), c.name.c_str(), c.value.c_str()))
                << c.key << " / " << c.name;
        }
    }
    for (const Case& c : cases) {
        EXPECT_EQ(Query(dir.Logical().c_str(), kUser, c.key.c_str(), c.name.c_str()), c.value)
            << c.key << " / " << c.name;
    }
    CRegistryStore store(dir.Logical().c_str());
    // The children come back sorted and not in the order written: "[odd]=key]" was stored first,
    // but "a\r\nb", stored last, is listed second. The key "a%b" is absent because it lies one
    // level further down.
    EXPECT_EQ(SubKeys(store, kUser, "Software"),
              (std::vector<std::string>{"[odd]=key]", "a\r\nb", "x\x83", "x\x83\\y", "ソフト"}));
    // Both names that start with x go on with the byte 0x83. Dropping that byte while splitting or
    // storing the path would make a key called plain "x".
    EXPECT_FALSE(store.KeyExists(kUser, "Software\\x"));
}

TEST(RegistryStoreTest, KeysNestDeleteWithEverythingBelowAndListTheirChildren)
{
    testsupport::TempDir dir;
    CRegistryStore store(dir.Logical().c_str());
    EXPECT_FALSE(store.KeyExists(kUser, "Software"));
    ASSERT_TRUE(store.CreateKey(kUser, "Software\\Brand\\GameA"));
    // Setting a value also creates the keys above it. This line therefore brings "gameb" into
    // being, and that spelling is the one listed later, although the next line writes "GameB".
    ASSERT_TRUE(store.SetValue(kUser, "Software\\Brand\\gameb\\Sub", "v", "1"));
    ASSERT_TRUE(store.SetValue(kUser, "Software\\Brand\\GameB", "INST_DIR", "b"));
    ASSERT_TRUE(store.SetValue(kUser, "Software\\Brand\\Gamea", "INST_DIR", "a"));
    ASSERT_TRUE(store.SetValue(kUser, "Software\\Other", "v", "1"));

    EXPECT_TRUE(store.KeyExists(kUser, "SOFTWARE\\brand"));
    EXPECT_FALSE(store.KeyExists(kMachine, "Software\\Brand"));
    // Keys match by whole components: "Software\Bra" is only the beginning of a name, not a parent
    // of anything.
    EXPECT_FALSE(store.KeyExists(kUser, "Software\\Bra"));
    EXPECT_EQ(SubKeys(store, kUser, "Software\\Brand"),
              (std::vector<std::string>{"GameA", "gameb"}));
    EXPECT_EQ(SubKeys(store, kUser, "Software\\Brand\\GameA"), std::vector<std::string>{});
    EXPECT_EQ(SubKeys(store, kUser, "Software\\None"), std::vector<std::string>{"<missing>"});

    // A key whose last value goes stays, as a key without values.
    ASSERT_TRUE(store.DeleteValue(kUser, "Software\\Brand\\GameA", "inst_dir"));
    // The value is already gone, so a second deletion reports failure even though the key itself
    // still exists.
    EXPECT_FALSE(store.DeleteValue(kUser, "Software\\Brand\\GameA", "INST_DIR"));
    EXPECT_TRUE(store.KeyExists(kUser, "Software\\Brand\\GameA"));

    // Uninstalling one game of a brand leaves the brand's other game alone.
    ASSERT_TRUE(store.DeleteKey(kUser, "software\\brand\\GAMEB"));
    // Deleting the parent took the nested key with it, and repeating the deletion finds nothing
    // and fails.
    EXPECT_FALSE(store.KeyExists(kUser, "Software\\Brand\\GameB\\Sub"));
    EXPECT_FALSE(store.DeleteKey(kUser, "Software\\Brand\\GameB"));
    EXPECT_EQ(SubKeys(store, kUser, "Software\\Brand"), std::vector<std::string>{"GameA"});
    ASSERT_TRUE(store.DeleteKey(kUser, "Software\\Brand"));
    EXPECT_EQ(SubKeys(store, kUser, "Software"), std::vector<std::string>{"Other"});
    // A fresh store reads the file here, which shows that the deletions rewrote the hive without
    // losing the neighbouring key.
    EXPECT_EQ(Query(dir.Logical().c_str(), kUser, "Software\\Other", "v"), "1");

    // Paths without a component and null arguments are refused.
    CString value;
    for (const char* path : {"", "\\", "\\\\", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(store.SetValue(kUser, path, "v", "1"));
        EXPECT_FALSE(store.CreateKey(kUser, path));
        EXPECT_FALSE(store.DeleteKey(kUser, path));
    }
    EXPECT_FALSE(store.SetValue(kUser, "K", nullptr, "1"));
    EXPECT_FALSE(store.SetValue(kUser, "K", "v", nullptr));
    EXPECT_FALSE(store.QueryValue(kUser, "K", nullptr, value));
    // The refused calls above must not have created "K" as a side effect.
    EXPECT_FALSE(store.KeyExists(kUser, "K"));
}

// A file-size limit makes the write fail halfway, as a full disk would.
TEST(RegistryStoreTest, AFailedWriteKeepsTheStoredHive)
{
    testsupport::TempDir dir;
    CRegistryStore store(dir.Logical().c_str());
    ASSERT_TRUE(store.SetValue(kUser, kGameKey, "INST_DIR", "old"));
    const std::string before = dir.ReadHostFile("registry-user.ini");

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again afterwards.
    small.rlim_cur = 1024;
    // By default SIGXFSZ ends the process. With the signal ignored, the oversized write returns an
    // error that the store can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after limit and handler are restored, because an
    // assertion that returned early would leave both changed for later tests. The 8192-byte value
    // cannot fit under the 1024-byte limit.
    const bool written =
        store.SetValue(kUser, kGameKey, "INST_DIR", std::string(8192, 'n').c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(dir.ReadHostFile("registry-user.ini"), before);
    EXPECT_EQ(Query(dir.Logical().c_str(), kUser, kGameKey, "INST_DIR"), "old");
    // No partly written file may remain beside the hive.
    EXPECT_EQ(dir.ListNames(), std::vector<std::string>{"registry-user.ini"});
}

TEST(RegistryStoreTest, AHiveThatCannotBeReadIsNeverReplaced)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("registry-user.ini/inside", "x");   // a folder where the file belongs
    CRegistryStore store(dir.Logical().c_str());
    CString value;
    // A hive that exists but cannot be read must not count as empty. Otherwise this write would
    // start from nothing and replace what is there.
    EXPECT_FALSE(store.SetValue(kUser, kGameKey, "v", "1"));
    EXPECT_FALSE(store.CreateKey(kUser, kGameKey));
    EXPECT_FALSE(store.QueryValue(kUser, kGameKey, "v", value));
    EXPECT_EQ(dir.ReadHostFile("registry-user.ini/inside"), "x");
    EXPECT_TRUE(store.SetValue(kMachine, kGameKey, "v", "1")) << "the other hive is its own file";
}

TEST(RegistryStoreTest, ReadsHandWrittenFiles)
{
    testsupport::TempDir dir;
    // Covers input the store would not write itself. The first of several equal names wins, even
    // across sections that differ only in case, so "dup" stays "first" while "more" joins the same
    // key. A percent sign without two hex digits after it is plain text. Entries before any
    // section belong to no key.
    dir.WriteHostFile("registry-user.ini",
                      "v=before any section\n"
                      "[Software\\A]\n"
                      "path=100% sure %4\n"
                      "dup=first\n"
                      "dup=second\n"
                      "[software\\a]\n"
                      "DUP=third\n"
                      "more=merged\n"
                      "[]\n"
                      "[\\\\]\n"
                      "empty=%00\n");
    const char* folder = dir.Logical().c_str();
    EXPECT_EQ(Query(folder, kUser, "Software\\A", "path"), "100% sure %4");
    EXPECT_EQ(Query(folder, kUser, "Software\\A", "dup"), "first");
    EXPECT_EQ(Query(folder, kUser, "Software\\A", "more"), "merged");
    EXPECT_EQ(Query(folder, kUser, "Software\\A", "v"), "<missing>");
    CRegistryStore store(folder);
    // The sections "[]" and "[\\]" have no path component and so add no keys.
    EXPECT_EQ(SubKeys(store, kUser, "Software"), std::vector<std::string>{"A"});
}

TEST(RegistryStoreTest, DefaultFolderIsTheProjectFolderOfTheConfigurationFolder)
{
    testsupport::TempDir dir;
    {
        ScopedEnv config("XDG_CONFIG_HOME", dir.HostOf("config/deeper").c_str());
        CRegistryStore store;
        EXPECT_EQ(store.GetFilePath(kMachine),
                  dir.LogicalOf("config\\deeper\\kuv\\registry-machine.ini"));
        ASSERT_TRUE(store.SetValue(kUser, kGameKey, "v", "1"));
        // Pins the exact bytes: CRLF line ends and a blank line after the section. The folders
        // down to "kuv" did not exist before the write.
        EXPECT_EQ(dir.ReadHostFile("config/deeper/kuv/registry-user.ini"),
                  "[Software\\Brand\\Code]\r\nv=1\r\n\r\n");
    }
    {
        // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
        ScopedEnv config("XDG_CONFIG_HOME", "relative");
        ScopedEnv home("HOME", dir.HostOf("home").c_str());
        CRegistryStore store;
        EXPECT_EQ(store.GetFilePath(kUser), dir.LogicalOf("home\\.config\\kuv\\registry-user.ini"));
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        CRegistryStore store;
        // With neither variable set there is no folder to use, so the path is empty and the write
        // fails.
        EXPECT_EQ(store.GetFilePath(kUser), "");
        EXPECT_FALSE(store.SetValue(kUser, kGameKey, "v", "1"));
    }
}

}  // namespace
