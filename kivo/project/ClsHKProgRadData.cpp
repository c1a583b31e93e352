/*
 * Builds, copies and frees the parts that describe a radiator or a ceiling panel. Each part hangs
 * on its own pointer, where null means that it is missing; the Get methods create it on demand, so
 * a mere read can turn a Has answer to true. Copies are made part by part, and a missing part
 * stays missing in the copy.
 */
#include "kivo/project/ClsHKProgRadData.h"

#include "kivo/common/Rounding.h"
#include "kivo/project/DataParts.h"

cHKFarbe DefaultRecordColor()
{
    return cHKFarbe(QStringLiteral("9016"), QStringLiteral("Traffic White RAL 9016"), cDiscount(1.0, 2, 0),
                    HexToInt(u"f6f6f3", 6), 0);
}

using dataparts::CopyOf;
using dataparts::Created;
using dataparts::SetIfDifferent;

std::unique_ptr<cHKProgRadData> cHKProgRadData::Clone() const
{
    auto copy = std::make_unique<cHKProgRadData>();
    copy->m_roomHeat = m_roomHeat;
    copy->m_roomCool = m_roomCool;
    copy->m_flags = m_flags;
    if (m_mainColor)
        copy->SetMainColor(*m_mainColor);
    if (m_secondColor)
        copy->SetSecondColor(*m_secondColor);
    copy->m_heating = CopyOf(m_heating);
    copy->m_cooling = CopyOf(m_cooling);
    if (m_connection)
        copy->SetConnection(*m_connection);
    if (m_executions)
        copy->SetExecutions(*m_executions);
    return copy;
}

cHKDataRecord& cHKProgRadData::GetHeatingData()
{
    return Created(m_heating);
}

cHKDataRecord& cHKProgRadData::GetCoolingData()
{
    return Created(m_cooling);
}

// Heating wins when both records exist. With only a cooling record, that one is returned and
// nothing is created; with neither, a heating record is created, so HasData answers true from then
// on.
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

cHKFarbe& cHKProgRadData::GetSecondColor()
{
    return Created(m_secondColor);
}

void cHKProgRadData::SetMainColor(const cHKFarbe& colour)
{
    SetIfDifferent(m_mainColor, colour);
}

void cHKProgRadData::SetSecondColor(const cHKFarbe& colour)
{
    SetIfDifferent(m_secondColor, colour);
}

void cHKProgRadData::FreeColors()
{
    m_mainColor.reset();
    m_secondColor.reset();
}

cAnschlussDef& cHKProgRadData::GetConnection()
{
    if (!m_connection)
        m_connection = std::make_unique<cAnschlussDef>(true);
    return *m_connection;
}

cHKProgExecutionList& cHKProgRadData::GetExecutions()
{
    if (!m_executions)
        m_executions = std::make_unique<cHKProgExecutionList>();
    return *m_executions;
}

// The members start from their defaults, with null parts, before the assignment fills them, so a
// new field needs copying in operator= alone.
cHKProgDSPData::cHKProgDSPData(const cHKProgDSPData& other)
{
    *this = other;
}

cHKProgDSPData& cHKProgDSPData::operator=(const cHKProgDSPData& other)
{
    if (this == &other)
        return *this;
    m_roomHeat = other.m_roomHeat;
    m_roomCool = other.m_roomCool;
    // A part the source lacks becomes null here, so nothing of the old contents remains.
    m_color = CopyOf(other.m_color);
    m_heating = CopyOf(other.m_heating);
    m_cooling = CopyOf(other.m_cooling);
    return *this;
}

cHKFarbe& cHKProgDSPData::GetColor()
{
    return Created(m_color);
}

void cHKProgDSPData::SetColor(const cHKFarbe& colour)
{
    SetIfDifferent(m_color, colour);
}

cHKDataRecord& cHKProgDSPData::GetHeatingData()
{
    return Created(m_heating);
}

cHKDataRecord& cHKProgDSPData::GetCoolingData()
{
    return Created(m_cooling);
}
