// The manager with the real decoder library, as the program runs it: Ogg files made in the test,
// found through a search folder, decoded and heard; damaged files fail with their codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/FileCtrl.h"
#include "engine/sound/DxSound.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundVolume.h"
#include "platform/HostPath.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/decoders/sound/OggMaker.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

std::string Codes(const org::CErrCode& codes)
{
    org::CString text;
    codes.GetErrString(&text);
    return org::ToStdString(text);
}

TEST(SoundLibraryUseTest, OggFilesPlayAndDamagedOnesFail)
{
    testsupport::TempDir dir;
    // The search folder is added below by the relative name BGM, so the current directory has to
    // be the temporary one that holds it.
    testsupport::ScopedCurrentDir cwd{dir.HostPath()};
    // This state is static and outlives the test, so it is cleared here and again at the end.
    kuv::CFileCtrl::ResetForTesting();

    const std::string ogg = snddectest::EncodeOgg(snddectest::MakeTone(2, 44100, 22050, 440), 2, 44100);
    dir.WriteHostFile("BGM/tone.ogg", ogg);
    // The first Ogg page takes 58 bytes: a 27-byte header, one segment size and the 30-byte Vorbis
    // identification packet. Sixty bytes keep that page whole and break off two bytes into the
    // next.
    dir.WriteHostFile("BGM/cut.ogg", ogg.substr(0, 60));
    dir.WriteHostFile("BGM/empty.ogg", "");
    dir.WriteHostFile("BGM/text.ogg", "this is no sound at all");
    std::string noVorbis = ogg;
    // Offset 29 follows the 27-byte page header, the segment size and the packet type byte, so it
    // is the first letter of the name.
    noVorbis[29] = 'X';   // the first packet no longer says "vorbis"
    dir.WriteHostFile("BGM/novorbis.ogg", noVorbis);

    std::string library;
    ASSERT_TRUE(plat::ToLogicalPath(KUV_SOUND_LIB_PATH, library));
    // Declared before the manager, which is given its address, so that it is destroyed after the
    // manager.
    plat::CNullAudioOutput output;
    kuv::CDxSound manager;
    manager.SetOutput(&output);
    ASSERT_TRUE(manager.Initialize(library.c_str()));
    ASSERT_TRUE(manager.SetupDevice());
    ASSERT_TRUE(manager.AddFolder("BGM"));

    kuv::ISound* sound = manager.New("tone.ogg", true);
    ASSERT_NE(sound, nullptr) << Codes(manager);
    EXPECT_FALSE(static_cast<kuv::CSound*>(sound)->IsStreaming());   // half a second
    // 22050 frames of two channels with two bytes each: 88200 bytes.
    EXPECT_EQ(static_cast<kuv::CSound*>(sound)->GetBufferSize(), 22050u * 4);
    sound->SetVolume(kuv::kSoundVolumeMax);
    ASSERT_TRUE(sound->Play(0, false));
    const std::vector<int16_t>& out = output.Mix(4410);
    int peak = 0;
    for (int16_t sample : out) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    // Half scale is about 16384, so the limit leaves room for the lossy coding but still rules out
    // silence or noise.
    EXPECT_GT(peak, 8000);   // a tone at half scale
    // With the 4410 frames mixed above this makes 26460, past the sound's 22050, so a sound that
    // does not loop must have stopped.
    output.Mix(22050);
    EXPECT_FALSE(sound->IsPlaying());
    manager.Delete(sound);

    testsupport::LogCapture log;
    struct Case {
        const char* name;
        const char* codes;
    };
    // Data that is not Ogg at all gives d-1; a file that begins as Ogg but has no usable Vorbis
    // headers gives d-2.
    for (const Case& c : {Case{"cut.ogg", "d-2"}, Case{"empty.ogg", "d-1"}, Case{"text.ogg", "d-1"},
                          Case{"novorbis.ogg", "d-2"}}) {
        EXPECT_EQ(manager.New(c.name, true), nullptr) << c.name;
        EXPECT_EQ(Codes(manager), c.codes) << c.name;
    }
    manager.Uninitialize();
    kuv::CFileCtrl::ResetForTesting();
}

}  // namespace
