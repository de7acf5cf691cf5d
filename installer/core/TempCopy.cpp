/*
 * Records which files a relaunch puts into its temporary folder and later removes just those. The
 * marker is a text file: a header, the folder's own name, then one file name per line. Cleanup
 * works from the marker alone, so it must be written before the copying starts. The sweep over
 * abandoned copies applies the same cleanup to each candidate folder in the temporary folder.
 */
#include "installer/core/TempCopy.h"

#include "installer/core/MarkerFile.h"
#include "installer/core/UninstallSteps.h"
#include "platform/ConfinedFolder.h"
#include "platform/FileCopy.h"
#include "platform/HostPath.h"
#include "platform/Process.h"

namespace inst {

const char* const kTempCopyMarkerName = "kuv-installer-copy";
const char* const kTempCopyFolderPrefix = "kuv-installer-";

namespace {

// First line of the marker, so that no other file of that name passes for one.
const char* const kMarkerHeader = "KUV INSTALLER TEMPORARY COPY 1";
const size_t kMarkerLimit = 64 * 1024;

// Applied both when the marker is written and when it is read back. The marker's own name is
// refused because cleanup has to remove that file last.
bool IsPlainFileName(const std::string& name)
{
    std::vector<std::string> parts;
    return plat::SplitRelativeName(name.c_str(), parts) && parts.size() == 1 && name != kTempCopyMarkerName;
}

}  // namespace

bool WriteTempCopyMarker(const char* folder, const std::vector<std::string>& fileNames)
{
    if (folder == nullptr || folder[0] == '\0') return false;
    std::string text = std::string(kMarkerHeader) + "\n" + WithoutTrailingSeparator(folder) + "\n";
    for (const std::string& name : fileNames) {
        // Names are stored one per line, so a line break inside one would read back as two
        // entries.
        if (!IsPlainFileName(name) || name.find('\n') != std::string::npos) return false;
        text += name + "\n";
    }
    const std::string marker = WithoutTrailingSeparator(folder) + "\\" + kTempCopyMarkerName;
    return plat::WriteFileAtomic(marker.c_str(), text.data(), text.size());
}

bool CleanUpTempCopy(const char* folder)
{
    if (folder == nullptr || folder[0] == '\0' || !plat::IsPrivateFolder(folder)) return false;
    plat::CConfinedFolder own;
    std::vector<std::string> lines;
    if (!own.Open(folder) || !ReadMarkerFile(own, kTempCopyMarkerName, kMarkerHeader, kMarkerLimit, lines)) {
        return false;
    }
    // The marker must name this very folder: a marker copied along with the program elsewhere
    // proves nothing there.
    if (lines.empty() || !plat::IsSameFolder(lines[0].c_str(), folder)) return false;
    for (size_t i = 1; i < lines.size(); ++i) {
        // The names come from disk, so they are checked again: an entry with a folder part is
        // skipped and the rest still go.
        if (IsPlainFileName(lines[i])) own.RemoveFile(lines[i].c_str());
    }
    // Goes after the listed files: a cleanup cut short before this point leaves the marker, and a
    // later sweep can finish the work.
    own.RemoveFile(kTempCopyMarkerName);
    const std::string name = WithoutTrailingSeparator(folder);
    // The folder is passed as both ends of the chain, which keeps its parents out of the removal.
    plat::RemoveEmptyFolderChain(name.c_str(), name.c_str());
    return true;
}

int CleanUpAbandonedTempCopies()
{
    std::string temp;
    std::vector<plat::FolderEntry> entries;
    // The prefix matches ignoring case; the marker still has to prove each folder the relaunch's.
    if (!plat::GetTempFolder(temp) || !plat::ListFolderByPrefix(temp.c_str(), kTempCopyFolderPrefix, entries)) {
        return 0;
    }
    int cleaned = 0;
    for (const plat::FolderEntry& entry : entries) {
        if (!entry.isFolder || entry.isLink) continue;
        const std::string folder = WithoutTrailingSeparator(temp) + "\\" + entry.name;
        // The running check comes first, so a folder whose program is still running is left
        // untouched.
        if (!plat::IsProgramRunningFrom(folder.c_str()) && CleanUpTempCopy(folder.c_str())) ++cleaned;
    }
    return cleaned;
}

}  // namespace inst
