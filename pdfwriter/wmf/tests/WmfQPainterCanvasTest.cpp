// The metafile replay on a QPainter, and the same picture as the PDF library writes it and
// pdftoppm renders it: the two must show the same shapes in the same colours.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include "pdfwriter/src/ClsPDFFile.h"
#include "pdfwriter/src/ClsPDFImageWMF.h"
#include "pdfwriter/src/ClsPDFObjFactory.h"
#include "pdfwriter/wmf/src/ClsWMFObjectVisitorCanvasPrinter.h"
#include "pdfwriter/wmf/qt/ClsWMFQPainterCanvas.h"
#include "platform/testing/TestHome.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vexopdf;
using wmftest::WmfBuilder;

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00A000;

// The records of a picture, as the PDF library reads them.
std::unique_ptr<cPDFImageDataWMF> Picture(const std::string& bytes)
{
    auto data = std::make_unique<cPDFImageDataWMF>();
    if (!data->ParseRecords(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        return nullptr;
    return data;
}

QImage Replay(const std::string& bytes, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto picture = Picture(bytes);
    if (!picture)
        return {};
    QPainter painter(&image);
    cWMFQPainterCanvas canvas(painter);
    picture->DrawOnCanvas(canvas, {0, 0, width, height});
    return image;
}

unsigned Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

bool Near(unsigned a, unsigned b, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(WmfReplay, MatchesThePdfFormRenderedByPdftoppm)
{
    // Filled shapes whose pen is the brush's colour look the same in both: the PDF strokes a
    // polygon in its fill colour, the canvas in the pen's.
    const std::string bytes =
        WmfBuilder()
            .Placeable(0, 0, 2100, 2970)
            .MapMode(8)
            .WindowOrg(0, 0)
            .WindowExt(2100, 2970)
            .Record(0x0106, {1}) // alternate filling
            .Pen(0, 0, kRed)
            .Brush(0, kRed)
            .Polygon({{100, 100}, {1000, 100}, {550, 1000}})
            .Pen(0, 0, kBlue)
            .Brush(0, kBlue)
            .Polygon({{1200, 200}, {2000, 200}, {2000, 900}, {1200, 900}})
            .Pen(0, 0, kGreen)
            .Brush(0, kGreen)
            .PolyPolygon({{{200, 1400}, {800, 1400}, {800, 2000}, {200, 2000}}, {{1100, 1400}, {1900, 1400}, {1500, 2600}}})
            .Eof()
            .Bytes();

    // The picture fills an A4 page, drawn at 50 dots per inch by both.
    const QString folder = kivotest::NewFolder("replay");
    const QString file = kivotest::WriteFile(folder + "/shapes.wmf", QByteArray::fromStdString(bytes));
    cPDFFile pdf;
    cPDFObjFactory factory(pdf);
    ASSERT_NE(factory.createImage(QFile::encodeName(file).toStdString(), 0, 0, 210, 297), nullptr);
    const QString path = folder + "/shapes.pdf";
    ASSERT_TRUE(pdf.Save(QFile::encodeName(path).toStdString()));
    ASSERT_TRUE(pdftest::ReadersAccept(path));
    const pdftest::Raster rendered = pdftest::Render(path, 50);
    ASSERT_GT(rendered.width, 0);

    const QImage replayed = Replay(bytes, rendered.width, rendered.height);
    ASSERT_FALSE(replayed.isNull());

    // Inside each shape both show its colour, outside both white.
    const auto at = [&](int x, int y) { // logical units, 10 to the millimetre
        return QPoint(x * rendered.width / 2100, y * rendered.height / 2970);
    };
    const struct {
        int x, y;
        unsigned rgb;
    } probes[] = {
        {550, 300, 0xFF0000},   {1600, 550, 0x0000FF}, {500, 1700, 0x00A000},  {1500, 1800, 0x00A000},
        {1000, 1700, 0xFFFFFF}, {100, 2800, 0xFFFFFF}, {1900, 1000, 0xFFFFFF},
    };
    for (const auto& p : probes) {
        const QPoint q = at(p.x, p.y);
        EXPECT_TRUE(Near(rendered.At(q.x(), q.y()), p.rgb, 8))
            << p.x << ',' << p.y << " pdftoppm " << std::hex << rendered.At(q.x(), q.y());
        EXPECT_TRUE(Near(Rgb(replayed, q.x(), q.y()), p.rgb, 8))
            << p.x << ',' << p.y << " canvas " << std::hex << Rgb(replayed, q.x(), q.y());
    }

    // Pixel by pixel, only the shapes' edges may differ (anti-aliasing, a pixel of rounding).
    int differing = 0;
    for (int y = 0; y < rendered.height; ++y)
        for (int x = 0; x < rendered.width; ++x)
            if (!Near(rendered.At(x, y), Rgb(replayed, x, y), 64))
                ++differing;
    EXPECT_LT(differing, rendered.width * rendered.height / 100) << differing << " pixels differ";
}

TEST(WmfReplay, CanvasDrawsLinesTextClipsAndBitmaps)
{
    const std::string bytes = WmfBuilder()
                                  .WindowExt(100, 100)
                                  .Pen(0, 4, kBlue)
                                  .MoveTo(0, 10)
                                  .LineTo(100, 10)
                                  .StretchDib(10, 30, 20, 20, 2, 1, {0xFF0000, 0x00FF00})
                                  .IntersectClip(50, 30, 100, 100)
                                  .Brush(0, kRed)
                                  .Pen(5, 0, 0)
                                  .Polygon({{40, 40}, {90, 40}, {90, 90}, {40, 90}})
                                  .TextColor(0x000000)
                                  .Font(-12, 700, "DejaVu Sans")
                                  .TextOut("Kivo", 60, 60)
                                  .Eof()
                                  .Bytes();
    const QImage image = Replay(bytes, 200, 200);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Rgb(image, 100, 20), 0x0000FFu);  // the line
    EXPECT_EQ(Rgb(image, 30, 70), 0xFF0000u);   // the bitmap's left pixel
    EXPECT_EQ(Rgb(image, 50, 70), 0x00FF00u);   // and its right one
    EXPECT_EQ(Rgb(image, 90, 100), 0xFFFFFFu);  // the square, clipped left of x 50
    EXPECT_EQ(Rgb(image, 110, 100), 0xFF0000u); // and drawn right of it
    int dark = 0;                               // the text, black on the red square
    for (int y = 120; y < 150; ++y)
        for (int x = 120; x < 180; ++x)
            if (qRed(image.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 30);
}

TEST(WmfReplay, ThePenModeAppliesToShapesOnly)
{
    // Under R2_NOP the square leaves no trace, while the bitmap, the pattern fill (its own
    // raster operation) and the text are drawn as they are.
    const std::string bytes = WmfBuilder()
                                  .WindowExt(100, 100)
                                  .Rop2(11)
                                  .Brush(0, kRed)
                                  .Polygon({{40, 40}, {90, 40}, {90, 90}, {40, 90}})
                                  .StretchDib(10, 30, 20, 20, 2, 1, {0xFF0000, 0x00FF00})
                                  .Record(0x061D, {0x0021, 0x00F0, 20, 20, 60, 10}) // PATCOPY
                                  .TextColor(0x000000)
                                  .Font(-12, 700, "DejaVu Sans")
                                  .TextOut("Kivo", 60, 10)
                                  .Eof()
                                  .Bytes();
    const QImage image = Replay(bytes, 200, 200);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(Rgb(image, 150, 150), 0xFFFFFFu); // the square, not drawn
    EXPECT_EQ(Rgb(image, 30, 70), 0xFF0000u);   // the bitmap's left pixel
    EXPECT_EQ(Rgb(image, 50, 70), 0x00FF00u);   // and its right one
    EXPECT_EQ(Rgb(image, 40, 140), 0xFF0000u);  // the pattern fill in the brush's colour
    int dark = 0;                               // the text
    for (int y = 20; y < 45; ++y)
        for (int x = 120; x < 190; ++x)
            if (qRed(image.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 30);
}

TEST(WmfReplay, WhatTheReplayCannotDrawReachesTheLibrarysMessages)
{
    pdftest::MessageRecorder recorder;
    const std::string bytes = WmfBuilder().WindowExt(100, 100).ViewportExt(10, 10).Pen(7, 1, 0).Eof().Bytes();
    ASSERT_FALSE(Replay(bytes, 20, 20).isNull());
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Set viewportext not supported", "not supported pen style"}));
}
