// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& HostPath() const { return m_host; }   // UTF-8, '/'
    const std::string& Logical() const { return m_logical; } // CP932, '\'

    // Logical name of an entry inside the folder ("sub\x.txt" style, CP932).
    std::string LogicalOf(const std::string& relativeCp932) const;
    // Host path of an entry given in UTF-8 with '/'.
    std::string HostOf(const std::string& relativeUtf8) const;

    // Writes bytes to a file given by its UTF-8 relative path; creates folders on the way.
    void WriteHostFile(const std::string& relativeUtf8, const std::string& bytes) const;
    // Sets the access and modification times of an entry given by its UTF-8 relative path (the
    // folder itself for "") to one fixed moment long past, as installed game data is dated:
    // what was read from it may then be kept (see platform/FileStamp.h). Setting the same
    // moment again after a change leaves only the status-change time telling the change.
    void DateBack(const std::string& relativeUtf8 = std::string()) const;
    // Names of the entries of the folder itself, or of a folder in it given by its UTF-8 relative
    // path, sorted.
    std::vector<std::string> ListNames(const std::string& relativeUtf8 = std::string()) const;
    // Whole contents of a file given by its UTF-8 relative path; empty when missing.
    std::string ReadHostFile(const std::string& relativeUtf8) const;

private:
    std::string m_host;
    std::string m_logical;
};

// Changes the process's current folder for the scope and restores it afterwards.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& hostPath);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::string m_previous;
};

}  // namespace testsupport
