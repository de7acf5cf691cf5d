#include "platform/qt/DialogUnits.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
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
    window->setMinimumWidth(std::max(window->minimumWidth(), WidthForTitle(window->windowTitle())));
}

}  // namespace plat
