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

QStringList cPrintVisitor::BlockLines(const cPrintAttributTextBlock& block, const TextWidth& width)
{
    const QStringList entries = platform::SplitCommaText(block.getText());
    const sPrintRect r = block.getRect();
    const double room = r.right - r.left;
    // A growing block that was never filled has no lines yet.
    const int limit = std::max(0, block.getLineLimit());
    QStringList lines;
    for (const QString& entry : entries) {
        if (lines.size() >= limit)
            break;
        if (width && !block.grows() && room > 0)
            WrapEntry(entry, room, width, lines);
        else
            lines.append(entry);
    }
    if (lines.size() > limit)
        lines.resize(limit);
    return lines;
}

void cPrintVisitor::SplitTextBlock(cPrintAttributTextBlock& block,
                                   const std::function<void(cPrintAttributText&)>& drawLine, const TextWidth& width)
{
    if (block.getID() == kUnsetFieldID)
        return;
    const QStringList lines = BlockLines(block, width);
    const sPrintRect r = block.getRect();
    int y = r.top;
    for (const QString& text : lines) {
        cPrintAttributText line(0, {r.left, y, r.right, r.bottom}, text, block.getAlignment(), block.getFont(),
                                block.getBackgroundColor());
        drawLine(line);
        y += block.getLineHeight();
    }
}
