/*
 * Looks up a record's default colour by the maker, product group and model numbers of its
 * calculated data and sets it. When no colour is found, the data stays as it was.
 */
#include "kivo/database/ClsDefaultColor.h"
#include "kivo/project/ClsDefaultColorRecords.h"

#include "kivo/database/ClsHKFarbe.h"
#include "kivo/project/ClsHKProgRadData.h"

bool SetDefaultColorRad(cHKProgRadData& data)
{
    if (!data.HasData())
        return false;
    const cHKDataRecord& record = data.GetCalcData();
    const std::unique_ptr<cHKFarbe> colour = GetDefaultColor(record.Producer, record.ProductGroup, record.Model);
    if (!colour)
        return false;
    data.SetMainColor(*colour);
    return true;
}

bool SetDefaultColorDSP(cHKProgDSPData& data)
{
    // No data test here: the heating record's key is used as it stands.
    const cHKDataRecord& record = data.GetHeatingData();
    const std::unique_ptr<cHKFarbe> colour = GetDefaultColor(record.Producer, record.ProductGroup, record.Model);
    if (!colour)
        return false;
    data.SetColor(*colour);
    return true;
}
