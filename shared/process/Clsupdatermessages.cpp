/*
 * Carries pairs of 64-bit numbers between processes of one user over Unix stream sockets. The
 * sending side encodes its list once, looks in the private folder for sockets with the common
 * prefix and writes the same bytes to each. The receiving side binds its socket in the constructor
 * and from then on takes in data only inside Take(), which accepts connections, reads their bytes
 * and cuts them into messages. No thread runs, so between calls the kernel holds what senders
 * wrote.
 */
#include "shared/process/Clsupdatermessages.h"

#include "shared/process/Clsprocesswork.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace process {

namespace {

constexpr char kSocketPrefix[] = "updater-";
constexpr int kWriteTimeoutMs = 2000;
constexpr std::size_t kMessageSize = 16;
// A listener that is never drained must not make the updater run out of descriptors.
constexpr std::size_t kMaxConnections = 64;

// The size test keeps one byte of sun_path free for the ending null that the zeroing supplies:
// with the 108 bytes of Linux, a path of 107 bytes fits and one of 108 is refused.
bool FillAddress(const QByteArray& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Shifting gives the same bytes on a host of either byte order: 258 becomes 2, 1 and six zeros,
// and -1 becomes eight bytes of 255.
void PutLittleEndian(unsigned char* out, qint64 value)
{
    const auto v = quint64(value);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

qint64 GetLittleEndian(const unsigned char* in)
{
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | in[i];
    return qint64(v);
}

// True only when a requested event came; a timeout, or an error or hang-up reported alone, gives
// false.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int rc;
    do
        rc = ::poll(&p, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & events) != 0;
}

// Connects and writes the whole buffer; false when nobody listens or the write does not finish in
// time.
bool SendTo(const QByteArray& path, const std::vector<unsigned char>& data)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!ok && (errno == EINPROGRESS || errno == EAGAIN) && WaitFor(fd, POLLOUT, kWriteTimeoutMs)) {
        // Being writable only means that the connection attempt is over; SO_ERROR tells how it
        // ended.
        int error = 0;
        socklen_t len = sizeof error;
        ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    std::size_t sent = 0;
    while (ok && sent < data.size()) {
        // Without MSG_NOSIGNAL a listener that closes early would raise SIGPIPE, which by default
        // ends this process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += std::size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN)
            ok = WaitFor(fd, POLLOUT, kWriteTimeoutMs);
        else
            ok = false;
    }
    ::close(fd);
    return ok;
}

bool PeerIsThisUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

} // namespace

int PostUpdaterMessages(const std::vector<cUpdaterMessage>& messages)
{
    const QString folder = ProgramSocketFolder();
    if (folder.isEmpty())
        return 0;
    std::vector<unsigned char> data(messages.size() * kMessageSize);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        PutLittleEndian(&data[i * kMessageSize], messages[i].wParam);
        PutLittleEndian(&data[i * kMessageSize + 8], messages[i].lParam);
    }
    int taken = 0;
    // QDir::System makes sockets appear in the list. A socket file left behind by a process that
    // was killed is listed too, but it refuses the connection and is not counted.
    const QStringList names = QDir(folder).entryList({QLatin1String(kSocketPrefix) + u'*'}, QDir::System | QDir::Files,
                                                     QDir::Name);
    for (const QString& name : names)
        if (SendTo(QFile::encodeName(folder + u'/' + name), data))
            ++taken;
    return taken;
}

// Each early return leaves m_listenFd at -1, which is how IsListening() and Take() know that setup
// did not succeed.
cUpdaterMessageQueue::cUpdaterMessageQueue()
{
    const QString folder = ProgramSocketFolder();
    if (folder.isEmpty())
        return;
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("%1%2-%3").arg(QLatin1String(kSocketPrefix)).arg(::getpid()).arg(++counter);
    // Bound under a name senders skip and renamed once it listens, so a sender never meets a
    // socket that refuses only because it is not listening yet.
    const QByteArray finalPath = QFile::encodeName(folder + u'/' + name);
    const QByteArray bindPath = QFile::encodeName(folder + QStringLiteral("/.") + name);
    sockaddr_un address{};
    // The bind path must come second, because address keeps the last path filled in and bind()
    // uses it.
    if (!FillAddress(finalPath, address) || !FillAddress(bindPath, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::unlink(bindPath.constData());
    // Renaming keeps the inode, so the number read here still identifies the file at destruction.
    struct stat st {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0
        || ::rename(bindPath.constData(), finalPath.constData()) != 0 || ::lstat(finalPath.constData(), &st) != 0) {
        ::unlink(bindPath.constData());
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_path.assign(finalPath.constData(), finalPath.constData() + finalPath.size() + 1);
    m_inode = st.st_ino;
}

cUpdaterMessageQueue::~cUpdaterMessageQueue()
{
    for (Connection& c : m_connections)
        ::close(c.fd);
    if (m_listenFd < 0)
        return;
    ::close(m_listenFd);
    struct stat st {};
    if (::lstat(m_path.data(), &st) == 0 && st.st_ino == m_inode)
        ::unlink(m_path.data());
}

bool cUpdaterMessageQueue::IsListening() const
{
    return m_listenFd >= 0;
}

QString cUpdaterMessageQueue::SocketPath() const
{
    return m_path.empty() ? QString() : QFile::decodeName(m_path.data());
}

void cUpdaterMessageQueue::AcceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // These two concern a single attempt; other errors, including EAGAIN for an empty
            // backlog, end the round.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!PeerIsThisUser(fd) || m_connections.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        m_connections.push_back({fd, {}});
    }
}

void cUpdaterMessageQueue::ReadPending()
{
    unsigned char buffer[4096];
    // No increment here: erasing a closed connection moves the next one to index i.
    for (std::size_t i = 0; i < m_connections.size();) {
        Connection& c = m_connections[i];
        bool open = true;
        for (;;) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
                break;
            }
            c.partial.insert(c.partial.end(), buffer, buffer + n);
            // With 40 bytes collected, two messages are cut off, used becomes 32 and 8 bytes stay
            // in partial until the next 8 complete the third.
            std::size_t used = 0;
            for (; c.partial.size() - used >= kMessageSize; used += kMessageSize)
                m_pending.push_back({GetLittleEndian(&c.partial[used]), GetLittleEndian(&c.partial[used + 8])});
            c.partial.erase(c.partial.begin(), c.partial.begin() + std::ptrdiff_t(used));
        }
        if (open) {
            ++i;
            continue;
        }
        ::close(c.fd);
        m_connections.erase(m_connections.begin() + std::ptrdiff_t(i));
    }
}

std::optional<cUpdaterMessage> cUpdaterMessageQueue::Take()
{
    // Sockets are read only once the earlier messages are handed out. Accepting comes first, so
    // that a new connection's messages can be returned by this same call.
    if (m_pending.empty() && m_listenFd >= 0) {
        AcceptPending();
        ReadPending();
    }
    if (m_pending.empty())
        return std::nullopt;
    const cUpdaterMessage message = m_pending.front();
    m_pending.pop_front();
    return message;
}

} // namespace process
