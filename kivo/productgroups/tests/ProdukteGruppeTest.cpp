// Product groups read from the catalogue by both roads, their texts by dialog language, the weight
// surcharge, their part of a radiator data record and the list's order and lookups.

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ClsHKProgError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A group row with everything but the numbers and the weight surcharge at 0.
QString GroupRow(int maker, int number, double mehrpreis, int mode, int grenze, int typ = 1)
{
    // Typ is passed last but stands in the ninth column as %6. Seventeen significant digits carry
    // a double such as 0.004 through the SQL text unchanged. The fixed columns are read back in
    // JoinedRowsFillThePlaceOfTheDialogLanguage, so a change here changes what that test must
    // expect.
    return QStringLiteral("INSERT INTO Produktegruppe VALUES (%1, %2, 1, 0, 1, 1, 0, 1, %6, 2, 4, 40, 2, %5, %3, %4);")
        .arg(maker)
        .arg(number)
        .arg(mehrpreis, 0, 'g', 17)
        .arg(mode)
        .arg(grenze)
        .arg(typ);
}

QString GroupText(int maker, int number, int language, const QString& name)
{
    // Several texts end in the language number, "typ 2" or "krit1 2" for language 2, so a test can
    // tell which row a text was read from. The name goes between the quotes as it stands and must
    // not contain a single quote itself.
    return QStringLiteral("INSERT INTO ProduktegruppeText VALUES (%1, %2, %3, '%4', 'kurz', 'lang', 'dialog', 'fabrikat', "
                          "'typ %3', 'lack %3', 'pruef', 'krit1 %3', 'krit2 %3', 'krit3 %3');")
        .arg(maker)
        .arg(number)
        .arg(language)
        .arg(name);
}

// Keeps the group numbers in the order in which the list passes them; the maker is not recorded.
struct cRecordingParser : IProdGroupParser {
    std::vector<int> numbers;
    void parse(const cProdukteGruppe& group) override { numbers.push_back(group.getKey().getProdukteGruppeNr()); }
};

} // namespace

class ProductGroups : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        FillProductGroupLoaders(GetQK97Cache().getLoaders());
    }

    // Asks the cache at every call, so after clear() it gives the newly read list. EXPECT_NE is
    // used because gtest's ASSERT macros need a function that returns void.
    const cProdukteGruppenListe& Groups(cUrProgressHndl* progress = nullptr)
    {
        const cProdukteGruppenListe* list = GetQK97Cache().getProdukteGruppenListe(nullptr, progress);
        EXPECT_NE(list, nullptr);
        return *list;
    }
};

TEST_F(ProductGroups, WeightSurchargeOnlyWithModeAmountAndLimit)
{
    struct Case {
        double mehrpreis;
        int mode;
        int grenze;
        int expectedLimit;
        double expectedValue;
        int expectedType;
    };
    // Neutral means limit 0, value 1.0 and type 2. Mode 1 gives type 1 and mode 2 gives type 2,
    // but only once mode, amount and limit all count: 45.0 with mode 1 and limit 80 is kept whole,
    // while 40.0 with limit 0 falls back to neutral. The value 250000.0 loses only its amount and
    // keeps limit 60 and type 1.
    const Case cases[] = {
        {12.5, 0, 60, 0, 1.0, 2},      // no mode: neutral
        {0.004, 1, 60, 0, 1.0, 2},     // a surcharge too small to count: the limit is not read
        {1.15, 2, 60, 60, 1.15, 2},    // a factor with its limit
        {40.0, 1, 0, 0, 1.0, 2},       // no limit: neutral
        {250000.0, 1, 60, 60, 1.0, 1}, // a value beyond the range of a surcharge becomes 1.0
        {45.0, 1, 80, 80, 45.0, 1},
    };
    QString rows;
    // The cases become groups 10 to 15 in table order. The second loop starts at 10 again and must
    // count in the same way to meet each case's own group.
    int number = 10;
    for (const Case& c : cases) {
        rows += GroupRow(1, number, c.mehrpreis, c.mode, c.grenze) + GroupText(1, number, 1, QStringLiteral("G"));
        ++number;
    }
    Open(rows);
    number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(number);
        const cProdukteGruppe* group = Groups().find(cProdukteGruppeKey(1, number++));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetGewichtsGrenze(), c.expectedLimit);
        EXPECT_DOUBLE_EQ(group->GetGewichtsMehrpreis().GetValue(), c.expectedValue);
        EXPECT_EQ(group->GetGewichtsMehrpreis().GetType(), c.expectedType);
    }
}

TEST_F(ProductGroups, JoinedRowsFillThePlaceOfTheDialogLanguage)
{
    // The blanks and the tab around the first name must be gone after reading.
    Open(GroupRow(1, 100, 0, 0, 0) + GroupText(1, 100, 1, QStringLiteral("  Planora \t"))
         + GroupText(1, 100, 2, QStringLiteral("Planora FR")) + GroupText(1, 100, 4, QStringLiteral("Planora L4")));
    const cProdukteGruppe* group = Groups().find(cProdukteGruppeKey(1, 100));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetProduktName(), QStringLiteral("Planora"));
    EXPECT_EQ(group->GetTabTyp(), QStringLiteral("typ 1"));
    EXPECT_EQ(group->GetHeizkoerpertyp(), 1);
    EXPECT_EQ(group->GetAufbaukennzahl(), 2);
    EXPECT_EQ(group->GetElementabstufung(), 2);
    EXPECT_TRUE(group->HasKrit(0));
    EXPECT_FALSE(group->HasKrit(1));
    EXPECT_TRUE(group->HasKrit(2));
    EXPECT_TRUE(group->IsKritLamellen());
    EXPECT_FALSE(group->IsKritDoppeltePlatten());
    EXPECT_TRUE(group->IsInVorbereitung());

    SetLanguage(2);
    // The list holds the texts of the language it was read in, so it is emptied and read again.
    // The group is looked up anew too, because the old pointer belongs to the emptied list.
    GetQK97Cache().clear();
    group = Groups().find(cProdukteGruppeKey(1, 100));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetProduktName(), QStringLiteral("Planora FR"));
    // A joined read fills only the place of the dialog language: place 1 stays empty although the
    // table has a German row.
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 1), QString());
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 3), QString());

    // A language without catalogue texts reads the German rows (a row stored for 4 is none of
    // the catalogue's) into the German place and answers it.
    cDialogSprache().SetNewLanguage(4);
    GetQK97Cache().clear();
    group = Groups().find(cProdukteGruppeKey(1, 100));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetProduktName(), QStringLiteral("Planora"));
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 1), QStringLiteral("Planora"));
    // Language 5 is answered from the German place. That differs from language 3 above, which
    // stays empty when its texts were not read.
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 5), QStringLiteral("Planora"));
}

TEST_F(ProductGroups, WholeTablesReadEveryLanguageFound)
{
    // Here the tables are read whole instead of joined. The dialog language is still German, yet
    // the texts of language 3 must arrive too. Group 1/100 has 7 in the ninth column, which makes
    // it a ceiling panel; 1/101 has no text row.
    Use<cKeyedTablesDatabase>(
        QStringLiteral("INSERT INTO Produktegruppe VALUES (1, 100, 1, 1, 0, 0, 0, 0, 7, 2, 0, 0, 0, 0, 0, 0);")
        + GroupText(1, 100, 1, QStringLiteral("Caelo")) + GroupText(1, 100, 3, QStringLiteral("Caelo IT"))
        + GroupRow(1, 101, 0, 0, 0));
    RecordingProgress progress;
    // The progress goes to the request that builds the list. The later Groups() calls pass none
    // and use the list that is already there.
    const cProdukteGruppe* group = Groups(&progress).find(cProdukteGruppeKey(1, 100));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 1), QStringLiteral("Caelo"));
    // A catalogue language without a row gives an empty text, not the German one.
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 2), QString());
    EXPECT_EQ(group->GetText(cProdukteGruppe::ProduktName, 3), QStringLiteral("Caelo IT"));
    EXPECT_EQ(group->GetText(cProdukteGruppe::Entscheidung3Krit, 3), QStringLiteral("krit3 3"));
    // The flag of a language comes from the group row only when its texts were found.
    EXPECT_TRUE(group->HasKrit(0));
    EXPECT_FALSE(group->HasKrit(1));
    EXPECT_FALSE(group->HasKrit(2));
    EXPECT_TRUE(IsDSPProdukteGruppe(cProdukteGruppeKey(1, 100)));
    EXPECT_FALSE(IsDSPProdukteGruppe(cProdukteGruppeKey(1, 101)));
    // The maker must match as well as the number, and a group that is not in the list is no
    // ceiling panel.
    EXPECT_FALSE(IsDSPProdukteGruppe(cProdukteGruppeKey(2, 100)));
    EXPECT_FALSE(IsDSPProdukteGruppe(cProdukteGruppeKey(1, 999)));
    // A group without any text row is kept with empty texts.
    ASSERT_NE(Groups().find(cProdukteGruppeKey(1, 101)), nullptr);
    EXPECT_EQ(Groups().find(cProdukteGruppeKey(1, 101))->GetProduktName(), QString());
    EXPECT_EQ(progress.calls, (QStringList{QStringLiteral("start ") + GetTextById(1017), QStringLiteral("max 1000"),
                                           QStringLiteral("pos 1"), QStringLiteral("pos 2"), QStringLiteral("end")}));
}

TEST_F(ProductGroups, ListKeepsTheFirstGroupOfANumber)
{
    Open(GroupRow(1, 120, 0, 0, 0) + GroupRow(2, 120, 0, 0, 0) + GroupRow(1, 130, 0, 0, 0)
         + GroupText(1, 120, 1, QStringLiteral("eins")) + GroupText(2, 120, 1, QStringLiteral("zwei"))
         + GroupText(1, 130, 1, QStringLiteral("drei")));
    // Progress counts the rows read, not the groups kept: three rows give three positions, though
    // the list ends up with two groups.
    RecordingProgress progress;
    const cProdukteGruppenListe& list = Groups(&progress);
    EXPECT_EQ(list.size(), 2);
    ASSERT_NE(list.find(cProdukteGruppeKey(1, 120)), nullptr);
    EXPECT_EQ(list.find(cProdukteGruppeKey(1, 120))->GetProduktName(), QStringLiteral("eins"));
    // Number 120 is taken by maker 1. The list drops the second group of that number, and find
    // compares the maker, so it does not hand out maker 1's group instead.
    EXPECT_EQ(list.find(cProdukteGruppeKey(2, 120)), nullptr);
    EXPECT_EQ(list.find(cProdukteGruppeKey(1, 121)), nullptr);
    // Joined rows set no maximum.
    EXPECT_EQ(progress.calls, (QStringList{QStringLiteral("start ") + GetTextById(1017), QStringLiteral("pos 1"),
                                           QStringLiteral("pos 2"), QStringLiteral("pos 3"), QStringLiteral("end")}));

    cProdukteGruppenListe own;
    EXPECT_EQ(own.find(cProdukteGruppeKey(1, 120)), nullptr);
    own.add(cProdukteGruppe(cProdukteGruppeKey(1, 5), QStringLiteral("a")));
    // The list refuses this group by itself, without the cache or a database: number 5 is already
    // held.
    own.add(cProdukteGruppe(cProdukteGruppeKey(2, 5), QStringLiteral("b")));
    EXPECT_EQ(own.size(), 1);
    // The text given to the constructor is the TabTyp, and it is answered for language 3 as well.
    EXPECT_EQ(own.find(cProdukteGruppeKey(1, 5))->GetText(cProdukteGruppe::TabTyp, 3), QStringLiteral("a"));
}

TEST_F(ProductGroups, VisitPassesNegativeGroupsAfterTheirPartner)
{
    cProdukteGruppenListe list;
    // The visit goes by ascending number and not in the order of adding: 3, then 5 with its
    // negative partner -5 right after it. -7 is left out because there is no 7, and 0 is not
    // passed either.
    for (int number : {5, -5, 3, 0, -7})
        list.add(cProdukteGruppe(cProdukteGruppeKey(1, number), QStringLiteral("s")));
    cRecordingParser parser;
    list.VisitAll(parser);
    EXPECT_EQ(parser.numbers, (std::vector<int>{3, 5, -5}));
}

TEST_F(ProductGroups, RadDataGetTheProductTypeInTheCodePage)
{
    // The type has 300 characters, more than the record's field can take. What remains is 255: the
    // euro sign, the "?" and 253 times "x".
    QString typ = QStringLiteral("\u20ac\u0141") + QString(298, u'x');
    cProdukteGruppe group(cProdukteGruppeKey(3, 210), typ);
    cHKDataRecord record{};
    // The field is filled with letters first, because in a zeroed record nobody could see whether
    // FillRadData clears it.
    std::memset(record.ModelText, 'm', sizeof record.ModelText);
    group.FillRadData(record);
    EXPECT_EQ(record.Producer, 3);
    EXPECT_EQ(record.CompositionCode, 0);
    // The euro sign is 0x80 in the code page; a letter outside it becomes "?".
    EXPECT_EQ(static_cast<unsigned char>(record.MakeText[0]), 0x80);
    EXPECT_EQ(record.MakeText[1], '?');
    EXPECT_EQ(record.MakeText[254], 'x');
    EXPECT_EQ(RecordText(record.MakeText), QStringLiteral("\u20ac?") + QString(253, u'x'));
    EXPECT_EQ(record.ModelText[0], 0);
    // The far end is checked too, so a single terminator at the start would not be enough.
    EXPECT_EQ(record.ModelText[254], 0);
    EXPECT_EQ(RecordText(record.ModelText), QString());

    cProdukteGruppe shortType(cProdukteGruppeKey(1, 100), QStringLiteral("Flachheizkörper"));
    // The same record is used again, so the short type has to end properly and leave none of the
    // earlier "x" readable behind it.
    shortType.FillRadData(record);
    EXPECT_EQ(RecordText(record.MakeText), QStringLiteral("Flachheizkörper"));
}

TEST_F(ProductGroups, CriterionCaptionsByIndex)
{
    Open(GroupRow(1, 100, 0, 0, 0) + GroupText(1, 100, 1, QStringLiteral("P")));
    const cProdukteGruppe& group = *Groups().find(cProdukteGruppeKey(1, 100));
    EXPECT_EQ(group.GetEntscheidungKrit(0), QStringLiteral("krit1 1"));
    EXPECT_EQ(group.GetEntscheidungKrit(1), QStringLiteral("krit2 1"));
    EXPECT_EQ(group.GetEntscheidungKrit(2), QStringLiteral("krit3 1"));
    // An index outside 0 to 2 gives the first caption, above and below the range, whereas HasKrit
    // answers false for index 3.
    EXPECT_EQ(group.GetEntscheidungKrit(7), QStringLiteral("krit1 1"));
    EXPECT_EQ(group.GetEntscheidungKrit(-1), QStringLiteral("krit1 1"));
    EXPECT_FALSE(group.HasKrit(3));
}

TEST_F(ProductGroups, ARowWithoutAColumnFailsTheLoad)
{
    // The table is replaced by one with three columns, so the row for 1/100 exists but the other
    // columns cannot be read.
    Open(QStringLiteral("DROP TABLE Produktegruppe; CREATE TABLE Produktegruppe (HerstellerNr INTEGER, ProdukteGruppeNr INTEGER, "
                        "Heizkoerpertyp INTEGER); INSERT INTO Produktegruppe VALUES (1, 100, 1);")
         + GroupText(1, 100, 1, QStringLiteral("P")));
    // Nothing half-read is kept: the second request reads again and fails again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool raised = false;
        try {
            GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
        } catch (...) {
            // Called inside the handler, while the caught exception is still the current one.
            MarkCurrentErrorHandled();
            raised = true;
        }
        EXPECT_TRUE(raised);
    }
}
