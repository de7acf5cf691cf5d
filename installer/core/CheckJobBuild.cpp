/*
 * Turns the file list into work for CheckWorker: a digest entry for each selected item and a
 * queued full path for the file to read. The public builders share one loop and differ in the rule
 * that selects items: the copy flag, the install types recorded for the title, or having a type.
 * Those returning bool give false before anything is queued when the folder or its record is
 * unusable.
 */
#include <functional>
#include <string>

#include "foundation/IniFile.h"
#include "foundation/PathUtil.h"
#include "foundation/Registry.h"
#include "installer/core/FileCheckJobs.h"
#include "installer/core/FileCheckMenu.h"
#include "installer/core/FileInfoIni.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallerApp.h"

namespace inst {

namespace {

// QueueCheckJobs with the copy flag replaced by a rule over each item; the application's list is
// never changed for a check.
void QueueCheckJobsWhere(CFileCheckJobs& check, const CFileList& files, const char* folder,
                         const std::function<bool(const CFileItem&)>& checked)
{
    std::string base = folder == nullptr ? std::string() : std::string(folder);
    AddBackslash(base);
    for (int32_t i = 0; i < files.GetSize(); ++i) {
        const CFileItem* item = files.GetAt(i);
        if (item == nullptr || !checked(*item)) continue;
        const std::string path = org::ToStdString(item->path);
        // The digest entry takes the relative path, the queue the full one. An item whose path
        // fails the next test keeps its entry but gets no job, so its file is not opened.
        check.GetDigestList().AddEntry(path.c_str(), item->size, item->GetDigest(), item->version);
        if (!IsSafeRelativePath(path.c_str())) continue;
        const std::string full = base + path;
        // A list naming one file twice still gives one job.
        if (!check.IsQueued(full.c_str())) check.Queue(full.c_str());
    }
}

}  // namespace

void QueueCheckJobs(CFileCheckJobs& check, const CFileList& files, const char* folder)
{
    QueueCheckJobsWhere(check, files, folder, [](const CFileItem& item) { return item.copy; });
}

bool BuildInstallCheckJobs(CFileCheckJobs& check, const CFileList& files, const org::CIniFile& list,
                           const org::IRegistry& registry)
{
    std::string folder;
    std::string types;
    if (!ReadTitleValue(list, registry, kValueInstDir, folder) ||
        !ReadTitleValue(list, registry, kValueInstType, types)) {
        return false;
    }
    if (folder.empty()) return false;

    // INST_TYPE holds one '1' or '0' per install type; files of a type past its end keep their
    // flag, files of no type are never checked.
    QueueCheckJobsWhere(check, files, folder.c_str(), [&types](const CFileItem& item) {
        // Tested first, since -1 would otherwise fall through to the copy flag below.
        if (item.type == -1) return false;
        // With types "101", types 0 and 2 are checked, type 1 is not, and type 3 goes by its copy
        // flag.
        if (item.type >= 0 && static_cast<size_t>(item.type) < types.size()) {
            return types[static_cast<size_t>(item.type)] == '1';
        }
        return item.copy;
    });
    return true;
}

bool BuildInstallCheckJobs(CFileCheckJobs& check, const CFileList& files, const char* listPath,
                           const org::IRegistry& registry)
{
    org::CIniFile list;
    if (!LoadCheckList(listPath, list)) return false;
    return BuildInstallCheckJobs(check, files, list, registry);
}

bool BuildFolderCheckJobs(CFileCheckJobs& check, const CFileList& files, const char* folder)
{
    if (folder == nullptr || *folder == '\0') return false;
    QueueCheckJobsWhere(check, files, folder, [](const CFileItem& item) { return item.type != -1; });
    return true;
}

}  // namespace inst
