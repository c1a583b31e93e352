// An offer printed through the program's printer path to a real CUPS server: the test starts
// cupsd on a configuration and spool folders of its own, adds a PDF queue that writes its job into
// a file, prints, and reads what the queue wrote. The queue's driver takes PDF as it comes out of
// CUPS's own PDF filter: the PostScript route of the cups-pdf driver turns the program's fonts
// into glyph pictures without text, which no reader could check.

#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/printforms/ClsPrintFormAngebot.h"
#include "kivo/printforms/tests/PrintFormsTestSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace formtest;

namespace {

constexpr const char* kQueue = "KIVOPDF";

// A printer that takes PDF: CUPS runs its pdftopdf filter and hands the result to the device.
const QByteArray kPdfDriver = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KIVOPDF.PPD"
*Manufacturer: "KIVO"
*Product: "(KIVO PDF)"
*ModelName: "KIVO PDF"
*ShortNickName: "KIVO PDF"
*NickName: "KIVO PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

class CupsPrint : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/filter/pdftopdf"})
            ASSERT_TRUE(QFileInfo::exists(QLatin1String(tool))) << tool << " (cups, cups-filters)";
        // The server's filters run as its own user: its folders are outside the test's private
        // home, in a folder of their own that the user may pass through.
        ASSERT_TRUE(folder.isValid());
        root = folder.path();
        for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out"})
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        // The filters run as the server's own user, which writes the job into this folder.
        QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
        for (const char* dir : {"", "/etc"})
            QFile::setPermissions(root + QLatin1String(dir), QFileDevice::Permissions(0x7755));
        socket = root + QStringLiteral("/cups.sock");
        kivotest::WriteFile(root + QStringLiteral("/etc/cupsd.conf"),
                            ("Listen " + socket.toUtf8()
                             + "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n"));
        const QByteArray r = root.toUtf8();
        kivotest::WriteFile(root + QStringLiteral("/etc/cups-files.conf"),
                            "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nCacheDir " + r + "/cache\nStateDir " + r
                                + "/state\nTempDir " + r + "/spool/tmp\nErrorLog " + r + "/log/error_log\nAccessLog " + r
                                + "/log/access_log\nPageLog " + r + "/log/page_log\nFileDevice Yes\n");
        server.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        server.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                             QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        server.start();
        ASSERT_TRUE(server.waitForStarted(5000));
        const QDeadlineTimer ready(10000);
        while (!QFileInfo::exists(socket) && !ready.hasExpired())
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(socket)) << kivotest::ReadFile(root + QStringLiteral("/log/error_log")).constData();
        // The program's printing reaches this server alone.
        setenv("CUPS_SERVER", socket.toUtf8().constData(), 1);
        const QString driver = kivotest::WriteFile(root + QStringLiteral("/KIVOPDF.ppd"), kPdfDriver);
        const pdftest::ToolResult added =
            pdftest::Run(QStringLiteral("/usr/sbin/lpadmin"),
                         {QStringLiteral("-h"), socket, QStringLiteral("-p"), QLatin1String(kQueue), QStringLiteral("-E"),
                          QStringLiteral("-v"), QStringLiteral("file://") + root + QStringLiteral("/out/job.pdf"),
                          QStringLiteral("-P"), driver});
        ASSERT_EQ(added.exitCode, 0) << added.err;
    }
    void TearDown() override
    {
        unsetenv("CUPS_SERVER");
        // Only the server this test started is stopped, by its own process.
        if (server.state() != QProcess::NotRunning) {
            ::kill(pid_t(server.processId()), SIGTERM);
            if (!server.waitForFinished(5000))
                server.kill();
            server.waitForFinished(5000);
        }
        FormTest::TearDown();
    }
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/kivo-cups-XXXXXX")};
    QString root;
    QString socket;
    QProcess server;
};

} // namespace

TEST_F(CupsPrint, AnOfferPrintedToThePdfQueueReadsAsTheOffer)
{
    QPrinterInfo queue = QPrinterInfo::printerInfo(QLatin1String(kQueue));
    ASSERT_FALSE(queue.isNull()) << "the queue is not seen through CUPS";

    cKIVOProject project;
    Plain(project);
    project.SetOfferData(cAngebotData(0, 0, 1.0, 1.0, QStringLiteral("Zuschlag"), 1.0, 1.0));
    project.AddElement(Custom(120, 2, QStringLiteral("Montage")));
    project.AddElement(Custom(35.5, 1, QStringLiteral("Transport")));
    cPrintFormAngebot offer(&project, cPrntProps(true, true, true));
    auto list = offer.CreatePrintList(QString());

    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    printer.setPrinterName(QLatin1String(kQueue));
    printer.setOutputFileName(QString());
    ASSERT_TRUE(printer.isValid());
    cOutputPrinter output(1, -1, -1);
    // The job's title is the project's name as it stands, umlauts and all.
    const QString title = QStringLiteral("KIVO - Überbauung Grünau");
    output.Print(list.get(), title, offer.GetRanges().getHeight(), offer.GetRanges().getWidth());

    const QString pdf = root + QStringLiteral("/out/job.pdf");
    const QDeadlineTimer done(30000);
    qint64 size = -1;
    while (!done.hasExpired()) {
        const qint64 now = QFileInfo(pdf).size();
        if (now > 0 && now == size)
            break;
        size = now;
        QThread::msleep(300);
    }
    ASSERT_GT(QFileInfo(pdf).size(), 0) << kivotest::ReadFile(root + QStringLiteral("/log/error_log")).constData();
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    const pdftest::ToolResult info = pdftest::Run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    EXPECT_NE(info.out.find("KIVO - Überbauung Grünau\n"), std::string::npos) << info.out;
    // The server logs each finished job with its name.
    const QString pageLog = root + QStringLiteral("/log/page_log");
    const QDeadlineTimer logged(10000);
    while (!QString::fromUtf8(kivotest::ReadFile(pageLog)).contains(title) && !logged.hasExpired())
        QThread::msleep(100);
    EXPECT_TRUE(QString::fromUtf8(kivotest::ReadFile(pageLog)).contains(title)) << kivotest::ReadFile(pageLog).constData();
    const std::string text = pdftest::PdfText(pdf);
    for (const char* expected : {"Schulhaus Nord", "Montage", "Transport", "240.00", "35.50"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}
