/*
 * Throws the errors of the inline output formulas out of line, so the header needs neither the
 * exception type nor its texts. All three carry the same code, so a handler can tell them apart
 * only by their texts.
 */
#include "kivo/common/values/ClsHKCalcer.h"

#include "kivo/common/ClsHKProgError.h"

namespace {

constexpr int kCalcErrorCode = 2000;

} // namespace

void cHKCalcer::RaisePowError()
{
    throw eHKProgCalcError(kCalcErrorCode, QStringLiteral("calcerror"), QStringLiteral("unknown"), QStringLiteral("fatal"));
}

void cHKCalcer::RaiseZero()
{
    throw eHKProgCalcError(kCalcErrorCode, QStringLiteral("cHKCalcer::IsNotZero"),
                           QStringLiteral("Der Wert darf nicht Null sein"), QStringLiteral("Fehler bei der Berechnung"));
}

void cHKCalcer::RaiseLnOfZero()
{
    throw eHKProgCalcError(kCalcErrorCode, QStringLiteral("cHKCalcer::IsNotZero"),
                           QStringLiteral("Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein"),
                           QStringLiteral("Fehler bei der Berechnung"));
}
