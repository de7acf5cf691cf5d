// The assembled sample game (scripts, pictures drawn at build time, message window, character
// table, sounds), copied into a test's game folder; and an engine started in such a copy.
#pragma once

#include <filesystem>
#include <string>

#include "engine/screens/GmBase.h"
#include "tests/engine/app/KuvAppFixture.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A file of the assembled sample game; empty when it cannot be read.
inline std::string SampleGameFile(const std::string& name)
{
    return ReadFile((std::string(KUV_SAMPLE_GAME_DIR "/") + name).c_str());
}

// Copies the sample's scripts, data, sounds, pictures and movie (the whole game but its libraries
// and Kuv.inf); false when a folder or the movie is missing from the build or a folder holds
// nothing.
inline bool CopySampleGame(const TempDir& dir)
{
    bool complete = true;
    for (const char* folder : {"SNR", "data", "BGM", "SE", "VOICE1"}) {
        int copied = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KUV_SAMPLE_GAME_DIR "/") + folder)) {
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            dir.WriteHostFile(name, SampleGameFile(name));
            ++copied;
        }
        complete = complete && copied > 0;
    }
    complete = complete && WriteSamplePictures(dir) > 0;
    const std::string movie = SampleGameFile("OPENING.mpg");
    dir.WriteHostFile("OPENING.mpg", movie);
    return complete && !movie.empty();
}

// The sample game opens on its title: idle passes until the title is up, its start button, and
// passes until it has gone. False when the title never came or never went.
inline bool PassSampleTitle(kuv::CKuvApp& app)
{
    for (int pass = 0; pass < 2000 && app.GetGamenCount() == 0; ++pass) app.OnIdle(0);
    if (app.GetGamenCount() == 0) return false;
    app.GetTopGamen()->OnSelect(0);
    for (int pass = 0; pass < 2000 && app.GetGamenCount() != 0; ++pass) app.OnIdle(0);
    return app.GetGamenCount() == 0;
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
