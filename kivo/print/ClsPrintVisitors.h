#pragma once
// The visitors that do not draw: filling fields by number, binding page references to their print
// list, and the raw-text renderer that turns a print list into plain text lines.

#include "kivo/print/ClsPrintVisitor.h"

#include <QStringList>

class cPrintList;

// Puts a value into every element of one field number. A text block that grows pushes the lines
// and frames below it (up to the next line feed) and that line feed down with it.
class cPrintVisitorDataSet : public cPrintVisitor {
public:
    cPrintVisitorDataSet(int fieldNumber, const QString& value);

    void visitText(cPrintAttributText& element) override;
    void visitTextBlock(cPrintAttributTextBlock& element) override;
    void visitLine(cPrintAttributLine& element) override;
    void visitLineFeed(cPrintAttributLineFeed& element) override;
    void visitRect(cPrintAttributRect& element) override;

private:
    int m_fieldNumber;
    QString m_value;
    int m_grownBottom = 0;
    int m_oldBottom = -1;
};

// Makes a group at least `height` tall, as a growing block does: the lines and frames at its old
// bottom and its line feed move down to the new one.
class cPrintVisitorGrow : public cPrintVisitor {
public:
    cPrintVisitorGrow(int oldBottom, int height) : cPrintVisitor(1.0, 1.0), m_oldBottom(oldBottom), m_height(height) {}

    void visitLine(cPrintAttributLine& element) override { element.moveEdge(m_oldBottom, m_height); }
    void visitRect(cPrintAttributRect& element) override { element.moveEdge(m_oldBottom, m_height); }
    void visitLineFeed(cPrintAttributLineFeed& element) override
    {
        if (element.getHeight() < m_height)
            element.setHeight(m_height);
    }

private:
    int m_oldBottom;
    int m_height;
};

class cPrintVisitorListUpdate : public cPrintVisitor {
public:
    explicit cPrintVisitorListUpdate(cPrintList* printList);

    void visitPageCount(cPrintAttributPageCount& element) override;
    void visitPageNo(cPrintAttributPageNo& element) override;

private:
    cPrintList* m_printList;
};

// Plain text lines of a print list: a new line for each new top, texts of one line joined by the
// separator. Lines, frames, pictures and line feeds are not written.
class cRawTextPrintVisitor : public cPrintVisitor {
public:
    enum Separator : short { None = 0, Tab = 1, Blanks = 2, Comma = 3, Semicolon = 4 };

    cRawTextPrintVisitor(QStringList& lines, double pageWidth, double maxWidth, short separator, bool blocksAsOneText);
    virtual ~cRawTextPrintVisitor() = default;

    bool isSupported(int kind) override;
    void visitText(cPrintAttributText& element) override;
    void visitTextBlock(cPrintAttributTextBlock& element) override;
    // A block's closing line feed moves the flow below it: what follows starts a line of its own,
    // even at the same top within its own block (every position line of a form starts at the
    // same top).
    void visitLineFeed(cPrintAttributLineFeed& element) override;

    // What stands between the lines of a block written as a single text: ", " unless set; a
    // line that ends in a colon (a caption) is followed by a blank instead. The block's
    // comma-text quoting never reaches the lines.
    void SetBlockLineSeparator(const QString& separator) { m_blockLineSeparator = separator; }

    // Where the parts of the lines come from, a part being what the separators divide: for every
    // line, the field number and alignment of the element that began each part. A workbook takes
    // its cells' kinds from them.
    struct sCell {
        int field = 0;
        int alignment = 0;
    };
    void SetCellSink(QList<QList<sCell>>* cells) { m_cells = cells; }

private:
    // Starts a new line or writes the separator, as the element's place asks.
    void Place(const cPrintAttributText& element);
    void WriteSeparator(int left);
    void AppendText(const QString& text);

    QStringList& m_lines;
    double m_pageWidth;
    double m_maxWidth;
    short m_separator;
    bool m_blocksAsOneText;
    QString m_blockLineSeparator = QStringLiteral(", ");
    QList<QList<sCell>>* m_cells = nullptr;
    int m_lastLeft = 0;
    int m_lastTop = 0;
};

// The lines as the raw-text file holds them: every line followed by CR LF, in Windows-1252.
QByteArray RawTextFileBytes(const QStringList& lines);
// Writes them beside the target and renames, so a failed write never leaves a partial file;
// false (with the reason) when the file cannot be written.
bool SaveRawTextFile(const QStringList& lines, const QString& fileName, QString* error = nullptr);
