/*
 * Reads structures, each a caption over several product-group keys, and condenses the cache's
 * product groups with them. The list joins its two tables by structure ID and answers which
 * structure holds a key. Create walks the cache's groups and gets each one back through parse,
 * which copies the group or puts its structure in its place. Result, filter and electric flag are
 * members only to reach parse, which does nothing while no Create runs. The structures are read
 * once per creator and reused by later calls.
 */
#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/ClsVCLTranslator.h"

#include <algorithm>
#include <map>

using catalogue::Column;

namespace {

// The structure's number is read by this name in both tables, whatever the name mapping says.
const QString kId = QStringLiteral("ID");

} // namespace

cProdukteGruppenStruktur::cProdukteGruppenStruktur(const cDataSet& row)
    : cProdukteGruppenStruktur(row.FieldByName(kId), Column(row, QStringLiteral("HerstellerCode")))
{
}

cProdukteGruppenStruktur::cProdukteGruppenStruktur(const platform::db::Field& id, const platform::db::Field& herstellerCode)
    : m_key(1, id.AsInteger()), m_caption(catalogue::Text(herstellerCode))
{
}

bool cProdukteGruppenStruktur::contains(const cProdukteGruppeKey& key) const
{
    return std::any_of(m_members.begin(), m_members.end(), [&](const cProdukteGruppeKey& member) {
        return member.getHerstellerNr() == key.getHerstellerNr() && member.getProdukteGruppeNr() == key.getProdukteGruppeNr();
    });
}

void cProdukteGruppenStrukturListe::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    cHKReadTransaction transaction(database);
    cHKTable defTable = database.getTable(cHKDatabase::mapFieldName(QStringLiteral("ProduktegruppeStrukturDef")), true);
    cHKTable conTable = database.getTable(cHKDatabase::mapFieldName(QStringLiteral("ProduktegruppeStrukturCon")), true);
    cDataSet& defs = *defTable.getDataSet();
    cDataSet& cons = *conTable.getDataSet();
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, defs));

    // The members in one walk, by structure in the order they were read.
    std::map<int, std::vector<cProdukteGruppeKey>> members;
    // The field references give the values of whatever row is current, so they are fetched once
    // and read again after each Next.
    const catalogue::Field& id = cons.FieldByName(kId);
    const catalogue::Field& maker = Column(cons, QStringLiteral("HerstellerNr"));
    const catalogue::Field& number = Column(cons, QStringLiteral("ProdukteGruppeNr"));
    // Rows with the IDs 4, 9 and 4 give two keys under 4 and one under 9; the rows of a structure
    // need not be adjacent.
    for (cons.First(); !cons.Eof(); cons.Next())
        members[id.AsInteger()].emplace_back(maker.AsInteger(), number.AsInteger());

    int read = 0;
    const catalogue::Field& defId = defs.FieldByName(kId);
    const catalogue::Field& defCaption = Column(defs, QStringLiteral("HerstellerCode"));
    for (defs.First(); !defs.Eof(); defs.Next()) {
        m_structures.emplace_back(defId, defCaption);
        // Valid only until the next emplace_back, which may move the elements, so it is taken
        // afresh for each row.
        cProdukteGruppenStruktur& structure = m_structures.back();
        // A structure without member rows stays in the list but matches no key; member rows whose
        // ID has no definition are dropped.
        if (const auto it = members.find(structure.getKey().getProdukteGruppeNr()); it != members.end()) {
            for (const cProdukteGruppeKey& key : it->second)
                structure.addKey(key);
        }
        if (progress)
            progress->SetPosition(++read);
    }
    // Sorting moves the structures, so an index from find holds only until the next load. Equal
    // captions come in no fixed order.
    std::sort(m_structures.begin(), m_structures.end());
}

// When the database has no structures the list stays empty, and each further call reads the tables
// again.
void cProdukteGruppenStrukturListe::loadIfEmpty(cHKDatabase& database, cUrProgressHndl* progress)
{
    if (m_structures.empty())
        load(database, progress);
}

int cProdukteGruppenStrukturListe::find(const cProdukteGruppeKey& key) const
{
    // A product group entered in two structures belongs to the one whose caption sorts first.
    for (size_t i = 0; i < m_structures.size(); ++i) {
        if (m_structures[i].contains(key))
            return int(i);
    }
    return -1;
}

cStrukturListCreator::~cStrukturListCreator() = default;

std::unique_ptr<cProdukteGruppenListe> cStrukturListCreator::Create(const cHKProgFilter* filter, bool electricVariants)
{
    auto result = std::make_unique<cProdukteGruppenListe>();
    // The call's state goes also when the walk fails.
    struct Forget {
        // Without this reset m_result would still point to a list that the caller owns and may
        // have destroyed, and a later parse would write to it.
        cStrukturListCreator& creator;
        ~Forget()
        {
            creator.m_electricVariants = false;
            creator.m_filter = nullptr;
            creator.m_result = nullptr;
        }
    } forget{*this};
    m_result = result.get();
    m_filter = filter;
    m_electricVariants = electricVariants;
    // Left over from an earlier call, these IDs would keep their structures out of the new list.
    m_seen.clear();
    if (!m_structures) {
        auto structures = std::make_unique<cProdukteGruppenStrukturListe>();
        structures->load(m_database, nullptr);
        // Stored only after a complete load; when load throws, the member stays null and the next
        // Create reads again.
        m_structures = std::move(structures);
    }
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr))
        groups->VisitAll(*this);
    return result;
}

void cStrukturListCreator::parse(const cProdukteGruppe& group)
{
    if (!m_result || (m_filter && !m_filter->IsValidProduktegruppe(group)))
        return;
    // The filter has judged the member itself, so a structure appears as soon as one of its
    // members passes, even if others are refused.
    const int index = m_structures ? m_structures->find(group.getKey()) : -1;
    if (index < 0) {
        m_result->add(group);
        return;
    }
    const cProdukteGruppenStruktur& structure = m_structures->at(index);
    const int id = structure.getKey().getProdukteGruppeNr();
    if (m_seen.count(id))
        return;
    m_seen.insert(id);
    // A group of the same number added before keeps its place, and the structure's electric
    // variant would then follow a group it does not belong to.
    const int before = m_result->size();
    m_result->add(cProdukteGruppe(structure.getKey(), structure.getHerstellerCode()));
    if (m_electricVariants && m_result->size() > before) {
        const QString electric = cVCLTranslator::GetInstance()->GetText(QStringLiteral("FrameProductGroup"),
                                                                        QStringLiteral("ChkBoxElektro"), true);
        // Structure 12 with the caption "A" and the electric text "B" gives the groups 12 "A" and
        // -12 "A (B)"; the opposite sign is what makes VisitAll pass the second directly after the
        // first.
        m_result->add(cProdukteGruppe(cProdukteGruppeKey(structure.getKey().getHerstellerNr(), -id),
                                      structure.getHerstellerCode() + QStringLiteral(" (") + electric + u')'));
    }
}
