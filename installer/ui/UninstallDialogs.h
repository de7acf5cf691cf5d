// The uninstall's two dialogs: the choice dialog 132 and the progress dialog 134 that runs a
// worker (the uninstall or the rollback of installer/core/Uninstall.h) on its own thread. Control
// ids are the widgets' object names ("1017" the delete-saves box, "1020" the bar, "1" and "2"
// the buttons).
#pragma once

#include <QDialog>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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
    QCheckBox* m_deleteSavesBox = nullptr;
    bool m_deleteSaves = false;
};

// "アンインストール中": a progress bar; starts the worker when first shown, checks every 200 ms
// and closes itself (result 0) once the worker has ended. The user cannot close it meanwhile.
// Its boxes are captioned with the application's name.
class CUninstallProgressDlg : public QDialog, private IUninstallProgress {
    Q_OBJECT
public:
    using Work = std::function<void(IUninstallProgress&)>;
    explicit CUninstallProgressDlg(Work work, QWidget* parent = nullptr);
    // Waits for the worker; a box it still waits for is taken as closed.
    ~CUninstallProgressDlg() override;

    // Escape and the close box: nothing while the worker runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // IUninstallProgress, called on the worker's thread.
    void SetRange(int maximum) override;
    void SetPos(int position) override;
    void ShowMessage(const char* text) override;

    QProgressBar* m_bar = nullptr;
    Work m_work;
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    int m_timerId = 0;

    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_closing = false;
    bool m_boxClosed = false;
};

// The progress dialog around any worker run, returning when the worker has ended.
void RunWithUninstallProgress(const CUninstallProgressDlg::Work& work, QWidget* parent = nullptr);

}  // namespace inst
