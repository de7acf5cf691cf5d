#include "platform/qt/DataSheetDialog.h"

#include <algorithm>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/CommentDialog.h"
#include "platform/qt/DataSheetPage.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/GameMessageBox.h"
#include "platform/qt/QtText.h"

namespace plat {

namespace {

constexpr int kGestureTickMs = 100;

class CDataSheetDialog : public QDialog {
public:
    CDataSheetDialog(IDataSheet& sheet, QWidget* parent) : QDialog(parent), m_sheet(sheet)
    {
        setWindowTitle(QStringFromCp932(sheet.Caption()));

        m_tabs = new QTabWidget(this);
        // Every tab in sight: the sheet grows to its tabs rather than scroll them.
        m_tabs->tabBar()->setUsesScrollButtons(false);
        m_tabs->tabBar()->setElideMode(Qt::ElideNone);
        const int pages = std::max(0, sheet.PageCount());
        for (int page = 0; page < pages; ++page) {
            auto* widget = new CDataSheetPage(
                sheet, page, [this](CDataSheetPage& p, int row) { OnSlot(p, row); },
                [this](CDataSheetPage& p, int row) { OnEditComment(p, row); });
            m_tabs->addTab(widget, QStringFromCp932(sheet.PageText(page)));
        }
        if (pages > 0) m_tabs->setCurrentIndex(std::clamp(sheet.FirstPage(), 0, pages - 1));
        m_shownPage = CurrentPage();
        if (m_shownPage != nullptr) m_shownPage->Refresh();
        connect(m_tabs, &QTabWidget::currentChanged, this, [this] { OnPageChanged(); });

        // The sheet has no OK, Apply or Help: one button closes it.
        auto* close = new QPushButton(QStringFromCp932(sheet.CloseText()), this);
        close->setObjectName(QStringLiteral("2"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_tabs);
        layout->addLayout(buttons);
        FitWindowToTitle(this);

        connect(&m_gestureTimer, &QTimer::timeout, this,
                [this] { OnGesture(QGuiApplication::mouseButtons().testFlag(Qt::RightButton)); });
        m_gestureTimer.start(kGestureTickMs);
        // Right-button presses and releases anywhere on the sheet feed the gesture too, where the
        // platform does not keep QGuiApplication::mouseButtons() up to date.
        qApp->installEventFilter(this);
    }

    ~CDataSheetDialog() override
    {
        qApp->removeEventFilter(this);
        Finish();
    }

    // Every way out of the dialog comes through here (the close button, Escape and the close box
    // through reject()).
    void done(int result) override
    {
        Finish();
        QDialog::done(result);
    }

    void Finish()
    {
        if (m_finished) return;
        m_finished = true;
        m_gestureTimer.stop();
        const int page = m_tabs->currentIndex();
        m_sheet.OnClosed(page >= 0 ? page : m_sheet.FirstPage());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
             type == QEvent::MouseButtonRelease) &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            OnGesture(type != QEvent::MouseButtonRelease);
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // Set while the sheet runs an action: its message boxes and the comment editor run their own
    // event loops, and the sheet must not close under the action.
    class BusyScope {
    public:
        explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
        ~BusyScope() { m_busy = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        bool& m_busy;
    };

    CDataSheetPage* CurrentPage() const { return static_cast<CDataSheetPage*>(m_tabs->currentWidget()); }

    DataSheetMessage Message()
    {
        return [this](const char* caption, const char* text, int type) {
            return ShowGameMessageBox(this, QStringFromCp932(caption != nullptr ? caption : ""), text, type);
        };
    }

    void OnPageChanged()
    {
        if (m_shownPage != nullptr) m_shownPage->SetHover(-1);
        m_shownPage = CurrentPage();
        if (m_shownPage == nullptr) return;
        if (!m_shownPage->IsFilled()) m_shownPage->Refresh();
        m_shownPage->SetHover(-1);
    }

    void OnSlot(CDataSheetPage& page, int row)
    {
        if (m_busy || m_finished) return;
        bool close = false;
        {
            BusyScope busy(m_busy);
            close = m_sheet.OnSlot(page.Page(), row, Message());
        }
        if (close) {
            accept();
            return;
        }
        page.Refresh();
    }

    void OnEditComment(CDataSheetPage& page, int row)
    {
        if (m_busy || m_finished) return;
        BusyScope busy(m_busy);
        std::string edited;
        if (!RunCommentDialog(this, page.RowData(row).comment, edited)) return;
        // The row shows what the sheet kept: the new comment only when it could be stored.
        m_sheet.OnEditComment(page.Page(), row, edited, Message());
        page.Refresh();
    }

    void OnGesture(bool rightButtonDown)
    {
        if (m_busy || m_finished) return;
        if (m_sheet.OnGestureTick(rightButtonDown)) reject();
    }

    IDataSheet& m_sheet;
    QTabWidget* m_tabs = nullptr;
    CDataSheetPage* m_shownPage = nullptr;
    QTimer m_gestureTimer;
    bool m_busy = false;
    bool m_finished = false;
};

}  // namespace

void RunDataSheetDialog(QWidget* parent, IDataSheet& sheet)
{
    CDataSheetDialog dialog(sheet, parent);
    dialog.exec();
    dialog.Finish();
}

}  // namespace plat
