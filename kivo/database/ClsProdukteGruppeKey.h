#pragma once
// The key of a product group: maker number and product-group number. The product-data cache keys
// its per-group maps with it, so the order compares the maker first, then the group, both as
// signed numbers.

class cProdukteGruppeKey {
public:
    cProdukteGruppeKey(int herstellerNr, int produkteGruppeNr)
        : m_herstellerNr(herstellerNr), m_produkteGruppeNr(produkteGruppeNr)
    {
    }
    cProdukteGruppeKey(const cProdukteGruppeKey&) = default;
    cProdukteGruppeKey& operator=(const cProdukteGruppeKey&) = default;
    virtual ~cProdukteGruppeKey() = default;

    int getHerstellerNr() const { return m_herstellerNr; }
    int getProdukteGruppeNr() const { return m_produkteGruppeNr; }

    bool operator==(const cProdukteGruppeKey& other) const
    {
        return m_herstellerNr == other.m_herstellerNr && m_produkteGruppeNr == other.m_produkteGruppeNr;
    }
    bool operator!=(const cProdukteGruppeKey& other) const { return !(*this == other); }
    bool operator<(const cProdukteGruppeKey& other) const
    {
        return m_herstellerNr < other.m_herstellerNr
            || (m_herstellerNr == other.m_herstellerNr && m_produkteGruppeNr < other.m_produkteGruppeNr);
    }

private:
    int m_herstellerNr;
    int m_produkteGruppeNr;
};
