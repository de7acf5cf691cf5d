// Where the engine looks for pictures, sounds and scripts: the game folder's own folders, then
// the same under the data source. After a normal installation there is no data source, and
// "GRP" and "VOICE" are the game folder's own (plain or packed as "GRP.dat" and "VOICE.dat").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/KuvApp.h"
#include "engine/app/SearchFolders.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/script/SptCtrl.h"
#include "engine/script/SptSound.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/ISound.h"
#include "tests/engine/SampleGameFiles.h"
#include "tests/engine/app/KuvAppFixture.h"
#include "tests/support/ArchiveWriter.h"

namespace {

using Folders = std::vector<std::string>;

Folders Listed(kuv::CCurrentDir& owner)
{
    Folders names;
    org::CList<org::CString>& list = owner.GetFolders();
    for (org::CListPos<org::CString> pos = list.GetHeadPosition(); pos.IsValid();) {
        names.push_back(org::ToStdString(list.GetNext(pos).node->value));
    }
    return names;
}

TEST(SearchFoldersTest, EveryFolderInOrderAndEachOnlyOnce)
{
    struct Case {
        const char* prefix;
        Folders images, sounds, scripts;
    } cases[] = {
        {"",
         {"GRP1", "GRP2", "GRP3", "Plugin", "GRP"},
         {"BGM", "SE", "VOICE1", "VOICE2", "VOICE3", "VOICE"},
         {"SNR"}},
        {"Q:\\",
         {"GRP1", "GRP2", "GRP3", "Plugin", "Q:\\GRP"},
         {"BGM", "Q:\\BGM", "SE", "Q:\\SE", "VOICE1", "VOICE2", "VOICE3", "Q:\\VOICE"},
         {"SNR", "Q:\\SNR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        kuv::CCurrentDir images, sounds, scripts;
        kuv::AddSearchFolders(images, kuv::ImageSearchFolders(c.prefix));
        kuv::AddSearchFolders(sounds, kuv::SoundSearchFolders(c.prefix));
        kuv::AddSearchFolders(scripts, kuv::ScriptSearchFolders(c.prefix));
        EXPECT_EQ(Listed(images), c.images);
        EXPECT_EQ(Listed(sounds), c.sounds);
        EXPECT_EQ(Listed(scripts), c.scripts);
    }
}

// The sample game with its voice moved out of "VOICE1": loose in "VOICE", or packed in
// "VOICE.dat", of a game installed without a data source.
class KuvAppVoiceFolderTest : public testsupport::KuvAppSampleTest {
protected:
    void WriteGameFiles() override
    {
        KuvAppSampleTest::WriteGameFiles();
        const std::string voice = testsupport::SampleGameFile("VOICE1/mio_001.ogg");
        ASSERT_FALSE(voice.empty());
        dir.WriteHostFile("VOICE/voice_loose.ogg", voice);
        testsupport::ArchiveWriter archive;
        archive.Add("voice_packed.ogg", voice);
        ASSERT_TRUE(archive.WriteTo(dir.HostOf("VOICE.dat")));
    }
    void SetUp() override
    {
        KuvAppSampleTest::SetUp();
        app.GetConfig().effectSpeed = 0;   // the message window opens at once
        for (int i = 0; i < 10 && app.OnIdle(0) != 0; ++i) {
        }
        app.SetWait(kuv::WAIT_CLICK, false);
        app.GetConfig().messageNoWait = 1;
    }
    const kuv::ISound* Voice() const { return app.GetSptCtrl()->GetSound().GetPack(kuv::SND_CH_VOICE)->Get(0); }
};

TEST_F(KuvAppVoiceFolderTest, AVoiceInTheGameFoldersVoiceFolderPlays)
{
    EXPECT_EQ(Listed(kuv::g_GrpCtrl).back(), "GRP");
    EXPECT_EQ(Listed(kuv::g_SndCtrl).back(), "VOICE");
    EXPECT_EQ(Listed(*app.GetSptCtrl()), Folders{"SNR"});
    for (const char* name : {"voice_loose.ogg", "voice_packed.ogg"}) {
        SCOPED_TRACE(name);
        const std::string line = std::string("ミオ(") + name + ")：声のある行";
        ASSERT_TRUE(app.SetMessage(line.c_str(), true, true, true, true, true, false));
        ASSERT_NE(Voice(), nullptr);
        EXPECT_TRUE(Voice()->IsPlaying());
        EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();   // no "err play voice"
        app.GetSptCtrl()->GetSound().StopSound(kuv::SND_CH_VOICE, 0, 0);
    }
}

}  // namespace
