/*
 * Ties the check dialogs together for callers: each function keeps its dialog on the stack and
 * returns after the modal run.
 */
#include "installer/ui/FileCheckRun.h"

#include "installer/ui/FileCheckDlg.h"
#include "installer/ui/FileCheckProgressDlg.h"

namespace inst {

CheckOutcome RunInstallCheck(QWidget* parent, const CFileList& runList, const char* listPath,
                             const org::IRegistry& registry)
{
    CFileCheckProgressDlg progress(parent);
    if (!BuildInstallCheckJobs(progress.GetCheck(), runList, listPath, registry)) {
        return CheckOutcome::kFailed;
    }
    // No jobs: the outcome says failed, as nothing was checked.
    if (!progress.GetCheck().GetJobs().empty()) progress.exec();
    // Read while the dialog that owns the check still exists; after exec() the worker has ended
    // and no longer changes the outcome.
    return progress.GetCheck().GetOutcome();
}

void RunFileCheckDialog(QWidget* parent, const char* baseFolder, org::IRegistry& registry)
{
    CFileCheckDlg dialog(baseFolder, registry, parent);
    dialog.exec();
}

}  // namespace inst
