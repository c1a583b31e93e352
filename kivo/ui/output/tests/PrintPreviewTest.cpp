// The print preview: where the page stands on screen in each zoom mode and how far the user may
// zoom, paging through a list, printing a page range and writing the PDF file, the two kept to
// one permission, and the preview opened by the print dialog's screen output.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ProgramEnvironment.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrintPreview.h"
#include "kivo/ui/output/OutputDialogs.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace outputtest;

// Height comes before width: at zoom 1.0 the tests below expect a page of 2100 × 2970 pixels, so
// one unit of these measures is one pixel at 100%.
const cPrintFormRanges kA4Portrait(2970, 2100, 100, 100, 100, 100);

// Pages that say their number in a box of their own, so each page looks different.
std::unique_ptr<cPrintList> NumberedPages(int count)
{
    // The caller owns the list. Pages and their attributes are created with new and handed over
    // through AddPage and Add; nothing here deletes them afterwards.
    auto list = std::make_unique<cPrintList>(kA4Portrait);
    for (int n = 1; n <= count; ++n) {
        auto* page = new cPrintAttributList(0, 1);
        page->Add(new cPrintAttributText(0, {200, 200, 1900, 300}, QStringLiteral("Seite %1 von %2").arg(n).arg(count), 0,
                                         nullptr, nullptr));
        // The top of the frame moves down by 100 with the page number, to 500 on page 1 and 600 on
        // page 2, so two pages differ by more than one digit of text.
        page->Add(new cPrintAttributRect(0, {200, 400 + n * 100, 1900, 2700}, 10, 0x000000, kNoColor));
        list->AddPage(page);
    }
    return list;
}

// Share of pixels of an image that are not white.
double InkShare(const QImage& image)
{
    // The conversion gives each pixel 32 bits, which the cast of the scan line to QRgb below
    // relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ink += qGray(line[x]) < 200;
    }
    // A null image has no pixels: the loops do not run, and the test for it keeps the division
    // from being 0 / 0.
    return rgb.isNull() ? 0.0 : double(ink) / (double(rgb.width()) * rgb.height());
}

// Holds one preview window and a fresh output folder for each test. The tests put the answers for
// file dialogs into chosenFiles, then read the dialogs asked for from requests and the messages
// shown from display.shown; all three come from the base fixture, as does WhenShown, which takes
// the code to run on a dialog once it appears.
class PrintPreview : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Open(QString());
        out = kivotest::NewFolder(QStringLiteral("preview"));
    }
    void TearDown() override
    {
        // The window goes first, while everything the base fixture set up is still there.
        preview.reset();
        DialogTest::TearDown();
    }
    // Puts the PDF library into the program folder under the name the program looks for. The tests
    // that write a PDF call this before they open a preview; without the link IsPdfAvailable() is
    // false and the PDF action is hidden.
    void LinkPdfLibrary()
    {
        QFile::link(QStringLiteral(KIVO_DIST_DIR "/libVexoPDF32.so"), Prog() + QStringLiteral("libVexoPDF32.so"));
    }
    // A preview on `list` whose page area is `width` × `height` pixels, shown.
    void OpenPreview(cPrintList* list, int width = 800, int height = 600, bool printing = true)
    {
        preview = std::make_unique<TFrmPrintPreview>(nullptr);
        // 0 × 0: the area the window's own layout gives it.
        if (width > 0)
            preview->PanelPrintSection->setFixedSize(width, height);
        else
            preview->resize(900, 700);
        preview->SetTitle(QStringLiteral("KIVO Test"));
        preview->show();
        // Lets the layout settle before the list is set, because the zoom of the whole page
        // follows from the size of the page area.
        QCoreApplication::processEvents();
        if (list)
            preview->SetPrintList(list, list->GetRanges());
        preview->WriteZoomText();
        preview->SetPrintingAllowed(printing);
        QCoreApplication::processEvents();
    }
    // Position and size of the page within the area around it. The top left corner becomes
    // negative once the page is larger than the area and scrolled.
    QRect Page() const { return preview->PaintBox1->geometry(); }
    // A project "Schulhaus" without discounts that holds one article.
    static void OneArticle(cKIVOProject& project)
    {
        project.SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));
        project.SetCaption(QStringLiteral("Schulhaus"));
        auto record = std::make_unique<cHKProgPrjEleCustom>();
        record->SetCustomData(cHKProgCustomData(250, QStringLiteral("Konsole"), nullptr));
        project.AddElement(std::move(record));
    }
    // Asks isHidden() and not isVisible(), since isVisible() would also be false when merely a
    // parent window is not shown.
    bool Scrolls(bool horizontal) const
    {
        return !(horizontal ? preview->PanelScrollBarBottom : preview->PanelScrollBarRight)->isHidden();
    }
    // Types a percentage into the zoom box and confirms it with Enter.
    void TypeZoom(const QString& text)
    {
        preview->ActionShowZoom->trigger();
        QLineEdit* edit = preview->CBSize->lineEdit();
        edit->setFocus();
        // With the old text selected, the first key replaces it; otherwise "150" would be added to
        // a text such as "19%".
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString out;
    std::unique_ptr<TFrmPrintPreview> preview;
};

TEST_F(PrintPreview, TheViewsPlaceThePageInTheArea)
{
    const auto list = NumberedPages(1);
    OpenPreview(list.get());
    EXPECT_TRUE(preview->ActionViewFullScreen->isChecked());
    // The page takes 95% of the area's height: 600 × 0.95 = 570, and 570 / 2970 = 0.1919, reported
    // as 0.19. The page itself keeps the unrounded factor: 2100 × 0.1919 gives the width 403,
    // where 0.19 would give 399.
    EXPECT_DOUBLE_EQ(preview->GetZoomFactor(), 0.19);
    // The page is centred: (800 − 403) / 2 gives 198 and (600 − 570) / 2 gives 15.
    EXPECT_EQ(Page(), QRect(198, 15, 403, 570));
    EXPECT_EQ(preview->CBSize->currentText(), QStringLiteral("19%"));
    EXPECT_FALSE(preview->Shadow->isHidden());
    // The shadow starts two pixels right of and below the page and is two pixels larger each way,
    // so it shows only along the right and bottom edges.
    EXPECT_EQ(preview->Shadow->geometry(), QRect(200, 17, 405, 572));
    EXPECT_FALSE(Scrolls(true));
    EXPECT_FALSE(Scrolls(false));

    preview->ActionView100->trigger();
    EXPECT_DOUBLE_EQ(preview->GetZoomFactor(), 1.0);
    EXPECT_EQ(Page().size(), QSize(2100, 2970));
    EXPECT_TRUE(Scrolls(true));
    EXPECT_TRUE(Scrolls(false));
    EXPECT_TRUE(preview->Shadow->isHidden());
    EXPECT_EQ(preview->CBSize->currentText(), QStringLiteral("100%"));
    // Half way along the bars: the page moves half its overhang.
    preview->ScrollBarBottom->setValue(50);
    preview->ScrollBarRight->setValue(100);
    EXPECT_EQ(Page().topLeft(), QPoint(-(2100 - 800) / 2, -(2970 - 600)));

    // A click returns to the whole page; a click there opens full size at the point clicked.
    QTest::mouseClick(preview->PaintBox1, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(preview->ActionViewFullScreen->isChecked());
    // The click is given in pixels of the small page, 403 × 570, and becomes a percentage for each
    // bar: 201 / 403 is 49.9%, cut to 49, and 285 / 570 is exactly 50.
    QTest::mouseClick(preview->PaintBox1, Qt::LeftButton, {}, QPoint(201, 285));
    EXPECT_TRUE(preview->ActionView100->isChecked());
    EXPECT_EQ(preview->ScrollBarBottom->value(), 49);
    EXPECT_EQ(preview->ScrollBarRight->value(), 50);
    // The wheel scrolls the page down and up one step.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    // The event goes to the window itself, not to the page or a bar. One notch down, an angle of
    // −120, takes the bar from 50 to 51.
    QCoreApplication::sendEvent(preview.get(), &down);
    EXPECT_EQ(preview->ScrollBarRight->value(), 51);
}

TEST_F(PrintPreview, PageWidthAndTheUsersZoomWithinLimits)
{
    const auto list = NumberedPages(1);
    OpenPreview(list.get(), 1000, 600);
    preview->ActionViewWidth->trigger();
    // Here 95% of the width counts: 950 / 2100 = 0.4524, shown as 0.45, while the page keeps its
    // 950 pixels. Its height of about 1343 exceeds the 600 of the area, so only the vertical bar
    // appears.
    EXPECT_DOUBLE_EQ(preview->GetZoomFactor(), 0.45);
    EXPECT_EQ(Page().width(), 950);
    EXPECT_TRUE(Scrolls(false));
    EXPECT_FALSE(Scrolls(true));

    // Input that is not a number falls back to 100%, and numbers outside the range are moved to
    // its nearest end, 10% or 500%. The percent sign may be typed, also after a space. The box
    // then shows the factor in use, not the text typed.
    const struct {
        const char* typed;
        double factor;
        const char* shown;
    } cases[] = {
        {"150", 1.5, "150%"},  {"75 %", 0.75, "75%"}, {"zwei", 1.0, "100%"},
        {"5000", 5.0, "500%"}, {"0", 0.1, "10%"},     {"-40", 0.1, "10%"},
    };
    for (const auto& c : cases) {
        TypeZoom(QString::fromLatin1(c.typed));
        EXPECT_TRUE(preview->ActionViewUserDefined->isChecked()) << c.typed;
        EXPECT_DOUBLE_EQ(preview->GetZoomFactor(), c.factor) << c.typed;
        EXPECT_EQ(preview->CBSize->currentText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(Page().width(), int(2100 * c.factor)) << c.typed;
    }
    // An item chosen from the list zooms as well.
    preview->CBSize->setCurrentIndex(2);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test sends it itself.
    emit preview->CBSize->activated(2);
    EXPECT_DOUBLE_EQ(preview->GetZoomFactor(), 2.0);
}

TEST_F(PrintPreview, PagingThroughTheList)
{
    const auto three = NumberedPages(3);
    OpenPreview(three.get());
    // One digit for each control, in the order first, previous, next, last and page box; "11001"
    // on the last page means that only next and last are off.
    const auto states = [this] {
        return QString::fromLatin1("%1%2%3%4%5")
            .arg(int(preview->ActionGotoFirst->isEnabled()))
            .arg(int(preview->ActionGotoPrev->isEnabled()))
            .arg(int(preview->ActionGotoNext->isEnabled()))
            .arg(int(preview->ActionGotoLast->isEnabled()))
            .arg(int(preview->EditPage->isEnabled()));
    };
    EXPECT_EQ(states(), QStringLiteral("00111"));
    preview->ActionGotoNext->trigger();
    EXPECT_EQ(preview->ShownPage(), 2);
    EXPECT_EQ(states(), QStringLiteral("11111"));
    preview->ActionGotoLast->trigger();
    EXPECT_EQ(preview->EditPage->text(), QStringLiteral("3"));
    EXPECT_EQ(states(), QStringLiteral("11001"));
    preview->ActionGotoNext->trigger();
    EXPECT_EQ(preview->ShownPage(), 3) << "no page past the last";
    // Typed page numbers: only pages of the list are shown.
    preview->EditPage->setText(QStringLiteral("2"));
    EXPECT_EQ(preview->ShownPage(), 2);
    // None of these names a page of the three, so page 2 stays on screen. The empty text matters
    // because the box is empty for a moment while a user replaces the number.
    for (const char* typed : {"7", "0", "zwei", ""}) {
        preview->EditPage->setText(QString::fromLatin1(typed));
        EXPECT_EQ(preview->ShownPage(), 2) << typed;
    }
    preview->EditPage->setText(QStringLiteral("2"));
    // The arrow keys follow the reading direction: down goes to the next page, up to the one
    // before.
    QTest::keyClick(preview->EditPage, Qt::Key_Down);
    EXPECT_EQ(preview->ShownPage(), 3);
    QTest::keyClick(preview->EditPage, Qt::Key_Up);
    EXPECT_EQ(preview->ShownPage(), 2);
    preview->ActionGotoFirst->trigger();
    EXPECT_EQ(preview->ShownPage(), 1);
    preview->ActionGotoPrev->trigger();
    EXPECT_EQ(preview->ShownPage(), 1);

    const auto one = NumberedPages(1);
    OpenPreview(one.get());
    // With a single page there is nowhere to go, so even the page box is off, just as without a
    // list.
    EXPECT_EQ(states(), QStringLiteral("00000"));
    OpenPreview(nullptr);
    EXPECT_EQ(states(), QStringLiteral("00000"));
    preview->ActionPrint->trigger();
    preview->ActionCreateVexoPDF->trigger();
    // Without a list, the PDF action does not get as far as asking for a file name.
    EXPECT_TRUE(requests.isEmpty());
}

// The screen shows the page the engine draws: saved at two zoom steps for a look, and judged by
// the share of ink on the page.
TEST_F(PrintPreview, ThePageIsDrawnAtEachZoom)
{
    const auto list = NumberedPages(2);
    // Uses the window's own layout, not a fixed area, because the positions of the scroll bars are
    // checked further down.
    OpenPreview(list.get(), 0, 0);
    const QImage whole = preview->grab().toImage();
    ASSERT_FALSE(whole.isNull());
    whole.save(out + QStringLiteral("/preview-whole.png"));
    const QImage page = preview->PaintBox1->grab().toImage();
    EXPECT_GT(InkShare(page), 0.002) << "the page has its text and frame";
    // Around the page the gray shadow shows.
    const QPoint corner = preview->PaintBox1->geometry().bottomRight() + QPoint(2, 2);
    EXPECT_EQ(preview->PanelPrintSection->grab().toImage().pixelColor(corner), QColor(Qt::gray));

    TypeZoom(QStringLiteral("50"));
    const QImage half = preview->grab().toImage();
    half.save(out + QStringLiteral("/preview-50.png"));
    EXPECT_EQ(preview->PaintBox1->size(), QSize(1050, 1485));
    // The bars stand beside and below the page area, not over it.
    const QRect area = preview->PanelPrintSection->geometry();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for the first pixel
    // beyond.
    EXPECT_EQ(preview->PanelScrollBarRight->geometry().left(), area.right() + 1);
    EXPECT_EQ(preview->PanelScrollBarBottom->geometry().top(), area.bottom() + 1);
    EXPECT_EQ(preview->PanelScrollBarBottom->width(), area.width());
    EXPECT_GT(area.width(), preview->width() - 40);
    EXPECT_GT(area.height(), preview->height() - 100);
    const QImage first = preview->PaintBox1->grab().toImage();
    preview->ActionGotoNext->trigger();
    const QImage second = preview->PaintBox1->grab().toImage();
    EXPECT_NE(second, first) << "the second page differs from the first";
    EXPECT_GT(InkShare(second), 0.001);
}

TEST_F(PrintPreview, ThePdfFileHoldsEveryPageAndReplacesAFormerOneOnlyWhole)
{
    LinkPdfLibrary();
    const auto list = NumberedPages(3);
    OpenPreview(list.get());
    ASSERT_TRUE(preview->IsPdfAvailable());
    EXPECT_TRUE(preview->ActionCreateVexoPDF->isVisible());
    // The name is given without an ending; the file appears as Angebot.PDF, with the suffix the
    // save request carries.
    chosenFiles = {out + QStringLiteral("/Angebot")};
    preview->ActionCreateVexoPDF->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("PDF"));
    const QString pdf = out + QStringLiteral("/Angebot.PDF");
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    EXPECT_EQ(pdftest::PdfInfo(pdf, "Pages"), "3");
    const std::string text = pdftest::PdfText(pdf);
    for (const char* expected : {"Seite 1 von 3", "Seite 2 von 3", "Seite 3 von 3"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(preview->isVisible()) << "the preview stays open";

    // A cancelled save dialog writes nothing; a file that cannot be written keeps the former one.
    chosenFiles.clear();
    preview->ActionCreateVexoPDF->trigger();
    EXPECT_EQ(requests.size(), 2);
    EXPECT_TRUE(display.shown.isEmpty());
    // Written again over the former file, whole.
    chosenFiles = {pdf};
    // Moves to page 3 first, so the three pages found afterwards show that the file does not
    // depend on the page on screen.
    preview->ActionGotoLast->trigger();
    preview->ActionCreateVexoPDF->trigger();
    EXPECT_TRUE(pdftest::ReadersAccept(pdf));
    EXPECT_EQ(pdftest::PdfInfo(pdf, "Pages"), "3");
    // The target cannot be replaced (a folder of that name): the folder stays, no part file is
    // left behind, and the user is told.
    const QString kept = out + QStringLiteral("/kept.pdf");
    // The folder inside makes the target a directory that is not empty, which can be neither
    // overwritten by a file nor removed as an empty one.
    QDir().mkpath(kept + QStringLiteral("/inside"));
    chosenFiles = {kept};
    preview->ActionCreateVexoPDF->trigger();
    EXPECT_TRUE(QFileInfo(kept + QStringLiteral("/inside")).isDir());
    ASSERT_EQ(display.shown.size(), 1) << "the failure is told";
    // The message names the file the user chose, never the one written beside it.
    const QString notWritten = cVCLTranslator::GetInstance()->GetText(QStringLiteral("printengine"),
                                                                      QStringLiteral("PdfNotWritten"), false);
    // Without the placeholder in the text, the replacement below would change nothing and the
    // comparison would no longer prove that the message names the file.
    ASSERT_TRUE(notWritten.contains(QStringLiteral("@1")));
    // replace() changes the string it is called on, so it works on a copy of the constant text.
    EXPECT_EQ(display.shown[0].text, QString(notWritten).replace(QStringLiteral("@1"), kept));
    // Nor is anything written into a folder that does not exist.
    chosenFiles = {out + QStringLiteral("/missing/x.pdf")};
    preview->ActionCreateVexoPDF->trigger();
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/missing")));
    EXPECT_EQ(display.shown.size(), 2);
    EXPECT_FALSE(QFile::exists(kept + QStringLiteral(".part")));

    // A name the library's code page cannot hold is written under the name chosen, as the print
    // dialog writes it.
    const QString polish = out + QStringLiteral("/Łódź.pdf");
    chosenFiles = {polish};
    preview->ActionCreateVexoPDF->trigger();
    // Still two messages, those of the two failures above; a third would mean that this file
    // failed, and its text is then printed.
    EXPECT_EQ(display.shown.size(), 2) << display.shown.back().text.toStdString();
    ASSERT_TRUE(pdftest::ReadersAccept(polish));
    EXPECT_EQ(pdftest::PdfInfo(polish, "Pages"), "3");
    // Looks through the whole output folder, so a part file left under any name by any of the
    // writings above would be found.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).filter(QStringLiteral(".part")), QStringList());
}

// The preview's PDF of a long list shows its progress as the print dialog's does.
TEST_F(PrintPreview, ALongPdfShowsItsProgressWhileItIsWritten)
{
    LinkPdfLibrary();
    const auto list = NumberedPages(40);
    OpenPreview(list.get());
    // A delay of 0 brings the progress window up at once; with a longer one the writing could be
    // over before it appears.
    cBusyProgressKIVO::SetShowAfter(0);
    chosenFiles = {out + QStringLiteral("/Angebot lang")};
    QStringList titles;
    QList<int> steps;
    {
        // The recorder lives only as long as this block, so the results are copied out before it
        // ends.
        const ProgressWindowsShown shown;
        preview->ActionCreateVexoPDF->trigger();
        titles = shown.titles;
        steps = shown.steps;
    }
    const QString pdf = out + QStringLiteral("/Angebot lang.PDF");
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    EXPECT_EQ(pdftest::PdfInfo(pdf, "Pages"), "40");
    EXPECT_EQ(titles, QStringList{QStringLiteral("Das PDF wird geschrieben ...")});
    // One window with 40 steps, one for each page.
    EXPECT_EQ(steps, QList<int>{40});
    EXPECT_TRUE(preview->findChildren<TFrmProgress*>().isEmpty()) << "the progress goes with the writing";
}

// Printing a long list shows its progress too, a step for each page of the chosen range.
TEST_F(PrintPreview, ALongPrintShowsItsProgressWhileThePagesAreDrawn)
{
    const auto list = NumberedPages(40);
    const QString printed = out + QStringLiteral("/lang gedruckt.pdf");
    // Takes the place of the system's printer dialog: true stands for a confirmed dialog, false
    // for a cancelled one. It is set for the class, not for one window, and can therefore be
    // installed before the preview opens.
    TFrmPrintPreview::SetPrinterDialog([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(printed);
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        // Both ends count: pages 3 to 40 are 38 pages, the number expected below in the file and
        // as steps of the progress window.
        dialog.printer()->setFromTo(3, 40);
        return true;
    });
    OpenPreview(list.get());
    cBusyProgressKIVO::SetShowAfter(0);
    QStringList titles;
    QList<int> steps;
    {
        const ProgressWindowsShown shown;
        QTest::mouseClick(preview->ButPrint, Qt::LeftButton);
        titles = shown.titles;
        steps = shown.steps;
    }
    ASSERT_TRUE(pdftest::ReadersAccept(printed));
    EXPECT_EQ(pdftest::PdfInfo(printed, "Pages"), "38");
    EXPECT_EQ(titles, QStringList{QStringLiteral("Das Formular wird gedruckt ...")});
    // Ties the wording to text 1501 of the program's texts. value(0) gives an empty string when no
    // window was recorded, where an index would go out of bounds.
    EXPECT_EQ(titles.value(0), GetTextById(1501));
    EXPECT_EQ(steps, QList<int>{38});
    EXPECT_TRUE(preview->findChildren<TFrmProgress*>().isEmpty()) << "the progress goes with the printing";
}

TEST_F(PrintPreview, PrintingAndThePdfFileAreOnePermission)
{
    LinkPdfLibrary();
    const auto list = NumberedPages(2);
    int printerDialogs = 0;
    TFrmPrintPreview::SetPrinterDialog([&](QPrintDialog&) {
        ++printerDialogs;
        return false;
    });
    OpenPreview(list.get(), 800, 600, false);
    EXPECT_FALSE(preview->ActionPrint->isEnabled());
    EXPECT_FALSE(preview->ActionCreateVexoPDF->isEnabled());
    EXPECT_FALSE(preview->ButPrint->isEnabled());
    // A file name is ready, so if the save dialog were reached in spite of the missing permission,
    // a file would appear and the check below would fail.
    chosenFiles = {out + QStringLiteral("/verboten.pdf")};
    // Calls the handlers directly, because trigger() does nothing on a disabled action. This way
    // the test shows that the handlers check the permission themselves and do not rely on the
    // disabled buttons.
    preview->ActionCreateVexoPDFExecute();
    preview->ActionPrintExecute();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/verboten.pdf")));

    OpenPreview(list.get(), 800, 600, true);
    EXPECT_TRUE(preview->ActionPrint->isEnabled());
    EXPECT_TRUE(preview->ActionCreateVexoPDF->isEnabled());
    preview->ActionPrint->trigger();
    EXPECT_EQ(printerDialogs, 1) << "a cancelled printer dialog prints nothing";
}

TEST_F(PrintPreview, WithoutThePdfLibraryThePdfActionIsHidden)
{
    const auto list = NumberedPages(1);
    OpenPreview(list.get());
    EXPECT_FALSE(preview->IsPdfAvailable());
    EXPECT_FALSE(preview->ActionCreateVexoPDF->isVisible());
    EXPECT_TRUE(preview->ButCreateVexoPDF->isHidden());
}

// The printer gets the page range the user chose, with the program's file name as the job.
TEST_F(PrintPreview, PrintsTheChosenPages)
{
    const auto list = NumberedPages(3);
    const QString printed = out + QStringLiteral("/printed.pdf");
    // This printer is shared by the whole program, so what the dialog sets on it outlasts the
    // preview.
    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    TFrmPrintPreview::SetPrinterDialog([&](QPrintDialog& dialog) {
        // The limits offered to the user come from the list: first page 1, last page 3.
        EXPECT_EQ(dialog.maxPage(), 3);
        EXPECT_EQ(dialog.minPage(), 1);
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(printed);
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setFromTo(2, 3);
        return true;
    });
    OpenPreview(list.get());
    preview->ActionPrint->trigger();
    // The job name is read and the shared printer put back before the first ASSERT, which would
    // leave the test at once and skip the lines after it.
    const QString job = printer.docName();
    printer.setOutputFileName(QString());
    printer.setPrintRange(QPrinter::AllPages);
    ASSERT_TRUE(pdftest::ReadersAccept(printed));
    EXPECT_EQ(pdftest::PdfInfo(printed, "Pages"), "2");
    const std::string text = pdftest::PdfText(printed);
    EXPECT_EQ(text.find("Seite 1 von 3"), std::string::npos);
    EXPECT_NE(text.find("Seite 3 von 3"), std::string::npos);
    EXPECT_EQ(job, QFileInfo(platform::ProgramFile()).fileName());
}

// The print dialog's screen output opens the preview on the form's list, allowing printing only
// for complete order data.
TEST_F(PrintPreview, TheScreenOutputOfThePrintDialogOpensIt)
{
    InstallOutputDialogs();
    cKIVOProject project;
    OneArticle(project);
    cHKProgOptions options;
    TFrmPrint print(nullptr);
    print.InitDialog(&project, &options);
    print.RBForm5->click();
    print.RGOutput1->click();
    display.answer = iMessageDisplay::No;
    // Both start with the value that fails the checks at the end, so the test cannot pass if the
    // preview never opens.
    int pages = 0;
    bool printing = true;
    // The dialogs are nested: OK in the print dialog opens the details, and OK there opens the
    // preview. Each handler must be registered before the OK that opens its dialog, because
    // trigger() returns only when that dialog has closed. An ASSERT in a handler leaves only the
    // handler, so the results travel out in variables.
    WhenShown([&](QDialog* details) {
        ASSERT_NE(qobject_cast<TFrmAngebotDetails*>(details), nullptr);
        WhenShown([&](QDialog* dialog) {
            auto* shown = qobject_cast<TFrmPrintPreview*>(dialog);
            ASSERT_NE(shown, nullptr);
            pages = shown->ShownPage() == 1 ? 1 : 0;
            printing = shown->ActionPrint->isEnabled();
            // The offer lies landscape: the whole page fits the area by its width.
            shown->setWindowState(Qt::WindowNoState);
            shown->resize(1000, 800);
            QCoreApplication::processEvents();
            const QSize page = shown->PaintBox1->size();
            EXPECT_GT(page.width(), page.height());
            const QImage look = shown->grab().toImage();
            look.save(out + QStringLiteral("/offer-preview.png"));
            EXPECT_GT(InkShare(shown->PaintBox1->grab().toImage()), 0.002);
            shown->ActionClose->trigger();
        });
        static_cast<TFrmAngebotDetails*>(details)->ActionOk->trigger();
    });
    print.ActionOk->trigger();
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(printing) << "the order data are not complete";
    EXPECT_EQ(print.result(), QDialog::Accepted);
}

TEST_F(PrintPreview, AQuoteLetterSavedFromThePreviewTakesItsNumberThen)
{
    LinkPdfLibrary();
    InstallPrintDefinitions(Prog());
    InstallOutputDialogs();
    // The override applies to the whole program and is taken back below, right after the print
    // dialog returns and before an ASSERT could end the test.
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    cKIVOProject project;
    OneArticle(project);
    // Phone number, dates and address complete the order data, so the preview opened from the
    // print dialog allows the PDF here.
    project.SetPhoneNo(QStringLiteral("031 1"));
    project.SetPurchaseOrderDate(QDate(2026, 3, 2));
    project.SetDeliveryDate(QDate(2026, 4, 1));
    const cAdresse client(QStringLiteral("Müller AG"), QStringLiteral("Weg 1\n"), QStringLiteral("3000"), QStringLiteral("Bern"),
                          QStringLiteral("Herr Müller"), {}, {}, {}, {});
    project.SetClientAddress(&client);
    cHKProgOptions options;
    TFrmPrint print(nullptr);
    print.InitDialog(&project, &options);
    print.RBForm7->click();
    print.RGOutput1->click();
    const QString pdf = out + QStringLiteral("/Offerte.PDF");
    // Starts with a text that is not empty; otherwise a preview that never opened would look the
    // same as one that took no number.
    QString numberOnScreen = QStringLiteral("unset");
    // One handler is enough here: unlike form 5, this form opens the preview without asking for
    // details first.
    WhenShown([&](QDialog* dialog) {
        auto* shown = qobject_cast<TFrmPrintPreview*>(dialog);
        ASSERT_NE(shown, nullptr);
        // The number is read before the PDF is written, which separates what showing the letter
        // does from what saving it does.
        numberOnScreen = project.GetQuoteNo();
        chosenFiles = {pdf};
        QTest::mouseClick(shown->ButCreateVexoPDF, Qt::LeftButton);
        shown->ActionClose->trigger();
    });
    print.ActionOk->trigger();
    OverrideProgramArguments(std::nullopt);
    EXPECT_EQ(numberOnScreen, QString()) << "the screen alone takes no number";
    const QString number = project.GetQuoteNo();
    EXPECT_TRUE(number.startsWith(QStringLiteral("KIVO"))) << number.toStdString();
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    // The number in the project must also stand in the file: the letter on screen had none yet, so
    // the pages written have to carry the number taken on saving.
    EXPECT_NE(pdftest::PdfText(pdf).find(number.toStdString()), std::string::npos) << pdftest::PdfText(pdf);
}

} // namespace

namespace {

// Both dialogs speak the user's language once active: captions, hints and the messages' texts.
TEST_F(PrintPreview, TheDialogsSpeakTheUsersLanguage)
{
    // The expected texts hold letters outside ASCII such as "ç" and "è", so they are read with
    // fromUtf8() below; fromLatin1() would turn each of these into two wrong characters.
    const struct {
        int language;
        const char* preview;
        const char* close;
        const char* firstPageHint;
        const char* offer;
        const char* asStandard;
    } cases[] = {
        {1, "Druckvorschau", "&Schliessen", "Erste Seite anzeigen", "Angebot", "&Als Standard"},
        {2, "Aperçu avant impression", "&Fermer", "Afficher la première page", "Offre", "&Comme standard"},
        {3, "Anteprima di stampa", "&Chiudi", "Mostra la prima pagina", "Offerta", "Come &standard"},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        OpenPreview(nullptr);
        // The texts are set on activation, which the test calls directly so as not to depend on
        // the window system giving the window the focus. The caption must then replace the title
        // "KIVO Test" set by OpenPreview.
        preview->FormActivate();
        EXPECT_EQ(preview->windowTitle(), QString::fromUtf8(c.preview));
        EXPECT_EQ(preview->ActionClose->text(), QString::fromUtf8(c.close));
        EXPECT_EQ(preview->ActionGotoFirst->toolTip(), QString::fromUtf8(c.firstPageHint));
        TFrmAngebotDetails offer(nullptr);
        offer.FormActivate();
        EXPECT_EQ(offer.windowTitle(), QString::fromUtf8(c.offer));
        EXPECT_EQ(offer.ActionAsStandard->text(), QString::fromUtf8(c.asStandard));
        EXPECT_FALSE(GetTextById(1043).startsWith(QStringLiteral("1043")));
    }
}

} // namespace
