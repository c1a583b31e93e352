/*
 * Works out which page belongs to the configured help file and hands it to the desktop, with false
 * when no file is set or the page does not exist.
 */
#include "kivo/print/help/ClsHTMLHelp.h"

#include "platform/Paths.h"
#include "platform/System.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

cHTMLHelp::cHTMLHelp() = default;
cHTMLHelp::~cHTMLHelp() = default;

QString cHTMLHelp::MainPage(const QString& helpFile)
{
    QString path = platform::ToNativePath(helpFile);
    if (!path.startsWith(u'/'))
        path = platform::ProgramFolder() + path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // Only a dot behind the last slash starts an extension: /a.b/kivo_d stays whole, while
    // /a.b/kivo_d.chm becomes /a.b/kivo_d.
    if (dot > slash)
        path.truncate(dot);
    return platform::FindExistingPath(path + QStringLiteral("/index.html"));
}

bool cHTMLHelp::ShowHelp(QWidget*)
{
    if (m_helpFile.isEmpty())
        return false;
    const QString page = MainPage(m_helpFile);
    if (!QFileInfo::exists(page))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}
