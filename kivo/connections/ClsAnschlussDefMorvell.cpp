/*
 * Replaces zeros in the tens and units places of a four-digit connection code by digits taken from
 * the venting and draining positions.
 */
#include "kivo/connections/ClsAnschlussDefMorvell.h"

#include "kivo/connections/ClsAnschlussDef.h"

int AnschlussPosDigit(const cAnschluss& connection)
{
    switch (cAnschlussPos(connection.GetPosition()).GetGroupStart()) {
    case 1: return 3;
    case 4: return 4;
    case 6: return 5;
    case 8: return 6;
    case 10: return 7;
    case 12: return 8;
    case 17: return 9;
    case 19: return 1;
    case 21: return 2;
    default: // top middle, and no position
        return 0;
    }
}

QString CompleteAnschlussCode(const cAnschlussDef& definition)
{
    const QString& text = definition.GetCode();
    bool ok = false;
    int n = text.toInt(&ok, 10);
    if (!ok)
        n = 0;
    // A text such as 0123 stays as it is, since its value is below 1000.
    if (text.size() != 4 || n < 1000)
        return text;
    const int original = n;
    // Adding is enough because the place holds 0: 2305 with venting at 11, group 10 and digit 7,
    // becomes 2375.
    if ((n % 100) / 10 == 0) {
        if (const int venting = definition.FindTyp(cAnschlussDef::TypEntlueftung); venting != -1)
            n += 10 * AnschlussPosDigit(definition[venting]);
    }
    if (n % 10 == 0) {
        if (const int draining = definition.FindTyp(cAnschlussDef::TypEntleerung); draining != -1)
            n += AnschlussPosDigit(definition[draining]);
    }
    return n != original ? QString::number(n) : text;
}
