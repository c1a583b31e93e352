#include "kivo/print/ClsPrintVisitorPDF.h"

#include "kivo/print/ClsPrintMetafile.h"
#include "kivo/print/ClsPrintVisitorCanvas.h"
#include "kivo/print/ClsVEXOPDFDLL.h"
#include "platform/Ansi.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

QByteArray BmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

// The picture files the library reads itself, told by their first bytes: BMP, JPEG, and
// metafiles (placeable or plain WMF, EMF).
bool LibraryReads(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the library reports the missing file itself
    const QByteArray head = file.read(44);
    if (head.startsWith("BM") || head.startsWith("\xFF\xD8"))
        return true;
    if (head.startsWith("\xD7\xCD\xC6\x9A") || head.startsWith(QByteArray("\x01\x00\x09\x00", 4))
        || head.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        return true;
    return head.size() >= 44 && head.mid(40, 4) == " EMF";
}

} // namespace

cPrintVisitorPDF::cPrintVisitorPDF(const QString& fileName, const QString& author, double xScale, double yScale, bool landscape)
    : cPrintVisitor(xScale, yScale), m_fileName(fileName), m_author(author), m_pdf(std::make_unique<cVEXOPDFDLL>(fileName))
{
    m_pdf->SetLandscape(landscape);
    m_pdf->SetAuthor(author);
    m_pdf->BeginDoc();
}

cPrintVisitorPDF::~cPrintVisitorPDF() = default;

QString cPrintVisitorPDF::LostImage() const
{
    return m_pdf->LostImage();
}

bool cPrintVisitorPDF::IsValid() const
{
    return m_pdf->IsValid() && m_pdf->HasDocument();
}

void cPrintVisitorPDF::NewPage()
{
    m_pdf->NewPage();
}

int cPrintVisitorPDF::EndDoc()
{
    return m_pdf->EndDoc();
}

bool cPrintVisitorPDF::isSupported(int kind)
{
    return kind != 6 && kind != 8;
}

void cPrintVisitorPDF::mapValue(int) {}

std::vector<int> cPrintVisitorPDF::DashPattern(std::uint8_t lineStyle)
{
    // On and off lengths in pen widths, the printer's patterns.
    switch (lineStyle) {
    case cPrintAttributLine::Dash: return {4, 2};
    case cPrintAttributLine::Dot: return {1, 2};
    case cPrintAttributLine::DashDot: return {4, 2, 1, 2};
    case cPrintAttributLine::DashDotDot: return {4, 2, 1, 2, 1, 2};
    default: return {};
    }
}

// The face the system draws a font name in: the one the layout was measured with. A name the
// system stands in for (Arial on a system without it) goes to the library as the face that stands
// in, which the library embeds; the name itself would give every reader a face of its own choice.
const QByteArray& cPrintVisitorPDF::DrawnFace(const cPrintFont& font)
{
    constexpr int kProbeHeight = 100;
    const cPrintTextMeasure::sFontKey key = cPrintTextMeasure::KeyOf(font, kProbeHeight);
    auto found = m_drawnFaces.constFind(key);
    if (found == m_drawnFaces.constEnd()) {
        const QString family = QFontInfo(m_measure.Font(font, kProbeHeight)).family();
        found = m_drawnFaces.insert(key, cVEXOPDFDLL::ToLibraryText(family.isEmpty() ? font.name : family));
    }
    return *found;
}

void cPrintVisitorPDF::visitText(cPrintAttributText& element)
{
    if (element.getID() == kUnsetFieldID)
        return;
    const sPrintRect own = element.getRect();
    const sFittedText fitted = FitText(*element.getFont(), element.getText(), own, m_measure.Measure());
    // The background behind the text, as the printer fills the text's box.
    if (const tPrintColor* background = element.getBackgroundColor()) {
        const sPrintRect r = DeviceRect(own);
        m_pdf->createRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top, -1, 0, *background, *background);
    }
    ForEachLine(fitted, own,
                [&](const sPrintRect& line, const QString& text) { DrawLine(line, text, element.getAlignment(), fitted.font); });
}

void cPrintVisitorPDF::DrawLine(const sPrintRect& own, const QString& text, std::uint8_t alignment, const cPrintFont& font)
{
    const sPrintRect r = DeviceRect(own);
    int pdfAlignment = VEXOPDF_ALIGN_TOP_LEFT;
    if (alignment == cPrintAttributText::Right)
        pdfAlignment = VEXOPDF_ALIGN_TOP_RIGHT;
    else if (alignment == cPrintAttributText::Centered)
        pdfAlignment = VEXOPDF_ALIGN_TOP_CENTER;
    int flags = 0;
    if (font.IsBold())
        flags |= VEXOPDF_FLAG_BOLD;
    if (font.IsItalic())
        flags |= VEXOPDF_FLAG_ITALIC;
    if (font.IsUnderline())
        flags |= VEXOPDF_FLAG_UNDERLINE;
    if (font.IsStrikeOut())
        flags |= VEXOPDF_FLAG_STRIKEOUT;
    const int size = static_cast<int>(getXScale() * font.height);
    m_pdf->createColorText(cVEXOPDFDLL::ToLibraryText(text), r.left, r.top, r.right - r.left, r.bottom - r.top, pdfAlignment,
                           size, DrawnFace(font), flags, font.color);
}

void cPrintVisitorPDF::visitTextBlock(cPrintAttributTextBlock& element)
{
    SplitTextBlock(
        element, [this](cPrintAttributText& line) { visitText(line); }, m_measure.Measure());
}

QImage cPrintVisitorPDF::RotatedTextBitmap(const cPrintAttributTextRotated& element, sPrintRect* placed)
{
    const cPrintFont& font = *element.getFont();
    cPrintFont upright = font;
    upright.style = 0;
    const QFont qfont = cPrintVisitorCanvas::MakeFont(upright, font.height);
    const QString text = element.getText();
    const QFontMetrics metrics(qfont);
    const int tw = std::max(1, metrics.horizontalAdvance(text));
    const int th = std::max(1, metrics.height());
    const int angle = element.getAngle();
    const bool upOrDown = angle == 90 || angle == 270;
    QImage image(upOrDown ? th : tw, upOrDown ? tw : th, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(qfont);
        painter.setPen(cPrintVisitorCanvas::Color(font.color));
        if (angle == 90)
            painter.translate(th, 0);
        else if (angle == 180)
            painter.translate(tw, th);
        else
            painter.translate(0, tw);
        painter.rotate(angle);
        painter.drawText(QPoint(0, metrics.ascent()), text);
    }
    sPrintRect r = element.getRect();
    if (angle == 180) {
        switch (element.getAlignment()) {
        case cPrintAttributText::Left: r.left = r.right - tw; break;
        case cPrintAttributText::Right: r.right = r.left + tw; break;
        case cPrintAttributText::Centered:
            r.left = static_cast<int>(r.left + 0.5 * ((r.right - r.left) - tw));
            r.right = r.left + tw;
            break;
        default: break;
        }
        r.top = static_cast<int>(r.top + 0.5 * ((r.bottom - r.top) - th));
        r.bottom = r.top + th;
    } else {
        switch (element.getAlignment()) {
        case cPrintAttributText::Left: r.top = r.bottom - tw; break;
        case cPrintAttributText::Right: r.bottom = r.top + tw; break;
        case cPrintAttributText::Centered:
            r.top = static_cast<int>(r.top + 0.5 * ((r.bottom - r.top) - tw));
            r.bottom = r.top + tw;
            break;
        default: break;
        }
        r.left = static_cast<int>(r.left + 0.5 * ((r.right - r.left) - th));
        r.right = r.left + th;
    }
    if (placed)
        *placed = r;
    return image;
}

void cPrintVisitorPDF::visitTextRotated(cPrintAttributTextRotated& element)
{
    const int angle = element.getAngle();
    if (angle != 90 && angle != 180 && angle != 270) {
        visitText(element);
        return;
    }
    sPrintRect placed;
    const QImage bitmap = RotatedTextBitmap(element, &placed);
    cPrintAttributImage picture(-1, placed, bitmap);
    visitImage(picture);
}

void cPrintVisitorPDF::visitLine(cPrintAttributLine& element)
{
    if (element.getLineStyle() == cPrintAttributLine::Invisible)
        return;
    const sPrintRect r = DeviceRect(element.getRect());
    const std::vector<int> pattern = DashPattern(element.getLineStyle());
    if (pattern.empty()) {
        m_pdf->createLine(r.left, r.top, r.right, r.bottom, element.getPenWidth(), 0, element.getColor());
        return;
    }
    // Dashes go as solid pieces: a dash style handed to the library stays set on the page and
    // would dash every later line and frame.
    const double dx = r.right - r.left, dy = r.bottom - r.top;
    const double length = std::hypot(dx, dy);
    // A pen width is a quarter point: 0.0882 mm, 8.82 hundredths of a millimetre.
    const double unit = std::max(1, element.getPenWidth()) * 8.82;
    double at = 0;
    for (std::size_t i = 0; at < length; i = (i + 1) % pattern.size()) {
        const double end = std::min(length, at + pattern[i] * unit);
        if (i % 2 == 0) {
            m_pdf->createLine(
                static_cast<int>(std::lround(r.left + dx * at / length)), static_cast<int>(std::lround(r.top + dy * at / length)),
                static_cast<int>(std::lround(r.left + dx * end / length)),
                static_cast<int>(std::lround(r.top + dy * end / length)), element.getPenWidth(), 0, element.getColor());
        }
        at = end;
    }
}

void cPrintVisitorPDF::visitLineFeed(cPrintAttributLineFeed& element)
{
    setYOffset(getYOffset() + element.getHeight());
}

void cPrintVisitorPDF::visitCircle(cPrintAttributCircle& element)
{
    const sPrintRect r = DeviceRect(element.getRect());
    const double cx = 0.5 * (r.left + r.right), cy = 0.5 * (r.top + r.bottom);
    const double rx = 0.5 * std::abs(r.right - r.left), ry = 0.5 * std::abs(r.bottom - r.top);
    if (element.getFillColor() != kNoColor) {
        // The library has no ellipse of its own: the filling goes as a metafile polygon.
        const QByteArray wmf = EllipseMetafile(std::abs(r.right - r.left), std::abs(r.bottom - r.top), element.getFillColor());
        VexoPdfGraphic graphic{VEXOPDF_GRAPHIC_WMF, 0, 0, reinterpret_cast<const unsigned char*>(wmf.constData()),
                               static_cast<std::int32_t>(wmf.size())};
        m_pdf->createGraphic(&graphic, std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                             std::max(r.top, r.bottom));
    }
    // The outline as short straight lines in the element's colour and pen width.
    constexpr int kSegments = 72;
    int px = static_cast<int>(std::lround(cx + rx)), py = static_cast<int>(std::lround(cy));
    for (int i = 1; i <= kSegments; ++i) {
        const double a = 2.0 * M_PI * i / kSegments;
        const int x = static_cast<int>(std::lround(cx + rx * std::cos(a)));
        const int y = static_cast<int>(std::lround(cy + ry * std::sin(a)));
        m_pdf->createLine(px, py, x, y, element.getPenWidth(), 0, element.getColor());
        px = x;
        py = y;
    }
}

void cPrintVisitorPDF::visitImage(cPrintAttributImage& element)
{
    const sPrintRect r = DeviceRect(element.getRect());
    const cPrintPicture& picture = element.getPicture();
    // The library reads a picture file itself when it is of a kind the library reads and its
    // name can reach it in 8-bit text; else the picture loaded with the element (a PNG or GIF
    // the preview and the printer show as well) goes in its place.
    // A picture file that is not there was reported where it was loaded (a missing logo); the
    // page is drawn without it, as on the canvas.
    if (picture.IsEmpty() && !element.getFileName().isEmpty() && !QFileInfo::exists(element.getFileName()))
        return;
    if (!element.getFileName().isEmpty()
        && ((LibraryReads(element.getFileName())
             && platform::FromAnsi(cVEXOPDFDLL::ToLibraryText(element.getFileName())) == element.getFileName())
            || picture.IsEmpty())) {
        m_pdf->createImage(element.getFileName(), r.left, r.top, r.right, r.bottom);
        return;
    }
    if (picture.IsEmpty())
        return;
    QByteArray bytes;
    VexoPdfGraphic graphic{};
    if (picture.GetKind() == cPrintPicture::Kind::Metafile) {
        bytes = picture.GetMetafile();
        graphic.format = VEXOPDF_GRAPHIC_WMF;
    } else {
        bytes = BmpBytes(picture.GetImage());
        graphic.format = VEXOPDF_GRAPHIC_BMP;
        graphic.width = picture.GetImage().width();
        graphic.height = picture.GetImage().height();
    }
    graphic.bytes = reinterpret_cast<const unsigned char*>(bytes.constData());
    graphic.length = static_cast<std::int32_t>(bytes.size());
    m_pdf->createGraphic(&graphic, r.left, r.top, r.right, r.bottom);
}

void cPrintVisitorPDF::visitRect(cPrintAttributRect& element)
{
    const sPrintRect r = DeviceRect(element.getRect());
    // The library sets no stroke colour for a black frame without filling, which would then take
    // the colour of whatever was stroked before it; the darkest red is black to the eye.
    tPrintColor outline = element.getColor();
    if (outline == 0 && element.getFillColor() == kNoColor)
        outline = 0x000001;
    m_pdf->createRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top, element.getPenWidth(), 0, outline,
                           element.getFillColor());
}
