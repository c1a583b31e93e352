#pragma once
// A fresh installation per test: its own program folder (with the program file KIVO) and its own
// per-user settings folder, so settings written by one test never reach another.

#include "kivo/common/ClsDialogSprache.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ProgramEnvironment.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString root = kivotest::NewFolder(QStringLiteral("inst"));
        m_prog = root + QStringLiteral("/Prog/");
        QDir().mkpath(m_prog);
        platform::OverrideProgramFile(m_prog + QStringLiteral("KIVO"));
        kivotest::SetEnv("XDG_DATA_HOME", root + QStringLiteral("/data"));
        OverrideProgramArguments(QStringList());
        OverrideAdministrator(false);
        cDialogSprache::ReadStored(); // the process-wide language back to the (absent) stored value
    }
    void TearDown() override
    {
        platform::OverrideProgramFile(QString());
        OverrideProgramArguments(std::nullopt);
        OverrideAdministrator(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    // The program folder, with a trailing "/".
    const QString& Prog() const { return m_prog; }
    QString ProgramIni() const { return m_prog + QStringLiteral("KIVO.INI"); }
    QString UserIni() const { return cProgIniFileUAC::BuildPath(false); }
    void WriteProgramIni(const QByteArray& text) const { kivotest::WriteFile(ProgramIni(), text); }
    void WriteUserIni(const QByteArray& text) const { kivotest::WriteFile(UserIni(), text); }

private:
    QString m_prog;
};
