// The mark of a completed copy. A reinstall keeps the files it replaces aside until its copy has
// ended; once every new file is in place it writes this mark, durably, and only then removes
// what it kept aside, the mark last. A later start that finds kept files beside the mark finishes
// that removal instead of putting them back over the new files.
//
// The mark lives in the install folder beside the files it speaks for: one file system, so a
// flush of the folders orders it after their renames, and it goes wherever the folder goes. Its
// hidden name is no listed file's and nothing the engine reads; the uninstall removes it.
#pragma once

#include <string>

namespace plat {
class CConfinedFolder;
}

namespace inst {

extern const char* const kCopyDoneMarkName;

// True when the open install folder holds a mark as WriteCopyDoneMark writes it: a plain file of
// the current user (a link of that name, or any other file, is none).
bool HasCopyDoneMark(const plat::CConfinedFolder& installFolder);

// Writes the mark into the install folder (logical) through a temporary file, flushed to disk
// with the folder before it counts. False when it cannot be written.
bool WriteCopyDoneMark(const std::string& installFolder);

// Removes the mark (a link of its name as the link) and flushes the folder. installFolder is the
// logical name of the open folder. True when no entry of that name is left.
bool RemoveCopyDoneMark(const plat::CConfinedFolder& folder, const std::string& installFolder);

}  // namespace inst
