#pragma once
// The updater's command channel. Each listening updater owns a socket of its own in this user's
// private runtime folder (the folder of the window-activation sockets, mode 0700); a sender writes
// its messages to every one of them. The listener checks each peer's credentials and drops
// connections of another user, so nothing but this user's programs can queue a command.
//
// On the wire a message is 16 bytes: wParam, then lParam, each a signed 64-bit little-endian value.
// A connection carries the messages of one PostUpdaterMessages call, in order; a partial message
// at the end of a connection is dropped.

#include <QtGlobal>

#include <deque>
#include <optional>
#include <vector>

class QString;

namespace process {

// One message of the updater's command channel: the two values the Windows original posts as
// wParam and lParam of window message 359.
struct cUpdaterMessage {
    qint64 wParam = 0;
    qint64 lParam = 0;
};

inline bool operator==(const cUpdaterMessage& a, const cUpdaterMessage& b)
{
    return a.wParam == b.wParam && a.lParam == b.lParam;
}

// Posts the messages, in order, to every updater of this user that listens; answers how many
// listeners took them (0 when none runs). Never blocks longer than a short write timeout.
int PostUpdaterMessages(const std::vector<cUpdaterMessage>& messages);

// The listening end, owned by the updater while it runs: listens from construction to
// destruction; messages from another user are refused; Take() never blocks and answers
// std::nullopt when nothing waits (it processes pending socket events itself).
class cUpdaterMessageQueue {
public:
    cUpdaterMessageQueue();
    ~cUpdaterMessageQueue();
    cUpdaterMessageQueue(const cUpdaterMessageQueue&) = delete;
    cUpdaterMessageQueue& operator=(const cUpdaterMessageQueue&) = delete;

    bool IsListening() const;
    std::optional<cUpdaterMessage> Take();

    // The socket this queue listens on; empty when it does not listen.
    QString SocketPath() const;

private:
    struct Connection {
        int fd = -1;
        std::vector<unsigned char> partial;
    };
    void AcceptPending();
    void ReadPending();

    int m_listenFd = -1;
    std::vector<char> m_path;  // encoded file name of the socket
    unsigned long m_inode = 0; // to leave a socket alone that a later listener put in its place
    std::vector<Connection> m_connections;
    std::deque<cUpdaterMessage> m_pending;
};

} // namespace process
