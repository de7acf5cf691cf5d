// Paths as a player reads and types them: '/' separated, "~" for the home folder. Inside, the
// program keeps its logical names (CP932, '\' separated); the two meet only at the fields and
// messages a player sees.
#pragma once

#include <string>

namespace plat {
class CMountTable;
}

namespace inst {

// A logical name in the player's spelling: every separator a '/'. Stays CP932 (message texts
// are); the widgets convert it with the rest of their text.
std::string ToPlayerPath(const std::string& logical);

// What a player typed (UTF-8) as a logical name: a leading "~" followed by nothing or a
// separator stands for the home folder, '/' and '\' both separate. The internal spelling passes
// unchanged. False when the text has no CP932 form.
bool FromPlayerPath(const std::string& typedUtf8, std::string& logical);

// The destination check on a typed path: 3 (a character the programs cannot hold) when it has
// no CP932 form, otherwise ValidateInstallPath on its logical name, which logical receives.
int ValidatePlayerPath(const std::string& typedUtf8, std::string& logical);
int ValidatePlayerPath(const std::string& typedUtf8, std::string& logical, const plat::CMountTable& mounts);

}  // namespace inst
