// Metafile records as PDF path operators in the unit square.

#include "pdfwriter/wmf/tests/WmfBuilder.h"
#include "pdfwriter/wmf/tests/WmfRecords.h"

#include "pdfwriter/wmf/src/ClsWMFObjVisitorPDFDataCreator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexopdf;
using wmftest::Records;
using wmftest::WmfBuilder;

namespace {

// Without a default window the picture has to set its own extent; with one, the box stands in for
// a placeable header's bounding box.
std::string Operators(const WmfBuilder& b, const sWMFRect* defaultWindow = nullptr)
{
    const auto list = Records(b);
    return cWMFObjVisitorPDFDataCreator(*list, defaultWindow).makePDFData();
}

// Metafile colours hold red in the low byte and blue in the high one, the reverse of the usual RGB
// notation.
constexpr std::uint32_t kRed = 0x0000FF;

} // namespace

TEST(WmfPdfData, NumberForm)
{
    // PDF numbers have no exponent form, so 0.00001 must be written out and not as 1e-05. Results
    // are rounded to 15 significant digits, trailing zeros go, and a negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},
        {1.0, "1"},
        {0.0, "0"},
        {-0.0, "0"},
        {2.0 / 3.0, "0.666666666666667"},
        {-0.25, "-0.25"},
        {0.01, "0.01"},
        {0.00001, "0.00001"},
        {123456.5, "123456.5"},
        {1.0 / 3.0 * 1000, "333.333333333333"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(cWMFObjVisitorPDFDataCreator::formatNumber(value), text) << value;
    EXPECT_EQ(cWMFObjVisitorPDFDataCreator::colourText(kRed, false), " 1.0 0.0 0.0 RG");
    // The flag chooses between rg for filling and RG for stroking. The blue byte 0x80 is 128 / 255
    // = 0.502, written with one decimal as 0.5.
    EXPECT_EQ(cWMFObjVisitorPDFDataCreator::colourText(0x80FF00, true), " 0.0 1.0 0.5 rg");
}

TEST(WmfPdfData, ShapesAsPaths)
{
    const WmfBuilder window = WmfBuilder().WindowExt(100, 100);
    const std::vector<std::pair<int, int>> triangle{{0, 0}, {100, 0}, {100, 100}};
    // With the 100 by 100 window x becomes x / 100 and y becomes 1 - y / 100, as PDF counts
    // upwards: (100, 0) turns into 1 1. A rectangle therefore has a negative height: 10, 20, 60,
    // 70 gives 0.1 0.8 0.5 -0.5.
    const struct {
        const char* what;
        WmfBuilder picture;
        // Compared byte for byte, spaces and line ends included. A solid brush sets the stroke
        // colour as well as the fill colour, which is why the blue pen of the first case does not
        // appear; with a null brush the pen's colour is used. The closing operator is b for fill
        // and stroke, s for stroke alone and f* for an even-odd fill.
        std::string operators;
    } cases[] = {
        {"triangle, solid red brush, pen 10", WmfBuilder(window).Brush(0, kRed).Pen(0, 10, 0xFF0000).Polygon(triangle),
         "0.01 w  1.0 0.0 0.0 RG\n 1.0 0.0 0.0 rg\n0 1 m 1 1 l\n1 1 l 1 0 l\n b\n"},
        {"one point", WmfBuilder(window).Polygon({{50, 50}}), "0 w  0.0 0.0 0.0 RG\n 0.0 0.0 0.0 rg\n b\n"},
        {"no point", WmfBuilder(window).Polygon({}), "0 w  0.0 0.0 0.0 RG\n 0.0 0.0 0.0 rg\n b\n"},
        {"polyline", WmfBuilder(window).Pen(0, 0, 0).Polyline({{0, 50}, {50, 50}}),
         "0 w  0.0 0.0 0.0 RG\n 0.0 0.0 0.0 rg\n0 0.5 m 0.5 0.5 l\n s\n"},
        {"poly-polygon of three",
         WmfBuilder(window).Brush(0, kRed).PolyPolygon({{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, {{40, 0}, {50, 0}}}),
         "0 w  1.0 0.0 0.0 RG\n 1.0 0.0 0.0 rg\n0 1 m 0.1 1 l\n \n0.2 1 m 0.3 1 l\n \n0.4 1 m 0.5 1 l\n f*\n"},
        {"null brush strokes in the pen colour", WmfBuilder(window).Pen(0, 20, 0x00FF00).Brush(1, kRed).Polygon(triangle),
         "0.02 w  0.0 1.0 0.0 RG\n0 1 m 1 1 l\n1 1 l 1 0 l\n s\n"},
        {"null brush, poly-polygon", WmfBuilder(window).Brush(1, kRed).PolyPolygon({{{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}}),
         "0 w  0.0 0.0 0.0 RG\n0 1 m 0.1 1 l\n s\n0.2 1 m 0.3 1 l\n f*\n"},
        {"hatched brush writes no colour", WmfBuilder(window).Brush(2, kRed, 3).Polygon({{0, 0}, {100, 100}}),
         "0 w 0 1 m 1 0 l\n b\n"},
        {"background colour after a solid brush", WmfBuilder(window).Brush(0, kRed).BkColor(0xFF0000).Polygon({}),
         "0 w  0.0 0.0 1.0 RG\n 0.0 0.0 1.0 rg\n b\n"},
        {"rectangle", WmfBuilder(window).Rectangle(10, 20, 60, 70), "0 w 0.1 0.8 0.5 -0.5 re s\n"},
        {"raster operation 11 silences until another",
         WmfBuilder(window).Rop2(11).Polygon(triangle).Rectangle(0, 0, 1, 1).Rop2(13).Rectangle(0, 0, 50, 50),
         "0 w 0 1 0.5 -0.5 re s\n"},
        {"window origin", WmfBuilder().WindowOrg(100, 200).WindowExt(100, 100).Rectangle(150, 250, 200, 300),
         "0 w 0.5 0.5 0.5 -0.5 re s\n"},
        {"only what does not draw",
         WmfBuilder(window)
             .MoveTo(1, 1)
             .LineTo(50, 50)
             .TextOut("Text", 1, 1)
             .ExtTextOut("More", 1, 1)
             .StretchDib(0, 0, 10, 10, 1, 1, {0xFFFFFF})
             .Font(12, 400, "Arial")
             .Eof(),
         ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Operators(c.picture), c.operators) << c.what;
}

TEST(WmfPdfData, AWindowWithoutExtentNeverDividesByZero)
{
    // Until META_SETWINDOWEXT the extent is 0: such shapes are left out, or mapped from the
    // placeable header's bounding box when the picture has one.
    const WmfBuilder shapes = WmfBuilder().Polygon({{0, 0}, {500, 1000}}).Rectangle(0, 0, 250, 500);
    // No extent and no box: both shapes vanish, and with them their colours and line widths.
    EXPECT_EQ(Operators(shapes), "");
    const sWMFRect box{0, 0, 1000, 1000};
    // The box is 1000 units wide and high, so (500, 1000) becomes 0.5 0, and the rectangle of 250
    // by 500 becomes 0.25 -0.5.
    EXPECT_EQ(Operators(shapes, &box), "0 w  0.0 0.0 0.0 RG\n 0.0 0.0 0.0 rg\n0 1 m 0.5 0 l\n b\n"
                                       "0 w 0 1 0.25 -0.5 re s\n");
    // One axis set, the other not.
    EXPECT_EQ(Operators(WmfBuilder().WindowExt(100, 0).Rectangle(0, 0, 10, 10)), "");
    // Equal edges give an extent of 0, so this box is no more use for the mapping than none.
    const sWMFRect empty{5, 5, 5, 5};
    EXPECT_EQ(Operators(shapes, &empty), "");

    // A negative extent is a legal, mirrored window, here together with coordinates at the ends of
    // the 16-bit range.
    for (const std::string& text :
         {Operators(shapes, &box), Operators(WmfBuilder().WindowExt(-100, 7).Polygon({{3, 3}, {-32768, 32767}}))}) {
        // A division by zero would be printed as one of these words, which a PDF reader cannot
        // take as a number.
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
}
