// The model filters: electric and water-only models, and the weight limit on the lengths of a
// model, which calculates each length.

#include "kivo/pricing/tests/SearchRows.h"

#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/ClsModellFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "platform/Strings.h"

using modelrows::ModelGroup;
using searchrows::Lengths;
using searchrows::Model;

class ModelFilters : public SearchTest {};

TEST_F(ModelFilters, ElectricAndWaterOnlyModels)
{
    // Model 2 is the mixed case: it is neither water-only nor purely electric.
    Open(ModelGroup(300, 2) + Model(300, 1, 100) + Model(300, 2, 100, {{"NotOnlyWaterHK", "1"}, {"MixedHK", "1"}})
         + Model(300, 3, 100, {{"NotOnlyWaterHK", "1"}, {"OnlyElektro", "1"}}));
    const cModellFilterElektro electric;
    const cModellFilterNoElektro water;
    struct Case {
        int nr;
        bool electric, water;
    };
    // The two filters are not each other's negation, since model 2 fails both.
    for (const Case c : {Case{1, false, true}, Case{2, false, false}, Case{3, true, false}}) {
        SCOPED_TRACE(c.nr);
        const cModell& model = *GetQK97Cache().getModell(cModellKey(1, 300, c.nr));
        EXPECT_EQ(electric.IsValidModell(model), c.electric);
        EXPECT_EQ(water.IsValidModell(model), c.water);
    }
    // The levels they are not made for refuse, in a filter list too.
    const cProdukteGruppe& group = *GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr)->find(cProdukteGruppeKey(1, 300));
    cFilterListe list;
    // An empty list lets the group through, so the refusal after Add comes from the filter alone.
    EXPECT_TRUE(list.IsValidProduktegruppe(group));
    list.Add(std::make_unique<cModellFilterElektro>());
    EXPECT_FALSE(list.IsValidProduktegruppe(group));
    // Lengths and manufacturers are refused whatever their values, so these filters can be used
    // only where models are judged.
    EXPECT_FALSE(electric.IsValidLaenge(cLaenge(1, 400, false)));
    EXPECT_FALSE(water.IsValidHersteller(1));
}

TEST_F(ModelFilters, WeightLimitOnTheCalculatedMass)
{
    // 2.5 kg per metre: the masses 250.0 and 250.5 at 100 000 and 100 200 mm.
    Open(ModelGroup(100, 2) + Lengths(100, {{1, 100000, false}, {2, 100200, false}, {3, 40000, false}})
         + Model(100, 1, 500, {{"ElementLeergewicht", "2.5"}}));
    const cModellKey key(1, 100, 1);
    const cHKProgFilterWeight limit(250, &key);
    const cHKProgFilterWeight noKey(250, nullptr);
    const cHKProgFilterWeight low(0, &key);
    const cLaenge exact(1, 100000, false);
    const cLaenge over(2, 100200, false);
    // The limit is inclusive: 100 m * 2.5 kg = 250.0 kg passes, and 250.5 kg does not. The third
    // length weighs just 100 kg.
    EXPECT_TRUE(limit.IsValidLaenge(exact));
    EXPECT_FALSE(limit.IsValidLaenge(over));
    EXPECT_TRUE(limit.IsValidLaenge(cLaenge(3, 40000, false)));
    // Without a model key there is nothing to calculate a mass from, so the filter lets even the
    // heavy length pass.
    EXPECT_TRUE(noKey.IsValidLaenge(over));
    // A limit of 0 is a real limit and does not mean unlimited.
    EXPECT_FALSE(low.IsValidLaenge(exact));
    const cModell& model = *GetQK97Cache().getModell(key);
    // Unlike the two filters above, this one accepts the levels it does not judge, so it does not
    // block a search before the lengths are reached.
    EXPECT_TRUE(limit.IsValidModell(model));
    EXPECT_TRUE(limit.IsValidHersteller(7));

    // Filling a length list through it.
    platform::StringList strings;
    // The filter drops length 2 while the list is filled. The object stored with each string is
    // the length number, which is how the check tells that 1 and 3 are left.
    model.GetLaengenListe()->FillStrings(strings, &limit, nullptr);
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Object(0), 1);
    EXPECT_EQ(strings.Object(1), 3);
}
