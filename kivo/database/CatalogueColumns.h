#pragma once
// Inside the catalogue loaders: columns looked up by their names through the database's name
// mapping. A loader finds the columns of a result once and reads every row through them; a Field
// always reads the data set's current row.

#include "ClsDatabase.h"
#include "ClsHKProgError.h"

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
