/*
 * Turns a heating record and an optional cooling record into rows of caption, value and unit in a
 * tree widget. Fill chooses between the ceiling-panel rows and the radiator rows, and the typed
 * helpers format each value before AddRow translates the caption and appends the row. The target
 * list is known only while Fill runs. Marked rows and options have to be set before Fill: without
 * the first no row is recorded as marked, and without the second prices use a default cWaehrung.
 * Existing rows are not cleared.
 */
#include "kivo/ui/frames/ClsKIVOHKResultFrameFiller.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QTreeWidget>

#include <cmath>

namespace {

// The window-text colour of the window library; any other colour marks its row.
constexpr int clWindowText = int(0x80000008u);

const QString kSection = QStringLiteral("FrameResults");
const QString kDash = QStringLiteral("-");
const QString kMM = QStringLiteral("mm");
const QString kW = QStringLiteral("W");
const QString kKgH = QStringLiteral("kg/h");

} // namespace

void cKIVOHKResultFrameFiller::Fill(QTreeWidget& items, const cHKDataRecord& heating, const cHKDataRecord* cooling,
                                    double coolingRoom)
{
    m_items = &items;
    // Resets m_items through a reference on every way out of Fill, exceptions included, so no
    // pointer to the owner's list remains and a later AddRow does nothing.
    struct cForget {
        QTreeWidget*& items;
        ~cForget() { items = nullptr; }
    } forget{m_items};
    // Maker and product group together decide the layout; coolingRoom matters for radiators alone,
    // where it is compared with the norm conditions.
    if (cProdukteGruppeFilterKIVOTyp::IsDSP(cProdukteGruppeKey(heating.Producer, heating.ProductGroup)))
        FillDSP(heating, cooling);
    else
        FillRadiator(heating, cooling, coolingRoom);
}

void cKIVOHKResultFrameFiller::FillRadiator(const cHKDataRecord& h, const cHKDataRecord* c, double t)
{
    const cProdukteGruppeKey group(h.Producer, h.ProductGroup);
    // Equal flow and return temperatures mean no water-side result. Mass, volume, water quantity,
    // mass-flow comparison, norm values and exponent are then left out rather than shown as
    // numbers.
    const bool noWaterFlow = IsNearZero(h.OutgoingTemperature - h.ReturnTemperature);
    // The flag includes the null check on c, and every use of c below sits behind it; keep that
    // when adding cooling rows.
    const bool cooling = c && cProdukteGruppeFilterCoolingAllowed::IsCoolingAllowed(group);

    AddRow(QStringLiteral("CaptionFabrikat"), RecordText(h.MakeText), QString(), clWindowText);
    AddRow(QStringLiteral("CaptionModell"), RecordText(h.ModelText), QString(), clWindowText);
    // A length of 0 or less means no length has been chosen; the row stays with a dash, as the
    // price row does.
    if (h.Len > 0)
        AddIntRow(QStringLiteral("CaptionLen"), h.Len, kMM, clWindowText);
    else
        AddRow(QStringLiteral("CaptionLen"), kDash, kMM, clWindowText);
    AddIntRow(QStringLiteral("CaptionHeight"), h.Height, kMM, clWindowText);
    AddIntRow(QStringLiteral("CaptionDepth"), h.Depth, kMM, clWindowText);
    AddPriceRow(h);
    if (h.ElementDistance > 0)
        AddIntRow(QStringLiteral("CaptionSizeBetween"), RoundToLong(h.ElementDistance), kMM, clWindowText);
    // The value is printed with three decimals, so a surface at or below 0.001 is treated as
    // unknown and gets a dash.
    if (h.Surface > 0.001)
        AddFloatRow(QStringLiteral("CaptionFlaeche"), h.Surface, 3, QStringLiteral("m²"), clWindowText);
    else
        AddRow(QStringLiteral("CaptionFlaeche"), kDash, QStringLiteral("m²"), clWindowText);
    if (!noWaterFlow) {
        AddFloatRow(QStringLiteral("CaptionMasse"), h.Mass, 3, QStringLiteral("kg"), clWindowText);
        AddFloatRow(QStringLiteral("CaptionVolumen"), h.Volume, 3, QStringLiteral("dm³"), clWindowText);
    }
    // With cooling, heating and cooling output appear as two rows under captions of their own;
    // otherwise a single output row with a neutral caption is enough.
    if (cooling) {
        AddIntRow(QStringLiteral("CaptionEffQHeat"), h.PowerReal, kW, clWindowText);
        // The fraction is cut off, not rounded: 812.9 shows as 812.
        AddIntRow(QStringLiteral("CaptionEffQCoolSS"), static_cast<long long>(std::trunc(c->qIstSensible)), kW, clWindowText);
    } else {
        AddIntRow(QStringLiteral("CaptionEffQ"), h.PowerReal, kW, clWindowText);
    }
    if (!noWaterFlow) {
        AddFloatRow(QStringLiteral("CaptionWaterQuantity"), h.WaterQuantity, 1, kKgH, clWindowText);
        AddIntRow(QStringLiteral("CaptionMassComp"), h.MassFlowDifference, QStringLiteral("%"), MassFlowColour(h));
        AddFloatRow(QStringLiteral("CaptionNormMass"), h.NormMassFlow, 1, kKgH, clWindowText);
        AddIntRow(IsSolvaneProdukteGruppe(group) ? QStringLiteral("CaptionEN16430Q") : QStringLiteral("CaptionEN442Q"), h.PowerEN,
                  kW, clWindowText);
        // This sits inside the water-flow branch, so cooling without water flow gets no norm row.
        // The note compares rounded temperatures: 7.4 / 11.8 / 27.2 still counts as 7 / 12 / 27.
        if (cooling && cProdukteGruppeFilterCoolingAllowed::IsCoolingNormGroup(group)) {
            AddIntRow(QStringLiteral("CaptionEffQCoolSNorm_7_12_27"), c->qNormSensible, kW, clWindowText);
            // The norm conditions 7 / 12 / 27 °C; other design conditions get a note.
            if (!(RoundToLong(c->OutgoingTemperature) == 7 && RoundToLong(c->ReturnTemperature) == 12 && RoundToLong(t) == 27))
                AddRow(QStringLiteral("CommentCoolS"), QString(), QString(), clWindowText);
        }
    }
    // Passing false for warnWhenNo keeps a "no" in the window-text colour, so these rows are not
    // marked.
    AddYesNoRow(QStringLiteral("CaptionLamellen"), h.Lamellen, false);
    AddYesNoRow(QStringLiteral("CaptionDoppPlatten"), h.DoppeltePlatten, false);
    AddYesNoRow(QStringLiteral("CaptionSondermodell"), h.Sondermodell, false);
    // Needs both variants to exist. With the mixed one alone this row says no and the extra row at
    // the end appears.
    AddYesNoRow(QStringLiteral("CaptionAsWaterElectroHK"), h.MixedRadiatorExists && h.ElectroRadiatorExists, false);
    if (!noWaterFlow)
        AddFloatRow(QStringLiteral("CaptionExponent"), h.Exponent, 2, QString(), clWindowText);
    if (h.MixedRadiatorExists && !h.ElectroRadiatorExists)
        AddYesNoRow(QStringLiteral("CaptionMixedConnection"), true, false);
}

// Unlike the radiator rows, these do not depend on the temperatures: apart from the element
// distance, every row appears for every panel.
void cKIVOHKResultFrameFiller::FillDSP(const cHKDataRecord& h, const cHKDataRecord* c)
{
    // Both owners pass a cooling record with every panel; a missing one reads as zero.
    const cHKDataRecord none{};
    // Binds a reference without copying a record; the zeroed substitute lives until the function
    // ends.
    const cHKDataRecord& cool = c ? *c : none;
    AddRow(QStringLiteral("CaptionFabrikat"), RecordText(h.MakeText), QString(), clWindowText);
    AddRow(QStringLiteral("CaptionModell"), RecordText(h.ModelText), QString(), clWindowText);
    AddYesNoRow(QStringLiteral("CaptionIsGelocht"), h.EntschKriterium1, false);
    AddYesNoRow(QStringLiteral("CaptionWaermedaemmung"), h.EntschKriterium2, false);
    AddIntRow(QStringLiteral("CaptionLen"), h.Len, kMM, clWindowText);
    // A panel's width is held in the record's Height field.
    AddIntRow(QStringLiteral("CaptionWidth"), h.Height, kMM, clWindowText);
    AddIntRow(QStringLiteral("CaptionDepth"), h.Depth, kMM, clWindowText);
    if (h.ElementDistance > 0)
        AddIntRow(QStringLiteral("CaptionSizeBetween"), RoundToLong(h.ElementDistance), kMM, clWindowText);
    AddFloatRow(QStringLiteral("CaptionFlaeche"), h.Surface, 3, QStringLiteral("m²"), clWindowText);
    AddFloatRow(QStringLiteral("CaptionMasse"), h.Mass, 3, QStringLiteral("kg"), clWindowText);
    AddFloatRow(QStringLiteral("CaptionVolumen"), h.Volume, 3, QStringLiteral("dm³"), clWindowText);
    AddIntRow(QStringLiteral("CaptionEffQHeat"), h.PowerReal, kW, clWindowText);
    AddIntRow(QStringLiteral("CaptionEffQCool"), cool.PowerReal, kW, clWindowText);
    AddFloatRow(QStringLiteral("CaptionWaterQuantityHeating"), h.WaterQuantity, 1, kKgH, clWindowText);
    AddFloatRow(QStringLiteral("CaptionWaterQuantityCooling"), cool.WaterQuantity, 1, kKgH, clWindowText);
    AddIntRow(QStringLiteral("CaptionEN442Q"), h.PowerEN, kW, clWindowText);
    AddFloatRow(QStringLiteral("CaptionNormMass"), h.NormMassFlow, 1, kKgH, clWindowText);
}

int cKIVOHKResultFrameFiller::MassFlowColour(const cHKDataRecord& h) const
{
    // Without a length, or when the cache has no such model, there is no limit to compare with and
    // the row stays unmarked.
    if (h.Len <= 0)
        return clWindowText;
    const cModell* model = GetQK97Cache().getModell(cModellKey(h.Producer, h.ProductGroup, h.Model));
    if (!model)
        return clWindowText;
    const int allowed = model->GetInt(cModell::MaxUnterschMS);
    // An allowed value of 20 sets the limit at 80: 79 is red, 80 is not. A value of 0 or less
    // switches the check off.
    return allowed > 0 && h.MassFlowDifference < 100 - allowed ? vclcolor::clRed : clWindowText;
}

void cKIVOHKResultFrameFiller::AddRow(const QString& key, const QString& value, const QString& unit, int colour)
{
    // Outside Fill there is no list, so the row is dropped.
    if (!m_items)
        return;
    // Must run before the item is created: the count of existing rows is then the index of the new
    // one. With five rows present, the new row is index 5.
    if (colour != clWindowText && m_marked)
        m_marked->emplace(m_items->topLevelItemCount(), colour);
    // Constructing the item with the tree as parent appends it and hands it to the tree.
    auto* item = new QTreeWidgetItem(m_items);
    item->setText(0, GetTranslator()->GetText(kSection, key, true));
    item->setText(1, value);
    item->setText(2, unit);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void cKIVOHKResultFrameFiller::AddIntRow(const QString& key, long long value, const QString& unit, int colour)
{
    AddRow(key, QString::number(value), unit, colour);
}

void cKIVOHKResultFrameFiller::AddFloatRow(const QString& key, double value, int decimals, const QString& unit, int colour)
{
    AddRow(key, FloatToText(value, decimals), unit, colour);
}

void cKIVOHKResultFrameFiller::AddYesNoRow(const QString& key, bool value, bool warnWhenNo)
{
    // Both words are looked up at the first yes/no row and reused for the filler's lifetime; an
    // empty m_yes is the sign that they are still to be fetched.
    if (m_yes.isEmpty()) {
        m_yes = GetTranslator()->GetText(kSection, QStringLiteral("CaptionJa"), true);
        m_no = GetTranslator()->GetText(kSection, QStringLiteral("CaptionNein"), true);
    }
    AddRow(key, value ? m_yes : m_no, QString(), warnWhenNo && !value ? vclcolor::clRed : clWindowText);
}

void cKIVOHKResultFrameFiller::AddPriceRow(const cHKDataRecord& r)
{
    const QString key = QStringLiteral("CaptionPriceHK");
    // Without a length there is no price, but the currency still fills the unit column.
    if (r.Len <= 0) {
        AddRow(key, kDash, cWaehrung().GetCurrency(), clWindowText);
        return;
    }
    const double base = r.PriceRadiator + r.PriceElectroPart + r.PriceDimension + r.PriceWeight + r.PriceSpecialLen;
    // The price is rounded to 0.05 in the currency it is shown in, so the exchange rate comes
    // first whether the rate is the options' or the settings'.
    cWaehrung own;
    // The options' currency wins when options and currency both exist. The reference may bind to
    // own, which therefore has to be declared first and live as long.
    const cWaehrung& currency = m_options && m_options->GetWaehrung() ? *m_options->GetWaehrung() : own;
    // A base of 10.02 at rate 2 gives 20.04 and shows as 20.05.
    AddFloatRow(key, RoundByMode(base * currency.GetExchangeRate(), 2), 2, currency.GetCurrency(), clWindowText);
}
