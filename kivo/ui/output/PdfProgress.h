#pragma once
// The progress of writing a print list as a PDF file or printing it, a step a page, shown once the
// output has taken a while: the print dialog's outputs and the preview's share them.

#include "kivo/common/TextIds.h"
#include "kivo/common/ui/DlgProgress.h"

#include <memory>

inline std::unique_ptr<cProgress> PdfWritingProgress(QWidget* owner, int pages)
{
    return std::make_unique<cBusyProgressKIVO>(owner, textid::WritingPdf, pages);
}

// Drawing the pages for the printer takes Qt about a third of a second a hundred pages.
inline std::unique_ptr<cProgress> PrintingProgress(QWidget* owner, int pages)
{
    return std::make_unique<cBusyProgressKIVO>(owner, textid::PrintingForm, pages);
}
