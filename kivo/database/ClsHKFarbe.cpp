#include "kivo/database/ClsHKFarbe.h"

cHKFarbe::cHKFarbe(QString code, QString name, const cDiscount& surcharge, int rgb, int flag)
    : m_rgb(rgb), m_name(std::move(name)), m_code(std::move(code)), m_surcharge(surcharge)
{
    if (flag != 0)
        m_flags.insert(flag);
}

bool cHKFarbe::operator==(const cHKFarbe& other) const
{
    return m_code == other.m_code && m_name == other.m_name && m_surcharge == other.m_surcharge
        && m_flags == other.m_flags;
}

const cHKFarbe* cHKFarbListe::Find(const QString& text) const
{
    const cHKFarbe* byName = nullptr;
    for (const cHKFarbe& colour : m_colours) {
        if (colour.GetCode() == text)
            return &colour;
        if (colour.GetName() == text)
            byName = &colour;
    }
    return byName;
}

cHKFarbListe& GetOrCreateFarbListe(cHKFarbListMap& map, int ausfGruppenNr)
{
    std::unique_ptr<cHKFarbListe>& list = map[ausfGruppenNr];
    if (!list)
        list = std::make_unique<cHKFarbListe>(ausfGruppenNr);
    return *list;
}

void DeleteFarbListMap(cHKFarbListMap& map)
{
    map.clear();
}
