// A stored default connection definition as the user settings may hold it: read into a
// definition; what reads must write back to a text that reads again to the same text.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ClsAnschlussDefText.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    cAnschlussDef definition(true);
    try {
        if (!AnschlussDefFromText(text, definition))
            return 0;
    } catch (const platform::db::EConvertError&) {
        return 0;
    }
    const QString written = AnschlussDefToText(definition);
    cAnschlussDef again(true);
    if (!AnschlussDefFromText(written, again) || AnschlussDefToText(again) != written)
        std::abort();
    return 0;
}
