/*
 * Checks how text files from an update server or a folder are fetched, decoded, cached and used to
 * turn a program key into an address. The alternate server gives the place of the link list, and
 * the key's line in that list gives the address. Caches, settings, transfer limits and the last
 * error text are shared, so a test first sets up what it depends on. A failed https fetch stays
 * cached as a file that is not loaded, while a failed plain http request throws and leaves no
 * entry.
 */
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsFileDownload.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsWebliftLibrary.h"

#include "platform/testing/Cost.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/tests/WebliftTestServer.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using weblifttest::WebServer;

TEST(ServerFileText, DecodesByByteOrderMarkAndSplitsAtEveryLineEnd)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // The literals are split after \xA2 and \x9F because the b and e that follow would be read as
    // more hex digits. The UTF-16 bytes hold zeros, so their length is given: 2 for the mark and 6
    // characters of 2 make 14. A line end at the close adds no empty line.
    const Case cases[] = {
        {"windows-1252",
         "a\xA2"
         "b\r\nc\rd\ne\r\n",
         {"a\u00A2b", "c", "d", "e"}},
        {"utf-8 mark",
         "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
         "e\n",
         {"Größe"}},
        {"utf-16 mark", QByteArray("\xFF\xFEx\0=\0\xE4\0\r\0\n\0y\0", 14), {"x=ä", "y"}},
        {"empty lines stay", "\r\n\r\nz", {"", "", "z"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cServerInfoFile::SplitContent(c.bytes), c.lines);
    }
    // Scheme and host are lowered, since their letter case does not matter; the path keeps its
    // case and the port stays even when it is the default 443. A Windows path is left as it is.
    EXPECT_EQ(cServerInfoFile::CacheKey("HTTPS://Update.Example:443/Dl/Info.TXT"), "https://update.example:443/Dl/Info.TXT");
    EXPECT_EQ(cServerInfoFile::CacheKey("C:\\Upd\\Info.txt"), "C:\\Upd\\Info.txt");
}

class ServerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Plain http is off and the configured host points to port 1 of localhost, so the lists
        // have to come from the alternate server set below.
        weblifttest::UseSettings("allowhttp=0\nupdatehost=localhost:1\n");
        ASSERT_TRUE(server.IsRunning());
        server.Put("dl/prglinks.txt", "kivo=https://localhost/kivo\n"
                                      "Kivo=https://localhost/upper\n"
                                      " kivo=https://localhost/blank\n"
                                      "kivo=https://localhost/second\n"
                                      "=https://localhost/nokey\n"
                                      "a comment without a sign\n"
                                      "query=https://localhost/q?a=b\n");
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("dl")));
    }
    // googletest builds a new fixture for each test, so each has its own server and request list.
    WebServer server;
};

TEST_F(ServerFiles, ProgramKeysResolveThroughTheFirstLineOfTheirKey)
{
    cServerPathCache& paths = GetServerPathCache();
    EXPECT_EQ(paths.GetLinkListUrl(), server.Url("dl/prglinks.txt"));
    // The first kivo line wins over the later one, and keys are compared exactly, blanks and case
    // included. A line is split at its first =, which keeps ?a=b whole.
    EXPECT_EQ(paths.GetInfoUrl("kivo"), "https://localhost/kivo");
    EXPECT_EQ(paths.GetInfoUrl("Kivo"), "https://localhost/upper");
    EXPECT_EQ(paths.GetInfoUrl(" kivo"), "https://localhost/blank");
    EXPECT_EQ(paths.GetInfoUrl("query"), "https://localhost/q?a=b");
    EXPECT_EQ(paths.GetInfoUrl(""), "");
    EXPECT_EQ(paths.GetInfoUrl("unknown"), "");
    EXPECT_EQ(paths.GetInfoUrl("vexoweblift"), server.Url("dl/vexoweblift/"));
    // The list was fetched once for all these lookups.
    EXPECT_EQ(server.Requests(), QStringList{"/dl/prglinks.txt"});

    cServerPath path("kivo");
    path.Resolve();
    // Resolve closes a found address with a backslash but leaves an unknown one empty, so an empty
    // url means no place was found.
    EXPECT_EQ(path.url, "https://localhost/kivo\\");
    cServerPath none("unknown");
    none.Resolve();
    EXPECT_EQ(none.url, "");
}

TEST_F(ServerFiles, ALineForTheLibraryWinsOverItsDefaultFolder)
{
    server.Put("other/prglinks.txt", "vexoweblift=https://localhost/own/\n");
    ASSERT_TRUE(GetServerPathCache().SetAlternateServer(server.Url("other/")));
    EXPECT_EQ(GetServerPathCache().GetInfoUrl("vexoweblift"), "https://localhost/own/");
    // The new list replaced the old links.
    EXPECT_EQ(GetServerPathCache().GetInfoUrl("kivo"), "");
}

TEST_F(ServerFiles, AlternateServerTakesWhatNamesAListPlace)
{
    struct Case {
        QString given;
        bool taken;
        QString list;
    };
    // A folder gets the list name added, with one separator; an address that already ends in that
    // name, in whatever letter case, is kept as given. http is turned down because the fixture
    // sets allowhttp=0.
    const Case cases[] = {
        {"https://h/updates", true, "https://h/updates/prglinks.txt"},
        {"https://h/updates/", true, "https://h/updates/prglinks.txt"},
        {"https://h/PrgLinks.TXT", true, "https://h/PrgLinks.TXT"},
        {"\\\\server\\share\\upd\\", true, "\\\\server\\share\\upd\\prglinks.txt"},
        {"/srv/updates", true, "/srv/updates/prglinks.txt"},
        {"", false, ""},
        {"   ", false, ""},
        {"ftp://h/updates", false, ""},
        {"http://h/updates", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        // Read anew in each round, since a taken case moves it. The refused ones all have to leave
        // /srv/updates/prglinks.txt in place.
        const QString before = GetServerPathCache().GetLinkListUrl();
        EXPECT_EQ(GetServerPathCache().SetAlternateServer(c.given), c.taken);
        EXPECT_EQ(GetServerPathCache().GetLinkListUrl(), c.taken ? c.list : before);
    }
}

TEST_F(ServerFiles, EachAddressIsFetchedOnceAndAFailedHttpsFetchStaysFailed)
{
    server.Put("dl/Info.txt", "line 1\nline 2\n");
    cServerInfoFileCache& cache = GetServerInfoFileCache();
    const QString url = server.Url("dl/Info.txt");
    cServerInfoFile* first = cache.GetFile(url, nullptr);
    ASSERT_TRUE(first->IsLoaded());
    EXPECT_EQ(first->Lines(), (QStringList{"line 1", "line 2"}));
    // The same pointer proves a cache hit: only scheme and host differ in case, and no extra
    // request shows up below.
    EXPECT_EQ(cache.GetFile(QString(url).replace("localhost", "LocalHost").replace("https", "HTTPS"), nullptr), first);
    // The path keeps its letter case: another file on a Linux server.
    EXPECT_FALSE(cache.GetFile(server.Url("dl/info.txt"), nullptr)->IsLoaded());
    EXPECT_EQ(server.Requests(), (QStringList{"/dl/Info.txt", "/dl/info.txt"}));

    // The library opens no box of its own: a silent check must stay silent. The reason is kept
    // for the window that reports the failure.
    const int messages = weblifttest::Messages().size();
    LibraryState().lastErrorText.clear();
    cServerInfoFile* wrongHost = cache.GetFile(server.UrlByAddress("dl/Info.txt"), nullptr);
    EXPECT_FALSE(wrongHost->IsLoaded());
    EXPECT_TRUE(LibraryState().lastErrorText.contains(server.UrlByAddress("dl/Info.txt")))
        << LibraryState().lastErrorText.toStdString();
    EXPECT_EQ(cache.GetFile(server.UrlByAddress("dl/Info.txt"), nullptr), wrongHost);

    EXPECT_FALSE(cache.GetFile("ftp://localhost/info.txt", nullptr)->IsLoaded());
    EXPECT_TRUE(LibraryState().lastErrorText.contains("ftp"));
    EXPECT_EQ(weblifttest::Messages().size(), messages);
}

TEST_F(ServerFiles, ATricklingOrOversizedServerFileIsGivenUpInTime)
{
    // The limits are shared, so they are put back at the end. The checks in between use EXPECT,
    // which lets the test run on to that line after a failure.
    const tTransferLimits saved = TransferLimits();
    TransferLimits().serverFileSeconds = 2;
    TransferLimits().serverFileBytes = 4096;
    // 600 bytes are well below 4096, so only the limit of 2 seconds can end the trickling one; the
    // large file has 5001.
    server.Put("dl/small.txt", QByteArray(600, 'a'));
    server.Put("dl/large.txt", QByteArray(5000, 'b') + "\n");
    struct Case {
        const char* what;
        QString path;
        QString reason;
    } cases[] = {
        {"trickling", "trickle/dl/small.txt", ""},
        {"too large", "dl/large.txt", "larger than 4096"},
        {"too large without a length", "trickle/nolength/dl/large.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(GetServerInfoFileCache().GetFile(server.Url(c.path), nullptr)->IsLoaded());
        EXPECT_LT(clock.elapsed(), 6000);
        EXPECT_TRUE(LibraryState().lastErrorText.contains(c.reason)) << LibraryState().lastErrorText.toStdString();
    }
    TransferLimits() = saved;
}

TEST(ServerFilesPlainHttp, AFailedRequestReachesTheCallerAndIsTriedAgain)
{
    weblifttest::UseSettings("allowhttp=1\n");
    WebServer server(true);
    ASSERT_TRUE(server.IsRunning());
    cServerInfoFileCache& cache = GetServerInfoFileCache();
    const int before = cache.Count();
    // With plain http each failure throws and is not cached, so the second call sends a second
    // request and the count stays as it was.
    EXPECT_THROW(cache.GetFile(server.Url("missing.txt"), nullptr), EServerFileError);
    EXPECT_THROW(cache.GetFile(server.Url("missing.txt"), nullptr), EServerFileError);
    EXPECT_EQ(cache.Count(), before);
    EXPECT_EQ(server.Requests().size(), 2);
    // A folder address with backslashes is requested with slashes.
    server.Put("kivo/info.txt", "x\n");
    EXPECT_TRUE(cache.GetFile(server.Url("kivo\\info.txt"), nullptr)->IsLoaded());
    EXPECT_EQ(server.Requests().last(), "/kivo/info.txt");

    // Without the setting plain http is refused before any request, and the refusal is told apart.
    weblifttest::UseSettings("allowhttp=0\n");
    // A refusal does not throw; it comes back as a file that is not loaded, with its reason. The 3
    // requests are two for missing.txt and one for info.txt.
    const cServerInfoFile* refused = cache.GetFile(server.Url("other.txt"), nullptr);
    EXPECT_FALSE(refused->IsLoaded());
    EXPECT_EQ(refused->GetRefusal(), kDownloadHttpsOnly);
    EXPECT_EQ(server.Requests().size(), 3);
}

TEST(ServerFilesLocal, FullPathsAreReadAndABareNameIsNot)
{
    weblifttest::UseSettings("");
    const QString dir = kivotest::NewFolder();
    kivotest::WriteFile(dir + "/Upd/prglinks.txt", "kivo=" + (dir + "/Upd/kivo").toUtf8() + "\n");
    cServerInfoFileCache& cache = GetServerInfoFileCache();
    EXPECT_TRUE(cache.GetFile(dir + "/Upd/prglinks.txt", nullptr)->IsLoaded());
    // Looked up without regard to case, like every file name that comes from data.
    EXPECT_TRUE(cache.GetFile(dir + "/upd/PRGLINKS.TXT", nullptr)->IsLoaded());
    // A bare name would be read from whatever the current folder is.
    kivotest::WriteFile(dir + "/info.txt", "vexowebliftinfo\nx\ny\n");
    // The current folder belongs to the whole process and is put back after the one lookup that
    // needs it.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir);
    EXPECT_FALSE(cache.GetFile("info.txt", nullptr)->IsLoaded());
    QDir::setCurrent(cwd);

    ASSERT_TRUE(GetServerPathCache().SetAlternateServer(dir + "/Upd"));
    EXPECT_EQ(GetServerPathCache().GetInfoUrl("kivo"), dir + "/Upd/kivo");
}

TEST(ServerFilesDefault, TheListLiesOnTheConfiguredHostOverHttps)
{
    weblifttest::UseSettings("updatehost=update.example.org\n");
    EXPECT_EQ(cServerPathCache::DefaultLinkListUrl(), "https://update.example.org/downloads/vxprgdl/prglinks.txt");
}

} // namespace

// A server file in a local folder is held to the size of one from the web: a single folder path
// of 40 MB took 1.8 GB to resolve. One beyond the bound is not read and says why; one within costs
// what its size costs, however deep its path.
TEST(ServerFilesLocal, AFileBeyondTheBoundIsNotReadAndADeepPathCostsItsSize)
{
    weblifttest::UseSettings("");
    const QString dir = kivotest::NewFolder();
    const QString info = dir + "/Upd/kivo/info.txt";
    // Writes an info.txt whose single entry is a path of f/ repeated until the size is reached,
    // then resolves it. The closing text comes on top, so the file is a little larger than asked,
    // which puts serve(limit) beyond the bound.
    const auto serve = [&](qsizetype bytes) {
        QByteArray content = "vexowebliftinfo\nfileversion=1.0\nprogversion=1.05\n%%filemarkstart%%\n240301_120000=";
        content.reserve(bytes + 64);
        while (content.size() < bytes)
            content += "f/";
        kivotest::WriteFile(info, content + "a\n%%filemarkend%%\n");
        kivotest::WriteFile(dir + "/Upd/prglinks.txt", "kivo=" + (dir + "/Upd/kivo/").toUtf8() + "\n");
        // Without the resets, later calls could be answered from the caches and the cost would not
        // be measured.
        ResetServerCaches();
        ResetUpdateStatusList();
        ASSERT_TRUE(GetServerPathCache().SetAlternateServer(dir + "/Upd"));
        QStringList names;
        GetUpdateStatusList().GetStatus(QStringLiteral("kivo"))->GetNewerFileNames(QString(), 0, names);
    };
    const qint64 limit = TransferLimits().serverFileBytes;
    ASSERT_GT(limit, 0);
    LibraryState().lastErrorText.clear();
    serve(limit);
    EXPECT_FALSE(GetServerInfoFileCache().GetFile(info, nullptr)->IsLoaded());
    EXPECT_TRUE(LibraryState().lastErrorText.contains(QString::number(limit))) << LibraryState().lastErrorText.toStdString();

    serve(4096);
    EXPECT_TRUE(GetServerInfoFileCache().GetFile(info, nullptr)->IsLoaded());
    // 4096 KB is 8 times 512 KB, so work that follows the size gives a ratio near 8 and work that
    // grows with its square one near 64. The bound of 12 leaves room for noise and still tells
    // them apart.
    const double ratio = kivotest::CostRatio([&](int kb) { serve(qsizetype(kb) << 10); }, 512, 4096, 3, 12);
    EXPECT_LE(ratio, 12) << "4 MB cost " << ratio << " times 512 KB";
    ResetServerCaches();
    ResetUpdateStatusList();
}
