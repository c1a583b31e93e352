// The shipped sample catalogue: encrypted with the shipped password, holding every table and
// column the loaders read, with texts in every language and rows that refer to each other.

#include "platform/db/Database.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::db;

namespace {

// KIVO_DIST_DIR has to come from the build as a plain string literal, because QStringLiteral works
// on a literal at compile time. Both the INI file and a relative database path are looked up below
// this directory, so the tests do not depend on the working directory.
const QString kDist = QStringLiteral(KIVO_DIST_DIR);

// The two settings needed to reach the catalogue. The file is already resolved against the
// distribution directory, while the password is the bare INI value without the cipher prefix the
// connection expects.
struct Shipped {
    QString file;
    QString password;
};

// Reads the same INI keys for the suite's shared connection and for the encryption test, so both
// look at one and the same database. The INI file is read again on each call and nothing is
// cached.
Shipped ShippedSettings()
{
    platform::IniFile ini(kDist + QStringLiteral("/KIVO.INI"));
    // The path is converted before the test for a relative path, so QFileInfo judges the form that
    // is later opened. A missing key falls back to an empty string here, and the encryption test's
    // isFile() check is where an unusable path shows up.
    QString file = platform::ToNativePath(ini.ReadString(QStringLiteral("global"), QStringLiteral("databasefile"), QString()));
    // A relative entry is taken from the distribution directory: "data/x.db" becomes kDist +
    // "/data/x.db". An absolute entry stays as it is, since prefixing it would give a path that
    // does not exist.
    if (QFileInfo(file).isRelative())
        file = kDist + u'/' + file;
    // The password goes back unchanged so that its length can be checked as shipped.
    // SetUpTestSuite adds the cipher prefix itself.
    return {file, ini.ReadString(QStringLiteral("global"), QStringLiteral("databasepassword"), QString())};
}

} // namespace

// Shares one open connection among all its tests, so the encrypted file is opened once per suite
// and not once per test. The tests only send SELECTs or open tables for reading, so they leave
// nothing behind for each other and can run in any order or alone.
class Catalogue : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite. The driver name and all
    // parameters are set before Open(), which is the step that uses them.
    static void SetUpTestSuite()
    {
        const Shipped s = ShippedSettings();
        s_connection = std::make_unique<Connection>();
        s_connection->SetDriverName(QStringLiteral("SQLite"));
        s_connection->Params().Add(QStringLiteral("Database"), s.file);
        s_connection->Params().Add(QStringLiteral("Encrypt"), QStringLiteral("enAes_256"));
        // The cipher name travels in front of the password, separated by a colon, and matches the
        // mode given in Encrypt. With the shipped length of 19 characters the whole value has 8 +
        // 19 = 27. Changing the cipher means changing both parameters and encrypting the sample
        // anew.
        s_connection->Params().Add(QStringLiteral("Password"), QStringLiteral("aes-256:") + s.password);
        // A database error is held back here and reported by SetUp(), so each test fails with the
        // real reason in its message. Only EDatabaseError is caught; other exceptions pass
        // through.
        try {
            s_connection->Open();
        } catch (const EDatabaseError& e) {
            // Kept as text because the exception object is gone once the handler ends, while
            // SetUp() needs the message later.
            s_error = e.Message();
        }
    }
    // Closes the suite's connection while the program is still running normally, instead of
    // leaving it to the destruction of statics at exit. Tables and queries in the tests are
    // locals, so none of them outlives the connection they point to.
    static void TearDownTestSuite() { s_connection.reset(); }

    // A failed ASSERT in SetUp() makes GoogleTest skip the test body. The tests can therefore use
    // s_connection without checking it again, and a failed open is reported as such and not as a
    // series of missing tables.
    void SetUp() override { ASSERT_TRUE(s_connection->Connected()) << s_error.toStdString(); }

    // Runs a statement and returns the first column of its first row as a number. The statement
    // must yield at least one row, which an ungrouped SELECT count(*) does even when nothing
    // matches: it then returns a row holding 0. A database error is not caught here, so misspelt
    // SQL fails the calling test instead of passing as a count of zero.
    static int Count(const QString& sql)
    {
        // The query only borrows the connection and is destroyed on return, so the many calls from
        // the check lists do not pile up open result sets.
        Query q(s_connection.get());
        q.SetSQL(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }

    // Static because SetUpTestSuite() is static and GoogleTest creates a new fixture object for
    // each test; an ordinary member would be lost between tests.
    static std::unique_ptr<Connection> s_connection;
    // Stays empty unless opening failed. SetUp() prints it only when the connection is not open.
    static QString s_error;
};

// The static members need these definitions outside the class. Both begin empty and are filled by
// SetUpTestSuite().
std::unique_ptr<Connection> Catalogue::s_connection;
QString Catalogue::s_error;

// Deliberately a plain TEST without the fixture: it needs no working encrypted connection, so it
// can still tell whether the file is there and encrypted when the suite's connection fails to
// open.
TEST(ShippedCatalogue, IsEncryptedWithTheShippedPassword)
{
    const Shipped s = ShippedSettings();
    // Stops here if the file is absent. Otherwise the expected exception further down could come
    // from a missing file and would say nothing about encryption.
    ASSERT_TRUE(QFileInfo(s.file).isFile()) << s.file.toStdString();
    // Checks the length alone, so the password is not repeated in the source and a failure does
    // not print it. A new password of another length needs this number changed too.
    EXPECT_EQ(s.password.size(), 19);
    QFile f(s.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite database starts with a fixed 16-byte header: 15 visible characters and
    // a zero byte. The explicit length keeps that zero byte in the comparison; built from the
    // literal alone, the QByteArray would end before it and have 15 bytes, so it would differ from
    // any 16 bytes read.
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));

    // Set up like the suite's connection but without Encrypt and Password. Driver and file are the
    // same, so the exception expected from Open() comes down to the missing key.
    Connection plain;
    plain.SetDriverName(QStringLiteral("SQLite"));
    plain.Params().Add(QStringLiteral("Database"), s.file);
    EXPECT_THROW(plain.Open(), EDatabaseError);
}

// Every table and column that a loader of the program reads.
TEST_F(Catalogue, HoldsEveryTableAndColumnTheLoadersRead)
{
    // One table with its columns as a single space-separated string, which keeps the long list
    // readable. The string is split when the table is checked.
    struct Expected {
        const char* name;
        const char* columns;
    };
    // Adjacent string literals are joined without a separator, so each continued line must end
    // with a space. Without it, "Krit3" and "KritLamellen" on two lines would become one column
    // name that is not found. SQLite ignores case in table names, which is why "laengengruppedef"
    // here and "LaengengruppeDef" in the SQL further down reach the same table. A column that a
    // loader starts to read has to be added here by hand.
    const Expected tables[] = {
        {"HERSTELLER", "Nr GueltigAb Zustand RundenAuf"},
        {"Produktegruppe", "HerstellerNr ProdukteGruppeNr Krit1 Krit2 Krit3 KritLamellen KritDoppeltePlatten "
                           "InVorbereitung Heizkoerpertyp Aufbaukennzahl MinElementzahl MaxElementzahl Elementabstufung "
                           "GewichtsGrenze GewichtsMehrpreis MehrpreisMode"},
        {"ProduktegruppeText", "HerstellerNr ProdukteGruppeNr Sprache ProduktName Kurztext Langtext Dialogtext TabFabrikat "
                               "TabTyp TabLackierung TabPruefdruck Entscheidung1Krit Entscheidung2Krit Entscheidung3Krit"},
        {"ProduktegruppeStrukturDef", "ID HerstellerCode"},
        {"ProduktegruppeStrukturCon", "ID HerstellerNr ProdukteGruppeNr"},
        {"Modell", "HerstellerNr ProdukteGruppeNr ModellNr Sondermodell EntschKriterium1 EntschKriterium2 "
                   "EntschKriterium3 Lamellen DoppeltePlatten DruckverlustVonMassenstr MixedHK OnlyElektro NotOnlyWaterHK "
                   "MinAbschnitt MaxAbschnitt LaengengruppeNr Max1RohrStufen Zeta Bautiefe Strahlung MaxUnterschMS "
                   "ModellGruppeNr HerstellerGruppeNr VerkaufsGruppeNr AchsenBefestigungen AchsenGrundanzahl "
                   "BefMatGruppeNr MaxLaengeGrundanzAchsen AchsenPlusProAbschnitt Laenge1Achse AnzahlLen1 Laenge2Achse "
                   "AnzahlLen2 Betriebsdruck AnschlGrNrNormal AnschlGrNrKupplung NPKKapitel NPKTarif Steuerart "
                   "HoeheEPatrone NPKNr1 HKKleinereHoehe HKGroessereHoehe HKKleinereTiefe HKGroessereTiefe "
                   "ElementAbstand Laengenabweichung NormleistungSIA NormleistungCool NormleistungCoolS NormleistungEN "
                   "Hoehe ElementFlaeche ElementLeergewicht ElementVolumen Grundpreis ElementPreis QElektro Exponent "
                   "ExponentC CodeOnlyElektro CodeMixedHK MPSonderlaenge MPMSonderlaenge MPZwischenbauHoehe "
                   "MPMZwischenbauHoehe MPZwischenbaulaenge MPMZwischenbaulaenge MPSteuerart MPMSteuerart MPMixed "
                   "MPMMixed MPNurElektro MPMNurElektro"},
        {"ModellText", "HerstellerNr ProdukteGruppeNr ModellNr Sprache HerstellerCode Bezeichnung"},
        {"LuefterStufe", "HerstellerNr ProdukteGruppeNr ModellNr LaengeNr Stufe Schallleistung Leistungsaufnahme "
                         "Waermeabgabe Kaelteabgabe Kaelteabgabe_s Exponent Flags Normwasserstrom"},
        {"Filter", "FilterArt FilterID Laufnummer Feld Operator Wert Flags"},
        {"Laenge", "HerstellerNr ProdukteGruppeNr LaengeNr Laenge Sonderlaenge"},
        {"laengengruppedef", "HerstellerNr ProdukteGruppeNr LaengenGruppeNr Laenge SonderLen"},
        {"Ausfuehrungsmodellgruppenintern", "HerstellerNr ProdukteGruppeNr AusfModellGruppeNr InternBezeichnung"},
        {"Ausfuehrungsmodellgruppenliste", "HerstellerNr ProdukteGruppeNr ModellGruppeNr ModellNr"},
        {"Ausfuehrungszuteilung", "HerstellerNr ProdukteGruppeNr AusfModellGruppeNr ZuschlagNr BeiWasserHK "
                                  "BeiElektroWasserHK BeiElektroHK MussGewaehltWerden ZusatzInfoNoetig SkizzeNoetig "
                                  "AusfGruppenNr AnschlussgruppenNr BefMatGruppenNr Minimalanzahl Maximalanzahl MinLaenge "
                                  "MaxLaenge Ausschlussnummer Leistungsabweichung Grundpreis PauschalMinimalPreis "
                                  "AusfuehrungsTyp Mehrpreis MehrpreisMode"},
        {"Ausfuehrungszuteilungtext", "HerstellerNr ProdukteGruppeNr AusfModellGruppeNr ZuschlagNr Sprache "
                                      "HerstellerCode DialogText Beschreibung"},
        {"Ausfuehrungsgruppe", "HerstellerNr AusfuehrungGruppeNr Laufnummer Mehrpreis MehrpreisMode FarbCodierung"},
        {"Ausfuehrungsgruppetext", "HerstellerNr AusfuehrungGruppeNr Laufnummer Sprache HerstellerCode Bezeichnung"},
        {"Befestigungstyp", "HerstellerNr BefestigungsTyp ParentID"},
        {"BefestigungstypText", "HerstellerNr BefestigungsTyp Sprache Beschreibung"},
        {"Befestigungsmaterial", "HerstellerNr BefestigungNr BefestigungsTyp AuszugDispositiv KeinArtikel GrundMenge "
                                 "MengeProAchse MengeProBefestigungsPunkt Ausschlussnummer MinHeizkoerperHoehe "
                                 "MaxHeizkoerperHoehe MinimalLaenge MaximalLaenge MinimalGewicht MaximalGewicht "
                                 "MaxGrundLaenge Laenge1 Laenge2 AchsenPlusProAbschnitt AnzahlLen1 AnzahlLen2 KommentarID "
                                 "VerpackungID AusfuehrungID VerwendungID PassendZuID Preis PreisProMeter Mehrpreis "
                                 "MehrpreisBerechnung FarbCodierung"},
        {"BefestigungsmaterialText", "HerstellerNr BefestigungNr Sprache BezeichnungKurz BezeichnungLang HerstellerCode"},
        {"befestigungsmaterialgruppedef", "HerstellerNr GruppenNr BefestigungNr"},
        {"Befestigungsstruktur", "HerstellerNr StrukturNr"},
        {"BefestigungsstrukturText", "Sprache HerstellerNr StrukturNr StrukturHauptText StrukturUnterText"},
        {"BefestigungsstrukturCon", "ID Typ GruppeNr ModellGruppeNr"},
        {"Zusatzmaterial", "HerstellerNr ZusatzmatNr Preis NurMitHK ZusatzArtikel"},
        {"ZusatzmaterialText", "HerstellerNr ZusatzmatNr Sprache HerstellerCode DialogText Bezeichnung"},
        {"ZusatzmaterialgruppeCon", "HerstellerNr GruppeNr InternBezeichnung"},
        {"ZusatzmaterialgruppeDef", "HerstellerNr GruppeNr ZusatzMatNr"},
        {"Zusatzmaterialzuteilung", "HerstellerNr ProdukteGruppeNr AusfModellGruppeNr ZusatzMatGruppeNr"},
        {"ProduktegruppeBild", "HerstellerNr ProdukteGruppeNr Sprache BildTyp BildFormat Dateiname KurzTextID"},
        {"ModellBild", "HerstellerNr ProdukteGruppeNr ModellNr Sprache BildTyp BildFormat Dateiname KurzTextID Filter"},
        {"BefestigungsmaterialBild", "HerstellerNr BefestigungNr Sprache BildTyp BildFormat Dateiname KurzTextID"},
        {"Anschlusspositionscodebild", "HerstellerNr Position Positionsart Sprache BildTyp BildFormat Dateiname"},
        {"bildlink", "ID Sprache TextID"},
        {"bildtext", "ID Text"},
        {"Anschlusspositionscode", "HerstellerNr Position Positionsart VLPosition RLPosition PosCombiCode"},
        {"anschlusspositionscodetext", "HerstellerNr Position Positionsart Sprache HerstellerCode HerstellerBezeichnung"},
        {"Anschlussgruppe", "ID HerstellerNr ProdukteGruppeNr AnschlussGruppeNr AnschlussgruppenCode Kupplungsgruppe "
                            "KupplungsPosNr PrioritaetArt AnschlussTechnikNr PositionVL PositionsartVL PositionRL "
                            "PositionsartRL DimensionGruppeNrVL DimensionGruppeNrRL AchsenDistanzArt AchsenDistanzAbw "
                            "MinSonderachsAbstand AbstufungSonderachsAbst EntlueftungPosGruppeNr EntleerungPosGruppeNr "
                            "SonderachsDistanzOk EntlueftungObligatorisch EntleerungObligatorisch VLVentilObligatorisch "
                            "RLVentilObligatorisch MPAnschlussAnordnung MPMAnschlussAnordnung MPAnschlusstechnik "
                            "MPMAnschlusstechnik"},
        {"anschlussgruppetext", "ID Sprache HerstellerCode"},
        {"anschlussdimensionsgruppedef", "HerstellerNr ProdukteGruppeNr DimensionGruppeNr DimensionNr Standarddimension "
                                         "MPArtDimension MPDimension"},
        {"entlueftungspositionsgruppe", "HerstellerNr ProdGruppeNr PosGruppeNr Typ Position Positionsart "
                                        "DimensionsGruppeNr PosCombiCode Mehrpreis MehrpreisMode"},
        {"entleerungspositionsgruppe", "HerstellerNr ProdGruppeNr PosGruppeNr Typ Position Positionsart "
                                       "DimensionsGruppeNr PosCombiCode Mehrpreis MehrpreisMode"},
        {"AnschlussgruppeKupplung", "ID KupplungsPos Positionsart KupplungsDefNr"},
    };
    // All checks in this loop are non-fatal, so one run lists every missing table and column
    // instead of stopping at the first.
    for (const Expected& t : tables) {
        const QString name = QString::fromLatin1(t.name);
        // Opened anew for each entry and destroyed at the end of the pass, so at most one table of
        // the list is open at a time.
        Table table(s_connection.get(), name);
        try {
            table.Open();
        } catch (const EDatabaseError& e) {
            // ADD_FAILURE records the problem without leaving the test. The continue is needed
            // because a table that did not open has no rows or fields to ask for.
            ADD_FAILURE() << t.name << ": " << e.Message().toStdString();
            continue;
        }
        // An empty table fails as well. This matters for the reference checks below, which count
        // offending rows and so find nothing wrong in a table without rows.
        EXPECT_GT(table.RecordCount(), 0) << t.name << " holds no rows";
        // "ID Text" gives the two names ID and Text. Skipping empty parts means a doubled space in
        // the list does not turn into a search for a column with no name. A column that is not
        // found comes back as a null pointer, so the remaining columns are still checked.
        for (const QString& column : QString::fromLatin1(t.columns).split(u' ', Qt::SkipEmptyParts))
            EXPECT_NE(table.FindField(column), nullptr) << t.name << "." << column.toStdString();
    }
}

// The loaders join each main table with its text table in the dialog language; every row of the
// sample must come back in German, French and Italian, so no item vanishes in one language.
TEST_F(Catalogue, EveryRowHasItsTextsInEveryLanguage)
{
    // Pairs a main table, whose row count is the expected result, with a query that must return
    // just as many rows. The SQL ends in "Sprache = " so that the language number can be appended
    // directly.
    struct Join {
        const char* main;
        const char* sql;
    };
    // An inner join drops a main row without a text and repeats one that has two texts in the same
    // language, so the count falls or rises and no longer matches. The join conditions must cover
    // the whole key: leaving out ModellNr, for example, would pair each model with the texts of
    // its neighbours. The last entry has no join and compares the number of text rows per language
    // with the number of structures, so there a text without a structure counts too.
    const Join joins[] = {
        {"Produktegruppe", "SELECT * FROM Produktegruppe INNER JOIN ProduktegruppeText ON Produktegruppe.HerstellerNr="
                           "ProduktegruppeText.HerstellerNr AND Produktegruppe.ProdukteGruppeNr=ProduktegruppeText."
                           "ProdukteGruppeNr WHERE ProduktegruppeText.Sprache = "},
        {"Modell", "SELECT * FROM Modell INNER JOIN ModellText ON Modell.HerstellerNr=ModellText.HerstellerNr AND "
                   "Modell.ProdukteGruppeNr=ModellText.ProdukteGruppeNr AND Modell.ModellNr=ModellText.ModellNr WHERE "
                   "ModellText.Sprache = "},
        {"Ausfuehrungszuteilung",
         "SELECT * FROM Ausfuehrungszuteilung INNER JOIN Ausfuehrungszuteilungtext ON Ausfuehrungszuteilung.HerstellerNr="
         "AusfuehrungszuteilungText.HerstellerNr AND Ausfuehrungszuteilung.ProdukteGruppeNr=AusfuehrungszuteilungText."
         "ProdukteGruppeNr AND Ausfuehrungszuteilung.AusfModellGruppeNr=AusfuehrungszuteilungText.AusfModellGruppeNr AND "
         "Ausfuehrungszuteilung.ZuschlagNr=AusfuehrungszuteilungText.ZuschlagNr WHERE AusfuehrungszuteilungText.Sprache = "},
        {"Ausfuehrungsgruppe",
         "SELECT * FROM Ausfuehrungsgruppe INNER JOIN Ausfuehrungsgruppetext ON Ausfuehrungsgruppe.HerstellerNr="
         "AusfuehrungsgruppeText.HerstellerNr AND Ausfuehrungsgruppe.AusfuehrungGruppeNr=AusfuehrungsgruppeText."
         "AusfuehrungGruppeNr AND Ausfuehrungsgruppe.Laufnummer=AusfuehrungsgruppeText.Laufnummer WHERE "
         "Ausfuehrungsgruppetext.Sprache = "},
        {"Befestigungstyp", "SELECT * FROM Befestigungstyp INNER JOIN BefestigungstypText ON Befestigungstyp.HerstellerNr="
                            "BefestigungstypText.HerstellerNr AND Befestigungstyp.BefestigungsTyp=BefestigungstypText."
                            "BefestigungsTyp WHERE BefestigungstypText.Sprache = "},
        {"Befestigungsmaterial",
         "SELECT * FROM Befestigungsmaterial INNER JOIN BefestigungsmaterialText ON Befestigungsmaterial.HerstellerNr="
         "BefestigungsmaterialText.HerstellerNr AND Befestigungsmaterial.BefestigungNr=BefestigungsmaterialText."
         "BefestigungNr WHERE BefestigungsmaterialText.Sprache = "},
        {"Zusatzmaterial", "SELECT * FROM Zusatzmaterial INNER JOIN ZusatzmaterialText ON Zusatzmaterial.HerstellerNr="
                           "ZusatzmaterialText.HerstellerNr AND Zusatzmaterial.ZusatzmatNr=ZusatzmaterialText.ZusatzmatNr "
                           "WHERE ZusatzmaterialText.Sprache = "},
        {"Anschlusspositionscode",
         "SELECT * FROM Anschlusspositionscode INNER JOIN AnschlusspositionscodeText ON Anschlusspositionscode."
         "HerstellerNr=AnschlusspositionscodeText.HerstellerNr AND Anschlusspositionscode.Position="
         "AnschlusspositionscodeText.Position AND Anschlusspositionscode.Positionsart=AnschlusspositionscodeText."
         "Positionsart WHERE AnschlusspositionscodeText.Sprache = "},
        {"Anschlussgruppe", "SELECT * FROM Anschlussgruppe INNER JOIN AnschlussgruppeText ON Anschlussgruppe.ID="
                            "AnschlussgruppeText.ID WHERE AnschlussgruppeText.Sprache = "},
        {"Befestigungsstruktur", "SELECT * FROM BefestigungsstrukturText WHERE Sprache = "},
    };
    for (const Join& j : joins) {
        // Counted once per table, as the number does not depend on the language. With 12 rows in
        // the main table, each of the three language queries has to return 12.
        const int rows = Count(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(j.main));
        // 1 to 3 are the values of the Sprache column for the three languages. A fourth language
        // would need its texts in all these tables before the upper bound is raised.
        for (int language = 1; language <= 3; ++language) {
            Query q(s_connection.get());
            // The number completes the open condition at the end of the SQL, for example "Sprache
            // = 2". It comes from the loop and not from input, so it needs no quoting or
            // parameter.
            q.SetSQL(QString::fromLatin1(j.sql) + QString::number(language));
            q.Open();
            EXPECT_EQ(q.RecordCount(), rows) << j.main << " in language " << language;
        }
    }
}

// What one row names must be there: a dangling number would show as a missing picture, an empty
// colour list or a failed connection check only deep inside a dialog.
TEST_F(Catalogue, RowsReferToRowsThatExist)
{
    // One rule about references between rows. The text names the offence, not the expected state,
    // because it is printed when the rule is broken.
    struct Check {
        const char* what;
        // Most of these use NOT EXISTS, so an offending row is counted once however many
        // conditions it misses. Zero is the only good result, and an empty table also gives zero;
        // the test of tables and columns is the one that demands rows.
        const char* sql; // counts the offending rows
    };
    // A number of 0 in an optional reference means that nothing is referred to, so those checks
    // first filter on > 0 or <> 0. The length-list check compares counts: with MinAbschnitt 4 and
    // MaxAbschnitt 8 it needs 8 - 4 + 1 = 5 ordinary lengths numbered 4 to 8, so a gap gives 4 and
    // fails, and special lengths do not fill it. The coupled-group check leaves out Heizkoerpertyp
    // 7 and the product groups 175 and 310; another product without couplings has to be added to
    // that exception.
    const Check checks[] = {
        {"model without its product group",
         "SELECT count(*) FROM Modell m WHERE NOT EXISTS (SELECT 1 FROM Produktegruppe p WHERE p.HerstellerNr = "
         "m.HerstellerNr AND p.ProdukteGruppeNr = m.ProdukteGruppeNr)"},
        {"model whose normal connection group is missing",
         "SELECT count(*) FROM Modell m WHERE NOT EXISTS (SELECT 1 FROM Anschlussgruppe a WHERE a.HerstellerNr = "
         "m.HerstellerNr AND a.ProdukteGruppeNr = m.ProdukteGruppeNr AND a.AnschlussGruppeNr = m.AnschlGrNrNormal)"},
        {"model of a length-group product group without its length group",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Aufbaukennzahl = 3 AND NOT EXISTS (SELECT 1 FROM LaengengruppeDef l WHERE l.HerstellerNr = m.HerstellerNr "
         "AND l.ProdukteGruppeNr = m.ProdukteGruppeNr AND l.LaengenGruppeNr = m.LaengengruppeNr)"},
        {"model of a length-list product group whose length numbers are not all in the list",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Aufbaukennzahl = 2 AND (SELECT count(*) FROM Laenge l WHERE l.HerstellerNr = m.HerstellerNr AND "
         "l.ProdukteGruppeNr = m.ProdukteGruppeNr AND l.LaengeNr BETWEEN m.MinAbschnitt AND m.MaxAbschnitt AND "
         "NOT l.Sonderlaenge) <> m.MaxAbschnitt - m.MinAbschnitt + 1"},
        {"product group without its standard colour execution (ZuschlagNr 5, type 1)",
         "SELECT count(*) FROM Produktegruppe p WHERE NOT EXISTS (SELECT 1 FROM Ausfuehrungszuteilung z WHERE "
         "z.HerstellerNr = p.HerstellerNr AND z.ProdukteGruppeNr = p.ProdukteGruppeNr AND z.AusfModellGruppeNr = 1 AND "
         "z.ZuschlagNr = 5 AND z.AusfuehrungsTyp = 1)"},
        {"colour execution whose colour group is empty",
         "SELECT count(*) FROM Ausfuehrungszuteilung z WHERE z.AusfuehrungsTyp IN (1, 5) AND NOT EXISTS (SELECT 1 FROM "
         "Ausfuehrungsgruppe g WHERE g.AusfuehrungGruppeNr = z.AusfGruppenNr)"},
        {"default colour of a product group not in its standard colours",
         "SELECT count(*) FROM ProduktegruppeText t JOIN Ausfuehrungszuteilung z ON z.HerstellerNr = t.HerstellerNr AND "
         "z.ProdukteGruppeNr = t.ProdukteGruppeNr AND z.ZuschlagNr = 5 AND z.AusfuehrungsTyp = 1 WHERE NOT EXISTS "
         "(SELECT 1 FROM Ausfuehrungsgruppetext g WHERE g.AusfuehrungGruppeNr = z.AusfGruppenNr AND g.Sprache = "
         "t.Sprache AND (g.HerstellerCode = t.TabLackierung OR g.Bezeichnung = t.TabLackierung))"},
        {"execution model group member without its group",
         "SELECT count(*) FROM Ausfuehrungsmodellgruppenliste l WHERE NOT EXISTS (SELECT 1 FROM "
         "Ausfuehrungsmodellgruppenintern g WHERE g.HerstellerNr = l.HerstellerNr AND g.ProdukteGruppeNr = "
         "l.ProdukteGruppeNr AND g.AusfModellGruppeNr = l.ModellGruppeNr)"},
        {"mounting-material group member that is no article",
         "SELECT count(*) FROM befestigungsmaterialgruppedef d WHERE NOT EXISTS (SELECT 1 FROM Befestigungsmaterial b "
         "WHERE b.BefestigungNr = d.BefestigungNr)"},
        {"mounting article of an unknown type",
         "SELECT count(*) FROM Befestigungsmaterial b WHERE NOT EXISTS (SELECT 1 FROM Befestigungstyp t WHERE "
         "t.HerstellerNr = b.HerstellerNr AND t.BefestigungsTyp = b.BefestigungsTyp)"},
        {"accessory group member that is no article",
         "SELECT count(*) FROM ZusatzmaterialgruppeDef d WHERE NOT EXISTS (SELECT 1 FROM Zusatzmaterial z WHERE "
         "z.HerstellerNr = d.HerstellerNr AND z.ZusatzmatNr = d.ZusatzMatNr)"},
        {"accessory whose additional article is missing",
         "SELECT count(*) FROM Zusatzmaterial z WHERE z.ZusatzArtikel > 0 AND NOT EXISTS (SELECT 1 FROM Zusatzmaterial a "
         "WHERE a.HerstellerNr = z.HerstellerNr AND a.ZusatzmatNr = z.ZusatzArtikel)"},
        {"connection layout with an unknown position code",
         "SELECT count(*) FROM Anschlussgruppe a WHERE NOT EXISTS (SELECT 1 FROM Anschlusspositionscode c WHERE "
         "c.HerstellerNr = a.HerstellerNr AND c.Position = a.PositionVL)"},
        {"connection layout without its venting, draining or dimension group",
         "SELECT count(*) FROM Anschlussgruppe a WHERE NOT EXISTS (SELECT 1 FROM entlueftungspositionsgruppe v WHERE "
         "v.ProdGruppeNr = a.ProdukteGruppeNr AND v.PosGruppeNr = a.EntlueftungPosGruppeNr) OR NOT EXISTS (SELECT 1 FROM "
         "entleerungspositionsgruppe e WHERE e.ProdGruppeNr = a.ProdukteGruppeNr AND e.PosGruppeNr = "
         "a.EntleerungPosGruppeNr) OR NOT EXISTS (SELECT 1 FROM anschlussdimensionsgruppedef d WHERE d.ProdukteGruppeNr = "
         "a.ProdukteGruppeNr AND d.DimensionGruppeNr = a.DimensionGruppeNrVL)"},
        {"venting or draining place with an unknown position code",
         "SELECT count(*) FROM (SELECT HerstellerNr, Position FROM entlueftungspositionsgruppe UNION ALL SELECT "
         "HerstellerNr, Position FROM entleerungspositionsgruppe) p WHERE NOT EXISTS (SELECT 1 FROM "
         "Anschlusspositionscode c WHERE c.HerstellerNr = p.HerstellerNr AND c.Position = p.Position)"},
        {"venting or draining place or return side whose dimension group is missing",
         "SELECT count(*) FROM (SELECT HerstellerNr, ProdGruppeNr AS g, DimensionsGruppeNr AS d FROM "
         "entlueftungspositionsgruppe UNION ALL SELECT HerstellerNr, ProdGruppeNr, DimensionsGruppeNr FROM "
         "entleerungspositionsgruppe UNION ALL SELECT HerstellerNr, ProdukteGruppeNr, DimensionGruppeNrRL FROM "
         "Anschlussgruppe) p WHERE p.d > 0 AND NOT EXISTS (SELECT 1 FROM anschlussdimensionsgruppedef x WHERE "
         "x.HerstellerNr = p.HerstellerNr AND x.ProdukteGruppeNr = p.g AND x.DimensionGruppeNr = p.d)"},
        {"model whose coupled connection group is missing",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Heizkoerpertyp <> 7 AND m.ProdukteGruppeNr NOT IN (175, 310) AND NOT EXISTS (SELECT 1 FROM Anschlussgruppe a "
         "WHERE a.HerstellerNr = m.HerstellerNr AND a.ProdukteGruppeNr = m.ProdukteGruppeNr AND a.AnschlussGruppeNr = "
         "m.AnschlGrNrKupplung)"},
        {"coupling position of an unknown layout",
         "SELECT count(*) FROM AnschlussgruppeKupplung k WHERE NOT EXISTS (SELECT 1 FROM Anschlussgruppe a WHERE "
         "a.ID = k.ID)"},
        {"picture caption link without texts",
         "SELECT count(*) FROM bildlink l WHERE NOT EXISTS (SELECT 1 FROM bildtext t WHERE t.ID = l.TextID)"},
        {"model picture with an unknown condition",
         "SELECT count(*) FROM ModellBild b WHERE b.Filter <> 0 AND NOT EXISTS (SELECT 1 FROM Filter f WHERE "
         "f.FilterArt = 1 AND f.FilterID = b.Filter)"},
        {"fan step of an unknown model",
         "SELECT count(*) FROM LuefterStufe s WHERE s.ModellNr <> 0 AND NOT EXISTS (SELECT 1 FROM Modell m WHERE "
         "m.HerstellerNr = s.HerstellerNr AND m.ProdukteGruppeNr = s.ProdukteGruppeNr AND m.ModellNr = s.ModellNr)"},
    };
    // Continues after a broken rule, so one run shows all of them. The failure gives the number of
    // offending rows together with the description; to find the rows, run the SQL with the key
    // columns in place of count(*).
    for (const Check& c : checks)
        EXPECT_EQ(Count(QString::fromLatin1(c.sql)), 0) << c.what;
}

// Nominal outputs in the EN 442 form, and every kind of product the program offers.
TEST_F(Catalogue, OutputsArePlausibleAndEveryProductKindIsThere)
{
    // Queries that must find nothing. Exponents are stored as whole hundredths, so 125 to 135
    // stands for 1.25 to 1.35 with both ends allowed, and 133 means 1.33. The cooling rule is all
    // or nothing: two cooling outputs above zero with ExponentC 0 fit neither branch and are
    // counted. The electric rule asks for QElektro above zero from electric-only and mixed models
    // alike, but for an article code only from the electric-only ones.
    const char* const none[] = {
        // Water radiators: Qn given, exponent 1.25 to 1.35.
        "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
        "p.Heizkoerpertyp <> 7 AND NOT m.OnlyElektro AND (m.NormleistungEN <= 0 OR m.Exponent NOT BETWEEN 125 AND 135)",
        // Ceiling panels: heating values, and cooling values with their exponent or none at all.
        "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
        "p.Heizkoerpertyp = 7 AND (m.NormleistungEN <= 0 OR NOT ((m.NormleistungCool > 0 AND m.NormleistungCoolS > 0 AND "
        "m.ExponentC > 0) OR (m.NormleistungCool = 0 AND m.NormleistungCoolS = 0 AND m.ExponentC = 0)))",
        // Electric models: an electric output and an article code.
        "SELECT count(*) FROM Modell WHERE (OnlyElektro OR MixedHK) AND (QElektro <= 0 OR (OnlyElektro AND "
        "CodeOnlyElektro = ''))",
    };
    // These lists carry no description, so the SQL itself is printed to show which rule failed.
    for (const char* sql : none)
        EXPECT_EQ(Count(QString::fromLatin1(sql)), 0) << sql;

    // Queries that must find at least one row. They complement the list above, whose rules would
    // also hold if the sample had no ceiling panel or electric model at all. The exact numbers are
    // left open, so adding products does not break the test, while removing the last one of a kind
    // does. The first query counts distinct numbers, so a product group number used by two
    // manufacturers counts once.
    const char* const some[] = {
        "SELECT count(DISTINCT ProdukteGruppeNr) FROM Produktegruppe WHERE ProdukteGruppeNr BETWEEN 50 AND 199 AND "
        "Heizkoerpertyp <> 7",                                          // mass radiators
        "SELECT count(*) FROM Produktegruppe WHERE Heizkoerpertyp = 7", // ceiling panels
        "SELECT count(*) FROM Produktegruppe WHERE Aufbaukennzahl = 1", // sections
        "SELECT count(*) FROM Produktegruppe WHERE Aufbaukennzahl = 3", // length groups
        "SELECT count(*) FROM Produktegruppe WHERE HerstellerNr = 1 AND ProdukteGruppeNr IN (175, 176, 182, 183, 184, "
        "185)",                                                                           // air console
        "SELECT count(*) FROM LuefterStufe",                                              // its fan steps
        "SELECT count(*) FROM Modell WHERE OnlyElektro",                                  // electric only
        "SELECT count(*) FROM Modell WHERE MixedHK",                                      // mixed operation
        "SELECT count(*) FROM Laenge WHERE Sonderlaenge",                                 // special lengths
        "SELECT count(*) FROM Ausfuehrungszuteilung WHERE AusfuehrungsTyp = 5",           // cover colours
        "SELECT count(*) FROM Ausfuehrungszuteilung WHERE AusfuehrungsTyp NOT IN (1, 5)", // options
        "SELECT count(*) FROM AnschlussgruppeKupplung",                                   // couplings
        "SELECT count(*) FROM Anschlussgruppe WHERE AnschlussTechnikNr = 1",              // valve technique
        "SELECT count(*) FROM Anschlussgruppe WHERE EntlueftungObligatorisch AND EntleerungObligatorisch",
        "SELECT count(*) FROM entlueftungspositionsgruppe WHERE DimensionsGruppeNr = 0", // no venting dimension
        "SELECT count(*) FROM AnschlussgruppeKupplung WHERE Positionsart <> 0",          // coded coupling kind
        "SELECT count(*) FROM Befestigungstyp WHERE ParentID <> 0",                      // type tree
    };
    // Here the comparison is "greater than zero", the reverse of the loop before it, so a query
    // must go into the list that matches its meaning.
    for (const char* sql : some)
        EXPECT_GT(Count(QString::fromLatin1(sql)), 0) << sql;

    // The panel radiator Planora 22/600 at 1000 mm: Qn 1640 W at 75/65/20.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Modell m JOIN ModellText t USING (HerstellerNr, "
                                   "ProdukteGruppeNr, ModellNr) WHERE t.HerstellerCode = 'PL22-600' AND "
                                   "m.NormleistungEN = 1640 AND m.Exponent = 133")),
              3);
}

// Ties the test to one particular value in the sample, so a new validity date in the data has to
// be entered here as well.
TEST_F(Catalogue, ValidityDateOfTheManufacturer)
{
    Query q(s_connection.get());
    // With LIMIT 1 the result has one row or none, so the row count checked next tells only
    // whether manufacturer 1 exists.
    q.SetSQL(QStringLiteral("SELECT GueltigAb From HERSTELLER WHERE Nr=1 LIMIT 1"));
    q.Open();
    // Fatal on purpose: without a row there is no field value to compare, and the text comparison
    // would only hide the real cause.
    ASSERT_EQ(q.RecordCount(), 1);
    // Compares the value as text, so the format counts as well as the day: day, month and year in
    // that order, with leading zeros and dots. The same day written in another order would fail.
    EXPECT_EQ(q.FieldByName(QStringLiteral("GueltigAb")).AsString(), QStringLiteral("01.04.2025"));
}

// The models and product groups of every kind the calculation and the length lists tell apart.
TEST_F(Catalogue, HoldsModelsOfEveryKind)
{
    // Has the same shape as the struct in RowsReferToRowsThatExist but the opposite sense: the
    // text names something that must be there, and a count of zero is the failure.
    struct Check {
        const char* what;
        const char* sql; // counts the rows of that kind
    };
    // Several entries come in opposites, so both branches of a distinction have data: panels with
    // and without cooling values, electric-only, mixed and water-only models. Water-only is the
    // double negative NOT NotOnlyWaterHK, a flag of 0. Fan steps are wanted on three levels: for a
    // model (LaengeNr 0), for one length (LaengeNr not 0) and for a whole product group (ModellNr
    // 0). The air-console entry looks for a model of group 175 with no steps under its own number.
    // The weight surcharge must exceed 0.005, so 0.01 counts and a remainder such as 0.004 does
    // not.
    const Check checks[] = {
        {"panel radiator with lengths and special lengths",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Aufbaukennzahl = 2 AND p.Heizkoerpertyp <> 7 AND EXISTS (SELECT 1 FROM Laenge l WHERE l.HerstellerNr = "
         "m.HerstellerNr AND l.ProdukteGruppeNr = m.ProdukteGruppeNr AND l.Sonderlaenge)"},
        {"sections radiator with a section step",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Aufbaukennzahl = 1 AND p.Elementabstufung > 0 AND m.ElementAbstand > 0 AND m.MinAbschnitt < m.MaxAbschnitt"},
        {"model of a length group with a special length",
         "SELECT count(*) FROM Modell m JOIN LaengengruppeDef l ON l.HerstellerNr = m.HerstellerNr AND "
         "l.ProdukteGruppeNr = m.ProdukteGruppeNr AND l.LaengenGruppeNr = m.LaengengruppeNr WHERE l.SonderLen"},
        {"electric-only model", "SELECT count(*) FROM Modell WHERE OnlyElektro AND NotOnlyWaterHK AND CodeOnlyElektro <> ''"},
        {"mixed model", "SELECT count(*) FROM Modell WHERE MixedHK AND NotOnlyWaterHK AND QElektro > 0"},
        {"water-only model", "SELECT count(*) FROM Modell WHERE NOT NotOnlyWaterHK"},
        {"ceiling panel with cooling values",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Heizkoerpertyp = 7 AND m.NormleistungCool > 0 AND m.ExponentC > 0"},
        {"ceiling panel without cooling values",
         "SELECT count(*) FROM Modell m JOIN Produktegruppe p USING (HerstellerNr, ProdukteGruppeNr) WHERE "
         "p.Heizkoerpertyp = 7 AND m.NormleistungCool = 0 AND m.ExponentC = 0"},
        {"fan steps of a model", "SELECT count(*) FROM LuefterStufe WHERE ModellNr <> 0 AND LaengeNr = 0"},
        {"fan step of one length", "SELECT count(*) FROM LuefterStufe WHERE LaengeNr <> 0"},
        {"fan steps of a whole product group", "SELECT count(*) FROM LuefterStufe WHERE ProdukteGruppeNr <> 0 AND ModellNr = 0"},
        {"air-console model served by its product group's fan steps",
         "SELECT count(*) FROM Modell m WHERE m.ProdukteGruppeNr = 175 AND NOT EXISTS (SELECT 1 FROM LuefterStufe s "
         "WHERE s.HerstellerNr = m.HerstellerNr AND s.ProdukteGruppeNr = m.ProdukteGruppeNr AND s.ModellNr = m.ModellNr)"},
        {"product group with a weight surcharge",
         "SELECT count(*) FROM Produktegruppe WHERE MehrpreisMode > 0 AND GewichtsMehrpreis > 0.005 AND GewichtsGrenze > 0"},
    };
    // A failure here means that the sample lost its last example of a kind, not that a row is
    // wrong. Tests or dialogs that rely on such a model would then have nothing to work with.
    for (const Check& c : checks)
        EXPECT_GT(Count(QString::fromLatin1(c.sql)), 0) << c.what;
}
