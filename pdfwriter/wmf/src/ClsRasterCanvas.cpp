/*
 * Draws lines, areas, rectangles, bitmaps and text calls into a buffer of three bytes a pixel, red
 * first, that starts out white. Pen, brush, fill mode, clip box and current position are shared
 * state that the drawing calls read when they run, so they must be set beforehand. Polygons and
 * wide lines go through the scanline fill, thin lines and bitmaps step pixel by pixel, and these
 * paths all end in put, which applies the clip box. Colours passed in have red in the low byte,
 * while pixel gives it back in the high byte. Text is handed to a separate painter.
 */
#include "pdfwriter/wmf/src/ClsRasterCanvas.h"

#include <algorithm>
#include <cmath>

namespace vexopdf {

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Decides whether a hatch has ink at a pixel. The pattern repeats every 8 pixels and is tied to
// the canvas origin, not to the shape, so neighbouring areas with the same hatch join without a
// seam. Styles without a pattern cover every pixel, so callers must rule out Clear themselves.
bool HatchCovers(iWMFCanvas::eBrushStyle style, int x, int y)
{
    using S = iWMFCanvas::eBrushStyle;
    switch (style) {
    case S::Horizontal: return y % 8 == 0;
    case S::Vertical: return x % 8 == 0;
    case S::FDiagonal: return (x - y) % 8 == 0;
    case S::BDiagonal: return (x + y) % 8 == 0;
    case S::Cross: return x % 8 == 0 || y % 8 == 0;
    case S::DiagCross: return (x - y) % 8 == 0 || (x + y) % 8 == 0;
    default: return true;
    }
}

// Cuts the segment to the box; false when nothing of it lies inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double left, double top, double right, double bottom)
{
    // t0 and t1 bound the visible part as fractions of the segment. For x from 0 to 10 and a box
    // from 2 to 6, the left side raises t0 to 0.2 and the right side lowers t1 to 0.6, leaving 2
    // to 6.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so there is no crossing to divide for; it is
        // either wholly outside or not limited by this side.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The new start is held back because the new end is still computed from the old x0 and y0.
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    return true;
}

} // namespace

// Sizes below 1 become 1, so the buffer is never empty. The factors are widened before multiplying
// so that the product is not formed in int.
cRasterCanvas::cRasterCanvas(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 3, 0xFF)
{
    resetClip();
}

void cRasterCanvas::resetClip()
{
    m_clipLeft = 0;
    m_clipTop = 0;
    m_clipRight = m_width;
    m_clipBottom = m_height;
}

// Reads regardless of the clip box. A point outside the canvas gives 0, which cannot be told from
// a black pixel.
std::uint32_t cRasterCanvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t(m_pixels[i]) << 16) | (std::uint32_t(m_pixels[i + 1]) << 8) | m_pixels[i + 2];
}

// The clip test is also the only guard of the buffer index, so a clip box that isn't empty must
// lie within the canvas; resetClip and intersectClipRect keep it so.
void cRasterCanvas::put(int x, int y, std::uint32_t colour)
{
    if (x < m_clipLeft || y < m_clipTop || x >= m_clipRight || y >= m_clipBottom)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
    m_pixels[i] = static_cast<std::uint8_t>(colour & 0xFF);
    m_pixels[i + 1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
    m_pixels[i + 2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
}

// Mixes the colour into the pixel by coverage, from 0 for untouched to 255 for fully replaced.
// Adding 127 rounds to nearest: black at coverage 128 over white gives (255 * 127 + 127) / 255 =
// 127.
void cRasterCanvas::blend(int x, int y, std::uint8_t coverage, std::uint32_t colour)
{
    if (coverage == 0 || x < m_clipLeft || y < m_clipTop || x >= m_clipRight || y >= m_clipBottom)
        return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
    for (int c = 0; c < 3; ++c) {
        const int target = int((colour >> (8 * c)) & 0xFF);
        m_pixels[i + c] = static_cast<std::uint8_t>((m_pixels[i + c] * (255 - coverage) + target * coverage + 127) / 255);
    }
}

void cRasterCanvas::textOut(int x, int y, const std::string& text)
{
    if (m_textPainter && !text.empty())
        m_textPainter->draw(*this, x, y, text);
}

// The text itself has no influence on the result. Without a painter the size of the font height
// counts, whichever sign it carries.
int cRasterCanvas::textHeight(const std::string&)
{
    if (m_textPainter)
        return m_textPainter->height(*this);
    return m_fontHeight < 0 ? -m_fontHeight : m_fontHeight;
}

bool cRasterCanvas::penDraws() const
{
    return m_penStyle != ePenStyle::Clear && m_penMode != ePenMode::Nop;
}

// Black and White modes override the pen; any other mode yields the pen's own colour. Nop is
// filtered out earlier by penDraws.
std::uint32_t cRasterCanvas::penColour() const
{
    if (m_penMode == ePenMode::Black)
        return kBlack;
    if (m_penMode == ePenMode::White)
        return kWhite;
    return m_penColour;
}

// Fills row by row: it collects where the edges of all polygons cross the row's centre line, sorts
// them and paints the spans between that count as inside. Taking all polygons together lets an
// inner one cut a hole.
void cRasterCanvas::fillArea(const std::vector<std::vector<sEdgePoint>>& polygons, bool winding, std::uint32_t colour,
                             eBrushStyle style)
{
    double minY = 1e300, maxY = -1e300;
    for (const auto& polygon : polygons) {
        for (const sEdgePoint& p : polygon) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // No polygon held a point, so the bounds were never set.
    if (minY > maxY)
        return;
    const int firstRow = static_cast<int>(std::max<double>(m_clipTop, std::floor(minY)));
    const int lastRow = static_cast<int>(std::min<double>(m_clipBottom, std::ceil(maxY)));
    struct sCrossing {
        double x;
        int direction;
    };
    std::vector<sCrossing> crossings;
    for (int y = firstRow; y < lastRow; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (const auto& polygon : polygons) {
            const std::size_t n = polygon.size();
            for (std::size_t i = 0; i < n; ++i) {
                const sEdgePoint& a = polygon[i];
                const sEdgePoint& b = polygon[(i + 1) % n];
                if (a.y == b.y)
                    continue;
                const bool down = a.y < b.y;
                const double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
                // The upper end counts and the lower one doesn't, so a corner shared by two edges
                // running on downwards is crossed once, not twice, and the inside count stays
                // right.
                if (yc < y0 || yc >= y1)
                    continue;
                crossings.push_back({a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y), down ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end(), [](const sCrossing& l, const sCrossing& r) { return l.x < r.x; });
        int inside = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Winding adds the edge directions and fills where the sum isn't zero; otherwise
            // crossings are just counted and odd spans are filled.
            inside += winding ? crossings[i].direction : 1;
            const bool filled = winding ? inside != 0 : (inside % 2) != 0;
            if (!filled)
                continue;
            // A pixel belongs to the span when its centre does. Crossings at 1.0 and 4.0 give
            // pixels 1, 2 and 3, and a span starting at 4.0 takes over at pixel 4 without overlap.
            const double from = std::max<double>(m_clipLeft, std::ceil(crossings[i].x - 0.5));
            const double to = std::min<double>(m_clipRight, std::ceil(crossings[i + 1].x - 0.5));
            for (int x = static_cast<int>(from); x < static_cast<int>(to); ++x) {
                if (HatchCovers(style, x, y))
                    put(x, y, colour);
            }
        }
    }
}

void cRasterCanvas::strokeSegment(sWMFPoint from, sWMFPoint to)
{
    if (!penDraws())
        return;
    const std::uint32_t colour = penColour();
    const double width = std::max(m_penWidth, 1);
    // Half a pixel is added so that the line runs through pixel centres.
    double x0 = from.x + 0.5, y0 = from.y + 0.5, x1 = to.x + 0.5, y1 = to.y + 0.5;
    // Clipping first keeps the step count small for far-off coordinates. The margin of one pen
    // width puts the cut ends of a wide line outside the clip box, where they don't show.
    if (!ClipSegment(x0, y0, x1, y1, m_clipLeft - width, m_clipTop - width, m_clipRight + width, m_clipBottom + width))
        return;
    if (width <= 1.0) {
        const double steps = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        // One step per pixel along the longer axis leaves no gaps, and both ends are drawn. From
        // 0,0 to 4,2 the rows are 0, 1, 1, 2, 2. A segment without length still sets one pixel.
        const int n = static_cast<int>(std::ceil(steps));
        for (int i = 0; i <= n; ++i) {
            const double t = n ? double(i) / n : 0.0;
            put(static_cast<int>(std::floor(x0 + t * (x1 - x0))), static_cast<int>(std::floor(y0 + t * (y1 - y0))), colour);
        }
        return;
    }
    // A wide line is the band around it, with square ends half the width long.
    const double length = std::hypot(x1 - x0, y1 - y0);
    // A segment without length has no direction, so it is taken as horizontal and becomes a square
    // as wide as the pen.
    const double ux = length > 0 ? (x1 - x0) / length : 1.0, uy = length > 0 ? (y1 - y0) / length : 0.0;
    const double h = width / 2.0;
    const double ax = x0 - ux * h, ay = y0 - uy * h, bx = x1 + ux * h, by = y1 + uy * h;
    const std::vector<sEdgePoint> band{
        {ax - uy * h, ay + ux * h}, {bx - uy * h, by + ux * h}, {bx + uy * h, by - ux * h}, {ax + uy * h, ay - ux * h}};
    fillArea({band}, true, colour, eBrushStyle::Solid);
}

void cRasterCanvas::moveTo(int x, int y)
{
    m_position = {x, y};
}

void cRasterCanvas::lineTo(int x, int y)
{
    strokeSegment(m_position, {x, y});
    m_position = {x, y};
}

void cRasterCanvas::polyline(const std::vector<sWMFPoint>& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        strokeSegment(points[i - 1], points[i]);
}

void cRasterCanvas::polyPolygon(const std::vector<std::vector<sWMFPoint>>& polygons)
{
    // The fill comes before the outline, which would otherwise be partly painted over.
    if (m_brushStyle != eBrushStyle::Clear) {
        std::vector<std::vector<sEdgePoint>> areas;
        for (const auto& polygon : polygons) {
            std::vector<sEdgePoint> area;
            for (const sWMFPoint& p : polygon)
                area.push_back({double(p.x), double(p.y)});
            areas.push_back(std::move(area));
        }
        fillArea(areas, m_fillMode == ePolyFillMode::Winding, m_brushColour, m_brushStyle);
    }
    for (const auto& polygon : polygons) {
        if (polygon.size() < 2)
            continue;
        polyline(polygon);
        // Closes the outline, since polyline stops at the last point; fillArea closes its polygons
        // by itself.
        strokeSegment(polygon.back(), polygon.front());
    }
}

void cRasterCanvas::polygon(const std::vector<sWMFPoint>& points)
{
    polyPolygon({points});
}

void cRasterCanvas::rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (m_brushStyle != eBrushStyle::Clear) {
        // Right and bottom are exclusive. Cutting to the clip box before the loops bounds the work
        // for huge rectangles.
        const int x0 = std::max(left, m_clipLeft), x1 = std::min(right, m_clipRight);
        const int y0 = std::max(top, m_clipTop), y1 = std::min(bottom, m_clipBottom);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (HatchCovers(m_brushStyle, x, y))
                    put(x, y, m_brushColour);
            }
        }
    }
    if (right - left < 1 || bottom - top < 1)
        return;
    // The outline lies inside the rectangle, as a pen of the inside-frame kind draws it.
    const int inset = std::max(m_penWidth, 1) / 2;
    // With a pen 3 wide on a rectangle from 0 to 10, the inset is 1 and the lines run at 1 and 8,
    // so their bands cover 0 to 2 and 7 to 9.
    const sWMFPoint a{left + inset, top + inset}, b{right - 1 - inset, top + inset}, c{right - 1 - inset, bottom - 1 - inset},
        d{left + inset, bottom - 1 - inset};
    strokeSegment(a, b);
    strokeSegment(b, c);
    strokeSegment(c, d);
    strokeSegment(d, a);
}

void cRasterCanvas::stretchDraw(const sWMFRect& target, const sWMFBitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return;
    // A bitmap with fewer pixels than its size calls for is drawn as a white area, which keeps the
    // lookup below within the vector.
    const bool blank = bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    // Swapped edges are put in order, so the picture is not mirrored. The 64-bit type keeps the
    // differences and products below from overflowing int.
    const std::int64_t left = std::min(target.left, target.right), right = std::max(target.left, target.right);
    const std::int64_t top = std::min(target.top, target.bottom), bottom = std::max(target.top, target.bottom);
    if (right == left || bottom == top)
        return;
    const int x0 = static_cast<int>(std::max<std::int64_t>(left, m_clipLeft));
    const int x1 = static_cast<int>(std::min<std::int64_t>(right, m_clipRight));
    const int y0 = static_cast<int>(std::max<std::int64_t>(top, m_clipTop));
    const int y1 = static_cast<int>(std::min<std::int64_t>(bottom, m_clipBottom));
    for (int y = y0; y < y1; ++y) {
        // Picks the source row by proportion from the unclipped top, so clipping hides parts
        // without shifting the picture. Two rows over a height of 6 are used for three target rows
        // each.
        const std::int64_t sy = (y - top) * bitmap.height / (bottom - top);
        for (int x = x0; x < x1; ++x) {
            const std::int64_t sx = (x - left) * bitmap.width / (right - left);
            const std::uint32_t argb = blank ? 0xFFFFFFFF : bitmap.pixels[static_cast<std::size_t>(sy * bitmap.width + sx)];
            // 0xRRGGBB to the COLORREF order of put.
            put(x, y, ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
        }
    }
}

// Can only narrow the clip box; resetClip widens it again. Without overlap the box collapses to
// nothing: 0 to 50 cut with 60 to 80 becomes 60 to 60, and put then rejects every pixel.
int cRasterCanvas::intersectClipRect(int left, int top, int right, int bottom)
{
    m_clipLeft = std::max(m_clipLeft, std::min(left, right));
    m_clipTop = std::max(m_clipTop, std::min(top, bottom));
    m_clipRight = std::min(m_clipRight, std::max(left, right));
    m_clipBottom = std::min(m_clipBottom, std::max(top, bottom));
    if (m_clipRight < m_clipLeft)
        m_clipRight = m_clipLeft;
    if (m_clipBottom < m_clipTop)
        m_clipBottom = m_clipTop;
    return m_clipRight > m_clipLeft && m_clipBottom > m_clipTop ? 2 : 1; // simple region, or empty
}

bool cRasterCanvas::patBlt(int left, int top, int width, int height, std::uint32_t rasterOperation)
{
    std::uint32_t colour;
    switch (rasterOperation) {
    case 0x00F00021: colour = m_brushColour; break; // PATCOPY
    case 0x00000042: colour = kBlack; break;        // BLACKNESS
    case 0x00FF0062: colour = kWhite; break;        // WHITENESS
    // Other operations draw nothing but still count as done.
    default: return true;
    }
    const eBrushStyle style = m_brushStyle;
    const std::uint32_t brush = m_brushColour;
    // Brush and pen are borrowed for the call to rectangle, which reads them from the members, and
    // put back afterwards. PATCOPY keeps the brush's hatch; the other two fill solidly. The Clear
    // pen suppresses the outline.
    m_brushColour = colour;
    m_brushStyle = rasterOperation == 0x00F00021 ? style : eBrushStyle::Solid;
    const int penWidth = m_penWidth;
    const ePenStyle penStyle = m_penStyle;
    m_penStyle = ePenStyle::Clear;
    // The sums are formed in 64 bits and clamped, since left plus width may exceed int. A negative
    // width or height is sorted out by rectangle.
    const std::int64_t right = std::int64_t(left) + width, bottom = std::int64_t(top) + height;
    rectangle(left, top, static_cast<int>(std::clamp<std::int64_t>(right, INT32_MIN, INT32_MAX)),
              static_cast<int>(std::clamp<std::int64_t>(bottom, INT32_MIN, INT32_MAX)));
    m_penStyle = penStyle;
    m_penWidth = penWidth;
    m_brushColour = brush;
    m_brushStyle = style;
    return true;
}

} // namespace vexopdf
