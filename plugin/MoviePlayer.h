// The contract of a movie plug-in ("VIDPLAY.so", or any library that takes its place), shared by
// the engine and the plug-in. The engine loads the library at run time, looks up the exports
// below and drives each player object through its table of virtual operations only. Plain C++
// ABI: fixed-width types, no Qt types, no exceptions across it; both sides are built with the
// same compiler ABI (the Itanium C++ ABI of g++ and clang).
//
// Calling order as the engine uses it: CreateInstance -> Initialize -> Play once -> IsPlaying and
// IsStopped polled from the frame loop (SetVolume when the window is deactivated, minimised or
// restored) -> Stop -> Close -> ReleaseInstance. Every call comes from the thread that runs the
// Qt event loop; the player learns of the movie's end by itself (from the event loop), so the
// engine sees it by polling only.
//
// The parent window: on Linux an opaque pointer that is the QWidget* of the game surface (the
// game window's central widget, whose top-left is game coordinate (0, 0)). The player puts a
// child widget of its own there. The rectangle is in game coordinates; where the surface shows
// the picture scaled (full screen), the player maps the rectangle as the surface maps the
// picture, and it follows the surface's later size changes. The picture's size is read from the
// surface's dynamic property kMovieParentPictureSize (a QSize); without it the surface's size at
// Play counts as the picture's size.
//
// Input over the movie: left-button presses, releases and pointer moves go on to the parent (so a
// click on the movie reaches the game in game coordinates); right and middle buttons and the
// wheel stop at the movie.
#pragma once

#include <cstdint>

// What the engine fills for Play. All seven fields are 32-bit values on the original system.
struct MOVIE_PLAY_INFO {
    // Zero-terminated CP932 path of the movie: a logical name ("movie\op.mpg", '\' or '/'),
    // absolute or relative to the current folder, resolved ignoring ASCII case where needed.
    const char* file;
    // The game surface's QWidget* (see above).
    void* parent;
    // Top-left and size of the movie rectangle in game coordinates. The part of it inside the
    // picture is used; when nothing of it is inside (empty, negative or off the picture), the
    // movie plays without a picture: its sound plays and its end is reported as usual.
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    // 0-100 percent; values outside count as the nearest end.
    int32_t volume;
};

// A movie player. Operations in table order.
class IMovieCtrl {
public:
    // Closes any open movie.
    virtual ~IMovieCtrl() = default;
    // Close, then true: the player is idle afterwards, whatever it was doing.
    virtual bool Initialize() = 0;
    // Ends playback and removes the movie's widget; nothing when no movie is open. May be called
    // any number of times.
    virtual void Close() = 0;
    // Closes any open movie, then opens info->file and starts it. Waits (at most a few seconds)
    // until the file is loaded or has failed. False, with nothing left open, when info, its file
    // or its parent is null, or the file is missing or not a movie the player can decode.
    virtual bool Play(const MOVIE_PLAY_INFO* info) = 0;
    // Stops playback (IsPlaying becomes false) and keeps the last picture until Close.
    virtual void Stop() = 0;
    // While playing: pauses (true) or resumes (false). The engine never calls it.
    virtual void Pause(bool pause) = 0;
    // True from a successful Play until Stop, Close or the movie's end (its last frame, a read
    // or decode error half-way: every end of the file ends playback).
    virtual bool IsPlaying() = 0;
    // 1 when IsPlaying is false, else 0.
    virtual int32_t IsStopped() = 0;
    // Sets the volume in percent (0-100, outside values clamped) so that a movie sounds as loud
    // as the game's music at the same settings. 0 when set (or queued to be set at once) or when
    // no movie is open; otherwise a non-zero error code. Never waits for the sound device.
    virtual int32_t SetVolume(int32_t percent) = 0;
};

// The exports, unmangled. CreateInstance returns a new idle player, or null when memory is
// exhausted; ReleaseInstance destroys one (null is ignored).
using MovieCreateInstanceProc = IMovieCtrl* (*)();
using MovieReleaseInstanceProc = void (*)(IMovieCtrl* player);
constexpr const char kMovieCreateInstanceName[] = "CreateInstance";
constexpr const char kMovieReleaseInstanceName[] = "ReleaseInstance";
// Optional. A library may let go of what a closed or released player held after Close and
// ReleaseInstance have returned, on threads that run its code. WaitForReleases waits up to
// withinMs for that and returns 1 when nothing is left, else 0: until then the library must stay
// loaded, and a program that ends skips its exit handlers. Without the export every release is
// over when the call returns.
using MovieWaitForReleasesProc = int32_t (*)(uint32_t withinMs);
constexpr const char kMovieWaitForReleasesName[] = "WaitForReleases";

// The game surface's dynamic property that holds the picture's size in game pixels (a QSize).
constexpr const char kMovieParentPictureSize[] = "kuvPictureSize";
