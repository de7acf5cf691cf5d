// The files a reinstall sets aside. While the copy worker replaces a file that was there before,
// the earlier file waits beside it as "name.kuv-old" ("name.kuv-old2", "-old3", ... when that
// name is taken) until the run ends: an unfinished run puts it back, a completed one marks its
// copy done (CopyDoneMark.h) and then removes it. A run that was killed leaves it waiting, and
// the next start of the setup program settles it by the mark.
#pragma once

#include <string>
#include <vector>

namespace inst {

// The name the n-th earlier file of destination waits under (n from 1): "destination.kuv-old",
// then "destination.kuv-old2", ...
std::string KeptFileName(const std::string& destination, int n);

// Flushes the folders of the files (logical names) to disk, each once.
void SyncFoldersOf(const std::vector<std::string>& files);

// Settles, below the install folder (logical), what an earlier run left for the listed relative
// paths. With the mark of a completed copy there, the waiting files are removed and the mark
// after them; without it they are put back, the last kept first, so the oldest ends in place.
// Either way the partial outputs of a killed copy (plat::IsOutputTempName) in the folders of the
// listed files go, and the temporary files of a killed mark write. Only listed names and this
// program's own names are looked at; the install folder must be one the uninstall would work in,
// and nothing is followed through a link. False when the mark is left because a waiting file
// could not be removed (nothing may be set aside then); true otherwise, also when the folder
// cannot be opened.
bool SettleEarlierRun(const std::string& installFolder, const std::vector<std::string>& relativePaths);

}  // namespace inst
