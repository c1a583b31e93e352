/*
 * Each visit takes the record's unit price from UnitPrice, lets the discount data turn it into a
 * net price by the rule for that kind of record, and overwrites the previous result, so the caller
 * must read it before the next visit.
 */
#include "kivo/project/evaluation/ClsNettoPreisCalcer.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgProject.h"
#include "kivo/project/ClsHKProgProjectElement.h"

// The record's own price counts only when no project was given.
double cNettoPreisCalcer::UnitPrice(cHKProgProjectElement& record) const
{
    return m_prices ? m_prices->UnitPriceOf(record) : record.GetPrice();
}

void cNettoPreisCalcer::visitRad(cHKProgPrjEleRad& record)
{
    m_nettoPreis = m_discounts.GetNetPriceRad(record, UnitPrice(record));
}

void cNettoPreisCalcer::visitAcc(cHKProgPrjEleAcc& record)
{
    m_nettoPreis = m_discounts.GetNetPriceAcc(record, UnitPrice(record));
}

void cNettoPreisCalcer::visitCustom(cHKProgPrjEleCustom& record)
{
    m_nettoPreis = m_discounts.GetNetPriceCustom(record, UnitPrice(record));
}

void cNettoPreisCalcer::visitDSP(cHKProgPrjEleDSP&)
{
    throw eHKProgCalcErrorNoCalcAllowed(QStringLiteral("cNettoPreisCalcer::VisitDSP error thrown"),
                                        QStringLiteral("DSP calc will be ignored"), QStringLiteral("fatal"));
}
