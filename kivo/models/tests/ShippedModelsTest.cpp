// The models and product groups of the shipped sample catalogue, read by the program's own
// loaders: each kind the calculation tells apart comes out as the catalogue means it.

#include "kivo/models/ClsFanStep.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModelCondition.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/testing/DatabaseFixture.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ClsVCLTranslator.h"

#include "kivo/database/testing/ShippedCatalogue.h"

#include <gtest/gtest.h>

class ShippedModels : public ShippedCatalogue {
protected:
    void SetUp() override { ShippedCatalogue::SetUp(); }
};

TEST_F(ShippedModels, EveryKindReadsAsMeant)
{
    cQK97Cache& cache = GetQK97Cache();
    cache.loadAll(nullptr, nullptr);
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->size(), 7);
    EXPECT_TRUE(IsDSPProdukteGruppe(cProdukteGruppeKey(1, 120)));
    EXPECT_FALSE(IsDSPProdukteGruppe(cProdukteGruppeKey(1, 100)));
    EXPECT_EQ(groups->find(cProdukteGruppeKey(1, 100))->GetTabLackierung(), QStringLiteral("9016"));
    EXPECT_EQ(groups->find(cProdukteGruppeKey(1, 210))->GetGewichtsGrenze(), 80);

    // Sections: 4 to 40 at a step of 1, 46 mm apart.
    const cModell& sections = *cache.getModell(cModellKey(1, 210, 1));
    ASSERT_NE(sections.GetLaengenListe(), nullptr);
    EXPECT_EQ(sections.GetLaengenListe()->Count(), 37);
    EXPECT_EQ(sections.GetLaengenListe()->GetAt(0).GetLaenge(), 184);
    // Lengths without the special ones.
    const cModell& panel = *cache.getModell(cModellKey(1, 100, 1));
    EXPECT_EQ(panel.GetLaengenListe()->Count(), 14);
    EXPECT_EQ(panel.GetLaengenListe()->IndexOfLaengeNr(20), -1);
    EXPECT_DOUBLE_EQ(panel.GetDouble(cModell::Exponent), 1.3);
    // Electric only, mixed, heating-only ceiling panel.
    EXPECT_TRUE(cache.getModell(cModellKey(1, 310, 1))->IsOnlyElektro());
    EXPECT_EQ(cache.getModell(cModellKey(1, 310, 1))->GetCodeOnlyElektro(), QStringLiteral("BE-1200-DS"));
    EXPECT_TRUE(cache.getModell(cModellKey(1, 300, 21))->IsMixedHK());
    EXPECT_DOUBLE_EQ(cache.getModell(cModellKey(1, 120, 5))->GetDouble(cModell::NormleistungCool), 0.0);
    EXPECT_DOUBLE_EQ(cache.getModell(cModellKey(1, 120, 1))->GetDouble(cModell::ExponentC), 1.05);

    // The air console's fan steps: model 2 has its own row at length 3, model 3 takes the group's.
    const cFanStepLst& steps = *cache.getFanStepLst(nullptr, nullptr);
    EXPECT_EQ(steps.getHeatOutput(1, 175, 2, 3, 3, 1000), 3200);
    EXPECT_EQ(steps.getHeatOutput(1, 175, 2, 2, 3, 1000), 3000);
    EXPECT_EQ(steps.getHeatOutput(1, 175, 3, 1, 2, 1000), 2200);
    EXPECT_DOUBLE_EQ(steps.getNormWaterFlow(1, 175, 3, 1, 2, 64.0), 64.0);
    EXPECT_DOUBLE_EQ(steps.getExponent(1, 175, 3, 1, 2, 1.28), 1.08);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ShippedModels, ListsKindsAndConditionsOfTheSample)
{
    cQK97Cache& cache = GetQK97Cache();
    const cModellListe* panels = cache.getModellListe(nullptr, cProdukteGruppeKey(1, 100), nullptr);
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->Count(), 16);
    EXPECT_EQ(cache.getModell(cModellKey(1, 100, 3)), panels->GetAt(panels->IndexOf(cModellKey(1, 100, 3))));

    bool elektro = false;
    EXPECT_EQ(FindModellByCode(*cHKDatabase::GetInstance(), QStringLiteral(" be-1200-ds"), elektro, nullptr),
              cModellKey(1, 310, 1));
    EXPECT_TRUE(elektro);
    EXPECT_EQ(FindModellByCode(*cHKDatabase::GetInstance(), QStringLiteral("pl11-600"), elektro, nullptr), cModellKey(1, 100, 3));
    EXPECT_FALSE(elektro);

    // Filter 3: 600 to 1800 mm of the model's length entry.
    const cModelConditionLst& conditions = *cache.getModelConditionLst(nullptr, nullptr);
    const cLaengenListe& lengths = *cache.getModell(cModellKey(1, 100, 1))->GetLaengenListe();
    for (int i = 0; i < lengths.Count(); ++i) {
        const cLaenge& laenge = lengths.GetAt(i);
        SCOPED_TRACE(laenge.GetLaenge());
        EXPECT_EQ(conditions.check(3, cLaengenKey(cModellKey(1, 100, 1), laenge.GetLaengeNr())),
                  laenge.GetLaenge() >= 600 && laenge.GetLaenge() <= 1800);
    }
    // Filter 9 is of another kind: no model condition, so it holds.
    EXPECT_TRUE(conditions.check(9, cLaengenKey(cModellKey(1, 100, 1), 1)));
}
