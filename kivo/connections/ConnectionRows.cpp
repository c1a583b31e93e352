/*
 * Reads catalogue tables row by row and turns surcharge columns into discounts. LoadRows picks the
 * source, a query in the dialog language or the whole table, and hands the open data set to
 * WalkRows, which calls the reader for each row and reports progress.
 */
#include "kivo/connections/ConnectionRows.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsProgress.h"

namespace connections {

void WalkRows(const cHKDatabase& database, cDataSet& rows, cUrProgressHndl* progress,
              const std::function<void(const cDataSet& row)>& readRow)
{
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, rows));
    int handled = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        readRow(rows);
        // The position is set before the row is counted: three rows report 0, 1 and 2, so the
        // maximum of 3 isn't reached here.
        if (progress)
            progress->SetPosition(handled);
        ++handled;
    }
}

void LoadRows(cHKDatabase& database, const QString& languageSql, const QString& tableName, cUrProgressHndl* progress,
              const std::function<void(const cDataSet& row)>& readRow)
{
    if (!languageSql.isEmpty() && database.supportsSQL()) {
        const int language = CatalogueLanguage();
        cHKQuery query = database.getQuery(true);
        WalkRows(database, *query.open(languageSql + u'?', {language}), progress, readRow);
        return;
    }
    cHKTable table = database.getTable(tableName, true);
    WalkRows(database, *table.getDataSet(), progress, readRow);
}

cDiscount PlaceSurcharge(const cDataSet& row, const QString& valueColumn, const QString& modeColumn)
{
    // Both names are searched on each call; a walk over many rows saves that with the overload
    // below.
    return PlaceSurcharge(row, catalogue::Column(row, valueColumn), catalogue::Column(row, modeColumn));
}

cDiscount PlaceSurcharge(const cDataSet& row, const platform::db::Field& value, const platform::db::Field& mode)
{
    switch (mode.AsInteger()) {
    case 0: return cDiscount(0.0, 0, 0);
    case 1: return catalogue::Surcharge(row, value, mode);
    // A value of 15 becomes the factor 1.15, and -10 becomes 0.9.
    case 2: return cDiscount(1.0 + 0.01 * value.AsFloat(), 2, 0);
    case 3: return cDiscount(0.0, 3, 0);
    default: return cDiscount(1.0, 2, 0);
    }
}

int IntColumn(const cDataSet& row, const QString& name)
{
    return catalogue::Column(row, name).AsInteger();
}

} // namespace connections
