// A libmpv instance cut off from the user's mpv set-up, ready for the software render API.
#pragma once

struct mpv_handle;

namespace vidplay {

// Creates and initialises the instance, or returns null. Sets LC_NUMERIC to "C" for the whole
// process first, as libmpv requires (see MpvSetup.cpp).
mpv_handle* CreateIsolatedMpv();

// The audio output option: "null" when the process runs without a sound device (the engine's
// SDL_AUDIODRIVER=dummy), otherwise empty (libmpv's own choice of device, see MpvSetup.cpp).
const char* ChooseAudioOutput();

}  // namespace vidplay
