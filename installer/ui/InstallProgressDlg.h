// Dialog 131: copies the install run's files on the copy worker's thread and shows the progress
// in its bar (1010) and its caption; "キャンセル" (1016) asks whether to stop. exec() returns 0
// once the worker has ended; IsCompleted then tells the install flow whether every file was
// copied (an unfinished copy is rolled back there, with the record of what this run created).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include <QDialog>
#include <QElapsedTimer>

#include "installer/core/CopyWorker.h"
#include "platform/Mounts.h"

class QProgressBar;
class QPushButton;

namespace inst {

class CFileList;
class CInstallRecord;

class CInstallProgressDlg : public QDialog, private ICopyUser {
    Q_OBJECT
public:
    // list: the run's file list, its name the install folder (not owned). record receives what
    // the run creates (not owned). The copy starts when the dialog is shown.
    CInstallProgressDlg(const CFileList* list, CopySettings settings, CInstallRecord& record,
                        QWidget* parent = nullptr);
    // Waits for the worker (a worker still asking a question gets Cancel).
    ~CInstallProgressDlg() override;

    bool IsCompleted() const;
    // The worker, for tests that watch or steer the copy.
    CCopyWorker& Worker() { return *m_worker; }

    static constexpr int kTimerInterval = 200;     // caption and bar, milliseconds
    static constexpr int kCaptionInterval = 1000;  // the caption changes at most this often

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void reject() override;   // Escape and the close box act as the cancel button

private:
    void OnCancelButton();
    void UpdateCaption();
    void UpdateBar();

    // ICopyUser, called on the worker thread: each question is shown on the GUI thread and the
    // worker waits for the answer.
    int MessageBox(const char* text, const char* caption, int type) override;
    int AskForDisc(const char* text, const char* caption, int discNo,
                   const std::function<bool()>& inserted) override;
    int AskOnGuiThread(std::function<int()> question, int answerWhenClosing);

    plat::CMountTable m_mounts;   // the system's, unless the settings name one
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    std::unique_ptr<CCopyWorker> m_worker;
    bool m_started = false;
    int m_timerId = 0;
    int m_dots = 0;
    bool m_inCancelBox = false;
    QElapsedTimer m_sinceCaption;

    std::mutex m_askMutex;
    std::condition_variable m_answered;
    bool m_closing = false;
    uint64_t m_askSerial = 0;
    uint64_t m_answerSerial = 0;
    int m_answer = 0;
};

}  // namespace inst
