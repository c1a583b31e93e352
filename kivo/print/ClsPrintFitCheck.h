#pragma once
// What a drawn document cannot hold, found before anything is drawn: a text that does not stand in
// its box at the least height even where it may wrap, and a text block whose lines do not all fit
// its box. The print dialog refuses such a document with a message naming the value and how much
// of it the form holds, so that nothing is cut or dropped without a word.

#include "kivo/print/ClsPrintTextMeasure.h"
#include "kivo/print/ClsPrintVisitor.h"

#include <QString>

#include <vector>

class cPrintList;

class cPrintFitCheck : public cPrintVisitor {
public:
    struct sOverfull {
        // What the user calls the value (the element's caption), else the start of the text.
        QString field;
        // Characters of a single text, lines of a block.
        bool lines = false;
        // The most the box holds: characters from the start of the text, or lines.
        int most = 0;
        int page = 0;
    };

    // Every page of the list with its header and footer, measured as the renderers draw. The
    // first finding of each field is kept.
    static std::vector<sOverfull> Check(cPrintList& list);

    void visitText(cPrintAttributText& element) override;
    void visitTextBlock(cPrintAttributTextBlock& element) override;
    void visitTextRotated(cPrintAttributTextRotated&) override {}
    void visitPageCount(cPrintAttributPageCount&) override {}
    void visitPageNo(cPrintAttributPageNo&) override {}

private:
    cPrintFitCheck() : cPrintVisitor(1.0, 1.0) {}
    void Add(const cPrintAttributText& element, bool lines, int most);

    int m_page = 0;
    std::vector<sOverfull> m_found;
    cPrintTextMeasure m_measure;
};
