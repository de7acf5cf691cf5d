// plat::IScreenSaver: keeps the desktop's screen saver (and screen blanking) off while the game
// runs, through org.freedesktop.ScreenSaver Inhibit / UnInhibit on the session bus.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

class IScreenSaver {
public:
    virtual ~IScreenSaver() = default;

    // Asks the desktop to keep the screen saver off until Release. appName and reason are CP932
    // text the desktop may show. True when the desktop granted it, and at once when already
    // inhibited. False, with nothing changed and nothing shown, when there is no session bus or
    // no screen-saver service on it: a game runs the same without.
    virtual bool Inhibit(const char* appName, const char* reason) = 0;
    // Lets the screen saver run again; nothing when not inhibited. Safe to call any number of
    // times.
    virtual void Release() = 0;
    virtual bool IsInhibited() const = 0;
};

class CDBusScreenSaver : public IScreenSaver {
public:
    // busAddress: a D-Bus address to use instead of the session bus (tests run a bus of their
    // own); empty for the session bus. A QCoreApplication must exist while this is used.
    explicit CDBusScreenSaver(std::string busAddress = std::string());
    ~CDBusScreenSaver() override;   // releases
    CDBusScreenSaver(const CDBusScreenSaver&) = delete;
    CDBusScreenSaver& operator=(const CDBusScreenSaver&) = delete;

    bool Inhibit(const char* appName, const char* reason) override;
    void Release() override;
    bool IsInhibited() const override { return m_inhibited; }

private:
    std::string m_busAddress;
    std::string m_connectionName;   // of the connection to m_busAddress
    uint32_t m_cookie = 0;
    bool m_inhibited = false;
};

}  // namespace plat
