// File names as the player's system writes them, for messages: the engine's logical names
// ("\home\me\game\GRP1\BG.png") would show the root and '\' separators, which the Japanese fonts
// draw as a yen sign.
#pragma once

#include <string>

namespace plat {

// A logical name (CP932) for a message: relative to the current folder (the game) when it lies
// below it, else as it stands; '/' separates in either case. Null, and the folder followed by a
// separator (an empty name joined to it), give "".
std::string PathForDisplay(const char* logical);

}  // namespace plat
