/*
 * Collects the folders and files one install run makes and hands them back as copies. A single
 * mutex guards both lists, so each call sees them whole.
 */
#include "installer/core/InstallRecord.h"

namespace inst {

void CInstallRecord::AddFolder(const std::string& logicalFolder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folders.push_back(logicalFolder);
}

void CInstallRecord::AddFile(const std::string& logicalFile, bool replaced)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.push_back(File{logicalFile, replaced});
}

std::vector<std::string> CInstallRecord::Folders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is finished before the lock is released, so a caller can walk it while AddFolder
    // extends the original.
    return m_folders;
}

std::vector<CInstallRecord::File> CInstallRecord::Files() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_files;
}

bool CInstallRecord::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folders.empty() && m_files.empty();
}

void CInstallRecord::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folders.clear();
    m_files.clear();
}

}  // namespace inst
