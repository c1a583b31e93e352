/*
 * Sends the addresses that Qt is asked to open to xdg-open. Once Install has run,
 * QDesktopServices::openUrl ends in Open for the three schemes; Open starts one process per
 * address and returns at once. The outcome arrives later through the signals of the process, which
 * delete it and show an error if it failed.
 */
#include "kivo/ui/main/DesktopOpener.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/GuardedCall.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>

void cDesktopOpener::Install()
{
    // Created once and never deleted, because Qt keeps calling it. Qt finds "Open" by name, so it
    // must remain a slot.
    static cDesktopOpener* opener = new cDesktopOpener;
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), opener, "Open");
}

void cDesktopOpener::Open(const QUrl& url)
{
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(target) : url.toDisplayString();
    // No parent: a program the desktop runs in the foreground (a browser) outlives this one and
    // must not be ended with it. The object goes when the opener has answered.
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto failed = [shown] { GuardedCall([&] { ShowErrorByIdParam(textid::NoProgramToShow, shown); }); };
    // A process that failed to start sends no finished signal, so it is reported and deleted here.
    // After a crash finished does follow; handling it here too would show the error twice.
    connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        failed();
    });
    connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    process->start();
}
