// Settings fixed when the setup program is built. Each is a constant function so a build can
// change one in a single place.
#pragma once

namespace inst {

// The base folder (ini files, the relaunch copy, the decoder library) is the current folder
// rather than the program's own folder.
bool IsCurrentDirBase();
// Wording of the disc messages: 0 CD-ROM texts, 1 DVD-ROM texts (other values show none).
int GetMediaType();
// 2: the custom install dialog with the shortcut dialog; anything else: the simple dialog.
int GetInstallDialogStyle();
// False hides and disables the main menu's manual button.
bool IsManualEnabled();

}  // namespace inst
