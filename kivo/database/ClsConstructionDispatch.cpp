/*
 * Reads execution assignments from the catalogue into memory, searches them by key and copies a
 * chosen one into a value a radiator record can keep. Loading walks either a joined query or the
 * bare table; the first row fixes a shared set of column references, from which each row object is
 * then built. The joined row brings its own texts, while the bare table's rows fetch theirs from a
 * second table by key. Searches scan the rows in load order and rest on the key's one-sided
 * comparison; the selection for a model also needs the execution model groups held by the
 * product-data cache.
 */
#include "kivo/database/ClsConstructionDispatch.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/database/ClsQK97Cache.h"

#include <algorithm>
#include <optional>

using catalogue::Column;
using catalogue::Field;
using catalogue::OptionalColumn;
using catalogue::Text;

namespace {

// The inner join pairs an assignment with its texts by the four key numbers, and the condition
// keeps the texts of one language. An assignment without a text in that language is therefore
// absent from the result, whereas the table path keeps it with an empty slot. The statement stops
// after the equals sign because load appends the placeholder and binds the language to it.
const QString kJoin = QStringLiteral(
    "SELECT * FROM Ausfuehrungszuteilung INNER JOIN Ausfuehrungszuteilungtext ON "
    "Ausfuehrungszuteilung.HerstellerNr=AusfuehrungszuteilungText.HerstellerNr AND "
    "Ausfuehrungszuteilung.ProdukteGruppeNr=AusfuehrungszuteilungText.ProdukteGruppeNr AND "
    "Ausfuehrungszuteilung.AusfModellGruppeNr=AusfuehrungszuteilungText.AusfModellGruppeNr AND "
    "Ausfuehrungszuteilung.ZuschlagNr=AusfuehrungszuteilungText.ZuschlagNr WHERE AusfuehrungszuteilungText.Sprache = ");

} // namespace

// ---- cConstructionDispatchKey --------------------------------------------------------------------

cConstructionDispatchKey::cConstructionDispatchKey(int herstellerNr, int produkteGruppeNr, int ausfModellGruppeNr,
                                                   int zuschlagNrVon, int zuschlagNrBis)
    : m_herstellerNr(herstellerNr), m_produkteGruppeNr(produkteGruppeNr), m_ausfModellGruppeNr(ausfModellGruppeNr),
      m_zuschlagNrVon(zuschlagNrVon), m_zuschlagNrBis(zuschlagNrBis)
{
}

// The comparison is one-sided, so it matters which key it is called on. The list calls it on the
// row's key and passes the key asked for.
bool cConstructionDispatchKey::matches(const cConstructionDispatchKey& other) const
{
    if (m_herstellerNr != other.m_herstellerNr || m_produkteGruppeNr != other.m_produkteGruppeNr
        || m_ausfModellGruppeNr != other.m_ausfModellGruppeNr)
        return false;
    // A row with surcharge number 5 matches a request for 1 to 10, since 1 <= 5 <= 10, and both
    // ends are included. A request whose lower end exceeds its upper end matches no single number.
    if (m_zuschlagNrVon == m_zuschlagNrBis)
        return other.m_zuschlagNrVon <= m_zuschlagNrVon && m_zuschlagNrVon <= other.m_zuschlagNrBis;
    // A range of 1 to 10 matches 3 to 7, but 3 to 7 does not match 1 to 10, because 3 <= 1 fails.
    return m_zuschlagNrVon <= other.m_zuschlagNrVon && other.m_zuschlagNrBis <= m_zuschlagNrBis;
}

// Ignores the execution model group and the surcharge numbers, so assignments of different groups
// can belong to the same product group.
bool cConstructionDispatchKey::isOfProdukteGruppe(const cProdukteGruppeKey& key) const
{
    return m_herstellerNr == key.getHerstellerNr() && m_produkteGruppeNr == key.getProdukteGruppeNr();
}

// ---- cConstructionDispatch -----------------------------------------------------------------------

// The columns of one result, found once. Without the text columns in the row (a whole table), the
// texts come from the text table, searched by key.
struct cConstructionDispatch::Columns {
    // The references point at the data set's fields, not at values, so one set serves a whole
    // walk: after each Next the same field yields the new row's value. The data set must outlive
    // this object.
    explicit Columns(const cDataSet& row)
        : rows(row), beiWasserHK(Column(row, QStringLiteral("BeiWasserHK"))),
          beiElektroWasserHK(Column(row, QStringLiteral("BeiElektroWasserHK"))),
          beiElektroHK(Column(row, QStringLiteral("BeiElektroHK"))),
          mussGewaehltWerden(Column(row, QStringLiteral("MussGewaehltWerden"))),
          zusatzInfoNoetig(Column(row, QStringLiteral("ZusatzInfoNoetig"))),
          skizzeNoetig(Column(row, QStringLiteral("SkizzeNoetig"))), ausfGruppenNr(Column(row, QStringLiteral("AusfGruppenNr"))),
          anschlussgruppenNr(Column(row, QStringLiteral("AnschlussgruppenNr"))),
          befMatGruppenNr(Column(row, QStringLiteral("BefMatGruppenNr"))),
          minimalanzahl(Column(row, QStringLiteral("Minimalanzahl"))),
          maximalanzahl(Column(row, QStringLiteral("Maximalanzahl"))), minLaenge(Column(row, QStringLiteral("MinLaenge"))),
          maxLaenge(Column(row, QStringLiteral("MaxLaenge"))), ausschlussnummer(Column(row, QStringLiteral("Ausschlussnummer"))),
          leistungsabweichung(Column(row, QStringLiteral("Leistungsabweichung"))),
          grundpreis(Column(row, QStringLiteral("Grundpreis"))),
          pauschalMinimalPreis(Column(row, QStringLiteral("PauschalMinimalPreis"))),
          ausfuehrungsTyp(Column(row, QStringLiteral("AusfuehrungsTyp"))), mehrpreis(Column(row, QStringLiteral("Mehrpreis"))),
          mehrpreisMode(Column(row, QStringLiteral("MehrpreisMode"))), herstellerNr(Column(row, QStringLiteral("HerstellerNr"))),
          produkteGruppeNr(Column(row, QStringLiteral("ProdukteGruppeNr"))),
          ausfModellGruppeNr(Column(row, QStringLiteral("AusfModellGruppeNr"))),
          zuschlagNr(Column(row, QStringLiteral("ZuschlagNr"))), dialogText(OptionalColumn(row, QStringLiteral("DialogText")))
    {
        // The text column decides the source for all three texts. Once it is present the other two
        // are looked up as required columns, so a result with only some of them raises an error
        // here and not in the middle of the rows.
        if (dialogText) {
            herstellerCode = &Column(row, QStringLiteral("HerstellerCode"));
            beschreibung = &Column(row, QStringLiteral("Beschreibung"));
        }
    }

    // Kept beside the single fields because the surcharge is worked out from the data set together
    // with its two columns.
    const cDataSet& rows;
    const Field& beiWasserHK;
    const Field& beiElektroWasserHK;
    const Field& beiElektroHK;
    const Field& mussGewaehltWerden;
    const Field& zusatzInfoNoetig;
    const Field& skizzeNoetig;
    const Field& ausfGruppenNr;
    const Field& anschlussgruppenNr;
    const Field& befMatGruppenNr;
    const Field& minimalanzahl;
    const Field& maximalanzahl;
    const Field& minLaenge;
    const Field& maxLaenge;
    const Field& ausschlussnummer;
    const Field& leistungsabweichung;
    const Field& grundpreis;
    const Field& pauschalMinimalPreis;
    const Field& ausfuehrungsTyp;
    const Field& mehrpreis;
    const Field& mehrpreisMode;
    const Field& herstellerNr;
    const Field& produkteGruppeNr;
    const Field& ausfModellGruppeNr;
    const Field& zuschlagNr;
    // Null means that the row carries no texts and the text table has to be searched.
    const Field* dialogText;
    const Field* herstellerCode = nullptr;
    const Field* beschreibung = nullptr;
    // Opened on the first row that needs it (whole-table reading only).
    std::optional<cHKTable> textTable;

    // Turns a temporary into an lvalue, which the private constructor needs for its non-const
    // reference. The temporary lives until the delegated constructor has returned, so the
    // references stay valid for as long as they are used.
    Columns& self() { return *this; }
};

// For a single row the columns are looked up, and the text table opened if needed, for this one
// call. The list shares one set of columns between its rows instead.
cConstructionDispatch::cConstructionDispatch(const cDataSet& row, int language)
    : cConstructionDispatch(Columns(row).self(), language)
{
}

// The row's surcharge number goes into both ends of the key, which makes it a single number for
// matches. The parameter is not const because the text table may be opened and stored in it.
cConstructionDispatch::cConstructionDispatch(Columns& c, int language)
    : m_beiWasserHK(cHKDatabase::fieldAsBool(c.beiWasserHK)),
      m_beiElektroWasserHK(cHKDatabase::fieldAsBool(c.beiElektroWasserHK)),
      m_beiElektroHK(cHKDatabase::fieldAsBool(c.beiElektroHK)),
      m_mussGewaehltWerden(cHKDatabase::fieldAsBool(c.mussGewaehltWerden)),
      m_zusatzInfoNoetig(cHKDatabase::fieldAsBool(c.zusatzInfoNoetig)), m_skizzeNoetig(cHKDatabase::fieldAsBool(c.skizzeNoetig)),
      m_ausfGruppenNr(c.ausfGruppenNr.AsInteger()), m_anschlussgruppenNr(c.anschlussgruppenNr.AsInteger()),
      m_befMatGruppenNr(c.befMatGruppenNr.AsInteger()), m_minimalanzahl(c.minimalanzahl.AsInteger()),
      m_maximalanzahl(c.maximalanzahl.AsInteger()), m_minLaenge(c.minLaenge.AsInteger()), m_maxLaenge(c.maxLaenge.AsInteger()),
      m_ausschlussnummer(c.ausschlussnummer.AsInteger()), m_leistungsabweichung(c.leistungsabweichung.AsFloat()),
      m_grundpreis(c.grundpreis.AsFloat()), m_pauschalMinimalPreis(c.pauschalMinimalPreis.AsFloat()),
      m_ausfuehrungsTyp(c.ausfuehrungsTyp.AsInteger()), m_mehrpreis(catalogue::Surcharge(c.rows, c.mehrpreis, c.mehrpreisMode)),
      m_key(c.herstellerNr.AsInteger(), c.produkteGruppeNr.AsInteger(), c.ausfModellGruppeNr.AsInteger(),
            c.zuschlagNr.AsInteger(), c.zuschlagNr.AsInteger())
{
    // A joined row holds one language, so just the slot of `language` is filled and the other
    // slots stay empty.
    if (c.dialogText) {
        m_herstellerCode.set(language, Text(*c.herstellerCode));
        m_dialogText.set(language, Text(*c.dialogText));
        m_beschreibung.set(language, Text(*c.beschreibung));
    } else if (cHKDatabase* database = cHKDatabase::GetInstance()) {
        // The open table stays in the shared columns, so the following rows of the same walk reuse
        // it.
        if (!c.textTable)
            c.textTable.emplace(database->getTable(QStringLiteral("Ausfuehrungszuteilungtext"), true));
        // The language argument plays no part here: the slot number itself is the fifth part of
        // the search key, and each slot found is filled. Rows read this way can show their texts
        // in any of the slots.
        for (int slot = 1; slot <= cLanguageTexts::Slots; ++slot) {
            const cKeyValues key{m_key.getHerstellerNr(), m_key.getProdukteGruppeNr(), m_key.getAusfModellGruppeNr(),
                                 m_key.GetKey4(), slot};
            // A language without a text row leaves its slot empty and is not an error.
            if (!c.textTable->findKey(key))
                continue;
            const cDataSet& texts = *c.textTable->getDataSet();
            m_herstellerCode.set(slot, Text(Column(texts, QStringLiteral("HerstellerCode"))));
            m_dialogText.set(slot, Text(Column(texts, QStringLiteral("DialogText"))));
            m_beschreibung.set(slot, Text(Column(texts, QStringLiteral("Beschreibung"))));
        }
    }
    // Has to follow the initialisers, as it replaces the base price read from the row. An
    // execution built from this assignment takes 9999.99 over as its fixed price.
    if (m_mehrpreis.GetType() == 3)
        m_grundpreis = 9999.99;
}

// ---- cConstructionDispatchList -------------------------------------------------------------------

void cConstructionDispatchList::load(cHKDatabase& database, cUrProgressHndl* display)
{
    // The loader pattern, with the dialog language read once for the statement and the rows.
    std::optional<cConstructionDispatch::Columns> columns;
    int position = 0;
    const auto walk = [&](cDataSet& rows, int language) {
        // A negative record count is raised to 0 first; converted to size_t it would ask for an
        // enormous reservation. The count serves as a hint, and the loop runs to the end of the
        // data whatever it says.
        m_rows.reserve(m_rows.size() + size_t(std::max(0, rows.RecordCount())));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Waiting for the first row means that an empty result looks up no columns at all and
            // so cannot fail on a missing one.
            if (!columns)
                columns.emplace(rows);
            m_rows.push_back(cConstructionDispatch(*columns, language));
            if (display)
                display->SetPosition(++position);
        }
    };
    if (database.supportsSQL()) {
        const int language = CatalogueLanguage();
        cHKQuery query = database.getQuery(true);
        // The same language value selects the rows and names the slot they are stored in; reading
        // it twice could file texts under the wrong language if it changed in between.
        walk(*query.open(kJoin + u'?', {language}), language);
    } else {
        // The table object has to stay in scope during the walk, since the rows are read through
        // its data set.
        cHKTable table = database.getTable(QStringLiteral("Ausfuehrungszuteilung"), true);
        if (display)
            display->SetMax(cHKDatabase::recordCount(&database, *table.getDataSet()));
        // The 0 is not used as a slot when the table has no text column, because the texts are
        // then stored by their own slot numbers.
        walk(*table.getDataSet(), 0);
    }
}

// Two rows may share a matching key and differ in execution type, so both are tested before a row
// counts as found. With a range as key, the first row in load order wins.
int cConstructionDispatchList::indexOf(const cConstructionDispatchKey& key, int ausfuehrungsTyp) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].getKey().matches(key) && m_rows[i].getAusfuehrungsTyp() == ausfuehrungsTyp)
            return int(i);
    }
    return -1;
}

// The pointer leads into the vector, so appending to the list or destroying it can leave the
// pointer dangling.
const cConstructionDispatch* cConstructionDispatchList::find(const cConstructionDispatchKey& key) const
{
    for (const cConstructionDispatch& row : m_rows) {
        if (row.getKey().matches(key))
            return &row;
    }
    return nullptr;
}

// The result owns copies, in the order of this list, and stays usable when this list is gone.
cConstructionDispatchList cConstructionDispatchList::getForModel(const cModellKey& model, int ausfuehrungsTyp) const
{
    cAusfModGrpLstIntern groups;
    GetQK97Cache().getAusfModGrpLstIntern(nullptr, nullptr)->filterByModel(groups, model);
    cConstructionDispatchList result;
    for (const cConstructionDispatch& row : m_rows) {
        if (row.getAusfuehrungsTyp() != ausfuehrungsTyp)
            continue;
        const cConstructionDispatchKey& key = row.getKey();
        if (key.getProdukteGruppeNr() != model.GetProdukteGruppeNr())
            continue;
        // With groups present, maker, product group and execution model group must all be found
        // among them, so the maker does count in this case. With none, the test is skipped and the
        // type and product group alone decide.
        if (!groups.isEmpty()
            && groups.indexOf(key.getHerstellerNr(), key.getProdukteGruppeNr(), key.getAusfModellGruppeNr()) < 0)
            continue;
        result.m_rows.push_back(row);
    }
    return result;
}

// ---- cHKProgExecution ----------------------------------------------------------------------------

cHKProgExecution::cHKProgExecution(const cConstructionDispatch& row, const QString& comment)
    : m_fixingGroup(row.getBefMatGruppenNr()), m_qAbw(row.getLeistungsabweichung()), m_priceFix(row.getGrundpreis()),
      m_pricePerUnit(row.getPauschalMinimalPreis()), m_caption(row.getText(CatalogueLanguage() - 1)), m_comment(comment),
      m_surcharge(row.getMehrpreis()), m_key(row.getKey())
{
}

// Takes the values as given and looks nothing up in the catalogue, so a stored execution keeps its
// old prices and caption even if the assignment has changed since.
cHKProgExecution::cHKProgExecution(const cConstructionDispatchKey& key, const QString& caption, const cDiscount& surcharge,
                                   const QString& comment, double priceFix, double pricePerUnit, double qAbw, int fixingGroup)
    : m_fixingGroup(fixingGroup), m_qAbw(qAbw), m_priceFix(priceFix), m_pricePerUnit(pricePerUnit), m_caption(caption),
      m_comment(comment), m_surcharge(surcharge), m_key(key)
{
}

// The elements hold their data by value, so changes to the copy do not reach the source list.
std::unique_ptr<std::vector<cHKProgExecution>> cHKProgExecution::cloneList(const std::vector<cHKProgExecution>& list)
{
    return std::make_unique<std::vector<cHKProgExecution>>(list);
}
