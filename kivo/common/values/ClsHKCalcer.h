#pragma once
// The output formulas: the actual heating and cooling output of a radiator or ceiling panel from
// its nominal output (EN 442: Q = Qn * (dT / dTn)^n), the logarithmic mean temperature difference
// and the water mass flow. The logarithmic mean temperature difference is needed by the design
// temperatures of the settings too, so this unit is a target of its own that depends on the
// common services only.
//
// Failures: every guarded operation raises eHKProgCalcError (code 2000) to its caller instead of
// opening a box from inside the formula, where it would open once per candidate of a search, and
// instead of handing on an infinite or undefined value that would end up in a whole-watt output.
// A failed formula changes no state. The calculators hold no data; the caller owns the one it
// creates and deletes it through the virtual destructor.

#include <cmath>

// Radiators and every other product but ceiling panels. The formulas are inline: a search runs
// them for every candidate, and only their failures leave the header.
class cHKCalcer {
public:
    virtual ~cHKCalcer() = default;

    // Qn * (lmtd / 49.8329073)^n; 0 for a difference of 0 or below (the emitter does not heat).
    virtual double calcHeatOutput(double qn, double lmtd, double exponent) const
    {
        return lmtd > 0 ? qn * checkedPow(lmtd / kRadiatorReference, exponent) : 0;
    }
    // Qn * (dT / 10)^n; 0 for a difference of 0 or below.
    virtual double calcCoolOutput(double qn, double dT, double exponent) const
    {
        return dT > 0 ? qn * checkedPow(dT / kCoolingReference, exponent) : 0;
    }

    // Heating when flow > return, else cooling. 0 when flow or return lies within 0.0001 of the
    // room temperature; the plain difference to the room when flow and return are (nearly)
    // equal. The zero tests are silent. A ratio of the differences that is not above 0.0001
    // (return and flow on different sides of the room temperature) raises the error of
    // checkedLn.
    static double calcLMTD(double flow, double ret, double room)
    {
        if (flow - ret > 0)
            return calcHeatingLMTD(flow, ret, room);
        if (!IsNotZero(flow - room, false) || !IsNotZero(ret - room, false))
            return 0;
        if (ret - flow > -kZero && ret - flow < kZero)
            return room - flow;
        return (ret - flow) / checkedLn((room - flow) / (room - ret));
    }
    // calcLMTD of water that leaves colder than it came in (flow - ret > 0), for a caller that has
    // tested it already: the output calculation, which a search runs for every candidate.
    static double calcHeatingLMTD(double flow, double ret, double room)
    {
        if (!IsNotZero(flow - room, false) || !IsNotZero(ret - room, false))
            return 0;
        if (flow - ret < kZero)
            return flow - room;
        return (flow - ret) / checkedLn((flow - room) / (ret - room));
    }

    // |value| >= 0.0001. Otherwise false without a message, or, when a message is asked for,
    // raises eHKProgCalcError "Der Wert darf nicht Null sein": the caller gets the failure once
    // and decides whether it is shown.
    static bool IsNotZero(double value, bool showMessage)
    {
        if (std::fabs(value) >= kZero)
            return true;
        // Raised, not shown: a box from inside a formula would open once per candidate of a search.
        if (showMessage)
            RaiseZero();
        return false;
    }
    // base^exponent. Raises eHKProgCalcError when |exponent| <= 0.0001, when the base is negative
    // (a difference in the wrong direction has no output, and a fractional power of it is not a
    // number), when base and exponent both exceed 60, or when the power is not finite.
    static double checkedPow(double base, double exponent)
    {
        // Any negative base is refused, not only for exponents below 1: for a fractional exponent
        // the power is not a number, for a whole one it is an output of the wrong sign or
        // direction.
        if (!(std::fabs(exponent) > kZero) || base < 0 || (exponent > kPowLimit && base > kPowLimit))
            RaisePowError();
        const double result = std::pow(base, exponent);
        if (!std::isfinite(result)) // 0 to a negative power, or an overflow below the limits above
            RaisePowError();
        return result;
    }
    // Whether checkedPow takes the exponent with every base from 0 up: |exponent| above 0.0001 and
    // the exponent not above 60. A model's exponent is tested once, not for every candidate.
    static bool takesExponent(double exponent) { return std::fabs(exponent) > kZero && !(exponent > kPowLimit); }
    // What calcHeatOutput of a radiator multiplies Qn with, (lmtd / 49.8329073)^n or 0, for an
    // exponent that takesExponent accepts: of checkedPow's tests only the one of the power itself
    // is left, since the base is then at or above 0.
    static double calcRadiatorHeatFactor(double lmtd, double exponent)
    {
        if (!(lmtd > 0))
            return 0;
        const double result = std::pow(lmtd / kRadiatorReference, exponent);
        // Finite: the difference of a power with itself is 0 only then (an infinite or undefined
        // power gives an undefined one). Tested without its magnitude, whose mask the calculation
        // would otherwise keep across the call.
        if (!(result - result == 0))
            RaisePowError();
        return result;
    }
    // The natural logarithm. A value not above 0.0001 (near zero or negative) raises
    // eHKProgCalcError.
    static double checkedLn(double value)
    {
        // A negative value (flow and return on different sides of the room temperature) is
        // refused like one near zero: its logarithm is not a number and would reach the outputs.
        if (!(value > kZero))
            RaiseLnOfZero();
        return std::log(value);
    }

    // Q / (dT * 1.162) in kg/h; a dT within 0.0001 of zero raises through IsNotZero.
    double calcMassFlow(double q, double dT) const
    {
        IsNotZero(dT, true);
        return q / (dT * kSpecificHeat);
    }
    // calcMassFlow over the spread of heating water (flow - ret above 0, tested by the caller), 0
    // where that is below 0.0001 and calcMassFlow would raise.
    static double calcHeatingMassFlow(double q, double spread) { return spread >= kZero ? q / (spread * kSpecificHeat) : 0.0; }
    // Q / 11.62 in kg/h: the flow at the nominal spread of 10 K.
    double calcNominalWaterFlow(double q) const { return q / kNominalFlowDivisor; }

protected:
    static constexpr double kZero = 0.0001;
    static constexpr double kPowLimit = 60.0;
    // The logarithmic mean difference of 75/65/20 (EN 442), as the catalogue's nominal outputs
    // were rated; written out, not recomputed, so outputs agree with the catalogue to the last
    // digit.
    static constexpr double kRadiatorReference = 49.8329073;
    static constexpr double kPanelReference = 55.0;
    static constexpr double kCoolingReference = 10.0;
    static constexpr double kSpecificHeat = 1.162;
    static constexpr double kNominalFlowDivisor = 11.62;

    // The failures, eHKProgCalcError 2000.
    [[noreturn]] static void RaisePowError();
    [[noreturn]] static void RaiseZero();
    [[noreturn]] static void RaiseLnOfZero();
};

// Ceiling radiant panels: nominal outputs refer to a mean difference of 55 K; the difference is
// not tested, so one of 0 gives 0 and a negative one raises in checkedPow.
class cDSPCalcer : public cHKCalcer {
public:
    double calcHeatOutput(double qn, double lmtd, double exponent) const override
    {
        return qn * checkedPow(lmtd / kPanelReference, exponent);
    }
    double calcCoolOutput(double qn, double dT, double exponent) const override
    {
        return qn * checkedPow(dT / kCoolingReference, exponent);
    }
};
