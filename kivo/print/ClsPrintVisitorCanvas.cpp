/*
 * Draws print attributes on a QPainter by mapping each element's rectangle to the device with
 * DeviceRect and issuing painter calls there. Text blocks are split into lines that go through
 * visitText, which fits them in element units; only DrawLine then converts to device pixels and
 * selects the scaled font. Line feeds draw nothing but move the y offset that later rectangles are
 * mapped with, so elements must be visited in print order. Methods that change the painter's font,
 * pen, brush, clip or transform save and restore its state around the work.
 */
#include "kivo/print/ClsPrintVisitorCanvas.h"

#include "kivo/print/ClsPrintMetafile.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QRect DeviceQRect(const sPrintRect& r)
{
    // QRect built from two points includes both corners, so 1 is taken off to keep right and
    // bottom exclusive: left 10 and right 20 cover pixels 10 to 19, a width of 10.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).normalized();
}

} // namespace

cPrintVisitorCanvas::cPrintVisitorCanvas(QPainter& canvas, double xScale, double yScale)
    : cPrintVisitor(xScale, yScale), m_canvas(canvas)
{
}

bool cPrintVisitorCanvas::isSupported(int kind)
{
    return kind != 6 && kind != 8;
}

void cPrintVisitorCanvas::mapValue(int) {}

QColor cPrintVisitorCanvas::Color(tPrintColor value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
    // dropped.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

QFont cPrintVisitorCanvas::MakeFont(const cPrintFont& font, int cellHeight)
{
    QFont f(font.name);
    f.setBold(font.IsBold());
    f.setItalic(font.IsItalic());
    f.setUnderline(font.IsUnderline());
    f.setStrikeOut(font.IsStrikeOut());
    f.setStyleStrategy(QFont::PreferOutline);
    // A cell height (ascent + descent) as the window library's positive font height; Qt sizes
    // fonts by their em, so the face's own ratio of the two converts it.
    QFont probe = f;
    probe.setPixelSize(1000);
    // The large probe size keeps rounding out of the ratio. If the face is 1200 high at 1000
    // pixels, a cell height of 60 gives a pixel size of 50. The sign of the height is ignored, and
    // the result is at least 1 because Qt rejects a pixel size of 0.
    const double cell = QFontMetricsF(probe).height();
    const double em = cell > 0 ? std::abs(cellHeight) * 1000.0 / cell : std::abs(cellHeight);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    return f;
}

Qt::PenStyle cPrintVisitorCanvas::PenStyle(std::uint8_t lineStyle)
{
    switch (lineStyle) {
    case cPrintAttributLine::Dash: return Qt::DashLine;
    case cPrintAttributLine::Dot: return Qt::DotLine;
    case cPrintAttributLine::DashDot: return Qt::DashDotLine;
    case cPrintAttributLine::DashDotDot: return Qt::DashDotDotLine;
    case cPrintAttributLine::Invisible: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

cPrintTextMeasure::sDeviceFont& cPrintVisitorCanvas::SelectFont(const cPrintFont& font)
{
    // Text height follows the horizontal scale, truncated to whole pixels. The font stays set on
    // the canvas, so callers save the painter first.
    cPrintTextMeasure::sDeviceFont& selected = m_measure.OnDevice(font, static_cast<int>(font.height * getXScale()),
                                                                  m_canvas.device());
    m_canvas.setFont(selected.font);
    return selected;
}

void cPrintVisitorCanvas::visitText(cPrintAttributText& element)
{
    if (element.getID() == kUnsetFieldID)
        return;
    const sPrintRect own = element.getRect();
    const sFittedText fitted = FitText(*element.getFont(), element.getText(), own, m_measure.Measure());
    // The background fills the whole box once, before any line is drawn, so it cannot cover text.
    if (const tPrintColor* background = element.getBackgroundColor())
        m_canvas.fillRect(DeviceQRect(DeviceRect(own)), Color(*background));
    ForEachLine(fitted, own,
                [&](const sPrintRect& line, const QString& text) { DrawLine(line, text, element.getAlignment(), fitted.font); });
}

void cPrintVisitorCanvas::DrawLine(const sPrintRect& own, const QString& text, std::uint8_t alignment, const cPrintFont& font)
{
    const sPrintRect r = DeviceRect(own);
    m_canvas.save();
    cPrintTextMeasure::sDeviceFont& selected = SelectFont(font);
    // The width is in device pixels, like r. With r.left 100, r.right 500 and a width of 120, x is
    // 100 for left, 380 for right and 240 for centred text.
    const int width = selected.Width(text);
    int x;
    switch (alignment) {
    case cPrintAttributText::Left: x = r.left; break;
    case cPrintAttributText::Right: x = r.right - width; break;
    case cPrintAttributText::Centered: x = static_cast<int>(r.left + 0.5 * (r.right - r.left) - 0.5 * width); break;
    // The early return must undo the save above, or the painter's state stack would stay one level
    // too deep.
    default: m_canvas.restore(); return;
    }
    // Intersecting keeps a clip the caller has already set; the restore below removes only this
    // one.
    m_canvas.setClipRect(DeviceQRect(r), Qt::IntersectClip);
    m_canvas.setPen(Color(font.color));
    // drawText takes the baseline, so adding the ascent puts the top of the character cell at the
    // top of the box.
    m_canvas.drawText(QPoint(x, r.top + selected.metrics.ascent()), text);
    m_canvas.restore();
}

cPrintVisitor::TextWidth cPrintVisitorCanvas::WidthIn(const cPrintFont& font)
{
    return cPrintTextMeasure().WidthIn(font);
}

void cPrintVisitorCanvas::visitTextBlock(cPrintAttributTextBlock& element)
{
    SplitTextBlock(
        element, [this](cPrintAttributText& line) { visitText(line); }, m_measure.Measure());
}

void cPrintVisitorCanvas::visitTextRotated(cPrintAttributTextRotated& element)
{
    if (element.getID() == kUnsetFieldID)
        return;
    const cPrintFont& font = *element.getFont();
    const sPrintRect r = DeviceRect(element.getRect());
    const QString text = element.getText();
    m_canvas.save();
    cPrintTextMeasure::sDeviceFont& selected = SelectFont(font);
    const int tw = selected.Width(text);
    const int th = selected.metrics.height();
    // x and y become the origin the text is turned about. At 270 degrees the text runs upwards
    // from y, with its cell reaching from x to x + th. For a box from 100 to 500 and tw 120, left
    // starts at 500, right at 220 and ends at the top edge, and centred runs from 360 up to 240.
    const int x = static_cast<int>(r.left + 0.5 * (r.right - r.left) - 0.5 * th);
    int y;
    switch (element.getAlignment()) {
    case cPrintAttributText::Left: y = r.bottom; break;
    case cPrintAttributText::Right: y = r.top + tw; break;
    case cPrintAttributText::Centered: y = static_cast<int>(r.top + 0.5 * (r.bottom - r.top) + 0.5 * tw); break;
    default: y = r.top + tw; break;
    }
    // The angle turns clockwise on a y-down device, as the text's escapement of 360 - angle
    // degrees counter-clockwise does.
    m_canvas.translate(x, y);
    m_canvas.rotate(element.getAngle());
    m_canvas.setPen(Color(font.color));
    m_canvas.drawText(QPoint(0, selected.metrics.ascent()), text);
    m_canvas.restore();
}

void cPrintVisitorCanvas::visitLine(cPrintAttributLine& element)
{
    const sPrintRect r = DeviceRect(element.getRect());
    m_canvas.save();
    QPen pen(Color(element.getColor()));
    // The pen width is passed on without the scales; Qt draws a width of 0 as a one-pixel line.
    pen.setWidth(element.getPenWidth());
    pen.setStyle(PenStyle(element.getLineStyle()));
    // Flat caps end the line at its end points; Qt's default square cap would lengthen it by half
    // the pen width at each end.
    pen.setCapStyle(Qt::FlatCap);
    m_canvas.setPen(pen);
    m_canvas.drawLine(r.left, r.top, r.right, r.bottom);
    m_canvas.restore();
}

void cPrintVisitorCanvas::visitLineFeed(cPrintAttributLineFeed& element)
{
    // The offset stays in element units because DeviceRect adds it before scaling.
    setYOffset(getYOffset() + element.getHeight());
}

void cPrintVisitorCanvas::visitCircle(cPrintAttributCircle& element)
{
    const sPrintRect r = DeviceRect(element.getRect());
    m_canvas.save();
    // The outline takes the element's colour, as the PDF does.
    QPen pen(Color(element.getColor()));
    pen.setWidth(element.getPenWidth());
    m_canvas.setPen(pen);
    // kNoColor has to be caught here, since Color would mask it into an ordinary colour and fill
    // the circle.
    if (element.getFillColor() == kNoColor)
        m_canvas.setBrush(Qt::NoBrush);
    else
        m_canvas.setBrush(Color(element.getFillColor()));
    m_canvas.drawEllipse(DeviceQRect(r));
    m_canvas.restore();
}

void cPrintVisitorCanvas::visitImage(cPrintAttributImage& element)
{
    const cPrintPicture& picture = element.getPicture();
    if (picture.IsEmpty())
        return;
    // Both kinds of picture get the same box; a bitmap is stretched to it without keeping its
    // proportions.
    const QRect box = DeviceQRect(DeviceRect(element.getRect()));
    if (picture.GetKind() == cPrintPicture::Kind::Metafile)
        DrawMetafile(m_canvas, picture.GetMetafile(), box);
    else
        m_canvas.drawImage(box, picture.GetImage());
}

void cPrintVisitorCanvas::visitRect(cPrintAttributRect& element)
{
    const sPrintRect r = DeviceRect(element.getRect());
    const QRect box = DeviceQRect(r);
    m_canvas.save();
    // The filling goes first so that the frame, stroked along the box's edges, stays on top of it.
    if (element.getFillColor() != kNoColor)
        m_canvas.fillRect(box, Color(element.getFillColor()));
    QPen pen(Color(element.getColor()));
    pen.setWidth(element.getPenWidth());
    // Mitred joins give the frame square corners, where Qt's default would bevel them.
    pen.setJoinStyle(Qt::MiterJoin);
    m_canvas.setPen(pen);
    m_canvas.setBrush(Qt::NoBrush);
    m_canvas.drawRect(box);
    m_canvas.restore();
}
