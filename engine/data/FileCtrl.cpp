#include "engine/data/FileCtrl.h"

#include <cerrno>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "engine/BuildSettings.h"
#include "engine/ErrLog.h"
#include "engine/data/ConFile.h"
#include "engine/data/DiskSearch.h"
#include "engine/data/ResourceArchive.h"
#include "foundation/PathSplit.h"
#include "foundation/PathUtil.h"
#include "platform/HostPath.h"
#include "platform/Sjis.h"

namespace kuv {

namespace {

struct FileCtrlState {
    std::mutex lock;
    bool baseKnown = false;
    std::string base;
    std::string prefix;
    org::CString baseText;     // what GetBaseFolder hands out
    org::CString prefixText;   // what GetDataSourcePrefix hands out
};

FileCtrlState& State()
{
    static FileCtrlState state;
    return state;
}

// The game folder without a trailing backslash: "" is the root, so base + "\" + name is always
// an absolute name. When the folder cannot be told, names stay relative to the process's
// current folder (".").
std::string ComputeBaseFolder()
{
    std::string folder;
    const bool known = IsCurrentDirBase() ? plat::GetCurrentFolder(folder)
                                          : plat::GetProgramFolder(folder);
    if (!known) {
        WriteErrLog("CFileCtrl::GetBaseFolder(){ GetCurrentDir() == false }\n");
        return ".";
    }
    org::RemoveTrailingBackslash(folder);
    return folder;
}

std::string BaseFolder()
{
    FileCtrlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.baseKnown) {
        state.base = ComputeBaseFolder();
        state.baseText.SetString(state.base.c_str());
        state.baseKnown = true;
    }
    return state.base;
}

std::string DataSourcePrefix()
{
    FileCtrlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.prefix;
}

// Absolute names start with a separator (or carry a drive, which this system does not have).
bool IsRelativeName(const char* name)
{
    return !HasDrive(name) && name[0] != '\\' && name[0] != '/';
}

std::string FileNameOf(const std::string& name)
{
    const org::PathParts parts = org::SplitPath(name.c_str());
    return parts.fname + parts.ext;
}

// The directory part without a trailing backslash ("" for the root and for none).
std::string DirectoryOf(const std::string& name)
{
    const org::PathParts parts = org::SplitPath(name.c_str());
    std::string dir = parts.drive + parts.dir;
    org::RemoveTrailingBackslash(dir);
    return dir;
}

bool ParentDirectoryOf(const std::string& name, std::string& parent)
{
    std::vector<char> buffer(name.size() + 1);
    if (!GetParentDirectory(buffer.data(), static_cast<int>(buffer.size()), name.c_str())) return false;
    parent = buffer.data();
    return true;
}

bool LastDirNameOf(const std::string& name, std::string& dirName)
{
    std::vector<char> buffer(name.size() + 1);
    if (!GetLastDirName(buffer.data(), static_cast<int>(buffer.size()), name.c_str())) return false;
    dirName = buffer.data();
    return true;
}

IFile* OpenPlainFile(const std::string& found, uint32_t flags)
{
    std::unique_ptr<CConFile> file(new (std::nothrow) CConFile);
    if (!file) {
        WriteErrLog("CFileCtrl::Open(){ new CConFile == NULL }\n");
        return nullptr;
    }
    if (!file->Open(found.c_str(), flags)) {
        WriteErrLog("%s file open err.(ErrCode=%d)\n", found.c_str(), errno);
        return nullptr;
    }
    file->SetFileName(found.c_str());
    return file.release();
}

// Every archive of the name's folder, in name order, asked for the bare file name.
IFile* OpenFromFolderArchives(const std::string& name, const std::string& fileName)
{
    const org::PathParts parts = org::SplitPath(name.c_str());
    std::string folder = parts.drive + parts.dir;
    if (folder.empty()) folder = ".\\";
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolderByExtension(folder.c_str(), ".dat", entries)) return nullptr;
    for (const plat::FolderEntry& entry : entries) {
        if (entry.isFolder) continue;
        const std::string ext = org::SplitPath(entry.name.c_str()).ext;
        if (plat::CompareNoCase(ext.c_str(), ".dat") != 0) continue;
        std::string archive = folder;
        if (!org::EndsWithBackslash(archive.data(), archive.size())) archive += '\\';
        archive += entry.name;
        if (IFile* file = OpenArchiveEntry(archive.c_str(), fileName.c_str())) return file;
    }
    return nullptr;
}

// Each folder on the way up from the name to the base folder may have been packed into an
// archive of its own name beside it: for base\GRP\sub\x, base\GRP\sub.dat and then base\GRP.dat.
// Each archive is asked for the bare file name ("x"), then for the name's path relative to the
// folder the archive stands for ("sub\x" in base\GRP.dat). The walk never leaves the base
// folder for a name inside it; a name outside it (under the data-source prefix) walks up to the
// root.
IFile* OpenThroughFolderWalk(const std::string& name, const std::string& fileName,
                             const std::string& base)
{
    // A name directly in the base folder has no folder of the game that could have been packed;
    // an archive beside the base folder is not game data.
    if (DirectoryOf(name) == base) return nullptr;
    std::string walked = name;
    std::string parent;
    if (!ParentDirectoryOf(walked, parent)) return nullptr;
    for (;;) {
        const bool lastPass = parent == base;
        std::string folderTitle;
        if (!LastDirNameOf(walked, folderTitle)) return nullptr;
        const std::string archive = parent + "\\" + folderTitle + ".dat";
        std::string found;
        if (FindDiskFile(archive.c_str(), false, CFileCtrl::kFilterNone, found)) {
            if (IFile* file = OpenArchiveEntry(found.c_str(), fileName.c_str())) return file;
            const std::string packed = DirectoryOf(walked) + "\\";
            if (name.size() > packed.size() && name.compare(0, packed.size(), packed) == 0) {
                const std::string relative = name.substr(packed.size());
                if (relative != fileName) {
                    if (IFile* file = OpenArchiveEntry(found.c_str(), relative.c_str())) return file;
                }
            }
        }
        walked = archive;
        if (lastPass || !ParentDirectoryOf(walked, parent)) return nullptr;
    }
}

IFile* OpenAbsolute(const std::string& name, uint32_t flags, bool deep, int filter,
                    const std::string& base)
{
    std::string found;
    if (FindDiskFile(name.c_str(), deep, filter, found)) {
        if (found.empty()) {
            WriteErrLog("CFileCtrl::Open(){ fname(%s).IsEmpty() }\n", name.c_str());
            return nullptr;
        }
        return OpenPlainFile(found, flags);
    }
    const std::string fileName = FileNameOf(name);
    if (fileName.empty()) return nullptr;
    if (deep) {
        if (IFile* file = OpenFromFolderArchives(name, fileName)) return file;
    }
    return OpenThroughFolderWalk(name, fileName, base);
}

}  // namespace

IFile* CFileCtrl::Open(const char* name, uint32_t flags, bool deep, int filter)
{
    if (name == nullptr) {
        WriteErrLog("CFileCtrl::Open(){ pFName == NULL }\n");
        return nullptr;
    }
    if (name[0] == '\0') {
        WriteErrLog("CFileCtrl::Open(){ iLen(%s) <= 0 }\n", name);
        return nullptr;
    }
    const std::string base = BaseFolder();
    if (!IsRelativeName(name)) return OpenAbsolute(name, flags, deep, filter, base);

    if (IFile* file = OpenAbsolute(base + "\\" + name, flags, deep, filter, base)) return file;
    std::string prefixed = DataSourcePrefix();
    if (prefixed.empty()) return nullptr;
    AddBackslash(prefixed);
    prefixed += name;
    // A relative prefix is taken from the base folder once; it is never applied twice.
    if (IsRelativeName(prefixed.c_str())) prefixed = base + "\\" + prefixed;
    return OpenAbsolute(prefixed, flags, deep, filter, base);
}

IFile* CFileCtrl::OpenRead(const char* name, bool deep, int filter)
{
    return Open(name, kOpenRead | kShareDenyNone, deep, filter);
}

bool CFileCtrl::Close(IFile* file)
{
    delete file;
    return true;
}

const org::CString& CFileCtrl::GetBaseFolder()
{
    BaseFolder();
    return State().baseText;
}

void CFileCtrl::SetDataSourcePrefix(const char* prefix)
{
    FileCtrlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.prefix = prefix == nullptr ? std::string() : std::string(prefix);
    state.prefixText.SetString(state.prefix.c_str());
}

const org::CString& CFileCtrl::GetDataSourcePrefix()
{
    return State().prefixText;
}

void CFileCtrl::ResetForTesting()
{
    FileCtrlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.baseKnown = false;
    state.base.clear();
    state.baseText.SetString("");
    state.prefix.clear();
    state.prefixText.SetString("");
}

}  // namespace kuv
