#pragma once
// A canvas that draws into an RGB bitmap of its own (three bytes a pixel, top row first, white at
// the start): the surface on which the PDF library plays a metafile that it embeds as a picture.
// It fills and outlines polygons and rectangles, draws lines of any width and stretches bitmaps;
// texts are drawn by a text painter that the owner gives it (the fonts belong to the PDF
// library), and without one keep their place but show no glyphs. Pen modes other than copying
// draw as copying, except "no operation", black and white.

#include "pdfwriter/wmf/src/ClsWMFCanvas.h"

#include <cstdint>
#include <vector>

namespace vexopdf {

class cRasterCanvas;

// Draws and measures Windows-1252 text in the canvas's current font.
class iRasterTextPainter {
public:
    virtual ~iRasterTextPainter() = default;
    // The text with the top left corner of its cell at the point.
    virtual void draw(cRasterCanvas& canvas, int x, int y, const std::string& text) = 0;
    virtual int width(const cRasterCanvas& canvas, const std::string& text) = 0;
    // The cell's height and the part of it above the baseline, in pixels.
    virtual int height(const cRasterCanvas& canvas) = 0;
    virtual int ascent(const cRasterCanvas& canvas) = 0;
};

class cRasterCanvas : public iWMFCanvas {
public:
    // Raises std::bad_alloc when the bitmap cannot be had; width and height must be above 0.
    cRasterCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // The colour at a pixel as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const;

    void setPenColour(std::uint32_t colour) override { m_penColour = colour; }
    void setPenStyle(ePenStyle style) override { m_penStyle = style; }
    void setPenWidth(int width) override { m_penWidth = width; }
    void setPenMode(ePenMode mode) override { m_penMode = mode; }
    void setBrushColour(std::uint32_t colour) override { m_brushColour = colour; }
    void setBrushStyle(eBrushStyle style) override { m_brushStyle = style; }
    void setFontColour(std::uint32_t colour) override { m_fontColour = colour; }
    void setFontHeight(int height) override { m_fontHeight = height; }
    void setFontStyle(const sFontStyle& style) override { m_fontStyle = style; }
    void setFontCharset(std::uint8_t) override {}
    void setFontName(const std::string& name) override { m_fontName = name; }

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polygon(const std::vector<sWMFPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, const std::string& text) override;
    int textHeight(const std::string& text) override;
    void stretchDraw(const sWMFRect& target, const sWMFBitmap& bitmap) override;

    void setPolyFillMode(ePolyFillMode mode) override { m_fillMode = mode; }
    void setStretchBltMode(int) override {}
    int intersectClipRect(int left, int top, int right, int bottom) override;
    bool patBlt(int left, int top, int width, int height, std::uint32_t rasterOperation) override;
    int escape(int, const std::vector<std::uint8_t>&) override { return 0; }
    int logPixelsY() const override { return 96; }
    std::string lastErrorText() const override { return {}; }

    // Not owned; null draws no glyphs.
    void setTextPainter(iRasterTextPainter* painter) { m_textPainter = painter; }
    iRasterTextPainter* textPainter() const { return m_textPainter; }
    std::uint32_t fontColour() const { return m_fontColour; }
    int fontHeight() const { return m_fontHeight; }
    const sFontStyle& fontStyle() const { return m_fontStyle; }
    const std::string& fontName() const { return m_fontName; }
    // Mixes the colour into the pixel by coverage (0 to 255), inside the clip.
    void blend(int x, int y, std::uint8_t coverage, std::uint32_t colour);

    // Extras of enhanced metafiles.
    void resetClip();
    // An outline only (a polyline), with the pen.
    void polyline(const std::vector<sWMFPoint>& points);
    // Several polygons filled as one area, then outlined.
    void polyPolygon(const std::vector<std::vector<sWMFPoint>>& polygons);

private:
    struct sEdgePoint {
        double x, y;
    };
    void fillArea(const std::vector<std::vector<sEdgePoint>>& polygons, bool winding, std::uint32_t colour, eBrushStyle style);
    void strokeSegment(sWMFPoint from, sWMFPoint to);
    void put(int x, int y, std::uint32_t colour);
    bool penDraws() const;
    std::uint32_t penColour() const;

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    int m_clipLeft, m_clipTop, m_clipRight, m_clipBottom; // right and bottom exclusive

    std::uint32_t m_penColour = 0;
    ePenStyle m_penStyle = ePenStyle::Solid;
    int m_penWidth = 1;
    ePenMode m_penMode = ePenMode::Copy;
    std::uint32_t m_brushColour = 0xFFFFFF;
    eBrushStyle m_brushStyle = eBrushStyle::Solid;
    ePolyFillMode m_fillMode = ePolyFillMode::Alternate;
    int m_fontHeight = 0;
    std::uint32_t m_fontColour = 0;
    sFontStyle m_fontStyle;
    std::string m_fontName;
    iRasterTextPainter* m_textPainter = nullptr;
    sWMFPoint m_position;
};

} // namespace vexopdf
