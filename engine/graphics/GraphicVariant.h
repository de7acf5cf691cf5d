// Image variants: a file may exist in versions for the application's ten variant switches (the
// zoom flag and nine more kept in the system save). The variant name is the plain name followed
// by one character per bit i = 0..9 set in the mask: for bit 0 "+" when the zoom flag is set and
// "-" when not; for the others "#" when switch i is set and "$" when not.
#pragma once

#include <cstdint>
#include <string>

namespace kuv {

class IGraphic;

constexpr int kVariantFlagCount = 10;
// Longest variant name, terminator excluded; a longer one is not tried.
constexpr size_t kMaxVariantName = 260;

// The variant name of name for mask and flags; empty when it would be longer than
// kMaxVariantName.
std::string VariantName(const char* name, uint32_t mask, const uint8_t* flags);

// Loads the variant, else the plain name, through the image pool and swaps the pixels into
// target. False for a null target or name, or when neither loads (target is then unchanged).
bool LoadGraphicWithFlags(IGraphic* target, const char* name, uint32_t mask, const uint8_t* flags);

}  // namespace kuv
