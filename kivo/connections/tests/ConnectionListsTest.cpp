// The connection lists of the product-data cache read from the catalogue: connection codes and
// their pictures by both roads, dimension groups, venting and draining position groups and
// coupling groups, with their surcharges, look-ups and progress.

#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/connections/ConnectionLoaders.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Codes of maker 1 (and one of maker 2); code 12 in two kinds; code 3 without texts; code 4 with
// a German text only.
const QString kCodes = QStringLiteral(R"SQL(
INSERT INTO Anschlusspositionscode VALUES
  (1, 12, 1, 11, 8, 5), (1, 12, 2, 19, 22, 6), (2, 12, 1, 1, 7, 0), (1, 3, 1, 19, 8, 0), (1, 4, 1, 6, 7, 0),
  (1, 10, 1, 12, 12, 0), (1, 11, 1, 19, 19, 0), (1, 14, 1, 14, 14, 0);
INSERT INTO AnschlusspositionscodeText VALUES
  (1, 12, 1, 1, 'R', 'Rechts'), (1, 12, 1, 2, 'R-fr', 'Droite'), (1, 12, 1, 3, 'R-it', 'Destra'),
  (1, 12, 2, 1, 'L', 'Links'), (1, 12, 2, 2, 'L-fr', 'Gauche'), (1, 12, 2, 3, 'L-it', 'Sinistra'),
  (2, 12, 1, 1, 'X', 'Fremd'), (2, 12, 1, 2, 'X', 'Fremd'), (2, 12, 1, 3, 'X', 'Fremd'),
  (1, 4, 1, 1, 'VK', 'Ventil'),
  (1, 10, 1, 1, 'LR', 'oben rechts'), (1, 10, 1, 2, 'LR', ''), (1, 10, 1, 3, 'LR', ''),
  (1, 11, 1, 1, 'LL', 'links oben'), (1, 11, 1, 2, 'LL', ''), (1, 11, 1, 3, 'LL', ''),
  (1, 14, 1, 1, 'LM', 'oben Mitte'), (1, 14, 1, 2, 'LM', ''), (1, 14, 1, 3, 'LM', '');
)SQL");

// Writes each code as maker/position/kind in list order, for example "1/12/2", so that one
// comparison checks which codes were read, how many there are and their order.
QStringList CodeNumbers(const cConnectionCodeListe& codes)
{
    QStringList numbers;
    for (int i = 0; i < codes.Count(); ++i)
        numbers << QStringLiteral("%1/%2/%3")
                       .arg(codes.get(i).GetHerstellerNr())
                       .arg(codes.get(i).GetPosition())
                       .arg(codes.get(i).GetPositionsart());
    return numbers;
}

} // namespace

class ConnectionLists : public CacheTest {
protected:
    // The base set-up comes first because it prepares the cache the loaders are entered into. The
    // lists requested in the tests are then read through these loaders.
    void SetUp() override
    {
        CacheTest::SetUp();
        FillConnectionLoaders(GetQK97Cache().getLoaders());
    }

    // The current row of a query of the open database, for the row readers.
    std::unique_ptr<cDataSet> Row(const QString& sql)
    {
        // The query must give at least one row. First() places the set on it, since the row
        // readers take their fields from the current row and do not move the set themselves. The
        // caller owns the set and keeps it alive while a reader uses it.
        std::unique_ptr<cDataSet> rows = database->createNewQuery(sql);
        rows->First();
        return rows;
    }
};

TEST_F(ConnectionLists, CodesWithTextsOfTheDialogLanguageByTheJoin)
{
    Open(kCodes);
    // The language has to be set before the list is requested, because on this road the read
    // fetches the texts of that one language only.
    SetLanguage(2);
    RecordingProgress progress;
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, &progress);
    ASSERT_NE(codes, nullptr);
    // The inner join drops the codes without a French text.
    EXPECT_EQ(CodeNumbers(*codes), QStringList({"1/12/1", "1/12/2", "2/12/1", "1/10/1", "1/11/1", "1/14/1"}));
    const cConnectionCode& code = codes->get(0);
    EXPECT_EQ(code.GetVLPosition(), 11);
    EXPECT_EQ(code.GetRLPosition(), 8);
    EXPECT_EQ(code.GetPosCombiCode(), 5);
    EXPECT_EQ(code.GetHerstellerCode(2), QStringLiteral("R-fr"));
    EXPECT_EQ(code.GetHerstellerBezeichnung(2), QStringLiteral("Droite"));
    // German and Italian rows exist for this code, but they were not fetched. Asking for a
    // language that was not read gives an empty string, not an error.
    EXPECT_EQ(code.GetHerstellerCode(1), QString());
    EXPECT_EQ(code.GetHerstellerCode(3), QString());
    EXPECT_EQ(progress.calls.first(), QStringLiteral("start ") + GetTextById(1021));
    // The maximum counts the joined rows, 6 of the 8 codes in the table, and the positions run
    // from 0 to 5 before the end is reported.
    EXPECT_EQ(progress.calls.mid(1), QStringList({"max 6", "pos 0", "pos 1", "pos 2", "pos 3", "pos 4", "pos 5", "end"}));

    // A kind of -1 accepts any kind and gives the first match in list order: code 12 of maker 1 is
    // stored in kinds 1 and 2, and index 0 is returned.
    EXPECT_EQ(codes->find(1, 12, -1), 0);
    EXPECT_EQ(codes->find(1, 12, 2), 1);
    EXPECT_EQ(codes->find(1, 12, 3), -1);
    // The maker is part of the key, so the same number 12 of maker 2 is a separate entry, behind
    // both kinds of maker 1.
    EXPECT_EQ(codes->find(2, 12, -1), 2);
    EXPECT_EQ(codes->find(1, 13, -1), -1);
    EXPECT_EQ(codes->findCode(1, 14, -1)->GetVLPosition(), 14);
    // A miss is -1 from find, which gives an index, and nullptr from findCode, which gives the
    // code itself. Callers have to test for the matching one.
    EXPECT_EQ(codes->findCode(3, 12, -1), nullptr);
}

TEST_F(ConnectionLists, CodesOfTheWholeTableTakeTheirTextsByKey)
{
    // The same rows as in the join test, but behind a database that makes the loader read the
    // whole code table and look the texts up one code at a time. The two roads differ in which
    // codes remain and in which languages are filled.
    Use<cKeyedTablesDatabase>(kCodes);
    // The dialog language does not narrow this road: with language 3 set, the German and French
    // texts checked below are filled as well.
    SetLanguage(3);
    RecordingProgress progress;
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, &progress);
    ASSERT_NE(codes, nullptr);
    // All 8 codes stay, including 1/3/1 without texts and 1/4/1 with a German text only, both of
    // which the join leaves out in French.
    EXPECT_EQ(CodeNumbers(*codes), QStringList({"1/12/1", "1/12/2", "2/12/1", "1/3/1", "1/4/1", "1/10/1", "1/11/1", "1/14/1"}));
    const cConnectionCode& first = codes->get(0);
    EXPECT_EQ(first.GetHerstellerCode(1), QStringLiteral("R"));
    EXPECT_EQ(first.GetHerstellerCode(2), QStringLiteral("R-fr"));
    EXPECT_EQ(first.GetHerstellerBezeichnung(3), QStringLiteral("Destra"));
    // The second kind of code 12 finds its own texts, not those of the first kind.
    EXPECT_EQ(codes->get(1).GetHerstellerCode(2), QStringLiteral("L-fr"));
    // Maker 2 has its own text row for 12/1, so the key of the text look-up has to contain the
    // maker as well as the position and the kind.
    EXPECT_EQ(codes->get(2).GetHerstellerCode(1), QStringLiteral("X"));
    EXPECT_EQ(codes->get(3).GetHerstellerCode(1), QString()); // no text row
    EXPECT_EQ(codes->get(4).GetHerstellerCode(1), QStringLiteral("VK"));
    EXPECT_EQ(codes->get(4).GetHerstellerCode(2), QString());
    // A database that cannot count gives the maximum 1000.
    EXPECT_EQ(progress.calls.at(1), QStringLiteral("max 1000"));
}

TEST_F(ConnectionLists, LanguagesWithoutCatalogueTextsReadTheGermanOnes)
{
    // A row stored for language 4 is none of the catalogue's: 4 and 5 read the German texts.
    Open(kCodes + QStringLiteral("INSERT INTO AnschlusspositionscodeText VALUES (1, 3, 1, 4, 'Q', 'Quattro');"));
    SetLanguage(1);
    // The German list is the reference. Its numbers and texts are copied into string lists here,
    // because the cache is cleared in the loop and nothing may be read through this pointer
    // afterwards.
    const cConnectionCodeListe* german = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
    ASSERT_NE(german, nullptr);
    const QStringList numbers = CodeNumbers(*german);
    QStringList texts;
    for (int i = 0; i < german->Count(); ++i)
        texts << german->get(i).GetHerstellerCode(1);
    // Without this check two empty lists would compare equal and the loop would prove nothing.
    ASSERT_FALSE(numbers.isEmpty());
    for (int language : {4, 5}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        // The list already read belongs to the previous language. Clearing the cache forces a new
        // read under the language just set.
        GetQK97Cache().clear();
        const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
        ASSERT_NE(codes, nullptr);
        EXPECT_EQ(CodeNumbers(*codes), numbers);
        QStringList read;
        // The German texts are filed under the language that was asked for, so they are fetched
        // with 4 or 5 here and not with 1.
        for (int i = 0; i < codes->Count(); ++i)
            read << codes->get(i).GetHerstellerCode(language);
        EXPECT_EQ(read, texts);
        EXPECT_FALSE(read.contains(QStringLiteral("Q")));
    }
}

TEST_F(ConnectionLists, CodePicturesFirstRowOfACodedPositionStays)
{
    // The first two rows share code 12 and kind 1 and differ in their fourth column. The other two
    // are of kind 0, and the last has a position large enough to run into the coded range of kind
    // 1.
    Open(QStringLiteral("INSERT INTO AnschlusspositionscodeBild VALUES (1, 12, 1, 0, 125, 2, 'first.bmp'), "
                        "(1, 12, 1, 1, 125, 2, 'second.bmp'), (1, 12, 0, 0, 125, 2, 'kind0.bmp'), "
                        "(1, 65548, 0, 0, 125, 2, 'plain.bmp');"));
    RecordingProgress progress;
    const cConnectionCodeImages* images = GetQK97Cache().getConnectionCodeImages(nullptr, &progress);
    ASSERT_NE(images, nullptr);
    // The coded position is kind * 65536 + position, here 65536 + 12 = 65548. A later row with a
    // key that is already taken does not replace the picture, so neither second.bmp nor plain.bmp
    // can be found.
    EXPECT_EQ(images->find(12, 1), QStringLiteral("first.bmp"));
    EXPECT_EQ(images->find(12, 0), QStringLiteral("kind0.bmp"));
    // One ordered key: position 65548 of kind 0 is the coded position of 12 of kind 1.
    EXPECT_EQ(images->find(65548, 0), QStringLiteral("first.bmp"));
    EXPECT_EQ(images->find(13, 1), QString());
    // The maximum counts the rows of the table, 4, although only two different keys are kept.
    EXPECT_EQ(progress.calls.mid(1, 2), QStringList({"max 4", "pos 0"}));

    GetQK97Cache().clear();
    Open(QString());
    RecordingProgress empty;
    ASSERT_NE(GetQK97Cache().getConnectionCodeImages(nullptr, &empty), nullptr);
    // An empty table is a valid result: the list exists and has no entries, and the progress is
    // still started and ended, with no position between.
    EXPECT_EQ(empty.calls.mid(1), QStringList({"max 0", "end"}));
    ASSERT_NE(GetQK97Cache().getConnectionCodeListe(nullptr, nullptr), nullptr);
    EXPECT_EQ(GetQK97Cache().getConnectionCodeListe(nullptr, nullptr)->Count(), 0);
}

TEST_F(ConnectionLists, DimensionGroupsStandardsAndSurcharges)
{
    // Group 1 of 100 spread over the table; group 2 without a standard; group 1 of 105 apart.
    const QString rows = QStringLiteral(R"SQL(
INSERT INTO anschlussdimensionsgruppedef VALUES
  (1, 100, 1, 3, 0, 2, 15.0), (1, 100, 2, 3, 0, 1, 12.5), (1, 100, 1, 5, 1, 0, 9.0),
  (1, 105, 1, 3, 1, 3, 4.0), (1, 100, 1, 7, 1, 7, 20.0), (1, 100, 2, 5, 0, -1, 3.0), (1, 100, 1, 2, 0, 1, 250000.0);
)SQL");
    // Both databases must build the same groups from the same rows. Only the progress maximum may
    // differ, as one of them can count the 7 rows and the other cannot.
    for (const bool sql : {true, false}) {
        GetQK97Cache().clear();
        if (sql)
            Open(rows);
        else
            Use<cKeyedTablesDatabase>(rows);
        RecordingProgress progress;
        const cAnschlDimGroupList* groups = GetQK97Cache().getAnschlDimGroupList(nullptr, &progress);
        ASSERT_NE(groups, nullptr);
        // The seven rows make three groups, keyed by maker, product group and group number. They
        // stand in the order in which each key first appears: 100/1, 100/2, 105/1.
        ASSERT_EQ(groups->Count(), 3);
        EXPECT_EQ(groups->find(1, 100, 1), 0);
        EXPECT_EQ(groups->find(1, 100, 2), 1);
        EXPECT_EQ(groups->find(1, 105, 1), 2);
        EXPECT_EQ(groups->find(2, 100, 1), -1);
        EXPECT_EQ(progress.calls.at(1), sql ? QStringLiteral("max 7") : QStringLiteral("max 1000"));

        const cAnschlDimGroup& first = groups->Get(0);
        // A row joins its existing group even when rows of other groups lie between, so the
        // dimensions are 3, 5, 7 and 2 in table order.
        ASSERT_EQ(first.Count(), 4);
        EXPECT_EQ(first.Get(0).GetDimensionNr(), 3);
        EXPECT_EQ(first.Get(1).GetDimensionNr(), 5);
        EXPECT_EQ(first.Get(2).GetDimensionNr(), 7);
        // Dimensions 5 and 7 are both marked as standard in this group, and the first marked one
        // wins.
        EXPECT_EQ(first.GetStd().GetDimensionNr(), 5);
        // With no dimension marked, the first one of the group, 3, serves as the standard.
        EXPECT_EQ(groups->Get(1).GetStd().GetDimensionNr(), 3);
        // Codes compare exactly: 1 and 2 are both 3/8".
        EXPECT_EQ(first.FindDim(2), 3);
        EXPECT_EQ(first.FindDim(1), -1);
        EXPECT_EQ(first.FindDim(7), 2);

        // Mode 2 turns the percentage into a factor: 15.0 gives 1 + 15 / 100 = 1.15. Mode 0 drops
        // the stored 9.0 and gives no surcharge, and an unknown mode gives the factor 1.0,
        // whatever value is stored.
        const cDiscount expected[] = {cDiscount(1.15, 2, 0), cDiscount(0.0, 0, 0), cDiscount(1.0, 2, 0)};
        EXPECT_EQ(first.Get(0).GetSurcharge(), expected[0]);
        EXPECT_EQ(first.Get(1).GetSurcharge(), expected[1]);
        EXPECT_EQ(first.Get(2).GetSurcharge(), expected[2]); // mode 7: the neutral factor
        EXPECT_EQ(first.Get(3).GetSurcharge().GetType(), 1);
        EXPECT_EQ(groups->Get(1).Get(0).GetSurcharge(), cDiscount(12.5, 1, 0));
        // A negative mode, here -1, is treated like any other unknown one: the stored 3.0 is
        // ignored.
        EXPECT_EQ(groups->Get(1).Get(1).GetSurcharge(), cDiscount(1.0, 2, 0));
        // Mode 3 keeps only its type. The stored 4.0 does not appear in the result.
        EXPECT_EQ(groups->Get(2).Get(0).GetSurcharge(), cDiscount(0.0, 3, 0));
    }
}

TEST_F(ConnectionLists, DimensionGroupWithoutDimensionsHasNoStandard)
{
    Open(QStringLiteral("INSERT INTO anschlussdimensionsgruppedef VALUES (1, 100, 4, 3, 0, 0, 0.0);"));
    const std::unique_ptr<cDataSet> row = Row(QStringLiteral("SELECT * FROM anschlussdimensionsgruppedef"));
    // The constructor takes only the key from the row. The row's dimension 3 is not added, so a
    // group built this way is empty until dimensions are added to it.
    const cAnschlDimGroup empty(*row);
    EXPECT_EQ(empty.GetDimensionGruppeNr(), 4);
    EXPECT_EQ(empty.Count(), 0);
    try {
        // GetStd has no dimension to fall back on here, so it throws. A caller that may hold an
        // empty group has to check Count() first.
        empty.GetStd();
        FAIL() << "no error";
    } catch (const eHKProgError& e) {
        e.MarkHandled();
        // The place of the failure is named in the technical text only. The user text stays
        // general.
        EXPECT_EQ(e.Code(), 0);
        EXPECT_EQ(e.TechnicalText(), QStringLiteral("cAnschlDimGroup::GetStd -> group has no dimensions"));
        EXPECT_EQ(e.UserText(), QStringLiteral("unknown"));
        EXPECT_EQ(e.Caption(), QStringLiteral("fatal"));
    }
}

TEST_F(ConnectionLists, VentingAndDrainingPlacesFoundByTheirCodesFlowPosition)
{
    // Venting group 1 of 100: places with the codes 10 (flow position 12), 11 (19) and 14 (14), the
    // second row of the group after a row of another group; a place whose code is missing (99).
    const QString rows = kCodes + QStringLiteral(R"SQL(
INSERT INTO entlueftungspositionsgruppe VALUES
  (1, 100, 1, 6, 99, 1, 0, 0, 5.0, 1), (1, 100, 1, 6, 10, 1, 1, 10, 10.0, 2), (1, 100, 2, 6, 11, 1, 0, 0, 0.0, 0),
  (1, 100, 1, 6, 11, 1, 2, 11, 25.0, 1), (1, 100, 1, 6, 14, 1, 0, 14, 3.0, 3), (1, 105, 1, 6, 10, 1, 0, 0, 1.0, -1);
INSERT INTO entleerungspositionsgruppe VALUES (1, 100, 1, 7, 4, 1, 1, 4, 0.0, 0);
)SQL");
    Open(rows);
    RecordingProgress progress;
    const cVentilationGroupList* venting = GetQK97Cache().getVentilationGroupList(nullptr, &progress);
    ASSERT_NE(venting, nullptr);
    EXPECT_EQ(progress.calls.first(), QStringLiteral("start ") + GetTextById(1023));
    EXPECT_EQ(progress.calls.mid(1), QStringList({"max 6", "pos 0", "pos 1", "pos 2", "pos 3", "pos 4", "pos 5", "end"}));
    ASSERT_EQ(venting->Count(), 3);
    EXPECT_EQ(venting->find(1, 100, 1), 0);
    EXPECT_EQ(venting->find(1, 100, 2), 1);
    EXPECT_EQ(venting->find(1, 105, 1), 2);
    EXPECT_EQ(venting->find(1, 105, 2), -1);

    const cVentOrDrainingGroup& group = venting->Get(0);
    // Rows 1, 2, 4 and 5 of the table belong to this group. The place with the missing code 99 is
    // kept at index 0 and counts like the others.
    ASSERT_EQ(group.Count(), 4);
    EXPECT_EQ(group.Get(1).GetPosition(), 10);
    EXPECT_EQ(group.Get(2).GetPosition(), 11);
    EXPECT_EQ(group.Get(2).GetDimensionGruppeNr(), 2);
    EXPECT_EQ(group.Get(2).GetPosCombiCode(), 11);
    EXPECT_EQ(group.Get(2).GetTyp(), 6);

    struct Find {
        int position;
        bool exact;
        int index;
    };
    // A position is compared with the flow position of the place's code, not with the code number:
    // place 10 is found at 12. Without exact, neighbouring positions of one group match too, such
    // as 12 with 13 or 14 with 15 and 16. With exact, the place whose code has its flow at 14 is
    // found at 15 and not at 14. Place 99 has no code to give a position, so no search returns
    // index 0.
    const Find finds[] = {
        {12, false, 1}, {13, false, 1}, {20, false, 2}, {19, false, 2},  {1, false, -1},
        {14, false, 3}, {15, false, 3}, {16, false, 3}, {17, false, -1}, {34, false, 1}, // 34 is 12
        {13, true, -1}, {12, true, 1},  {15, true, 3},  {14, true, -1},
    };
    for (const Find& f : finds)
        EXPECT_EQ(group.FindPosition(f.position, f.exact), f.index) << f.position << " exact " << f.exact;

    // Mode 0 none, 1 an amount, 2 a percentage as a factor, 3 not calculable, others neutral.
    EXPECT_EQ(group.Get(0).GetSurcharge(), cDiscount(5.0, 1, 0));
    EXPECT_EQ(group.Get(1).GetSurcharge(), cDiscount(1.1, 2, 0));
    EXPECT_EQ(group.Get(2).GetSurcharge(), cDiscount(25.0, 1, 0));
    EXPECT_EQ(group.Get(3).GetSurcharge(), cDiscount(0.0, 3, 0));
    EXPECT_EQ(venting->Get(1).Get(0).GetSurcharge(), cDiscount(0.0, 0, 0));
    EXPECT_EQ(venting->Get(2).Get(0).GetSurcharge(), cDiscount(1.0, 2, 0));

    // The same loader reads the draining table.
    const cDrainingGroupListe* draining = GetQK97Cache().getDrainingGroupListe(nullptr, nullptr);
    ASSERT_NE(draining, nullptr);
    ASSERT_EQ(draining->Count(), 1);
    EXPECT_EQ(draining->Get(0).Get(0).GetTyp(), 7);
    EXPECT_EQ(draining->Get(0).FindPosition(7, false), 0); // code 4 has its flow at 6
    EXPECT_EQ(draining->GetTableName(), QStringLiteral("entleerungspositionsgruppe"));
    EXPECT_EQ(venting->GetTableName(), QStringLiteral("entlueftungspositionsgruppe"));

    // A group made from its key alone has no places. Searching it gives -1, so callers need no
    // special case for a layout without venting or draining.
    const cVentOrDrainingGroup none(1, 100, 0);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.FindPosition(12, false), -1);
}

TEST_F(ConnectionLists, CouplingGroupsByLayoutInDefinitionOrder)
{
    // Layout 7: definition 2 read before 1, and a second row of definition 1 that is dropped.
    // Layout 8: KupplungsPos 787 = 3 * 256 + 19 of kind 0 and of kind 1.
    Open(QStringLiteral("INSERT INTO AnschlussgruppeKupplung VALUES (7, 2070, 0, 2), (7, 2835, 0, 1), "
                        "(8, 787, 0, 1), (7, 2826, 0, 1), (8, 787, 1, 2);"));
    RecordingProgress progress;
    const cCouplingGroupLst* list = GetQK97Cache().getCouplingGroupLst(nullptr, &progress);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(progress.calls.first(), QStringLiteral("start ") + GetTextById(1022));
    EXPECT_EQ(progress.calls.mid(1), QStringList({"max 5", "pos 0", "pos 1", "pos 2", "pos 3", "pos 4", "end"}));
    // A layout without couplings has no entry in this list, and the look-up gives nullptr instead
    // of an empty group.
    EXPECT_EQ(list->find(9), nullptr);

    const cCouplingGroup* seven = list->find(7);
    ASSERT_NE(seven, nullptr);
    // Layout 7 has three rows but keeps two couplings: 2826 comes after 2835 with the same
    // definition number 1 and is left out.
    EXPECT_EQ(seven->Count(), 2);
    std::vector<int> visited;
    // The callback returns true to stop the walk, and forEach returns whether it was stopped. Here
    // it never stops, so both couplings are visited, by definition number and not in the order of
    // the rows.
    EXPECT_FALSE(seven->forEach([&](int coded) {
        visited.push_back(coded);
        return false;
    }));
    EXPECT_EQ(visited, std::vector<int>({2835, 2070}));
    visited.clear();
    // Stopping at the first coupling makes forEach return true and leaves 2070 unvisited.
    EXPECT_TRUE(seven->forEach([&](int coded) {
        visited.push_back(coded);
        return true;
    }));
    EXPECT_EQ(visited, std::vector<int>({2835}));

    const cCouplingGroup* eight = list->find(8);
    ASSERT_NE(eight, nullptr);
    visited.clear();
    eight->forEach([&](int coded) {
        visited.push_back(coded);
        return false;
    });
    // The kind is added above the two ends: 787 + 65536 = 66323 for kind 1.
    ASSERT_EQ(visited, std::vector<int>({787, 66323}));
    // Both kinds name the ends 3 and 19: the kind is no part of the first end.
    for (const int coded : visited) {
        // Dividing 66323 by 256 alone would give 259. The kind's share of 256 has to be taken off
        // to reach 3, while the remainder 19 is the second end in both kinds.
        EXPECT_EQ(cCouplingGroup::FirstEnd(coded), 3) << coded;
        EXPECT_EQ(cCouplingGroup::SecondEnd(coded), 19) << coded;
    }

    const cCouplingGroup empty;
    bool called = false;
    // The callback would set the flag and ask to stop, so a single call on the empty group would
    // show in both checks.
    EXPECT_FALSE(empty.forEach([&](int) { return called = true; }));
    EXPECT_FALSE(called);
    // A copy holds its own couplings: adding to it leaves the group in the cached list at two.
    cCouplingGroup copy = *seven;
    copy.add(5, 1);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(seven->Count(), 2);
}

TEST_F(ConnectionLists, MissingTableIsReadAgainAtTheNextRequest)
{
    Open(QStringLiteral("DROP TABLE AnschlussgruppeKupplung;"));
    // The failed read must not leave an entry behind that counts as loaded. The error reaches the
    // caller, and the cache stays ready to try again.
    EXPECT_ANY_THROW(GetQK97Cache().getCouplingGroupLst(nullptr, nullptr));
    Execute(QStringLiteral("CREATE TABLE AnschlussgruppeKupplung (ID INTEGER, KupplungsPos INTEGER, Positionsart "
                           "INTEGER, KupplungsDefNr INTEGER); INSERT INTO AnschlussgruppeKupplung VALUES (3, 787, 0, 1)"));
    // There is no clear() before this request on purpose: the list has to be read afresh simply
    // because the first attempt gave none.
    const cCouplingGroupLst* list = GetQK97Cache().getCouplingGroupLst(nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->find(3), nullptr);
}
