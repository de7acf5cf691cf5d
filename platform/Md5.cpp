/*
 * Keeps nettle's MD5 context behind a pointer, so the header needs no nettle types; Update calls
 * accumulate in it until Finish or FinishHex takes the digest.
 */
#include "platform/Md5.h"

#include <nettle/md5.h>

namespace plat {

struct CMd5::State {
    md5_ctx context;
};

CMd5::CMd5() : m_state(std::make_unique<State>())
{
    Reset();
}

// Defined here because unique_ptr can delete State only where that type is complete.
CMd5::~CMd5() = default;

void CMd5::Reset()
{
    md5_init(&m_state->context);
}

void CMd5::Update(const void* data, size_t count)
{
    if (count == 0) return;
    md5_update(&m_state->context, count, static_cast<const uint8_t*>(data));
}

void CMd5::Finish(uint8_t (&digest)[kDigestSize])
{
    static_assert(kDigestSize == MD5_DIGEST_SIZE, "MD5 digests are 16 bytes");
    md5_digest(&m_state->context, kDigestSize, digest);   // also starts a new message
}

std::string CMd5::FinishHex()
{
    uint8_t digest[kDigestSize];
    Finish(digest);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * kDigestSize);
    for (uint8_t byte : digest) {
        // High half first: 0x3A gives '3', then 'a'.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

}  // namespace plat
