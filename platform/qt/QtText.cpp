/*
 * Tries the whole text at once and walks it by character only when that fails, so intact text
 * costs one conversion.
 */
#include "platform/qt/QtText.h"

#include <string>

#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace plat {

QString QStringFromCp932(std::string_view cp932)
{
    std::string utf8;
    if (Cp932ToUtf8(cp932, utf8))
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));

    // Slow path, only for damaged text: convert character by character.
    QString result;
    size_t pos = 0;
    while (pos < cp932.size()) {
        size_t len = CharSize(cp932.data(), pos, cp932.size());
        if (Cp932ToUtf8(cp932.substr(pos, len), utf8))
            result += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        else
            result += QChar(0xFFFD);
        // Moves on after a failure too; a failed two-byte character gives one U+FFFD, not two.
        pos += len;
    }
    return result;
}

}  // namespace plat
