#include "kivo/models/ClsHKCalcer.h"

#include "kivo/common/ClsHKProgError.h"

#include "kivo/common/tests/RecordingDisplay.h"

#include <gtest/gtest.h>
#include <cmath>

TEST(Calcer, LogarithmicMeanTemperatureDifference)
{
    RecordingDisplay display;
    struct Case {
        double flow, ret, room, expected;
    };
    // Expected values computed apart from the code (dT / ln(ratio) in a calculator).
    const Case cases[] = {
        {75, 65, 20, 49.832887},     // EN 442 standard conditions
        {55, 45, 20, 29.720134},
        {90, 70, 20, 59.440268},
        {16, 20, 26, 7.830461},      // cooling
        {14, 18, 26, 9.865214},
        {70, 70, 20, -50},           // equal flow and return take the cooling branch
        {70.00005, 70, 20, 50.00005},
        {20, 16, 20, 0},             // flow at room temperature
        {20.00005, 16, 20, 0},
        {30, 20, 20, 0},             // return at room temperature
        {16, 26, 26, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cHKCalcer::calcLMTD(c.flow, c.ret, c.room), c.expected, 1e-5) << c.flow << "/" << c.ret << "/" << c.room;
    EXPECT_TRUE(display.shown.isEmpty()); // the zero tests are silent
}

TEST(Calcer, ZeroTestsAndLogarithm)
{
    RecordingDisplay display;
    EXPECT_TRUE(cHKCalcer::IsNotZero(0.0001, true));
    EXPECT_FALSE(cHKCalcer::IsNotZero(0.00009, false));
    EXPECT_TRUE(display.shown.isEmpty());
    EXPECT_FALSE(cHKCalcer::IsNotZero(0, true));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "Der Wert darf nicht Null sein");
    EXPECT_EQ(display.shown[0].caption, "Fehler bei der Berechnung");

    EXPECT_DOUBLE_EQ(cHKCalcer::checkedLn(std::exp(2.0)), 2.0);
    EXPECT_TRUE(std::isnan(cHKCalcer::checkedLn(-0.00011))) << "only a value near zero is refused";
    EXPECT_EQ(display.shown.size(), 1);
}

TEST(Calcer, LogarithmOfNearZeroRaisesInsteadOfShowing)
{
    RecordingDisplay display;
    // The formula opens no box: the caller gets the calculation error and decides.
    for (const double value : {0.0, 0.0001, -0.0001, 0.00005}) {
        try {
            cHKCalcer::checkedLn(value);
            ADD_FAILURE() << value << " must raise";
        } catch (const eHKProgCalcError& e) {
            EXPECT_EQ(e.Code(), 2000);
            EXPECT_EQ(e.TechnicalText(), "cHKCalcer::IsNotZero");
            EXPECT_EQ(e.UserText(), "Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein");
            EXPECT_EQ(e.Caption(), "Fehler bei der Berechnung");
            e.MarkHandled();
        }
    }
    EXPECT_TRUE(display.shown.isEmpty());

    // A ratio that is nearly zero passes the error out of the mean difference; left unhandled it
    // is shown once when the caller lets it go.
    try {
        cHKCalcer::calcLMTD(20.0002, 120, 20);
        ADD_FAILURE() << "must raise";
    } catch (const eHKProgCalcError&) {
        EXPECT_TRUE(display.shown.isEmpty());
    }
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein");
}
