/*
 * Runs the copy worker behind a modal progress dialog. A timer polls the worker for bar, caption
 * and end, and closes the dialog once the worker is done. In the other direction the worker asks
 * its questions through ICopyUser: AskOnGuiThread queues each to the GUI thread and blocks until
 * an answer with its serial arrives or the dialog is closing. m_askMutex guards the state of that
 * exchange; the remaining flags belong to the GUI thread.
 */
#include "installer/ui/InstallProgressDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "installer/core/InstallerShell.h"
#include "installer/core/PlayerPath.h"
#include "installer/ui/DialogText.h"
#include "installer/ui/DiscPromptDlg.h"
#include "platform/qt/GameMessageBox.h"

namespace inst {

namespace {

const char kInstalling[] = "インストール中";
const char kCancelling[] = "キャンセル処理中";
const char kCopying[] = "　コピー中";
const char kDot[] = "・";
const char kAskAbort[] = "中断しますか？";
constexpr int kMaxDots = 5;

}  // namespace

CInstallProgressDlg::CInstallProgressDlg(const CFileList* list, CopySettings settings,
                                         CInstallRecord& record, QWidget* parent)
    : QDialog(parent)
{
    if (settings.mounts == nullptr) settings.mounts = &m_mounts;
    // The base ICopyUser is private, so the conversion must happen inside this class;
    // std::make_unique could not do it.
    ICopyUser& user = *this;
    m_worker = std::make_unique<CCopyWorker>(list, std::move(settings), user, record);

    auto* layout = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("1010"));
    m_bar->setTextVisible(false);
    // A range of 0 to 0 would make Qt show a busy indicator, hence 0 to 1 until the first tick
    // brings real numbers.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    // The title names the file being copied; the window keeps this width rather than follow
    // each name.
    m_bar->setMinimumWidth(320);
    layout->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QPushButton(FromCp932("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("1016"));
    m_cancel->setAutoDefault(false);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &CInstallProgressDlg::OnCancelButton);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

CInstallProgressDlg::~CInstallProgressDlg()
{
    {
        // A question the worker still waits for is answered as closing (stop the copy).
        std::lock_guard<std::mutex> lock(m_askMutex);
        // Set under the mutex so that a worker between testing its wait condition and going to
        // sleep cannot miss the notification.
        m_closing = true;
    }
    m_answered.notify_all();
    m_worker->Cancel();
    // The pause is lifted after the cancel, so a paused worker wakes up already cancelled.
    m_worker->SetPaused(false);
    // Released here and not left to the member destructors: m_askMutex and m_answered are declared
    // after m_worker and would be destroyed before it, while the worker may still use them.
    m_worker.reset();
}

bool CInstallProgressDlg::IsCompleted() const
{
    return m_worker->HasEnded() && m_worker->IsCompleted();
}

void CInstallProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started) return;
    m_started = true;
    m_dots = 0;
    m_sinceCaption.start();
    setWindowTitle(FromCp932(kInstalling));
    // A worker that cannot start ends the dialog at the first tick, unfinished.
    m_worker->Start();
    m_timerId = startTimer(kTimerInterval);
}

void CInstallProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QDialog::timerEvent(event);
        return;
    }
    UpdateBar();
    // The time must exceed 1000 ms and is tested at each tick of 200 ms, so the caption changes on
    // the first tick past one second.
    if (m_sinceCaption.elapsed() > kCaptionInterval) UpdateCaption();
    // The cancel question runs its own event loop, in which ticks still arrive. Closing waits
    // until it is answered, so the dialog does not vanish beneath its message box.
    if (m_worker->HasEnded() && !m_inCancelBox) {
        killTimer(m_timerId);
        m_timerId = 0;
        m_worker->Wait();
        // Once more after the wait, so the bar shows the worker's final position.
        UpdateBar();
        done(0);
    }
}

void CInstallProgressDlg::UpdateBar()
{
    uint32_t position = 0, range = 0;
    m_worker->GetProgress(position, range);
    if (m_bar->maximum() != static_cast<int>(range)) m_bar->setRange(0, static_cast<int>(range));
    m_bar->setValue(static_cast<int>(position));
}

void CInstallProgressDlg::UpdateCaption()
{
    std::string caption = m_worker->IsCancelled() ? kCancelling : ToPlayerPath(m_worker->CurrentFile()) + kCopying;
    for (int i = 0; i < m_dots; ++i) caption += kDot;
    // The dots run from 0 to 5 and start over: the sixth caption has five dots, the seventh none.
    m_dots = m_dots == kMaxDots ? 0 : m_dots + 1;
    setWindowTitle(FromCp932(caption));
    m_sinceCaption.restart();
}

void CInstallProgressDlg::reject()
{
    // Escape asks as the button does; the dialog closes only when the worker has ended.
    if (m_cancel->isEnabled()) OnCancelButton();
}

void CInstallProgressDlg::OnCancelButton()
{
    if (m_inCancelBox) return;
    m_inCancelBox = true;
    // Nothing more should be copied while the user decides; both answers lead to the resume below.
    m_worker->SetPaused(true);
    const int answer = plat::ShowGameMessageBox(this, QString(), kAskAbort,
                                                plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION);
    if (answer == plat::ID_YES) {
        m_cancel->setEnabled(false);
        // Cancelled before resuming, so the worker does not go on copying in between. The disabled
        // button also makes reject() ignore Escape from now on.
        m_worker->Cancel();
    }
    m_worker->SetPaused(false);
    m_inCancelBox = false;
}

int CInstallProgressDlg::MessageBox(const char* text, const char* caption, int type)
{
    const std::string message = text == nullptr ? std::string() : text;
    const QString title = caption == nullptr ? QCoreApplication::applicationName() : FromCp932(caption);
    // The answer for a closing dialog must be one the question offers: Yes for a yes/no box, OK
    // otherwise.
    const int closing = (type & plat::MB_YESNO_BUTTONS) ? plat::ID_YES : plat::ID_OK;
    return AskOnGuiThread([this, message, title, type] {
        return plat::ShowGameMessageBox(this, title, message.c_str(), type);
    }, closing);
}

int CInstallProgressDlg::AskForDisc(const char* text, const char* caption, int,
                                    const std::function<bool()>& inserted)
{
    const std::string message = text == nullptr ? std::string() : text;
    const std::string title = caption == nullptr ? std::string() : caption;
    return AskOnGuiThread([this, message, title, inserted] {
        // Created inside the closure because widgets may be built on the GUI thread alone. Any
        // result but Accepted counts as cancel.
        CDiscPromptDlg prompt(message, title, inserted, this);
        return prompt.exec() == QDialog::Accepted ? plat::ID_OK : plat::ID_CANCEL;
    }, plat::ID_CANCEL);
}

// Call this from the worker thread only: on the GUI thread the wait would block the event loop
// that has to run the question.
int CInstallProgressDlg::AskOnGuiThread(std::function<int()> question, int answerWhenClosing)
{
    std::unique_lock<std::mutex> lock(m_askMutex);
    if (m_closing) return answerWhenClosing;
    const uint64_t serial = ++m_askSerial;
    lock.unlock();
    // Queued to the dialog: dropped, unanswered, when the dialog goes first.
    QMetaObject::invokeMethod(this, [this, serial, question = std::move(question)] {
        // Asked without the mutex, since the question can stay open for long and the lock is
        // needed elsewhere meanwhile.
        const int answer = question();
        {
            std::lock_guard<std::mutex> guard(m_askMutex);
            m_answerSerial = serial;
            m_answer = answer;
        }
        m_answered.notify_all();
    }, Qt::QueuedConnection);
    lock.lock();
    // The serial ties an answer to its question. For the first one serial is 1 and m_answerSerial
    // still 0, so a spurious wake-up keeps waiting until 1 is stored. An answer that did arrive
    // wins over closing.
    m_answered.wait(lock, [&] { return m_answerSerial == serial || m_closing; });
    return m_answerSerial == serial ? m_answer : answerWhenClosing;
}

}  // namespace inst
