#pragma once
// One length of one model: the model key and a length value (the search stores the length
// number; other users store what their caller passes). Ordered by the combined number of the
// model key, then by the length value; the maker takes no part, like in the model key.

#include "kivo/database/ClsLaengenListe.h"
#include "kivo/database/ClsModellKey.h"

class cLaengenKey : public cHKProgFilterEle {
public:
    cLaengenKey(const cModellKey& key, int laenge) : m_laenge(laenge), m_key(key) {}
    cLaengenKey(const cLaengenKey&) = default;
    cLaengenKey& operator=(const cLaengenKey&) = default;

    const cModellKey& GetModellKey() const { return m_key; }
    int GetLaenge() const { return m_laenge; }

    bool operator<(const cLaengenKey& other) const
    {
        const int a = m_key.GetCombinedNo();
        const int b = other.m_key.GetCombinedNo();
        return a < b || (a == b && m_laenge < other.m_laenge);
    }

private:
    int m_laenge;
    cModellKey m_key;
};
