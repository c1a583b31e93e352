#pragma once
// The abstract product database, through which the program reaches the catalogue: one
// registered instance hands out tables, queries and in-memory results and runs statements.
// cHKTable and cHKQuery are short-lived locals of a loader; each owns one open data set and frees
// it when it goes out of scope.
//
// Every catalogue table is read by a loader that follows one pattern (LoadCatalogueRows): with
// SQL, the main table joined with its text table and filtered on the dialog language; without
// SQL, the whole main table. Row readers pass every column name through mapFieldName and read
// booleans through fieldAsBool.
//
// Values reach the SQL of a query only as bound parameters: "?" in the text, the values in
// order in a cQueryParams list. Each cHKQuery holds one result; open a second query object for a
// second result instead of opening the first one again.
//
// A loader that runs more than one statement holds a cHKReadTransaction, so the statements read
// one state of the catalogue under one lock instead of a transaction each.
//
// The registered database is the one a cHKDatabaseRegistration scope names; databases do not
// register themselves.
//
// All of it runs on the thread of the window message loop; nothing is locked.

#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class cHKDatabase;
class cHKTable;
class cUrProgressHndl;

using cDataSet = platform::db::DataSet;

// Key values of a keyed table access (integers in every use).
using cKeyValues = QList<QVariant>;
// The values of the positional parameters ("?") of a query, in order.
using cQueryParams = QList<QVariant>;

// How a database names its tables and columns; no database of this program supplies one.
class cHKNameMapper {
public:
    virtual ~cHKNameMapper() = default;
    virtual QString mapName(const QString& name) const = 0;
    // True when boolean columns are stored as integers 0/1.
    virtual bool booleansAsIntegers() const = 0;
};

// Keyed access to a whole table; no database of this program supplies one, so a loader that
// asks for a key or an index gets false and walks the table instead.
class cHKTableNavigator {
public:
    virtual ~cHKTableNavigator() = default;
    virtual std::unique_ptr<cHKTableNavigator> clone() const = 0;
    virtual bool findKey(cHKTable& table, const cKeyValues& key) = 0;
    virtual void setRange(cHKTable& table, const cKeyValues& start, const cKeyValues& end) = 0;
    virtual void cancelRange(cHKTable& table) = 0;
    // `fields`: column names joined by ";".
    virtual bool setIndexFields(cHKTable& table, const QString& fields) = 0;
};

// A whole table. The data set is opened on first use and freed with the object.
class cHKTable {
public:
    // Keeps a clone of `navigator` (may be null). The database is not owned.
    cHKTable(cHKDatabase* database, QString tableName, const cHKTableNavigator* navigator, bool option);
    virtual ~cHKTable();
    cHKTable(cHKTable&& other) noexcept;
    cHKTable& operator=(cHKTable&&) = delete;
    cHKTable(const cHKTable&) = delete;
    cHKTable& operator=(const cHKTable&) = delete;

    // Opens the table on the first call (the database's createNewTable, which raises
    // eDataBaseError when it cannot be opened); the table keeps the data set.
    cDataSet* getDataSet();
    cDataSet* CurrentDataSet() { return getDataSet(); }

    // Without a navigator: false, and the range operations do nothing.
    bool findKey(const cKeyValues& key);
    void setRange(const cKeyValues& start, const cKeyValues& end);
    void cancelRange();
    bool setIndexFields(const QString& fields);

    const QString& getTableName() const { return m_tableName; }
    bool getOption() const { return m_option; }

private:
    bool m_option;
    cHKDatabase* m_database;
    std::unique_ptr<cDataSet> m_dataSet;
    QString m_tableName;
    std::unique_ptr<cHKTableNavigator> m_navigator;
};

// A query: each open replaces (and frees) the result of the one before, so fields looked up in
// the earlier result die with it. New code opens one query object per result.
class cHKQuery {
public:
    cHKQuery(cHKDatabase* database, bool option);
    virtual ~cHKQuery();
    cHKQuery(cHKQuery&& other) noexcept;
    cHKQuery& operator=(cHKQuery&&) = delete;
    cHKQuery(const cHKQuery&) = delete;
    cHKQuery& operator=(const cHKQuery&) = delete;

    // The complete result of `sql`, owned by the query; the result of an earlier open is freed
    // first, so pointers to it die here.
    cDataSet* open(const QString& sql, const cQueryParams& params = {});
    cDataSet* getDataSet() const { return m_dataSet.get(); }
    bool getOption() const { return m_option; }

private:
    bool m_option;
    cHKDatabase* m_database;
    std::unique_ptr<cDataSet> m_dataSet;
};

class cHKDatabase {
public:
    // Ends a registration of this object still open (a scope that outlives its database is a
    // fault of the caller; the registry is left without it rather than dangling).
    virtual ~cHKDatabase();
    cHKDatabase(const cHKDatabase&) = delete;
    cHKDatabase& operator=(const cHKDatabase&) = delete;

    // The option of getTable, getQuery and createNewTable is kept with the object and passed
    // on; every caller passes true.
    virtual cHKTable getTable(const QString& tableName, bool option) = 0;
    virtual cHKQuery getQuery(bool option) = 0;
    // A new open data set over the whole table; the caller owns it.
    virtual std::unique_ptr<cDataSet> createNewTable(const QString& tableName, bool option) = 0;
    // A new in-memory data set holding the whole result of `sql` with `params` bound to its "?"
    // in order; the caller owns it. A query that fails raises eDataBaseError.
    virtual std::unique_ptr<cDataSet> createNewQuery(const QString& sql, const cQueryParams& params = {}) = 0;
    virtual bool executeSQL(const QString& sql) = 0;
    virtual bool isConnected() const = 0;
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    virtual QString getValidityDate() = 0;
    virtual QString getDatabaseFile() const = 0;
    virtual cHKNameMapper* getNameMapper() const { return nullptr; }
    // True when the database offers whole tables only and no SQL.
    virtual bool tablesOnly() const { return true; }
    virtual bool supportsSQL() const { return !tablesOnly(); }
    virtual bool supportsRecordCount() const { return true; }
    // A read transaction, counted (see cHKReadTransaction); a database without transactions
    // does nothing.
    virtual void beginRead() {}
    virtual void endRead() {}

    // The registered database, or null before one is built and after it is gone.
    static cHKDatabase* GetInstance();
    // The name under which the registered database's mapper stores `name`; unchanged without.
    static QString mapFieldName(const QString& name);
    // A boolean column: an integer equal to 1 when the mapper stores booleans as integers; a
    // 16- or 8-bit integer column not 0; otherwise the column's boolean value. Raises the data
    // set's error when the column is missing.
    static bool fieldAsBool(const cDataSet& dataSet, const QString& name);
    // The same for a column already looked up, for row readers that find their columns once per
    // result.
    static bool fieldAsBool(const platform::db::Field& field);
    // The data set's record count, or 1000 when the database cannot count (a progress maximum).
    static int recordCount(const cHKDatabase* database, const cDataSet& dataSet);

protected:
    cHKDatabase() = default;

private:
    friend class cHKDatabaseRegistration;
};

// Registers a database for the scope's lifetime and restores the registration before it at its
// end. Scopes nest and may end in any order: a scope that ends while a later one is still open
// leaves the later one registered and drops its own database from what is restored, so replacing
// a database (register the new one, then end the old scope) never leaves none registered or a
// dead one behind. Registering a database that is registered already shows text 1011 and
// changes nothing.
class cHKDatabaseRegistration {
public:
    explicit cHKDatabaseRegistration(cHKDatabase& database);
    ~cHKDatabaseRegistration();
    cHKDatabaseRegistration(const cHKDatabaseRegistration&) = delete;
    cHKDatabaseRegistration& operator=(const cHKDatabaseRegistration&) = delete;

    // Drops every registration of `database` (its destructor does this).
    static void Forget(const cHKDatabase& database);

private:
    cHKDatabase* m_database = nullptr;
};

// Holds a read transaction of a database for its lifetime; nests. The transaction ends also when
// the work fails.
class cHKReadTransaction {
public:
    explicit cHKReadTransaction(cHKDatabase& database) : m_database(database) { m_database.beginRead(); }
    ~cHKReadTransaction() { m_database.endRead(); }
    cHKReadTransaction(const cHKReadTransaction&) = delete;
    cHKReadTransaction& operator=(const cHKReadTransaction&) = delete;

private:
    cHKDatabase& m_database;
};

// The loader pattern. With SQL: `languageSql` (the fixed text, ending in "Sprache = ") followed
// by a parameter bound to the dialog language number; without SQL: the whole table `tableName`, with the progress
// maximum set to its record count. `readRow` builds one row object from the current row. A
// given progress display is advanced once per row (first row: 1) and is never started or ended.
// Failures of the database and of `readRow` pass to the caller; a dialog language outside 1..5
// raises eLanguageError before anything is read.
void LoadCatalogueRows(cHKDatabase& database, const QString& languageSql, const QString& tableName, cUrProgressHndl* progress,
                       const std::function<void(cDataSet& row)>& readRow);

// The language of the catalogue texts a dialog language reads: its own for 1 German, 2 French
// and 3 Italian. The catalogue holds no texts for the dialog languages 4 and 5: they read the
// German ones, so their lists are not empty. Any other number has none (0).
int CatalogueLanguage(int dialogLanguage);
// The catalogue language of the active dialog language: the value bound for "Sprache".
int CatalogueLanguage();

// A text of a catalogue row in the three language slots 1 German, 2 French, 3 Italian. The
// dialog languages 4 and 5 share the German slot.
class cLanguageTexts {
public:
    static constexpr int Slots = 3;
    // The slot index of a language, -1 for a language without a slot.
    static int slotOf(int language) { return CatalogueLanguage(language) - 1; }

    void set(int language, const QString& text);
    QString get(int language) const;

private:
    std::array<QString, Slots> m_texts;
};

// A catalogue text as the row readers store it: blanks and control characters removed at both
// ends.
QString TrimCatalogueText(const QString& text);
