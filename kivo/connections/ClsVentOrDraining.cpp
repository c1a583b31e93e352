#include "kivo/connections/ClsVentOrDraining.h"

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/ClsQK97Cache.h"

using connections::IntColumn;

cVentOrDrainingDef::cVentOrDrainingDef(const cDataSet& row)
    : HerstellerNr(IntColumn(row, QStringLiteral("HerstellerNr"))),
      ProdGruppeNr(IntColumn(row, QStringLiteral("ProdGruppeNr"))),
      PosGruppeNr(IntColumn(row, QStringLiteral("PosGruppeNr"))),
      Typ(IntColumn(row, QStringLiteral("Typ"))),
      Position(IntColumn(row, QStringLiteral("Position"))),
      Positionsart(IntColumn(row, QStringLiteral("Positionsart"))),
      DimensionsGruppeNr(IntColumn(row, QStringLiteral("DimensionsGruppeNr"))),
      PosCombiCode(IntColumn(row, QStringLiteral("PosCombiCode"))),
      Surcharge(connections::PlaceSurcharge(row, QStringLiteral("Mehrpreis"), QStringLiteral("MehrpreisMode")))
{
}

cVentOrDrainingGroup::cVentOrDrainingGroup(int herstellerNr, int prodGruppeNr, int posGruppeNr)
    : HerstellerNr(herstellerNr), ProdGruppeNr(prodGruppeNr), PosGruppeNr(posGruppeNr)
{
}

cVentOrDrainingGroup::cVentOrDrainingGroup(const cDataSet& row)
    : HerstellerNr(IntColumn(row, QStringLiteral("HerstellerNr"))),
      ProdGruppeNr(IntColumn(row, QStringLiteral("ProdGruppeNr"))),
      PosGruppeNr(IntColumn(row, QStringLiteral("PosGruppeNr")))
{
}

int cVentOrDrainingGroup::FindPosition(int position, bool exact) const
{
    if (!exact)
        position = cAnschlussPos(position).GetGroupStart();
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
    if (!codes)
        return -1;
    for (size_t i = 0; i < Defs.size(); ++i) {
        const cConnectionCode* code = codes->findCode(HerstellerNr, Defs[i].GetPosition(), -1);
        if (code && cAnschlussPos(code->GetVLPosition()).GetGroupStart() == position)
            return int(i);
    }
    return -1;
}

QString cVentilationGroupList::GetTableName() const
{
    return QStringLiteral("entlueftungspositionsgruppe");
}

QString cDrainingGroupListe::GetTableName() const
{
    return QStringLiteral("entleerungspositionsgruppe");
}

void cVentilationGroupList::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    cHKTable table = database.getTable(GetTableName(), true);
    connections::WalkRows(database, *table.getDataSet(), progress, [this](const cDataSet& row) {
        int index = find(IntColumn(row, QStringLiteral("HerstellerNr")), IntColumn(row, QStringLiteral("ProdGruppeNr")),
                         IntColumn(row, QStringLiteral("PosGruppeNr")));
        if (index < 0) {
            m_groups.emplace_back(row);
            index = Count() - 1;
        }
        m_groups[size_t(index)].Add(cVentOrDrainingDef(row));
    });
}

int cVentilationGroupList::find(int herstellerNr, int prodGruppeNr, int posGruppeNr) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const cVentOrDrainingGroup& g = m_groups[i];
        if (g.GetHerstellerNr() == herstellerNr && g.GetProdGruppeNr() == prodGruppeNr && g.GetPosGruppeNr() == posGruppeNr)
            return int(i);
    }
    return -1;
}
