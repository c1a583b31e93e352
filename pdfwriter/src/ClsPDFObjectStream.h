#pragma once
// The stream object: a page's content stream, and the base of the drawing elements (rectangle,
// line, text) that only lend their operator text to a content stream and are never written as
// objects of their own.

#include "pdfwriter/src/ClsPDFObject.h"

namespace vexopdf {

inline constexpr std::int32_t kNoFill = 0x1FFFFFFF;

// The bytes deflated as a zlib stream at the default level; a compressor failure throws ePDFError
// with `what` in its message.
std::string Deflate(const char* bytes, std::size_t count, const char* what = "deflate failed");

class cPDFObjectStream : public cPDFObject {
public:
    cPDFObjectStream(std::int32_t number, std::int32_t generation, std::string content);

    std::unique_ptr<cPDFObject> Clone() const override;

    // The stream's content; a drawing element answers its operators instead.
    std::string getContent() const;
    // The same bytes appended to out: a page's content takes every element's operators so,
    // without a string of their own.
    virtual void appendContentTo(std::string& out) const;
    // " [1] 0 d " and so on; an unknown style shows "line type not supported" and gives "".
    virtual std::string dashPattern(std::int32_t lineType) const;

    void appendContent(const cPDFObjectStream& element);
    void appendContent(std::string_view text) { content.append(text); }

    // " r g b rg" (fill) or " r g b RG" (stroke) of a colour 0x00BBGGRR, one decimal each.
    static std::string colourOperator(std::int32_t colour, bool fill);
    static void appendColourOperator(std::string& out, std::int32_t colour, bool fill);

    // Deflates the bytes (zlib, default level) and writes "/Length n /Filter/FlateDecode >>",
    // "stream", the bytes and "endstream"; the caller has written "<<" and its own keys.
    // A compressor failure throws.
    std::int64_t writeCompressed(cPDFOutput& file, const char* bytes, std::size_t count);

    bool compressed = false;

protected:
    cPDFObjectStream(const cPDFObjectStream&) = default;
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

    std::string content;
};

// A rectangle's operators; x and y are its lower left corner in points.
class cPDFRectangle : public cPDFObjectStream {
public:
    cPDFRectangle(std::int32_t number, std::int32_t generation, double x, double y, double width, double height,
                  std::int32_t lineWidth, std::int32_t lineType, std::int32_t strokeColour, std::int32_t fillColour);
    std::unique_ptr<cPDFObject> Clone() const override;
    void appendContentTo(std::string& out) const override;

private:
    cPDFRectangle(const cPDFRectangle&) = default;
    double m_x, m_y, m_width, m_height;
    std::int32_t m_lineWidth, m_lineType, m_strokeColour, m_fillColour;
};

// A straight line's operators, end points in points (PDF coordinates).
class cPDFLine : public cPDFObjectStream {
public:
    cPDFLine(std::int32_t number, std::int32_t generation, double x1, double y1, double x2, double y2, std::int32_t width,
             std::int32_t dashStyle, std::int32_t colour);
    std::unique_ptr<cPDFObject> Clone() const override;
    void appendContentTo(std::string& out) const override;

private:
    cPDFLine(const cPDFLine&) = default;
    double m_x1, m_y1, m_x2, m_y2;
    std::int32_t m_width, m_dashStyle, m_colour;
};

} // namespace vexopdf
