/*
 * Builds a database file in a chain where rc carries the first failure past the remaining steps to
 * one report and the cleanup.
 */
#include "platform/db/tests/TestDatabase.h"

#include <QFile>

// The SQLCipher header declares sqlite3_key only when this is defined, so it must precede the
// include.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

namespace kivotest {

void CreateDatabase(const QString& path, const QString& password, const QString& sql)
{
    QFile::remove(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        // The key must be set before the first statement touches the file.
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    }
    char* error = nullptr;
    // A test file need not survive a power cut: no syncing, no journal file per statement.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, &error);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Without an exec message, the text comes from db, so this must precede the close.
    if (rc != SQLITE_OK)
        ADD_FAILURE() << "cannot create " << path.toStdString() << ": " << (error ? error : sqlite3_errmsg(db));
    sqlite3_free(error);
    sqlite3_close(db);
}

} // namespace kivotest
