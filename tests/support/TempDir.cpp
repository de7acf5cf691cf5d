/*
 * Gives a test its own host folder and a second, backslash-separated name for the same place, both
 * fixed at construction. The file helpers take relative UTF-8 paths and resolve them against the
 * host form. A ScopedCurrentDir pointed into a TempDir should be declared after it, so that the
 * old current folder is back before the removal.
 */
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "kuvtest-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_host = pattern;
    // Temporary folders have ASCII names, so the logical form needs no conversion.
    m_logical = m_host;
    // For example, /tmp/kuvtest-ab12Cd becomes \tmp\kuvtest-ab12Cd, with no drive letter.
    for (char& c : m_logical) {
        if (c == '/') c = '\\';
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(m_host, ignored);
}

std::string TempDir::LogicalOf(const std::string& relativeCp932) const
{
    return m_logical + "\\" + relativeCp932;
}

std::string TempDir::HostOf(const std::string& relativeUtf8) const
{
    return m_host + "/" + relativeUtf8;
}

void TempDir::WriteHostFile(const std::string& relativeUtf8, const std::string& bytes) const
{
    fs::path path = fs::u8path(HostOf(relativeUtf8));
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also lands here, since the stream is then already in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void TempDir::DateBack(const std::string& relativeUtf8) const
{
    const std::string path = relativeUtf8.empty() ? m_host : HostOf(relativeUtf8);
    const timespec when[2] = {{978307200, 0}, {978307200, 0}};   // 2001-01-01
    // With AT_SYMLINK_NOFOLLOW a symbolic link is dated itself, not its target.
    if (utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("cannot date back " + path);
    }
}

std::vector<std::string> TempDir::ListNames(const std::string& relativeUtf8) const
{
    std::vector<std::string> names;
    const fs::path folder = relativeUtf8.empty() ? fs::path(m_host) : fs::u8path(HostOf(relativeUtf8));
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no particular order; sorting makes the result comparable in tests.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TempDir::ReadHostFile(const std::string& relativeUtf8) const
{
    std::ifstream in(fs::u8path(HostOf(relativeUtf8)), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& hostPath)
    : m_previous(fs::current_path().string())
{
    // Throws when the folder cannot be entered.
    fs::current_path(hostPath);
}

ScopedCurrentDir::~ScopedCurrentDir()
{
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
}

}  // namespace testsupport
