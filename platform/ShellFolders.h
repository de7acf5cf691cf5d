// The user's folders that hold shortcuts, as logical names without trailing separator.
#pragma once

#include <string>

namespace plat {

// The applications menu folder: $XDG_DATA_HOME/applications ($XDG_DATA_HOME when absolute, else
// $HOME/.local/share). False when it cannot be had or has no logical form.
bool GetApplicationsFolder(std::string& logical);

// The desktop folder: XDG_DESKTOP_DIR of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs,
// else $HOME/.config/user-dirs.dirs; "$HOME/..." or an absolute path in double quotes), else
// $HOME/Desktop. False when no folder can be had, or the one named is $HOME itself (the
// user-dirs rules mean "no desktop" by that).
bool GetDesktopFolder(std::string& logical);

}  // namespace plat
