/*
 * Locates the installation's data folder, opens the settings file there and answers reads from it.
 * The main constructor runs FindDataDir and turns any failure into a null ini object, which
 * GetIniFile reports as an exception at the first read. The user class is first constructed as the
 * main file, reads the user's short name from it and then swaps in that user's file through
 * SetIni. From then on the inherited readers, IsMultiApp included, work on the user's file.
 */
#include "shared/ClsTXInitFile.h"

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/System.h"

#include <QFileInfo>

namespace {

const QString kRegistryKey = QStringLiteral("\\SOFTWARE\\Vexo Systemhaus AG\\Config\\");
const QString kDefaultDataDir = QStringLiteral("C:\\KALWIN\\TXDAT");

// The existing folder that `path` names without regard to case, or empty.
QString ExistingFolder(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString found = platform::FindExistingPath(path);
    return QFileInfo(found).isDir() ? found : QString();
}

// The value of `name` under the config key: the current user's key when it exists (even when the
// value is missing there), else the machine's.
QString ReadConfigValue(const QString& name)
{
    platform::Registry reg(platform::RegistryHive::CurrentUser);
    if (!reg.OpenKeyReadOnly(kRegistryKey)) {
        reg.SetRootKey(platform::RegistryHive::LocalMachine);
        if (!reg.OpenKeyReadOnly(kRegistryKey))
            return QString();
    }
    return reg.ReadString(name);
}

QString NativeFolder(const QString& windowsPath)
{
    return windowsPath.isEmpty() ? QString() : platform::ToNativePath(windowsPath);
}

// The user short name becomes part of a file name: one with a folder separator could name a file
// outside the data folder and is refused.
bool IsSafeFileNamePart(const QString& name)
{
    // A null character is refused too, since the system's file calls end a path there.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace

QString cMainTXInitFile::FindDirFromLocalIni()
{
    // Without this pointer file the step gives an empty path and the search goes on to the
    // registry.
    const QString pointer = platform::FindExistingPath(platform::ProgramFolder() + QStringLiteral("VEXOLOCAL.INI"));
    if (!QFileInfo(pointer).isFile())
        return QString();
    return NativeFolder(platform::IniFile(pointer).ReadString(QStringLiteral("TXINIT"), QStringLiteral("VEXOPath"), QString()));
}

QString cMainTXInitFile::FindDirFromRegistry()
{
    return NativeFolder(ReadConfigValue(QStringLiteral("Dir")));
}

QString cMainTXInitFile::FindDirFromProgramPath()
{
    // A program in <root>/THERMOX/... takes its data from <root>/TXDAT.
    const QString folder = platform::ProgramFolder();
    // For /opt/kal/Thermox/bin/ the match is at 8, so the folder looked up is /opt/kal/TXDAT.
    const qsizetype at = folder.indexOf(QStringLiteral("/THERMOX"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    return platform::FindExistingPath(folder.left(at) + QStringLiteral("/TXDAT"));
}

QString cMainTXInitFile::FindDirFromWinIni()
{
    cWinIniFile win;
    // The default applies when the entry is missing, so this last step still has a folder to offer
    // on a machine without one.
    return NativeFolder(win.GetIniFile()->ReadString(QStringLiteral("VEXODir"), QStringLiteral("IniDirectory"), kDefaultDataDir));
}

QString cMainTXInitFile::FindDataDir()
{
    // Each result must be an existing folder, so an outdated pointer file or registry value does
    // not end the search. A later step runs only when the earlier ones gave nothing usable.
    for (QString (*step)() : {&FindDirFromLocalIni, &FindDirFromRegistry, &FindDirFromProgramPath}) {
        const QString folder = ExistingFolder(step());
        if (!folder.isEmpty())
            return folder;
    }
    return FindDirFromWinIni();
}

cMainTXInitFile::cMainTXInitFile() : cIniFile(nullptr)
{
    try {
        const QString file = platform::IncludeTrailingPathDelimiter(FindDataDir()) + QStringLiteral("TXINIT.INI");
        ReplaceIni(new platform::IniFile(platform::FindExistingPath(file)));
    } catch (...) {
        ReplaceIni(nullptr);
    }
}

platform::IniFile* cMainTXInitFile::GetIniFile()
{
    // The other readers fetch the file through here, so without one they raise eFileNotFound
    // instead of using a null pointer.
    platform::IniFile* ini = GetIni();
    if (!ini)
        throw eFileNotFound(QStringLiteral("no access to main ini file - check registry, file dll and user settings"));
    return ini;
}

void cMainTXInitFile::SetIni(platform::IniFile* ini)
{
    ReplaceIni(ini);
}

bool cMainTXInitFile::IsMultiApp()
{
    platform::IniFile* ini = GetIniFile();
    // Both switches must be on, and a missing one counts as off.
    return ini->ReadBool(QStringLiteral("Network"), QStringLiteral("Installed"), false)
        && ini->ReadBool(QStringLiteral("Network"), QStringLiteral("MultiApp"), false);
}

QString cMainTXInitFile::GetStationSection()
{
    if (!IsMultiApp())
        return QStringLiteral("Login");
    // The registry value comes first, then the environment variable that the ini file names,
    // WORK_STATION_1 by default. A station "07" gives "Karte07"; with no name found the section
    // stays "Login".
    QString station = ReadConfigValue(QStringLiteral("WorkStation"));
    if (station.isEmpty()) {
        const QString variable = GetIniFile()->ReadString(QStringLiteral("NetWork"), QStringLiteral("EnvirName"),
                                                          QStringLiteral("WORK_STATION_1"));
        if (!variable.isEmpty())
            station = qEnvironmentVariable(variable.toLocal8Bit().constData());
    }
    return station.isEmpty() ? QStringLiteral("Login") : QStringLiteral("Karte") + station;
}

QString cMainTXInitFile::ReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QString station = IsMultiApp() ? GetStationSection() : section;
    platform::IniFile* ini = GetIniFile();
    // The common value serves as the default of the second read, so a station entry wins and a
    // missing one falls back to it. On a single-application installation both reads use the same
    // section and give the same result.
    const QString common = ini->ReadString(section, key, defaultValue);
    return ini->ReadString(station, key, common);
}

cUserTXInitFile::cUserTXInitFile()
{
    try {
        // Raises eFileNotFound when the main file is missing; the handler below then leaves the
        // object without an ini file.
        platform::IniFile* main = GetIniFile();
        QString user = main->ReadString(QStringLiteral("Login"), QStringLiteral("UserKuerz"), QStringLiteral("ZZ"));
        // The station's last user takes precedence, with the name from "Login" as its fallback.
        if (IsMultiApp())
            user = main->ReadString(GetStationSection(), QStringLiteral("LastUser"), user);
        if (!IsSafeFileNamePart(user)) {
            SetIni(nullptr);
            return;
        }
        // The path must be complete before SetIni, which deletes the object that main points to.
        // With the default short name the file is TXINITZZ.INI beside the main file.
        const QString file = platform::ExtractFilePath(main->FileName()) + QStringLiteral("TXINIT") + user
                           + QStringLiteral(".INI");
        SetIni(new platform::IniFile(platform::FindExistingPath(file)));
    } catch (...) {
        SetIni(nullptr);
    }
}
