// plat::CDBusScreenSaver: the screen-saver inhibition over D-Bus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ScreenSaver.h"

namespace plat {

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
