#pragma once
// Installs the loaders of the connection lists in the product-data cache: connection codes and
// their pictures, connection groups, venting and draining position groups, dimension groups and
// coupling groups. The program and the tests call it before the first load.

void InstallConnectionLoaders();
