// Desktop entries (freedesktop ".desktop" files): the shortcuts of the applications menu and of
// the desktop.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct DesktopEntry {
    std::string name;                      // CP932, shown under the icon
    std::string target;                    // logical name of the program or document
    std::vector<std::string> arguments;    // CP932; an absolute logical name is written as its host path
    std::string workingFolder;             // logical; empty: none
    std::string icon;                      // logical picture file; empty: none
};

// Writes the entry atomically at the logical file name, in UTF-8. A target that is a regular
// file without any execute permission becomes a Link entry (URL = its file: address, so the
// desktop opens it with the program for its kind); anything else an Application entry whose Exec
// holds the quoted target and arguments and whose Path is the working folder. False when a text
// has no UTF-8 form or the file cannot be written.
bool WriteDesktopEntry(const char* logicalFile, const DesktopEntry& entry);

// True when bytes are a desktop entry as WriteDesktopEntry writes it, showing name (CP932).
bool IsDesktopEntryNamed(const std::string& bytes, const std::string& name);

// One argument of an Exec key as it stands in the file: in double quotes, with '"', '`', '$' and
// '\' escaped for the command line and every '\' then doubled for the file's string syntax,
// '%' written as "%%".
std::string QuoteExecArgument(const std::string& utf8);

}  // namespace plat
