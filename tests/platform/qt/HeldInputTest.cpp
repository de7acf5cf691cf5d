// The record of held keys and buttons with a display server the test plays: a release of a key
// the server still holds is a repeat (and so is the press after it), a box gets no repeats of
// Return or Space, what the server reports up is up, and leaving the program lets go of all.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/qt/HeldInput.h"

namespace {

constexpr size_t kVkSpace = 0x20;
constexpr size_t kVkLeftButton = 0x01;
constexpr quint32 kSpaceCode = 65;   // the server's key code of Space

class FakeServer : public plat::IServerInputState {
public:
    explicit FakeServer(plat::ServerInputState& state) : m_state(state) {}
    bool Read(plat::ServerInputState& state) override
    {
        state = m_state;
        return true;
    }

private:
    plat::ServerInputState& m_state;
};

class HeldInputTest : public ::testing::Test {
protected:
    HeldInputTest() : held(std::make_unique<FakeServer>(server), &game) {}

    // Sends a Space event as X delivers it: with the key code and a time of its own.
    bool Space(QWidget* to, QEvent::Type type, bool flagged = false)
    {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, kSpaceCode, 0, 0, QStringLiteral(" "), flagged);
        event.setTimestamp(++time);
        const bool swallowed = held.Observe(to->windowHandle(), &event);
        lastRepeat = held.IsRepeat(event);
        return swallowed;
    }
    bool Holds(size_t vk)
    {
        std::bitset<256> now;
        held.GetHeld(now);
        return now[vk];
    }

    plat::ServerInputState server;
    QWidget game;
    QDialog box{&game};
    plat::CHeldInput held;
    quint64 time = 0;
    bool lastRepeat = false;
};

TEST_F(HeldInputTest, AReleaseTheServerStillHoldsIsARepeatAndBoxesGetNone)
{
    game.winId();
    box.winId();
    server.keycodes[kSpaceCode] = true;
    EXPECT_FALSE(Space(&game, QEvent::KeyPress));
    EXPECT_FALSE(lastRepeat);
    EXPECT_TRUE(Holds(kVkSpace));

    // The repeat's pair, not flagged by Qt: both count as repeats; the game window gets them
    // (flagged), a box in front does not.
    EXPECT_FALSE(Space(&game, QEvent::KeyRelease));
    EXPECT_TRUE(lastRepeat);
    EXPECT_FALSE(Space(&game, QEvent::KeyPress));
    EXPECT_TRUE(lastRepeat);
    EXPECT_TRUE(Space(&box, QEvent::KeyRelease));
    EXPECT_TRUE(Space(&box, QEvent::KeyPress));
    EXPECT_TRUE(Space(&box, QEvent::KeyPress, true)) << "a repeat Qt flags itself";
    EXPECT_TRUE(Holds(kVkSpace));

    // The real release: the server has let go.
    server.keycodes[kSpaceCode] = false;
    EXPECT_FALSE(Space(&box, QEvent::KeyRelease));
    EXPECT_FALSE(lastRepeat);
    EXPECT_FALSE(Holds(kVkSpace));
    // A new press in the box is the box's.
    server.keycodes[kSpaceCode] = true;
    EXPECT_FALSE(Space(&box, QEvent::KeyPress));
    EXPECT_FALSE(lastRepeat);
}

TEST_F(HeldInputTest, WhatTheServerReportsUpIsUpAndLeavingTheProgramLetsGoOfAll)
{
    game.winId();
    server.keycodes[kSpaceCode] = true;
    server.left = true;
    Space(&game, QEvent::KeyPress);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    held.Observe(&game, &press);
    EXPECT_TRUE(Holds(kVkSpace));
    EXPECT_TRUE(Holds(kVkLeftButton));

    // Both let go where no event of ours told of it (a window a modal box blocks).
    server.keycodes[kSpaceCode] = false;
    server.left = false;
    EXPECT_FALSE(Holds(kVkSpace));
    EXPECT_FALSE(Holds(kVkLeftButton));

    server.keycodes[kSpaceCode] = true;
    server.left = true;
    Space(&game, QEvent::KeyPress);
    held.Observe(&game, &press);
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    held.Observe(qApp, &away);
    EXPECT_FALSE(Holds(kVkSpace));
    EXPECT_FALSE(Holds(kVkLeftButton));
}

}  // namespace
