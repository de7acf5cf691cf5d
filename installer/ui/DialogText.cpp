/*
 * Passes text between CP932 strings and QString, going through UTF-8 on the way back to CP932.
 */
#include "installer/ui/DialogText.h"

#include "platform/TextCodec.h"
#include "platform/qt/QtText.h"

namespace inst {

QString FromCp932(const std::string& cp932) { return plat::QStringFromCp932(cp932); }

std::string ToCp932(const QString& text)
{
    std::string out;
    if (!plat::Utf8ToCp932(text.toStdString(), out)) return std::string();
    return out;
}

}  // namespace inst
