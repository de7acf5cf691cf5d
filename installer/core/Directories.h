// Folder tests and folder creation for the setup program.
#pragma once

namespace inst {

// True when the path (logical; a trailing backslash is allowed) names an existing folder whose
// name does not begin with a dot.
bool DirectoryExists(const char* path);

// Makes the folder and every missing folder above it. True when the folder exists afterwards.
// Each folder is tried up to 4 times with 100 ms after each failure.
bool MakeDirectories(const char* path);

}  // namespace inst
