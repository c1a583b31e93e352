#pragma once
// The program's own language files in a test's program folder, named in its settings file as the
// installation names them.

#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace kivotest {

// `programFolder` ends in "/"; its settings file gets the section "language" (and nothing else).
inline void InstallShippedLanguages(const QString& programFolder)
{
    kivotest::WriteFile(programFolder + QStringLiteral("KIVO.INI"),
                        "[language]\n1=$progpath\\language\\german.ini\n2=$progpath\\language\\french.ini\n"
                        "3=$progpath\\language\\italian.ini\n");
    QDir().mkpath(programFolder + QStringLiteral("language"));
    for (const char* file : {"german.ini", "french.ini", "italian.ini"})
        QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + QString::fromLatin1(file),
                    programFolder + QStringLiteral("language/") + QString::fromLatin1(file));
}

} // namespace kivotest
