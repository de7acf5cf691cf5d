// plat::COutputFile: a file written under a temporary name in its destination's folder and put
// in place only once every byte is on disk, so a failed or cancelled copy never leaves a
// truncated file under the destination's name, and an old file there stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class COutputFile {
public:
    COutputFile() = default;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;
    // Discards a file that was not committed.
    ~COutputFile();

    // Creates a new, empty temporary file next to the destination (logical name; its folder must
    // exist). Its permissions are rw for everyone, plus x for everyone when executable, less the
    // process's umask. False (errno kept) when the folder cannot be reached or written.
    bool Create(const char* logicalDestination, bool executable);
    bool IsOpen() const { return m_fd >= 0; }

    // Writes all count bytes at offset (positional, so a retry after a failure writes the same
    // bytes to the same place), going on after short writes and interruptions. False on an error
    // (errno kept; part of the bytes may be written).
    bool WriteAt(uint64_t offset, const void* data, size_t count);

    // Flushes the data to disk, closes the file and renames it over the destination (a symbolic
    // link there is replaced, never followed). False when any step fails: the temporary file is
    // then removed and the destination is as it was (errno kept).
    bool Commit();

    // Closes and removes the temporary file; false when it is left behind (TemporaryName tells
    // which). Nothing to do when none is open.
    bool Discard();

    // Logical name of the temporary file while one exists (empty otherwise).
    const std::string& TemporaryName() const { return m_tempLogical; }

private:
    int m_fd = -1;
    std::string m_tempHost;
    std::string m_tempLogical;
    std::string m_destinationHost;
};

// The name COutputFile gives a temporary file: ".kuv-<pid>-<n>.part", hidden, and never a game
// file's. A copy killed half-way leaves one behind, which only IsOutputTempName tells apart.
std::string OutputTempName(long pid, unsigned serial);
// True for a name of that pattern (a plain name, no folder).
bool IsOutputTempName(const std::string& name);

// True unless a folder on the way from root (logical folder) down the relative folder path (CP932,
// '\' or '/' between names) exists as a symbolic link or as something other than a folder.
// Missing folders count as plain (they are yet to be made). Writers of listed files check this so
// that a link placed below an install folder never sends a file somewhere else.
bool IsPlainFolderPath(const char* logicalRoot, const char* relativeFolder);

// True when the file (logical name) exists and has an execute bit for anyone.
bool HasExecuteBit(const char* logical);

}  // namespace plat
