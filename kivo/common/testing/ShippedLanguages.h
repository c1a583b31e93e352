#pragma once
// A program folder of its own with the shipped language files and program settings file: the
// translator of the test then reads what users get.

#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>

namespace kivotest {

// The program file moves into the new folder until platform::OverrideProgramFile(QString()).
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
