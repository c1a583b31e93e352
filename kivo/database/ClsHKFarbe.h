#pragma once
// Colours and surfaces. A colour carries its maker's code ("9016"), its name, its surcharge, a
// screen colour and finish flags; a colour list holds the colours of one execution group. The
// product-data cache builds one list per execution group from the catalogue and owns it; records
// and callers that keep a colour keep a copy.
//
// Finish flags: 2 "Cr", 1 "Zn" (a radiator colour with it also takes the maker's colour factor),
// 8 "ESLB", 0x40 a finish without a word, 0x80 a colour the user defined (charged once per
// project). A project file keeps the flags as one number (GetFlags).

#include "kivo/common/values/ClsDiscount.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

class cHKFarbe;

// Prices a colour the user typed in. CalcColorPrice answers true when it priced the colour; it
// may leave the surcharge as it was.
class IHKFarbPreisCalculator {
public:
    virtual ~IHKFarbPreisCalculator() = default;
    virtual bool CalcColorPrice(cHKFarbe& colour, cDiscount& surcharge) = 0;
};

class cHKFarbe {
public:
    enum Flag { FlagCr = 2, FlagZn = 1, FlagESLB = 8, FlagFinish40 = 0x40, FlagCustom = 0x80 };

    // The screen colour of a colour that has none.
    static constexpr int NoColor = 0x1FFFFFFF;

    // A flag of 0 adds no finish flag.
    cHKFarbe(QString code, QString name, const cDiscount& surcharge, int rgb, int flag);
    cHKFarbe(QString code, QString name, const cDiscount& surcharge, int rgb, std::set<int> flags);
    cHKFarbe(const cHKFarbe&) = default;
    cHKFarbe& operator=(const cHKFarbe&) = default;
    virtual ~cHKFarbe() = default;

    std::unique_ptr<cHKFarbe> Clone() const { return std::make_unique<cHKFarbe>(*this); }

    const QString& GetCode() const { return m_code; }
    const QString& GetName() const { return m_name; }
    int GetRGB() const { return m_rgb; }
    const cDiscount& GetAddPrice() const { return m_surcharge; }
    const std::set<int>& GetFlagSet() const { return m_flags; }
    // 0 for no flag, else the sum of the members (a stored combined value stays one member).
    int GetFlags() const;
    void SetFlags(const std::set<int>& flags) { m_flags = flags; }
    // Whether the set holds `flag`; for flag 0 (unless the set has exactly one member) whether the
    // set is empty.
    bool HasFlag(int flag) const;

    // A colour the user typed in: code and name become `text`. Priced by `calculator` when it
    // takes the colour; else "9016" is neutral and any other text costs the factor of the per-user
    // setting "global"/"selfdefcolor" (1.22 by default).
    void SetColor(const QString& text, IHKFarbPreisCalculator* calculator);
    // The code followed by the words of the finish flags ("9016, Cr, Zn", "9016,ESLB").
    QString GetColorText() const;

    // Code, name, surcharge and finish flags; the screen colour takes no part.
    bool operator==(const cHKFarbe& other) const;
    bool operator!=(const cHKFarbe& other) const { return !(*this == other); }

private:
    int m_rgb;
    QString m_name;
    QString m_code;
    cDiscount m_surcharge;
    std::set<int> m_flags;
};

// Receives every colour of a list in order (cHKFarbListe::ForEach).
class IHKFarbListParser {
public:
    virtual ~IHKFarbListParser() = default;
    virtual void Parse(const cHKFarbe& colour) = 0;
};

class cHKFarbListe {
public:
    explicit cHKFarbListe(int ausfGruppenNr) : m_ausfGruppenNr(ausfGruppenNr) {}
    virtual ~cHKFarbListe() = default;
    cHKFarbListe(const cHKFarbListe&) = delete;
    cHKFarbListe& operator=(const cHKFarbListe&) = delete;

    int GetAusfGruppenNr() const { return m_ausfGruppenNr; }
    // Appends a copy.
    void Add(const cHKFarbe& colour) { m_colours.push_back(colour); }
    int Count() const { return int(m_colours.size()); }
    // 0 <= index < Count().
    const cHKFarbe& GetAt(int index) const { return m_colours[size_t(index)]; }
    // The first colour, or null for an empty list.
    const cHKFarbe* GetFirst() const { return m_colours.empty() ? nullptr : &m_colours.front(); }
    // The first colour whose code is `text`; else the last one whose name is `text`; else null.
    // The colour stays the list's.
    const cHKFarbe* Find(const QString& text) const;
    void ForEach(IHKFarbListParser& parser) const;

private:
    std::vector<cHKFarbe> m_colours;
    int m_ausfGruppenNr;
};

// The colour lists by execution-group number, owning them.
using cHKFarbListMap = std::map<int, std::unique_ptr<cHKFarbListe>>;

// The list of the group; a missing one is created empty and inserted.
cHKFarbListe& GetOrCreateFarbListe(cHKFarbListMap& map, int ausfGruppenNr);
// Deletes every list and empties the map.
void DeleteFarbListMap(cHKFarbListMap& map);
