#pragma once
// Inside the catalogue loaders: columns looked up by their names through the database's name
// mapping. A loader finds the columns of a result once and reads every row through them; a Field
// always reads the data set's current row.

#include "kivo/database/ClsDatabase.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/common/ClsHKProgError.h"

#include <cstdint>

namespace catalogue {

using Field = platform::db::Field;

// Raises the data set's error when the column is missing.
inline const Field& Column(const cDataSet& rows, const QString& name)
{
    return rows.FieldByName(cHKDatabase::mapFieldName(name));
}

// Null when the column is missing.
inline const Field* OptionalColumn(const cDataSet& rows, const QString& name)
{
    return rows.FindField(cHKDatabase::mapFieldName(name));
}

inline QString Text(const Field& field)
{
    return TrimCatalogueText(field.AsString());
}

// The surcharge of the current row, read through columns already looked up, with the rule of
// cDiscount's row constructor: mode 1 or 3 the value, mode 2 a percentage made a factor, any
// other mode the neutral factor. A value beyond the range cDiscount's value constructor accepts is
// left to the row constructor, which keeps it.
inline cDiscount Surcharge(const cDataSet& row, const Field& value, const Field& mode)
{
    const std::int16_t type = std::int16_t(mode.AsInteger());
    double v = 1.0;
    switch (type) {
    case 1:
    case 3: v = value.AsFloat(); break;
    case 2: v = value.AsFloat() * 0.01 + 1; break;
    default: return cDiscount(1.0, 2, 0);
    }
    if (v > 100000.0)
        return cDiscount(row, value.FieldName(), mode.FieldName());
    return cDiscount(v, type, 0);
}

// The registered database, for the loads that take none. Reading the catalogue before the
// database is built is a fault of the caller; it gets the database error instead of a crash.
inline cHKDatabase& RegisteredDatabase()
{
    if (cHKDatabase* database = cHKDatabase::GetInstance())
        return *database;
    throw eDataBaseError(1001, QStringLiteral("no product database registered"),
                         QStringLiteral("Verbindung zur Datenbank fehlgeschlagen."), QStringLiteral("Fataler DB-Fehler"));
}

} // namespace catalogue
