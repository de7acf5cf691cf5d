// The search folders the application gives the image pool, the sound manager and the script
// control: the game folder's own folders, then the same under the data source (the disc after a
// minimal installation). The data-source prefix is put in front without a separator, so with an
// empty prefix (a normal installation) "GRP" and "VOICE" are the game folder's own.
#pragma once

#include <string>
#include <vector>

#include "engine/data/CurrentDir.h"

namespace kuv {

std::vector<std::string> ImageSearchFolders(const std::string& prefix);
std::vector<std::string> SoundSearchFolders(const std::string& prefix);
std::vector<std::string> ScriptSearchFolders(const std::string& prefix);

// Appends the folders in order; a folder already listed is not searched a second time (with an
// empty prefix "BGM" and "SE" come twice).
void AddSearchFolders(CCurrentDir& owner, const std::vector<std::string>& folders);

}  // namespace kuv
