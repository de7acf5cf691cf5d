#include "platform/qt/DialogUnits.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

namespace plat {

namespace {

// The average width over the Latin letters, rounded to the nearest pixel as dialogs have always
// measured it.
int AverageCharWidth(const QFontMetrics& metrics)
{
    const int total = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return std::max(1, (total / 26 + 1) / 2);
}

// Room beside the title: the window icon and three buttons, each about a title-bar high, and
// the frame's padding.
constexpr int kTitleBarBoxes = 5;

// An empty item as wide as the title needs, at the end of the window's layout.
class CTitleStrut : public QObject {
public:
    explicit CTitleStrut(QWidget* window) : QObject(window), m_window(window)
    {
        QLayout* layout = window->layout();
        m_strut = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            grid->addItem(m_strut, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        else
            layout->addItem(m_strut);
        Fit();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowTitleChange) Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit()
    {
        // A window that has rebuilt its layout since has lost the strut with it.
        QLayout* layout = m_window->layout();
        if (layout == nullptr || layout->indexOf(m_strut) < 0) return;
        const QMargins margins = layout->contentsMargins();
        const int width = WidthForTitle(m_window->windowTitle()) - margins.left() - margins.right();
        m_strut->changeSize(std::max(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->invalidate();
    }

    QWidget* m_window;
    QSpacerItem* m_strut;
};

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_charWidth = AverageCharWidth(metrics);
    m_charHeight = std::max(1, metrics.height());
}

int WidthForTitle(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarBoxes * (metrics.height() + 8);
}

void FitWindowToTitle(QWidget* window)
{
    if (window == nullptr) return;
    if (window->layout() != nullptr) {
        new CTitleStrut(window);
        return;
    }
    window->setMinimumWidth(std::max(window->minimumWidth(), WidthForTitle(window->windowTitle())));
}

}  // namespace plat
