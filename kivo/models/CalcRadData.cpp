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

void CalcPreparedRadData(const cTempInfo& temperatures, cHKDataRecord& record, const cModell& model, int laengeNr)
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
    if (!model || !model->IsValid()) {
        ShowErrorByIdParam(textid::ModelNotInCatalogue, QString::number(key.GetProdukteGruppeNr()) + QStringLiteral(" - ")
                                                            + QString::number(key.GetModellNr()));
        return;
    }
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group = groups ? groups->find(key.GetProdukteGruppeKey()) : nullptr;
    if (group)
        group->FillRadData(record);
    CalcPreparedRadData(temperatures, record, *model, laengeNr);
}
