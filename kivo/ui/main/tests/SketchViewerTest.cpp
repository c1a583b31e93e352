// The sketch viewer: stepping through the pictures, the page fitting of a print, copying, and
// the entries on the sample catalogue's picture tables.

#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"
#include "kivo/ui/main/DlgMassskizze.h"
#include "platform/testing/TestHome.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

// Ends in a slash because the tests append bare file names to it.
const QString kImages = QStringLiteral(KIVO_DIST_DIR "/db/images/");

// Calls the static PrintRect directly, so the arithmetic is checked without a form or a printer.
// The margin is 200 units on every side, which leaves 4560 x 6616 of the 4960 x 7016 page.
TEST(SketchPrint, FitsThePictureIntoThePageKeepingItsAspect)
{
    const struct {
        int gw, gh;
        // QRect built from two points returns the second point unchanged from right() and
        // bottom(), so the table can hold plain edge coordinates. Example: 300 x 800 at the full
        // height of 6616 is 2481 wide, giving right 2681 and bottom 6816. 800 x 600 would be 8821
        // wide at that height, so the width of 4560 decides: height 3420, bottom 3620.
        QRect expected; // left, top, right, bottom edges
    } cases[] = {
        {300, 800, QRect(QPoint(200, 200), QPoint(2681, 6816))}, // as high as the page allows
        {800, 600, QRect(QPoint(200, 200), QPoint(4760, 3620))}, // as wide as the page allows
        {600, 800, QRect(QPoint(200, 200), QPoint(4760, 6280))}, // too wide at full height
        {4960, 7016, QRect(QPoint(200, 200), QPoint(4760, 6650))}, {1, 1, QRect(QPoint(200, 200), QPoint(4760, 4760))},
    };
    const int pw = 4960;
    const int ph = 7016;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gw) + "x" + std::to_string(c.gh));
        const QRect r = TFrmMassskizze::PrintRect(pw, ph, c.gw, c.gh);
        EXPECT_EQ(r.left(), c.expected.left());
        EXPECT_EQ(r.top(), c.expected.top());
        EXPECT_EQ(r.right(), c.expected.right());
        EXPECT_EQ(r.bottom(), c.expected.bottom());
        // Inside the margins, one side touching them, and the picture's proportions to a unit.
        const int width = r.right() - r.left();
        // Taken from the edges, since QRect::height() counts both end rows and would be one
        // larger.
        const int height = r.bottom() - r.top();
        EXPECT_LE(r.right(), pw - 200);
        EXPECT_LE(r.bottom(), ph - 200);
        // Without this check a picture scaled too small would pass the two limits above.
        EXPECT_TRUE(r.right() == pw - 200 || r.bottom() == ph - 200);
        // One unit of rounding in the width shifts the ideal height by gh/gw, and the height's own
        // rounding adds up to one more. Example: 4960 x 7016 at width 4560 gives 6450.19 against
        // 6450, within the tolerance of about 2.4.
        EXPECT_NEAR(double(width) * c.gh / c.gw, height, double(c.gh) / c.gw + 1);
    }
}

TEST(SketchPrint, APrintedSketchKeepsItsProportions)
{
    // A picture of 800 x 600 that is black to its edges, printed to a PDF file through the print
    // dialog as a user prints.
    const QString folder = kivotest::NewFolder(QStringLiteral("sketchprint"));
    QImage picture(800, 600, QImage::Format_RGB32);
    // Solid black lets the printed area be found again below by looking for dark pixels on the
    // rendered page.
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/wide.jpg")));
    const QString pdf = folder + QStringLiteral("/sketch.pdf");
    TFrmMassskizze form;
    ASSERT_TRUE(form.TakePictures({folder + QStringLiteral("/wide.jpg")}, {QStringLiteral("Skizze")}));
    form.ShowPicture();
    // The handler has to be registered before the print action is triggered, because the modal
    // dialog holds up trigger() until it is closed.
    dlgtest::ModalScript script;
    script.Then<QPrintDialog>([&](QPrintDialog& dialog) {
        // The dialog's own choice "to a file (PDF)" and the file's name.
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(name, nullptr);
        // The PDF choice is picked by position, as the last entry, so the test does not depend on
        // which printers the machine has.
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(pdf);
        dialog.accept();
    });
    form.ActionPrint->trigger();
    // Nothing pending means that the print dialog really appeared and its handler ran.
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_TRUE(QFileInfo::exists(pdf));

    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    // Also false when the tool could not be started, so a machine without qpdf fails here instead
    // of passing unchecked. The same goes for pdftoppm below.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess render;
    // With -singlefile the output gets no page number, which is why the image can be loaded as
    // page.png.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder + QStringLiteral("/page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(folder + QStringLiteral("/page.png"));
    ASSERT_FALSE(page.isNull());
    // Grows to the bounding box of the dark pixels. Uniting a null rectangle with a pixel gives
    // just that pixel, so the first hit needs no special case.
    QRect dark;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 64)
                dark |= QRect(x, y, 1, 1);
    // Also guards the division by the height below.
    ASSERT_FALSE(dark.isEmpty());
    // Within a pixel or two of rendering: as wide as 4 to 3 makes it, and on the page.
    EXPECT_NEAR(double(dark.width()) / dark.height(), 800.0 / 600.0, 0.01) << dark.width() << "x" << dark.height();
    EXPECT_TRUE(page.rect().contains(dark));
    // A 4 to 3 picture fitted to the width stays just under half of a portrait page: in the 4960 x
    // 7016 case above, 3420 of 7016, about 0.49.
    EXPECT_LT(dark.height(), page.height() / 2);
}

TEST(SketchViewer, StepsThroughThePictures)
{
    TFrmMassskizze form;
    form.InitPictureFrame();
    ASSERT_TRUE(form.TakePictures({kImages + QStringLiteral("sketch_planora.wmf"), kImages + QStringLiteral("pg_planora.jpg"),
                                   kImages + QStringLiteral("missing.bmp")},
                                  {QStringLiteral("Massbild"), QStringLiteral("Foto")}));
    ASSERT_EQ(form.Files().size(), 3);
    // Three files came with two captions. The missing one is filled up with an empty string, so
    // both lists share one index.
    EXPECT_EQ(form.Captions(), (QStringList{QStringLiteral("Massbild"), QStringLiteral("Foto"), QString()}));
    form.ShowPicture();
    form.show();
    form.activateWindow();
    // The key clicks below need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(form.ActionMinus->isEnabled());
    EXPECT_TRUE(form.ActionPlus->isEnabled());
    EXPECT_EQ(form.LabelCaption->text(), QStringLiteral("Massbild"));
    EXPECT_FALSE(form.ShownImage().isNull());
    // The keys 2 and 1 step like the buttons.
    QTest::keyClick(&form, Qt::Key_2);
    EXPECT_EQ(form.CurrentIndex(), 1);
    form.ActionPlus->trigger();
    EXPECT_EQ(form.CurrentIndex(), 2);
    EXPECT_FALSE(form.ActionPlus->isEnabled());
    EXPECT_TRUE(form.ActionMinus->isEnabled());
    EXPECT_TRUE(form.ShownImage().isNull()); // a missing file shows no picture
    EXPECT_TRUE(form.LabelCaption->text().isEmpty());
    EXPECT_FALSE(form.PanelTop->isHidden()); // more than one picture
    // The action is disabled at the last picture, so triggering it must leave the index at 2 and
    // not run past the list.
    form.ActionPlus->trigger();
    EXPECT_EQ(form.CurrentIndex(), 2);
    QTest::keyClick(&form, Qt::Key_1);
    EXPECT_EQ(form.CurrentIndex(), 1);
}

// A catalogue caption or file name with a ";" is one item: the series keeps its order, the
// window its captions.
TEST(SketchViewer, ASemicolonIsPartOfANameOrCaption)
{
    TFrmMassskizze form;
    form.InitPictureFrame();
    ASSERT_TRUE(form.TakePictures({kImages + QStringLiteral("a;b.wmf"), kImages + QStringLiteral("pg_planora.jpg")},
                                  {QStringLiteral("Ansicht; von vorne"), QStringLiteral("Foto")}));
    EXPECT_EQ(form.Files(), QStringList({kImages + QStringLiteral("a;b.wmf"), kImages + QStringLiteral("pg_planora.jpg")}));
    EXPECT_EQ(form.Captions(), QStringList({QStringLiteral("Ansicht; von vorne"), QStringLiteral("Foto")}));
    form.ShowPicture();
    EXPECT_EQ(form.LabelCaption->text(), QStringLiteral("Ansicht; von vorne"));
    form.ActionPlus->trigger();
    // Were the captions joined and split at ";", the second picture would show " von vorne" and
    // "Foto" would move to third place.
    EXPECT_EQ(form.LabelCaption->text(), QStringLiteral("Foto"));
    EXPECT_FALSE(form.ShownImage().isNull());
}

TEST(SketchViewer, OnePictureHidesTheArrowsAndAnEmptyCaption)
{
    for (const QString& caption : {QString(), QStringLiteral("Skizze")}) {
        TFrmMassskizze form;
        form.TakePictures({kImages + QStringLiteral("pg_planora.jpg")}, {caption});
        form.ShowPicture();
        EXPECT_FALSE(form.ActionPlus->isEnabled());
        EXPECT_FALSE(form.ActionMinus->isEnabled());
        // The form is never shown here, so isVisible() would be false in both cases; isHidden()
        // tells whether the panel itself was hidden. With one picture, only a caption keeps it.
        EXPECT_EQ(form.PanelTop->isHidden(), caption.isEmpty());
    }
    TFrmMassskizze none;
    // Without files there is nothing to show, whatever the captions say. The static calls below
    // must likewise return false and not open a modal window, which nothing here would close.
    EXPECT_FALSE(none.TakePictures({}, {QStringLiteral("x")}));
    EXPECT_FALSE(TFrmMassskizze::ExecuteAccessory(nullptr, {}, {}, nullptr));
    EXPECT_FALSE(TFrmMassskizze::ExecuteForRecord(nullptr, nullptr, nullptr));
}

// The cycle is white, navy, the button colour, then white again. The third colour is read from the
// application's palette because it depends on the style in use.
TEST(SketchViewer, BackgroundCyclesOnDoubleClick)
{
    TFrmMassskizze form;
    ASSERT_EQ(form.PanelMassskizze->Color(), QColor(Qt::white));
    form.FramePictureDblClick();
    EXPECT_EQ(form.PanelMassskizze->Color(), QColor(0, 0, 128));
    form.FramePictureDblClick();
    EXPECT_EQ(form.PanelMassskizze->Color(), QApplication::palette().color(QPalette::Button));
    form.FramePictureDblClick();
    EXPECT_EQ(form.PanelMassskizze->Color(), QColor(Qt::white));
}

TEST(SketchViewer, CopiesJpegOrMetafileButNoBitmap)
{
    const struct {
        const char* file;
        bool jpeg;
        bool metafile;
    } cases[] = {{"pg_planora.jpg", true, false}, {"sketch_planora.wmf", false, true}, {"planora_22_300.bmp", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Keeps the previous case's data from answering for this one.
        QApplication::clipboard()->clear();
        TFrmMassskizze form;
        form.TakePictures({kImages + QLatin1String(c.file)}, {});
        EXPECT_EQ(form.CopyAsJPEG(), c.jpeg);
        EXPECT_EQ(form.CopyAsMetafile(), c.metafile);
        // The two direct calls above may have filled the clipboard; cleared again, what is found
        // below can only come from the action.
        QApplication::clipboard()->clear();
        form.ActionCopyToClipboardExecute();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // The clipboard may hand out no data object at all, hence the null test before each
        // question.
        EXPECT_EQ(data && data->hasImage(), c.jpeg);
        EXPECT_EQ(data && data->hasFormat(QStringLiteral("image/x-wmf")), c.metafile);
    }
}

struct SketchCatalogue : ShippedCatalogue {
    // Only forwards to the base; the fixture gives these tests a suite name of their own.
    void SetUp() override { ShippedCatalogue::SetUp(); }
};

TEST_F(SketchCatalogue, DealerOfTheFormTakesSketchTypesOnly)
{
    TFrmMassskizze form;
    QStringList files;
    QStringList captions;
    TFrmMassskizze::FindPictures(form.Dealer(), cModellKey(1, 100, 0), -1, files, captions);
    // Has to come before the second search, which asks the form for its dealer again.
    form.MakeDealer(true);
    QStringList allFiles;
    QStringList allCaptions;
    TFrmMassskizze::FindPictures(form.Dealer(), cModellKey(1, 100, 0), -1, allFiles, allCaptions);
    // Every type is at least what the sketch types are.
    EXPECT_GE(allFiles.size(), files.size());
    for (const QString& f : files)
        EXPECT_FALSE(f.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) << f.toStdString();

    // A key without pictures shows nothing.
    EXPECT_FALSE(TFrmMassskizze::ExecuteData(nullptr, cModellKey(1, 9999, 0), false, nullptr));
    // No timer is set in this test, so a call that did open its window would block here.
    EXPECT_FALSE(TFrmMassskizze::ExecuteFixing(nullptr, cLaengenKey(cModellKey(1, 9999, 1), 0), 113, nullptr));
}

TEST_F(SketchCatalogue, GroupPicturesOpenTheViewer)
{
    QStringList files;
    QStringList captions;
    TFrmMassskizze probe;
    probe.MakeDealer(true);
    TFrmMassskizze::FindPictures(probe.Dealer(), cModellKey(1, 100, 0), -1, files, captions);
    // ExecuteData below searches for the same key with every type, so with no pictures it would
    // open no window and the test would have nothing to check.
    if (files.isEmpty())
        GTEST_SKIP() << "the sample has no pictures of group 100";
    // Queued beforehand because ExecuteData returns only after the viewer is closed; the timers
    // fire inside its event loop. The cast is unchecked, so the viewer must be the only modal
    // window at that moment.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<TFrmMassskizze*>(w)->ActionClose->trigger();
    });
    // A second try in case the window was not yet up for the first. If it is already closed, there
    // is no active modal widget and nothing happens.
    QTimer::singleShot(200, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            static_cast<TFrmMassskizze*>(w)->ActionClose->trigger();
    });
    EXPECT_TRUE(TFrmMassskizze::ExecuteData(nullptr, cModellKey(1, 100, 0), true, nullptr));
}

} // namespace
