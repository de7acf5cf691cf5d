/*
 * Fixes the program's own folder, DVD-ROM texts, simple dialog and enabled manual button.
 */
#include "installer/core/BuildSettings.h"

namespace inst {

bool IsCurrentDirBase() { return false; }
int GetMediaType() { return 1; }
int GetInstallDialogStyle() { return 1; }
bool IsManualEnabled() { return true; }

}  // namespace inst
