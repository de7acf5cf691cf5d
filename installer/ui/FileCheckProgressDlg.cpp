/*
 * Runs a file check on its own thread while a modal dialog follows it. The first show starts a
 * timer and the worker; CheckWorker reports through SetStatus and AddLine, which post closures to
 * the GUI thread, while timerEvent polls the progress records for the bars. The worker's last post
 * leads to OnWorkerEnded, and the next tick after it closes the dialog. Cancelling goes through
 * the check object, so a stopped run leaves by the same path as a finished one.
 */
#include "installer/ui/FileCheckProgressDlg.h"

#include <climits>
#include <string>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "installer/ui/DialogText.h"
#include "platform/GameWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"

namespace inst {

void ShowDigestProgress(QProgressBar* bar, const DigestProgress& progress)
{
    int64_t low = progress.minimum;
    int64_t high = progress.maximum;
    int64_t position = progress.position;
    // The divisor is rounded up past the quotient so that the result fits an int. For a maximum of
    // 4294967296, 4294967296 / 2147483647 is 2, the divisor becomes 3 and the bar's maximum
    // 1431655765.
    const int64_t divisor = high > INT_MAX ? high / INT_MAX + 1 : 1;
    low /= divisor;
    high /= divisor;
    position /= divisor;
    // The range goes first: QProgressBar ignores a value outside its current range, so a new
    // position beyond the old maximum would be lost.
    if (bar->minimum() != low || bar->maximum() != high) {
        bar->setRange(static_cast<int>(low), static_cast<int>(high));
    }
    if (bar->value() != position) bar->setValue(static_cast<int>(position));
}

CFileCheckProgressDlg::CFileCheckProgressDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("135"));
    setWindowTitle(FromCp932("チェック中"));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);
    layout->addWidget(new QLabel(FromCp932("全体"), this));
    m_overallBar = new QProgressBar(this);
    m_overallBar->setObjectName(QStringLiteral("1007"));
    layout->addWidget(m_overallBar);
    m_fileBar = new QProgressBar(this);
    m_fileBar->setObjectName(QStringLiteral("1008"));
    layout->addWidget(m_fileBar);
    m_lines = new QListWidget(this);
    m_lines->setObjectName(QStringLiteral("1009"));
    layout->addWidget(m_lines, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("1010"));
    layout->addWidget(m_status);
    auto* cancel = new QPushButton(FromCp932("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("1011"));
    // Without auto-default, Enter does not press the cancel button by accident.
    cancel->setAutoDefault(false);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &CFileCheckProgressDlg::OnCancelButton);

    for (QProgressBar* bar : {m_overallBar, m_fileBar}) {
        bar->setRange(0, 255);
        bar->setValue(0);
    }
    resize(420, 320);
}

CFileCheckProgressDlg::~CFileCheckProgressDlg()
{
    // Gone before the check ended (its owner closed it): nobody will read the rest.
    if (!m_ended) m_check.Cancel();
    // Destroying a joinable std::thread terminates the program, and the worker uses m_check and
    // this object until it returns.
    if (m_worker.joinable()) m_worker.join();
}

void CFileCheckProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt can deliver further show events, for example on restoring a minimized window. Assigning a
    // second thread to a joinable m_worker would terminate the program.
    if (m_started) return;
    m_started = true;
    m_timerId = startTimer(kTimerInterval);
    m_worker = std::thread([this] {
        CheckWorker(m_check, *this);
        // Posted after every line, so the list is complete when the dialog closes.
        QMetaObject::invokeMethod(this, [this] { OnWorkerEnded(); }, Qt::QueuedConnection);
    });
}

void CFileCheckProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QDialog::timerEvent(event);
        return;
    }
    if (!m_ended) {
        UpdateBars();
        return;
    }
    // The bars are filled whatever the outcome, also after a cancel. The dialog result is Accepted
    // in both cases, so callers read the outcome from the check.
    for (QProgressBar* bar : {m_overallBar, m_fileBar}) {
        bar->setRange(0, 255);
        bar->setValue(255);
    }
    killTimer(m_timerId);
    m_timerId = 0;
    QDialog::done(QDialog::Accepted);
}

void CFileCheckProgressDlg::UpdateBars()
{
    ShowDigestProgress(m_overallBar, m_check.GetOverallProgress());
    ShowDigestProgress(m_fileBar, m_check.GetFileProgress());
}

void CFileCheckProgressDlg::OnWorkerEnded()
{
    // This call is the last thing the thread posts, so the join is short. m_ended is read and
    // written on the GUI thread alone and needs no lock.
    if (m_worker.joinable()) m_worker.join();
    m_ended = true;
}

void CFileCheckProgressDlg::reject()
{
    // QDialog::reject is not called, as it would close the dialog while the worker still runs.
    OnCancelButton();
}

void CFileCheckProgressDlg::OnCancelButton()
{
    if (m_ended || m_check.IsCancelled()) return;
    const int answer = plat::ShowGameMessageBox(this, FromCp932("ｷｬﾝｾﾙ"), "処理を中断しますか？",
                                                plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION);
    // The dialog closes on the next tick after the worker has stopped.
    // The check may have ended while the question was open; then there is nothing to stop.
    if (answer == plat::ID_YES && !m_ended) m_check.Cancel();
}

void CFileCheckProgressDlg::SetStatus(const char* text)
{
    // The text is converted before posting, so the closure carries its own string and does not
    // depend on the caller's buffer.
    const QString shown = FromCp932(text);
    QMetaObject::invokeMethod(this, [this, shown] { m_status->setText(shown); }, Qt::QueuedConnection);
}

void CFileCheckProgressDlg::AddLine(const char* text)
{
    const QString shown = FromCp932(text);
    QMetaObject::invokeMethod(this, [this, shown] {
        m_lines->addItem(shown);
        m_lines->scrollToBottom();
        m_status->setText(shown);
    }, Qt::QueuedConnection);
}

}  // namespace inst
