#include "installer/core/InstallPath.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "foundation/PathSplit.h"
#include "installer/core/PathOps.h"
#include "platform/HostPath.h"
#include "platform/Mounts.h"
#include "platform/Sjis.h"
#include "platform/TextCodec.h"

namespace inst {

namespace {

bool IsForbidden(unsigned char c)
{
    return std::strchr("/,;*?\"<>|:", c) != nullptr || c < 0x20 || c == 0x7F;
}

// Forbidden characters, doubled separators, lone lead bytes and text without a CP932 meaning.
bool HasBadCharacter(const std::string& path)
{
    std::string utf8;
    if (!plat::Cp932ToUtf8(path, utf8)) return true;
    const size_t length = path.size();
    for (size_t i = 0; i < length;) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        const size_t size = plat::CharSize(path.c_str(), i, length);
        if (size == 1) {
            if (plat::IsLeadByte(c) || IsForbidden(c)) return true;
            if (c == '\\' && i + 1 < length && path[i + 1] == '\\') return true;
        }
        i += size;
    }
    return false;
}

// A name that begins or ends with a blank or a dot: "\ ", " \", "\.", ".\" as characters.
bool HasBadName(const std::string& path)
{
    const size_t length = path.size();
    for (size_t i = 0; i < length;) {
        const size_t size = plat::CharSize(path.c_str(), i, length);
        if (size == 1 && i + 1 < length) {
            const char c = path[i];
            const char next = path[i + 1];
            if (c == '\\' && (next == ' ' || next == '.')) return true;
            if ((c == ' ' || c == '.') && next == '\\') return true;
        }
        i += size;
    }
    return false;
}

// The host path with every link resolved, for logical names that exist.
bool RealHostPath(const std::string& logical, std::string& real)
{
    std::string host;
    if (!plat::ResolvePath(logical.c_str(), host)) return false;
    char* resolved = realpath(host.c_str(), nullptr);
    if (resolved == nullptr) return false;
    real = resolved;
    std::free(resolved);
    return true;
}

bool IsHomeFolder(const std::string& folder)
{
    std::string home;
    if (!GetHomeFolder(home)) return false;
    if (folder == home) return true;
    std::string realFolder;
    std::string realHome;
    return RealHostPath(folder, realFolder) && RealHostPath(home, realHome) && realFolder == realHome;
}

bool IsRootFolder(const std::string& folder)
{
    if (folder == "\\") return true;
    std::string real;
    return RealHostPath(folder, real) && real == "/";
}

// An existing folder that is a symbolic link: the uninstall and the rollback open the install
// folder itself without following a link, so a game put there could never be removed.
bool IsLink(const std::string& folder)
{
    std::string host;
    struct stat st;
    return plat::ResolvePath(folder.c_str(), host) && lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool LiesOnOpticalDisc(std::string folder, const plat::CMountTable& mounts)
{
    while (!plat::FolderExists(folder.c_str())) {
        const size_t cut = org::FindLastBackslash(folder);
        if (cut == std::string::npos) return false;
        folder.resize(cut == 0 ? 1 : cut);
    }
    return mounts.IsOnOpticalDisc(folder.c_str());
}

}  // namespace

int ValidateInstallPath(const char* path)
{
    const plat::CMountTable mounts;
    return ValidateInstallPath(path, mounts);
}

int ValidateInstallPath(const char* path, const plat::CMountTable& mounts)
{
    if (path == nullptr) return kPathBadForm;
    std::string text = path;
    if (text.size() > static_cast<size_t>(kMaxInstallPath)) return kPathTooLong;
    if (text.empty() || text[0] != '\\') return kPathBadForm;
    // Checked before a separator is appended: a lone lead byte at the end would swallow it.
    if (HasBadCharacter(text)) return kPathBadCharacter;
    if (!org::EndsWithBackslash(text.c_str(), text.size())) text += '\\';
    if (HasBadName(text)) return kPathBadForm;

    std::string folder = text;
    org::RemoveTrailingBackslash(folder);
    if (folder.empty()) folder = "\\";
    if (IsRootFolder(folder) || IsHomeFolder(folder) || IsLink(folder)) return kPathBadForm;
    if (LiesOnOpticalDisc(folder, mounts)) return kPathOpticalDisc;
    return kPathValid;
}

org::CString CPathSplit::GetDrive(const char* path)
{
    return org::CString(org::SplitPath(path).drive.c_str());
}

org::CString CPathSplit::GetDir(const char* path)
{
    return org::CString(org::SplitPath(path).dir.c_str());
}

}  // namespace inst
