/*
 * Runs libmpv's teardown on detached threads and keeps one count, guarded by a mutex, of those
 * unfinished. ReleaseMpvInBackground raises the count before it starts a thread. Release lowers it
 * once libmpv is done and wakes whoever sleeps in WaitForMpvReleases.
 */
#include "plugin/MpvRelease.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include <mpv/client.h>
#include <mpv/render.h>

#include "platform/ThreadName.h"

namespace vidplay {

namespace {

struct Releases {
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;
};

// Never destroyed: a release blocked in libmpv may outlive the program's exit handlers.
Releases& Pending()
{
    static Releases* const releases = new Releases;
    return *releases;
}

void Release(mpv_handle* mpv, mpv_render_context* render)
{
    // The render context goes before the core it renders for.
    mpv_render_context_free(render);
    if (mpv != nullptr) mpv_terminate_destroy(mpv);
    Releases& releases = Pending();
    std::lock_guard<std::mutex> guard(releases.lock);
    --releases.running;
    releases.ended.notify_all();
}

}  // namespace

void ReleaseMpvInBackground(mpv_handle* mpv, mpv_render_context* render)
{
    if (mpv == nullptr && render == nullptr) return;
    {
        // The lock must end with this block: the fallback below calls Release on this same thread,
        // which locks the mutex again.
        Releases& releases = Pending();
        std::lock_guard<std::mutex> guard(releases.lock);
        // Raised here, not in the new thread, or a wait right after this call could see 0 too
        // early.
        ++releases.running;
    }
    try {
        std::thread([mpv, render] {
            plat::NameThisThread("VidplayRelease");
            Release(mpv, render);
        }).detach();
    } catch (const std::system_error&) {
        Release(mpv, render);
    }
}

bool WaitForMpvReleases(uint32_t withinMs)
{
    Releases& releases = Pending();
    std::unique_lock<std::mutex> lock(releases.lock);
    // The count is tested before sleeping, so withinMs = 0 only polls.
    return releases.ended.wait_for(lock, std::chrono::milliseconds(withinMs), [&] { return releases.running == 0; });
}

}  // namespace vidplay
