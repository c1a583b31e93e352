// The element lines of the object list: what each kind of record writes into its line and into
// the price section.

#include "kivo/printforms/objectlist/ClsPrintFormObjectList.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/connections/ClsAnschlussDefMorvell.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsFanStep.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"

namespace {

// Six underscores, a full stop, two underscores: a price to be written in by hand.
const QString kNoPrice = QStringLiteral("______.__");

// The platform's pattern formatting with that many decimals ("0", "0.0", "0.00").
QString Pattern(double value, int decimals)
{
    return FloatToText(value, decimals);
}

QString ColourText(const cHKFarbe& colour)
{
    return colour.GetName().isEmpty() ? colour.GetCode() : colour.GetName();
}

// The product group whose sound label speaks of the sound power rather than the pressure.
// The air consoles whose fan-step list holds the sound power, as their frame labels it.
constexpr int kFirstSoundPowerGroup = 182;
constexpr int kLastSoundPowerGroup = 185;

} // namespace

// Each Fill method calls this first, because it may replace the current page: a comment added
// before it would stay on the old page while its line moves to the next. Both calls are virtual,
// so the budget's position text is counted as well.
void cPrintFormObjectList::CountLine(cPrintAttributList* line, cHKProgProjectElement& record)
{
    m_runningHeight += line->getHeight() + GetExtraHeight(record);
    CheckPageBreak(line, record);
}

void cPrintFormObjectList::WriteDiscountFields(cPrintAttributList* group, cHKProgProjectElement& record)
{
    const cPrjDiscountData& discounts = m_project->GetDiscountData();
    // The global reduction is a factor: 0.9 prints as 10 percent, and 1 as 0 percent.
    SetFieldValue(group, 522, FloatToText(100.0 - 100.0 * discounts.GetReductionGlobal(), 2) + u'%');
    SetFieldValue(group, 523, discounts.GetDiscountPercentText(record, 0, 5, true));
    SetFieldValue(group, 524, discounts.GetDiscountPercentText(record, 1, 5, true));
}

// Works out both prices before it writes a field, so when either calculation is refused both print
// as blanks, even a gross amount that had succeeded. A unit price of 12.34 and a quantity of 3
// give a gross of 37.02. The netPrice argument picks the net calculation for the record's kind.
// The price section is filled even when prices are not printed; AppendLine decides whether it is
// used.
template <typename NetPrice>
void cPrintFormObjectList::WritePrices(cPrintAttributList* line, cHKProgProjectElement& record, NetPrice netPrice)
{
    cPrintAttributList* price = m_priceSection.get();
    QString gross;
    QString net;
    try {
        // The same line total as the order prints: its unit price in cents times the quantity.
        gross = FloatToText(printforms::LineOfUnitPrice(record.GetPrice(), record.GetQuantity()).total, 2);
        net = FloatToText(netPrice(m_project->GetDiscountData(), record), 2);
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        // The line is printed all the same, with blanks for the prices.
        error.MarkHandled();
        gross = kNoPrice;
        net = kNoPrice;
    }
    // The price section is shared by all records, so its fields are written again on each call;
    // one left out would still show the previous record's value. A null line means the prices go
    // to the price section alone.
    for (cPrintAttributList* group : {price, line}) {
        if (!group)
            continue;
        SetFieldValue(group, 521, gross);
        WriteDiscountFields(group, record);
        SetFieldValue(group, 525, net);
    }
}

// Without a positive fan step the level is a dash and the label in field 421 stays as loaded. A
// step missing from the cached list prints a level of 0.
void cPrintFormObjectList::WriteSoundLevel(cPrintAttributList* line, const cHKDataRecord& data)
{
    if (data.VentilatorStep <= 0) {
        SetFieldValue(line, 527, QStringLiteral("-"));
        return;
    }
    int soundPower = 0;
    if (const cFanStepLst* steps = GetQK97Cache().getFanStepLst(nullptr, nullptr)) {
        if (const cFanStep* step = steps->find(data.Producer, data.ProductGroup, data.Model, data.LenNo, data.VentilatorStep))
            soundPower = step->Schallleistung;
    }
    const QString level = QString::number(soundPower) + QStringLiteral(" (") + GetPrintFormText(QStringLiteral("Object_Level"))
                        + u' ' + QString::number(data.VentilatorStep) + u')';
    // Groups 182 to 185, both ends included, take label 1091 and the others 1093; an @ in the
    // label then becomes 1.5.
    QString label = GetTranslator()->GetText(
        QStringLiteral("strings"),
        data.ProductGroup >= kFirstSoundPowerGroup && data.ProductGroup <= kLastSoundPowerGroup ? QStringLiteral("1091")
                                                                                                : QStringLiteral("1093"),
        true);
    label.replace(u'@', QStringLiteral("1.5"));
    SetFieldValue(line, 421, label + QStringLiteral("(dB):"));
    SetFieldValue(line, 527, level);
}

// The room temperature comes in separately because the callers read it from the radiator or panel
// data and not from the heating record. Field 507 is left to them: it holds the link count for a
// radiator and the length for a panel.
void cPrintFormObjectList::WriteMeasures(cPrintAttributList* line, const cHKDataRecord& data, double roomTemperature)
{
    SetFieldValue(line, 506, Pattern(data.Volume, 2));
    SetFieldValue(line, 508, Pattern(data.Surface, 2));
    SetFieldValue(line, 509, Pattern(data.Mass, 2));
    SetFieldValue(line, 510, Pattern(data.Height, 0));
    SetFieldValue(line, 511, Pattern(data.Depth, 0));
    SetFieldValue(line, 512, Pattern(data.PowerReal, 0));
    SetFieldValue(line, 513, Pattern(data.WaterQuantity, 1));
    SetFieldValue(line, 514, Pattern(data.OutgoingTemperature, 0));
    SetFieldValue(line, 515, Pattern(data.ReturnTemperature, 0));
    SetFieldValue(line, 516, Pattern(roomTemperature, 0));
}

// A radiator has its length in field 502 and its room in 504, while the other kinds put the room
// in 502, so a field number has to be read together with its section.
void cPrintFormObjectList::FillRadiatorLine(cPrintAttributList* line, cHKProgPrjEleRad& record)
{
    CountLine(line, record);
    cHKProgRadData& rad = record.GetRadData();
    const cHKDataRecord& data = rad.GetCalcData();
    SetFieldValue(line, 501, RecordText(data.ModelText));
    SetFieldValue(line, 526, RecordText(data.MakeText));
    SetFieldValue(line, 502, QString::number(data.Len));
    SetFieldValue(line, 503, printforms::ShortestNumberText(record.GetQuantity()));
    SetFieldValue(line, 504, record.GetRoomNo());
    // Without a connection field 505 keeps what the section was loaded with, and so do 517 and 518
    // without a main colour.
    if (rad.HasConnection())
        SetFieldValue(line, 505, CompleteAnschlussCode(rad.GetConnection()));
    SetFieldValue(line, 507, Pattern(data.LinkCount, 0));
    WriteMeasures(line, data, rad.GetRoomTemperatureHeat());
    if (rad.HasMainColor()) {
        const cHKFarbe& main = rad.GetMainColor();
        SetFieldValue(line, 517, ColourText(main));
        // A second colour equal to the main one counts as none and prints a dash, so the same
        // colour is not listed twice.
        const bool ownSecond = rad.HasSecondColor() && !(rad.GetSecondColor() == main);
        SetFieldValue(line, 518, ownSecond ? ColourText(rad.GetSecondColor()) : QStringLiteral("-"));
    }
    SetFieldValue(line, 519, QStringLiteral("-"));
    WriteSoundLevel(line, data);
    WritePrices(line, record, [](const cPrjDiscountData& d, cHKProgProjectElement& r) { return d.GetNetPriceRad(r); });
}

void cPrintFormObjectList::FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record)
{
    // The panel's price line is counted once, with its comment, by GetExtraHeight.
    CountLine(line, record);
    cHKProgDSPData& panel = record.GetDSPData();
    const cHKDataRecord& data = panel.GetHeatingData();
    SetFieldValue(line, 501, RecordText(data.ModelText));
    SetFieldValue(line, 526, QString());
    SetFieldValue(line, 502, record.GetRoomNo());
    SetFieldValue(line, 503, printforms::ShortestNumberText(record.GetQuantity()));
    SetFieldValue(line, 504, QString());
    SetFieldValue(line, 507, Pattern(data.Len, 0));
    WriteMeasures(line, data, panel.GetRoomTemperatureHeat());
    if (panel.HasColor())
        SetFieldValue(line, 517, ColourText(panel.GetColor()));
    SetFieldValue(line, 519, QStringLiteral("-"));
    // This has to follow CountLine, so that the comment lands on the page the line will go to.
    if (!record.GetComment().isEmpty())
        PrintElementComment(record.GetComment());
    // A ceiling panel is never priced: its price is given on demand.
    const QString onDemand = GetTranslator()->GetText(QStringLiteral("global"), QStringLiteral("CaptionOnDemand"), true);
    // The price section is written too, over the prices the record before left there; AppendLine
    // would otherwise print those with the panel. Unlike WritePrices, this loop needs both groups
    // to exist.
    for (cPrintAttributList* group : {m_priceSection.get(), line}) {
        SetFieldValue(group, 521, onDemand);
        WriteDiscountFields(group, record);
        SetFieldValue(group, 525, onDemand);
    }
}

void cPrintFormObjectList::FillAccessoryLine(cPrintAttributList* line, cHKProgPrjEleAcc& record)
{
    CountLine(line, record);
    const cHKProgAccData& accessory = record.GetAccData();
    SetFieldValue(line, 501, accessory.GetText());
    SetFieldValue(line, 526, QString());
    SetFieldValue(line, 502, record.GetRoomNo());
    SetFieldValue(line, 503, printforms::ShortestNumberText(record.GetQuantity()));
    SetFieldValue(line, 504, accessory.GetArtNo());
    if (!record.GetComment().isEmpty())
        PrintElementComment(record.GetComment());
    // The null line keeps the prices out of the accessory line: they reach the page in the copy of
    // the price section alone, and so not at all when prices are off.
    WritePrices(nullptr, record, [](const cPrjDiscountData& d, cHKProgProjectElement& r) { return d.GetNetPriceAcc(r); });
}

// The line is a copy of the accessory section, so the field numbers must match those of
// FillAccessoryLine; field 504, the article number there, shows a question mark here.
void cPrintFormObjectList::FillCustomLine(cPrintAttributList* line, cHKProgPrjEleCustom& record)
{
    CountLine(line, record);
    SetFieldValue(line, 501, record.GetCustomData().GetText());
    SetFieldValue(line, 526, QString());
    SetFieldValue(line, 502, record.GetRoomNo());
    SetFieldValue(line, 503, printforms::ShortestNumberText(record.GetQuantity()));
    SetFieldValue(line, 504, QStringLiteral("?"));
    if (!record.GetComment().isEmpty())
        PrintElementComment(record.GetComment());
    WritePrices(nullptr, record, [](const cPrjDiscountData& d, cHKProgProjectElement& r) { return d.GetNetPriceCustom(r); });
}
