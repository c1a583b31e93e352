// The product groups' long texts as the budget fills them: the input's bytes as UTF-8 are the
// template, its first bytes also the model text that replaces "${model}". Whatever the template
// holds, no marker word may reach the page, and its lines must come back from the comma text the
// text block reads.

#include "kivo/printforms/objectlist/ClsBudgetTemplate.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "platform/CommaText.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool HoldsMarker(const QString& text)
{
    for (const char* marker : {"${start water}", "${end water}", "${start electro}", "${end electro}"})
        if (text.contains(QLatin1String(marker)))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    cHKDataRecord record{};
    record.PowerReal = 4294967295u;
    record.Height = -1;
    record.Len = -2147483647 - 1;
    SetRecordText(record.ModelText, text.left(40));
    for (bool electric : {false, true}) {
        const QString filled = FillBudgetTemplate(TemplateLines(text, false), record, electric);
        if (HoldsMarker(filled))
            std::abort();
        const QStringList lines = SplitTextLines(filled);
        // A NUL ends a comma text, as it ends the window library's C strings.
        if (!filled.contains(QChar(u'\0')) && platform::SplitCommaText(platform::JoinCommaText(lines)) != lines
            && !lines.isEmpty())
            std::abort();
    }
    return 0;
}
