/*
 * Counts the distinct custom colours used by a project's records and turns the count into a fee
 * and a list of codes. Calculate empties the code set and walks the records; the visits hand each
 * record's colours to AddColor, which keeps the custom ones. GetCharge and GetChargeText only read
 * that set, so their answers are as old as the last Calculate.
 */
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "shared/ClsProgIniFile.h"

#include <QStringList>

namespace {
constexpr int kCustomColorFlag = 0x80;
}

std::unique_ptr<cPrjChargeData> cKIVOChargeData::Clone() const
{
    auto copy = std::make_unique<cKIVOChargeData>();
    copy->m_customColorCodes = m_customColorCodes;
    return copy;
}

void cKIVOChargeData::Calculate(cHKPrgPrjEleLst* records)
{
    // Resets the flag on every way out of the walk, an exception included, so that a visit made
    // outside Calculate stays without effect.
    struct Collecting {
        bool& flag;
        explicit Collecting(bool& f) : flag(f) { flag = true; }
        ~Collecting() { flag = false; }
    } collecting(m_collecting);
    m_customColorCodes.clear();
    VisitAll(records);
}

double cKIVOChargeData::GetCharge(const cHKProgProject*, cHKProgOptions* options) const
{
    if (m_customColorCodes.empty())
        return 0.0;
    double fee = kDefaultCustomColorFee;
    if (options)
        fee = options->GetIniFile()->GetIniFile()->ReadFloat(QStringLiteral("glob"), QStringLiteral("fix_customcolor_fee"),
                                                             kDefaultCustomColorFee);
    // Three distinct codes at the standard fee give 3 * 224.0 = 672.0.
    return double(m_customColorCodes.size()) * fee;
}

QString cKIVOChargeData::GetChargeText(const cHKProgProject*, cHKProgOptions*) const
{
    QStringList codes;
    for (const QString& code : m_customColorCodes)
        codes << code;
    return codes.join(QStringLiteral(", "));
}

void cKIVOChargeData::AddColor(const cHKFarbe* colour)
{
    // The set swallows a code it already holds, which is what makes a colour cost its fee once.
    if (colour && IsCustomColor(*colour))
        m_customColorCodes.insert(colour->GetCode());
}

bool cKIVOChargeData::IsCustomColor(const cHKFarbe& colour)
{
    return (colour.GetFlags() & kCustomColorFlag) != 0;
}

void cKIVOChargeData::visitRad(cHKProgPrjEleRad& record)
{
    if (!m_collecting || !record.PeekRadData())
        return;
    cHKProgRadData& data = *record.PeekRadData();
    AddColor(&data.GetMainColor());
    // A second colour with the same code as the main one adds nothing.
    if (data.HasSecondColor())
        AddColor(&data.GetSecondColor());
}

void cKIVOChargeData::visitAcc(cHKProgPrjEleAcc& record)
{
    if (m_collecting && record.PeekAccData())
        AddColor(&record.PeekAccData()->GetColor());
}

void cKIVOChargeData::visitCustom(cHKProgPrjEleCustom& record)
{
    if (m_collecting && record.PeekCustomData())
        AddColor(&record.PeekCustomData()->GetColor());
}

void cKIVOChargeData::visitDSP(cHKProgPrjEleDSP& record)
{
    if (m_collecting && record.PeekDSPData())
        AddColor(&record.PeekDSPData()->GetColor());
}
