// A state file's bytes through the updater's reader: whatever it reads must write out as a file
// that reads back to the same table.

#include "patchrun/Clsdata2file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cData2 table;
    table.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!table.CanSave())
        std::abort();
    for (const auto& [key, value] : table.Entries())
        if (table.GetValue(key) != value)
            std::abort();
    cData2 back;
    back.LoadFromBytes(table.ToBytes());
    if (back.Entries() != table.Entries())
        std::abort();
    return 0;
}
