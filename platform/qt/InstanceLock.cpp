#include "platform/qt/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>

namespace plat {


namespace {

constexpr char kActivateRequest[] = "activate\n";
constexpr int kSocketTimeoutMs = 1000;
constexpr qint64 kMaxRequestBytes = 64;

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $XDG_RUNTIME_DIR, else a folder of our own in /tmp. The /tmp folder is used only when it is a
// real folder of this user that nobody else may write to: another user could have made it first.
bool RuntimeFolder(std::string& folder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsFolder(runtime)) {
        folder = runtime;
        return true;
    }
    folder = "/tmp/kuv-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

struct flock WholeFileWriteLock()
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;   // to the end, however long the file grows
    lock.l_pid = 0;   // required for open-file-description locks
    return lock;
}

}  // namespace

struct CInstanceLock::Impl {
    std::function<void()> onActivate;
    std::string lockPath;     // empty when no folder could be had
    std::string socketPath;
    int fd = -1;
    std::unique_ptr<QLocalServer> server;
    // Receives the queued callbacks; it outlives the server, which the callback may release.
    QObject callbackContext;

    void Listen();
    void Serve(QLocalSocket* socket);
};

CInstanceLock::CInstanceLock(std::string name, std::function<void()> onActivate,
                             std::string hostFolder)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->onActivate = std::move(onActivate);
    if (hostFolder.empty() && !RuntimeFolder(hostFolder)) return;
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    const std::string base = hostFolder + "/kuv-" + hash.toStdString();
    m_impl->lockPath = base + ".lock";
    m_impl->socketPath = base + ".socket";
}

CInstanceLock::~CInstanceLock()
{
    Release();
}

std::string CInstanceLock::GetLockFilePath() const
{
    return m_impl->lockPath;
}

IInstanceLock::AcquireResult CInstanceLock::Acquire()
{
    if (m_impl->fd >= 0) return AcquireResult::kAcquired;
    if (m_impl->lockPath.empty()) return AcquireResult::kFailed;
    // No O_TRUNC and never unlinked: removing a lock file that another start has just opened
    // would let a third start lock a new file beside it.
    const int fd = open(m_impl->lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return AcquireResult::kFailed;
    struct flock lock = WholeFileWriteLock();
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        close(fd);
        return error == EAGAIN || error == EACCES ? AcquireResult::kAlreadyRunning
                                                  : AcquireResult::kFailed;
    }
    m_impl->fd = fd;
    m_impl->Listen();
    return AcquireResult::kAcquired;
}

// A socket left by a holder that crashed is in the way of listening; only the holder of the lock
// removes it, so no running holder loses its socket. Without the socket the lock still holds; a
// second start then just cannot bring this one to the front.
void CInstanceLock::Impl::Listen()
{
    const QString name = QString::fromUtf8(socketPath.c_str());
    QLocalServer::removeServer(name);
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        server.reset();
        return;
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] {
        while (QLocalSocket* socket = server->nextPendingConnection()) Serve(socket);
    });
}

// Each connection carries request lines; the socket is a child of the server and goes with it.
// The callback runs from the event loop after the socket's own handling, so it may even release
// the lock.
void CInstanceLock::Impl::Serve(QLocalSocket* socket)
{
    auto readRequests = [this, socket] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine(kMaxRequestBytes);
            if (line == kActivateRequest && onActivate) {
                QMetaObject::invokeMethod(&callbackContext, onActivate, Qt::QueuedConnection);
            }
        }
        if (socket->bytesAvailable() > kMaxRequestBytes) socket->abort();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, readRequests);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    readRequests();   // bytes that came with the connection
}

void CInstanceLock::Release()
{
    // The socket goes first, while the lock still keeps the next holder from making its own.
    m_impl->server.reset();
    if (m_impl->fd >= 0) {
        close(m_impl->fd);
        m_impl->fd = -1;
    }
}

bool CInstanceLock::IsHeld() const
{
    return m_impl->fd >= 0;
}

bool CInstanceLock::IsRunning() const
{
    if (m_impl->lockPath.empty()) return false;
    const int fd = open(m_impl->lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;   // never made: nobody ever held it
    struct flock lock = WholeFileWriteLock();
    const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return held;
}

bool CInstanceLock::ActivateRunning()
{
    if (m_impl->socketPath.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(m_impl->socketPath.c_str()));
    if (!socket.waitForConnected(kSocketTimeoutMs)) return false;
    const qint64 length = static_cast<qint64>(sizeof kActivateRequest - 1);
    bool sent = socket.write(kActivateRequest, length) == length;
    while (sent && socket.bytesToWrite() > 0) sent = socket.waitForBytesWritten(kSocketTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kSocketTimeoutMs);
    }
    return sent;
}

}  // namespace plat
