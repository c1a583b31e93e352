#include "kivo/common/values/ClsHKCalcer.h"

#include "kivo/common/ClsHKProgError.h"

#include <cmath>

namespace {

constexpr int kCalcErrorCode = 2000;
constexpr double kZero = 0.0001;
constexpr double kPowLimit = 60.0;
// The logarithmic mean difference of 75/65/20 (EN 442), as the catalogue's nominal outputs were
// rated; written out, not recomputed, so outputs agree with the catalogue to the last digit.
constexpr double kRadiatorReference = 49.8329073;
constexpr double kPanelReference = 55.0;
constexpr double kCoolingReference = 10.0;
constexpr double kSpecificHeat = 1.162;
constexpr double kNominalFlowDivisor = 11.62;

[[noreturn]] void RaisePowError()
{
    throw eHKProgCalcError(kCalcErrorCode, QStringLiteral("calcerror"), QStringLiteral("unknown"),
                           QStringLiteral("fatal"));
}

} // namespace

double cHKCalcer::calcHeatOutput(double qn, double lmtd, double exponent) const
{
    if (lmtd > 0)
        return qn * checkedPow(lmtd / kRadiatorReference, exponent);
    return 0;
}

double cHKCalcer::calcCoolOutput(double qn, double dT, double exponent) const
{
    if (dT > 0)
        return qn * checkedPow(dT / kCoolingReference, exponent);
    return 0;
}

double cDSPCalcer::calcHeatOutput(double qn, double lmtd, double exponent) const
{
    return qn * checkedPow(lmtd / kPanelReference, exponent);
}

double cDSPCalcer::calcCoolOutput(double qn, double dT, double exponent) const
{
    return qn * checkedPow(dT / kCoolingReference, exponent);
}

bool cHKCalcer::IsNotZero(double value, bool showMessage)
{
    if (std::fabs(value) >= kZero)
        return true;
    // Raised, not shown: a box from inside a formula would open once per candidate of a search.
    if (showMessage)
        throw eHKProgCalcError(kCalcErrorCode, QStringLiteral("cHKCalcer::IsNotZero"),
                               QStringLiteral("Der Wert darf nicht Null sein"),
                               QStringLiteral("Fehler bei der Berechnung"));
    return false;
}

double cHKCalcer::checkedPow(double base, double exponent)
{
    if (!(std::fabs(exponent) > kZero))
        RaisePowError();
    // Any negative base is refused, not only for exponents below 1: for a fractional exponent
    // the power is not a number, for a whole one it is an output of the wrong sign or direction.
    if (base < 0)
        RaisePowError();
    if (exponent > kPowLimit && base > kPowLimit)
        RaisePowError();
    const double result = std::pow(base, exponent);
    if (!std::isfinite(result)) // 0 to a negative power, or an overflow below the limits above
        RaisePowError();
    return result;
}

double cHKCalcer::checkedLn(double value)
{
    // A negative value (flow and return on different sides of the room temperature) is refused
    // like one near zero: its logarithm is not a number and would reach the outputs.
    if (!(value > kZero))
        throw eHKProgCalcError(kCalcErrorCode, QStringLiteral("cHKCalcer::IsNotZero"),
                               QStringLiteral("Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein"),
                               QStringLiteral("Fehler bei der Berechnung"));
    return std::log(value);
}

double cHKCalcer::calcLMTD(double flow, double ret, double room)
{
    if (!IsNotZero(flow - room, false) || !IsNotZero(ret - room, false))
        return 0;
    if (flow - ret > 0) {
        if (flow - ret > -kZero && flow - ret < kZero)
            return flow - room;
        return (flow - ret) / checkedLn((flow - room) / (ret - room));
    }
    if (ret - flow > -kZero && ret - flow < kZero)
        return room - flow;
    return (ret - flow) / checkedLn((room - flow) / (room - ret));
}

double cHKCalcer::calcMassFlow(double q, double dT) const
{
    IsNotZero(dT, true);
    return q / (dT * kSpecificHeat);
}

double cHKCalcer::calcNominalWaterFlow(double q) const
{
    return q / kNominalFlowDivisor;
}
