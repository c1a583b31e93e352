#pragma once
// The product database: the maker's catalogue in an SQLite file encrypted with SQLCipher
// (cipher "aes-256"), keyed with the installation's password, the setting "databasepassword" of
// section "global" of the program settings file. It is registered through a
// cHKDatabaseRegistration, connects on first use and reports failures as the program expects them:
//   - a connection that cannot be opened: a message box under "fatal database error", shown once
//     per failure (a request that fails again the same way shows nothing new); the database
//     stays unconnected and every later request tries again;
//   - a table or a query that cannot be read: eDataBaseError 1001 "Fataler DB-Fehler" (a query
//     on a database that cannot be connected raises it without a second box), so a load that
//     meets a busy or older catalogue fails and is read again at the next request;
//   - a statement that fails: a message box, and false.
//
// Catalogue files encrypted by other database components than SQLCipher cannot be read.

#include "kivo/database/ClsDatabase.h"

#include <functional>
#include <memory>

namespace platform::db {
class Connection;
class ConnectionParams;
} // namespace platform::db

class cHKProgOptions;

class cDatabaseSQLite : public cHKDatabase {
public:
    // `databaseFile` as the settings hold it: a Windows-style or native path; a relative path
    // lies in the program folder. `herstellerNr` is the manufacturer whose validity date
    // getValidityDate answers. The option is not used. Not connected yet.
    cDatabaseSQLite(const QString& databaseFile, int herstellerNr, bool option);
    // A plain (unencrypted) SQLite file, which needs no password: for test catalogues whose
    // cipher is not what the test is about.
    struct PlainFile {};
    cDatabaseSQLite(const QString& databaseFile, int herstellerNr, bool option, PlainFile);
    ~cDatabaseSQLite() override;

    cHKTable getTable(const QString& tableName, bool option) override;
    cHKQuery getQuery(bool option) override;
    std::unique_ptr<cDataSet> createNewTable(const QString& tableName, bool option) override;
    // An open data set holding the whole result; raises eDataBaseError 1001 when the query
    // fails or the database cannot be connected.
    std::unique_ptr<cDataSet> createNewQuery(const QString& sql, const cQueryParams& params = {}) override;
    bool executeSQL(const QString& sql) override;
    bool isConnected() const override { return m_connected; }
    void connect() override;
    void disconnect() override;
    // Starts deriving the key the connect of this catalogue needs (DeriveCatalogueKeyAhead).
    void DeriveKeyAhead() const;
    // The manufacturer's "GueltigAb" as "dd.mm.yyyy"; "??.??.????" when there is none, and a
    // beep when it cannot be read.
    QString getValidityDate() override;
    // The full native path of the catalogue file.
    QString getDatabaseFile() const override { return m_databaseFile; }
    bool tablesOnly() const override { return false; }
    // Connects first; without a connection nothing is started (the reads then fail on their
    // own).
    void beginRead() override;
    void endRead() override;

    static QString getLockingMode() { return QStringLiteral("lmNormal"); }
    // Adds "Encrypt" for a known cipher name (compared exactly); nothing for any other name.
    static void setEncryptParam(platform::db::ConnectionParams& params, const QString& cipherName);
    // The connection parameters in the order connect sets them: "LockingMode", "Database",
    // "Encrypt" (for a cipher name), "Password" (cipher name, colon and password, or the password
    // alone without a cipher name).
    static platform::db::ConnectionParams connectionParams(const QString& databaseFile, const QString& cipherName,
                                                           const QString& password);

    // What a beep is; the window program installs the desktop's beep. Null restores the default
    // (a bell on standard error).
    static void SetBeep(std::function<void()> beep);

private:
    bool m_connected = false;
    int m_herstellerNr;
    std::unique_ptr<platform::db::Connection> m_connection;
    QString m_databaseFile;
    const QString m_cipherName;
    // The read transactions opened through beginRead that reached the connection.
    int m_readDepth = 0;
    QString m_password;
    // The message of the connection failure shown last; a repeat of it is not shown again.
    QString m_shownFailure;
};

// Builds the product database from the settings: [global] "databasetype" and "databasefile" of
// the options settings file, each defaulting to the program settings file's value (type 2, file
// empty). Type 3 gives a new cDatabaseSQLite for manufacturer 1 with `option`, which the caller
// owns; any other type raises platform::Exception "Fataler DB-Fehler" (not an eHKProgError).
// The options object belongs to the common settings, which know nothing of the database; so the
// database builds itself from the options object instead of the other way round.
std::unique_ptr<cHKDatabase> CreateDatabase(cHKProgOptions& options, bool option);

// Starts deriving the key of the catalogue CreateDatabase will open with these options, on a
// thread of its own (platform::db::Connection::DeriveKeyAhead), so that the program builds its
// window meanwhile and its first open only waits for what is left. Says nothing, whatever it
// meets: a setting that fails here fails again where the catalogue opens, and is reported there.
void DeriveCatalogueKeyAhead(cHKProgOptions& options);
