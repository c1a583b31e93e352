#pragma once
// Installs the loaders of the models in the product-data cache (and those of the product groups,
// which the models' length lists are built from). The program and the tests call it before the
// first load.

void InstallModelLoaders();
