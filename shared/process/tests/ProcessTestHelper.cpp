// A program for the process tests to start, find and end.
//   (PROCESS_HELPER_RECORD set)  writes its arguments to that file, one a line, then "END", and ends
//   sleep                        prints "ready" and waits to be ended
//   as-user <uid>                the same under another user (started as root)
//   window <class> <file> [modal] shows a window (and a modal one over it), listens for activation
//                                 of <class> and writes the title of the window it raised to <file>
//   listen-updater <file> <n>    listens on the updater's command channel, writes the first <n>
//                                 messages to <file> as "wParam lParam" lines, and ends
//   post-updater <w> <l> ...     posts the pairs as messages and prints how many listeners took them
#include "shared/process/Clsupdatermessages.h"
#include "shared/process/Clswindowactivation.h"

#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void Ready()
{
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

int Sleep()
{
    Ready();
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* record = std::getenv("PROCESS_HELPER_RECORD")) {
        QFile f(QString::fromLocal8Bit(record));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        for (int i = 1; i < argc; ++i)
            f.write(QByteArray(argv[i]) + '\n');
        f.write("END\n");
        return 0;
    }
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "sleep")
        return Sleep();
    if (mode == "as-user" && argc > 2) {
        const uid_t uid = uid_t(std::atoi(argv[2]));
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            return 3;
        return Sleep();
    }
    if (mode == "listen-updater" && argc > 3) {
        process::cUpdaterMessageQueue queue;
        if (!queue.IsListening())
            return 4;
        Ready();
        QByteArray text;
        for (int got = 0, wanted = std::atoi(argv[3]); got < wanted;) {
            if (auto m = queue.Take()) {
                text += QByteArray::number(m->wParam) + ' ' + QByteArray::number(m->lParam) + '\n';
                ++got;
            } else {
                QThread::msleep(10);
            }
        }
        QFile f(QString::fromLocal8Bit(argv[2]));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() ? 0 : 2;
    }
    if (mode == "post-updater") {
        std::vector<process::cUpdaterMessage> messages;
        for (int i = 2; i + 1 < argc; i += 2)
            messages.push_back({std::atoll(argv[i]), std::atoll(argv[i + 1])});
        std::printf("%d\n", process::PostUpdaterMessages(messages));
        return 0;
    }
    if (mode == "window" && argc > 3) {
        QGuiApplication app(argc, argv);
        QWindow main;
        main.setTitle(QStringLiteral("main"));
        main.show();
        QWindow dialog;
        if (argc > 4 && QByteArray(argv[4]) == "modal") {
            dialog.setTitle(QStringLiteral("dialog"));
            dialog.setTransientParent(&main);
            dialog.setModality(Qt::ApplicationModal);
            dialog.show();
        }
        cWindowActivationListener listener(QString::fromLocal8Bit(argv[2]));
        const QString file = QString::fromLocal8Bit(argv[3]);
        listener.SetHandler([file] {
            QWindow* raised = cWindowActivationListener::ActivateOwnWindow();
            QFile f(file);
            if (f.open(QIODevice::WriteOnly))
                f.write(raised ? raised->title().toUtf8() : QByteArray("none"));
        });
        if (!listener.IsListening())
            return 4;
        Ready();
        return app.exec();
    }
    return 1;
}
