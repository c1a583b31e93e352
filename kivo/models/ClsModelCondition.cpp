/*
 * Reads model conditions from the catalogue and tests them against a model at a length. Loading
 * appends one condition per matching row; a check walks that list, fetches the model once and
 * passes a length value to the number tests. Those turn the number into text and end in the text
 * comparison, which parses both sides again for the numeric operators, so a stored value stays
 * text until it is compared.
 */
#include "kivo/models/ClsModelCondition.h"

#include "kivo/models/ClsModell.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "platform/db/Database.h"

#include <QLocale>

#include <cmath>

using catalogue::Column;

namespace {

// Catalogues are edited under either regional setting, so a stored value may use either
// separator; neither is read as a thousands separator.
double ConditionNumber(const QString& text)
{
    QString t = text.trimmed();
    // "2,5" becomes "2.5", while "1.234,5" becomes "1.234.5" and ends in the error below.
    t.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || t.isEmpty())
        throw platform::db::EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

} // namespace

cCondition::cCondition(int filterId, int laufnummer, int flags, int op, QString wert)
    : m_filterId(filterId), m_laufnummer(laufnummer), m_flags(flags), m_operator(op), m_wert(wert.trimmed())
{
}

bool cCondition::CheckFloat(double value) const
{
    return CheckText(QString::number(value, 'g', 15));
}

bool cCondition::CheckInt(int value) const
{
    return CheckText(QString::number(value));
}

bool cCondition::CheckText(const QString& value) const
{
    // Text operators and unknown ones are settled here, before any parsing, so they cannot raise a
    // conversion error. The empty tests are needed because every string contains the empty one.
    switch (m_operator) {
    case 7: return !value.isEmpty() && !m_wert.isEmpty() && value.contains(m_wert);
    case 8: return !value.isEmpty() && !m_wert.isEmpty() && m_wert.contains(value);
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: break;
    default: return false;
    }
    const double w = ConditionNumber(m_wert);
    const double x = ConditionNumber(value);
    switch (m_operator) {
    // Only operators 1 and 6 have a tolerance: against a stored 600, the value 600.00005 is equal
    // and also greater under operator 3.
    case 1: return std::fabs(w - x) < 0.0001;
    case 2: return x < w;
    case 3: return x > w;
    case 4: return x <= w;
    case 5: return x >= w;
    default: return std::fabs(x - w) >= 0.0001;
    }
}

void cModelConditionLst::load(cHKDatabase& database, cUrProgressHndl* /*progress*/)
{
    // Rows are appended without clearing the list, so a second load would hold each condition
    // twice.
    cHKTable table = database.getTable(QStringLiteral("Filter"), true);
    cDataSet& rows = *table.getDataSet();
    const catalogue::Field& art = Column(rows, QStringLiteral("FilterArt"));
    const catalogue::Field& id = Column(rows, QStringLiteral("FilterID"));
    const catalogue::Field& laufnummer = Column(rows, QStringLiteral("Laufnummer"));
    const catalogue::Field& feld = Column(rows, QStringLiteral("Feld"));
    const catalogue::Field& op = Column(rows, QStringLiteral("Operator"));
    const catalogue::Field& wert = Column(rows, QStringLiteral("Wert"));
    const catalogue::Field& flags = Column(rows, QStringLiteral("Flags"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (art.AsInteger() != 1)
            continue;
        m_conditions.emplace_back(id.AsInteger(), laufnummer.AsInteger(), flags.AsInteger(), op.AsInteger(), wert.AsString(),
                                  feld.AsInteger());
    }
}

bool cModelConditionLst::check(int filterId, const cLaengenKey& key) const
{
    const cModell* model = nullptr;
    bool looked = false;
    for (const cModelCondition& condition : m_conditions) {
        if (condition.GetFilterID() != filterId)
            continue;
        // The look-up waits for the first condition of the filter, so a filter without conditions
        // holds even for a missing model.
        if (!looked) {
            looked = true;
            model = GetQK97Cache().getModell(key.GetModellKey());
        }
        if (!model || !model->IsValid())
            return false;
        switch (condition.GetFeld()) {
        case cModelCondition::FeldLaenge: {
            // A model whose product group was not found has no length list.
            const cLaengenListe* lengths = model->GetLaengenListe();
            if (!lengths)
                return false;
            // The key holds a length number, which the list translates to the length that is
            // compared.
            const int index = lengths->IndexOfLaengeNr(key.GetLaenge());
            if (index < 0 || !condition.CheckFloat(lengths->GetAt(index).GetLaenge()))
                return false;
            break;
        }
        case cModelCondition::FeldLaengenWert:
            if (!condition.CheckInt(key.GetLaenge()))
                return false;
            break;
        // An unknown field passes, but the model had to be valid to get here.
        default: break;
        }
    }
    return true;
}
