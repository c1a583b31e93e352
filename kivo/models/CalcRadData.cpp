/*
 * Fills a data record for one model in a fixed order: inputs set and results zeroed, then the
 * product group's data, then the calculation in CalcPreparedRadData. The order matters because the
 * calculation branches on CompositionCode, which is zeroed first and has to come from the group by
 * then. The overload taking a key finds model and group in the product-data cache and returns
 * before the calculation when the key or the model is unusable.
 */
#include "kivo/models/CalcRadData.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsHKDataRecord.h"

namespace {

void PrepareRecord(const cTempInfo& temperatures, cHKDataRecord& record, std::uint32_t neededOutput, int fanStep)
{
    record.PowerEN = 0;
    record.PowerReal = 0;
    record.PowerNeeded = neededOutput;
    record.qIstLatent = 0.0;
    record.qIstSensible = 0.0;
    record.WaterRadiatorExists = false;
    record.CompositionCode = 0;
    record.LinkCount = 0;
    record.VentilatorStep = fanStep;
    record.OutgoingTemperature = temperatures.GetTemperaturVL();
    record.ReturnTemperature = temperatures.GetTemperaturRL();
}

} // namespace

// A product group whose model list the cache holds answers a key that list lacks with an error of
// its own; to the callers here that is a missing model.
const cModell* FindCachedModell(const cModellKey& key)
{
    try {
        return GetQK97Cache().getModell(key);
    } catch (const eDataBaseError&) {
        // Handlers are tried in order, so these two stand before the general one, which could
        // otherwise turn such an error into a missing model.
        throw;
    } catch (const eHKProgCalcError&) {
        throw;
    } catch (const eHKProgError& e) {
        e.MarkHandled();
        return nullptr;
    }
}

void PrepareRadDataForModel(const cTempInfo& temperatures, cHKDataRecord& record, const cProdukteGruppe* group,
                            std::uint32_t neededOutput, int fanStep)
{
    PrepareRecord(temperatures, record, neededOutput, fanStep);
    if (group)
        group->FillRadData(record);
}

void CalcRadDataForModel(const cTempInfo& temperatures, cHKDataRecord& record, const cModell& model, const cProdukteGruppe* group,
                         int laengeNr, std::uint32_t neededOutput, int fanStep)
{
    PrepareRadDataForModel(temperatures, record, group, neededOutput, fanStep);
    CalcPreparedRadData(temperatures, record, model, laengeNr);
}

void CalcRadDataForModel(const cTempInfo& temperatures, cHKDataRecord& record, const cModellKey& key, int laengeNr,
                         std::uint32_t neededOutput, int fanStep)
{
    PrepareRecord(temperatures, record, neededOutput, fanStep);
    if (key.GetProdukteGruppeNr() <= 0 || key.GetModellNr() <= 0)
        return;
    const cModell* model = FindCachedModell(key);
    // A missing and an invalid model are reported alike, with a parameter such as "100 - 7" for
    // group 100 and model 7.
    if (!model || !model->IsValid()) {
        ShowErrorByIdParam(textid::ModelNotInCatalogue, QString::number(key.GetProdukteGruppeNr()) + QStringLiteral(" - ")
                                                            + QString::number(key.GetModellNr()));
        return;
    }
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    // A missing group is not an error here: CompositionCode then stays 0 and CalcPreparedRadData
    // takes its default branch, with the length from the model's list.
    const cProdukteGruppe* group = groups ? groups->find(key.GetProdukteGruppeKey()) : nullptr;
    if (group)
        group->FillRadData(record);
    CalcPreparedRadData(temperatures, record, *model, laengeNr);
}
