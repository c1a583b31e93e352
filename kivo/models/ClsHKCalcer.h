#pragma once
// The output formulas. The logarithmic mean temperature difference is needed by the design
// temperatures of the settings too, so this unit is a target of its own that depends on the
// common services only.

class cHKCalcer {
public:
    virtual ~cHKCalcer() = default;

    // Heating when flow > return, else cooling. 0 when flow or return lies within 0.0001 of the
    // room temperature; the plain difference to the room when flow and return are (nearly)
    // equal. The zero tests show no message; a ratio of the differences within 0.0001 of zero
    // raises the error of checkedLn.
    static double calcLMTD(double flow, double ret, double room);

    // |value| >= 0.0001. Otherwise false, after a calculation-error box when asked for.
    static bool IsNotZero(double value, bool showMessage);
    // The natural logarithm; a value within 0.0001 of zero raises eHKProgCalcError (code 2000).
    static double checkedLn(double value);
};
