/*
 * Formats quantities and decides which values suit a record and the project file. Whether a record
 * counts pieces is found by sending a visitor through accept, while the range checks look at the
 * number alone. QuantityFits tests only for whole numbers, so it accepts -2, which
 * QuantityInFileRange turns down.
 */
#include "kivo/project/ClsRecordQuantity.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/TextIds.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"

#include <QLocale>

#include <cmath>

namespace {

struct cPiecesTest : cHKProgEleVisitor {
    bool pieces = false;
    void visitRad(cHKProgPrjEleRad&) override { pieces = true; }
    void visitDSP(cHKProgPrjEleDSP&) override { pieces = true; }
    void visitAcc(cHKProgPrjEleAcc& record) override
    {
        const cHKProgAccData* data = record.PeekAccData();
        // Each lookup runs only if the one before gave something; a gap leaves the article null
        // and pieces false. A metre price of 3.5 also gives false, one of 0 gives true.
        const cBefMatListe* catalogue = data && data->GetMaterialNo() > 0 ? GetQK97Cache().getBefMatListe(nullptr) : nullptr;
        const cBefMatArtikel* article = catalogue ? catalogue->getArtikel(data->GetMaterialNo()) : nullptr;
        pieces = article && !(article->getPreisProMeter() > 0);
    }
};

} // namespace

QString QuantityText(double quantity)
{
    const QLocale locale = NumberLocale();
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    return locale.toString(quantity, 'g', 15);
}

bool CountedInPieces(cHKProgProjectElement& record)
{
    cPiecesTest test;
    record.accept(test);
    return test.pieces;
}

bool QuantityFits(cHKProgProjectElement& record, double quantity)
{
    // A whole quantity such as 3 is accepted without the catalogue lookup; 2.5 needs it.
    return std::trunc(quantity) == quantity || !CountedInPieces(record);
}

bool QuantityInFileRange(double quantity)
{
    return std::isfinite(quantity) && quantity >= 0 && quantity <= kLargestStoredNumber;
}

bool PriceInFileRange(double price)
{
    return std::isfinite(price) && std::fabs(price) <= kLargestStoredNumber;
}

QString OutsideFileRangeText(const QString& typed, double smallest, double largest)
{
    // Seven digits round the largest number down to 3.402823e38, so the limit shown is itself
    // admitted.
    const auto shown = [](double value) { return NumberLocale().toString(value, 'g', 7); };
    return GetTextById(textid::ValueOutsideFileRange)
        .replace(QStringLiteral("@1"), typed)
        .replace(QStringLiteral("@2"), shown(smallest))
        .replace(QStringLiteral("@3"), shown(largest));
}
