/*
 * Builds the two-level menu tree and cuts it down to the nodes that apply to one model. load picks
 * the SQL or the table way; both read all link rows into a map by structure number first and then
 * make one sub node per matching text, placed under the main node with the same main text. The
 * links added to a sub node decide later, through appliesTo, whether filterForModel copies it.
 * Main nodes come into being only on demand, in the order their texts are first met.
 */
#include "kivo/database/ClsBefestigungsStruktur.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/database/ClsQK97Cache.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

using catalogue::Column;
using catalogue::OptionalColumn;
using catalogue::Text;

namespace {

// The link rows of every structure, read once and grouped by structure number in table order.
struct Link {
    bool productGroup;
    // A product group or a mounting-material group, depending on productGroup.
    int gruppeNr;
    int modellGruppeNr;
};

// Walks the link rows once and appends each to the list of its structure number, so the row order
// survives within a structure. The columns are looked up on the first row, and an empty table
// gives an empty map.
std::map<int, std::vector<Link>> ReadLinks(cDataSet& links)
{
    std::map<int, std::vector<Link>> byId;
    const catalogue::Field* id = nullptr;
    const catalogue::Field* typ = nullptr;
    const catalogue::Field* gruppeNr = nullptr;
    const catalogue::Field* modellGruppe = nullptr;
    for (links.First(); !links.Eof(); links.Next()) {
        if (!typ) {
            id = &Column(links, QStringLiteral("ID"));
            typ = &Column(links, QStringLiteral("Typ"));
            gruppeNr = &Column(links, QStringLiteral("GruppeNr"));
            modellGruppe = OptionalColumn(links, QStringLiteral("ModellGruppeNr"));
        }
        const bool productGroup = typ->AsInteger() == 1;
        // The model group is kept only for a product-group link and is 0 if the column is absent;
        // addProductGroup takes 0 as a link to the whole product group.
        byId[id->AsInteger()].push_back(
            {productGroup, gruppeNr->AsInteger(), productGroup && modellGruppe ? modellGruppe->AsInteger() : 0});
    }
    return byId;
}

// Typ 1 names a product group (or one of its execution model groups), any other Typ a
// mounting-material group offered.
void AddLinks(cBefSubStructure& sub, const std::map<int, std::vector<Link>>& links, int strukturNr)
{
    // A structure without link rows is no error: its sub node stays in the tree with no groups, so
    // it applies to no model.
    const auto it = links.find(strukturNr);
    if (it == links.end())
        return;
    for (const Link& link : it->second) {
        if (link.productGroup)
            sub.addProductGroup(link.gruppeNr, link.modellGruppeNr);
        else
            sub.addMaterialGroup(link.gruppeNr);
    }
}

} // namespace

// ---- cBefSubStructure ----------------------------------------------------------------------------

cBefSubStructure::cBefSubStructure(int nr, QString text) : m_nr(nr), m_text(std::move(text)) {}

// The two kinds of link go into separate sets. Product group 12 with model group 0 is stored as 12
// among the whole groups; with model group 3 it is stored as 3 * 10000 + 12 = 30012 among the
// pairs. appliesTo must build its pair number in the same way.
void cBefSubStructure::addProductGroup(int gruppeNr, int modellGruppeNr)
{
    if (modellGruppeNr <= 0)
        m_productGroups.insert(gruppeNr);
    else
        m_modelGroupPairs.insert(modellGruppeNr * 10000 + gruppeNr);
}

// Each call asks about one kind of link only. A node linked to product group 12 as a whole answers
// true for (12, 0) but false for (12, 3), so a caller that wants both has to ask twice.
bool cBefSubStructure::appliesTo(int produkteGruppeNr, int ausfModellGruppeNr) const
{
    if (ausfModellGruppeNr <= 0)
        return m_productGroups.count(produkteGruppeNr) > 0;
    return m_modelGroupPairs.count(ausfModellGruppeNr * 10000 + produkteGruppeNr) > 0;
}

// ---- cBefestigungsStruktur -----------------------------------------------------------------------

void cBefestigungsStruktur::load(cUrProgressHndl* progress)
{
    if (catalogue::RegisteredDatabase().supportsSQL())
        loadSQL(progress);
    else
        loadTables(progress);
}

// The text rows of the dialog language drive this way: each becomes a sub node, whether or not its
// structure exists. The structure rows only decide whether links are added.
bool cBefestigungsStruktur::loadSQL(cUrProgressHndl* progress)
{
    cHKDatabase& database = catalogue::RegisteredDatabase();
    // Three statements, each read once, under one transaction: the structures and their links
    // are looked up in memory per text row instead of two queries per row.
    cHKReadTransaction transaction(database);
    cHKQuery textQuery = database.getQuery(true);
    cDataSet& texts = *textQuery.open(QStringLiteral("SELECT * FROM BefestigungsstrukturText WHERE Sprache = ?"),
                                      {CatalogueLanguage()});
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, texts));

    // Pairs, because a structure number counts here only together with its maker.
    std::set<std::pair<int, int>> structures; // maker, structure number
    {
        cHKQuery structureQuery = database.getQuery(true);
        cDataSet& rows = *structureQuery.open(QStringLiteral("SELECT * FROM Befestigungsstruktur"));
        const catalogue::Field* maker = nullptr;
        const catalogue::Field* nr = nullptr;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (!maker) {
                maker = &Column(rows, QStringLiteral("HerstellerNr"));
                nr = &Column(rows, QStringLiteral("StrukturNr"));
            }
            structures.emplace(maker->AsInteger(), nr->AsInteger());
        }
    }
    std::map<int, std::vector<Link>> links;
    {
        // The inner block ends the query as soon as its rows are copied into the map.
        cHKQuery linkQuery = database.getQuery(true);
        links = ReadLinks(*linkQuery.open(QStringLiteral("SELECT * FROM BefestigungsstrukturCon")));
    }

    const catalogue::Field* hauptText = nullptr;
    const catalogue::Field* unterText = nullptr;
    const catalogue::Field* textNr = nullptr;
    const catalogue::Field* textMaker = nullptr;
    int position = 0;
    for (texts.First(); !texts.Eof(); texts.Next()) {
        if (!hauptText) {
            hauptText = &Column(texts, QStringLiteral("StrukturHauptText"));
            unterText = &Column(texts, QStringLiteral("StrukturUnterText"));
            textNr = &Column(texts, QStringLiteral("StrukturNr"));
            textMaker = &Column(texts, QStringLiteral("HerstellerNr"));
        }
        // The reference stays valid while the tree grows, since the list holds pointers and not
        // the nodes themselves.
        cBefMainStructure& main = getOrCreateMainStructure(Text(*hauptText));
        const int strukturNr = textNr->AsInteger();
        auto sub = std::make_unique<cBefSubStructure>(strukturNr, Text(*unterText));
        // The link map is keyed by structure number alone, so the maker is checked here: the links
        // are added only if this maker has a structure with that number.
        if (structures.count({textMaker->AsInteger(), strukturNr}))
            AddLinks(*sub, links, strukturNr);
        main.addSubStructure(std::move(sub));
        if (progress)
            progress->SetPosition(++position);
    }
    return true;
}

// Here the structure rows drive, and the text is looked up for each. A structure without a text in
// the dialog language gives no node but still advances the progress, whose maximum is the count of
// structure rows.
void cBefestigungsStruktur::loadTables(cUrProgressHndl* progress)
{
    cHKDatabase& database = catalogue::RegisteredDatabase();
    cHKTable structureTable = database.getTable(QStringLiteral("befestigungsstruktur"), true);
    cHKTable textTable = database.getTable(QStringLiteral("befestigungsstrukturtext"), true);
    cHKTable linkTable = database.getTable(QStringLiteral("befestigungsstrukturcon"), true);
    cDataSet& structures = *structureTable.getDataSet();
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, structures));
    // Tells two table layouts apart. Without an ID column the rows are keyed by maker and
    // StrukturNr, otherwise by ID alone. For an empty table the result is false, which has no
    // effect because the loop below does not run.
    const bool byMaker = structures.RecordCount() > 0 && !OptionalColumn(structures, QStringLiteral("ID"));
    const QString keyColumn = byMaker ? QStringLiteral("StrukturNr") : QStringLiteral("ID");
    const int language = CatalogueLanguage();
    const std::map<int, std::vector<Link>> links = ReadLinks(*linkTable.getDataSet());
    int position = 0;
    // Found on the first row (an empty table of the older layout lacks the key column).
    const catalogue::Field* keyField = nullptr;
    const catalogue::Field* makerField = nullptr;
    const catalogue::Field* hauptText = nullptr;
    const catalogue::Field* unterText = nullptr;
    const catalogue::Field* textKeyField = nullptr;
    for (structures.First(); !structures.Eof(); structures.Next()) {
        if (!keyField) {
            keyField = &Column(structures, keyColumn);
            if (byMaker)
                makerField = &Column(structures, QStringLiteral("HerstellerNr"));
        }
        const int key = keyField->AsInteger();
        // The order of the parts matters for the lookup: maker, number and language in one layout,
        // ID and language in the other.
        const cKeyValues textKey = byMaker ? cKeyValues{makerField->AsInteger(), key, language} : cKeyValues{key, language};
        if (textTable.findKey(textKey)) {
            if (!hauptText) {
                const cDataSet& text = *textTable.getDataSet();
                // Looked up at the first text found, then reused: each successful findKey moves
                // the same data set to the next text row.
                hauptText = &Column(text, QStringLiteral("StrukturHauptText"));
                unterText = &Column(text, QStringLiteral("StrukturUnterText"));
                textKeyField = &Column(text, keyColumn);
            }
            cBefMainStructure& main = getOrCreateMainStructure(Text(*hauptText));
            auto sub = std::make_unique<cBefSubStructure>(textKeyField->AsInteger(), Text(*unterText));
            AddLinks(*sub, links, key);
            main.addSubStructure(std::move(sub));
        }
        if (progress)
            progress->SetPosition(++position);
    }
}

cBefMainStructure* cBefestigungsStruktur::getMainStructure(const QString& text) const
{
    // Compares the texts exactly, so main texts that differ only in case or spacing form separate
    // main nodes.
    for (const auto& main : m_mains) {
        if (main->getText() == text)
            return main.get();
    }
    return nullptr;
}

// Gives sub nodes with equal main text a common parent; a new main node goes to the end, so the
// first occurrence sets its place in the menu.
cBefMainStructure& cBefestigungsStruktur::getOrCreateMainStructure(const QString& text)
{
    if (cBefMainStructure* main = getMainStructure(text))
        return *main;
    m_mains.push_back(std::make_unique<cBefMainStructure>(text));
    return *m_mains.back();
}

// Walks the whole tree and builds a second one from clones, leaving this tree unchanged. The cache
// supplies the execution model groups for the model once, before the walk, and each sub node is
// then tested against all of them.
std::unique_ptr<cBefestigungsStruktur> cBefestigungsStruktur::filterForModel(int herstellerNr, int produkteGruppeNr,
                                                                             int modellNr) const
{
    const cModellKey model(herstellerNr, produkteGruppeNr, modellNr);
    auto result = std::make_unique<cBefestigungsStruktur>();
    cAusfModGrpLstIntern groups;
    GetQK97Cache().getAusfModGrpLstIntern(nullptr, nullptr)->filterByModel(groups, model);
    for (const auto& main : m_mains) {
        for (int i = 0; i < main->size(); ++i) {
            const cBefSubStructure& sub = main->get(i);
            // The 0 asks for a link to the product group as a whole. The main node is created only
            // on such a hit, so a main node with no matching sub node is absent from the result.
            if (sub.appliesTo(produkteGruppeNr, 0))
                result->getOrCreateMainStructure(main->getText()).addSubStructure(sub.clone());
            for (int g = 0; g < groups.size(); ++g) {
                const cAusfModGrp& group = groups.get(g);
                // Not an alternative to the test above but an addition. A node linked to product
                // group 12 as a whole and also to model group 3 of it appears twice for a model
                // that is in group 3.
                if (group.isModelInGroup(model) && sub.appliesTo(produkteGruppeNr, group.getAusfModellGruppeNr()))
                    result->getOrCreateMainStructure(main->getText()).addSubStructure(sub.clone());
            }
        }
    }
    return result;
}
