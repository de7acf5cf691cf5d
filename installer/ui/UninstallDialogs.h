// The uninstall's two dialogs: the choice dialog 132 and the progress dialog 134 that runs a
// worker (the uninstall or the rollback of installer/core/Uninstall.h) on its own thread. Control
// ids are the widgets' object names ("1017" the delete-saves box, "1020" the bar).
#pragma once

#include <QDialog>

#include <functional>

#include "installer/core/Uninstall.h"

class QCheckBox;
class QProgressBar;

namespace inst {

// "アンインストール設定": the delete-saves check box (unchecked at first), "実行" and "ｷｬﾝｾﾙ".
class CUninstallDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUninstallDlg(QWidget* parent = nullptr);
    // The state of the check box when the dialog was accepted.
    bool GetDeleteSaves() const { return m_deleteSaves; }

protected:
    void accept() override;

private:
    QCheckBox* m_deleteSavesBox;
    bool m_deleteSaves = false;
};

// "アンインストール中": a progress bar; starts the worker when shown and closes itself once the
// worker has ended. It cannot be closed while the worker runs.
class CUninstallProgressDlg : public QDialog {
    Q_OBJECT
public:
    using Work = std::function<void(IUninstallProgress&)>;
    explicit CUninstallProgressDlg(Work work, QWidget* parent = nullptr);
    ~CUninstallProgressDlg() override;

private:
    class Bridge;
    QProgressBar* m_bar;
    Work m_work;
};

// The whole uninstall as the menu and mode 2 run it: the choice dialog (Cancel: false, nothing
// done), then the progress dialog with the final message.
bool RunUninstall(const std::vector<std::string>& relativePaths, const UninstallTarget& target,
                  IUninstallHost& host, QWidget* parent = nullptr);

// The progress dialog around one worker run, returning when the worker has ended.
void RunUninstallProgress(const CUninstallProgressDlg::Work& work, QWidget* parent = nullptr);

}  // namespace inst
