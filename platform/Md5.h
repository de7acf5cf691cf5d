// plat::CMd5: the MD5 message digest (RFC 1321) from the system's nettle library. Used to check
// files against the digests a setup list gives; not for anything that needs a secure hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class CMd5 {
public:
    static constexpr size_t kDigestSize = 16;

    CMd5();
    ~CMd5();
    CMd5(const CMd5&) = delete;
    CMd5& operator=(const CMd5&) = delete;

    // Starts a new message.
    void Reset();
    // Adds bytes to the message (null only with a count of 0).
    void Update(const void* data, size_t count);
    // The digest of the message so far; the object starts a new message afterwards.
    void Finish(uint8_t (&digest)[kDigestSize]);
    // The digest as 32 lower-case hexadecimal characters; starts a new message.
    std::string FinishHex();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace plat
