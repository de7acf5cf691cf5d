// A game disc drive for copy tests: a temporary folder holding the "drive" (the folder the setup
// program was started from, listed as a mounted iso9660 disc) and the discs waiting to be put
// into it, plus the install folder. Changing the disc swaps the folders, as a real drive shows
// the next disc under the same mount point.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer/core/CopyWorker.h"
#include "installer/core/FileList.h"
#include "platform/Mounts.h"
#include "tests/support/TempDir.h"

namespace copytest {

// Bytes that differ from file to file and from block to block, so a block written twice or at the
// wrong place changes the digest.
inline std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

class DiscDrive {
public:
    // title: CP932 text for [SYSTEM] TITLE of every disc.
    explicit DiscDrive(std::string title = "Sample Game") : m_title(std::move(title))
    {
        m_dir.WriteHostFile("mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " + m_dir.HostOf("drive") +
                                          " iso9660 ro 0 0\n");
        m_mounts = std::make_unique<plat::CMountTable>(m_dir.HostOf("mounts"));
    }

    // Writes a file of disc n (UTF-8 relative path with '/'); the disc's Installer.ini is written
    // with the first file. Disc 1 starts in the drive, the others on the shelf.
    void AddFile(int disc, const std::string& relative, const std::string& bytes)
    {
        const std::string folder = DiscFolder(disc);
        if (!Made(disc)) {
            m_made.push_back(disc);
            m_dir.WriteHostFile(folder + "/Installer.ini",
                                "[SYSTEM]\r\nTITLE=" + m_title + "\r\nDISC=" + std::to_string(disc) + "\r\n");
        }
        m_dir.WriteHostFile(folder + "/" + relative, bytes);
    }

    // Puts disc n into the drive (the one there goes back to the shelf); 0 empties the drive.
    void Insert(int disc)
    {
        // A disc that never got a file has no folder: the drive then shows nothing.
        if (m_inDrive != 0 && Made(m_inDrive)) Rename("drive", Shelf(m_inDrive));
        if (disc != 0 && Made(disc)) Rename(Shelf(disc), "drive");
        m_inDrive = disc;
    }
    int InDrive() const { return m_inDrive; }

    inst::CopySettings Settings() const
    {
        inst::CopySettings settings;
        settings.sourceFolder = m_dir.LogicalOf("drive");
        settings.title = m_title;
        settings.appName = "Installer";
        settings.mediaType = 1;
        settings.mounts = m_mounts.get();
        return settings;
    }

    const testsupport::TempDir& Dir() const { return m_dir; }
    std::string InstallLogical() const { return m_dir.LogicalOf("games\\sample"); }
    std::string InstallHost(const std::string& relative = "") const
    {
        return m_dir.HostOf("games/sample" + (relative.empty() ? "" : "/" + relative));
    }
    // Host folder of disc n, wherever it is now.
    std::string DiscHost(int disc) const { return m_dir.HostOf(DiscFolder(disc)); }

    // md5sum's check list of the named files of a disc, made by md5sum itself.
    std::string Digests(int disc, const std::vector<std::string>& relatives) const
    {
        std::string command = "cd '" + DiscHost(disc) + "' && md5sum";
        for (const std::string& name : relatives) command += " '" + name + "'";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }
    // True when md5sum -c passes for the list in the install folder.
    bool InstallPassesMd5Check(const std::string& list) const
    {
        m_dir.WriteHostFile("sums", list);
        const std::string command = "cd '" + InstallHost() + "' && md5sum -c --quiet '" +
                                    m_dir.HostOf("sums") + "' >/dev/null 2>&1";
        return !list.empty() && std::system(command.c_str()) == 0;
    }

private:
    std::string DiscFolder(int disc) const { return disc == m_inDrive ? "drive" : Shelf(disc); }
    bool Made(int disc) const { return std::find(m_made.begin(), m_made.end(), disc) != m_made.end(); }
    static std::string Shelf(int disc) { return "shelf" + std::to_string(disc); }
    void Rename(const std::string& from, const std::string& to)
    {
        ASSERT_EQ(std::rename(m_dir.HostOf(from).c_str(), m_dir.HostOf(to).c_str()), 0) << from;
    }

    testsupport::TempDir m_dir;
    std::string m_title;
    std::unique_ptr<plat::CMountTable> m_mounts;
    std::vector<int> m_made;
    int m_inDrive = 1;
};

// A file list whose name is the drive's install folder.
inline void AddItem(inst::CFileList& list, int index, const char* path, uint64_t size, int disc, bool copy = true)
{
    list.SetAt(index, path, size, "", 0, disc, 0, copy);
}

}  // namespace copytest
