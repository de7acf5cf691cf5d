#include "installer/core/EarlierFiles.h"

#include "installer/core/UninstallSteps.h"

namespace inst {

std::string KeptFileName(const std::string& destination, int n)
{
    return destination + ".kuv-old" + (n > 1 ? std::to_string(n) : std::string());
}

int PutBackEarlierFiles(const std::string& installFolder, const std::vector<std::string>& relativePaths)
{
    plat::CConfinedFolder folder;
    if (!OpenInstallFolder(installFolder, folder)) return 0;
    int putBack = 0;
    for (const std::string& relative : relativePaths) {
        std::vector<std::string> parts;
        if (!plat::SplitRelativeName(relative.c_str(), parts)) continue;
        // The run numbered the names from 1 without a gap; the first free one ends them.
        int kept = 0;
        for (;;) {
            const plat::EntryKind kind = folder.Examine(KeptFileName(relative, kept + 1).c_str());
            if (kind != plat::EntryKind::kFile && kind != plat::EntryKind::kLink) break;
            ++kept;
        }
        for (int n = kept; n >= 1; --n) {
            if (folder.MoveFile(KeptFileName(relative, n).c_str(), relative.c_str()) == plat::RemoveStatus::kRemoved) {
                ++putBack;
            }
        }
    }
    return putBack;
}

}  // namespace inst
