// The PDF library binding and the PDF renderer with the real libVexoPDF32.so, and the same page
// on the canvas and in the PDF.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/print/ClsPrintFitCheck.h"
#include "kivo/print/ClsPrintVisitorPDF.h"
#include "kivo/print/ClsPrintVisitors.h"
#include "kivo/print/ClsVEXOPDFDLL.h"
#include "pdfwriter/tests/PdfTestSupport.h"
#include "platform/CommaText.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace printtest;

TEST_F(PdfTest, BindingLoadsTheLibraryBesideTheProgramOnly)
{
    // No library is installed in this test, so the path names a file that is not there and each
    // call below has to cope with that.
    EXPECT_EQ(cVEXOPDFDLL::GetDLLPath(), Prog() + "libVexoPDF32.so");
    {
        // The inner block destroys the binding before the messages are compared, so a message from
        // its destructor would show up too.
        cVEXOPDFDLL pdf(Out());
        EXPECT_FALSE(pdf.IsValid());
        pdf.BeginDoc();
        pdf.createLine(0, 0, 100, 100, 1, 0, 0);
        pdf.createRectangle(0, 0, 100, 100, 1, 0, 0, kNoColor);
        pdf.createText("x", 0, 0, 100, 100, 7, 40, "Arial", 0);
        pdf.createGraphic(nullptr, 0, 0, 1, 1);
        pdf.createImage("x.bmp", 0, 0, 1, 1);
        pdf.NewPage();
        // A caller who looks at nothing else still learns of the failure from this result.
        EXPECT_NE(pdf.EndDoc(), 0);
    }
    // One message for loading and one for each of the eight calls, in call order. IsValid reports
    // nothing.
    EXPECT_EQ(Shown(), QStringList({"Fehler beim Laden der VEXO PDF-DLL | ", "cVEXOPDFDLL::BeginDoc failed | ",
                                    "cVEXOPDFDLL::createLine failed | ", "cVEXOPDFDLL::createRectangle failed | ",
                                    "cVEXOPDFDLL::createText failed | ", "cVEXOPDFDLL::createGraphic failed | ",
                                    "cVEXOPDFDLL::createImage failed | ", "cVEXOPDFDLL::NewPage failed | ",
                                    "cVEXOPDFDLL::EndDoc failed | "}));
    EXPECT_FALSE(QFile::exists(Out()));
}

TEST_F(PdfTest, BrokenLibrariesAreReportedAtLoadingOrAtTheFirstDocument)
{
    {
        // This stub is turned down while loading, so the message comes from the constructor.
        InstallStub("nocreate");
        cVEXOPDFDLL pdf(Out());
        EXPECT_FALSE(pdf.IsValid());
        EXPECT_EQ(Shown(), QStringList({"Fehler beim Initialisieren der VEXO PDF-DLL | "}));
    }
    // The first binding went out of scope above, so its library file can be removed and replaced
    // without a live object still using it.
    display.shown.clear();
    QFile::remove(Prog() + "libVexoPDF32.so");
    InstallStub("refuse");
    cVEXOPDFDLL pdf(Out());
    EXPECT_FALSE(pdf.IsValid());
    // With this stub the constructor stays silent although IsValid is already false; the failure
    // is first reported by BeginDoc. Callers who need to know earlier have to ask IsValid.
    EXPECT_TRUE(display.shown.isEmpty());
    pdf.BeginDoc();
    EXPECT_EQ(Shown(), QStringList({"cVEXOPDFDLL::BeginDoc failed | "}));
}

TEST_F(PdfTest, BindingWritesOneDocumentAndRefusesASecondBeginOrEnd)
{
    InstallLibrary();
    cVEXOPDFDLL pdf(Out());
    ASSERT_TRUE(pdf.IsValid());
    // Orientation and author are set before BeginDoc, and both are looked for in the finished
    // file.
    pdf.SetLandscape(true);
    pdf.SetAuthor("KIVO 1.0");
    pdf.BeginDoc();
    ASSERT_TRUE(pdf.HasDocument());
    // The refused second begin must leave the open document alone: the text below still goes into
    // it and EndDoc returns 0.
    pdf.BeginDoc();
    EXPECT_EQ(Shown(), QStringList({"cVEXOPDFDLL::BeginDoc failed | "}));
    pdf.createText(cVEXOPDFDLL::ToLibraryText("Caf\u00e9"), 2000, 2000, 10000, 1000, 7, 400, "Liberation Sans", 0);
    EXPECT_EQ(pdf.EndDoc(), 0);
    // The first EndDoc gave the document up, so a second has nothing to close. It returns an error
    // and adds the second message.
    EXPECT_EQ(pdf.EndDoc(), VEXOPDF_ERR_UNKNOWN_HANDLE);
    EXPECT_EQ(display.shown.size(), 2);
    ASSERT_TRUE(pdftest::ReadersAccept(Out()));
    // The first nine characters hold the size in points; 842 x 595 is A4 lying on its side, as
    // SetLandscape asked.
    EXPECT_EQ(pdftest::PdfInfo(Out(), "Page size").substr(0, 9), "842 x 595");
    EXPECT_NE(pdftest::PdfText(Out()).find("Caf\u00e9"), std::string::npos);
    EXPECT_NE(pdftest::Run("pdfinfo", {Out()}).out.find("KIVO 1.0"), std::string::npos);
}

TEST_F(PdfTest, FileNamesGoThroughTheCodePageOrAreRefused)
{
    InstallLibrary();
    // The umlaut and the euro sign have a place in the 8-bit code page, while the two characters
    // of the second name have none.
    const struct {
        QString name;
        bool written;
    } cases[] = {{QStringLiteral("Offerte M\u00fcller \u20ac.pdf"), true}, {QStringLiteral("\u0100\u4e00.pdf"), false}};
    for (const auto& c : cases) {
        cVEXOPDFDLL pdf(Out(c.name));
        // The name is judged before a document is begun. Drawing into a refused one is still
        // allowed, and EndDoc then returns an error.
        EXPECT_EQ(pdf.IsFileNameValid(), c.written);
        pdf.BeginDoc();
        pdf.createLine(0, 0, 1000, 1000, 1, 0, 0);
        EXPECT_EQ(pdf.EndDoc() == 0, c.written) << c.name.toStdString();
        EXPECT_EQ(QFile::exists(Out(c.name)), c.written);
        if (c.written) {
            EXPECT_TRUE(pdftest::ReadersAccept(Out(c.name)));
        }
    }
    // Nothing went to a name made of replacement characters.
    EXPECT_EQ(QDir(Prog()).entryList({"*.pdf"}), QStringList({cases[0].name}));
}

TEST_F(PdfTest, RendererTextsKeepColourBackgroundStyleAndEightBitCharacters)
{
    InstallLibrary();
    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* page = new cPrintAttributList(0, 1);
    const cPrintFont blue = Font(100, kDarkBlue, cPrintFont::Underline);
    const tPrintColor yellow = kYellow;
    page->Add(new cPrintAttributText(0, {100, 100, 1900, 250}, "Kr\u00e4ftig \u00e9t\u00e9", 0, &blue, &yellow));
    // A text whose field number is kUnsetFieldID is left out of the output, as the search for
    // "hidden" confirms.
    page->Add(new cPrintAttributText(kUnsetFieldID, {100, 400, 1900, 500}, "hidden", 0, &blue, nullptr));
    // A nested list made with 6 as its second argument is passed over together with its contents.
    auto* skipped = new cPrintAttributList(0, 6);
    skipped->Add(new cPrintAttributText(0, {100, 600, 1900, 700}, "skipped", 0, &blue, nullptr));
    page->Add(skipped);
    list.AddPage(page);
    WritePdf(list, Out());
    ASSERT_TRUE(pdftest::ReadersAccept(Out()));
    const std::string text = pdftest::PdfText(Out());
    EXPECT_NE(text.find("Kr\u00e4ftig \u00e9t\u00e9"), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_EQ(text.find("skipped"), std::string::npos);

    // At 127 dpi a pixel is 0.2 mm, so page units of 0.1 mm are multiplied by 0.5. The text's box
    // of 100 to 1900 by 100 to 250 becomes pixels 50 to 950 by 50 to 125.
    const QImage image = FromRaster(pdftest::Render(Out(), 127));
    // The yellow behind the text's box, and dark blue ink in it.
    EXPECT_TRUE(Near(image.pixelColor(static_cast<int>(1850 * 0.5), static_cast<int>(200 * 0.5)), QColor(255, 255, 0)));
    bool blueInk = false;
    // Looks through the left part of the box and stops at the first hit. The tolerance of 50
    // allows for the softened edges of the glyphs, which mix ink and background.
    for (int y = 50; y < 125 && !blueInk; ++y)
        for (int x = 50; x < 600 && !blueInk; ++x)
            blueInk = Near(image.pixelColor(x, y), QColor(0, 0, 128), 50);
    EXPECT_TRUE(blueInk);
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(PdfTest, RotatedTextsOfRightAnglesBecomePicturesAndOthersStayText)
{
    InstallLibrary();
    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* page = new cPrintAttributList(0, 1);
    const cPrintFont font = Font(60);
    // 45 degrees is not a right angle, so this one has to remain text that can be searched in the
    // PDF.
    page->Add(new cPrintAttributTextRotated(0, {100, 100, 1000, 200}, "Slanted", 45, 0, &font, nullptr));
    int y = 300;
    // The boxes are 500 high and start 600 apart, at 300, 900 and 1500, so they do not overlap.
    for (int angle : {90, 180, 270}) {
        page->Add(new cPrintAttributTextRotated(0, {100, y, 1000, y + 500}, "Turned", angle, 2, &font, nullptr));
        y += 600;
    }
    // The unset field number does not hold back a rotated text as it does a plain one: this is the
    // fourth picture beside the three "Turned".
    page->Add(new cPrintAttributTextRotated(kUnsetFieldID, {1200, 300, 1300, 900}, "Marked", 90, 2, &font, nullptr));
    list.AddPage(page);
    WritePdf(list, Out());
    ASSERT_TRUE(pdftest::ReadersAccept(Out()));
    const std::string text = pdftest::PdfText(Out());
    EXPECT_NE(text.find("Slanted"), std::string::npos);
    EXPECT_EQ(text.find("Turned"), std::string::npos);
    EXPECT_EQ(pdftest::ImageList(Out()).size(), 4u);
}

TEST_F(PdfTest, RotatedTextBitmapIsPlacedByAlignmentAlongTheBox)
{
    const cPrintFont font = Font(60);
    sPrintRect placed;
    // Returns the picture and fills in where it goes. A pixel of the picture counts as one unit of
    // the box, which is why its size can be compared with the edges directly.
    const QImage up = cPrintVisitorPDF::RotatedTextBitmap(
        cPrintAttributTextRotated(0, {100, 100, 300, 1100}, "Upward", 270, 0, &font, nullptr), &placed);
    EXPECT_GT(up.height(), up.width());
    // At 270 degrees the text runs upward, so alignment 0 sets it against the bottom edge.
    EXPECT_EQ(placed.bottom, 1100);
    EXPECT_EQ(placed.top, 1100 - up.height());
    EXPECT_EQ(placed.right - placed.left, up.width());
    // Across the writing direction the picture is centred: the box is 200 wide, so a picture 60
    // wide would start at 100 + 70 = 170.
    EXPECT_EQ(placed.left, 100 + (200 - up.width()) / 2);
    cPrintVisitorPDF::RotatedTextBitmap(cPrintAttributTextRotated(0, {100, 100, 300, 1100}, "Upward", 270, 1, &font, nullptr),
                                        &placed);
    // Alignment 1 moves the same text to the other end of the box, here the top.
    EXPECT_EQ(placed.top, 100);
    const QImage flip = cPrintVisitorPDF::RotatedTextBitmap(
        cPrintAttributTextRotated(0, {100, 100, 1100, 300}, "Flipped", 180, 2, &font, nullptr), &placed);
    EXPECT_GT(flip.width(), flip.height());
    // Alignment 2 centres along the writing direction, which at 180 degrees is the width of 1000.
    EXPECT_EQ(placed.left, 100 + (1000 - flip.width()) / 2);
}

TEST_F(PdfTest, PdfShowsTheSamePageAsTheCanvas)
{
    InstallLibrary();
    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* header = new cHeaderFooterDef(2, 0);
    const cPrintFont title = Font(80, 0, cPrintFont::Bold);
    header->Add(new cPrintAttributText(0, {100, 100, 2000, 200}, "Offer 12", 0, &title, nullptr));
    header->Add(new cPrintAttributLine(0, {100, 220, 2000, 220}, 4, 0, 0));
    // This feed gives the header its height. The page body starts below it, so body positions need
    // 250 added to get their place on the sheet.
    header->Add(new cPrintAttributLineFeed(0, 250));
    list.AddHeader(header);
    auto* footer = new cHeaderFooterDef(3, 0);
    const cPrintFont small = Font(40);
    // The page number element is given the list it belongs to, so the list has to stay alive while
    // the element is used.
    footer->Add(new cPrintAttributPageNo(0, &list, {900, 0, 1200, 50}, &small, nullptr));
    footer->Add(new cPrintAttributLineFeed(0, 100));
    list.AddFooter(footer);
    auto* page = new cPrintAttributList(0, 1);
    page->Add(new cPrintAttributRect(0, {100, 100, 900, 500}, 4, 0, kGreen));
    page->Add(new cPrintAttributRect(0, {1000, 100, 2000, 500}, 8, kRed, kNoColor));
    page->Add(new cPrintAttributCircle(0, {200, 700, 800, 1300}, 4, kBlue, kYellow));
    page->Add(new cPrintAttributCircle(0, {1100, 700, 1700, 1300}, 4, kRed, kNoColor));
    // The dashed line comes before solid shapes on purpose, so that a dash pattern or colour left
    // switched on would spoil them.
    page->Add(new cPrintAttributLine(0, {100, 1500, 2000, 1500}, 8, kBlue, cPrintAttributLine::Dash));
    page->Add(new cPrintAttributLine(0, {100, 1600, 2000, 1900}, 8, 0, 0));
    page->Add(new cPrintAttributRect(0, {1800, 2300, 2000, 2500}, 8, 0, kNoColor));
    const cPrintFont body = Font(50);
    // The block takes its lines as comma text, each in quotes because of the blanks. 60 is the
    // line height and 2 the line limit.
    page->Add(
        new cPrintAttributTextBlock(0, {100, 2000, 1000, 2300}, "\"first line\",\"second line\"", 60, 2, 0, &body, nullptr));
    page->Add(new cPrintAttributTextRotated(0, {1500, 2000, 1600, 2600}, "Vertical", 270, 2, &body, nullptr));
    list.AddPage(page);

    WritePdf(list, Out());
    ASSERT_TRUE(pdftest::ReadersAccept(Out()));
    // Scale 0.5 gives the canvas the same pixel size as the PDF drawn at 127 dpi, so both can be
    // compared point by point.
    const QImage canvas = DrawPage(list, 1, 0.5);
    // pdftoppm rounds the page up to whole pixels.
    const QImage pdf = FromRaster(pdftest::Render(Out(), 127)).copy(canvas.rect());
    ASSERT_EQ(pdf.size(), canvas.size());
    // With this variable set, both pictures are saved so that a failing comparison can be looked
    // at.
    if (qEnvironmentVariableIsSet("KIVO_KEEP_TEST_HOME")) {
        canvas.save(Prog() + "canvas.png");
        pdf.save(Prog() + "pdf.png");
    }

    // What one draws, the other draws within a millimetre.
    EXPECT_LT(Unmatched(canvas, pdf, 5), 0.05);
    EXPECT_LT(Unmatched(pdf, canvas, 5), 0.05);
    // The same colours in the same places: the fills, the circle's filling, the outlines.
    const struct {
        int x, y; // 0.1 mm on the page (the page body starts 250 below the top)
    } points[] = {{500, 550}, {1500, 352}, {500, 1250}, {1100, 1250}, {110, 1752}, {1400, 1000}};
    // Halving turns page units into pixels.
    for (const auto& p : points) {
        const QColor a = canvas.pixelColor(p.x / 2, p.y / 2);
        const QColor b = pdf.pixelColor(p.x / 2, p.y / 2);
        EXPECT_TRUE(Near(a, b, 60)) << p.x << "," << p.y << ": canvas " << a.name().toStdString() << " pdf "
                                    << b.name().toStdString();
    }
    EXPECT_NE(pdftest::PdfText(Out()).find("second line"), std::string::npos);
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();

    // After the dashed blue line, the solid line stays solid and the black frame black.
    for (int x = 150; x < 1950; x += 10) {
        // Follows the slope from (100, 1600) to (2000, 1900), moved down by the header. At x = 150
        // that is 250 + 1600 + 7 = 1857. A step of 10 units is 5 pixels, so the gaps of a dash
        // pattern would be hit.
        const int y = 250 + 1600 + (x - 100) * 300 / 1900;
        EXPECT_TRUE(IsInk(pdf.pixel(x / 2, y / 2))) << x;
    }
    // The middle of the left edge of the black frame, which was added after the coloured shapes.
    EXPECT_TRUE(Near(pdf.pixelColor(1800 / 2, (250 + 2400) / 2), Qt::black));
}

TEST_F(PdfTest, ShippedLogosLookAlikeOnCanvasAndInPdf)
{
    InstallLibrary();
    // The second name cannot reach the library in 8-bit text: the loaded picture goes instead.
    QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/printing/logosw.wmf"), Prog() + "logo\u0100.wmf");
    for (const QString& file : {QStringLiteral(KIVO_SOURCE_DIR "/data/printing/logo.wmf"), Prog() + "logo\u0100.wmf"}) {
        const QString name = QFileInfo(file).fileName();
        cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
        auto* page = new cPrintAttributList(0, 1);
        page->Add(new cPrintAttributImage(0, {100, 100, 1300, 600}, file));
        list.AddPage(page);
        auto* element = dynamic_cast<cPrintAttributImage*>(page->getElement(0));
        // Makes sure the file was read as a metafile before any drawing is compared.
        ASSERT_EQ(element->getPicture().GetKind(), cPrintPicture::Kind::Metafile) << name.toStdString();
        // The page count is 1 and the names have 8 and 9 characters, so the files are logo9.pdf
        // and logo10.pdf and the second run does not overwrite the first.
        const QString out = Out(QStringLiteral("logo%1.pdf").arg(list.getPageCount() + name.size()));
        WritePdf(list, out);
        ASSERT_TRUE(pdftest::ReadersAccept(out));
        const QImage canvas = DrawPage(list, 1, 0.5);
        const QImage pdf = FromRaster(pdftest::Render(out, 127)).copy(canvas.rect());
        // The image box of 100, 100 to 1300, 600 in pixels: half of each value, given as corner,
        // width and height.
        const QRect box(50, 50, 600, 250);
        if (qEnvironmentVariableIsSet("KIVO_KEEP_TEST_HOME")) {
            canvas.copy(box).save(out + ".canvas.png");
            pdf.copy(box).save(out + ".pdf.png");
        }
        // Two blank pictures would match perfectly, so both must first show a fair amount of ink
        // among the 150,000 pixels of the box.
        EXPECT_GT(InkIn(canvas, box), 10000) << name.toStdString();
        EXPECT_GT(InkIn(pdf, box), 10000) << name.toStdString();
        EXPECT_LT(Unmatched(canvas.copy(box), pdf.copy(box), 4), 0.05) << name.toStdString();
        EXPECT_LT(Unmatched(pdf.copy(box), canvas.copy(box), 4), 0.05) << name.toStdString();
        // The middle of the first radiator section has the section's colour in both.
        const QPoint section(50 + 240 * 600 / 2400, 50 + 570 * 250 / 1000);
        EXPECT_TRUE(Near(canvas.pixelColor(section), pdf.pixelColor(section), 50))
            << name.toStdString() << " canvas " << canvas.pixelColor(section).name().toStdString() << " pdf "
            << pdf.pixelColor(section).name().toStdString();
    }
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(PdfTest, ShippedOrderLayoutLooksAlikeOnCanvasAndInPdf)
{
    InstallLibrary();
    UseShippedLanguage();
    QDir().mkpath(Prog() + "printing");
    // The definition and its logo have to be in the program's own folder, because that is where
    // the loader is pointed below.
    for (const char* name : {"command.ini", "logo.wmf"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/printing/") + name, Prog() + "printing/" + name));
    cPrintAttributListLoader loader(Prog() + "printing/command.ini");
    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* header = new cHeaderFooterDef(2, 0);
    loader.LoadSection("header", header);
    auto* footer = new cHeaderFooterDef(3, 0);
    loader.LoadSection("footer", footer);
    // The loader was not given the list, so this visitor hands it to the footer's elements
    // afterwards. It has to run before the footer is drawn.
    cPrintVisitorListUpdate bind(&list);
    footer->accept(bind);
    list.AddHeader(header);
    list.AddFooter(footer);
    // Sets the text of the elements with the given field number within one block. Blocks are
    // filled separately, so the same field can differ from row to row.
    const auto fill = [](cPrintAttributList* block, int field, const QString& text) {
        cPrintVisitorDataSet set(field, text);
        block->accept(set);
    };
    fill(header, 100, "Objekt: Schulhaus Nord");
    // The value is comma text: two quoted items make two lines of the address.
    fill(header, 103, "\"Seestrasse 4\",\"8000 Zürich\"");
    fill(footer, 902, "044 123 45 67");
    auto* page = new cPrintAttributList(1, 1);
    auto* data = new cPrintAttributList(1, 7);
    loader.LoadSection("dataheader", data);
    fill(data, 401, "Muster AG, 8000 Zürich");
    page->Add(data);
    // Serves as a pattern for the rows. It is loaded once, is not put on the page itself, and each
    // row is a clone, so filling one leaves the others as they were.
    cPrintAttributList line(1, 7);
    loader.LoadSection("line", &line);
    for (int i = 1; i <= 3; ++i) {
        cPrintAttributList* copy = line.cloneList();
        fill(copy, 501, QString::number(i));
        fill(copy, 504, "Planar 22/600");
        fill(copy, 514, "1234.50");
        // The second row gets a three-line description and the others an empty one, so rows with
        // and without extra lines stand on the same page.
        fill(copy, 516, i == 2 ? "\"Ausführung: \",\"+ Weiss\",\"+ Thermostat\"" : "");
        page->Add(copy);
    }
    auto* totals = new cPrintAttributList(1, 7);
    loader.LoadSection("datafooter", totals);
    fill(totals, 609, "4001.42");
    page->Add(totals);
    list.AddPage(page);

    QImage canvas, pdf;
    DrawOnBoth(list, "out.pdf", canvas, pdf);
    // A fatal assertion inside a helper ends just the helper. Without this check the test would go
    // on and compare empty pictures.
    if (HasFatalFailure())
        return;
    // The limit is 0.15 here against 0.05 for the page of simple shapes above.
    EXPECT_LT(Unmatched(canvas, pdf, 5), 0.15);
    EXPECT_LT(Unmatched(pdf, canvas, 5), 0.15);
    const std::string text = pdftest::PdfText(Out());
    // "Bestellung" and "Seite" are not filled in by this test, so they have to come from the
    // shipped layout and language; the other words are values set above.
    for (const char* expected : {"Bestellung", "Schulhaus Nord", "8000 Zürich", "Thermostat", "4001.42", "Seite"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(PdfTest, PicturesOfEveryKindTheCanvasShowsReachThePdfAndALostOneFailsTheFile)
{
    InstallLibrary();
    // A PNG and a GIF the library cannot read itself: the decoded picture goes in their place.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(Prog() + "red.png", "PNG"));
    // Qt reads GIF but can't write it, so the file is made with the convert program, which has to
    // be installed for this test.
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("-size"), QStringLiteral("40x20"), QStringLiteral("xc:#0000FF"), Prog() + "blue.gif"});
    ASSERT_TRUE(convert.waitForFinished(20000) && convert.exitCode() == 0) << convert.readAllStandardError().toStdString();
    cPrintList list(cPrintFormRanges(2970, 2100, 0, 0, 0, 0));
    auto* page = new cPrintAttributList(0, 1);
    page->Add(new cPrintAttributImage(0, {200, 200, 600, 400}, Prog() + "red.png"));
    page->Add(new cPrintAttributImage(0, {200, 600, 600, 800}, Prog() + "blue.gif"));
    list.AddPage(page);
    WritePdf(list, Out());
    ASSERT_TRUE(pdftest::ReadersAccept(Out()));
    EXPECT_EQ(pdftest::ImageList(Out()).size(), 2u);
    // The boxes measure 20 to 60 mm across, the first from 20 to 40 mm down and the second from 60
    // to 80. The points checked below, (40, 30) and (40, 70), are their centres.
    const pdftest::Raster raster = pdftest::Render(Out(), 72);
    EXPECT_TRUE(Near(QColor::fromRgb(raster.AtMm(40, 30)), QColor(255, 0, 0)));
    EXPECT_TRUE(Near(QColor::fromRgb(raster.AtMm(40, 70)), QColor(0, 0, 255)));

    // A picture the library refuses (a bitmap file with a broken body) is not silently dropped:
    // the document is not written.
    kivotest::WriteFile(Prog() + "broken.bmp", QByteArray("BM") + QByteArray(60, '\x7F'));
    cPrintList broken(cPrintFormRanges(2970, 2100, 0, 0, 0, 0));
    auto* second = new cPrintAttributList(0, 1);
    const cPrintFont body = Font(50);
    // A good text stands on the same page, so the file would have had something to show. It must
    // be missing all the same.
    second->Add(new cPrintAttributText(0, {200, 100, 1000, 150}, "Offerte", 0, &body, nullptr));
    second->Add(new cPrintAttributImage(0, {200, 200, 600, 400}, Prog() + "broken.bmp"));
    broken.AddPage(second);
    // The visitor is driven by hand here because the result of EndDoc is what counts, and it has
    // to be an error.
    cPrintVisitorPDF pdf(Out("lost.pdf"), "KIVO 1.0", 10.0, 10.0, false);
    pdf.NewPage();
    broken.print(1, pdf);
    EXPECT_NE(pdf.EndDoc(), 0);
    EXPECT_FALSE(QFileInfo::exists(Out("lost.pdf")));
}

// A value too long for its box at its own size: made smaller down to 6 pt, wrapped where its box
// has room for more lines, and otherwise found before anything is drawn, named by its caption
// with the most of it the box holds. A block's lines stay inside its box; those it cannot hold are
// found the same way, with the number of lines it holds.
TEST_F(PdfTest, NoTextIsDrawnBelowSixPointsAndWhatDoesNotFitIsFoundBeforeDrawing)
{
    InstallLibrary();
    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* page = new cPrintAttributList(0, 1);
    const cPrintFont font = Font(40);
    const QString owner = QStringLiteral("Stockwerkeigentümergemeinschaft Sonnenrain 12–16");
    // One line 35 mm wide: too narrow even at 6 pt.
    auto* narrow = new cPrintAttributText(0, {100, 100, 450, 140}, owner, 0, &font, nullptr);
    // The caption is what the fit check names the element by.
    narrow->setCaption(QStringLiteral("Bauherr"));
    page->Add(narrow);
    // The same in a box of two lines: wrapped, at a readable size.
    page->Add(new cPrintAttributText(0, {100, 300, 650, 390}, owner, 0, &font, nullptr));
    // A block of three lines given a 10,000-character remark.
    QString remark;
    // Whole sentences are added until the length reaches 10,000, so the remark ends up slightly
    // longer.
    while (remark.size() < 10000)
        remark += QStringLiteral("Anlieferung nur werktags zwischen 07.30 und 11.45 Uhr, Rampe Nord. ");
    // JoinCommaText quotes the remark, so its commas and blanks do not split it into many lines.
    // The box is 117 high, exactly three lines of 39.
    auto* block = new cPrintAttributTextBlock(0, {100, 500, 1900, 617}, platform::JoinCommaText({remark}), 39, 3, 0, &font,
                                              nullptr);
    block->setCaption(QStringLiteral("Bemerkungen"));
    page->Add(block);
    // Starts 3 units below the block's box, so any line running out of that box would collide with
    // it.
    page->Add(new cPrintAttributText(0, {100, 620, 1900, 660}, QStringLiteral("Fusszeile"), 0, &font, nullptr));
    list.AddPage(page);

    // The check needs no output file and runs before the PDF is written. The wrapped text and the
    // footer line fit, so two of the four elements are found.
    const std::vector<cPrintFitCheck::sOverfull> found = cPrintFitCheck::Check(list);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].field, QStringLiteral("Bauherr"));
    // False means that "most" counts characters, true that it counts lines.
    EXPECT_FALSE(found[0].lines);
    EXPECT_GT(found[0].most, 10);
    EXPECT_LT(found[0].most, owner.size());
    EXPECT_EQ(found[1].field, QStringLiteral("Bemerkungen"));
    EXPECT_TRUE(found[1].lines);
    // At least three rather than exactly three, because lines made smaller take less height and
    // more of them may fit.
    EXPECT_GE(found[1].most, 3);

    // The page is written in spite of the findings, to show that what is drawn stays readable and
    // inside its box.
    WritePdf(list, Out());
    ASSERT_TRUE(pdftest::ReadersAccept(Out()));
    const std::vector<pdftest::WordBox> words = pdftest::Words(Out());
    EXPECT_EQ(pdftest::Overlaps(words), std::vector<std::string>());
    int wrapped = 0;
    for (const auto& w : words) {
        // 6 pt is the least height a word's box has (pdftotext: the font's ascent and descent).
        EXPECT_GE(w.yMax - w.yMin, 5.95) << w.text;
        // Converts points into page units of 0.1 mm: 72 points are one inch, or 254 units, so 85
        // points come to about 300.
        const double top = w.yMin / 72.0 * 254.0;
        // The window from 280 to 400 takes in the two-line box at 300 to 390 and leaves out the
        // narrow one above. Finding the word once there shows that it was neither cut off nor
        // drawn twice.
        if (top > 280 && top < 400 && w.text == "Sonnenrain")
            ++wrapped;
        // The remark's lines end above the text below its box.
        if (top > 480 && top < 610) {
            // The box ends at 617; the 4 units more allow for word boxes that reach a little below
            // the letters.
            EXPECT_LE(w.yMax / 72.0 * 254.0, 621) << w.text;
        }
    }
    EXPECT_EQ(wrapped, 1) << "the two-line box wraps its text";
}
