// The product-data cache's process-wide state, put back after every test. A test's own
// registration scopes and databases end with the test; what stays is the cache.

#include "kivo/database/ClsQK97Cache.h"
#include "platform/testing/StateReset.h"

namespace {

const kivotest::StateResetRegistrar kDatabase("product-data cache", [] {
    cQK97Cache& cache = GetQK97Cache();
    cache.clear();
    cache.getLoaders() = cQK97CacheLoaders();
    cache.setProgressCreator(nullptr);
    cache.setMainWindow(nullptr);
});

} // namespace
