#pragma once
// A program folder whose settings name the catalogue of a benchmark, and a private per-user
// folder, so a run touches no real settings.

#include "platform/IniFile.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class cBenchInstallation {
public:
    explicit cBenchInstallation(const QString& catalogue)
    {
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        const QString prog = m_home.path() + QStringLiteral("/prog/");
        QDir().mkpath(prog + QStringLiteral("language"));
        const QString dist = QStringLiteral(KIVO_DIST_DIR "/");
        QFile::copy(dist + QStringLiteral("KIVO.INI"), prog + QStringLiteral("KIVO.INI"));
        platform::IniFile ini(prog + QStringLiteral("KIVO.INI"));
        ini.WriteString(QStringLiteral("global"), QStringLiteral("databasefile"), catalogue);
        platform::OverrideProgramFile(prog + QStringLiteral("KIVO"));
    }
    ~cBenchInstallation() { platform::OverrideProgramFile(QString()); }
    // The program folder, with a slash at the end.
    QString ProgramFolder() const { return m_home.path() + QStringLiteral("/prog/"); }
    cBenchInstallation(const cBenchInstallation&) = delete;
    cBenchInstallation& operator=(const cBenchInstallation&) = delete;

private:
    QTemporaryDir m_home;
};
