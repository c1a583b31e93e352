#pragma once
// The progress of writing a print list as a PDF file, a step a page, shown once the writing has
// taken a while: the print dialog's PDF output and the preview's PDF share it.

#include "kivo/common/TextIds.h"
#include "kivo/common/ui/DlgProgress.h"

#include <memory>

inline std::unique_ptr<cProgress> PdfWritingProgress(QWidget* owner, int pages)
{
    return std::make_unique<cBusyProgressKIVO>(owner, textid::WritingPdf, pages);
}
