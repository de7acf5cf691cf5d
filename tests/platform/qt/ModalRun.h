// Plays the player's part in a modal dialog: `player` acts once the dialog is up, and a dialog
// still open after five seconds is closed as a failure, so a broken close path fails the test
// instead of hanging it.
#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

inline QDialog* ModalDialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Runs `run` (which shows the dialog modally) with the player and the time limit around it;
// returns what run returns.
template <typename Run>
auto RunModal(const std::function<void(QDialog&)>& player, Run run) -> decltype(run())
{
    QObject scope;
    bool played = false;
    QTimer::singleShot(0, &scope, [&] {
        QDialog* dialog = ModalDialog();
        ASSERT_NE(dialog, nullptr);
        player(*dialog);
        played = true;
    });
    QTimer::singleShot(5000, &scope, [] {
        ADD_FAILURE() << "the dialog did not close";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    struct PlayedCheck {
        bool& played;
        ~PlayedCheck() { EXPECT_TRUE(played); }
    } check{played};
    return run();
}

}  // namespace testsupport
