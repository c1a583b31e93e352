#include "kivo/project/ClsHKProgRadData.h"

#include "kivo/common/Rounding.h"

cHKFarbe DefaultRecordColor()
{
    return cHKFarbe(QStringLiteral("9016"), QStringLiteral("Traffic White RAL 9016"), cDiscount(1.0, 2, 0),
                    HexToInt(u"f6f6f3", 6), 0);
}

namespace {

cHKDataRecord& Created(std::unique_ptr<cHKDataRecord>& record)
{
    if (!record)
        record = std::make_unique<cHKDataRecord>();
    return *record;
}

cHKFarbe& Created(std::unique_ptr<cHKFarbe>& colour)
{
    if (!colour)
        colour = std::make_unique<cHKFarbe>(DefaultRecordColor());
    return *colour;
}

} // namespace

cHKDataRecord& cHKProgRadData::GetHeatingData()
{
    return Created(m_heating);
}

cHKDataRecord& cHKProgRadData::GetCoolingData()
{
    return Created(m_cooling);
}

cHKDataRecord& cHKProgRadData::GetCalcData()
{
    if (m_heating)
        return *m_heating;
    if (m_cooling)
        return *m_cooling;
    return Created(m_heating);
}

cHKFarbe& cHKProgRadData::GetMainColor()
{
    return Created(m_mainColor);
}

void cHKProgRadData::SetMainColor(const cHKFarbe& colour)
{
    cHKFarbe& current = GetMainColor();
    if (current != colour)
        current = colour;
}

cHKProgExecutionList& cHKProgRadData::GetExecutions()
{
    if (!m_executions)
        m_executions = std::make_unique<cHKProgExecutionList>();
    return *m_executions;
}

cHKFarbe& cHKProgDSPData::GetColor()
{
    return Created(m_color);
}

void cHKProgDSPData::SetColor(const cHKFarbe& colour)
{
    cHKFarbe& current = GetColor();
    if (current != colour)
        current = colour;
}

cHKDataRecord& cHKProgDSPData::GetHeatingData()
{
    return Created(m_heating);
}
