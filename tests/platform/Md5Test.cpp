#include "platform/Md5.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct DigestCase {
    std::string message;
    const char* expected;
};

// The test suite of RFC 1321 (appendix A.5), then lengths at the padding edges: 55 bytes leave
// room for the length in the last block, 56 to 63 need a second block, 64 fill a block exactly
// (expected values from coreutils md5sum).
std::vector<DigestCase> DigestCases()
{
    return {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    };
}

TEST(Md5Test, KnownMessagesGiveTheirDigests)
{
    plat::CMd5 md5;
    for (const DigestCase& c : DigestCases()) {
        md5.Update(c.message.data(), c.message.size());
        EXPECT_EQ(md5.FinishHex(), c.expected) << c.message.size() << " bytes: " << c.message;
    }
}

TEST(Md5Test, MessageFedInPiecesGivesTheSameDigest)
{
    // Pieces that straddle block boundaries in every way: 1, 2, 3, ... bytes at a time.
    for (const DigestCase& c : DigestCases()) {
        plat::CMd5 md5;
        size_t offset = 0;
        for (size_t piece = 1; offset < c.message.size(); ++piece) {
            const size_t count = std::min(piece, c.message.size() - offset);
            md5.Update(c.message.data() + offset, count);
            offset += count;
        }
        EXPECT_EQ(md5.FinishHex(), c.expected) << c.message.size() << " bytes";
    }
}

TEST(Md5Test, ResetDropsWhatWasFedBefore)
{
    plat::CMd5 md5;
    md5.Update("junk", 4);
    md5.Reset();
    md5.Update("abc", 3);
    EXPECT_EQ(md5.FinishHex(), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
