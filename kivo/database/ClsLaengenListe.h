#pragma once
// Lengths of the catalogue. A length list holds the lengths a product group is delivered in
// (table "Laenge"); a length group is a named subset of lengths (table "LaengengruppeDef"). The
// product-data cache loads and owns one list per product group and one group per length-group
// key; a model that adapts a list takes a Clone and owns that.

#include "kivo/database/ClsProdukteGruppeKey.h"

#include <QString>

#include <memory>
#include <vector>

class cHKDatabase;
class cHKProgFilter;
class cUrProgressHndl;
namespace platform {
class Strings;
}

// The common base of the elements the search filters look at; it has no data.
class cHKProgFilterEle {
public:
    virtual ~cHKProgFilterEle() = default;
};

// One length: its number in the list (for length groups the length itself), the nominal length
// in millimetres and whether it is a special length.
class cLaenge : public cHKProgFilterEle {
public:
    cLaenge(int laengeNr, int laenge, bool sonderlaenge) : m_sonderlaenge(sonderlaenge), m_laengeNr(laengeNr), m_laenge(laenge) {}

    int GetLaengeNr() const { return m_laengeNr; }
    int GetLaenge() const { return m_laenge; }
    bool IsSonderlaenge() const { return m_sonderlaenge; }

private:
    bool m_sonderlaenge;
    int m_laengeNr;
    int m_laenge;
};

// The key of a length group. Ordered by product group, then length group; the maker takes no
// part, so the cache holds one group for keys that differ only in the maker.
class cLaengenGruppeKey {
public:
    cLaengenGruppeKey(int herstellerNr, int produkteGruppeNr, int laengenGruppeNr)
        : m_herstellerNr(herstellerNr), m_produkteGruppeNr(produkteGruppeNr), m_laengenGruppeNr(laengenGruppeNr)
    {
    }
    cLaengenGruppeKey(const cLaengenGruppeKey&) = default;
    cLaengenGruppeKey& operator=(const cLaengenGruppeKey&) = default;
    virtual ~cLaengenGruppeKey() = default;

    int getHerstellerNr() const { return m_herstellerNr; }
    int getProdukteGruppeNr() const { return m_produkteGruppeNr; }
    int getLaengenGruppeNr() const { return m_laengenGruppeNr; }

    bool operator<(const cLaengenGruppeKey& other) const
    {
        return m_produkteGruppeNr < other.m_produkteGruppeNr
            || (m_produkteGruppeNr == other.m_produkteGruppeNr && m_laengenGruppeNr < other.m_laengenGruppeNr);
    }

private:
    int m_herstellerNr;
    int m_produkteGruppeNr;
    int m_laengenGruppeNr;
};

// Produces the text a length list shows for an entry in place of its own text: given the entry,
// the kind of the list (cLaengenListe::GetKind) and the list's length deviation.
class cLaengenTextEdit {
public:
    virtual ~cLaengenTextEdit() = default;
    virtual QString GetText(const cLaenge& laenge, int kind, double laengenabweichung) const = 0;
};

class cLaengenListe {
public:
    // The kinds of list.
    enum { KindLaengen = 0, KindFixAbstand = 1 };

    cLaengenListe() = default;
    virtual ~cLaengenListe() = default;

    // Appends the lengths of the product group that the filter accepts (all without a filter), in
    // the order the database gives them. A given display is advanced once per row, never started
    // or ended. Database errors pass.
    virtual void Load(cHKDatabase& database, const cProdukteGruppeKey& key, const cHKProgFilter* filter,
                      cUrProgressHndl* display = nullptr);
    // Keeps the entries the filter's length test accepts, in their order.
    virtual void ApplyFilter(const cHKProgFilter& filter);
    // The index of the first entry with the number, else -1.
    virtual int IndexOfLaengeNr(int laengeNr) const;
    // The index of the first entry of that length in mm, else -1.
    virtual int IndexOfLaenge(double laenge) const;
    // A new copy, owned by the caller.
    virtual std::unique_ptr<cLaengenListe> Clone() const;
    // The producer's text when one is given; else the length with the deviation, rounded to whole
    // millimetres.
    virtual QString GetLaengeText(const cLaenge& laenge, const cLaengenTextEdit* textEdit) const;

    void Add(const cLaenge& laenge) { m_entries.push_back(laenge); }
    int Count() const { return int(m_entries.size()); }
    // 0 <= index < Count().
    const cLaenge& GetAt(int index) const { return m_entries[size_t(index)]; }
    int GetKind() const { return m_kind; }

    // The length added to every nominal length (a model's "Laengenabweichung"), in mm.
    double GetLaengenabweichung() const { return m_laengenabweichung; }
    void SetLaengenabweichung(double laengenabweichung) { m_laengenabweichung = laengenabweichung; }

    // Clears the strings and adds the text of every entry the filter accepts (all without one),
    // with its length number as the item's object.
    void FillStrings(platform::Strings& strings, const cHKProgFilter* filter, const cLaengenTextEdit* textEdit) const;

protected:
    cLaengenListe(const cLaengenListe&) = default;
    explicit cLaengenListe(int kind) : m_kind(kind) {}

private:
    int m_kind = KindLaengen;
    double m_laengenabweichung = 0.0;
    std::vector<cLaenge> m_entries;
};

// Section counts at a fixed spacing: the counts smallest, smallest + step, ... up to the largest,
// each with the length count * spacing cut toward zero, none special. A step below 1 counts as 1
// (a catalogue row without a step would otherwise never end the list). The list always offers its
// whole range: filters leave it as it is, and a copy is generated anew.
class cLaengenListeFixAbstand : public cLaengenListe {
public:
    cLaengenListeFixAbstand(int minAnzahl, int maxAnzahl, int step, double elementAbstand, double laengenabweichung);

    // Appends the counts the filter accepts; database, key and display are not used.
    void Load(cHKDatabase& database, const cProdukteGruppeKey& key, const cHKProgFilter* filter,
              cUrProgressHndl* display = nullptr) override;
    // Does nothing.
    void ApplyFilter(const cHKProgFilter& filter) override;
    // The same range generated again without a filter.
    std::unique_ptr<cLaengenListe> Clone() const override;
    // Without a producer the length, " / " and the section count, as in "600 / 10".
    QString GetLaengeText(const cLaenge& laenge, const cLaengenTextEdit* textEdit) const override;

private:
    void Generate(const cHKProgFilter* filter);

    int m_minAnzahl;
    int m_maxAnzahl;
    int m_step;
    double m_elementAbstand;
};

class cLaengenGruppe : public cLaengenListe {
public:
    explicit cLaengenGruppe(const cLaengenGruppeKey& key) : m_key(key) {}

    const cLaengenGruppeKey& getKey() const { return m_key; }
    // Appends the lengths of the group's own key that the filter accepts; the product-group key
    // passed is not used.
    void Load(cHKDatabase& database, const cProdukteGruppeKey& key, const cHKProgFilter* filter,
              cUrProgressHndl* display = nullptr) override;
    // The same key and entries; kind and length deviation start anew.
    std::unique_ptr<cLaengenListe> Clone() const override;
    virtual QString GetTableName() const;
    // The entry's length and, when the first four lengths rise by one step, " / " and the length
    // in steps ("600 / 6"); with two or three lengths (or an uneven start) only the length in
    // steps of the first two; with fewer the length alone.
    virtual QString GetDescription(const cLaenge& laenge) const;

private:
    cLaengenGruppeKey m_key;
};
