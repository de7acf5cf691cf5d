// The sample game's two installation discs as the build makes them: the setup program and the
// engine name the game alike (title, brand, code name), the engine recognises each disc by the
// key the setup program writes, and the file list describes exactly the files on the discs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/DataSource.h"
#include "foundation/IniFile.h"
#include "foundation/RegistryStore.h"
#include "installer/core/InstallerApp.h"
#include "platform/HostPath.h"
#include "platform/Md5.h"
#include "platform/Mounts.h"
#include "platform/TextCodec.h"
#include "tests/installer/FakeInstallerShell.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kDiscs = KUV_SAMPLE_DISCS_DIR;

std::string Logical(const std::string& host)
{
    std::string logical;
    EXPECT_TRUE(plat::ToLogicalPath(host, logical)) << host;
    return logical;
}

std::string IniText(const org::CIniFile& ini, const char* section, const char* key)
{
    return org::ToStdString(ini.GetString(section, key));
}

std::string Md5Of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plat::CMd5 md5;
    md5.Update(bytes.data(), bytes.size());
    return md5.FinishHex();
}

class SampleDiscs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kuvInf.Load(Logical(kDiscs + "/DISC1/Kuv.inf").c_str(), org::kOpenRead));
        // The names the engine reads from its Kuv.inf.
        m_title = IniText(m_kuvInf, "system", "Title");
        m_brand = IniText(m_kuvInf, "system", "brand");
        m_codeName = IniText(m_kuvInf, "system", "code name");
        ASSERT_FALSE(m_title.empty());
        ASSERT_FALSE(m_brand.empty());
        ASSERT_FALSE(m_codeName.empty());
    }

    org::CIniFile m_kuvInf;
    std::string m_title;
    std::string m_brand;
    std::string m_codeName;
};

TEST_F(SampleDiscs, SetupProgramAndEngineNameTheGameAlike)
{
    testsupport::TempDir temp;
    org::CRegistryStore registry(temp.LogicalOf("registry").c_str());
    flowtest::FakeInstallerShell shell;
    bool menuShown = false;
    shell.onMainMenu = [&](inst::CInstallerApp& app) {
        menuShown = true;
        EXPECT_EQ(m_title, org::ToStdString(app.Setting(inst::SET_TITLE)));
        EXPECT_EQ(m_brand, org::ToStdString(app.Setting(inst::SET_BRAND)));
        EXPECT_EQ(m_codeName, org::ToStdString(app.Setting(inst::SET_CODE_NAME)));
        EXPECT_EQ("Software\\" + m_brand + "\\" + m_codeName, org::ToStdString(app.Setting(inst::SET_REG_KEY)));
        // The values the install writes under the setup program's key are the ones the engine
        // reads under its own.
        const std::string key = org::ToStdString(app.Setting(inst::SET_REG_KEY));
        ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, key.c_str(), "SRC_DIR",
                                      Logical(kDiscs + "/DISC1").c_str()));
        ASSERT_TRUE(registry.SetValue(org::RegHive::kCurrentUser, key.c_str(), "INST_TYPE", "100"));
    };
    inst::CInstallerApp app(shell, registry);
    app.SetProgramPath(Logical(kDiscs + "/DISC1").c_str(), "Installer");
    EXPECT_EQ(inst::StartResult::kMainMenuRun, app.Start({"1", Logical(kDiscs + "/DISC1")}));
    ASSERT_TRUE(menuShown);

    const plat::CMountTable noDiscs(temp.HostOf("no-mounts"));
    kuv::CDataSourceLookup lookup(registry, noDiscs, m_title, m_brand, m_codeName);
    EXPECT_EQ(1, lookup.CheckDisc(Logical(kDiscs + "/DISC1")));
    EXPECT_EQ(2, lookup.CheckDisc(Logical(kDiscs + "/DISC2")));
    EXPECT_EQ(0, lookup.GetInstType());
    std::string prefix;
    ASSERT_TRUE(lookup.FindDisc(prefix));
    EXPECT_EQ(Logical(kDiscs + "/DISC1") + "\\", prefix);

    // Mounted as discs, the first is found by the title of its Kuv.inf [game].
    temp.WriteHostFile("mounts", "/dev/sr0 " + kDiscs + "/DISC1 iso9660 ro 0 0\n/dev/sr1 " + kDiscs +
                                     "/DISC2 udf ro 0 0\n");
    EXPECT_EQ(m_title, IniText(m_kuvInf, "game", "title"));
    const plat::CMountTable mounts(temp.HostOf("mounts"));
    kuv::CDataSourceLookup onDisc(registry, mounts, m_title, m_brand, m_codeName);
    std::string drive;
    ASSERT_TRUE(onDisc.FindDiscDrive(drive));
    EXPECT_EQ(Logical(kDiscs + "/DISC1") + "\\", drive);
}

TEST_F(SampleDiscs, FileListDescribesEveryFileOnTheDiscs)
{
    org::CIniFile setup;
    ASSERT_TRUE(setup.Load(Logical(kDiscs + "/DISC1/Installer.ini").c_str(), org::kOpenRead));
    const std::string infoPath = IniText(setup, "SYSTEM", "FILE_INFO");
    ASSERT_FALSE(infoPath.empty());
    org::CIniFile info;
    ASSERT_TRUE(info.Load(Logical(kDiscs + "/DISC1").append("\\").append(infoPath).c_str(), org::kOpenRead));
    EXPECT_EQ(m_title, IniText(info, "system", "title"));
    EXPECT_EQ(m_brand, IniText(info, "system", "brand"));
    EXPECT_EQ(m_codeName, IniText(info, "system", "code_name"));
    EXPECT_EQ("2", [&] {
        org::CIniFile second;
        EXPECT_TRUE(second.Load(Logical(kDiscs + "/DISC2/Installer.ini").c_str(), org::kOpenRead));
        return IniText(second, "SYSTEM", "DISC");
    }());

    std::set<std::string> listed;
    std::vector<std::pair<int, std::string>> order;   // (disc, path with '/') in list order
    int types[3] = {};
    for (int n = 0;; ++n) {
        const std::string section = "file_" + std::to_string(n);
        const std::string path = IniText(info, section.c_str(), "path");
        if (path.empty()) break;
        SCOPED_TRACE(path);
        std::string relativeUtf8;
        ASSERT_TRUE(plat::Cp932ToUtf8(path, relativeUtf8));
        for (char& c : relativeUtf8) {
            if (c == '\\') c = '/';
        }
        const fs::path file = fs::path(kDiscs) / ("DISC" + IniText(info, section.c_str(), "discno")) / relativeUtf8;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(std::to_string(fs::file_size(file)), IniText(info, section.c_str(), "size"));
        EXPECT_EQ(Md5Of(file), IniText(info, section.c_str(), "id"));
        const int type = std::stoi(IniText(info, section.c_str(), "type"));
        ASSERT_TRUE(type >= 0 && type <= 2);
        ++types[type];
        listed.insert(fs::relative(file, kDiscs).string());
        order.emplace_back(std::stoi(IniText(info, section.c_str(), "discno")), relativeUtf8);
    }
    // A player with one drive changes discs once: the list runs disc by disc, by path on each.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(1, order.front().first);
    EXPECT_EQ(2, order.back().first);
    // Every disc carries the same file list, so the copy can take it from the last disc.
    std::string infoUtf8;
    ASSERT_TRUE(plat::Cp932ToUtf8(infoPath, infoUtf8));
    std::replace(infoUtf8.begin(), infoUtf8.end(), '\\', '/');
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytesOf(fs::path(kDiscs) / "DISC1" / infoUtf8), bytesOf(fs::path(kDiscs) / "DISC2" / infoUtf8));
    EXPECT_GT(types[0], 0);
    EXPECT_GT(types[1], 0);
    EXPECT_GT(types[2], 0);
    for (const char* program : {"DISC1/Kuv", "DISC1/Installer", "DISC1/System/Graphic.so"}) {
        EXPECT_EQ(1u, listed.count(program)) << program;
        EXPECT_NE(fs::perms::none, fs::status(fs::path(kDiscs) / program).permissions() & fs::perms::owner_exec)
            << program;
    }
    // Every file on the discs is listed, but the lists themselves and the second disc's setup ini.
    for (const auto& entry : fs::recursive_directory_iterator(kDiscs)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), kDiscs).string();
        if (relative == "DISC2/Installer.ini" || relative.rfind("DISC1/finfo/", 0) == 0 ||
            relative.rfind("DISC2/finfo/", 0) == 0) {
            continue;
        }
        EXPECT_EQ(1u, listed.count(relative)) << relative;
    }
}

}  // namespace
