// CP932 text to and from the setup program's widgets.
#pragma once

#include <string>

#include <QString>

namespace inst {

QString FromCp932(const std::string& cp932);
// Characters without a CP932 form give an empty text: a name the programs cannot hold is no
// name at all, and the checks on it refuse it.
std::string ToCp932(const QString& text);

}  // namespace inst
