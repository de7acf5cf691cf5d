// Per-user folders of the freedesktop base-directory rules, as logical CP932 names.
#pragma once

#include <string>

namespace plat {

// The user's configuration folder: $XDG_CONFIG_HOME when it holds an absolute path, otherwise
// $HOME/.config. False when neither can be had or the path has no logical form. The folder need
// not exist yet (see MakeFolders).
bool GetUserConfigFolder(std::string& logical);

// Makes a folder and every missing folder above it; folders made here are owner-only (0700), as
// the base-directory rules ask. True when the folder exists afterwards (also when it already did).
bool MakeFolders(const char* logical);

}  // namespace plat
