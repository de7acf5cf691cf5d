/*
 * Checks that the clean-up of a temporary copy deletes only what the folder's marker file proves
 * to be its own. MakeCopy builds a good copy, and the tests then clean it as it is, add or swap
 * files in it, or spoil one condition and expect the folder to stay whole. A last test covers the
 * names that the marker refuses to list.
 */
#include "installer/core/TempCopy.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kCopied{"Installer", "Installer.ini", "Cover.png", "Graphic.so"};

// A temporary copy as the relaunch leaves it: the marker first, then the copied files.
void MakeCopy(const testsupport::TempDir& dir)
{
    ASSERT_TRUE(inst::WriteTempCopyMarker(dir.Logical().c_str(), kCopied));
    // Each file holds its own name as its contents; the check that a refused folder is intact
    // reads "Installer" back on that ground.
    for (const std::string& name : kCopied) dir.WriteHostFile(name, name);
}

TEST(TempCopyTest, CleansItsOwnFolderAway)
{
    testsupport::TempDir dir;
    MakeCopy(dir);

    EXPECT_TRUE(inst::CleanUpTempCopy(dir.Logical().c_str()));
    EXPECT_FALSE(fs::exists(dir.HostPath()));
}

TEST(TempCopyTest, RemovesOnlyTheMarkedFilesAndLinksAsLinks)
{
    testsupport::TempDir outside;
    outside.WriteHostFile("Cover.png", "user's picture");
    testsupport::TempDir dir;
    MakeCopy(dir);
    // A listed name now leads to a file outside. The clean-up must unlink the link and leave its
    // target, and it still reports success although the unlisted file keeps the folder in place.
    fs::remove(dir.HostOf("Cover.png"));
    fs::create_symlink(outside.HostOf("Cover.png"), dir.HostOf("Cover.png"));
    dir.WriteHostFile("left by the user.txt", "x");

    EXPECT_TRUE(inst::CleanUpTempCopy(dir.Logical().c_str()));
    EXPECT_EQ(dir.ListNames(), std::vector<std::string>{"left by the user.txt"});
    EXPECT_EQ(outside.ReadHostFile("Cover.png"), "user's picture");
}

TEST(TempCopyTest, AFolderTheMarkerDoesNotProveStaysWhole)
{
    struct Case {
        const char* name;
        std::function<void(const testsupport::TempDir& dir, const testsupport::TempDir& other)> spoil;
    };
    const Case cases[] = {
        {"no marker", [](const testsupport::TempDir& dir, const testsupport::TempDir&) {
             fs::remove(dir.HostOf(inst::kTempCopyMarkerName));
         }},
        {"marker copied from another copy's folder",
         [](const testsupport::TempDir& dir, const testsupport::TempDir& other) {
             // This marker is genuine but was written for the other folder, so being well formed
             // is not enough: it must belong to the folder it lies in.
             ASSERT_TRUE(inst::WriteTempCopyMarker(other.Logical().c_str(), kCopied));
             fs::copy_file(other.HostOf(inst::kTempCopyMarkerName), dir.HostOf(inst::kTempCopyMarkerName),
                           fs::copy_options::overwrite_existing);
         }},
        {"marker is a link to a good one", [](const testsupport::TempDir& dir, const testsupport::TempDir& other) {
             // The marker is moved intact, so only its being a link can cause the refusal.
             fs::rename(dir.HostOf(inst::kTempCopyMarkerName), other.HostOf("marker"));
             fs::create_symlink(other.HostOf("marker"), dir.HostOf(inst::kTempCopyMarkerName));
         }},
        {"folder open to others", [](const testsupport::TempDir& dir, const testsupport::TempDir&) {
             chmod(dir.HostPath().c_str(), 0755);
         }},
        {"some other file of that name", [](const testsupport::TempDir& dir, const testsupport::TempDir&) {
             // The right folder path and a copied name, written by hand, do not make a marker.
             dir.WriteHostFile(inst::kTempCopyMarkerName, dir.Logical() + "\nInstaller\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        testsupport::TempDir other;
        MakeCopy(dir);
        c.spoil(dir, other);
        // Taken after the spoiling, so that the comparison shows only what the clean-up did.
        const auto before = dir.ListNames();

        EXPECT_FALSE(inst::CleanUpTempCopy(dir.Logical().c_str()));
        EXPECT_EQ(dir.ListNames(), before);
        EXPECT_EQ(dir.ReadHostFile("Installer"), "Installer");
    }
}

TEST(TempCopyTest, TheMarkerListsOnlyPlainNames)
{
    testsupport::TempDir dir;
    // The good name beside each bad one shows that a single bad name refuses the whole list, with
    // no marker left behind. The marker may not list itself either.
    for (const char* bad : {"..", "sub\\Installer", "\\etc\\passwd", "", inst::kTempCopyMarkerName}) {
        EXPECT_FALSE(inst::WriteTempCopyMarker(dir.Logical().c_str(), {"Installer", bad})) << bad;
    }
    EXPECT_FALSE(fs::exists(dir.HostOf(inst::kTempCopyMarkerName)));
    EXPECT_FALSE(inst::CleanUpTempCopy(nullptr));
}

}  // namespace
