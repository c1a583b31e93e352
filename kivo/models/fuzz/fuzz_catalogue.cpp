// The product-data cache's start-up load from a catalogue with hostile rows
// (kivo/models/fuzz/HostileCatalogue.h): the load either ends with the catalogue's items or
// raises one of the program's errors, and a second load after a clear reads the same.

#include "kivo/models/fuzz/HostileCatalogue.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Kept to the end of the process: the database registry it registers with goes first.
    static auto* catalogue = new hostilecatalogue::cHostileCatalogue;
    catalogue->Prepare(data, size);
    cQK97Cache& cache = GetQK97Cache();
    for (int round = 0; round < 2; ++round) {
        cache.clear();
        fuzzinstallation::Loaded([&] {
            cache.loadAll(nullptr, nullptr);
            return true;
        });
    }
    cache.clear();
    return 0;
}
