// One file check: the digest list, the queue of files to check, the two progress records and the
// cancel flag; how the jobs of an install check and of a folder check are built; and the worker
// that runs them. The check dialogs (installer/ui) hold one of these and run CheckWorker on a
// thread of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/core/FileDigestList.h"
#include "installer/core/Md5Digest.h"

namespace org {
class CIniFile;
class IRegistry;
}  // namespace org

namespace inst {

class CFileList;

struct CheckJob {
    std::string path;                 // logical path of the file to check
    int32_t result = kCheckNotChecked;
    bool done = false;
};

// How a whole check ended, for the messages after it.
enum class CheckOutcome {
    kAllCorrect,   // at least one job ran and every file was correct (IsCorrectFile)
    kCancelled,    // the user cancelled
    kFailed,       // some file is not correct, or nothing could be checked at all
};

class CFileCheckJobs {
public:
    CFileCheckJobs() = default;
    CFileCheckJobs(const CFileCheckJobs&) = delete;
    CFileCheckJobs& operator=(const CFileCheckJobs&) = delete;

    // Appends a job; false for a null or empty path.
    bool Queue(const char* path);
    // A job for this path exists (ASCII case ignored).
    bool IsQueued(const char* path) const;
    // True when there is at least one job and every job's file is correct (IsCorrectFile). A
    // check without jobs checked nothing, so it is not reported as correct.
    bool AllCorrect() const;
    CheckOutcome GetOutcome() const;

    // Asked from any thread; the worker and the digest see it within one chunk.
    void Cancel() { m_cancel = true; }
    bool IsCancelled() const { return m_cancel; }

    CFileDigestList& GetDigestList() { return m_digests; }
    const CFileDigestList& GetDigestList() const { return m_digests; }
    std::vector<CheckJob>& GetJobs() { return m_jobs; }
    const std::vector<CheckJob>& GetJobs() const { return m_jobs; }
    DigestProgress& GetOverallProgress() { return m_overall; }   // jobs done of all jobs
    DigestProgress& GetFileProgress() { return m_file; }         // bytes of the current file
    const std::atomic<bool>& GetCancelFlag() const { return m_cancel; }

private:
    CFileDigestList m_digests;
    std::vector<CheckJob> m_jobs;   // in queue order
    DigestProgress m_overall;
    DigestProgress m_file;
    std::atomic<bool> m_cancel{false};
};

// For every file item marked to be copied: its digest entry (relative path, size, digest,
// version), then, unless queued already, a job for folder + "\" + relative path. Items whose
// relative path is unsafe (absolute, a drive, "." or ".." or empty parts) get no job: a check
// never reads outside the folder.
void QueueCheckJobs(CFileCheckJobs& check, const CFileList& files, const char* folder);

// The install check of a title: brand and code name from the [system] section of the title's
// list, INST_DIR and INST_TYPE from the user's key "Software\brand\code name"; the copy flags of
// a copy of the file list follow INST_TYPE ('1' at position i marks the files of type i; files of
// type -1 are never checked); then QueueCheckJobs on INST_DIR. False, with no job queued, when
// the list or either value is missing.
bool BuildInstallCheckJobs(CFileCheckJobs& check, const CFileList& files, const org::CIniFile& list,
                           const org::IRegistry& registry);
// The same with the list loaded from a logical path; false when it cannot be loaded.
bool BuildInstallCheckJobs(CFileCheckJobs& check, const CFileList& files, const char* listPath,
                           const org::IRegistry& registry);

// The folder check: every file of a copy of the list except those of type -1, under folder.
// False when the folder is empty.
bool BuildFolderCheckJobs(CFileCheckJobs& check, const CFileList& files, const char* folder);

// Where the worker's texts go (CP932). Called on the worker's thread: an implementation that
// shows them in widgets must hand them to the GUI thread.
class ICheckReport {
public:
    virtual ~ICheckReport() = default;
    virtual void SetStatus(const char* text) = 0;
    // A result line for the list ("name : result text"), also shown as the status.
    virtual void AddLine(const char* text) = 0;
};

// Runs the jobs in order: the overall progress counts them, each file's result is stored in its
// job, and a line per file goes to the report; a set cancel flag stops it before the next job
// with the line "処理が中断されました。".
void CheckWorker(CFileCheckJobs& check, ICheckReport& report);

}  // namespace inst
