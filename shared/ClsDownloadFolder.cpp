#include "shared/ClsDownloadFolder.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

QString UpdateDownloadFolder()
{
    QString base;
    for (const char* name : {"TEMP", "TMP"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty() && QFileInfo(value).isDir()) {
            base = value;
            break;
        }
    }
    if (base.isEmpty() && QFileInfo(QDir::tempPath()).isDir())
        base = QFileInfo(QDir::tempPath()).canonicalFilePath();
    if (base.isEmpty())
        base = QDir::currentPath();
    return platform::IncludeTrailingPathDelimiter(base) + QStringLiteral("vexoweblift/");
}

namespace {

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The folder is this user's own (the library makes it so); one of another user in a shared
// temporary folder is left alone.
bool IsOwnFolder(const QFileInfo& folder)
{
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::geteuid();
}

} // namespace

bool HasUpdateDownloads()
{
    const QFileInfo folder(QDir::cleanPath(UpdateDownloadFolder()));
    return IsOwnFolder(folder) && !QDir(folder.filePath()).entryList(kEverything).isEmpty();
}

void RemoveUpdateDownloads()
{
    const QString folder = QDir::cleanPath(UpdateDownloadFolder());
    if (!IsOwnFolder(QFileInfo(folder)))
        return;
    // The library makes no subfolders: one found there is not removed with what it holds.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(kEverything))
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.filePath());
    QDir().rmdir(folder);
}
