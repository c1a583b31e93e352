#include "kivo/models/ClsHKCalcer.h"

#include "kivo/common/ClsHKProgError.h"

#include <cmath>

namespace {
constexpr double kZero = 0.0001;
}

bool cHKCalcer::IsNotZero(double value, bool showMessage)
{
    if (std::fabs(value) >= kZero)
        return true;
    if (showMessage) {
        eHKProgCalcError e(2000, QStringLiteral("cHKCalcer::IsNotZero"), QStringLiteral("Der Wert darf nicht Null sein"),
                           QStringLiteral("Fehler bei der Berechnung"));
        e.Show();
    }
    return false;
}

double cHKCalcer::checkedLn(double value)
{
    // Raised, not shown: a box from inside a formula would open once per candidate of a search,
    // and only the caller knows whether the failure is worth a message.
    if (!(std::fabs(value) > kZero))
        throw eHKProgCalcError(2000, QStringLiteral("cHKCalcer::IsNotZero"),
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
