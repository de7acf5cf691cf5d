/*
 * Answers the install flow's questions with dialogs that are run modally over the parent and read
 * out afterwards. The choice dialogs write to the caller's objects only after OK, so a false
 * return leaves the flow's choices as they were. The application supplies the source folder, the
 * file list and the message boxes; the mount table given at construction goes into the copy. The
 * choice dialogs and the copy run through ExecDialog, while rollback and file check go to
 * functions of their own.
 */
#include "installer/ui/QtInstallFlowUi.h"

#include "installer/core/AppUninstallHost.h"
#include "installer/core/FileList.h"
#include "installer/core/InstallRecord.h"
#include "installer/core/InstallerApp.h"
#include "installer/core/TypeList.h"
#include "installer/ui/CustomInstallDlg.h"
#include "installer/ui/FileCheckRun.h"
#include "installer/ui/InstallProgressDlg.h"
#include "installer/ui/InstallTypeDlg.h"
#include "installer/ui/ShortcutDlg.h"
#include "installer/ui/UninstallRun.h"

namespace inst {

CQtInstallFlowUi::CQtInstallFlowUi(CInstallerApp& app, QWidget* parent, const plat::CMountTable* mounts)
    : m_app(app), m_parent(parent), m_mounts(mounts)
{
}

CQtInstallFlowUi::~CQtInstallFlowUi() = default;

int CQtInstallFlowUi::ExecDialog(QDialog& dialog) { return dialog.exec(); }

int CQtInstallFlowUi::MessageBox(const char* text, const char* caption, int type)
{
    return m_app.Shell().MessageBox(text, caption, type);
}

bool CQtInstallFlowUi::RunInstallTypeDlg(InstallSettings& settings, const CFileList& files)
{
    CInstallTypeDlg dialog(settings, org::ToStdString(m_app.Setting(SET_BASE_DIR)), files, m_parent);
    if (ExecDialog(dialog) != QDialog::Accepted) return false;
    settings = dialog.GetSettings();
    return true;
}

// Loops until the user cancels or gives a folder that passes the test. Selections and destination
// are handed back only at the end, so Cancel after several refusals still changes nothing.
bool CQtInstallFlowUi::RunCustomInstallDlg(CTypeList& types, org::CString& destination)
{
    std::string chosen = org::ToStdString(destination);
    for (;;) {
        CCustomInstallDlg dialog(chosen, m_parent);
        for (int32_t i = 0; i < types.GetSize(); ++i) {
            const CTypeItem* type = types.GetAt(i);
            if (type == nullptr) {
                // A null type still gets a row, because IsTypeChecked(i) below has to mean the
                // type at index i.
                dialog.AddType(false, std::string(), std::string(), 0, -1);
                continue;
            }
            dialog.AddType(type->selected, org::ToStdString(type->name), org::ToStdString(type->comment), type->size,
                           type->insttype);
        }
        if (ExecDialog(dialog) != QDialog::Accepted) return false;
        chosen = dialog.GetDestination();
        // The same tests as the simple dialog: nothing is ever installed into a folder that the
        // simple dialog would refuse. The dialog opens again on the folder the user gave.
        DestinationRefusal refusal;
        if (!CheckTypedDestination(dialog.GetTypedDestination(), org::ToStdString(m_app.Setting(SET_BASE_DIR)).c_str(),
                                   m_app.GetFileList(), chosen, refusal)) {
            MessageBox(refusal.text.c_str(), refusal.caption, refusal.type);
            continue;
        }
        destination = chosen.c_str();
        for (int32_t i = 0; i < types.GetSize(); ++i) {
            if (CTypeItem* type = types.GetAt(i)) type->selected = dialog.IsTypeChecked(i);
        }
        return true;
    }
}

bool CQtInstallFlowUi::RunShortcutDlg(uint8_t (&shortcuts)[kShortcutFlagCount])
{
    CShortcutDlg dialog(m_parent);
    if (ExecDialog(dialog) != QDialog::Accepted) return false;
    for (int i = 0; i < kShortcutFlagCount; ++i) shortcuts[i] = dialog.GetFlags()[static_cast<size_t>(i)] ? 1 : 0;
    return true;
}

// The caller's settings are const, so the mount table is put into a copy of them. Success is read
// from the dialog's completion state, not from the result of running it.
bool CQtInstallFlowUi::RunCopy(const CFileList& files, const CopySettings& settings, CInstallRecord& record)
{
    CopySettings withDiscs = settings;
    withDiscs.mounts = m_mounts;
    CInstallProgressDlg dialog(&files, withDiscs, record, m_parent);
    ExecDialog(dialog);
    return dialog.IsCompleted();
}

void CQtInstallFlowUi::RunRollback(const CreatedByRun& created, const UninstallTarget& target)
{
    // The worker thread uses this local host; it lives long enough because RunRollBackProgress
    // returns only once the worker has ended.
    CAppUninstallHost host(m_app);
    RunRollBackProgress(created, target, host, m_parent);
}

CheckOutcome CQtInstallFlowUi::RunInstallCheck(const CFileList& files, const char* listPath)
{
    // The qualifier is needed: a plain name would find this method, which hides the free function.
    return inst::RunInstallCheck(m_parent, files, listPath, m_app.Registry());
}

}  // namespace inst
