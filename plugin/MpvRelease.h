// Letting go of a libmpv instance without waiting for it. libmpv's release waits for its audio
// output to close, and an output whose sound server stopped answering does not close until the
// server answers again: the game's thread must not wait for that. Each release runs on a thread
// of its own, which runs code of this library until its very end; the library is therefore never
// unloaded (linked with -z nodelete).
#pragma once

#include <cstdint>

struct mpv_handle;
struct mpv_render_context;

namespace vidplay {

// Frees the render context, then destroys the handle, on a thread of their own (on the calling
// thread when no thread can be had). Either may be null. The callbacks of both must be off: the
// objects they reached may go as soon as this returns.
void ReleaseMpvInBackground(mpv_handle* mpv, mpv_render_context* render);

// Waits up to withinMs for the releases started so far; true when none is left.
bool WaitForMpvReleases(uint32_t withinMs);

}  // namespace vidplay
