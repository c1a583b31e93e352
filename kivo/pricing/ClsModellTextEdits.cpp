/*
 * Builds the replacement texts afresh from the model on each call.
 */
#include "kivo/pricing/ClsModellTextEdits.h"

#include "kivo/common/Rounding.h"
#include "kivo/models/ClsModell.h"

QString cTextEditPureElektro::GetText(const cModell& model) const
{
    // Trimming also shapes the shown text: " E1 " appears as "E1".
    const QString code = model.GetCodeOnlyElektro().trimmed();
    return code.isEmpty() ? model.GetModellText() : code;
}

QString cTextEditFillElementabstand::GetText(const cModell& model) const
{
    // 45.5 gives "46 mm".
    return QString::number(RoundToLong(model.GetElementAbstand())) + QStringLiteral(" mm");
}
