/*
 * Checks the validity rule and the mean difference in memory, then the rounding on the way through
 * the settings file. Only the last test needs the Installation fixture, as it alone writes and
 * reads settings.
 */
#include "kivo/common/values/ClsHKCalcer.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/testing/Installation.h"

TEST(TempInfo, ValidityTable)
{
    struct Case {
        double flow, ret, room;
        bool cooling;
        bool valid;
    };
    const Case cases[] = {
        {55, 45, 20, false, true},  {45, 55, 20, false, false}, {50, 50, 20, false, false}, // strict comparisons
        {50, 40, 40, false, false}, {16, 20, 26, false, false}, // a cooling set needs the cooling flag
        {16, 20, 26, true, true},   {55, 45, 20, true, true},   // both flags: either condition
        {16, 20, 20, true, false},
    };
    for (const Case& c : cases) {
        // The constructor sets the heating flag, so the rows vary only the cooling flag.
        cTempInfo t(c.flow, c.ret, c.room);
        t.SetCooling(c.cooling);
        EXPECT_EQ(t.IsValid(), c.valid) << c.flow << "/" << c.ret << "/" << c.room << " cooling " << c.cooling;
        EXPECT_DOUBLE_EQ(t.GetLMTD(), c.valid ? cHKCalcer::calcLMTD(c.flow, c.ret, c.room) : 0.0);
    }
    cTempInfo cooling(16, 20, 26);
    EXPECT_EQ(cooling.GetLMTD(), 0.0);
    cooling.SetCooling(true);
    // The differences to the room are 10 and 6, so the result is 4 / ln(10 / 6), about 7.83.
    EXPECT_NEAR(cooling.GetLMTD(), 7.830461, 1e-5);
    // Here they are 55 and 45: 10 / ln(55 / 45), about 49.83.
    EXPECT_NEAR(cTempInfo(75, 65, 20).GetLMTD(), 49.832887, 1e-5);
}

TEST(TempInfo, CopiesTakeBothFlags)
{
    cTempInfo a(16, 20, 26);
    a.SetCooling(true);
    cTempInfo b(a);
    EXPECT_TRUE(b.IsHeating());
    EXPECT_TRUE(b.IsCooling());
    // Starts with other temperatures and a clear cooling flag, so the assignment has to change
    // both.
    cTempInfo c(1, 2, 3);
    c = a;
    EXPECT_TRUE(c.IsCooling());
    EXPECT_EQ(c.GetTemperaturRoom(), 26);
}

TEST_F(Installation, TempInfoStoresWholeDegrees)
{
    // The values tell cutting from rounding: 55.6 would round to 56 and 21.7 to 22.
    cTempInfo t(55.6, -0.5, 21.7);
    t.SetCooling(true);
    t.Write("user", "_X");
    const QByteArray file = kivotest::ReadFile(UserIni());
    EXPECT_TRUE(file.contains("TemperaturVL_X=55"));
    EXPECT_TRUE(file.contains("TemperaturRL_X=0"));
    EXPECT_TRUE(file.contains("TemperaturRoom_X=21"));

    cTempInfo back(0, 0, 0);
    // The defaults 1, 2 and 3 differ from the stored values, so a key that was not found would
    // show.
    EXPECT_EQ(&back.Read("user", "_X", 1, 2, 3), &back);
    EXPECT_EQ(back.GetTemperaturVL(), 55);
    EXPECT_EQ(back.GetTemperaturRL(), 0);
    EXPECT_EQ(back.GetTemperaturRoom(), 21);
    EXPECT_FALSE(back.IsCooling()); // Read leaves the flags

    // Missing keys give the defaults cut toward zero; text that is no whole number too.
    WriteUserIni("[user]\nTemperaturVL_Y=5.5\n");
    // "5.5" is no whole number, so the default 70.9 is used and cut to 70. The negative default
    // becomes -10, not -11.
    back.Read("user", "_Y", 70.9, -10.9, 21.9);
    EXPECT_EQ(back.GetTemperaturVL(), 70);
    EXPECT_EQ(back.GetTemperaturRL(), -10);
    EXPECT_EQ(back.GetTemperaturRoom(), 21);
}
