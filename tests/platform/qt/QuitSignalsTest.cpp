// The quit signals: a handled signal reaches the callback through the event loop, a signal that
// was ignored when the object was made (as under nohup) stays ignored, and the handlers in place
// before come back afterwards.
#include "platform/qt/QuitSignals.h"

#include <csignal>
#include <vector>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using Handler = void (*)(int);

Handler HandlerOf(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// A signal's handler for the scope; the one before comes back afterwards.
class ScopedHandler {
public:
    ScopedHandler(int signal, Handler handler) : m_signal(signal)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &m_old);
    }
    ~ScopedHandler() { sigaction(m_signal, &m_old, nullptr); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    int m_signal;
    struct sigaction m_old = {};
};

TEST(QuitSignalsTest, AnIgnoredSignalStaysIgnoredAndAHandledOneReachesTheCallback)
{
    const ScopedHandler hangUp(SIGHUP, SIG_IGN);
    const ScopedHandler terminate(SIGTERM, SIG_DFL);
    std::vector<int> received;
    {
        plat::CQuitSignals quitSignals([&](int signal) { received.push_back(signal); });
        ASSERT_TRUE(quitSignals.IsActive());
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        ASSERT_NE(HandlerOf(SIGTERM), SIG_DFL);
        ASSERT_EQ(raise(SIGHUP), 0);
        ASSERT_EQ(raise(SIGTERM), 0);
        // Both handlers have run on this thread by now: what they wrote is waiting in the socket.
        for (int pass = 0; pass < 100 && received.size() < 2; ++pass) QCoreApplication::processEvents();
        EXPECT_EQ(received, std::vector<int>{SIGTERM});
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
}

}  // namespace
