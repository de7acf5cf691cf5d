// The session bus is taken as reachable only when the environment names it or its socket exists.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/SessionBus.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// A listening socket at path for the scope, as a bus daemon leaves it.
class ScopedSocket {
public:
    // Binding creates the socket file at path. The address is zeroed first and at most all but one
    // byte of sun_path is filled, so the path stays terminated. A constructor cannot use ASSERT,
    // so the outcome is kept for Bound.
    explicit ScopedSocket(const std::string& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        m_bound = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~ScopedSocket()
    {
        // Closing the descriptor does not remove the socket file from the folder.
        if (m_fd >= 0) close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    ScopedSocket(const ScopedSocket&) = delete;
    ScopedSocket& operator=(const ScopedSocket&) = delete;
    bool Bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};

TEST(SessionBusTest, AnAddressOrTheUsersBusSocketAndNothingElse)
{
    // Three runtime folders that differ only in what "bus" is: a socket, a plain file, or absent.
    testsupport::TempDir withSocket;
    testsupport::TempDir withFile;
    testsupport::TempDir empty;
    ScopedSocket bus(withSocket.HostOf("bus"));
    ASSERT_TRUE(bus.Bound());
    withFile.WriteHostFile("bus", "not a socket");
    const struct {
        const char* what;
        const char* address;
        const char* runtime;
        bool reachable;
    } cases[] = {
        {"an address", "unix:path=/nowhere/bus", nullptr, true},
        {"the socket", nullptr, withSocket.HostPath().c_str(), true},
        {"an empty address and the socket", "", withSocket.HostPath().c_str(), true},
        {"nothing", nullptr, nullptr, false},
        {"an empty address, no runtime folder", "", "", false},
        {"a runtime folder without a bus", nullptr, empty.HostPath().c_str(), false},
        {"a plain file where the socket would be", nullptr, withFile.HostPath().c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null value leaves the variable unset and "" sets it to nothing; the cases expect both
        // to count as no address. A given address is enough by itself, even if no socket exists at
        // its path.
        testsupport::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(plat::HasSessionBus(), c.reachable);
    }
}

TEST(SessionBusTest, WithoutABusAFailingAddressIsNamedForAWhileAndTakenBackAfter)
{
    // The runtime folder has no bus socket, so the address variable alone decides both halves of
    // the test.
    testsupport::TempDir empty;
    testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", empty.HostPath().c_str());
    {
        testsupport::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
        {
            // With no address set, the guard puts its failing one into the environment for its
            // scope. HasSessionBus has to recognise that value, since any other address would
            // count as a bus.
            plat::CNoSessionBusLaunch noLaunch;
            const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
            ASSERT_NE(named, nullptr);
            EXPECT_STREQ(named, plat::CNoSessionBusLaunch::kFailingAddress);
            EXPECT_FALSE(plat::HasSessionBus()) << "the stand-in is no bus";
        }
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "programs started later see no address";
    }
    {
        testsupport::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/somewhere/bus");
        {
            // An address that is already set is left alone, both while the guard lives and after
            // it ends.
            plat::CNoSessionBusLaunch noLaunch;
            EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/somewhere/bus");
        }
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/somewhere/bus");
    }
}

}  // namespace
