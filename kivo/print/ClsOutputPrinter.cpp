/*
 * Sends the pages of a finished print list through a drawing visitor, either a canvas on a printer
 * or a PDF document, and reports failures as exceptions. Both ways share one page range:
 * FirstIndex counts from 0 and LastPage from 1, so the loops run from the first up to but not
 * including the last and ask the list for page i + 1. The printer job is aborted when a page
 * fails, while the PDF way learns from EndDoc whether the file was written.
 */
#include "kivo/print/ClsOutputPrinter.h"

#include "kivo/common/ClsProgress.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitorCanvas.h"
#include "kivo/print/ClsPrintVisitorPDF.h"
#include "pdfwriter/include/VexoPDF32.h"
#include "platform/Exception.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace {

// Some of these texts hold the placeholder @1, which the caller has to replace with a file or
// picture name.
QString Text(const char* key)
{
    return GetTranslator()->GetText(QStringLiteral("printengine"), QLatin1String(key), true);
}

} // namespace

cOutputPrinter::cOutputPrinter(int copies, int firstPage, int lastPage)
    : m_copies(copies), m_firstPage(firstPage), m_lastPage(lastPage)
{
}

QPrinter& cOutputPrinter::ApplicationPrinter()
{
    // Lives to the end of the process: destroyed after the application object, the printer
    // would reach into the print-support plugins that are already gone.
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

// Turns the page number into an index from 0. For pages 2 to 4 this gives 1 and LastPage gives 4,
// so the loop takes the indexes 1, 2 and 3.
int cOutputPrinter::FirstIndex() const
{
    return m_firstPage == -1 ? 0 : m_firstPage - 1;
}

int cOutputPrinter::LastPage(const cPrintList& list) const
{
    // A given last page is used as it is and not held against the page count of the list.
    return m_lastPage == -1 ? list.getPageCount() : m_lastPage;
}

void cOutputPrinter::Print(cPrintList* printList, const QString& title, int pageHeight, int pageWidth, cProgress* progress)
{
    // Checked here as well, so that a call without a list does not create the application's
    // printer.
    if (!printList)
        throw platform::Exception(QStringLiteral("Error in cOutputPrinter::Print"));
    Print(ApplicationPrinter(), printList, title, pageHeight, pageWidth, progress);
}

void cOutputPrinter::Print(QPrinter& printer, cPrintList* printList, const QString& title, int pageHeight, int pageWidth,
                           cProgress* progress)
{
    // The page sizes are divisors for the scale below, so zero must not get through.
    if (!printList || pageHeight <= 0 || pageWidth <= 0)
        throw platform::Exception(QStringLiteral("Error in cOutputPrinter::Print"));
    printer.setCopyCount(m_copies < 1 ? 1 : m_copies);
    printer.setDocName(title);
    printer.setPageOrientation(pageHeight > pageWidth ? QPageLayout::Portrait : QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(&printer))
        throw platform::Exception(Text("PrinterNotStarted"));
    try {
        // Read after the orientation is set, because the printable area depends on it. The scale
        // is pixels per 0.1 mm: an area 4200 pixels wide for a page of 2100 gives 2.0.
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        cPrintVisitorCanvas canvas(painter, static_cast<double>(area.width()) / pageWidth,
                                   static_cast<double>(area.height()) / pageHeight);
        const int last = LastPage(*printList);
        for (int i = FirstIndex(); i < last; ++i) {
            printList->print(i + 1, canvas);
            if (progress)
                progress->Step();
            // A new page is asked for between pages only; after the last one it would add an empty
            // sheet.
            if (i + 1 != last && !printer.newPage())
                throw platform::Exception(Text("PrinterNotStarted"));
        }
    } catch (...) {
        // The job goes: a half-drawn document never reaches the printer.
        printer.abort();
        // The painter is ended after the abort, since ending it on a running job would complete
        // the job, and before the file is removed.
        painter.end();
        // A print to a file leaves no half document behind either.
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        throw;
    }
    // Ending the painter completes the job, so a failure can still turn up here.
    if (!painter.end())
        throw platform::Exception(Text("PrinterNotStarted"));
}

void cOutputPrinter::PrintToVEXOPDF(const QString& fileName, const QString& author, cPrintList* printList, int pageHeight,
                                    int pageWidth, cProgress* progress)
{
    if (!printList)
        throw platform::Exception(QStringLiteral("Error in cOutputPrinter::PrintToVEXOPDF"));
    cPrintVisitorPDF pdf(fileName, author, 10.0, 10.0, pageHeight < pageWidth);
    // Without the library (its message has been shown) every drawing call would only repeat it.
    if (!pdf.IsValid())
        throw platform::Exception(Text("PdfNotWritten").replace(QStringLiteral("@1"), fileName));
    const int last = LastPage(*printList);
    const int first = FirstIndex();
    // Each page is opened before it is drawn, so a page that draws nothing still counts as one.
    for (int i = first; i < last; ++i) {
        pdf.NewPage();
        printList->print(i + 1, pdf);
        if (progress)
            progress->Step();
    }
    const int result = pdf.EndDoc();
    // The two special results are asked for first, as the general check below would catch them
    // too. No page means that the range was empty and the loop never ran.
    if (result == VEXOPDF_ERR_NO_PAGE)
        throw platform::Exception(Text("PdfNoPages"));
    // A missing object is blamed on a picture only when the renderer can name one; otherwise it
    // falls through to the general message.
    if (result == VEXOPDF_ERR_NO_OBJECT && !pdf.LostImage().isEmpty())
        throw ePdfImageLost(Text("PdfImageLost").replace(QStringLiteral("@1"), pdf.LostImage()));
    if (result != VEXOPDF_OK)
        throw platform::Exception(Text("PdfNotWritten").replace(QStringLiteral("@1"), fileName));
}
