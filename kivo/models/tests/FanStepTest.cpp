// The fan-step ratings: which row a lookup takes, from the exact length to the whole maker, and
// how its values change the catalogue values.

#include "kivo/models/ClsFanStep.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/common/ClsHKProgError.h"

#include <gtest/gtest.h>

namespace {

// A row whose heating value names it; outputs replace the catalogue value.
QString FanRow(int m, int g, int n, int l, int s, int waerme, int flags = 1, int exponent = 0, double wasser = 0.0,
               int kaelte = 0, int kaelteS = 0)
{
    return QStringLiteral("INSERT INTO LuefterStufe VALUES (%1, %2, %3, %4, %5, 30, 5, %6, %7, %8, %9, %10, %11);")
        .arg(m)
        .arg(g)
        .arg(n)
        .arg(l)
        .arg(s)
        .arg(waerme)
        .arg(kaelte)
        .arg(kaelteS)
        .arg(exponent)
        .arg(flags)
        .arg(wasser);
}

} // namespace

class FanSteps : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
    const cFanStepLst& Steps()
    {
        const cFanStepLst* list = GetQK97Cache().getFanStepLst(nullptr, nullptr);
        EXPECT_NE(list, nullptr);
        return *list;
    }
    // The heating value of the row a lookup takes, 0 for none.
    int Taken(int m, int g, int n, int l, int s)
    {
        const cFanStep* step = Steps().find(m, g, n, l, s);
        return step ? step->Waermeabgabe : 0;
    }
};

TEST_F(FanSteps, TheMostSpecificRowOfTheStepIsTaken)
{
    Open(FanRow(1, 5, 0, 0, 2, 500) + FanRow(1, 5, 17, 0, 2, 517) + FanRow(1, 5, 17, 4, 2, 5174) + FanRow(1, 0, 0, 0, 2, 100)
         + FanRow(1, 0, 0, 0, 3, 103) + FanRow(1, 6, 0, 0, 3, 603) + FanRow(2, 5, 17, 0, 2, 9999));
    struct Case {
        int m, g, n, l, s;
        int taken;
    };
    const Case cases[] = {
        {1, 5, 17, 3, 2, 517},                          // the model's row for every length
        {1, 5, 17, 4, 2, 5174},                         // the exact row
        {1, 5, 18, 3, 2, 500},                          // another model: the product group's row
        {1, 9, 4, 1, 2, 100},                           // another product group: the maker's row
        {1, 5, 17, 3, 1, 0},                            // no row of the step
        {1, 5, 17, 3, 3, 103},                          // step 3 has a maker row and another group's row only
        {1, 6, 1, 1, 3, 603},   {2, 5, 17, 3, 2, 9999}, // the other maker's model row
        {2, 5, 18, 3, 2, 0},                            // the other maker has no group or maker row
        {3, 5, 17, 4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << "/" << c.g << "/" << c.n << "/" << c.l << "/" << c.s);
        EXPECT_EQ(Taken(c.m, c.g, c.n, c.l, c.s), c.taken);
    }
    EXPECT_EQ(Steps().size(), 7);
    EXPECT_EQ(Steps().getFlags(1, 5, 17, 3, 1), 0);
}

TEST_F(FanSteps, ValuesApplyAsTheFlagWordSays)
{
    Open(FanRow(1, 5, 1, 0, 1, 120, 0, 135, 45.5, 70, 55) + FanRow(1, 5, 1, 0, 2, 120, 1, 135, 45.5, 70, 55)
         + FanRow(1, 5, 1, 0, 3, 120, 2 | 4, 135, 45.5, 70, 55) + FanRow(1, 5, 1, 0, 4, 50, 3 | 8, 135, 45.5, -30, 5)
         + FanRow(1, 5, 1, 0, 5, 125, 2, 0, 0, 0, 0));
    const cFanStepLst& steps = Steps();
    struct Case {
        int step;
        int heat, cool, coolSensible;
        double exponent, waterFlow;
    };
    // Catalogue values: heating 1000, cooling 400, sensible 300, exponent 1.3, water flow 86.0.
    const Case cases[] = {
        {1, 1000, 400, 300, 1.3, 86.0},  // mode 0: nothing changes
        {2, 120, 70, 55, 1.3, 86.0},     // mode 1: the row's values
        {3, 1200, 280, 165, 1.35, 86.0}, // mode 2: percentages, and the exponent
        {4, 1050, 370, 305, 1.3, 45.5},  // mode 3: added, and the water flow
        {9, 1000, 400, 300, 1.3, 86.0},  // no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(steps.getHeatOutput(1, 5, 1, 2, c.step, 1000), c.heat);
        EXPECT_EQ(steps.getCoolOutput(1, 5, 1, 2, c.step, 400), c.cool);
        EXPECT_EQ(steps.getCoolOutputSensible(1, 5, 1, 2, c.step, 300), c.coolSensible);
        EXPECT_DOUBLE_EQ(steps.getExponent(1, 5, 1, 2, c.step, 1.3), c.exponent);
        EXPECT_DOUBLE_EQ(steps.getNormWaterFlow(1, 5, 1, 2, c.step, 86.0), c.waterFlow);
    }
    EXPECT_EQ(steps.getFlags(1, 5, 1, 2, 4), 11);
    // A percentage rounds half away from zero: 125 % of 2 is 2.5.
    EXPECT_EQ(steps.getHeatOutput(1, 5, 1, 2, 5, 2), 3);
    EXPECT_EQ(steps.getHeatOutput(1, 5, 1, 2, 5, -2), -3);
}

TEST_F(FanSteps, OfTwoRowsWithOneKeyTheFirstStays)
{
    Open(QStringLiteral("DROP TABLE LuefterStufe; CREATE TABLE LuefterStufe (HerstellerNr, ProdukteGruppeNr, ModellNr, LaengeNr, "
                        "Stufe, Schallleistung, Leistungsaufnahme, Waermeabgabe, Kaelteabgabe, Kaelteabgabe_s, Exponent, Flags, "
                        "Normwasserstrom);")
         + FanRow(1, 5, 1, 0, 1, 111) + FanRow(1, 5, 1, 0, 1, 222));
    EXPECT_EQ(Steps().size(), 1);
    EXPECT_EQ(Steps().getHeatOutput(1, 5, 1, 0, 1, 1000), 111);
}

TEST_F(FanSteps, ATableWithoutAColumnFails)
{
    // Also while the table holds no row: the loader finds its columns before it reads one.
    for (const char* rows : {"INSERT INTO LuefterStufe VALUES (1, 5, 1, 0, 1, 30, 5, 100, 0, 0, 0, 0);", ""}) {
        SCOPED_TRACE(rows);
        GetQK97Cache().clear();
        Open(QStringLiteral("DROP TABLE LuefterStufe; CREATE TABLE LuefterStufe (HerstellerNr, ProdukteGruppeNr, ModellNr, "
                            "LaengeNr, Stufe, Schallleistung, Leistungsaufnahme, Waermeabgabe, Kaelteabgabe, Kaelteabgabe_s, "
                            "Exponent, Normwasserstrom); ")
             + QString::fromLatin1(rows));
        QString message;
        try {
            GetQK97Cache().getFanStepLst(nullptr, nullptr);
        } catch (const platform::Exception& e) {
            MarkCurrentErrorHandled();
            message = e.Message();
        }
        EXPECT_EQ(message, QStringLiteral("Field 'Flags' not found"));
    }
}
