#pragma once
// Sends a finished print list to the printer (through the canvas renderer) or to a PDF file
// (through the PDF renderer), for a range of pages and a number of copies. Page sizes are 0.1 mm.

#include "platform/Exception.h"

#include <QString>

class cPrintList;
class QPrinter;
class cProgress;

// A PDF file not written because a picture of the document could not be read; the message names it.
class ePdfImageLost : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class cOutputPrinter {
public:
    // Copies below 1 print one; pages count from 1, -1 for the first or the last page.
    cOutputPrinter(int copies, int firstPage, int lastPage);

    // Prints on the application's printer (ApplicationPrinter). Failures are exceptions; a failed
    // job is aborted, never left open. `progress`, when given, steps once a page.
    void Print(cPrintList* printList, const QString& title, int pageHeight, int pageWidth, cProgress* progress = nullptr);
    void Print(QPrinter& printer, cPrintList* printList, const QString& title, int pageHeight, int pageWidth,
               cProgress* progress = nullptr);

    // Writes the pages to a PDF file through the PDF writer library. Throws when no file was
    // written (no library, no page, a file that cannot be written); a failure half way through the
    // pages leaves no file behind. `progress`, when given, steps once a page.
    void PrintToVEXOPDF(const QString& fileName, const QString& author, cPrintList* printList, int pageHeight, int pageWidth,
                        cProgress* progress = nullptr);
    // The pages PrintToVEXOPDF writes of the list.
    int PageCount(const cPrintList& list) const { return LastPage(list) - FirstIndex(); }

    // The program's printer, set up by the print dialogs; created on first use.
    static QPrinter& ApplicationPrinter();

private:
    int FirstIndex() const;
    int LastPage(const cPrintList& list) const;

    int m_copies;
    int m_firstPage;
    int m_lastPage;
};
