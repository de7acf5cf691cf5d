// Opening and reading a host file only when it is a regular file, without ever waiting on what is
// not one.
#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>

namespace plat {

// open(host, flags) with O_NONBLOCK, O_NOCTTY and O_CLOEXEC added, so that a FIFO or a device
// cannot hold the open itself; the kind is checked before anything else is done with it. A
// regular file is kept, switched back to blocking reads and writes, and st receives its status.
// Otherwise -1 with errno set: EISDIR for a folder, ENXIO for a FIFO, socket or device.
int OpenRegularFile(const char* host, int flags, struct stat& st);

// Reads a plain file of the current user (a link is refused) of at most limit bytes, its name
// taken relative to the folder descriptor folderFd (AT_FDCWD for a host path). False otherwise.
bool ReadOwnFileAt(int folderFd, const char* name, std::string& bytes, size_t limit);

}  // namespace plat
