/*
 * Turns termination signals into ordinary calls on the Qt event loop. The handler can interrupt
 * the program anywhere, so it only writes the signal number to a socket pair; a notifier on the
 * other end reads it back and runs the callback, which may then use Qt freely. The write end is
 * global, so one object at a time can be active.
 */
#include "platform/qt/QuitSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; -1 while no object is active.
volatile sig_atomic_t g_writeFd = -1;

void OnSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const int fd = g_writeFd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // A full socket already holds a request to end; nothing is lost by dropping this one.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

struct CQuitSignals::Impl {
    int fds[2] = {-1, -1};
    struct sigaction old[sizeof kSignals / sizeof kSignals[0]] = {};
    bool installed = false;
    std::unique_ptr<QSocketNotifier> notifier;
};

CQuitSignals::CQuitSignals(std::function<void(int signal)> onSignal) : m_impl(std::make_unique<Impl>())
{
    if (g_writeFd >= 0) return;   // another object is active
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_impl->fds) != 0) {
        m_impl->fds[0] = m_impl->fds[1] = -1;
        return;
    }
    m_impl->notifier = std::make_unique<QSocketNotifier>(m_impl->fds[0], QSocketNotifier::Read);
    const int readFd = m_impl->fds[0];
    QObject::connect(m_impl->notifier.get(), &QSocketNotifier::activated, [readFd, onSignal] {
        unsigned char bytes[16];
        const ssize_t count = ::read(readFd, bytes, sizeof bytes);
        for (ssize_t i = 0; i < count; ++i) {
            if (onSignal) onSignal(bytes[i]);
        }
    });
    // Set before the handlers go in, so the first signal already finds a socket.
    g_writeFd = m_impl->fds[1];
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action on first delivery, so a second SIGINT ends the
    // process even if the event loop is stuck.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        sigaction(kSignals[i], nullptr, &m_impl->old[i]);
        // A signal the starter chose to ignore (nohup) stays ignored.
        if (m_impl->old[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
    m_impl->installed = true;
}

CQuitSignals::~CQuitSignals()
{
    // The old handlers come back first, then the notifier goes, then the descriptors close:
    // nothing writes to or watches a closed one.
    if (m_impl->installed) {
        for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &m_impl->old[i], nullptr);
        g_writeFd = -1;
    }
    m_impl->notifier.reset();
    for (int fd : m_impl->fds) {
        if (fd >= 0) ::close(fd);
    }
}

bool CQuitSignals::IsActive() const { return m_impl->installed; }

}  // namespace plat
