// Plays the player's part in a modal dialog: `player` acts once the dialog is up, and a dialog
// still open after the time limit is closed as a failure, so a broken close path fails the test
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
// returns what run returns. Both timers end with the call. (A QTimer::singleShot is no help: it
// keeps running when its context object is gone, and its tick wakes the event loop of whatever
// test runs next.)
template <typename Run>
auto RunModal(const std::function<void(QDialog&)>& player, Run run, int limitMs = 5000) -> decltype(run())
{
    bool played = false;
    QTimer play;
    play.setSingleShot(true);
    QObject::connect(&play, &QTimer::timeout, [&] {
        QDialog* dialog = ModalDialog();
        ASSERT_NE(dialog, nullptr);
        player(*dialog);
        played = true;
    });
    play.start(0);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
        ADD_FAILURE() << "the dialog did not close";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    limit.start(limitMs);
    struct PlayedCheck {
        bool& played;
        ~PlayedCheck() { EXPECT_TRUE(played); }
    } check{played};
    return run();
}

}  // namespace testsupport
