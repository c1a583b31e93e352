// Purchase conditions written into project records: by kind of article, by product group with
// the structure nodes and their electric variants, by accessory condition group along the
// mounting-type chain, and applied to a whole project.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <gtest/gtest.h>

namespace {

// The third argument is the same throughout, so pairs differ only in their factors. Nearly all
// expected pairs hold two unequal factors, so first and second discount swapped by mistake would
// show.
cREKDiscountPair Pair(double first, double second)
{
    return cREKDiscountPair(cDiscount(first, 2, 0), cDiscount(second, 2, 0));
}

// What a record holds before a visit, so that "unchanged" shows.
const cREKDiscountPair kBefore = Pair(0.5, 0.5);

// Reads slots 0 and 1 back in the order of a pair, so the result compares directly with an
// expected Pair.
cREKDiscountPair DiscountsOf(const cHKProgProjectElement& record)
{
    return cREKDiscountPair(record.GetDiscounts().get(0), record.GetDiscounts().get(1));
}

// A radiator reduced to what the conditions look at: maker, product group and the electric flag.
std::unique_ptr<cHKProgPrjEleRad> Radiator(int group, bool electric = false)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    cHKDataRecord& data = record->GetRadData().GetHeatingData();
    // Maker 1 is the maker of all product group keys in the fixture; another one would match none
    // of its entries.
    data.Producer = 1;
    data.ProductGroup = std::uint16_t(group);
    // Flag value 2 sends the lookup to the negated node number.
    record->GetRadData().SetFlags(electric ? 2 : 0);
    cREK::SetDiscounts(*record, kBefore);
    return record;
}

// Only the number ties the accessory to the catalogue: its mounting type comes from the article
// found there. 999 has no row and so stands for an article outside the catalogue.
std::unique_ptr<cHKProgPrjEleAcc> Accessory(int materialNo)
{
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(cHKProgAccData(materialNo, 10.0, QStringLiteral("A"), QStringLiteral("Zubehoer"), nullptr));
    cREK::SetDiscounts(*record, kBefore);
    return record;
}

// Owns the record for one visit and returns the discounts by value, because the record is gone
// afterwards. The conditions are the visitor, so accept picks the rule for the record's kind.
template <class Record>
cREKDiscountPair Visited(cREK& conditions, std::unique_ptr<Record> record)
{
    record->accept(conditions);
    return DiscountsOf(*record);
}

// Structure 900 holds groups 300 and 301, structure 910 group 311. Mounting types: 14 > 141 >
// 1411, 13 > 131, 17, 19, 20, 15, 5, and 50 and 51 parents of each other. Articles 701 (type
// 1411), 702 (type 5), 703 (type 50).
QString Catalogue()
{
    QString rows = QStringLiteral("INSERT INTO ProduktegruppeStrukturDef VALUES (900, 'Design'), (910, 'Bad');"
                                  "INSERT INTO ProduktegruppeStrukturCon VALUES (900, 1, 300), (900, 1, 301), (910, 1, 311);");
    // Each pair is a type and its parent; parent 0 ends the chain.
    const std::pair<int, int> types[] = {{14, 0}, {141, 14}, {1411, 141}, {13, 0}, {131, 13}, {17, 0},
                                         {19, 0}, {20, 0},   {15, 0},     {5, 0},  {50, 51},  {51, 50}};
    // The first arg fills every %1 in both statements, the second the remaining %2: type 141 gets
    // parent 14 and the text 'Typ 141'.
    for (const auto& [type, parent] : types) {
        rows += QStringLiteral("INSERT INTO Befestigungstyp VALUES (1, %1, %2);"
                               "INSERT INTO BefestigungstypText VALUES (1, %1, 1, 'Typ %1');")
                    .arg(type)
                    .arg(parent);
    }
    for (const auto& [article, type] : {std::pair{701, 1411}, std::pair{702, 5}, std::pair{703, 50}}) {
        rows += QStringLiteral("INSERT INTO Befestigungsmaterial (HerstellerNr, BefestigungNr, BefestigungsTyp, Preis) "
                               "VALUES (1, %1, %2, 10);"
                               "INSERT INTO BefestigungsmaterialText VALUES (1, %1, 1, 'Artikel', 'lang', 'BM-%1');")
                    .arg(article)
                    .arg(type);
    }
    return rows;
}

} // namespace

// Every test starts from the same catalogue and the same type 2 conditions. A test that needs
// another type calls Set again, which leaves the group entries in place.
class PurchaseConditions : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(Catalogue());
        // Type 2 chooses by group, so the three pairs here must not turn up in its results. Under
        // type 1 they go to radiators of groups 50 to 199, to the other radiators, and to
        // accessories and custom articles.
        conditions.Set(2, cDiscount(0.8, 2, 0), Pair(0.9, 0.91), Pair(0.8, 0.81), Pair(0.7, 0.71));
        conditions.SetGroupValues(cProdukteGruppeKey(1, 300), Pair(0.6, 0.61));
        conditions.SetGroupValues(cProdukteGruppeKey(1, 900), Pair(0.62, 0.63));
        // The electric variant of node 900. Node 910 gets none, so that a miss can be tested too.
        conditions.SetGroupValues(cProdukteGruppeKey(1, -900), Pair(0.64, 0.65));
        conditions.SetGroupValues(cProdukteGruppeKey(1, 910), Pair(0.66, 0.67));
        // The product group that accessories fall back to.
        conditions.SetGroupValues(cProdukteGruppeKey(1, -10000), Pair(0.68, 0.69));
        // Condition group 2 is the only one with an entry; group 1 stays empty to show the miss.
        conditions.SetAccGroupValues(cBefMatGruppe(1, 2, false), Pair(0.52, 0.53));
    }
    cREK conditions;
};

// Visit and lookup search in the same order and differ only on a miss: the visit leaves 0.5 in the
// record, the lookup returns a default pair. Electric group 301 has no entry of its own, lies in
// node 900, is looked up as -900 and gets 0.64 and 0.65.
TEST_F(PurchaseConditions, RadiatorsByProductGroupAndStructure)
{
    struct Case {
        int group;
        bool electric;
        cREKDiscountPair visited;
        cREKDiscountPair looked;
    };
    const Case cases[] = {
        // The group's own entry wins over its structure node, electric or not.
        {300, false, Pair(0.6, 0.61), Pair(0.6, 0.61)},
        {300, true, Pair(0.6, 0.61), Pair(0.6, 0.61)},
        // The node's entry, the negated node number for electric radiators.
        {301, false, Pair(0.62, 0.63), Pair(0.62, 0.63)},
        {301, true, Pair(0.64, 0.65), Pair(0.64, 0.65)},
        // Only the positive node number has an entry.
        {311, false, Pair(0.66, 0.67), Pair(0.66, 0.67)},
        {311, true, kBefore, cREKDiscountPair()},
        // In no node: the record keeps its discounts, the lookup answers neutral.
        {320, false, kBefore, cREKDiscountPair()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << (c.electric ? " electric" : ""));
        EXPECT_EQ(Visited(conditions, Radiator(c.group, c.electric)), c.visited);
        EXPECT_EQ(conditions.GetGroupValues(cProdukteGruppeKey(1, c.group), c.electric), c.looked);
    }
}

// Type 1 passes over the group entries: group 300 has 0.6 of its own and still gets 0.8. The other
// groups sit on the edges of the range for the first pair, with 50 and 199 inside, 49 and 200
// outside.
TEST_F(PurchaseConditions, ByKindOfArticle)
{
    conditions.Set(1, cDiscount(0.8, 2, 0), Pair(0.9, 0.91), Pair(0.8, 0.81), Pair(0.7, 0.71));
    for (const auto& [group, pair] :
         {std::pair{49, Pair(0.8, 0.81)}, std::pair{50, Pair(0.9, 0.91)}, std::pair{199, Pair(0.9, 0.91)},
          std::pair{200, Pair(0.8, 0.81)}, std::pair{300, Pair(0.8, 0.81)}}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(Visited(conditions, Radiator(group)), pair);
    }
    EXPECT_EQ(Visited(conditions, Accessory(701)), Pair(0.7, 0.71));
    // Custom articles share the accessories' pair.
    auto custom = std::make_unique<cHKProgPrjEleCustom>();
    cREK::SetDiscounts(*custom, kBefore);
    EXPECT_EQ(Visited(conditions, std::move(custom)), Pair(0.7, 0.71));
    // The lookup follows the type as well: the 0.52 entered for condition group 2 is not used.
    EXPECT_EQ(conditions.GetAccValues(cBefMatGruppe(1, 2, false)), Pair(0.7, 0.71));
}

// The visit has to find the condition group from the article's mounting type, while GetAccValues
// is handed the group directly.
TEST_F(PurchaseConditions, AccessoriesByConditionGroup)
{
    // 701's type chain ends at 14: condition group 2.
    EXPECT_EQ(Visited(conditions, Accessory(701)), Pair(0.52, 0.53));
    // 702 lies in condition group 1, which has no entry: no fall-back in the visit...
    EXPECT_EQ(Visited(conditions, Accessory(702)), kBefore);
    // ...while the lookup falls back to the accessories' product group.
    EXPECT_EQ(conditions.GetAccValues(cBefMatGruppe(1, 1, false)), Pair(0.68, 0.69));
    EXPECT_EQ(conditions.GetAccValues(cBefMatGruppe(1, 2, false)), Pair(0.52, 0.53));
    // No catalogue article: the accessories' product group.
    EXPECT_EQ(Visited(conditions, Accessory(999)), Pair(0.68, 0.69));
    // A type chain that runs in a circle ends.
    EXPECT_EQ(Visited(conditions, Accessory(703)), kBefore);
}

// The number passed in is a mounting type, the number that comes back a condition group. 1411
// climbs over 141 to 14 and gives group 2; 131 climbs to 13 and gives 3; 0 and 15 stand for
// themselves.
TEST_F(PurchaseConditions, ConditionGroupOfAMountingType)
{
    struct Case {
        int type;
        int group;
    };
    // Group 1 takes whatever has no group of its own: 5 from the catalogue, 16, 21, -3 and 99
    // without a row, and 50, whose chain never reaches a top.
    for (const Case c : {Case{0, 0}, Case{15, 15}, Case{13, 3}, Case{131, 3}, Case{14, 2}, Case{1411, 2}, Case{17, 4},
                         Case{20, 4}, Case{19, 5}, Case{5, 1}, Case{16, 1}, Case{21, 1}, Case{-3, 1}, Case{99, 1}, Case{50, 1}}) {
        SCOPED_TRACE(c.type);
        const cBefMatGruppe group = conditions.GetAccGroup(cBefMatGruppe(1, c.type, false));
        EXPECT_EQ(group.getHerstellerNr(), 1);
        EXPECT_EQ(group.getGruppenNr(), c.group);
    }
}

// Custom articles read product group -10101 and do not fall back to the accessories' -10000, which
// has an entry here.
TEST_F(PurchaseConditions, CustomArticlesAndCeilingPanels)
{
    auto custom = [] {
        auto record = std::make_unique<cHKProgPrjEleCustom>();
        cREK::SetDiscounts(*record, kBefore);
        return record;
    };
    EXPECT_EQ(Visited(conditions, custom()), kBefore);
    conditions.SetGroupValues(cProdukteGruppeKey(1, -10101), Pair(0.55, 0.56));
    EXPECT_EQ(Visited(conditions, custom()), Pair(0.55, 0.56));
    // The panel is visited when each other kind of record has an entry, and still keeps its 0.5.
    auto panel = std::make_unique<cHKProgPrjEleDSP>();
    cREK::SetDiscounts(*panel, kBefore);
    EXPECT_EQ(Visited(conditions, std::move(panel)), kBefore);
}

// Set replaces the type and the pairs but not the group entries, so 0.62 and 0.52 are still found.
TEST_F(PurchaseConditions, AnotherTypeChoosesByGroup)
{
    // Only a hand-edited file holds type 3: the visits choose by group, the accessory lookup by kind.
    conditions.Set(3, cDiscount(0.8, 2, 0), Pair(0.9, 0.91), Pair(0.8, 0.81), Pair(0.7, 0.71));
    EXPECT_EQ(Visited(conditions, Radiator(301)), Pair(0.62, 0.63));
    EXPECT_EQ(Visited(conditions, Accessory(701)), Pair(0.52, 0.53));
    EXPECT_EQ(conditions.GetAccValues(cBefMatGruppe(1, 2, false)), Pair(0.7, 0.71));
}

// ApplyToProject does two things: it writes the global reduction into the discount data and the
// matching pairs into the records.
TEST_F(PurchaseConditions, AppliedToAProjectAndReadBack)
{
    cKIVOProject project;
    project.GetREK() = conditions;
    project.GetREK().ApplyToProject(project);
    EXPECT_DOUBLE_EQ(project.GetDiscountData().GetReductionGlobal(), 0.8);

    // The records are built with 0.5 and added after the first application, so the pairs checked
    // below cannot stem from it.
    project.AddElement(Radiator(301));
    project.AddElement(Accessory(701));
    project.AddElement(Radiator(320));
    cREK& own = project.GetREK();
    // Group 320 lies in no node; only an entry of its own can give it a pair.
    own.SetGroupValues(cProdukteGruppeKey(1, 320), Pair(0.58, 0.59));
    own.Set(2, cDiscount(0.75, 2, 0), Pair(0.9, 0.91), Pair(0.8, 0.81), Pair(0.7, 0.71));
    own.ApplyToProject(project);
    EXPECT_DOUBLE_EQ(project.GetDiscountData().GetReductionGlobal(), 0.75);
    ASSERT_EQ(project.GetCount(), 3);
    EXPECT_EQ(DiscountsOf(*project.GetElement(0)), Pair(0.62, 0.63));
    EXPECT_EQ(DiscountsOf(*project.GetElement(1)), Pair(0.52, 0.53));
    EXPECT_EQ(DiscountsOf(*project.GetElement(2)), Pair(0.58, 0.59));
}

// Without an installed dialog ShowDialog answers false, so that check has to come before
// SetDialog. Afterwards the dialog's own answer is returned.
TEST_F(PurchaseConditions, TheDialogIsReachedThroughTheInstalledOne)
{
    EXPECT_FALSE(conditions.ShowDialog(nullptr, nullptr));
    cREK* shown = nullptr;
    cREK::SetDialog([&](QWidget*, cREK& edited, cHTMLHelp*) {
        shown = &edited;
        edited.SetGroupValues(cProdukteGruppeKey(1, 5), Pair(0.5, 0.5));
        return true;
    });
    EXPECT_TRUE(conditions.ShowDialog(nullptr, nullptr));
    // The dialog edits the caller's object and no copy, so its entry can be read from the
    // conditions at once.
    EXPECT_EQ(shown, &conditions);
    EXPECT_EQ(conditions.GetGroupValues(cProdukteGruppeKey(1, 5), false), Pair(0.5, 0.5));
}
