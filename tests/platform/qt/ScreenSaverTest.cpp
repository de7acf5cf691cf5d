/*
 * Runs the D-Bus screen saver client first with no bus to reach, then against a private daemon
 * where a fake desktop service owns the screen saver name. In the second test a call goes from the
 * test's thread through the daemon to the fake's thread, which records it under a mutex and
 * replies. The test ends by comparing that record with what it asked for, so repeated requests
 * that never reached the bus show up as missing entries.
 */
#include "platform/qt/ScreenSaver.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ScopedEnv;

// Without a session bus nothing happens and nothing fails. The bus is looked up at the first use
// in the process, so the environment is cleared before: no address, no bus socket in the runtime
// folder, no display to start a bus for.
TEST(ScreenSaverTest, WithoutASessionBusNothingIsInhibited)
{
    testsupport::TempDir runtime;
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    ScopedEnv folder("XDG_RUNTIME_DIR", runtime.HostPath().c_str());
    ScopedEnv display("DISPLAY", nullptr);
    // The second address names a socket nobody creates in the fresh folder, so that connection
    // cannot succeed. Release is called with nothing held and must leave the state as it was.
    for (const std::string& bus : {std::string(), "unix:path=" + runtime.HostOf("no-bus")}) {
        plat::CDBusScreenSaver saver(bus);
        EXPECT_FALSE(saver.Inhibit("Kuv", "ゲーム中")) << bus;
        EXPECT_FALSE(saver.IsInhibited());
        saver.Release();
        EXPECT_FALSE(saver.IsInhibited());
    }
}

// The desktop's side: answers Inhibit with a cookie and records every call.
class FakeScreenSaverService : public QDBusVirtualObject {
public:
    struct Call {
        QString member;
        QVariantList arguments;
    };

    QString introspect(const QString&) const override { return QString(); }

    // Runs on the service's thread. Returning true tells Qt the message was answered here; false
    // leaves the reply to Qt. The call is recorded before the interface is checked, so a call on
    // another interface would also count towards the total the test expects.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back({message.member(), message.arguments()});
        }
        if (message.interface() != QLatin1String("org.freedesktop.ScreenSaver")) return false;
        if (message.member() == QLatin1String("Inhibit")) {
            // The cookie goes out as an unsigned 32-bit value. The test expects the same 42, with
            // the same type, as the only argument of the UnInhibit that follows.
            connection.send(message.createReply(QVariant::fromValue(uint{42})));
        } else {
            connection.send(message.createReply());
        }
        return true;
    }

    // Hands out a copy made under the lock, so the test can read it while the service's thread may
    // still be adding calls.
    std::vector<Call> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// A D-Bus daemon of the test's own, so the test needs no desktop and touches none.
class PrivateBus {
public:
    // The address stays empty if there is no daemon program, it does not start, or it prints
    // nothing in time; the test then skips. The folder holds the configuration and the socket, so
    // it must outlive the bus.
    explicit PrivateBus(const testsupport::TempDir& dir)
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) return;
        // The policy lets any connection own any name, which the fake service needs to claim the
        // screen saver's.
        dir.WriteHostFile("bus.conf",
                          "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                          "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig><type>session</type><listen>unix:dir=" + dir.HostPath() +
                          "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                          "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                          "<allow own=\"*\"/></policy></busconfig>\n");
        // The daemon prints its address on standard output, where it is read below. Without
        // --nofork it would detach, and the destructor's kill would miss it.
        m_process.start(daemon, {QString::fromStdString("--config-file=" + dir.HostOf("bus.conf")),
                                 "--print-address=1", "--nofork"});
        if (!m_process.waitForStarted(5000)) return;
        // Output may arrive in pieces: each pass waits up to five seconds for more, until a whole
        // line is there or the wait fails.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        m_address = m_process.readLine().trimmed().toStdString();
    }
    ~PrivateBus()
    {
        // Waiting after the kill lets the daemon end before its QProcess object and, later, its
        // folder go away.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    const std::string& Address() const { return m_address; }   // empty when it did not start

private:
    QProcess m_process;
    std::string m_address;
};

TEST(ScreenSaverTest, InhibitsOnceAndReleasesOnceOverTheBus)
{
    testsupport::TempDir dir;
    PrivateBus bus(dir);
    if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon to run a bus with";

    // Before the desktop's service is there, nothing is inhibited.
    {
        plat::CDBusScreenSaver early(bus.Address());
        EXPECT_FALSE(early.Inhibit("Kuv", "ゲーム中"));
        EXPECT_FALSE(early.IsInhibited());
    }

    // The service answers on a thread of its own: the saver's calls block the test's thread.
    QThread serviceThread;
    FakeScreenSaverService service;
    service.moveToThread(&serviceThread);
    serviceThread.start();
    QDBusConnection desktop = QDBusConnection::connectToBus(
        QString::fromStdString(bus.Address()), QStringLiteral("fake-desktop"));
    ASSERT_TRUE(desktop.isConnected());
    // Both the name and the object path have to be registered before the saver below makes its
    // first call.
    ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(desktop.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              &service));
    {
        plat::CDBusScreenSaver saver(bus.Address());
        ASSERT_TRUE(saver.Inhibit("Kuv ゲーム", "全画面で再生中"));
        EXPECT_TRUE(saver.IsInhibited());
        // Already inhibited, so this succeeds without a bus call; its reason "again" must not
        // appear in the record. The second Release below is silent in the same way.
        EXPECT_TRUE(saver.Inhibit("Kuv ゲーム", "again"));
        saver.Release();
        EXPECT_FALSE(saver.IsInhibited());
        saver.Release();
        ASSERT_TRUE(saver.Inhibit("Kuv", ""));
    }   // destruction releases

    const std::vector<FakeScreenSaverService::Call> calls = service.Calls();
    // Six requests to the saver, counting its destructor, leave four calls: Inhibit, UnInhibit,
    // Inhibit, UnInhibit. The inner scope has ended by here, so the destructor's call is included.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].member, "Inhibit");
    EXPECT_EQ(calls[0].arguments,
              (QVariantList{QString::fromUtf8(u8"Kuv ゲーム"), QString::fromUtf8(u8"全画面で再生中")}));
    EXPECT_EQ(calls[1].member, "UnInhibit");
    EXPECT_EQ(calls[1].arguments, QVariantList{QVariant::fromValue(uint{42})});
    EXPECT_EQ(calls[2].member, "Inhibit");
    EXPECT_EQ(calls[3].member, "UnInhibit");

    // The object is unregistered while its thread still runs. The thread must have finished before
    // its QThread is destroyed, since Qt aborts the program otherwise.
    desktop.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop"));
    serviceThread.quit();
    serviceThread.wait();
}

}  // namespace
