/*
 * Asks for a disc and accepts itself, as the OK button would, once the caller's test reports the
 * disc. The constructor starts a timer only when a test was given, and timerEvent runs that test
 * at each tick.
 */
#include "installer/ui/DiscPromptDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "installer/ui/DialogText.h"
#include "platform/qt/DialogUnits.h"

namespace inst {

CDiscPromptDlg::CDiscPromptDlg(const std::string& text, const std::string& caption,
                               std::function<bool()> inserted, QWidget* parent)
    : QDialog(parent), m_inserted(std::move(inserted))
{
    setWindowTitle(FromCp932(caption));
    auto* layout = new QVBoxLayout(this);
    plat::FitWindowToTitle(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    row->addWidget(icon);
    auto* label = new QLabel(FromCp932(text), this);
    label->setObjectName(QStringLiteral("text"));
    row->addWidget(label, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Without a test no timer runs, so timerEvent never reaches a call of the empty function,
    // which would throw.
    if (m_inserted) m_timerId = startTimer(kPollInterval);
}

void CDiscPromptDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QDialog::timerEvent(event);
        return;
    }
    // Visibility is asked first, so the test is not run before the dialog is shown or after it has
    // closed.
    if (isVisible() && m_inserted()) {
        // Stopped before accepting, so no further tick can accept a second time.
        killTimer(m_timerId);
        m_timerId = 0;
        accept();
    }
}

}  // namespace inst
