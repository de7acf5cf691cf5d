/*
 * Checks how shortcuts are written as desktop entries and named, how command lines are quoted and
 * split, and where the user's shell folders lie. The entry test passes in logical paths with
 * backslashes, reads the resulting files back by host path and compares their text before
 * desktop-file-validate sees them. The folder test steers the lookup through HOME and the XDG
 * variables, and its later steps build on the environment and files set up earlier.
 */
#include "installer/core/Shortcut.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/DesktopEntry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// Runs desktop-file-validate on a file; its output (empty when the file is valid) and status.
struct Validation {
    int status = -1;
    std::string output;
};

// The single quotes keep the shell from expanding the $ in names such as "T$t Play.desktop", so
// hostFile must not hold a single quote itself.
Validation Validate(const std::string& hostFile)
{
    Validation result;
    const std::string command = "desktop-file-validate '" + hostFile + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that does not open leaves status at -1, which the caller's check for 0 reports as a
    // failure.
    if (pipe == nullptr) return result;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr) result.output += buffer;
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so it has to be unpacked; an end by a signal
    // becomes -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool HaveValidator() { return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0; }

TEST(ShortcutTest, DesktopEntriesPassTheValidatorAndQuoteTheirCommand)
{
    if (!HaveValidator()) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    TempDir dir;
    // The blank in the folder name must come out in three ways: inside quotes in Exec, as it is in
    // Path and as %20 in the URL.
    dir.WriteHostFile("Game Folder/Kuv", "#!/bin/sh\n");
    chmod(dir.HostOf("Game Folder/Kuv").c_str(), 0755);
    dir.WriteHostFile("Game Folder/manual.html", "<html></html>");
    dir.WriteHostFile("Game Folder/Installer", "#!/bin/sh\n");
    chmod(dir.HostOf("Game Folder/Installer").c_str(), 0755);
    const std::string game = dir.LogicalOf("Game Folder");

    const std::string program = dir.LogicalOf(inst::ShortcutFileName("T$t", "Play").GetBuf());
    ASSERT_TRUE(inst::CreateShortcut(program.c_str(), (game + "\\Kuv").c_str(), nullptr, nullptr, 1,
                                     (game + "\\Kuv").c_str(), 0));
    const std::string manual = dir.LogicalOf(inst::ShortcutFileName("T$t", "Manual").GetBuf());
    ASSERT_TRUE(inst::CreateShortcut(manual.c_str(), (game + "\\manual.html").c_str(), nullptr, nullptr, 1,
                                     nullptr, 0));
    const std::string uninstall = dir.LogicalOf(inst::ShortcutFileName("T$t", inst::kUninstallShortcutLabel).GetBuf());
    // One string holds two arguments, 0 and a quoted folder. Exec must show them as separate
    // quoted words, with the logical folder turned into its host path.
    const std::string arguments = "0 \"" + game + "\"";
    ASSERT_TRUE(inst::CreateShortcut(uninstall.c_str(), (game + "\\Installer").c_str(), arguments.c_str(),
                                     nullptr, 1, nullptr, 0));

    const std::string gameHost = dir.HostOf("Game Folder");
    const std::string programText = dir.ReadHostFile("T$t Play.desktop");
    EXPECT_NE(programText.find("Type=Application\n"), std::string::npos) << programText;
    EXPECT_NE(programText.find("Exec=\"" + gameHost + "/Kuv\"\n"), std::string::npos) << programText;
    EXPECT_NE(programText.find("Path=" + gameHost + "\n"), std::string::npos) << programText;
    EXPECT_NE(programText.find("Name=T$t Play\n"), std::string::npos) << programText;

    const std::string manualText = dir.ReadHostFile("T$t Manual.desktop");
    EXPECT_NE(manualText.find("Type=Link\n"), std::string::npos) << manualText;
    EXPECT_NE(manualText.find("URL=file://" + dir.HostOf("Game%20Folder/manual.html") + "\n"), std::string::npos)
        << manualText;

    // The uninstall label is CP932 in the program and UTF-8 in the file name and the entry.
    std::string uninstallName;
    // The name is found by elimination: it starts with the title and is neither of the other two.
    // If there is none, the ASSERT stops the test before the file is read.
    for (const std::string& name : dir.ListNames()) {
        if (name.find("T$t ") == 0 && name != "T$t Play.desktop" && name != "T$t Manual.desktop") uninstallName = name;
    }
    ASSERT_EQ(uninstallName, "T$t \xE3\x82\xA2\xE3\x83\xB3\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x88"
                             "\xE3\x83\xBC\xE3\x83\xAB.desktop");
    const std::string uninstallText = dir.ReadHostFile(uninstallName);
    EXPECT_NE(uninstallText.find("Exec=\"" + gameHost + "/Installer\" \"0\" \"" + gameHost + "\"\n"),
              std::string::npos)
        << uninstallText;

    for (const std::string& name : {std::string("T$t Play.desktop"), std::string("T$t Manual.desktop"), uninstallName}) {
        const Validation validation = Validate(dir.HostOf(name));
        EXPECT_EQ(validation.status, 0) << name << ": " << validation.output;
        // Warnings and hints may pass: the output need not be empty, it must only lack the word
        // "error".
        EXPECT_EQ(validation.output.find("error"), std::string::npos) << name << ": " << validation.output;
    }
}

TEST(ShortcutTest, ExecQuotingEscapesTheShellAndTheFileSyntax)
{
    // Two layers add up here. Inside the quotes a backslash goes before ", `, $ and \, then the
    // file syntax doubles every backslash, so /a"b gets two backslashes before its quote and /a\b
    // ends up with four in a row. The C++ literals double them once more. A percent sign is
    // doubled instead, because a single one starts a field code in Exec.
    const struct {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"/home/me/Game", "\"/home/me/Game\""},
        {"/a b/c", "\"/a b/c\""},
        {"/a$b", "\"/a\\\\$b\""},           // \$ on the command line, its '\' doubled in the file
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a`b", "\"/a\\\\`b\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},        // \\ on the command line, each doubled
        {"/100%", "\"/100%%\""},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::QuoteExecArgument(c.utf8), c.expected) << c.utf8;
}

TEST(ShortcutTest, FileNamesCarryTheTitleAndNoSeparators)
{
    // A label that equals the title or begins with it does not repeat it, and an empty label
    // leaves no trailing blank. Both separators become underscores. In CP932 the second byte of ソ
    // and 表 is 0x5C, the backslash's code, so the replacement must go by character and not by
    // byte.
    const struct {
        const char* title;
        const char* label;
        const char* expected;
    } cases[] = {
        {"Title", "Play", "Title Play.desktop"},
        {"Title", "Title", "Title.desktop"},
        {"Title", "Title Manual", "Title Manual.desktop"},
        {"Title", "a/b\\c", "Title a_b_c.desktop"},
        {"Title", "", "Title.desktop"},
        {"ソフト", "表", "ソフト 表.desktop"},   // trail bytes 0x5C stay
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(inst::ShortcutFileName(c.title, c.label).GetBuf(), c.expected) << c.title << "|" << c.label;
    }
}

TEST(ShortcutTest, CommandLinesSplitAtBlanksOutsideQuotes)
{
    // Backslashes are plain characters here, as the paths need them. A pair of quotes with nothing
    // inside gives one empty argument while empty text gives none, and an open quote runs to the
    // end.
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"0 \"\\home\\me\\My Game\"", {"0", "\\home\\me\\My Game"}},
        {"  a   b ", {"a", "b"}},
        {"\"open quote to the end", {"open quote to the end"}},
        {"", {}},
        {"\"\"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(inst::SplitCommandLine(c.text), c.expected) << c.text;
    EXPECT_TRUE(inst::SplitCommandLine(nullptr).empty());
}

TEST(ShellFolderTest, FoldersComeFromTheBaseDirectoryRulesAndNeverEmpty)
{
    TempDir dir;
    ScopedEnv home("HOME", dir.HostOf("home").c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", dir.HostOf("config").c_str());
    org::CString folder;

    ASSERT_TRUE(inst::GetShellFolder("Programs", folder));
    EXPECT_EQ(org::ToStdString(folder), dir.LogicalOf("home\\.local\\share\\applications"));
    {
        // The overrides stay inside this block because the last Programs check needs XDG_DATA_HOME
        // unset again.
        ScopedEnv absolute("XDG_DATA_HOME", dir.HostOf("data").c_str());
        ASSERT_TRUE(inst::GetShellFolder("Programs", folder));
        EXPECT_EQ(org::ToStdString(folder), dir.LogicalOf("data\\applications"));
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");   // ignored as the rules say
        ASSERT_TRUE(inst::GetShellFolder("Programs", folder));
        EXPECT_EQ(org::ToStdString(folder), dir.LogicalOf("home\\.local\\share\\applications"));
    }

    // No user-dirs file: ~/Desktop. With one: its XDG_DESKTOP_DIR.
    ASSERT_TRUE(inst::GetShellFolder("Desktop", folder));
    EXPECT_EQ(org::ToStdString(folder), dir.LogicalOf("home\\Desktop"));
    // The file is looked for under XDG_CONFIG_HOME, and this lookup must see it although the one
    // before ran without it. $HOME in its value stands for the home folder.
    dir.WriteHostFile("config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    ASSERT_TRUE(inst::GetShellFolder("Desktop", folder));
    EXPECT_EQ(org::ToStdString(folder), dir.LogicalOf("home\\Schreibtisch"));

    // A desktop set to the home folder means none; the old value stays untouched.
    dir.WriteHostFile("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n");
    folder.SetString("before");
    EXPECT_FALSE(inst::GetShellFolder("Desktop", folder));
    EXPECT_STREQ(folder.GetBuf(), "before");
    char buffer[8] = "same";
    EXPECT_FALSE(inst::ReadShellFolder("Desktop", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "same");
    EXPECT_FALSE(inst::GetShellFolder("Startup", folder));

    // Without a home nothing can be had, and that is no success with an empty value.
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_FALSE(inst::GetShellFolder("Programs", folder));
    EXPECT_FALSE(inst::GetShellFolder("Desktop", folder));
}

}  // namespace
