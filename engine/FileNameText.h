// Texts for the player that name a file. The engine's names are logical
// ("\home\me\game\Save\data080.sav", "SE\foo.ogg"); a text shows one as the player's system
// writes it (plat::PathForDisplay): never the game folder's root, never '\', which the Japanese
// fonts draw as a yen sign. Every box or sheet text that names a file is made here; logs keep
// the logical name.
#pragma once

#include <string>

namespace kuv {

// text with its first "%s" replaced by the file's shown name and "%%" by "%"; a text without
// "%s" gets the name on a line of its own, so the player always learns which file it was. Other
// directives stand as they are: a text may come from the strings file, so it is never a printf
// format.
std::string TextNamingFile(const std::string& text, const char* logicalName);

}  // namespace kuv
