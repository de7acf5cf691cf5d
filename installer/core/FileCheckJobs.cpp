/*
 * Builds the queue of a check and folds the per-job results into one outcome, which describes the
 * files only once the worker has stored a result in each job.
 */
#include "installer/core/FileCheckJobs.h"

#include "platform/Sjis.h"

namespace inst {

bool CFileCheckJobs::Queue(const char* path)
{
    if (path == nullptr || *path == '\0') return false;
    CheckJob job;
    job.path = path;
    m_jobs.push_back(std::move(job));
    return true;
}

bool CFileCheckJobs::IsQueued(const char* path) const
{
    if (path == nullptr) return false;
    for (const CheckJob& job : m_jobs) {
        if (plat::CompareNoCase(job.path.c_str(), path) == 0) return true;
    }
    return false;
}

bool CFileCheckJobs::AllCorrect() const
{
    if (m_jobs.empty()) return false;
    for (const CheckJob& job : m_jobs) {
        if (!IsCorrectFile(job.result)) return false;
    }
    return true;
}

// The cancel flag outranks the results: jobs that all finished correct still give kCancelled.
CheckOutcome CFileCheckJobs::GetOutcome() const
{
    if (m_cancel) return CheckOutcome::kCancelled;
    return AllCorrect() ? CheckOutcome::kAllCorrect : CheckOutcome::kFailed;
}

}  // namespace inst
