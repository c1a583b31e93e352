// The picture frame with the shipped pictures, and the swatch cache.

#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/frames/ClsSurfaceImages.h"
#include "platform/testing/TestHome.h"
#include "shared/ClsProgIniFile.h"

#include <QFile>

#include <functional>
#include <memory>

namespace {

// Points the image path at the shipped pictures, then builds the frame. The cases load through the
// frame and compare what Shown() gives with the same file read directly by File().
struct Pictures : ShippedCatalogue {
    std::unique_ptr<TFramePicture> frame;
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        // The temporary settings object is gone at the end of this statement, before the frame is
        // built.
        cProgIniFileUAC(false).GetIniFile()->WriteString(QStringLiteral("global"), QStringLiteral("imagepath"),
                                                         QStringLiteral(KIVO_DIST_DIR "/db/images/"));
        frame = std::make_unique<TFramePicture>();
        frame->resize(244, 164);
    }
    void TearDown() override
    {
        frame.reset();
        ShippedCatalogue::TearDown();
    }
    // The picture the frame holds, not a screenshot, so scaling and painting do not affect the
    // comparison.
    QImage Shown() const { return frame->FImage->picture(); }
    static QImage File(const char* name) { return QImage(cPictureDealer::GetImagePath() + QString::fromLatin1(name)); }
    // Whether the note holds pixels of that colour.
    static bool Holds(const QImage& image, const QColor& colour)
    {
        // Colours must match exactly. Blended pixels at the edge of a letter do not count, so one
        // fully coloured pixel decides.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F(Pictures, CatalogueItemsShowTheirPictures)
{
    frame->showProductGroupPicture(cProdukteGruppeKey(1, 100));
    // Images of different formats do not compare equal even when they look the same, so the file
    // is brought to the format of the shown picture.
    EXPECT_EQ(Shown(), File("pg_planora.jpg").convertToFormat(Shown().format()));

    // The model's own picture (the detail and mounting types left out), else its group's.
    frame->showModellPicture(cModellKey(1, 100, 11));
    // Model 11 has a picture of its own. Model 0 of the same group and model 77 of group 210 fall
    // back on the picture of their group.
    EXPECT_EQ(Shown(), File("planora_22_600.bmp").convertToFormat(Shown().format()));
    frame->showModellPicture(cModellKey(1, 100, 0));
    EXPECT_EQ(Shown(), File("pg_planora.jpg").convertToFormat(Shown().format()));
    frame->showModellPicture(cModellKey(1, 210, 77));
    EXPECT_EQ(Shown(), File("pg_tubea.jpg").convertToFormat(Shown().format()));

    frame->showBefMatPicture(1, 101);
    EXPECT_EQ(Shown(), File("bm_bk1.jpg").convertToFormat(Shown().format()));

    // No key, or a key without a picture, clears what was shown.
    for (const auto& show : std::initializer_list<std::function<void()>>{
             [&] { frame->showProductGroupPicture(cProdukteGruppeKey(1, 0)); }, [&] { frame->showBefMatPicture(0, 101); },
             [&] { frame->showBefMatPicture(1, 0); }, [&] { frame->showBefMatPicture(1, 999); },
             [&] { frame->LoadPicture(QString()); },
             [&] { frame->LoadPicture(kivotest::NewFolder() + QStringLiteral("/missing.bmp")); }}) {
        // A picture is put back before each case. Without it, the frame would still be empty from
        // the case before and the check would prove nothing.
        frame->showProductGroupPicture(cProdukteGruppeKey(1, 100));
        ASSERT_FALSE(frame->FImage->isEmpty());
        show();
        EXPECT_TRUE(frame->FImage->isEmpty());
    }
}

TEST_F(Pictures, MetafilesAreReplayed)
{
    frame->LoadPicture(cPictureDealer::GetImagePath() + QStringLiteral("sketch_planora.wmf"));
    const QImage shown = Shown();
    ASSERT_FALSE(shown.isNull());
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            drawn += qAlpha(shown.pixel(x, y)) > 0 ? 1 : 0;
    // Pixels that are not fully transparent are counted. A single line across the whole width
    // gives just shown.width() of them, so more than that is required.
    EXPECT_GT(drawn, shown.width()) << "the replay drew the sketch";
    frame->show();
    // Grabbing the frame runs its painting code with a replayed metafile in it.
    EXPECT_FALSE(frame->grab().toImage().isNull());
}

TEST_F(Pictures, DrawingsAndUnreadableFilesLeaveANote)
{
    // A drawing is announced whether or not its file exists.
    for (const char* name : {"plan.DXF", "plan.dxf", "plan.pdf"}) {
        // The folder is new and empty, so none of the three files exists. DXF is tried in both
        // letter cases.
        frame->LoadPicture(kivotest::NewFolder() + u'/' + QString::fromLatin1(name));
        const QImage note = frame->FImage->note();
        ASSERT_FALSE(note.isNull()) << name;
        EXPECT_TRUE(Holds(note, Qt::black)) << name;
    }
    const QFontMetrics metrics(frame->FImage->font());
    frame->LoadPicture(QStringLiteral("x.pdf"));
    // The note is the longest line plus 4 pixels wide and two lines plus 4 high: a line height of
    // 15 gives 34. Measuring with the label's own font keeps this free of the installed fonts.
    EXPECT_EQ(frame->FImage->note().width(), metrics.horizontalAdvance(QStringLiteral("PDF kann nicht dargestellt werden)")) + 4);
    EXPECT_EQ(frame->FImage->note().height(), 2 * metrics.height() + 4);

    // A file that is no picture shows its name in red.
    const QString text = kivotest::NewFolder() + QStringLiteral("/notes.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    // Closing writes out the buffered text before the frame opens the file.
    file.close();
    frame->LoadPicture(text);
    EXPECT_TRUE(Holds(frame->FImage->note(), Qt::red));
    EXPECT_TRUE(display.shown.isEmpty()) << "no message box";
}

TEST(SurfaceImages, CacheKeepsTheFirstBitmapOfAName)
{
    cSurfaceImages cache;
    cache.Clear();
    EXPECT_EQ(cache.Get(QStringLiteral("Cr")), nullptr);
    auto first = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
    // Add empties the caller's pointer on success, so the address is noted beforehand to recognise
    // the bitmap later.
    const QImage* kept = first.get();
    EXPECT_TRUE(cache.Add(QStringLiteral("Cr"), first));
    EXPECT_EQ(first, nullptr);
    auto second = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
    // The name decides, not the content: a larger bitmap under a known name is refused and does
    // not replace the first.
    EXPECT_FALSE(cache.Add(QStringLiteral("Cr"), second));
    ASSERT_NE(second, nullptr) << "a refused bitmap stays the caller's";
    // The same address, so the cache hands out the bitmap it was given and no copy.
    EXPECT_EQ(cache.Get(QStringLiteral("Cr")), kept);
    EXPECT_EQ(cache.Get(QStringLiteral("cr")), nullptr) << "names are compared with letter case";
    // The cache owned the bitmap, so kept must not be used from here on.
    cache.Clear();
    EXPECT_EQ(cache.Get(QStringLiteral("Cr")), nullptr);
}

TEST_F(Pictures, SwatchesOfTheSurfaceFinishes)
{
    cSurfaceImages cache;
    LoadSurfaceSwatches(cache);
    EXPECT_EQ(cache.Count(), 15);
    for (const char* code : {"V4A", "Cu", "Cr7", "9604", "Al"})
        EXPECT_NE(cache.Get(QString::fromLatin1(code)), nullptr) << code;
    // A finish without a swatch gives null, so callers have to check what Get returns.
    EXPECT_EQ(cache.Get(QStringLiteral("9016")), nullptr);
    const QImage* copper = cache.Get(QStringLiteral("Cu"));
    ASSERT_NE(copper, nullptr);
    // No change of format is needed here, as both sides are read from the picture file.
    EXPECT_EQ(*copper, QImage(cPictureDealer(101, false).GetSurfacePicture(QStringLiteral("Cu"))));
}

} // namespace
