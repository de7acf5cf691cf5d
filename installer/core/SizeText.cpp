/*
 * Turns byte counts into dialog text using only shifts and masks. The total and per-type sizes
 * share one scaling routine and differ in prefix and largest unit; the required size is worked out
 * separately in whole MiB.
 */
#include "installer/core/SizeText.h"

#include <cstdio>

namespace inst {

namespace {

const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};

// prefix + the size in the unit that fits; lastUnit is the largest unit the text may use.
std::string FormatSize(const char* prefix, uint64_t bytes, int lastUnit)
{
    uint64_t value = bytes;
    int unit = 0;
    // Stops one step early to keep the remainder: 1572864 bytes become 1536 with unit 1, shown as
    // "1．512 MB". After any shift value is at least 1024, so the last branch below prints plain
    // bytes only.
    while (value >= (uint64_t{1} << 20)) {
        value >>= 10;
        ++unit;
    }
    char text[96];
    if (value >= 1024 && unit + 1 > lastUnit) {
        std::snprintf(text, sizeof text, "%sxxxx．xxxx B", prefix);
    } else if (value >= 1024) {
        std::snprintf(text, sizeof text, "%s%llu．%llu %s", prefix, static_cast<unsigned long long>(value >> 10),
                      static_cast<unsigned long long>(value & 1023), kUnits[unit + 1]);
    } else {
        std::snprintf(text, sizeof text, "%s%llu %s", prefix, static_cast<unsigned long long>(value), kUnits[unit]);
    }
    return text;
}

}  // namespace

std::string FormatTotalSize(uint64_t bytes) { return FormatSize("必要総容量 ", bytes, 4); }

std::string FormatTypeSize(uint64_t bytes) { return FormatSize("約 ", bytes, 3); }

std::string FormatRequiredSize(uint64_t bytes)
{
    char text[64];
    // The shift drops a partial MiB before the margin is added: 1048575 bytes show 10MB.
    std::snprintf(text, sizeof text, "必要容量：%lluMB", static_cast<unsigned long long>((bytes >> 20) + 10));
    return text;
}

}  // namespace inst
