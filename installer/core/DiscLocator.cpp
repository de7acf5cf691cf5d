#include "installer/core/DiscLocator.h"

#include <vector>

#include "foundation/File.h"
#include "foundation/IniFile.h"
#include "foundation/PathUtil.h"
#include "platform/Mounts.h"

namespace inst {

CDiscLocator::CDiscLocator(std::string sourceFolder, std::string title, const plat::CMountTable* mounts)
    : m_sourceFolder(std::move(sourceFolder)), m_title(std::move(title)), m_mounts(mounts)
{
}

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
    int32_t disc = 1;
    ini.GetInt("SYSTEM", "DISC", &disc);
    return disc > 0 ? disc : 0;
}

bool CDiscLocator::FindDisc(int discNo, std::string& folder) const
{
    if (discNo < 1) {
        folder = m_sourceFolder;
        return true;
    }
    if (DiscInFolder(m_sourceFolder) == discNo) {
        folder = m_sourceFolder;
        return true;
    }
    std::vector<std::string> mounts;
    if (m_mounts == nullptr || !m_mounts->ListOpticalMounts(mounts)) return false;
    for (const std::string& mount : mounts) {
        if (DiscInFolder(mount) == discNo) {
            folder = mount;
            return true;
        }
    }
    return false;
}

}  // namespace inst
