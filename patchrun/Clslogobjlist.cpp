/*
 * Spreads log lines over several sinks and, separately, derives a two-letter language code from a
 * locale. A line given to the list goes to the sinks in the order they were added. The language
 * code takes two steps, locale to numeric id and id to code, and either step can end in "unknown".
 */
#include "patchrun/Clslogobjlist.h"

#include <algorithm>

cLogObjList::cLogObjList() : cLogObject(1) {}

cLogObjList::~cLogObjList() = default;

void cLogObjList::Add(cLogObject* sink)
{
    // A null sink is ignored, and so is one already present, which would otherwise get every line
    // twice.
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void cLogObjList::Remove(cLogObject* sink)
{
    // The list holds bare pointers, so a sink must be removed before it is destroyed; removing an
    // absent one changes nothing.
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void cLogObjList::SetLevel(int threshold)
{
    // A sink added after this call keeps the threshold it came with.
    for (cLogObject* sink : m_sinks)
        sink->SetLevel(threshold);
}

void cLogObjList::Write(int level, const QString& text)
{
    // Log rather than Write, so that the sink's own threshold is applied.
    for (cLogObject* sink : m_sinks)
        sink->Log(level, text);
}

namespace {

struct LocaleId {
    QLocale::Language language;
    QLocale::Territory territory;
    int id;
};

const LocaleId kLocaleIds[] = {
    {QLocale::English, QLocale::UnitedStates, 1033}, {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},   {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::SouthAfrica, 7177},  {QLocale::English, QLocale::Jamaica, 8201},
    {QLocale::English, QLocale::Belize, 10249},      {QLocale::English, QLocale::TrinidadAndTobago, 11273},
    {QLocale::German, QLocale::Germany, 1031},       {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},       {QLocale::German, QLocale::Luxembourg, 4103},
    {QLocale::German, QLocale::Liechtenstein, 5127}, {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Belgium, 2060},       {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},   {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::French, QLocale::Monaco, 6156},        {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Italian, QLocale::Switzerland, 2064},  {QLocale::Dutch, QLocale::Netherlands, 1043},
};

} // namespace

int LocaleIdOf(const QLocale& locale)
{
    // Language and territory must both match: German in Belgium has no row and gives 0.
    for (const LocaleId& l : kLocaleIds)
        if (l.language == locale.language() && l.territory == locale.territory())
            return l.id;
    return 0;
}

QString LanguageCodeForLocaleId(int localeId)
{
    switch (localeId) {
    case 9:
    case 1033:
    case 2057:
    case 3081:
    case 4105:
    case 5129:
    case 6153:
    case 7177:
    case 8201:
    case 10249:
    case 11273: return QStringLiteral("en");
    case 1031:
    case 2055:
    case 3079:
    case 4103:
    case 5127: return QStringLiteral("de");
    case 1036:
    case 2060:
    case 3084:
    case 4108:
    case 5132: return QStringLiteral("fr");
    case 1040:
    case 2064: return QStringLiteral("it");
    // Takes 0 from LocaleIdOf as well as ids that have a row but no case, such as Dutch, 1043.
    default: return QStringLiteral("??");
    }
}

QString GetLanguageCode()
{
    // The default locale of the application decides; German in Switzerland becomes 2055 and then
    // "de".
    return LanguageCodeForLocaleId(LocaleIdOf(QLocale()));
}
