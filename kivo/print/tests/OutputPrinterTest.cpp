// The output printer: page ranges, copies and orientation on a printer (Qt's PDF printer stands
// in where no CUPS queue exists) and through the PDF writer library.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsOutputPrinter.h"
#include "pdfwriter/tests/PdfTestSupport.h"
#include "platform/Exception.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Pages whose only text is "Page <n>".
std::unique_ptr<cPrintList> Pages(int count, int height = 2970, int width = 2100)
{
    // Lengths are tenths of a millimetre, so the default of 2970 by 2100 is an upright A4 page. A
    // count of 0 gives a valid list without pages.
    auto list = std::make_unique<cPrintList>(cPrintFormRanges(height, width, 100, 100, 100, 100));
    const cPrintFont font = Font(60);
    for (int i = 1; i <= count; ++i) {
        auto* page = new cPrintAttributList(0, 1);
        page->Add(new cPrintAttributText(0, {200, 200, 1800, 300}, QStringLiteral("Page%1").arg(i), 0, &font, nullptr));
        list->AddPage(page);
    }
    return list;
}

std::vector<std::string> PageTexts(const QString& file)
{
    std::vector<std::string> out;
    // std::stoi throws on text that is no number, so callers first make sure that the file is a
    // readable PDF.
    const int pages = std::stoi(pdftest::PdfInfo(file, "Pages"));
    for (int p = 1; p <= pages; ++p) {
        std::string text = pdftest::PdfText(file, false, p);
        // All white space goes, so line ends and page breaks added by the text extraction do not
        // matter. The cast is needed because isspace is undefined for negative char values.
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                   text.end());
        out.push_back(text);
    }
    return out;
}

QString ErrorOf(const std::function<void()>& f)
{
    // Only platform::Exception is turned into text; another exception type passes through and
    // fails the test. An empty result means that nothing was thrown.
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.Message();
    }
    return QString();
}

class OutputPrinter : public PdfTest {
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        // The expected error texts are looked up in the language file, so it must be loaded before
        // a test body runs.
        UseShippedLanguage();
    }
};

} // namespace

TEST_F(OutputPrinter, PdfHoldsThePagesOfTheRangeAndNoMore)
{
    InstallLibrary();
    // Pages count from 1 and both ends belong to the range. -1 leaves an end open: {3, -1} on
    // three pages gives only the last one.
    const struct {
        int first, last;
        std::vector<std::string> pages;
    } cases[] = {
        {-1, -1, {"Page1", "Page2", "Page3"}},
        {2, 3, {"Page2", "Page3"}},
        {1, 2, {"Page1", "Page2"}},
        {3, -1, {"Page3"}},
    };
    const auto list = Pages(3);
    for (const auto& c : cases) {
        const QString file = Out(QStringLiteral("range%1-%2.pdf").arg(c.first).arg(c.last));
        cOutputPrinter(1, c.first, c.last).PrintToVEXOPDF(file, "KIVO", list.get(), 2970, 2100);
        ASSERT_TRUE(pdftest::ReadersAccept(file));
        EXPECT_EQ(PageTexts(file), c.pages) << c.first << ".." << c.last;
    }
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(OutputPrinter, PdfOrientationFollowsThePageAndASquareStaysPortrait)
{
    InstallLibrary();
    // The table names height before width, while the expected size is width by height in points.
    // The square is put on an upright A4 sheet, not on a square one.
    const struct {
        int height, width;
        const char* size;
    } cases[] = {{2970, 2100, "595 x 842"}, {2100, 2970, "842 x 595"}, {2100, 2100, "595 x 842"}};
    for (const auto& c : cases) {
        const auto list = Pages(1, c.height, c.width);
        const QString file = Out(QStringLiteral("o%1x%2.pdf").arg(c.height).arg(c.width));
        cOutputPrinter(1, -1, -1).PrintToVEXOPDF(file, "KIVO", list.get(), c.height, c.width);
        ASSERT_TRUE(pdftest::ReadersAccept(file));
        // Nine characters cover "595 x 842" and drop the unit and paper name that may follow.
        EXPECT_EQ(pdftest::PdfInfo(file, "Page size").substr(0, 9), c.size);
    }
}

TEST_F(OutputPrinter, PdfThatCannotBeWrittenIsAnErrorAndLeavesNoFile)
{
    InstallLibrary();
    const auto three = Pages(3);
    const auto none = Pages(0);
    const QString noPages = GetTranslator()->GetText("printengine", "PdfNoPages", true);
    const QString notWritten = GetTranslator()->GetText("printengine", "PdfNotWritten", true);
    // The first page is open in each case, so only the list, the last page or the target path
    // causes the error. Errors must arrive as exceptions; the display stays empty.
    const struct {
        const char* name;
        cPrintList* list;
        int last;
        QString file;
        QString error;
    } cases[] = {
        {"no print list", nullptr, -1, Out(), "Error in cOutputPrinter::PrintToVEXOPDF"},
        {"no page", none.get(), -1, Out(), noPages},
        {"a page beyond the list", three.get(), 5, Out(), "Error in cPrintList::print, page does not exist"},
        {"an unwritable folder", three.get(), -1, Prog() + "missing/out.pdf",
         QString(notWritten).replace("@1", Prog() + "missing/out.pdf")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { cOutputPrinter(1, -1, c.last).PrintToVEXOPDF(c.file, "KIVO", c.list, 2970, 2100); }), c.error)
            << c.name;
        // A file begun before the error must be gone too, as when the range ends at 5 but the list
        // has three pages.
        EXPECT_FALSE(QFile::exists(c.file)) << c.name;
    }
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(OutputPrinter, PdfWithoutTheLibraryReportsOnceAndStops)
{
    // InstallLibrary is left out on purpose. With 50 pages, a failure reported once per page would
    // show up as far more than the two expected messages.
    const auto list = Pages(50);
    const QString error = ErrorOf([&] { cOutputPrinter(1, -1, -1).PrintToVEXOPDF(Out(), "KIVO", list.get(), 2970, 2100); });
    EXPECT_TRUE(error.contains(Out())) << error.toStdString();
    EXPECT_EQ(Shown(), QStringList({"Fehler beim Laden der VEXO PDF-DLL | ", "cVEXOPDFDLL::BeginDoc failed | "}));
    EXPECT_FALSE(QFile::exists(Out()));
}

TEST_F(OutputPrinter, PrinterJobTakesCopiesTitleOrientationAndTheRange)
{
    const auto list = Pages(3);
    // Copy counts of 0 and -3 are raised to 1. A square page becomes landscape on a printer,
    // whereas the PDF writer keeps it portrait.
    const struct {
        int copies, first, last, height, width;
        int copyCount;
        QPageLayout::Orientation orientation;
        std::vector<std::string> pages;
    } cases[] = {
        {0, -1, -1, 2970, 2100, 1, QPageLayout::Portrait, {"Page1", "Page2", "Page3"}},
        {-3, 2, 3, 2970, 2100, 1, QPageLayout::Portrait, {"Page2", "Page3"}},
        {2, 1, 1, 2100, 2100, 2, QPageLayout::Landscape, {"Page1"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = Out(QStringLiteral("printer%1.pdf").arg(++n));
        printer.setOutputFileName(file);
        cOutputPrinter(c.copies, c.first, c.last).Print(printer, list.get(), "KIVO - Test", c.height, c.width);
        EXPECT_EQ(printer.copyCount(), c.copyCount);
        EXPECT_EQ(printer.docName(), "KIVO - Test");
        EXPECT_EQ(printer.pageLayout().orientation(), c.orientation);
        ASSERT_TRUE(pdftest::ReadersAccept(file));
        EXPECT_EQ(PageTexts(file), c.pages);
    }
}

TEST_F(OutputPrinter, PrinterJobThatFailsHalfWayIsAbortedAndThePartReported)
{
    const auto list = Pages(2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Out());
    // The range asks for page 3 of a list with two pages, so the job fails only once it reaches a
    // missing page.
    EXPECT_EQ(ErrorOf([&] { cOutputPrinter(1, 1, 3).Print(printer, list.get(), "KIVO", 2970, 2100); }),
              "Error in cPrintList::print, page does not exist");
    // The job must be closed after the failure, since the same printer object is used again below,
    // this time without a list.
    EXPECT_NE(printer.printerState(), QPrinter::Active);
    EXPECT_FALSE(QFile::exists(Out()));
    EXPECT_EQ(ErrorOf([&] { cOutputPrinter(1, -1, -1).Print(printer, nullptr, "KIVO", 2970, 2100); }),
              "Error in cOutputPrinter::Print");
}

TEST_F(OutputPrinter, ApplicationPrinterReachesTheSystemsPrinters)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // Without a queue there is nothing valid to reach, so the test is skipped and not failed.
    if (printers.isEmpty())
        GTEST_SKIP() << "no printer queue is installed here (CUPS lists none); printing is tested through Qt's PDF printer";
    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    EXPECT_TRUE(printer.isValid());
    EXPECT_FALSE(printer.printerName().isEmpty());
}
