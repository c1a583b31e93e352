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

// Radiators and every other product but ceiling panels.
class cHKCalcer {
public:
    virtual ~cHKCalcer() = default;

    // Qn * (lmtd / 49.8329073)^n; 0 for a difference of 0 or below (the emitter does not heat).
    virtual double calcHeatOutput(double qn, double lmtd, double exponent) const;
    // Qn * (dT / 10)^n; 0 for a difference of 0 or below.
    virtual double calcCoolOutput(double qn, double dT, double exponent) const;

    // Heating when flow > return, else cooling. 0 when flow or return lies within 0.0001 of the
    // room temperature; the plain difference to the room when flow and return are (nearly)
    // equal. The zero tests are silent. A ratio of the differences that is not above 0.0001
    // (return and flow on different sides of the room temperature) raises the error of
    // checkedLn.
    static double calcLMTD(double flow, double ret, double room);

    // |value| >= 0.0001. Otherwise false without a message, or, when a message is asked for,
    // raises eHKProgCalcError "Der Wert darf nicht Null sein": the caller gets the failure once
    // and decides whether it is shown.
    static bool IsNotZero(double value, bool showMessage);
    // base^exponent. Raises eHKProgCalcError when |exponent| <= 0.0001, when the base is negative
    // (a difference in the wrong direction has no output, and a fractional power of it is not a
    // number), when base and exponent both exceed 60, or when the power is not finite.
    static double checkedPow(double base, double exponent);
    // The natural logarithm. A value not above 0.0001 (near zero or negative) raises
    // eHKProgCalcError.
    static double checkedLn(double value);

    // Q / (dT * 1.162) in kg/h; a dT within 0.0001 of zero raises through IsNotZero.
    double calcMassFlow(double q, double dT) const;
    // Q / 11.62 in kg/h: the flow at the nominal spread of 10 K.
    double calcNominalWaterFlow(double q) const;
};

// Ceiling radiant panels: nominal outputs refer to a mean difference of 55 K; the difference is
// not tested, so one of 0 gives 0 and a negative one raises in checkedPow.
class cDSPCalcer : public cHKCalcer {
public:
    double calcHeatOutput(double qn, double lmtd, double exponent) const override;
    double calcCoolOutput(double qn, double dT, double exponent) const override;
};
