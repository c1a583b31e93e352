#pragma once
// The one way a print list becomes a PDF file at the path the user chose, for the print dialog
// and the print preview alike.

#include <QString>

class QWidget;
class cPrintList;

// Writes every page of the list to `target`. The file is written beside the target and put in
// place whole, so a failure keeps the former file. The PDF library takes its file name in the
// Windows code page; a path that page cannot hold ("Łódź.pdf") is written by the library into a
// folder of its own and copied beside the target, so the file gets the name the user chose.
// Throws when no file was written: ePdfImageLost naming the picture, any other failure of the
// print engine as a platform::Exception (an eHKProgError as it came) whose text names `target`,
// never a file the user did not choose. A writing that takes a while shows its progress, a step a
// page, over `owner`.
void WritePDFFile(cPrintList* list, const QString& target, const QString& author, int pageHeight, int pageWidth, QWidget* owner);
