/*
 * Makes the tests' input without any sound files on disk: MakeTone computes interleaved sine
 * samples, and EncodeOgg passes such samples through the Vorbis encoder and collects the resulting
 * Ogg pages in a string. Data moves from samples to analysis blocks, to packets, to pages, and
 * TakePages is the one place where pages reach the output.
 */
#include "tests/decoders/sound/OggMaker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace snddectest {

std::vector<int16_t> MakeTone(int channels, int rate, int frames, double baseHz)
{
    const double kTwoPi = 6.283185307179586;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // With baseHz 440, channel 1 gets 880 Hz, so swapped channels would show up. The peak
            // is 16384 after rounding.
            const double v = 0.5 * std::sin(kTwoPi * baseHz * (c + 1) * f / rate);
            samples[static_cast<size_t>(f) * channels + c] = static_cast<int16_t>(std::lround(v * 32767));
        }
    }
    return samples;
}

namespace {

void TakePages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    // pageout gives a page only once enough data has gathered; flush forces out what is left,
    // however little.
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
        out.append(reinterpret_cast<const char*>(page.header), page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

}  // namespace

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis_encode_init_vbr refused the format");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // Links of a chained file need serial numbers of their own.
    static int s_serial = 12345;
    ogg_stream_init(&stream, s_serial++);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio must begin on a fresh page, so the headers are flushed before any audio packet
    // goes in.
    TakePages(stream, out, true);

    const size_t frames = samples.size() / channels;
    const size_t kChunk = 1024;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames are fed as 1024, 1024, 452 and then 0.
        const size_t n = std::min(kChunk, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t f = 0; f < n; ++f) {
                // The encoder wants one float array per channel, in the range -1 to 1.
                for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(at + f) * channels + c] / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));   // 0 marks the end of the data
        at += n;
        // One write may complete no block or several, so all that are ready are drained before
        // feeding more.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                TakePages(stream, out, false);
                // The last packet carries the end mark, which is what stops the outer loop.
                if (packet.e_o_s) ended = true;
            }
        }
    }
    TakePages(stream, out, true);

    ogg_stream_clear(&stream);
    // The block goes before the dsp state it belongs to, and info goes last because the dsp state
    // refers to it.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace snddectest
