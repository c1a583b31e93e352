/*
 * Takes the search tolerances from the settings once, at construction; an existing object does not
 * follow later changes.
 */
#include "kivo/common/values/ClsHKSearchRanges.h"

#include "shared/ClsProgIniFile.h"

cHKSearchRanges::cHKSearchRanges()
{
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    const QString user = QStringLiteral("user");
    m_maxDivNeg = ini->ReadInteger(user, QStringLiteral("maxdivneg"), 5);
    m_maxDivPos = ini->ReadInteger(user, QStringLiteral("maxdivpos"), 5);
    // Falls back to the limit read above, so that one must be read first: maxdivneg 8 alone gives
    // 8 here too.
    m_maxDivHeightNeg = ini->ReadInteger(user, QStringLiteral("maxdivheightneg"), m_maxDivNeg);
    m_maxDivHeightPos = ini->ReadInteger(user, QStringLiteral("maxdivheightpos"), m_maxDivPos);
    m_maxQUnderrun = ini->ReadInteger(user, QStringLiteral("maxqunderrun"), 4);
    m_maxQOverrun = ini->ReadInteger(user, QStringLiteral("maxqoverrun"), 4);
}
