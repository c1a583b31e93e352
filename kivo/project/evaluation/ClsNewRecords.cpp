/*
 * Turns a user's choice into finished project records. The two Make functions copy the calculated
 * model data, set the needed outputs, add temperatures and default colour, and hand the record to
 * the caller, who owns it and has yet to add it to a project. The turbulator goes the other way:
 * NeedsTurbulator only answers, and AddTKMTurbulator looks the article up and appends it to the
 * project itself.
 */
#include "kivo/project/evaluation/ClsNewRecords.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/project/ClsDefaultColorRecords.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsREKDiscounts.h"

#include <cmath>

namespace {

// The connection type of a thermostatic valve.
constexpr std::int16_t kThermostaticValve = 1;

} // namespace

// 1499.9 gives 1499 and the -1 for no target gives 0. The negated comparison also catches a NaN,
// which a plain test for 0 or less would let through.
std::uint32_t NeededOutput(double target)
{
    // The field is unsigned, so nothing below 0 may reach it.
    if (!(target > 0.0))
        return 0;
    // Bounded before the cast, because converting a double beyond the field's range is undefined.
    if (target >= 4294967295.0)
        return 4294967295u;
    return std::uint32_t(std::trunc(target));
}

std::unique_ptr<cHKProgPrjEleRad> MakeHKRecord(cKIVOProject& project, const cNewRecordChoice& choice)
{
    cHKDataRecord heating = choice.heating;
    cHKDataRecord cooling = choice.cooling;
    heating.PowerNeeded = NeededOutput(choice.targetHeat);
    // A radiator is chosen by its heating target alone; targetCool is not used for it.
    cooling.PowerNeeded = 0;

    cHKProgRadData data;
    data.SetHeatingData(heating);
    data.SetCoolingData(cooling);
    SetDefaultColorRad(data);
    data.SetRoomTemperatureHeat(choice.roomHeat);
    data.SetRoomTemperatureCool(choice.roomCool);
    data.SetFlags(choice.electricOnly ? cHKProgRadData::FlagChosenElectric : cHKProgRadData::FlagChosen);

    auto record = std::make_unique<cHKProgPrjEleRad>();
    record->SetQuantity(1);
    // Without a chosen model the record stays without data; the discounts would create some.
    if (choice.modelChosen) {
        // The data must be in the record first, as the purchase conditions choose by its product
        // group.
        record->SetRadData(data);
        ApplyREKDiscountsRad(&project, *record);
    }
    return record;
}

std::unique_ptr<cHKProgPrjEleDSP> MakeDSPRecord(const cNewRecordChoice& choice)
{
    cHKDataRecord heating = choice.heating;
    heating.PowerNeeded = NeededOutput(choice.targetHeat);
    cHKDataRecord cooling = choice.cooling;
    cooling.PowerNeeded = NeededOutput(choice.targetCool);

    cHKProgDSPData data;
    data.SetRoomTemperatureHeat(choice.roomHeat);
    data.SetRoomTemperatureCool(choice.roomCool);
    auto record = std::make_unique<cHKProgPrjEleDSP>();
    record->SetQuantity(1.0);
    if (choice.modelChosen) {
        data.SetHeatingData(heating);
        data.SetCoolingData(cooling);
        // The default colour is the model's: it can only be found once the model is in the data.
        SetDefaultColorDSP(data);
        record->SetDSPData(data);
    }
    return record;
}

// A missing link gives false: no radiator data, no connection, no valve in it, or neither a
// heating nor a cooling record.
bool NeedsTurbulator(const cHKProgPrjEleRad& radiator, int maker)
{
    const cHKProgRadData* data = radiator.PeekRadData();
    const cAnschlussDef* connection = data ? data->PeekConnection() : nullptr;
    if (!connection || connection->FindTyp(kThermostaticValve) < 0)
        return false;
    // The product group is read from the heating record, and from the cooling record only when
    // there is no heating one.
    const cHKDataRecord* calc = data->PeekHeatingData() ? data->PeekHeatingData() : data->PeekCoolingData();
    return calc && cProdukteGruppeFilterKIVOTyp::IsDesign(cProdukteGruppeKey(maker, calc->ProductGroup));
}

void AddTKMTurbulator(cKIVOProject& project, int quantity)
{
    const QString code = kivosettings::ReadText(kivosettings::TkmTurbulatorArtNr);
    // Stays null when the code is empty, the catalogue is missing, or the code, its group or the
    // article is not found; all these cases end in the one message below.
    const cBefMatArtikel* article = nullptr;
    // An empty code would find the first article without a maker code.
    const cBefMatListe* catalogue = code.trimmed().isEmpty() ? nullptr : GetQK97Cache().getBefMatListe(nullptr);
    if (catalogue) {
        int parentID = 0;
        int type = 0;
        int number = 0;
        // The code yields a mounting type and a number, which then lead through the group to the
        // article with its prices and texts.
        if (catalogue->getArtikelInfo(code, parentID, type, number))
            if (const cBefMatListe::cBefMatGroup* group = catalogue->getGroup(type))
                article = group->getArtikel(number);
    }
    if (!article) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(GetTextById(textid::NoTurbulator), QStringLiteral("KIVO"));
        return;
    }
    cHKProgAccData data(article->getBefestigungNr(), article->GetPrice(), article->getHerstellerCode(),
                        article->getBezeichnungKurz(), nullptr);
    data.SetAddPrice(article->GetAddPrice());
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(data);
    record->SetQuantity(double(quantity));
    // The discounts are set before the move, since the pointer is empty once the project has taken
    // the record.
    ApplyREKDiscountsNewAcc(project, *record);
    project.AddElement(std::move(record));
}
