/*
 * Translates a numeric box type into Qt buttons and an icon, runs the box, and translates the
 * clicked button back into an ID_* answer. The hook replaces only the step that runs the box, so
 * its result goes through the same AnswerOf as a real click.
 */
#include "platform/qt/GameMessageBox.h"

#include <utility>

#include <QAbstractButton>

#include "platform/GameWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtText.h"

namespace plat {

namespace {

MessageBoxHook& Hook()
{
    // A function-local static is constructed on first use, so the hook can be set at any point
    // without depending on the order of static initialisation.
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::StandardButtons ButtonsOf(int type)
{
    // The low four bits choose the buttons and the next four the icon: 0x13 gives Yes/No/Cancel
    // with the stop icon. Values not listed fall back to OK alone and to no icon.
    switch (type & 0x0F) {
    case MB_OKCANCEL_BUTTONS: return QMessageBox::Ok | QMessageBox::Cancel;
    case 0x03: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO_BUTTONS: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(int type)
{
    switch (type & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case MB_ICON_QUESTION: return QMessageBox::Question;
    case MB_ICON_WARNING: return QMessageBox::Warning;
    case MB_ICON_INFO: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int AnswerOf(QMessageBox::StandardButton clicked, QMessageBox::StandardButtons offered)
{
    switch (clicked) {
    case QMessageBox::Ok: return ID_OK;
    case QMessageBox::Cancel: return ID_CANCEL;
    case QMessageBox::Yes: return ID_YES;
    case QMessageBox::No: return ID_NO;
    default: break;
    }
    // Reached when no known button was clicked. A Yes/No box has no Cancel and so answers ID_NO,
    // while a box with only OK answers ID_OK.
    if (offered.testFlag(QMessageBox::Cancel)) return ID_CANCEL;
    if (offered.testFlag(QMessageBox::No)) return ID_NO;
    return ID_OK;
}

}  // namespace

void SetMessageBoxHookForTesting(MessageBoxHook hook) { Hook() = std::move(hook); }

int ShowGameMessageBox(QWidget* parent, const QString& caption, const char* textCp932, int type)
{
    const QMessageBox::StandardButtons buttons = ButtonsOf(type);
    QMessageBox box(IconOf(type), caption, QStringFromCp932(textCp932 != nullptr ? textCp932 : ""), buttons,
                    parent);
    // The box sizes itself to its text when it is shown, through its layout.
    FitWindowToTitle(&box);
    // The first button is the default, as it was for the original boxes.
    box.setDefaultButton(buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes);

    QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    if (Hook()) {
        clicked = Hook()(box);
    } else {
        box.exec();
        // clickedButton() can be null after the box is closed; clicked then stays NoButton and
        // AnswerOf picks the fallback.
        if (QAbstractButton* button = box.clickedButton()) clicked = box.standardButton(button);
    }
    return AnswerOf(clicked, buttons);
}

}  // namespace plat
