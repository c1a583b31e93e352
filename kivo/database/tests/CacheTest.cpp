// The product-data cache: the start-up load in its order with its progress texts, first-use
// loading, clearing and reloading on a change of the dialog language, loads that fail, and the
// manufacturers, lengths and colours it hands out.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsBefestigungsStruktur.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsDefaultColor.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsHersteller.h"
#include "kivo/database/ClsLanguageChange.h"
#include "kivo/common/Kivoglobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// The 24 names fix the order of the values in the INSERT statements that use this constant, so a
// column added or moved here means changing each of those rows as well. AusfGruppenNr is value 11,
// and Mehrpreis and MehrpreisMode close the row.
const QString kDispatchColumns = QStringLiteral(
    "(HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, BeiWasserHK, BeiElektroWasserHK, BeiElektroHK, "
    "MussGewaehltWerden, ZusatzInfoNoetig, SkizzeNoetig, AusfGruppenNr, AnschlussgruppenNr, BefMatGruppenNr, "
    "Minimalanzahl, Maximalanzahl, MinLaenge, MaxLaenge, Ausschlussnummer, Leistungsabweichung, Grundpreis, "
    "PauschalMinimalPreis, AusfuehrungsTyp, Mehrpreis, MehrpreisMode)");

// A little of every start-up table, in German and French.
QString StartUpRows()
{
    // The row counts here are what the progress expectations of the start-up test count: two
    // assignments give "pos 1" and "pos 2", one structure gives "max 1", and three length rows
    // give "max 3". The two internal model groups and the one list row together match the other
    // "max 3". Adding a row therefore changes those expectations too.
    return QStringLiteral("INSERT INTO Ausfuehrungszuteilung ") + kDispatchColumns + QStringLiteral(R"SQL( VALUES
  (1, 12, 1, 5, 1,1,1,0,0,0, 1, 0,0,0,0,0,0,0, 0,0,0, 1, 0, 0),
  (1, 12, 1, 6, 1,1,1,0,0,0, 2, 0,0,0,0,0,0,0, 0,0,0, 1, 18, 2);
INSERT INTO Ausfuehrungszuteilungtext VALUES
  (1, 12, 1, 5, 1, 'STD', 'Standardfarbe', ''), (1, 12, 1, 5, 2, 'STD', 'Couleur standard', ''),
  (1, 12, 1, 6, 1, 'RAL', 'RAL-Farbe', ''), (1, 12, 1, 6, 2, 'RAL', 'Couleur RAL', '');
INSERT INTO Befestigungstyp VALUES (1, 10, 0);
INSERT INTO BefestigungstypText VALUES (1, 10, 1, 'Wandmontage'), (1, 10, 2, 'Montage mural');
INSERT INTO Befestigungsstruktur VALUES (1, 1);
INSERT INTO BefestigungsstrukturText VALUES (1, 1, 1, 'Wand', 'Konsolen'), (1, 1, 2, 'Mur', 'Consoles');
INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 12, 1, 'alle'), (1, 12, 2, 'zwei');
INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 12, 2, 4);
INSERT INTO LaengengruppeDef VALUES (1, 12, 1, 500, 0), (1, 12, 1, 600, 0), (1, 12, 2, 700, 1);
)SQL");
}

QString Start(int textId)
{
    // The text is looked up when the helper is called, so the result follows the dialog language
    // of that moment and not the one in force while the display was recording.
    return QStringLiteral("start ") + GetTextById(textId);
}

QStringList Lengths(const cLaengenListe& list)
{
    // Writes each length as number/length, with a trailing s for a special length: number 20,
    // length 1100, special gives "20/1100s". Rows of LaengengruppeDef carry no number of their
    // own, and their length appears in both places, as in "600/600".
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) {
        const cLaenge& l = list.GetAt(i);
        out << QStringLiteral("%1/%2%3").arg(l.GetLaengeNr()).arg(l.GetLaenge()).arg(l.IsSonderlaenge() ? "s" : "");
    }
    return out;
}

} // namespace

using Cache = CacheTest;

// ---- start-up, first use, language change --------------------------------------------------------

TEST_F(Cache, StartUpLoadsItsTablesInOrderWithTheirProgressTexts)
{
    Open(StartUpRows());
    // The start-up load also asks for items whose loaders are installed from outside. Without this
    // call it would stop at the product groups with a logic_error, before any table of the
    // catalogue is reached.
    InstallLoadersReadingNothing();
    RecordingProgress display;
    GetQK97Cache().loadAll(nullptr, &display);
    // The whole list is compared, so order, texts and steps all count. Three kinds of block occur:
    // start and end alone, start with positions but no maximum, and a maximum with positions but
    // no start or end of its own.
    EXPECT_EQ(display.calls, QStringList({
                                 Start(1017), "end",                                     // product groups
                                 Start(1021), "end",                                     // connection codes
                                 Start(1022), "end",                                     // connection groups
                                 Start(1025), "pos 1", "pos 2", "end",                   // execution assignments
                                 "max 1",     "pos 1",                                   // mounting structure, under text 1025
                                 "max 3",     "pos 1", "pos 2", "pos 3",                 // execution model groups
                                 Start(1019), "max 3", "pos 1", "pos 2", "pos 3", "end", // length groups
                             }));
    // Start() takes its wording from the same text table as the code under test, so the comparison
    // above would also hold with wrong texts. This pins one of them to its actual German wording.
    EXPECT_EQ(Start(1017), QStringLiteral("start Produktgruppen werden geladen ..."));

    cQK97Cache& cache = GetQK97Cache();
    // Held now: a second request reads nothing and shows nothing.
    RecordingProgress again;
    // The display goes along with each request because a getter that had to load would report to
    // it. An empty record at the end thus shows that nothing was read, and the equal pointers show
    // that the same list object is handed out.
    const cConstructionDispatchList* dispatch = cache.getConstructionDispatchList(nullptr, &again);
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, &again), dispatch);
    EXPECT_EQ(cache.getBefestigungsStruktur(nullptr, &again)->size(), 1);
    EXPECT_EQ(cache.getAusfModGrpLstIntern(nullptr, &again)->size(), 2);
    EXPECT_TRUE(again.calls.isEmpty());
    EXPECT_EQ(dispatch->size(), 2);
    // Lengths 500 and 600 belong to length group 1; the 700 of the start-up rows sits in group 2
    // and must not be counted here.
    EXPECT_EQ(cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 12, 1))->Count(), 2);
    // The local display hides the fixture's member of the same name, so this-> is needed to reach
    // the latter. It must have shown nothing, since the progress belongs to the display passed in.
    EXPECT_TRUE(display.calls.size() > 0 && this->display.shown.isEmpty());
}

TEST_F(Cache, StartUpWithoutADisplayReadsTheSameItems)
{
    Open(StartUpRows());
    InstallLoadersReadingNothing();
    cQK97Cache& cache = GetQK97Cache();
    cache.loadAll(nullptr, nullptr);
    // Changes to the catalogue no longer reach what is held.
    Execute(QStringLiteral("DELETE FROM Ausfuehrungszuteilung; DELETE FROM Ausfuehrungsmodellgruppenintern;"));
    // Both tables are empty by now, so a size of 2 can come from the held lists alone.
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 2);
    EXPECT_EQ(cache.getAusfModGrpLstIntern(nullptr, nullptr)->size(), 2);
    // Group 10 is the BefestigungsTyp of the start-up rows, and its description comes from the
    // text row of language 1.
    EXPECT_EQ(cache.getBefMatListe(nullptr)->getGroup(10)->getBeschreibung(), QStringLiteral("Wandmontage"));
    // A table not read at start-up is read at its first request.
    EXPECT_EQ(cache.getFarbListe(nullptr, 1)->Count(), 0);
}

TEST_F(Cache, AnItemWhoseLoaderWasNeverInstalledFailsNamingTheLoader)
{
    Open(StartUpRows());
    // No loaders are installed in this test, and that is its precondition. The start-up load is
    // expected to name the product groups because they come first in its order, and
    // GetDefaultColor fails on the same item because it needs the product groups too.
    cQK97Cache& cache = GetQK97Cache();
    // Each getter of an item of the subsystems above, and the start-up load that asks for them.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"produkteGruppenListe", [&] { cache.loadAll(nullptr, nullptr); }},
        {"produkteGruppenListe", [&] { cache.getProdukteGruppenListe(nullptr, nullptr); }},
        {"produkteGruppenListe", [&] { GetDefaultColor(1, 12, 4); }},
        {"connectionCodeListe", [&] { cache.getConnectionCodeListe(nullptr, nullptr); }},
        {"connectionGroupList", [&] { cache.getConnectionGroupList(nullptr, nullptr); }},
        {"zubehoerListe", [&] { cache.getZubehoerListe(nullptr); }},
        {"connectionCodeImages", [&] { cache.getConnectionCodeImages(nullptr, nullptr); }},
        {"ventilationGroupList", [&] { cache.getVentilationGroupList(nullptr, nullptr); }},
        {"drainingGroupListe", [&] { cache.getDrainingGroupListe(nullptr, nullptr); }},
        {"anschlDimGroupList", [&] { cache.getAnschlDimGroupList(nullptr, nullptr); }},
        {"couplingGroupLst", [&] { cache.getCouplingGroupLst(nullptr, nullptr); }},
        {"fanStepLst", [&] { cache.getFanStepLst(nullptr, nullptr); }},
        {"modelConditionLst", [&] { cache.getModelConditionLst(nullptr, nullptr); }},
        {"modellListe", [&] { cache.getModellListe(nullptr, cProdukteGruppeKey(1, 12), nullptr); }},
        {"modell", [&] { cache.getModell(cModellKey(1, 12, 4)); }},
    };
    // A missing error is recorded without ending the loop, so one run reports each getter that
    // goes wrong, with the trace giving the loader's name.
    for (const auto& [loader, get] : cases) {
        SCOPED_TRACE(loader);
        try {
            get();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            // The name is searched together with its quotation marks. Without them the case
            // "modell" would also be satisfied by a message about "modellListe".
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + loader + "\""), std::string::npos) << error.what();
        }
    }
}

TEST_F(Cache, AChangeOfTheDialogLanguageClearsAndReloadsInTheNewLanguage)
{
    Open(StartUpRows());
    InstallLoadersReadingNothing();
    cQK97Cache& cache = GetQK97Cache();
    // The German data has to be held before the change; otherwise the French texts below could
    // come from a plain first load and would prove no reload.
    cache.loadAll(nullptr, nullptr);
    // Texts are indexed by language number minus one: index 0 is German (1) and index 1 is French
    // (2).
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->get(0).getText(0), QStringLiteral("Standardfarbe"));
    // Kept so that the listener can tell whether the cache has moved on to new contents by the
    // time it is called.
    const quint64 generation = cache.generation();

    QList<int> told;
    // The listener stays registered to the end of the test and is therefore called for both
    // successful changes, which is why it expects a wording for either language. The list it fills
    // is declared before it and so outlives it.
    const cLanguageListener window([&](int language) {
        told << language;
        // The windows translate themselves from what is loaded by now.
        EXPECT_EQ(GetTextById(1017), language == 2 ? QStringLiteral("Chargement des groupes de produits ...")
                                                   : QStringLiteral("Produktgruppen werden geladen ..."));
        EXPECT_NE(cache.generation(), generation);
    });
    RecordingProgress display;
    ChangeDialogLanguage(2, nullptr, &display);
    EXPECT_EQ(told, QList<int>({2}));
    EXPECT_EQ(cDialogSprache().GetValue(), 2);
    // The very first progress text of the reload is already French, so the language must have been
    // switched before the loading begins.
    EXPECT_EQ(display.calls.first(), QStringLiteral("start Chargement des groupes de produits ..."));
    const cConstructionDispatch& row = cache.getConstructionDispatchList(nullptr, nullptr)->get(0);
    // Just the text of the current dialog language is filled in. After the change to French the
    // German place is empty, although the catalogue still has the German row.
    EXPECT_EQ(row.getText(0), QString());
    EXPECT_EQ(row.getText(1), QStringLiteral("Couleur standard"));
    EXPECT_EQ(cache.getBefMatListe(nullptr)->getGroup(10)->getBeschreibung(), QStringLiteral("Montage mural"));
    EXPECT_EQ(cache.getBefestigungsStruktur(nullptr, nullptr)->get(0).getText(), QStringLiteral("Mur"));
    // Length groups have no texts, but they were cleared with the rest. Group 2 must come back
    // with its single length of 700.
    EXPECT_EQ(cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 12, 2))->Count(), 1);

    // A language outside 1..5 changes nothing and tells no one.
    EXPECT_THROW(ChangeDialogLanguage(7), eLanguageError);
    // Still one entry: the refused change did not reach the listener, and the setting below is
    // still French.
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(cDialogSprache().GetValue(), 2);
    {
        // A listener gone is not told; the first loads read the stored setting again.
        QList<int> later;
        {
            // The registration lasts as long as the object, so it ends with this inner block. The
            // list is declared outside it so that it can still be looked at after the next change.
            const cLanguageListener gone([&](int language) { later << language; });
        }
        ChangeDialogLanguage(1);
        EXPECT_TRUE(later.isEmpty());
        EXPECT_EQ(told, QList<int>({2, 1}));
        // The list is requested afresh, since the row reference taken earlier belongs to contents
        // that the change has cleared.
        EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->get(0).getText(0), QStringLiteral("Standardfarbe"));
    }
}

TEST_F(Cache, AfterClearTheDatabaseIsTakenAgain)
{
    Open(StartUpRows());
    cQK97Cache& cache = GetQK97Cache();
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 2);
    // The held list would outlive a mere change of database, so the cache has to be cleared for
    // the second catalogue to be read at all.
    cache.clear();
    Open(QStringLiteral("INSERT INTO Ausfuehrungszuteilung ") + kDispatchColumns
         + QStringLiteral(" VALUES (1, 14, 1, 5, 1,1,1,0,0,0, 1, 0,0,0,0,0,0,0, 0,0,0, 1, 0, 0);"
                          "INSERT INTO Ausfuehrungszuteilungtext VALUES (1, 14, 1, 5, 1, 'STD', 'Standard', '');"));
    // The two catalogues differ in both row count and product group, 2 rows of group 12 against 1
    // row of group 14, so leftovers of the first cannot pass for the second. The size is asserted
    // because element 0 is read next.
    ASSERT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 1);
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->get(0).getKey().getProdukteGruppeNr(), 14);
}

TEST_F(Cache, WithoutADatabaseAGetterRaisesTheDatabaseError)
{
    // States the precondition: a database left registered would let the loads find tables and make
    // the expected errors meaningless.
    ASSERT_EQ(cHKDatabase::GetInstance(), nullptr);
    EXPECT_THROW(GetQK97Cache().getConstructionDispatchList(nullptr, nullptr), eDataBaseError);
    EXPECT_THROW(GetQK97Cache().getBefMatListe(nullptr), eDataBaseError);
}

TEST_F(Cache, AReplacedDatabaseIsTheOneTheNextLoadReads)
{
    Open(StartUpRows());
    cQK97Cache& cache = GetQK97Cache();
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 2);
    // The new database is registered, then the old one goes; the cache keeps what it read and
    // reads what it lacks from the new one.
    const QString other = MakePlainCatalogue(Schema() + QStringLiteral("INSERT INTO HERSTELLER VALUES (7, NULL, 0, 2);"),
                                             QStringLiteral("other.db"));
    auto replacement = std::make_unique<cDatabaseSQLite>(other, 1, true, cDatabaseSQLite::PlainFile{});
    // The new registration is made while the old one still exists, so there is no moment without a
    // registered database. The old registration is then dropped before the database it belongs to.
    auto scope = std::make_unique<cHKDatabaseRegistration>(*replacement);
    registration.reset();
    database.reset();
    // The database these two rows were read from no longer exists, so the answer must rest on data
    // the cache owns.
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 2);
    // Manufacturers were not requested before the switch, and number 7 exists in the new catalogue
    // alone, so finding it shows which database the load used.
    ASSERT_NE(cache.getHersteller(7), nullptr);
    EXPECT_EQ(cache.getHersteller(7)->getRundenAuf(), 2);
    // Ends the registration while the replacement database is still alive.
    scope.reset();
}

// ---- a load that fails is not kept ----------------------------------------------------------------

TEST_F(Cache, AFailedLoadIsReadAgainInsteadOfServedHalfRead)
{
    // The second row of each table holds a text where a number belongs.
    Open(StartUpRows() + QStringLiteral("INSERT INTO Ausfuehrungszuteilung ") + kDispatchColumns
         + QStringLiteral(R"SQL( VALUES (1, 12, 1, 7, 1,1,1,0,0,0, 'x', 0,0,0,0,0,0,0, 0,0,0, 1, 0, 0);
INSERT INTO Ausfuehrungszuteilungtext VALUES (1, 12, 1, 7, 1, 'X', 'Sieben', '');
INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 12, 2, 'x');
INSERT INTO Befestigungsmaterial (HerstellerNr, BefestigungNr, BefestigungsTyp, AuszugDispositiv, KeinArtikel, Preis)
  VALUES (1, 1, 10, 0, 0, 2.0), (1, 2, 10, 0, 0, 'x');
INSERT INTO BefestigungsmaterialText VALUES (1, 1, 1, 'a', 'a', 'A'), (1, 2, 1, 'b', 'b', 'B');
INSERT INTO Ausfuehrungsgruppe VALUES (1, 1, 1, 0, 0, 'FFFFFF'), (1, 1, 2, 0, 'x', '');
INSERT INTO Ausfuehrungsgruppetext VALUES (1, 1, 1, 1, '9010', 'Weiss'), (1, 1, 2, 1, '9016', 'Verkehrsweiss');
INSERT INTO HERSTELLER VALUES (1, '2025-04-01', 0, 1), (2, NULL, 'x', 1);
)SQL"));
    // SQLite stores a text in a number column when it cannot be converted, so the 'x' values enter
    // the tables without complaint and fail when the rows are read.
    cQK97Cache& cache = GetQK97Cache();
    RecordingProgress display;
    EXPECT_ANY_THROW(cache.getConstructionDispatchList(nullptr, &display));
    // The display is closed even when the load ends with an exception, so no progress window is
    // left standing.
    EXPECT_EQ(display.calls.last(), QStringLiteral("end"));
    EXPECT_ANY_THROW(cache.getAusfModGrpLstIntern(nullptr, nullptr));
    EXPECT_ANY_THROW(cache.getBefMatListe(nullptr));
    EXPECT_ANY_THROW(cache.getFarbListe(nullptr, 1));
    // Number 1 is a good row, yet its request fails: the table is read as a whole, and the bad row
    // of number 2 spoils the load for both.
    EXPECT_ANY_THROW(cache.getHersteller(1));

    // Each bad value is mended in place, without clearing the cache. If a failed load had been
    // kept, the requests below would still see the shortened lists.
    Execute(QStringLiteral("UPDATE Ausfuehrungszuteilung SET AusfGruppenNr = 3 WHERE ZuschlagNr = 7;"
                           "UPDATE Ausfuehrungsmodellgruppenliste SET ModellNr = 5 WHERE ModellNr = 'x';"
                           "UPDATE Befestigungsmaterial SET Preis = 3.0 WHERE BefestigungNr = 2;"
                           "UPDATE Ausfuehrungsgruppe SET MehrpreisMode = 0 WHERE Laufnummer = 2;"
                           "UPDATE HERSTELLER SET Zustand = 3 WHERE Nr = 2;"));
    // Two start-up rows and the mended one with ZuschlagNr 7.
    EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 3);
    const cAusfModGrpLstIntern& groups = *cache.getAusfModGrpLstIntern(nullptr, nullptr);
    // Model 5 is the value of the mended row, so membership shows that the list table was read
    // again to its end.
    EXPECT_TRUE(groups.get(groups.indexOf(1, 12, 2)).isModelInGroup(cModellKey(1, 12, 5)));
    EXPECT_NE(cache.getBefMatListe(nullptr)->getArtikel(2), nullptr);
    EXPECT_EQ(cache.getFarbListe(nullptr, 1)->Count(), 2);
    ASSERT_NE(cache.getHersteller(2), nullptr);
    // The stored state is shifted by one on reading: 3 in the table becomes 4.
    EXPECT_EQ(cache.getHersteller(2)->getZustand(), 4);
}

TEST_F(Cache, AQueryThatFailsIsNotKeptAndIsReadAgainOnceTheTableIsThere)
{
    // An older catalogue without the structure texts, a newer one without the mounting types: the
    // load raises instead of keeping an empty list for the session.
    Open(StartUpRows() + QStringLiteral("DROP TABLE BefestigungsstrukturText; DROP TABLE BefestigungstypText;"));
    // With the outside loaders in place the start-up load gets as far as the mounting structure,
    // so its error below comes from the dropped table and not from a missing loader.
    InstallLoadersReadingNothing();
    cQK97Cache& cache = GetQK97Cache();
    EXPECT_THROW(cache.getBefestigungsStruktur(nullptr, nullptr), eDataBaseError);
    EXPECT_THROW(cache.getBefMatListe(nullptr), eDataBaseError);
    EXPECT_THROW(cache.loadAll(nullptr, nullptr), eDataBaseError);

    // The tables are put back with their rows in the same database. The cache is not cleared, so
    // the requests that follow succeed only if the failures left nothing behind.
    Execute(QStringLiteral("CREATE TABLE BefestigungsstrukturText (HerstellerNr INTEGER, StrukturNr INTEGER, Sprache INTEGER,"
                           " StrukturHauptText VARCHAR(80), StrukturUnterText VARCHAR(80));"
                           "INSERT INTO BefestigungsstrukturText VALUES (1, 1, 1, 'Wand', 'Konsolen');"
                           "CREATE TABLE BefestigungstypText (HerstellerNr INTEGER, BefestigungsTyp INTEGER, Sprache INTEGER,"
                           " Beschreibung VARCHAR(80));"
                           "INSERT INTO BefestigungstypText VALUES (1, 10, 1, 'Wandmontage');"));
    ASSERT_EQ(cache.getBefestigungsStruktur(nullptr, nullptr)->size(), 1);
    EXPECT_EQ(cache.getBefestigungsStruktur(nullptr, nullptr)->get(0).getText(), QStringLiteral("Wand"));
    EXPECT_EQ(cache.getBefMatListe(nullptr)->getGroup(10)->getBeschreibung(), QStringLiteral("Wandmontage"));
}

// ---- manufacturers ---------------------------------------------------------------------------------

TEST_F(Cache, ManufacturersAreReadWholeAtTheFirstRequest)
{
    Open(QStringLiteral("INSERT INTO HERSTELLER VALUES (1, '2025-04-01', 0, 2), (2, NULL, 3, 0), (3, NULL, 4, 7),"
                        " (4, NULL, -1, 3), (5, NULL, 1, 1);"));
    cQK97Cache& cache = GetQK97Cache();
    struct Case {
        int nr, zustand, rundenAuf;
    };
    // A stored state of 0, 1 or 3 is handed out one higher, while -1 and 4 fall outside the range
    // and give 0. Rounding values 0 to 3 pass unchanged, and the 7 of manufacturer 3 becomes 0.
    const Case cases[] = {{1, 1, 2}, {2, 4, 0}, {3, 0, 0}, {4, 0, 3}, {5, 2, 1}};
    for (const Case& c : cases) {
        const cHersteller* hersteller = cache.getHersteller(c.nr);
        ASSERT_NE(hersteller, nullptr) << c.nr;
        EXPECT_EQ(hersteller->getNr(), c.nr);
        EXPECT_EQ(hersteller->getZustand(), c.zustand) << c.nr;
        EXPECT_EQ(hersteller->getRundenAuf(), c.rundenAuf) << c.nr;
    }
    // 1 April 2025 is day 45748 after 30 December 1899; a row without a date has 1 January 2000.
    EXPECT_DOUBLE_EQ(cache.getHersteller(1)->getGueltigAb(), 45748.0);
    EXPECT_DOUBLE_EQ(cache.getHersteller(2)->getGueltigAb(), 36526.0);

    // Held: later requests read nothing, and an absent number is answered without reading.
    Execute(QStringLiteral("UPDATE HERSTELLER SET RundenAuf = 1 WHERE Nr = 1; INSERT INTO HERSTELLER VALUES (9, NULL, 0, 1);"));
    // The table says 1 by now; the 2 is the value held since the first request.
    EXPECT_EQ(cache.getHersteller(1)->getRundenAuf(), 2);
    EXPECT_EQ(cache.getHersteller(9), nullptr);
    // Clearing is what makes both the changed rounding and the new manufacturer 9 visible.
    cache.clear();
    EXPECT_EQ(cache.getHersteller(1)->getRundenAuf(), 1);
    EXPECT_NE(cache.getHersteller(9), nullptr);
}

TEST_F(Cache, AnEmptyManufacturerTableIsReadAtEveryRequest)
{
    Open(QString());
    cQK97Cache& cache = GetQK97Cache();
    // Having no manufacturers at all counts as not yet loaded. That differs from an absent number
    // in a filled table, which is answered from what is held, so the row inserted next is found
    // without a clear.
    EXPECT_EQ(cache.getHersteller(1), nullptr);
    Execute(QStringLiteral("INSERT INTO HERSTELLER VALUES (1, NULL, 0, 2);"));
    ASSERT_NE(cache.getHersteller(1), nullptr);
    EXPECT_EQ(cache.getHersteller(1)->getRundenAuf(), 2);
}

// ---- lengths -----------------------------------------------------------------------------------------

TEST_F(Cache, LengthGroupsOfTheStartUpLoad)
{
    struct Case {
        const char* name;
        const char* rows;
        std::vector<std::pair<cLaengenGruppeKey, QStringList>> groups;
    };
    // The second case returns to group 3 after a row of group 4, and its 800 must join the 600
    // already there. In the third, the maker is no part of the entry: maker 2's row comes first,
    // so both keys give 500 and maker 1's 600 is dropped.
    const Case cases[] = {
        {"two groups",
         "(1, 10, 3, 600, 0), (1, 10, 3, 800, 1), (1, 10, 4, 600, 0)",
         {{{1, 10, 3}, {"600/600", "800/800s"}}, {{1, 10, 4}, {"600/600"}}}},
        {"a run split by another key",
         "(1, 10, 3, 600, 0), (1, 10, 4, 500, 0), (1, 10, 3, 800, 1)",
         {{{1, 10, 3}, {"600/600", "800/800s"}}, {{1, 10, 4}, {"500/500"}}}},
        {"makers share an entry, the first wins",
         "(2, 10, 3, 500, 0), (1, 10, 3, 600, 0)",
         {{{1, 10, 3}, {"500/500"}}, {{2, 10, 3}, {"500/500"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a catalogue of its own, holding just the rows it names.
        Open(QStringLiteral("INSERT INTO LaengengruppeDef VALUES ") + QString::fromLatin1(c.rows) + u';');
        cQK97Cache& cache = GetQK97Cache();
        cache.loadLaengenGruppen(nullptr);
        // Held: requests read nothing more.
        Execute(QStringLiteral("DELETE FROM LaengengruppeDef;"));
        // The table is empty at this point, so a group missed by the load would show up here as an
        // empty list.
        for (const auto& [key, lengths] : c.groups) {
            const cLaengenGruppe* group = cache.getLaengenGruppe(nullptr, key);
            EXPECT_EQ(Lengths(*group), lengths) << key.getLaengenGruppeNr();
        }
        // Key (1, 10, 3) occurs in each case, so without clearing, the next round would be
        // answered with the groups of this one.
        cache.clear();
    }
}

TEST_F(Cache, LoadingLengthGroupsAgainKeepsTheHeldGroups)
{
    Open(QStringLiteral("INSERT INTO LaengengruppeDef VALUES (1, 10, 3, 600, 0), (1, 10, 3, 800, 0);"));
    cQK97Cache& cache = GetQK97Cache();
    // This first request reads a single group. The pointer is kept to check that the full loads
    // after it neither replace the object nor append its two lengths again.
    const cLaengenGruppe* requested = cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 10, 3));
    cache.loadLaengenGruppen(nullptr);
    cache.loadLaengenGruppen(nullptr);
    EXPECT_EQ(cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 10, 3)), requested);
    EXPECT_EQ(Lengths(*requested), QStringList({"600/600", "800/800"}));
}

TEST_F(Cache, AnEmptyLengthGroupTableStillReportsItsProgress)
{
    Open(QString());
    RecordingProgress display;
    GetQK97Cache().loadLaengenGruppen(&display);
    // The maximum is reported even when it is 0, and start and end remain paired although there is
    // no position between them.
    EXPECT_EQ(display.calls, QStringList({Start(1019), "max 0", "end"}));
}

TEST_F(Cache, ALengthGroupWithoutRowsIsKeptEmpty)
{
    Open(QString());
    cQK97Cache& cache = GetQK97Cache();
    const cLaengenGruppe* group = cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 10, 3));
    EXPECT_EQ(group->Count(), 0);
    // Unlike the empty manufacturer table, an empty length group counts as loaded, so this row
    // stays unseen until the cache is cleared.
    Execute(QStringLiteral("INSERT INTO LaengengruppeDef VALUES (1, 10, 3, 600, 0);"));
    EXPECT_EQ(cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 10, 3)), group);
    EXPECT_EQ(group->Count(), 0);
    // The group knows its key even without any row to take it from.
    EXPECT_EQ(group->getKey().getLaengenGruppeNr(), 3);
}

TEST_F(Cache, AFailedLengthGroupLoadKeepsNoGroupThatMayLackLengths)
{
    // The bad row comes last and belongs to group 3, whose 600 has been read by then. Keeping the
    // groups read so far would leave group 3 with one length instead of two.
    Open(QStringLiteral("INSERT INTO LaengengruppeDef VALUES (1, 10, 3, 600, 0), (1, 10, 4, 500, 0), (1, 10, 3, 'x', 0);"));
    cQK97Cache& cache = GetQK97Cache();
    EXPECT_ANY_THROW(cache.loadLaengenGruppen(nullptr));
    Execute(QStringLiteral("UPDATE LaengengruppeDef SET Laenge = 800 WHERE Laenge = 'x';"));
    // The request reads the group anew from the mended table. "600/600" alone would mean that the
    // half-read group had been kept.
    EXPECT_EQ(Lengths(*cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 10, 3))), QStringList({"600/600", "800/800"}));
}

TEST_F(Cache, LengthListsOfAProductGroup)
{
    Open(QStringLiteral("INSERT INTO Laenge VALUES (1, 100, 2, 600, 0), (1, 100, 1, 400, 0), (1, 100, 20, 1100, 1),"
                        " (1, 105, 1, 999, 0), (2, 100, 1, 888, 0);"));
    cQK97Cache& cache = GetQK97Cache();
    const cLaengenListe* list = cache.getLaengenListe(nullptr, cProdukteGruppeKey(1, 100));
    // Here the maker does count, unlike in the length groups: the 888 of maker 2 is left out, as
    // is the 999 of product group 105.
    ASSERT_EQ(list->Count(), 3);
    QStringList lengths = Lengths(*list);
    // The test does not depend on the order of the list. The sort compares text, and "/" comes
    // before "0", so "2/600" stands before "20/1100s".
    lengths.sort();
    EXPECT_EQ(lengths, QStringList({"1/400", "2/600", "20/1100s"}));
    EXPECT_EQ(cache.getLaengenListe(nullptr, cProdukteGruppeKey(1, 100)), list);
    // An unknown product group gives an empty list and not a null pointer.
    EXPECT_EQ(cache.getLaengenListe(nullptr, cProdukteGruppeKey(1, 999))->Count(), 0);

    // A model adapts its own copy.
    std::unique_ptr<cLaengenListe> copy = list->Clone();
    // The change must stay in the copy, because the held list is shared by everyone who requests
    // this product group.
    copy->Add(cLaenge(3, 800, false));
    EXPECT_EQ(copy->Count(), 4);
    EXPECT_EQ(list->Count(), 3);
    std::unique_ptr<cLaengenListe> groupCopy = cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 100, 1))->Clone();
    // Clone is called on a group but returns the base type. The cast to a reference throws if the
    // copy has lost its derived type, and the key shows that the group's own data was copied too.
    EXPECT_EQ(dynamic_cast<cLaengenGruppe&>(*groupCopy).getKey().getProdukteGruppeNr(), 100);
}

// ---- colours ---------------------------------------------------------------------------------------

TEST_F(Cache, ScreenColoursOfTheColourRows)
{
    // Supplies a screen colour for code G, whose row has an empty colour value. It is written
    // before the colour list is first requested.
    WriteUserIni("[colors]\nG=00FF00\n");
    Open(QStringLiteral(R"SQL(
INSERT INTO Ausfuehrungsgruppe VALUES (1, 2, 1, 0, 0, 'FF0000'), (1, 2, 2, 0, 0, 'ff00zz'), (1, 2, 3, 0, 0, '1234567'),
  (1, 2, 4, 0, 0, ''), (1, 2, 5, 0, 0, NULL), (1, 2, 6, 0, 0, 'zz');
INSERT INTO Ausfuehrungsgruppetext VALUES (1, 2, 1, 1, 'R', 'Rot'), (1, 2, 2, 1, 'Y', 'Gelb'), (1, 2, 3, 1, 'B', 'Blau'),
  (1, 2, 4, 1, 'G', 'Gruen'), (1, 2, 5, 1, 'N', 'Ohne'), (1, 2, 6, 1, 'Z', 'Zett');
)SQL"));
    const cHKFarbListe& colours = *GetQK97Cache().getFarbListe(nullptr, 2);
    ASSERT_EQ(colours.Count(), 6);
    // Hex digits are read up to the first other character and no further than six: "ff00zz" gives
    // 0xFF00 = 65280, "1234567" gives 0x123456 = 1193046, and "zz" gives 0. The empty value of G
    // takes 00FF00 from the user's settings, also 65280, while N has no entry there and gets
    // NoColor.
    const int expected[] = {16711680, 65280, 1193046, 65280, cHKFarbe::NoColor, 0};
    for (int i = 0; i < colours.Count(); ++i)
        EXPECT_EQ(colours.GetAt(i).GetRGB(), expected[i]) << colours.GetAt(i).GetCode().toStdString();
}

TEST_F(Cache, ColourListsOfTheExecutionGroups)
{
    Open(QStringLiteral(R"SQL(
INSERT INTO Ausfuehrungsgruppe VALUES (1, 1, 1, 0, 0, 'F6F6F6'), (1, 1, 2, 22, 2, ''), (1, 1, 3, 35, 1, ''),
  (2, 1, 1, 0, 0, ''), (1, 3, 1, 0, 0, '');
INSERT INTO Ausfuehrungsgruppetext VALUES
  (1, 1, 1, 1, ' 9016 ', ' Verkehrsweiss '), (1, 1, 1, 2, '9016', 'Blanc signalisation'),
  (1, 1, 2, 1, '3000', 'Rot'), (1, 1, 3, 1, '3001', 'Rot'), (2, 1, 1, 1, '9016', 'Weiss Zwei'),
  (1, 3, 1, 2, 'Cr', 'Chrome');
)SQL"));
    cQK97Cache& cache = GetQK97Cache();
    const cHKFarbListe* colours = cache.getFarbListe(nullptr, 1);
    // The maker takes no part: maker 2's colour of group 1 is in the list.
    ASSERT_EQ(colours->Count(), 4);
    EXPECT_EQ(colours->GetAusfGruppenNr(), 1);
    // Code and name are stored with spaces around them and come out trimmed, which the search by
    // code further down relies on.
    EXPECT_EQ(colours->GetAt(0).GetCode(), QStringLiteral("9016"));
    EXPECT_EQ(colours->GetAt(0).GetName(), QStringLiteral("Verkehrsweiss"));
    // A surcharge of 22 with mode 2 becomes a factor: 1 + 22/100 = 1.22. The next colour has mode
    // 1, which is handed out as its type.
    EXPECT_DOUBLE_EQ(colours->GetAt(1).GetAddPrice().GetValue(), 1.22);
    EXPECT_EQ(colours->GetAt(2).GetAddPrice().GetType(), 1);
    EXPECT_EQ(colours->GetFirst(), &colours->GetAt(0));
    // The first colour of a code; else the last of a name.
    EXPECT_EQ(colours->Find(QStringLiteral("9016")), &colours->GetAt(0));
    // Both 3000 and 3001 are named "Rot", at positions 1 and 2, and the later one wins. By code it
    // is the other way round: "9016" stands at positions 0 and 3, and position 0 is returned.
    EXPECT_EQ(colours->Find(QStringLiteral("Rot")), &colours->GetAt(2));
    EXPECT_EQ(colours->Find(QStringLiteral("Blau")), nullptr);
    // A group without rows in the language, and one without any rows, give kept empty lists.
    EXPECT_EQ(cache.getFarbListe(nullptr, 3)->Count(), 0);
    const cHKFarbListe* none = cache.getFarbListe(nullptr, 77);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(none->GetFirst(), nullptr);
    // The same pointer again shows that the empty list is held and not built anew for each
    // request.
    EXPECT_EQ(cache.getFarbListe(nullptr, 77), none);
    EXPECT_EQ(cache.getFarbListe(nullptr, 1), colours);

    // Held lists carry the names of the language they were read in, so they have to go before the
    // French names can appear.
    cache.clear();
    SetLanguage(2);
    EXPECT_EQ(cache.getFarbListe(nullptr, 1)->GetAt(0).GetName(), QStringLiteral("Blanc signalisation"));
    // Group 3 has a text in French alone: empty under German, it now has its one colour.
    EXPECT_EQ(cache.getFarbListe(nullptr, 3)->GetAt(0).GetCode(), QStringLiteral("Cr"));
}

TEST(DefaultColor, ChoiceAmongTheColoursOfTheExecutionGroup)
{
    // Builds a list straight from code and name pairs, so the choice is tested without a catalogue
    // or the cache.
    const auto list = [](std::initializer_list<std::pair<const char*, const char*>> colours) {
        auto l = std::make_unique<cHKFarbListe>(1);
        for (const auto& [code, name] : colours)
            l->Add(cHKFarbe(QString::fromLatin1(code), QString::fromLatin1(name), cDiscount(), 0, 0));
        return l;
    };
    struct Case {
        std::unique_ptr<cHKFarbListe> colours;
        const char* wanted;
        const char* chosen; // code and name, or null for none
    };
    // The cases follow the order of the choice: a matching code, then the last colour with a
    // matching name, then the sole colour of the list although it does not match. With two colours
    // and no match, or with no colours, none is chosen.
    Case cases[] = {
        {list({{"9010", "Reinweiss"}, {"9016", "Verkehrsweiss"}}), "9016", "9016 Verkehrsweiss"},
        {list({{"9010", "Weiss"}, {"9016", "Weiss"}}), "Weiss", "9016 Weiss"},
        {list({{"3000", "Rot"}}), "9016", "3000 Rot"},
        {list({{"3000", "Rot"}, {"5010", "Blau"}}), "9016", nullptr},
        {list({}), "9016", nullptr},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<cHKFarbe> colour = ChooseDefaultColor(*c.colours, QString::fromLatin1(c.wanted));
        if (!c.chosen) {
            EXPECT_EQ(colour, nullptr) << c.wanted;
            // Nothing was chosen, so there is no colour whose code and name could be compared.
            continue;
        }
        ASSERT_NE(colour, nullptr) << c.wanted;
        EXPECT_EQ(colour->GetCode() + u' ' + colour->GetName(), QString::fromLatin1(c.chosen));
    }
}
