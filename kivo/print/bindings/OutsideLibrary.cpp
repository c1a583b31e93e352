/*
 * Finds a library's file in the program folder, reads its access text from the program settings
 * and starts xdg-open for documents. The beep is one process-wide slot: SetOutsideLibraryBeep
 * fills it, and OutsideLibraryPath sounds it when the first name has no file. Nothing is loaded
 * here.
 */
#include "kivo/print/bindings/OutsideLibrary.h"

#include "kivo/common/ClsProgramIniFile.h"
#include "platform/Ansi.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdio>

namespace {

std::function<void()>& BeepHandler()
{
    static std::function<void()> beep;
    return beep;
}

void Beep()
{
    if (BeepHandler())
        BeepHandler()();
    else
        std::fputc('\a', stderr);
}

} // namespace

QString OutsideLibraryPath(const QString& windowsName, const QString& fallbackName)
{
    const QString path = platform::ProgramLibraryPath(windowsName);
    if (QFileInfo::exists(path))
        return path;
    Beep();
    // Returned without a second check, so the path may name no file; the caller finds out when it
    // loads it.
    return platform::ProgramLibraryPath(fallbackName);
}

QByteArray OutsideLibraryAccess(const QString& key)
{
    cProgIniFile settings;
    return platform::ToAnsi(settings.GetIniFile()->ReadString(QStringLiteral("libraries"), key, QString()));
}

void SetOutsideLibraryBeep(std::function<void()> beep)
{
    BeepHandler() = std::move(beep);
}

bool OpenWithDesktop(const QString& pathOrAddress)
{
    if (pathOrAddress.isEmpty() || pathOrAddress.startsWith(u'-'))
        return false;
    // An address keeps its form; a Windows path text becomes the path of this file system.
    const QUrl url(pathOrAddress);
    const bool isAddress = url.isValid() && url.scheme().size() > 1;
    const QString target = isAddress ? pathOrAddress : platform::ToNativePath(pathOrAddress);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}
