#include "plugin/MpvSetup.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <mpv/client.h>

namespace vidplay {

namespace {

// Nothing from the user's mpv set-up may change how the game's movies play: no config files,
// scripts, key bindings, on-screen controller, automatic subtitle, audio or cover files,
// network helpers, remembered positions or hardware decoders. Frames come only through the
// software render API. keepaspect=no fills the rectangle the game asked for, as the game's
// movie window always did.
struct Option {
    const char* name;
    const char* value;
};
constexpr Option kOptions[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"terminal", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"input-cursor", "no"},
    {"sub-auto", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    {"audio-display", "no"},
    {"resume-playback", "no"},
    {"save-position-on-quit", "no"},
    {"load-auto-profiles", "no"},
    {"osd-level", "0"},
    {"hwdec", "no"},
    {"vo", "libmpv"},
    {"keepaspect", "no"},
    {"idle", "yes"},
    {"keep-open", "no"},
    // No device that can be opened: play on with a null output instead of failing the audio.
    {"audio-fallback-to-null", "yes"},
};

}  // namespace

const char* ChooseAudioOutput()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return (driver != nullptr && std::strcmp(driver, "dummy") == 0) ? "null" : "";
}

mpv_handle* CreateIsolatedMpv()
{
    // libmpv parses and prints numbers with the C library and refuses to start under a locale
    // whose decimal point is not '.'. Qt's application object set the user's locale for every
    // category; only LC_NUMERIC goes back to "C" and stays there (libmpv's threads read it for
    // as long as they run). Qt formats numbers through QLocale, not the C locale, and the
    // engine's own text is CP932 with '.' decimals, so neither depends on it.
    std::setlocale(LC_NUMERIC, "C");

    mpv_handle* mpv = mpv_create();
    if (mpv == nullptr) return nullptr;
    for (const Option& option : kOptions) {
        // Options that this libmpv does not know are left out; the essential one is "vo".
        if (mpv_set_option_string(mpv, option.name, option.value) < 0 && std::strcmp(option.name, "vo") == 0) {
            mpv_terminate_destroy(mpv);
            return nullptr;
        }
    }
    const char* audioOutput = ChooseAudioOutput();
    if (audioOutput[0] != '\0') mpv_set_option_string(mpv, "ao", audioOutput);
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}

}  // namespace vidplay
