/*
 * Builds an in-memory catalogue of types and their articles and answers lookups from it. load
 * reads the types first and the articles second, from two SQL joins or, without SQL, from whole
 * tables with a text lookup per row. Both ways hand each article row to readArtikel, which finds
 * the type, collects the texts and stores a copy. The maps are ordered by number, which gives
 * every search and every visit its ascending order.
 */
#include "kivo/database/ClsBefMatListe.h"

#include "kivo/database/BefMatArtikelColumns.h"
#include "kivo/common/ClsDialogSprache.h"

#include <optional>

using catalogue::Column;
using catalogue::OptionalColumn;
using catalogue::Text;

namespace {

// Ends just before its value: load appends the placeholder and binds the language number to it.
const QString kTypeJoin = QStringLiteral(
    "SELECT * FROM Befestigungstyp INNER JOIN BefestigungstypText ON "
    "Befestigungstyp.HerstellerNr=BefestigungstypText.HerstellerNr AND "
    "Befestigungstyp.BefestigungsTyp=BefestigungstypText.BefestigungsTyp WHERE BefestigungstypText.Sprache = ");

const QString kArticleJoin = QStringLiteral(
    "SELECT * FROM Befestigungsmaterial INNER JOIN BefestigungsmaterialText ON "
    "Befestigungsmaterial.HerstellerNr=BefestigungsmaterialText.HerstellerNr AND "
    "Befestigungsmaterial.BefestigungNr=BefestigungsmaterialText.BefestigungNr WHERE BefestigungsmaterialText.Sprache = ");

} // namespace

// ---- cBefMatGroup --------------------------------------------------------------------------------

cBefMatListe::cBefMatGroup::cBefMatGroup(int befestigungsTyp, QString beschreibung, int parentID)
    : m_befestigungsTyp(befestigungsTyp), m_parentID(parentID), m_beschreibung(std::move(beschreibung))
{
}

void cBefMatListe::cBefMatGroup::addArtikel(const cBefMatArtikel& artikel)
{
    // The index operator creates an empty slot for a new number, so a null slot means "not seen
    // yet". It must be filled at once, because the searches and visits dereference every slot
    // without a check.
    std::unique_ptr<cBefMatArtikel>& slot = m_artikel[artikel.getBefestigungNr()];
    if (!slot)
        slot = std::make_unique<cBefMatArtikel>(artikel);
}

const cBefMatArtikel* cBefMatListe::cBefMatGroup::getArtikel(int befestigungNr) const
{
    const auto it = m_artikel.find(befestigungNr);
    return it == m_artikel.end() ? nullptr : it->second.get();
}

const cBefMatArtikel* cBefMatListe::cBefMatGroup::getArtikelByCode(const QString& code) const
{
    // The map is ordered by material number, not by code, so this walks the articles one after
    // another.
    for (const auto& [nr, artikel] : m_artikel) {
        if (artikel->getHerstellerCode() == code)
            return artikel.get();
    }
    return nullptr;
}

const cBefMatArtikel* cBefMatListe::cBefMatGroup::getFirstArtikel() const
{
    return m_artikel.empty() ? nullptr : m_artikel.begin()->second.get();
}

void cBefMatListe::cBefMatGroup::parseArtikel(IBefMatArtParser& parser) const
{
    for (const auto& [nr, artikel] : m_artikel)
        parser.parse(*artikel);
}

// ---- cBefMatListe --------------------------------------------------------------------------------

cBefMatListe::cBefMatListe() = default;
// Defined here because the header only declares cBefMatLinkListe, and destroying the unique_ptr to
// it needs the complete type.
cBefMatListe::~cBefMatListe() = default;

void cBefMatListe::load()
{
    cHKDatabase& database = catalogue::RegisteredDatabase();
    // Must exist before the first article is read, as readArtikel dereferences it for the
    // accessory text.
    m_linkListe = std::make_unique<cBefMatLinkListe>();
    // Cleans up on every way out of load, including the early return of the SQL branch and an
    // exception. The remembered text columns belong to a result that ends with load; if the marker
    // stayed, a later load whose result happened to lie at the same address would use stale column
    // pointers.
    struct DropLinks {
        cBefMatListe& list;
        ~DropLinks()
        {
            list.m_linkListe.reset();
            list.m_textColumnsOf = nullptr;
        }
    } dropLinks{*this};

    const int language = CatalogueLanguage();
    // The description is moved only into a new type; for a number already present the existing
    // type stays unchanged.
    const auto addGroup = [this](int typ, QString beschreibung, int parentID) {
        std::unique_ptr<cBefMatGroup>& slot = m_groups[typ];
        if (!slot)
            slot = std::make_unique<cBefMatGroup>(typ, std::move(beschreibung), parentID);
    };

    cHKReadTransaction transaction(database);
    if (database.supportsSQL()) {
        // One query object per result: the type rows stay readable while the articles are read.
        cHKQuery typeQuery = database.getQuery(true);
        cDataSet& types = *typeQuery.open(kTypeJoin + u'?', {language});
        const catalogue::Field* typ = nullptr;
        const catalogue::Field* beschreibung = nullptr;
        const catalogue::Field* parentID = nullptr;
        for (types.First(); !types.Eof(); types.Next()) {
            // The columns are looked up once, on the first row, and then read again as the cursor
            // moves; an empty result needs none of them.
            if (!typ) {
                typ = &Column(types, QStringLiteral("BefestigungsTyp"));
                beschreibung = &Column(types, QStringLiteral("Beschreibung"));
                parentID = &Column(types, QStringLiteral("ParentID"));
            }
            addGroup(typ->AsInteger(), Text(*beschreibung), parentID->AsInteger());
        }
        cHKQuery articleQuery = database.getQuery(true);
        cDataSet& articles = *articleQuery.open(kArticleJoin + u'?', {language});
        const cBefMatArtikel::Columns columns(articles);
        // Runs after all types are in m_groups, because readArtikel drops an article whose type it
        // does not find there. The two null arguments tell it that the texts stand in the joined
        // row itself.
        for (articles.First(); !articles.Eof(); articles.Next())
            readArtikel(columns, nullptr, nullptr, language);
        return;
    }

    cHKTable typeTable = database.getTable(QStringLiteral("Befestigungstyp"), true);
    cHKTable typeTexts = database.getTable(QStringLiteral("BefestigungstypText"), true);
    cDataSet& types = *typeTable.getDataSet();
    const catalogue::Field& typColumn = Column(types, QStringLiteral("BefestigungsTyp"));
    const catalogue::Field& makerColumn = Column(types, QStringLiteral("HerstellerNr"));
    const catalogue::Field* parent = OptionalColumn(types, QStringLiteral("ParentID"));
    const catalogue::Field* beschreibung = nullptr;
    for (types.First(); !types.Eof(); types.Next()) {
        const int typ = typColumn.AsInteger();
        // Moves the text table to the row for this maker, type and language; Beschreibung is then
        // read from that row.
        if (!typeTexts.findKey(cKeyValues{makerColumn.AsInteger(), typ, language}))
            continue;
        if (!beschreibung)
            beschreibung = &Column(*typeTexts.getDataSet(), QStringLiteral("Beschreibung"));
        // A table without the ParentID column yields 0, so its types all count as top level.
        addGroup(typ, Text(*beschreibung), parent ? parent->AsInteger() : 0);
    }
    cHKTable articleTable = database.getTable(QStringLiteral("Befestigungsmaterial"), true);
    cHKTable articleTexts = database.getTable(QStringLiteral("Befestigungsmaterialtext"), true);
    cDataSet& articles = *articleTable.getDataSet();
    const cBefMatArtikel::Columns columns(articles);
    const catalogue::Field& herstellerNr = Column(articles, QStringLiteral("HerstellerNr"));
    for (articles.First(); !articles.Eof(); articles.Next())
        readArtikel(columns, &herstellerNr, &articleTexts, language);
}

void cBefMatListe::readArtikel(const cBefMatArtikel::Columns& columns, const platform::db::Field* herstellerNr,
                               cHKTable* textTable, int language)
{
    // Checked before the text lookup, so an article without a known type costs no search in the
    // text table.
    const auto group = m_groups.find(columns.integers[1]->AsInteger()); // BefestigungsTyp
    if (group == m_groups.end())
        return;
    const cDataSet* texts = &columns.rows;
    if (textTable) {
        const cKeyValues key{herstellerNr->AsInteger(), columns.integers[0]->AsInteger(), language}; // BefestigungNr
        if (!textTable->findKey(key))
            return;
        texts = textTable->getDataSet();
    }
    // The three text columns are looked up again only when the texts come from another data set.
    // Within one load that happens at the first article that gets this far, and later rows reuse
    // the pointers.
    if (m_textColumnsOf != texts) {
        m_textColumns = {&Column(*texts, QStringLiteral("HerstellerCode")), &Column(*texts, QStringLiteral("BezeichnungKurz")),
                         &Column(*texts, QStringLiteral("BezeichnungLang"))};
        m_textColumnsOf = texts;
    }
    // Serves twice: as the article's maker code and as the key for its accessory text.
    const QString code = Text(*m_textColumns[0]);
    const cBefMatArtikel artikel(columns, Text(*m_textColumns[1]), Text(*m_textColumns[2]), code,
                                 m_linkListe->getText(code, language));
    group->second->addArtikel(artikel);
}

const cBefMatListe::cBefMatGroup* cBefMatListe::getGroup(int befestigungsTyp) const
{
    const auto it = m_groups.find(befestigungsTyp);
    return it == m_groups.end() ? nullptr : it->second.get();
}

const cBefMatArtikel* cBefMatListe::getArtikel(int befestigungNr) const
{
    // The types are keyed by type number, so each is asked in turn: if types 3 and 5 both hold
    // material 70, the article of type 3 is returned.
    for (const auto& [typ, group] : m_groups) {
        if (const cBefMatArtikel* artikel = group->getArtikel(befestigungNr))
            return artikel;
    }
    return nullptr;
}

bool cBefMatListe::getArtikelInfo(const QString& code, int& parentID, int& befestigungsTyp, int& befestigungNr) const
{
    // Cleared before the search, so a caller never sees its old values after a miss.
    parentID = befestigungsTyp = befestigungNr = 0;
    for (const auto& [typ, group] : m_groups) {
        if (const cBefMatArtikel* artikel = group->getArtikelByCode(code)) {
            parentID = group->getParentID();
            befestigungsTyp = group->getBefestigungsTyp();
            befestigungNr = artikel->getBefestigungNr();
            return true;
        }
    }
    return false;
}

void cBefMatListe::parseGroups(IBefMatGroupParser& parser) const
{
    for (const auto& [typ, group] : m_groups)
        parser.parse(*group);
}
