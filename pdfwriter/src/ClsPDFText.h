#pragma once
// Drawing elements that lend operators to a page's content stream (text) and the link
// annotation, an object of its own.

#include "pdfwriter/src/ClsPDFObjectStream.h"

namespace vexopdf {

class cPDFFont;

// One text in a box: alignment like a numeric keypad (7 8 9 top, 4 5 6 middle, 1 2 3 bottom),
// decoration bit 0 underline, bit 1 strike-out. Coordinates in points, y the box's upper edge.
class cPDFText : public cPDFObjectStream {
public:
    cPDFText(std::int32_t number, std::int32_t generation, std::string text, double x, double y, double width, double height,
             std::int32_t alignment, double fontSize, cPDFFont& font, std::int32_t colour, std::int32_t renderMode,
             std::int32_t decoration, double sizeFactor2, double underlineFactor);
    std::unique_ptr<cPDFObject> Clone() const override;
    void appendContentTo(std::string& out) const override;

private:
    cPDFText(const cPDFText&) = default;
    std::int32_t alignment;
    std::int32_t decoration;
    double x, y, width, height;
    double fontSize;
    double underlineFactor;
    std::int32_t renderMode;
    std::int32_t colour;
    cPDFFont* font; // not owned
};

class cPDFURI : public cPDFObject {
public:
    cPDFURI(std::int32_t number, std::int32_t generation, std::string uri, double left, double top, double right, double height,
            std::int32_t highlightMode);
    std::unique_ptr<cPDFObject> Clone() const override;

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFURI(const cPDFURI&) = default;
    std::int32_t highlightMode;
    double left, top, right, height;
    std::string uri;
};

} // namespace vexopdf
