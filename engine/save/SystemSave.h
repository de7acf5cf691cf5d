// The system save "Save\sys.sav": what the game keeps across plays and save slots. The layout is
// fixed by existing files (little-endian, no padding):
//   u32 n (written as 10), n graphic-variant bytes;
//   u8 version 2, u32 character count, per character 29 bytes: text colour red, green, blue, one
//   reserved byte, the voice-off byte, three options {i32 value, u8 flag A, u8 flag B, 2 reserved};
//   the global variables block; u32 length and the read-tracking table; the event-flag block.
#pragma once

#include <cstdint>

#include "foundation/Archive.h"

namespace kuv {

class CCharaCtrl;
class CEventFlags;
class CReadTracker;
class CSptVariables;

constexpr int kVariantBytes = 10;
constexpr uint8_t kSystemSaveVersion = 2;

// Where each part lives in the running engine; every pointer must be set.
struct SYSTEM_SAVE_PARTS {
    uint8_t* variant = nullptr;   // kVariantBytes bytes
    CCharaCtrl* charas = nullptr;
    CSptVariables* variables = nullptr;
    CReadTracker* readTracker = nullptr;
    CEventFlags* eventFlags = nullptr;
};

// Writes the whole file's bytes. False for missing parts or a failed write.
bool WriteSystemSave(org::IArchive& out, const SYSTEM_SAVE_PARTS& parts);

// Applies size bytes of a system save field by field: a field whose length runs past the data,
// a version other than 2 or a read table that cannot be parsed ends the load with false, and
// what was applied before stays.
// Character records past the table are read and dropped; a variant block longer than ten bytes
// is used for its first ten.
bool ReadSystemSave(const void* data, uint32_t size, const SYSTEM_SAVE_PARTS& parts);

}  // namespace kuv
