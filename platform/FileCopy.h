// Copying a file with its permission bits, and private temporary folders.
#pragma once

#include <string>

namespace plat {

// Copies a file (logical names), replacing the destination, with the source's permission bits;
// makeExecutable adds execute permission wherever read permission is given (discs often carry
// programs without it). Every write is checked; a failed copy leaves no destination behind.
bool CopyFileWithMode(const char* fromLogical, const char* toLogical, bool makeExecutable);

// Makes a new owner-only folder (mkdtemp) named prefix + six random characters below the host's
// temporary folder ($TMPDIR when absolute, else /tmp). Logical name without trailing separator.
bool MakePrivateTempFolder(const char* prefix, std::string& logicalFolder);

// The folder MakePrivateTempFolder makes its folders in, as a logical name without trailing
// separator. False when it has no logical name.
bool GetTempFolder(std::string& logicalFolder);

}  // namespace plat
