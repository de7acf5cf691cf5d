// An install run that has not finished yet. The install flow writes its registry values before
// the copy, so a run killed during the copy would leave a key that passes for an installation and
// files no uninstall recognises (the file list is copied last). Two marks prevent that:
// - the value INST_UNFINISHED, written first into the game's key and removed once every file has
//   been copied: a key holding it is no installation, and the next start rolls it back;
// - a mark in the install folder, written by the copy before its first file, naming the listed
//   files and folders that were there before the run: it proves the folder the run's own and
//   tells the rollback what to keep.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace org {
class IRegistry;
}

namespace plat {
class CConfinedFolder;
}

namespace inst {

extern const char kValueUnfinished[];           // "INST_UNFINISHED"
extern const char* const kUnfinishedMarkName;   // the mark's name in the install folder

// True when the game's key (keyPath, user hive) holds the value of an unfinished run.
bool IsMarkedUnfinished(const org::IRegistry& registry, const std::string& keyPath);

// Writes the mark into the install folder (logical; it must exist): the listed relative paths,
// and the folders on their way, that are there now. Names an earlier run's mark in that folder
// did not list as there before stay unlisted: what a killed run left is never taken for the
// player's. False when it cannot be written.
bool WriteUnfinishedMark(const std::string& installFolder, const std::vector<std::string>& listedPaths);

// Reads the mark of the open install folder: a plain file of the current user, as
// WriteUnfinishedMark writes it. False when there is none.
bool ReadUnfinishedMark(const plat::CConfinedFolder& folder, std::set<std::string>& thereBefore);

// Removes the mark (a link of its name as the link). True when no entry of that name is left.
bool RemoveUnfinishedMark(const plat::CConfinedFolder& folder);

// The folders on the way to a relative path ("a", "a\b" for "a\b\c.dat"), outermost first.
std::vector<std::string> FoldersOnTheWay(const std::string& relative);

}  // namespace inst
