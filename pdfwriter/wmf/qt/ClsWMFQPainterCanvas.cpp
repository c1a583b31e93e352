/*
 * Turns the calls of a metafile replay into QPainter drawing. Pen, brush, font, fill rule and pen
 * mode are only recorded by their setters; a shape call first passes its box to charge() and, if
 * that allows it, hands the recorded state to the painter through applyShapeState(). Clipping and
 * the smoothing hint go straight to the painter instead and stay in force there. The work counted
 * by charge() adds up over the canvas's whole life and is not reset, so one canvas serves one
 * replay.
 */
#include "pdfwriter/wmf/qt/ClsWMFQPainterCanvas.h"

#include "platform/cp1252/Cp1252.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace vexopdf {

namespace {

QString Text(const std::string& bytes)
{
    const std::u16string utf16 = platform::Cp1252ToUtf16(bytes);
    return QString::fromStdU16String(utf16);
}

// The binary raster operations as the raster paint engine knows them.
QPainter::CompositionMode Composition(iWMFCanvas::ePenMode mode)
{
    using M = iWMFCanvas::ePenMode;
    // The pen takes the part of the source and the picture already drawn that of the destination.
    // Copy maps to plain SourceOver, which needs no raster operation support from the paint
    // engine.
    switch (mode) {
    case M::Black: return QPainter::RasterOp_ClearDestination;
    case M::NotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case M::MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case M::NotCopy: return QPainter::RasterOp_NotSource;
    case M::MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case M::Not: return QPainter::RasterOp_NotDestination;
    case M::Xor: return QPainter::RasterOp_SourceXorDestination;
    case M::NotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case M::Mask: return QPainter::RasterOp_SourceAndDestination;
    case M::NotXor: return QPainter::RasterOp_NotSourceXorDestination;
    case M::Nop: return QPainter::CompositionMode_Destination;
    case M::MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case M::Copy: return QPainter::CompositionMode_SourceOver;
    case M::MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case M::Merge: return QPainter::RasterOp_SourceOrDestination;
    case M::White: return QPainter::RasterOp_SetDestination;
    }
    // Reached only by a value outside the enumeration, which then draws like Copy.
    return QPainter::CompositionMode_SourceOver;
}

// Whole 32-bit raster operation codes; patBlt() compares all the bits, not just the operation's
// index byte in the middle.
constexpr std::uint32_t kPatCopy = 0x00F00021;
constexpr std::uint32_t kPatInvert = 0x005A0049;
constexpr std::uint32_t kDstInvert = 0x00550009;
constexpr std::uint32_t kBlackness = 0x00000042;
constexpr std::uint32_t kWhiteness = 0x00FF0062;

} // namespace

// Starts with a black pen one unit wide, a white solid brush and the painter's own font. The
// painter is held by reference and nothing is set on it until the first call that needs it.
cWMFQPainterCanvas::cWMFQPainterCanvas(QPainter& painter)
    : m_painter(painter), m_pen(Qt::black), m_brush(Qt::white, Qt::SolidPattern), m_font(painter.font()),
      m_compositionMode(QPainter::CompositionMode_SourceOver)
{
    m_pen.setWidth(1);
}

QColor cWMFQPainterCanvas::Colour(std::uint32_t colour)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void cWMFQPainterCanvas::setPenColour(std::uint32_t colour)
{
    m_pen.setColor(Colour(colour));
}

void cWMFQPainterCanvas::setPenStyle(ePenStyle style)
{
    // InsideFrame has no Qt pen style of its own and is drawn solid. A value outside the
    // enumeration leaves the earlier style in place.
    switch (style) {
    case ePenStyle::Solid:
    case ePenStyle::InsideFrame: m_pen.setStyle(Qt::SolidLine); break;
    case ePenStyle::Dash: m_pen.setStyle(Qt::DashLine); break;
    case ePenStyle::Dot: m_pen.setStyle(Qt::DotLine); break;
    case ePenStyle::DashDot: m_pen.setStyle(Qt::DashDotLine); break;
    case ePenStyle::DashDotDot: m_pen.setStyle(Qt::DashDotDotLine); break;
    case ePenStyle::Clear: m_pen.setStyle(Qt::NoPen); break;
    }
}

void cWMFQPainterCanvas::setPenWidth(int width)
{
    // Width 0 makes Qt's cosmetic pen, which stays one device pixel wide whatever the painter's
    // transform.
    m_pen.setWidth(width);
}

void cWMFQPainterCanvas::setPenMode(ePenMode mode)
{
    // Only recorded here, so that text and bitmaps, which ignore the pen mode, are not affected by
    // it.
    m_compositionMode = Composition(mode);
}

void cWMFQPainterCanvas::setBrushColour(std::uint32_t colour)
{
    m_brush.setColor(Colour(colour));
}

void cWMFQPainterCanvas::setBrushStyle(eBrushStyle style)
{
    switch (style) {
    case eBrushStyle::Solid: m_brush.setStyle(Qt::SolidPattern); break;
    case eBrushStyle::Clear: m_brush.setStyle(Qt::NoBrush); break;
    case eBrushStyle::Horizontal: m_brush.setStyle(Qt::HorPattern); break;
    case eBrushStyle::Vertical: m_brush.setStyle(Qt::VerPattern); break;
    case eBrushStyle::FDiagonal: m_brush.setStyle(Qt::FDiagPattern); break;
    case eBrushStyle::BDiagonal: m_brush.setStyle(Qt::BDiagPattern); break;
    case eBrushStyle::Cross: m_brush.setStyle(Qt::CrossPattern); break;
    case eBrushStyle::DiagCross: m_brush.setStyle(Qt::DiagCrossPattern); break;
    }
}

void cWMFQPainterCanvas::setFontColour(std::uint32_t colour)
{
    m_fontColour = Colour(colour);
}

void cWMFQPainterCanvas::setFontHeight(int height)
{
    // A cell height includes the internal leading; the pixel size is near enough for both.
    const int pixels = height < 0 ? -height : height;
    // Height 0 keeps the size set before, because Qt accepts only pixel sizes above zero. Heights
    // of -12 and 12 both give 12 pixels.
    if (pixels > 0)
        m_font.setPixelSize(pixels);
}

void cWMFQPainterCanvas::setFontStyle(const sFontStyle& style)
{
    m_font.setBold(style.bold);
    m_font.setItalic(style.italic);
    m_font.setUnderline(style.underline);
    m_font.setStrikeOut(style.strikeOut);
}

// Qt draws Unicode text; the character set needs no translation.
void cWMFQPainterCanvas::setFontCharset(std::uint8_t) {}

void cWMFQPainterCanvas::setFontName(const std::string& name)
{
    m_font.setFamily(Text(name));
}

// Hands over pen, brush and mode together just before a shape is drawn. It has to run for each
// shape, since textOut() and stretchDraw() leave their own pen or composition mode on the painter.
void cWMFQPainterCanvas::applyShapeState()
{
    m_painter.setPen(m_pen);
    m_painter.setBrush(m_brush);
    // The mode is held as an int because the header only forward-declares QPainter.
    m_painter.setCompositionMode(static_cast<QPainter::CompositionMode>(m_compositionMode));
}

bool cWMFQPainterCanvas::charge(const QRect& box, std::int64_t items, std::int64_t perItem)
{
    // Once the limit is passed the counter stops growing, so it cannot overflow however many calls
    // follow.
    if (exhausted())
        return false;
    // The pixels the call can touch: its box on the device, within the device and the clipping.
    QRectF area = m_painter.combinedTransform().mapRect(QRectF(box.normalized()).adjusted(-1, -1, 1, 1));
    if (const QPaintDevice* device = m_painter.device())
        area &= QRectF(0, 0, device->width(), device->height());
    // The clip bounds come in logical units and are mapped to the device before they are
    // intersected with the box.
    if (m_painter.hasClipping())
        area &= m_painter.combinedTransform().mapRect(m_painter.clipBoundingRect());
    const double pixels = area.isEmpty() ? 0.0 : area.width() * area.height();
    // The fixed 16 makes calls that touch no pixel count too, and the cap keeps the conversion
    // from double in range. With no transform and the box wholly inside the device, a line from
    // (10,10) to (109,59) costs 16 + 2 * 256 + 102 * 52 = 5832.
    m_work += 16 + items * perItem + static_cast<std::int64_t>(std::min(pixels, double(kMaxWork)));
    // The call that crosses the limit is itself refused, not just the ones after it.
    return !exhausted();
}

void cWMFQPainterCanvas::moveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

void cWMFQPainterCanvas::lineTo(int x, int y)
{
    const QPoint to(x, y);
    if (charge(QRect(m_position, to), 2, kWorkPerPoint)) {
        applyShapeState();
        m_painter.drawLine(m_position, to);
    }
    m_position = to;
}

void cWMFQPainterCanvas::polygon(const std::vector<sWMFPoint>& points)
{
    // The points are converted before the charge because their bounding box is part of the price.
    // drawPolygon() closes the outline itself, so the first point need not be repeated.
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const sWMFPoint& p : points)
        polygon << QPoint(p.x, p.y);
    if (!charge(polygon.boundingRect(), static_cast<std::int64_t>(points.size()), kWorkPerPoint))
        return;
    applyShapeState();
    m_painter.drawPolygon(polygon, m_fillRule);
}

void cWMFQPainterCanvas::rectangle(int left, int top, int right, int bottom)
{
    // A QRect made of two corner points includes both, so the exclusive right and bottom edges
    // step back by one: 10 to 90 gives a width of 80.
    const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (!charge(rect, 4, kWorkPerPoint))
        return;
    applyShapeState();
    m_painter.drawRect(rect);
}

void cWMFQPainterCanvas::textOut(int x, int y, const std::string& text)
{
    // Measured against the painter's device, so that the height and ascent are those of the device
    // drawn on.
    const QFontMetrics metrics(m_font, m_painter.device());
    // The text's box at most: every glyph as wide as the font is high.
    const std::int64_t width = std::min<std::int64_t>(std::int64_t(metrics.height()) * std::int64_t(text.size()), 1 << 30);
    const QRect box(QPoint(x, y), QSize(static_cast<int>(width), metrics.height()));
    if (!charge(box, static_cast<std::int64_t>(text.size()), kWorkPerGlyph))
        return;
    // The raster operation is the pen's: text is drawn as it is, whatever the pen mode.
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColour);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The caller's y is the top of the text but drawText() wants the baseline: with y 100 and an
    // ascent of 15 the baseline is at 115.
    m_painter.drawText(QPoint(x, y + metrics.ascent()), Text(text));
}

// The height is the font's alone; the text passed in makes no difference.
int cWMFQPainterCanvas::textHeight(const std::string&)
{
    return QFontMetrics(m_font, m_painter.device()).height();
}

void cWMFQPainterCanvas::stretchDraw(const sWMFRect& target, const sWMFBitmap& bitmap)
{
    const QRect rect(QPoint(target.left, target.top), QPoint(target.right - 1, target.bottom - 1));
    // The source is charged one unit per 64 pixels on top of the target area, so a big bitmap
    // shrunk to a few pixels still costs something: 640 by 640 adds 6400.
    if (!charge(rect, static_cast<std::int64_t>(bitmap.pixels.size() / 64), 1))
        return;
    // A bitmap is copied onto the device; the pen's raster operation plays no part.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const auto expected = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    // QImage reads width * height pixels straight from the buffer, so the count must match exactly
    // before it is wrapped. A bitmap that fails the test leaves a white box in its place.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != expected) {
        m_painter.fillRect(rect.normalized(), Qt::white);
        return;
    }
    // The image borrows the bitmap's pixels without copying them, so it must not outlive this
    // call.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height, bitmap.width * 4,
                       QImage::Format_RGB32);
    m_painter.drawImage(rect, image);
}

void cWMFQPainterCanvas::setPolyFillMode(ePolyFillMode mode)
{
    m_fillRule = mode == ePolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

void cWMFQPainterCanvas::setStretchBltMode(int mode)
{
    constexpr int kHalftone = 4;
    // Acts on the painter at once and holds for the bitmaps drawn after it; modes other than
    // halftone turn smoothing off.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, mode == kHalftone);
}

int cWMFQPainterCanvas::intersectClipRect(int left, int top, int right, int bottom)
{
    const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // The first clip replaces, as there is no active clip to intersect with; later ones can only
    // narrow it.
    m_painter.setClipRect(rect.normalized(), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // NULLREGION or SIMPLEREGION: never the failure value 0.
    return m_painter.clipBoundingRect().isEmpty() ? 1 : 2;
}

bool cWMFQPainterCanvas::patBlt(int left, int top, int width, int height, std::uint32_t rasterOperation)
{
    const QRect rect = QRect(left, top, width, height).normalized();
    // Past the replay's work the call is done without drawing: it is no failure of the device.
    if (!charge(rect, 0, 0))
        return true;
    // Put back at the end, so a fill does not change the composition mode for whatever is drawn
    // next.
    const auto saved = m_painter.compositionMode();
    // The record's raster operation alone decides; the mode a pen left behind must not apply.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    bool done = true;
    switch (rasterOperation) {
    case kPatCopy:
        // A clear brush paints nothing, yet the call still counts as done.
        if (m_brush.style() != Qt::NoBrush)
            m_painter.fillRect(rect, m_brush);
        break;
    case kBlackness: m_painter.fillRect(rect, Qt::black); break;
    case kWhiteness: m_painter.fillRect(rect, Qt::white); break;
    case kDstInvert:
        // This operation inverts what is there and ignores the source, so the white is only
        // something to fill with.
        m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        m_painter.fillRect(rect, Qt::white);
        break;
    case kPatInvert:
        // Exclusive-or with the brush: white over red 0xFF0000 gives 0x00FFFF, and the same fill
        // again restores the red.
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.fillRect(rect, m_brush);
        break;
    default:
        // The one path that returns false. The text, with the code in decimal, stays available
        // through lastErrorText().
        m_lastError = "raster operation " + std::to_string(rasterOperation) + " not supported";
        done = false;
        break;
    }
    m_painter.setCompositionMode(saved);
    return done;
}

// Printer escapes mean nothing to a painter: "not implemented", which is not a failure.
int cWMFQPainterCanvas::escape(int, const std::vector<std::uint8_t>&)
{
    return 0;
}

int cWMFQPainterCanvas::logPixelsY() const
{
    const QPaintDevice* device = m_painter.device();
    // Without a device the usual 96 dots per inch of a Windows screen stand in.
    return device ? device->logicalDpiY() : 96;
}

} // namespace vexopdf
