// The SQLite side of the database layer. SQLCipher's header stays in this file.

#include "platform/db/Database.h"

#include "platform/db/DatabaseDetail.h"
#include "platform/db/KeyDerivation.h"

#include <QFile>
#include <QHash>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace platform::db {

namespace detail {

struct Session {
    sqlite3* db = nullptr;
    QString file;
    // Prepared statements by their SQL text, each reset after use. Bounded: the loaders run a
    // handful of texts, anything beyond is prepared afresh.
    QHash<QString, sqlite3_stmt*> statements;
    static constexpr int MaxStatements = 64;
    int readDepth = 0;

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { Close(); }

    void DropStatements()
    {
        for (sqlite3_stmt* stmt : std::as_const(statements))
            sqlite3_finalize(stmt);
        statements.clear();
    }

    void Close()
    {
        DropStatements();
        readDepth = 0;
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }
};

} // namespace detail

namespace {

using detail::ResultData;
using detail::Session;

struct StatementDeleter {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc, const QString& context = QString())
{
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    throw EDatabaseError(message, rc);
}

sqlite3* OpenDb(Connection* connection, const std::shared_ptr<Session>& session)
{
    if (!connection)
        throw EDatabaseError(QStringLiteral("The dataset has no connection"));
    if (!session || !session->db)
        throw EDatabaseError(QStringLiteral("The connection to the database is not open"));
    return session->db;
}

// Prepares exactly one statement: text that holds a second one is refused, so nothing can ride
// along behind the statement the caller meant.
Statement Prepare(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* end = utf8.constData() + utf8.size();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail);
    Statement stmt(raw);
    if (rc != SQLITE_OK)
        ThrowSqlite(db, rc);
    if (!stmt)
        throw EDatabaseError(QStringLiteral("The SQL text holds no statement"));
    if (tail && tail < end) {
        sqlite3_stmt* rawNext = nullptr;
        rc = sqlite3_prepare_v2(db, tail, int(end - tail), &rawNext, nullptr);
        Statement next(rawNext);
        if (rc != SQLITE_OK || next)
            throw EDatabaseError(QStringLiteral("The SQL text holds more than one statement"));
    }
    return stmt;
}

// A statement of the session's cache, reset and unbound when it goes out of scope, so that a
// statement never stays open between uses and no value of one use reaches the next.
class CachedStatement {
public:
    CachedStatement(Session& session, const QString& sql)
    {
        if (sqlite3_stmt* cached = session.statements.value(sql)) {
            m_stmt = cached;
            return;
        }
        Statement fresh = Prepare(session.db, sql);
        if (session.statements.size() >= Session::MaxStatements)
            session.DropStatements();
        m_stmt = fresh.release();
        session.statements.insert(sql, m_stmt);
    }
    ~CachedStatement()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

int BindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return sqlite3_bind_null(stmt, index);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, const QList<QPair<QString, QVariant>>& params, const QVariantList& positional = {})
{
    const int count = sqlite3_bind_parameter_count(stmt);
    std::vector<bool> bound(size_t(count) + 1, false);
    if (positional.size() > count)
        throw EDatabaseError(
            QStringLiteral("The statement has %1 parameters, %2 values are given").arg(count).arg(positional.size()));
    for (int i = 0; i < int(positional.size()); ++i) {
        const int rc = BindValue(stmt, i + 1, positional[i]);
        if (rc != SQLITE_OK)
            ThrowSqlite(db, rc);
        bound[size_t(i + 1)] = true;
    }
    for (const auto& [name, value] : params) {
        const QByteArray key = (QStringLiteral(":") + name).toUtf8();
        const int index = sqlite3_bind_parameter_index(stmt, key.constData());
        if (index == 0)
            throw EDatabaseError(QStringLiteral("The statement has no parameter '%1'").arg(name));
        const int rc = BindValue(stmt, index, value);
        if (rc != SQLITE_OK)
            ThrowSqlite(db, rc);
        bound[size_t(index)] = true;
    }
    for (int i = 1; i <= count; ++i) {
        if (!bound[size_t(i)]) {
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            throw EDatabaseError(
                QStringLiteral("The parameter '%1' has no value").arg(name ? QString::fromUtf8(name) : QString::number(i)));
        }
    }
}

std::shared_ptr<const ResultData> Fetch(sqlite3* db, sqlite3_stmt* stmt)
{
    auto data = std::make_shared<ResultData>();
    // The columns are read after the first step: a kept statement whose tables changed is
    // prepared again inside that step, and "SELECT *" may bring other columns then.
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        ThrowSqlite(db, rc);
    const int n = sqlite3_column_count(stmt);
    data->columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        detail::Column column;
        column.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* declared = sqlite3_column_decltype(stmt, i);
        column.type = declared ? FieldTypeOfDeclaredType(QString::fromUtf8(declared)) : FieldType::Unknown;
        data->columns.append(column);
    }
    // The profile of the start-up load shows the growing of the value array among the top
    // costs; a catalogue result is rarely below a few dozen rows.
    if (rc == SQLITE_ROW)
        data->values.reserve(size_t(n) * 64);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: data->values.emplace_back(qint64(sqlite3_column_int64(stmt, i))); break;
            case SQLITE_FLOAT: data->values.emplace_back(sqlite3_column_double(stmt, i)); break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                data->values.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(stmt, i)));
                break;
            }
            case SQLITE_BLOB: {
                const char* blob = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                data->values.emplace_back(QByteArray(blob, sqlite3_column_bytes(stmt, i)));
                break;
            }
            default: data->values.emplace_back(); break;
            }
        }
        ++data->rows;
    }
    if (rc != SQLITE_DONE)
        ThrowSqlite(db, rc);
    // Columns without a declared type (expressions) take the kind of their first value.
    for (int i = 0; i < n; ++i) {
        detail::Column& column = data->columns[i];
        if (column.type != FieldType::Unknown)
            continue;
        column.type = FieldType::String;
        for (int r = 0; r < data->rows; ++r) {
            const QVariant& v = data->values[size_t(r) * size_t(n) + size_t(i)];
            if (!v.isValid())
                continue;
            column.type = v.typeId() == QMetaType::LongLong   ? FieldType::LargeInt
                        : v.typeId() == QMetaType::Double     ? FieldType::Float
                        : v.typeId() == QMetaType::QByteArray ? FieldType::Blob
                                                              : FieldType::String;
            break;
        }
    }
    data->IndexNames();
    return data;
}

void StepToEnd(sqlite3* db, sqlite3_stmt* stmt)
{
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            ThrowSqlite(db, rc);
    }
}

QString QuoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The cipher names of the database components and their "Encrypt" values.
struct Cipher {
    const char16_t* name;
    const char16_t* encrypt;
};
const Cipher kCiphers[] = {
    {u"aes-256", u"enAes_256"},         {u"aes-192", u"enAes_192"},         {u"aes-128", u"enAes_128"},
    {u"aes-ctr-256", u"enAes_ctr_256"}, {u"aes-ctr-192", u"enAes_ctr_192"}, {u"aes-ctr-128", u"enAes_ctr_128"},
    {u"aes-ecb-256", u"enAes_ecb_256"}, {u"aes-ecb-192", u"enAes_ecb_192"}, {u"aes-ecb-128", u"enAes_ecb_128"},
};
// SQLCipher encrypts with AES-256 only.
const QString kSupportedCipher = QStringLiteral("aes-256");

struct KeySetting {
    QString cipher; // empty: plain file
    QByteArray key;
};

KeySetting ParseKey(const ConnectionParams& params)
{
    KeySetting setting;
    const QString encrypt = params.Value(QStringLiteral("Encrypt"));
    if (!encrypt.isEmpty()) {
        for (const Cipher& c : kCiphers) {
            if (encrypt.compare(QStringView(c.encrypt), Qt::CaseInsensitive) == 0)
                setting.cipher = QString::fromUtf16(c.name);
        }
        if (setting.cipher.isEmpty())
            throw EDatabaseError(QStringLiteral("Unknown encryption \"%1\"").arg(encrypt));
    }
    QString password = params.Value(QStringLiteral("Password"));
    const qsizetype colon = password.indexOf(u':');
    if (colon > 0) {
        const QString prefix = password.left(colon);
        for (const Cipher& c : kCiphers) {
            if (prefix.compare(QStringView(c.name), Qt::CaseInsensitive) == 0) {
                setting.cipher = QString::fromUtf16(c.name);
                password = password.mid(colon + 1);
                break;
            }
        }
    }
    if (!password.isEmpty() && setting.cipher.isEmpty())
        setting.cipher = kSupportedCipher;
    if (!setting.cipher.isEmpty() && password.isEmpty())
        throw EDatabaseError(QStringLiteral("The database is to be opened encrypted, but no password is given"));
    if (!setting.cipher.isEmpty() && setting.cipher != kSupportedCipher)
        throw EDatabaseError(
            QStringLiteral("The encryption \"%1\" is not available; this build reads aes-256 files only").arg(setting.cipher));
    setting.key = password.toUtf8();
    return setting;
}

// The first column of the first row of a statement, empty when it gives none.
QByteArray FirstValue(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

// The salt of the file: its first 16 bytes; empty when there are fewer.
QByteArray SaltOf(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray salt = f.read(16);
    return salt.size() == 16 ? salt : QByteArray();
}

// The raw key ("x'...'") SQLCipher derives from the password for this file, derived here, which
// halves the cost of opening the catalogue (the library's derivation was the bulk of the
// program's start-up): the same PBKDF2-HMAC-SHA1 over the salt of the file's first 16 bytes with
// the library's own number of rounds. Empty where the library derives otherwise or the file has
// no salt to read: the password then goes to the library as it is.
QByteArray RawKeyFor(sqlite3* db, const QByteArray& salt, const QByteArray& password)
{
    const QByteArray algorithm = FirstValue(db, "PRAGMA cipher_default_kdf_algorithm");
    const bool sha1 = algorithm.isEmpty() ? FirstValue(db, "PRAGMA cipher_version").startsWith("3.")
                                          : algorithm == "PBKDF2_HMAC_SHA1";
    const int rounds = FirstValue(db, "PRAGMA cipher_default_kdf_iter").toInt();
    if (!sha1 || rounds <= 0 || salt.isEmpty())
        return QByteArray();
    QByteArray derived = Pbkdf2HmacSha1(password, salt, rounds, 32);
    // Built in place: no copy of the key is left behind unwiped.
    static const char digits[] = "0123456789ABCDEF";
    QByteArray raw;
    raw.reserve(3 + 2 * derived.size());
    raw.append("x'");
    for (const char byte : std::as_const(derived)) {
        raw.append(digits[static_cast<unsigned char>(byte) >> 4]);
        raw.append(digits[static_cast<unsigned char>(byte) & 0xF]);
    }
    raw.append('\'');
    derived.fill('\0');
    return raw;
}

// The key derived ahead (Connection::DeriveKeyAhead) until a connection takes it. The password
// is kept to tell that the connection opens with the same one, and wiped with the key.
class AheadKey {
public:
    ~AheadKey() { Drop(); }

    void Start(const QString& file, const QByteArray& password)
    {
        std::lock_guard lock(m_mutex);
        Drop();
        m_file = file;
        m_password = password;
        m_key = std::async(std::launch::async, [file, password = QByteArray(password)]() mutable {
            Derived result;
            result.salt = SaltOf(file);
            // The library's derivation settings, asked of a handle of this thread's own: the
            // file itself is opened by the connection alone.
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
                result.raw = RawKeyFor(db, result.salt, password);
            sqlite3_close_v2(db);
            password.fill('\0');
            return result;
        });
    }

    // The key for the file and password, waited for; empty when none was derived for them, or the
    // file's salt is no longer the one it was derived over. Either way nothing is kept.
    QByteArray Take(const QString& file, const QByteArray& password)
    {
        std::lock_guard lock(m_mutex);
        if (!m_key.valid())
            return QByteArray();
        const bool same = file == m_file && password == m_password;
        Derived derived;
        try {
            derived = m_key.get();
        } catch (...) {
        }
        Drop();
        if (!same || derived.raw.isEmpty() || derived.salt != SaltOf(file)) {
            derived.raw.fill('\0');
            return QByteArray();
        }
        return derived.raw;
    }

private:
    struct Derived {
        QByteArray raw;
        QByteArray salt;
    };

    // A derivation still running is waited for: it must not outlive what it was started for.
    void Drop()
    {
        if (m_key.valid()) {
            try {
                m_key.get().raw.fill('\0');
            } catch (...) {
            }
        }
        m_password.fill('\0');
        m_password.clear();
        m_file.clear();
    }

    std::mutex m_mutex;
    QString m_file;
    QByteArray m_password;
    std::future<Derived> m_key;
};

AheadKey& KeyAhead()
{
    static AheadKey key;
    return key;
}

} // namespace

// ---- Connection ----------------------------------------------------------------------------

void Connection::DeriveKeyAhead(const ConnectionParams& params)
{
    try {
        KeySetting key = ParseKey(params);
        const QString file = params.Value(QStringLiteral("Database"));
        if (!key.key.isEmpty() && !file.isEmpty())
            KeyAhead().Start(file, key.key);
        key.key.fill('\0');
    } catch (const EDatabaseError&) {
        // The connection raises the same when it opens.
    }
}

Connection::Connection() = default;

Connection::~Connection()
{
    if (m_session)
        m_session->Close();
}

bool Connection::Connected() const
{
    return m_session && m_session->db;
}

void Connection::SetConnected(bool connected)
{
    if (!connected) {
        if (m_session) {
            m_session->Close();
            m_session.reset();
        }
        return;
    }
    if (Connected())
        return;

    if (m_driverName.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("The database driver \"%1\" is not available").arg(m_driverName));
    const QString file = m_params.Value(QStringLiteral("Database"));
    if (file.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file is named"));
    // SQLite would create a missing file (or open a temporary database for special names); a
    // catalogue that is not there must fail instead.
    std::error_code ec;
    const auto status = std::filesystem::status(QFile::encodeName(file).toStdString(), ec);
    if (!std::filesystem::exists(status))
        throw EDatabaseError(QStringLiteral("The database file \"%1\" does not exist").arg(file));
    if (!std::filesystem::is_regular_file(status))
        throw EDatabaseError(QStringLiteral("\"%1\" is not a database file").arg(file));

    QString lockingPragma;
    const QString locking = m_params.Value(QStringLiteral("LockingMode"));
    if (locking.isEmpty() || locking.compare(QStringLiteral("lmNormal"), Qt::CaseInsensitive) == 0
        || locking.compare(QStringLiteral("Normal"), Qt::CaseInsensitive) == 0)
        lockingPragma = QStringLiteral("PRAGMA locking_mode=NORMAL");
    else if (locking.compare(QStringLiteral("lmExclusive"), Qt::CaseInsensitive) == 0
             || locking.compare(QStringLiteral("Exclusive"), Qt::CaseInsensitive) == 0)
        lockingPragma = QStringLiteral("PRAGMA locking_mode=EXCLUSIVE");
    else
        throw EDatabaseError(QStringLiteral("Unknown locking mode \"%1\"").arg(locking));

    KeySetting key = ParseKey(m_params);

    auto session = std::make_shared<Session>();
    session->file = file;
    const QString context = QStringLiteral("Cannot open the database file \"%1\"").arg(file);
    // Opens the file and reads the schema under the key `keyFor` gives for the open handle (none
    // for a plain file): the key is only tried when the first page is read, so a wrong password
    // or a file that is no database fails here.
    const auto openWith = [&](const std::function<QByteArray(sqlite3*)>& keyFor) {
        session->Close();
        // No SQLITE_OPEN_CREATE, no URI file names: the setting names a file and nothing else.
        // No mutex: a connection belongs to one thread (see the header).
        int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &session->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK)
            ThrowSqlite(session->db, rc, context);
        sqlite3_extended_result_codes(session->db, 1);
        QByteArray keyBytes = keyFor(session->db);
        if (!keyBytes.isEmpty()) {
            rc = sqlite3_key(session->db, keyBytes.constData(), int(keyBytes.size()));
            keyBytes.fill('\0');
            if (rc != SQLITE_OK)
                ThrowSqlite(session->db, rc, context);
        }
        sqlite3_busy_timeout(session->db, 10000);
        return sqlite3_exec(session->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    };
    int rc = SQLITE_OK;
    if (key.key.isEmpty()) {
        rc = openWith([](sqlite3*) { return QByteArray(); });
    } else {
        bool raw = false;
        QByteArray ahead = KeyAhead().Take(file, key.key);
        rc = openWith([&](sqlite3* db) {
            QByteArray derived = ahead.isEmpty() ? RawKeyFor(db, SaltOf(file), key.key) : ahead;
            ahead.fill('\0');
            raw = !derived.isEmpty();
            return raw ? derived : key.key;
        });
        // Should the library derive its key otherwise than assumed, it derives it itself.
        if (raw && (rc & 0xff) == SQLITE_NOTADB)
            rc = openWith([&](sqlite3*) { return key.key; });
    }
    key.key.fill('\0');
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw EDatabaseError(context + QStringLiteral(": the file is no database, or the password does not fit it"), rc);
    if (rc != SQLITE_OK)
        ThrowSqlite(session->db, rc, context);
    rc = sqlite3_exec(session->db, lockingPragma.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowSqlite(session->db, rc, context);

    m_session = std::move(session);
}

void Connection::ExecSQL(const QString& sql)
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The connection to the database is not open"));
    Statement stmt = Prepare(m_session->db, sql);
    Bind(m_session->db, stmt.get(), {});
    StepToEnd(m_session->db, stmt.get());
}

int Connection::ReadDepth() const
{
    return Connected() ? m_session->readDepth : 0;
}

void Connection::BeginRead()
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("The connection to the database is not open"));
    Session& session = *m_session;
    if (session.readDepth == 0 && sqlite3_get_autocommit(session.db)) {
        const int rc = sqlite3_exec(session.db, "BEGIN", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            ThrowSqlite(session.db, rc);
    }
    ++session.readDepth;
}

void Connection::EndRead()
{
    if (!Connected() || m_session->readDepth == 0)
        return;
    Session& session = *m_session;
    if (--session.readDepth > 0)
        return;
    // A failure inside may have rolled the transaction back already; a read has nothing to keep.
    if (!sqlite3_get_autocommit(session.db)) {
        if (sqlite3_exec(session.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(session.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

ReadTransaction::ReadTransaction(Connection& connection)
{
    if (connection.Connected()) {
        connection.BeginRead();
        m_connection = &connection;
    }
}

ReadTransaction::~ReadTransaction()
{
    if (m_connection)
        m_connection->EndRead();
}

// ---- Table ---------------------------------------------------------------------------------

Table::Table(Connection* connection, QString tableName) : m_connection(connection), m_tableName(std::move(tableName)) {}

Table::~Table() = default;

std::shared_ptr<const ResultData> Table::DoOpen()
{
    sqlite3* db = OpenDb(m_connection, m_connection ? m_connection->m_session : nullptr);
    if (m_tableName.isEmpty())
        throw EDatabaseError(QStringLiteral("No table name given"));
    CachedStatement stmt(*m_connection->m_session, QStringLiteral("SELECT * FROM ") + QuoteIdentifier(m_tableName));
    return Fetch(db, stmt.get());
}

// ---- Query ---------------------------------------------------------------------------------

Query::Query(Connection* connection) : m_connection(connection) {}

Query::~Query() = default;

void Query::AddSQL(const QString& line)
{
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
}

void Query::SetParam(const QString& name, const QVariant& value)
{
    for (auto& item : m_params) {
        if (item.first == name) {
            item.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

std::shared_ptr<const ResultData> Query::DoOpen()
{
    sqlite3* db = OpenDb(m_connection, m_connection ? m_connection->m_session : nullptr);
    CachedStatement stmt(*m_connection->m_session, m_sql);
    Bind(db, stmt.get(), m_params, m_positional);
    return Fetch(db, stmt.get());
}

void Query::ExecSQL()
{
    sqlite3* db = OpenDb(m_connection, m_connection ? m_connection->m_session : nullptr);
    CachedStatement stmt(*m_connection->m_session, m_sql);
    Bind(db, stmt.get(), m_params, m_positional);
    StepToEnd(db, stmt.get());
}

} // namespace platform::db
