// The digest of a file being checked: MD5 over everything an input yields, read in chunks so a
// cancel is seen quickly, with a progress record that another thread may read at any time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace inst {

// Range and position of one progress bar. The worker writes, the dialog's timer reads; each
// field is atomic so neither ever sees a torn value.
struct DigestProgress {
    std::atomic<int64_t> minimum{0};
    std::atomic<int64_t> maximum{0};
    std::atomic<int64_t> position{0};

    void SetRange(int64_t low, int64_t high)
    {
        minimum = low;
        maximum = high;
    }
};

// What the digest reads: a length known in advance and a sequential read.
class IDigestInput {
public:
    virtual ~IDigestInput() = default;
    virtual uint64_t GetLength() const = 0;
    // Bytes read into destination (0 at the end), or -1 on a read error.
    virtual int64_t Read(void* destination, size_t count) = 0;
};

// Bytes hashed between two looks at the cancel flag.
constexpr size_t kDigestChunk = 64 * 1024;

// MD5 of the whole input as 32 lower-case hexadecimal characters. Progress: range 0 to length + 5,
// position 1 at the start, growing with the bytes hashed, the maximum at the end. The cancel flag
// is looked at before the first chunk and after every chunk. False, with hex left empty, when
// cancelled or when a read fails. bytesHashed (optional) receives the count actually read: a file
// that grew or shrank since its length was taken is hashed as it is.
bool MD5_ArchiveHex(IDigestInput& input, std::string& hex, DigestProgress& progress,
                    const std::atomic<bool>& cancel, uint64_t* bytesHashed = nullptr);

}  // namespace inst
