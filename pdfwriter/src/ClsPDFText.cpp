/*
 * Places text in a box on a page and writes link annotations. A text element keeps its characters
 * in the base content, takes measurements from the font, derives the start point from the
 * alignment and appends a BT to ET block, followed by the underline or strike-out if asked for.
 * The font is only pointed to, so it must outlive the element and its clones. The link is written
 * as an object of its own, one annotation dictionary with a URI action.
 */
#include "pdfwriter/src/ClsPDFText.h"

#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFFormat.h"

#include <charconv>

namespace vexopdf {

namespace {

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, or the loop would not end.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

std::string G(long double value)
{
    return FormatGeneral(static_cast<double>(value));
}

} // namespace

cPDFText::cPDFText(std::int32_t number, std::int32_t generation, std::string text, double x_, double y_, double width_,
                   double height_, std::int32_t alignment_, double fontSize_, cPDFFont& font_, std::int32_t colour_,
                   std::int32_t renderMode_, std::int32_t decoration_, double, double underlineFactor_)
    : cPDFObjectStream(number, generation, std::move(text)), alignment(alignment_), decoration(decoration_), x(x_), y(y_),
      width(width_), height(height_), fontSize(fontSize_), underlineFactor(underlineFactor_), renderMode(renderMode_),
      colour(colour_), font(&font_)
{
}

std::unique_ptr<cPDFObject> cPDFText::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFText(*this));
}

void cPDFText::appendContentTo(std::string& out) const
{
    const long double s = fontSize;
    const long double lh = font->TextHeight(s);

    long double xs = x;
    long double ys = y;
    // The measured width already holds the size the text is written with (TrueType's factor).
    const long double tw = alignment % 3 == 1 ? 0.0L : font->TextWidth(content, s);
    // Remainder 1 is left, 2 centre, 0 right. With x 100, width 200 and a text 50 wide, the start
    // is 100, 175 or 250.
    switch (alignment % 3) {
    case 0: xs = x + (width - tw); break;
    case 2: xs = x + (width - tw) * 0.5L; break;
    default: break;
    }
    // Alignments 1 to 3 give 1, 4 to 6 give 2, 7 to 9 give 3. With height 20 and lh 12 the
    // baseline lies 17, 14.5 or 9 below y.
    switch ((alignment + 2) / 3) {
    case 1: ys = y - (height - 0.25L * lh); break;
    case 2: ys = y - (0.75L * lh * 0.5L + 0.5L * height); break;
    case 3: ys = y - 0.75L * lh; break;
    default: break;
    }
    // Positions are kept as doubles, as they would be stored.
    const double xPos = static_cast<double>(xs);
    const double yPos = static_cast<double>(ys);

    out += "BT /F";
    char index[16];
    out.append(index, std::to_chars(index, index + sizeof index, font->index).ptr);
    out.push_back(' ');
    AppendGeneral(out, static_cast<double>(font->ScaledSize(s)));
    // The identity matrix makes the Td below an absolute position.
    out += " Tf\n1 0 0 1 0 0 Tm\n ";
    AppendFixed(out, static_cast<double>(font->BoldWidthFactor(s) * 100), 2);
    out += " Tz\n 0 Tw\n";
    AppendGeneral(out, xPos);
    out.push_back(' ');
    AppendGeneral(out, yPos);
    out += " Td";
    if (renderMode != 0) {
        switch (renderMode) {
        case 1: out += "  1 Tr 2 w"; break;
        case 2: out += "  2 Tr 0.5 g"; break;
        case 3: out += "  3 Tr"; break;
        // These modes only show a message: no Tr is written and the text still follows.
        case 4:
        case 5:
        case 6:
        case 7:
            out.push_back(' ');
            ShowMessage("Not yet supported: Rendering");
            break;
        default: out.push_back(' '); break;
        }
    }
    appendColourOperator(out, colour, true);
    out += "\n(";
    if (content.find('\n') == std::string::npos) {
        AppendEscapedLiteral(out, content);
    } else {
        // Escaping comes first, because the parentheses inserted below delimit strings and must
        // stay unescaped. At size 12, a and b on two lines become "(a) Tj 0 -12 Td (b) Tj"; Td
        // counts from the start of the previous line, so its x is 0.
        std::string shown = EscapeLiteral(content);
        ReplaceAll(shown, "\r\n", "\n");
        ReplaceAll(shown, "\n", ") Tj 0 -" + G(s) + " Td (");
        out += shown;
    }
    out += ") Tj\nET\n";

    const auto decorate = [&](long double yLine) {
        // Measured again, because tw is 0 for left-aligned text. The stroke is appended after ET,
        // as paths may not be built inside a text object.
        const long double xe = font->TextWidth(content, s) + xPos;
        if (s > 10)
            out += G(s * 0.1L) + " w ";
        out += FormatGeneral(xPos) + ' ' + G(yLine) + " m " + G(xe) + ' ' + G(yLine) + " l  s\n";
    };
    if (decoration & 1)
        decorate(y - underlineFactor * lh);
    if (decoration & 2)
        decorate(y - 0.5L * lh);
}

// --- cPDFURI ------------------------------------------------------------------------------

cPDFURI::cPDFURI(std::int32_t number, std::int32_t generation, std::string uri_, double left_, double top_, double right_,
                 double height_, std::int32_t highlightMode_)
    : cPDFObject(number, generation), highlightMode(highlightMode_), left(left_), top(top_), right(right_), height(height_),
      uri(std::move(uri_))
{
}

std::unique_ptr<cPDFObject> cPDFURI::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFURI(*this));
}

std::int64_t cPDFURI::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::string line = "<< /Type/Annot /Subtype/Link ";
    // N is no highlight, O the outline, P pushed; other numbers get I, inverted, which is also the
    // PDF default.
    switch (highlightMode) {
    case 2: line += " /H /N"; break;
    case 3: line += " /H /O"; break;
    case 4: line += " /H /P"; break;
    default: line += " /H /I"; break;
    }
    // Lower left corner, then upper right: top 700 and height 12 put the lower edge at 688.
    line += "/Rect[ " + FormatGeneral(left) + ' ' + FormatGeneral(top - height) + ' ' + FormatGeneral(right) + ' '
          + FormatGeneral(top) + " ]";
    line += "/BS<</W 0/Type/Border/S/S>>";
    // Escaped like every literal string: a ")" or "\" in the address must not end the string.
    line += "/A<</URI(" + EscapeLiteral(uri) + ") /S/URI";
    line += ">> >>";
    return WriteText(file, line, true);
}

} // namespace vexopdf
