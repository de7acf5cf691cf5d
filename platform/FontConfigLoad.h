// The fontconfig set-up behind the program's text: the project's file, which maps the faces games
// name onto installed fonts, when it loads; else the system's own set-up.
//
// Building one costs a parse of its files and a look at every font cache, so the glyph source and
// the font page share one per file and process (AcquireFontConfig). Qt builds the system set-up
// for its own widgets; that one is not shared: it follows the user's files and FONTCONFIG_FILE,
// which must not change what the game draws, and ours must not change Qt's fonts either.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace plat {

// The caller destroys the result (null when not even the system's set-up loads). fromFile tells
// whether the project's file was taken.
FcConfig* LoadFontConfig(const std::string& file, bool& fromFile);

// The set-up of LoadFontConfig(file), built on the first call for that file and shared by every
// later one; safe from any thread. config (null when nothing loads) carries a reference of the
// caller's own, which it gives back with FcConfigDestroy.
struct SharedFontConfig {
    FcConfig* config = nullptr;
    bool fromFile = false;
};
SharedFontConfig AcquireFontConfig(const std::string& file);

// How many set-ups LoadFontConfig has built in this process, for tests.
int FontConfigBuildCount();

}  // namespace plat
