/*
 * Answers requests for catalogue items from slots and maps, and reads an item only when it is
 * absent. A getter looks at its slot first, checks the loader if it needs one, then does the read
 * inside serve, where it looks again and stores the result only after the read has returned.
 * loadWithText and loadWithWindow hold this pattern for loader-built items and differ in how
 * progress is shown; the other getters spell it out. loadAll nests getters in one outer serve, so
 * a clear arriving between its steps waits too. clear defers to running loads through m_loadDepth
 * and m_clearPending, and freeAll does the freeing.
 */
#include "kivo/database/ClsQK97Cache.h"

#include "kivo/common/TextIds.h"
#include "kivo/database/CacheDisplay.h"
#include "kivo/database/CacheLoad.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsBefestigungsStruktur.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsHersteller.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/Kivoglobals.h"

#include <QObject>
#include <stdexcept>
#include <string>
#include <QVariant>

namespace {

// Keeps what a load built unless the slot was filled meanwhile (a window message handled during
// the load asked for the same item): pointers to the held object may already be out.
template <class Slot>
void Keep(Slot& slot, Slot&& loaded)
{
    // When the slot is already filled, the loaded object is not moved from; it stays with the
    // caller and is destroyed there.
    if (!slot)
        slot = std::move(loaded);
}

} // namespace

cQK97Cache& qk97cache_detail::BuildCache()
{
    // A function-local static is built once even if the first calls overlap, and a constructor
    // that throws leaves it unbuilt for the next call to try again.
    static cQK97Cache cache;
    // Published only after construction has finished: the release store pairs with the acquire
    // load in GetQK97Cache, so whoever sees the pointer also sees a complete object.
    g_built.store(&cache, std::memory_order_release);
    return cache;
}

// Defined here and not in the header because the header only forward-declares the classes held by
// std::unique_ptr, and destroying such members needs the complete types.
cQK97Cache::cQK97Cache() = default;

cQK97Cache::~cQK97Cache()
{
    // Calls freeAll and not clear, because clear would only set the pending flag while a load is
    // counted as running.
    freeAll();
    setProgressCreator(nullptr);
}

cHKDatabase& cQK97Cache::getDatabase()
{
    return catalogue::RegisteredDatabase();
}

void cQK97Cache::beginProgress(cUrProgressHndl* display, int textId)
{
    // A null display is simply skipped, so callers need no test of their own. Ending the display
    // is left to the caller.
    if (display)
        display->Start(GetTextById(textId));
}

std::unique_ptr<cProgress> cQK97Cache::createProgress(QObject* owner, int textId)
{
    // Without an installed creator a default cProgressCreator is made on first need and then kept,
    // so later windows use it until setProgressCreator replaces or removes it.
    if (!m_progressCreator)
        m_progressCreator = std::make_unique<cProgressCreator>();
    return m_progressCreator->CreateProgress(owner, textId);
}

void cQK97Cache::setProgressCreator(const cProgressCreator* creator)
{
    m_progressCreator = creator ? creator->Clone() : nullptr;
}

namespace {

// A loader the subsystem above never installed is a fault of the program, not an empty
// catalogue: a search would find nothing and nobody would know why.
template <class Loader>
const Loader& Installed(const Loader& loader, const char* name)
{
    // Tests only whether the std::function holds a target. The same reference is returned, so the
    // check can wrap the call, as getModell does with modellOfList.
    if (!loader)
        throw std::logic_error(std::string("the product-data cache has no loader \"") + name
                               + "\": its subsystem did not fill its loaders at start-up");
    return loader;
}

} // namespace

void cQK97Cache::setLoaders(cQK97CacheLoaders loaders)
{
    // Names are gathered before anything is raised, so one error reports every gap. With
    // fanStepLst and modell unfilled the text becomes "fanStepLst", "modell", in the order of the
    // checks below. A loader added to cQK97CacheLoaders needs a line here, or its absence shows
    // only when its getter is called.
    std::string missing;
    const auto check = [&missing](bool filled, const char* name) {
        if (!filled)
            missing += (missing.empty() ? "\"" : ", \"") + std::string(name) + '"';
    };
    check(bool(loaders.produkteGruppenListe), "produkteGruppenListe");
    check(bool(loaders.findProdukteGruppe), "findProdukteGruppe");
    check(bool(loaders.produkteGruppeKey), "produkteGruppeKey");
    check(bool(loaders.tabLackierung), "tabLackierung");
    check(bool(loaders.zubehoerListe), "zubehoerListe");
    check(bool(loaders.connectionCodeListe), "connectionCodeListe");
    check(bool(loaders.connectionCodeImages), "connectionCodeImages");
    check(bool(loaders.connectionGroupList), "connectionGroupList");
    check(bool(loaders.ventilationGroupList), "ventilationGroupList");
    check(bool(loaders.drainingGroupListe), "drainingGroupListe");
    check(bool(loaders.anschlDimGroupList), "anschlDimGroupList");
    check(bool(loaders.couplingGroupLst), "couplingGroupLst");
    check(bool(loaders.fanStepLst), "fanStepLst");
    check(bool(loaders.modelConditionLst), "modelConditionLst");
    check(bool(loaders.modellListe), "modellListe");
    check(bool(loaders.modellOfList), "modellOfList");
    check(bool(loaders.modell), "modell");
    if (!missing.empty())
        throw std::logic_error("the product-data cache was given no loader " + missing
                               + ": the subsystems above the database fill every one at start-up");
    m_loaders = std::move(loaders);
}

template <class T>
const T* cQK97Cache::loadWithText(cCacheOwned<T>& slot, cUrProgressHndl* display, int textId,
                                  const cQK97CacheLoaders::Load<T>& loader, const char* name)
{
    if (slot)
        return slot.get();
    // Checked before serve and before the display starts, so a missing loader raises without any
    // progress text having appeared.
    Installed(loader, name);
    return serve([&]() -> const T* {
        // Tested inside the body as well because serve may run it again after a deferred clear;
        // each run must go by the slot as it is then.
        if (slot)
            return slot.get();
        beginProgress(display, textId);
        // Ends the display when the scope is left, by return or by exception. It stands after the
        // start, so a start that raises is not followed by an end.
        cEndDisplay end(display);
        // The loader runs to its end before Keep looks at the slot. If a handler asked for the
        // same item meanwhile and stored A, this load's B is dropped at the end of the statement
        // and A is returned, so pointers to A stay valid. If the loader raises, the slot stays
        // empty.
        Keep(slot, loader(getDatabase(), display));
        return slot.get();
    });
}

template <class T>
const T* cQK97Cache::loadWithWindow(cCacheOwned<T>& slot, QObject* owner, cUrProgressHndl* display, int textId,
                                    const cQK97CacheLoaders::Load<T>& loader, const char* name)
{
    if (slot)
        return slot.get();
    Installed(loader, name);
    // A display given by the caller takes the place of a window; the text path then starts and
    // ends it.
    if (display)
        return loadWithText(slot, display, textId, loader, name);
    return serve([&]() -> const T* {
        if (!slot) {
            // The progress object lives to the end of this block, so it is released after the item
            // is stored, and also when the loader raises. An item already held never gets this far
            // and opens no window.
            const std::unique_ptr<cProgress> progress = createProgress(owner, textId);
            Keep(slot, loader(getDatabase(), progress->GetDisplay()));
        }
        return slot.get();
    });
}

// ---- the items ---------------------------------------------------------------------------------

const cProdukteGruppenListe* cQK97Cache::getProdukteGruppenListe(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_produkteGruppen, display, textid::LoadingProductGroups, m_loaders.produkteGruppenListe,
                        "produkteGruppenListe");
}

const cConnectionCodeListe* cQK97Cache::getConnectionCodeListe(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_connectionCodes, display, textid::LoadingConnectionCodes, m_loaders.connectionCodeListe,
                        "connectionCodeListe");
}

const cConnectionGroupList* cQK97Cache::getConnectionGroupList(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_connectionGroups, display, textid::LoadingConnectionGroups, m_loaders.connectionGroupList,
                        "connectionGroupList");
}

const cConstructionDispatchList* cQK97Cache::getConstructionDispatchList(QObject*, cUrProgressHndl* display)
{
    if (m_constructionDispatch)
        return m_constructionDispatch.get();
    return serve([&]() -> const cConstructionDispatchList* {
        if (!m_constructionDispatch) {
            beginProgress(display, textid::LoadingExecutions);
            cEndDisplay end(display);
            // Loaded through a local pointer: if load raises, the half-read list is freed here and
            // the slot stays empty for the next request.
            auto list = std::make_unique<cConstructionDispatchList>();
            list->load(getDatabase(), display);
            Keep(m_constructionDispatch, std::move(list));
        }
        return m_constructionDispatch.get();
    });
}

const cBefMatListe* cQK97Cache::getBefMatListe(QObject*)
{
    if (m_befMatListe)
        return m_befMatListe.get();
    return serve([&]() -> const cBefMatListe* {
        if (!m_befMatListe) {
            // The result is dropped because load takes no database. Asking here means that an
            // error from RegisteredDatabase comes up before the list is built.
            getDatabase();
            auto list = std::make_unique<cBefMatListe>();
            list->load();
            Keep(m_befMatListe, std::move(list));
        }
        return m_befMatListe.get();
    });
}

const cBefestigungsStruktur* cQK97Cache::getBefestigungsStruktur(QObject*, cUrProgressHndl* display)
{
    if (m_befestigungsStruktur)
        return m_befestigungsStruktur.get();
    return serve([&]() -> const cBefestigungsStruktur* {
        if (!m_befestigungsStruktur) {
            getDatabase();
            auto tree = std::make_unique<cBefestigungsStruktur>();
            tree->load(display);
            Keep(m_befestigungsStruktur, std::move(tree));
        }
        return m_befestigungsStruktur.get();
    });
}

const cZubehoerListe* cQK97Cache::getZubehoerListe(QObject*)
{
    if (m_zubehoer)
        return m_zubehoer.get();
    Installed(m_loaders.zubehoerListe, "zubehoerListe");
    return serve([&]() -> const cZubehoerListe* {
        if (!m_zubehoer) {
            getDatabase();
            // This loader takes neither database nor display, so no progress is reported for
            // accessories.
            Keep(m_zubehoer, m_loaders.zubehoerListe());
        }
        return m_zubehoer.get();
    });
}

const cAusfModGrpLstIntern* cQK97Cache::getAusfModGrpLstIntern(QObject*, cUrProgressHndl* display)
{
    if (m_ausfModGrp)
        return m_ausfModGrp.get();
    return serve([&]() -> const cAusfModGrpLstIntern* {
        if (!m_ausfModGrp) {
            auto list = std::make_unique<cAusfModGrpLstIntern>();
            // The display goes to the load as it is; no text is set and it is not ended here.
            list->load(getDatabase(), display);
            Keep(m_ausfModGrp, std::move(list));
        }
        return m_ausfModGrp.get();
    });
}

const cConnectionCodeImages* cQK97Cache::getConnectionCodeImages(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_connectionCodeImages, display, textid::LoadingConnectionCodes, m_loaders.connectionCodeImages,
                        "connectionCodeImages");
}

const cVentilationGroupList* cQK97Cache::getVentilationGroupList(QObject* owner, cUrProgressHndl* display)
{
    return loadWithWindow(m_ventilationGroups, owner, display, textid::LoadingVentingAndFanSteps, m_loaders.ventilationGroupList,
                          "ventilationGroupList");
}

const cDrainingGroupListe* cQK97Cache::getDrainingGroupListe(QObject* owner, cUrProgressHndl* display)
{
    return loadWithWindow(m_drainingGroups, owner, display, textid::LoadingDrainings, m_loaders.drainingGroupListe,
                          "drainingGroupListe");
}

const cAnschlDimGroupList* cQK97Cache::getAnschlDimGroupList(QObject* owner, cUrProgressHndl* display)
{
    return loadWithWindow(m_anschlDimGroups, owner, display, textid::LoadingExecutions, m_loaders.anschlDimGroupList,
                          "anschlDimGroupList");
}

const cCouplingGroupLst* cQK97Cache::getCouplingGroupLst(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_couplingGroups, display, textid::LoadingConnectionGroups, m_loaders.couplingGroupLst,
                        "couplingGroupLst");
}

const cFanStepLst* cQK97Cache::getFanStepLst(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_fanSteps, display, textid::LoadingVentingAndFanSteps, m_loaders.fanStepLst, "fanStepLst");
}

const cModelConditionLst* cQK97Cache::getModelConditionLst(QObject*, cUrProgressHndl* display)
{
    return loadWithText(m_modelConditions, display, textid::LoadingModels, m_loaders.modelConditionLst, "modelConditionLst");
}

// ---- models ------------------------------------------------------------------------------------

const cModellListe* cQK97Cache::getModellListe(QObject* owner, const cProdukteGruppeKey& key, cUrProgressHndl* display)
{
    if (const auto it = m_modellListen.find(key); it != m_modellListen.end())
        return it->second.get();
    Installed(m_loaders.modellListe, "modellListe");
    return serve([&]() -> const cModellListe* {
        // Looked up again on each run of the body, since a deferred clear empties the map between
        // runs.
        if (const auto it = m_modellListen.find(key); it != m_modellListen.end())
            return it->second.get();
        cHKDatabase& database = getDatabase();
        cCacheOwned<cModellListe> list(nullptr, nullptr);
        // Chooses the progress form: without a main window the display is passed on untouched,
        // with one a given display gets the text, and without a display the cache opens its own
        // window.
        if (!m_mainWindow) {
            list = m_loaders.modellListe(database, key, display);
        } else if (display) {
            beginProgress(display, textid::LoadingModels);
            list = m_loaders.modellListe(database, key, display);
        } else {
            // Restores the main window whether the load returns or fails.
            struct Reenable {
                // Guarded because the main window may be destroyed while the load processes window
                // messages; the restore is then skipped.
                QPointer<QObject> window;
                // The earlier state is put back rather than a plain true. If a second model list
                // loads from a handler during the first, it finds the window disabled and restores
                // false; only the outer load restores true.
                QVariant enabled;
                ~Reenable()
                {
                    if (window)
                        window->setProperty("enabled", enabled);
                }
            } reenable{m_mainWindow, m_mainWindow->property("enabled")};
            // Done after the guard exists, so a failure in createProgress or in the loader still
            // restores the window. The progress object is declared later and is therefore
            // destroyed first, before the main window is enabled again.
            m_mainWindow->setProperty("enabled", false);
            const std::unique_ptr<cProgress> progress = createProgress(owner, textid::LoadingModels);
            list = m_loaders.modellListe(database, key, progress->GetDisplay());
        }
        // emplace never replaces an entry: if a handler loaded the same group meanwhile, that list
        // stays and is returned, and this one is freed. A null list from the loader is kept as an
        // entry too.
        auto [it, inserted] = m_modellListen.emplace(key, std::move(list));
        return it->second.get();
    });
}

const cModell* cQK97Cache::getModell(const cModellKey& key)
{
    // The group's list has priority over singly read models and is looked up by maker and group,
    // while m_modelle compares the combined number alone. Keys (1, 1, 2345) and (2, 1, 2345) look
    // for lists under different makers but share the single entry 12345.
    if (const auto list = m_modellListen.find(key.GetProdukteGruppeKey()); list != m_modellListen.end()) {
        // A group whose loader returned null is held as a null entry; its models answer null
        // without another read.
        if (!list->second)
            return nullptr;
        // Nothing is loaded here, so serve is not needed. The pointer refers into the held list
        // and is valid only as long as that list.
        return &Installed(m_loaders.modellOfList, "modellOfList")(*list->second, key);
    }
    if (const auto it = m_modelle.find(key); it != m_modelle.end())
        return it->second.get();
    Installed(m_loaders.modell, "modell");
    return serve([&]() -> const cModell* {
        if (const auto it = m_modelle.find(key); it != m_modelle.end())
            return it->second.get();
        // The loader returns before emplace is entered, so a failing read leaves no entry. A null
        // result is stored, and the model is then not read again until the map is cleared.
        auto [it, inserted] = m_modelle.emplace(key, m_loaders.modell(getDatabase(), key));
        return it->second.get();
    });
}

void cQK97Cache::parse(const cProdukteGruppe& group)
{
    Installed(m_loaders.modellListe, "modellListe");
    // The cache sees cProdukteGruppe only as a declared name, so the key has to come from the
    // loader of its subsystem.
    const cProdukteGruppeKey key = Installed(m_loaders.produkteGruppeKey, "produkteGruppeKey")(group);
    if (m_modellListen.count(key))
        return;
    serve([&]() -> bool {
        if (!m_modellListen.count(key)) {
            // Unlike getModellListe, this neither disables the main window nor shows progress,
            // which suits a walk that calls parse once per group.
            cCacheOwned<cModellListe> list = m_loaders.modellListe(getDatabase(), key, nullptr);
            m_modellListen.emplace(key, std::move(list));
        }
        // The value is not used; it is there because serve hands back what the body returns.
        return true;
    });
}

// ---- manufacturers -------------------------------------------------------------------------------

const cHersteller* cQK97Cache::getHersteller(int herstellerNr)
{
    if (const auto it = m_hersteller.find(herstellerNr); it != m_hersteller.end())
        return it->second.get();
    // The map is filled in one go from the whole table, so a number missing from a filled map is
    // missing from the table. An empty table leaves the map empty, and each later request reads it
    // again.
    if (!m_hersteller.empty())
        return nullptr;
    return serve([&]() -> const cHersteller* {
        if (m_hersteller.empty()) {
            // Read into a map of its own: a table that fails half-way leaves none of it, so the
            // next request reads again rather than answering from half the manufacturers.
            std::map<int, std::unique_ptr<cHersteller>> read;
            {
                cHKTable table = getDatabase().getTable(QStringLiteral("hersteller"), true);
                cDataSet& rows = *table.getDataSet();
                // Built once for the data set and reused for each row.
                const cHersteller::Columns columns(rows);
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    auto hersteller = std::make_unique<cHersteller>(columns);
                    const int nr = hersteller->getNr();
                    // emplace ignores a number that is already present, so of several rows with
                    // one number the first one read counts.
                    read.emplace(nr, std::move(hersteller));
                }
            }
            // A handler may have filled the map during the read, and pointers into it may be out.
            // In that case this result is discarded rather than swapped in.
            if (m_hersteller.empty())
                m_hersteller = std::move(read);
        }
        const auto it = m_hersteller.find(herstellerNr);
        return it == m_hersteller.end() ? nullptr : it->second.get();
    });
}

// ---- start-up and language change --------------------------------------------------------------

void cQK97Cache::loadAll(QObject* owner, cUrProgressHndl* display)
{
    // The outer serve keeps a load running across all steps, so a clear requested during one step
    // cannot free what earlier steps stored. If such a clear ran at the end, the whole body runs
    // again with a new transaction.
    serve([&]() -> bool {
        // One read transaction for every step: the catalogue is read under one lock and one
        // state, instead of a transaction per statement.
        cHKReadTransaction transaction(getDatabase());
        // Each getter returns at once for an item it already holds. When a step raises, the later
        // ones are not run, but items already stored stay held unless a clear is pending, so a
        // repeated call reads those lists no second time.
        getProdukteGruppenListe(owner, display);
        getConnectionCodeListe(owner, display);
        getConnectionGroupList(owner, display);
        getConstructionDispatchList(owner, display);
        getBefMatListe(owner);
        getBefestigungsStruktur(owner, display);
        getZubehoerListe(owner);
        getAusfModGrpLstIntern(owner, display);
        loadLaengenGruppen(display);
        return true;
    });
}

void cQK97Cache::clear()
{
    if (m_loadDepth > 0) {
        // A flag and not a count: several requests during one load lead to a single freeing. The
        // generation does not move yet, so comparing it right after this call shows no change.
        m_clearPending = true;
        return;
    }
    freeAll();
}

// Does not look at m_loadDepth, so it must not be called while a load is using the items. A new
// slot or map has to be added here, or its contents would survive a language change.
void cQK97Cache::freeAll()
{
    m_befMatListe.reset();
    m_befestigungsStruktur.reset();
    m_farbListen.reset();
    m_produkteGruppen.reset();
    m_connectionCodes.reset();
    m_connectionCodeImages.reset();
    m_connectionGroups.reset();
    m_ventilationGroups.reset();
    m_drainingGroups.reset();
    m_anschlDimGroups.reset();
    m_constructionDispatch.reset();
    m_zubehoer.reset();
    m_ausfModGrp.reset();
    m_couplingGroups.reset();
    m_fanSteps.reset();
    m_modelConditions.reset();
    m_modellListen.clear();
    m_modelle.clear();
    m_laengenListen.clear();
    m_laengenGruppen.clear();
    m_hersteller.clear();
    // Advances on each run, even when nothing was held: two clears outside a load take it from 4
    // to 6.
    ++m_generation;
}
