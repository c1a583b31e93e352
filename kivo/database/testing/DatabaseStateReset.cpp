// The product-data cache's process-wide state, put back after every test. A test's own
// registration scopes and databases end with the test; what stays is the cache.

#include "kivo/database/testing/CacheLoadersAfterReset.h"
#include "platform/testing/StateReset.h"

std::function<cQK97CacheLoaders()>& kivotest::CacheLoadersAfterReset()
{
    static std::function<cQK97CacheLoaders()> loaders;
    return loaders;
}

namespace {

const kivotest::StateResetRegistrar kDatabase("product-data cache", [] {
    cQK97Cache& cache = GetQK97Cache();
    cache.clear();
    const std::function<cQK97CacheLoaders()>& loaders = kivotest::CacheLoadersAfterReset();
    cache.getLoaders() = loaders ? loaders() : cQK97CacheLoaders();
    cache.setProgressCreator(nullptr);
    cache.setMainWindow(nullptr);
});

} // namespace
