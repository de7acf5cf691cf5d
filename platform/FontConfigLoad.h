// The fontconfig set-up behind the program's text: the project's file, which maps the faces games
// name onto installed fonts, when it loads; else the system's own set-up.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace plat {

// The caller destroys the result (null when not even the system's set-up loads). fromFile tells
// whether the project's file was taken.
FcConfig* LoadFontConfig(const std::string& file, bool& fromFile);

}  // namespace plat
