#pragma once
// The folder into which the update library downloads a program update, and from which the updater
// installs it: "<temporary folder>/vexoweblift/", the first of TEMP, TMP, the system's temporary
// folder and the current folder that exists. Shared by the update library, the updater and the main
// program, which has the updater remove what a killed update left there. Defined here, so that every
// build of these sources (the fuzz builds list theirs one by one) has it without a source of its own.

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

inline QString UpdateDownloadFolder()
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

namespace download_folder_detail {

inline constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The folder is this user's own (the library makes it so); one of another user in a shared
// temporary folder is left alone.
inline bool IsOwnFolder(const QFileInfo& folder)
{
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::geteuid();
}

} // namespace download_folder_detail

// True when the download folder holds anything.
inline bool HasUpdateDownloads()
{
    using namespace download_folder_detail;
    const QFileInfo folder(QDir::cleanPath(UpdateDownloadFolder()));
    return IsOwnFolder(folder) && !QDir(folder.filePath()).entryList(kEverything).isEmpty();
}

// Removes what the download folder holds (never following a link) and then the folder itself.
inline void RemoveUpdateDownloads()
{
    using namespace download_folder_detail;
    const QString folder = QDir::cleanPath(UpdateDownloadFolder());
    if (!IsOwnFolder(QFileInfo(folder)))
        return;
    // The library makes no subfolders: one found there is not removed with what it holds.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(kEverything))
        if (entry.isSymLink() || !entry.isDir())
            QFile::remove(entry.filePath());
    QDir().rmdir(folder);
}
