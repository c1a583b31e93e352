#pragma once
// A program folder of its own per test, holding the outside libraries of the build (as links) and
// the shipped program settings file with their access texts; a counted beep; recorded messages.

#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/print/bindings/OutsideLibrary.h"
#include "platform/DynamicLibrary.h"
#include "platform/testing/TestHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

class BindingsFixture : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        m_path = qgetenv("PATH");
        QFile::copy(QStringLiteral(KIVO_DIST_DIR "/KIVO.INI"), ProgramIni());
        SetOutsideLibraryBeep([this] { ++beeps; });
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qunsetenv("LD_LIBRARY_PATH");
        Installation::TearDown();
    }

    // Puts the build's library of that Windows name into the program folder.
    void InstallLibrary(const QString& windowsName) const
    {
        const QString name = platform::LibraryFileName(windowsName);
        ASSERT_TRUE(QFile::link(QStringLiteral(KIVO_DIST_DIR "/") + name, Prog() + name)) << name.toStdString();
    }
    // Puts the library with only some exports there under that Windows name.
    void InstallPartialLibrary(const QString& windowsName) const
    {
        ASSERT_TRUE(QFile::link(QStringLiteral(KIVO_PARTIAL_LIBRARY), Prog() + platform::LibraryFileName(windowsName)));
    }

    // A program of that name first on the search path: a shell script that appends its arguments,
    // one per line, to `record` and ends with `exitCode`.
    QString InstallRecorder(const QString& program, int exitCode = 0)
    {
        if (m_bin.isEmpty()) {
            m_bin = kivotest::NewFolder(QStringLiteral("bin"));
            kivotest::SetEnv("PATH", m_bin + u':' + qEnvironmentVariable("PATH"));
        }
        const QString record = m_bin + u'/' + program + QStringLiteral(".args");
        const QString script = m_bin + u'/' + program;
        kivotest::WriteFile(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1.part'; done\n"
                                                   "printf 'END\\n' >> '%1.part'\nmv '%1.part' '%1'\nexit %2\n")
                                        .arg(record)
                                        .arg(exitCode)
                                        .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return record;
    }

    // The lines a recorder wrote, once it has ended (empty after five seconds without).
    static QStringList RecordedArguments(const QString& record)
    {
        QDeadlineTimer deadline(5000);
        while (!QFileInfo::exists(record) && !deadline.hasExpired())
            QThread::msleep(20);
        if (!QFileInfo::exists(record))
            return {};
        QStringList lines = QString::fromUtf8(kivotest::ReadFile(record)).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty() && lines.last() == QStringLiteral("END"))
            lines.removeLast();
        return lines;
    }

    RecordingDisplay display;
    int beeps = 0;

private:
    QString m_bin;
    QByteArray m_path;
};
