// The sound devices for the system report, on SDL's dummy driver.
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioDeviceSource.h"
#include "platform/audio/SdlAudioOutput.h"
#include "tests/platform/audio/MixerFixtures.h"

namespace {

TEST(SdlAudioDeviceSourceTest, AsksWithoutStoppingARunningOutput)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::CSdlAudioDeviceSource source;
    EXPECT_TRUE(std::regex_match(source.LibraryVersion(), std::regex("SDL [0-9]+\\.[0-9]+\\.[0-9]+")))
        << source.LibraryVersion();
    // Asked with SDL's audio not running: it is started for the question and stopped again, so a
    // second question finds the same.
    const std::vector<std::string> devices = source.OutputDevices();
    EXPECT_EQ(devices, source.OutputDevices());

    // Asked while the game's output plays: the output keeps moving the buffers.
    plat::CAudioMixer mixer;
    auto buffer = audiotest::ConstantBuffer(mixer, 4410, 1000);   // 100 ms
    plat::CEvent half;
    ASSERT_TRUE(buffer->SetNotifications({{2205 * 4, &half}}));
    plat::CSdlAudioOutput output;
    ASSERT_TRUE(output.Start(&mixer)) << output.Error();
    ASSERT_TRUE(output.WaitUntilOpened()) << output.Error();
    EXPECT_EQ(devices, source.OutputDevices());
    buffer->Play(true);
    EXPECT_EQ(plat::WaitForAny({&half}, 3000), 0) << "the output still plays after the question";
    output.Stop();
}

}  // namespace
