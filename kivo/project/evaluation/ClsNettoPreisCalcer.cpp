#include "kivo/project/evaluation/ClsNettoPreisCalcer.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgProjectElement.h"

void cNettoPreisCalcer::visitRad(cHKProgPrjEleRad& record)
{
    m_nettoPreis = m_discounts.GetNetPriceRad(record);
}

void cNettoPreisCalcer::visitAcc(cHKProgPrjEleAcc& record)
{
    m_nettoPreis = m_discounts.GetNetPriceAcc(record);
}

void cNettoPreisCalcer::visitCustom(cHKProgPrjEleCustom& record)
{
    m_nettoPreis = m_discounts.GetNetPriceCustom(record);
}

void cNettoPreisCalcer::visitDSP(cHKProgPrjEleDSP&)
{
    throw eHKProgCalcErrorNoCalcAllowed(QStringLiteral("cNettoPreisCalcer::VisitDSP error thrown"),
                                        QStringLiteral("DSP calc will be ignored"), QStringLiteral("fatal"));
}
