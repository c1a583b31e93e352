/*
 * Walks a picture's records in list order and gathers PDF path operators in one string. Window,
 * pen, brush, background and raster operation records only update members, and a drawing record
 * uses whatever they hold at that moment, so the order of the records decides the result. Each
 * drawing visit first gets a usable origin and extent for both axes, then scales its points into
 * the unit square.
 */
#include "pdfwriter/wmf/src/ClsWMFObjVisitorPDFDataCreator.h"

#include <charconv>
#include <cmath>

namespace vexopdf {

namespace {

constexpr std::int32_t kSolid = 0; // BS_SOLID
constexpr std::int32_t kNull = 1;  // BS_NULL
constexpr std::int32_t kNop = 11;  // R2_NOP

} // namespace

cWMFObjVisitorPDFDataCreator::cWMFObjVisitorPDFDataCreator(cWMFObjList& list, const sWMFRect* defaultWindow) : m_list(list)
{
    // The window is copied, so the caller's rectangle may go away afterwards; the list is held by
    // reference and must live until makePDFData() has run.
    if (defaultWindow) {
        m_hasDefault = true;
        m_default = *defaultWindow;
    }
}

std::string cWMFObjVisitorPDFDataCreator::makePDFData()
{
    m_out.clear();
    visitObjList(m_list);
    return std::move(m_out);
}

std::string cWMFObjVisitorPDFDataCreator::formatNumber(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 1234.5 has magnitude 3, so 11 decimals make up the 15 digits; 0.5 has magnitude -1 and gets
    // 15 decimals.
    int decimals = 15 - (magnitude + 1);
    if (decimals < 0)
        decimals = 0;
    if (decimals > 30)
        decimals = 30;
    char buf[96];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string out(buf, static_cast<std::size_t>(res.ptr - buf));
    // Zeros are cut only behind a point: 1e15 prints without decimals, and cutting there would
    // change its value.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.')
            out.pop_back();
    }
    if (out == "-0")
        out = "0";
    return out;
}

std::string cWMFObjVisitorPDFDataCreator::colourText(std::uint32_t colour, bool fill)
{
    std::string out;
    // Red sits in the lowest byte and so comes out first: 0x000080FF gives 1.0 0.5 0.0.
    for (int shift = 0; shift <= 16; shift += 8) {
        // Tenths of the component, rounded; 255ths never fall on a half.
        const long tenths = std::lround(static_cast<double>((colour >> shift) & 0xFF) * 10.0 / 255.0);
        out.push_back(' ');
        out += std::to_string(tenths / 10);
        out.push_back('.');
        out += std::to_string(tenths % 10);
    }
    out += fill ? " rg" : " RG";
    return out;
}

// Each axis falls back on its own and takes origin and extent together: a default box from 100 to
// 500 gives origin 100 and extent 400, so 300 maps to 0.5. After false the outputs must not be
// used.
bool cWMFObjVisitorPDFDataCreator::window(sAxis& x, sAxis& y) const
{
    x = {static_cast<double>(m_originX), static_cast<double>(m_extentX)};
    y = {static_cast<double>(m_originY), static_cast<double>(m_extentY)};
    // An extent of 0 would put infinities into the content stream.
    if (m_extentX == 0) {
        if (!m_hasDefault || m_default.right == m_default.left)
            return false;
        x = {static_cast<double>(m_default.left), static_cast<double>(m_default.right) - m_default.left};
    }
    if (m_extentY == 0) {
        if (!m_hasDefault || m_default.bottom == m_default.top)
            return false;
        y = {static_cast<double>(m_default.top), static_cast<double>(m_default.bottom) - m_default.top};
    }
    return true;
}

std::string cWMFObjVisitorPDFDataCreator::point(const sWMFPoint& p, const sAxis& x, const sAxis& y) const
{
    // With origin 0 and extent 200, y 50 becomes 0.75, because PDF counts upwards.
    return formatNumber((p.x - x.origin) / x.extent) + ' ' + formatNumber(1.0 - (p.y - y.origin) / y.extent);
}

void cWMFObjVisitorPDFDataCreator::writePath(const std::vector<sWMFPoint>& points, bool first, std::string closing,
                                             const sAxis& x, const sAxis& y)
{
    // Width and colours go out once, before the first point, since PDF allows no such operators
    // while a path is being built.
    if (first) {
        m_out += formatNumber(m_penWidth * 0.001) + " w ";
        if (m_brushStyle == kSolid) {
            m_out += colourText(m_fillColour, false) + '\n';
            m_out += colourText(m_fillColour, true) + '\n';
        } else if (m_brushStyle == kNull) {
            m_out += colourText(m_penColour, false) + '\n';
            closing = "s";
        }
    }
    // Points A, B, C give "A m B l" and then "B l C l"; the repeated B adds only a segment of no
    // length.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        m_out += point(points[i], x, y) + (i == 0 ? " m " : " l ") + point(points[i + 1], x, y) + " l\n";
    m_out += ' ' + closing + '\n';
}

void cWMFObjVisitorPDFDataCreator::visitSetWindowOrg(cWMFObjSetWindowOrg& r)
{
    m_originX = r.x();
    m_originY = r.y();
}

void cWMFObjVisitorPDFDataCreator::visitSetWindowExt(cWMFObjSetWindowExt& r)
{
    m_extentX = r.x();
    m_extentY = r.y();
}

void cWMFObjVisitorPDFDataCreator::visitCreatePenIndirect(cWMFObjCreatePenIndirect& r)
{
    m_penColour = r.colour();
    m_penWidth = r.width();
}

void cWMFObjVisitorPDFDataCreator::visitCreateBrushIndirect(cWMFObjCreateBrushIndirect& r)
{
    m_fillColour = r.colour();
    m_brushStyle = r.style();
}

void cWMFObjVisitorPDFDataCreator::visitSetBkColor(cWMFObjSetBkColor& r)
{
    // Shares its field with the brush colour, so the later of the two records wins.
    m_fillColour = r.colour();
}

void cWMFObjVisitorPDFDataCreator::visitSetROP2(cWMFObjSetROP2& r)
{
    m_rop = r.value();
}

void cWMFObjVisitorPDFDataCreator::visitPolygon(cWMFObjPolygon& r)
{
    sAxis x, y;
    if (m_rop != kNop && window(x, y))
        writePath(r.points(), true, "b", x, y);
}

void cWMFObjVisitorPDFDataCreator::visitPolyline(cWMFObjPolyline& r)
{
    sAxis x, y;
    if (m_rop != kNop && window(x, y))
        writePath(r.points(), true, "s", x, y);
}

void cWMFObjVisitorPDFDataCreator::visitPolyPolygon(cWMFObjPolyPolygon& r)
{
    sAxis x, y;
    if (m_rop == kNop || !window(x, y))
        return;
    const auto& polygons = r.polygons();
    // With a solid brush the polygons stay one path until the last writes "f*"; its even-odd rule
    // makes an inner polygon a hole.
    for (std::size_t i = 0; i < polygons.size(); ++i)
        writePath(polygons[i].points, i == 0, i + 1 == polygons.size() ? "f*" : "", x, y);
}

void cWMFObjVisitorPDFDataCreator::visitRectangle(cWMFObjRectangle& r)
{
    sAxis x, y;
    if (m_rop == kNop || !window(x, y))
        return;
    const sWMFRect& rc = r.rect();
    const double left = (rc.left - x.origin) / x.extent;
    const double right = (rc.right - x.origin) / x.extent;
    const double top = 1.0 - (rc.top - y.origin) / y.extent;
    const double bottom = 1.0 - (rc.bottom - y.origin) / y.extent;
    // "re" takes a size, not a second corner: in a 100 by 100 window the rectangle 10, 20, 50, 60
    // becomes "0.1 0.8 0.4 -0.4 re".
    m_out += "0 w " + formatNumber(left) + ' ' + formatNumber(top) + ' ' + formatNumber(right - left) + ' '
           + formatNumber(bottom - top) + " re s\n";
}

} // namespace vexopdf
