#pragma once
// The key of a model: maker, product group and model number. It is the shared key of the whole
// program and is passed by value.
//
// Equality and order use the combined number alone (product group * 10000 + model), so keys that
// differ only in the maker are one key: the product-data cache keeps one model per combined
// number. A key built from a combined number always has maker 1. The key (0, 0, 0) stands for "no
// model".

#include "kivo/database/ClsProdukteGruppeKey.h"

class cModellKey {
public:
    cModellKey(int herstellerNr, int produkteGruppeNr, int modellNr)
        : m_herstellerNr(herstellerNr), m_produkteGruppeNr(produkteGruppeNr), m_modellNr(modellNr)
    {
    }
    // Maker 1; division and remainder truncate toward zero (-5 gives product group 0, model -5).
    explicit cModellKey(int combinedNo)
        : m_herstellerNr(1), m_produkteGruppeNr(combinedNo / 10000), m_modellNr(combinedNo % 10000)
    {
    }
    cModellKey(const cModellKey&) = default;
    cModellKey& operator=(const cModellKey&) = default;
    virtual ~cModellKey() = default;

    int GetHerstellerNr() const { return m_herstellerNr; }
    int GetProdukteGruppeNr() const { return m_produkteGruppeNr; }
    int GetModellNr() const { return m_modellNr; }
    // In wrapping 32-bit arithmetic, as the stored numbers expect.
    int GetCombinedNo() const { return int(unsigned(m_produkteGruppeNr) * 10000u + unsigned(m_modellNr)); }
    cProdukteGruppeKey GetProdukteGruppeKey() const { return cProdukteGruppeKey(m_herstellerNr, m_produkteGruppeNr); }

    bool operator<(const cModellKey& other) const { return GetCombinedNo() < other.GetCombinedNo(); }
    bool operator==(const cModellKey& other) const { return GetCombinedNo() == other.GetCombinedNo(); }
    bool operator!=(const cModellKey& other) const { return !(*this == other); }

private:
    int m_herstellerNr;
    int m_produkteGruppeNr;
    int m_modellNr;
};
