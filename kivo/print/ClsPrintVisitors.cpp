/*
 * Fills in, rebinds and flattens print lists by visitors that carry state from one element to the
 * next, so the order of the visits decides the result. The data set visitor swaps texts by field
 * number and remembers how far a block grew until the next line feed has taken that growth over.
 * The raw text visitor compares each text's top and left with those of the text before it, and
 * from that chooses a new line, a separator or plain appending. The two functions at the end turn
 * the collected lines into bytes and store them.
 */
#include "kivo/print/ClsPrintVisitors.h"

#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitorCanvas.h"
#include "platform/Ansi.h"

#include <algorithm>

#include <QGuiApplication>
#include <QSaveFile>

// --- data set -------------------------------------------------------------------------------

cPrintVisitorDataSet::cPrintVisitorDataSet(int fieldNumber, const QString& value)
    : cPrintVisitor(1.0, 1.0), m_fieldNumber(fieldNumber), m_value(value)
{
}

void cPrintVisitorDataSet::visitText(cPrintAttributText& element)
{
    if (element.getID() == m_fieldNumber)
        element.setText(m_value);
}

void cPrintVisitorDataSet::visitTextBlock(cPrintAttributTextBlock& element)
{
    if (element.getID() != m_fieldNumber)
        return;
    // Read before the text is set and the block refitted, because moveEdge later needs the bottom
    // that the neighbouring lines and frames were laid out against.
    const int oldBottom = element.getRect().bottom;
    element.setText(m_value);
    // A limit of zero or more keeps the block out of the refitting below; with a negative one it
    // takes as many lines as its text wraps to.
    if (element.getLineLimit() >= 0)
        return;
    // Measured in the font the renderers draw it in, so that a long entry takes the lines it
    // wraps to and pushes what stands below it down. Fonts exist only in a program with a window
    // system; without one each entry counts as one line.
    const bool measurable = element.getFont() && qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    element.fitToLines(
        int(WrappedLines(element, measurable ? cPrintVisitorCanvas::WidthIn(*element.getFont()) : TextWidth()).size()));
    const int newBottom = element.getRect().bottom;
    // Of several grown blocks in one group the lowest new bottom wins, together with its own old
    // bottom. If one block goes from 100 to 140 and the next from 100 to 120, the pair stays at
    // 100 and 140.
    if (oldBottom < newBottom && newBottom > m_grownBottom) {
        m_grownBottom = newBottom;
        m_oldBottom = oldBottom;
    }
}

void cPrintVisitorDataSet::visitLine(cPrintAttributLine& element)
{
    // Both values are positive only between a grown block and the next line feed, so a line
    // visited before its block stays where it is.
    if (m_oldBottom > 0 && m_grownBottom > 0)
        element.moveEdge(m_oldBottom, m_grownBottom);
}

void cPrintVisitorDataSet::visitRect(cPrintAttributRect& element)
{
    if (m_oldBottom > 0 && m_grownBottom > 0)
        element.moveEdge(m_oldBottom, m_grownBottom);
}

void cPrintVisitorDataSet::visitLineFeed(cPrintAttributLineFeed& element)
{
    if (element.getHeight() < m_grownBottom)
        element.setHeight(m_grownBottom);
    // The growth ends with its group; without this reset the lines and frames after the feed would
    // still be moved by a block above it.
    m_grownBottom = 0;
    m_oldBottom = -1;
}

// --- list update ----------------------------------------------------------------------------

cPrintVisitorListUpdate::cPrintVisitorListUpdate(cPrintList* printList) : cPrintVisitor(1.0, 1.0), m_printList(printList) {}

void cPrintVisitorListUpdate::visitPageCount(cPrintAttributPageCount& element)
{
    element.setPrintList(m_printList);
}

void cPrintVisitorListUpdate::visitPageNo(cPrintAttributPageNo& element)
{
    element.setPrintList(m_printList);
}

// --- raw text -------------------------------------------------------------------------------

cRawTextPrintVisitor::cRawTextPrintVisitor(QStringList& lines, double pageWidth, double maxWidth, short separator,
                                           bool blocksAsOneText)
    : cPrintVisitor(1.0, 1.0), m_lines(lines), m_pageWidth(pageWidth), m_maxWidth(maxWidth), m_separator(separator),
      m_blocksAsOneText(blocksAsOneText)
{
}

bool cRawTextPrintVisitor::isSupported(int kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 12: return false;
    default: return true;
    }
}

void cRawTextPrintVisitor::visitText(cPrintAttributText& element)
{
    Place(element);
    AppendText(element.getText());
}

void cRawTextPrintVisitor::Place(const cPrintAttributText& element)
{
    const sPrintRect& r = element.getRect();
    bool newLine = false;
    // A last top of 0 matches no element, not even one at top 0, so a new line starts at the
    // beginning and after a line feed.
    if (m_lastTop == 0 || m_lastTop != r.top) {
        if (m_lastTop >= 0) {
            m_lines.append(QString());
            newLine = true;
        }
        m_lastLeft = 0;
    }
    // A last left of 0 means that nothing precedes on this line. Texts with the same top and left
    // are joined directly: lefts of 10, 50 and 50 give a single separator.
    const bool separated = m_lastLeft != 0 && m_lastLeft != r.left;
    if (separated)
        WriteSeparator(r.left);
    m_lastTop = r.top;
    m_lastLeft = r.left;
    if (m_cells) {
        // The sink is first brought up to the number of lines, so that its last row belongs to the
        // current line. An element that merely continues a part adds no cell.
        while (m_cells->size() < std::max<qsizetype>(m_lines.size(), 1))
            m_cells->append(QList<sCell>());
        if (newLine || separated || m_cells->last().isEmpty())
            m_cells->last().append({element.getID(), int(element.getAlignment())});
    }
}

void cRawTextPrintVisitor::visitTextBlock(cPrintAttributTextBlock& element)
{
    if (m_blocksAsOneText) {
        QStringList lines = BlockLines(element);
        // Empty lines would otherwise leave doubled separators. The lines "Address:", "", "Main
        // Street 1 " and "Bern" become "Address: Main Street 1, Bern".
        lines.removeAll(QString());
        Place(element);
        if (m_lines.isEmpty())
            m_lines.append(QString());
        QString joined;
        for (const QString& line : lines) {
            if (!joined.isEmpty()) {
                while (joined.endsWith(u' ') || joined.endsWith(QChar(0xA0)))
                    joined.chop(1);
                joined += joined.endsWith(u':') ? QStringLiteral(" ") : m_blockLineSeparator;
            }
            joined += line;
        }
        m_lines.last() += joined;
        return;
    }
    SplitTextBlock(element, [this](cPrintAttributText& line) { visitText(line); });
}

void cRawTextPrintVisitor::visitLineFeed(cPrintAttributLineFeed&)
{
    m_lastTop = 0;
}

void cRawTextPrintVisitor::WriteSeparator(int left)
{
    if (m_lines.isEmpty())
        m_lines.append(QString());
    QString& line = m_lines.last();
    switch (m_separator) {
    case Tab: line += u'\t'; break;
    case Comma: line += u','; break;
    case Semicolon: line += u';'; break;
    case Blanks: {
        // The left edge is scaled from page width to characters: with a page width of 200, a
        // maximum of 80 and a left of 50 the text starts at column 20. A line already that long
        // gets no blanks, and neither does a page width of 0.
        const double column = m_pageWidth != 0 ? m_maxWidth * left / m_pageWidth : 0;
        while (column > line.size())
            line += u' ';
        break;
    }
    default: break;
    }
}

void cRawTextPrintVisitor::AppendText(const QString& text)
{
    if (m_lines.isEmpty())
        m_lines.append(QString());
    if (!text.contains(u'\n')) {
        m_lines.last() += text;
        return;
    }
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList pieces = t.split(u'\n');
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    // Every piece closes its line, the last one too, so both "a\nb" and "a\nb\n" leave an empty
    // line open for what follows. The sink gets a row each time to stay in step.
    for (const QString& piece : pieces) {
        m_lines.last() += piece;
        m_lines.append(QString());
        if (m_cells)
            m_cells->append(QList<sCell>());
    }
}

QByteArray RawTextFileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out += platform::ToAnsi(line);
        out += "\r\n";
    }
    return out;
}

bool SaveRawTextFile(const QStringList& lines, const QString& fileName, QString* error)
{
    QSaveFile file(fileName);
    // The steps stop at the first failure. Until commit succeeds, an existing target file keeps
    // its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(RawTextFileBytes(lines)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
