#include "platform/TextCodec.h"

#include <cerrno>

#include <iconv.h>

namespace plat {

namespace {

// An iconv_t carries state and must not be shared between threads. Opening one per call costs
// well under a microsecond once glibc has loaded the tables, and unlike a cached per-thread
// converter it stays usable from destructors of static objects at exit.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (IsOpen()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Convert(std::string_view in, std::string& out)
    {
        out.clear();
        if (!IsOpen()) return false;
        std::string result;
        // Three output bytes per input byte covers both directions (a half-width katakana
        // byte becomes three UTF-8 bytes); the loop grows the buffer should it ever not.
        result.resize(in.size() * 3 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = 0;
        for (;;) {
            char* dst = result.data() + used;
            size_t dstLeft = result.size() - used;
            size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = result.size() - dstLeft;
            if (rc != static_cast<size_t>(-1)) break;
            if (errno != E2BIG) return false;   // EILSEQ or EINVAL: unmapped or cut short
            result.resize(result.size() * 2);
        }
        // Flush any pending shift state (none for these encodings, but it is the protocol).
        for (;;) {
            char* dst = result.data() + used;
            size_t dstLeft = result.size() - used;
            size_t rc = iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
            used = result.size() - dstLeft;
            if (rc != static_cast<size_t>(-1)) break;
            if (errno != E2BIG) return false;
            result.resize(result.size() * 2);
        }
        result.resize(used);
        out.swap(result);
        return true;
    }

private:
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

}  // namespace

// "CP932", not "SHIFT_JIS": the latter turns 0x5C into the yen sign and 0x7E into an overline,
// which would break every path separator.
bool Cp932ToUtf8(std::string_view cp932, std::string& out)
{
    return Converter("UTF-8", "CP932").Convert(cp932, out);
}

bool Utf8ToCp932(std::string_view utf8, std::string& out)
{
    return Converter("CP932", "UTF-8").Convert(utf8, out);
}

}  // namespace plat
