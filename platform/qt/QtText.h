// CP932 text on its way into Qt widgets. Internal text is CP932; Qt wants UTF-16.
#pragma once

#include <string_view>

#include <QString>

namespace plat {

// Converts CP932 bytes for display. Bytes with no mapping do not lose the rest of the text: each
// one becomes U+FFFD and the conversion goes on after it.
QString QStringFromCp932(std::string_view cp932);

}  // namespace plat
