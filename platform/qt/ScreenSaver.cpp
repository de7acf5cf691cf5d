#include "platform/qt/ScreenSaver.h"

#include <atomic>
#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include "platform/SessionBus.h"
#include "platform/TextCodec.h"

namespace plat {


namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
// The desktop answers at once when it is there; a hung one must not hold up start or exit long.
constexpr int kCallTimeoutMs = 2000;

// Text that cannot be converted is left out rather than sent garbled.
QString ToQString(const char* cp932)
{
    std::string utf8;
    if (cp932 == nullptr || !Cp932ToUtf8(cp932, utf8)) return QString();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The session bus (a connection that is not connected when there is no session), or a connection
// of our own to the given bus.
QDBusConnection Connect(const std::string& address, const std::string& name)
{
    if (address.empty()) {
        // Without a session, asking for its bus would try to launch one on every call.
        if (!HasSessionBus()) return QDBusConnection(QString());
        return QDBusConnection::sessionBus();
    }
    return QDBusConnection::connectToBus(QString::fromStdString(address),
                                         QString::fromStdString(name));
}

}  // namespace

CDBusScreenSaver::CDBusScreenSaver(std::string busAddress) : m_busAddress(std::move(busAddress))
{
    static std::atomic<unsigned> serial{0};
    if (!m_busAddress.empty()) {
        m_connectionName = "kuv-screensaver-" + std::to_string(++serial);
    }
}

CDBusScreenSaver::~CDBusScreenSaver()
{
    Release();
    if (!m_connectionName.empty()) {
        QDBusConnection::disconnectFromBus(QString::fromStdString(m_connectionName));
    }
}

bool CDBusScreenSaver::Inhibit(const char* appName, const char* reason)
{
    if (m_inhibited) return true;
    QDBusConnection bus = Connect(m_busAddress, m_connectionName);
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << ToQString(appName) << ToQString(reason);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    const QList<QVariant> arguments = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || arguments.size() != 1 ||
        arguments.front().metaType().id() != QMetaType::UInt) {
        return false;
    }
    m_cookie = arguments.front().toUInt();
    m_inhibited = true;
    return true;
}

void CDBusScreenSaver::Release()
{
    if (!m_inhibited) return;
    m_inhibited = false;
    QDBusConnection bus = Connect(m_busAddress, m_connectionName);
    if (!bus.isConnected()) return;   // the desktop drops the request with the connection anyway
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
    call << m_cookie;
    bus.call(call, QDBus::Block, kCallTimeoutMs);
}

}  // namespace plat
