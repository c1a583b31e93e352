/*
 * Gives each connection list of the product-data cache the function that reads it from the
 * database. FillConnectionLoaders only stores these functions; a list is read when its loader is
 * called with a database and an optional display.
 */
#include "kivo/connections/ConnectionLoaders.h"

#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/database/ClsQK97Cache.h"

namespace {

template <class T>
cQK97CacheLoaders::Load<T> LoadList()
{
    return [](cHKDatabase& database, cUrProgressHndl* display) {
        auto list = std::make_unique<T>();
        // A row reader that looks its texts up by key opens the text table as a further statement.
        cHKReadTransaction transaction(database);
        // If the load throws, the unique_ptr frees the half-filled list and nothing reaches the
        // cache.
        list->load(database, display);
        return MakeCacheOwned(std::move(list));
    };
}

} // namespace

void FillConnectionLoaders(cQK97CacheLoaders& loaders)
{
    loaders.connectionCodeListe = LoadList<cConnectionCodeListe>();
    loaders.connectionCodeImages = LoadList<cConnectionCodeImages>();
    loaders.connectionGroupList = LoadList<cConnectionGroupList>();
    loaders.ventilationGroupList = LoadList<cVentilationGroupList>();
    loaders.drainingGroupListe = LoadList<cDrainingGroupListe>();
    loaders.anschlDimGroupList = LoadList<cAnschlDimGroupList>();
    // This list takes the database and the display in its constructor, whereas LoadList needs a
    // default constructor and a load method.
    loaders.couplingGroupLst = [](cHKDatabase& database, cUrProgressHndl* display) {
        return MakeCacheOwned(std::make_unique<cCouplingGroupLst>(database, display));
    };
}
