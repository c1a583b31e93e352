/*
 * Prints a list to a part file beside the target and renames it into place. When the code page
 * cannot hold the part's path, the engine writes into a temporary folder and the result is copied
 * to the part name first. Failures remove the unfinished output and leave as exceptions.
 */
#include "kivo/ui/output/ClsPdfFile.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/ui/output/ClsPartFile.h"
#include "kivo/ui/output/PdfProgress.h"
#include "platform/Ansi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

[[noreturn]] void RaiseNotWritten(const QString& target)
{
    throw platform::Exception(GetTranslator()
                                  ->GetText(QStringLiteral("printengine"), QStringLiteral("PdfNotWritten"), true)
                                  .replace(QStringLiteral("@1"), target));
}

} // namespace

void WritePDFFile(cPrintList* list, const QString& target, const QString& author, int pageHeight, int pageWidth, QWidget* owner)
{
    if (!list)
        RaiseNotWritten(target);
    const QString part = PartFile(target);
    // A part file left from earlier would pass the existence check below even if the engine wrote
    // nothing.
    QFile::remove(part);
    // The temporary folder is deleted with this object, so it has to live until the copy below is
    // done.
    std::optional<QTemporaryDir> libraryFolder;
    QString written = part;
    // A character the code page lacks does not survive the round trip, which makes the two strings
    // differ.
    if (platform::FromAnsi(platform::ToAnsi(part)) != part) {
        libraryFolder.emplace();
        if (!libraryFolder->isValid())
            RaiseNotWritten(target);
        written = libraryFolder->filePath(QStringLiteral("output.pdf"));
    }
    cOutputPrinter printer(1, 1, list->getPageCount());
    try {
        const std::unique_ptr<cProgress> progress = PdfWritingProgress(owner, printer.PageCount(*list));
        printer.PrintToVEXOPDF(written, author, list, pageHeight, pageWidth, progress.get());
    } catch (const ePdfImageLost&) {
        QFile::remove(written);
        throw;
    } catch (const eHKProgError&) {
        QFile::remove(written);
        throw;
    } catch (const platform::Exception& e) {
        QFile::remove(written);
        // The engine names the file it was given, which the user never chose.
        throw platform::Exception(QString(e.Message()).replace(written, target));
    } catch (...) {
        QFile::remove(written);
        throw;
    }
    // Printing may also end without an exception and without a file, so the file itself is
    // checked.
    if (!QFileInfo::exists(written) || (written != part && !QFile::copy(written, part))) {
        QFile::remove(part);
        RaiseNotWritten(target);
    }
    if (!PutInPlace(part, target))
        RaiseNotWritten(target);
}
