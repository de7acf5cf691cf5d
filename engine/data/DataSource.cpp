/*
 * Finds the disc that supplies the game data by matching registry values against ini files on the
 * disc. FindDisc drives the search: it tries the recorded folder first and the mounted optical
 * discs second, and CheckDisc must report disc 1 for either. GetSrcDir and GetInstType both read
 * through QueryRegValue. The object keeps no result, so each call asks again, and it holds only
 * references to the registry and the mount table, which must outlive it.
 */
#include "engine/data/DataSource.h"

#include <vector>

#include "foundation/File.h"
#include "foundation/IniFile.h"
#include "foundation/InstallType.h"
#include "foundation/PathUtil.h"

namespace kuv {

namespace {

std::string WithBackslash(std::string folder)
{
    AddBackslash(folder);
    return folder;
}

}  // namespace

CDataSourceLookup::CDataSourceLookup(const org::IRegistry& registry, const plat::CMountTable& mounts,
                                     std::string title, std::string brand, std::string codeName)
    : m_registry(registry),
      m_mounts(mounts),
      m_title(std::move(title)),
      m_brand(std::move(brand)),
      m_codeName(std::move(codeName))
{
}

std::string CDataSourceLookup::KeyPath() const
{
    return "Software\\" + m_brand + "\\" + m_codeName;
}

bool CDataSourceLookup::QueryRegValue(const char* valueName, std::string& value) const
{
    org::CString text;
    if (!m_registry.QueryValue(org::RegHive::kCurrentUser, KeyPath().c_str(), valueName, text)) return false;
    // A value without text still counts as found and comes back empty; GetSrcDir turns that case
    // into a failure.
    value = text.IsNull() ? std::string() : std::string(text.GetBuf(), text.GetLength());
    return true;
}

bool CDataSourceLookup::GetSrcDir(std::string& folder) const
{
    return QueryRegValue("SRC_DIR", folder) && !folder.empty();
}

int CDataSourceLookup::GetInstType() const
{
    std::string text;
    if (!QueryRegValue("INST_TYPE", text)) return -1;
    return org::IsMinimalInstallation(text.c_str()) ? 0 : 1;
}

int CDataSourceLookup::CheckDisc(const std::string& folder) const
{
    org::CIniFile ini;
    if (!ini.Load((WithBackslash(folder) + "Installer.ini").c_str(), org::kOpenRead)) return 0;
    char title[128];
    if (!ini.GetString("SYSTEM", "TITLE", title, sizeof title)) return 0;
    const std::string found(title);
    if (found.size() <= 1 || found != m_title) return 0;
    int32_t disc = 0;
    // A missing DISC gives 0, the same as a foreign disc.
    return ini.GetInt("SYSTEM", "DISC", &disc) ? disc : 0;
}

bool CDataSourceLookup::FindDiscDrive(std::string& folder) const
{
    std::vector<std::string> discs;
    if (!m_mounts.ListOpticalMounts(discs)) return false;
    for (const std::string& disc : discs) {
        org::CIniFile ini;
        // A disc without a loadable Kuv.inf is passed over, so it does not end the search.
        if (!ini.Load((WithBackslash(disc) + "Kuv.inf").c_str(), org::kOpenRead)) continue;
        const org::CString title = ini.GetString("game", "title");
        if (!title.IsNull() && m_title == title.GetBuf()) {
            folder = WithBackslash(disc);
            return true;
        }
    }
    return false;
}

bool CDataSourceLookup::FindDisc(std::string& prefix) const
{
    std::string folder;
    // If the recorded folder holds disc 2, CheckDisc returns 2 and the mounted discs are tried
    // next.
    if (GetSrcDir(folder) && CheckDisc(folder) == 1) {
        prefix = WithBackslash(folder);
        return true;
    }
    if (FindDiscDrive(folder) && CheckDisc(folder) == 1) {
        // FindDiscDrive has already added the backslash.
        prefix = folder;
        return true;
    }
    return false;
}

}  // namespace kuv
