// Decoding Ogg Vorbis files encoded in the test: format, size, sample values, seeking, looping.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decoders/sound/SndDec.h"
#include "tests/decoders/sound/DecoderRun.h"
#include "tests/decoders/sound/OggMaker.h"

namespace {

using snddectest::AsSamples;
using snddectest::DecoderPtr;
using snddectest::EncodeOgg;
using snddectest::MakeTone;
using snddectest::OpenDecoder;
using snddectest::ReadToEnd;

// Format and length of one generated tone; frames counts samples per channel.
struct ToneCase {
    int channels;
    int rate;
    int frames;
};

// Covers mono and stereo at three rates. The last tone has only 777 frames, less than one
// 1024-frame piece of the encoder's input.
const ToneCase kTones[] = {
    {1, 22050, 11025},
    {2, 44100, 30000},
    {2, 8000, 777},
};

// Root-mean-square difference of two sample runs, relative to full scale.
double RelativeRmsError(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    double sum = 0;
    // b must be at least as long as a, and a must not be empty, or the division below has no
    // meaning.
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    // Full scale is 32768, so a result of 0.01 stands for an average error of about 328 sample
    // steps.
    return std::sqrt(sum / a.size()) / 32768.0;
}

TEST(VorbisDecTest, ReportsFormatAndSizeAndDecodesTheTone)
{
    for (const ToneCase& tone : kTones) {
        SCOPED_TRACE(testing::Message() << tone.channels << " ch, " << tone.rate << " Hz");
        // The pitch follows the rate, so a cycle takes about 100 frames in every case: 440 Hz at
        // 44100, 220 Hz at 22050 and about 80 Hz at 8000.
        const std::vector<int16_t> source = MakeTone(tone.channels, tone.rate, tone.frames, 440.0 * tone.rate / 44100);
        DecoderPtr decoder = OpenDecoder(EncodeOgg(source, tone.channels, tone.rate));
        ASSERT_TRUE(decoder);

        const SNDDEC_WAVEFORMAT* format = decoder->GetFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->formatTag, kSndDecFormatPcm);
        EXPECT_EQ(format->channels, tone.channels);
        EXPECT_EQ(format->samplesPerSec, static_cast<uint32_t>(tone.rate));
        EXPECT_EQ(format->bitsPerSample, 16);
        EXPECT_EQ(format->blockAlign, tone.channels * 2);
        EXPECT_EQ(format->avgBytesPerSec, static_cast<uint32_t>(tone.rate * tone.channels * 2));
        // The size counts decoded bytes, not those of the Ogg file: 30000 stereo frames make
        // 120000.
        EXPECT_EQ(decoder->GetSize(), static_cast<uint32_t>(tone.frames * tone.channels * 2));

        const std::vector<uint8_t> decoded = ReadToEnd(*decoder);
        // This has to stop the test on a mismatch, because the error computation indexes source by
        // the decoded length.
        ASSERT_EQ(decoded.size(), decoder->GetSize());
        // Vorbis is lossy; a clean tone comes back within a small fraction of full scale.
        EXPECT_LT(RelativeRmsError(AsSamples(decoded), source), 0.01);
        uint8_t frame[4];
        EXPECT_EQ(decoder->Read(frame, 4, false), 0u) << "at the end";
    }
}

// The full decode serves as the reference: after each seek the rest of the data must match it byte
// for byte, which is stricter than comparing with the lossy source.
TEST(VorbisDecTest, SeekThenReadGivesTheSameBytesAsTheFullDecode)
{
    DecoderPtr decoder = OpenDecoder(EncodeOgg(MakeTone(2, 44100, 20000, 500), 2, 44100));
    ASSERT_TRUE(decoder);
    const std::vector<uint8_t> full = ReadToEnd(*decoder);
    ASSERT_EQ(full.size(), 80000u);

    struct SeekCase {
        uint32_t position;
        uint32_t expectedStart;   // where the bytes must come from (whole frames)
    };
    // Positions are in bytes and round down to a 4-byte frame, so 40003 starts at 40000. 79996 is
    // the last frame of 80000 bytes.
    const SeekCase cases[] = {
        {0, 0}, {4, 4}, {40000, 40000}, {40003, 40000}, {79996, 79996}, {12345 * 4, 12345 * 4},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(decoder->Seek(c.position));
        // Pieces of 1000 bytes instead of the default 4096 show that the read size does not alter
        // the data. Each round ends at the end of the data, so the next seek starts from there.
        const std::vector<uint8_t> rest = ReadToEnd(*decoder, 1000);
        ASSERT_EQ(rest.size(), full.size() - c.expectedStart);
        EXPECT_TRUE(std::equal(rest.begin(), rest.end(), full.begin() + c.expectedStart));
    }
}

TEST(VorbisDecTest, SeekToTheEndIsAcceptedAndPastItIsRefused)
{
    DecoderPtr decoder = OpenDecoder(EncodeOgg(MakeTone(1, 22050, 5000, 300), 1, 22050));
    ASSERT_TRUE(decoder);
    const uint32_t size = decoder->GetSize();
    std::vector<uint8_t> buffer(64);

    ASSERT_TRUE(decoder->Seek(size));
    // The position equal to the size is valid, but nothing is left to read there.
    EXPECT_EQ(decoder->Read(buffer.data(), 64, false), 0u);

    // A refused seek leaves the position alone: here at frame 100.
    ASSERT_TRUE(decoder->Seek(200));
    // One mono frame is 2 bytes, so this is the first whole frame position past the end; the next
    // line tries the largest value a caller can pass.
    EXPECT_FALSE(decoder->Seek(size + 2));
    EXPECT_FALSE(decoder->Seek(UINT32_MAX));
    // Read before the reference is decoded, since the Seek to 0 below gives up the position under
    // test.
    ASSERT_EQ(decoder->Read(buffer.data(), 64, false), 64u);
    ASSERT_TRUE(decoder->Seek(0));
    const std::vector<uint8_t> full = ReadToEnd(*decoder);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), full.begin() + 200));
}

TEST(VorbisDecTest, ReadWithoutLoopIsShortAtTheEnd)
{
    DecoderPtr decoder = OpenDecoder(EncodeOgg(MakeTone(2, 44100, 1000, 440), 2, 44100));
    ASSERT_TRUE(decoder);
    std::vector<uint8_t> buffer(10000);
    ASSERT_TRUE(decoder->Seek(3000));
    // 1000 stereo frames are 4000 bytes, so 1000 remain after position 3000.
    EXPECT_EQ(decoder->Read(buffer.data(), 10000, false), 1000u);
    EXPECT_EQ(decoder->Read(buffer.data(), 10000, false), 0u);
    // The end is lasting: without loop, repeated reads keep returning 0 and do not start over.
    EXPECT_EQ(decoder->Read(buffer.data(), 10000, false), 0u);
}

TEST(VorbisDecTest, ReadWithLoopWrapsToTheStartUntilTheRequestIsFilled)
{
    DecoderPtr decoder = OpenDecoder(EncodeOgg(MakeTone(2, 22050, 3000, 700), 2, 22050));
    ASSERT_TRUE(decoder);
    const std::vector<uint8_t> full = ReadToEnd(*decoder);
    ASSERT_EQ(full.size(), 12000u);

    // From 1000 bytes before the end, 2.5 times the whole data: the tail, then the data again
    // and again from its start.
    ASSERT_TRUE(decoder->Seek(11000));
    std::vector<uint8_t> looped(30000);
    // The 30000 bytes are the 1000-byte tail, two full rounds of 12000 and the first 5000 bytes of
    // a third.
    ASSERT_EQ(decoder->Read(looped.data(), 30000, true), 30000u);
    for (size_t i = 0; i < looped.size(); ++i) {
        // Byte 1000 is the first after the wrap: (11000 + 1000) % 12000 is 0.
        ASSERT_EQ(looped[i], full[(11000 + i) % full.size()]) << "byte " << i;
    }
}

TEST(VorbisDecTest, ReadHandsOutWholeFramesOnly)
{
    DecoderPtr decoder = OpenDecoder(EncodeOgg(MakeTone(2, 44100, 1000, 440), 2, 44100));
    ASSERT_TRUE(decoder);
    // The fill value shows later which bytes Read has left alone.
    std::vector<uint8_t> buffer(8, 0xAB);
    // 7 bytes hold one whole 4-byte frame; the other 3 are not used.
    EXPECT_EQ(decoder->Read(buffer.data(), 7, false), 4u);
    // Even with loop a request below one frame returns 0, as no number of wraps could fill it.
    EXPECT_EQ(decoder->Read(buffer.data() + 4, 3, true), 0u);
    EXPECT_EQ(buffer[4], 0xAB) << "nothing written past the frames handed out";
    EXPECT_EQ(buffer[7], 0xAB);
}

// Chained links must sound exactly like the two files decoded one after the other, with no frame
// lost or added at the joint.
TEST(VorbisDecTest, ChainedStreamsOfOneFormatPlayAsOne)
{
    const std::vector<int16_t> first = MakeTone(2, 44100, 4000, 440);
    const std::vector<int16_t> second = MakeTone(2, 44100, 2500, 880);
    const std::string a = EncodeOgg(first, 2, 44100);
    const std::string b = EncodeOgg(second, 2, 44100);

    DecoderPtr chained = OpenDecoder(a + b);
    ASSERT_TRUE(chained);
    EXPECT_EQ(chained->GetSize(), (4000u + 2500u) * 4);
    // The temporary decoder lives until the end of the statement, so ReadToEnd may use it by
    // reference.
    std::vector<uint8_t> expected = ReadToEnd(*OpenDecoder(a));
    const std::vector<uint8_t> tail = ReadToEnd(*OpenDecoder(b));
    expected.insert(expected.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> got = ReadToEnd(*chained);
    ASSERT_EQ(got.size(), expected.size());
    // The second link starts at byte 16000, which is 4000 frames of 4 bytes, so a mismatch from
    // there on points to the joint.
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "byte " << i;
}

TEST(VorbisDecTest, OpensAFileThatHandsOutFewBytesPerRead)
{
    const std::string ogg = EncodeOgg(MakeTone(1, 11025, 2000, 300), 1, 11025);
    snddectest::CMemorySndFile file(ogg);
    // Reads of at most 7 bytes force the loader to carry on after a short read instead of taking
    // it for the end. The file is built here, not in OpenDecoder, so that it can be limited.
    file.LimitReads(7);
    DecoderPtr decoder(CreateSndDec(&file));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(file.Position(), 0u) << "the signature check moves back to the start";
    ASSERT_TRUE(decoder->Open(&file, nullptr, nullptr));
    // The same bytes opened through an unlimited file are the reference.
    EXPECT_EQ(ReadToEnd(*decoder), ReadToEnd(*OpenDecoder(ogg)));
}

}  // namespace
