/*
 * Loads real shared libraries through plat::CDynLib and checks which file a requested name ends up
 * at, what a failed load leaves behind, and what a second load or a release does to the library
 * held before. Most tests share one fixture library, whose host path comes in as KUV_TINYLIB_PATH:
 * TinyLibFolder gives its folder as a logical name, and ReadHostFileBytes copies its content into
 * a temporary folder. ExpectAnswers proves a load by calling into the library.
 */
#include "platform/DynLib.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/HostPath.h"
#include "tests/support/TempDir.h"

namespace {

using AnswerFunction = int (*)();

// The fixture library's folder as a logical name ("...\build\tests\platform").
std::string TinyLibFolder()
{
    std::string host = KUV_TINYLIB_PATH;
    // Cuts from the last '/', so ".../platform/tinylib.so" leaves ".../platform". The path must
    // contain a '/': without one the position is npos and erase throws std::out_of_range.
    host.erase(host.find_last_of('/'));
    std::string logical;
    EXPECT_TRUE(plat::ToLogicalPath(host, logical));
    return logical;
}

// Reads in binary and appends by count, so zero bytes inside a library survive the copy. A file
// that cannot be opened gives an empty string.
std::string ReadHostFileBytes(const std::string& hostPath)
{
    std::string bytes;
    if (FILE* file = std::fopen(hostPath.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

// A failed ASSERT_ leaves only this helper; the calling test runs on. The null check has to come
// before the call through the pointer.
void ExpectAnswers(const plat::CDynLib& lib)
{
    ASSERT_TRUE(lib.IsLoaded());
    auto answer = reinterpret_cast<AnswerFunction>(lib.Symbol("TinyLibAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(lib.Symbol("NoSuchFunction"), nullptr);
}

TEST(DynLibTest, FindsTheSharedLibraryForADllName)
{
    const std::string folder = TinyLibFolder();
    const std::vector<std::string> names = {
        folder + "\\tinylib.so",    // as given
        folder + "\\tinylib.dll",   // no such file: the .so beside it
        folder + "\\TinyLib.DLL",   // the same, found ignoring case
    };
    for (const std::string& name : names) {
        plat::CDynLib lib;
        ASSERT_TRUE(lib.Load(name.c_str())) << name << ": " << lib.Error();
        EXPECT_TRUE(lib.Error().empty());
        ExpectAnswers(lib);
    }
}

TEST(DynLibTest, FallsBackWhenTheDllIsNoLinuxLibrary)
{
    testsupport::TempDir dir;
    // This file exists under the very name asked for, so a lookup by name alone would stop here.
    // Only the failed load of its content can lead on to the .so of the same stem.
    dir.WriteHostFile("plugin.dll", "MZ not an ELF file");
    dir.WriteHostFile("plugin.so", ReadHostFileBytes(KUV_TINYLIB_PATH));
    plat::CDynLib lib;
    ASSERT_TRUE(lib.Load(dir.LogicalOf("plugin.dll").c_str())) << lib.Error();
    ExpectAnswers(lib);
}

TEST(DynLibTest, FailuresLeaveNothingLoadedAndSayWhy)
{
    testsupport::TempDir dir;
    dir.WriteHostFile("broken.dll", "MZ not an ELF file");
    const std::vector<std::string> names = {
        dir.LogicalOf("missing.dll"),
        dir.LogicalOf("broken.dll"),
        dir.LogicalOf("nofolder\\x.so"),
        "kuv-no-such-library.so",
        "",
    };
    for (const std::string& name : names) {
        // A new object for each name, so the error text and the empty state come from this load
        // and not from the one before.
        plat::CDynLib lib;
        EXPECT_FALSE(lib.Load(name.c_str())) << name;
        EXPECT_FALSE(lib.IsLoaded());
        EXPECT_FALSE(lib.Error().empty()) << name;
        EXPECT_EQ(lib.Symbol("TinyLibAnswer"), nullptr);
    }
    plat::CDynLib lib;
    EXPECT_FALSE(lib.Load(nullptr));
}

TEST(DynLibTest, ReloadAndReleaseDropTheOldLibrary)
{
    const std::string good = TinyLibFolder() + "\\tinylib.so";
    plat::CDynLib lib;
    ASSERT_TRUE(lib.Load(good.c_str()));
    EXPECT_FALSE(lib.Load("kuv-no-such-library.so"));
    EXPECT_FALSE(lib.IsLoaded()) << "a failed load still releases the old library";
    EXPECT_FALSE(lib.Error().empty());

    ASSERT_TRUE(lib.Load(good.c_str()));
    EXPECT_TRUE(lib.Error().empty()) << "a good load clears the old reason";
    lib.Release();
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_EQ(lib.Symbol("TinyLibAnswer"), nullptr);
    lib.Release();   // twice is harmless
}

TEST(DynLibTest, BareNamesUseTheSystemSearchPath)
{
    plat::CDynLib lib;
    ASSERT_TRUE(lib.Load("libm.so.6")) << lib.Error();
    auto cosine = reinterpret_cast<double (*)(double)>(lib.Symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

}  // namespace
