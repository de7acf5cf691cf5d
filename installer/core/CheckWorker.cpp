#include <string>

#include "foundation/PathSplit.h"
#include "installer/core/FileCheckJobs.h"

namespace inst {

void CheckWorker(CFileCheckJobs& check, ICheckReport& report)
{
    std::vector<CheckJob>& jobs = check.GetJobs();
    DigestProgress& overall = check.GetOverallProgress();
    overall.SetRange(0, static_cast<int64_t>(jobs.size()));
    overall.position = 0;
    report.SetStatus("初期化中です。");

    for (CheckJob& job : jobs) {
        if (check.IsCancelled()) {
            report.AddLine("処理が中断されました。");
            return;
        }
        const org::PathParts parts = org::SplitPath(job.path.c_str());
        const std::string name = parts.fname + parts.ext;
        report.SetStatus(("[" + name + "]チェック中...").c_str());
        job.result = check.GetDigestList().CheckFile(job.path.c_str(), check.GetFileProgress(),
                                                     check.GetCancelFlag());
        // Cancelled while its digest was made: the file stays unchecked and gets no line.
        if (job.result == kCheckNotChecked && check.IsCancelled()) break;
        job.done = true;
        report.AddLine((name + " : " + GetCheckResultText(job.result)).c_str());
        ++overall.position;
    }
    // A cancel during the last file stops nothing more, but the list still says the check is
    // incomplete.
    if (check.IsCancelled()) report.AddLine("処理が中断されました。");
    report.SetStatus("チェックが終了しました");
}

}  // namespace inst
