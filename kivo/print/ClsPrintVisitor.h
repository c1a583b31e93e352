#pragma once
// The visitor over print attributes. Renderers (canvas, PDF, raw text) draw the elements; other
// visitors change them (field values, page references). Element coordinates are 0.1 mm; a
// renderer maps them to its device with its scales after adding its offsets. The y offset is set
// by the print list at each page and before its footer and moved on by line feeds.

#include "kivo/print/ClsPrintAttribut.h"

#include <QStringList>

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

    // The measure of texts in a font.
    using FontMeasure = std::function<TextWidth(const cPrintFont&)>;

    // The least height (6 pt) a text is made smaller to so that it stands in its box; a font of
    // its own below it stays as it is.
    static constexpr int kLeastTextHeight = 24;
    // How a single text stands in its box: in its own font, or one as much smaller as it needs
    // down to the least height, on one line; where the box is tall enough for more lines, wrapped
    // into them. A text that stands in no such way is not whole: it is drawn on one line at the
    // least height and cut at its box, and the print is refused before that (cPrintFitCheck).
    struct sFittedText {
        cPrintFont font;
        QStringList lines;
        int lineHeight = 0;
        bool whole = true;
    };
    static sFittedText FitText(const cPrintFont& font, const QString& text, const sPrintRect& box, const FontMeasure& measure);
    // Each line of a fitted text with the box it stands in: the whole box for a single line, one
    // line height of it for each wrapped line.
    static void ForEachLine(const sFittedText& fitted, const sPrintRect& box,
                            const std::function<void(const sPrintRect&, const QString&)>& line);
    // The most characters from the start of the text that stand whole in the box.
    static int LongestFitting(const cPrintFont& font, const QString& text, const sPrintRect& box, const FontMeasure& measure);

    // The lines of a text block as they are drawn: the entries wrapped to the box, in the block's
    // font or one smaller (no smaller than the least height, the lines closer in proportion) where
    // a block of a fixed number of lines needs it to stand whole, up to the lines its box holds.
    // `needed` is the number of lines the whole text takes at that font: more than `lines` holds,
    // and the rest is not drawn.
    struct sBlockLines {
        cPrintFont font;
        QStringList lines;
        int lineHeight = 0;
        int needed = 0;
    };
    static sBlockLines FitBlock(const cPrintAttributTextBlock& block, const FontMeasure& measure);

protected:
    ~cPrintVisitor() = default;
    // Draws a text block line by line through `drawLine`: each line as a temporary text element
    // (field number 0) one line height high, below the one before, as FitBlock lays them out. A
    // growing block measured its wrapped lines when its text was set (cPrintVisitorDataSet).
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
