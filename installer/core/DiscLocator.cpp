/*
 * Finds the folder that holds a wanted disc of the game, or one that holds a given file. A folder
 * counts as a disc when its Installer.ini carries the expected title, which DiscInFolder checks
 * for both searches. FindDisc tries the source folder, then the mounted optical discs, then the
 * folders beside the source; FindOnAnyDisc stops after the mounts. The folders are read anew on
 * each call, so a disc changed in between is noticed.
 */
#include "installer/core/DiscLocator.h"

#include <vector>

#include "foundation/File.h"
#include "foundation/IniFile.h"
#include "foundation/PathUtil.h"
#include "platform/HostPath.h"
#include "platform/Mounts.h"

namespace inst {

CDiscLocator::CDiscLocator(std::string sourceFolder, std::string title, const plat::CMountTable* mounts)
    : m_sourceFolder(std::move(sourceFolder)), m_title(std::move(title)), m_mounts(mounts)
{
}

// Returns the disc's number, or 0 when the folder is not a disc of this game; without a title to
// compare, no folder matches.
int CDiscLocator::DiscInFolder(const std::string& folder) const
{
    if (m_title.empty()) return 0;
    std::string iniPath = folder;
    AddBackslash(iniPath);
    iniPath += "Installer.ini";
    org::CIniFile ini;
    if (!ini.Load(iniPath.c_str(), org::kOpenRead)) return 0;
    const org::CString title = ini.GetString("SYSTEM", "TITLE");
    if (title.IsNull() || m_title != title.GetBuf()) return 0;
    // Starting from 1 lets a disc whose file gives no number count as the first.
    int32_t disc = 1;
    ini.GetInt("SYSTEM", "DISC", &disc);
    return disc > 0 ? disc : 0;
}

bool CDiscLocator::FindDisc(int discNo, std::string& folder) const
{
    // Items without a disc number are taken from the source folder, with no check that it is
    // there.
    if (discNo < 1) {
        folder = m_sourceFolder;
        return true;
    }
    if (DiscInFolder(m_sourceFolder) == discNo) {
        folder = m_sourceFolder;
        return true;
    }
    std::vector<std::string> mounts;
    if (m_mounts != nullptr && m_mounts->ListOpticalMounts(mounts)) {
        for (const std::string& mount : mounts) {
            if (DiscInFolder(mount) == discNo) {
                folder = mount;
                return true;
            }
        }
    }
    return FindBesideSource(discNo, folder);
}

bool CDiscLocator::FindOnAnyDisc(const std::string& relative, std::string& folder) const
{
    const auto holds = [&relative](const std::string& at) {
        std::string path = at;
        AddBackslash(path);
        path += relative;
        return plat::FileExists(path.c_str());
    };
    // A drive may hold another game's disc now; a folder on a hard disk stays what it was.
    const bool sourceUsable = DiscInFolder(m_sourceFolder) > 0 || m_mounts == nullptr ||
                              !m_mounts->IsOnOpticalDisc(m_sourceFolder.c_str());
    if (sourceUsable && holds(m_sourceFolder)) {
        folder = m_sourceFolder;
        return true;
    }
    std::vector<std::string> mounts;
    if (m_mounts != nullptr && m_mounts->ListOpticalMounts(mounts)) {
        for (const std::string& mount : mounts) {
            // Any disc number will do here, but the title must match, so that a file of the same
            // name on another game's disc is not taken.
            if (DiscInFolder(mount) > 0 && holds(mount)) {
                folder = mount;
                return true;
            }
        }
    }
    return false;
}

bool CDiscLocator::FindBesideSource(int discNo, std::string& folder) const
{
    // Only a copied disc of this game has its fellow discs beside it; a disc in a drive shows only
    // itself, and the folders beside its mount point are not discs.
    if (m_mounts == nullptr || DiscInFolder(m_sourceFolder) == 0 ||
        m_mounts->IsOnOpticalDisc(m_sourceFolder.c_str()))
        return false;
    // Two bytes beyond the name leave room for the terminating zero in the buffers that the path
    // functions work on.
    const int size = static_cast<int>(m_sourceFolder.size()) + 2;
    std::vector<char> source(m_sourceFolder.begin(), m_sourceFolder.end());
    source.resize(static_cast<size_t>(size), '\0');
    RemoveBackslash(source.data(), size);
    std::vector<char> parent(static_cast<size_t>(size));
    // The source folder's own name counts as the file name here.
    if (!GetDirectory(parent.data(), size, source.data()) || parent[0] == '\0') return false;
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(parent.data(), entries)) return false;
    for (const plat::FolderEntry& entry : entries) {
        if (!entry.isFolder || entry.isLink) continue;
        std::string candidate = parent.data();
        AddBackslash(candidate);
        candidate += entry.name;
        // With a source of "\games\disc1" and disc 2 wanted, "\games\disc2" is taken only if its
        // own Installer.ini says so; the folder's name plays no part.
        if (DiscInFolder(candidate) == discNo) {
            folder = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace inst
