/*
 * Exercises the database layer against real SQLCipher and plain SQLite files, and the key
 * derivation against fixed results and nettle's own PBKDF2. A typical test writes a database with
 * NewDatabase, opens it through Connect and reads it back through a Table, a Query or a MemTable.
 * OpenFailure runs the same open but turns a thrown error into its message, with an empty string
 * standing for success. Connection parameters have to be in place before the connection is
 * switched on, and a key derived ahead has to be started before the open that is meant to take it.
 */
#include "platform/db/Database.h"
#include "platform/db/KeyDerivation.h"

#include "platform/db/tests/TestDatabase.h"
#include "platform/testing/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <nettle/pbkdf2.h>
// SQLCipher's sqlite3.h declares sqlite3_key only where this macro is defined, so it has to come
// before the include; without it the raw key test below does not compile.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace platform::db;

namespace {

// The colon matters as well: the text in front of it names no cipher, so the whole string has to
// be taken as the password. A test below cuts it to 18 characters to get a password that lacks
// just the final 9.
const QString kPassword = QStringLiteral("Abc-123'x\"yz:456789"); // 19 characters, quotes included

// The tests count on these numbers: two groups, 10 and 20, with two texts each, so four text rows.
// Each table has four columns, so a join with ON yields eight. The umlauts show whether text
// survives the way through the file as UTF-8.
const char* const kSampleSql = R"SQL(
CREATE TABLE Produktegruppe (HerstellerNr INTEGER, ProdukteGruppeNr INTEGER, Aktiv BOOLEAN, Preis REAL);
CREATE TABLE ProduktegruppeText (HerstellerNr INTEGER, ProdukteGruppeNr INTEGER, Sprache SMALLINT, Bezeichnung VARCHAR(40));
INSERT INTO Produktegruppe VALUES (1, 10, 1, 12.5), (1, 20, 0, 7);
INSERT INTO ProduktegruppeText VALUES (1, 10, 1, 'Flachheizkörper'), (1, 10, 2, 'Radiateur plat'),
                                      (1, 20, 1, 'Röhrenradiator'), (1, 20, 2, 'Radiateur tubulaire');
)SQL";

// Holds just the path; the file is not removed when this goes out of scope.
struct DbFile {
    QString path;
};

// The SQL is decoded as UTF-8, so this source has to be stored as UTF-8 for the umlauts to arrive
// intact. Tests that pass an empty password open the file with neither cipher nor password.
DbFile NewDatabase(const QString& password = kPassword, const char* sql = kSampleSql)
{
    DbFile f{kivotest::NewFolder(QStringLiteral("db")) + QStringLiteral("/catalogue.db")};
    kivotest::CreateDatabase(f.path, password, QString::fromUtf8(sql));
    return f;
}

// Throws EDatabaseError if the open is refused; the unique_ptr then frees the half set up
// connection. The default for `encrypt` means that a caller who wants no cipher has to pass an
// empty string explicitly.
std::unique_ptr<Connection> Connect(const QString& path, const QString& password,
                                    const QString& encrypt = QStringLiteral("enAes_256"))
{
    auto c = std::make_unique<Connection>();
    c->SetDriverName(QStringLiteral("SQLite"));
    c->Params().Add(QStringLiteral("LockingMode"), QStringLiteral("lmNormal"));
    c->Params().Add(QStringLiteral("Database"), path);
    // An empty argument leaves the parameter out instead of adding an empty value. Connect(path,
    // kPassword, QString()) therefore tests a connection that has a password and no "Encrypt"
    // entry at all.
    if (!encrypt.isEmpty())
        c->Params().Add(QStringLiteral("Encrypt"), encrypt);
    if (!password.isEmpty())
        c->Params().Add(QStringLiteral("Password"), password);
    // The open happens here, so parameters have to be added above this line.
    c->SetConnected(true);
    return c;
}

// Only EDatabaseError is turned into text; another exception type passes through and fails the
// test. An error whose message is empty would look like success to the callers.
QString OpenFailure(const QString& path, const QString& password, const QString& encrypt = QStringLiteral("enAes_256"))
{
    try {
        // The returned connection is a temporary that is destroyed at the end of this statement,
        // so a successful attempt leaves no open connection behind to disturb the next one.
        Connect(path, password, encrypt);
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// ---- opening ---------------------------------------------------------------------------------

TEST(DbConnection, OpensWithTheRightPasswordOnly)
{
    const DbFile f = NewDatabase();
    // The cipher is named twice here, by the prefix and by the default "Encrypt" value, and the
    // two agree. The file was created with the bare password, so this opens only if the prefix is
    // cut off before the key is derived.
    auto c = Connect(f.path, QStringLiteral("aes-256:") + kPassword);
    EXPECT_TRUE(c->Connected());
    Table t(c.get(), QStringLiteral("Produktegruppe"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2);

    // The same key without the cipher prefix, and with the cipher only in "Encrypt".
    EXPECT_TRUE(Connect(f.path, kPassword)->Connected());
    EXPECT_TRUE(Connect(f.path, kPassword, QString())->Connected());

    // Besides a quite different password, one that is a character short and one that is a
    // character long: a comparison or a buffer that cut or padded the password would let one of
    // these through.
    for (const QString& wrong : {QStringLiteral("aes-256:wrong"), kPassword.left(18), kPassword + u'x'}) {
        // An open that succeeds by mistake gives an empty message, which fails the first check
        // below.
        const QString message = OpenFailure(f.path, wrong);
        EXPECT_TRUE(message.contains(QStringLiteral("password"))) << message.toStdString();
        EXPECT_FALSE(message.contains(kPassword)) << "the password must never appear in a message";
    }
}

// The connection derives the page key itself and hands it over raw: the derivation must give
// what the library derives from the password, or every catalogue would take the slow way.
TEST(DbKeyDerivation, GivesThePbkdf2KeyTheLibraryDerives)
{
    // The password and salt are byte arrays because one case has zero bytes inside them. The
    // expected key is in lower-case hex, as toHex() writes it.
    struct Case {
        QByteArray password, salt;
        int rounds, length;
        const char* hex;
    };
    // One round leaves the derivation's round loop unentered, two rounds enter it once. 25 and 32
    // bytes need a second block that is cut short, to 5 and 12 bytes. The explicit sizes 9 and 5
    // keep what follows the zero bytes, which a plain C string would lose. The last password has
    // 75 bytes, more than the 64 of a hash block.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        // A password longer than a hash block is hashed first.
        {QByteArray(70, 'K') + "-ctlg", "0123456789abcdef", 1000, 32,
         "30c055ef516c58fc919d8024b4d30da2896f1b2dbac585c614cd12f8ca000135"},
    };
    // The password is printed as a C string, so the case with the zero byte shows up as just
    // "pass" in a failure.
    for (const Case& c : cases)
        EXPECT_EQ(Pbkdf2HmacSha1(c.password, c.salt, c.rounds, c.length).toHex(), QByteArray(c.hex)) << c.password.constData();

    // Byte for byte what nettle's own PBKDF2 derives, at every length across the blocks derived
    // side by side (20 bytes a block, four at a time), and at the password lengths around a hash
    // block, where the key is hashed first.
    for (const int passwordLength : {0, 1, 63, 64, 65, 200}) {
        // 0 to 64 bytes are copied into the key block and filled up with zeros, while 65 and 200
        // take the branch that hashes first. 64 and 65 lie on either side of that comparison.
        const QByteArray password(passwordLength, 'p');
        // QByteArrayLiteral takes its size from the literal, so the leading zero byte counts.
        // Built from a plain char pointer, the salt would end before its first byte and be empty.
        const QByteArray salt = QByteArrayLiteral("\x00\xff salt of sixteen");
        for (const int rounds : {1, 2, 3, 64}) {
            // 80 bytes fill one batch of four blocks. At 81 a second batch runs with a single
            // block that gives one byte; at 101 the second batch has two blocks, 20 bytes and 1
            // byte. So the block index has to carry on from one batch to the next, and the last
            // block has to be cut.
            for (int length = 1; length <= 101; ++length) {
                QByteArray expected(length, '\0');
                pbkdf2_hmac_sha1(std::size_t(password.size()), reinterpret_cast<const std::uint8_t*>(password.constData()),
                                 unsigned(rounds), std::size_t(salt.size()),
                                 reinterpret_cast<const std::uint8_t*>(salt.constData()), std::size_t(length),
                                 reinterpret_cast<std::uint8_t*>(expected.data()));
                // ASSERT rather than EXPECT: the loops make 6 x 4 x 101 = 2424 comparisons, and
                // one mistake in the derivation would otherwise report itself in most of them.
                ASSERT_EQ(Pbkdf2HmacSha1(password, salt, rounds, length).toHex(), expected.toHex())
                    << "password of " << passwordLength << " bytes, " << rounds << " rounds, " << length << " bytes";
            }
        }
    }
    // Zero rounds or zero bytes return an empty array before anything is hashed; the caller gets
    // no key instead of one filled with zeros.
    EXPECT_TRUE(Pbkdf2HmacSha1("password", "salt", 0, 20).isEmpty());
    EXPECT_TRUE(Pbkdf2HmacSha1("password", "salt", 1, 0).isEmpty());

    // The key of a real file, from its salt and the library's rounds, opens it as its password does.
    const DbFile f = NewDatabase();
    // The file is opened through the C interface here, past Connection, so the derived key is
    // checked by the library alone.
    sqlite3* db = nullptr;
    // This succeeds on an encrypted file without a key, because SQLite does not read the file's
    // pages until a statement needs them. The key has to be set before that first read.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(f.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA cipher_default_kdf_iter", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The round count is asked of the library instead of being written here, so the test follows
    // the default of the library it is linked with.
    const int rounds = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    // SQLCipher keeps the salt in the first 16 bytes of the file, unencrypted. Text of the form
    // x'...' with 64 hex digits is taken as the 32-byte key itself, with no derivation from a
    // password; with the x and the two quotes that makes 67 characters.
    const QByteArray raw = "x'" + Pbkdf2HmacSha1(kPassword.toUtf8(), kivotest::ReadFile(f.path).left(16), rounds, 32).toHex()
                         + "'";
    // Setting a key reports success even for a wrong one, as no page is decrypted yet. The count
    // below is the real check, because it has to read the schema and the table.
    ASSERT_EQ(sqlite3_key(db, raw.constData(), int(raw.size())), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM Produktegruppe", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(db);
}

namespace {

// Names the file, cipher and password as Connect does, but no locking mode and no driver. The
// tests below pass this to DeriveKeyAhead and then open through Connect, so the key has to be
// matched without those two.
ConnectionParams ParamsOf(const QString& path, const QString& password)
{
    ConnectionParams params;
    params.Add(QStringLiteral("Database"), path);
    params.Add(QStringLiteral("Encrypt"), QStringLiteral("enAes_256"));
    params.Add(QStringLiteral("Password"), password);
    return params;
}

// The processor time of this thread, in ms.
double ThreadCpuMs()
{
    timespec t{};
    // This clock counts the calling thread alone: time spent waiting, or work done on another
    // thread, does not show in it.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // One second and 500,000 nanoseconds, for example, give 1000 + 0.5 = 1000.5 ms.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

// A key derived ahead changes no answer of the open: the file opens where it opened and fails
// with the same message where it failed, whichever file and password the key was derived for.
TEST(DbConnection, AKeyDerivedAheadChangesNoAnswerOfTheOpen)
{
    const DbFile f = NewDatabase();
    const DbFile other = NewDatabase(QStringLiteral("other"));
    // The folder exists and only the file is missing, so the open fails on the file and not on its
    // path.
    const QString missing = QFileInfo(f.path).absolutePath() + QStringLiteral("/missing.db");
    // The key is derived ahead for the first file and password, the open uses the second pair, and
    // `between` runs after the derivation was started and before the open. An empty function
    // converts to false and is skipped.
    const struct {
        const char* what;
        QString aheadFile, aheadPassword, file, password;
        std::function<void()> between;
    } cases[] = {
        {"the same file and password", f.path, kPassword, f.path, kPassword, {}},
        {"ahead with a wrong password", f.path, QStringLiteral("wrong"), f.path, kPassword, {}},
        {"a wrong password on both sides", f.path, QStringLiteral("wrong"), f.path, QStringLiteral("wrong"), {}},
        {"ahead for another file", other.path, QStringLiteral("other"), f.path, kPassword, {}},
        {"a file that is missing", missing, kPassword, missing, kPassword, {}},
        // Another catalogue put in its place meanwhile has a salt of its own.
        {"the file replaced after the start", f.path, kPassword, f.path, kPassword,
         [&] {
             // ASSERT_TRUE returns from the function it stands in, so a failure here leaves this
             // lambda and not the test. The new file has the same path and password as the old
             // one; a key kept by those two alone would be wrong for it.
             ASSERT_TRUE(QFile::remove(f.path));
             kivotest::CreateDatabase(f.path, kPassword, QString::fromUtf8(kSampleSql));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The plain answer is taken first, before this case starts a derivation, and serves as the
        // expected value. It is empty for the cases that open and a message for the wrong password
        // and the missing file.
        const QString without = OpenFailure(c.file, c.password);
        Connection::DeriveKeyAhead(ParamsOf(c.aheadFile, c.aheadPassword));
        if (c.between)
            c.between();
        EXPECT_EQ(OpenFailure(c.file, c.password).toStdString(), without.toStdString());
        // Where the open succeeds, the file is opened once more and read, since two equal empty
        // messages say nothing yet about the rows.
        if (without.isEmpty()) {
            const std::unique_ptr<Connection> connection = Connect(c.file, c.password);
            Query q(connection.get());
            q.AddSQL(QStringLiteral("SELECT * FROM Produktegruppe"));
            q.Open();
            EXPECT_EQ(q.RecordCount(), 2);
        }
    }
    // Parameters the connection refuses start nothing, and say nothing.
    ConnectionParams unknown;
    // The cipher is one the connection does not accept, and there is no password either. The call
    // must swallow that: the error belongs to the open, where a caller can handle it.
    unknown.Add(QStringLiteral("Database"), f.path);
    unknown.Add(QStringLiteral("Encrypt"), QStringLiteral("enBlowfish"));
    EXPECT_NO_THROW(Connection::DeriveKeyAhead(unknown));
    EXPECT_TRUE(Connect(f.path, kPassword)->Connected());
}

// The open takes the key derived ahead: the thread that opens the file spends a fraction of the
// processor time it spends deriving the key itself.
TEST(DbConnection, TheOpenTakesTheKeyDerivedAhead)
{
    const DbFile f = NewDatabase();
    // The connection is a temporary that is gone before the second reading of the clock, so the
    // cost covers opening and closing.
    const auto openCost = [&] {
        const double before = ThreadCpuMs();
        EXPECT_TRUE(Connect(f.path, kPassword)->Connected());
        return ThreadCpuMs() - before;
    };
    // Both measurements have to come before DeriveKeyAhead, or the baseline could itself profit
    // from a ready key. Taking the lower of the two keeps a slow first open from raising the
    // limit: with 14 and 12 ms the open below has to stay under 6 ms.
    const double itself = std::min(openCost(), openCost());
    Connection::DeriveKeyAhead(ParamsOf(f.path, kPassword));
    // If the key is still being derived on another thread, the wait for it costs this thread
    // hardly any processor time. An open that derived the key again would land near the full cost
    // and fail the comparison.
    const double ahead = openCost();
    EXPECT_LT(ahead, itself / 2) << "derived itself: " << itself << " ms, with the key derived ahead: " << ahead << " ms";
}

TEST(DbConnection, EncryptedFileIsUnreadableWithoutKey)
{
    const DbFile f = NewDatabase();
    // A plain SQLite file starts with a fixed 16-byte text; an SQLCipher file has its random salt
    // in that place.
    const QByteArray head = kivotest::ReadFile(f.path).left(16);
    // The size is given because the header text is 15 characters and a zero byte, and that byte is
    // part of it.
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16)) << "the file is not encrypted";

    // Opened as a plain file (no cipher, no password) it is no database.
    EXPECT_FALSE(OpenFailure(f.path, QString(), QString()).isEmpty());

#ifdef KIVO_PLAIN_SQLITE3
    // Built only where the build names a plain sqlite3 program; the check then asks a reader that
    // knows nothing of the cipher.
    QProcess sqlite;
    // The arguments go over as a list and pass through no shell, so the path and the statement
    // need no quoting.
    sqlite.start(QStringLiteral(KIVO_PLAIN_SQLITE3), {f.path, QStringLiteral("SELECT count(*) FROM Produktegruppe;")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_NE(sqlite.exitCode(), 0) << "plain sqlite read the encrypted file";
    // 2 is the number of sample rows, so seeing it in the output would mean the table had been
    // read.
    EXPECT_FALSE(sqlite.readAllStandardOutput().contains("2"));
#endif
}

TEST(DbConnection, BadFilesFailClearlyAndCreateNothing)
{
    const QString folder = kivotest::NewFolder(QStringLiteral("bad"));
    const QString missing = folder + QStringLiteral("/missing.db");
    // WriteFile returns the path it wrote, which is used as the file name from here on. The
    // content is long enough to be read as a database but is none.
    const QString text = kivotest::WriteFile(folder + QStringLiteral("/text.db"), QByteArray(4096, 'x'));
    const QString plain = folder + QStringLiteral("/plain.db");
    // An empty password makes this a plain, valid SQLite file.
    kivotest::CreateDatabase(plain, QString(), QStringLiteral("CREATE TABLE t (a INTEGER);"));

    struct Case {
        const char* name;
        QString path;
        QString password;
        QString expected;
    };
    // `expected` is just a fragment of the message. The text file and the plain database both fail
    // with the password message, because with a key set a page that does not decrypt looks alike
    // whatever it held. SQLite itself would open an empty database in memory for ":memory:"; here
    // it has to count as a file that is not there.
    const Case cases[] = {
        {"missing file", missing, kPassword, QStringLiteral("does not exist")},
        {"no file named", QString(), kPassword, QStringLiteral("No database file")},
        {"a folder", folder, kPassword, QStringLiteral("is not a database file")},
        {"text file", text, kPassword, QStringLiteral("password")},
        {"plain sqlite file opened with a key", plain, kPassword, QStringLiteral("password")},
        {"special name", QStringLiteral(":memory:"), kPassword, QStringLiteral("does not exist")},
    };
    for (const Case& c : cases) {
        const QString message = OpenFailure(c.path, c.password);
        EXPECT_TRUE(message.contains(c.expected)) << c.name << ": " << message.toStdString();
    }
    // SQLite's usual open mode creates a missing file, and an empty catalogue would then hide the
    // real error. The line after this checks that a failed open wrote nothing into a foreign file.
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a missing catalogue must not be created";
    EXPECT_EQ(kivotest::ReadFile(text), QByteArray(4096, 'x'));
}

TEST(DbConnection, RefusesCiphersAndSettingsItCannotHonour)
{
    const DbFile f = NewDatabase();
    struct Case {
        const char* name;
        QString password;
        QString encrypt;
        QString expected;
    };
    // An empty `encrypt` leaves the parameter out, so in those cases the prefix decides alone.
    // "aes-256:" with nothing after it has to be read as a cipher with an empty password and
    // refused, not as a password of eight characters.
    const Case cases[] = {
        {"other cipher in Encrypt", kPassword, QStringLiteral("enAes_128"), QStringLiteral("aes-128")},
        {"other cipher in the password", QStringLiteral("aes-ctr-256:") + kPassword, QString(), QStringLiteral("aes-ctr-256")},
        {"unknown Encrypt value", kPassword, QStringLiteral("enRot13"), QStringLiteral("Unknown encryption")},
        {"cipher without password", QString(), QStringLiteral("enAes_256"), QStringLiteral("no password")},
        {"cipher prefix with empty key", QStringLiteral("aes-256:"), QString(), QStringLiteral("no password")},
    };
    for (const Case& c : cases) {
        const QString message = OpenFailure(f.path, c.password, c.encrypt);
        EXPECT_TRUE(message.contains(c.expected)) << c.name << ": " << message.toStdString();
    }

    // A refused open throws, and the connection then has to report itself as not connected.
    Connection wrongDriver;
    wrongDriver.SetDriverName(QStringLiteral("MSSQL"));
    wrongDriver.Params().Add(QStringLiteral("Database"), f.path);
    EXPECT_THROW(wrongDriver.SetConnected(true), EDatabaseError);
    EXPECT_FALSE(wrongDriver.Connected());

    // Driver, file and password are right, and a file opens without "Encrypt" as shown further up,
    // so the locking mode is the one thing left to refuse.
    Connection badLocking;
    badLocking.SetDriverName(QStringLiteral("SQLite"));
    badLocking.Params().Add(QStringLiteral("LockingMode"), QStringLiteral("lmSometimes"));
    badLocking.Params().Add(QStringLiteral("Database"), f.path);
    badLocking.Params().Add(QStringLiteral("Password"), kPassword);
    EXPECT_THROW(badLocking.SetConnected(true), EDatabaseError);
}

TEST(DbConnection, PasswordPrefixThatIsNoCipherBelongsToThePassword)
{
    const QString password = QStringLiteral("weird:prefix-password");
    // The file is created with the full text, colon included. Cutting at the colon for an unknown
    // prefix would derive the key from "prefix-password", which the last check shows does not open
    // this file.
    const DbFile f = NewDatabase(password);
    EXPECT_TRUE(Connect(f.path, password)->Connected());
    EXPECT_FALSE(OpenFailure(f.path, QStringLiteral("prefix-password")).isEmpty());
}

// A loader resolves its columns before its row loop and reads every row by index: the index is
// the column a name finds (any letter case, the first of a joined name), and a missing column
// fails there, naming it, also on a result without rows, so no row is read half.
TEST(DbDataSet, ColumnsResolvedOnceReadEveryRow)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    Query q(c.get());
    // USING merges the two shared columns, so the result has six: HerstellerNr, ProdukteGruppeNr,
    // Aktiv, Preis, Sprache, Bezeichnung. That puts the group number at index 1.
    q.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe INNER JOIN ProduktegruppeText USING (HerstellerNr, ProdukteGruppeNr) "
                            "WHERE Sprache = 1 ORDER BY ProdukteGruppeNr"));
    q.Open();
    // Reading through a const reference makes the compiler confirm that looking up columns and
    // reading fields need no change to the data set.
    const DataSet& rows = q;
    const int group = rows.ColumnIndex(QStringLiteral("produktegruppenr"));
    const int text = rows.ColumnIndex(QStringLiteral("Bezeichnung"));
    EXPECT_EQ(group, 1);
    // The addresses are compared, so index and name have to lead to the same field object and not
    // just to equal values.
    EXPECT_EQ(&rows.Fields(text), rows.FindField(QStringLiteral("BEZEICHNUNG")));
    QStringList read;
    // The indexes are resolved once above; Fields(i) gives the value of whatever row is current,
    // so it can be used again after each Next().
    for (q.First(); !q.Eof(); q.Next())
        read << QString::number(rows.Fields(group).AsInteger()) + u' ' + rows.Fields(text).AsString();
    EXPECT_EQ(read, QStringList({QStringLiteral("10 Flachheizkörper"), QStringLiteral("20 Röhrenradiator")}));
    // FieldCount() is one past the last valid index.
    EXPECT_THROW(rows.Fields(rows.FieldCount()), EDatabaseError);

    Query none(c.get());
    none.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe WHERE 0"));
    none.Open();
    EXPECT_EQ(none.ColumnIndex(QStringLiteral("Preis")), 3);
    // Runs once on a result with rows and once on one without; the casts give the list a common
    // element type.
    for (DataSet* set : {static_cast<DataSet*>(&q), static_cast<DataSet*>(&none)}) {
        try {
            set->ColumnIndex(QStringLiteral("Heizkoerpertyp"));
            ADD_FAILURE() << "a missing column must fail";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Field 'Heizkoerpertyp' not found"));
        }
    }
    // Closing takes the columns away too, so even a name that was found before now fails.
    none.Close();
    EXPECT_THROW(none.ColumnIndex(QStringLiteral("Preis")), EDatabaseError);
}

// A data set that only is read may be read from two threads at once: finding a column changes
// nothing in it. The names lie in storage the strings do not own (QString::fromRawData), each at
// an address of its own, as a name cut out of a longer text does.
TEST(DbDataSet, TwoThreadsReadOneDataSet)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    Query q(c.get());
    q.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe ORDER BY ProdukteGruppeNr"));
    q.Open();
    const Query& rows = q;

    constexpr int kLookups = 50000;
    // The text is taken by value, so each thread writes into a buffer of its own and the query is
    // the one thing they share.
    const auto read = [&rows](std::u16string names, int& wrong) {
        // "ProdukteGruppeNr" and "Preis" by turns, each copy at a new address.
        for (int i = 0; i < kLookups; ++i) {
            const bool group = i % 2 == 0;
            const std::u16string_view spelled = group ? u"ProdukteGruppeNr" : u"Preis";
            // A slot is 16 characters, just the length of "ProdukteGruppeNr", so the 50,000 slots
            // fill the buffer exactly. Lookup 0 lies at 0, lookup 1 at 16, and no two names share
            // an address.
            const size_t at = size_t(i) * 16;
            // The text replaced and the new text have the same length, so the buffer does not grow
            // or move.
            names.replace(at, spelled.size(), spelled);
            // fromRawData copies nothing: the name is valid only as long as `names` is left alone,
            // which holds until the next turn writes its own slot.
            const QString name = QString::fromRawData(reinterpret_cast<const QChar*>(names.data() + at),
                                                      qsizetype(spelled.size()));
            const Field* field = rows.FindField(name);
            // Neither thread moves the cursor, so the first row stays current: group 10 and price
            // 12.5, which a double holds exactly. Misses are counted here and checked after the
            // threads have ended.
            if (!field || (group ? field->AsInteger() != 10 : field->AsFloat() != 12.5) || &rows.FieldByName(name) != field)
                ++wrong;
        }
    };
    // Each thread has its own counter and they are read after both joins, so they need no lock.
    // std::ref is required because std::thread copies its arguments.
    int wrong[2] = {0, 0};
    std::thread first(read, std::u16string(size_t(kLookups) * 16, u' '), std::ref(wrong[0]));
    std::thread second(read, std::u16string(size_t(kLookups) * 16, u' '), std::ref(wrong[1]));
    first.join();
    second.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

TEST(DbConnection, CloseAndReopen)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    c->SetConnected(true); // already open: nothing happens
    EXPECT_TRUE(c->Connected());
    Query q(c.get());
    q.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe"));
    q.Open();
    c->Close();
    EXPECT_FALSE(c->Connected());
    // Rows already read stay readable; a new open needs the connection.
    EXPECT_EQ(q.FieldByName(QStringLiteral("ProdukteGruppeNr")).AsInteger(), 10);
    Query q2(c.get());
    q2.SetSQL(QStringLiteral("SELECT 1"));
    EXPECT_THROW(q2.Open(), EDatabaseError);
    // Reopens with the parameters set before the close. The query that just failed is used again
    // below, so a refused Open() must leave it usable.
    c->Open();
    EXPECT_NO_THROW(q2.Open());
}

// ---- tables, queries, statements -------------------------------------------------------------

TEST(DbQuery, JoinedRowsWithCaseInsensitiveFirstMatchLookup)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    Query q(c.get());
    // ON keeps the columns of both tables, 4 + 4 = 8, where USING would merge the shared ones. The
    // two number columns therefore appear twice, which is what the lookups below need.
    q.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe INNER JOIN ProduktegruppeText ON "
                            "Produktegruppe.HerstellerNr=ProduktegruppeText.HerstellerNr AND "
                            "Produktegruppe.ProdukteGruppeNr=ProduktegruppeText.ProdukteGruppeNr "
                            "WHERE ProduktegruppeText.Sprache = 2 ORDER BY Produktegruppe.ProdukteGruppeNr"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldCount(), 8);
    // Both tables bring "HerstellerNr": the first column of the name answers.
    EXPECT_EQ(&q.FieldByName(QStringLiteral("herstellernr")), &q.Fields(0));
    EXPECT_EQ(&q.FieldByName(QStringLiteral("HerstellerNr")), &q.Fields(0));
    EXPECT_EQ(q.FindField(QStringLiteral("BEZEICHNUNG")), &q.Fields(7));
    // A missing name gives a null pointer from FindField and an exception from FieldByName; the
    // caller chooses by whether the column may be absent.
    EXPECT_EQ(q.FindField(QStringLiteral("Nope")), nullptr);
    EXPECT_THROW(q.FieldByName(QStringLiteral("Nope")), EDatabaseError);

    QStringList texts;
    for (q.First(); !q.Eof(); q.Next())
        texts << q.FieldByName(QStringLiteral("Bezeichnung")).AsString();
    EXPECT_EQ(texts, QStringList({QStringLiteral("Radiateur plat"), QStringLiteral("Radiateur tubulaire")}));
    EXPECT_EQ(q.RecNo(), 2); // the last row stays current at the end
    // Next() at the end neither throws nor leaves the end, and First() further down clears it
    // again.
    q.Next();
    EXPECT_TRUE(q.Eof());

    // A later column spelled as asked still loses to an earlier one of the same name.
    Query spelled(c.get());
    // Each column holds its own position as value, so a result of 1 proves that the first column
    // answered. "nR" is spelled like none of the three.
    spelled.SetSQL(QStringLiteral("SELECT 1 AS Nr, 2 AS NR, 3 AS nr"));
    spelled.Open();
    for (const char* name : {"NR", "nr", "Nr", "nR"})
        EXPECT_EQ(spelled.FieldByName(QString::fromLatin1(name)).AsInteger(), 1) << name;
    q.First();
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.RecNo(), 1);
}

TEST(DbQuery, ValuesOnlyAsBoundParametersAndOneStatementOnly)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    Query q(c.get());
    q.SetSQL(QStringLiteral("SELECT Bezeichnung FROM ProduktegruppeText WHERE Bezeichnung = :name"));
    // Pasted into the statement, this value would close the string and make the condition true for
    // every row. Bound as a parameter it is just a text that no row contains, hence 0 rows.
    q.SetParam(QStringLiteral("name"), QStringLiteral("x' OR '1'='1"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
    // The query is closed before it gets its new value and is then opened again with the same SQL.
    q.Close();
    q.SetParam(QStringLiteral("name"), QStringLiteral("Radiateur plat"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);

    struct Case {
        const char* name;
        QString sql;
    };
    // The first case begins with a valid SELECT: the statement must be refused because of what
    // follows it, and the DROP must not run. The row count further down confirms that. A comment
    // alone compiles to no statement at all, which also counts as an error.
    const Case refused[] = {
        {"second statement", QStringLiteral("SELECT 1; DROP TABLE Produktegruppe")},
        {"syntax error", QStringLiteral("SELEKT 1")},
        {"missing table", QStringLiteral("SELECT * FROM Missing")},
        {"no statement", QStringLiteral("  -- nothing")},
        {"unbound parameter", QStringLiteral("SELECT :a")},
    };
    for (const Case& r : refused) {
        Query bad(c.get());
        bad.SetSQL(r.sql);
        EXPECT_THROW(bad.Open(), EDatabaseError) << r.name;
        EXPECT_FALSE(bad.Active()) << r.name;
    }
    Query unknownParam(c.get());
    unknownParam.SetSQL(QStringLiteral("SELECT 1"));
    // The statement has no parameter of this name; a value that goes nowhere is an error and is
    // not ignored.
    unknownParam.SetParam(QStringLiteral("x"), 1);
    EXPECT_THROW(unknownParam.Open(), EDatabaseError);

    Table t(c.get(), QStringLiteral("Produktegruppe"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2) << "the refused statements changed nothing";
    // A trailing semicolon and comment are still one statement.
    Query one(c.get());
    one.SetSQL(QStringLiteral("SELECT 1; -- done"));
    EXPECT_NO_THROW(one.Open());
}

TEST(DbQuery, PositionalParametersAndReusedStatements)
{
    const DbFile f = NewDatabase(QString());
    auto c = Connect(f.path, QString(), QString());
    const QString sql = QStringLiteral("SELECT Bezeichnung FROM ProduktegruppeText WHERE ProdukteGruppeNr = ? AND Sprache = ?");
    struct Case {
        QVariantList values;
        QString expected; // empty: no row
    };
    // The same text runs on one prepared statement; no value of one run reaches the next.
    const Case cases[] = {
        {{10, 2}, QStringLiteral("Radiateur plat")},
        {{20, 1}, QStringLiteral("Röhrenradiator")},
        {{QStringLiteral("20"), 3}, QString()},
        {{20, 2}, QStringLiteral("Radiateur tubulaire")},
    };
    // The third case finds nothing because there is no language 3: SQLite converts the text "20"
    // for the comparison with an integer column. The fourth then has to replace both values to
    // find its row.
    for (const Case& k : cases) {
        Query q(c.get());
        q.SetSQL(sql);
        q.SetParams(k.values);
        q.Open();
        EXPECT_EQ(q.RecordCount(), k.expected.isEmpty() ? 0 : 1) << k.values.value(0).toString().toStdString();
        if (!k.expected.isEmpty()) {
            EXPECT_EQ(q.FieldByName(QStringLiteral("Bezeichnung")).AsString(), k.expected);
        }
    }
    // The last run bound 20 and 2. If the 2 were still bound, 10 and 2 would find "Radiateur plat"
    // and the missing value would go unnoticed.
    Query tooFew(c.get());
    tooFew.SetSQL(sql);
    tooFew.SetParams({10});
    EXPECT_THROW(tooFew.Open(), EDatabaseError) << "the value of the run before is not kept";
    Query tooMany(c.get());
    tooMany.SetSQL(sql);
    tooMany.SetParams({10, 1, 1});
    EXPECT_THROW(tooMany.Open(), EDatabaseError);

    // A statement kept across a change of the table reads the table as it is now.
    Table before(c.get(), QStringLiteral("Produktegruppe"));
    before.Open();
    EXPECT_EQ(before.FindField(QStringLiteral("Farbe")), nullptr);
    c->ExecSQL(QStringLiteral("ALTER TABLE Produktegruppe ADD COLUMN Farbe VARCHAR(10) DEFAULT 'weiss'"));
    Table after(c.get(), QStringLiteral("Produktegruppe"));
    after.Open();
    // ASSERT, because FieldByName on the next line would throw if the column were missing.
    ASSERT_NE(after.FindField(QStringLiteral("Farbe")), nullptr);
    EXPECT_EQ(after.FieldByName(QStringLiteral("Farbe")).AsString(), QStringLiteral("weiss"));

    // Kept statements hold no lock: another connection writes at once.
    auto writer = Connect(f.path, QString(), QString());
    // An exclusive transaction needs the file free of other connections' locks. Both tables above
    // are still open here, so this also shows that an open data set keeps no statement running on
    // the file.
    writer->ExecSQL(QStringLiteral("BEGIN EXCLUSIVE"));
    writer->ExecSQL(QStringLiteral("COMMIT"));
}

TEST(DbConnection, ReadTransactionsNestAndEndAlsoOnFailure)
{
    const DbFile f = NewDatabase(QString());
    auto c = Connect(f.path, QString(), QString());
    // Inside a read transaction a second BEGIN is refused by SQLite; that is how the test sees it.
    const auto inTransaction = [&c] {
        try {
            c->ExecSQL(QStringLiteral("BEGIN"));
        } catch (const EDatabaseError&) {
            return true;
        }
        c->ExecSQL(QStringLiteral("COMMIT"));
        return false;
    };
    EXPECT_FALSE(inTransaction());
    {
        ReadTransaction outer(*c);
        EXPECT_EQ(c->ReadDepth(), 1);
        EXPECT_TRUE(inTransaction());
        {
            // The nested scope only raises the depth; a second BEGIN would be refused. Its end
            // lowers the depth to 1 and must leave the transaction to the outer scope.
            ReadTransaction inner(*c);
            EXPECT_EQ(c->ReadDepth(), 2);
        }
        EXPECT_EQ(c->ReadDepth(), 1);
        EXPECT_TRUE(inTransaction()) << "the inner scope does not end the outer transaction";
        Table t(c.get(), QStringLiteral("Produktegruppe"));
        t.Open();
        EXPECT_EQ(t.RecordCount(), 2);
    }
    EXPECT_EQ(c->ReadDepth(), 0);
    EXPECT_FALSE(inTransaction());

    try {
        // The exception destroys `bad` and then `failing` before the handler runs, so the scope's
        // destructor is what ends the transaction.
        ReadTransaction failing(*c);
        Query bad(c.get());
        bad.SetSQL(QStringLiteral("SELECT * FROM Missing"));
        bad.Open();
    } catch (const EDatabaseError&) {
    }
    EXPECT_FALSE(inTransaction()) << "a failed read ends its transaction";

    // Closing under an open scope forgets the transaction; the scope's end does nothing then.
    {
        // The depth is already 0 when this scope ends, so its destructor has nothing to end and
        // must not run a statement on a closed connection.
        ReadTransaction open(*c);
        c->Close();
        EXPECT_EQ(c->ReadDepth(), 0);
    }
    // Needed before the next check, which would take the error of a closed connection for a
    // running transaction.
    c->Open();
    EXPECT_FALSE(inTransaction());
    Connection closed;
    // On a connection that was never opened the scope starts nothing and does not throw.
    ReadTransaction nothing(closed);
    EXPECT_EQ(closed.ReadDepth(), 0);
}

TEST(DbQuery, ExecuteStatements)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    c->ExecSQL(QStringLiteral("UPDATE Produktegruppe SET Preis = 1 WHERE ProdukteGruppeNr = 10"));
    EXPECT_THROW(c->ExecSQL(QStringLiteral("UPDATE Missing SET a = 1")), EDatabaseError);
    // Both deletions must be refused together. Had the first one run, the count at the end would
    // be 0; as it is, two rows less the one with group 20 leave 1.
    EXPECT_THROW(c->ExecSQL(QStringLiteral("DELETE FROM Produktegruppe; DELETE FROM ProduktegruppeText")), EDatabaseError);
    Query q(c.get());
    q.SetSQL(QStringLiteral("DELETE FROM Produktegruppe WHERE ProdukteGruppeNr = :nr"));
    q.SetParam(QStringLiteral("nr"), 20);
    q.ExecSQL();
    Table t(c.get(), QStringLiteral("Produktegruppe"));
    t.Open();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Preis")).AsFloat(), 1.0);
}

TEST(DbTable, WholeTableAndFailures)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    Table t(c.get(), QStringLiteral("produktegruppetext")); // table names ignore case too
    t.Open();
    EXPECT_EQ(t.RecordCount(), 4);

    Table missing(c.get(), QStringLiteral("Missing"));
    EXPECT_THROW(missing.Open(), EDatabaseError);
    // The double quote in the name would end a quoted identifier and let the rest run as SQL. It
    // has to be treated as part of a table name that does not exist; the last table in this test
    // shows that nothing was dropped.
    Table quoted(c.get(), QStringLiteral("Produktegruppe\" ; DROP TABLE Produktegruppe; --"));
    EXPECT_THROW(quoted.Open(), EDatabaseError);
    // A table without a connection reports an error on Open() and does not use the null pointer.
    Table noConnection(nullptr, QStringLiteral("Produktegruppe"));
    EXPECT_THROW(noConnection.Open(), EDatabaseError);
    Table again(c.get(), QStringLiteral("Produktegruppe"));
    again.Open();
    EXPECT_EQ(again.RecordCount(), 2);
}

TEST(DbDataSet, ClosedAndEmptyDataSets)
{
    const DbFile f = NewDatabase();
    auto c = Connect(f.path, kPassword);
    Query q(c.get());
    q.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe WHERE 0"));
    // Before Open() the data set answers questions, with no rows and no columns, but moving in it
    // throws.
    EXPECT_FALSE(q.Active());
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_THROW(q.First(), EDatabaseError);
    EXPECT_THROW(q.Next(), EDatabaseError);
    EXPECT_EQ(q.FindField(QStringLiteral("Preis")), nullptr);

    q.Open();
    // Once open, First() is allowed even without rows. Record numbers start at 1, so 0 stands for
    // no current row.
    q.First();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecNo(), 0);
    // Columns are there, their values read as NULL.
    Field& preis = q.FieldByName(QStringLiteral("Preis"));
    EXPECT_TRUE(preis.IsNull());
    EXPECT_EQ(preis.AsFloat(), 0.0);
    EXPECT_EQ(preis.AsString(), QString());

    // Opened without any data assigned, a memory table is active, with no columns and no rows.
    MemTable empty;
    empty.Open();
    EXPECT_TRUE(empty.Active());
    empty.First();
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.FieldCount(), 0);
}

TEST(DbDataSet, MemTableOutlivesItsQuery)
{
    const DbFile f = NewDatabase();
    MemTable mem;
    {
        // The query and its connection are gone at the end of this block, so whatever is read
        // after it comes from the memory table alone.
        auto c = Connect(f.path, kPassword);
        Query q(c.get());
        q.SetSQL(QStringLiteral("SELECT * FROM Produktegruppe ORDER BY ProdukteGruppeNr"));
        q.Open();
        // Moves the source to its second row first, to show that its position is not taken over.
        q.Next();
        mem.AssignData(q);
    }
    ASSERT_TRUE(mem.Active());
    EXPECT_EQ(mem.RecordCount(), 2);
    EXPECT_EQ(mem.RecNo(), 1) << "the memory table starts at its first row";
    mem.Next();
    EXPECT_EQ(mem.FieldByName(QStringLiteral("ProdukteGruppeNr")).AsInteger(), 20);

    // A query that was never opened has no rows to hand over; assigning it throws and does not
    // give an empty table.
    Query closed(nullptr);
    MemTable other;
    EXPECT_THROW(other.AssignData(closed), EDatabaseError);
}

// ---- typed fields ----------------------------------------------------------------------------

TEST(DbField, TypesFollowTheDeclaredTypes)
{
    struct Case {
        const char* declared;
        FieldType type;
    };
    // Letter case and a size in brackets do not matter. "UNSIGNED BIG INT" shows that the wider
    // type wins over the plain INT in it, and "FLOATING POINT" contains INT in its second word. An
    // empty declaration stays Unknown here; the next test shows how such a column gets its type
    // from its values.
    const Case cases[] = {
        {"INTEGER", FieldType::Integer},
        {"int", FieldType::Integer},
        {"SMALLINT", FieldType::SmallInt},
        {"TINYINT", FieldType::ShortInt},
        {"BIGINT", FieldType::LargeInt},
        {"UNSIGNED BIG INT", FieldType::LargeInt},
        {"BOOLEAN", FieldType::Boolean},
        {"bit", FieldType::Boolean},
        {"REAL", FieldType::Float},
        {"DOUBLE", FieldType::Float},
        {"NUMERIC(10,2)", FieldType::Float},
        {"VARCHAR(40)", FieldType::String},
        {"TEXT", FieldType::String},
        {"NVARCHAR", FieldType::String},
        {"DATE", FieldType::Date},
        {"DATETIME", FieldType::DateTime},
        {"BLOB", FieldType::Blob},
        {"", FieldType::Unknown},
        {"FLOATING POINT", FieldType::LargeInt /* "INT" wins, as in SQLite */},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldTypeOfDeclaredType(QString::fromLatin1(c.declared)), c.type) << c.declared;
}

TEST(DbField, GettersConvertStoredValues)
{
    // SQLite's declared types are just preferences, so a column can hold other kinds of value:
    // '12' is stored as an integer, while 'True', '3,25' and the dates stay text and 2.5 stays a
    // real number in an integer column. The getters have to convert by what is stored.
    const char* sql = R"SQL(
CREATE TABLE v (name TEXT, i INTEGER, s SMALLINT, b BOOLEAN, r REAL, t VARCHAR(20), d DATE, x);
INSERT INTO v VALUES ('int',     42,   2,    1,      2.5,  ' 17 ', '2025-03-01', 7);
INSERT INTO v VALUES ('text',    '12', '0',  'True', '3,25', 'abc', '01.02.2024', 'w');
INSERT INTO v VALUES ('real',    2.5,  3.5,  0,      -1.5, '1e2',  2460370.5,    1.5);
INSERT INTO v VALUES ('null',    NULL, NULL, NULL,   NULL, NULL,   NULL,         NULL);
)SQL";
    const DbFile f = NewDatabase(kPassword, sql);
    auto c = Connect(f.path, kPassword);
    Query q(c.get());
    q.SetSQL(QStringLiteral("SELECT * FROM v"));
    q.Open();
    // Looks the field up again on each call, in the row that is current then. The return type is
    // spelled out because a lambda would otherwise return a copy of the field.
    const auto field = [&](const char* n) -> Field& { return q.FieldByName(QString::fromLatin1(n)); };

    EXPECT_EQ(field("s").DataType(), FieldType::SmallInt);
    EXPECT_EQ(field("b").DataType(), FieldType::Boolean);
    EXPECT_EQ(field("x").DataType(), FieldType::LargeInt) << "an untyped column takes the kind of its first value";

    // Row "int".
    EXPECT_EQ(field("i").AsInteger(), 42);
    EXPECT_EQ(field("i").AsFloat(), 42.0);
    EXPECT_EQ(field("i").AsString(), QStringLiteral("42"));
    EXPECT_TRUE(field("s").AsBoolean()) << "2 in a small integer is true";
    EXPECT_TRUE(field("b").AsBoolean());
    EXPECT_EQ(field("b").AsString(), QStringLiteral("True"));
    EXPECT_EQ(field("r").AsString(), QStringLiteral("2.5"));
    EXPECT_EQ(field("r").AsInteger(), 2) << "half to even";
    EXPECT_EQ(field("t").AsInteger(), 17);
    EXPECT_EQ(field("d").AsString(), QStringLiteral("01.03.2025"));
    EXPECT_EQ(field("d").AsDateTime().date(), QDate(2025, 3, 1));
    EXPECT_EQ(field("d").AsFloat(), 45717.0) << "days since 30 December 1899";

    q.Next(); // row "text"
    EXPECT_EQ(field("i").AsInteger(), 12);
    EXPECT_FALSE(field("s").AsBoolean());
    EXPECT_TRUE(field("b").AsBoolean());
    EXPECT_EQ(field("r").AsFloat(), 3.25) << "a decimal comma in text";
    // Text that is no number throws instead of reading as 0, which could pass for a real value.
    EXPECT_THROW(field("t").AsInteger(), EConvertError);
    EXPECT_THROW(field("t").AsFloat(), EConvertError);
    EXPECT_THROW(field("t").AsBoolean(), EConvertError);
    // The first row stored its date as year-month-day, this one as day.month.year; both are read,
    // and 01.02. is the first of February.
    EXPECT_EQ(field("d").AsDateTime().date(), QDate(2024, 2, 1));
    EXPECT_EQ(field("d").AsString(), QStringLiteral("01.02.2024"));
    EXPECT_EQ(field("x").AsString(), QStringLiteral("w"));

    q.Next(); // row "real"
    // With the -1.5 below, these values pin down the rounding: 2.5 gives 2, 3.5 gives 4 and -1.5
    // gives -2. Rounding halves up would give 3, 4 and -1.
    EXPECT_EQ(field("i").AsInteger(), 2);
    EXPECT_EQ(field("s").AsInteger(), 4);
    EXPECT_FALSE(field("b").AsBoolean());
    EXPECT_EQ(field("b").AsString(), QStringLiteral("False"));
    EXPECT_EQ(field("r").AsInteger(), -2);
    EXPECT_EQ(field("t").AsFloat(), 100.0);
    // Julian days begin at noon, so the .5 is midnight at the start of the day.
    EXPECT_EQ(field("d").AsDateTime().date(), QDate(2024, 3, 1)) << "a Julian day number";
    EXPECT_TRUE(field("x").AsBoolean());

    q.Next(); // row "null"
    // Each getter gives the zero of its type for NULL and does not throw, so IsNull() is what
    // tells a missing value from a stored 0.
    for (const char* n : {"i", "s", "b", "r", "t", "d", "x"}) {
        EXPECT_TRUE(field(n).IsNull()) << n;
        EXPECT_EQ(field(n).AsInteger(), 0) << n;
        EXPECT_EQ(field(n).AsFloat(), 0.0) << n;
        EXPECT_EQ(field(n).AsString(), QString()) << n;
        EXPECT_FALSE(field(n).AsBoolean()) << n;
        EXPECT_FALSE(field(n).AsDateTime().isValid()) << n;
    }
}

TEST(DbField, IntegersOutOfRangeAreRefused)
{
    // The value is 2 to the power of 32. Cut to 32 bits it would read as 0, so AsInteger() has to
    // refuse it while AsLargeInt() returns it whole.
    const DbFile f = NewDatabase(kPassword, "CREATE TABLE n (big INTEGER); INSERT INTO n VALUES (4294967296);");
    auto c = Connect(f.path, kPassword);
    Table t(c.get(), QStringLiteral("n"));
    t.Open();
    EXPECT_EQ(t.FieldByName(QStringLiteral("big")).AsLargeInt(), 4294967296LL);
    EXPECT_THROW(t.FieldByName(QStringLiteral("big")).AsInteger(), EConvertError);
}

TEST(DbDataSet, FilterShowsMatchingRowsOnly)
{
    const DbFile f = NewDatabase(kPassword, R"SQL(
CREATE TABLE Con (ID INTEGER, HerstellerNr INTEGER, ProdukteGruppeNr INTEGER, Name TEXT);
INSERT INTO Con VALUES (1, 1, 200, 'a'), (2, 1, 210, 'b'), (1, 1, 205, 'it''s'), (3, 2, 300, NULL), (2, 1, 211, 'b');
)SQL");
    auto c = Connect(f.path, kPassword);
    Table t(c.get(), QStringLiteral("Con"));
    t.Open();
    // Walks the table from its first visible row, so the result shows both which rows pass the
    // filter and their order.
    const auto groups = [&] {
        QList<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("ProdukteGruppeNr")).AsInteger();
        return out;
    };
    struct Case {
        const char* filter;
        QList<int> expected;
    };
    // Names ignore case, blanks around the operator are allowed, and '' inside quotes stands for
    // one quote. Name<>'b' drops groups 210 and 211 and also 300, whose name is NULL, which leaves
    // 200 and 205.
    const Case cases[] = {
        {"ID=1", {200, 205}},       {"id = 2", {210, 211}},    {"ID=9", {}}, {"ID=2 AND ProdukteGruppeNr>210", {211}},
        {"Name='it''s'", {205}},    {"Name<>'b'", {200, 205}}, // NULL satisfies no condition
        {"HerstellerNr>=2", {300}},
    };
    for (const Case& cs : cases) {
        // From the second case on the filter is already active when its text changes, so each new
        // text has to replace the old one and not narrow it further.
        t.SetFilter(QString::fromLatin1(cs.filter));
        t.SetFiltered(true);
        EXPECT_EQ(groups(), cs.expected) << cs.filter;
        EXPECT_EQ(t.RecordCount(), cs.expected.size()) << cs.filter;
    }
    t.SetFiltered(false);
    EXPECT_EQ(groups().size(), 5);

    // An unknown column, a name without an operator, unquoted text compared with a number, and a
    // condition without a column.
    for (const char* bad : {"Missing=1", "ID", "ID=x", "=1"}) {
        // Setting the text is accepted while filtering is off; the error comes when the filter is
        // switched on. The table then stays unfiltered and shows its five rows, so a bad filter
        // cannot pass for an empty result.
        t.SetFilter(QString::fromLatin1(bad));
        EXPECT_THROW(t.SetFiltered(true), EDatabaseError) << bad;
        EXPECT_FALSE(t.Filtered()) << bad;
        EXPECT_EQ(groups().size(), 5) << bad;
    }
}
