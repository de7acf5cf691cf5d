// Checks that a shown dialog shows its controls whole: each control is on the screen and its text
// fits it in the font it is drawn in, and a tab bar shows every tab without scrolling.
#pragma once

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace testsupport {

// The text as drawn: a mnemonic's "&" is not shown.
inline QString ShownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

inline std::string Describe(const QWidget* widget, const QString& text)
{
    return (widget->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\" ") +
            QString::number(widget->width()) + QLatin1Char('x') + QString::number(widget->height()))
        .toStdString();
}

// Why the widget's text does not fit it; empty when it fits (or the widget has no text).
inline std::string TextCut(const QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const QString text = label->text();
        if (text.isEmpty()) return {};
        const QRect room = label->contentsRect();
        const QRect needed = metrics.boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000),
                                                  static_cast<int>(label->alignment()) |
                                                      (label->wordWrap() ? Qt::TextWordWrap : 0),
                                                  text);
        if (needed.width() > room.width() || needed.height() > room.height())
            return Describe(widget, text) + " needs " + std::to_string(needed.width()) + "x" +
                   std::to_string(needed.height());
        return {};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        const QString text = ShownText(group->title());
        if (text.isEmpty()) return {};
        // The title sits in the frame, indented by about a character on either side.
        const int needed = metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth();
        if (needed > group->width()) return Describe(widget, text) + " needs " + std::to_string(needed);
        return {};
    }
    if (qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr) {
        const auto* button = static_cast<const QAbstractButton*>(widget);
        if (button->text().isEmpty()) return {};
        const QSize needed = button->sizeHint();
        if (needed.width() > button->width() || metrics.height() > button->height())
            return Describe(widget, button->text()) + " needs " + std::to_string(needed.width()) + "x" +
                   std::to_string(metrics.height());
        return {};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        const QString text = ShownText(button->text());
        if (text.isEmpty()) return {};
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int needed = metrics.horizontalAdvance(text) + margin;
        if (needed > button->width() || metrics.height() > button->height())
            return Describe(widget, text) + " needs " + std::to_string(needed) + "x" + std::to_string(metrics.height());
        return {};
    }
    return {};
}

// Why the widget is not drawn whole below `root`: a parent smaller than its child clips it.
inline std::string ClippedBy(const QWidget* widget, const QWidget* root)
{
    QRect rect = widget->rect();
    for (const QWidget* child = widget; child != root && child->parentWidget() != nullptr;
         child = child->parentWidget()) {
        rect.translate(child->pos());
        const QWidget* parent = child->parentWidget();
        if (!parent->rect().contains(rect))
            return widget->objectName().toStdString() + " is clipped by " + parent->objectName().toStdString() + " " +
                   std::to_string(parent->width()) + "x" + std::to_string(parent->height());
    }
    return {};
}

// Every cut text among the widget's visible descendants (and the widget itself): a text that does
// not fit its control, or a control with a text that its parents do not show whole.
inline std::vector<std::string> CutTexts(const QWidget* root)
{
    std::vector<std::string> cut;
    std::vector<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>()) widgets.push_back(child);
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible()) continue;
        std::string why = TextCut(widget);
        if (!why.empty()) cut.push_back(why);
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if ((label != nullptr && !label->text().isEmpty()) || (button != nullptr && !button->text().isEmpty())) {
            why = ClippedBy(widget, root);
            if (!why.empty()) cut.push_back(why);
        }
    }
    return cut;
}

// Sets the application's font for a scope: dialogs are drawn in whatever font the desktop gives.
class AppFontScope {
public:
    explicit AppFontScope(const QFont& font) : m_saved(QApplication::font()) { QApplication::setFont(font); }
    ~AppFontScope() { QApplication::setFont(m_saved); }
    AppFontScope(const AppFontScope&) = delete;
    AppFontScope& operator=(const AppFontScope&) = delete;

private:
    QFont m_saved;
};

// Whether every tab is in sight: the bar is as wide as its tabs need, without scroll buttons.
inline bool TabsFit(const QTabWidget* tabs)
{
    const QTabBar* bar = tabs->tabBar();
    const QRect last = bar->tabRect(bar->count() - 1);
    return bar->sizeHint().width() <= bar->width() && last.right() < bar->width() && tabs->width() >= bar->sizeHint().width();
}

}  // namespace testsupport
