#pragma once
// Shared by the fuzz targets: the library's messages are dropped (a fuzzer would drown in
// them), and a canvas that accepts every call draws the metafile replay into nothing.

#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFObject.h"
#include "pdfwriter/wmf/src/ClsWMFCanvas.h"
#include "pdfwriter/wmf/src/ClsWMFObject.h"

namespace vexofuzz {

inline void Quiet()
{
    vexopdf::SetMessageSink([](const std::string&) {});
    vexopdf::SetWMFMessageSink([](const std::string&) {});
}

// Touches what the replay hands over, so that a bitmap or point list with a wrong size would
// show under the sanitizers.
class NullCanvas : public vexopdf::iWMFCanvas {
public:
    void setPenColour(std::uint32_t) override {}
    void setPenStyle(ePenStyle) override {}
    void setPenWidth(int) override {}
    void setPenMode(ePenMode) override {}
    void setBrushColour(std::uint32_t) override {}
    void setBrushStyle(eBrushStyle) override {}
    void setFontColour(std::uint32_t) override {}
    void setFontHeight(int) override {}
    void setFontStyle(const sFontStyle&) override {}
    void setFontCharset(std::uint8_t) override {}
    void setFontName(const std::string& name) override { sum += name.size(); }
    void moveTo(int x, int y) override { sum += static_cast<unsigned>(x ^ y); }
    void lineTo(int x, int y) override { sum += static_cast<unsigned>(x ^ y); }
    void polygon(const std::vector<vexopdf::sWMFPoint>& points) override
    {
        for (const auto& p : points)
            sum += static_cast<unsigned>(p.x ^ p.y);
    }
    void rectangle(int, int, int, int) override {}
    void textOut(int, int, const std::string& text) override { sum += text.size(); }
    int textHeight(const std::string&) override { return 10; }
    void stretchDraw(const vexopdf::sWMFRect&, const vexopdf::sWMFBitmap& bitmap) override
    {
        for (std::uint32_t p : bitmap.pixels)
            sum += p;
    }
    void setPolyFillMode(ePolyFillMode) override {}
    void setStretchBltMode(int) override {}
    int intersectClipRect(int, int, int, int) override { return 2; }
    bool patBlt(int, int, int, int, std::uint32_t) override { return true; }
    int escape(int, const std::vector<std::uint8_t>& data) override { return static_cast<int>(data.size() & 1) - 1; }
    int logPixelsY() const override { return 96; }
    std::string lastErrorText() const override { return {}; }

    unsigned sum = 0;
};

// Writes an image object as the file writer would.
inline std::size_t WriteImage(vexopdf::cPDFObject& object)
{
    vexopdf::cPDFStringOutput out;
    object.WriteObject(out, 0);
    return out.Text().size();
}

} // namespace vexofuzz
