// The temporary copy of the setup program and its cleanup.
//
// A program running from a disc keeps the mount busy, so the setup program relaunches a copy of
// itself from a private folder (made with mkdtemp). The relaunch records in a marker file in
// that folder which files it put there; the copy, when it exits, removes exactly those files,
// the marker and the then empty folder. A folder is cleaned only when the marker proves it the
// relaunch's own: a plain file (no link) of the current user, naming this very folder, in a
// folder owned by the user and closed to others. A copy of the program started from anywhere
// else (a download folder, the install folder) therefore never deletes anything.
#pragma once

#include <string>
#include <vector>

namespace inst {

// Name of the marker file inside the temporary folder.
extern const char* const kTempCopyMarkerName;

// Writes the marker into folder (logical, as made by mkdtemp) listing the files (plain names,
// CP932, no separators) the relaunch copies there. Call it before copying the first file, so
// that a relaunch that fails half-way is still cleaned. False when it cannot be written or a
// name is not a plain name.
bool WriteTempCopyMarker(const char* folder, const std::vector<std::string>& fileNames);

// The exit-time cleanup of the temporary copy's folder (the running program's own folder).
// Removes the marked files (links as links), the marker and the folder when then empty. False,
// with nothing removed, when the marker does not prove the folder the relaunch's own.
bool CleanUpTempCopy(const char* folder);

// The copies that runs killed before their exit left: every folder of the temporary folder named
// like the relaunch's that no running program lies in is cleaned as CleanUpTempCopy cleans
// (so only folders the marker proves). Returns the number cleaned.
int CleanUpAbandonedTempCopies();

// Prefix of the relaunch's folder names.
extern const char* const kTempCopyFolderPrefix;

}  // namespace inst
