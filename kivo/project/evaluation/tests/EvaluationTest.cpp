// The design temperatures an opened project gives the main window, and the purchase-condition
// discounts of new records.

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsREKDiscounts.h"
#include "kivo/project/evaluation/ClsTemperatureEval.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The member order is relied on by the brace lists in the case tables: 70, 55, 20 means flow 70,
// return 55, room 20.
struct cTemps {
    double flow, ret, room;
};

// A template because radiator and panel data are separate types that offer the same accessors. It
// fills no flow or return for cooling: the cooling room temperature set here counts for the
// evaluator only once the record also has cooling data.
template <class Data>
void SetTemperatures(Data& data, double flow, double ret, double roomHeat, double roomCool)
{
    data.GetHeatingData().OutgoingTemperature = flow;
    data.GetHeatingData().ReturnTemperature = ret;
    data.SetRoomTemperatureHeat(roomHeat);
    data.SetRoomTemperatureCool(roomCool);
}

std::unique_ptr<cHKProgPrjEleRad> Radiator(double flow, double ret, double roomHeat = 20.0, double roomCool = 26.0)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    SetTemperatures(record->GetRadData(), flow, ret, roomHeat, roomCool);
    return record;
}

std::unique_ptr<cHKProgPrjEleDSP> Panel(double flow, double ret, double roomHeat = 20.0, double roomCool = 26.0)
{
    auto record = std::make_unique<cHKProgPrjEleDSP>();
    SetTemperatures(record->GetDSPData(), flow, ret, roomHeat, roomCool);
    return record;
}

} // namespace

// Both helpers evaluate with a new cTemperatureEval per call. Collected values survive a walk, so
// a shared evaluator would compare a project with whatever an earlier call had seen.
class TemperatureEvaluation : public Installation {
protected:
    struct Result {
        bool agreed;
        double flow, ret, room;
        bool cooling;
    };
    static Result Heating(cKIVOProject& project)
    {
        // Starts from 0/0/0, so any expected non-zero temperature must have been written by the
        // evaluation.
        cTempInfo temperatures(0, 0, 0);
        const bool agreed = cTemperatureEval().EvalHeating(project, temperatures);
        return {agreed, temperatures.GetTemperaturVL(), temperatures.GetTemperaturRL(), temperatures.GetTemperaturRoom(),
                temperatures.IsCooling()};
    }
    static Result Cooling(cKIVOProject& project)
    {
        cTempInfo temperatures(0, 0, 0);
        const bool agreed = cTemperatureEval().EvalCooling(project, temperatures);
        return {agreed, temperatures.GetTemperaturVL(), temperatures.GetTemperaturRL(), temperatures.GetTemperaturRoom(),
                temperatures.IsCooling()};
    }
    static void Expect(const Result& result, bool agreed, cTemps temps)
    {
        EXPECT_EQ(result.agreed, agreed);
        // The comparison is far stricter than the evaluator's 0.01 tolerance. For records at 70
        // and 70.005 it therefore also proves that the first value is handed out, not the last or
        // an average.
        EXPECT_DOUBLE_EQ(result.flow, temps.flow);
        EXPECT_DOUBLE_EQ(result.ret, temps.ret);
        EXPECT_DOUBLE_EQ(result.room, temps.room);
    }
};

TEST_F(TemperatureEvaluation, HeatingFromTheRecordsOrTheSettings)
{
    // The settings' heating temperatures: 50/40/21 by default.
    const cTemps settings{50, 40, 21};
    struct Case {
        const char* name;
        std::function<void(cKIVOProject&)> fill;
        bool agreed;
        cTemps result;
    };
    // The agreed flag and the source of the temperatures are independent. An empty project, one
    // with accessories only and one without a room temperature all report agreement and still give
    // the settings' 50/40/21; a real disagreement gives the same temperatures with false.
    const Case cases[] = {
        {"empty", [](cKIVOProject&) {}, true, settings},
        {"accessories only", [](cKIVOProject& p) { p.AddElement(std::make_unique<cHKProgPrjEleAcc>()); }, true, settings},
        {"one radiator",
         [](cKIVOProject& p) {
             // The accessory must leave the result alone: the evaluator has no visit of its own
             // for accessories, so only 70/55/20 of the radiator is collected.
             p.AddElement(Radiator(70, 55));
             p.AddElement(std::make_unique<cHKProgPrjEleAcc>());
         },
         true,
         {70, 55, 20}},
        {"flow 70 and 75",
         [](cKIVOProject& p) {
             // One differing temperature is enough: the flows are 5 apart, while return and room
             // agree.
             p.AddElement(Radiator(70, 55));
             p.AddElement(Radiator(75, 55));
         },
         false, settings},
        {"within 0.01",
         [](cKIVOProject& p) {
             // Each difference is 0.005 and stays within the tolerance. The second record is a
             // panel, which shows that radiators and panels are compared in one common collection.
             p.AddElement(Radiator(70, 55, 20.0));
             p.AddElement(Panel(70.005, 54.995, 20.005));
         },
         true,
         {70, 55, 20}},
        {"zero first, then taken over",
         [](cKIVOProject& p) {
             // The first radiator has 0 for flow, return and room alike, so nothing is collected
             // until the second one supplies 70/55/22.
             p.AddElement(Radiator(0, 0, 0));
             p.AddElement(Radiator(70, 55, 22));
         },
         true,
         {70, 55, 22}},
        // An electric radiator has no water temperatures: after a water radiator it must not
        // count as a disagreement, as it does not before one.
        {"zero after a value",
         [](cKIVOProject& p) {
             // The second radiator still has the default room temperature of 20, which is compared
             // and agrees; only its flow and return of 0 are skipped.
             p.AddElement(Radiator(70, 55));
             p.AddElement(Radiator(0, 0));
         },
         true,
         {70, 55, 20}},
        {"a panel that disagrees",
         [](cKIVOProject& p) {
             // Flow and room match, but the panel's return of 50 is 5 below the radiator's 55.
             p.AddElement(Radiator(70, 55));
             p.AddElement(Panel(70, 50));
         },
         false, settings},
        {"no room temperature", [](cKIVOProject& p) { p.AddElement(Radiator(70, 55, 0)); }, true, settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so that no records carry over from the case before.
        cKIVOProject project;
        c.fill(project);
        const Result result = Heating(project);
        Expect(result, c.agreed, c.result);
        // Also holds for the cases that fall back to the settings, since only a cooling evaluation
        // marks its result as cooling.
        EXPECT_FALSE(result.cooling);
    }
}

TEST_F(TemperatureEvaluation, CoolingComesFromTheCoolingRecordsAndIsMarkedAsCooling)
{
    // Builds a panel with both kinds of data: heating at 70/55/20 and cooling at 16/19 with the
    // given room temperature. Only that last value differs between the two panels of this test.
    const auto cooled = [](double roomCool) {
        auto panel = Panel(70, 55, 20, roomCool);
        panel->GetDSPData().GetCoolingData().OutgoingTemperature = 16;
        panel->GetDSPData().GetCoolingData().ReturnTemperature = 19;
        return panel;
    };
    cKIVOProject project;
    project.AddElement(cooled(27));
    Result result = Cooling(project);
    Expect(result, true, {16, 19, 27});
    EXPECT_TRUE(result.cooling);
    // The same panel answers both questions with different sets, which shows that the walk keeps
    // heating and cooling apart.
    Expect(Heating(project), true, {70, 55, 20});

    // The cooling room temperature disagrees: the settings' cooling temperatures, 16/20/26.
    project.AddElement(cooled(25));
    // 27 against 25 is a conflict in the room temperature alone, while flow and return of the two
    // panels still agree.
    result = Cooling(project);
    Expect(result, false, {16, 20, 26});
    // The cooling mark is set after either branch, so it must be there on the settings'
    // temperatures too.
    EXPECT_TRUE(result.cooling);
    // Heating is not concerned.
    Expect(Heating(project), true, {70, 55, 20});
}

// Reuses one evaluator on purpose, unlike the helpers of the fixture, to show which state lasts
// from one evaluation to the next.
TEST_F(TemperatureEvaluation, ResetForgetsWhatWasCollected)
{
    cKIVOProject first;
    first.AddElement(Radiator(70, 55));
    cKIVOProject second;
    second.AddElement(Radiator(60, 45));
    cTemperatureEval eval;
    cTempInfo temperatures(0, 0, 0);
    // Leaves 70/55/20 collected in the evaluator, although the call itself is finished.
    EXPECT_TRUE(eval.EvalHeating(first, temperatures));
    // What the first walk collected stays and disagrees with the second project.
    EXPECT_FALSE(eval.EvalHeating(second, temperatures));
    // The second walk cleared only the conflict flag at its start and met 60 against the kept 70.
    // Reset drops the temperatures as well, so the next walk takes 60/45/20 as its first values.
    eval.Reset();
    EXPECT_TRUE(eval.EvalHeating(second, temperatures));
    EXPECT_DOUBLE_EQ(temperatures.GetTemperaturVL(), 60);
}

// Projects calculated from the shipped catalogue, saved and opened again as the main window opens
// them.
class OpenedProjectTemperatures : public ShippedCatalogue {
protected:
    void SetUp() override { ShippedCatalogue::SetUp(); }
    // Runs the real radiator calculation, so that the record holds what the calculation writes and
    // not temperatures set by hand. The record starts zeroed, which leaves no field undefined that
    // the calculation does not fill.
    static cHKDataRecord Calculated(const cTempInfo& temperatures, std::uint32_t output)
    {
        cHKDataRecord record{};
        CalcRadDataForModel(temperatures, record, cModellKey(1, 100, 3), 5, output, 0);
        return record;
    }
    // The project as it comes back from its file.
    static void Reopen(cKIVOProject& project)
    {
        // A fresh folder keeps the saved project apart from other files, so Load reads exactly
        // what Save has just written.
        const QString path = kivotest::NewFolder(QStringLiteral("objects")) + QStringLiteral("/Temperaturen.KIVO");
        project.SetFileName(path);
        project.Save();
        // ASSERT_TRUE returns from the function it stands in, which is why this helper has to
        // return void.
        ASSERT_TRUE(project.Load(path));
    }
};

TEST_F(OpenedProjectTemperatures, HeatingFromHeatingRecordsCoolingFromCoolingRecords)
{
    // Read at run time instead of written as numbers, so the heating-only case expects whatever
    // cooling temperatures the settings hold.
    const cTempInfo settings = *cHKProgOptions().GetTempInfoCooling();
    struct Case {
        const char* name;
        int radiators;
        bool cools;
        cTemps cooling;
    };
    // The heating project has two radiators, so after loading their temperatures must still match
    // each other as well as the expected 70/55/20. The second case has a single radiator that
    // carries both records.
    const Case cases[] = {
        {"an ordinary heating project",
         2,
         false,
         {settings.GetTemperaturVL(), settings.GetTemperaturRL(), settings.GetTemperaturRoom()}},
        {"a radiator that heats and cools", 1, true, {16, 19, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cKIVOProject project;
        for (int i = 0; i < c.radiators; ++i) {
            auto radiator = std::make_unique<cHKProgPrjEleRad>();
            radiator->GetRadData().SetHeatingData(Calculated(cTempInfo(70, 55, 20), 1200));
            if (c.cools)
                radiator->GetRadData().SetCoolingData(Calculated(cTempInfo(16, 19, 26), 300));
            // Both room temperatures are set in both cases. In the heating-only project the 26
            // must not count, because there is no cooling record for it to belong to.
            radiator->GetRadData().SetRoomTemperatureHeat(20);
            radiator->GetRadData().SetRoomTemperatureCool(26);
            project.AddElement(std::move(radiator));
        }
        Reopen(project);
        for (const bool cooling : {false, true}) {
            cTempInfo result(0, 0, 0);
            // A new evaluator for each direction, as the main window does it.
            cTemperatureEval eval;
            // True is also expected for cooling in the heating-only project: no record disagrees,
            // and the temperatures simply come from the settings.
            ASSERT_TRUE(cooling ? eval.EvalCooling(project, result) : eval.EvalHeating(project, result));
            const cTemps expected = cooling ? c.cooling : cTemps{70, 55, 20};
            EXPECT_DOUBLE_EQ(result.GetTemperaturVL(), expected.flow) << cooling;
            EXPECT_DOUBLE_EQ(result.GetTemperaturRL(), expected.ret) << cooling;
            EXPECT_DOUBLE_EQ(result.GetTemperaturRoom(), expected.room) << cooling;
            EXPECT_EQ(result.IsCooling(), cooling);
        }
    }
}

namespace {

// The type and the last argument are the same for every pair, so pairs differ only in their two
// numbers. The tests give the two halves different values, such as 0.9 and 0.91, to tell which
// entry was taken and that the halves were not swapped.
cREKDiscountPair PairOf(double first, double second)
{
    return cREKDiscountPair(cDiscount(first, 2, 0), cDiscount(second, 2, 0));
}

// Reads positions 0 and 1 back in the order in which PairOf builds them, so a whole pair can be
// compared at once.
cREKDiscountPair DiscountsOf(const cHKProgProjectElement& record)
{
    return cREKDiscountPair(record.GetDiscounts().get(0), record.GetDiscounts().get(1));
}

// Writing the maker and group into the heating data also gives the record the data that
// ApplyREKDiscountsRad asks for first; without it the function returns before it looks at any
// condition.
std::unique_ptr<cHKProgPrjEleRad> RadiatorOfGroup(int group, bool electric = false)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    record->GetRadData().GetHeatingData().Producer = 1;
    record->GetRadData().GetHeatingData().ProductGroup = std::uint16_t(group);
    record->GetRadData().SetFlags(electric ? 2 : 0);
    return record;
}

} // namespace

// Product group 400 is a ceiling-panel group: neither mass nor design.
class NewRecordDiscounts : public CacheTest {
protected:
    // Every entry gets its own numbers, so a result names its source. Under type 1 conditions 0.9
    // is expected for group 100, 0.8 for group 300 and 0.7 for accessories.
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(QStringLiteral("INSERT INTO Produktegruppe VALUES (1, 400, 0, 0, 0, 0, 0, 0, 7, 2, 0, 0, 0, 0, 0, 0);"
                            "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName) "
                            "VALUES (1, 400, 1, 'Decke');"));
        project = std::make_unique<cKIVOProject>();
        project->GetREK().Set(1, cDiscount(0.8, 2, 0), PairOf(0.9, 0.91), PairOf(0.8, 0.81), PairOf(0.7, 0.71));
        project->GetREK().SetGroupValues(cProdukteGruppeKey(1, 300), PairOf(0.6, 0.61));
        // No test expects this pair: an electric radiator of group 300 must come out with
        // 0.6/0.61, and 0.64/0.65 would show that it took this entry instead.
        project->GetREK().SetGroupValues(cProdukteGruppeKey(1, -300), PairOf(0.64, 0.65));
        project->GetREK().SetGroupValues(cProdukteGruppeKey(1, -10000), PairOf(0.68, 0.69));
        // An entry for accessory group 2 only. The general lookup asks for group 0, so 0.52/0.53
        // in a result would mean that the wrong group was matched.
        project->GetREK().SetAccGroupValues(cBefMatGruppe(1, 2, false), PairOf(0.52, 0.53));
    }
    // Switches the user setting that PurchaseConditionsApply needs besides conditions defined in
    // the project. Tests that expect discounts have to call it first.
    static void SetREK(bool on)
    {
        cHKProgOptions options;
        options.SetFlag(cHKProgOptions::FlagSetREK, on);
    }
    // Not the opposite of ProjectDiscountsOff: with one discount on and one off both return false,
    // so a half-done switch-off fails either check.
    bool ProjectDiscountsOn() const
    {
        return project->GetDiscountData().IsActivated(0) && project->GetDiscountData().IsActivated(1);
    }
    bool ProjectDiscountsOff() const
    {
        return !project->GetDiscountData().IsActivated(0) && !project->GetDiscountData().IsActivated(1);
    }
    std::unique_ptr<cKIVOProject> project;
};

// The project has conditions from SetUp, but SetREK is not called. Both functions must return
// before the shared helper, or the object discounts would be off although no pair was set.
TEST_F(NewRecordDiscounts, NothingWithoutTheUserSetting)
{
    auto radiator = RadiatorOfGroup(100);
    auto accessory = std::make_unique<cHKProgPrjEleAcc>();
    EXPECT_TRUE(ApplyREKDiscountsRad(project.get(), *radiator));
    EXPECT_TRUE(ApplyREKDiscountsAcc(project.get(), *accessory));
    EXPECT_EQ(DiscountsOf(*radiator), cREKDiscountPair());
    EXPECT_EQ(DiscountsOf(*accessory), cREKDiscountPair());
    EXPECT_TRUE(ProjectDiscountsOn());
}

// The setting alone lays nothing on new records: a project without purchase conditions keeps
// its object discounts, whatever kind of record is added.
TEST_F(NewRecordDiscounts, NothingWithoutPurchaseConditions)
{
    SetREK(true);
    cKIVOProject without;
    ASSERT_FALSE(without.GetREK().IsDefined());
    // Three different values with both discounts on, so the comparison further down notices a
    // changed value as well as a cleared activation.
    without.SetDiscountData(cPrjDiscountData(0.85, 0.88, 0.97, true, true));
    auto radiator = RadiatorOfGroup(100);
    auto accessory = std::make_unique<cHKProgPrjEleAcc>();
    auto article = std::make_unique<cHKProgPrjEleAcc>();
    EXPECT_TRUE(ApplyREKDiscountsRad(&without, *radiator));
    EXPECT_TRUE(ApplyREKDiscountsAcc(&without, *accessory));
    // Covers both steps for an added article: the general pair and the visit for its own group
    // each have to be skipped.
    ApplyREKDiscountsNewAcc(without, *article);
    for (const cHKProgProjectElement* record :
         {static_cast<cHKProgProjectElement*>(radiator.get()), static_cast<cHKProgProjectElement*>(accessory.get()),
          static_cast<cHKProgProjectElement*>(article.get())})
        EXPECT_EQ(DiscountsOf(*record), cREKDiscountPair());
    EXPECT_TRUE(without.GetDiscountData() == cPrjDiscountData(0.85, 0.88, 0.97, true, true));
    EXPECT_FALSE(without.PurchaseConditionsApply());
    // The same project with conditions set by the user takes them.
    without.GetREK().Set(1, cDiscount(0.8, 2, 0), PairOf(0.9, 0.91), PairOf(0.8, 0.81), PairOf(0.7, 0.71));
    // The setting has been on since the start, so only the newly defined conditions can have
    // changed the answer.
    EXPECT_TRUE(without.PurchaseConditionsApply());
}

TEST_F(NewRecordDiscounts, RadiatorsByKindOrGroup)
{
    SetREK(true);
    struct Case {
        int type;
        int group;
        bool electric;
        cREKDiscountPair pair;
    };
    // Type 1 chooses by kind of radiator, type 2 by product group. Group 300 appears under both
    // and must change from 0.8/0.81 to 0.6/0.61.
    const Case cases[] = {
        {1, 100, false, PairOf(0.9, 0.91)},
        {1, 300, false, PairOf(0.8, 0.81)},
        // A ceiling-panel group is neither: the record keeps its discounts.
        {1, 400, false, PairOf(0.5, 0.5)},
        {2, 300, false, PairOf(0.6, 0.61)},
        // By group: the group's own entry also for an electric radiator; a group without an entry
        // in no structure gets the neutral pair.
        {2, 300, true, PairOf(0.6, 0.61)},
        {2, 310, false, cREKDiscountPair()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.group);
        // Changes the type for this case. The group entries made in SetUp must survive the call,
        // as the type 2 cases still expect 0.6/0.61.
        project->GetREK().Set(c.type, cDiscount(0.8, 2, 0), PairOf(0.9, 0.91), PairOf(0.8, 0.81), PairOf(0.7, 0.71));
        // Turns both object discounts on again, because the case before switched them off;
        // otherwise the last check of the loop would pass without the function doing anything.
        project->SetDiscountData(cPrjDiscountData(0.85, 1.0, 1.0, true, true));
        auto record = RadiatorOfGroup(c.group, c.electric);
        // A starting pair that no condition holds separates two outcomes that would look alike on
        // a new record: group 400 finds no pair and keeps 0.5/0.5, while group 310 is given the
        // neutral pair, which overwrites it.
        cREK::SetDiscounts(*record, PairOf(0.5, 0.5));
        EXPECT_TRUE(ApplyREKDiscountsRad(project.get(), *record));
        EXPECT_EQ(DiscountsOf(*record), c.pair);
        // Switched off whether a pair was found or not.
        EXPECT_TRUE(ProjectDiscountsOff());
    }
}

// A record without data has no product group to look up. The function returns early, so the object
// discounts stay on too, unlike for a radiator with data whose group yields no pair.
TEST_F(NewRecordDiscounts, ARadiatorWithoutCalculatedDataIsLeftAlone)
{
    SetREK(true);
    cHKProgPrjEleRad record;
    EXPECT_TRUE(ApplyREKDiscountsRad(project.get(), record));
    EXPECT_EQ(DiscountsOf(record), cREKDiscountPair());
    EXPECT_TRUE(ProjectDiscountsOn());
    // The null check comes before anything else, so a missing project is accepted and the record
    // is not touched.
    EXPECT_TRUE(ApplyREKDiscountsRad(nullptr, record));
}

// The accessories here are given no article data: the lookup uses a fixed condition group and does
// not depend on the article.
TEST_F(NewRecordDiscounts, AccessoriesTakeTheGeneralAccessoryPair)
{
    SetREK(true);
    auto accessory = std::make_unique<cHKProgPrjEleAcc>();
    EXPECT_TRUE(ApplyREKDiscountsAcc(project.get(), *accessory));
    EXPECT_EQ(DiscountsOf(*accessory), PairOf(0.7, 0.71));
    EXPECT_TRUE(ProjectDiscountsOff());
    // By group: condition group 0 has no entry, so the accessories' product group counts.
    project->GetREK().Set(2, cDiscount(0.8, 2, 0), PairOf(0.9, 0.91), PairOf(0.8, 0.81), PairOf(0.7, 0.71));
    // A new record, so that the pair from the type 1 step cannot be mistaken for the result of
    // this one.
    accessory = std::make_unique<cHKProgPrjEleAcc>();
    EXPECT_TRUE(ApplyREKDiscountsAcc(project.get(), *accessory));
    // 0.68/0.69 is the entry of product group -10000; the accessory pair 0.7/0.71 passed to Set no
    // longer counts under type 2.
    EXPECT_EQ(DiscountsOf(*accessory), PairOf(0.68, 0.69));
}

// Setting and conditions are both in force here, so the unchanged panel and the object discounts
// still switched on follow from the panel function alone.
TEST_F(NewRecordDiscounts, CeilingPanelsNever)
{
    SetREK(true);
    cHKProgPrjEleDSP panel;
    EXPECT_TRUE(ApplyREKDiscountsDSP(project.get(), panel));
    EXPECT_EQ(DiscountsOf(panel), cREKDiscountPair());
    EXPECT_TRUE(ProjectDiscountsOn());
}
