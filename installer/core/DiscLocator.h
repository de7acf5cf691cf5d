// Finds the folder that holds a given disc of the game: the folder the setup program was started
// from, a mounted optical disc (iso9660 or udf), or, when the setup program was started from a
// folder on a hard disk, a folder beside it (discs copied to disk sit side by side). A folder holds disc N of this game when its
// "Installer.ini" has [SYSTEM] TITLE equal to the game title and DISC equal to N (a disc set
// whose ini names no DISC is one disc, disc 1). The mount table is read on every call, so a disc
// inserted while the user is asked for it is found.
#pragma once

#include <string>

namespace plat {
class CMountTable;
}

namespace inst {

class CDiscLocator {
public:
    // sourceFolder: logical folder the menu was started for; mounts may be null (then only the
    // source folder is looked at). Not owned.
    CDiscLocator(std::string sourceFolder, std::string title, const plat::CMountTable* mounts);

    // The disc number the folder holds for this game; 0 when it holds none of this game's discs.
    int DiscInFolder(const std::string& folder) const;

    // The folder of disc discNo: the source folder when it holds that disc, else the first
    // mounted optical disc that does, else (only when the source folder is a disc of this game on no optical disc)
    // the first folder beside the source folder, in name order, that does. Files that name no disc (discNo < 1) are in the source
    // folder. False when the disc is nowhere to be found.
    bool FindDisc(int discNo, std::string& folder) const;

    // A file that every disc carries (it names no disc): the folder of the disc now in a drive
    // that holds it, the source folder first, then the mounted discs of this game. A source
    // folder on an optical disc counts only while it holds a disc of this game. False when no
    // such folder holds the file now.
    bool FindOnAnyDisc(const std::string& relative, std::string& folder) const;

private:
    bool FindBesideSource(int discNo, std::string& folder) const;

    std::string m_sourceFolder;
    std::string m_title;
    const plat::CMountTable* m_mounts;
};

}  // namespace inst
