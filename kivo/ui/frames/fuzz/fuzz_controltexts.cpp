// The electric-control grid's texts from the catalogue and the language file: an article's row
// (lines of the input as its entries: name, value column, ...) read for its wattage with and
// without the value column, and each line split as a bracketed header. The two header lines must
// be the text's beginning.

#include "kivo/ui/frames/ClsControlTexts.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList entries = text.split(u'\n');
    ControlRowWattage(entries, true);
    const int fromName = ControlRowWattage(entries, false);
    if (fromName != 0 && !entries[0].contains(QString::number(fromName).left(1)))
        std::abort();
    for (const QString& line : entries) {
        QString line1;
        QString line2;
        if (SplitBracketHeader(line, line1, line2) && !line.startsWith(line1 + line2))
            std::abort();
    }
    return 0;
}
