#pragma once
// The one entry through which a model of the catalogue is calculated at one length or section
// count into a data record: the design temperatures and the asked output go into the record, the
// length and section count follow from the model's length list and the product group's
// composition code, and the model's output calculation fills the rest.

#include <cstdint>

class cTempInfo;
class cModell;
class cModellKey;
class cProdukteGruppe;
struct cHKDataRecord;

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
void CalcPreparedRadData(const cTempInfo& temperatures, cHKDataRecord& record, const cModell& model, int laengeNr);
