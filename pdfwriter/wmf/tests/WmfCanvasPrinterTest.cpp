// The metafile replay on a canvas: the window mapping, the state records and the device calls,
// seen through a canvas that writes down what it is asked to do.

#include "pdfwriter/wmf/tests/WmfBuilder.h"
#include "pdfwriter/wmf/tests/WmfMessages.h"
#include "pdfwriter/wmf/tests/WmfRecords.h"

#include "pdfwriter/wmf/src/ClsWMFObjectVisitorCanvasPrinter.h"

#include <gtest/gtest.h>

using namespace vexopdf;
using wmftest::Messages;
using wmftest::Records;
using wmftest::WmfBuilder;

namespace {

// Turns each drawing or state call into one line of text, so a test can compare the order and the
// arguments of a whole replay at once. The queries for text height, resolution and error text
// answer fixed values and leave no line.
class RecordingCanvas : public iWMFCanvas {
public:
    std::vector<std::string> calls;
    // What intersectClipRect answers. A test sets 0 to make the printer report a device error; the
    // default does not stand for failure.
    int clipResult = 2;
    // What escape answers; the failure test sets it to -1.
    int escapeResult = 0;

    void setPenColour(std::uint32_t c) override { calls.push_back("pen colour " + std::to_string(c)); }
    void setPenStyle(ePenStyle s) override { calls.push_back("pen style " + std::to_string(int(s))); }
    void setPenWidth(int w) override { calls.push_back("pen width " + std::to_string(w)); }
    void setPenMode(ePenMode m) override { calls.push_back("pen mode " + std::to_string(int(m))); }
    void setBrushColour(std::uint32_t c) override { calls.push_back("brush colour " + std::to_string(c)); }
    void setBrushStyle(eBrushStyle s) override { calls.push_back("brush style " + std::to_string(int(s))); }
    void setFontColour(std::uint32_t c) override { calls.push_back("font colour " + std::to_string(c)); }
    void setFontHeight(int h) override { calls.push_back("font height " + std::to_string(h)); }
    void setFontStyle(const sFontStyle& s) override
    {
        // One letter for each style that is set and a dash for each that is not: bold and italic
        // alone give "bi--".
        calls.push_back(std::string("font style ") + (s.bold ? "b" : "-") + (s.italic ? "i" : "-") + (s.underline ? "u" : "-")
                        + (s.strikeOut ? "s" : "-"));
    }
    void setFontCharset(std::uint8_t c) override { calls.push_back("font charset " + std::to_string(c)); }
    void setFontName(const std::string& n) override { calls.push_back("font name " + n); }
    void moveTo(int x, int y) override { calls.push_back("move " + Pt(x, y)); }
    void lineTo(int x, int y) override { calls.push_back("line " + Pt(x, y)); }
    void polygon(const std::vector<sWMFPoint>& points) override
    {
        std::string text = "polygon";
        for (const sWMFPoint& p : points)
            text += ' ' + Pt(p.x, p.y);
        calls.push_back(text);
    }
    void rectangle(int l, int t, int r, int b) override { calls.push_back("rectangle " + Pt(l, t) + ' ' + Pt(r, b)); }
    void textOut(int x, int y, const std::string& text) override { calls.push_back("text " + Pt(x, y) + ' ' + text); }
    // The fixed height makes text placement predictable: a text whose bottom belongs at y 20 is
    // drawn at 20 - 7 = 13.
    int textHeight(const std::string&) override { return 7; }
    void stretchDraw(const sWMFRect& r, const sWMFBitmap& b) override
    {
        calls.push_back("bitmap " + Pt(r.left, r.top) + ' ' + Pt(r.right, r.bottom) + ' ' + std::to_string(b.width) + 'x'
                        + std::to_string(b.height));
    }
    void setPolyFillMode(ePolyFillMode m) override { calls.push_back("fill mode " + std::to_string(int(m))); }
    void setStretchBltMode(int m) override { calls.push_back("stretch mode " + std::to_string(m)); }
    int intersectClipRect(int l, int t, int r, int b) override
    {
        calls.push_back("clip " + Pt(l, t) + ' ' + Pt(r, b));
        return clipResult;
    }
    bool patBlt(int l, int t, int w, int h, std::uint32_t rop) override
    {
        calls.push_back("patblt " + Pt(l, t) + ' ' + Pt(w, h) + ' ' + std::to_string(rop));
        return true;
    }
    int escape(int f, const std::vector<std::uint8_t>& d) override
    {
        calls.push_back("escape " + std::to_string(f) + ' ' + std::to_string(d.size()));
        return escapeResult;
    }
    // With 96 dots to the inch a font of 12 points becomes 12 * 96 / 72 = 16 pixels.
    int logPixelsY() const override { return 96; }
    std::string lastErrorText() const override { return "device said no"; }

    static std::string Pt(int x, int y) { return std::to_string(x) + ',' + std::to_string(y); }
};

// Parses the built picture, plays it on the canvas and returns the calls. The canvas is taken by
// value, so a test gets the lines only through the result, and without an argument each replay
// starts with an empty list.
std::vector<std::string> Replay(const WmfBuilder& b, sWMFRect destination, RecordingCanvas canvas = {})
{
    const auto list = Records(b);
    // The printer keeps a reference to the canvas, which therefore has to outlive it; as a
    // parameter it does.
    cWMFObjectVisitorCanvasPrinter printer(canvas, destination);
    list->accept(printer);
    return canvas.calls;
}

} // namespace

TEST(WmfCanvasPrinter, MapsTheWindowIntoTheDestination)
{
    // With map mode 8 the window size is the extent: (600 - 100) * 500 / 1000 = 250. Without it
    // the extent is taken as the far edge, so the origin is subtracted: 500 * 500 / (1000 - 100) =
    // 277.8, rounded to 278. In the last case that leaves 30 - 30 = 0 across, and x is only
    // shifted, 40 - 30 = 10, while y still scales to 100. The rounding case has 2.5 going to 2 and
    // 3.5 to 4. An offset destination is added after scaling: 100 + 50 * 2 = 200.
    const struct {
        const char* what;
        WmfBuilder picture;
        sWMFRect destination;
        std::string call;
    } cases[] = {
        {"default window of 1440", WmfBuilder().MoveTo(720, 720), {0, 0, 200, 100}, "move 100,50"},
        {"anisotropic with origin",
         WmfBuilder().MapMode(8).WindowOrg(100, 100).WindowExt(1000, 1000).MoveTo(600, 600),
         {0, 0, 500, 500},
         "move 250,250"},
        {"origin without the map mode",
         WmfBuilder().WindowOrg(100, 100).WindowExt(1000, 1000).MoveTo(600, 600),
         {0, 0, 500, 500},
         "move 278,278"},
        {"half rounds to even, down", WmfBuilder().WindowExt(10, 10).MoveTo(5, 7), {0, 0, 5, 5}, "move 2,4"},
        {"negative coordinates keep their sign",
         WmfBuilder().WindowExt(100, 100).MoveTo(-50, -10),
         {0, 0, 200, 200},
         "move -100,-20"},
        {"destination off the origin", WmfBuilder().WindowExt(100, 100).MoveTo(50, 50), {100, 200, 300, 400}, "move 200,300"},
        {"window of no size on an axis",
         WmfBuilder().WindowOrg(30, 0).WindowExt(30, 100).MoveTo(40, 50),
         {0, 0, 200, 200},
         "move 10,100"},
    };
    for (const auto& c : cases) {
        const auto calls = Replay(c.picture, c.destination);
        // back() on an empty list is undefined, so this has to stop the test rather than just note
        // a failure.
        ASSERT_FALSE(calls.empty()) << c.what;
        // Only the last call counts, so MoveTo has to be the last record of each picture.
        EXPECT_EQ(calls.back(), c.call) << c.what;
    }
}

TEST(WmfCanvasPrinter, DrawingRecords)
{
    RecordingCanvas canvas;
    // A window of 100 on a destination of 200 doubles all coordinates. The raw record 0x061D holds
    // the raster operation, low half first, then height, width, top and left. The raw record
    // 0x0626 holds the function, the byte count and the data.
    const auto calls = Replay(WmfBuilder()
                                  .WindowExt(100, 100)
                                  .Polygon({{0, 0}, {50, 0}, {50, 50}})
                                  .Polygon({})
                                  .Polyline({{10, 10}, {20, 20}, {30, 10}})
                                  .PolyPolygon({{{0, 0}, {10, 10}}, {}, {{1, 2}}})
                                  .Rectangle(10, 20, 30, 40)
                                  .Record(0x061D, {0x0021, 0x00F0, 10, 20, 5, 5})
                                  .IntersectClip(0, 0, 50, 50)
                                  .TextOut("Hi", 10, 10)
                                  .ExtTextOut("Ho", 10, 10)
                                  .StretchDib(10, 10, 20, 30, 2, 1, {0xFF0000, 0x00FF00})
                                  .Record(0x0626, {15, 2, 0x0101}),
                              {0, 0, 200, 200});
    // The window record leaves no call, nor do the empty polygon and the empty member of the
    // polypolygon. A polyline becomes one move and a line for each further point. 15728673 is
    // 0x00F00021, put together from its two words. The bitmap's 20 by 30 at 10,10 ends at 30,40
    // and doubles to 60,80, while its own 2x1 pixels are not scaled.
    const std::vector<std::string> expected{
        "polygon 0,0 100,0 100,100",
        "move 20,20",
        "line 40,40",
        "line 60,20",
        "polygon 0,0 20,20",
        "polygon 2,4",
        "rectangle 20,40 60,80",
        "patblt 10,10 40,20 15728673",
        "clip 0,0 100,100",
        "text 20,20 Hi",
        "text 20,13 Ho", // the bottom of the text at the point
        "bitmap 20,20 60,80 2x1",
        "escape 15 2",
    };
    EXPECT_EQ(calls, expected);
}

TEST(WmfCanvasPrinter, PensBrushesFontsAndModes)
{
    // Created before the replay, since it is to hold the texts reported while the records are
    // played.
    Messages messages;
    // Extent equal to the destination: the size scale is 1.
    const auto calls = Replay(WmfBuilder()
                                  .WindowExt(100, 100)
                                  .Pen(0, 0, 0x0000FF)
                                  .Pen(5, 3, 0)
                                  .Pen(0x100, 2, 0)
                                  .Brush(2, 0x00FF00, 4)
                                  .Brush(2, 0, 9)
                                  .Brush(3, 0)
                                  .Brush(12, 0)
                                  .Font(-12, 700, "Arial", true)
                                  .Font(12, 400, "")
                                  .BkMode(1)
                                  .BkMode(2)
                                  .BkMode(3)
                                  .BkColor(0x112233)
                                  .TextColor(0x445566)
                                  .Record(0x0106, {2})
                                  .Record(0x0107, {4})
                                  .Rop2(7)
                                  .Rop2(17)
                                  .SelectObject(1),
                              {0, 0, 100, 100});
    // An unsupported pen or brush style still passes on its colour, and the pen its width; only
    // the style call is missing. A positive font height counts as points and comes out negative, a
    // negative one is passed through, and an empty face sets no name. Background modes 1 and 2
    // give brush styles 1 and 0, and mode 3 gives nothing. Fill mode 2 and raster operation 7
    // arrive as enumerators 1 and 6. SelectObject adds no call.
    const std::vector<std::string> expected{
        "pen colour 255",     "pen style 0",     "pen width 1", // width 0 draws with 1
        "pen colour 0",       "pen style 5",     "pen width 3",          "pen colour 0",
        "pen width 2",                         // a style with end-cap bits is kept
        "brush colour 65280", "brush style 6", // hatch 4: cross
        "brush colour 0",                      // hatch 9: message, style kept
        "brush colour 0",                      // pattern brush: message
        "brush colour 0",                      // style 12: nothing
        "font height -12",    "font style bi--", "font charset 0",       "font name Arial",
        "font height -16",    "font style ----", "font charset 0", // 12 points at 96 dpi
        "brush style 1",      "brush style 0",   "brush colour 1122867", "font colour 4478310",
        "fill mode 1",        "stretch mode 4",  "pen mode 6",
    };
    EXPECT_EQ(calls, expected);
    // The four texts come from pen style 0x100, hatch 9, brush style 3 and raster operation 17.
    // Brush style 12 and background mode 3 pass without a message.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"not supported pen style", "Not supported brush style",
                                                        "Not supported brush style", "not supported ROP2 mode"}));
}

TEST(WmfCanvasPrinter, UnsupportedRecordsAndDeviceFailuresAreReported)
{
    Messages messages;
    // The canvas is set up here and not through Replay, because the printer is needed again after
    // the list has been played.
    RecordingCanvas failing;
    failing.clipResult = 0;
    failing.escapeResult = -1;
    const auto list = Records(WmfBuilder().ViewportExt(10, 10).IntersectClip(0, 0, 1, 1).Record(0x0626, {1, 0}));
    // A plain base-class record, added behind the parsed ones, ends up in visitObject, the handler
    // for records without one of their own.
    list->add(std::make_unique<cWMFObject>(0x1234, 3));
    cWMFObjectVisitorCanvasPrinter printer(failing, {0, 0, 10, 10});
    list->accept(printer);
    // Called directly and after accept, so its message is the last in the list.
    printer.visitCreateRegion(list->item(0));
    // The order follows the records: the viewport extent, the clip that answered 0, the escape
    // that answered -1, then the plain record. Both device failures carry the canvas's own error
    // text.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Set viewportext not supported", "GetLastError: device said no",
                                                        "GetLastError: device said no", "visitObject not supported",
                                                        "Create Region not supported"}));
}
