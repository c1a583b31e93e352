#include "kivo/connections/ClsCouplingGroup.h"

#include "kivo/connections/ConnectionRows.h"

using connections::IntColumn;

void cCouplingGroup::add(int kupplungsDefNr, int codedPosition)
{
    m_positions.emplace(kupplungsDefNr, codedPosition);
}

bool cCouplingGroup::forEach(const Visit& visit) const
{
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
    connections::WalkRows(database, *table.getDataSet(), progress, [this](const cDataSet& row) {
        std::unique_ptr<cCouplingGroup>& group = m_groups[IntColumn(row, QStringLiteral("ID"))];
        if (!group)
            group = std::make_unique<cCouplingGroup>();
        const int coded = connections::CodedPosition(IntColumn(row, QStringLiteral("Positionsart")),
                                                     IntColumn(row, QStringLiteral("KupplungsPos")));
        group->add(IntColumn(row, QStringLiteral("KupplungsDefNr")), coded);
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
