#pragma once
// Fills the loaders of the connection lists of the product-data cache: connection codes and
// their pictures, connection groups, venting and draining position groups, dimension groups and
// coupling groups. The program's start fills them through CatalogueLoaders (kivo/models), a test
// below the models itself.

struct cQK97CacheLoaders;

void FillConnectionLoaders(cQK97CacheLoaders& loaders);
