/*
 * Builds the dimension groups from a flat table in one pass. Each row looks up its group by three
 * numbers, creates it when it is new, and is appended to it as a dimension; the later lookups
 * search the groups and dimensions from the front. The column objects are found once per result
 * and then read anew for each row.
 */
#include "kivo/connections/ClsAnschlDimGroup.h"

#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/ClsHKProgError.h"

using catalogue::Column;
using connections::IntColumn;

// Keeps references to the result and its fields, so it must not outlive the result.
cAnschlussDim::Columns::Columns(const cDataSet& rows)
    : rows(rows), standarddimension(Column(rows, QStringLiteral("Standarddimension"))),
      herstellerNr(Column(rows, QStringLiteral("HerstellerNr"))),
      produkteGruppeNr(Column(rows, QStringLiteral("ProdukteGruppeNr"))),
      dimensionGruppeNr(Column(rows, QStringLiteral("DimensionGruppeNr"))),
      dimensionNr(Column(rows, QStringLiteral("DimensionNr"))), mpDimension(Column(rows, QStringLiteral("MPDimension"))),
      mpArtDimension(Column(rows, QStringLiteral("MPArtDimension")))
{
}

// Copies the values of the row that is current now, so the result may move on afterwards.
cAnschlussDim::cAnschlussDim(const Columns& c)
    : Standarddimension(cHKDatabase::fieldAsBool(c.standarddimension)), HerstellerNr(c.herstellerNr.AsInteger()),
      ProdukteGruppeNr(c.produkteGruppeNr.AsInteger()), DimensionGruppeNr(c.dimensionGruppeNr.AsInteger()),
      DimensionNr(std::int16_t(c.dimensionNr.AsInteger())),
      Surcharge(connections::PlaceSurcharge(c.rows, c.mpDimension, c.mpArtDimension))
{
}

cAnschlDimGroup::cAnschlDimGroup(const cDataSet& row)
    : HerstellerNr(IntColumn(row, QStringLiteral("HerstellerNr"))),
      ProdukteGruppeNr(IntColumn(row, QStringLiteral("ProdukteGruppeNr"))),
      DimensionGruppeNr(IntColumn(row, QStringLiteral("DimensionGruppeNr")))
{
}

int cAnschlDimGroup::FindDim(std::int16_t dimensionNr) const
{
    for (size_t i = 0; i < Dimensions.size(); ++i) {
        if (Dimensions[i].GetDimensionNr() == dimensionNr)
            return int(i);
    }
    return -1;
}

// The reference points into the group's vector; a later Add may move the elements and leave it
// dangling.
const cAnschlussDim& cAnschlDimGroup::GetStd() const
{
    for (const cAnschlussDim& dimension : Dimensions) {
        if (dimension.IsStandard())
            return dimension;
    }
    // Must precede front(), which is undefined on an empty vector.
    if (Dimensions.empty())
        throw eHKProgError(0, QStringLiteral("cAnschlDimGroup::GetStd -> group has no dimensions"), QStringLiteral("unknown"),
                           QStringLiteral("fatal"));
    return Dimensions.front();
}

void cAnschlDimGroupList::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    const QString table = QStringLiteral("anschlussdimensionsgruppedef");
    const auto walk = [&](cDataSet& rows) {
        // Built inside walk because the fields belong to this one result; the row callback reads
        // through them and needs no parameter.
        const cAnschlussDim::Columns columns(rows);
        connections::WalkRows(database, rows, progress, [this, &columns](const cDataSet&) {
            const int maker = columns.herstellerNr.AsInteger();
            const int group = columns.produkteGruppeNr.AsInteger();
            const int number = columns.dimensionGruppeNr.AsInteger();
            // Rows need not be sorted: numbers (1,10,5), (1,10,6), (1,10,5) make two groups, and
            // the third row joins group 0. Groups already held are found too, so a second load
            // adds to them.
            int index = find(maker, group, number);
            if (index < 0) {
                m_groups.emplace_back(maker, group, number);
                // An index is kept, not a reference, since adding a group may move the others.
                index = Count() - 1;
            }
            m_groups[size_t(index)].Add(cAnschlussDim(columns));
        });
    };
    if (database.supportsSQL()) {
        // The table name is the program's own, after the database's name mapping; no value of a
        // row or a user reaches the statement.
        const std::unique_ptr<cDataSet> rows =
            database.createNewQuery(QStringLiteral("SELECT * FROM `") + cHKDatabase::mapFieldName(table) + u'`');
        // Runs inside this block because the query result is destroyed at its end.
        walk(*rows);
    } else {
        cHKTable whole = database.getTable(table, true);
        walk(*whole.getDataSet());
    }
}

int cAnschlDimGroupList::find(int herstellerNr, int produkteGruppeNr, int dimensionGruppeNr) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const cAnschlDimGroup& g = m_groups[i];
        if (g.GetHerstellerNr() == herstellerNr && g.GetProdukteGruppeNr() == produkteGruppeNr
            && g.GetDimensionGruppeNr() == dimensionGruppeNr)
            return int(i);
    }
    return -1;
}
