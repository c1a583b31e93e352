/*
 * Pins down the numbers and the error behaviour of the heating and cooling formulas in cHKCalcer
 * and cDSPCalcer. Tables of inputs and expected results run through ExpectResult, which relies on
 * CalcErrorOf to turn a raised calculation error into a value that can be inspected. A
 * RecordingDisplay, created before the formulas are called, collects the messages that would reach
 * the user, so a test can also require that nothing was shown. The last test leaves its errors
 * unhandled on purpose and checks when, and how often, they appear.
 */
#include "kivo/common/values/ClsHKCalcer.h"

#include "kivo/common/ClsHKProgError.h"

#include "kivo/common/testing/RecordingDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

// Expected values are worked out apart from the code: LMTD = dT / ln(ratio) and EN 442's
// Q = Qn * (dT / dTn)^n in a calculator.

namespace {

// Marks a table row whose call has to raise. NaN compares unequal even to itself, so the marker is
// found with std::isnan and not with ==. The short-way test also passes it as an ordinary NaN
// input.
constexpr double kRaises = std::numeric_limits<double>::quiet_NaN();

// The calculation error a call raises, marked handled; none when it returned.
std::optional<eHKProgCalcError> CalcErrorOf(const std::function<void()>& call)
{
    // Only eHKProgCalcError is caught; another exception type leaves this helper and fails the
    // test. Marking the error handled keeps it off the display, which the checks for an empty
    // display depend on. The returned copy lets the caller read code and texts after the handler
    // has ended.
    try {
        call();
    } catch (const eHKProgCalcError& e) {
        e.MarkHandled();
        return e;
    }
    return std::nullopt;
}

// Checks one case of a table: the value, or (expected NaN) a calculation error with code 2000.
void ExpectResult(const std::function<double()>& call, double expected, double tolerance, const std::string& what)
{
    // Stays 0 when the call raises, because the assignment inside the lambda is then never
    // reached.
    double result = 0;
    const auto error = CalcErrorOf([&] { result = call(); });
    if (std::isnan(expected)) {
        // A failed ASSERT leaves only this helper, not the calling test, so the remaining rows of
        // a table still run. That is why each message carries the arguments in what.
        ASSERT_TRUE(error.has_value()) << what << " must raise, gave " << result;
        EXPECT_EQ(error->Code(), 2000) << what;
        return;
    }
    ASSERT_FALSE(error.has_value()) << what << " raised " << error->UserText().toStdString();
    EXPECT_NEAR(result, expected, tolerance) << what;
}

std::string Args(double a, double b)
{
    return std::to_string(a) + ", " + std::to_string(b);
}

std::string Args(double a, double b, double c)
{
    return Args(a, b) + ", " + std::to_string(c);
}

} // namespace

// With flow above return the expected value is (flow - return) / ln((flow - room) / (return -
// room)): 75/65/20 gives 10 / ln(55 / 45) = 49.8329. Otherwise both differences are taken from the
// room downwards: 16/20/26 gives 4 / ln(10 / 6) = 7.8305.
TEST(Calcer, LogarithmicMeanTemperatureDifference)
{
    RecordingDisplay display;
    struct Case {
        double flow, ret, room, expected;
    };
    // The tolerance of 1e-5 used below is tight enough to tell the branches apart. For
    // 16/16.00005/26 the logarithmic mean would be about 9.999975, which is 2.5e-5 away from the
    // expected plain difference of 10. Order matters as well: 20.0002/120/20 has the ratio 0.0002
    // / 100 = 0.000002 and raises, while the swapped temperatures give the ratio 500000 and a
    // result.
    const Case cases[] = {
        {75, 65, 20, 49.832887}, // EN 442 standard conditions
        {55, 45, 20, 29.720134},
        {90, 70, 20, 59.440268},
        {15, 10, 20, -7.213475}, // heating below the room: a negative difference, no error
        {16, 20, 26, 7.830461},  // cooling
        {16, 18, 26, 8.962840},
        {14, 18, 26, 9.865214},
        {7, 12, 27, 17.380297}, // standard cooling conditions
        {70, 70, 20, -50},      // equal flow and return take the cooling branch
        {16, 16.00005, 26, 10}, // nearly equal in cooling: the plain difference to the room
        {70.00005, 70, 20, 50.00005},
        {20, 16, 20, 0}, // flow at room temperature
        {20.00005, 16, 20, 0},
        {30, 20, 20, 0}, // return at room temperature
        {16, 26, 26, 0},
        {16, 26.00009, 26, 0},
        // Flow and return on different sides of the room, or a ratio near zero: the logarithm
        // would be undefined or infinite.
        {30, 10, 20, kRaises},
        {16, 30, 26, kRaises},
        {20.0002, 120, 20, kRaises},
        {120, 20.0002, 20, 7.620563}, // a huge ratio is fine
    };
    for (const Case& c : cases)
        ExpectResult([&] { return cHKCalcer::calcLMTD(c.flow, c.ret, c.room); }, c.expected, 1e-5, Args(c.flow, c.ret, c.room));
    EXPECT_TRUE(display.shown.isEmpty()) << "the zero tests are silent and the errors were handled";
}

TEST(Calcer, ZeroTestRaisesOnlyWhenAMessageIsAskedFor)
{
    RecordingDisplay display;
    // The limit itself counts as not zero: exactly 0.0001 passes in either sign, 0.00009999 does
    // not. The second argument decides only whether a zero raises; it does not change the answer
    // for other values.
    for (const double value : {0.0001, -0.0001, 1.0, -1e9}) {
        EXPECT_TRUE(cHKCalcer::IsNotZero(value, false)) << value;
        EXPECT_TRUE(cHKCalcer::IsNotZero(value, true)) << value;
    }
    for (const double value : {0.0, -0.0, 0.00009999, -0.00009999}) {
        EXPECT_FALSE(cHKCalcer::IsNotZero(value, false)) << value;
        const auto error = CalcErrorOf([&] { cHKCalcer::IsNotZero(value, true); });
        ASSERT_TRUE(error.has_value()) << value;
        EXPECT_EQ(error->Code(), 2000);
        EXPECT_EQ(error->TechnicalText(), "cHKCalcer::IsNotZero");
        EXPECT_EQ(error->UserText(), "Der Wert darf nicht Null sein");
        EXPECT_EQ(error->Caption(), "Fehler bei der Berechnung");
    }
    EXPECT_TRUE(display.shown.isEmpty()) << "the formula itself opens no box";
}

TEST(Calcer, Logarithm)
{
    RecordingDisplay display;
    struct Case {
        double value, expected;
    };
    // The limit is exclusive here, unlike in the plain zero test: 0.0001 raises and 0.00011 is the
    // first value in the table to give a logarithm. The test is on the signed value, so -5 raises
    // although its magnitude is large.
    const Case cases[] = {
        {std::exp(2.0), 2.0}, {1.0, 0.0},     {0.00011, -9.115030}, {0.0001, kRaises},
        {0.00005, kRaises},   {0.0, kRaises}, {-0.0001, kRaises},   {-0.00011, kRaises}, // negative: not a number
        {-5.0, kRaises},
    };
    for (const Case& c : cases)
        ExpectResult([&] { return cHKCalcer::checkedLn(c.value); }, c.expected, 1e-6, std::to_string(c.value));

    const auto error = CalcErrorOf([] { cHKCalcer::checkedLn(-1); });
    ASSERT_TRUE(error.has_value());
    // The technical text is the same as for a plain zero test; the user text is what tells the two
    // errors apart.
    EXPECT_EQ(error->TechnicalText(), "cHKCalcer::IsNotZero");
    EXPECT_EQ(error->UserText(), "Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein");
    EXPECT_EQ(error->Caption(), "Fehler bei der Berechnung");
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST(Calcer, GuardedPower)
{
    RecordingDisplay display;
    struct Case {
        double base, exponent, expected;
    };
    // The upper limit of 60 applies to base and exponent together: 60 to the 61st and 61 to the
    // 60th are computed, and only when both exceed 60 does the call raise. Negative bases raise
    // even where the power is an ordinary number, as with -2 squared.
    const Case cases[] = {
        {2, 0, kRaises},
        {2, 0.00005, kRaises},
        {2, 0.0001, kRaises}, // |exponent| must be greater than 0.0001
        {2, -0.0001, kRaises},
        {2, 0.00011, 1.0000762491},
        {2, -0.00011, 0.9999237567},
        {1.75, 1.1, 1.8507248381},
        {0, 1.1, 0},
        {0, -1, kRaises},   // infinite
        {-1, 0.5, kRaises}, // negative base, exponent below 1
        {-2, 1.5, kRaises}, // and at or above 1: not a number
        {-2, 1, kRaises},   // an output of the wrong sign
        {-2, 2, kRaises},
        {60, 60, 4.887367798068926e+106},
        {60.0001, 60.0001, kRaises},
        {61, 61, kRaises},
        {60, 61, 2.9324206788413555e+108},
        {61, 60, 1.317619764351794e+107},
        {1e200, 2, kRaises}, // overflows below the limits
    };
    for (const Case& c : cases)
        ExpectResult([&] { return cHKCalcer::checkedPow(c.base, c.exponent); }, c.expected, std::fabs(c.expected) * 1e-9,
                     Args(c.base, c.exponent));

    const auto error = CalcErrorOf([] { cHKCalcer::checkedPow(2, 0); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->TechnicalText(), "calcerror");
    EXPECT_EQ(error->UserText(), "unknown");
    EXPECT_EQ(error->Caption(), "fatal");
    EXPECT_TRUE(display.shown.isEmpty());
}

// Called through the base as the model calculation does, so a missing override shows.
TEST(Calcer, HeatAndCoolOutputOfRadiatorsAndCeilingPanels)
{
    RecordingDisplay display;
    const std::unique_ptr<cHKCalcer> radiator = std::make_unique<cHKCalcer>();
    // Held through the base type so that the calls below reach the panel formulas only by virtual
    // dispatch. The table keeps raw pointers; both owners live until the end of the test.
    const std::unique_ptr<cHKCalcer> panel = std::make_unique<cDSPCalcer>();
    enum Formula { Heat, Cool };
    struct Case {
        const cHKCalcer* calcer;
        Formula formula;
        double qn, difference, exponent, expected;
    };
    // Expected values follow qn * (difference / nominal difference)^exponent, so a radiator
    // cooling at 8 K gives 500 * (8 / 10)^1.0 = 400. A radiator returns 0 for a difference of 0 or
    // below before the exponent is looked at, hence no error even with exponent 0. A panel passes
    // a negative difference on to the power, which raises.
    const Case cases[] = {
        // Radiators, heating: nominal at 49.8329073 K.
        {radiator.get(), Heat, 1000, 49.8329073, 1.3, 1000},
        {radiator.get(), Heat, 1000, 49.8329073, 0.0002, 1000},
        {radiator.get(), Heat, 1000, 49.8328865, 1.3, 999.99946},   // 75/65/20 computed, not the constant
        {radiator.get(), Heat, 1000, 29.7201341, 1.3, 510.73415},   // 55/45/20
        {radiator.get(), Heat, 1500, 39.1523038, 1.25, 1109.53915}, // 70/50/20
        {radiator.get(), Heat, 800, 59.4402682, 1.33, 1011.39504},  // 90/70/20
        {radiator.get(), Heat, 1000, 49.8329073, 0, kRaises},
        {radiator.get(), Heat, 1000, 0, 1.3, 0},
        {radiator.get(), Heat, 1000, 0, 0, 0}, // no output, no error
        {radiator.get(), Heat, 1000, -5, 0, 0},
        {radiator.get(), Heat, 1000, -5, 1.3, 0},
        // Radiators, cooling: nominal at 10 K.
        {radiator.get(), Cool, 500, 8, 1.0, 400}, // 16/20/26
        {radiator.get(), Cool, 500, 8, 1.08, 392.92276},
        {radiator.get(), Cool, 800, 17.5, 1.1, 1480.57987}, // 7/12/27
        {radiator.get(), Cool, 500, 0, 1.0, 0},
        {radiator.get(), Cool, 500, -2, 1.0, 0},
        {radiator.get(), Cool, 500, 8, 0, kRaises},
        // Ceiling panels, heating: nominal at 55 K, the difference is not tested.
        {panel.get(), Heat, 600, 55, 1.1, 600},
        {panel.get(), Heat, 600, 40, 1.1, 422.68641},
        {panel.get(), Heat, 600, 29.7201341, 1.1, 304.86540},
        {panel.get(), Heat, 600, 0, 1.1, 0},
        {panel.get(), Heat, 600, -3, 0.9, kRaises},
        {panel.get(), Heat, 600, -3, 1.1, kRaises},
        {panel.get(), Heat, 600, -50, 1.0, kRaises},
        // Ceiling panels, cooling.
        {panel.get(), Cool, 300, 10, 1.05, 300},
        {panel.get(), Cool, 300, 9, 1.05, 268.58137},
        {panel.get(), Cool, 300, 0, 1.0, 0},
        {panel.get(), Cool, 300, -1, 1.0, kRaises},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.calcer == panel.get() ? "panel " : "radiator ")
                               + (c.formula == Heat ? "heat " : "cool ") + Args(c.qn, c.difference, c.exponent);
        ExpectResult(
            [&] {
                return c.formula == Heat ? c.calcer->calcHeatOutput(c.qn, c.difference, c.exponent)
                                         : c.calcer->calcCoolOutput(c.qn, c.difference, c.exponent);
            },
            c.expected, 1e-4, what);
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

// The short ways of the output calculation's plain heating give what the general formulas give,
// to the bit, wherever they are taken: the exponents that pass the power's tests, and every spread.
TEST(Calcer, HeatingShortWaysAgreeWithTheGeneralFormulas)
{
    const cHKCalcer radiator;
    struct ExponentCase {
        double exponent;
        bool taken;
    };
    // takesExponent is stricter than the guarded power at the top end: 60.0001 is refused
    // outright, although the power would accept it with a base of at most 60. The short way can
    // therefore rely on the exponent alone, whatever the temperature difference.
    const ExponentCase exponents[] = {{1.3, true},     {0.0002, true},  {-0.5, true},   {60, true},
                                      {0.0001, false}, {-0.0001, false}, {0, false},    {60.0001, false},
                                      {kRaises, false}};
    // Covers the edges of the power: 1e10 with exponent 60 leaves the range of a double, and 0 or
    // -5 must give no output. A NaN difference must not come back as NaN from both ways, since the
    // equality check below would then fail.
    const double differences[] = {49.8329073, 29.7201341, 1e-300, 0, -5, 1e10, kRaises};
    for (const ExponentCase& e : exponents) {
        EXPECT_EQ(cHKCalcer::takesExponent(e.exponent), e.taken) << e.exponent;
        if (!e.taken)
            continue;
        for (const double lmtd : differences) {
            double general = 0;
            double factor = 0;
            const auto generalError = CalcErrorOf([&] { general = radiator.calcHeatOutput(1000, lmtd, e.exponent); });
            const auto shortError = CalcErrorOf([&] { factor = cHKCalcer::calcRadiatorHeatFactor(lmtd, e.exponent); });
            EXPECT_EQ(generalError.has_value(), shortError.has_value()) << Args(lmtd, e.exponent);
            if (!generalError && !shortError) {
                // Exact equality, not a tolerance: the factor is the output per unit of nominal
                // output, so 1000 * factor must round to the same bits as the general result.
                // Regrouping the arithmetic in only one of the two formulas can break this.
                EXPECT_EQ(1000 * factor, general) << Args(lmtd, e.exponent);
            }
        }
    }
    struct Temperatures {
        double flow, ret, room;
    };
    // Flow is above return in each row, the only order in which calcLMTD takes its heating branch.
    // The spreads of 0.00005, about 0.0001 and 0.0002 surround the zero limit; 25/15/20 has the
    // room between flow and return and must raise in both.
    const Temperatures temperatures[] = {{75, 65, 20}, {55, 45, 20}, {20.00005, 20, 18}, {20.0001, 20, 18}, {20.0002, 20, 18},
                                         {16, 14, 20}, {25, 15, 20}, {75, 65, 75},       {75, 65, 65.00001}};
    for (const Temperatures& t : temperatures) {
        double general = 0;
        double heating = 0;
        const auto generalError = CalcErrorOf([&] { general = cHKCalcer::calcLMTD(t.flow, t.ret, t.room); });
        const auto heatingError = CalcErrorOf([&] { heating = cHKCalcer::calcHeatingLMTD(t.flow, t.ret, t.room); });
        EXPECT_EQ(generalError.has_value(), heatingError.has_value()) << Args(t.flow, t.ret, t.room);
        if (!generalError && !heatingError) {
            EXPECT_EQ(heating, general) << Args(t.flow, t.ret, t.room);
        }
        const double spread = t.flow - t.ret;
        // The short mass flow returns 0 for a spread that counts as zero, where calcMassFlow
        // raises. The zero test in front reproduces that: a spread of 0.00005 expects 0.0 and
        // never reaches the general formula.
        const double massFlow = cHKCalcer::IsNotZero(spread, false) ? radiator.calcMassFlow(1000, spread) : 0.0;
        EXPECT_EQ(cHKCalcer::calcHeatingMassFlow(1000, spread), massFlow) << Args(t.flow, t.ret, t.room);
    }
}

TEST(Calcer, MassFlow)
{
    RecordingDisplay display;
    const cHKCalcer calcer;
    struct Case {
        double q, dT, expected;
    };
    // The expected flow is q / (1.162 * dT): 1162 / (1.162 * 10) = 100. A dT of exactly 0.0001 is
    // still accepted, in line with the zero test, and gives 1e7.
    const Case cases[] = {
        {1162, 10, 100},          {1000, 10, 86.058520},
        {400, 4, 86.058520},      {1000, -4, -215.146299}, // heating formula at cooling temperatures: the sign is kept
        {1162, 0.0001, 1e7},      {1000, 0, kRaises},
        {1000, 0.00005, kRaises}, {1000, -0.00005, kRaises},
    };
    for (const Case& c : cases)
        ExpectResult([&] { return calcer.calcMassFlow(c.q, c.dT); }, c.expected, 1e-6, Args(c.q, c.dT));

    // The nominal flow matches calcMassFlow at a spread of 10, as the same inputs 1162 and 1000 in
    // the table show. It takes no spread, so zero output simply gives zero flow.
    EXPECT_DOUBLE_EQ(calcer.calcNominalWaterFlow(1162), 100);
    EXPECT_NEAR(calcer.calcNominalWaterFlow(1000), 86.058520, 1e-6);
    EXPECT_EQ(calcer.calcNominalWaterFlow(0), 0);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST(Calcer, AnUnhandledCalculationErrorIsShownOnceByTheCaller)
{
    RecordingDisplay display;
    const cHKCalcer calcer;
    try {
        calcer.calcMassFlow(1000, 0);
        // Reached only if the call returns; without it a formula that stopped raising would pass
        // through the try block unnoticed.
        ADD_FAILURE() << "must raise";
    } catch (const eHKProgCalcError&) {
        EXPECT_TRUE(display.shown.isEmpty()) << "nothing is shown while the error travels";
    }
    // The message appears once the handler is left and the exception object is destroyed without
    // having been marked handled. Checking inside the handler would still find an empty list. The
    // ASSERT also protects the index access that follows.
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "Der Wert darf nicht Null sein");
    EXPECT_EQ(display.shown[0].caption, "Fehler bei der Berechnung");

    try {
        cHKCalcer::calcLMTD(20.0002, 120, 20);
        ADD_FAILURE() << "must raise";
    } catch (const eHKProgCalcError&) {
    }
    // The list keeps growing over the test, so the second error must add exactly one entry, at
    // index 1.
    ASSERT_EQ(display.shown.size(), 2);
    EXPECT_EQ(display.shown[1].text, "Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein");
}
