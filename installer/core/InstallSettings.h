// The user's choices for one install run, and how a choice marks the files to copy.
#pragma once

#include <cstdint>

#include "foundation/String.h"

namespace inst {

class CFileList;
class CTypeList;

// Positions of the six shortcut flags.
enum ShortcutFlag : int {
    kStartMenuGame = 0,
    kStartMenuManual,
    kStartMenuUninstall,
    kDesktopGame,
    kDesktopManual,
    kDesktopUninstall,
    kShortcutFlagCount,
};

// Values of InstallSettings::typeChoice.
constexpr int32_t kMinimalInstall = 0;
constexpr int32_t kFullInstall = 1;

struct InstallSettings {
    int32_t typeChoice = kFullInstall;
    org::CString destination;
    uint8_t shortcuts[kShortcutFlagCount] = {1, 1, 1, 1, 1, 0};
    uint8_t fileCheck = 1;   // check the installed files afterwards

    bool AnyStartMenu() const;
    bool AnyDesktop() const;
};

// Simple dialog's choice: minimal selects exactly the types whose insttype is 0, full selects
// every type; every file of a type takes its type's selected flag as its copy flag.
void ApplySimpleChoice(int32_t typeChoice, CTypeList& types, CFileList& files);

// Custom dialog's choice (the types' selected flags already set): every file of a type takes its
// type's selected flag. Files whose type names no type keep their copy flag.
void ApplyTypeSelection(const CTypeList& types, CFileList& files);

}  // namespace inst
