/*
 * Replays the records of a metafile picture on a canvas, fitting the picture's window into a
 * destination rectangle. Window records only update the stored origin, extent and scale factors;
 * state records go straight to the canvas as pen, brush, font and mode settings; drawing records
 * convert their coordinates through map() with the window values held at that moment. Each record
 * therefore depends on those before it, and they have to be visited in file order. Values that
 * cannot be carried over are skipped or reported by message, and the replay goes on.
 */
#include "pdfwriter/wmf/src/ClsWMFObjectVisitorCanvasPrinter.h"

#include <climits>
#include <cmath>

namespace vexopdf {

namespace {

constexpr int kAnisotropic = 8; // MM_ANISOTROPIC

// Rounds to the nearest integer, an exact half to the even one; clamped so that no picture,
// however crafted, turns into an undefined conversion.
int RoundEven(double value)
{
    // Only NaN differs from itself. It has to be caught here because it would also fail both range
    // tests below and reach the cast.
    if (!(value == value))
        return 0;
    // Relies on the default floating-point rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(value);
    // The limits are compared as doubles before the cast, since casting a value outside the range
    // of int is undefined. Infinities end here too.
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Widened before multiplying, because the product of two ints can exceed the range of int.
    const long long product = static_cast<long long>(a) * b;
    // Adding half the divisor to the magnitude makes the truncating division round. For 7 * 1 / 2,
    // (7 + 1) / 2 gives 4, and the sign put back afterwards turns -7 * 1 / 2 into -4.
    const long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (product < 0 ? -product : product) + half;
    const long long q = magnitude / (c < 0 ? -static_cast<long long>(c) : c);
    return static_cast<int>(negative ? -q : q);
}

} // namespace

cWMFObjectVisitorCanvasPrinter::cWMFObjectVisitorCanvasPrinter(iWMFCanvas& canvas, const sWMFRect& destination)
    : m_canvas(canvas), m_destination(destination)
{
}

// Converts one coordinate of either axis: the window's origin lands on low and, with a scale of 1,
// its extent lands on high. With origin 0, extent 1000 and a destination from 0 to 500, the factor
// is 0.5 and 301 gives 150.5, rounded to 150.
int cWMFObjectVisitorCanvasPrinter::map(std::int32_t value, std::int32_t origin, std::int32_t extent, std::int32_t low,
                                        std::int32_t high, double scale) const
{
    // The window fills the destination; an empty window (extent equal to origin) leaves the
    // axis unscaled instead of dividing by zero.
    const double span = static_cast<double>(extent) - origin;
    const double size = static_cast<double>(high) - low;
    const double factor = span == 0.0 ? 1.0 : size / span;
    // The offset is rounded before low is added, so a shape's rounding does not change with the
    // position of the destination. The outer call clamps the sum, which may leave the range of
    // int.
    return RoundEven(static_cast<double>(low) + RoundEven(factor * (static_cast<double>(value) - origin) * scale));
}

int cWMFObjectVisitorCanvasPrinter::mapX(std::int32_t x) const
{
    return map(x, m_originX, m_extentX, m_destination.left, m_destination.right, m_scaleX);
}

int cWMFObjectVisitorCanvasPrinter::mapY(std::int32_t y) const
{
    return map(y, m_originY, m_extentY, m_destination.top, m_destination.bottom, m_scaleY);
}

double cWMFObjectVisitorCanvasPrinter::sizeScale() const
{
    const double spanX = static_cast<double>(m_extentX) - m_originX;
    const double spanY = static_cast<double>(m_extentY) - m_originY;
    const double x = spanX == 0.0 ? 1.0 : (static_cast<double>(m_destination.right) - m_destination.left) / spanX;
    const double y = spanY == 0.0 ? 1.0 : (static_cast<double>(m_destination.bottom) - m_destination.top) / spanY;
    return x < y ? x : y;
}

void cWMFObjectVisitorCanvasPrinter::showLastError()
{
    WMFMessage("GetLastError: " + m_canvas.lastErrorText());
}

// --- window ------------------------------------------------------------------------------

void cWMFObjectVisitorCanvasPrinter::visitSetMapMode(cWMFObjSetMapMode& r)
{
    // Only stored here; visitSetWindowExt reads it, so the mode has to arrive before the extent to
    // have an effect.
    m_anisotropic = r.value() == kAnisotropic;
}

void cWMFObjectVisitorCanvasPrinter::visitSetWindowOrg(cWMFObjSetWindowOrg& r)
{
    m_originX = r.x();
    m_originY = r.y();
}

void cWMFObjectVisitorCanvasPrinter::visitSetWindowExt(cWMFObjSetWindowExt& r)
{
    m_extentX = r.x();
    m_extentY = r.y();
    // map() divides by extent minus origin, and this scale turns that into a division by the
    // extent alone. With origin 100, extent 200 and a destination 400 wide, the factor 4 times the
    // scale 0.5 gives 2, which is 400 / 200. The origin used is the one held now, and the test for
    // positive extents also prevents a division by zero.
    if (m_anisotropic && m_extentX > 0 && m_extentY > 0) {
        m_scaleX = 1.0 - static_cast<double>(m_originX) / m_extentX;
        m_scaleY = 1.0 - static_cast<double>(m_originY) / m_extentY;
    }
}

void cWMFObjectVisitorCanvasPrinter::visitSetViewPortExt(cWMFObjSetViewPortExt&)
{
    // The target area is the destination given to the constructor, so this record changes nothing
    // in the mapping.
    WMFMessage("Set viewportext not supported");
}

// --- state -------------------------------------------------------------------------------

void cWMFObjectVisitorCanvasPrinter::visitSetBkMode(cWMFObjSetBkMode& r)
{
    // Background mode is expressed through the canvas brush, which visitCreateBrushIndirect also
    // sets, so the later record decides. Values other than 1 and 2 leave the style as it is.
    if (r.value() == 1)
        m_canvas.setBrushStyle(iWMFCanvas::eBrushStyle::Clear);
    else if (r.value() == 2)
        m_canvas.setBrushStyle(iWMFCanvas::eBrushStyle::Solid);
}

void cWMFObjectVisitorCanvasPrinter::visitSetBkColor(cWMFObjSetBkColor& r)
{
    m_canvas.setBrushColour(r.colour());
}

void cWMFObjectVisitorCanvasPrinter::visitSetTextColor(cWMFObjSetTextColor& r)
{
    m_canvas.setFontColour(r.colour());
}

void cWMFObjectVisitorCanvasPrinter::visitSetPolyFillMode(cWMFObjSetPolyFillMode& r)
{
    if (r.value() == 1)
        m_canvas.setPolyFillMode(iWMFCanvas::ePolyFillMode::Alternate);
    else if (r.value() == 2)
        m_canvas.setPolyFillMode(iWMFCanvas::ePolyFillMode::Winding);
}

void cWMFObjectVisitorCanvasPrinter::visitSetStretchBLTMode(cWMFObjSetStretchBLTMode& r)
{
    m_canvas.setStretchBltMode(r.value());
}

void cWMFObjectVisitorCanvasPrinter::visitSetROP2(cWMFObjSetROP2& r)
{
    if (r.value() < 1 || r.value() > 16) {
        WMFMessage("not supported ROP2 mode");
        return;
    }
    // The record counts its modes from 1 and the enum is used from 0, so ePenMode has to keep the
    // record's order. The range check above keeps the cast within 0 to 15.
    m_canvas.setPenMode(static_cast<iWMFCanvas::ePenMode>(r.value() - 1));
}

// Applies the pen to the canvas at once instead of storing it for a later selection. An unknown
// style is reported, but colour and width still take effect.
void cWMFObjectVisitorCanvasPrinter::visitCreatePenIndirect(cWMFObjCreatePenIndirect& r)
{
    m_canvas.setPenColour(r.colour());
    if (r.style() <= 6)
        m_canvas.setPenStyle(static_cast<iWMFCanvas::ePenStyle>(r.style()));
    else
        WMFMessage("not supported pen style");
    const int width = RoundEven(sizeScale() * r.width());
    // A thin pen scaled down could round to 0, so the width is kept at 1 or more: width 1 at scale
    // 0.25 rounds to 0 and becomes 1.
    m_canvas.setPenWidth(width > 0 ? width : 1);
}

void cWMFObjectVisitorCanvasPrinter::visitCreateBrushIndirect(cWMFObjCreateBrushIndirect& r)
{
    using eBrushStyle = iWMFCanvas::eBrushStyle;
    m_canvas.setBrushColour(r.colour());
    switch (r.style()) {
    case 0: m_canvas.setBrushStyle(eBrushStyle::Solid); break;
    case 1: m_canvas.setBrushStyle(eBrushStyle::Clear); break;
    case 2:
        // Hatches 0 to 5 are added to Horizontal, which requires the six hatch styles to stay
        // consecutive in eBrushStyle and in the record's order.
        if (r.hatch() <= 5)
            m_canvas.setBrushStyle(static_cast<eBrushStyle>(static_cast<int>(eBrushStyle::Horizontal) + r.hatch()));
        else
            WMFMessage("Not supported brush style");
        break;
    default:
        // Styles 3 to 9 are reported and higher ones are ignored silently; in both cases the new
        // colour stays with the previous brush style.
        if (r.style() <= 9)
            WMFMessage("Not supported brush style");
        break;
    }
}

void cWMFObjectVisitorCanvasPrinter::visitCreateFontIndirect(cWMFObjCreateFontIndirect& r)
{
    // A height of 0 keeps the canvas's current font height.
    if (r.height != 0) {
        const int h = RoundEven(sizeScale() * r.height);
        // A positive height is converted from 72 units per inch to the canvas's pixels and
        // negated, while a negative one passes through scaled only. Height 24 at scale 0.5 is 12,
        // and at 96 pixels per inch it becomes -16.
        m_canvas.setFontHeight(h > 0 ? -MulDiv(h, m_canvas.logPixelsY(), 72) : h);
    }
    iWMFCanvas::sFontStyle style;
    style.bold = r.weight >= 700;
    style.italic = r.italic == 1;
    style.underline = r.underline == 1;
    style.strikeOut = r.strikeOut == 1;
    m_canvas.setFontStyle(style);
    m_canvas.setFontCharset(r.charSet);
    if (!r.faceName.empty())
        m_canvas.setFontName(r.faceName);
}

// These overrides are empty on purpose: the inherited versions would pass the record to
// visitObject, which reports a message. Pens, brushes and fonts take effect when created, so
// selecting or deleting them does nothing here.
void cWMFObjectVisitorCanvasPrinter::visitRestoreDC(cWMFObjRestoreDC&) {}
void cWMFObjectVisitorCanvasPrinter::visitSaveDC(cWMFObjSaveDC&) {}
void cWMFObjectVisitorCanvasPrinter::visitSelectObject(cWMFObjSelectObject&) {}
void cWMFObjectVisitorCanvasPrinter::visitDeleteObject(cWMFObjDeleteObject&) {}
void cWMFObjectVisitorCanvasPrinter::visitSetTextAlign(cWMFObjSetTextAlign&) {}

// --- drawing -----------------------------------------------------------------------------

void cWMFObjectVisitorCanvasPrinter::visitMoveTo(cWMFObjMoveTo& r)
{
    m_canvas.moveTo(mapX(r.x()), mapY(r.y()));
}

void cWMFObjectVisitorCanvasPrinter::visitLineTo(cWMFObjLineTo& r)
{
    m_canvas.lineTo(mapX(r.x()), mapY(r.y()));
}

void cWMFObjectVisitorCanvasPrinter::visitPolygon(cWMFObjPolygon& r)
{
    if (r.points().empty())
        return;
    std::vector<sWMFPoint> mapped;
    mapped.reserve(r.points().size());
    for (const sWMFPoint& p : r.points())
        mapped.push_back(mapPoint(p));
    m_canvas.polygon(mapped);
}

void cWMFObjectVisitorCanvasPrinter::visitPolyline(cWMFObjPolyline& r)
{
    const auto& points = r.points();
    if (points.empty())
        return;
    // The first point only positions the pen, so a list of one point draws no line.
    m_canvas.moveTo(mapX(points[0].x), mapY(points[0].y));
    for (std::size_t i = 1; i < points.size(); ++i)
        m_canvas.lineTo(mapX(points[i].x), mapY(points[i].y));
}

void cWMFObjectVisitorCanvasPrinter::visitPolyPolygon(cWMFObjPolyPolygon& r)
{
    for (const auto& polygon : r.polygons()) {
        // An empty polygon is skipped without dropping those after it; each of the others is drawn
        // by a call of its own.
        if (polygon.points.empty())
            continue;
        std::vector<sWMFPoint> mapped;
        mapped.reserve(polygon.points.size());
        for (const sWMFPoint& p : polygon.points)
            mapped.push_back(mapPoint(p));
        m_canvas.polygon(mapped);
    }
}

void cWMFObjectVisitorCanvasPrinter::visitRectangle(cWMFObjRectangle& r)
{
    const sWMFRect m = mapRect(r.rect());
    m_canvas.rectangle(m.left, m.top, m.right, m.bottom);
}

void cWMFObjectVisitorCanvasPrinter::visitPatBLT(cWMFObjPatBLT& r)
{
    // The far corner is formed in picture units and the size is taken from the mapped edges, so
    // width and height follow the rounding of the edges.
    const sWMFRect m = mapRect({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    m_canvas.patBlt(m.left, m.top, m.right - m.left, m.bottom - m.top, r.rasterOperation());
}

void cWMFObjectVisitorCanvasPrinter::visitIntersectClipRect(cWMFObjIntersectClipRect& r)
{
    const sWMFRect m = mapRect(r.rect());
    // A result of 0 means failure here, whereas visitEscape treats only negative results as
    // failure. The error is reported and the replay continues.
    if (m_canvas.intersectClipRect(m.left, m.top, m.right, m.bottom) == 0)
        showLastError();
}

void cWMFObjectVisitorCanvasPrinter::visitCreateText(cWMFObjCreateText& r)
{
    // The mapped point is passed on as the text's top, without the height correction of
    // visitExtTextOut.
    m_canvas.textOut(mapX(r.x()), mapY(r.y()), r.text());
}

void cWMFObjectVisitorCanvasPrinter::visitExtTextOut(cWMFObjExtTextOut& r)
{
    // The record's point is the text's bottom: the canvas places text by its top.
    m_canvas.textOut(mapX(r.x()), mapY(r.y()) - m_canvas.textHeight(r.text()), r.text());
}

void cWMFObjectVisitorCanvasPrinter::visitStretchDIB(cWMFObjStretchDIB& r)
{
    // A record whose bitmap could not be read draws nothing; a blank bitmap without pixels is
    // still handed to the canvas.
    if (const sWMFBitmap* bitmap = r.bitmap())
        m_canvas.stretchDraw(mapRect(r.destinationRect()), *bitmap);
}

void cWMFObjectVisitorCanvasPrinter::visitEscape(cWMFObjEscape& r)
{
    if (m_canvas.escape(r.escapeFunction(), r.data()) < 0)
        showLastError();
}

void cWMFObjectVisitorCanvasPrinter::visitObject(cWMFObject&)
{
    WMFMessage("visitObject not supported");
}

void cWMFObjectVisitorCanvasPrinter::visitCreateRegion(cWMFObject&)
{
    WMFMessage("Create Region not supported");
}

} // namespace vexopdf
