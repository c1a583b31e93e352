// The mounting-material catalogue with its articles and accessory texts, the mounting-material
// groups and the mounting structure tree.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsBefestigungsStruktur.h"

#include <gtest/gtest.h>

namespace {

// The values in the insert statements follow this sequence. Naming the columns keeps the rows
// independent of the column order in the table itself.
const QString kArticleColumns = QStringLiteral(
    "(HerstellerNr, BefestigungNr, BefestigungsTyp, AuszugDispositiv, KeinArtikel, GrundMenge, MengeProAchse, "
    "MengeProBefestigungsPunkt, Ausschlussnummer, MinHeizkoerperHoehe, MaxHeizkoerperHoehe, MinimalLaenge, "
    "MaximalLaenge, MinimalGewicht, MaximalGewicht, MaxGrundLaenge, Laenge1, Laenge2, AchsenPlusProAbschnitt, "
    "AnzahlLen1, AnzahlLen2, KommentarID, VerpackungID, AusfuehrungID, VerwendungID, PassendZuID, Preis, "
    "PreisProMeter, Mehrpreis, MehrpreisBerechnung, FarbCodierung)");

// Types 10 (child 11) and 20 of maker 1, type 20 also of maker 2, type 30 without a French text.
// Material number 101 is in type 11 (maker 1) and in type 20 (maker 2); 104 belongs to maker 2's
// type 20; 301 to type 30; 401 to a type the catalogue lacks.
QString MountingRows()
{
    return QStringLiteral(R"SQL(
INSERT INTO Befestigungstyp VALUES (1, 10, 0), (1, 11, 10), (1, 20, 0), (2, 20, 0), (1, 30, 0);
INSERT INTO BefestigungstypText VALUES
  (1, 10, 1, ' Wand '), (1, 10, 2, 'Mur'), (1, 11, 1, 'Konsolen'), (1, 11, 2, 'Consoles'),
  (1, 20, 1, 'Boden'), (1, 20, 2, 'Sol'), (2, 20, 1, 'Boden 2'), (2, 20, 2, 'Sol 2'), (1, 30, 1, 'Decke');
INSERT INTO Befestigungsmaterial )SQL")
         + kArticleColumns + QStringLiteral(R"SQL( VALUES
  (1, 102, 11, 1, 0, 1, 2, 3, 4, 300, 900, 400, 2000, 10, 60, 500, 200, 300, 1, 2, 3, 7, 8, 9, 10, 11, 6.5, 1.25, 10, 2, 'W'),
  (1, 101, 11, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3.0, 0, 0, 0, ''),
  (2, 101, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4.0, 0, 0, 0, ''),
  (2, 104, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5.0, 0, 0, 0, ''),
  (1, 301, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5.0, 0, 0, 0, ''),
  (1, 401, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5.0, 0, 0, 0, '');
INSERT INTO BefestigungsmaterialText VALUES
  (1, 102, 1, ' Konsole K2 ', 'Konsole K2 lang ', ' BM-K2 '), (1, 102, 2, 'Console K2', 'Console K2 longue', 'BM-K2'),
  (1, 101, 1, 'Konsole K1', 'lang', 'BM-K1'), (1, 101, 2, 'Console K1', 'longue', 'BM-K1'),
  (2, 101, 1, 'Fuss 101', 'lang', 'BM-F1'), (2, 101, 2, 'Pied 101', 'longue', 'BM-F1'),
  (2, 104, 1, 'Fuss', 'lang', 'BM-F'), (2, 104, 2, 'Pied', 'longue', 'BM-F'),
  (1, 301, 1, 'Set', 'lang', 'BM-D'), (1, 301, 2, 'Set', 'longue', 'BM-D'),
  (1, 401, 1, 'ohne Typ', 'lang', 'BM-X');
)SQL");
}

// BM-K2 is given twice in section 1, BM-K1 only there. Section 4 exists on purpose: an empty
// answer for language 4 can then not be explained by a missing entry.
const char* const kAccessoryTexts = "[1]\nBM-K2=Stahl,\"weiss, RAL 9016\"\nBM-K2=zweiter Wert\nBM-K1=nur deutsch\n"
                                    "[2]\nBM-K2=acier\n[4]\nBM-K2=viertes\n";

// The rows that a group table names, by material number.
QList<int> Numbers(const cBefMatGruppe& group)
{
    // Repeated materials stay in the result, and their order is that of the group.
    QList<int> numbers;
    for (int i = 0; i < group.size(); ++i)
        numbers << group.get(i).getBefestigungNr();
    return numbers;
}

// Records the types in the order in which parseGroups visits them.
struct TypeNumbers : IBefMatGroupParser {
    QList<int> seen;
    void parse(const cBefMatListe::cBefMatGroup& group) override { seen << group.getBefestigungsTyp(); }
};

} // namespace

using MountingCatalogue = CacheTest;

TEST_F(MountingCatalogue, TypesAndArticlesInTheDialogLanguage)
{
    // The file is written before the cache builds the catalogue, whose articles take their link
    // texts from it.
    kivotest::WriteFile(Prog() + QStringLiteral("language/accessory.txt"), kAccessoryTexts);
    Open(MountingRows());
    const cBefMatListe& catalogue = *GetQK97Cache().getBefMatListe(nullptr);

    TypeNumbers types;
    catalogue.parseGroups(types);
    // Type 20 is visited once although two makers have a row for it: the catalogue keeps its
    // groups by type number, without the maker.
    EXPECT_EQ(types.seen, QList<int>({10, 11, 20, 30}));
    ASSERT_NE(catalogue.getGroup(10), nullptr);
    EXPECT_EQ(catalogue.getGroup(10)->getBeschreibung(), QStringLiteral("Wand"));
    // Parent and child are both groups of their own in the catalogue; the child only stores the
    // number of its parent.
    EXPECT_EQ(catalogue.getGroup(11)->getParentID(), 10);
    // Two makers with type 20: the first row's group, holding the second maker's article too.
    EXPECT_EQ(catalogue.getGroup(20)->getBeschreibung(), QStringLiteral("Boden"));
    // Article 104 belongs to maker 2, yet it is reached through the group that was created from
    // maker 1's row.
    EXPECT_NE(catalogue.getGroup(20)->getArtikel(104), nullptr);
    EXPECT_EQ(catalogue.getGroup(99), nullptr);
    // An article of a type the catalogue lacks is left out.
    EXPECT_EQ(catalogue.getArtikel(401), nullptr);
    // An article in two types comes from the lower type.
    ASSERT_NE(catalogue.getArtikel(101), nullptr);
    EXPECT_EQ(catalogue.getArtikel(101)->getBefestigungsTyp(), 11);
    // The price tells the two rows with number 101 apart: 3.0 is the one in type 11, 4.0 the one
    // in type 20.
    EXPECT_DOUBLE_EQ(catalogue.getArtikel(101)->GetPrice(), 3.0);

    const cBefMatArtikel& k2 = *catalogue.getArtikel(102);
    EXPECT_EQ(k2.getBezeichnungKurz(), QStringLiteral("Konsole K2"));
    EXPECT_EQ(k2.getBezeichnungLang(), QStringLiteral("Konsole K2 lang"));
    // The code is stored with blanks around it. It has to be trimmed before the link text is
    // looked up, as the keys in the accessory file have none.
    EXPECT_EQ(k2.getHerstellerCode(), QStringLiteral("BM-K2"));
    // The trimmed code finds the link text; a key given twice keeps its first value.
    EXPECT_EQ(k2.getLinkText(), QStringLiteral("Stahl,\"weiss, RAL 9016\""));
    EXPECT_EQ(catalogue.getArtikel(101)->getLinkText(), QStringLiteral("nur deutsch"));
    EXPECT_TRUE(k2.isAuszugDispositiv());
    EXPECT_FALSE(k2.isKeinArtikel());
    EXPECT_TRUE(catalogue.getArtikel(101)->isKeinArtikel());
    // The getters are listed in the column order from GrundMenge to PassendZuID, so the expected
    // list can be read against the inserted row of article 102. A getter that reads a neighbouring
    // column shows up as a differing position.
    const int numbers[] = {k2.getGrundMenge(),
                           k2.getMengeProAchse(),
                           k2.getMengeProBefestigungsPunkt(),
                           k2.getAusschlussnummer(),
                           k2.getMinHeizkoerperHoehe(),
                           k2.getMaxHeizkoerperHoehe(),
                           k2.getMinimalLaenge(),
                           k2.getMaximalLaenge(),
                           k2.getMinimalGewicht(),
                           k2.getMaximalGewicht(),
                           k2.getMaxGrundLaenge(),
                           k2.getLaenge1(),
                           k2.getLaenge2(),
                           k2.getAchsenPlusProAbschnitt(),
                           k2.getAnzahlLen1(),
                           k2.getAnzahlLen2(),
                           k2.getKommentarID(),
                           k2.getVerpackungID(),
                           k2.getAusfuehrungID(),
                           k2.getVerwendungID(),
                           k2.getPassendZuID()};
    EXPECT_EQ(std::vector<int>(std::begin(numbers), std::end(numbers)),
              std::vector<int>({1, 2, 3, 4, 300, 900, 400, 2000, 10, 60, 500, 200, 300, 1, 2, 3, 7, 8, 9, 10, 11}));
    EXPECT_DOUBLE_EQ(k2.getPreisProMeter(), 1.25);
    // The stored 10 with calculation mode 2 becomes the factor 1.1, as with the surcharges of the
    // execution assignments.
    EXPECT_DOUBLE_EQ(k2.GetAddPrice().GetValue(), 1.1);
    EXPECT_EQ(k2.getFarbCodierung(), QStringLiteral("W"));

    // Starting at -1 makes it visible that the call writes all three values, both on a hit and on
    // a miss.
    int parent = -1, type = -1, nr = -1;
    EXPECT_TRUE(catalogue.getArtikelInfo(QStringLiteral("BM-K1"), parent, type, nr));
    EXPECT_EQ(std::vector<int>({parent, type, nr}), std::vector<int>({10, 11, 101}));
    // Codes are compared with regard to case, so the lower-case form is not found.
    EXPECT_FALSE(catalogue.getArtikelInfo(QStringLiteral("bm-k1"), parent, type, nr));
    // A miss sets the three values to 0 and leaves nothing of the hit before. Zeros alone are no
    // message, though; the return value tells whether the article was found.
    EXPECT_EQ(std::vector<int>({parent, type, nr}), std::vector<int>({0, 0, 0}));
}

TEST_F(MountingCatalogue, ATypeWithoutATextInTheLanguageTakesItsArticlesAlong)
{
    kivotest::WriteFile(Prog() + QStringLiteral("language/accessory.txt"), kAccessoryTexts);
    Open(MountingRows());
    // The language is changed before the catalogue is first requested, because its texts are read
    // for one language when it is built.
    SetLanguage(2);
    const cBefMatListe& catalogue = *GetQK97Cache().getBefMatListe(nullptr);
    EXPECT_EQ(catalogue.getGroup(30), nullptr);
    // Article 301 has a French text of its own. It is missing only because its type 30 has none:
    // without the type's group there is no place to put it.
    EXPECT_EQ(catalogue.getArtikel(301), nullptr);
    EXPECT_EQ(catalogue.getArtikel(102)->getBezeichnungKurz(), QStringLiteral("Console K2"));
    EXPECT_EQ(catalogue.getArtikel(102)->getLinkText(), QStringLiteral("acier"));
    // A code given in the German section only has no French text.
    EXPECT_EQ(catalogue.getArtikel(101)->getLinkText(), QString());
}

TEST_F(MountingCatalogue, WithoutAnAccessoryFileArticlesHaveNoLinkText)
{
    Open(MountingRows());
    // A missing accessory file is a normal state: the article is loaded as usual, its link text is
    // empty and no message box appears.
    EXPECT_EQ(GetQK97Cache().getBefMatListe(nullptr)->getArtikel(102)->getLinkText(), QString());
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(MountingCatalogue, AccessoryTextsOutsideTheThreeLanguagesAreEmpty)
{
    kivotest::WriteFile(Prog() + QStringLiteral("language/accessory.txt"), kAccessoryTexts);
    // The list reads the accessory file in its constructor. No database is needed, so this test
    // does not open one.
    const cBefMatLinkListe links;
    EXPECT_EQ(links.getText(QStringLiteral("BM-K2"), 2), QStringLiteral("acier"));
    // Section 4 does hold "viertes" for this code, but texts are only given out for the languages
    // 1 to 3. Language 0 and an unknown code give an empty text as well.
    EXPECT_EQ(links.getText(QStringLiteral("BM-K2"), 4), QString());
    EXPECT_EQ(links.getText(QStringLiteral("BM-K2"), 0), QString());
    EXPECT_EQ(links.getText(QStringLiteral("BM-??"), 1), QString());
}

TEST_F(MountingCatalogue, AccessorySectionsAreNamedByTheLanguageNumberAlone)
{
    // Section names are text as the settings reader compares them: only "1" is language 1.
    struct Case {
        const char* file;
        const char* german;
    };
    // Blanks inside the brackets are ignored, so "[ 1 ]" counts as section 1. "[01]" and "[+1]"
    // would be 1 as numbers but are different texts. In the last case the section "[01]" comes
    // first and still does not hide the real one.
    const Case cases[] = {
        {"[1]\nBM-K2=eins\n", "eins"},
        {"[ 1 ]\nBM-K2=eins\n", "eins"},
        {"[01]\nBM-K2=null-eins\n", ""},
        {"[+1]\nBM-K2=plus-eins\n", ""},
        {"[01]\nBM-K2=null-eins\n[1]\nBM-K2=eins\n", "eins"},
    };
    for (const Case& c : cases) {
        // The file is replaced in each round, and a new list has to be created after that, since
        // an existing one would keep the texts it has read.
        kivotest::WriteFile(Prog() + QStringLiteral("language/accessory.txt"), c.file);
        const cBefMatLinkListe links;
        EXPECT_EQ(links.getText(QStringLiteral("BM-K2"), 1), QString::fromLatin1(c.german)) << c.file;
    }
}

TEST_F(MountingCatalogue, AnOlderCatalogueWithoutTextNumbersAndColourKeys)
{
    // The table is created anew without KommentarID, VerpackungID, AusfuehrungID, VerwendungID,
    // PassendZuID and FarbCodierung, while all other columns stay.
    Open(QStringLiteral(R"SQL(
DROP TABLE Befestigungsmaterial;
CREATE TABLE Befestigungsmaterial (HerstellerNr INTEGER, BefestigungNr INTEGER, BefestigungsTyp INTEGER,
  AuszugDispositiv BOOLEAN, KeinArtikel BOOLEAN, GrundMenge INTEGER, MengeProAchse INTEGER,
  MengeProBefestigungsPunkt INTEGER, Ausschlussnummer INTEGER, MinHeizkoerperHoehe INTEGER, MaxHeizkoerperHoehe INTEGER,
  MinimalLaenge INTEGER, MaximalLaenge INTEGER, MinimalGewicht INTEGER, MaximalGewicht INTEGER, MaxGrundLaenge INTEGER,
  Laenge1 INTEGER, Laenge2 INTEGER, AchsenPlusProAbschnitt INTEGER, AnzahlLen1 INTEGER, AnzahlLen2 INTEGER,
  Preis REAL, PreisProMeter REAL, Mehrpreis REAL, MehrpreisBerechnung INTEGER);
INSERT INTO Befestigungstyp VALUES (1, 10, 0);
INSERT INTO BefestigungstypText VALUES (1, 10, 1, 'Wand');
INSERT INTO Befestigungsmaterial VALUES (1, 5, 10, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7.5, 0, 0, 0);
INSERT INTO BefestigungsmaterialText VALUES (1, 5, 1, 'K', 'L', 'C');
)SQL"));
    const cBefMatArtikel* artikel = GetQK97Cache().getBefMatListe(nullptr)->getArtikel(5);
    // The catalogue must still load the row; columns that the table lacks may not make the whole
    // query fail.
    ASSERT_NE(artikel, nullptr);
    EXPECT_EQ(artikel->getGrundMenge(), 2);
    // Missing number columns read as 0 and the missing colour key as an empty text, the same as
    // unset values in a complete table.
    EXPECT_EQ(artikel->getKommentarID(), 0);
    EXPECT_EQ(artikel->getVerwendungID(), 0);
    EXPECT_EQ(artikel->getFarbCodierung(), QString());
    // The price is right although Preis now follows directly after AnzahlLen2, without the five ID
    // columns in between.
    EXPECT_DOUBLE_EQ(artikel->GetPrice(), 7.5);
}

// An article by key reads its row (the texts come with the catalogue's list only); an unknown key
// keeps the defaults.
TEST_F(MountingCatalogue, AnArticleByKeyReadsItsRow)
{
    Open(MountingRows());
    // This constructor goes to the open database itself and does not use the catalogue, so the
    // database has to be open first. The manufacturer code stays empty because it belongs to the
    // texts.
    const cBefMatArtikel artikel(1, 102);
    EXPECT_EQ(artikel.getBefestigungNr(), 102);
    EXPECT_EQ(artikel.getBefestigungsTyp(), 11);
    EXPECT_DOUBLE_EQ(artikel.GetPrice(), 6.5);
    EXPECT_EQ(artikel.getFarbCodierung(), QStringLiteral("W"));
    EXPECT_EQ(artikel.getHerstellerCode(), QString());

    // The object keeps the number that was asked for even if there is no such row. Type 0 and
    // price 0.0 are then the signs that nothing was read.
    const cBefMatArtikel unknown(1, 999);
    EXPECT_EQ(unknown.getBefestigungNr(), 999);
    EXPECT_EQ(unknown.getBefestigungsTyp(), 0);
    EXPECT_DOUBLE_EQ(unknown.GetPrice(), 0.0);
    // The default surcharge is the factor 1.0 and not 0, so a price multiplied by it stays as it
    // is.
    EXPECT_EQ(unknown.GetAddPrice().GetType(), 2);
    EXPECT_DOUBLE_EQ(unknown.GetAddPrice().GetValue(), 1.0);
}

TEST_F(MountingCatalogue, ArticlesFitRadiatorsWithinTheirInclusiveLimits)
{
    Open(MountingRows());
    const cBefMatListe& catalogue = *GetQK97Cache().getBefMatListe(nullptr);
    // Article 102: height 300..900, length 400..2000, weight 10..60; article 101 has no limits.
    struct Case {
        int length, height;
        double weight;
        bool fits;
    };
    // The first two cases sit exactly on all lower and all upper limits. Each of the others breaks
    // a single limit and keeps the rest in the middle. The weights 9.5 and 60.5 show that the
    // comparison uses fractions: rounding 9.5 up to 10 or cutting 60.5 to 60 would let them pass.
    const Case cases[] = {
        {400, 300, 10.0, true},   {2000, 900, 60.0, true},  {399, 500, 20.0, false}, {2001, 500, 20.0, false},
        {1000, 299, 20.0, false}, {1000, 901, 20.0, false}, {1000, 500, 9.5, false}, {1000, 500, 60.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.getArtikel(102)->fitsRadiator(c.length, c.height, c.weight), c.fits)
            << c.length << " " << c.height << " " << c.weight;
        // All limits of article 101 are stored as 0, which stands for "no limit". Taken literally,
        // a maximum of 0 would refuse every radiator.
        EXPECT_TRUE(catalogue.getArtikel(101)->fitsRadiator(c.length, c.height, c.weight));
    }
}

TEST(MountingTypes, AnEmptyTypeHasNoFirstArticleAndAnEmptyCatalogueVisitsNothing)
{
    // The group is built directly, without a database, which is why this is a plain test without
    // the fixture.
    const cBefMatListe::cBefMatGroup group(10, QStringLiteral("Wand"), 0);
    EXPECT_TRUE(group.isEmpty());
    // There is no first article to return, so callers have to check for null. The search by code
    // behaves the same way in an empty group.
    EXPECT_EQ(group.getFirstArtikel(), nullptr);
    EXPECT_EQ(group.getArtikelByCode(QString()), nullptr);
    const cBefMatListe catalogue;
    TypeNumbers types;
    // The parser is not called at all for a catalogue that has not been loaded.
    catalogue.parseGroups(types);
    EXPECT_TRUE(types.seen.isEmpty());
}

using MountingGroups = CacheTest;

TEST_F(MountingGroups, GroupsCopyTheCatalogueArticlesInRowOrder)
{
    Open(MountingRows() + QStringLiteral(R"SQL(
INSERT INTO befestigungsmaterialgruppedef VALUES (1, 7, 102), (1, 7, 101), (1, 7, 102), (1, 8, 4711), (1, 8, 101),
  (2, 7, 104);
)SQL"));
    const cBefMatGruppe seven(1, 7, true);
    // Material 102 is listed twice and stays twice. The rows of group 8 and those of maker 2's
    // group 7 are not taken.
    EXPECT_EQ(Numbers(seven), QList<int>({102, 101, 102}));
    EXPECT_EQ(seven.get(1).getBefestigungsTyp(), 11);
    EXPECT_TRUE(display.shown.isEmpty());

    const cBefMatGruppe eight(1, 8, true);
    // Number 4711 is not in the catalogue. It is reported and skipped, and loading goes on with
    // the next row, so 101 is still there.
    EXPECT_EQ(Numbers(eight), QList<int>({101}));
    // One box for one missing material. The assertion stops the test here, because the next lines
    // access the first entry.
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("unlinked material found in cBefMatGruppe::load - no 4711"));
    EXPECT_EQ(display.shown[0].caption, QStringLiteral("error"));

    cBefMatGruppe merged(0, 0, true);
    EXPECT_EQ(merged.size(), 0);
    // copyFrom appends and does not replace, so two calls leave the article there twice.
    merged.copyFrom(eight);
    merged.copyFrom(eight);
    // Copying a group into itself doubles it from 2 to 4. The number of articles has to be fixed
    // before appending starts, or the loop would run after its own additions.
    merged.copyFrom(merged);
    EXPECT_EQ(Numbers(merged), QList<int>({101, 101, 101, 101}));
    // Only articles are taken over; the group keeps its own key 0, 0.
    EXPECT_EQ(merged.getHerstellerNr(), 0);

    // A copied group owns its own articles.
    cBefMatGruppe copy = seven;
    // Clearing the copy must leave the three articles of the original alone, which fails if both
    // share them.
    copy.clear();
    EXPECT_EQ(seven.size(), 3);

    // A group without rows is simply empty. The same holds for the maker -1, although group 7
    // exists for the makers 1 and 2.
    EXPECT_EQ(cBefMatGruppe(1, 9, false).size(), 0);
    EXPECT_EQ(cBefMatGruppe(-1, 7, true).size(), 0);
}

TEST(MountingGroupKeys, OrderByMakerThenGroup)
{
    // The maker is compared first: 1 < 2 decides although group 7 is greater than group 3. The
    // group only counts within one maker, and equal keys are not less than each other.
    EXPECT_TRUE(cBefMatGruppe(1, 7, false) < cBefMatGruppe(2, 3, false));
    EXPECT_TRUE(cBefMatGruppe(1, 3, false) < cBefMatGruppe(1, 7, false));
    EXPECT_FALSE(cBefMatGruppe(1, 7, false) < cBefMatGruppe(1, 7, false));
}

using MountingStructure = CacheTest;

namespace {

// Structure 1 and 2 under one main text, 3 under another; 4 has a text but no structure row.
const QString kStructure = QStringLiteral(R"SQL(
INSERT INTO Befestigungsstruktur VALUES (1, 1), (1, 2), (1, 3);
INSERT INTO BefestigungsstrukturText VALUES
  (1, 1, 1, ' Wand ', ' Konsolen '), (1, 2, 1, 'Wand', 'Halter'), (1, 3, 1, 'Boden', 'Fuesse'),
  (1, 4, 1, 'Decke', 'Abhaengung'), (1, 1, 2, 'Mur', 'Consoles');
INSERT INTO BefestigungsstrukturCon VALUES
  (1, 2, 5, 0), (1, 1, 12, 0), (1, 1, 12, 3), (1, 2, 6, 0), (1, 2, 5, 0),
  (2, 1, 12, 3), (2, 2, 7, NULL),
  (3, 1, 14, 0);
INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 12, 1, 'alle'), (1, 12, 3, 'drei');
INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 12, 3, 8);
)SQL");

// Writes a main node as text=number:subtext with its sub nodes separated by commas, so a whole
// tree can be compared as a few strings, order included.
QStringList Tree(const cBefestigungsStruktur& tree)
{
    QStringList lines;
    for (int m = 0; m < tree.size(); ++m) {
        const cBefMainStructure& main = tree.get(m);
        QStringList subs;
        for (int s = 0; s < main.size(); ++s)
            subs << QString::number(main.get(s).getNr()) + u':' + main.get(s).getText();
        lines << main.getText() + u'=' + subs.join(u',');
    }
    return lines;
}

} // namespace

TEST_F(MountingStructure, MainNodesByTextWithTheirSubNodesAndLinks)
{
    Open(kStructure);
    RecordingProgress progress;
    const cBefestigungsStruktur& tree = *GetQK97Cache().getBefestigungsStruktur(nullptr, &progress);
    // The texts are trimmed before they are compared, otherwise " Wand " and "Wand" would become
    // two main nodes. Nodes stand in the order of their first row, and the French row adds nothing
    // in language 1.
    EXPECT_EQ(Tree(tree), QStringList({"Wand=1:Konsolen,2:Halter", "Boden=3:Fuesse", "Decke=4:Abhaengung"}));
    // The maximum of 4 is the number of German text rows; neither the three structure rows nor the
    // link rows are counted.
    EXPECT_EQ(progress.calls, QStringList({"max 4", "pos 1", "pos 2", "pos 3", "pos 4"}));

    const cBefSubStructure& konsolen = tree.get(0).get(0);
    // The material groups come in the order of the link rows, and group 5, which is linked twice,
    // is listed twice.
    EXPECT_EQ(konsolen.getMaterialGroups(), std::vector<int>({5, 6, 5}));
    // This sub node has two links for product group 12, one with model group 0 for the whole group
    // and one for model group 3. Each is found by its own pair of numbers.
    EXPECT_TRUE(konsolen.appliesTo(12, 0));
    EXPECT_TRUE(konsolen.appliesTo(12, 3));
    const cBefSubStructure& halter = tree.get(0).get(1);
    // Typ 1 with model group 3: group 3 of product group 12 only (30012), not the whole group.
    EXPECT_FALSE(halter.appliesTo(12, 0));
    EXPECT_TRUE(halter.appliesTo(12, 3));
    // The arguments are product group and model group, in this order. Exchanged they name group 12
    // of product group 3, which has no link.
    EXPECT_FALSE(halter.appliesTo(3, 12));
    // Any Typ but 1 offers a mounting-material group.
    EXPECT_EQ(halter.getMaterialGroups(), std::vector<int>({7}));
    // A text row without a structure row gives a sub node without links.
    const cBefSubStructure& abhaengung = tree.get(2).get(0);
    EXPECT_TRUE(abhaengung.getMaterialGroups().empty());
    EXPECT_FALSE(abhaengung.appliesTo(12, 0));

    // The result points to the node inside the tree and is valid only as long as the tree is. The
    // text has to agree in case, so "boden" finds nothing.
    EXPECT_EQ(tree.getMainStructure(QStringLiteral("Boden")), &tree.get(1));
    EXPECT_EQ(tree.getMainStructure(QStringLiteral("boden")), nullptr);
}

TEST_F(MountingStructure, FilterForAModelCopiesASubNodeOncePerRuleThatMatches)
{
    Open(kStructure);
    const cBefestigungsStruktur& tree = *GetQK97Cache().getBefestigungsStruktur(nullptr, nullptr);

    // Model 8 is in the groups 1 (all) and 3 of product group 12: "Konsolen" applies to the
    // product group and to its group 3, so it is there twice; "Halter" to group 3 only.
    const auto model8 = tree.filterForModel(1, 12, 8);
    // "Boden" and "Decke" are missing completely: a main node is only created in the result when
    // one of its sub nodes applies.
    EXPECT_EQ(Tree(*model8), QStringList({"Wand=1:Konsolen,1:Konsolen,2:Halter"}));
    // The result is a tree with nodes of its own, so changes to it do not reach the cached one.
    EXPECT_NE(&model8->get(0).get(0), &tree.get(0).get(0));

    const auto model9 = tree.filterForModel(1, 12, 9);
    // Model 9 is in group 1 only. The link for the whole product group gives "Konsolen" once, and
    // the link to group 3 does not match.
    EXPECT_EQ(Tree(*model9), QStringList({"Wand=1:Konsolen"}));
    // Product group 14 has no execution model groups at all. A link with model group 0 applies
    // without them.
    EXPECT_EQ(Tree(*tree.filterForModel(1, 14, 1)), QStringList({"Boden=3:Fuesse"}));
    // Without any match the result is an empty tree, not a null pointer.
    EXPECT_EQ(tree.filterForModel(1, 99, 1)->size(), 0);
}

TEST_F(MountingStructure, LinksWithoutAModelGroupColumnAreProductGroupLinks)
{
    // The link table is created anew with three columns only, without the model group.
    Open(QStringLiteral(R"SQL(
DROP TABLE BefestigungsstrukturCon;
CREATE TABLE BefestigungsstrukturCon (ID INTEGER, Typ INTEGER, GruppeNr INTEGER);
INSERT INTO Befestigungsstruktur VALUES (1, 1);
INSERT INTO BefestigungsstrukturText VALUES (1, 1, 1, 'Wand', 'Konsolen');
INSERT INTO BefestigungsstrukturCon VALUES (1, 1, 12), (1, 3, 5);
)SQL"));
    const cBefSubStructure& sub = GetQK97Cache().getBefestigungsStruktur(nullptr, nullptr)->get(0).get(0);
    // The missing column counts as model group 0, so the link is valid for the whole product group
    // 12. The link of Typ 3 still gives the material group 5.
    EXPECT_TRUE(sub.appliesTo(12, 0));
    EXPECT_EQ(sub.getMaterialGroups(), std::vector<int>({5}));
}

TEST_F(MountingGroups, ASilencingHandlerKeepsTheUnlinkedMaterialBoxAway)
{
    Open(MountingRows() + QStringLiteral("INSERT INTO befestigungsmaterialgruppedef VALUES (1, 8, 4711), (1, 8, 101);"));
    cKIVOErrorHandlerNoMsg silent;
    // The handler is only pointed to, not owned. The target has to be reset before silent goes out
    // of scope, and it is set just around the one load that reports the unlinked material.
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    const cBefMatGruppe eight(1, 8, true);
    cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
    // Silencing changes the message only: 4711 is skipped and 101 is loaded, exactly as with the
    // message box.
    EXPECT_EQ(Numbers(eight), QList<int>({101}));
    EXPECT_TRUE(display.shown.isEmpty());
}
