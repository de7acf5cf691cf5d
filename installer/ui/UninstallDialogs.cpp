/*
 * Asks for the uninstall choice and runs a removal worker on its own thread behind a progress bar.
 * The worker reports through IUninstallProgress, and those calls are queued to the dialog's
 * thread, the only one that may touch Qt widgets. For the end, the worker sets m_finished, and a
 * timer on the dialog's thread joins it and closes the dialog. Until that join m_thread stays
 * joinable, which is what holds off closing. m_mutex guards the two flags ShowMessage waits on.
 */
#include "installer/ui/UninstallDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "installer/ui/DialogButtons.h"
#include "installer/ui/DialogText.h"
#include "platform/GameWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"

namespace inst {

CUninstallDlg::CUninstallDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(FromCp932("アンインストール設定"));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);
    m_deleteSavesBox = new QCheckBox(FromCp932("セーブファイルを削除"), this);
    m_deleteSavesBox->setObjectName(QStringLiteral("1017"));
    m_deleteSavesBox->setChecked(false);
    layout->addWidget(m_deleteSavesBox);
    AddOkCancelRow(this, layout, "実行");
}

void CUninstallDlg::accept()
{
    m_deleteSaves = m_deleteSavesBox->isChecked();
    QDialog::accept();
}

CUninstallProgressDlg::CUninstallProgressDlg(Work work, QWidget* parent)
    : QDialog(parent), m_work(std::move(work))
{
    setWindowTitle(FromCp932("アンインストール中"));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("1020"));
    // A range of 0 to 0 makes Qt show a busy bar until the worker calls SetRange.
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_bar->setMinimumWidth(300);
    layout->addWidget(m_bar);
}

// m_closing must be set before the join: a worker waiting for a box that this thread can no longer
// show would otherwise never end.
CUninstallProgressDlg::~CUninstallProgressDlg()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_answered.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CUninstallProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog may be shown again; this keeps a second worker from starting over the first or
    // after it.
    if (m_thread.joinable() || m_finished) return;
    m_timerId = startTimer(200);
    m_thread = std::thread([this] {
        if (m_work) m_work(*this);
        m_finished = true;
    });
}

void CUninstallProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId || !m_finished) return;
    killTimer(m_timerId);
    m_timerId = 0;
    // Joining comes before done, so closeEvent and reject no longer take the worker for running.
    // The wait is short, as setting m_finished is the last thing the worker's function does.
    m_thread.join();
    done(0);
}

void CUninstallProgressDlg::closeEvent(QCloseEvent* event)
{
    // Half-removed games are worse than a wait: the dialog closes itself when the worker ends.
    if (m_thread.joinable()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CUninstallProgressDlg::reject()
{
    if (!m_thread.joinable()) QDialog::reject();
}

void CUninstallProgressDlg::SetRange(int maximum)
{
    QMetaObject::invokeMethod(this, [this, maximum] { m_bar->setRange(0, maximum); }, Qt::QueuedConnection);
}

void CUninstallProgressDlg::SetPos(int position)
{
    QMetaObject::invokeMethod(this, [this, position] { m_bar->setValue(position); }, Qt::QueuedConnection);
}

// Blocks the worker until the box is closed. m_boxClosed is cleared before the box is queued, or
// the answer to an earlier box would end this wait at once. The text is copied because the box
// opens later, on the other thread.
void CUninstallProgressDlg::ShowMessage(const char* text)
{
    const std::string copy = text == nullptr ? std::string() : text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closing) return;
        m_boxClosed = false;
    }
    QMetaObject::invokeMethod(
        this,
        [this, copy] {
            plat::ShowGameMessageBox(this, QStringLiteral("Installer"), copy.c_str(),
                                     plat::MB_OK_ONLY | plat::MB_ICON_INFO);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_boxClosed = true;
            }
            m_answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_answered.wait(lock, [this] { return m_boxClosed || m_closing; });
}

void RunWithUninstallProgress(const CUninstallProgressDlg::Work& work, QWidget* parent)
{
    CUninstallProgressDlg dialog(work, parent);
    dialog.exec();
}

}  // namespace inst
