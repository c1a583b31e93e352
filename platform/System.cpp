/*
 * Finds folders from the environment and binaries from the running process, and tests the rights
 * of the effective user. Folder variables are read again at each call, so a change shows at once,
 * whereas the real program file is kept after its first lookup. An override goes before that kept
 * path.
 */
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QString& ProgramFileOverride()
{
    static QString path;
    return path;
}

std::optional<QString> FromEnv(const char* name, const QString& fallback)
{
    // Three cases: a filled variable gives its cleaned path, an empty one gives nothing even if
    // there is a fallback, and an unset one gives the fallback. Cleaning drops a trailing "/", so
    // callers can append "/VEXO".
    if (const char* v = std::getenv(name)) {
        if (*v == '\0')
            return std::nullopt;
        return QDir::cleanPath(QFile::decodeName(v));
    }
    if (fallback.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(fallback);
}

QString Home()
{
    const char* h = std::getenv("HOME");
    return h && *h ? QFile::decodeName(h) : QString();
}

} // namespace

std::optional<QString> KnownFolderPath(KnownFolder folder)
{
    switch (folder) {
    case KnownFolder::LocalAppData:
        // Without a home the fallback stays empty and yields no folder, where appending would give
        // "/.local/share" at the file system root.
        return FromEnv("XDG_DATA_HOME", Home().isEmpty() ? QString() : Home() + QStringLiteral("/.local/share"));
    case KnownFolder::ProgramData: return FromEnv("KIVO_PROGRAMDATA", QStringLiteral("/var/lib"));
    case KnownFolder::Windows: {
        auto config = FromEnv("XDG_CONFIG_HOME", Home().isEmpty() ? QString() : Home() + QStringLiteral("/.config"));
        if (!config)
            return std::nullopt;
        return *config + QStringLiteral("/VEXO");
    }
    }
    return std::nullopt;
}

QString ProgramFile()
{
    // Tested at each call, ahead of the kept path, so an override also works after the first
    // lookup and can be lifted again.
    if (!ProgramFileOverride().isEmpty())
        return ProgramFileOverride();
    // Resolved at the first call: the program folder is looked up dozens of times at every start,
    // ten system calls each, and a program file an update has replaced still gives the path the
    // program was started from.
    static const QString file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return file;
}

QString ProgramFolder()
{
    QString file = ProgramFile();
    return file.left(file.lastIndexOf(u'/') + 1);
}

void OverrideProgramFile(const QString& path)
{
    ProgramFileOverride() = path;
}

QString ModuleFile(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) != 0 && info.dli_fname && *info.dli_fname) {
        const QString name = QFile::decodeName(info.dli_fname);
        const QString canonical = QFileInfo(name).canonicalFilePath();
        // The canonical path is empty when the file no longer exists; the name the loader recorded
        // is then the best answer.
        return canonical.isEmpty() ? name : canonical;
    }
    return ProgramFile();
}

bool IsWritable(const QString& path)
{
    if (path.isEmpty())
        return false;
    // AT_EACCESS tests the effective user, where plain access() would test the real one. A missing
    // path gives false.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool IsAdministrator()
{
    return ::geteuid() == 0;
}

} // namespace platform
