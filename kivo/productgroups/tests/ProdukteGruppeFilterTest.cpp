// The product-group filters: number ranges with exclusions, cooling and condensation by maker and
// number, the product kinds with the ceiling-panel lookup in the cache's list, and the air-console
// line.

#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/testing/CacheFixture.h"

#include <gtest/gtest.h>

namespace {

// A group row and its German text; every other column neutral.
QString FilterGroupRows(int maker, int number, int typ)
{
    // Each arg() call fills every place with its number, so maker and number reach both rows: (1,
    // 120, 7) gives group 1/120 with 7 in the ninth column and the text "G120".
    return QStringLiteral("INSERT INTO Produktegruppe VALUES (%1, %2, 0, 0, 0, 0, 0, 0, %3, 2, 0, 0, 0, 0, 0, 0);"
                          "INSERT INTO ProduktegruppeText VALUES (%1, %2, 1, 'G%2', '', '', '', '', '', '', '', '', '', '');")
        .arg(maker)
        .arg(number)
        .arg(typ);
}

// A group made from its key alone, without the catalogue, for filters that judge by maker and
// number.
cProdukteGruppe FilterGroup(int maker, int number)
{
    return cProdukteGruppe(cProdukteGruppeKey(maker, number), QStringLiteral("g"));
}

} // namespace

class ProductGroupFilters : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // The cache builds its product-group list through these loaders, so they are registered
        // before a test asks for the list.
        FillProductGroupLoaders(GetQK97Cache().getLoaders());
    }
};

TEST_F(ProductGroupFilters, NumberRangeWithExclusionsForAnyMaker)
{
    cProdukteGruppeFilterHKProdNo filter(50, 199);
    // Exclude returns the filter itself, so calls can be chained and both numbers stay excluded.
    EXPECT_EQ(&filter.Exclude(120).Exclude(130), &filter);
    struct Case {
        int maker;
        int number;
        bool passes;
    };
    // Both ends of the range belong to it: 50 and 199 pass, 49 and 200 do not. An exclusion takes
    // out a single number for whatever maker, so 3/130 fails while 3/121 passes.
    const Case cases[] = {
        {1, 50, true}, {2, 199, true}, {1, 49, false}, {1, 200, false}, {1, 120, false}, {3, 130, false}, {3, 121, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maker << "/" << c.number);
        const cProdukteGruppe group = FilterGroup(c.maker, c.number);
        EXPECT_EQ(filter.IsValidProduktegruppe(group), c.passes);
        // The maker alone is refused even where the group passes, as with 1/50.
        EXPECT_FALSE(filter.IsValidHersteller(c.maker));
    }
}

TEST_F(ProductGroupFilters, CoolingCondensationAndAirConsoleByMakerAndNumber)
{
    struct Case {
        int maker;
        int number;
        bool cooling;
        bool preventCondensation;
        bool normGroup;
        bool airConsole;
    };
    // For maker 1 exactly one of cooling and preventCondensation holds; for maker 2 neither does,
    // so one is not simply the opposite of the other. The norm group looks at the number only:
    // 2/183 belongs to it without being allowed to cool.
    const Case cases[] = {
        {1, 176, true, false, false, true},  {1, 175, true, false, false, true},   {1, 182, true, false, true, true},
        {1, 184, true, false, true, true},   {1, 185, false, true, false, true},   {1, 177, false, true, false, false},
        {1, 120, false, true, false, false}, {2, 175, false, false, false, false}, {2, 120, false, false, false, false},
        {2, 183, false, false, true, false},
    };
    const cProdukteGruppeFilterCoolingAllowed cooling;
    const cProdukteGruppeFilterPreventCondensation condensation;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maker << "/" << c.number);
        const cProdukteGruppe group = FilterGroup(c.maker, c.number);
        // The reference to the base type sends the call through the common filter interface.
        const cHKProgFilter& asFilter = cooling;
        EXPECT_EQ(asFilter.IsValidProduktegruppe(group), c.cooling);
        EXPECT_EQ(condensation.IsValidProduktegruppe(group), c.preventCondensation);
        EXPECT_EQ(cProdukteGruppeFilterCoolingAllowed::IsCoolingNormGroup(group.getKey()), c.normGroup);
        EXPECT_EQ(IsSolvaneProdukteGruppe(group.getKey()), c.airConsole);
    }
    // Without a group both filters answer false, so a missing group does not count as one whose
    // condensation must be prevented.
    EXPECT_FALSE(cooling.IsValid(nullptr));
    EXPECT_FALSE(condensation.IsValid(nullptr));
}

TEST_F(ProductGroupFilters, CoolingOfAKeyLooksTheGroupUp)
{
    Open(FilterGroupRows(1, 176, 1) + FilterGroupRows(1, 177, 1) + FilterGroupRows(2, 182, 1));
    EXPECT_TRUE(cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(cProdukteGruppeKey(1, 176)));
    EXPECT_FALSE(cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(cProdukteGruppeKey(1, 177)));
    // Not in the list: the number alone does not make it cool.
    EXPECT_FALSE(cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(cProdukteGruppeKey(1, 175)));
    // Number 176 is in the list, but for maker 1, and the lookup compares the maker too.
    EXPECT_FALSE(cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(cProdukteGruppeKey(2, 176)));
    // This group is in the list and its number is a norm group, so it is the maker that rules
    // cooling out.
    EXPECT_FALSE(cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(cProdukteGruppeKey(2, 182)));
}

TEST_F(ProductGroupFilters, ProductKinds)
{
    // The last argument makes 120 and 310 ceiling panels (7), one inside and one outside the mass
    // range; 199 and 200 lie on either side of its upper end.
    Open(FilterGroupRows(1, 120, 7) + FilterGroupRows(1, 199, 1) + FilterGroupRows(1, 200, 1) + FilterGroupRows(1, 300, 1)
         + FilterGroupRows(1, 310, 7));
    const cProdukteGruppenListe* list = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    ASSERT_NE(list, nullptr);

    cProdukteGruppeFilterKIVOTyp mass(cProdukteGruppeFilterKIVOTyp::Mass);
    cProdukteGruppeFilterKIVOTyp design(cProdukteGruppeFilterKIVOTyp::Design);
    cProdukteGruppeFilterKIVOTyp dsp(cProdukteGruppeFilterKIVOTyp::DSP);
    // With a second kind added the filter passes a group of either kind. 1/310, a ceiling panel
    // only, is still refused.
    cProdukteGruppeFilterKIVOTyp massOrDesign(cProdukteGruppeFilterKIVOTyp::Mass);
    massOrDesign.AddTyp(cProdukteGruppeFilterKIVOTyp::Design);
    struct Case {
        int maker;
        int number;
        bool isMass;
        bool isDesign;
        bool isDsp;
    };
    // Mass depends on the number alone, so 2/120 is mass although the list does not hold it. In
    // these cases design holds exactly where neither mass nor ceiling panel does: 1/310 is outside
    // the mass range, yet not design.
    const Case cases[] = {
        {1, 120, true, false, true}, // a ceiling panel in the mass range is both
        {1, 199, true, false, false}, {1, 200, false, true, false},
        {1, 300, false, true, false}, {1, 310, false, false, true}, // a ceiling panel outside the mass range
        {2, 120, true, false, false},                               // another maker's key finds no ceiling panel
        {1, 400, false, true, false},                               // not in the list
        {1, 49, false, true, false},  {1, -12, false, true, false}, // an electric variant of a structure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maker << "/" << c.number);
        const cProdukteGruppeKey key(c.maker, c.number);
        const cProdukteGruppe* held = list->find(key);
        // The filters need a group, not a key. Keys that the list does not hold, such as 1/400 and
        // 1/-12, get a bare one so that they can be tested as well.
        const cProdukteGruppe group = held ? *held : cProdukteGruppe(key, QStringLiteral("s"));
        EXPECT_EQ(cProdukteGruppeFilterKIVOTyp::IsMass(key), c.isMass);
        EXPECT_EQ(cProdukteGruppeFilterKIVOTyp::IsDesign(key), c.isDesign);
        EXPECT_EQ(cProdukteGruppeFilterKIVOTyp::IsDSP(key), c.isDsp);
        EXPECT_EQ(mass.IsValidProduktegruppe(group), c.isMass);
        EXPECT_EQ(design.IsValidProduktegruppe(group), c.isDesign);
        EXPECT_EQ(dsp.IsValidProduktegruppe(group), c.isDsp);
        EXPECT_EQ(massOrDesign.IsValidProduktegruppe(group), c.isMass || c.isDesign);
    }
}
