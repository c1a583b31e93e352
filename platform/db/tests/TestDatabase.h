#pragma once
// Test support: builds real SQLCipher database files for the tests of the database layer and of
// the product database.

#include <QString>

namespace kivotest {

// Creates `path` (replacing it) and runs `sql` in it; encrypted with SQLCipher's default cipher
// (aes-256) when `password` is not empty, a plain SQLite file otherwise. Fails the test on error.
void CreateDatabase(const QString& path, const QString& password, const QString& sql);

} // namespace kivotest
