#include "ClsBefestigungsStruktur.h"

#include "CatalogueColumns.h"
#include "ClsAusfModGrp.h"
#include "ClsDialogSprache.h"
#include "ClsProgress.h"
#include "ClsQK97Cache.h"

using catalogue::Column;
using catalogue::OptionalColumn;
using catalogue::Text;

namespace {

// The link rows of one structure: Typ 1 names a product group (or one of its execution model
// groups), any other Typ a mounting-material group offered.
void AddLink(cBefSubStructure& sub, const cDataSet& link)
{
    const int gruppeNr = Column(link, QStringLiteral("GruppeNr")).AsInteger();
    if (Column(link, QStringLiteral("Typ")).AsInteger() == 1) {
        const catalogue::Field* modellGruppe = OptionalColumn(link, QStringLiteral("ModellGruppeNr"));
        sub.addProductGroup(gruppeNr, modellGruppe ? modellGruppe->AsInteger() : 0);
    } else {
        sub.addMaterialGroup(gruppeNr);
    }
}

} // namespace

// ---- cBefSubStructure ----------------------------------------------------------------------------

cBefSubStructure::cBefSubStructure(int nr, QString text) : m_nr(nr), m_text(std::move(text)) {}

void cBefSubStructure::addProductGroup(int gruppeNr, int modellGruppeNr)
{
    if (modellGruppeNr <= 0)
        m_productGroups.insert(gruppeNr);
    else
        m_modelGroupPairs.insert(modellGruppeNr * 10000 + gruppeNr);
}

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

bool cBefestigungsStruktur::loadSQL(cUrProgressHndl* progress)
{
    cHKDatabase& database = catalogue::RegisteredDatabase();
    cHKQuery textQuery = database.getQuery(true);
    cDataSet& texts =
        *textQuery.open(QStringLiteral("SELECT * FROM BefestigungsstrukturText WHERE Sprache = ")
                        + QString::number(cDialogSprache().GetValue()));
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, texts));
    cHKQuery structureQuery = database.getQuery(true);
    cHKQuery linkQuery = database.getQuery(true);
    int position = 0;
    for (texts.First(); !texts.Eof(); texts.Next()) {
        cBefMainStructure& main = getOrCreateMainStructure(Text(Column(texts, QStringLiteral("StrukturHauptText"))));
        const int strukturNr = Column(texts, QStringLiteral("StrukturNr")).AsInteger();
        auto sub = std::make_unique<cBefSubStructure>(strukturNr, Text(Column(texts, QStringLiteral("StrukturUnterText"))));
        cDataSet& structure =
            *structureQuery.open(QStringLiteral("SELECT * FROM Befestigungsstruktur WHERE `HerstellerNr` = %1 AND `StrukturNr`= %2")
                                     .arg(Column(texts, QStringLiteral("HerstellerNr")).AsInteger())
                                     .arg(strukturNr));
        structure.First();
        if (!structure.Eof()) {
            cDataSet& links = *linkQuery.open(QStringLiteral("SELECT * FROM BefestigungsstrukturCon WHERE `ID` = ")
                                              + QString::number(Column(structure, QStringLiteral("StrukturNr")).AsInteger()));
            for (links.First(); !links.Eof(); links.Next())
                AddLink(*sub, links);
        }
        main.addSubStructure(std::move(sub));
        if (progress)
            progress->SetPosition(++position);
    }
    return true;
}

void cBefestigungsStruktur::loadTables(cUrProgressHndl* progress)
{
    cHKDatabase& database = catalogue::RegisteredDatabase();
    cHKTable structureTable = database.getTable(QStringLiteral("befestigungsstruktur"), true);
    cHKTable textTable = database.getTable(QStringLiteral("befestigungsstrukturtext"), true);
    cHKTable linkTable = database.getTable(QStringLiteral("befestigungsstrukturcon"), true);
    cDataSet& structures = *structureTable.getDataSet();
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, structures));
    const bool byMaker = structures.RecordCount() > 0 && !OptionalColumn(structures, QStringLiteral("ID"));
    const QString keyColumn = byMaker ? QStringLiteral("StrukturNr") : QStringLiteral("ID");
    const int language = cDialogSprache().GetValue();
    int position = 0;
    for (structures.First(); !structures.Eof(); structures.Next()) {
        const int key = Column(structures, keyColumn).AsInteger();
        const cKeyValues textKey = byMaker
            ? cKeyValues{Column(structures, QStringLiteral("HerstellerNr")).AsInteger(), key, language}
            : cKeyValues{key, language};
        if (textTable.findKey(textKey)) {
            const cDataSet& text = *textTable.getDataSet();
            cBefMainStructure& main = getOrCreateMainStructure(Text(Column(text, QStringLiteral("StrukturHauptText"))));
            auto sub = std::make_unique<cBefSubStructure>(Column(text, keyColumn).AsInteger(),
                                                          Text(Column(text, QStringLiteral("StrukturUnterText"))));
            linkTable.setRange(cKeyValues{key, 0, 0}, cKeyValues{key, 32767, 2147483647});
            cDataSet& links = *linkTable.getDataSet();
            // Without a navigator the range is not applied: the other structures' links are
            // skipped by their number.
            for (links.First(); !links.Eof(); links.Next()) {
                if (Column(links, QStringLiteral("ID")).AsInteger() == key)
                    AddLink(*sub, links);
            }
            linkTable.cancelRange();
            main.addSubStructure(std::move(sub));
        }
        if (progress)
            progress->SetPosition(++position);
    }
}

cBefMainStructure* cBefestigungsStruktur::getMainStructure(const QString& text) const
{
    for (const auto& main : m_mains) {
        if (main->getText() == text)
            return main.get();
    }
    return nullptr;
}

cBefMainStructure& cBefestigungsStruktur::getOrCreateMainStructure(const QString& text)
{
    if (cBefMainStructure* main = getMainStructure(text))
        return *main;
    m_mains.push_back(std::make_unique<cBefMainStructure>(text));
    return *m_mains.back();
}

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
            if (sub.appliesTo(produkteGruppeNr, 0))
                result->getOrCreateMainStructure(main->getText()).addSubStructure(sub.clone());
            for (int g = 0; g < groups.size(); ++g) {
                const cAusfModGrp& group = groups.get(g);
                if (group.isModelInGroup(model) && sub.appliesTo(produkteGruppeNr, group.getAusfModellGruppeNr()))
                    result->getOrCreateMainStructure(main->getText()).addSubStructure(sub.clone());
            }
        }
    }
    return result;
}
