// Dialog 135 "チェック中": runs the jobs of one file check on a worker thread and shows its two
// progress records in bars 1007 (overall) and 1008 (the file being read), the result lines in
// list box 1009 and the status in 1010. "ｷｬﾝｾﾙ" (1011) asks before it stops the check. The
// dialog owns the check: build its jobs through GetCheck() before exec(). exec() returns once the
// worker has ended; no widget is touched from the worker's thread.
#pragma once

#include <atomic>
#include <thread>

#include <QDialog>

#include "installer/core/FileCheckJobs.h"

class QLabel;
class QListWidget;
class QProgressBar;

namespace inst {

// Copies a progress record into a bar when it differs from what the bar shows. A range past the
// bar's int (files of 2 GiB and more) is scaled down as a whole, so the bar moves evenly.
void ShowDigestProgress(QProgressBar* bar, const DigestProgress& progress);

class CFileCheckProgressDlg : public QDialog, private ICheckReport {
    Q_OBJECT
public:
    explicit CFileCheckProgressDlg(QWidget* parent = nullptr);
    // Waits for the worker.
    ~CFileCheckProgressDlg() override;

    CFileCheckJobs& GetCheck() { return m_check; }
    const CFileCheckJobs& GetCheck() const { return m_check; }

    // Refresh interval of the bars, ms.
    static constexpr int kTimerInterval = 200;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void reject() override;   // Escape and the close box act as the cancel button

private:
    void OnCancelButton();
    void OnWorkerEnded();
    void UpdateBars();

    // ICheckReport, on the worker's thread: the texts are posted to the GUI thread in order.
    void SetStatus(const char* text) override;
    void AddLine(const char* text) override;

    CFileCheckJobs m_check;
    QProgressBar* m_overallBar = nullptr;
    QProgressBar* m_fileBar = nullptr;
    QListWidget* m_lines = nullptr;
    QLabel* m_status = nullptr;
    std::thread m_worker;
    bool m_started = false;
    bool m_ended = false;
    int m_timerId = 0;
};

}  // namespace inst
