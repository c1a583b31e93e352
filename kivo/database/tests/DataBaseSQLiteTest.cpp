// The SQLite product database: built from the settings, connected with the configured password,
// and every failure reported as the program expects, without leaving it unusable.

#include "kivo/database/testing/DatabaseFixture.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "platform/db/Database.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Caption of the boxes the database shows by itself. The raised errors carry "Fataler DB-Fehler"
// instead, so Shown(kCaption) leaves out a box that comes from e.Show().
const QString kCaption = QStringLiteral("fatal database error");

// Path and password are fixed, so a difference between two results comes from the cipher alone.
// Items() is an ordered list, and comparing it checks the order of the parameters as well as their
// values.
QList<QPair<QString, QString>> Params(const QString& cipher)
{
    return cDatabaseSQLite::connectionParams(QStringLiteral("/p/catalogue.db"), cipher, QStringLiteral("secret")).Items();
}

} // namespace

using SQLiteDatabase = DatabaseTest;

// ---- building from the settings ----------------------------------------------------------------

TEST_F(SQLiteDatabase, CreateDatabaseFromTheSettings)
{
    cHKProgOptions options;
    // No settings: type 2, which is no SQLite database.
    try {
        WriteProgramIni("[global]\ndatabasepassword=x\n");
        CreateDatabase(options, true);
        ADD_FAILURE() << "no error";
    } catch (const eHKProgError&) {
        // Handlers are tried in order, so an eHKProgError ends here and fails the test even if the
        // wider platform::Exception clause below could catch it too.
        ADD_FAILURE() << "must not be of the program's error family";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fataler DB-Fehler"));
    }
    // A creation that throws must not leave a half-made database registered.
    EXPECT_EQ(cHKDatabase::GetInstance(), nullptr);

    // The program settings file names it, the per-user file says nothing ("network" is off).
    WriteProgramIni("[global]\nnetwork=0\ndatabasetype=3\ndatabasefile=db\\Catalogue.db\ndatabasepassword=pw\n");
    {
        // An options object built after the files are written keeps this case independent of
        // anything the first object has already read.
        cHKProgOptions fresh;
        std::unique_ptr<cHKDatabase> db = CreateDatabase(fresh, true);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(cHKDatabase::GetInstance(), nullptr) << "registered by a scope only";
        // The setting reads db\Catalogue.db. The result has the program folder in front and a
        // forward slash instead of the backslash, with the letter case kept.
        EXPECT_EQ(db->getDatabaseFile(), Prog() + QStringLiteral("db/Catalogue.db")) << "relative to the program folder";
        EXPECT_TRUE(db->supportsSQL());
        EXPECT_FALSE(db->isConnected()) << "connects on first use";
    }
    // The per-user file wins over the program settings file.
    WriteUserIni("[global]\ndatabasefile=/data/other.db\n");
    {
        // The per-user file holds the file name alone, yet an SQLite database is still built: type
        // 3 comes from the program file, so the two files are merged key by key. An absolute path
        // is taken as it stands, without the program folder.
        cHKProgOptions fresh;
        EXPECT_EQ(CreateDatabase(fresh, true)->getDatabaseFile(), QStringLiteral("/data/other.db"));
    }
    // The same precedence applied to the type: 2 from the user file beats 3 from the program file,
    // and creation ends as it does without settings.
    WriteUserIni("[global]\ndatabasetype=2\n");
    {
        cHKProgOptions fresh;
        EXPECT_THROW(CreateDatabase(fresh, true), platform::Exception);
    }
}

TEST_F(SQLiteDatabase, ConnectionParameters)
{
    // With a cipher the password value gets the cipher name and a colon in front, so "secret"
    // becomes "aes-256:secret", and Encrypt comes before Password.
    const QList<QPair<QString, QString>> builtIn = {
        {QStringLiteral("LockingMode"), QStringLiteral("lmNormal")},
        {QStringLiteral("Database"), QStringLiteral("/p/catalogue.db")},
        {QStringLiteral("Encrypt"), QStringLiteral("enAes_256")},
        {QStringLiteral("Password"), QStringLiteral("aes-256:secret")},
    };
    EXPECT_EQ(Params(QStringLiteral("aes-256")), builtIn);
    // An empty cipher drops the Encrypt entry and the prefix together; the password then goes
    // through unchanged.
    const QList<QPair<QString, QString>> noCipher = {
        {QStringLiteral("LockingMode"), QStringLiteral("lmNormal")},
        {QStringLiteral("Database"), QStringLiteral("/p/catalogue.db")},
        {QStringLiteral("Password"), QStringLiteral("secret")},
    };
    EXPECT_EQ(Params(QString()), noCipher);

    struct Case {
        const char* cipher;
        const char* encrypt; // null: no "Encrypt"
    };
    // Names are matched exactly. "aes-ctr-256" gives "enAes_ctr_256", while "AES-256" differs in
    // letter case alone and counts as unknown, just like "blowfish". An unknown name adds no entry
    // and raises nothing.
    const Case cases[] = {
        {"aes-256", "enAes_256"},
        {"aes-192", "enAes_192"},
        {"aes-128", "enAes_128"},
        {"aes-ctr-256", "enAes_ctr_256"},
        {"aes-ctr-192", "enAes_ctr_192"},
        {"aes-ctr-128", "enAes_ctr_128"},
        {"aes-ecb-256", "enAes_ecb_256"},
        {"aes-ecb-192", "enAes_ecb_192"},
        {"aes-ecb-128", "enAes_ecb_128"},
        {"AES-256", nullptr},
        {"blowfish", nullptr},
    };
    for (const Case& c : cases) {
        // A new parameter list per case, so that Items() holds just what this one call of
        // setEncryptParam() added.
        platform::db::ConnectionParams params;
        cDatabaseSQLite::setEncryptParam(params, QString::fromLatin1(c.cipher));
        if (c.encrypt)
            EXPECT_EQ(params.Items(), (QList<QPair<QString, QString>>{{"Encrypt", QString::fromLatin1(c.encrypt)}})) << c.cipher;
        else
            EXPECT_TRUE(params.Items().isEmpty()) << c.cipher;
    }
}

// ---- connected ---------------------------------------------------------------------------------

TEST_F(SQLiteDatabase, ConnectsWithTheConfiguredPassword)
{
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue), QStringLiteral("Catalogue.db"));
    // The file on disk is Catalogue.db. The path must still be found although its letter case and
    // its separator differ, also on a file system that tells upper from lower case.
    cDatabaseSQLite db(QStringLiteral("db\\catalogue.db"), 1, true); // letter case as the settings have it
    db.connect();
    EXPECT_TRUE(db.isConnected());
    // Connecting while connected must change nothing and show nothing; callers need not ask
    // isConnected() first.
    db.connect();
    EXPECT_TRUE(db.isConnected());
    EXPECT_TRUE(display.shown.isEmpty());

    std::unique_ptr<cDataSet> table = db.createNewTable(QStringLiteral("Produktegruppe"), true);
    ASSERT_TRUE(table->Active());
    EXPECT_EQ(table->RecordCount(), 3);
    // kGroupJoin ends where a language number belongs. Appending 2 selects the texts of language
    // 2, which is why the first product name below is the French one.
    std::unique_ptr<cDataSet> result = db.createNewQuery(kGroupJoin + u'2');
    ASSERT_TRUE(result->Active());
    EXPECT_EQ(result->RecordCount(), 3);
    EXPECT_EQ(result->FieldByName(QStringLiteral("ProduktName")).AsString(), QStringLiteral("Planora plat"));

    EXPECT_EQ(db.getValidityDate(), QStringLiteral("01.04.2025"));
    // The date is stored as year-month-day and handed out as day.month.year: 2026-01-15 becomes
    // 15.01.2026. The second call must see the new value, so the date cannot be kept from the
    // first call.
    EXPECT_TRUE(db.executeSQL(QStringLiteral("UPDATE HERSTELLER SET GueltigAb = '2026-01-15' WHERE Nr = 1")));
    EXPECT_EQ(db.getValidityDate(), QStringLiteral("15.01.2026"));
    EXPECT_EQ(beeps, 0);

    db.disconnect();
    EXPECT_FALSE(db.isConnected());
    // disconnect() is not final: the next query opens the connection again without a call to
    // connect().
    EXPECT_EQ(db.createNewQuery(QStringLiteral("SELECT * FROM HERSTELLER"))->RecordCount(), 2) << "connects again";
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(SQLiteDatabase, ValidityDateWithoutADate)
{
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue));
    struct Case {
        int manufacturer;
        const char* expected;
    };
    // Neither manufacturer has a date to give, and both get the placeholder text instead of an
    // empty string or an error.
    for (const Case& c : {Case{7, "??.??.????"}, Case{2, "??.??.????"}}) {
        cDatabaseSQLite db(QStringLiteral("db/catalogue.db"), c.manufacturer, true);
        EXPECT_EQ(db.getValidityDate(), QString::fromLatin1(c.expected)) << c.manufacturer;
    }
    EXPECT_EQ(beeps, 0) << "no row is no failure";

    // This catalogue lacks the manufacturer table, so the date query itself fails. The caller gets
    // the same placeholder, and the one beep is the sole sign of the failure: no box and no
    // exception.
    MakeCatalogue(QStringLiteral("CREATE TABLE Other (a INTEGER);"), QStringLiteral("nomaker.db"));
    cDatabaseSQLite db(QStringLiteral("db/nomaker.db"), 1, true);
    EXPECT_EQ(db.getValidityDate(), QStringLiteral("??.??.????"));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(SQLiteDatabase, FailingQueriesRaiseTheDatabaseError)
{
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue));
    cDatabaseSQLite db(QStringLiteral("db/catalogue.db"), 1, true);

    // An older catalogue without the table, SQL that does not run, a second statement, a
    // parameter without its value: each raises instead of reading as empty, so that a cache
    // reads the item again at the next request.
    struct Case {
        const char* sql;
        // Values for the question marks in the SQL text, in order.
        cQueryParams params;
        const char* reason; // part of the user text
    };
    // The number of values must equal the number of question marks: none for one mark and two for
    // one mark are both refused. The second statement in the third case must not run; the record
    // count further down relies on that.
    const Case cases[] = {
        {"SELECT * FROM Missing", {}, "Missing"},
        {"SELEKT 1", {}, "SELEKT"},
        {"SELECT 1; DELETE FROM HERSTELLER", {}, "more than one statement"},
        {"SELECT * FROM HERSTELLER WHERE Nr = ?", {}, "has no value"},
        {"SELECT * FROM HERSTELLER WHERE Nr = ?", {1, 2}, "2 values"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the size check at the end of the loop counts the boxes of
        // this case alone.
        display.shown.clear();
        try {
            db.createNewQuery(QString::fromLatin1(c.sql), c.params);
            ADD_FAILURE() << c.sql << ": no error";
        } catch (eDataBaseError& e) {
            EXPECT_EQ(e.Code(), 1001) << c.sql;
            EXPECT_EQ(e.TechnicalText(), QStringLiteral("cDatabaseSQLite::createNewQuery failed")) << c.sql;
            EXPECT_TRUE(e.UserText().startsWith(QStringLiteral("Verbindung zur Datenbank fehlgeschlagen.\r\n"))) << c.sql;
            EXPECT_TRUE(e.UserText().contains(QString::fromLatin1(c.reason))) << c.sql << ": " << e.UserText().toStdString();
            EXPECT_EQ(e.Caption(), QStringLiteral("Fataler DB-Fehler")) << c.sql;
            // Shown here, the error must not show itself again when it is destroyed at the end of
            // the handler. The check for exactly one box after the handler covers both moments.
            e.Show();
        }
        EXPECT_EQ(display.shown.size(), 1) << c.sql << ": the error's own box, no other";
    }
    // The query wrapper must pass the error on rather than hand back a null data set. The error
    // shows its own box when it goes, so the display is emptied afterwards.
    cHKQuery query = db.getQuery(true);
    EXPECT_THROW(query.open(QStringLiteral("SELECT * FROM Missing")), eDataBaseError);
    display.shown.clear();

    // Parameters reach the statement bound, in order; text stays text.
    EXPECT_EQ(
        db.createNewQuery(QStringLiteral("SELECT * FROM ProduktegruppeText WHERE ProdukteGruppeNr = ? AND Sprache = ?"), {100, 2})
            ->FieldByName(QStringLiteral("ProduktName"))
            .AsString(),
        QStringLiteral("Planora plat"));
    // Bound as a value, the text equals no date and the count is 0. Pasted into the SQL it would
    // close the quotes and make the condition true for both rows, giving 2.
    EXPECT_EQ(db.createNewQuery(QStringLiteral("SELECT count(*) AS n FROM HERSTELLER WHERE GueltigAb = ?"),
                                {QStringLiteral("x' OR '1'='1")})
                  ->FieldByName(QStringLiteral("n"))
                  .AsInteger(),
              0);

    display.shown.clear();
    // Unlike the query and table calls, executeSQL() does not raise: it returns false and shows
    // its own box, so a caller has to look at the result.
    EXPECT_FALSE(db.executeSQL(QStringLiteral("DELETE FROM Missing")));
    EXPECT_EQ(Shown(kCaption), QStringList({QStringLiteral("executeSQL failed")}));
    EXPECT_EQ(db.createNewQuery(QStringLiteral("SELECT * FROM HERSTELLER"))->RecordCount(), 2) << "nothing was lost";

    // Opening a table fails in the same form as a query, with code 1001 and the same opening text.
    // Only the technical text tells which call failed.
    try {
        db.createNewTable(QStringLiteral("Missing"), true);
        ADD_FAILURE() << "no error";
    } catch (eDataBaseError& e) {
        EXPECT_EQ(e.Code(), 1001);
        EXPECT_EQ(e.TechnicalText(), QStringLiteral("cDatabaseSQLite::createNewTable failed"));
        EXPECT_TRUE(e.UserText().startsWith(QStringLiteral("Verbindung zur Datenbank fehlgeschlagen.\r\n")));
        EXPECT_TRUE(e.UserText().contains(QStringLiteral("Missing")));
        EXPECT_EQ(e.Caption(), QStringLiteral("Fataler DB-Fehler"));
        e.Show();
    }
    EXPECT_TRUE(db.isConnected()) << "a failing table leaves the connection usable";
}

// ---- not connected -----------------------------------------------------------------------------

TEST_F(SQLiteDatabase, BadCatalogueFilesAreReportedOnceAndLeaveTheProgramUsable)
{
    // Two files that are sound in themselves but do not fit the configured password: one encrypted
    // with another password, one not encrypted at all.
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue), QStringLiteral("wrongkey.db"), QStringLiteral("another-password"));
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue), QStringLiteral("plain.db"), QString());
    // The file exists and is not empty, but 8192 equal letters do not begin with the header of an
    // SQLite file.
    kivotest::WriteFile(Prog() + QStringLiteral("db/text.db"), QByteArray(8192, 'k'));

    struct Case {
        const char* file;
        const char* reason; // part of the box text
    };
    // An unencrypted catalogue is reported like one with the wrong key, since a password is
    // configured and the file does not open with it. The last case has an empty file name.
    const Case cases[] = {
        {"db/missing.db", "does not exist"}, {"db/wrongkey.db", "password"}, {"db/plain.db", "password"},
        {"db/text.db", "no database"},       {"", "No database file"},
    };
    for (const Case& c : cases) {
        display.shown.clear();
        beeps = 0;
        // A new object, an empty display and a zero beep count for each case: what one file has
        // reported must not hide the report for the next.
        cDatabaseSQLite db(QString::fromLatin1(c.file), 1, true);
        db.connect();
        EXPECT_FALSE(db.isConnected()) << c.file;
        // Kept for the comparison at the end of the loop, which must find this same single box
        // after all the later failures.
        const QStringList first = Shown(kCaption);
        ASSERT_EQ(first.size(), 1) << c.file;
        EXPECT_TRUE(first[0].contains(QString::fromLatin1(c.reason))) << c.file << ": " << first[0].toStdString();
        EXPECT_FALSE(first[0].contains(kTestPassword)) << "the password must not be shown";

        // Every later request tries again and fails; the same failure is not shown again.
        EXPECT_THROW(db.createNewQuery(kGroupJoin + u'1'), eDataBaseError) << c.file;
        EXPECT_FALSE(db.executeSQL(QStringLiteral("DELETE FROM HERSTELLER"))) << c.file;
        EXPECT_EQ(db.getValidityDate(), QStringLiteral("??.??.????")) << c.file;
        // One beep for all the calls so far. It belongs to getValidityDate(), which also beeps
        // once on its own when its query fails.
        EXPECT_EQ(beeps, 1) << c.file;
        try {
            db.createNewTable(QStringLiteral("Produktegruppe"), true);
            ADD_FAILURE() << c.file << ": no error";
        } catch (eDataBaseError& e) {
            EXPECT_EQ(e.Code(), 1001) << c.file;
            EXPECT_EQ(e.Caption(), QStringLiteral("Fataler DB-Fehler")) << c.file;
            e.Show();
        }
        // The table error has just put up its own box, but under another caption. The list for
        // kCaption is therefore still the single box from connect().
        EXPECT_EQ(Shown(kCaption), first) << c.file;
        EXPECT_FALSE(db.isConnected()) << c.file;
    }
    // SQLite by default creates a database file that is not there. A mistyped path would then give
    // an empty catalogue instead of an error.
    EXPECT_FALSE(QFileInfo::exists(Prog() + QStringLiteral("db/missing.db"))) << "a missing catalogue is not created";
    EXPECT_EQ(kivotest::ReadFile(Prog() + QStringLiteral("db/text.db")), QByteArray(8192, 'k')) << "nothing written";
}

TEST_F(SQLiteDatabase, ARepairedCatalogueConnectsOnTheNextRequest)
{
    cDatabaseSQLite db(QStringLiteral("db/later.db"), 1, true);
    // No file yet: the query tries to connect, which shows a box, and then raises.
    EXPECT_THROW(db.createNewQuery(QStringLiteral("SELECT * FROM HERSTELLER")), eDataBaseError);
    EXPECT_EQ(Shown(kCaption).size(), 1);

    MakeCatalogue(QString::fromLatin1(kSmallCatalogue), QStringLiteral("later.db"));
    // The same object is used, without a call to connect(): an earlier failure must not be
    // remembered as final.
    EXPECT_EQ(db.createNewQuery(QStringLiteral("SELECT * FROM HERSTELLER"))->RecordCount(), 2);
    EXPECT_TRUE(db.isConnected());

    // A new failure after a success is shown again.
    db.disconnect();
    // The connection is closed before the file goes, so that connect() really has to open it again
    // and meets the missing file.
    QFile::remove(Prog() + QStringLiteral("db/later.db"));
    db.connect();
    // The display was not emptied in between: one box from the first failure and one from this
    // one. The success between them ended the suppression of repeats.
    EXPECT_EQ(Shown(kCaption).size(), 2);
}

TEST_F(SQLiteDatabase, MissingPasswordSettingIsNamed)
{
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue));
    // Replaces the settings with a file that has no password. The catalogue itself is good, so the
    // missing setting is the one thing that can stop the connection.
    WriteProgramIni("[global]\n");
    cDatabaseSQLite db(QStringLiteral("db/catalogue.db"), 1, true);
    db.connect();
    EXPECT_FALSE(db.isConnected());
    const QStringList shown = Shown(kCaption);
    ASSERT_EQ(shown.size(), 1);
    // The box has to name the settings key, so that the user knows which entry to add.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("databasepassword"))) << shown[0].toStdString();
}

// ---- the shipped sample catalogue --------------------------------------------------------------

TEST_F(SQLiteDatabase, OpensTheShippedSampleCatalogue)
{
    // Moves the program folder to the distribution folder. It has to come before the options are
    // built, because the settings and the relative catalogue path are both found through it.
    platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
    cHKProgOptions options;
    std::unique_ptr<cHKDatabase> db = CreateDatabase(options, true);
    ASSERT_TRUE(QFileInfo(db->getDatabaseFile()).isFile()) << db->getDatabaseFile().toStdString();
    // The first call that needs the file; it makes the connection that the next line checks.
    EXPECT_EQ(db->getValidityDate(), QStringLiteral("01.04.2025"));
    EXPECT_TRUE(db->isConnected());
    cHKQuery query = db->getQuery(true);
    // A lower bound instead of an exact count, so the check still holds when the sample catalogue
    // gains rows.
    EXPECT_GT(query.open(kGroupJoin + u'3')->RecordCount(), 5);
    EXPECT_TRUE(display.shown.isEmpty());
}

// ---- silenced messages -------------------------------------------------------------------------

TEST_F(SQLiteDatabase, ASilencingHandlerKeepsEveryDatabaseBoxAway)
{
    MakeCatalogue(QString::fromLatin1(kSmallCatalogue));
    cKIVOErrorHandlerNoMsg silent;
    // The handler is global and gets the address of a local object. The checks up to the reset use
    // EXPECT and not ASSERT, because an early return would leave that address behind for later
    // tests.
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    cDatabaseSQLite missing(QStringLiteral("db/missing.db"), 1, true);
    missing.connect(); // the failed connection
    EXPECT_FALSE(missing.isConnected());
    cDatabaseSQLite db(QStringLiteral("db/catalogue.db"), 1, true);
    // A failed query raises; the error shows itself when it goes, through the silenced handler.
    EXPECT_THROW(db.createNewQuery(QStringLiteral("SELEKT 1")), eDataBaseError);
    EXPECT_FALSE(db.executeSQL(QStringLiteral("DELETE FROM Missing")));
    // Detached while the silent handler still exists.
    cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
    EXPECT_TRUE(display.shown.isEmpty());
}
