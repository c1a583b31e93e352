#pragma once
// The loaders of the product-data cache, filled by the catalogue subsystems above the database.

#include "kivo/database/ClsQK97Cache.h"

// Fills the loaders of the models (not those of the product groups they are built from).
void FillModelLoaders(cQK97CacheLoaders& loaders);

// Every loader of the cache: product groups and accessories, connections, models. The program's
// start hands them to the cache once (cQK97Cache::setLoaders, which checks that none is missing).
cQK97CacheLoaders CatalogueLoaders();
