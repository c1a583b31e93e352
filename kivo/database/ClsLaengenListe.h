#pragma once
// Lengths of the catalogue. A length list holds the lengths a product group is delivered in
// (table "Laenge"); a length group is a named subset of lengths (table "LaengengruppeDef"). The
// product-data cache loads and owns one list per product group and one group per length-group
// key; a model that adapts a list takes a Clone and owns that.

#include "kivo/database/ClsProdukteGruppeKey.h"

#include <memory>
#include <vector>

class cHKDatabase;
class cHKProgFilter;
class cUrProgressHndl;

// The common base of the elements the search filters look at; it has no data.
class cHKProgFilterEle {
public:
    virtual ~cHKProgFilterEle() = default;
};

// One length: its number in the list (for length groups the length itself), the nominal length
// in millimetres and whether it is a special length.
class cLaenge : public cHKProgFilterEle {
public:
    cLaenge(int laengeNr, int laenge, bool sonderlaenge)
        : m_sonderlaenge(sonderlaenge), m_laengeNr(laengeNr), m_laenge(laenge)
    {
    }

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

class cLaengenListe {
public:
    cLaengenListe() = default;
    virtual ~cLaengenListe() = default;

    // Appends the lengths of the product group in the order the database gives them. A given
    // display is advanced once per row, never started or ended. Database errors pass.
    virtual void Load(cHKDatabase& database, const cProdukteGruppeKey& key, cUrProgressHndl* display);
    // A new copy, owned by the caller.
    virtual std::unique_ptr<cLaengenListe> Clone() const;

    void Add(const cLaenge& laenge) { m_entries.push_back(laenge); }
    int Count() const { return int(m_entries.size()); }
    // 0 <= index < Count().
    const cLaenge& GetAt(int index) const { return m_entries[size_t(index)]; }
    // Keeps the entries the filter's length test accepts, in their order.
    void ApplyFilter(const cHKProgFilter& filter);
    // The index of the first entry with the number, else -1.
    int IndexOfLaengeNr(int laengeNr) const;
    // The index of the first entry of that length in mm, else -1.
    int IndexOfLaenge(double laenge) const;

    // The length added to every nominal length (a model's "Laengenabweichung"), in mm.
    double GetLaengenabweichung() const { return m_laengenabweichung; }
    void SetLaengenabweichung(double laengenabweichung) { m_laengenabweichung = laengenabweichung; }

protected:
    cLaengenListe(const cLaengenListe&) = default;

private:
    std::vector<cLaenge> m_entries;
    double m_laengenabweichung = 0.0;
};

// Section counts at a fixed spacing: the counts smallest, smallest + step, ... up to the largest,
// each with the length count * spacing cut toward zero, none special. A step below 1 counts as 1
// (a catalogue row without a step would otherwise never end the list).
class cLaengenListeFixAbstand : public cLaengenListe {
public:
    cLaengenListeFixAbstand(int minAnzahl, int maxAnzahl, int step, double elementAbstand, double laengenabweichung);

    // Fills the counts; database, key and display are not used.
    void Load(cHKDatabase& database, const cProdukteGruppeKey& key, cUrProgressHndl* display) override;
    std::unique_ptr<cLaengenListe> Clone() const override;

private:
    int m_minAnzahl;
    int m_maxAnzahl;
    int m_step;
    double m_elementAbstand;
};

class cLaengenGruppe : public cLaengenListe {
public:
    explicit cLaengenGruppe(const cLaengenGruppeKey& key) : m_key(key) {}

    const cLaengenGruppeKey& getKey() const { return m_key; }
    // Appends the lengths of the group's own key; the product-group key passed is not used.
    void Load(cHKDatabase& database, const cProdukteGruppeKey& key, cUrProgressHndl* display) override;
    std::unique_ptr<cLaengenListe> Clone() const override;

private:
    cLaengenGruppeKey m_key;
};
