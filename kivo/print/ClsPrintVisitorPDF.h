#pragma once
// The PDF renderer: every visited element becomes one call of the PDF library binding. Creating
// it opens the document; EndDoc saves it. A renderer destroyed without EndDoc (a failure half way
// through the pages) writes no file. Scales are 1/100 mm per 0.1 mm (10.0).

#include "kivo/print/ClsPrintTextMeasure.h"
#include "kivo/print/ClsPrintVisitor.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class cVEXOPDFDLL;

class cPrintVisitorPDF : public cPrintVisitor {
public:
    cPrintVisitorPDF(const QString& fileName, const QString& author, double xScale, double yScale, bool landscape);
    virtual ~cPrintVisitorPDF();

    // The binding loaded, initialised and its document open.
    bool IsValid() const;
    void NewPage();
    // Saves the document; the library's result (0 when the file was written).
    int EndDoc();
    // The first picture file that could not be placed; empty when none.
    QString LostImage() const;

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

    // On and off lengths of a pen style in pen widths; empty for a solid line.
    static std::vector<int> DashPattern(std::uint8_t lineStyle);
    // The text of the element turned as it asks, as a bitmap of one pixel per 0.1 mm, and the
    // rectangle it takes in element coordinates.
    static QImage RotatedTextBitmap(const cPrintAttributTextRotated& element, sPrintRect* placed);

    const QString& GetFileName() const { return m_fileName; }
    const QString& GetAuthor() const { return m_author; }

private:
    // One line of a text in its box (units of the print attributes).
    void DrawLine(const sPrintRect& own, const QString& text, std::uint8_t alignment, const cPrintFont& font);

    // The face name the library gets for a font, in its code page.
    const QByteArray& DrawnFace(const cPrintFont& font);

    QString m_fileName;
    QString m_author;
    std::unique_ptr<cVEXOPDFDLL> m_pdf;
    cPrintTextMeasure m_measure;
    QHash<cPrintTextMeasure::sFontKey, QByteArray> m_drawnFaces;
};
