// plat::CInputFile: a regular file opened for reading only, for code that reads whatever a list
// names (file checks, copies). Symbolic links, FIFOs, devices and folders are refused before a
// byte is read, so a hostile name can neither redirect the read nor block the reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

class CInputFile {
public:
    CInputFile() = default;
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;
    ~CInputFile();

    // Closes a file still open first. The last component is opened without following a link and
    // without blocking (a FIFO would otherwise wait for a writer); anything but a regular file
    // is closed again. False for a null or unresolvable name, a refused kind or a host error.
    bool Open(const char* logical);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Size measured at open (0 when closed).
    uint64_t GetSize() const { return m_size; }
    // Reads up to count bytes from the current position; retries interrupted reads. Returns the
    // bytes read (0 at the end), or -1 on a read error or when closed.
    int64_t Read(void* destination, size_t count);

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

}  // namespace plat
