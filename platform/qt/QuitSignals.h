// CQuitSignals: SIGTERM, SIGINT and SIGHUP (a service manager, Ctrl+C, the end of the session)
// end the program the way its own close does, not by killing it. The handler only writes a byte
// to a socket; the event loop reads it and calls onSignal on the main thread, where the program
// closes its window without asking. Each handler fires once: a second signal of the same kind
// has its default effect, so a run that does not end can still be stopped. A signal that was
// ignored when the program started (nohup) stays ignored.
//
// One object at a time, made on the main thread after the application object; it gives the old
// handlers back when it goes. Qt-free header.
#pragma once

#include <functional>
#include <memory>

namespace plat {

class CQuitSignals {
public:
    explicit CQuitSignals(std::function<void(int signal)> onSignal);
    ~CQuitSignals();
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    // False when the socket or the handlers could not be set up (the signals keep their defaults).
    bool IsActive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
