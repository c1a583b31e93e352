/*
 * Loads the user's standard values for offers and deliveries from the settings and computes the
 * amounts of an offer. The material amount isn't stored but passed to each method that needs it,
 * so one cAngebotData serves any amount. Work and material are reduced first, the surcharge is
 * taken from their net sum, and the total adds the three. The numeric methods return unrounded
 * values; their text counterparts round only for display.
 */
#include "kivo/common/settings/ClsAngebotData.h"

#include "shared/ClsProgIniFile.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"

namespace {

const QString kUser = QStringLiteral("user");

QString Amount(double value)
{
    return FloatToText(value, 2);
}

} // namespace

cAngebotData::cAngebotData()
{
    // Owns the settings behind `ini`, so it has to outlive the last read.
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    m_workTime = ini->ReadFloat(kUser, QStringLiteral("OfferWorkTime"), 0);
    m_workPrice = ini->ReadFloat(kUser, QStringLiteral("OfferWorkPrice"), 0);
    m_margin = ini->ReadFloat(kUser, QStringLiteral("OfferMargin"), 0);
    m_surcharge = ini->ReadFloat(kUser, QStringLiteral("OfferSurcharge"), 0);
    m_surchargeDescr = ini->ReadString(kUser, QStringLiteral("OfferSurchargeDescr"), QString());
    m_materialReduction = ini->ReadFloat(kUser, QStringLiteral("OfferMaterialReduction"), 0);
    m_workTimeReduction = ini->ReadFloat(kUser, QStringLiteral("OfferWorkTimeReduction"), 0);
}

cAngebotData::cAngebotData(double workTime, double workPrice, double surcharge, double margin, QString surchargeDescr,
                           double materialReduction, double workTimeReduction)
    : m_workTime(workTime), m_workPrice(workPrice), m_surcharge(surcharge), m_margin(margin),
      m_materialReduction(materialReduction), m_workTimeReduction(workTimeReduction), m_surchargeDescr(std::move(surchargeDescr))
{
}

double cAngebotData::GetWorkNet() const
{
    // With a factor of 0.95, 10 hours at 100 give 950.
    return m_workTimeReduction * m_workTime * m_workPrice;
}

QString cAngebotData::GetWorkNetText() const
{
    return Amount(GetWorkNet());
}

QString cAngebotData::GetWorkReductionText() const
{
    // The part taken off: 0.05 * 10 * 100 = 50 for the same values.
    return Amount((1 - m_workTimeReduction) * m_workTime * m_workPrice);
}

QString cAngebotData::GetMaterialNetText(double material) const
{
    return Amount(m_materialReduction * material);
}

QString cAngebotData::GetMaterialReductionText(double material) const
{
    return Amount((1 - m_materialReduction) * material);
}

double cAngebotData::GetSurchargeAmount(double material) const
{
    // With 950 for work and 0.9 * 1000 = 900 for material the net is 1850; a factor of 0.95 makes
    // the surcharge 1850 - 1757.5 = 92.5. A factor of 1 means no surcharge.
    const double net = GetWorkNet() + m_materialReduction * material;
    return net - net * m_surcharge;
}

QString cAngebotData::GetSurchargeAmountText(double material) const
{
    return Amount(GetSurchargeAmount(material));
}

QString cAngebotData::GetTotalText(double material) const
{
    // For that example 900 + 92.5 + 950 = 1942.5. The sum uses unrounded parts, so it can differ
    // by a cent from the sum of the displayed texts. The margin doesn't enter.
    return Amount((m_materialReduction * material + GetSurchargeAmount(material)) + GetWorkNet());
}

cDeliveryCond::cDeliveryCond()
{
    // Fixed words as defaults, so constructing an object needs no translator.
    Read(QStringLiteral("Camion"), QStringLiteral("LSVA"));
}

cDeliveryCond::cDeliveryCond(QString kind, QString feeText, double fee)
    : m_fee(fee, 2, 0), m_kind(std::move(kind)), m_feeText(std::move(feeText))
{
}

void cDeliveryCond::Read()
{
    // Both language texts are looked up (and reported when missing) even when the settings hold
    // values.
    const cVCLTranslator* translator = GetTranslator();
    const QString kind = translator->GetText(QStringLiteral("global"), QStringLiteral("DeliveryKind"), true);
    const QString feeText = translator->GetText(QStringLiteral("global"), QStringLiteral("DeliveryAddFeeText"), true);
    Read(kind, feeText);
}

void cDeliveryCond::Read(const QString& defaultKind, const QString& defaultFeeText)
{
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    m_kind = ini->ReadString(kUser, QStringLiteral("DeliveryKind"), defaultKind);
    m_feeText = ini->ReadString(kUser, QStringLiteral("DeliveryAddFeeText"), defaultFeeText);
    // The fee is replaced as a whole, with the same type and sub-type as in the constructor.
    m_fee = cDiscount(ini->ReadFloat(kUser, QStringLiteral("DeliveryAddFee"), 1.0), 2, 0);
}
