#pragma once
// The program's help. On this platform a compiled help file "kivo_d.chm" is the HTML folder
// "kivo_d" (the name without extension) beside the program, opened in the desktop's browser: its
// main page "index.html", and a page per help context, found through the folder's "context.h" and
// "alias.h" (see HelpMaps.h). Mode 3 opens the web help instead: the web help address in the
// browser, with the page of a context as the query parameter "p", both maps fetched from the web
// help folder over HTTP or HTTPS (certificate and host checked, no redirections). Without a web
// help address mode 3 shows the help folder.
//
// Everything runs on the window thread; a web fetch blocks until it ends. The window arguments
// only say which window asks: the browser is the desktop's and no window of ours owns it.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QObject;
class QWidget;

class cHTMLHelp {
public:
    cHTMLHelp();
    virtual ~cHTMLHelp();

    void setMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }
    // Also forgets the web help address and both maps, which the next request reads again.
    void setHelpFile(const QString& fileName);
    const QString& HelpFile() const { return m_helpFile; }
    void setWebHelpAddress(const QString& address) { m_webAddress = address; }
    const QString& WebHelpAddress() const { return m_webAddress; }

    // Opens the help's main page; false when it could not be shown.
    bool ShowHelp(QWidget* window);
    // Opens the page of a help context (the main page when the context has none); false when
    // nothing could be shown.
    bool ShowHelpContext(QWidget* window, quint16 context);
    // The application's help request: command 1 (a context) with data above 0 shows that context,
    // any other command shows the context of the command's number. `callHelp` is cleared: nothing
    // else handles the request.
    bool ApplicationHelp(quint16 command, int data, bool& callHelp);
    // Makes ApplicationHelp the application's help event: F1 in a window that has no F1 of its
    // own asks for the context `contextOf` answers for the widget with the keyboard focus. Once
    // per object; the hook goes with the object.
    using ContextOf = std::function<int(QObject* focus)>;
    void HookApplicationHelp(ContextOf contextOf);

    // The help context of a widget: the "HelpContext" property of the widget or of its nearest
    // parent (a dialog's parent is its owner) that has one above 0; 0 when none has.
    static int HelpContextOf(const QObject* widget);
    static constexpr const char* HelpContextProperty = "HelpContext";

    // The main page of the help folder of `helpFile`: <folder>/index.html.
    static QString MainPage(const QString& helpFile);

    // The web help address with `page` in place of its file name, its query kept, then the extra
    // and the call parameters (keys and values percent-encoded).
    QString BuildWebURL(const QString& page, const QMap<QString, QString>* callParameters) const;
    // The web help address up to and with its last "/".
    QString GetWebFolder() const;

    const std::map<QString, int>& ContextNumbers() const { return m_numbers; }
    const std::map<int, QString>& ContextPages() const { return m_pages; }

private:
    static QString HelpFolder(const QString& helpFile);
    bool ShowLocal(quint16 context, bool withContext);
    void LoadLocalMaps();
    void LoadWebMaps();
    bool ReadContextMap();
    bool ReadAliasMap();
    // Fetches an address into lines; shows a plain message and answers false on failure.
    bool FetchLines(const QString& address, QStringList& lines);
    static void AppendQueryParams(QString& address, const QMap<QString, QString>* parameters);

    class cHook;
    std::unique_ptr<cHook> m_hook;
    bool m_mapsLoaded = false;
    int m_mode = 0;
    QString m_helpFile;
    QString m_webAddress;
    QString m_webPage = QStringLiteral("main.php");
    std::map<QString, int> m_numbers;
    std::map<int, QString> m_pages;
    QMap<QString, QString> m_extraParameters;
};
