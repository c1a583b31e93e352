#include "kivo/print/ClsPrintVisitor.h"

#include "platform/CommaText.h"

#include <algorithm>
#include <cmath>

bool cPrintVisitor::isSupported(int)
{
    return true;
}

void cPrintVisitor::mapValue(int) {}

void cPrintVisitor::visitText(cPrintAttributText&) {}

void cPrintVisitor::visitTextBlock(cPrintAttributTextBlock& element)
{
    visitText(element);
}

void cPrintVisitor::visitTextRotated(cPrintAttributTextRotated& element)
{
    visitText(element);
}

void cPrintVisitor::visitLine(cPrintAttributLine&) {}
void cPrintVisitor::visitLineFeed(cPrintAttributLineFeed&) {}
void cPrintVisitor::visitCircle(cPrintAttributCircle&) {}
void cPrintVisitor::visitImage(cPrintAttributImage&) {}
void cPrintVisitor::visitRect(cPrintAttributRect&) {}

void cPrintVisitor::visitPageCount(cPrintAttributPageCount& element)
{
    visitText(element);
}

void cPrintVisitor::visitPageNo(cPrintAttributPageNo& element)
{
    visitText(element);
}

bool cPrintVisitor::useAlternateHeader()
{
    return false;
}

sPrintRect cPrintVisitor::DeviceRect(const sPrintRect& r) const
{
    const double ox = m_xOffset * m_xScale;
    const double oy = m_yOffset * m_yScale;
    return {static_cast<int>(ox + r.left * m_xScale), static_cast<int>(oy + r.top * m_yScale),
            static_cast<int>(ox + r.right * m_xScale), static_cast<int>(oy + r.bottom * m_yScale)};
}

namespace {

// The entry in lines no wider than `room`: whole words where they fit, a longer word cut.
void WrapEntry(const QString& entry, double room, const cPrintVisitor::TextWidth& width, QStringList& out)
{
    if (width(entry) <= room) {
        out.append(entry);
        return;
    }
    QString line;
    const auto flush = [&] {
        out.append(line);
        line.clear();
    };
    for (const QString& word : entry.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (width(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            flush();
        QString rest = word;
        while (width(rest) > room && rest.size() > 1) {
            qsizetype fit = 1;
            while (fit < rest.size() && width(rest.left(fit + 1)) <= room)
                ++fit;
            out.append(rest.left(fit));
            rest = rest.mid(fit);
        }
        line = rest;
    }
    if (!line.isEmpty())
        flush();
}

} // namespace

namespace {

QStringList Wrapped(const QStringList& entries, const sPrintRect& r, const cPrintVisitor::TextWidth& width)
{
    const double room = r.right - r.left;
    if (!width || room <= 0)
        return entries;
    QStringList lines;
    for (const QString& entry : entries)
        WrapEntry(entry, room, width, lines);
    return lines;
}

} // namespace

QStringList cPrintVisitor::WrappedLines(const cPrintAttributTextBlock& block, const TextWidth& width)
{
    return Wrapped(platform::SplitCommaText(block.getText()), block.getRect(), width);
}

QStringList cPrintVisitor::BlockLines(const cPrintAttributTextBlock& block, const TextWidth& width)
{
    // A growing block that was never filled has no lines yet.
    const int limit = std::max(0, block.getLineLimit());
    QStringList lines = WrappedLines(block, width);
    if (lines.size() > limit)
        lines.resize(limit);
    return lines;
}

cPrintVisitor::sBlockLines cPrintVisitor::FitBlock(const cPrintAttributTextBlock& block, const FontMeasure& measure)
{
    sBlockLines out;
    const cPrintFont* own = block.getFont();
    out.font = own ? *own : cPrintFont();
    out.lineHeight = block.getLineHeight();
    const int limit = std::max(0, block.getLineLimit());
    const QStringList all = platform::SplitCommaText(block.getText());
    // A block prints no more entries than its lines, however small they would fit; the rest
    // counts as lines it cannot hold.
    const QStringList entries = all.mid(0, limit);
    const int beyond = int(all.size() - entries.size());
    if (!measure || !own) {
        out.lines = entries;
        out.needed = int(all.size());
        return out;
    }
    QStringList lines = Wrapped(entries, block.getRect(), measure(out.font));
    // What a block draws stays inside its box: no more lines than its rectangle is high.
    const sPrintRect rect = block.getRect();
    int boxHeight = limit * block.getLineHeight();
    if (rect.bottom > rect.top)
        boxHeight = std::min(boxHeight, rect.bottom - rect.top);
    if (!block.grows() && limit > 0 && lines.size() * block.getLineHeight() > boxHeight) {
        const int least = std::min(own->height, kLeastTextHeight);
        // A text that does not stand whole even at the least height takes it at once: a long
        // remark is wrapped twice, not at every height between.
        cPrintFont smallest = *own;
        smallest.height = least;
        const int leastLine = std::max(1, block.getLineHeight() * least / own->height);
        const QStringList atLeast = Wrapped(entries, block.getRect(), measure(smallest));
        if (atLeast.size() * leastLine > boxHeight) {
            out.font = smallest;
            out.lineHeight = leastLine;
            lines = atLeast;
        }
        for (cPrintFont smaller = *own; smaller.height > least && out.font.height != least;) {
            --smaller.height;
            const int height = std::max(1, block.getLineHeight() * smaller.height / own->height);
            const QStringList fitted = Wrapped(entries, block.getRect(), measure(smaller));
            // The smallest font tried is kept when nothing stands whole: it drops the fewest lines.
            if (fitted.size() * height <= boxHeight || smaller.height == least) {
                out.font = smaller;
                out.lineHeight = height;
                lines = fitted;
                if (fitted.size() * height <= boxHeight)
                    break;
            }
        }
    }
    out.needed = int(lines.size()) + beyond;
    const int room = out.lineHeight > 0 ? boxHeight / out.lineHeight : 0;
    if (lines.size() > room)
        lines.resize(room);
    out.lines = lines;
    return out;
}

void cPrintVisitor::SplitTextBlock(cPrintAttributTextBlock& block, const std::function<void(cPrintAttributText&)>& drawLine,
                                   const FontMeasure& measure)
{
    if (block.getID() == kUnsetFieldID)
        return;
    const sBlockLines fitted = FitBlock(block, measure);
    const sPrintRect r = block.getRect();
    const cPrintFont* font = block.getFont() ? &fitted.font : nullptr;
    int y = r.top;
    for (const QString& text : fitted.lines) {
        // One line high: a line never wraps into the lines below it.
        cPrintAttributText line(0, {r.left, y, r.right, y + fitted.lineHeight}, text, block.getAlignment(), font,
                                block.getBackgroundColor());
        drawLine(line);
        y += fitted.lineHeight;
    }
}

namespace {

// The text in lines no wider than `width`, as a block wraps one entry.
QStringList WrapText(const QString& text, double width, const cPrintVisitor::TextWidth& measure)
{
    return Wrapped({text}, {0, 0, int(width), 0}, measure);
}

} // namespace

cPrintVisitor::sFittedText cPrintVisitor::FitText(const cPrintFont& font, const QString& text, const sPrintRect& box,
                                                  const FontMeasure& measure)
{
    sFittedText out{font, {text}, font.height, true};
    const int width = box.right - box.left;
    if (!measure || width <= 0 || text.isEmpty())
        return out;
    const double needed = measure(font)(text);
    if (needed <= width)
        return out;
    const int least = std::min(font.height, kLeastTextHeight);
    // One line, whole units of height down: the measure at the smaller height is checked again,
    // since a face's widths do not shrink in exact proportion with its height.
    cPrintFont smaller = font;
    smaller.height = std::max(least, int(std::floor(font.height * width / needed)));
    while (smaller.height > least && measure(smaller)(text) > width)
        --smaller.height;
    if (measure(smaller)(text) <= width) {
        out.font = smaller;
        out.lineHeight = smaller.height;
        return out;
    }
    // A box with room for more lines takes the text wrapped, in the largest font that lets it.
    const int height = box.bottom - box.top;
    for (cPrintFont wrapped = font; wrapped.height >= least && height >= 2 * wrapped.height; --wrapped.height) {
        const QStringList lines = WrapText(text, width, measure(wrapped));
        if (lines.size() >= 2 && lines.size() * wrapped.height <= height) {
            out.font = wrapped;
            out.lines = lines;
            out.lineHeight = wrapped.height;
            return out;
        }
    }
    out.font = smaller;
    out.lineHeight = smaller.height;
    out.whole = false;
    return out;
}

void cPrintVisitor::ForEachLine(const sFittedText& fitted, const sPrintRect& box,
                                const std::function<void(const sPrintRect&, const QString&)>& line)
{
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        sPrintRect r = box;
        if (fitted.lines.size() > 1) {
            r.top = box.top + int(i) * fitted.lineHeight;
            r.bottom = r.top + fitted.lineHeight;
        }
        line(r, fitted.lines[i]);
    }
}

int cPrintVisitor::LongestFitting(const cPrintFont& font, const QString& text, const sPrintRect& box, const FontMeasure& measure)
{
    // Whether a text stands is monotonic in its length: the longest start that does is found by
    // halving.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (FitText(font, text.left(mid), box, measure).whole)
            low = mid;
        else
            high = mid - 1;
    }
    return int(low);
}
