#pragma once
// The program's own language files in a test's program folder: the translator of the test then
// reads what users get.

#include "platform/System.h"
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

// A program folder of its own with the shipped language files and program settings file. The
// program file moves into the new folder until platform::OverrideProgramFile(QString()).
inline QString ProgramWithShippedLanguages()
{
    const QString prog = NewFolder("prog");
    platform::OverrideProgramFile(prog + "/KIVO");
    QDir().mkpath(prog + "/language");
    for (const char* name : {"german.ini", "french.ini", "italian.ini"})
        QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + name, prog + "/language/" + name);
    QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/KIVO.INI"), prog + "/KIVO.INI");
    return prog;
}

} // namespace kivotest
