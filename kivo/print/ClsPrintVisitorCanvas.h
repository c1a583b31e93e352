#pragma once
// The canvas renderer: draws print attributes on a QPainter (printer page, preview, bitmap). The
// scales are device units per 0.1 mm.

#include "kivo/print/ClsPrintTextMeasure.h"
#include "kivo/print/ClsPrintVisitor.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>

class QPainter;

class cPrintVisitorCanvas : public cPrintVisitor {
public:
    cPrintVisitorCanvas(QPainter& canvas, double xScale, double yScale);
    virtual ~cPrintVisitorCanvas() = default;

    bool isSupported(int kind) override;
    void mapValue(int value) override;
    void visitText(cPrintAttributText& element) override;
    void visitTextBlock(cPrintAttributTextBlock& element) override;
    void visitTextRotated(cPrintAttributTextRotated& element) override;
    void visitLine(cPrintAttributLine& element) override;
    void visitLineFeed(cPrintAttributLineFeed& element) override;
    void visitCircle(cPrintAttributCircle& element) override;
    void visitImage(cPrintAttributImage& element) override;
    void visitRect(cPrintAttributRect& element) override;

    // The platform colour value 0x00BBGGRR as a colour.
    static QColor Color(tPrintColor value);
    // A font whose character cell is `cellHeight` device pixels high.
    static QFont MakeFont(const cPrintFont& font, int cellHeight);
    // A measure of texts in the font at its own height (the units of the print attributes), as
    // text blocks wrap with it on every drawing device.
    static TextWidth WidthIn(const cPrintFont& font);
    static Qt::PenStyle PenStyle(std::uint8_t lineStyle);

private:
    // One line of a text in its box (units of the print attributes), cut at the box.
    void DrawLine(const sPrintRect& own, const QString& text, std::uint8_t alignment, const cPrintFont& font);
    // The element font set on the canvas, at the renderer's scale.
    cPrintTextMeasure::sDeviceFont& SelectFont(const cPrintFont& font);

    QPainter& m_canvas;
    cPrintTextMeasure m_measure;
};
