// Shortcuts as freedesktop desktop entries, and the folders they go to.
#pragma once

#include <string>
#include <vector>

#include "foundation/String.h"

namespace inst {

// File name of a shortcut of a game: "<title> <label>.desktop", or "<label>.desktop" when the
// label already holds the title, so two games never share a file. Separators and control bytes
// in either text become '_'. The install flow and DeleteShortcuts build names only through this.
org::CString ShortcutFileName(const char* title, const char* label);

// The label of the uninstall shortcut.
extern const char kUninstallShortcutLabel[];

// Writes a desktop entry (UTF-8, atomically) at linkFile (logical name ending in ".desktop").
// Name is the link file's title. A target that is a file without execute permission (a manual)
// gives a Link entry opening it; anything else an Application entry whose Exec holds the quoted
// target and arguments, with Path = workingFolder (the target's folder when null or empty).
// arguments: null or a command-line text ("0 \"\home\me\Game\""), split at blanks outside double
// quotes; an argument that is an absolute logical name is written as its host path. iconFile is
// used only when it names a picture (.png, .svg, .xpm). showCommand and iconIndex have no
// meaning here and are ignored. True only when the file was written.
bool CreateShortcut(const char* linkFile, const char* target, const char* arguments,
                    const char* workingFolder, int showCommand, const char* iconFile,
                    int iconIndex);

// Splits a command-line text into its arguments as the setup program writes them: blanks
// separate, double quotes group and are removed, an opening quote without its closing one takes
// the rest of the text.
std::vector<std::string> SplitCommandLine(const char* text);

// Logical name of a shell folder: "Programs" is the user's applications folder
// ($XDG_DATA_HOME/applications, else ~/.local/share/applications), "Desktop" the desktop folder
// of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, XDG_DESKTOP_DIR; else ~/Desktop).
// False for any other name and whenever the folder cannot be had: an empty value is never
// reported as found.
bool GetShellFolder(const char* value, org::CString& folder);
bool ReadShellFolder(const char* value, char* buffer, int size);

}  // namespace inst
