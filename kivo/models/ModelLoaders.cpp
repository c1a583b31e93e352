/*
 * Fills the callbacks through which the product-data cache reads models, fan steps, model
 * conditions and model lists. Those that read the database hold the new object in a unique_ptr
 * until MakeCacheOwned takes it, so a load that throws leaves nothing behind. The last callback
 * reads nothing and only looks a model up in a list already loaded.
 */
#include "kivo/models/ModelLoaders.h"

#include "kivo/connections/ConnectionLoaders.h"
#include "kivo/models/ClsFanStep.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModelCondition.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"

void FillModelLoaders(cQK97CacheLoaders& loaders)
{
    loaders.modell = [](cHKDatabase& database, const cModellKey& key) {
        // The text table and the length list are further statements.
        cHKReadTransaction transaction(database);
        return MakeCacheOwned(std::make_unique<cModell>(database, key));
    };
    loaders.fanStepLst = [](cHKDatabase& database, cUrProgressHndl* display) {
        auto list = std::make_unique<cFanStepLst>();
        list->load(database, display);
        return MakeCacheOwned(std::move(list));
    };
    loaders.modelConditionLst = [](cHKDatabase& database, cUrProgressHndl* display) {
        auto list = std::make_unique<cModelConditionLst>();
        list->load(database, display);
        return MakeCacheOwned(std::move(list));
    };
    loaders.modellListe = [](cHKDatabase& database, const cProdukteGruppeKey& key, cUrProgressHndl* display) {
        // Each model reads its length list and, on the table road, its texts: further statements.
        cHKReadTransaction transaction(database);
        auto list = std::make_unique<cModellListe>();
        list->load(database, key, display);
        return MakeCacheOwned(std::move(list));
    };
    // The written return type matters: without it the lambda would deduce a cModell by value
    // instead of a reference into the list.
    loaders.modellOfList = [](const cModellListe& list, const cModellKey& key) -> const cModell& { return list.get(key); };
}

cQK97CacheLoaders CatalogueLoaders()
{
    cQK97CacheLoaders loaders;
    FillProductGroupLoaders(loaders);
    FillConnectionLoaders(loaders);
    FillModelLoaders(loaders);
    return loaders;
}
