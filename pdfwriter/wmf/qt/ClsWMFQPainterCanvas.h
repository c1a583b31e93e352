#pragma once
// The metafile replay's canvas on a QPainter: what the main program uses to show and print
// metafile pictures. The painter must be active for the canvas's whole life; the canvas sets the
// painter's pen, brush, font, composition mode and clipping as the records ask and leaves them
// so afterwards (as a canvas keeps what a replay leaves behind).

#include "pdfwriter/wmf/src/ClsWMFCanvas.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>

#include <cstdint>

class QPainter;

namespace vexopdf {

class cWMFQPainterCanvas : public iWMFCanvas {
public:
    explicit cWMFQPainterCanvas(QPainter& painter);

    void setPenColour(std::uint32_t colour) override;
    void setPenStyle(ePenStyle style) override;
    void setPenWidth(int width) override;
    void setPenMode(ePenMode mode) override;
    void setBrushColour(std::uint32_t colour) override;
    void setBrushStyle(eBrushStyle style) override;
    void setFontColour(std::uint32_t colour) override;
    void setFontHeight(int height) override;
    void setFontStyle(const sFontStyle& style) override;
    void setFontCharset(std::uint8_t charset) override;
    void setFontName(const std::string& name) override;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polygon(const std::vector<sWMFPoint>& points) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, const std::string& text) override;
    int textHeight(const std::string& text) override;
    void stretchDraw(const sWMFRect& target, const sWMFBitmap& bitmap) override;

    void setPolyFillMode(ePolyFillMode mode) override;
    void setStretchBltMode(int mode) override;
    int intersectClipRect(int left, int top, int right, int bottom) override;
    bool patBlt(int left, int top, int width, int height, std::uint32_t rasterOperation) override;
    int escape(int function, const std::vector<std::uint8_t>& data) override;
    int logPixelsY() const override;
    std::string lastErrorText() const override { return m_lastError; }

    // A COLORREF (0x00BBGGRR) as a colour.
    static QColor Colour(std::uint32_t colour);

    // The work one replay may cost, in units of about a pixel drawn: a point of a shape or a
    // glyph costs far more than a pixel of a fill. Past it the replay draws nothing more, so a
    // picture of millions of points or of glyphs costs what a large logo costs.
    static constexpr std::int64_t kMaxWork = std::int64_t(1) << 26;
    static constexpr std::int64_t kWorkPerPoint = 256;
    static constexpr std::int64_t kWorkPerGlyph = 1024;
    // True once the replay has drawn all it may.
    bool exhausted() const { return m_work > kMaxWork; }

private:
    void applyShapeState();
    // Counts the work of a drawing call that covers `box` (canvas units) with `items` points or
    // glyphs; false when the call must not draw.
    bool charge(const QRect& box, std::int64_t items, std::int64_t perItem);

    QPainter& m_painter;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QColor m_fontColour = Qt::black;
    QPoint m_position;
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
    int m_compositionMode;
    std::string m_lastError;
    std::int64_t m_work = 0;
};

} // namespace vexopdf
