#include "kivo/ui/main/CommandLine.h"

QString ProjectFromCommandLine(const QStringList& arguments)
{
    // The role switches may stand before the project ("KIVO /admin p.KIVO"); the first other
    // argument names it.
    for (QString name : arguments) {
        name.remove(QLatin1Char('"'));
        if (name.compare(QLatin1String("/admin"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("/fieldstaff"), Qt::CaseInsensitive) == 0)
            continue;
        return name;
    }
    return QString();
}
