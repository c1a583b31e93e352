#include "kivo/pricing/ClsHKCompInfo.h"

cHKCompInfo::cHKCompInfo(double qSollHeat, double qSollCool, double lenSoll, double heightSoll, double price)
{
    set(qSollHeat, qSollCool, lenSoll, heightSoll, price);
}

void cHKCompInfo::set(double qSollHeat, double qSollCool, double lenSoll, double heightSoll, double price)
{
    m_qSollHeat = qSollHeat;
    m_qSollCool = qSollCool;
    m_lenSoll = lenSoll;
    m_heightSoll = heightSoll;
    m_price = price;
    // Written as "above 0" so a value that is not a number leaves its criterion off.
    m_priceChecked = price > 0;
    m_qChecked = qSollHeat > 0 || qSollCool > 0;
    m_lenChecked = lenSoll > 0;
    m_heightChecked = heightSoll > 0;
}
