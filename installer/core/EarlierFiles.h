// The files a reinstall sets aside. While the copy worker replaces a file that was there before,
// the earlier file waits beside it as "name.kuv-old" ("name.kuv-old2", "-old3", ... when that
// name is taken) until the run ends; an unfinished run puts it back. A run that was killed
// leaves it waiting: the next start of the setup program puts it back.
#pragma once

#include <string>
#include <vector>

namespace inst {

// The name the n-th earlier file of destination waits under (n from 1): "destination.kuv-old",
// then "destination.kuv-old2", ...
std::string KeptFileName(const std::string& destination, int n);

// Puts back, below the install folder (logical), the earlier files of every listed relative path
// that a killed run left aside: the waiting files of a name go back in the order the run would
// have put them back (the last kept first), so the oldest ends in place. Only listed names are
// looked at; the install folder must be one the uninstall would work in, and nothing is followed
// through a link. Returns the number of files put back.
int PutBackEarlierFiles(const std::string& installFolder, const std::vector<std::string>& relativePaths);

}  // namespace inst
