// A test above the catalogue subsystems finds the product-data cache's loaders filled as the
// program's start fills them: before its first test, and again after every reset.

#include "kivo/database/testing/CacheLoadersAfterReset.h"
#include "kivo/models/ModelLoaders.h"

namespace {

const bool kFilled = [] {
    kivotest::CacheLoadersAfterReset() = &CatalogueLoaders;
    GetQK97Cache().setLoaders(CatalogueLoaders());
    return true;
}();

} // namespace
