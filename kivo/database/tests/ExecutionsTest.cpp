// Keys, execution model groups and execution assignments: matching surcharge ranges, reading the
// rows with their prices and texts, and selecting the rows of a model.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsConstructionDispatch.h"

#include <gtest/gtest.h>

namespace {

// Maker 1, product group 12: model groups 1 (no members: every model), 3 (models 4 and 5), 5
// (model 5) and a member row of the missing group 9. Assignments of types 1 and 2 in several
// model groups; one assignment of product group 13.
const QString kExecutions = QStringLiteral(R"SQL(
INSERT INTO Ausfuehrungsmodellgruppenintern VALUES
  (1, 12, 1, '  alle  '), (1, 12, 3, 'drei'), (1, 12, 5, 'fuenf'), (1, 12, 3, 'drei bis'), (1, 13, 1, 'alle');
INSERT INTO Ausfuehrungsmodellgruppenliste VALUES
  (1, 12, 3, 4), (1, 12, 3, 5), (1, 12, 5, 5), (1, 12, 9, 4);
INSERT INTO Ausfuehrungszuteilung (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, BeiWasserHK,
  BeiElektroWasserHK, BeiElektroHK, MussGewaehltWerden, ZusatzInfoNoetig, SkizzeNoetig, AusfGruppenNr,
  AnschlussgruppenNr, BefMatGruppenNr, Minimalanzahl, Maximalanzahl, MinLaenge, MaxLaenge, Ausschlussnummer,
  Leistungsabweichung, Grundpreis, PauschalMinimalPreis, AusfuehrungsTyp, Mehrpreis, MehrpreisMode) VALUES
  (1, 12, 1, 5, 1, 0, 1, 0, 0, 1, 2, 3, 4, 1, 9, 400, 3000, 7, 1.5, 12.5, 2.5, 1, 10, 2),
  (1, 12, 3, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40.0, 0, 1, 5, 3),
  (1, 12, 5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 1),
  (1, 12, 1, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 7),
  (1, 13, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0);
INSERT INTO Ausfuehrungszuteilungtext VALUES
  (1, 12, 1, 5, 1, ' STD ', ' Standardfarbe ', 'weiss'), (1, 12, 1, 5, 2, 'STD', 'Couleur standard', 'blanc'),
  (1, 12, 1, 5, 3, 'STD', 'Colore standard', 'bianco'),
  (1, 12, 3, 6, 1, 'SF', 'Sonderform', ''), (1, 12, 3, 6, 2, 'SF', 'Forme', ''),
  (1, 12, 5, 7, 1, 'X', 'Fuenf', ''), (1, 12, 5, 7, 2, 'X', 'Cinq', ''),
  (1, 12, 1, 8, 1, 'VE', 'Ventil', ''), (1, 12, 1, 8, 2, 'VE', 'Vanne', ''),
  (1, 13, 1, 5, 1, 'STD', 'Standard', ''), (1, 13, 1, 5, 2, 'STD', 'Standard', '');
)SQL");

// Reduces a result to its surcharge numbers in list order, so that one comparison checks both
// which rows were selected and in what sequence. GetKey4 delivers the lower end of a row's
// surcharge range.
QList<int> SurchargeNumbers(const cConstructionDispatchList& list)
{
    QList<int> numbers;
    for (int i = 0; i < list.size(); ++i)
        numbers << list.get(i).getKey().GetKey4();
    return numbers;
}

} // namespace

// matches() is called on the key of a stored row with the key that is asked for, and the two sides
// are not interchangeable. Maker, product group and model group have to be equal in both; the
// surcharge numbers are compared as inclusive ranges.
TEST(Keys, DispatchKeysMatchSingleNumbersAndRanges)
{
    struct Case {
        cConstructionDispatchKey row;
        cConstructionDispatchKey asked;
        bool matches;
    };
    // A row with a single number matches when the asked range contains it: 8 lies in 4..9 but not
    // in 9..9. A row with a real range has to cover the asked range instead: 4..6 covers 5..6,
    // while 5..7 reaches past 6. For 9..4 the direction matters: 8 is not at least 9, so the
    // single number is refused, whereas a covering test (8 <= 9 and 4 <= 8) would accept it.
    const Case cases[] = {
        {{1, 12, 3, 8, 8}, {1, 12, 3, 8, 8}, true},
        {{1, 12, 3, 8, 8}, {1, 12, 3, 4, 9}, true},
        {{1, 12, 3, 8, 8}, {1, 12, 3, 9, 9}, false},
        {{1, 12, 3, 8, 8}, {1, 12, 3, 9, 4}, false}, // an empty range holds nothing
        {{1, 12, 3, 4, 6}, {1, 12, 3, 5, 6}, true},
        {{1, 12, 3, 4, 6}, {1, 12, 3, 5, 7}, false},
        {{1, 12, 3, 4, 6}, {1, 12, 3, 4, 6}, true},
        {{1, 12, 3, 8, 8}, {1, 12, 4, 8, 8}, false},
        {{1, 12, 3, 8, 8}, {1, 13, 3, 8, 8}, false},
        {{1, 12, 3, 8, 8}, {2, 12, 3, 8, 8}, false},
        {{1, 12, 3, -2, -2}, {1, 12, 3, -5, 0}, true},
    };
    for (const Case& c : cases) {
        // The message prints both ranges and the asked model group, because the table rows have no
        // names of their own.
        EXPECT_EQ(c.row.matches(c.asked), c.matches)
            << c.row.GetKey4() << ".." << c.row.getZuschlagNrBis() << " vs " << c.asked.GetKey4() << ".."
            << c.asked.getZuschlagNrBis() << " group " << c.asked.getAusfModellGruppeNr();
    }
    // Only maker and product group count here; the model group and the surcharge range of the key
    // play no part. The second check keeps group 12 and changes the maker alone.
    EXPECT_TRUE(cConstructionDispatchKey(1, 12, 3, 8, 8).isOfProdukteGruppe(cProdukteGruppeKey(1, 12)));
    EXPECT_FALSE(cConstructionDispatchKey(1, 12, 3, 8, 8).isOfProdukteGruppe(cProdukteGruppeKey(2, 12)));
}

// The order has to be strict and agree with equality, as ordered containers and sorting require of
// a key.
TEST(Keys, ProductGroupKeysOrderByMakerThenGroup)
{
    EXPECT_TRUE(cProdukteGruppeKey(1, 20) == cProdukteGruppeKey(1, 20));
    EXPECT_FALSE(cProdukteGruppeKey(1, 20) == cProdukteGruppeKey(2, 20));
    // The maker decides first: 1 < 2 settles it although group 30 is greater than group 5. The
    // group is compared only between equal makers, as in the next line.
    EXPECT_TRUE(cProdukteGruppeKey(1, 30) < cProdukteGruppeKey(2, 5));
    EXPECT_TRUE(cProdukteGruppeKey(2, 5) < cProdukteGruppeKey(2, 6));
    // A key is not less than itself. With <= in the last step of the comparison this would fail.
    EXPECT_FALSE(cProdukteGruppeKey(2, 6) < cProdukteGruppeKey(2, 6));
    // Negative numbers are ordered by value: maker -1 comes before maker 0, whatever the groups
    // are.
    EXPECT_TRUE(cProdukteGruppeKey(-1, 0) < cProdukteGruppeKey(0, -5));
}

// The combined number is product group * 10000 + model number, so 150 and 7 give 1500007. The
// maker is not part of it, and all comparisons of model keys rest on this number.
TEST(Keys, ModelKeysCompareByTheirCombinedNumberAlone)
{
    const cModellKey key(1, 150, 7);
    EXPECT_EQ(key.GetCombinedNo(), 1500007);
    // The one-argument constructor splits the number again: 1500007 / 10000 is 150, the remainder
    // is 7. The maker cannot be recovered from it; the 1 read back is what this constructor sets,
    // not something the number carried.
    const cModellKey back(key.GetCombinedNo());
    EXPECT_EQ(back.GetHerstellerNr(), 1);
    EXPECT_EQ(back.GetProdukteGruppeNr(), 150);
    EXPECT_EQ(back.GetModellNr(), 7);

    // Both keys combine to 1500007, so they are equal, and the next two lines show that neither is
    // less than the other. A container keyed by cModellKey therefore holds one entry for the same
    // model of two makers.
    EXPECT_TRUE(cModellKey(1, 150, 7) == cModellKey(2, 150, 7));
    EXPECT_FALSE(cModellKey(1, 150, 7) < cModellKey(2, 150, 7));
    EXPECT_FALSE(cModellKey(2, 150, 7) < cModellKey(1, 150, 7));
    // 1499999 against 1500000: the highest four-digit model number still sorts before model 0 of
    // the next product group.
    EXPECT_TRUE(cModellKey(1, 149, 9999) < cModellKey(1, 150, 0));

    // The model number is not limited to four digits when combining. 1500000 + 10000 is 1510000,
    // which splits into group 151 and model 0, so a model number of 10000 or more turns into
    // another product group's key.
    const cModellKey overflow(cModellKey(1, 150, 10000).GetCombinedNo());
    EXPECT_EQ(overflow.GetProdukteGruppeNr(), 151);
    EXPECT_EQ(overflow.GetModellNr(), 0);
    // Integer division in C++ truncates towards zero, so -5 / 10000 is 0 and the remainder keeps
    // its sign.
    const cModellKey negative(-5);
    EXPECT_EQ(negative.GetProdukteGruppeNr(), 0);
    EXPECT_EQ(negative.GetModellNr(), -5);
    EXPECT_EQ(cModellKey(0).GetCombinedNo(), 0);
    // The product group key does keep the maker, unlike the combined number, and its comparison
    // includes it.
    EXPECT_EQ(cModellKey(1, 12, 3).GetProdukteGruppeKey(), cProdukteGruppeKey(1, 12));
}

using ExecutionModelGroups = CacheTest;

// Loading attaches the member rows to the group rows; isModelInGroup then answers from the loaded
// members and needs no further query.
TEST_F(ExecutionModelGroups, MembershipOfAModel)
{
    Open(kExecutions);
    RecordingProgress progress;
    cAusfModGrpLstIntern groups;
    groups.load(*database, &progress);
    // Every group row becomes an entry, the repeated group 3 and the one of product group 13
    // included. The indices in the table below depend on this row order.
    ASSERT_EQ(groups.size(), 5);
    // 5 groups and 4 members, each row one position.
    EXPECT_EQ(progress.calls,
              QStringList({"max 9", "pos 1", "pos 2", "pos 3", "pos 4", "pos 5", "pos 6", "pos 7", "pos 8", "pos 9"}));
    // The name is stored with blanks around it and is trimmed when it is read.
    EXPECT_EQ(groups.get(0).getInternBezeichnung(), QStringLiteral("alle"));

    struct Case {
        int group; // index
        cModellKey model;
        bool in;
    };
    // Index 1 is the first group 3 with the models 4 and 5, index 2 is group 5 with model 5, index
    // 3 is the repeated group 3. Having no members opens a group to every model only if its number
    // is 1, so index 3 holds nothing.
    const Case cases[] = {
        {0, {1, 12, 77}, true},  // group 1 without members: every model of its product group
        {0, {1, 13, 77}, false}, // another product group
        {0, {2, 12, 77}, false}, // another maker
        {1, {1, 12, 4}, true},   {1, {1, 12, 5}, true},  {1, {1, 12, 6}, false}, {2, {1, 12, 5}, true},
        {2, {1, 12, 4}, false},  {3, {1, 12, 4}, false}, // the second group 3 got no member: the members went to the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(groups.get(c.group).isModelInGroup(c.model), c.in) << c.group << " " << c.model.GetModellNr();

    // The member row of the missing group 9 changed nothing.
    EXPECT_EQ(groups.indexOf(1, 12, 9), -1);
    // Indices 1 and 3 both carry the key 1, 12, 3; the search returns the first of them.
    EXPECT_EQ(groups.indexOf(1, 12, 3), 1);
}

// The rule "holds every model" needs both conditions, the group number 1 and an empty member list.
// Each group here meets just one of them.
TEST_F(ExecutionModelGroups, GroupNumberOneWithMembersAndGroupTwoWithout)
{
    Open(QStringLiteral("INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 12, 1, 'eins'), (1, 12, 2, 'zwei');"
                        "INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 12, 1, 4);"));
    cAusfModGrpLstIntern groups;
    groups.load(*database, nullptr);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(groups.get(0).isModelInGroup(cModellKey(1, 12, 4)));
    // One member is enough to turn group 1 into an ordinary group: model 4 is in, model 5 is not.
    EXPECT_FALSE(groups.get(0).isModelInGroup(cModellKey(1, 12, 5)));
    EXPECT_FALSE(groups.get(1).isModelInGroup(cModellKey(1, 12, 4)));
}

// filterByModel adds to the target and does not clear it, so several models can be collected in
// one list. A caller that wants one model's groups has to pass an empty list.
TEST_F(ExecutionModelGroups, FilterAppendsCopiesOfEveryGroupHoldingTheModel)
{
    Open(QStringLiteral("INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 12, 1, 'a'), (1, 12, 1, 'b'), (1, 14, 1, 'c');"));
    cAusfModGrpLstIntern all;
    all.load(*database, nullptr);
    cAusfModGrpLstIntern filtered;
    // Product group 14 is asked for first, so "c" comes before "a" and "b" although it is the last
    // row of the source list.
    all.filterByModel(filtered, cModellKey(1, 14, 2));
    all.filterByModel(filtered, cModellKey(1, 12, 2));
    ASSERT_EQ(filtered.size(), 3);
    EXPECT_EQ(filtered.get(0).getInternBezeichnung(), QStringLiteral("c"));
    EXPECT_EQ(filtered.get(1).getInternBezeichnung(), QStringLiteral("a"));
    EXPECT_EQ(filtered.get(2).getInternBezeichnung(), QStringLiteral("b"));
    // Positions are those of the filtered list: "c" stands at 0 and the first group of product
    // group 12 at 1.
    EXPECT_EQ(filtered.indexOf(1, 12, 1), 1);
    // Different addresses show that the target holds its own objects and not those of the source
    // list.
    EXPECT_NE(&filtered.get(1), &all.get(0));
}

using ExecutionAssignments = CacheTest;

TEST_F(ExecutionAssignments, RowsCarryTheirPricesFlagsAndTexts)
{
    Open(kExecutions);
    RecordingProgress progress;
    cConstructionDispatchList list;
    list.load(*database, &progress);
    // The rows stay in insertion order, so index 0 is surcharge 5, 1 is surcharge 6, 2 is
    // surcharge 7 and 3 is surcharge 8 of type 2.
    ASSERT_EQ(list.size(), 5);
    // No maximum on the query path; the position counts the rows read.
    EXPECT_EQ(progress.calls, QStringList({"pos 1", "pos 2", "pos 3", "pos 4", "pos 5"}));

    const cConstructionDispatch& row = list.get(0);
    EXPECT_TRUE(row.isBeiWasserHK());
    EXPECT_FALSE(row.isBeiElektroWasserHK());
    EXPECT_TRUE(row.isBeiElektroHK());
    EXPECT_TRUE(row.isSkizzeNoetig());
    EXPECT_EQ(row.getAusfGruppenNr(), 2);
    EXPECT_EQ(row.getAnschlussgruppenNr(), 3);
    EXPECT_EQ(row.getBefMatGruppenNr(), 4);
    EXPECT_EQ(row.getMinLaenge(), 400);
    EXPECT_EQ(row.getMaxLaenge(), 3000);
    EXPECT_EQ(row.getAusschlussnummer(), 7);
    EXPECT_DOUBLE_EQ(row.getLeistungsabweichung(), 1.5);
    EXPECT_DOUBLE_EQ(row.getGrundpreis(), 12.5);
    EXPECT_DOUBLE_EQ(row.getPauschalMinimalPreis(), 2.5);
    EXPECT_EQ(row.getAusfuehrungsTyp(), 1);
    // A percentage of 10 is the factor 1.1.
    EXPECT_EQ(row.getMehrpreis().GetType(), 2);
    // The stored surcharge of 10 with mode 2 is converted while loading, 1 + 10 / 100, so users of
    // the row multiply by the value and must not treat it as a percentage again.
    EXPECT_DOUBLE_EQ(row.getMehrpreis().GetValue(), 1.1);
    EXPECT_EQ(row.getText(0), QStringLiteral("Standardfarbe"));
    EXPECT_EQ(row.getHerstellerCode(0), QStringLiteral("STD"));
    EXPECT_EQ(row.getBeschreibung(0), QStringLiteral("weiss"));
    // Slots are numbered from 0, languages from 1. With language 1 only slot 0 is filled, although
    // the table has a French text for this row too.
    EXPECT_EQ(row.getText(1), QString());
    EXPECT_EQ(row.getText(3), QStringLiteral("Standardfarbe")) << "language 4 reads the German text";
    // An index below the first slot yields an empty text instead of reaching outside the slots.
    EXPECT_EQ(row.getText(-1), QString());

    // A surcharge that cannot be calculated marks the base price.
    EXPECT_EQ(list.get(1).getMehrpreis().GetType(), 3);
    // The row stores a base price of 40.0 with surcharge mode 3; loading replaces the price by
    // 9999.99.
    EXPECT_DOUBLE_EQ(list.get(1).getGrundpreis(), 9999.99);
    // An unknown surcharge mode is the neutral factor.
    EXPECT_EQ(list.get(3).getMehrpreis().GetType(), 2);
    // Mode 7 is stored for surcharge 8. It is turned into type 2 with the factor 1.0, so
    // multiplying by it leaves a price unchanged.
    EXPECT_DOUBLE_EQ(list.get(3).getMehrpreis().GetValue(), 1.0);
}

TEST_F(ExecutionAssignments, OnlyTheSlotOfTheDialogLanguageIsFilled)
{
    Open(kExecutions);
    // The language has to be set before load, because the text slot is chosen and filled while the
    // rows are read.
    SetLanguage(2);
    cConstructionDispatchList list;
    list.load(*database, nullptr);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.get(0).getText(0), QString());
    EXPECT_EQ(list.get(0).getText(1), QStringLiteral("Couleur standard"));
    EXPECT_EQ(list.get(0).getText(2), QString());
    // The caption comes from the slot of the current dialog language, here slot 1, not from the
    // first slot.
    EXPECT_EQ(cHKProgExecution(list.get(0), QStringLiteral("links")).getCaption(), QStringLiteral("Couleur standard"));

    // The dialog languages 4 and 5 have no catalogue texts: they read the German rows (a row
    // stored for 4 is none of the catalogue's).
    Execute(QStringLiteral("INSERT INTO Ausfuehrungszuteilungtext VALUES (1, 12, 1, 5, 4, 'R', 'Rumantsch', '')"));
    for (int language : {4, 5}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        cConstructionDispatchList other;
        other.load(*database, nullptr);
        // Still five rows: the additional text row belongs to an existing assignment and does not
        // produce a second entry for it.
        ASSERT_EQ(other.size(), 5);
        EXPECT_EQ(other.get(0).getText(0), QStringLiteral("Standardfarbe"));
        EXPECT_EQ(cHKProgExecution(other.get(0), QString()).getCaption(), QStringLiteral("Standardfarbe"));
    }
}

TEST_F(ExecutionAssignments, AChosenExecutionCopiesTheRow)
{
    Open(kExecutions);
    cConstructionDispatchList list;
    list.load(*database, nullptr);
    // The chosen execution takes its values from the row under other names: the fixing group is
    // BefMatGruppenNr (4), the fixed price is Grundpreis (12.5) and the price per unit is
    // PauschalMinimalPreis (2.5). The second argument becomes the comment.
    const cHKProgExecution chosen(list.get(0), QStringLiteral("links"));
    EXPECT_EQ(chosen.getFixingGroup(), 4);
    EXPECT_DOUBLE_EQ(chosen.getQAbw(), 1.5);
    EXPECT_DOUBLE_EQ(chosen.getPriceFix(), 12.5);
    EXPECT_DOUBLE_EQ(chosen.getPricePerUnit(), 2.5);
    EXPECT_EQ(chosen.getCaption(), QStringLiteral("Standardfarbe"));
    EXPECT_EQ(chosen.getComment(), QStringLiteral("links"));
    EXPECT_DOUBLE_EQ(chosen.getAddPrice().GetValue(), 1.1);
    EXPECT_TRUE(chosen.getKey().matches(cConstructionDispatchKey(1, 12, 1, 5, 5)));
}

TEST_F(ExecutionAssignments, LookupsByKeyAndType)
{
    Open(kExecutions);
    cConstructionDispatchList list;
    list.load(*database, nullptr);
    // The range 0..99 in model group 1 covers the surcharges 5 and 8, so the type decides: type 2
    // finds index 3, type 1 finds index 0.
    EXPECT_EQ(list.indexOf(cConstructionDispatchKey(1, 12, 1, 0, 99), 2), 3);
    EXPECT_EQ(list.indexOf(cConstructionDispatchKey(1, 12, 1, 0, 99), 1), 0);
    // Surcharges 6 and 7 do exist, but in the model groups 3 and 5. The model group of the key has
    // to be equal, so nothing is found.
    EXPECT_EQ(list.indexOf(cConstructionDispatchKey(1, 12, 1, 6, 7), 1), -1);
    ASSERT_NE(list.find(cConstructionDispatchKey(1, 12, 5, 7, 7)), nullptr);
    // find returns a pointer to the list's own entry, not to a copy, so it must not be used after
    // the list is gone.
    EXPECT_EQ(list.find(cConstructionDispatchKey(1, 12, 5, 7, 7)), &list.get(2));
    EXPECT_EQ(list.find(cConstructionDispatchKey(1, 12, 4, 7, 7)), nullptr);
}

TEST_F(ExecutionAssignments, RowsForAModelFollowItsExecutionModelGroups)
{
    Open(kExecutions);
    const cConstructionDispatchList& list = *GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    // Model 5 is in the groups 1 (every model), 3 and 5.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(1, 12, 5), 1)), QList<int>({5, 6, 7}));
    // Model 4 is in the groups 1 and 3.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(1, 12, 4), 1)), QList<int>({5, 6}));
    // The type is checked in addition to the model group: of the rows in group 1, surcharge 8 is
    // the only one of type 2.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(1, 12, 4), 2)), QList<int>({8}));
    // Product group 13 has its own rows only.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(1, 13, 4), 1)), QList<int>({5}));
    // The maker is not compared in the product-group step, and a model of another maker is in
    // no execution model group: every row of the type and product group applies.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(2, 12, 4), 1)), QList<int>({5, 6, 7}));
}

TEST_F(ExecutionAssignments, AModelInGroupsThreeAndFiveGetsOnlyTheirRows)
{
    // Surcharge 4 is assigned to model group 1, but no group 1 is defined here. Group 6 has model
    // 9 as its only member.
    Open(QStringLiteral(R"SQL(
INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 12, 3, 'drei'), (1, 12, 5, 'fuenf'), (1, 12, 6, 'sechs');
INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 12, 3, 4), (1, 12, 5, 4), (1, 12, 6, 9);
INSERT INTO Ausfuehrungszuteilung (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, AusfuehrungsTyp,
  BeiWasserHK, BeiElektroWasserHK, BeiElektroHK, MussGewaehltWerden, ZusatzInfoNoetig, SkizzeNoetig, AusfGruppenNr,
  AnschlussgruppenNr, BefMatGruppenNr, Minimalanzahl, Maximalanzahl, MinLaenge, MaxLaenge, Ausschlussnummer,
  Leistungsabweichung, Grundpreis, PauschalMinimalPreis, Mehrpreis, MehrpreisMode) VALUES
  (1, 12, 3, 1, 1, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0), (1, 12, 5, 2, 1, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0),
  (1, 12, 6, 3, 1, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0), (1, 12, 1, 4, 1, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0);
INSERT INTO Ausfuehrungszuteilungtext (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, Sprache, DialogText)
  VALUES (1, 12, 3, 1, 1, 'a'), (1, 12, 5, 2, 1, 'b'), (1, 12, 6, 3, 1, 'c'), (1, 12, 1, 4, 1, 'd');
)SQL"));
    const cConstructionDispatchList& list = *GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    // Model 4 is a member of the groups 3 and 5, which gives surcharges 1 and 2. Surcharge 4 stays
    // out: without a group row for number 1 there is no group that would hold every model.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(1, 12, 4), 1)), QList<int>({1, 2}));
    // Model 7 belongs to no group: every row of the type and product group.
    EXPECT_EQ(SurchargeNumbers(list.getForModel(cModellKey(1, 12, 7), 1)), QList<int>({1, 2, 3, 4}));
}
