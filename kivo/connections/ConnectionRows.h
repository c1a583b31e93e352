#pragma once
// Reading the connection tables: the row walk with its progress and the surcharge rule of the
// dimension, venting and draining rows.

#include "kivo/database/ClsDatabase.h"
#include "kivo/common/values/ClsDiscount.h"

#include <functional>

namespace connections {

// With SQL and a `languageSql` (the fixed text ending in "Sprache = "), that query with the dialog
// language bound to its end; otherwise the whole table `tableName`. A given display gets the row
// count as maximum and, at each row, the number of rows handled before it; it is not started or
// ended. Failures of the database and of `readRow` pass to the caller.
void LoadRows(cHKDatabase& database, const QString& languageSql, const QString& tableName, cUrProgressHndl* progress,
              const std::function<void(const cDataSet& row)>& readRow);

// The same over a data set already open.
void WalkRows(const cHKDatabase& database, cDataSet& rows, cUrProgressHndl* progress,
              const std::function<void(const cDataSet& row)>& readRow);

// The surcharge of a dimension, venting or draining row: mode 0 none (value 0, type 0), 1 the
// amount, 2 a percentage made a factor, 3 not calculable (value 0, type 3), any other the neutral
// factor.
cDiscount PlaceSurcharge(const cDataSet& row, const QString& valueColumn, const QString& modeColumn);
// The same through columns already found.
cDiscount PlaceSurcharge(const cDataSet& row, const platform::db::Field& value, const platform::db::Field& mode);

// An integer column through the database's name mapping; a missing column raises the data set's
// error.
int IntColumn(const cDataSet& row, const QString& name);

// A position kind and a position as one ordered key, kind * 65536 + position; wraps instead of
// overflowing for kinds no catalogue uses.
inline int CodedPosition(int kind, int position)
{
    return int(unsigned(kind) * 65536u + unsigned(position));
}

} // namespace connections
