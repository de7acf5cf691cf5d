// The plug-in's exports; everything else in the library is hidden (VIDPLAY.map).
#include <new>

#include "plugin/MoviePlayer.h"
#include "plugin/MpvRelease.h"
#include "plugin/VideoWndPlayer.h"

#define VIDPLAY_EXPORT extern "C" __attribute__((visibility("default")))

VIDPLAY_EXPORT IMovieCtrl* CreateInstance() { return new (std::nothrow) vidplay::CVideoWndPlayer(); }

VIDPLAY_EXPORT void ReleaseInstance(IMovieCtrl* player) { delete player; }

VIDPLAY_EXPORT int32_t WaitForReleases(uint32_t withinMs) { return vidplay::WaitForMpvReleases(withinMs) ? 1 : 0; }
