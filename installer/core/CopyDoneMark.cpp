/*
 * Writes, recognises and removes the small file that marks a completed copy. Recognition rests on
 * the exact text, so writer and reader share one constant.
 */
#include "installer/core/CopyDoneMark.h"

#include "installer/core/UninstallSteps.h"
#include "platform/ConfinedFolder.h"
#include "platform/HostPath.h"

namespace inst {

const char* const kCopyDoneMarkName = ".kuv-copy-done";

namespace {

// The whole content, so that no other file of that name passes for a mark.
const char kMarkText[] = "KUV INSTALLER COPY DONE 1\n";

}  // namespace

bool HasCopyDoneMark(const plat::CConfinedFolder& installFolder)
{
    std::string text;
    return installFolder.ReadOwnFile(kCopyDoneMarkName, text, sizeof kMarkText) && text == kMarkText;
}

bool WriteCopyDoneMark(const std::string& installFolder)
{
    const std::string mark = WithoutTrailingSeparator(installFolder) + "\\" + kCopyDoneMarkName;
    // The terminating zero stays out of the file; with it, the comparison in HasCopyDoneMark would
    // fail.
    return plat::WriteFileAtomic(mark.c_str(), kMarkText, sizeof kMarkText - 1);
}

bool RemoveCopyDoneMark(const plat::CConfinedFolder& folder, const std::string& installFolder)
{
    const plat::RemoveStatus status = folder.RemoveFile(kCopyDoneMarkName);
    // A mark already missing counts as removed, so calling this without one succeeds.
    if (status != plat::RemoveStatus::kRemoved && status != plat::RemoveStatus::kMissing) return false;
    plat::SyncFolder(WithoutTrailingSeparator(installFolder).c_str());
    return true;
}

}  // namespace inst
