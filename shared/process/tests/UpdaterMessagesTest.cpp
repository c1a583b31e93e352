/*
 * Checks that PostUpdaterMessages delivers number pairs over local stream sockets to each
 * listening cUpdaterMessageQueue, and that its return value counts the listeners reached. A queue
 * listens while the object lives, so a test builds it before anything is posted. Listeners and
 * posters run in this process or in a helper program. Two tests write raw bytes to the socket
 * instead, to check how the queue treats input that does not come from PostUpdaterMessages.
 */
#include "shared/process/Clsprocesswork.h"
#include "shared/process/Clsupdatermessages.h"

#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using process::cUpdaterMessage;
using process::cUpdaterMessageQueue;
using process::PostUpdaterMessages;

// Messages reach a listener's socket asynchronously to its Take(); wait until `count` arrived.
std::vector<cUpdaterMessage> TakeMessages(cUpdaterMessageQueue& queue, std::size_t count)
{
    std::vector<cUpdaterMessage> got;
    QDeadlineTimer deadline(5000);
    // On a timeout the shorter list is returned and the caller's comparison fails. The loop also
    // stops at `count`, so a surplus message stays queued for the caller's own Take() to find.
    while (got.size() < count && !deadline.hasExpired()) {
        if (auto m = queue.Take())
            got.push_back(*m);
        else
            QThread::msleep(5);
    }
    return got;
}

std::unique_ptr<QProcess> StartListener(const QString& record, int count)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(PROCESS_TEST_HELPER), {"listen-updater", record, QString::number(count)});
    // The "ready" line is awaited because a post made before the helper's socket exists would not
    // count it. EXPECT is used since ASSERT needs a function returning void.
    EXPECT_TRUE(p->waitForStarted(5000));
    EXPECT_TRUE(p->waitForReadyRead(10000));
    EXPECT_EQ(p->readLine().trimmed(), "ready");
    return p;
}

// Covers zero, negatives and both ends of the signed 64-bit range, so that narrowing or a lost
// sign on the way shows.
const std::vector<cUpdaterMessage> kSample = {{0x7FFFFFFF, 12},
                                              {0, 0x41424344},
                                              {4, -1},
                                              {8, 0},
                                              {-5, std::numeric_limits<qint64>::min()},
                                              {std::numeric_limits<qint64>::max(), 7}};

TEST(UpdaterMessages, NoListenerTakesNothing)
{
    EXPECT_EQ(PostUpdaterMessages(kSample), 0);
    {
        cUpdaterMessageQueue queue;
        ASSERT_TRUE(queue.IsListening());
        EXPECT_FALSE(queue.Take());
    }
    // The socket of an ended listener is gone, so nothing is counted for it.
    EXPECT_EQ(PostUpdaterMessages(kSample), 0);
}

TEST(UpdaterMessages, EveryListeningUpdaterGetsTheMessagesInOrder)
{
    const QString folder = kivotest::NewFolder("updater-messages");
    auto first = StartListener(folder + "/first.txt", int(kSample.size()));
    auto second = StartListener(folder + "/second.txt", int(kSample.size()));
    cUpdaterMessageQueue own;
    ASSERT_TRUE(own.IsListening());

    // Three listeners: the two helpers and this process's own queue.
    EXPECT_EQ(PostUpdaterMessages(kSample), 3);
    QByteArray expected;
    for (const cUpdaterMessage& m : kSample)
        expected += QByteArray::number(m.wParam) + ' ' + QByteArray::number(m.lParam) + '\n';
    // A helper ends by itself after the given number of messages, so its record is complete once
    // it has finished.
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    EXPECT_EQ(kivotest::ReadFile(folder + "/first.txt"), expected);
    EXPECT_EQ(kivotest::ReadFile(folder + "/second.txt"), expected);
    EXPECT_EQ(TakeMessages(own, kSample.size()), kSample);
    EXPECT_FALSE(own.Take());
}

TEST(UpdaterMessages, MessagesOfAnotherProcessArriveAndSeveralPostsQueueUp)
{
    cUpdaterMessageQueue queue;
    ASSERT_TRUE(queue.IsListening());
    QProcess poster;
    poster.start(QStringLiteral(PROCESS_TEST_HELPER), {"post-updater", "1", "2", "3", "4"});
    ASSERT_TRUE(poster.waitForFinished(10000));
    EXPECT_EQ(poster.readAll().trimmed(), "1");
    EXPECT_EQ(PostUpdaterMessages({{5, 6}}), 1);
    // An empty post still counts the one listener but queues nothing, hence three expected
    // messages and not four.
    EXPECT_EQ(PostUpdaterMessages({}), 1);
    const std::vector<cUpdaterMessage> expected = {{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(TakeMessages(queue, 3), expected);
    EXPECT_FALSE(queue.Take());
}

TEST(UpdaterMessages, APartialMessageAtTheEndOfAConnectionIsDropped)
{
    cUpdaterMessageQueue queue;
    ASSERT_TRUE(queue.IsListening());
    const QByteArray path = QFile::encodeName(queue.SocketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Two little-endian 64-bit numbers make one message: 9, then 1 + 1 * 256 = 0x101. The last
    // four of the 20 bytes begin a second message that is not completed.
    const unsigned char bytes[20] = {9, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7};
    ASSERT_EQ(::send(fd, bytes, sizeof bytes, 0), ssize_t(sizeof bytes));
    ::close(fd);
    const std::vector<cUpdaterMessage> expected = {{9, 0x101}};
    EXPECT_EQ(TakeMessages(queue, 1), expected);
    // Gives the leftover bytes time to arrive, so an empty queue means dropped and not merely
    // late.
    QThread::msleep(50);
    EXPECT_FALSE(queue.Take());
}

TEST(UpdaterMessages, AMessageOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to send as another user";
    cUpdaterMessageQueue queue;
    ASSERT_TRUE(queue.IsListening());
    const QByteArray path = QFile::encodeName(queue.SocketPath());
    // The private folder keeps the other user out; reach the socket through a descriptor opened
    // before the switch, so that the peer check has to hold on its own.
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    const pid_t child = ::fork();
    // The child leaves through _exit so that it does not run the test program's exit handlers;
    // codes 3, 4 and 5 tell which step failed. The group is changed before the user because a
    // process without root rights can no longer do it.
    if (child == 0) {
        const int socketFile = ::open(path.constData(), O_PATH);
        if (socketFile < 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::prctl(PR_SET_DUMPABLE, 1);
        // Changing the user clears the dumpable flag, which leaves /proc/self/fd to root; with the
        // flag set again the path can be followed.
        const QByteArray viaDescriptor = "/proc/self/fd/" + QByteArray::number(socketFile);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, viaDescriptor.constData(), std::size_t(viaDescriptor.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        const unsigned char bytes[16] = {0x66};
        ::_exit(::send(fd, bytes, sizeof bytes, 0) == 16 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user could not reach the socket";

    // The child did connect and send, so its message is missing because it was refused. The
    // listener still serves its own user afterwards.
    EXPECT_EQ(PostUpdaterMessages({{1, 1}}), 1);
    const std::vector<cUpdaterMessage> expected = {{1, 1}};
    EXPECT_EQ(TakeMessages(queue, 1), expected);
    QThread::msleep(50);
    EXPECT_FALSE(queue.Take());
}

TEST(UpdaterMessages, AnUnsafeFolderIsNeverUsed)
{
    const QString folder = ProgramSocketFolder();
    ASSERT_FALSE(folder.isEmpty());
    // Built while the folder is still private, so that the post below does not return 0 merely for
    // want of a listener.
    cUpdaterMessageQueue running;
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_FALSE(cUpdaterMessageQueue().IsListening());
    EXPECT_EQ(PostUpdaterMessages({{1, 1}}), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_FALSE(running.Take());
}

} // namespace
