// Small text scanners shared by the script decoder's line decoding and its argument readers.
#pragma once

namespace kuv {
namespace sptargs {

// p with spaces and tabs skipped (stops at the NUL).
const char* SkipSpaces(const char* p);

// Reads a signed decimal number as atoi would, from the text of this line only: blanks, an
// optional sign, digits (none gives 0; values beyond 32 bits are clamped). Returns the position
// after the blanks and the run of '+', '-' and digits that follows them.
const char* ReadLineInt(const char* p, int& value);

// Position of the CR of the first CR LF at or after p, stepping over double-byte characters, or
// of the terminating NUL when the text ends first.
const char* FindLineEnd(const char* p);

}  // namespace sptargs
}  // namespace kuv
