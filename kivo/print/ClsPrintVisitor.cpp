#include "kivo/print/ClsPrintVisitor.h"

#include "platform/CommaText.h"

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

void cPrintVisitor::SplitTextBlock(cPrintAttributTextBlock& block,
                                   const std::function<void(cPrintAttributText&)>& drawLine)
{
    if (block.getID() == kUnsetFieldID)
        return;
    const QStringList lines = platform::SplitCommaText(block.getText());
    const sPrintRect r = block.getRect();
    int y = r.top;
    for (int i = 0; i < lines.size() && i < block.getLineLimit(); ++i) {
        cPrintAttributText line(0, {r.left, y, r.right, r.bottom}, lines[i], block.getAlignment(), block.getFont(),
                                block.getBackgroundColor());
        drawLine(line);
        y += block.getLineHeight();
    }
}
