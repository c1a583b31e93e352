// Metafiles drawn into a bitmap and embedded as JPEG: the size rule, what the replay draws where,
// a Windows metafile the WMF kind refused, and damaged enhanced metafiles.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/wmf/tests/EmfBuilder.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include "pdfwriter/src/ClsPDFImageJPEG.h"
#include "pdfwriter/wmf/src/ClsEMFPlayer.h"
#include "pdfwriter/wmf/src/ClsRasterCanvas.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vexopdf;
using emftest::EmfBuilder;
using pdftest::MessageRecorder;

namespace {

// Builds metafiles record by record in memory and checks them at two levels. Some tests hand the
// bytes straight to RenderToBitmap and compare exact pixels. The others write them to disk with
// the helper here, pass the path to createImage, and then inspect the saved PDF through its image
// list and a rendered page, or check that a refused picture left nothing behind. WriteEmfFile
// writes in binary and replaces an existing file of the same name, and the bytes are flushed when
// its QFile goes out of scope, before the caller opens the path.
QString WriteEmfFile(const QString& folder, const char* name, const std::string& bytes)
{
    const QString path = folder + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

// A pixel of a bitmap and the colour (0xRRGGBB) expected there.
struct PixelProbe {
    int x, y;
    unsigned colour;
};

// Compares the three colour bytes separately, because JPEG compression and page rendering shift
// colours slightly. With the default tolerance, 0xD80000 still counts as 0xFF0000 (255 - 216 =
// 39), while 0xD60000 does not (41). The casts to int matter: an unsigned difference would wrap
// instead of going negative.
bool Near(unsigned colour, unsigned expected, int tolerance = 40)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// 25000 x 8000 pixels at 10 pixels a millimetre: red on the left half, a blue triangle on the
// right, white elsewhere.
std::string Banner()
{
    // The frame is given in hundredths of a millimetre, so 250000 is 2500 mm, or 25000 pixels at
    // 10 per millimetre. Brush colours hold red in the low byte, the reverse of the probes:
    // 0x0000FF here is the red that the tests expect as 0xFF0000.
    return EmfBuilder(250000, 80000)
        .Brush(1, 0x0000FF)
        .Select(1)
        .Select(0x80000008) // no pen
        .Rectangle(0, 0, 12500, 8000)
        .Brush(2, 0xFF0000)
        .Select(2)
        .Polygon16({{12500, 0}, {25000, 0}, {25000, 8000}})
        .Eof()
        .Bytes();
}

} // namespace

TEST(EmfImages, SizeRule)
{
    const struct {
        std::int64_t w, h, fittedW, fittedH;
    } cases[] = {
        {25000, 8000, 2500, 800}, {10000, 10000, 10000, 10000}, {10001, 50, 1000, 5},
        {50, 10001, 5, 1000},     {123456, 7, 1234, 0},         {640, 480, 640, 480},
    };
    // The expected values follow from dividing both sides by ten, with whole-number division,
    // until neither exceeds 10000. 25000 x 8000 takes one division; 123456 x 7 takes two, giving
    // 1234 and a height of 0, so a very thin picture can lose a side entirely. Exactly 10000 is
    // still left alone.
    for (const auto& c : cases) {
        std::int64_t w = c.w, h = c.h;
        cPDFImageDataEMF::FitSize(w, h);
        EXPECT_EQ(w, c.fittedW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fittedH) << c.w << "x" << c.h;
    }
}

TEST(EmfImages, DrawnIntoThePdfWhereTheMetafileDrewIt)
{
    const QString folder = kivotest::NewFolder("emf");
    MessageRecorder messages;
    pdftest::Doc doc;
    // The extension is upper case here and lower case in the test of damaged files, so both
    // spellings pass through createImage.
    const QString path = WriteEmfFile(folder, "banner.EMF", Banner());
    // 100 x 32 mm keeps the picture's aspect.
    ASSERT_NE(doc.factory.createImage(QFile::encodeName(path).toStdString(), 10, 10, 110, 42), nullptr);
    const QString pdf = folder + "/banner.pdf";
    ASSERT_TRUE(doc.file.Save(QFile::encodeName(pdf).toStdString()));
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    EXPECT_TRUE(messages.messages.empty());

    const auto list = pdftest::ImageList(pdf);
    ASSERT_EQ(list.size(), 1u);
    // The fields up to index 8 are read below, so a shorter row has to stop the test first. Index
    // 3 is the width, 4 the height, 5 the colour space and 8 the encoding.
    ASSERT_GE(list[0].size(), 9u);
    EXPECT_EQ(list[0][3], "2500");
    EXPECT_EQ(list[0][4], "800");
    EXPECT_EQ(list[0][5], "rgb");
    EXPECT_EQ(list[0][8], "jpeg");

    const pdftest::Raster page = pdftest::Render(pdf, 72);
    ASSERT_GT(page.width, 0);
    // Positions are in millimetres from the top left of the page. The picture covers x 10 to 110
    // and y 10 to 42, so red ends at x = 60 and the triangle's slanted edge runs from (60, 10) to
    // (110, 42). At x = 66 that edge is at about y = 13.8, which leaves (66, 38) white; at x = 100
    // it is at 35.6, so (100, 20) is blue. The last two probes lie outside the picture.
    const struct {
        double x, y;
        unsigned colour;
    } probes[] = {
        {15, 15, 0xFF0000}, {55, 37, 0xFF0000}, {105, 13, 0x0000FF}, {100, 20, 0x0000FF},
        {66, 38, 0xFFFFFF}, {5, 5, 0xFFFFFF},   {120, 30, 0xFFFFFF},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(page.AtMm(p.x, p.y), p.colour)) << p.x << "," << p.y << ": " << std::hex << page.AtMm(p.x, p.y);
}

TEST(EmfImages, ReplayFollowsMappingClipAndSavedStates)
{
    // A logical square of 100 units mapped onto the 200 x 200 pixel frame; a clip that a
    // restored state takes back; a stock black brush and an ellipse.
    const std::string bytes = EmfBuilder(2000, 2000)
                                  .MapMode(8)
                                  .WindowExt(100, 100)
                                  .ViewportExt(200, 200)
                                  .Select(0x80000008)
                                  .Brush(1, 0x00FF00)
                                  .Select(1)
                                  .SaveDC()
                                  .ClipRect(0, 0, 50, 100)
                                  .Rectangle(0, 0, 100, 50)
                                  .RestoreDC()
                                  .Select(0x80000004)
                                  .Ellipse(0, 50, 100, 100)
                                  .Pen(3, 0, 4, 0x0000FF)
                                  .Select(3)
                                  .MoveTo(0, 100)
                                  .LineTo(100, 0)
                                  .Eof()
                                  .Bytes();
    const std::unique_ptr<cRasterCanvas> bitmap = cPDFImageDataEMF::RenderToBitmap(bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 200);
    EXPECT_EQ(bitmap->height(), 200);
    // One logical unit is two pixels, so the clip ends at x = 100 and the pen of width 4 becomes 8
    // pixels wide. The line runs along x + y = 200 and is drawn last, over the ellipse's top edge
    // at (100, 100). The probe at (104, 96) lies beyond the clip's edge and so also shows that
    // RestoreDC lifted the clip.
    const PixelProbe probes[] = {
        {20, 20, 0x00FF00},   // green inside the clip
        {150, 30, 0xFFFFFF},  // clipped away
        {100, 150, 0x000000}, // the ellipse's middle
        {20, 190, 0xFFFFFF},  // outside the ellipse's curve
        {100, 100, 0xFF0000}, // the diagonal line, 8 pixels wide
        {104, 96, 0xFF0000},
    };
    // No JPEG step lies between the replay and these pixels, so the colours must match exactly.
    for (const auto& p : probes)
        EXPECT_EQ(bitmap->pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(EmfImages, WindowsMetafileRefusedByItsOwnKind)
{
    const QString folder = kivotest::NewFolder("wmf-emf");
    MessageRecorder messages;
    // Bytes after the end record make the WMF kind refuse it; drawn as a bitmap of the
    // placeable box at 96 pixels an inch.
    const std::string wmf = wmftest::WmfBuilder()
                                .Placeable(0, 0, 1440, 720)
                                .WindowExt(100, 50)
                                .Brush(0, 0x00FF00)
                                .Rectangle(0, 0, 100, 50)
                                .Eof()
                                .Bytes()
                          + std::string("trailing bytes");
    pdftest::Doc doc;
    const QString path = WriteEmfFile(folder, "tail.wmf", wmf);
    ASSERT_NE(doc.factory.createImage(QFile::encodeName(path).toStdString(), 10, 10, 50, 30), nullptr);
    const QString pdf = folder + "/tail.pdf";
    ASSERT_TRUE(doc.file.Save(QFile::encodeName(pdf).toStdString()));
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    const auto list = pdftest::ImageList(pdf);
    ASSERT_EQ(list.size(), 1u);
    // The box of 1440 x 720 units is 1 x 0.5 inch at 1440 units an inch, hence 96 x 48 pixels.
    EXPECT_EQ(list[0][3], "96");
    EXPECT_EQ(list[0][4], "48");
    EXPECT_EQ(list[0][8], "jpeg");
    const pdftest::Raster page = pdftest::Render(pdf, 72);
    // The picture is placed from (10, 10) to (50, 30) mm, so this is its centre, far from edges
    // that JPEG could blur.
    EXPECT_TRUE(Near(page.AtMm(30, 20), 0x00FF00)) << std::hex << page.AtMm(30, 20);
}

TEST(EmfImages, DamagedPicturesPlaceNothingAndAreReported)
{
    const std::string good = Banner();
    std::string zeroSize = good;
    // The header takes 88 bytes, so the first record after it starts there: four bytes of type,
    // then four of size, low byte first. A size of 0 would keep a reader that advances by it on
    // the same record for ever.
    zeroSize[88 + 4] = zeroSize[88 + 5] = zeroSize[88 + 6] = zeroSize[88 + 7] = 0;
    std::string oddSize = good;
    oddSize[88 + 4] = 26;
    std::string pastEnd = good;
    // Setting the third size byte adds 0x7F0000, over eight million bytes, far past the end of the
    // file.
    pastEnd[88 + 6] = 0x7F;
    std::string noSignature = good;
    // Offset 40 is where the header's signature begins.
    noSignature[40] = 'X';
    std::string noDevice = good;
    // These four bytes are the reference device's width in millimetres, which is a divisor when
    // pixels per millimetre are worked out.
    noDevice[80] = noDevice[81] = noDevice[82] = noDevice[83] = 0;
    // Record 86 is a polygon with 16-bit points: four bounds values, the count, then the points.
    // At four bytes a point, 0x40000000 points come to 2^32 bytes, which wraps to 0 in 32 bits, so
    // a size check done in that width would let the count through.
    const std::string manyPoints = EmfBuilder(1000, 1000).Record(86, {0, 0, 0, 0, 0x40000000, 0}).Eof().Bytes();
    // Record 91 holds several polygons: here two, with one point in total, yet their own counts
    // claim five each. The total fits the record, so the separate counts have to be checked
    // against it as well.
    const std::string manyPolygons = EmfBuilder(1000, 1000).Record(91, {0, 0, 0, 0, 2, 1, 5, 5, 0}).Eof().Bytes();
    // The end record is 20 bytes long: cutting 6 bytes leaves it incomplete, and cutting 20
    // removes it whole.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 6)},
        {"no end record", good.substr(0, good.size() - 20)},
        {"record of size 0", zeroSize},
        {"record size not a multiple of 4", oddSize},
        {"record past the end", pastEnd},
        {"no signature", noSignature},
        {"no reference device", noDevice},
        {"more points than the record holds", manyPoints},
        {"polygon counts beyond the points", manyPolygons},
        {"header only", good.substr(0, 88)},
        {"empty", ""},
    };
    const QString folder = kivotest::NewFolder("damaged-emf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder and document for each case keep one case's message or content from
        // counting in the next.
        MessageRecorder messages;
        pdftest::Doc doc;
        doc.factory.newPage();
        const QString path = WriteEmfFile(folder, "damaged.emf", c.bytes);
        EXPECT_EQ(doc.factory.createImage(QFile::encodeName(path).toStdString(), 10, 10, 50, 50), nullptr);
        // The page was opened before the call, so empty content shows that the refused picture
        // left no drawing operators on it.
        EXPECT_EQ(doc.factory.CurrentContent()->getContent(), "");
        EXPECT_EQ(messages.messages, std::vector<std::string>{"emf read failed"});
    }
}

TEST(EmfImages, ShippedPicturesAreAllPlaced)
{
    MessageRecorder messages;
    pdftest::Doc doc;
    const QDir images(QStringLiteral(KIVO_DIST_DIR "/db/images"));
    const QStringList names = images.entryList({"*.wmf", "*.emf", "*.bmp", "*.jpg"}, QDir::Files, QDir::Name);
    ASSERT_GT(names.size(), 40);
    int placed = 0;
    for (const QString& name : names) {
        // Eight pictures go in a row, each 20 mm square on a 24 mm grid: the tenth, with placed at
        // 9, lands at x = 34, y = 34. The counter also advances after a failure, so later pictures
        // keep their places.
        const double x = 10 + (placed % 8) * 24, y = 10 + (placed / 8) * 24;
        EXPECT_NE(doc.factory.createImage(QFile::encodeName(images.filePath(name)).toStdString(), x, y, x + 20, y + 20), nullptr)
            << name.toStdString();
        ++placed;
    }
    EXPECT_TRUE(messages.messages.empty());
    const QString pdf = kivotest::NewFolder("shipped") + "/shipped.pdf";
    ASSERT_TRUE(doc.file.Save(QFile::encodeName(pdf).toStdString()));
    EXPECT_TRUE(pdftest::ReadersAccept(pdf));
    // The Balneo's sketch is the one enhanced metafile: 600 x 1200 pixels as JPEG.
    bool found = false;
    for (const auto& image : pdftest::ImageList(pdf))
        found = found || (image.size() > 8 && image[3] == "600" && image[4] == "1200" && image[8] == "jpeg");
    EXPECT_TRUE(found);
}

TEST(EmfImages, TextsInTheirFontAndPlace)
{
    // 400 x 100 pixels; "HH" in red, 60 pixels high, centred on x = 200 with its top at y = 20.
    const std::string bytes = EmfBuilder(4000, 1000)
                                  .Font(1, -60, 700, "Arial")
                                  .Select(1)
                                  .TextColour(0x0000FF)
                                  .TextAlign(6)
                                  .Text(200, 20, "HH")
                                  .Eof()
                                  .Bytes();
    const std::unique_ptr<cRasterCanvas> bitmap = cPDFImageDataEMF::RenderToBitmap(bytes);
    ASSERT_NE(bitmap, nullptr);
    // The box of inked pixels starts inside out, so the first one found sets all four sides. If
    // nothing was drawn, right stays at -1 and the assertion after the loops stops the test.
    int left = bitmap->width(), right = -1, top = bitmap->height(), bottom = -1;
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            const unsigned c = bitmap->pixel(x, y);
            if (c == 0xFFFFFF)
                continue;
            // Smoothed edges blend red with white, such as 0xFF8080, and still pass; a grey pixel
            // has equal red and blue and fails.
            EXPECT_TRUE(((c >> 16) & 0xFF) > (c & 0xFF)) << x << "," << y << std::hex << " " << c; // red, not grey
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 200, 6);
    // A bold H advances about 43 pixels at this size, so one letter alone could not be this wide.
    EXPECT_GT(right - left, 60);
    // The given y is the top of the text cell, and capitals begin somewhat below it.
    EXPECT_GE(top, 20);
    EXPECT_NEAR(bottom - top, 43, 8);                                            // the cap height of a 60-pixel Arial
    EXPECT_EQ(bitmap->pixel((left + right) / 2, (top + bottom) / 2), 0xFFFFFFu); // between the two letters
}

TEST(EmfImages, BitmapsStretchedOverTheirPlace)
{
    // A 2 x 2 bitmap of 24 bits, bottom row first: blue, white / red, green; stretched over the
    // left 100 x 100 pixels. Then a black block by raster operation, without bitmap.
    std::string dib;
    emftest::Put32(dib, 40);
    emftest::Put32(dib, 2);
    emftest::Put32(dib, 2);
    emftest::Put16(dib, 1);
    emftest::Put16(dib, 24);
    for (int i = 0; i < 6; ++i)
        emftest::Put32(dib, 0);
    // Pixels are stored blue, green, red, and each row of 6 bytes is padded to 8. The explicit
    // length is needed because the literals contain zero bytes, where a plain string conversion
    // would stop.
    const std::string rows = std::string("\xFF\x00\x00\xFF\xFF\xFF\0\0", 8) + std::string("\x00\x00\xFF\x00\xFF\x00\0\0", 8);
    // Record 81 stretches a bitmap. These 18 values take 72 bytes, and with the 8 of type and size
    // the bitmap header starts at offset 80; its 40 bytes put the pixels at 120, 16 bytes long.
    // The source is 2 x 2 and the last two values are the target size.
    std::vector<std::uint32_t> stretch{0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 100, 100};
    // Packs four bytes into one value, low byte first. Going through uint8_t stops a signed char
    // such as 0xFF from spreading its sign into the upper bytes. Both strings are a multiple of
    // four long (40 and 16), so i + 3 stays inside.
    for (std::size_t i = 0; i < dib.size(); i += 4)
        stretch.push_back(std::uint32_t(std::uint8_t(dib[i])) | std::uint32_t(std::uint8_t(dib[i + 1])) << 8
                          | std::uint32_t(std::uint8_t(dib[i + 2])) << 16 | std::uint32_t(std::uint8_t(dib[i + 3])) << 24);
    for (std::size_t i = 0; i < rows.size(); i += 4)
        stretch.push_back(std::uint32_t(std::uint8_t(rows[i])) | std::uint32_t(std::uint8_t(rows[i + 1])) << 8
                          | std::uint32_t(std::uint8_t(rows[i + 2])) << 16 | std::uint32_t(std::uint8_t(rows[i + 3])) << 24);
    // Record 76 is a block transfer, and the operation 0x42 paints black without needing a source.
    // It covers x 150 to 179 and y 10 to 39, so (160, 20) is black and (190, 50) stays white.
    std::vector<std::uint32_t> block{0, 0, 0, 0, 150, 10, 30, 30, 0x00000042};
    block.resize(23, 0); // no bitmap
    const std::string bytes = EmfBuilder(2000, 1000).Record(81, stretch).Record(76, block).Eof().Bytes();
    const std::unique_ptr<cRasterCanvas> bitmap = cPDFImageDataEMF::RenderToBitmap(bytes);
    ASSERT_NE(bitmap, nullptr);
    // The row stored last is the top one, so red and green are expected above blue and white. Each
    // source pixel fills 50 x 50 pixels and is probed at its middle.
    const PixelProbe probes[] = {
        {25, 25, 0xFF0000},  {75, 25, 0x00FF00},  {25, 75, 0x0000FF},  {75, 75, 0xFFFFFF},
        {160, 20, 0x000000}, {190, 50, 0xFFFFFF}, {120, 50, 0xFFFFFF},
    };
    for (const auto& p : probes)
        EXPECT_EQ(bitmap->pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}
