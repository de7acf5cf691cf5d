// What one install run created under the install folder, kept so that an unfinished run can be
// rolled back without touching anything that was there before it (an earlier installation's
// saves, files the player put there).
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace inst {

class CInstallRecord {
public:
    struct File {
        std::string path;   // logical CP932 name of the destination
        bool replaced;      // a file of that name existed before the run and was overwritten
    };

    // The copy worker notes each folder it made (parents before children) and each destination
    // file once its contents are in place. Safe to call from the worker thread while another
    // thread reads.
    void AddFolder(const std::string& logicalFolder);
    void AddFile(const std::string& logicalFile, bool replaced);

    // Snapshots, in the order things were made. The rollback removes the files first and then
    // the folders from the last to the first, each only while it is empty.
    std::vector<std::string> Folders() const;
    std::vector<File> Files() const;
    bool IsEmpty() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_folders;
    std::vector<File> m_files;
};

}  // namespace inst
