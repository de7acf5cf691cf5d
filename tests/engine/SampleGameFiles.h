// The assembled sample game (scripts, pictures drawn at build time, message window, character
// table, sounds), copied into a test's game folder; and an engine started in such a copy.
#pragma once

#include <string>

#include "tests/engine/app/KuvAppFixture.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A file of the assembled sample game; empty when it cannot be read.
inline std::string SampleGameFile(const std::string& name)
{
    return ReadFile((std::string(KUV_SAMPLE_GAME_DIR "/") + name).c_str());
}

// Copies what the sample's scripts use; false when a file is missing from the build.
inline bool CopySampleGame(const TempDir& dir)
{
    bool complete = true;
    auto copy = [&](const std::string& name) {
        const std::string bytes = SampleGameFile(name);
        complete = complete && !bytes.empty();
        dir.WriteHostFile(name, bytes);
    };
    for (const char* name : {"SNR/start.txt", "SNR/glo.txt", u8"data/キャラ.txt", "BGM/BGM_SKY_A.ogg",
                             "BGM/BGM_SKY_B.ogg", "SE/SE_CHIME.ogg", "SE/SYSSE_QSAVE.ogg", "VOICE1/mio_001.ogg",
                             "VOICE1/ken_001.ogg", "VOICE1/mio_002.ogg"}) {
        copy(name);
    }
    complete = complete && WriteSamplePictures(dir) > 0;
    return complete;
}

// A running engine in a copy of the sample game with its sound library (sounds on the fake
// desktop's null output, which the test mixes by hand, so a voice plays until then). The start
// script sets the message window up and waits for a click.
class KuvAppSampleTest : public KuvAppRunningTest {
protected:
    std::string StartScript() const override { return std::string("[start]\r\n") + kSampleSetMesWnd + "CLK 0\r\n"; }
    void WriteGameFiles() override
    {
        EXPECT_TRUE(CopySampleGame(dir));
        dir.WriteHostFile("SNR/start.txt", StartScript());
        dir.WriteHostFile("System/Sound.so", SampleGameFile("System/Sound.so"));
        WriteKuvInf("SoundDLL=System\\Sound.dll\r\n");
    }
};

}  // namespace testsupport
