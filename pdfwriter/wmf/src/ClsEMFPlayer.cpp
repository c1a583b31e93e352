/*
 * Replays an enhanced metafile onto a raster canvas of a chosen pixel size. Open() checks the
 * header and keeps a pointer to the caller's bytes, which must therefore outlive the player;
 * Play() then walks the records and hands them to a cReplay made for that one run. The replay
 * keeps its own device context, maps logical coordinates to bitmap pixels as records are read, and
 * sends its state to the canvas again when a record changes it, so the canvas deals in pixels
 * only. Broken framing ends the run with false, but what was drawn before it stays on the canvas.
 */
#include "pdfwriter/wmf/src/ClsEMFPlayer.h"

#include "platform/cp1252/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vexopdf {

namespace {

// Play() itself deals with the header and end records; the other types listed here are carried out
// by cReplay::record(), which passes over types it does not know.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_LINETO = 54,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
};

// The smallest header accepted. Open() reads fields up to byte 87, so this many bytes must be
// present before it looks at them.
constexpr std::size_t kHeaderBytes = 88;
// The saved states a picture may stack; deeper saves are not kept.
constexpr std::size_t kMaxSavedStates = 1024;

// Put together byte by byte, which works at odd addresses and on hosts of either byte order: 78 56
// 34 12 gives 0x12345678.
std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::int32_t I32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(U32(p));
}

// The cast brings back the sign: FE FF gives -2.
std::int16_t I16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(std::uint16_t(p[0]) | (std::uint16_t(p[1]) << 8));
}

// The width stays logical until apply() scales it, so a selected pen follows later changes of the
// mapping.
struct sPen {
    iWMFCanvas::ePenStyle style = iWMFCanvas::ePenStyle::Solid;
    double width = 0; // logical units
    std::uint32_t colour = 0;
};

struct sBrush {
    iWMFCanvas::eBrushStyle style = iWMFCanvas::eBrushStyle::Solid;
    std::uint32_t colour = 0xFFFFFF;
};

// As with the pen, the height is scaled in apply() and not when the font is created.
struct sFont {
    double height = -12; // logical units; negative: the characters' height, positive: the cell's
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string face = "Arial";
};

// An entry of the object table. One of the three is set, and selecting it replaces just that part
// of the state.
struct sObject {
    std::optional<sPen> pen;
    std::optional<sBrush> brush;
    std::optional<sFont> font;
};

// Only the low four bits name the line style; the rest carries pen type, caps and joins and is
// dropped. Style 0x00010201 has kind 1 and becomes Dash, while kinds 7 to 15 become Solid.
sPen PenOf(std::uint32_t style, double width, std::uint32_t colour)
{
    using S = iWMFCanvas::ePenStyle;
    static constexpr S kStyles[] = {S::Solid, S::Dash, S::Dot, S::DashDot, S::DashDotDot, S::Clear, S::InsideFrame};
    const std::uint32_t kind = style & 0x0F;
    return {kind < 7 ? kStyles[kind] : S::Solid, width, colour & 0xFFFFFF};
}

// The hatch counts only for a hatched brush, where 3 gives BDiagonal and values from 6 up fall
// back to Solid. Styles other than 1 and 2, patterns among them, become a solid brush in the given
// colour.
sBrush BrushOf(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch)
{
    using S = iWMFCanvas::eBrushStyle;
    if (style == 1) // BS_NULL
        return {S::Clear, colour & 0xFFFFFF};
    if (style == 2) { // BS_HATCHED
        static constexpr S kHatches[] = {S::Horizontal, S::Vertical, S::FDiagonal, S::BDiagonal, S::Cross, S::DiagCross};
        return {hatch < 6 ? kHatches[hatch] : S::Solid, colour & 0xFFFFFF};
    }
    return {S::Solid, colour & 0xFFFFFF};
}

// The top bit only marks a handle as a stock object and is masked off: 0x80000005 is the clear
// brush, 0x80000007 the black pen. The stock fonts share one default font, and an unknown index
// yields nothing, so that selecting it changes nothing.
std::optional<sObject> StockObject(std::uint32_t index)
{
    using B = iWMFCanvas::eBrushStyle;
    switch (index & 0x7FFFFFFF) {
    case 0: return sObject{{}, sBrush{B::Solid, 0xFFFFFF}, {}};
    case 1: return sObject{{}, sBrush{B::Solid, 0xC0C0C0}, {}};
    case 2: return sObject{{}, sBrush{B::Solid, 0x808080}, {}};
    case 3: return sObject{{}, sBrush{B::Solid, 0x404040}, {}};
    case 4: return sObject{{}, sBrush{B::Solid, 0x000000}, {}};
    case 5: return sObject{{}, sBrush{B::Clear, 0}, {}};
    case 6: return sObject{sPen{iWMFCanvas::ePenStyle::Solid, 0, 0xFFFFFF}, {}, {}};
    case 7: return sObject{sPen{iWMFCanvas::ePenStyle::Solid, 0, 0x000000}, {}, {}};
    case 8: return sObject{sPen{iWMFCanvas::ePenStyle::Clear, 0, 0}, {}, {}};
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17: return sObject{{}, {}, sFont{}};
    default: return std::nullopt;
    }
}

// What SaveDC keeps.
struct sState {
    int mapMode = 1; // MM_TEXT
    // The mapping's numbers are kept as doubles, so that the products in map() cannot overflow.
    double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    sPen pen{iWMFCanvas::ePenStyle::Solid, 0, 0};
    sBrush brush;
    sFont font;
    std::uint32_t textColour = 0;
    std::uint32_t textAlign = 0;
    bool winding = false;
    iWMFCanvas::ePenMode penMode = iWMFCanvas::ePenMode::Copy;
    // Already in bitmap pixels, so a later change of the mapping does not move the current
    // position.
    sWMFPoint position;
    std::optional<sWMFRect> clip; // bitmap pixels
};

// The device-independent bitmap of a record (its header and colours at one offset, its rows at
// another), decoded as the Windows metafile model decodes the bitmap of its own stretch record;
// none when the offsets leave the record or the model cannot decode it.
std::optional<sWMFBitmap> RecordBitmap(const std::uint8_t* r, std::size_t size, std::uint32_t offBmi, std::uint32_t cbBmi,
                                       std::uint32_t offBits, std::uint32_t cbBits)
{
    // Each offset is tested before it is subtracted, so neither sum nor difference can wrap round.
    // An empty header is refused, but an empty block of rows is left for the decoder to judge.
    if (cbBmi == 0 || offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits)
        return std::nullopt;
    // A stretch record of the Windows metafile model: size, function, 22 bytes of parameters,
    // then the bitmap.
    std::string record(28, '\0');
    // The enhanced record may keep header and rows apart; the Windows record wants the rows right
    // behind the header and colours.
    record.append(reinterpret_cast<const char*>(r + offBmi), cbBmi);
    record.append(reinterpret_cast<const char*>(r + offBits), cbBits);
    // The record's length is counted in 16-bit words, so an odd byte count is padded.
    if (record.size() % 2)
        record.push_back('\0');
    const std::uint32_t words = static_cast<std::uint32_t>(record.size() / 2);
    // The length in words, lowest byte first: 28 + 40 + 100 = 168 bytes are 84 words, stored as 54
    // 00 00 00.
    for (int i = 0; i < 4; ++i)
        record[std::size_t(i)] = static_cast<char>((words >> (8 * i)) & 0xFF);
    record[4] = static_cast<char>(META_STRETCHDIB & 0xFF);
    record[5] = static_cast<char>(META_STRETCHDIB >> 8);
    record[6] = 0x20; // SRCCOPY 0x00CC0020
    record[8] = static_cast<char>(0xCC);
    const std::unique_ptr<cWMFObject> object = cWMFObject::createFromData(reinterpret_cast<const std::uint8_t*>(record.data()),
                                                                          record.size());
    // The cast also yields null when no object was created, so one test covers a refused record,
    // one of another kind and one without a bitmap.
    const auto* stretch = dynamic_cast<const cWMFObjStretchDIB*>(object.get());
    if (!stretch || !stretch->bitmap())
        return std::nullopt;
    // Returned as a copy, because the object that owns the bitmap ends with this function.
    return *stretch->bitmap();
}

// The device context of one run. m_state is the authority and the canvas a mirror of it: a record
// that changes what the canvas must know updates m_state and then calls apply().
class cReplay {
public:
    cReplay(cRasterCanvas& canvas, double deviceToBitmapX, double deviceToBitmapY, double frameLeftPx, double frameTopPx,
            double pxPerMmX, double pxPerMmY)
        : m_canvas(canvas), m_scaleX(deviceToBitmapX), m_scaleY(deviceToBitmapY), m_frameLeft(frameLeftPx),
          m_frameTop(frameTopPx), m_pxPerMmX(pxPerMmX), m_pxPerMmY(pxPerMmY)
    {
        // Puts the canvas into the default state, so that nothing left from earlier use shows in
        // the picture.
        apply();
    }

    // False for a record whose content breaks its framing.
    bool record(std::uint32_t type, const std::uint8_t* r, std::size_t size);

private:
    double unitsX() const;
    double unitsY() const;
    sWMFPoint map(double x, double y) const;
    void apply();
    bool points(const std::uint8_t* r, std::size_t size, bool small, std::vector<sWMFPoint>& out) const;
    bool polyPoints(const std::uint8_t* r, std::size_t size, bool small, std::vector<std::vector<sWMFPoint>>& out) const;
    static void flatten(const sWMFPoint& start, const std::vector<sWMFPoint>& controls, std::vector<sWMFPoint>& out);
    void ellipse(const sWMFPoint& a, const sWMFPoint& b);

    cRasterCanvas& m_canvas;
    // Scale from reference device pixels to bitmap pixels, the frame's upper left corner in device
    // pixels, and the device's pixels per millimetre.
    double m_scaleX, m_scaleY, m_frameLeft, m_frameTop, m_pxPerMmX, m_pxPerMmY;
    sState m_state;
    // The newest saved state is at the back.
    std::vector<sState> m_saved;
    // Keyed by the handle the file gives. Selecting copies the object into m_state, so deleting or
    // replacing an entry does not disturb what is selected.
    std::map<std::uint32_t, sObject> m_objects;
};

double cReplay::unitsX() const
{
    switch (m_state.mapMode) {
    case 2: return 0.1 * m_pxPerMmX;
    case 3: return 0.01 * m_pxPerMmX;
    case 4: return 0.254 * m_pxPerMmX;
    case 5: return 0.0254 * m_pxPerMmX;
    case 6: return 25.4 / 1440.0 * m_pxPerMmX;
    case 7:
    case 8: {
        // A window extent of zero would divide by zero, so it counts as a scale of 1.
        const double x = m_state.windowExtX ? m_state.viewportExtX / m_state.windowExtX : 1.0;
        if (m_state.mapMode == 8)
            return x;
        const double y = m_state.windowExtY ? m_state.viewportExtY / m_state.windowExtY : 1.0;
        // Mode 7 uses the smaller scale on both axes but keeps the sign of each. Viewport 200 by
        // 100 over window 100 by 100 gives 1 and 1 here, where mode 8 gives 2 and 1.
        return std::copysign(std::min(std::fabs(x), std::fabs(y)), x);
    }
    default: return 1.0;
    }
}

double cReplay::unitsY() const
{
    switch (m_state.mapMode) {
    case 2:
    case 3:
    case 4:
    case 5:
    // Dividing by the horizontal density leaves millimetres per unit, which the vertical density
    // turns into pixels. With 4 pixels per millimetre across and 5 down, mode 2 gives 0.4 for x
    // and -0.5 for y.
    case 6: return -unitsX() * m_pxPerMmY / m_pxPerMmX; // y grows upwards
    case 7:
    case 8: {
        const double y = m_state.windowExtY ? m_state.viewportExtY / m_state.windowExtY : 1.0;
        if (m_state.mapMode == 8)
            return y;
        const double x = m_state.windowExtX ? m_state.viewportExtX / m_state.windowExtX : 1.0;
        return std::copysign(std::min(std::fabs(x), std::fabs(y)), y);
    }
    default: return 1.0;
    }
}

// Goes from logical units to device pixels and then, measured from the frame's corner, to bitmap
// pixels. In mode 1 with default origins, a frame corner at (50,30) and a scale of 2, point
// (150,80) lands on (200,100).
sWMFPoint cReplay::map(double x, double y) const
{
    const double dx = (x - m_state.windowOrgX) * unitsX() + m_state.viewportOrgX;
    const double dy = (y - m_state.windowOrgY) * unitsY() + m_state.viewportOrgY;
    const auto clampInt = [](double v) {
        if (!std::isfinite(v))
            return 0;
        // The limit fits an int and leaves room for the difference of two mapped points, at most
        // 2.0e9, which the fills and bitmap copies compute.
        return static_cast<int>(std::clamp(std::round(v), -1.0e9, 1.0e9));
    };
    return {clampInt((dx - m_frameLeft) * m_scaleX), clampInt((dy - m_frameTop) * m_scaleY)};
}

// Sends the whole state each time instead of tracking what changed. Pen width and font height
// depend on the mapping, so a new extent or map mode has to come through here as well.
void cReplay::apply()
{
    m_canvas.setPenStyle(m_state.pen.style);
    m_canvas.setPenColour(m_state.pen.colour);
    const double width = m_state.pen.width * std::fabs(unitsX() * m_scaleX);
    // A drawn line is at least one pixel wide: width 0 gives 1, and width 3 at a scale of 0.5
    // gives 2.
    m_canvas.setPenWidth(std::isfinite(width) ? static_cast<int>(std::clamp(std::round(width), 1.0, 1.0e6)) : 1);
    m_canvas.setPenMode(m_state.penMode);
    m_canvas.setBrushStyle(m_state.brush.style);
    m_canvas.setBrushColour(m_state.brush.colour);
    // The scale is taken without its sign, so the height keeps its own, which tells character
    // height from cell height: -12 at a scale of 2 becomes -24.
    const double fontHeight = m_state.font.height * std::fabs(unitsY() * m_scaleY);
    m_canvas.setFontHeight(std::isfinite(fontHeight) ? static_cast<int>(std::clamp(std::round(fontHeight), -1.0e5, 1.0e5)) : 0);
    m_canvas.setFontName(m_state.font.face);
    m_canvas.setFontStyle({m_state.font.bold, m_state.font.italic, m_state.font.underline, false});
    m_canvas.setFontColour(m_state.textColour);
    m_canvas.setPolyFillMode(m_state.winding ? iWMFCanvas::ePolyFillMode::Winding : iWMFCanvas::ePolyFillMode::Alternate);
    // The canvas can only narrow its clip, so it is cleared first; otherwise RestoreDC could not
    // bring back a wider one.
    m_canvas.resetClip();
    if (m_state.clip)
        m_canvas.intersectClipRect(m_state.clip->left, m_state.clip->top, m_state.clip->right, m_state.clip->bottom);
    m_canvas.moveTo(m_state.position.x, m_state.position.y);
}

bool cReplay::points(const std::uint8_t* r, std::size_t size, bool small, std::vector<sWMFPoint>& out) const
{
    // bounds (16), count, points
    if (size < 28)
        return false;
    const std::uint64_t count = U32(r + 24);
    // In 64 bits the product cannot wrap, and it is compared with the record's size before memory
    // is reserved, so a false count cannot ask for gigabytes. Three small points need 28 + 12 = 40
    // bytes.
    const std::uint64_t bytes = count * (small ? 4 : 8);
    if (28 + bytes > size)
        return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = r + 28 + i * (small ? 4 : 8);
        out.push_back(small ? map(I16(p), I16(p + 2)) : map(I32(p), I32(p + 4)));
    }
    return true;
}

bool cReplay::polyPoints(const std::uint8_t* r, std::size_t size, bool small, std::vector<std::vector<sWMFPoint>>& out) const
{
    // bounds (16), number of polygons, number of points, counts, points
    if (size < 32)
        return false;
    const std::uint64_t polygons = U32(r + 24);
    const std::uint64_t total = U32(r + 28);
    const std::uint64_t pointBytes = total * (small ? 4 : 8);
    // Checks the count table and all the points at once, so the loops below stay inside the record
    // as long as the counts do not exceed the total.
    if (32 + polygons * 4 + pointBytes > size)
        return false;
    out.clear();
    std::uint64_t used = 0;
    // Runs on from one polygon to the next, since the points of all of them lie in a single row.
    const std::uint8_t* p = r + 32 + polygons * 4;
    for (std::uint64_t i = 0; i < polygons; ++i) {
        const std::uint64_t n = U32(r + 32 + i * 4);
        // The polygons together may not use more points than the record declares. As used never
        // exceeds total, the subtraction cannot wrap.
        if (n > total - used)
            return false;
        std::vector<sWMFPoint> polygon;
        polygon.reserve(static_cast<std::size_t>(n));
        for (std::uint64_t k = 0; k < n; ++k, p += small ? 4 : 8)
            polygon.push_back(small ? map(I16(p), I16(p + 2)) : map(I32(p), I32(p + 4)));
        used += n;
        out.push_back(std::move(polygon));
    }
    return true;
}

// Turns cubic Bézier segments into chords, 16 for each group of three controls; one or two
// controls left over are ignored. Six controls give 1 + 2 * 16 = 33 points. Without a full group
// the result is the start point alone, so out is never empty and callers may take its last point.
void cReplay::flatten(const sWMFPoint& start, const std::vector<sWMFPoint>& controls, std::vector<sWMFPoint>& out)
{
    out.assign(1, start);
    sWMFPoint from = start;
    for (std::size_t i = 0; i + 2 < controls.size(); i += 3) {
        const sWMFPoint &c1 = controls[i], &c2 = controls[i + 1], &to = controls[i + 2];
        for (int step = 1; step <= 16; ++step) {
            const double t = step / 16.0, u = 1.0 - t;
            // The weights add up to 1, so points stay within the range of the controls: halfway
            // along they are 1/8, 3/8, 3/8 and 1/8. At step 16 only the end point counts, so
            // segments join exactly.
            const double x = u * u * u * from.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * to.x;
            const double y = u * u * u * from.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * to.y;
            out.push_back({static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y))});
        }
        from = to;
    }
}

// Draws the ellipse as a polygon of 64 points; the corners may come in either order. Corners (0,0)
// and (100,50) give centre (50,25) and radii 50 and 25, so the outline starts at (100,25).
void cReplay::ellipse(const sWMFPoint& a, const sWMFPoint& b)
{
    // Widened to double before adding, as the sum of two coordinates might not fit an int.
    const double cx = (double(a.x) + b.x) / 2, cy = (double(a.y) + b.y) / 2;
    const double rx = std::fabs(double(b.x) - a.x) / 2, ry = std::fabs(double(b.y) - a.y) / 2;
    std::vector<sWMFPoint> outline;
    const int steps = 64;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2 * M_PI * i / steps;
        outline.push_back({static_cast<std::int32_t>(std::lround(cx + rx * std::cos(angle))),
                           static_cast<std::int32_t>(std::lround(cy + ry * std::sin(angle)))});
    }
    m_canvas.polygon(outline);
}

// r points at the record's start, type and size included, so its own data begins at byte 8. Each
// case checks the size before it reads. False is kept for records too short for their content; an
// unknown handle or a bitmap that cannot be decoded is passed over with true, and the picture goes
// on.
bool cReplay::record(std::uint32_t type, const std::uint8_t* r, std::size_t size)
{
    const auto need = [&](std::size_t bytes) { return size >= bytes; };
    std::vector<sWMFPoint> pts;
    std::vector<std::vector<sWMFPoint>> polys;
    switch (type) {
    case EMR_POLYGON:
    case EMR_POLYGON16:
        if (!points(r, size, type == EMR_POLYGON16, pts))
            return false;
        m_canvas.polygon(pts);
        return true;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        if (!points(r, size, type == EMR_POLYLINE16, pts))
            return false;
        m_canvas.polyline(pts);
        return true;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        if (!points(r, size, type == EMR_POLYLINETO16, pts))
            return false;
        // The line starts at the current position. This also means pts is not empty below, so a
        // record without points leaves the position where it was.
        pts.insert(pts.begin(), m_state.position);
        m_canvas.polyline(pts);
        m_state.position = pts.back();
        m_canvas.moveTo(m_state.position.x, m_state.position.y);
        return true;
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16: {
        const bool small = type == EMR_POLYBEZIER16 || type == EMR_POLYBEZIERTO16;
        if (!points(r, size, small, pts))
            return false;
        const bool to = type == EMR_POLYBEZIERTO || type == EMR_POLYBEZIERTO16;
        // The plain form takes its first point as the start, so there must be one.
        if (!to && pts.empty())
            return true;
        // The "to" forms start at the current position and later move it to the curve's end; the
        // plain forms use their first point and leave the position alone. Four points in a plain
        // record are thus a start and one segment.
        const sWMFPoint start = to ? m_state.position : pts.front();
        if (!to)
            pts.erase(pts.begin());
        std::vector<sWMFPoint> line;
        flatten(start, pts, line);
        m_canvas.polyline(line);
        if (to) {
            m_state.position = line.back();
            m_canvas.moveTo(m_state.position.x, m_state.position.y);
        }
        return true;
    }
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
        if (!polyPoints(r, size, type == EMR_POLYPOLYGON16, polys))
            return false;
        // Passed on in one call, so that the fill rule can work across all the outlines together,
        // as holes need.
        m_canvas.polyPolygon(polys);
        return true;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
        if (!polyPoints(r, size, type == EMR_POLYPOLYLINE16, polys))
            return false;
        for (const auto& line : polys)
            m_canvas.polyline(line);
        return true;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX: {
        if (!need(16))
            return false;
        const double x = I32(r + 8), y = I32(r + 12);
        if (type == EMR_SETWINDOWEXTEX) {
            m_state.windowExtX = x;
            m_state.windowExtY = y;
        } else if (type == EMR_SETWINDOWORGEX) {
            m_state.windowOrgX = x;
            m_state.windowOrgY = y;
        } else if (type == EMR_SETVIEWPORTEXTEX) {
            m_state.viewportExtX = x;
            m_state.viewportExtY = y;
        } else {
            m_state.viewportOrgX = x;
            m_state.viewportOrgY = y;
        }
        // Pen width and font height follow the mapping and must be scaled again. Points already
        // mapped, such as the position and the clip, stay as they are.
        apply();
        return true;
    }
    case EMR_SETMAPMODE:
        if (!need(12))
            return false;
        // Stored as read; unitsX() and unitsY() treat a mode they do not know like mode 1.
        m_state.mapMode = static_cast<int>(U32(r + 8));
        apply();
        return true;
    case EMR_SETPOLYFILLMODE:
        if (!need(12))
            return false;
        m_state.winding = U32(r + 8) == 2;
        apply();
        return true;
    case EMR_SETROP2: {
        if (!need(12))
            return false;
        const std::uint32_t rop = U32(r + 8);
        // The file's codes start at 1 and the enumeration at 0, so code 13 becomes value 12. The
        // cast relies on ePenMode listing the operations in the order of these codes.
        m_state.penMode = rop >= 1 && rop <= 16 ? static_cast<iWMFCanvas::ePenMode>(rop - 1) : iWMFCanvas::ePenMode::Copy;
        apply();
        return true;
    }
    case EMR_MOVETOEX:
    case EMR_LINETO: {
        if (!need(16))
            return false;
        const sWMFPoint p = map(I32(r + 8), I32(r + 12));
        if (type == EMR_LINETO)
            m_canvas.lineTo(p.x, p.y);
        else
            m_canvas.moveTo(p.x, p.y);
        m_state.position = p;
        return true;
    }
    case EMR_INTERSECTCLIPRECT: {
        if (!need(24))
            return false;
        // The mapping can flip an axis, so the corners are sorted afterwards.
        const sWMFPoint a = map(I32(r + 8), I32(r + 12)), b = map(I32(r + 16), I32(r + 20));
        sWMFRect clip{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        if (m_state.clip) {
            clip.left = std::max(clip.left, m_state.clip->left);
            clip.top = std::max(clip.top, m_state.clip->top);
            // Keeps the right edge from falling left of the left one when the two areas do not
            // meet: a clip of 0 to 50 cut with 80 to 120 becomes 80 to 80, which is empty.
            clip.right = std::max(clip.left, std::min(clip.right, m_state.clip->right));
            clip.bottom = std::max(clip.top, std::min(clip.bottom, m_state.clip->bottom));
        }
        m_state.clip = clip;
        apply();
        return true;
    }
    case EMR_SAVEDC:
        if (m_saved.size() < kMaxSavedStates)
            m_saved.push_back(m_state);
        return true;
    case EMR_RESTOREDC: {
        if (!need(12))
            return false;
        // Held in 64 bits so that the lowest 32-bit value can be negated.
        const std::int64_t relative = I32(r + 8);
        // Counts back from the newest save, -1 being the last one. Zero, positive numbers and
        // depths beyond what was saved change nothing.
        if (relative < 0 && -relative <= static_cast<std::int64_t>(m_saved.size())) {
            // Drops the newer states, then takes the wanted one off the stack: with three saved
            // and -2, two remain, the second is restored and one is left.
            m_saved.resize(m_saved.size() - static_cast<std::size_t>(-relative - 1));
            m_state = m_saved.back();
            m_saved.pop_back();
            apply();
        }
        return true;
    }
    case EMR_CREATEPEN:
        if (!need(28))
            return false;
        // A handle used again replaces the older object. The width is the x part of a point; its y
        // part is not needed.
        m_objects[U32(r + 8)] = sObject{PenOf(U32(r + 12), I32(r + 16), U32(r + 24)), {}, {}};
        return true;
    case EMR_EXTCREATEPEN:
        if (!need(44))
            return false;
        m_objects[U32(r + 8)] = sObject{PenOf(U32(r + 28), U32(r + 32), U32(r + 40)), {}, {}};
        return true;
    case EMR_CREATEBRUSHINDIRECT:
        if (!need(24))
            return false;
        m_objects[U32(r + 8)] = sObject{{}, BrushOf(U32(r + 12), U32(r + 16), U32(r + 20)), {}};
        return true;
    case EMR_SELECTOBJECT: {
        if (!need(12))
            return false;
        const std::uint32_t handle = U32(r + 8);
        std::optional<sObject> object;
        // Handles with the top bit set name stock objects and are not looked up in the table,
        // whatever the file has created there.
        if (handle & 0x80000000u)
            object = StockObject(handle);
        else if (const auto it = m_objects.find(handle); it != m_objects.end())
            object = it->second;
        if (object && object->pen)
            m_state.pen = *object->pen;
        if (object && object->brush)
            m_state.brush = *object->brush;
        if (object && object->font)
            m_state.font = *object->font;
        apply();
        return true;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        if (!need(104))
            return false;
        sFont font;
        font.height = I32(r + 12);
        // Weights from 600 up count as bold, so 700 is bold and 400 is not.
        font.bold = I32(r + 28) >= 600;
        font.italic = r[32] != 0;
        font.underline = r[33] != 0;
        std::u16string face;
        // The name field holds 32 UTF-16 units and need not end with a zero, so the loop stops at
        // its end as well.
        for (std::size_t i = 0; i < 32; ++i) {
            const char16_t c = static_cast<char16_t>(r[40 + 2 * i] | (r[41 + 2 * i] << 8));
            if (c == 0)
                break;
            face += c;
        }
        font.face = face.empty() ? std::string("Arial") : platform::Utf16ToCp1252(face);
        m_objects[U32(r + 8)] = sObject{{}, {}, font};
        return true;
    }
    case EMR_SETTEXTCOLOR:
        if (!need(12))
            return false;
        m_state.textColour = U32(r + 8) & 0xFFFFFF;
        apply();
        return true;
    case EMR_SETTEXTALIGN:
        if (!need(12))
            return false;
        // No apply() here: the alignment is used only when text is placed, and the canvas has no
        // setting for it.
        m_state.textAlign = U32(r + 8);
        return true;
    case EMR_EXTTEXTOUTW: {
        if (!need(76))
            return false;
        const std::uint64_t count = U32(r + 44), offset = U32(r + 48);
        // The offset counts from the record's start. It is checked first, so the subtraction
        // cannot wrap.
        if (offset > size || count * 2 > size - offset)
            return false;
        std::u16string text;
        for (std::uint64_t i = 0; i < count; ++i)
            text += static_cast<char16_t>(r[offset + 2 * i] | (r[offset + 2 * i + 1] << 8));
        sWMFPoint at = map(I32(r + 36), I32(r + 40));
        const std::string bytes = platform::Utf16ToCp1252(text);
        // textOut() is given the upper left corner, so other alignments are worked out from the
        // measured text. Without a text painter there is nothing to measure with, and the text
        // starts at the reference point.
        if (iRasterTextPainter* painter = m_canvas.textPainter(); painter && !bytes.empty()) {
            // Horizontally 6 is centred, 2 right and 0 left; vertically 24 is the baseline, 8 the
            // bottom and 0 the top. Centred text 80 pixels wide at x 200 starts at 160.
            const std::uint32_t horizontal = m_state.textAlign & 6, vertical = m_state.textAlign & 24;
            if (horizontal == 6)
                at.x -= painter->width(m_canvas, bytes) / 2;
            else if (horizontal == 2)
                at.x -= painter->width(m_canvas, bytes);
            if (vertical == 24)
                at.y -= painter->ascent(m_canvas);
            else if (vertical == 8)
                at.y -= painter->height(m_canvas);
        }
        m_canvas.textOut(at.x, at.y, bytes);
        return true;
    }
    case EMR_STRETCHDIBITS: {
        if (!need(80))
            return false;
        const sWMFPoint a = map(I32(r + 24), I32(r + 28));
        // The far corner is added up in double, since position plus extent might not fit 32 bits,
        // and is then mapped like any other point. A negative extent leaves the corners in reverse
        // order, and they are passed on that way.
        const sWMFPoint b = map(double(I32(r + 24)) + I32(r + 72), double(I32(r + 28)) + I32(r + 76));
        if (const auto bitmap = RecordBitmap(r, size, U32(r + 48), U32(r + 52), U32(r + 56), U32(r + 60)))
            m_canvas.stretchDraw({a.x, a.y, b.x, b.y}, *bitmap);
        return true;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
        if (!need(type == EMR_BITBLT ? 100 : 108))
            return false;
        const std::int32_t cx = I32(r + 32), cy = I32(r + 36);
        const sWMFPoint a = map(I32(r + 24), I32(r + 28));
        const sWMFPoint b = map(double(I32(r + 24)) + cx, double(I32(r + 28)) + cy);
        // A header size of zero means the record brings no bitmap.
        if (U32(r + 88) == 0) { // no bitmap: the brush or a fixed colour by the raster operation
            // A flipped axis or a negative extent may swap the corners, so the fill gets the
            // smaller corner and positive sizes.
            m_canvas.patBlt(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), U32(r + 40));
            return true;
        }
        if (const auto bitmap = RecordBitmap(r, size, U32(r + 84), U32(r + 88), U32(r + 92), U32(r + 96)))
            m_canvas.stretchDraw({a.x, a.y, b.x, b.y}, *bitmap);
        return true;
    }
    case EMR_DELETEOBJECT:
        if (!need(12))
            return false;
        m_objects.erase(U32(r + 8));
        return true;
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT:
    case EMR_ELLIPSE: {
        if (!need(24))
            return false;
        const sWMFPoint a = map(I32(r + 8), I32(r + 12)), b = map(I32(r + 16), I32(r + 20));
        if (type == EMR_ELLIPSE)
            ellipse(a, b);
        else
            m_canvas.rectangle(a.x, a.y, b.x, b.y);
        return true;
    }
    // Types not handled are accepted without effect, so that one of them does not stop the rest of
    // the picture.
    default: return true;
    }
}

} // namespace

bool cEMFPlayer::IsEnhancedMetafile(const std::uint8_t* bytes, std::size_t count)
{
    // The length is tested before the fields are read, and a null pointer is simply not a
    // metafile.
    return bytes && count >= kHeaderBytes && U32(bytes) == EMR_HEADER && U32(bytes + 40) == kSignature;
}

bool cEMFPlayer::Open(const std::uint8_t* bytes, std::size_t count)
{
    // Cleared first and set again only at the very end, so that after a failed Open() a Play()
    // returns false instead of replaying an earlier picture.
    m_bytes = nullptr;
    m_count = 0;
    if (!IsEnhancedMetafile(bytes, count))
        return false;
    const std::uint32_t size = U32(bytes + 4);
    // The header may be longer than the fields read here. Its own size decides where Play() starts
    // reading records, so it has to lie within the bytes.
    if (size < kHeaderBytes || size > count || size % 4 != 0)
        return false;
    // The frame is in hundredths of a millimetre; the device size that follows is given in pixels
    // and in millimetres.
    m_frame = {I32(bytes + 24), I32(bytes + 28), I32(bytes + 32), I32(bytes + 36)};
    m_deviceCx = I32(bytes + 72);
    m_deviceCy = I32(bytes + 76);
    m_millimetresCx = I32(bytes + 80);
    m_millimetresCy = I32(bytes + 84);
    // These sizes become divisors in PixelWidth(), PixelHeight() and Play().
    if (m_deviceCx <= 0 || m_deviceCy <= 0 || m_millimetresCx <= 0 || m_millimetresCy <= 0)
        return false;
    // Taken in 64 bits, because the difference of two 32-bit edges may not fit in 32. An empty or
    // reversed frame is refused, as Play() divides by its size.
    if (std::int64_t(m_frame.right) - m_frame.left <= 0 || std::int64_t(m_frame.bottom) - m_frame.top <= 0)
        return false;
    m_bytes = bytes;
    m_count = count;
    return true;
}

// Call this only after a successful Open(), which makes sure that the divisor is not zero. A frame
// 21000 wide on a device of 1920 pixels over 480 mm gives 21000 * 1920 / 48000 = 840. The result
// is rounded down, so a tiny frame can give 0.
std::int64_t cEMFPlayer::PixelWidth() const
{
    return (std::int64_t(m_frame.right) - m_frame.left) * m_deviceCx / (std::int64_t(m_millimetresCx) * 100);
}

std::int64_t cEMFPlayer::PixelHeight() const
{
    return (std::int64_t(m_frame.bottom) - m_frame.top) * m_deviceCy / (std::int64_t(m_millimetresCy) * 100);
}

// Changes nothing in the player, so the same picture can be played again at another size; each run
// starts with a fresh cReplay.
bool cEMFPlayer::Play(cRasterCanvas& canvas, int width, int height) const
{
    if (!m_bytes || width <= 0 || height <= 0)
        return false;
    const double pxPerMmX = double(m_deviceCx) / m_millimetresCx, pxPerMmY = double(m_deviceCy) / m_millimetresCy;
    const double frameWidthPx = (double(m_frame.right) - m_frame.left) / 100.0 * pxPerMmX;
    const double frameHeightPx = (double(m_frame.bottom) - m_frame.top) / 100.0 * pxPerMmY;
    // The frame fills the bitmap, with a scale of its own for each axis: 840 device pixels onto a
    // width of 420 gives 0.5.
    cReplay replay(canvas, width / frameWidthPx, height / frameHeightPx, m_frame.left / 100.0 * pxPerMmX,
                   m_frame.top / 100.0 * pxPerMmY, pxPerMmX, pxPerMmY);
    std::size_t p = U32(m_bytes + 4);
    while (p < m_count) {
        // Type and size take eight bytes, so fewer left over cannot be a record.
        if (m_count - p < 8)
            return false;
        const std::uint32_t type = U32(m_bytes + p);
        const std::uint32_t size = U32(m_bytes + p + 4);
        // A size of at least 8 makes sure the loop moves on, and the last test keeps the record
        // inside the bytes, which record() relies on.
        if (size < 8 || size % 4 != 0 || size > m_count - p)
            return false;
        // The end record decides; bytes behind it are not looked at.
        if (type == EMR_EOF)
            return true;
        // A second header among the records counts as broken framing.
        if (type == EMR_HEADER || !replay.record(type, m_bytes + p, size))
            return false;
        p += size;
    }
    return false; // no end record
}

} // namespace vexopdf
