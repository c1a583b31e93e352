// The connection picture: where its outline, lead lines and labels go, and that it looks alike
// on a bitmap and in a PDF.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/print/ClsPrintAttributAnschlussBild.h"
#include "kivo/print/tests/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace printtest;

namespace {

// The print forms' place of the picture in a radiator's line.
constexpr sPrintRect kFormRect{1082, 58, 1278, 222};

// Draws the picture into a recorder and joins its calls with " | ", so a test compares elements,
// order and coordinates in one string. The picture refers to the definition without copying it; a
// temporary argument still works because it lives until the calling expression ends.
QString Recorded(const cAnschlussDef& definition, const sPrintRect& rect = kFormRect)
{
    const cPrintFont font = Font(30);
    cPrintAttributAnschlussBild picture(506, rect, definition);
    std::unique_ptr<cPrintAttributList> list(picture.CreateAttributList(&font));
    EXPECT_EQ(list->getKind(), 12);
    RecordingVisitor visitor;
    list->accept(visitor);
    return visitor.calls.join(QStringLiteral(" | "));
}

// The recorded picture of a definition with a single connection, so each result shows one line and
// one label at most.
QString One(std::int16_t typ, std::int16_t dimension, int position, const sPrintRect& rect = kFormRect)
{
    cAnschlussDef definition(false);
    definition.Add(cAnschluss(typ, dimension, position));
    return Recorded(definition, rect);
}

// From kFormRect: cells of 65 by 54 put the middle one at 1082 + 65 = 1147 and 58 + 54 = 112,
// ending at 1212 and 166.
const QString kOutline = QStringLiteral("rect 1147,112,1212,166 @0");

} // namespace

// Types, dimensions and positions vary together, so one table covers prefixes, sizes, places and
// the rules that suppress a label. In the first row x is 1147 + 2 = 1149, and the line runs from
// 166 to 58 + 3 * 54 = 220. Two spaces before "@0" come from a prefix without a size.
TEST(AnschlussBild, LinesAndLabelsSitAtTheirPositions)
{
    EXPECT_EQ(Recorded(cAnschlussDef(true)), kOutline);
    const struct {
        std::int16_t typ, dimension;
        int position;
        const char* drawn; // after the outline
    } cases[] = {
        {2, 3, 1, "line 1149,166,1149,220 @0 | text VL \u00BD\" @0"},
        {3, 3, 4, "line 1179,166,1179,193 @0 | text RL \u00BD\" @0"},
        {3, 3, 3, "line 1176,166,1176,193 @0"},
        {3, 3, 5, "line 1182,166,1182,193 @0"},
        {2, 3, 2, "line 1152,166,1152,220 @0"},
        {4, 5, 2, "line 1152,166,1152,220 @0 | text VRL \u00BE\" @0"},
        {5, 0, 6, "line 1207,166,1207,220 @0 | text VRR  @0"},
        {6, 19, 15, "line 1179,74,1179,112 @0 | text L \u00BC\" @0"},
        {7, 1, 9, "line 1212,164,1277,164 @0 | text E 3/8\" @0"},
        {8, 21, 11, "line 1212,114,1277,114 @0 | text K 1/8\" @0"},
        {11, 7, 12, "line 1210,74,1210,112 @0 | text K 1\" @0"},
        {1, 6, 13, "line 1207,74,1207,112 @0"},
        {9, 17, 18, "line 1149,74,1149,112 @0 | text K 5/4\" @0"},
        {2, 9, 20, "line 1082,114,1147,114 @0 | text VL  @0"},
        {0, 3, 22, "line 1082,164,1147,164 @0 | text ? \u00BD\" @0"},
        {12, 40, 23, "line 1149,166,1149,220 @0 | text  @0"}, // 23 goes round to 1
        {2, 3, 0, ""},                                        // no place, and a label too narrow
    };
    for (const auto& c : cases) {
        QString expected = kOutline;
        // An empty string means the outline alone, which then has no separator after it.
        if (*c.drawn)
            expected += QStringLiteral(" | ") + QString::fromUtf8(c.drawn);
        EXPECT_EQ(One(c.typ, c.dimension, c.position), expected) << c.typ << " at " << c.position;
    }
}

TEST(AnschlussBild, LabelRectanglesAndAlignment)
{
    // Must stay alive as long as the picture, which keeps only a reference. Its contents don't
    // matter, as rectangle and alignment depend on the connection passed in.
    cAnschlussDef none(true);
    const cPrintAttributAnschlussBild picture(0, kFormRect, none);
    const struct {
        int position;
        sPrintRect rect;
        std::uint8_t alignment;
    } cases[] = {
        {1, {1082, 193, 1147, 247}, 1}, {4, {1114, 193, 1244, 247}, 2},  {6, {1209, 193, 1277, 247}, 0},
        {10, {1212, 85, 1277, 139}, 1}, {12, {1212, 74, 1277, 128}, 0},  {16, {1147, 74, 1212, 128}, 2},
        {17, {1082, 74, 1150, 128}, 1}, {21, {1082, 166, 1147, 220}, 0}, {-4, {1082, 58, 1147, 112}, 0},
        {0, {1082, 58, 1083, 59}, 0},   {45, {1082, 193, 1147, 247}, 1},
    };
    for (const auto& c : cases) {
        // Type and dimension are the same throughout because only the position counts here.
        // Position 45 lies two rounds of 22 beyond 1 and gives the same rectangle.
        const cAnschluss connection(2, 3, c.position);
        EXPECT_EQ(picture.GetLabelRect(connection), c.rect) << c.position;
        EXPECT_EQ(cPrintAttributAnschlussBild::GetLabelAlignment(connection), c.alignment) << c.position;
    }
    // A negative position gets no line, but its label in the top-left cell.
    EXPECT_EQ(One(3, 5, -1), kOutline + " | text RL \u00BE\" @0");
}

TEST(AnschlussBild, NarrowPictureKeepsOnlyTheWideLabels)
{
    // 11 units wide: W = 3, so labels W wide are dropped, W + 3 and 2 W wide ones stay.
    const sPrintRect narrow{0, 0, 11, 30};
    EXPECT_EQ(One(2, 3, 1, narrow).count("text"), 0);
    // A pair type is needed here and at 17, since other types get no label at these places
    // whatever the width.
    EXPECT_EQ(One(4, 3, 2, narrow).count("text"), 1);
    EXPECT_EQ(One(2, 3, 4, narrow).count("text"), 1);
    EXPECT_EQ(One(2, 3, 15, narrow).count("text"), 0);
    EXPECT_EQ(One(5, 3, 17, narrow).count("text"), 1);
}

TEST(AnschlussBild, IconBitmapShowsOutlineAndLeads)
{
    cAnschlussDef definition(true);
    definition.Add(cAnschluss(2, 3, 1)).Add(cAnschluss(3, 3, 7)).Add(cAnschluss(6, 19, 12));
    QImage icon(80, 70, QImage::Format_RGB32);
    // Qt leaves the pixels of a new QImage uninitialised, so without the fill the checks for
    // missing ink would mean nothing.
    icon.fill(Qt::white);
    cPrintAttributAnschlussBild(0, {0, 0, 80, 70}, definition).DrawToBitmap(icon, false);
    // Outline (26, 23)-(52, 46); flow below its left end, return below its right end, venting
    // above its right end.
    EXPECT_TRUE(IsInk(icon.pixel(39, 23)));
    // The cells are 26 by 23. The flow line stands at 26 + 2 = 28 and the return line at 52 - 2 =
    // 50, both from 46 to 69; the venting line at 50 runs from 6 to 23. The sampled points lie
    // well inside these spans.
    EXPECT_TRUE(IsInk(icon.pixel(26, 35)));
    EXPECT_TRUE(IsInk(icon.pixel(28, 60)));
    EXPECT_TRUE(IsInk(icon.pixel(50, 60)));
    EXPECT_TRUE(IsInk(icon.pixel(50, 12)));
    EXPECT_FALSE(IsInk(icon.pixel(39, 35))); // the outline is not filled
    EXPECT_FALSE(IsInk(icon.pixel(39, 12)));
    // Labels are drawn: ink left of the flow line's foot.
    EXPECT_GT(InkIn(icon, QRect(0, 57, 26, 13)), 5);
}

TEST_F(PdfTest, PictureLooksAlikeOnBitmapAndInPdf)
{
    InstallLibrary();
    // Declared before the print list, so that it outlives the list whose elements were made from
    // it.
    cAnschlussDef definition(false);
    definition.Add(cAnschluss(2, 3, 1)).Add(cAnschluss(3, 5, 7)).Add(cAnschluss(6, 19, 15));
    definition.Add(cAnschluss(8, 1, 10)).Add(cAnschluss(9, 1, 20)).Add(cAnschluss(7, 1, 4));
    const cPrintFont font = Font(60);
    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* page = new cPrintAttributList(0, 1);
    cPrintAttributAnschlussBild picture(506, {300, 300, 1500, 1200}, definition);
    page->Add(picture.CreateAttributList(&font));
    list.AddPage(page);

    QImage canvas, pdf;
    DrawOnBoth(list, "out.pdf", canvas, pdf);
    // A fatal assertion inside a helper leaves only that helper, so the test has to stop by itself
    // before using the images.
    if (HasFatalFailure())
        return;
    // Ink is required first, as two blank images would look alike too. The rectangle is the
    // picture's area at half scale: 300 becomes 150, and 1200 by 900 becomes 600 by 450.
    EXPECT_GT(InkIn(canvas, QRect(150, 150, 600, 450)), 500);
    EXPECT_LT(Unmatched(canvas, pdf, 3), 0.05);
    EXPECT_LT(Unmatched(pdf, canvas, 3), 0.05);
    const std::string text = pdftest::PdfText(Out());
    // Five labels stand for six connections, because types 8 and 9 with dimension 1 both read "K
    // 3/8\"".
    for (const char* label : {"VL \u00BD\"", "RL \u00BE\"", "L \u00BC\"", "K 3/8\"", "E 3/8\""})
        EXPECT_NE(text.find(label), std::string::npos) << label << " in " << text;
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}
