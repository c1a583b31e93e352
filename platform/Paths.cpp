/*
 * Turns Windows path texts into paths below one root folder and finds files whose case differs
 * from the text. ToNativePath comes first, since the functions after it split at "/" only.
 * FindExistingPath then looks at the disk, while the helpers at the end work on the text alone.
 */
#include "platform/Paths.h"

#include "platform/System.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString VexoRoot()
{
    // When no data folder can be obtained, as with an empty XDG_DATA_HOME, the tree lies directly
    // in the home folder.
    return KnownFolderPath(KnownFolder::LocalAppData).value_or(QDir::homePath()) + QStringLiteral("/VEXO");
}

} // namespace

QString ToNativePath(const QString& windowsPath)
{
    QString p = windowsPath;
    if (p.startsWith(u"\\\\")) {
        QString rest = p.mid(2);
        rest.replace(u'\\', u'/');
        return VexoRoot() + QStringLiteral("/unc/") + rest;
    }
    // The ASCII limit is needed because isLetter also accepts letters beyond A to Z.
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 128) {
        const QString drive = QStringLiteral("drive_") + p[0].toLower();
        QString rest = p.mid(2);
        rest.replace(u'\\', u'/');
        // "C:" and "C:a.txt" lack the separator; with it they become drive_c/ and drive_c/a.txt,
        // so a drive-relative path counts from the drive's root.
        if (!rest.startsWith(u'/'))
            rest.prepend(u'/');
        return VexoRoot() + u'/' + drive + (rest == u"/" ? QStringLiteral("/") : rest);
    }
    p.replace(u'\\', u'/');
    return p;
}

QString FindExistingPath(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    // Lookups go through current, which starts at "." for a relative path; built leaves that out,
    // so "DATA/A.TXT" can give "data/a.txt".
    QString built = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString exact = QDir(current).filePath(part);
        QString next;
        // An exact name wins over one that differs in case. The choice is final: later elements
        // are sought only below it.
        if (QFileInfo::exists(exact)) {
            next = part;
        } else {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    next = e;
                    break;
                }
            }
            if (next.isEmpty())
                return path;
        }
        current = QDir(current).filePath(next);
        built = built.isEmpty() || built.endsWith(u'/') ? built + next : built + u'/' + next;
    }
    return built;
}

QString ExtractFileName(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString ExtractFilePath(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last "/" belongs to a folder: "/a.b/c" with ".ini" gives "/a.b/c.ini".
    if (dot > slash)
        return path.left(dot) + extension;
    return path + extension;
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace platform
