#include "shared/ClsProgIniFile.h"

#include "platform/Paths.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The per-user file holds the scrambled mail and proxy passwords, so only its owner may read it.
// It is created here, empty, when it does not exist yet, so that it never exists with wider
// rights; writes replace it keeping the rights. A shared file (program data, program folder) is
// left as it is.
QString MakePrivate(const QString& path)
{
    const auto local = platform::KnownFolderPath(platform::KnownFolder::LocalAppData);
    if (!local || !path.startsWith(*local + QStringLiteral("/VEXO/")))
        return path;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return path;
    }
    struct stat st {};
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 0700);
    return path;
}

} // namespace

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

void cIniFile::ReplaceIni(platform::IniFile* ini)
{
    if (ini != m_ini.get())
        m_ini.reset(ini);
}

cProgIniFileUAC::cProgIniFileUAC(bool commonAppData) : cIniFile(new platform::IniFile(MakePrivate(BuildPath(commonAppData)))) {}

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
