/*
 * Reads the coupling positions of all layouts into one group per layout ID and lets a caller walk
 * a group until a visit accepts a position. The list fills itself on construction and afterwards
 * only answers find.
 */
#include "kivo/connections/ClsCouplingGroup.h"

#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"

using catalogue::Column;

void cCouplingGroup::add(int kupplungsDefNr, int codedPosition)
{
    // emplace leaves an existing entry alone, so of two rows with the same number in one layout
    // the first one read stays.
    m_positions.emplace(kupplungsDefNr, codedPosition);
}

bool cCouplingGroup::forEach(const Visit& visit) const
{
    // Stays false when there is nothing to visit.
    bool result = false;
    for (const auto& [number, coded] : m_positions) {
        result = visit(coded);
        if (result)
            break;
    }
    return result;
}

cCouplingGroupLst::cCouplingGroupLst(cHKDatabase& database, cUrProgressHndl* progress)
{
    load(database, progress);
}

cCouplingGroupLst::~cCouplingGroupLst()
{
    clear();
}

void cCouplingGroupLst::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    cHKTable table = database.getTable(QStringLiteral("AnschlussgruppeKupplung"), true);
    cDataSet& rows = *table.getDataSet();
    const platform::db::Field& id = Column(rows, QStringLiteral("ID"));
    const platform::db::Field& positionsart = Column(rows, QStringLiteral("Positionsart"));
    const platform::db::Field& kupplungsPos = Column(rows, QStringLiteral("KupplungsPos"));
    const platform::db::Field& kupplungsDefNr = Column(rows, QStringLiteral("KupplungsDefNr"));
    connections::WalkRows(database, rows, progress, [&](const cDataSet&) {
        // The index operator creates a null entry for an ID met for the first time, so the group
        // has to be made before it is used.
        std::unique_ptr<cCouplingGroup>& group = m_groups[id.AsInteger()];
        if (!group)
            group = std::make_unique<cCouplingGroup>();
        // Example: kind 1 with ends 2 and 5 has KupplungsPos 2 * 256 + 5 = 517 and the coded value
        // 65536 + 517 = 66053; FirstEnd and SecondEnd give 2 and 5 again.
        const int coded = connections::CodedPosition(positionsart.AsInteger(), kupplungsPos.AsInteger());
        group->add(kupplungsDefNr.AsInteger(), coded);
    });
}

void cCouplingGroupLst::clear()
{
    m_groups.clear();
}

const cCouplingGroup* cCouplingGroupLst::find(int id) const
{
    const auto it = m_groups.find(id);
    return it != m_groups.end() ? it->second.get() : nullptr;
}
