// The abstract database: registration, field-name mapping, boolean columns, record counts,
// tables and queries, and the loader pattern over a real encrypted catalogue.

#include "kivo/database/testing/DatabaseFixture.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"

#include <gtest/gtest.h>

namespace {

// The real SQLite database with the abilities no catalogue of the program has: a name mapper,
// no SQL, no reliable record count.
class cVariantDatabase : public cDatabaseSQLite {
public:
    // Puts "x_" in front of a name, so a mapped column can be told from an unmapped one in the
    // same table.
    struct Mapper : cHKNameMapper {
        // Changed by a test between two reads to compare both boolean rules on the same row.
        bool asIntegers = false;
        QString mapName(const QString& name) const override { return QStringLiteral("x_") + name; }
        bool booleansAsIntegers() const override { return asIntegers; }
    };

    using cDatabaseSQLite::cDatabaseSQLite;
    cHKNameMapper* getNameMapper() const override { return mapper; }
    // Returning true makes supportsSQL() false, which sends the loader down its table path.
    bool tablesOnly() const override { return onlyTables; }
    bool supportsRecordCount() const override { return counts; }

    // Borrowed, not owned. Null means that names are used as they are, as with the plain SQLite
    // database.
    Mapper* mapper = nullptr;
    bool onlyTables = false;
    bool counts = true;
};

struct Group {
    int number;
    QString name;
    bool fins;
};

// The loader pattern in small: LoadCatalogueRows() chooses between SQL and the whole table and
// calls the lambda once per row, and the lambda turns the row into a Group. The progress handle
// may be null.
std::vector<Group> LoadGroups(cHKDatabase& db, cUrProgressHndl* progress)
{
    std::vector<Group> groups;
    LoadCatalogueRows(db, kGroupJoin, QStringLiteral("Produktegruppe"), progress, [&](cDataSet& row) {
        // FindField() gives null for a column that is not there, where FieldByName() would raise.
        // The main table alone has no ProduktName, and the row must still load, with an empty
        // name.
        const platform::db::Field* name = row.FindField(cHKDatabase::mapFieldName(QStringLiteral("ProduktName")));
        // Number and name are looked up on the row directly, so their column names are mapped
        // here. fieldAsBool() maps the name itself and gets the plain one; mapping it first would
        // apply the mapper twice.
        groups.push_back({row.FieldByName(cHKDatabase::mapFieldName(QStringLiteral("ProdukteGruppeNr"))).AsInteger(),
                          name ? TrimCatalogueText(name->AsString()) : QString(),
                          cHKDatabase::fieldAsBool(row, QStringLiteral("KritLamellen"))});
    });
    return groups;
}

// A navigator that answers and counts what it is asked.
struct CountingNavigator : cHKTableNavigator {
    // Shared by the original and its clones, so a copy of a copy is counted too. The counter
    // belongs to the test and must outlive them.
    int* clones;
    explicit CountingNavigator(int* c) : clones(c) {}
    std::unique_ptr<cHKTableNavigator> clone() const override
    {
        ++*clones;
        return std::make_unique<CountingNavigator>(clones);
    }
    // Answers true for a key that starts with 7, so a test can tell that the key reached the
    // navigator and the answer came back.
    bool findKey(cHKTable&, const cKeyValues& key) override { return key.value(0).toInt() == 7; }
    void setRange(cHKTable&, const cKeyValues&, const cKeyValues&) override {}
    void cancelRange(cHKTable&) override {}
    bool setIndexFields(cHKTable&, const QString& fields) override { return fields == u"A;B"; }
};

} // namespace

using DatabaseInterface = DatabaseTest;

TEST_F(DatabaseInterface, RegistrationScopes)
{
    // The text for a refused registration comes from string 1011 of the language file. It has to
    // be loaded before the registrations below, which check the box for exactly this wording.
    kivotest::WriteFile(Prog() + QStringLiteral("language/german.ini"),
                        "[strings]\n1011=Die Produktdatenbank ist schon geoeffnet\n");
    ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    // Builds a database without opening it; registration needs the object and no connection.
    const auto make = [] {
        return std::make_unique<cDatabaseSQLite>(QStringLiteral("db\\catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
    };

    ASSERT_EQ(cHKDatabase::GetInstance(), nullptr);
    // Mapping also works with no database registered: the name comes back unchanged.
    EXPECT_EQ(cHKDatabase::mapFieldName(QStringLiteral("Laenge")), QStringLiteral("Laenge"));
    std::unique_ptr<cDatabaseSQLite> first = make();
    EXPECT_EQ(cHKDatabase::GetInstance(), nullptr) << "building a database registers nothing";
    {
        cHKDatabaseRegistration outer(*first);
        EXPECT_EQ(cHKDatabase::GetInstance(), first.get());
        std::unique_ptr<cDatabaseSQLite> second = make();
        {
            // Scopes nest like a stack: the inner one replaces the current database and, when it
            // ends, puts back the one it found.
            cHKDatabaseRegistration inner(*second);
            EXPECT_EQ(cHKDatabase::GetInstance(), second.get());
        }
        EXPECT_EQ(cHKDatabase::GetInstance(), first.get()) << "the registration before comes back";
        {
            // Registering the database that is already current is refused with an error box, not
            // an exception. The scope object exists all the same, and its end must not remove the
            // registration that belongs to the outer scope.
            cHKDatabaseRegistration again(*first);
            ASSERT_EQ(display.shown.size(), 1);
            EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Error);
            EXPECT_EQ(display.shown[0].text, QStringLiteral("Die Produktdatenbank ist schon geoeffnet"));
        }
        EXPECT_EQ(cHKDatabase::GetInstance(), first.get()) << "a refused registration ends without unregistering";
    }
    EXPECT_EQ(cHKDatabase::GetInstance(), nullptr);

    // Replacing: the new one is registered, then the old scope and database go. The new one stays
    // registered, and when its scope ends the old one does not come back.
    auto oldScope = std::make_unique<cHKDatabaseRegistration>(*first);
    std::unique_ptr<cDatabaseSQLite> replacement = make();
    // Here the scopes overlap instead of nesting: the new one starts while the old one is still
    // open, and the old one ends first.
    auto newScope = std::make_unique<cHKDatabaseRegistration>(*replacement);
    // This scope is no longer the current one, so its end must leave the replacement registered.
    oldScope.reset();
    first.reset();
    EXPECT_EQ(cHKDatabase::GetInstance(), replacement.get());
    // In the nested case the earlier database came back. Here it is already destroyed, so the
    // result must be null and not its old address.
    newScope.reset();
    EXPECT_EQ(cHKDatabase::GetInstance(), nullptr);

    // A database destroyed under an open scope leaves no dangling registration.
    auto scope = std::make_unique<cHKDatabaseRegistration>(*replacement);
    // The database goes before its scope. Its destruction has to clear the registration, and the
    // scope that ends afterwards must cope with the database being gone.
    replacement.reset();
    EXPECT_EQ(cHKDatabase::GetInstance(), nullptr);
    scope.reset();
    // Still the one box from the refused registration: neither replacing nor destroying a database
    // reports anything.
    EXPECT_EQ(display.shown.size(), 1);
}

TEST_F(DatabaseInterface, BooleanColumnsAndNameMapping)
{
    // The second row is what tells the mapping apart: Small is 0 but x_Small is 1. In the first
    // row both are 2, a value that is true as a non-zero number but not when 1 alone counts. Word
    // holds its truth value as text.
    MakePlainCatalogue(QStringLiteral(R"SQL(
CREATE TABLE b (k INTEGER, Small SMALLINT, Tiny TINYINT, Flag BOOLEAN, Plain INTEGER, Word BOOLEAN,
                x_Small SMALLINT, x_Flag BOOLEAN);
INSERT INTO b VALUES (1, 2, 2, 1, 2, 'True', 2, 1);
INSERT INTO b VALUES (2, 0, 0, 0, 0, 'False', 1, 0);
)SQL"));
    cVariantDatabase db(QStringLiteral("db/catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
    // Needed because fieldAsBool() and mapFieldName() are static and get no database; they find
    // the mapper through the registered one.
    const cHKDatabaseRegistration registration(db);
    cHKTable table = db.getTable(QStringLiteral("b"), true);
    // A reference into the table's data set. First() and Next() move the shared position, so each
    // read below depends on the move before it.
    cDataSet& row = *table.getDataSet();

    struct Case {
        const char* column;
        bool first, second;
    };
    // Without a mapper the column type makes no difference to these values: 2 is true in SMALLINT,
    // TINYINT and INTEGER alike, and the text 'True' is read like 1.
    const Case plain[] = {
        {"Small", true, false}, {"Tiny", true, false}, {"Flag", true, false}, {"Plain", true, false}, {"Word", true, false}};
    for (const Case& c : plain) {
        row.First();
        EXPECT_EQ(cHKDatabase::fieldAsBool(row, QString::fromLatin1(c.column)), c.first) << c.column;
        row.Next();
        EXPECT_EQ(cHKDatabase::fieldAsBool(row, QString::fromLatin1(c.column)), c.second) << c.column;
    }
    // A missing column raises instead of reading as false, which would look like a real value.
    EXPECT_THROW(cHKDatabase::fieldAsBool(row, QStringLiteral("Missing")), platform::db::EDatabaseError);

    // With a mapper every name passes through it; stored as integers only 1 is true.
    cVariantDatabase::Mapper mapper;
    // Set after the registration and effective at once, since the mapper is asked for at each
    // call.
    db.mapper = &mapper;
    EXPECT_EQ(cHKDatabase::mapFieldName(QStringLiteral("Small")), QStringLiteral("x_Small"));
    row.First();
    EXPECT_TRUE(cHKDatabase::fieldAsBool(row, QStringLiteral("Small"))) << "2 in a small integer";
    // From here on the same stored 2 reads as false, though the row has not moved.
    mapper.asIntegers = true;
    EXPECT_FALSE(cHKDatabase::fieldAsBool(row, QStringLiteral("Small"))) << "2 is not 1";
    EXPECT_TRUE(cHKDatabase::fieldAsBool(row, QStringLiteral("Flag")));
    row.Next();
    // True proves that x_Small with its 1 was read; the unmapped Small holds 0 in this row.
    EXPECT_TRUE(cHKDatabase::fieldAsBool(row, QStringLiteral("Small")));
    EXPECT_FALSE(cHKDatabase::fieldAsBool(row, QStringLiteral("Flag")));
}

TEST_F(DatabaseInterface, TablesQueriesAndRecordCounts)
{
    MakePlainCatalogue(QString::fromLatin1(kSmallCatalogue));
    cVariantDatabase db(QStringLiteral("db/catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});

    cHKTable table = db.getTable(QStringLiteral("Produktegruppe"), true);
    EXPECT_EQ(table.getTableName(), QStringLiteral("Produktegruppe"));
    EXPECT_TRUE(table.getOption());
    // The first getDataSet() opens the table; the wrapper then keeps that data set and hands out
    // the same pointer.
    cDataSet* set = table.getDataSet();
    EXPECT_EQ(set, table.CurrentDataSet()) << "opened once, kept";
    EXPECT_EQ(cHKDatabase::recordCount(&db, *set), 3);
    db.counts = false;
    // A database that cannot count reliably gets the fixed number 1000 although the table has 3
    // rows. Callers must treat the result as an estimate, not as a loop limit.
    EXPECT_EQ(cHKDatabase::recordCount(&db, *set), 1000);

    // No navigator: no keys, no index, no range; the whole table stays.
    EXPECT_FALSE(table.findKey({1, 100}));
    EXPECT_FALSE(table.setIndexFields(QStringLiteral("HerstellerNr;ProdukteGruppeNr;Sprache")));
    // With a navigator this range could cut the table down to one key. Without one the call is
    // accepted and does nothing, so all 3 rows remain.
    table.setRange({1, 100}, {1, 100});
    EXPECT_EQ(set->RecordCount(), 3);
    table.cancelRange();

    int clones = 0;
    const CountingNavigator navigator(&clones);
    // The table clones the navigator it is given, so the caller's object is just a pattern. The
    // answers below come from the clone.
    cHKTable keyed(&db, QStringLiteral("Produktegruppe"), &navigator, true);
    EXPECT_EQ(clones, 1) << "the table keeps its own clone";
    EXPECT_TRUE(keyed.findKey({7}));
    EXPECT_FALSE(keyed.findKey({8}));
    EXPECT_TRUE(keyed.setIndexFields(QStringLiteral("A;B")));

    cHKQuery query = db.getQuery(true);
    EXPECT_EQ(query.getDataSet(), nullptr);
    query.open(QStringLiteral("SELECT * FROM Produktegruppe"));
    // Opening again replaces the earlier result, and getDataSet() follows to the new one. A
    // pointer from the first open() should not be used after this.
    cDataSet* second = query.open(QStringLiteral("SELECT * FROM Produktegruppe WHERE ProdukteGruppeNr = 120"));
    EXPECT_EQ(query.getDataSet(), second);
    ASSERT_EQ(second->RecordCount(), 1);
    EXPECT_EQ(second->FieldByName(QStringLiteral("Heizkoerpertyp")).AsInteger(), 7);
}

TEST_F(DatabaseInterface, LoaderReadsTheDialogLanguageThroughSql)
{
    MakePlainCatalogue(QString::fromLatin1(kSmallCatalogue));
    cDatabaseSQLite db(QStringLiteral("db/catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});

    struct Case {
        int language;
        QStringList names;
    };
    // Language 3 yields two names from three groups, because the join drops a group without a text
    // in that language instead of returning it with an empty name.
    const Case cases[] = {
        {1, {QStringLiteral("Planora"), QStringLiteral("Caelo"), QStringLiteral("Tubea")}}, // trimmed
        {2, {QStringLiteral("Planora plat"), QStringLiteral("Caelo FR"), QStringLiteral("Tubea FR")}},
        {3, {QStringLiteral("Planora piatto"), QStringLiteral("Tubea IT")}}, // no Italian text: not loaded
        // The catalogue has no texts of the dialog languages 4 and 5: they read the German ones.
        {4, {QStringLiteral("Planora"), QStringLiteral("Caelo"), QStringLiteral("Tubea")}},
        {5, {QStringLiteral("Planora"), QStringLiteral("Caelo"), QStringLiteral("Tubea")}},
    };
    for (const Case& c : cases) {
        // Sets the program-wide dialog language, which the loader reads by itself; it is not
        // passed to LoadGroups().
        cDialogSprache().SetNewLanguage(c.language);
        RecordingProgress progress;
        QStringList names;
        for (const Group& g : LoadGroups(db, &progress))
            names << g.name;
        EXPECT_EQ(names, c.names) << "language " << c.language;
        // One position per loaded row, counted from 1: language 3 with its two names must give
        // exactly "pos 1" and "pos 2".
        QStringList positions;
        for (int i = 1; i <= c.names.size(); ++i)
            positions << QStringLiteral("pos %1").arg(i);
        EXPECT_EQ(progress.calls, positions) << "no maximum, no start or end on the SQL path";
    }
    // Back to language 1, both for the load that follows and for tests that run later.
    cDialogSprache().SetNewLanguage(1);
    const std::vector<Group> groups = LoadGroups(db, nullptr);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(groups[0].fins);
    EXPECT_FALSE(groups[1].fins);
}

TEST_F(DatabaseInterface, LoaderWalksTheWholeTableWithoutSql)
{
    MakePlainCatalogue(QString::fromLatin1(kSmallCatalogue));
    cVariantDatabase db(QStringLiteral("db/catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
    // The loader now gets a database without SQL. It opens the named table and ignores the SQL
    // text it is also given.
    db.onlyTables = true;
    ASSERT_FALSE(db.supportsSQL());

    RecordingProgress progress;
    const std::vector<Group> groups = LoadGroups(db, &progress);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].number, 120);
    EXPECT_TRUE(groups[1].name.isEmpty()) << "the main table alone brings no texts";
    // Here the record count is known before the walk, so the maximum is announced first and then
    // one position per row.
    EXPECT_EQ(progress.calls, QStringList({"max 3", "pos 1", "pos 2", "pos 3"}));

    db.counts = false;
    progress.calls.clear();
    LoadGroups(db, &progress);
    // The estimate of 1000 goes to the display as the maximum even though three rows follow, so
    // the display cannot expect to reach it.
    EXPECT_EQ(progress.calls.value(0), QStringLiteral("max 1000"));
}

TEST_F(DatabaseInterface, LoaderFailures)
{
    MakePlainCatalogue(QString::fromLatin1(kSmallCatalogue));
    cDatabaseSQLite db(QStringLiteral("db/catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});

    // An empty table stores nothing and leaves the display alone.
    RecordingProgress progress;
    int rows = 0;
    // A second database on the same file that has tables only, so both loader paths can be tried
    // in one test.
    cVariantDatabase tables(QStringLiteral("db/catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
    tables.onlyTables = true;
    tables.counts = true;
    // Like kGroupJoin, the SQL text ends where the loader appends a number. With no rows neither
    // the reader nor the progress display is called.
    LoadCatalogueRows(db, QStringLiteral("SELECT * FROM Leer WHERE HerstellerNr = "), QStringLiteral("Leer"), &progress,
                      [&](cDataSet&) { ++rows; });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(progress.calls.isEmpty());

    // A column the reader needs but the row lacks ends the load with the data set's error.
    EXPECT_THROW(LoadCatalogueRows(db, kGroupJoin, QStringLiteral("Produktegruppe"), nullptr,
                                   [](cDataSet& row) { row.FieldByName(QStringLiteral("Bautiefe")).AsInteger(); }),
                 platform::db::EDatabaseError);
    // A table that does not exist: eDataBaseError 1001 on the table path.
    try {
        // The SQL text can be empty because the table path does not use it; the error comes from
        // opening the table.
        LoadCatalogueRows(tables, QString(), QStringLiteral("Missing"), nullptr, [](cDataSet&) {});
        ADD_FAILURE() << "no error";
    } catch (eDataBaseError& e) {
        EXPECT_EQ(e.Code(), 1001);
        e.Show();
    }

    // A dialog language outside 1..5 stops the load before anything is read.
    WriteUserIni("[language]\nactivelanguage=7\n");
    // Makes the program take over the 7 just written, a number that belongs to no dialog language.
    cDialogSprache::ReadStored();
    // Both records start empty again, so the zero checks below speak for this load alone.
    progress.calls.clear();
    rows = 0;
    try {
        LoadCatalogueRows(db, kGroupJoin, QStringLiteral("Produktegruppe"), &progress, [&](cDataSet&) { ++rows; });
        ADD_FAILURE() << "no language error";
    } catch (eLanguageError& e) {
        EXPECT_EQ(e.Code(), 3000);
        e.Show();
    }
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(progress.calls.isEmpty());
    // Stores and reads a valid language again: the setting is program-wide and would otherwise
    // stop loads in later tests.
    WriteUserIni("[language]\nactivelanguage=1\n");
    cDialogSprache::ReadStored();
}

TEST(CatalogueTexts, SlotsAndTrimming)
{
    cLanguageTexts texts;
    // 0 and 6 must be ignored without harm, and 4 and 5 are left out on purpose of the check: they
    // have to read what was stored for 1.
    for (int language : {0, 1, 2, 3, 6})
        texts.set(language, QStringLiteral("text %1").arg(language));
    // 4 and 5 share the German slot; numbers of no language have none.
    const QString expected[] = {QString(),
                                QStringLiteral("text 1"),
                                QStringLiteral("text 2"),
                                QStringLiteral("text 3"),
                                QStringLiteral("text 1"),
                                QStringLiteral("text 1"),
                                QString()};
    for (int language = 0; language <= 6; ++language)
        EXPECT_EQ(texts.get(language), expected[language]) << language;
    // The shared slot works for writing too: a text set for 5 replaces the one for 1 and leaves 2
    // alone.
    texts.set(5, QStringLiteral("Deutsch"));
    EXPECT_EQ(texts.get(1), QStringLiteral("Deutsch"));
    EXPECT_EQ(texts.get(2), QStringLiteral("text 2"));

    struct Case {
        QString in, out;
    };
    // Trimming takes spaces and control characters off both ends, so "\x01\x1f" goes as well as
    // tabs and line ends. Double spaces inside the text stay, and a text made of such characters
    // alone becomes empty.
    const Case cases[] = {
        {QStringLiteral("  Planora 22  "), QStringLiteral("Planora 22")},
        {QStringLiteral("\t\r\nCaelo\x01\x1f"), QStringLiteral("Caelo")},
        {QStringLiteral("a  b"), QStringLiteral("a  b")},
        {QStringLiteral(" \x02 "), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimCatalogueText(c.in), c.out) << c.in.toStdString();
}
