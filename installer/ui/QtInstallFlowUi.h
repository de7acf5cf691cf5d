// The install flow's dialogs on the desktop: the install dialogs, the copy's progress dialog, the
// rollback's progress dialog and the file check, each modal over the main menu.
#pragma once

#include <QDialog>

#include "installer/core/InstallFlow.h"

namespace plat {
class CMountTable;
}

namespace inst {

class CInstallerApp;

class CQtInstallFlowUi : public IInstallFlowUi {
public:
    // mounts: where other discs are looked for (not owned; null: only the source folder).
    CQtInstallFlowUi(CInstallerApp& app, QWidget* parent, const plat::CMountTable* mounts);
    ~CQtInstallFlowUi() override;

    int MessageBox(const char* text, const char* caption, int type) override;
    bool RunInstallTypeDlg(InstallSettings& settings, const CFileList& files) override;
    bool RunCustomInstallDlg(CTypeList& types, org::CString& destination) override;
    bool RunShortcutDlg(uint8_t (&shortcuts)[kShortcutFlagCount]) override;
    bool RunCopy(const CFileList& files, const CopySettings& settings, CInstallRecord& record) override;
    void RunRollback(const CreatedByRun& created, const UninstallTarget& target) override;
    CheckOutcome RunInstallCheck(const CFileList& files, const char* listPath) override;

protected:
    // Runs one of the flow's dialogs modally; QDialog::Accepted or Rejected. Tests answer the
    // choice dialogs here.
    virtual int ExecDialog(QDialog& dialog);

private:
    CInstallerApp& m_app;
    QWidget* m_parent;
    const plat::CMountTable* m_mounts;
};

}  // namespace inst
