// The real Sound.so, loaded and used as the engine uses it: two exports, nothing else.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoders/sound/SndDec.h"
#include "platform/DynLib.h"
#include "platform/HostPath.h"
#include "tests/decoders/sound/MemorySndFile.h"
#include "tests/decoders/sound/OggMaker.h"

namespace {

TEST(SoundLibraryTest, DecodesThroughItsTwoExports)
{
    plat::CDynLib library;
    std::string logical;
    // Load is given a logical path, while the build supplies a host path, so it is converted
    // first.
    ASSERT_TRUE(plat::ToLogicalPath(KUV_SOUND_LIB_PATH, logical));
    ASSERT_TRUE(library.Load(logical.c_str())) << library.Error();
    const auto create = reinterpret_cast<CreateSndDecProc>(library.Symbol(kCreateSndDecName));
    // The library creates the decoder, so its own delete export has to release it.
    const auto destroy = reinterpret_cast<DeleteSndDecProc>(library.Symbol(kDeleteSndDecName));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    // The decoder's own code stays inside the library.
    EXPECT_EQ(library.Symbol("_ZN6snddec10CVorbisDec4ReadEPvjb"), nullptr);
    EXPECT_EQ(library.Symbol("_ZN6snddec16COggMemoryReader4LoadEP8ISndFile"), nullptr);

    const std::vector<int16_t> tone = snddectest::MakeTone(2, 44100, 4410, 440);
    snddectest::CMemorySndFile file(snddectest::EncodeOgg(tone, 2, 44100));
    ISndDec* decoder = create(&file);
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(decoder->Open(&file, nullptr, nullptr));
    EXPECT_EQ(decoder->GetFormat()->avgBytesPerSec, 176400u);
    // A stereo 16-bit frame has 4 bytes: 4410 frames give 17640 bytes, and 44100 frames a second
    // give the 176400 above.
    EXPECT_EQ(decoder->GetSize(), 4410u * 4);
    ASSERT_TRUE(decoder->Seek(0));
    // The extra 400 bytes are 100 frames past the end, so the looping Read must wrap to the start
    // to fill all 18040.
    std::vector<uint8_t> pcm(decoder->GetSize() + 400);
    EXPECT_EQ(decoder->Read(pcm.data(), static_cast<uint32_t>(pcm.size()), true), pcm.size());
    destroy(decoder);
    // Deleting null must be accepted.
    destroy(nullptr);

    snddectest::CMemorySndFile text(std::string("no sound in here"));
    // Text is refused at creation already, which leaves no decoder to destroy.
    EXPECT_EQ(create(&text), nullptr);
}

}  // namespace
