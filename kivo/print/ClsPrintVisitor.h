#pragma once
// The visitor over print attributes. Renderers (canvas, PDF, raw text) draw the elements; other
// visitors change them (field values, page references). Element coordinates are 0.1 mm; a
// renderer maps them to its device with its scales after adding its offsets. The y offset is set
// by the print list at each page and before its footer and moved on by line feeds.

#include "kivo/print/ClsPrintAttribut.h"

#include <functional>

class cPrintVisitor {
public:
    // The width of a text in a block's font, in the units of its rectangle.
    using TextWidth = std::function<double(const QString&)>;

    cPrintVisitor(double xScale, double yScale) : m_xScale(xScale), m_yScale(yScale) {}
    // Renderers that own resources declare their own destructor; deleting through the base is
    // therefore not allowed.
    cPrintVisitor(const cPrintVisitor&) = delete;
    cPrintVisitor& operator=(const cPrintVisitor&) = delete;

    virtual bool isSupported(int kind);
    virtual void mapValue(int value);
    virtual void visitText(cPrintAttributText& element);
    virtual void visitTextBlock(cPrintAttributTextBlock& element);
    virtual void visitTextRotated(cPrintAttributTextRotated& element);
    virtual void visitLine(cPrintAttributLine& element);
    virtual void visitLineFeed(cPrintAttributLineFeed& element);
    virtual void visitCircle(cPrintAttributCircle& element);
    virtual void visitImage(cPrintAttributImage& element);
    virtual void visitRect(cPrintAttributRect& element);
    virtual void visitPageCount(cPrintAttributPageCount& element);
    virtual void visitPageNo(cPrintAttributPageNo& element);
    virtual bool useAlternateHeader();

    double getXScale() const { return m_xScale; }
    double getYScale() const { return m_yScale; }
    int getXOffset() const { return m_xOffset; }
    int getYOffset() const { return m_yOffset; }
    void setXOffset(int offset) { m_xOffset = offset; }
    void setYOffset(int offset) { m_yOffset = offset; }

    // The element rectangle on the device: offsets added and scaled, truncated toward zero.
    sPrintRect DeviceRect(const sPrintRect& element) const;

    // Every entry of the block's text in lines no wider than its box: an entry wider than the box
    // wraps at blanks (a word wider than the box at its letters). Without a measure, one line an
    // entry.
    static QStringList WrappedLines(const cPrintAttributTextBlock& block, const TextWidth& width);

protected:
    ~cPrintVisitor() = default;

    // The measure of texts in a font.
    using FontMeasure = std::function<TextWidth(const cPrintFont&)>;
    // Draws a text block line by line through `drawLine`: each line as a temporary text element
    // (field number 0) one line height below the one before, up to the block's line limit, the
    // entries wrapped with the measure; the wrapped lines count against the limit. A block of a
    // fixed number of lines whose wrapped text needs more lines than its box holds is drawn in a
    // font as much smaller (down to half its height, the lines closer in proportion) as it needs
    // to stand whole in the box. A growing block measured its wrapped lines when its text was set
    // (cPrintVisitorDataSet).
    static void SplitTextBlock(cPrintAttributTextBlock& block, const std::function<void(cPrintAttributText&)>& drawLine,
                               const FontMeasure& measure = {});
    // The lines SplitTextBlock draws.
    static QStringList BlockLines(const cPrintAttributTextBlock& block, const TextWidth& width = {});

private:
    double m_xScale;
    double m_yScale;
    int m_xOffset = 0;
    int m_yOffset = 0;
};
