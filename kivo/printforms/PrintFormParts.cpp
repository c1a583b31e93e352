/*
 * Supplies the small pieces the print forms share: page ranges and fonts, number and date texts,
 * comma-text conversion and prices in cents. The functions keep no state of their own, so they can
 * be called in any order; MountingColourName reads the product-data cache. StoredCommaText and
 * StoredLines share one parser and so drop the same blank entries at the end.
 */
#include "kivo/printforms/PrintFormParts.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/Rounding.h"
#include "kivo/print/ClsPrintAttribut.h"

#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/ClsKIVOBefMatFarbcodierung.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "platform/CommaText.h"
#include "kivo/common/ClsDialogSprache.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace printforms {

cPrintFormRanges LandscapeRanges()
{
    return cPrintFormRanges(2100, 2970, 100, 100, 100, 100);
}

cPrintFont MakeFont(int height, bool bold)
{
    cPrintFont font;
    font.height = height;
    font.style = bold ? cPrintFont::Bold : 0;
    font.color = 0;
    return font;
}

QString ShortestNumberText(double value)
{
    return FloatToText(value, std::trunc(value) == value ? 0 : -1);
}

// A missing date prints as midnight, 00:00:00, and not as an empty text.
QString DefaultDateText(const QDate& date)
{
    if (!date.isValid())
        return QLocale().toString(QTime(0, 0), QStringLiteral("HH:mm:ss"));
    return DocumentDateText(date);
}

QString ValidityDateText(const QString& validity)
{
    // Text that is not a date in exactly this pattern is passed through unchanged.
    const QDate date = QDate::fromString(validity, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? DocumentDateText(date) : validity;
}

QString QuotedItem(const QString& text)
{
    QString inner = text;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString LinesAsCommaText(const QString& text)
{
    // The two-character break comes first in the pattern, so it counts as one break and not two.
    // Blank lines inside the text survive; only those at the end are removed.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.isEmpty() ? QString() : platform::JoinCommaText(lines);
}

namespace {

QStringList StoredEntries(const QString& commaText)
{
    QStringList lines = platform::SplitCommaText(commaText);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString StoredCommaText(const QString& commaText)
{
    const QStringList lines = StoredEntries(commaText);
    return lines.isEmpty() ? QString() : platform::JoinCommaText(lines);
}

QString StoredLines(const QString& commaText)
{
    QString out;
    for (const QString& line : StoredEntries(commaText))
        out += line + QStringLiteral("\r\n");
    return out;
}

QString Caption(const QString& label)
{
    QString caption = label.trimmed();
    // Trimming again afterwards matters: "Total :" leaves a blank once the colon is gone.
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption.trimmed();
}

QString MountingColourName(const cHKProgPrjEleAcc& record)
{
    const cHKProgAccData* held = record.PeekAccData();
    // Material number 0 counts as no material.
    if (!held || held->GetMaterialNo() == 0)
        return QString();
    const cBefMatListe* catalogue = GetQK97Cache().getBefMatListe(nullptr);
    const cBefMatArtikel* article = catalogue ? catalogue->getArtikel(held->GetMaterialNo()) : nullptr;
    return article ? BefMatFarbeToRGB(article->getFarbCodierung()) : QString();
}

sPricedLine LineOfUnitPrice(double unit, double quantity)
{
    // The unit price is rounded before multiplying: 10.126 times 3 gives 10.13 and 30.39, not
    // 30.38.
    const double printed = Cents(unit);
    return {printed, Cents(printed * quantity)};
}

bool ReadNumberText(const QString& text, double& value)
{
    bool ok = false;
    // The C locale is tried only if the form's number locale rejects the text. On failure the
    // value is 0, never left unset.
    value = NumberLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = 0;
    return ok;
}

} // namespace printforms
