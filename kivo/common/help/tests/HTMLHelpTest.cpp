/*
 * Drives cHTMLHelp and compares the addresses it hands to the desktop with the expected ones. The
 * fixture takes over the file, http and https schemes, so a test opens no viewer and reads the
 * recorded addresses instead. Folder tests write a small program folder and make it the program's
 * place; web tests start a local server and put the map files under its root. Where a web address
 * is used together with a help file, the address has to be set second, because setHelpFile empties
 * it.
 */
#include "kivo/common/help/ClsHTMLHelp.h"

#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class HelpUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by QDesktopServices through its name, so it must stay a slot with a single QUrl
    // parameter and keep the name given to setUrlHandler. Addresses are kept in the order of the
    // calls.
    void Open(const QUrl& url) { urls << url; }
};

// The help contexts of the program's windows.
const quint16 kContexts[] = {2, 3, 10, 13, 14, 15, 21, 31, 37, 47, 52, 67, 76, 88, 347, 623, 635, 640, 1000};

class HTMLHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on QDesktopServices::openUrl calls desktop.Open for these schemes instead of
        // starting a program.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(scheme, &desktop, "Open");
    }
    void TearDown() override
    {
        // The handlers refer to the member `desktop`, which is destroyed with the fixture, so they
        // have to be gone before that.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
        platform::OverrideProgramFile(QString());
    }

    HelpUrlRecorder desktop;
    // Not passed to cHTMLHelp anywhere; the tests only read the messages collected in `shown`.
    RecordingDisplay display;
};

// The shipped help: each window's context opens a page of its own in every language.
TEST_F(HTMLHelp, EveryContextOpensAnExistingPageInEachLanguage)
{
    platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
    for (const char* file : {"kivo_d.chm", "kivo_f.chm", "kivo_i.chm"}) {
        // Both modes must lead to the same local pages.
        for (int mode : {0, 2}) {
            cHTMLHelp help;
            help.setMode(mode);
            help.setHelpFile(QString::fromLatin1(file));
            desktop.urls.clear();
            ASSERT_TRUE(help.ShowHelp(nullptr)) << file;
            // Cutting the four characters of ".chm" gives the folder: "kivo_d.chm" becomes
            // "kivo_d".
            const QString folder = QStringLiteral(KIVO_DIST_DIR "/") + QString::fromLatin1(file).chopped(4);
            // An assertion, not an expectation: the next line reads urls[0], which must exist.
            ASSERT_EQ(desktop.urls.size(), 1);
            EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));
            QSet<QString> pages;
            for (quint16 context : kContexts) {
                desktop.urls.clear();
                EXPECT_TRUE(help.ShowHelpContext(nullptr, context)) << file << " " << context;
                ASSERT_EQ(desktop.urls.size(), 1);
                const QString page = desktop.urls[0].toLocalFile();
                EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
                // ShowHelpContext also returns true when it falls back to the main page, so the
                // result alone doesn't prove that the context was mapped.
                EXPECT_NE(page, folder + QStringLiteral("/index.html")) << context;
                pages.insert(page);
            }
            // Two contexts with the same page would leave the set smaller than the 19 entries of
            // kContexts.
            EXPECT_EQ(pages.size(), qsizetype(std::size(kContexts))) << "a page per window";
        }
    }
}

// Covers the three ways a context can fail to give a page, all of which end at index.html with a
// true result, and the two cases without a usable folder, which return false and open nothing.
TEST_F(HTMLHelp, UnknownContextOpensTheMainPageAndNoFolderNothing)
{
    const QString prog = kivotest::NewFolder(QStringLiteral("prog"));
    platform::OverrideProgramFile(prog + QStringLiteral("/KIVO"));
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/index.html"), "<html></html>");
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/context.h"), "#define IDH_A\t5\n#define IDH_B\t6\n");
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/alias.h"), "IDH_A=a.html\nIDH_B=../outside.html\n");
    // This file really exists, so context 6 falls back because its page lies outside the help
    // folder and not because the page is missing. Context 5 covers the missing page, and 7 has no
    // line in context.h.
    kivotest::WriteFile(prog + QStringLiteral("/outside.html"), "<html></html>");
    cHTMLHelp help;
    help.setMode(2);
    // The name in capitals must still find the folder "kivo_d", also on a file system that tells
    // case apart.
    help.setHelpFile(QStringLiteral("KIVO_D.CHM"));
    // A page the map names but the folder lacks, or one outside the folder, gives the main page.
    for (quint16 context : {quint16(5), quint16(6), quint16(7)}) {
        desktop.urls.clear();
        EXPECT_TRUE(help.ShowHelpContext(nullptr, context));
        EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(prog + QStringLiteral("/kivo_d/index.html"))});
    }
    help.setHelpFile(QStringLiteral("kivo_x.chm"));
    // Cleared once for all the calls that follow; the check at the end therefore covers the
    // unknown folder and the empty file name together.
    desktop.urls.clear();
    EXPECT_FALSE(help.ShowHelp(nullptr));
    EXPECT_FALSE(help.ShowHelpContext(nullptr, 5));
    help.setHelpFile(QString());
    EXPECT_FALSE(help.ShowHelp(nullptr));
    EXPECT_TRUE(desktop.urls.isEmpty());
}

// Shows how ApplicationHelp picks the context: the data when it isn't zero, otherwise the command
// itself. Thus command 1 with data 40 opens forty.html, while command 1 with data 0 opens the page
// of context 1.
TEST_F(HTMLHelp, ApplicationHelpShowsTheContextOfTheRequest)
{
    const QString prog = kivotest::NewFolder(QStringLiteral("prog"));
    platform::OverrideProgramFile(prog + QStringLiteral("/KIVO"));
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/index.html"), "<html></html>");
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/one.html"), "<html></html>");
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/forty.html"), "<html></html>");
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/context.h"), "#define IDH_ONE\t1\n#define IDH_FORTY\t40\n");
    kivotest::WriteFile(prog + QStringLiteral("/kivo_d/alias.h"), "IDH_ONE=one.html\nIDH_FORTY=forty.html\n");
    cHTMLHelp help;
    help.setHelpFile(QStringLiteral("kivo_d.chm"));
    const struct {
        quint16 command;
        int data;
        const char* page;
    } cases[] = {{1, 40, "forty.html"}, {1, 0, "one.html"}, {40, 0, "forty.html"}, {1, 65536 + 40, "forty.html"}};
    for (const auto& c : cases) {
        desktop.urls.clear();
        // Starts as true so that the check below proves the call has set it to false.
        bool callHelp = true;
        EXPECT_TRUE(help.ApplicationHelp(c.command, c.data, callHelp));
        EXPECT_FALSE(callHelp);
        EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(prog + QStringLiteral("/kivo_d/") + c.page)})
            << c.command << " " << c.data;
    }
}

// A web server on 127.0.0.1 (Python's http.server) serving a folder for one test.
// With `tls` it speaks HTTPS with a certificate of its own, which no authority signed.
class WebFolder {
public:
    // Returns once the server has reported its port or the wait has ended. On failure Port() stays
    // 0, which is why each test asserts a port above 0 before it builds addresses.
    explicit WebFolder(bool tls = false) : m_root(kivotest::NewFolder(QStringLiteral("web"))), m_tls(tls)
    {
        if (tls) {
            // The key and certificate lie in a folder of their own, outside the root that is
            // served.
            const QString keys = kivotest::NewFolder(QStringLiteral("tls"));
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                           "subjectAltName=IP:127.0.0.1", "-keyout", keys + "/key.pem", "-out", keys + "/cert.pem"});
            // The server needs both files at its start, so the key generation has to finish first.
            openssl.waitForFinished(60000);
            m_server.start(QStringLiteral("python3"),
                           {QStringLiteral("-u"), QStringLiteral(KIVO_SOURCE_DIR "/kivo/common/help/tests/https_server.py"),
                            m_root, keys + "/cert.pem", keys + "/key.pem"});
        } else {
            // Port 0 lets the system choose a free port, so tests running side by side don't
            // collide; the number is then read from the server's output. "-u" turns off Python's
            // buffering, without which that line could stay in the pipe.
            m_server.start(QStringLiteral("python3"),
                           {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                            QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), m_root, QStringLiteral("0")});
        }
        // One limit of ten seconds for the whole loop: each wait gets only the time that remains.
        QDeadlineTimer deadline(10000);
        const QRegularExpression port(QStringLiteral("port (\\d+)"));
        QByteArray seen;
        while (m_port == 0 && !deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime()))) {
            // The line can arrive in pieces, so the pattern is tried on everything received so
            // far.
            seen += m_server.readAllStandardOutput();
            const auto match = port.match(QString::fromLatin1(seen));
            if (match.hasMatch())
                m_port = match.captured(1).toInt();
        }
    }
    ~WebFolder()
    {
        // The server runs until it is stopped. Waiting after the kill lets the process end before
        // m_server is destroyed.
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    QString Address(const QString& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path);
    }
    // Files may be written or replaced while the server runs; the web tests do so after the
    // constructor has returned.
    void Write(const QString& path, const QByteArray& content) const { kivotest::WriteFile(m_root + u'/' + path, content); }
    int Port() const { return m_port; }

private:
    QString m_root;
    bool m_tls;
    QProcess m_server;
    int m_port = 0;
};

// Follows a context through both maps to the "p" parameter of the web address, first with a page
// and query in the address, then with a bare folder. The contexts go in as 21, 99 and 22, where 99
// has no number in context.h and so opens the address without a parameter.
TEST_F(HTMLHelp, WebHelpMapsContextsToPageParameters)
{
    WebFolder web;
    ASSERT_GT(web.Port(), 0);
    web.Write(QStringLiteral("help/context.h"), "#define IDH_PRINT\t21\r\n#define IDH_ODD\t22\r\n");
    // The second page holds a blank, "&" and "=". Only the first "=" of the line divides name and
    // page, so the page is "a b&c=d".
    web.Write(QStringLiteral("help/alias.h"), "IDH_PRINT=drucken\r\nIDH_ODD=a b&c=d\r\n");
    cHTMLHelp help;
    help.setMode(3);
    help.setHelpFile(QStringLiteral("kivo_d.chm"));

    // An address with a page and a query: the page is replaced, the query kept.
    help.setWebHelpAddress(web.Address(QStringLiteral("help/index.php?lang=de")));
    EXPECT_TRUE(help.ShowHelp(nullptr));
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 21));
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 99));
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 22));
    const QString base = web.Address(QStringLiteral("help/main.php?lang=de"));
    // The page must arrive as one encoded value. A raw "&" would end the parameter after "a b" and
    // start another one named "c".
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl(base), QUrl(base + QStringLiteral("&p=drucken")), QUrl(base),
                                         QUrl(base + QStringLiteral("&p=a%20b%26c%3Dd"))}));
    EXPECT_EQ(help.ContextPages().size(), 2u);
    EXPECT_TRUE(display.shown.isEmpty());

    // A folder address: the page is appended, the maps come from that folder. The maps are read
    // again after the help file changes.
    web.Write(QStringLiteral("help/alias.h"), "IDH_PRINT=print\r\n");
    // Changing the help file drops the web address along with the maps, so the address is set anew
    // before the next call.
    help.setHelpFile(QStringLiteral("kivo_f.chm"));
    EXPECT_TRUE(help.WebHelpAddress().isEmpty());
    help.setWebHelpAddress(web.Address(QStringLiteral("help/")));
    desktop.urls.clear();
    EXPECT_TRUE(help.ShowHelp(nullptr));
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 21));
    // Without a query in the address the parameter is joined with "?", where the case above used
    // "&".
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl(web.Address(QStringLiteral("help/main.php"))),
                                         QUrl(web.Address(QStringLiteral("help/main.php?p=print")))}));
}

// Nothing is written under "missing/", so the server answers 404. The failure costs only the page:
// both calls still open the main address and return true.
TEST_F(HTMLHelp, FailedWebFetchIsShownOnceAndOpensWithoutPage)
{
    WebFolder web;
    ASSERT_GT(web.Port(), 0);
    cHTMLHelp help;
    help.setMode(3);
    help.setHelpFile(QStringLiteral("kivo_d.chm"));
    help.setWebHelpAddress(web.Address(QStringLiteral("missing/")));
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 21));
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 21));
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl(web.Address(QStringLiteral("missing/main.php"))),
                                         QUrl(web.Address(QStringLiteral("missing/main.php")))}));
    // Two calls but one message: the failed attempt is remembered and the second call doesn't try
    // again.
    ASSERT_EQ(display.shown.size(), 1) << "not fetched again for the same help file";
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_TRUE(display.shown[0].text.contains(QStringLiteral("404")));
    EXPECT_TRUE(help.ContextNumbers().empty());
}

// The maps come over HTTPS only from a server whose certificate the system trusts.
TEST_F(HTMLHelp, WebFetchRefusesAnUntrustedCertificate)
{
    WebFolder web(true);
    ASSERT_GT(web.Port(), 0);
    // Both maps are there and valid, so the empty result at the end can only come from the refused
    // connection.
    web.Write(QStringLiteral("help/context.h"), "#define IDH_PRINT\t21\n");
    web.Write(QStringLiteral("help/alias.h"), "IDH_PRINT=drucken\n");
    cHTMLHelp help;
    help.setMode(3);
    help.setHelpFile(QStringLiteral("kivo_d.chm"));
    help.setWebHelpAddress(web.Address(QStringLiteral("help/")));
    // The refusal doesn't stop the help from opening; it only leaves out the page parameter.
    EXPECT_TRUE(help.ShowHelpContext(nullptr, 21));
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl(web.Address(QStringLiteral("help/main.php")))});
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(display.shown[0].text.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << display.shown[0].text.toStdString();
    EXPECT_TRUE(help.ContextPages().empty());
}

// Mode 3 without a web help address shows the help folder instead of a bare page name.
TEST_F(HTMLHelp, WebModeWithoutAddressShowsTheHelpFolder)
{
    const QString prog = kivotest::NewFolder(QStringLiteral("prog"));
    platform::OverrideProgramFile(prog + QStringLiteral("/KIVO"));
    kivotest::WriteFile(prog + QStringLiteral("/kivo_i/index.html"), "<html></html>");
    cHTMLHelp help;
    help.setMode(3);
    help.setHelpFile(QStringLiteral("kivo_i.chm"));
    EXPECT_TRUE(help.ShowHelp(nullptr));
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(prog + QStringLiteral("/kivo_i/index.html"))});
    // The missing address is no error for the user: the local folder takes its place without a
    // message.
    EXPECT_TRUE(display.shown.isEmpty());
}

// The page takes the place of whatever follows the last slash, and the query is carried over. A
// "?" or "&" left dangling at the end is dropped, and an empty page leaves just the folder. A "?"
// inside the page name becomes %3F, since it would otherwise begin the query.
TEST(HTMLHelpAddress, BuildWebURLKeepsOrReplacesTheFileName)
{
    const struct {
        const char* address;
        const char* page;
        const char* url;
    } cases[] = {
        {"https://h.example/help/index.php?lang=de", "main.php", "https://h.example/help/main.php?lang=de"},
        {"https://h.example/help/", "main.php", "https://h.example/help/main.php"},
        {"https://h.example/help/x.php?", "main.php", "https://h.example/help/main.php"},
        {"https://h.example/help/?a=1&", "", "https://h.example/help/?a=1"},
        {"?q=1", "main.php", "main.php?q=1"},
        {"https://h.example/help/", "a b?.php", "https://h.example/help/a%20b%3F.php"},
    };
    for (const auto& c : cases) {
        cHTMLHelp help;
        help.setWebHelpAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(help.BuildWebURL(QString::fromLatin1(c.page), nullptr), QString::fromLatin1(c.url)) << c.address;
    }
    cHTMLHelp help;
    // The folder reaches up to and including the last slash; an address without a slash comes back
    // unchanged.
    help.setWebHelpAddress(QStringLiteral("https://h.example/help/page.php"));
    EXPECT_EQ(help.GetWebFolder(), QStringLiteral("https://h.example/help/"));
    help.setWebHelpAddress(QStringLiteral("nofolder"));
    EXPECT_EQ(help.GetWebFolder(), QStringLiteral("nofolder"));
}

} // namespace

#include "HTMLHelpTest.moc"
