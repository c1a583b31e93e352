#pragma once
// What the print forms share: the kinds of their groups, the landscape page of the forms that lay
// out their own pages, their fonts, and number and date texts in the user's locale.

#include "kivo/common/Rounding.h"
#include "kivo/print/ClsPrintList.h"

#include <QDate>
#include <QString>

#include <memory>

class cHKProgPrjEleAcc;

namespace printforms {

// Kinds of the groups of a page: the raw-text output skips head (4), end (5) and logo (10).
constexpr int kPageKind = 1;
constexpr int kHeadKind = 4;
constexpr int kEndKind = 5;
constexpr int kBlockKind = 7;
constexpr int kLogoKind = 10;

// A4 landscape with margins of 10 mm, in 0.1 mm.
cPrintFormRanges LandscapeRanges();
// A black font of the platform's face.
cPrintFont MakeFont(int height, bool bold);

// Adds a new group of the kind to the page after `fill` filled it; the group is owned until the
// page takes it, so a part that fails leaves nothing behind.
template <class Fill>
void AddGroup(cPrintAttributList& page, int kind, Fill fill)
{
    auto group = std::make_unique<cPrintAttributList>(0, kind);
    fill(group.get());
    page.Add(group.release());
}

// The shortest decimal text of the value with the locale's separator, without a fraction for a
// whole number ("2", "2.5").
QString ShortestNumberText(double value);
// A date as the document's other dates (DocumentDateText). A date that is not set is the day
// value 0, which the window library shows as the time of day 00:00:00.
QString DefaultDateText(const QDate& date);
// The catalogue's validity date ("01.04.2025") in the form of the document's other dates; a text
// that is no date ("??.??.????") as it stands.
QString ValidityDateText(const QString& validity);
// One quoted comma-text item: quotes inside are doubled, so a text with quotes of its own stays
// one item.
QString QuotedItem(const QString& text);
// Text the user typed in lines (an address, a comment) as a comma text of one item per line, so
// that a printed block shows its lines whole: blanks, commas and quotes inside a line stay in it.
QString LinesAsCommaText(const QString& text);
// A text the project keeps as comma text (its remark, its object address: one entry a line),
// ready for a printed block: the same lines, without the empty ones it ends with.
QString StoredCommaText(const QString& commaText);
// The same lines as a line text (CR LF after each), as an address takes its lines.
QString StoredLines(const QString& commaText);
// A label as the caption of the value beside it, for a message: without the colon it ends in.
QString Caption(const QString& label);
// The colour name of an accessory's mounting-material article (its colour coding in the dialog
// language); empty without an article number or when the catalogue has no such article.
QString MountingColourName(const cHKProgPrjEleAcc& record);
// The figures of a priced form as a customer recomputes them: each printed amount is rounded once
// to cents, and every printed sum is the sum of printed figures, never of the unrounded amounts
// behind them.
using ::Cents;
using ::DecimalsOf;
// A priced line of the order: the catalogue's unit price it prints and its line total, that
// printed unit price times the quantity, rounded once.
struct sPricedLine {
    double unit;
    double total;
};
sPricedLine LineOfUnitPrice(double unit, double quantity);
// A number text of the forms' own making ("0.00" in the locale, or in C); false when it is no
// number.
bool ReadNumberText(const QString& text, double& value);

} // namespace printforms
