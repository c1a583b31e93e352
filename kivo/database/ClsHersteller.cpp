/*
 * Turns one row of a manufacturer result into a record, with fixed fallbacks for a missing date
 * and for codes out of range.
 */
#include "kivo/database/ClsHersteller.h"

#include <QDate>

namespace {

// Whole days plus the time as a fraction of a day: noon on 1 January 2000 gives 36526.5.
double DaysSince1899(const QDateTime& value)
{
    static const QDate base(1899, 12, 30);
    return double(base.daysTo(value.date())) + double(value.time().msecsSinceStartOfDay()) / 86400000.0;
}

} // namespace

cHersteller::Columns::Columns(const cDataSet& rows)
    : nr(rows.FieldByName(QStringLiteral("Nr"))), gueltigAb(rows.FieldByName(QStringLiteral("GueltigAb"))),
      zustand(rows.FieldByName(QStringLiteral("Zustand"))), rundenAuf(rows.FieldByName(QStringLiteral("RundenAuf")))
{
}

cHersteller::cHersteller(const Columns& c)
    : m_nr(c.nr.AsInteger()), m_gueltigAb(DaysSince1899(QDateTime(QDate(2000, 1, 1), QTime(0, 0))))
{
    const QDateTime gueltigAb = c.gueltigAb.AsDateTime();
    if (gueltigAb.isValid())
        m_gueltigAb = DaysSince1899(gueltigAb);
    const int zustand = c.zustand.AsInteger();
    // The shift by one keeps 0 free for other values: a column 0 becomes 1, a column 4 leaves 0.
    if (zustand >= 0 && zustand <= 3)
        m_zustand = zustand + 1;
    const int rundenAuf = c.rundenAuf.AsInteger();
    if (rundenAuf >= 1 && rundenAuf <= 3)
        m_rundenAuf = rundenAuf;
}
