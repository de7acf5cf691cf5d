/*
 * Turns the user's install choice into copy flags in two steps: the choice sets the selected flag
 * of the types, then files take over the flag of their type.
 */
#include "installer/core/InstallSettings.h"

#include "installer/core/FileList.h"
#include "installer/core/TypeList.h"

namespace inst {

bool InstallSettings::AnyStartMenu() const
{
    return shortcuts[kStartMenuGame] || shortcuts[kStartMenuManual] || shortcuts[kStartMenuUninstall];
}

bool InstallSettings::AnyDesktop() const
{
    return shortcuts[kDesktopGame] || shortcuts[kDesktopManual] || shortcuts[kDesktopUninstall];
}

void ApplySimpleChoice(int32_t typeChoice, CTypeList& types, CFileList& files)
{
    for (int32_t i = 0; i < types.GetSize(); ++i) {
        CTypeItem* type = types.GetAt(i);
        if (type == nullptr) continue;
        // Only kMinimalInstall narrows the selection; another value, say 5, selects every type
        // just as kFullInstall does.
        type->selected = typeChoice == kMinimalInstall ? type->insttype == kInstTypeMinimal : true;
    }
    ApplyTypeSelection(types, files);
}

void ApplyTypeSelection(const CTypeList& types, CFileList& files)
{
    for (int32_t i = 0; i < files.GetSize(); ++i) {
        CFileItem* file = files.GetAt(i);
        if (file == nullptr) continue;
        // A null result means no such type, and the file's flag stays.
        const CTypeItem* type = types.GetAt(file->type);
        if (type != nullptr) file->copy = type->selected;
    }
}

}  // namespace inst
