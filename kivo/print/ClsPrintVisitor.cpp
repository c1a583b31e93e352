#include "kivo/print/ClsPrintVisitor.h"

#include "platform/CommaText.h"

#include <algorithm>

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

void cPrintVisitor::SplitTextBlock(cPrintAttributTextBlock& block,
                                   const std::function<void(cPrintAttributText&)>& drawLine, const FontMeasure& measure)
{
    if (block.getID() == kUnsetFieldID)
        return;
    const cPrintFont* own = block.getFont();
    if (!measure || !own) {
        const QStringList lines = BlockLines(block);
        const sPrintRect r = block.getRect();
        int y = r.top;
        for (const QString& text : lines) {
            cPrintAttributText line(0, {r.left, y, r.right, r.bottom}, text, block.getAlignment(), own,
                                    block.getBackgroundColor());
            drawLine(line);
            y += block.getLineHeight();
        }
        return;
    }
    cPrintFont font = *own;
    int lineHeight = block.getLineHeight();
    const int limit = std::max(0, block.getLineLimit());
    // A block prints no more entries than its lines, however small they would fit.
    const QStringList entries = platform::SplitCommaText(block.getText()).mid(0, limit);
    QStringList lines = Wrapped(entries, block.getRect(), measure(font));
    const int boxHeight = limit * block.getLineHeight();
    if (!block.grows() && limit > 0 && lines.size() > limit) {
        for (cPrintFont smaller = font; smaller.height > own->height / 2;) {
            --smaller.height;
            const int height = std::max(1, block.getLineHeight() * smaller.height / own->height);
            const QStringList fitted = Wrapped(entries, block.getRect(), measure(smaller));
            if (fitted.size() * height <= boxHeight) {
                font = smaller;
                lineHeight = height;
                lines = fitted;
                break;
            }
        }
    }
    const int room = lineHeight > 0 ? boxHeight / lineHeight : 0;
    if (lines.size() > room)
        lines.resize(room);
    const sPrintRect r = block.getRect();
    int y = r.top;
    for (const QString& text : lines) {
        cPrintAttributText line(0, {r.left, y, r.right, r.bottom}, text, block.getAlignment(), &font,
                                block.getBackgroundColor());
        drawLine(line);
        y += lineHeight;
    }
}
