// CP932 <-> UTF-8 conversion, used only where text leaves the engine (file system, windows).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Both return false (and leave out empty) when the input holds a sequence with no mapping.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
bool Utf8ToCp932(std::string_view utf8, std::string& out);

}  // namespace plat
