/*
 * Implements a colour with its code, name, surcharge and flags, and the lists that group colours
 * by execution group number. SetColor turns free text into a colour and settles its surcharge,
 * through a calculator or a fixed rule. Lists are created in a map on first request, searched by
 * code or name, and freed together with the map's entries.
 */
#include "kivo/database/ClsHKFarbe.h"

#include "shared/ClsProgIniFile.h"

cHKFarbe::cHKFarbe(QString code, QString name, const cDiscount& surcharge, int rgb, int flag)
    : m_rgb(rgb), m_name(std::move(name)), m_code(std::move(code)), m_surcharge(surcharge)
{
    // 0 stands for no flag and is not stored, since HasFlag(0) relies on an empty set.
    if (flag != 0)
        m_flags.insert(flag);
}

cHKFarbe::cHKFarbe(QString code, QString name, const cDiscount& surcharge, int rgb, std::set<int> flags)
    : m_rgb(rgb), m_name(std::move(name)), m_code(std::move(code)), m_surcharge(surcharge), m_flags(std::move(flags))
{
}

int cHKFarbe::GetFlags() const
{
    int sum = 0;
    for (int flag : m_flags)
        sum += flag;
    return sum;
}

bool cHKFarbe::HasFlag(int flag) const
{
    // Asking for 0 means "has no flags": true for an empty set or one holding just 0, false once
    // there are two or more entries.
    if (flag != 0 || m_flags.size() == 1)
        return m_flags.count(flag) != 0;
    return m_flags.empty();
}

void cHKFarbe::SetColor(const QString& text, IHKFarbPreisCalculator* calculator)
{
    m_name = text;
    m_code = text;
    // Name and code are set beforehand, so the calculator sees the new text. If it returns false,
    // the surcharge is replaced below.
    if (calculator && calculator->CalcColorPrice(*this, m_surcharge))
        return;
    if (text != QLatin1String("9016")) {
        const double factor = cProgIniFileUAC().GetIniFile()->ReadFloat(QStringLiteral("global"), QStringLiteral("selfdefcolor"),
                                                                        1.22);
        m_surcharge = cDiscount(factor, 2, 0);
    } else {
        m_surcharge = cDiscount(1.0, 2, 0);
    }
}

QString cHKFarbe::GetColorText() const
{
    // Code "9010" with Cr and ESLB gives "9010, Cr,ESLB"; code "Cr" with Cr and Zn gives "Cr, Zn".
    QString text = m_code;
    // "Cr" and "Zn" are not repeated when the code already is the word; "ESLB" always follows.
    auto appendWord = [&text](const QString& word) {
        if (!text.isEmpty() && text != word)
            text += QLatin1String(", ");
        if (text != word)
            text += word;
    };
    if (m_flags.count(FlagCr))
        appendWord(QStringLiteral("Cr"));
    if (m_flags.count(FlagZn))
        appendWord(QStringLiteral("Zn"));
    if (m_flags.count(FlagESLB)) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QLatin1String("ESLB");
    }
    return text;
}

bool cHKFarbe::operator==(const cHKFarbe& other) const
{
    // The rgb value is not compared, so colours differing only in it are equal.
    return m_code == other.m_code && m_name == other.m_name && m_surcharge == other.m_surcharge && m_flags == other.m_flags;
}

const cHKFarbe* cHKFarbListe::Find(const QString& text) const
{
    // A code match wins even over an earlier name match; among several name matches the last one
    // is returned.
    const cHKFarbe* byName = nullptr;
    for (const cHKFarbe& colour : m_colours) {
        if (colour.GetCode() == text)
            return &colour;
        if (colour.GetName() == text)
            byName = &colour;
    }
    return byName;
}

void cHKFarbListe::ForEach(IHKFarbListParser& parser) const
{
    for (const cHKFarbe& colour : m_colours)
        parser.Parse(colour);
}

cHKFarbListe& GetOrCreateFarbListe(cHKFarbListMap& map, int ausfGruppenNr)
{
    // The index operator inserts a null entry for a new number, filled just below. The list lives
    // on the heap, so the returned reference survives later insertions, until its entry is
    // removed.
    std::unique_ptr<cHKFarbListe>& list = map[ausfGruppenNr];
    if (!list)
        list = std::make_unique<cHKFarbListe>(ausfGruppenNr);
    return *list;
}

void DeleteFarbListMap(cHKFarbListMap& map)
{
    map.clear();
}
