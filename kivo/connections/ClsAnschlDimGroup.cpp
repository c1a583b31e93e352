#include "kivo/connections/ClsAnschlDimGroup.h"

#include "kivo/connections/ConnectionRows.h"
#include "kivo/common/ClsHKProgError.h"

using connections::IntColumn;

cAnschlussDim::cAnschlussDim(const cDataSet& row)
    : Standarddimension(cHKDatabase::fieldAsBool(row, QStringLiteral("Standarddimension"))),
      HerstellerNr(IntColumn(row, QStringLiteral("HerstellerNr"))),
      ProdukteGruppeNr(IntColumn(row, QStringLiteral("ProdukteGruppeNr"))),
      DimensionGruppeNr(IntColumn(row, QStringLiteral("DimensionGruppeNr"))),
      DimensionNr(std::int16_t(IntColumn(row, QStringLiteral("DimensionNr")))),
      Surcharge(connections::PlaceSurcharge(row, QStringLiteral("MPDimension"), QStringLiteral("MPArtDimension")))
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

const cAnschlussDim& cAnschlDimGroup::GetStd() const
{
    for (const cAnschlussDim& dimension : Dimensions) {
        if (dimension.IsStandard())
            return dimension;
    }
    if (Dimensions.empty())
        throw eHKProgError(0, QStringLiteral("cAnschlDimGroup::GetStd -> group has no dimensions"),
                           QStringLiteral("unknown"), QStringLiteral("fatal"));
    return Dimensions.front();
}

void cAnschlDimGroupList::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    const QString table = QStringLiteral("anschlussdimensionsgruppedef");
    const auto readRow = [this](const cDataSet& row) {
        const int maker = IntColumn(row, QStringLiteral("HerstellerNr"));
        const int group = IntColumn(row, QStringLiteral("ProdukteGruppeNr"));
        const int number = IntColumn(row, QStringLiteral("DimensionGruppeNr"));
        int index = find(maker, group, number);
        if (index < 0) {
            m_groups.emplace_back(row);
            index = Count() - 1;
        }
        m_groups[size_t(index)].Add(cAnschlussDim(row));
    };
    if (database.supportsSQL()) {
        // The table name is the program's own, after the database's name mapping; no value of a
        // row or a user reaches the statement.
        const std::unique_ptr<cDataSet> rows = database.createNewQuery(
            QStringLiteral("SELECT * FROM `") + cHKDatabase::mapFieldName(table) + u'`');
        connections::WalkRows(database, *rows, progress, readRow);
    } else {
        cHKTable whole = database.getTable(table, true);
        connections::WalkRows(database, *whole.getDataSet(), progress, readRow);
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
