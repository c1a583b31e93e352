#pragma once
// A product database over the catalogue schema the program ships (data/catalogue/schema.sql)
// holding the rows a test names, in a plain SQLite file, registered as the program's database,
// with the shipped language files in the program folder and a cleared product-data cache around
// each test.

#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/database/testing/DatabaseFixture.h"

#include <QFile>

// Tests below the subsystems whose items the start-up load asks for load the cache without
// them: each such item that has no loader installed is stood in for by one that reads nothing.
inline void InstallLoadersReadingNothing()
{
    cQK97CacheLoaders& loaders = GetQK97Cache().getLoaders();
    if (!loaders.produkteGruppenListe)
        loaders.produkteGruppenListe = [](cHKDatabase&, cUrProgressHndl*) {
            return cCacheOwned<cProdukteGruppenListe>(nullptr, nullptr);
        };
    if (!loaders.connectionCodeListe)
        loaders.connectionCodeListe = [](cHKDatabase&, cUrProgressHndl*) {
            return cCacheOwned<cConnectionCodeListe>(nullptr, nullptr);
        };
    if (!loaders.connectionGroupList)
        loaders.connectionGroupList = [](cHKDatabase&, cUrProgressHndl*) {
            return cCacheOwned<cConnectionGroupList>(nullptr, nullptr);
        };
    if (!loaders.zubehoerListe)
        loaders.zubehoerListe = [] { return cCacheOwned<cZubehoerListe>(nullptr, nullptr); };
}

class CacheTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteProgramIni("[global]\ndatabasepassword=" + kTestPassword.toUtf8()
                        + "\n[language]\n1=$progpath\\language\\german.ini\n2=$progpath\\language\\french.ini\n"
                          "3=$progpath\\language\\italian.ini\n");
        QDir().mkpath(Prog() + QStringLiteral("language"));
        for (const char* file : {"german.ini", "french.ini", "italian.ini"})
            QFile::copy(Source(QStringLiteral("data/language/") + QString::fromLatin1(file)),
                        Prog() + QStringLiteral("language/") + QString::fromLatin1(file));
        SetLanguage(1);
        GetQK97Cache().clear();
    }
    void TearDown() override
    {
        GetQK97Cache().clear();
        GetQK97Cache().setProgressCreator(nullptr);
        GetQK97Cache().setMainWindow(nullptr);
        registration.reset();
        database.reset();
        DatabaseTest::TearDown();
    }

    static QString Source(const QString& relative) { return QStringLiteral(KIVO_SOURCE_DIR "/") + relative; }

    static QString Schema()
    {
        QFile file(Source(QStringLiteral("data/catalogue/schema.sql")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    // The schema with `rows`, as the registered database.
    void Open(const QString& rows) { Use<cDatabaseSQLite>(rows); }

    // The same with a database of another class built from the plain file.
    template <class Database>
    void Use(const QString& rows)
    {
        registration.reset();
        database.reset();
        MakePlainCatalogue(Schema() + rows);
        database = std::make_unique<Database>(QStringLiteral("db\\catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
        registration = std::make_unique<cHKDatabaseRegistration>(*database);
    }

    // Changes the catalogue under the open database, as a test of what is (not) read again. The
    // statements are separated by ";".
    void Execute(const QString& sql)
    {
        // A test file need not survive a power cut.
        ASSERT_TRUE(database->executeSQL(QStringLiteral("PRAGMA synchronous=OFF")));
        for (const QString& statement : sql.split(u';', Qt::SkipEmptyParts)) {
            if (!statement.trimmed().isEmpty()) {
                ASSERT_TRUE(database->executeSQL(statement)) << statement.toStdString();
            }
        }
    }

    static void SetLanguage(int language)
    {
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    }

    std::unique_ptr<cDatabaseSQLite> database;
    std::unique_ptr<cHKDatabaseRegistration> registration;
};
