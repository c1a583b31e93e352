/*
 * Builds PDF content streams and the drawing operators that go into them. A rectangle or line
 * keeps the base content empty and overrides appendContentTo, so appendContent on a page's stream
 * pulls the operators straight into that page's content. On saving, internWriteObject gathers the
 * content through the same virtual call and writes it plain or deflated, depending on the
 * compressed flag. Line widths are given in quarter points.
 */
#include "pdfwriter/src/ClsPDFObjectStream.h"

#include "pdfwriter/src/ClsPDFFormat.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace vexopdf {

cPDFObjectStream::cPDFObjectStream(std::int32_t number, std::int32_t generation, std::string content_)
    : cPDFObject(number, generation), content(std::move(content_))
{
}

std::unique_ptr<cPDFObject> cPDFObjectStream::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFObjectStream(*this));
}

std::string cPDFObjectStream::getContent() const
{
    std::string out;
    appendContentTo(out);
    return out;
}

void cPDFObjectStream::appendContentTo(std::string& out) const
{
    out += content;
}

std::string cPDFObjectStream::dashPattern(std::int32_t lineType) const
{
    // The numbers are lengths in the PDF dash array, alternately on and off; a single one serves
    // for both, so [3] is 3 on, 3 off. An unknown style adds no d operator, which leaves the
    // current dash in force.
    switch (lineType) {
    case 0: return " [] 0 d ";
    case 1: return " [1] 0 d ";
    case 2: return " [2] 0 d ";
    case 3: return " [3] 0 d ";
    case 4: return " [5] 0 d ";
    case 5: return " [8] 0 d ";
    case 6: return " [12] 0 d ";
    case 7: return " [1 2 5 2] 0 d ";
    default: ShowMessage("line type not supported"); return {};
    }
}

void cPDFObjectStream::appendContent(const cPDFObjectStream& element)
{
    // An element that fails half way leaves the page as it was.
    const std::size_t before = content.size();
    try {
        element.appendContentTo(content);
    } catch (...) {
        content.resize(before);
        throw;
    }
}

std::string cPDFObjectStream::colourOperator(std::int32_t colour, bool fill)
{
    std::string out;
    appendColourOperator(out, colour, fill);
    return out;
}

void cPDFObjectStream::appendColourOperator(std::string& out, std::int32_t colour, bool fill)
{
    // Every element writes a colour: the 256 channel texts are formed once.
    static const auto kChannels = [] {
        std::array<std::string, 256> texts;
        // Channel 128 becomes 128 / 255 = 0.502, shortened to 0.5.
        for (std::size_t k = 0; k < texts.size(); ++k)
            texts[k] = ' ' + FormatFixed(static_cast<double>(k) / 255.0, 1);
        return texts;
    }();
    const auto c = static_cast<std::uint32_t>(colour);
    // At most three times " 1.0" and " rg": formed in place, then appended at once.
    char text[16];
    std::size_t n = 0;
    // Red sits in the low byte and comes first, so 0x0000FF is full red with no green or blue. The
    // top byte is ignored.
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::string& channel = kChannels[(c >> shift) & 0xFF];
        std::memcpy(text + n, channel.data(), channel.size());
        n += channel.size();
    }
    // Copies three characters without the terminating null; at most 3 * 4 + 3 = 15 of the 16 bytes
    // are used.
    std::memcpy(text + n, fill ? " rg" : " RG", 3);
    out.append(text, n + 3);
}

std::string Deflate(const char* bytes, std::size_t count, const char* what)
{
    // compressBound gives the worst case, so the buffer is large enough for compress2, which puts
    // the real length into size; the resize below cuts off the rest. A null pointer is acceptable
    // only with a count of 0.
    uLongf size = compressBound(static_cast<uLong>(count));
    std::string packed(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes ? bytes : ""),
                             static_cast<uLong>(count), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        throw ePDFError(what);
    packed.resize(size);
    return packed;
}

std::int64_t cPDFObjectStream::writeCompressed(cPDFOutput& file, const char* bytes, std::size_t count)
{
    // Packed first, because /Length has to stand in front of the data. It counts the packed bytes
    // alone, not the line end written after them.
    const std::string packed = Deflate(bytes, count);
    std::int64_t written = WriteText(file, "/Length " + std::to_string(packed.size()) + " /Filter/FlateDecode >>", true);
    written += WriteText(file, "stream", true);
    written += WriteText(file, packed, true);
    written += WriteText(file, "endstream", true);
    return written;
}

std::int64_t cPDFObjectStream::internWriteObject(cPDFOutput& file, std::int64_t)
{
    const std::string bytes = getContent();
    // Only the opening brackets go out here, because writeCompressed closes the dictionary itself.
    if (compressed)
        return WriteText(file, "<<", false) + writeCompressed(file, bytes.data(), bytes.size());
    std::int64_t written = WriteText(file, "<< /Length " + std::to_string(bytes.size()) + ">>", true);
    written += WriteText(file, "stream", true);
    written += WriteText(file, bytes, true);
    written += WriteText(file, "endstream", true);
    return written;
}

// --- cPDFRectangle ------------------------------------------------------------------------

cPDFRectangle::cPDFRectangle(std::int32_t number, std::int32_t generation, double x, double y, double width, double height,
                             std::int32_t lineWidth, std::int32_t lineType, std::int32_t strokeColour, std::int32_t fillColour)
    : cPDFObjectStream(number, generation, {}), m_x(x), m_y(y), m_width(width), m_height(height), m_lineWidth(lineWidth),
      m_lineType(lineType), m_strokeColour(strokeColour), m_fillColour(fillColour)
{
}

std::unique_ptr<cPDFObject> cPDFRectangle::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFRectangle(*this));
}

void cPDFRectangle::appendContentTo(std::string& out) const
{
    // -1 means that no width is written. Otherwise a width of 4 gives 4 * 0.25 = 1 point.
    if (m_lineWidth != -1) {
        AppendGeneral(out, m_lineWidth * 0.25);
        out += " w ";
    }
    if (m_lineType != 0)
        out += dashPattern(m_lineType);
    // kNoFill lies above 0xFFFFFF, so no 24-bit colour, white included, can be mistaken for it.
    const bool filled = m_fillColour != kNoFill;
    if (m_strokeColour != 0 || filled) {
        appendColourOperator(out, m_strokeColour, false);
        out.push_back(kLineEnd);
    }
    if (filled) {
        appendColourOperator(out, m_fillColour, true);
        out.push_back(kLineEnd);
    }
    // Width, dash and colours are set before this point, since PDF does not allow those operators
    // between building a path and painting it.
    for (const double v : {m_x, m_y, m_width, m_height}) {
        AppendGeneral(out, v);
        out.push_back(' ');
    }
    // b closes, fills and strokes the path; s closes and strokes it without filling.
    out += filled ? "re b" : "re s";
    out.push_back(kLineEnd);
}

// --- cPDFLine -----------------------------------------------------------------------------

cPDFLine::cPDFLine(std::int32_t number, std::int32_t generation, double x1, double y1, double x2, double y2, std::int32_t width,
                   std::int32_t dashStyle, std::int32_t colour)
    : cPDFObjectStream(number, generation, {}), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_width(width), m_dashStyle(dashStyle),
      m_colour(colour)
{
}

std::unique_ptr<cPDFObject> cPDFLine::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFLine(*this));
}

void cPDFLine::appendContentTo(std::string& out) const
{
    // A negative width becomes 0, which PDF draws as the thinnest line the device can show; 2
    // gives 0.5 points.
    AppendGeneral(out, m_width < 0 ? 0.0 : m_width * 0.25);
    out += " w ";
    if (m_dashStyle != 0)
        out += dashPattern(m_dashStyle);
    // Unlike the rectangle, the line writes its stroke colour even when it is 0.
    appendColourOperator(out, m_colour, false);
    out.push_back(kLineEnd);
    AppendGeneral(out, m_x1);
    out.push_back(' ');
    AppendGeneral(out, m_y1);
    out += " m ";
    AppendGeneral(out, m_x2);
    out.push_back(' ');
    AppendGeneral(out, m_y2);
    out += " l s\n";
}

} // namespace vexopdf
