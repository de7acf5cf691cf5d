// The private folder a relaunched copy of the setup program runs from. A program running from a
// disc keeps the disc busy, so the setup program copies itself and its companion files into a
// folder made with mkdtemp and starts that copy. The folder holds a marker file naming the
// folder itself; only a folder whose marker proves it its own is ever cleaned up.
#pragma once

#include <string>

namespace inst {

// Name of the marker file inside the folder.
extern const char kRelaunchMarkerName[];

// Makes a new private folder (owner-only) below the host's temporary folder ($TMPDIR, else
// /tmp) and writes its marker. Logical name of the folder without trailing separator.
bool MakeRelaunchFolder(std::string& logicalFolder);

// True when the folder holds a marker written for exactly this folder.
bool IsRelaunchFolder(const char* logicalFolder);

// Removes the folder and what it holds, only when IsRelaunchFolder. True when it is gone.
bool RemoveRelaunchFolder(const char* logicalFolder);

}  // namespace inst
