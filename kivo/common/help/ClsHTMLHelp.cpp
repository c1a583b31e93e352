/*
 * Opens the help in the desktop's browser, from a local folder or from a web address, and turns F1
 * into a request for the focused widget's context. The F1 filter calls ApplicationHelp, which
 * leads to ShowHelpContext; that takes the web branch when the mode is 3 and an address is set,
 * and ShowLocal otherwise. Both look the context up in m_pages, filled on first need by
 * LoadLocalMaps or LoadWebMaps under the one flag m_mapsLoaded. setHelpFile clears these maps and
 * the web address, so an address has to be set after it.
 */
#include "kivo/common/help/ClsHTMLHelp.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/help/HelpMaps.h"
#include "platform/Paths.h"
#include "platform/System.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QVariant>

// The application's help event: an F1 that no shortcut took reaches the focus widget as a key.
class cHTMLHelp::cHook : public QObject {
public:
    cHook(cHTMLHelp& help, ContextOf contextOf) : m_help(help), m_contextOf(std::move(contextOf))
    {
        // Installed on the application object, the filter sees the events of its widgets before
        // they do; Qt drops it when the hook is destroyed.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt delivers a key press to the window object before the widget, and this filter sees
        // both; the widget test makes it count once.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held F1 repeats, and each repeat would open the page again.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
            return false;
        // Needed only as the output argument. Without a context (0), ApplicationHelp falls through
        // to its command number, so F1 then asks for context 1.
        bool callHelp = true;
        m_help.ApplicationHelp(1, m_contextOf ? m_contextOf(watched) : HelpContextOf(watched), callHelp);
        return true; // taken: the key goes no further up the parents
    }

private:
    cHTMLHelp& m_help;
    ContextOf m_contextOf;
};

cHTMLHelp::cHTMLHelp() = default;
cHTMLHelp::~cHTMLHelp() = default;

void cHTMLHelp::HookApplicationHelp(ContextOf contextOf)
{
    // A second call keeps the first hook and its function; a call before the application object
    // exists does nothing and can be repeated later.
    if (!m_hook && QCoreApplication::instance())
        m_hook = std::make_unique<cHook>(*this, std::move(contextOf));
}

int cHTMLHelp::HelpContextOf(const QObject* widget)
{
    for (const QObject* o = widget; o; o = o->parent()) {
        // A missing property converts to 0, so the search goes on to the parent.
        const int context = o->property(HelpContextProperty).toInt();
        if (context > 0)
            return context;
    }
    return 0;
}

void cHTMLHelp::setHelpFile(const QString& fileName)
{
    m_helpFile = fileName;
    m_webAddress.clear();
    m_numbers.clear();
    m_pages.clear();
    m_mapsLoaded = false;
}

QString cHTMLHelp::HelpFolder(const QString& helpFile)
{
    QString path = platform::ToNativePath(helpFile);
    if (!path.startsWith(u'/'))
        path = platform::ProgramFolder() + path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // Only a dot after the last slash begins an extension: "/a.b/help" stays whole,
    // "/a.b/help.chm" becomes "/a.b/help".
    if (dot > slash)
        path.truncate(dot);
    return platform::FindExistingPath(path);
}

QString cHTMLHelp::MainPage(const QString& helpFile)
{
    return platform::FindExistingPath(HelpFolder(helpFile) + QStringLiteral("/index.html"));
}

// ---- the help folder --------------------------------------------------------------------------

void cHTMLHelp::LoadLocalMaps()
{
    if (m_mapsLoaded)
        return;
    m_mapsLoaded = true;
    const QString folder = HelpFolder(m_helpFile);
    // A map that cannot be opened counts as empty, and at most 1 MiB (1 << 20 bytes) is read of
    // one.
    auto lines = [&folder](const char* name) {
        QFile file(platform::FindExistingPath(folder + u'/' + QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? helpmaps::SplitLines(file.read(1 << 20)) : QStringList();
    };
    // The context lines come first, since the alias reader is handed the numbers they yield.
    helpmaps::ReadContextLines(lines("context.h"), m_numbers);
    helpmaps::ReadAliasLines(lines("alias.h"), m_numbers, m_pages);
}

bool cHTMLHelp::ShowLocal(quint16 context, bool withContext)
{
    if (m_helpFile.isEmpty())
        return false;
    QString page = MainPage(m_helpFile);
    if (withContext) {
        LoadLocalMaps();
        const auto it = m_pages.find(context);
        if (it != m_pages.end()) {
            // A page name from the map stays inside the help folder.
            const QString candidate =
                platform::FindExistingPath(HelpFolder(m_helpFile) + u'/' + platform::ToNativePath(it->second));
            // ".." anywhere in the name, even in "a..b.html", or a page that is no file leaves the
            // main page in place.
            if (!it->second.contains(QStringLiteral("..")) && QFileInfo(candidate).isFile())
                page = candidate;
        }
    }
    if (!QFileInfo::exists(page))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

// ---- showing ----------------------------------------------------------------------------------

bool cHTMLHelp::ShowHelp(QWidget*)
{
    if (m_mode == 3 && !m_webAddress.isEmpty()) {
        LoadWebMaps();
        QDesktopServices::openUrl(QUrl(BuildWebURL(m_webPage, nullptr)));
        return true;
    }
    return ShowLocal(0, false);
}

bool cHTMLHelp::ShowHelpContext(QWidget*, quint16 context)
{
    if (m_mode == 3 && !m_webAddress.isEmpty()) {
        LoadWebMaps();
        QMap<QString, QString> parameters;
        const auto it = m_pages.find(context);
        // A context without a page adds no "p", so the address opens with m_webPage alone.
        if (it != m_pages.end())
            parameters.insert(QStringLiteral("p"), it->second);
        QDesktopServices::openUrl(QUrl(BuildWebURL(m_webPage, &parameters)));
        return true;
    }
    return ShowLocal(context, true);
}

bool cHTMLHelp::ApplicationHelp(quint16 command, int data, bool& callHelp)
{
    callHelp = false;
    if (command == 1 && data > 0)
        return ShowHelpContext(nullptr, quint16(data));
    return ShowHelpContext(nullptr, command);
}

// ---- the web help -----------------------------------------------------------------------------

QString cHTMLHelp::GetWebFolder() const
{
    const qsizetype slash = m_webAddress.lastIndexOf(u'/');
    return slash < 0 ? m_webAddress : m_webAddress.left(slash + 1);
}

void cHTMLHelp::LoadWebMaps()
{
    if (m_mapsLoaded)
        return;
    // When the first fetch fails, the second is skipped, which spares the user another wait and
    // another message.
    if (ReadContextMap())
        ReadAliasMap();
    // Tried once per help file, whatever the outcome.
    m_mapsLoaded = true;
}

bool cHTMLHelp::ReadContextMap()
{
    QStringList lines;
    const bool fetched = FetchLines(GetWebFolder() + QStringLiteral("context.h"), lines);
    // A failed fetch leaves `lines` empty, so the reader then gets nothing to add.
    helpmaps::ReadContextLines(lines, m_numbers);
    return fetched;
}

bool cHTMLHelp::ReadAliasMap()
{
    QStringList lines;
    const bool fetched = FetchLines(GetWebFolder() + QStringLiteral("alias.h"), lines);
    helpmaps::ReadAliasLines(lines, m_numbers, m_pages);
    return fetched;
}

QString cHTMLHelp::BuildWebURL(const QString& page, const QMap<QString, QString>* callParameters) const
{
    QString result = m_webAddress;
    if (!page.isEmpty()) {
        // The page name becomes part of the path; characters that would start a query or a
        // fragment of its own are encoded.
        const QString encodedPage = QString::fromLatin1(QUrl::toPercentEncoding(page, "/"));
        // The + 1 turns "not found" into 0. For "a/b.php?x=1" question is 8 and slash 2, so the
        // text after the last slash before the query is replaced: page "main.php" gives
        // "a/main.php?x=1".
        const qsizetype question = m_webAddress.indexOf(u'?') + 1;
        const qsizetype slash = m_webAddress.indexOf(u'/') + 1;
        if (question > slash) {
            const qsizetype lastSlash = m_webAddress.left(question - 1).lastIndexOf(u'/');
            result = (lastSlash >= 0 ? m_webAddress.left(lastSlash + 1) : QString()) + encodedPage
                   + m_webAddress.mid(question - 1);
        } else {
            // Without a query the page is simply appended: "a/b/" becomes "a/b/main.php".
            result = m_webAddress + encodedPage;
        }
    }
    // A dangling separator goes, as AppendQueryParams writes its own: "a?x=1&" would otherwise
    // continue with "&&".
    if (!result.isEmpty() && (result.endsWith(u'?') || result.endsWith(u'&')))
        result.chop(1);
    AppendQueryParams(result, &m_extraParameters);
    AppendQueryParams(result, callParameters);
    return result;
}

void cHTMLHelp::AppendQueryParams(QString& address, const QMap<QString, QString>* parameters)
{
    if (!parameters || parameters->isEmpty())
        return;
    // Looked up in the address as it stands, so a second call continues with "&" the query that
    // the first one began.
    QChar separator = address.contains(u'?') ? u'&' : u'?';
    for (auto it = parameters->cbegin(); it != parameters->cend(); ++it) {
        address += separator + QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + u'='
                 + QString::fromLatin1(QUrl::toPercentEncoding(it.value()));
        separator = u'&';
    }
}
