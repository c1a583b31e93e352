#pragma once
// The drawing surface the metafile replay draws on: pen, brush and font state and the few
// device calls a metafile needs. The main program implements it on a QPainter (target
// vexo_wmf_qt); the PDF library itself never draws on a canvas. Coordinates are device units
// of the canvas, colours COLORREF values 0x00BBGGRR, texts Windows-1252 bytes.

#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexopdf {

class iWMFCanvas {
public:
    enum class ePenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
    // The sixteen binary raster operations, in the order of their ROP2 codes 1 to 16.
    enum class ePenMode {
        Black,
        NotMerge,
        MaskNotPen,
        NotCopy,
        MaskPenNot,
        Not,
        Xor,
        NotMask,
        Mask,
        NotXor,
        Nop,
        MergeNotPen,
        Copy,
        MergePenNot,
        Merge,
        White
    };
    enum class eBrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
    enum class ePolyFillMode { Alternate, Winding };
    struct sFontStyle {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };

    virtual ~iWMFCanvas() = default;

    virtual void setPenColour(std::uint32_t colour) = 0;
    virtual void setPenStyle(ePenStyle style) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setPenMode(ePenMode mode) = 0;
    virtual void setBrushColour(std::uint32_t colour) = 0;
    virtual void setBrushStyle(eBrushStyle style) = 0;
    virtual void setFontColour(std::uint32_t colour) = 0;
    // Negative: the character height in pixels; positive: the cell height in pixels.
    virtual void setFontHeight(int height) = 0;
    virtual void setFontStyle(const sFontStyle& style) = 0;
    virtual void setFontCharset(std::uint8_t charset) = 0;
    virtual void setFontName(const std::string& name) = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void polygon(const std::vector<sWMFPoint>& points) = 0;
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    // Text with its top left corner at the point.
    virtual void textOut(int x, int y, const std::string& text) = 0;
    virtual int textHeight(const std::string& text) = 0;
    virtual void stretchDraw(const sWMFRect& target, const sWMFBitmap& bitmap) = 0;

    // Device calls. intersectClipRect answers 0 on failure, escape a negative value.
    virtual void setPolyFillMode(ePolyFillMode mode) = 0;
    virtual void setStretchBltMode(int mode) = 0;
    virtual int intersectClipRect(int left, int top, int right, int bottom) = 0;
    virtual bool patBlt(int left, int top, int width, int height, std::uint32_t rasterOperation) = 0;
    virtual int escape(int function, const std::vector<std::uint8_t>& data) = 0;
    virtual int logPixelsY() const = 0;
    // Why the last device call failed, for the error message.
    virtual std::string lastErrorText() const = 0;
};

} // namespace vexopdf
