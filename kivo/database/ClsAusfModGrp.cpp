/*
 * Reads the model groups and their members from two tables and selects the groups that contain a
 * given model. The load creates the groups first, because every member row is then attached to a
 * group already in the list. Filtering asks each group in turn and copies the matches into another
 * list. The answers depend on the member sets being complete, since a group numbered 1 changes its
 * meaning as soon as it has a member.
 */
#include "kivo/database/ClsAusfModGrp.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/ClsProgress.h"

#include <optional>

using catalogue::Column;

// The columns of the group table, found once for all its rows.
struct cAusfModGrp::Columns {
    explicit Columns(const cDataSet& row)
        : herstellerNr(Column(row, QStringLiteral("HerstellerNr"))),
          produkteGruppeNr(Column(row, QStringLiteral("ProdukteGruppeNr"))),
          ausfModellGruppeNr(Column(row, QStringLiteral("AusfModellGruppeNr"))),
          internBezeichnung(Column(row, QStringLiteral("InternBezeichnung")))
    {
    }
    const catalogue::Field& herstellerNr;
    const catalogue::Field& produkteGruppeNr;
    const catalogue::Field& ausfModellGruppeNr;
    const catalogue::Field& internBezeichnung;
};

// The temporary Columns lives until the delegated constructor has finished, and that one copies
// values only, so no reference into the data set remains.
cAusfModGrp::cAusfModGrp(const cDataSet& row) : cAusfModGrp(Columns(row)) {}

cAusfModGrp::cAusfModGrp(const Columns& c)
    : m_herstellerNr(c.herstellerNr.AsInteger()), m_produkteGruppeNr(c.produkteGruppeNr.AsInteger()),
      m_ausfModellGruppeNr(c.ausfModellGruppeNr.AsInteger()), m_internBezeichnung(catalogue::Text(c.internBezeichnung))
{
}

bool cAusfModGrp::isModelInGroup(const cModellKey& key) const
{
    // The member set holds bare model numbers, which mean nothing outside their maker and product
    // group, so these two must agree first.
    if (key.GetHerstellerNr() != m_herstellerNr || key.GetProdukteGruppeNr() != m_produkteGruppeNr)
        return false;
    // Group 1 without members accepts any model number here; after addModell(7) it accepts only 7.
    // Group 2 without members contains no model.
    if (m_ausfModellGruppeNr == 1 && m_modelle.empty())
        return true;
    return m_modelle.count(key.GetModellNr()) > 0;
}

int cAusfModGrpLstIntern::indexOf(int herstellerNr, int produkteGruppeNr, int ausfModellGruppeNr) const
{
    // If two groups share the three numbers, the first is returned, so load gives all their
    // members to that one.
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const cAusfModGrp& g = *m_groups[i];
        if (g.getHerstellerNr() == herstellerNr && g.getProdukteGruppeNr() == produkteGruppeNr
            && g.getAusfModellGruppeNr() == ausfModellGruppeNr)
            return int(i);
    }
    return -1;
}

void cAusfModGrpLstIntern::filterByModel(cAusfModGrpLstIntern& target, const cModellKey& key) const
{
    // The copies include the member sets and stay valid when this list is cleared. The target must
    // be a different list, because appending to the vector being iterated would invalidate the
    // loop.
    for (const auto& group : m_groups) {
        if (group->isModelInGroup(key))
            target.m_groups.push_back(std::make_unique<cAusfModGrp>(*group));
    }
}

// Appends without clearing, so a list that is loaded again needs clear() first or it holds its
// groups twice.
void cAusfModGrpLstIntern::load(cHKDatabase& database, cUrProgressHndl* display)
{
    // Declared before the tables, so it is destroyed after them and spans both reads.
    cHKReadTransaction transaction(database);
    cHKTable groupTable = database.getTable(QStringLiteral("Ausfuehrungsmodellgruppenintern"), true);
    cHKTable memberTable = database.getTable(QStringLiteral("Ausfuehrungsmodellgruppenliste"), true);
    cDataSet& groups = *groupTable.getDataSet();
    cDataSet& members = *memberTable.getDataSet();
    if (display)
        display->SetMax(cHKDatabase::recordCount(&database, groups) + cHKDatabase::recordCount(&database, members));
    // Runs on through both loops: 10 groups and 40 members give a maximum of 50 and positions 1 to
    // 50.
    int position = 0;
    // Filled at the first row, so an empty table is never asked for its columns.
    std::optional<cAusfModGrp::Columns> columns;
    for (groups.First(); !groups.Eof(); groups.Next()) {
        if (!columns)
            columns.emplace(groups);
        // The constructor taking Columns is private and open to this class as a friend;
        // std::make_unique could not call it.
        m_groups.push_back(std::unique_ptr<cAusfModGrp>(new cAusfModGrp(*columns)));
        if (display)
            display->SetPosition(++position);
    }
    const catalogue::Field* herstellerNr = nullptr;
    const catalogue::Field* produkteGruppeNr = nullptr;
    const catalogue::Field* modellGruppeNr = nullptr;
    const catalogue::Field* modellNr = nullptr;
    for (members.First(); !members.Eof(); members.Next()) {
        if (!herstellerNr) {
            herstellerNr = &Column(members, QStringLiteral("HerstellerNr"));
            produkteGruppeNr = &Column(members, QStringLiteral("ProdukteGruppeNr"));
            modellGruppeNr = &Column(members, QStringLiteral("ModellGruppeNr"));
            modellNr = &Column(members, QStringLiteral("ModellNr"));
        }
        // The member table calls the group number ModellGruppeNr, the group table
        // AusfModellGruppeNr; both name the third part of the same key.
        const int index = indexOf(herstellerNr->AsInteger(), produkteGruppeNr->AsInteger(), modellGruppeNr->AsInteger());
        if (index >= 0)
            m_groups[size_t(index)]->addModell(modellNr->AsInteger());
        // Rows without a group advance the position too, as they are part of the maximum.
        if (display)
            display->SetPosition(++position);
    }
}
