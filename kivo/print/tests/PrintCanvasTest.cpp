// The canvas renderer on a bitmap: what is drawn, where, and in which colours.

#include "kivo/print/tests/PrintTestSupport.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/print/ClsPrintTextMeasure.h"
#include "kivo/print/ClsPrintVisitorCanvas.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"
#include "platform/testing/Cost.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Draws pages onto a bitmap and judges the result by its pixels. The page tests fill a OnePage
// with elements placed in 0.1 mm, draw it at kScale and look for ink inside rectangles that Px
// converts to pixels. Text is checked by the box around its ink, with tolerances, and shapes by
// the colour of chosen points. The last two tests leave the page: one bounds the cost of replaying
// a metafile, the other compares fonts and widths kept by cPrintTextMeasure with newly made ones.
constexpr double kScale = 0.5; // 0.5 pixels per 0.1 mm: 127 dpi

// One page holding the elements the test adds, A4 portrait, no header or footer.
struct OnePage {
    cPrintList list{cPrintFormRanges(2970, 2100, 100, 100, 100, 100)};
    cPrintAttributList* page = new cPrintAttributList(0, 1);
    OnePage() { list.AddPage(page); }
    QImage Draw(int number = 1) { return DrawPage(list, number, kScale); }
};

// The device rectangle of an element rectangle in 0.1 mm.
QRect Px(int left, int top, int right, int bottom)
{
    // A QRect built from two points includes both, so one is taken off right and bottom. Px(100,
    // 100, 700, 300) spans pixels 50 to 349 across and 50 to 149 down, which is 300 x 100 pixels,
    // and neighbouring boxes don't overlap.
    return QRect(QPoint(static_cast<int>(left * kScale), static_cast<int>(top * kScale)),
                 QPoint(static_cast<int>(right * kScale) - 1, static_cast<int>(bottom * kScale) - 1));
}

} // namespace

TEST(PrintCanvas, UnsetTextsAndUnknownAlignmentsDrawNothingWhileShapesWithTheMarkerDo)
{
    OnePage p;
    const cPrintFont font = Font(60);
    p.page->Add(new cPrintAttributText(kUnsetFieldID, {100, 100, 1000, 160}, "unset", 0, &font, nullptr));
    p.page->Add(new cPrintAttributTextBlock(kUnsetFieldID, {100, 200, 1000, 260}, "unset", 60, 1, 0, &font, nullptr));
    p.page->Add(new cPrintAttributTextRotated(kUnsetFieldID, {100, 300, 160, 900}, "unset", 270, 0, &font, nullptr));
    p.page->Add(new cPrintAttributText(0, {100, 1000, 1000, 1060}, "aligned 3", 3, &font, nullptr));
    p.page->Add(new cPrintAttributRect(kUnsetFieldID, {1200, 100, 1400, 300}, 1, 0, kNoColor));
    p.page->Add(new cPrintAttributLine(kUnsetFieldID, {1200, 400, 1800, 400}, 2, 0, 0));
    // Shares font and alignment with the unset text above. Without it, the empty area could just
    // as well mean that texts fail to draw at all.
    p.page->Add(new cPrintAttributText(0, {100, 1200, 1000, 1260}, "drawn", 0, &font, nullptr));
    const QImage image = p.Draw();
    EXPECT_EQ(InkIn(image, Px(0, 0, 1100, 1100)), 0);
    EXPECT_GT(InkIn(image, Px(1150, 50, 1450, 350)), 100);
    EXPECT_GT(InkIn(image, Px(1150, 380, 1850, 420)), 100);
    EXPECT_GT(InkIn(image, Px(100, 1200, 1000, 1260)), 50);
}

TEST(PrintCanvas, TextAlignmentPlacesTheTextInItsBox)
{
    struct {
        std::uint8_t alignment;
        int expectedLeft; // 0.1 mm, roughly
    } cases[] = {{0, 200}, {1, 1800}, {2, 1000}};
    // Alignment 0 is checked at its left edge, 1 at its right and 2 by its middle, (200 + 2000) /
    // 2 = 1100. The 20 units of tolerance, 10 pixels, allow for the space a glyph keeps at its
    // sides.
    for (const auto& c : cases) {
        OnePage p;
        const cPrintFont font = Font(60);
        p.page->Add(new cPrintAttributText(0, {200, 100, 2000, 200}, "WWWW", c.alignment, &font, nullptr));
        const QRect ink = InkBox(p.Draw(), Px(0, 0, 2100, 400));
        ASSERT_FALSE(ink.isEmpty());
        const int left = static_cast<int>(ink.left() / kScale);
        const int right = static_cast<int>((ink.right() + 1) / kScale);
        if (c.alignment == 0)
            EXPECT_NEAR(left, 200, 20);
        else if (c.alignment == 1)
            EXPECT_NEAR(right, 2000, 20);
        else
            EXPECT_NEAR((left + right) / 2, 1100, 20);
        // The cell of height 60 starts at the box's top.
        EXPECT_NEAR(ink.top() / kScale, 100, 20);
        EXPECT_LT((ink.bottom() + 1) / kScale, 165);
    }
}

TEST(PrintCanvas, TextColourBackgroundAndClipping)
{
    OnePage p;
    const cPrintFont font = Font(100, kBlue);
    const tPrintColor yellow = kYellow;
    p.page->Add(new cPrintAttributText(0, {100, 100, 1500, 250}, "HHHH", 0, &font, &yellow));
    // A text clipped at its box: only its upper part shows.
    p.page->Add(new cPrintAttributText(0, {100, 500, 1500, 540}, "HHHH", 0, &font, nullptr));
    const QImage image = p.Draw();
    // This point lies in the box but far right of the four letters, so yellow here means that the
    // background fills the box and not just the text.
    EXPECT_TRUE(Near(image.pixelColor(Px(1400, 200, 1401, 201).topLeft()), QColor(255, 255, 0)));
    const QRect ink = InkBox(image, Px(0, 90, 1600, 260));
    // Smoothed glyph edges can mix with the yellow behind them, so one pixel near blue is enough.
    bool blue = false;
    for (int x = ink.left(); x <= ink.right() && !blue; ++x)
        for (int y = ink.top(); y <= ink.bottom() && !blue; ++y)
            blue = Near(image.pixelColor(x, y), QColor(0, 0, 255), 60);
    EXPECT_TRUE(blue);
    // The search runs down to 700, well past the cell's end at 600, so that unclipped parts would
    // be found.
    const QRect clipped = InkBox(image, Px(0, 450, 1600, 700));
    ASSERT_FALSE(clipped.isEmpty());
    EXPECT_LE(clipped.bottom(), Px(0, 500, 10, 540).bottom());
}

TEST(PrintCanvas, TextBlocksDrawUpToTheirLimitClippedAtTheBlockBottom)
{
    // Lines are 50 high from 100 on. A limit of 2 cuts the three lines to two, and -1 draws none.
    // With a bottom of 150 only the first fits, whatever the larger limit allows.
    struct {
        int limit;
        int bottom;
        int linesDrawn;
    } cases[] = {{3, 500, 3}, {2, 500, 2}, {-1, 500, 0}, {5, 150, 1}};
    for (const auto& c : cases) {
        OnePage p;
        const cPrintFont font = Font(40);
        p.page->Add(new cPrintAttributTextBlock(0, {100, 100, 1500, c.bottom}, "HHH,HHH,HHH", 50, c.limit, 0, &font, nullptr));
        const QImage image = p.Draw();
        int lines = 0;
        // Each strip lies within one line, 105 to 135, 155 to 185 and 205 to 235, so ink from a
        // neighbour isn't counted. More than 20 pixels of ink make a line.
        for (int i = 0; i < 3; ++i)
            lines += InkIn(image, Px(100, 100 + 50 * i + 5, 1500, 100 + 50 * i + 35)) > 20 ? 1 : 0;
        EXPECT_EQ(lines, c.linesDrawn) << c.limit << " " << c.bottom;
    }
}

TEST(PrintCanvas, LineFeedsMoveWhatFollowsAndEveryPageStartsAtTheTop)
{
    OnePage p;
    // Feeds add up: 500 + 300 moves the rectangle from 0 to 100 down to 800 to 900, and the probe
    // at 850 hits its middle.
    p.page->Add(new cPrintAttributLineFeed(0, 500))->Add(new cPrintAttributLineFeed(0, 300));
    p.page->Add(new cPrintAttributRect(0, {100, 0, 300, 100}, 1, 0, kRed));
    auto* second = new cPrintAttributList(0, 1);
    second->Add(new cPrintAttributRect(0, {100, 0, 300, 100}, 1, 0, kRed));
    p.list.AddPage(second);
    const QImage one = p.Draw(1);
    EXPECT_TRUE(Near(one.pixelColor(Px(200, 850, 201, 851).topLeft()), Qt::red));
    EXPECT_EQ(InkIn(one, Px(0, 0, 2100, 790)), 0);
    const QImage two = p.Draw(2);
    EXPECT_TRUE(Near(two.pixelColor(Px(200, 50, 201, 51).topLeft()), Qt::red));
}

TEST(PrintCanvas, UnfilledShapesAreOutlinesInTheirColour)
{
    OnePage p;
    p.page->Add(new cPrintAttributRect(0, {100, 100, 500, 500}, 2, kBlue, kNoColor));
    p.page->Add(new cPrintAttributRect(0, {600, 100, 1000, 500}, 2, kBlue, kGreen));
    // This circle has a radius of 200 around 300, 800. The corner probed below ends at 140, 640,
    // about 226 from that centre, so nothing may be drawn there.
    p.page->Add(new cPrintAttributCircle(0, {100, 600, 500, 1000}, 2, kRed, kNoColor));
    p.page->Add(new cPrintAttributCircle(0, {600, 600, 1000, 1000}, 2, kRed, kYellow));
    const QImage image = p.Draw();
    EXPECT_EQ(image.pixelColor(Px(300, 300, 301, 301).topLeft()), QColor(Qt::white));
    EXPECT_TRUE(Near(image.pixelColor(Px(800, 300, 801, 301).topLeft()), QColor(0, 192, 0)));
    EXPECT_TRUE(Near(image.pixelColor(Px(100, 300, 101, 301).topLeft()), Qt::blue));
    EXPECT_EQ(image.pixelColor(Px(300, 800, 301, 801).topLeft()), QColor(Qt::white));
    EXPECT_TRUE(Near(image.pixelColor(Px(800, 800, 801, 801).topLeft()), QColor(255, 255, 0)));
    // The circle's corner stays empty, its left edge is drawn in red.
    EXPECT_EQ(InkIn(image, Px(110, 610, 140, 640)), 0);
    EXPECT_TRUE(Near(image.pixelColor(Px(100, 800, 101, 801).topLeft()), Qt::red, 80));
}

TEST(PrintCanvas, LineStylesLeaveGaps)
{
    // Style 0 is a solid line, 1 to 4 are broken ones, and 5 draws nothing, so it has neither ink
    // nor gaps.
    struct {
        std::uint8_t style;
        bool gaps;
        bool drawn;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, true}, {4, true, true}, {5, false, false}};
    for (const auto& c : cases) {
        OnePage p;
        p.page->Add(new cPrintAttributLine(0, {100, 100, 2000, 100}, 2, 0, c.style));
        const QImage image = p.Draw();
        const int y = Px(0, 100, 1, 101).top();
        int inked = 0, gaps = 0;
        bool previous = false;
        // Starts 50 units inside the line and stops 50 before its end, so that the ends don't
        // count as a gap.
        for (int x = Px(150, 0, 151, 1).left(); x < Px(1950, 0, 1951, 1).left(); ++x) {
            // Looks one pixel up and down as well, since the width of 2 is about one pixel and
            // rounding may put it on a neighbouring row.
            const bool ink = IsInk(image.pixel(x, y)) || IsInk(image.pixel(x, y - 1)) || IsInk(image.pixel(x, y + 1));
            inked += ink ? 1 : 0;
            gaps += previous && !ink ? 1 : 0;
            previous = ink;
        }
        EXPECT_EQ(inked > 0, c.drawn) << int(c.style);
        EXPECT_EQ(gaps > 3, c.gaps) << int(c.style);
    }
}

TEST(PrintCanvas, RotatedTextRunsAlongItsAngle)
{
    OnePage p;
    const cPrintFont font = Font(60);
    // Turned by 270 degrees, the text runs along the box's height of 1400, so its ink is taller
    // than wide. Centred there, its middle is at (100 + 1500) / 2 = 800. The same text at 0
    // degrees is the counterpart.
    p.page->Add(new cPrintAttributTextRotated(0, {100, 100, 200, 1500}, "WWWWWWWW", 270, 2, &font, nullptr));
    p.page->Add(new cPrintAttributTextRotated(0, {500, 100, 1900, 200}, "WWWWWWWW", 0, 2, &font, nullptr));
    const QImage image = p.Draw();
    const QRect up = InkBox(image, Px(0, 0, 400, 2000));
    ASSERT_FALSE(up.isEmpty());
    EXPECT_GT(up.height(), 3 * up.width());
    // Centred along the box.
    EXPECT_NEAR((up.top() + up.bottom()) / 2.0 / kScale, 800, 60);
    const QRect flat = InkBox(image, Px(450, 0, 2000, 400));
    ASSERT_FALSE(flat.isEmpty());
    EXPECT_GT(flat.width(), 3 * flat.height());
}

TEST(PrintCanvas, PicturesAreStretchedIntoTheirBox)
{
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    OnePage p;
    p.page->Add(new cPrintAttributImage(0, {100, 100, 700, 300}, red));
    p.page->Add(new cPrintAttributImage(0, {800, 100, 900, 300}, QString()));
    const QImage image = p.Draw();
    const QRect ink = InkBox(image, Px(0, 0, 2100, 600));
    // The picture of 2 x 2 pixels fills 300 x 100, without keeping its shape. The searched area
    // includes the second box, so the exact match also shows that an image with an empty path
    // draws nothing.
    EXPECT_EQ(ink, Px(100, 100, 700, 300));
}

namespace {

// Texts of 2000 glyphs at a font as high as the picture, `texts` times.
QByteArray TextPicture(int texts)
{
    // The font has to exist before SelectObject(0) can pick it, as 0 is the first object created.
    // It is as high as the window of 30000, so each text is costly to draw.
    wmftest::WmfBuilder wmf;
    wmf.Placeable(0, 0, 30000, 30000, 1440).WindowExt(30000, 30000).Font(30000, 400, "Arial").SelectObject(0);
    const std::string text(2000, 'W');
    for (int i = 0; i < texts; ++i)
        wmf.TextOut(text, 0, 0);
    return QByteArray::fromStdString(wmf.Eof().Bytes());
}

} // namespace

// A replay stops drawing once it has done the work a large logo needs: beyond that, more texts
// cost no more than reading them, and what was drawn before stays.
TEST(PrintCanvas, AMetafileReplayEndsAtItsWork)
{
    const auto draw = [](int texts) {
        cPrintPicture picture;
        picture.SetMetafile(TextPicture(texts));
        const QImage image = picture.ToBitmap(QSize(400, 400));
        ASSERT_FALSE(image.isNull());
        // The first texts are drawn.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qGray(image.pixel(x, y)) < 128;
        EXPECT_TRUE(drawn) << texts;
    };
    // Work in proportion to the texts would cost about 8 times as much for 800 as for 100. A ratio
    // under 2 shows that the extra texts are hardly drawn.
    const double ratio = kivotest::CostRatio(draw, 100, 800, 1, 2);
    EXPECT_LT(ratio, 2) << "8 times the texts cost " << ratio << " times";
}

// Fonts and widths kept for a run are those a font made anew for each text gives, for every face,
// style and height apart: a kept width of another style or height would move texts on the page.
TEST(PrintTextMeasure, KeptFontsAndWidthsAreThoseOfAFontMadeAnew)
{
    const auto font = [](const char* name, int style, int height) {
        cPrintFont f;
        f.name = QLatin1String(name);
        f.style = style;
        f.height = height;
        return f;
    };
    // The fonts differ from the first in style, height or face, the parts by which kept entries
    // have to be told apart. The last differs in style and height at once.
    const cPrintFont fonts[] = {
        font("Arial", 0, 40), font("Arial", cPrintFont::Bold, 40), font("Arial", cPrintFont::Italic, 40),
        font("Arial", 0, 38), font("DejaVu Serif", 0, 40),         font("Arial", cPrintFont::Bold | cPrintFont::Underline, 80)};
    const QString texts[] = {QStringLiteral("Wandkonsole, verzinkt"), QStringLiteral("Überbauung Bahnhofstrasse, Haus A–D"),
                             QStringLiteral("Stk"), QStringLiteral("WWWWWWWWWW"), QString()};
    QImage device(10, 10, QImage::Format_RGB32);
    cPrintTextMeasure kept;
    // Twice over, so that the second round reads what the first one kept.
    for (int round = 0; round < 2; ++round)
        for (const cPrintFont& f : fonts)
            for (const QString& text : texts) {
                // Measured at 16 times the height and divided by 16, which keeps fractions of a
                // unit: a height of 40 is measured at 640.
                const QFontMetricsF fine(cPrintVisitorCanvas::MakeFont(f, f.height * 16));
                EXPECT_EQ(kept.WidthIn(f)(text), fine.horizontalAdvance(text) / 16)
                    << f.name.toStdString() << f.style << f.height;
                EXPECT_EQ(kept.Measure()(f)(text), fine.horizontalAdvance(text) / 16);
                const QFont made = cPrintVisitorCanvas::MakeFont(f, f.height / 2);
                cPrintTextMeasure::sDeviceFont& onDevice = kept.OnDevice(f, f.height / 2, &device);
                EXPECT_EQ(onDevice.font, made);
                EXPECT_EQ(onDevice.Width(text), QFontMetrics(made, &device).horizontalAdvance(text));
                EXPECT_EQ(onDevice.metrics.ascent(), QFontMetrics(made, &device).ascent());
                EXPECT_EQ(QFontInfo(kept.Font(f, 100)).family(), QFontInfo(cPrintVisitorCanvas::MakeFont(f, 100)).family());
            }
    // The styles and heights measure apart at all, else the table would show nothing.
    const QString wide = texts[0];
    // Compares the first font with the bold one, the one of height 38 and the other face.
    EXPECT_NE(kept.WidthIn(fonts[0])(wide), kept.WidthIn(fonts[1])(wide));
    EXPECT_NE(kept.WidthIn(fonts[0])(wide), kept.WidthIn(fonts[3])(wide));
    EXPECT_NE(kept.WidthIn(fonts[0])(wide), kept.WidthIn(fonts[4])(wide));
}
