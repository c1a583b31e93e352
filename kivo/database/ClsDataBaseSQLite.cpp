/*
 * Opens the SQLite product catalogue named in the settings and gives out tables, queries and read
 * sections on it. The connection is made on demand: each operation that needs it calls connect
 * first, which returns at once when it is open and otherwise tries again. connect reports a
 * database error to the user instead of throwing it, so its callers check the connected flag or
 * fail in their own database call. Disconnecting also resets the read depth and the remembered
 * failure. The functions at the end choose the catalogue from two settings files, the options file
 * taking precedence over the program's.
 */
#include "kivo/database/ClsDataBaseSQLite.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ClsProgramIniFile.h"
#include "platform/db/Database.h"
#include "platform/Paths.h"
#include "platform/System.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <cstdio>

namespace {

const QString kFatalCaption = QStringLiteral("fatal database error");
const QString kGlobal = QStringLiteral("global");
const QString kNoDate = QStringLiteral("??.??.????");

// A static inside the function is built at first use, so a handler can be set from any point of
// the start-up without depending on the order in which globals are initialised.
std::function<void()>& BeepHandler()
{
    static std::function<void()> beep;
    return beep;
}

void Beep()
{
    // With no handler set, the bell character goes to the error stream.
    if (BeepHandler())
        BeepHandler()();
    else
        std::fputc('\a', stderr);
}

void ShowFatal(const QString& text)
{
    cKIVOErrorHandler::GetInstance()->ShowMessage(text, kFatalCaption);
}

// Why the catalogue did not open, in the dialog language: the connection's own reason is English
// and meant for the developer.
QString OpenFailureReason(const QString& file, bool passwordMissing)
{
    const auto withFile = [](int id, const QString& path) {
        return GetTextById(id).replace(QStringLiteral("@1"), QDir::toNativeSeparators(path));
    };
    // The checks run in the order in which connect can fail: a missing password stops it before
    // the file is touched, so the state of the file would be the wrong reason to give.
    if (passwordMissing)
        return withFile(textid::NoDatabasePassword, cProgIniFile::BuildPath());
    if (file.trimmed().isEmpty())
        return GetTextById(textid::NoDatabaseNamed);
    const QString existing = platform::FindExistingPath(file);
    const QFileInfo info(existing);
    // The message names the path from the settings here, as there is no existing one to show; the
    // later messages name the path that was found.
    if (!info.exists())
        return withFile(textid::FileMissing, file);
    // A folder of that name ends up here too, since it exists but is not a file.
    if (!info.isFile() || !info.isReadable())
        return withFile(textid::FileNotOpened, existing);
    // What remains is a readable file that the connection still refused.
    return withFile(textid::NotACatalogue, existing);
}

// A database that cannot be opened, said in the dialog language once its file is loaded; before,
// only the connection's own reason is at hand.
void ShowOpenFailure(const QString& reason, const QString& file, bool passwordMissing)
{
    // The texts come from the translator's store, so without it the translated message could not
    // be built.
    if (GetTranslator()->HasStore())
        ShowErrorByIdParam(textid::DatabaseNotOpened, OpenFailureReason(file, passwordMissing));
    else
        ShowFatal(reason);
}

// The settings hold Windows-style paths; a relative one means the program folder, not whatever
// folder the program was started from.
QString ResolveDatabaseFile(const QString& setting)
{
    // An empty setting must stay empty. It would otherwise count as relative and turn into the
    // program folder, and the failure would no longer be reported as a missing name.
    if (setting.trimmed().isEmpty())
        return QString();
    QString path = platform::ToNativePath(setting.trimmed());
    // The two parts are joined without a separator, so the program folder has to end with one.
    if (QFileInfo(path).isRelative())
        path = platform::ProgramFolder() + path;
    return QDir::cleanPath(path);
}

} // namespace

// A cipher name is what marks the catalogue as encrypted: connect then insists on a password. The
// password is read once, so a later change in the settings file does not reach this object.
// Nothing is opened yet.
cDatabaseSQLite::cDatabaseSQLite(const QString& databaseFile, int herstellerNr, bool /*option*/)
    : m_herstellerNr(herstellerNr), m_databaseFile(ResolveDatabaseFile(databaseFile)), m_cipherName(QStringLiteral("aes-256"))
{
    cProgIniFile settings;
    m_password = settings.GetIniFile()->ReadString(kGlobal, QStringLiteral("databasepassword"), QString());
}

// Leaves cipher and password empty, which makes connect skip the password check and
// connectionParams leave out the encryption entry.
cDatabaseSQLite::cDatabaseSQLite(const QString& databaseFile, int herstellerNr, bool /*option*/, PlainFile)
    : m_herstellerNr(herstellerNr), m_databaseFile(ResolveDatabaseFile(databaseFile))
{
}

cDatabaseSQLite::~cDatabaseSQLite()
{
    disconnect();
}

cHKTable cDatabaseSQLite::getTable(const QString& tableName, bool option)
{
    return cHKTable(this, tableName, nullptr, option);
}

cHKQuery cDatabaseSQLite::getQuery(bool option)
{
    return cHKQuery(this, option);
}

// The comparison is exact and case-sensitive. The name aes-256 adds Encrypt=enAes_256; a name that
// is not in the table adds no entry.
void cDatabaseSQLite::setEncryptParam(platform::db::ConnectionParams& params, const QString& cipherName)
{
    static const std::pair<const char16_t*, const char16_t*> ciphers[] = {
        {u"aes-256", u"enAes_256"},         {u"aes-192", u"enAes_192"},         {u"aes-128", u"enAes_128"},
        {u"aes-ctr-256", u"enAes_ctr_256"}, {u"aes-ctr-192", u"enAes_ctr_192"}, {u"aes-ctr-128", u"enAes_ctr_128"},
        {u"aes-ecb-256", u"enAes_ecb_256"}, {u"aes-ecb-192", u"enAes_ecb_192"}, {u"aes-ecb-128", u"enAes_ecb_128"},
    };
    for (const auto& [name, encrypt] : ciphers) {
        if (cipherName == QStringView(name)) {
            params.Add(QStringLiteral("Encrypt"), QString::fromUtf16(encrypt));
            return;
        }
    }
}

// Shared by connect and DeriveKeyAhead so that both work from identical parameters; a difference
// between them would make the key derived ahead useless for the later connection.
platform::db::ConnectionParams cDatabaseSQLite::connectionParams(const QString& databaseFile, const QString& cipherName,
                                                                 const QString& password)
{
    platform::db::ConnectionParams params;
    params.Add(QStringLiteral("LockingMode"), getLockingMode());
    params.Add(QStringLiteral("Database"), databaseFile);
    QString value = password;
    if (!cipherName.isEmpty()) {
        // The cipher name is put in front of the password with a colon, giving a value of the form
        // aes-256:password. Without a cipher the password is passed on unchanged.
        value = cipherName + u':' + password;
        setEncryptParam(params, cipherName);
    }
    params.Add(QStringLiteral("Password"), value);
    return params;
}

void cDatabaseSQLite::connect()
{
    if (m_connected && m_connection)
        return;
    try {
        // Drops a connection left over from an incomplete state before a new one is built.
        m_connection.reset();
        auto connection = std::make_unique<platform::db::Connection>();
        connection->SetDriverName(QStringLiteral("SQLite"));
        // Checked before the file is opened, so that the user hears of the missing setting and not
        // of an unreadable file.
        if (!m_cipherName.isEmpty() && m_password.isEmpty())
            throw platform::db::EDatabaseError(
                QStringLiteral("No password for the product database is set (\"databasepassword\" in section "
                               "\"global\" of %1)")
                    .arg(cProgIniFile::BuildPath()));
        const platform::db::ConnectionParams params = connectionParams(platform::FindExistingPath(m_databaseFile), m_cipherName,
                                                                       m_password);
        for (const auto& [name, value] : params.Items())
            connection->Params().Add(name, value);
        m_connection = std::move(connection);
        m_connection->SetConnected(true);
        // Set after SetConnected has returned, so the flag is never true for a connection that
        // failed to open.
        m_connected = true;
        // Forgetting the last failure lets the same message appear again if the catalogue is lost
        // after a success.
        m_shownFailure.clear();
    } catch (const platform::db::EDatabaseError& e) {
        m_connection.reset();
        m_connected = false;
        // As each operation tries to connect again, one missing file would otherwise bring up the
        // same message many times. A different message is shown, and becomes the one remembered.
        if (e.Message() != m_shownFailure) {
            m_shownFailure = e.Message();
            ShowOpenFailure(e.Message(), m_databaseFile, !m_cipherName.isEmpty() && m_password.isEmpty());
        }
    }
}

// Does nothing in the cases where connect would have no key to derive or would refuse for lack of
// a password. This object's connection is neither opened nor changed.
void cDatabaseSQLite::DeriveKeyAhead() const
{
    if (m_cipherName.isEmpty() || m_password.isEmpty())
        return;
    platform::db::Connection::DeriveKeyAhead(
        connectionParams(platform::FindExistingPath(m_databaseFile), m_cipherName, m_password));
}

void cDatabaseSQLite::disconnect()
{
    // An open read section ends with its connection. With the depth at 0, an endRead that comes
    // later returns without touching a new connection.
    m_readDepth = 0;
    if (m_connection) {
        m_connection->SetConnected(false);
        m_connection.reset();
    }
    m_connected = false;
    m_shownFailure.clear();
}

std::unique_ptr<cDataSet> cDatabaseSQLite::createNewTable(const QString& tableName, bool /*option*/)
{
    connect();
    auto table = std::make_unique<platform::db::Table>(m_connection.get(), tableName);
    try {
        // Database errors leave as eDataBaseError with code 1001 and the connection's own message
        // attached, so callers deal with one error type for tables and queries.
        table->Open();
    } catch (const platform::db::EDatabaseError& e) {
        table->Close();
        table.reset();
        throw eDataBaseError(1001, QStringLiteral("cDatabaseSQLite::createNewTable failed"),
                             QStringLiteral("Verbindung zur Datenbank fehlgeschlagen.\r\n") + e.Message(),
                             QStringLiteral("Fataler DB-Fehler"));
    }
    return table;
}

std::unique_ptr<cDataSet> cDatabaseSQLite::createNewQuery(const QString& sql, const cQueryParams& params)
{
    connect();
    // Raised, not read as empty: an empty result would be kept by the cache for the whole
    // session. Without a connection the failure was shown by connect, and the query fails here.
    auto result = std::make_unique<platform::db::MemTable>();
    try {
        platform::db::Query query(m_connection.get());
        query.SetSQL(sql);
        query.SetParams(params);
        query.Open();
        // The query ends with the try block, so its rows are taken over into the memory table,
        // which the caller can then read independently of it.
        result->AssignData(query);
    } catch (const platform::db::EDatabaseError& e) {
        throw eDataBaseError(1001, QStringLiteral("cDatabaseSQLite::createNewQuery failed"),
                             QStringLiteral("Verbindung zur Datenbank fehlgeschlagen.\r\n") + e.Message(),
                             QStringLiteral("Fataler DB-Fehler"));
    }
    return result;
}

// Read sections may be nested, and just the outermost one reaches the connection. Two begins and
// two ends take the depth through 1, 2, 1, 0, with BeginRead at the first step and EndRead at the
// last.
void cDatabaseSQLite::beginRead()
{
    connect();
    if (!m_connected)
        return;
    if (m_readDepth == 0)
        m_connection->BeginRead();
    // Counted after BeginRead, so an exception from it leaves the depth at 0 and no section
    // appears open.
    ++m_readDepth;
}

void cDatabaseSQLite::endRead()
{
    // Covers the endRead that belongs to a beginRead without a connection, which was not counted.
    if (m_readDepth == 0)
        return;
    if (--m_readDepth == 0 && m_connection)
        m_connection->EndRead();
}

bool cDatabaseSQLite::executeSQL(const QString& sql)
{
    connect();
    // No message here, because connect has already dealt with telling the user.
    if (!m_connected)
        return false;
    try {
        m_connection->ExecSQL(sql);
        return true;
    } catch (const std::exception& e) {
        // The reason goes to the log, while the user sees the general message below. Exceptions of
        // other types reach that message without a log entry.
        qWarning("executeSQL failed: %s", e.what());
    } catch (...) {
    }
    ShowFatal(QStringLiteral("executeSQL failed"));
    return false;
}

// The placeholder date is returned when the maker has no row, the date is null or the reading
// fails; just the last of these also beeps.
QString cDatabaseSQLite::getValidityDate()
{
    QString result = kNoDate;
    connect();
    platform::db::Query query(m_connection.get());
    query.AddSQL(QStringLiteral("SELECT GueltigAb From HERSTELLER WHERE Nr=? LIMIT 1"));
    query.SetParams({m_herstellerNr});
    try {
        query.Open();
        if (!query.Eof()) {
            const platform::db::Field& field = query.FieldByName(QStringLiteral("GueltigAb"));
            // A row without a date has no validity date either.
            if (!field.IsNull())
                result = field.AsString();
        }
    } catch (...) {
        Beep();
    }
    return result;
}

// The handler is shared by the whole program. Passing an empty function brings back the bell on
// the error stream.
void cDatabaseSQLite::SetBeep(std::function<void()> beep)
{
    BeepHandler() = std::move(beep);
}

// ---- built from the settings ------------------------------------------------------------------

namespace {

// [global] `key` of the options settings file, defaulting to the program settings file's.
QString CatalogueSetting(cHKProgOptions& options, const QString& key, const QString& fallback)
{
    QString value;
    {
        cProgIniFile program;
        value = program.GetIniFile()->ReadString(kGlobal, key, fallback);
    }
    // The program's value serves as the default of the second read. With a.db in the program file
    // and nothing in the options file the result is a.db; with b.db in the options file it is
    // b.db.
    return options.GetIniFile()->GetIniFile()->ReadString(kGlobal, key, value);
}

bool IsSQLiteCatalogue(cHKProgOptions& options)
{
    int type = 2;
    {
        cProgIniFile program;
        type = program.GetIniFile()->ReadInteger(kGlobal, QStringLiteral("databasetype"), 2);
    }
    type = options.GetIniFile()->GetIniFile()->ReadInteger(kGlobal, QStringLiteral("databasetype"), type);
    // The type defaults to 2, so a catalogue counts as SQLite just when the settings say 3. A 3 in
    // the program file is overruled by a 2 in the options file.
    return type == 3;
}

} // namespace

// Any other database type ends in an exception, so the caller never receives null. The file is not
// opened here, and a wrong path shows up at the first use. The maker number 1 is the one
// getValidityDate looks for.
std::unique_ptr<cHKDatabase> CreateDatabase(cHKProgOptions& options, bool option)
{
    if (!IsSQLiteCatalogue(options))
        throw platform::Exception(QStringLiteral("Fataler DB-Fehler"));
    return std::make_unique<cDatabaseSQLite>(CatalogueSetting(options, QStringLiteral("databasefile"), QString()), 1, option);
}

void DeriveCatalogueKeyAhead(cHKProgOptions& options)
{
    try {
        if (!IsSQLiteCatalogue(options))
            return;
        // A short-lived object built from the same settings as the real catalogue, used for its
        // file name, cipher and password and never connected.
        const cDatabaseSQLite database(CatalogueSetting(options, QStringLiteral("databasefile"), QString()), 1, true);
        database.DeriveKeyAhead();
    } catch (...) {
        // Met again, and reported, where the catalogue opens.
    }
}
