#pragma once
// The database components the product database is written against: a connection to an SQLite
// file (encrypted page by page with SQLCipher), tables opened by name, queries by SQL text, an
// in-memory table that takes over a query's result, and the data-set operations the loaders walk
// rows with (first, next, end of data, record count, field by name, find field).
//
// Results are read completely when a data set opens, so a data set never holds a statement open
// and stays readable after its connection is closed. Column lookup ignores case and the first
// column of a name wins (a joined "SELECT *" brings the key columns twice). Field getters convert
// SQLite's dynamic values the way the class library's fields do (see Field).
//
// Failures of the database itself (a file that cannot be opened, a wrong password, SQL that does
// not run, a missing column) are EDatabaseError; a value that cannot be converted is
// EConvertError. Neither ever carries the password.
//
// Threads: a connection and the queries and tables it opens belong to one thread; the file is
// opened without SQLite's own mutex (SQLITE_OPEN_NOMUTEX). An open data set holds its whole
// result and its const readers change nothing, so threads that only read it (columns, values,
// the current row) may share it; moving, filtering, opening or closing it is for one thread
// alone.

#include "platform/Exception.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::db {

class EDatabaseError : public platform::Exception {
public:
    // `nativeCode` is SQLite's result code, 0 when the failure did not come from SQLite.
    explicit EDatabaseError(QString message, int nativeCode = 0)
        : platform::Exception(std::move(message)), m_nativeCode(nativeCode)
    {
    }
    int NativeCode() const { return m_nativeCode; }

private:
    int m_nativeCode;
};

class EConvertError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The field types of the class library, as far as an SQLite catalogue needs them. The type of a
// column follows its declared type ("SMALLINT" is SmallInt, "BOOLEAN" is Boolean); a column
// without one (an expression) takes the kind of its first non-null value.
enum class FieldType { Unknown, Boolean, ShortInt, SmallInt, Integer, LargeInt, Float, String, Date, Time, DateTime, Blob };

// The field type of an SQLite declared column type ("INTEGER", "VARCHAR(40)", ...).
FieldType FieldTypeOfDeclaredType(const QString& declaredType);

namespace detail {
struct ResultData;
struct Session;
} // namespace detail

class DataSet;

// One column of a data set, read at the data set's current row. A field belongs to its data set
// and lives as long as the data set stays open.
class Field {
public:
    const QString& FieldName() const;
    FieldType DataType() const;

    // NULL, or no current row (an empty data set).
    bool IsNull() const;
    // NULL reads as 0, 0.0, "", false. Real values round half to even as integers; text must
    // hold the number ("." or "," as decimal separator). A value outside the 32-bit range, or
    // text that is no number, raises EConvertError.
    qint32 AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    // Numbers in decimal with "." as separator; booleans "True"/"False"; dates "dd.mm.yyyy",
    // date-times "dd.mm.yyyy hh:mm:ss".
    QString AsString() const;
    // Numbers are true when not 0; text accepts "true"/"false", "yes"/"no", "t"/"f", "y"/"n"
    // and numbers; anything else raises EConvertError.
    bool AsBoolean() const;
    // Text in "yyyy-mm-dd[ hh:mm[:ss]]" or "dd.mm.yyyy[ hh:mm[:ss]]", or a real Julian day
    // number (SQLite's own forms); NULL is an invalid QDateTime.
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    // The stored value as SQLite keeps it: invalid (NULL), qint64, double, QString or QByteArray.
    QVariant Value() const;

private:
    friend class DataSet;
    Field(const DataSet* set, int index) : m_set(set), m_index(index) {}
    const DataSet* m_set;
    int m_index;
};

// A result held in memory, walked row by row. Navigation on a closed data set raises
// EDatabaseError; a closed data set answers Eof true and a record count of 0.
class DataSet {
public:
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    void Open();
    void Close();
    bool Active() const { return m_active; }
    void SetActive(bool active);

    void First();
    void Next();
    // True after Next moved past the last row, and on an empty or closed data set. The current
    // row stays the last one, as in the class library.
    bool Eof() const;
    int RecordCount() const;
    // 1-based number of the current row, 0 on an empty data set.
    int RecNo() const;

    // A filter shows only the rows that satisfy it: conditions "Column op value" (op one of
    // = <> < > <= >=, value a number or a quoted text) joined by AND, for example "ID=5".
    // Text compares case-sensitively; NULL satisfies no condition. An expression that cannot be
    // read raises EDatabaseError when the filter takes effect.
    void SetFilter(const QString& expression);
    const QString& Filter() const { return m_filter; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return m_filtered; }

    int FieldCount() const;
    // Raises EDatabaseError for an index outside 0..FieldCount()-1.
    Field& Fields(int index);
    const Field& Fields(int index) const;
    // The index of a column, for Fields. A loader resolves its columns once per result, before
    // its row loop, and reads every row by index: a look-up by name hashes the name. Raises
    // EDatabaseError, naming the column, when the data set has no such column, whether or not it
    // has rows; an index stays valid until the data set is closed or opened on another result.
    int ColumnIndex(const QString& name) const;
    // Fields(ColumnIndex(name)), for a single look-up; raises as ColumnIndex does.
    Field& FieldByName(const QString& name);
    const Field& FieldByName(const QString& name) const;
    // Null when the data set has no such column.
    Field* FindField(const QString& name);
    const Field* FindField(const QString& name) const;

protected:
    DataSet();
    // Reads the result; raises EDatabaseError on failure.
    virtual std::shared_ptr<const detail::ResultData> DoOpen() = 0;
    // Makes the data set active over `data` without DoOpen.
    void Activate(std::shared_ptr<const detail::ResultData> data);
    const std::shared_ptr<const detail::ResultData>& Data() const { return m_data; }

private:
    friend class Field;
    friend class MemTable;
    void CheckActive() const;
    const QVariant* CurrentValue(int index) const;
    void ApplyFilter();
    int VisibleRows() const;

    std::shared_ptr<const detail::ResultData> m_data;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_active = false;
    bool m_eof = true;
    int m_row = 0; // position among the visible rows
    QString m_filter;
    bool m_filtered = false;
    std::vector<int> m_visible; // the rows the filter shows, while filtering
};

// The parameters of a connection, in the order they were added (the order is part of what the
// product database sets up, so it is kept). Names compare without regard to case; a name added
// twice keeps both, the first one counts.
class ConnectionParams {
public:
    void Add(const QString& name, const QString& value);
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const;
    const QList<QPair<QString, QString>>& Items() const { return m_items; }
    void Clear() { m_items.clear(); }

private:
    QList<QPair<QString, QString>> m_items;
};

// A connection to one SQLite database file. Parameters:
//   "Database"     the file; it must exist (a missing file is never created)
//   "LockingMode"  "lmNormal"/"Normal" (default) or "lmExclusive"/"Exclusive"
//   "Encrypt"      the cipher of the file: "enAes_256" (the one cipher SQLCipher offers)
//   "Password"     the key, optionally prefixed with the cipher name and a colon ("aes-256:key")
// A password without a cipher means aes-256. A cipher without a password is refused, as is any
// cipher other than aes-256. With neither, the file is opened as a plain SQLite file.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Only "SQLite" is known.
    void SetDriverName(const QString& name) { m_driverName = name; }
    const QString& DriverName() const { return m_driverName; }
    ConnectionParams& Params() { return m_params; }
    const ConnectionParams& Params() const { return m_params; }

    // Opens and decrypts the file, or closes it. Opening checks the key by reading the schema, so
    // a wrong password fails here and not at the first query. Raises EDatabaseError; on failure
    // the connection stays closed. A key derived ahead for the same file and password is taken
    // here, once that derivation has ended.
    void SetConnected(bool connected);

    // Starts deriving the key of an encrypted file on a thread of its own, so that a program can
    // build its window meanwhile: the first connection to open that file with that password takes
    // the key instead of deriving it. The thread only reads the file's salt; the file is opened
    // by the connection alone. Whatever goes wrong here stays unsaid and leaves no key: the
    // connection then derives it as always and raises what it meets. A later call replaces a key
    // not yet taken.
    static void DeriveKeyAhead(const ConnectionParams& params);
    bool Connected() const;
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // Runs one statement that returns no rows; raises EDatabaseError.
    void ExecSQL(const QString& sql);

    // Read transactions, counted: the first BeginRead starts one (BEGIN), the EndRead that
    // matches it ends it (COMMIT); the ones between only count. Without one, every statement is
    // a transaction of its own, which costs a lock and a schema check each. Use ReadTransaction.
    void BeginRead();
    void EndRead();
    // The number of open BeginRead calls (0 on a closed connection).
    int ReadDepth() const;

private:
    friend class Table;
    friend class Query;
    std::shared_ptr<detail::Session> m_session;
    QString m_driverName;
    ConnectionParams m_params;
};

// Holds a read transaction of a connection for its lifetime (see Connection::BeginRead). On a
// closed connection it does nothing; the transaction ends also when the work fails.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection* m_connection = nullptr;
};

// A whole table, opened by name.
class Table : public DataSet {
public:
    // `connection` (not owned) may be null: opening then fails with EDatabaseError. It must
    // outlive the opening; the rows read stay readable after it is gone.
    explicit Table(Connection* connection, QString tableName = QString());
    ~Table() override;
    void SetTableName(const QString& name) { m_tableName = name; }
    const QString& TableName() const { return m_tableName; }

protected:
    std::shared_ptr<const detail::ResultData> DoOpen() override;

private:
    Connection* m_connection;
    QString m_tableName;
};

// One SQL statement, prepared and run when the query opens. Values reach the statement only as
// bound parameters (":name" or "?" in the text), never spliced into it. Text with more than one
// statement is refused. The connection keeps the prepared statements of the texts it ran last
// and runs them again without preparing (each is reset after use, so none stays open).
class Query : public DataSet {
public:
    // As for Table.
    explicit Query(Connection* connection);
    ~Query() override;

    // Appends a line to the statement text, as the class library's SQL list does.
    void AddSQL(const QString& line);
    void SetSQL(const QString& text) { m_sql = text; }
    const QString& SQL() const { return m_sql; }
    // Binds ":name" (the name without its colon) when the query runs.
    void SetParam(const QString& name, const QVariant& value);
    // Binds the positional parameters ("?" in the text), the first value to the first "?".
    void SetParams(const QVariantList& values) { m_positional = values; }

    // Runs a statement that returns no rows.
    void ExecSQL();

protected:
    std::shared_ptr<const detail::ResultData> DoOpen() override;

private:
    Connection* m_connection;
    QString m_sql;
    QList<QPair<QString, QVariant>> m_params;
    QVariantList m_positional;
};

// A data set that holds a copy of another one's result. Without data it opens empty (no
// columns, no rows).
class MemTable : public DataSet {
public:
    MemTable();
    ~MemTable() override;
    // Takes over the current result of `source` (which must be open) and becomes active.
    void AssignData(const DataSet& source);

protected:
    std::shared_ptr<const detail::ResultData> DoOpen() override;

private:
    std::shared_ptr<const detail::ResultData> m_assigned;
};

} // namespace platform::db
