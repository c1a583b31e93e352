#pragma once
// The loaders the product-data cache gets back after every test: none, unless the testing target
// of the catalogue subsystems above the database (kivo/models/testing) names how to fill them.

#include "kivo/database/ClsQK97Cache.h"

#include <functional>

namespace kivotest {

std::function<cQK97CacheLoaders()>& CacheLoadersAfterReset();

} // namespace kivotest
