// The colours of the execution groups in the product-data cache, and the default colour of a
// model.

#include "kivo/database/ClsQK97Cache.h"

#include "kivo/database/CacheLoad.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsDefaultColor.h"
#include "kivo/common/ClsDialogSprache.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/Rounding.h"

using catalogue::Column;
using catalogue::Text;

namespace {

// Serves the colours of the execution groups from one map of lists keyed by group number. The
// first request reads the whole table into that map; later ones are answered from memory. A
// database with SQL delivers colours and texts in one join, any other is walked row by row with
// the text looked up by key, and both ways hand their rows to the same helper. The default colour
// of a model builds on this: the dispatch list names the model's group, and the installed loaders
// supply the code to look for in that group's colours.
const QString kColourJoin = QStringLiteral(
    "SELECT * FROM Ausfuehrungsgruppe INNER JOIN Ausfuehrungsgruppetext ON "
    "Ausfuehrungsgruppe.HerstellerNr=AusfuehrungsgruppeText.HerstellerNr AND "
    "Ausfuehrungsgruppe.AusfuehrungGruppeNr=AusfuehrungsgruppeText.AusfuehrungGruppeNr AND "
    "Ausfuehrungsgruppe.Laufnummer=AusfuehrungsgruppeText.Laufnummer WHERE Ausfuehrungsgruppetext.Sprache = ");

} // namespace

// The catalogue field wins. Only when it is empty is the program ini asked, in its "colors"
// section under the colour's code, and a colour unknown to both becomes NoColor.
int cQK97Cache::readFarbCodierung(const QString& code, const platform::db::Field& farbCodierung)
{
    QString text = Text(farbCodierung);
    if (text.isEmpty()) {
        text = cProgIniFileUAC().GetIniFile()->ReadString(QStringLiteral("colors"), code, QString()).trimmed();
    }
    return text.isEmpty() ? cHKFarbe::NoColor : HexToInt(text, 6);
}

namespace {

// The columns of a colour result, found once for all its rows.
struct ColourColumns {
    // The column lookups by name happen once here. The references then deliver the values of
    // whichever row the data set stands on.
    explicit ColourColumns(const cDataSet& rows)
        : rows(rows), mehrpreis(Column(rows, QStringLiteral("Mehrpreis"))),
          mehrpreisMode(Column(rows, QStringLiteral("MehrpreisMode"))),
          gruppeNr(Column(rows, QStringLiteral("AusfuehrungGruppeNr"))),
          farbCodierung(Column(rows, QStringLiteral("FarbCodierung")))
    {
    }
    // Borrowed like the fields below, so this struct must not outlive the query or table that owns
    // the data set.
    const cDataSet& rows;
    const catalogue::Field& mehrpreis;
    const catalogue::Field& mehrpreisMode;
    const catalogue::Field& gruppeNr;
    const catalogue::Field& farbCodierung;
};

} // namespace

// The pointer leads into the cache's own map, so the caller must not free it. A group without
// colours gets an empty list entered in the map.
const cHKFarbListe* cQK97Cache::getFarbListe(QObject*, int ausfGruppenNr)
{
    if (m_farbListen)
        return &GetOrCreateFarbListe(*m_farbListen, ausfGruppenNr);
    return serve([&]() -> const cHKFarbListe* {
        // Asked again because serve may run this function more than once, and a map filled in the
        // meantime must not be read a second time.
        if (!m_farbListen) {
            // Filled in a map of its own and kept only when the whole table was read, so a failure
            // half-way is read again at the next request instead of serving half the colours.
            auto read = std::make_unique<cHKFarbListMap>();
            cHKDatabase& database = getDatabase();
            // Stays open until the map is stored, so colours and texts are read within the same
            // transaction.
            cHKReadTransaction transaction(database);
            // Works on the current row of c.rows, so the caller moves the data set first. Rows of
            // a group need not be adjacent, as each looks up its list anew.
            const auto add = [&](const ColourColumns& c, const QString& code, const QString& name) {
                const cDiscount surcharge = catalogue::Surcharge(c.rows, c.mehrpreis, c.mehrpreisMode);
                GetOrCreateFarbListe(*read, c.gruppeNr.AsInteger())
                    .Add(cHKFarbe(code, name, surcharge, readFarbCodierung(code, c.farbCodierung), 0));
            };
            const int language = CatalogueLanguage();
            if (database.supportsSQL()) {
                cHKQuery query = database.getQuery(true);
                // The join text ends in "Sprache = ", which the placeholder completes. Being an
                // inner join, it returns no row for a colour without a text in this language.
                cDataSet& rows = *query.open(kColourJoin + u'?', {language});
                const ColourColumns columns(rows);
                const catalogue::Field& code = Column(rows, QStringLiteral("HerstellerCode"));
                const catalogue::Field& name = Column(rows, QStringLiteral("Bezeichnung"));
                for (rows.First(); !rows.Eof(); rows.Next())
                    add(columns, Text(code), Text(name));
            } else {
                cHKTable colours = database.getTable(QStringLiteral("Ausfuehrungsgruppe"), true);
                cHKTable texts = database.getTable(QStringLiteral("Ausfuehrungsgruppetext"), true);
                cDataSet& rows = *colours.getDataSet();
                const ColourColumns columns(rows);
                const catalogue::Field& maker = Column(rows, QStringLiteral("HerstellerNr"));
                const catalogue::Field& running = Column(rows, QStringLiteral("Laufnummer"));
                // Looked up at the first text found and kept from then on; they read the row that
                // findKey last stopped at.
                const catalogue::Field* textCode = nullptr;
                const catalogue::Field* textName = nullptr;
                for (rows.First(); !rows.Eof(); rows.Next()) {
                    QString code = QStringLiteral("???");
                    QString name = QStringLiteral("???");
                    const cKeyValues key{maker.AsInteger(), columns.gruppeNr.AsInteger(), running.AsInteger()};
                    if (texts.findKey(key + cKeyValues{language}) || texts.findKey(key + cKeyValues{1})) {
                        if (!textCode) {
                            textCode = &Column(*texts.getDataSet(), QStringLiteral("HerstellerCode"));
                            textName = &Column(*texts.getDataSet(), QStringLiteral("Bezeichnung"));
                        }
                        code = Text(*textCode);
                        name = Text(*textName);
                    }
                    add(columns, code, name);
                }
            }
            // A map already in place is kept, since pointers into it may have been handed out.
            if (!m_farbListen)
                m_farbListen = std::move(read);
        }
        return &GetOrCreateFarbListe(*m_farbListen, ausfGruppenNr);
    });
}

// ---- default colours ---------------------------------------------------------------------------

std::unique_ptr<cHKFarbe> ChooseDefaultColor(const cHKFarbListe& colours, const QString& produkteGruppeFarbe)
{
    // The result is a copy owned by the caller, so it does not depend on the life of the cached
    // list.
    if (const cHKFarbe* colour = colours.Find(produkteGruppeFarbe))
        return colour->Clone();
    // A single colour leaves nothing to choose, so it is taken even if its code differs from the
    // one asked for.
    if (colours.Count() == 1)
        return colours.GetAt(0).Clone();
    return nullptr;
}

// Returns null as soon as a step finds nothing: no lists, no dispatch entry for the model, an
// unfilled loader slot or an unknown product group.
std::unique_ptr<cHKFarbe> GetDefaultColor(int herstellerNr, int produkteGruppeNr, int modellNr)
{
    cQK97Cache& cache = GetQK97Cache();
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    const cConstructionDispatchList* dispatch = cache.getConstructionDispatchList(nullptr, nullptr);
    if (!groups || !dispatch)
        return nullptr;
    const cConstructionDispatchList bodyColours = dispatch->getForModel(cModellKey(herstellerNr, produkteGruppeNr, modellNr), 1);
    if (bodyColours.size() == 0)
        return nullptr;
    // Only the first dispatch entry decides which group's colours are offered.
    const cHKFarbListe& colours = *cache.getFarbListe(nullptr, bodyColours.get(0).getAusfGruppenNr());
    const cQK97CacheLoaders& loaders = cache.getLoaders();
    if (!loaders.findProdukteGruppe || !loaders.tabLackierung)
        return nullptr;
    const cProdukteGruppe* group = loaders.findProdukteGruppe(*groups, cProdukteGruppeKey(herstellerNr, produkteGruppeNr));
    if (!group)
        return nullptr;
    return ChooseDefaultColor(colours, loaders.tabLackierung(*group));
}
