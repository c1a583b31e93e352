/*
 * Answers the model filters from the model's own flags, and the weight filter by calculating the
 * length and comparing its mass.
 */
#include "kivo/pricing/ClsModellFilter.h"

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/database/ClsHKDataRecord.h"

bool cModellFilterElektro::IsValidModell(const cModell& model) const
{
    return model.IsOnlyElektro();
}

bool cModellFilterNoElektro::IsValidModell(const cModell& model) const
{
    return model.IsOnlyWaterHK();
}

bool cHKProgFilterWeight::IsValidLaenge(const cLaenge& laenge) const
{
    if (!m_key)
        return true;
    cHKDataRecord record{};
    CalcRadDataForModel(cTempInfo(70, 50, 20), record, *m_key, laenge.GetLaengeNr(), 0, 0);
    // The limit itself still passes: with 40, a mass of 40.0 is accepted and 40.1 refused.
    return double(m_maxWeight) >= record.Mass;
}
