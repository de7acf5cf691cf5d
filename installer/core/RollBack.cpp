#include <cerrno>
#include <vector>

#include "foundation/Registry.h"
#include "installer/core/UnfinishedInstall.h"
#include "installer/core/Uninstall.h"
#include "installer/core/UninstallSteps.h"
#include "platform/Sjis.h"

namespace inst {

namespace {

enum class Place { kOutside, kInside, kSelfOrAbove };

// Where a recorded name lies against the install folder; relative gets the part below it.
Place Locate(const std::string& name, const std::string& installFolder, std::string& relative)
{
    const std::string item = WithoutTrailingSeparator(name);
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (item.size() <= installFolder.size()) {
        const bool prefix = plat::CompareNoCaseN(item.c_str(), installFolder.c_str(), item.size()) == 0;
        const bool boundary = item.size() == installFolder.size() || isSeparator(installFolder[item.size()]);
        return prefix && boundary && !item.empty() ? Place::kSelfOrAbove : Place::kOutside;
    }
    if (plat::CompareNoCaseN(item.c_str(), installFolder.c_str(), installFolder.size()) != 0 ||
        !isSeparator(item[installFolder.size()])) {
        return Place::kOutside;
    }
    relative = item.substr(installFolder.size() + 1);
    return Place::kInside;
}

}  // namespace

void RollBackInstall(const CreatedByRun& created, const UninstallTarget& target,
                     IUninstallHost& host, IUninstallProgress& progress,
                     const UninstallOptions& options)
{
    const int total = static_cast<int>(created.files.size() + created.folders.size()) + 1;
    progress.SetRange(total);
    progress.SetPos(0);
    int position = 0;

    plat::CConfinedFolder folder;
    const std::string installFolder = WithoutTrailingSeparator(created.installFolder);
    bool filesGone = true;
    if (OpenInstallFolder(created.installFolder, folder)) {
        for (const std::string& file : created.files) {
            std::string relative;
            if (Locate(file, installFolder, relative) == Place::kInside &&
                !RemoveFileWhileBusy(folder, relative, WithoutTrailingSeparator(file), progress, options.sleep)) {
                // A name with "." or ".." parts is refused unresolved: it names nothing of the run's.
                std::vector<std::string> parts;
                if (plat::SplitRelativeName(relative.c_str(), parts)) filesGone = false;
            }
            progress.SetPos(++position);
        }
        // The run's mark goes once its files have: a start after a kill here finishes the rollback.
        // While a file of the run stays, so do the mark and the key, which still says the run is
        // unfinished: the next start removes what is left through them.
        if (filesGone) RemoveUnfinishedMark(folder);
        // Last made first, so a folder is empty of the folders made inside it when its turn comes.
        for (auto it = created.folders.rbegin(); it != created.folders.rend(); ++it) {
            std::string relative;
            switch (Locate(*it, installFolder, relative)) {
            case Place::kInside:
                RetryWhileBusy([&] { return folder.RemoveEmptyFolder(relative.c_str()); }, 4, 100,
                               options.sleep);
                break;
            case Place::kSelfOrAbove: {
                const std::string made = WithoutTrailingSeparator(*it);
                plat::RemoveEmptyFolderChain(made.c_str(), made.c_str());
                break;
            }
            case Place::kOutside:
                break;
            }
            progress.SetPos(++position);
        }
    }

    if (filesGone && IsUsableTarget(target)) RemoveGameKey(host.GetRegistry(), target);
    progress.SetRange(100);
    progress.SetPos(100);
}

}  // namespace inst
