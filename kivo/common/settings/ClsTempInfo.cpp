/*
 * Keeps three temperatures as doubles in memory but exchanges them with the per-user settings as
 * whole numbers, so a Write followed by a Read loses the fraction. The flags decide which order of
 * the temperatures is valid, and GetLMTD calculates only for a valid order.
 */
#include "kivo/common/settings/ClsTempInfo.h"

#include "kivo/common/values/ClsHKCalcer.h"
#include "shared/ClsProgIniFile.h"

#include <climits>
#include <cmath>

namespace {

// Whole degrees toward zero, kept inside the range of the stored integer.
int WholeDegrees(double value)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // The limits are tested before the cast because converting a double outside the int range is
    // undefined.
    if (t >= double(INT_MAX))
        return INT_MAX;
    if (t <= double(INT_MIN))
        return INT_MIN;
    return int(t);
}

const QString kFlow = QStringLiteral("TemperaturVL");
const QString kReturn = QStringLiteral("TemperaturRL");
const QString kRoom = QStringLiteral("TemperaturRoom");

} // namespace

cTempInfo::cTempInfo(double flow, double ret, double room) : m_flow(flow), m_return(ret), m_room(room) {}

cTempInfo& cTempInfo::Read(const QString& section, const QString& suffix, double flowDefault, double returnDefault,
                           double roomDefault)
{
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    m_flow = ini->ReadInteger(section, kFlow + suffix, WholeDegrees(flowDefault));
    m_return = ini->ReadInteger(section, kReturn + suffix, WholeDegrees(returnDefault));
    m_room = ini->ReadInteger(section, kRoom + suffix, WholeDegrees(roomDefault));
    return *this;
}

void cTempInfo::Write(const QString& section, const QString& suffix) const
{
    cProgIniFileUAC file;
    platform::IniFile* ini = file.GetIniFile();
    platform::IniFile::WriteBatch batch(*ini);
    ini->WriteInteger(section, kFlow + suffix, WholeDegrees(m_flow));
    ini->WriteInteger(section, kReturn + suffix, WholeDegrees(m_return));
    ini->WriteInteger(section, kRoom + suffix, WholeDegrees(m_room));
}

bool cTempInfo::IsValid() const
{
    // The strict order keeps both differences to the room nonzero and of the same sign: 55/45/20
    // gives 35 and 25.
    const bool heating = m_heating && m_flow > m_return && m_return > m_room;
    const bool cooling = m_cooling && m_flow < m_return && m_return < m_room;
    return heating || cooling;
}

double cTempInfo::GetLMTD() const
{
    return IsValid() ? cHKCalcer::calcLMTD(m_flow, m_return, m_room) : 0.0;
}
