#include "ClsProgIniFile.h"

#include "Paths.h"
#include "System.h"

#include <QDir>
#include <QFileInfo>

cIniFile::cIniFile(platform::IniFile* ini) : m_ini(ini) {}

cIniFile::~cIniFile() = default;

platform::IniFile* cIniFile::GetIniFile()
{
    return GetIni();
}

platform::IniFile* cIniFile::GetIni()
{
    return m_ini.get();
}

cProgIniFileUAC::cProgIniFileUAC(bool commonAppData) : cIniFile(new platform::IniFile(BuildPath(commonAppData))) {}

QString cProgIniFileUAC::BuildPath(bool commonAppData)
{
    // For a library this is still the loading program's file: the settings belong to the program.
    const QString programFile = platform::ProgramFile();
    const QString fileName = platform::ExtractFileName(programFile);
    const QString baseName = fileName.section(u'.', 0, 0);

    QString folder;
    const auto known = platform::KnownFolderPath(commonAppData ? platform::KnownFolder::ProgramData
                                                               : platform::KnownFolder::LocalAppData);
    if (known) {
        folder = *known + QStringLiteral("/VEXO/") + baseName + u'/';
        if (!QDir().mkpath(folder))
            folder.clear();
    }
    if (folder.isEmpty())
        folder = platform::ExtractFilePath(programFile);

    const QString path = folder + platform::ChangeFileExt(fileName, QStringLiteral(".INI"));

    if (commonAppData) {
        const bool writable = QFileInfo::exists(path) ? IsWritable(path) : IsWritable(folder);
        if (!writable)
            return BuildPath(false);
    }
    return path;
}

bool cProgIniFileUAC::IsWritable(const QString& path)
{
    return platform::IsWritable(path);
}

cWinIniFile::cWinIniFile()
    : cIniFile(new platform::IniFile(platform::KnownFolderPath(platform::KnownFolder::Windows).value_or(platform::ProgramFolder())
                                     + QStringLiteral("/win.ini")))
{
}
