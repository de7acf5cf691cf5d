/*
 * Feeds an input chunk by chunk to MD5 while publishing progress and watching the cancel flag. The
 * digest is stored only after the input has reported its end, so a cancel or read error leaves it
 * empty.
 */
#include "installer/core/Md5Digest.h"

#include <algorithm>
#include <memory>

#include "platform/Md5.h"

namespace inst {

bool MD5_ArchiveHex(IDigestInput& input, std::string& hex, DigestProgress& progress,
                    const std::atomic<bool>& cancel, uint64_t* bytesHashed)
{
    hex.clear();
    if (bytesHashed != nullptr) *bytesHashed = 0;
    // Lengths past the int64 range are no real file; keep the bar's arithmetic from wrapping.
    const int64_t length = static_cast<int64_t>(std::min<uint64_t>(input.GetLength(), INT64_MAX - 5));
    progress.SetRange(0, length + 5);
    progress.position = 0;
    progress.position = 1;
    if (cancel) return false;

    plat::CMd5 md5;
    const std::unique_ptr<unsigned char[]> chunk(new unsigned char[kDigestChunk]);
    uint64_t hashed = 0;
    for (;;) {
        const int64_t got = input.Read(chunk.get(), kDigestChunk);
        if (got < 0) return false;
        if (got == 0) break;
        md5.Update(chunk.get(), static_cast<size_t>(got));
        hashed += static_cast<uint64_t>(got);
        // The position stays below the maximum until the digest is done. With length 100 the
        // maximum is 105: 100 bytes read give 101, and a file grown to 200 is held at 104.
        progress.position = 1 + static_cast<int64_t>(std::min<uint64_t>(hashed, length + 3));
        if (cancel) return false;
    }
    hex = md5.FinishHex();
    if (bytesHashed != nullptr) *bytesHashed = hashed;
    progress.position = progress.maximum.load();
    return true;
}

}  // namespace inst
