/*
 * Loads the places where a radiator may be vented or drained and finds a place by its position. A
 * list's load reads the table named by GetTableName, turns each row into a cVentOrDrainingDef and
 * adds it to the group with the same maker, product group and position group. FindPosition then
 * searches one group, translating each place's code number into a radiator position through the
 * cached connection code list.
 */
#include "kivo/connections/ClsVentOrDraining.h"

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsQK97Cache.h"

using catalogue::Column;
using connections::IntColumn;

// Looks the fields up once, so that a load doesn't search them by name for each row. The data set
// is kept beside them because PlaceSurcharge needs it as well as the two surcharge fields.
cVentOrDrainingDef::Columns::Columns(const cDataSet& rows)
    : rows(rows), herstellerNr(Column(rows, QStringLiteral("HerstellerNr"))),
      prodGruppeNr(Column(rows, QStringLiteral("ProdGruppeNr"))), posGruppeNr(Column(rows, QStringLiteral("PosGruppeNr"))),
      typ(Column(rows, QStringLiteral("Typ"))), position(Column(rows, QStringLiteral("Position"))),
      positionsart(Column(rows, QStringLiteral("Positionsart"))),
      dimensionsGruppeNr(Column(rows, QStringLiteral("DimensionsGruppeNr"))),
      posCombiCode(Column(rows, QStringLiteral("PosCombiCode"))), mehrpreis(Column(rows, QStringLiteral("Mehrpreis"))),
      mehrpreisMode(Column(rows, QStringLiteral("MehrpreisMode")))
{
}

// Takes the values of the row the data set stands on at this moment, so it must run before the
// walk moves on.
cVentOrDrainingDef::cVentOrDrainingDef(const Columns& c)
    : HerstellerNr(c.herstellerNr.AsInteger()), ProdGruppeNr(c.prodGruppeNr.AsInteger()), PosGruppeNr(c.posGruppeNr.AsInteger()),
      Typ(c.typ.AsInteger()), Position(c.position.AsInteger()), Positionsart(c.positionsart.AsInteger()),
      DimensionsGruppeNr(c.dimensionsGruppeNr.AsInteger()), PosCombiCode(c.posCombiCode.AsInteger()),
      Surcharge(connections::PlaceSurcharge(c.rows, c.mehrpreis, c.mehrpreisMode))
{
}

cVentOrDrainingGroup::cVentOrDrainingGroup(int herstellerNr, int prodGruppeNr, int posGruppeNr)
    : HerstellerNr(herstellerNr), ProdGruppeNr(prodGruppeNr), PosGruppeNr(posGruppeNr)
{
}

cVentOrDrainingGroup::cVentOrDrainingGroup(const cDataSet& row)
    : HerstellerNr(IntColumn(row, QStringLiteral("HerstellerNr"))), ProdGruppeNr(IntColumn(row, QStringLiteral("ProdGruppeNr"))),
      PosGruppeNr(IntColumn(row, QStringLiteral("PosGruppeNr")))
{
}

int cVentOrDrainingGroup::FindPosition(int position, bool exact) const
{
    if (!exact)
        position = cAnschlussPos(position).GetGroupStart();
    // Without the code list no place can be translated into a position, so the answer is the same
    // as for no match.
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
    if (!codes)
        return -1;
    // A place's position is a code number, not a radiator position: the maker's code is looked up
    // and its flow position reduced to the group representative before comparing. A place whose
    // code is missing is passed over, and the first match in load order wins.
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
    cDataSet& rows = *table.getDataSet();
    const cVentOrDrainingDef::Columns columns(rows);
    // The lambda ignores its row argument because the columns already belong to the same data set
    // and follow its current row.
    connections::WalkRows(database, rows, progress, [this, &columns](const cDataSet&) {
        const int maker = columns.herstellerNr.AsInteger();
        const int group = columns.prodGruppeNr.AsInteger();
        const int posGroup = columns.posGruppeNr.AsInteger();
        int index = find(maker, group, posGroup);
        if (index < 0) {
            m_groups.emplace_back(maker, group, posGroup);
            index = Count() - 1;
        }
        m_groups[size_t(index)].Add(cVentOrDrainingDef(columns));
    });
}

// All three numbers must agree; the same position group number under another maker or product
// group is a different group. load relies on -1 to open a new group, which keeps each triple
// unique in the list.
int cVentilationGroupList::find(int herstellerNr, int prodGruppeNr, int posGruppeNr) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const cVentOrDrainingGroup& g = m_groups[i];
        if (g.GetHerstellerNr() == herstellerNr && g.GetProdGruppeNr() == prodGruppeNr && g.GetPosGruppeNr() == posGruppeNr)
            return int(i);
    }
    return -1;
}
