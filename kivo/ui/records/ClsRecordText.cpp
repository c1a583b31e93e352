/*
 * Delegates both number formatting and parsing to shared helpers, adding only the lower bound for
 * quantities.
 */
#include "kivo/ui/records/ClsRecordText.h"

#include "kivo/project/ClsRecordQuantity.h"
#include "kivo/ui/frames/ClsFrameText.h"

#include <QLocale>

QString GeneralFloatText(double value)
{
    // Quantities are shown in the same general form.
    return QuantityText(value);
}

bool ReadQuantity(const QString& text, double& quantity)
{
    // A local takes the parse result, so "-1" is refused before it reaches the caller's variable.
    double value = 0;
    if (!ReadFloat(text, value) || value < 0)
        return false;
    quantity = value;
    return true;
}
