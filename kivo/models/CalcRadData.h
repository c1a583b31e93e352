#pragma once
// The one entry through which a model of the catalogue is calculated at one length or section
// count into a data record: the design temperatures and the asked output go into the record, the
// length and section count follow from the model's length list and the product group's
// composition code, and the model's output calculation fills the rest.

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/models/ClsModell.h"

#include <cstdint>

class cProdukteGruppe;

// `laengeNr` -1 for no length; `neededOutput` in W; `fanStep` 0 for none. A key without product
// group or model (0 or below) leaves the record with only the temperatures, the asked output and
// the fan step set; a model the product-data cache does not hold, or one that is not valid, is
// reported (text 1067) and not calculated. Pass a zero-filled record for a clean result: only the
// fields the calculation writes are set. Calculation and database errors pass to the caller.
void CalcRadDataForModel(const cTempInfo& temperatures, cHKDataRecord& record, const cModellKey& key, int laengeNr,
                         std::uint32_t neededOutput, int fanStep);

// The same for a model the caller holds, with its product group from the product-data cache (null
// when the product-group list lacks it): no look-up in the cache.
void CalcRadDataForModel(const cTempInfo& temperatures, cHKDataRecord& record, const cModell& model, const cProdukteGruppe* group,
                         int laengeNr, std::uint32_t neededOutput, int fanStep);

// The model of the key from the product-data cache, or null when the catalogue lacks it (also
// where the cache holds the product group's model list without it). Database errors pass.
const cModell* FindCachedModell(const cModellKey& key);

// The two halves of that, for a caller that calculates many lengths of one model (the search): the
// first sets what does not depend on the length (temperatures, asked output, fan step, and the
// product group's maker, composition code and type text) and is run once into a record that is
// then copied for each length; the second calculates such a prepared record at the length.
void PrepareRadDataForModel(const cTempInfo& temperatures, cHKDataRecord& record, const cProdukteGruppe* group,
                            std::uint32_t neededOutput, int fanStep);
// Defined here so that the search, which runs it for every length of every model, inlines it.
inline void CalcPreparedRadData(const cTempInfo& temperatures, cHKDataRecord& record, const cModell& model, int laengeNr)
{
    double laenge = 0.0;
    if (laengeNr == -1) {
        record.Len = 0;
    } else {
        const double spacing = model.GetElementAbstand();
        const double deviation = model.GetLaengenabweichung();
        // The entry's nominal length with the deviation, 0 without an entry; looked up only
        // where the record takes it, since a search calculates every length of a model and the
        // look-up walks the list.
        const auto nominal = [&] {
            const cLaengenListe* lengths = model.GetLaengenListe();
            const int index = lengths ? lengths->IndexOfLaengeNr(laengeNr) : -1;
            return index >= 0 ? std::int32_t(double(lengths->GetAt(index).GetLaenge()) + deviation) : 0;
        };
        record.Len = 0;
        record.LenNo = std::uint16_t(laengeNr);
        switch (record.CompositionCode) {
        case 1:
            record.ElementDistance = spacing;
            record.LinkCount = std::uint16_t(laengeNr);
            record.Len = std::int32_t(double(record.LinkCount) * spacing + deviation);
            laenge = laengeNr;
            break;
        case 2:
            record.Len = nominal();
            laenge = record.Len;
            break;
        case 3:
            record.ElementDistance = spacing;
            record.LinkCount = spacing > 0 ? std::uint16_t(int(double(laengeNr) / spacing)) : 0;
            record.Len = std::int32_t(double(laengeNr) + deviation);
            laenge = laengeNr;
            break;
        default:
            record.Len = nominal();
            laenge = laengeNr;
            break;
        }
    }
    model.calcRadData(record, laenge, temperatures.GetTemperaturRoom());
}
