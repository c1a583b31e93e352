// A print-form definition file's bytes through the loader: every section is loaded into a block
// (fonts, element lines, language codes, pictures), then the blocks are measured, cloned, filled
// by field number and written as raw text, as the forms and outputs do with them.

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitors.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const QString& FilePath()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-print-XXXXXX"));
    static const QString path = dir.path() + QStringLiteral("/form.ini");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    {
        QFile file(FilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    cPrintList printList(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    {
        cPrintAttributListLoader loader(FilePath());
        const QStringList sections = platform::IniFile(FilePath()).ReadSections();
        for (const QString& section : sections) {
            auto* page = new cPrintAttributList(1, 7);
            loader.LoadSection(section, page);
            loader.LoadSection(section, page);
            std::unique_ptr<cPrintAttribut> copy(page->clone());
            if (copy->getHeight() != page->getHeight())
                std::abort();
            cPrintVisitorListUpdate update(&printList);
            page->accept(update);
            for (int field : {0, 1, 100, -987654}) {
                cPrintVisitorDataSet set(field, QStringLiteral("a,\"b c\"\r\nd"));
                page->accept(set);
            }
            printList.AddPage(page);
        }
    }
    QStringList lines;
    cRawTextPrintVisitor raw(lines, 2100, 160, 2, false);
    for (int page = 1; page <= printList.getPageCount(); ++page)
        printList.print(page, raw);
    return 0;
}
