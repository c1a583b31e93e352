/*
 * Runs downloads through cFileDownload, mostly against a local test server, and checks the result
 * code, the error text and the files left on disk. A test puts content on the server, then asks
 * for it under a plain path or under a prefix such as redirect/, truncate/, slow/, trickle/ or
 * status/, which makes the server answer in that special way. The fixture's tests start with plain
 * http switched off; the tests after it choose their own settings and cover local addresses, plain
 * http and the proxy settings.
 */
#include "weblift/ClsFileDownload.h"
#include "weblift/WebliftLanguage.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/tests/WebliftTestServer.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using weblifttest::WebServer;

// Records what a download reports, and cancels once `cancelAt` bytes arrived.
class RecordingProgress : public cUrProgressHndl {
public:
    void Start(const QString& text) override { started = text; }
    // All maxima are kept because a download changes the scale: first the size in bytes, at the
    // end 100.
    void SetMax(int max) override { maxima.push_back(max); }
    void SetPosition(int position) override
    {
        last = position;
        // The cancel is raised inside the download's own callback, so it falls in the middle of a
        // transfer. A negative cancelAt never cancels.
        if (cancelAt >= 0 && position >= cancelAt)
            MarkCancelled();
    }
    QString started;
    std::vector<int> maxima;
    // -1 means that no position was reported, which a reported 0 could not show.
    int last = -1;
    int cancelAt = -1;
};

// Type 2 speaks https only. `compression` is the packing kind this downloader can undo; a file is
// unpacked only if DownloadToFile is given the same kind.
std::unique_ptr<cFileDownload> Https(int compression = 0)
{
    return NewFileDownload("", "", "", 0, "", "", "", compression, 2);
}

// Type 1 also reads drive paths and file addresses, and speaks plain http where the setting allows
// it.
std::unique_ptr<cFileDownload> Http(int compression = 0)
{
    return NewFileDownload("", "", "", 0, "", "", "", compression, 1);
}

// No file of the folder but those named: nothing half-written was left behind.
QStringList FilesIn(const QString& folder)
{
    // Hidden files count too, so a temporary file with a leading dot would be noticed. A folder
    // that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

QByteArray Deflated(const QByteArray& data)
{
    // compressBound gives the largest size the packed data can need; compress2 then sets `size` to
    // the length really used, and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              static_cast<uLong>(data.size()), 9);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// The test framework builds a new fixture for each test, so the server starts without files or
// recorded requests from an earlier one.
class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        weblifttest::UseSettings("allowhttp=0\n");
        // The section starts empty, so a BytePerSecond value found later was written by the
        // download.
        mainSettings = weblifttest::WriteMainSettings("[Webrenew]\n");
        ASSERT_TRUE(server.IsRunning());
        // The folder "sub" is not created here; a download has to make it.
        target = kivotest::NewFolder("target") + "/sub/file.bin";
    }
    WebServer server;
    QString target;
    QString mainSettings;
};

TEST_F(Download, FetchesOverVerifiedHttpsAndReportsProgress)
{
    const QByteArray content(70000, 'k');
    server.Put("dl/file.bin", content);
    RecordingProgress progress;
    auto d = Https();
    ASSERT_EQ(d->DownloadToFile(server.Url("dl/file.bin"), target, 0, &progress), 0) << d->GetLastErrorText().toStdString();
    EXPECT_EQ(kivotest::ReadFile(target), content);
    EXPECT_EQ(progress.started, server.Url("dl/file.bin"));
    ASSERT_FALSE(progress.maxima.empty());
    EXPECT_EQ(progress.maxima.front(), 70000);
    EXPECT_EQ(progress.maxima.back(), 100);
    // The last position is 100 and not 70000, because it belongs to the final scale of 100.
    EXPECT_EQ(progress.last, 100);
    EXPECT_EQ(FilesIn(QFileInfo(target).path()), QStringList{"file.bin"});
    // The transfer of more than 1000 bytes left a rate.
    EXPECT_FALSE(platform::IniFile(mainSettings).ReadString("Webrenew", "BytePerSecond", "").isEmpty());
}

TEST_F(Download, RefusesWhatItCannotTrust)
{
    server.Put("dl/file.bin", "data");
    struct Case {
        const char* name;
        QString url;
        int result; // what the user is told: a refused certificate or plain http is no other failure
    };
    const Case cases[] = {
        {"certificate for another host", server.UrlByAddress("dl/file.bin"), kDownloadCertificate},
        {"redirect to plain http", server.Url("redirect/dl/file.bin"), kDownloadFailed},
        {"plain http without the setting", "http://localhost:" + QString::number(server.Port()) + "/dl/file.bin",
         kDownloadHttpsOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both types must refuse alike: type 1 could speak plain http, but the fixture's
        // allowhttp=0 forbids it.
        for (int type : {1, 2}) {
            auto d = NewFileDownload("", "", "", 0, "", "", "", 0, type);
            EXPECT_EQ(d->DownloadToFile(c.url, target, 0, nullptr), c.result);
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_TRUE(FilesIn(QFileInfo(target).path()).isEmpty());
        }
    }
    // Without the test's authority the server's certificate is not trusted either; the reason is
    // told in the dialog language.
    kivotest::UnsetEnv("KIVO_CA_BUNDLE");
    // Made after the variable is removed, so this downloader cannot have picked up the test's
    // authority.
    auto d = Https();
    EXPECT_EQ(d->DownloadToFile(server.Url("dl/file.bin"), target, 0, nullptr), kDownloadCertificate);
    const QString untrusted = LoadLibraryText(10054);
    // An unknown id gives an empty text, and any text starts with an empty one, so without this
    // check the comparison below would prove nothing.
    ASSERT_FALSE(untrusted.isEmpty());
    EXPECT_TRUE(d->GetLastErrorText().startsWith(untrusted)) << d->GetLastErrorText().toStdString();
}

TEST_F(Download, EachFailedTransferSaysWhatItIs)
{
    server.Put("dl/whole.bin", QByteArray(20000, 'w'));
    const struct {
        const char* what;
        QString url;
        int text;
        int result;
    } cases[] = {
        {"cut short", server.Url("truncate/dl/whole.bin"), 10056, kDownloadTruncated},
        {"no server", "https://localhost:1/dl/whole.bin", 10057, kDownloadFailed},
    };
    QStringList said;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString expected = LoadLibraryText(c.text);
        ASSERT_FALSE(expected.isEmpty());
        auto d = Https();
        EXPECT_EQ(d->DownloadToFile(c.url, target, 0, nullptr), c.result);
        EXPECT_TRUE(d->GetLastErrorText().startsWith(expected)) << d->GetLastErrorText().toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing half written stays";
        // Keeps only the part before " (". Details in brackets could differ by themselves and
        // would hide that two failures share one text.
        said << d->GetLastErrorText().section(QStringLiteral(" ("), 0, 0);
    }
    EXPECT_NE(said[0], said[1]) << "two failures, two texts";
}

TEST_F(Download, StatusCodesBecomeResultCodes)
{
    struct Case {
        int status;
        int result;
    };
    // Several statuses share a result: 401 and 403 give -4, 305 and 407 give -103, and 500 and 302
    // both end as the general -1.
    for (const Case& c :
         {Case{404, -9}, Case{403, -4}, Case{401, -4}, Case{407, -103}, Case{305, -103}, Case{500, -1}, Case{302, -1}}) {
        SCOPED_TRACE(c.status);
        auto d = Https();
        EXPECT_EQ(d->DownloadToFile(server.Url("status/" + QString::number(c.status)), target, 0, nullptr), c.result);
        // The status itself stays readable, so a caller can still tell 401 from 403 after the same
        // -4.
        EXPECT_EQ(d->GetLastErrorCode(), c.status);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(Download, TargetRulesComeBeforeAnyRequest)
{
    // The file is really on offer, so the refusals below come from the target alone.
    server.Put("dl/file.bin", "data");
    auto d = Https();
    kivotest::WriteFile(target, "mine");
    // An existing target is refused with -10 and keeps its content; a download does not overwrite.
    EXPECT_EQ(d->DownloadToFile(server.Url("dl/file.bin"), target, 0, nullptr), -10);
    EXPECT_EQ(kivotest::ReadFile(target), "mine");
    // A bare file name without a folder is refused.
    EXPECT_EQ(d->DownloadToFile(server.Url("dl/file.bin"), "file.bin", 0, nullptr), -4);
    // A plain file stands where a folder is needed, so "sub" cannot be created below it.
    const QString blocked = kivotest::WriteFile(kivotest::NewFolder() + "/plainfile", "x");
    EXPECT_EQ(d->DownloadToFile(server.Url("dl/file.bin"), blocked + "/sub/x.bin", 0, nullptr), -4);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(Download, CancelledDownloadLeavesNoTargetAndTheNextOneWorks)
{
    server.Put("dl/big.bin", QByteArray(40 * 1024, 'b'));
    auto d = Https();
    RecordingProgress progress;
    // A tenth of the 40960 bytes, which leaves enough of the slow transfer to show that it really
    // stopped.
    progress.cancelAt = 4096;
    EXPECT_EQ(d->DownloadToFile(server.Url("slow/dl/big.bin"), target, 0, &progress), -201);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(FilesIn(QFileInfo(target).path()).isEmpty());
    EXPECT_LT(progress.last, 40 * 1024) << "the transfer stopped at the cancel";

    // The first recorder stays cancelled, so the second run needs a new one. The downloader is the
    // same, which shows that it keeps no cancelled state.
    RecordingProgress next;
    ASSERT_EQ(d->DownloadToFile(server.Url("dl/big.bin"), target, 0, &next), 0);
    EXPECT_EQ(kivotest::ReadFile(target).size(), 40 * 1024);
}

TEST_F(Download, AStalledTransferIsGivenUpAndLeavesNothing)
{
    // The limits are shared by the whole process and must be put back at the end. The checks in
    // between are EXPECT, since a failing ASSERT would leave the test before that.
    const tTransferLimits saved = TransferLimits();
    TransferLimits().stallSeconds = 2;
    // At 2 bytes a second, 400 bytes would take 200 seconds. Ending within 8 shows that a trickle
    // counts as a stall although bytes still arrive.
    server.Put("dl/stalled.bin", QByteArray(400, 's'));
    auto d = Https();
    RecordingProgress progress;
    QElapsedTimer clock;
    clock.start();
    EXPECT_NE(d->DownloadToFile(server.Url("trickle/dl/stalled.bin"), target, 0, &progress), 0);
    EXPECT_LT(clock.elapsed(), 8000) << "2 bytes a second is no transfer";
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(FilesIn(QFileInfo(target).path()).isEmpty());
    TransferLimits() = saved;
}

TEST_F(Download, DecompressesOnlyWhenTheKindsMatch)
{
    const QByteArray plain = QByteArray("catalogue data ").repeated(200);
    server.Put("dl/data.z", Deflated(plain));
    auto d = Https(1);
    ASSERT_EQ(d->DownloadToFile(server.Url("dl/data.z"), target, 1, nullptr), 0);
    EXPECT_EQ(kivotest::ReadFile(target), plain);
    const QString raw = QFileInfo(target).path() + "/raw.z";
    // The same downloader, but the file is declared as kind 0, so the packed bytes are stored as
    // they came.
    ASSERT_EQ(d->DownloadToFile(server.Url("dl/data.z"), raw, 0, nullptr), 0);
    EXPECT_EQ(kivotest::ReadFile(raw), Deflated(plain));

    // Data that does not inflate: -9, and nothing is left.
    server.Put("dl/broken.z", "not a zlib stream");
    const QString broken = QFileInfo(target).path() + "/broken.bin";
    EXPECT_EQ(d->DownloadToFile(server.Url("dl/broken.z"), broken, 1, nullptr), -9);
    // The two earlier files remain; only the failed one is gone.
    EXPECT_EQ(FilesIn(QFileInfo(target).path()), (QStringList{"file.bin", "raw.z"}));
}

TEST(DownloadLocal, ReadsDrivePathsAndFileUrlsKeepingTheirCase)
{
    weblifttest::UseSettings("");
    const QString dir = kivotest::NewFolder();
    // The file is written where the drive path maps to on this system, so the download must map
    // "C:\\" in the same way to find it.
    const QString native = kivotest::WriteFile(platform::ToNativePath("C:\\Updates\\Mixed\\A.dll"), "drive");
    // Linux file names are case-sensitive, so a reader that lowered the address would not find
    // "Src/B.DLL".
    const QString file = kivotest::WriteFile(dir + "/Src/B.DLL", "file url");
    struct Case {
        QString url;
        QByteArray content;
    };
    const Case cases[] = {{"C:\\Updates\\Mixed\\A.dll", "drive"}, {"FILE://" + file, "file url"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // A folder of its own for each case, out0 and then out1; a shared target would exist the
        // second time and give -10.
        const QString target = dir + "/out" + QString::number(n++) + "/x";
        auto d = Http();
        ASSERT_EQ(d->DownloadToFile(c.url, target, 0, nullptr), 0) << d->GetLastErrorText().toStdString();
        EXPECT_EQ(kivotest::ReadFile(target), c.content);
    }
    EXPECT_TRUE(IsLocalAddress("c:\\x"));
    EXPECT_TRUE(IsLocalAddress("File:///x"));
    EXPECT_FALSE(IsLocalAddress("\\\\server\\share\\a.dll"));
    EXPECT_FALSE(IsLocalAddress("http://c:x"));
    // The HTTPS downloader reads nothing from the disk.
    EXPECT_EQ(Https()->DownloadToFile("FILE://" + file, dir + "/o/y", 0, nullptr), -1);
    (void)native;
}

TEST(DownloadPlainHttp, AllowedOnlyWhereTheSettingSaysSo)
{
    weblifttest::UseSettings("allowhttp=1\n");
    WebServer server(true);
    ASSERT_TRUE(server.IsRunning());
    server.Put("f.txt", "plain");
    const QString dir = kivotest::NewFolder();
    ASSERT_EQ(Http()->DownloadToFile(server.Url("f.txt"), dir + "/a", 0, nullptr), 0);
    EXPECT_EQ(kivotest::ReadFile(dir + "/a"), "plain");
    // The HTTPS downloader never speaks plain http, and says so.
    EXPECT_EQ(Https()->DownloadToFile(server.Url("f.txt"), dir + "/b", 0, nullptr), kDownloadHttpsOnly);
}

TEST(ProxySettings, FromTheUsersInternetSettings)
{
    const QString key = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    struct Case {
        const char* values;
        bool enabled;
        const char* host;
        int port;
    };
    // The plain form needs host and port: "proxy" alone leaves the proxy off. In a list, https
    // wins over http, and ftp alone is not used. Without a usable entry the host is empty and the
    // port stays 8080. A missing ProxyEnable counts as 0.
    const Case cases[] = {
        {"ProxyEnable=1\nProxyServer=proxy.local:3128\n", true, "proxy.local", 3128},
        // One proxy per protocol: the one for HTTPS, which the update server speaks.
        {"ProxyEnable=1\nProxyServer=http=proxy:8080;https=secure:8443\n", true, "secure", 8443},
        {"ProxyEnable=1\nProxyServer=ftp=f:21;http=plain:8080\n", true, "plain", 8080},
        {"ProxyEnable=1\nProxyServer=ftp=f:21\n", false, "", 8080},
        {"ProxyServer=proxy:3128\n", false, "", 8080},
        {"ProxyEnable=0\nProxyServer=proxy:3128\n", false, "", 8080},
        {"ProxyEnable=1\nProxyServer=proxy\n", false, "", 8080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        const QString hive = kivotest::NewFolder() + "/registry.ini";
        kivotest::WriteFile(hive, ("[" + key + "]\n" + c.values).toUtf8());
        // Must come before the cProxyInfo below, which reads the settings while it is constructed.
        kivotest::SetEnv("KIVO_REGISTRY_HKCU", hive);
        const cProxyInfo proxy;
        EXPECT_EQ(proxy.enabled, c.enabled);
        EXPECT_EQ(proxy.host, c.host);
        EXPECT_EQ(proxy.port, c.port);
    }
    // The settings file of the last case is still in place and gives no proxy, so `enabled` comes
    // from the arguments, even with an empty host and port 0.
    const cProxyInfo given("", 0, "user", "pw");
    EXPECT_TRUE(given.enabled);
}

} // namespace
