// Input the decoder must refuse or survive: no decoder, a failed Open, reads that end.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoders/sound/SndDec.h"
#include "tests/decoders/sound/DecoderRun.h"
#include "tests/decoders/sound/OggMaker.h"

namespace {

using snddectest::CMemorySndFile;
using snddectest::DecoderPtr;
using snddectest::EncodeOgg;
using snddectest::MakeTone;
using snddectest::OpenDecoder;
using snddectest::ReadToEnd;

// Encoded on the first call and then shared, so tests that alter the bytes work on a copy.
const std::string& Tone()
{
    // Eight seconds: several audio pages, so that damage can hit some and spare others.
    static const std::string ogg = EncodeOgg(MakeTone(2, 22050, 8 * 22050, 440), 2, 22050);
    return ogg;
}

TEST(BadSoundInputTest, NoDecoderForWhatIsNoOggFile)
{
    EXPECT_EQ(CreateSndDec(nullptr), nullptr);
    // An empty file, one a byte short of the "OggS" signature, another sound format and plain
    // text. The RIFF case passes its length of 16 because the literal contains zero bytes that
    // would otherwise end it.
    const std::string cases[] = {
        std::string(),
        std::string("Ogg"),
        std::string("RIFF\x24\0\0\0WAVEfmt ", 16),
        std::string("just some text, no sound at all"),
    };
    for (const std::string& bytes : cases) {
        CMemorySndFile file(bytes);
        EXPECT_EQ(CreateSndDec(&file), nullptr) << bytes.size() << " bytes";
    }
}

TEST(BadSoundInputTest, OpenRefusesDamagedOrUnsupportedFiles)
{
    const std::string tone = Tone();
    const std::string otherRate = EncodeOgg(MakeTone(2, 44100, 4000, 440), 2, 44100);
    const std::string otherChannels = EncodeOgg(MakeTone(1, 22050, 4000, 440), 1, 22050);
    // overstatedBy is how many bytes more than it holds the file claims to have; 0 leaves the
    // length true.
    struct BadCase {
        const char* what;
        std::string bytes;
        uint32_t overstatedBy;
    };
    // Each case keeps "OggS" at the start, so the factory accepts it and the refusal has to come
    // from Open. The chained cases join two streams that are valid by themselves and differ in
    // just one property, rate or channel count.
    const BadCase cases[] = {
        {"signature then garbage", std::string("OggS") + std::string(5000, '\x5A'), 0},
        {"cut inside the first page", tone.substr(0, 30), 0},
        {"cut inside the setup headers", tone.substr(0, 200), 0},
        {"three channels", EncodeOgg(MakeTone(3, 22050, 4000, 440), 3, 22050), 0},
        {"chained streams with different rates", tone + otherRate, 0},
        {"chained streams with different channels", tone + otherChannels, 0},
        {"a file shorter than its length", tone, 100},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the decoder, so the file is destroyed after it.
        CMemorySndFile file(c.bytes);
        file.OverstateLength(c.overstatedBy);
        DecoderPtr decoder(CreateSndDec(&file));
        ASSERT_TRUE(decoder) << "the signature is there";
        EXPECT_FALSE(decoder->Open(&file, nullptr, nullptr));
        // An unopened decoder answers every call with its failure value.
        EXPECT_EQ(decoder->GetFormat(), nullptr);
        EXPECT_EQ(decoder->GetSize(), 0u);
        EXPECT_FALSE(decoder->Seek(0));
        std::vector<uint8_t> buffer(4096);
        EXPECT_EQ(decoder->Read(buffer.data(), 4096, true), 0u);
    }
}

TEST(BadSoundInputTest, ASecondOpenIsRefusedAndTheFirstStaysUsable)
{
    CMemorySndFile file(Tone());
    DecoderPtr decoder(CreateSndDec(&file));
    ASSERT_TRUE(decoder);
    ASSERT_TRUE(decoder->Open(&file, nullptr, nullptr));
    // A valid file of its own, so the refusal is due to the decoder being open already. Its rate
    // of 8000 would show in GetFormat if the second Open had replaced anything.
    CMemorySndFile other(EncodeOgg(MakeTone(1, 8000, 800, 200), 1, 8000));
    EXPECT_FALSE(decoder->Open(&other, nullptr, nullptr));
    EXPECT_EQ(decoder->GetFormat()->samplesPerSec, 22050u);
    // Reading the full size shows that the refused call did not disturb the first stream's
    // position or data.
    EXPECT_EQ(ReadToEnd(*decoder).size(), decoder->GetSize());
}

TEST(BadSoundInputTest, DamageInsideTheAudioDataEndsReadsAndLoopsStillFill)
{
    const std::string tone = Tone();
    std::string flipped = tone;
    // XOR with a non-zero value changes each of the 300 bytes, whatever it held. Starting at the
    // middle leaves the headers at the front intact, so Open can still succeed.
    for (size_t i = tone.size() / 2; i < tone.size() / 2 + 300; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x55);
    struct DamageCase {
        const char* what;
        std::string bytes;
    };
    const DamageCase cases[] = {
        {"cut in the middle of the audio pages", tone.substr(0, tone.size() * 6 / 10)},
        {"bytes overwritten in the middle", flipped},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        DecoderPtr decoder = OpenDecoder(c.bytes);
        ASSERT_TRUE(decoder);
        const uint32_t size = decoder->GetSize();
        // A size of 0 would make the looping request below empty and its check meaningless.
        ASSERT_GT(size, 0u);
        const std::vector<uint8_t> all = ReadToEnd(*decoder);
        EXPECT_GT(all.size(), 0u);
        // Damage may lose sound, so fewer bytes than GetSize are accepted, but never more.
        EXPECT_LE(all.size(), size);
        std::vector<uint8_t> buffer(4096);
        // Once the end is reached, a read without looping keeps returning 0.
        EXPECT_EQ(decoder->Read(buffer.data(), 4096, false), 0u);
        // A looping read wraps past the damage and fills the whole request.
        std::vector<uint8_t> looped(size * 3);
        // One pass yields at most size bytes, so filling three times that takes at least three
        // passes, each crossing the damaged place.
        EXPECT_EQ(decoder->Read(looped.data(), size * 3, true), size * 3);
    }
}

}  // namespace
