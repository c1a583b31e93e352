#pragma once
// The product-data cache: the one object through which every product area reads the catalogue.
// Each table is read once, kept as its list object and handed out on every later request, until
// clear (a change of the dialog language clears the cache and loadAll reads the start-up part
// again). loadAll reads, in this order: product groups, connection codes, connection groups,
// execution assignments, mounting-material catalogue, mounting structure, accessories,
// execution model groups and length groups; everything else is read on first request.
//
// Ownership and lifetime: the cache owns everything it hands out and hands it out const. Callers
// borrow, never delete, clone what they change, and must not keep a pointer across clear: a
// caller that holds one across work that may clear (anything that processes window messages)
// compares generation() before and after. An item is kept only once its load has returned: a
// load that fails (a query or table that cannot be read included) leaves the item absent, so the
// next request reads again instead of serving a half-read or empty list.
//
// A clear requested while a load runs (a progress display processes window messages, and a
// language change or a closing window may clear then) is deferred until the outermost load
// returns, so no list a load is walking is freed under it. A getter whose load saw such a clear
// reads again in the new state before it returns, so what it hands out is never freed already
// (after a few clears in a row it gives up and answers null).
//
// The database is the registered one (cHKDatabase::GetInstance), asked at every load; the cache
// keeps no pointer to it.
//
// Catalogue classes of the subsystems above the database (product groups and accessories,
// connections, models) are built by those subsystems through cQK97CacheLoaders: the program's
// start fills all of them at once (setLoaders(CatalogueLoaders()), kivo/models/ModelLoaders.h),
// and setLoaders raises std::logic_error naming every loader left unfilled, so a missing one
// stops the start instead of showing an empty catalogue. A test below the models fills only the
// loaders of its own subsystem in getLoaders; a getter whose loader is missing then raises
// std::logic_error naming it (loadAll included).
//
// Threads: the window thread only. A progress display may process window messages while a load
// runs, so a handler can ask the cache for an item that is being loaded; it is then read a second
// time, and the first result to arrive is the one kept. The start-up load holds one read
// transaction of the database for all its steps.

#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsLaengenListe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QObject;
class cAusfModGrpLstIntern;
class cBefMatListe;
class cBefestigungsStruktur;
class cConstructionDispatchList;
class cHersteller;
class cProgress;
class cProgressCreator;
class cUrProgressHndl;

// Classes of the subsystems above the database.
class cProdukteGruppe;
class cProdukteGruppenListe;
class cZubehoerListe;
class cConnectionCodeListe;
class cConnectionCodeImages;
class cConnectionGroupList;
class cVentilationGroupList;
class cDrainingGroupListe;
class cAnschlDimGroupList;
class cCouplingGroupLst;
class cFanStepLst;
class cModelConditionLst;
class cModellListe;
class cModell;

// Walks the product groups, one parse per group.
class IProdGroupParser {
public:
    virtual ~IProdGroupParser() = default;
    virtual void parse(const cProdukteGruppe& group) = 0;
};

// An object of a class the cache does not know, with the deleter of the subsystem that built it.
template <class T>
using cCacheOwned = std::unique_ptr<T, void (*)(T*)>;

// For loaders: hands a newly built object to the cache (instantiated where T is complete).
template <class T>
cCacheOwned<T> MakeCacheOwned(std::unique_ptr<T> object)
{
    return cCacheOwned<T>(object.release(), [](T* p) { delete p; });
}

// How the cache builds the items of the subsystems above it. A loader builds the object, reads
// it with the given database and display (advanced once per row, never started or ended) and
// returns it; errors pass to the caller of the getter.
struct cQK97CacheLoaders {
    template <class T>
    using Load = std::function<cCacheOwned<T>(cHKDatabase& database, cUrProgressHndl* display)>;

    // Product groups and accessories.
    Load<cProdukteGruppenListe> produkteGruppenListe;
    // The group of a key in the list, or null.
    std::function<const cProdukteGruppe*(const cProdukteGruppenListe&, const cProdukteGruppeKey&)> findProdukteGruppe;
    std::function<cProdukteGruppeKey(const cProdukteGruppe&)> produkteGruppeKey;
    // The product group's default colour text in the dialog language.
    std::function<QString(const cProdukteGruppe&)> tabLackierung;
    // Reads through the registered database; no display.
    std::function<cCacheOwned<cZubehoerListe>()> zubehoerListe;

    // Connections and couplings.
    Load<cConnectionCodeListe> connectionCodeListe;
    Load<cConnectionCodeImages> connectionCodeImages;
    Load<cConnectionGroupList> connectionGroupList;
    Load<cVentilationGroupList> ventilationGroupList;
    Load<cDrainingGroupListe> drainingGroupListe;
    Load<cAnschlDimGroupList> anschlDimGroupList;
    Load<cCouplingGroupLst> couplingGroupLst;

    // Models.
    Load<cFanStepLst> fanStepLst;
    Load<cModelConditionLst> modelConditionLst;
    std::function<cCacheOwned<cModellListe>(cHKDatabase&, const cProdukteGruppeKey&, cUrProgressHndl*)> modellListe;
    // The list's model of the key; raises the list's error when the list lacks it.
    std::function<const cModell&(const cModellListe&, const cModellKey&)> modellOfList;
    // One model read on its own.
    std::function<cCacheOwned<cModell>(cHKDatabase&, const cModellKey&)> modell;
};

class cQK97Cache : public IProdGroupParser {
public:
    cQK97Cache();
    ~cQK97Cache() override;
    cQK97Cache(const cQK97Cache&) = delete;
    cQK97Cache& operator=(const cQK97Cache&) = delete;

    // `owner` is the window a progress window of the cache would belong to, `display` a progress
    // display to report on; both may be null everywhere. A getter whose text is named starts a
    // given display with that text (GetTextById) before the load and ends it afterwards, also
    // when the load fails.
    const cProdukteGruppenListe* getProdukteGruppenListe(QObject* owner, cUrProgressHndl* display);         // 1017
    const cConnectionCodeListe* getConnectionCodeListe(QObject* owner, cUrProgressHndl* display);           // 1021
    const cConnectionGroupList* getConnectionGroupList(QObject* owner, cUrProgressHndl* display);           // 1022
    const cConstructionDispatchList* getConstructionDispatchList(QObject* owner, cUrProgressHndl* display); // 1025
    const cBefMatListe* getBefMatListe(QObject* owner);
    // The display is handed to the load, which advances it; it is not started or ended here.
    const cBefestigungsStruktur* getBefestigungsStruktur(QObject* owner, cUrProgressHndl* display);
    const cZubehoerListe* getZubehoerListe(QObject* owner);
    const cAusfModGrpLstIntern* getAusfModGrpLstIntern(QObject* owner, cUrProgressHndl* display);
    const cConnectionCodeImages* getConnectionCodeImages(QObject* owner, cUrProgressHndl* display); // 1021
    // Without a display these open a progress window of their own for the owner through the
    // installed progress creator (none before setProgressCreator).
    const cVentilationGroupList* getVentilationGroupList(QObject* owner, cUrProgressHndl* display); // 1023
    const cDrainingGroupListe* getDrainingGroupListe(QObject* owner, cUrProgressHndl* display);     // 1024
    const cAnschlDimGroupList* getAnschlDimGroupList(QObject* owner, cUrProgressHndl* display);     // 1025
    const cCouplingGroupLst* getCouplingGroupLst(QObject* owner, cUrProgressHndl* display);         // 1022
    const cFanStepLst* getFanStepLst(QObject* owner, cUrProgressHndl* display);                     // 1023
    const cModelConditionLst* getModelConditionLst(QObject* owner, cUrProgressHndl* display);       // 1018

    // The model list of a product group. During start-up (no main window yet) the display is
    // handed to the load as it is; a given display is started with text 1018 and left running
    // for the caller to end; without a display the main window is disabled while a progress
    // window of the cache shows, and enabled again afterwards, also when the load fails.
    const cModellListe* getModellListe(QObject* owner, const cProdukteGruppeKey& key, cUrProgressHndl* display);
    // From the model list of its product group when that is held (which raises when it lacks
    // the model), else read on its own once and kept until clear.
    const cModell* getModell(const cModellKey& key);
    // Loads the group's model list when it is not held.
    void parse(const cProdukteGruppe& group) override;

    // Reads every length group (table "laengengruppedef") into the length-group map; a key already
    // held keeps its group. A given display is started with text 1019, gets the row count as
    // maximum and a position per row, and is ended.
    void loadLaengenGruppen(cUrProgressHndl* display);
    // Read on first request; a key without rows gives an empty group or list, which is kept.
    // Never null. The owner is not used.
    const cLaengenGruppe* getLaengenGruppe(QObject* owner, const cLaengenGruppeKey& key);
    const cLaengenListe* getLaengenListe(QObject* owner, const cProdukteGruppeKey& key);

    // The colours of an execution group; the first call reads the whole colour table. A group
    // without colours gets an empty list, which is kept. Never null.
    const cHKFarbListe* getFarbListe(QObject* owner, int ausfGruppenNr);
    // The screen colour of the current colour row: its column "FarbCodierung" (`farbCodierung`),
    // else the per-user setting [colors] <code>, as at most six leading hexadecimal digits;
    // cHKFarbe::NoColor when both are empty.
    static int readFarbCodierung(const QString& code, const platform::db::Field& farbCodierung);

    // The manufacturer of the number, or null. The first request reads the whole table; while
    // the map holds any manufacturer, an absent number is answered without reading.
    const cHersteller* getHersteller(int herstellerNr);

    // Holds a read transaction of the database for all its steps.
    void loadAll(QObject* owner, cUrProgressHndl* display);
    // Frees everything held and advances the generation; inside a load it is deferred until the
    // outermost load returns. The progress creator, the loaders and the main window stay.
    void clear();
    // Advanced by every clear that freed the items; a pointer handed out under one generation is
    // gone under the next.
    quint64 generation() const { return m_generation; }
    // Keeps a clone of the creator (the caller keeps its own); null removes it.
    void setProgressCreator(const cProgressCreator* creator);

    // Takes the loaders of the subsystems above the database, once at start-up; raises
    // std::logic_error naming each loader that is not filled, and then keeps the loaders it had.
    void setLoaders(cQK97CacheLoaders loaders);
    // The loaders as they stand, for a test that fills those of one subsystem or stands in for one.
    cQK97CacheLoaders& getLoaders() { return m_loaders; }
    // The program's main window once it exists (not owned, guarded: a window that is gone reads
    // as none; its "enabled" property is switched while a model list loads with a window of the
    // cache). Null during start-up.
    void setMainWindow(QObject* window) { m_mainWindow = window; }

private:
    class LoadScope;
    // Runs a load under a LoadScope and reads again when a deferred clear ran at its end.
    template <class F>
    auto serve(F&& load) -> decltype(load());
    void freeAll();

    cHKDatabase& getDatabase();
    // Starts a given display with the text; the steps end it through cEndDisplay, so that a
    // failed load ends it too.
    void beginProgress(cUrProgressHndl* display, int textId);
    std::unique_ptr<cProgress> createProgress(QObject* owner, int textId);

    template <class T>
    const T* loadWithText(cCacheOwned<T>& slot, cUrProgressHndl* display, int textId, const cQK97CacheLoaders::Load<T>& loader,
                          const char* name);
    template <class T>
    const T* loadWithWindow(cCacheOwned<T>& slot, QObject* owner, cUrProgressHndl* display, int textId,
                            const cQK97CacheLoaders::Load<T>& loader, const char* name);

    std::unique_ptr<cBefMatListe> m_befMatListe;
    int m_loadDepth = 0;
    bool m_clearPending = false;
    quint64 m_generation = 0;
    std::unique_ptr<cBefestigungsStruktur> m_befestigungsStruktur;
    std::unique_ptr<cProgressCreator> m_progressCreator;
    std::unique_ptr<cHKFarbListMap> m_farbListen;
    cCacheOwned<cProdukteGruppenListe> m_produkteGruppen{nullptr, nullptr};
    cCacheOwned<cConnectionCodeListe> m_connectionCodes{nullptr, nullptr};
    cCacheOwned<cConnectionCodeImages> m_connectionCodeImages{nullptr, nullptr};
    cCacheOwned<cConnectionGroupList> m_connectionGroups{nullptr, nullptr};
    cCacheOwned<cVentilationGroupList> m_ventilationGroups{nullptr, nullptr};
    cCacheOwned<cDrainingGroupListe> m_drainingGroups{nullptr, nullptr};
    cCacheOwned<cAnschlDimGroupList> m_anschlDimGroups{nullptr, nullptr};
    std::unique_ptr<cConstructionDispatchList> m_constructionDispatch;
    cCacheOwned<cZubehoerListe> m_zubehoer{nullptr, nullptr};
    std::unique_ptr<cAusfModGrpLstIntern> m_ausfModGrp;
    cCacheOwned<cCouplingGroupLst> m_couplingGroups{nullptr, nullptr};
    cCacheOwned<cFanStepLst> m_fanSteps{nullptr, nullptr};
    cCacheOwned<cModelConditionLst> m_modelConditions{nullptr, nullptr};
    std::map<cProdukteGruppeKey, cCacheOwned<cModellListe>> m_modellListen;
    std::map<cProdukteGruppeKey, std::unique_ptr<cLaengenListe>> m_laengenListen;
    std::map<cLaengenGruppeKey, std::unique_ptr<cLaengenGruppe>> m_laengenGruppen;
    std::map<cModellKey, cCacheOwned<cModell>> m_modelle;
    std::map<int, std::unique_ptr<cHersteller>> m_hersteller;

    cQK97CacheLoaders m_loaders;
    QPointer<QObject> m_mainWindow;
};

namespace qk97cache_detail {
// The cache once built, for the inline path below; BuildCache builds it at the first call.
inline std::atomic<cQK97Cache*> g_built{nullptr};
cQK97Cache& BuildCache();
} // namespace qk97cache_detail

// The single cache: built at the first call, destroyed at program exit. Inline, since the output
// calculation asks for it for every candidate of a search.
inline cQK97Cache& GetQK97Cache()
{
    cQK97Cache* const built = qk97cache_detail::g_built.load(std::memory_order_acquire);
    return built ? *built : qk97cache_detail::BuildCache();
}
