// Byte counts as the install dialogs show them.
#pragma once

#include <cstdint>
#include <string>

namespace inst {

// The custom dialog's total: "必要総容量 " + the size in the largest unit from B to TB that
// keeps it below 1024 of the next one, with the remainder in 1024ths after "．"
// (1536 bytes: "必要総容量 1．512 KB"). Sizes past the units show "必要総容量 xxxx．xxxx B".
std::string FormatTotalSize(uint64_t bytes);
// The size of the selected type: "約 " + the same form with the units B to GB ("約 xxxx．xxxx B"
// beyond them).
std::string FormatTypeSize(uint64_t bytes);
// The simple dialog's size labels: "必要容量：%dMB" with the whole MiB plus a margin of 10.
std::string FormatRequiredSize(uint64_t bytes);

}  // namespace inst
