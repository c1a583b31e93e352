#include "kivo/database/ClsHersteller.h"

#include <QDate>

namespace {

double DaysSince1899(const QDateTime& value)
{
    static const QDate base(1899, 12, 30);
    return double(base.daysTo(value.date())) + double(value.time().msecsSinceStartOfDay()) / 86400000.0;
}

} // namespace

cHersteller::cHersteller(const cDataSet& row)
    : m_nr(row.FieldByName(QStringLiteral("Nr")).AsInteger()),
      m_gueltigAb(DaysSince1899(QDateTime(QDate(2000, 1, 1), QTime(0, 0))))
{
    const QDateTime gueltigAb = row.FieldByName(QStringLiteral("GueltigAb")).AsDateTime();
    if (gueltigAb.isValid())
        m_gueltigAb = DaysSince1899(gueltigAb);
    const int zustand = row.FieldByName(QStringLiteral("Zustand")).AsInteger();
    if (zustand >= 0 && zustand <= 3)
        m_zustand = zustand + 1;
    const int rundenAuf = row.FieldByName(QStringLiteral("RundenAuf")).AsInteger();
    if (rundenAuf >= 1 && rundenAuf <= 3)
        m_rundenAuf = rundenAuf;
}
