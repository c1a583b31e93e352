#include "shared/ClsProgIniFile.h"

#include "platform/Paths.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QSet>

#include <mutex>

namespace {

// The per-user file holds the scrambled mail and proxy passwords, so only its owner may read it; a
// shared file (program data, program folder) is left as it is.
std::shared_ptr<platform::IniFile> SettingsFile(const QString& path)
{
    std::shared_ptr<platform::IniFile> ini = platform::IniFile::Shared(path);
    const auto local = platform::KnownFolderPath(platform::KnownFolder::LocalAppData);
    if (local && path.startsWith(*local + QStringLiteral("/VEXO/")) && !ini->OwnerOnly())
        ini->SetOwnerOnly(true);
    return ini;
}

// The settings folder is made once per process; it is looked for again only when making it failed.
bool MakeFolder(const QString& folder)
{
    static std::mutex mutex;
    static QSet<QString> made;
    std::lock_guard lock(mutex);
    if (made.contains(folder))
        return true;
    if (!QDir().mkpath(folder))
        return false;
    made.insert(folder);
    return true;
}

} // namespace

cIniFile::cIniFile(platform::IniFile* ini) : m_ini(ini) {}

cIniFile::cIniFile(std::shared_ptr<platform::IniFile> ini) : m_ini(std::move(ini)) {}

cIniFile::~cIniFile() = default;

platform::IniFile* cIniFile::GetIniFile()
{
    return GetIni();
}

platform::IniFile* cIniFile::GetIni()
{
    return m_ini.get();
}

void cIniFile::ReplaceIni(platform::IniFile* ini)
{
    if (ini != m_ini.get())
        m_ini.reset(ini);
}

cProgIniFileUAC::cProgIniFileUAC(bool commonAppData) : cIniFile(SettingsFile(BuildPath(commonAppData))) {}

cProgIniFileUAC::cProgIniFileUAC(bool commonAppData, const QString& programFile)
    : cIniFile(SettingsFile(BuildPath(commonAppData, programFile)))
{
}

QString cProgIniFileUAC::BuildPath(bool commonAppData)
{
    // For a library this is still the loading program's file: the settings belong to the program.
    return BuildPath(commonAppData, platform::ProgramFile());
}

QString cProgIniFileUAC::BuildPath(bool commonAppData, const QString& programFile)
{
    const QString fileName = platform::ExtractFileName(programFile);
    const QString baseName = fileName.section(u'.', 0, 0);

    QString folder;
    const auto known = platform::KnownFolderPath(commonAppData ? platform::KnownFolder::ProgramData
                                                               : platform::KnownFolder::LocalAppData);
    if (known) {
        folder = *known + QStringLiteral("/VEXO/") + baseName + u'/';
        if (!MakeFolder(folder))
            folder.clear();
    }
    if (folder.isEmpty())
        folder = platform::ExtractFilePath(programFile);

    const QString path = folder + platform::ChangeFileExt(fileName, QStringLiteral(".INI"));

    if (commonAppData) {
        const bool writable = QFileInfo::exists(path) ? IsWritable(path) : IsWritable(folder);
        if (!writable)
            return BuildPath(false, programFile);
    }
    return path;
}

bool cProgIniFileUAC::IsWritable(const QString& path)
{
    return platform::IsWritable(path);
}

cWinIniFile::cWinIniFile()
    : cIniFile(
        platform::IniFile::Shared(platform::KnownFolderPath(platform::KnownFolder::Windows).value_or(platform::ProgramFolder())
                                  + QStringLiteral("/win.ini")))
{
}
