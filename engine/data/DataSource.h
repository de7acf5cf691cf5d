// Where game data comes from after a minimal installation: the game disc, found through the
// folder the setup program recorded ("SRC_DIR") or by looking at every mounted optical disc.
// The application asks this during start-up; the result becomes the data-source prefix of the
// file access (CFileCtrl::SetDataSourcePrefix).
#pragma once

#include <string>

#include "foundation/Registry.h"
#include "platform/Mounts.h"

namespace kuv {

class CDataSourceLookup {
public:
    // title: the game title of Kuv.inf; brand and code name name the registry key
    // "Software\brand\code name" that the setup program filled.
    CDataSourceLookup(const org::IRegistry& registry, const plat::CMountTable& mounts, std::string title,
                      std::string brand, std::string codeName);

    // A value of the game's registry key (read only); false when it is missing.
    bool QueryRegValue(const char* valueName, std::string& value) const;
    // The disc folder recorded by the setup program.
    bool GetSrcDir(std::string& folder) const;
    // 0 for a minimal installation, 1 for a full one, -1 when nothing is recorded.
    int GetInstType() const;
    // The disc number when the folder holds "Installer.ini" of this game ([SYSTEM] TITLE equal to
    // the title, case included, and longer than one byte): its [SYSTEM] DISC; else 0.
    int CheckDisc(const std::string& folder) const;
    // The first mounted optical disc whose "Kuv.inf" [game] title equals the title; its mount
    // point (with a trailing backslash) goes to folder.
    bool FindDiscDrive(std::string& folder) const;

    // One round of the start-up search: the recorded folder when it holds disc 1, else a
    // mounted disc 1. The data-source prefix (ending with a backslash) goes to prefix.
    bool FindDisc(std::string& prefix) const;

private:
    std::string KeyPath() const;

    const org::IRegistry& m_registry;
    const plat::CMountTable& m_mounts;
    std::string m_title;
    std::string m_brand;
    std::string m_codeName;
};

}  // namespace kuv
