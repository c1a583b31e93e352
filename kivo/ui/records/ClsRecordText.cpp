#include "kivo/ui/records/ClsRecordText.h"

#include "kivo/ui/frames/ClsFrameText.h"

#include <QLocale>

QString GeneralFloatText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

bool ReadQuantity(const QString& text, double& quantity)
{
    double value = 0;
    if (!ReadFloat(text, value) || value < 0)
        return false;
    quantity = value;
    return true;
}
