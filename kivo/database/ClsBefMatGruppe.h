#pragma once
// A mounting-material group: the articles that the rows of "befestigungsmaterialgruppedef" of one
// maker and group number name, as copies of the catalogue's articles. Not cached: every group
// built with load reads the database again. Without articles it also serves as an ordered key of
// maker and group number.

#include "kivo/database/ClsBefMatArtikel.h"

#include <vector>

class cBefMatGruppe {
public:
    // With `load`, reads the group at once (read).
    cBefMatGruppe(int herstellerNr, int gruppenNr, bool load);

    // A maker number below 1 reads nothing. Database errors pass; the articles appended so far
    // stay.
    void read();
    // Appends a copy of the catalogue article of every row (by material number alone: the row's
    // maker and group are not compared). A material the catalogue lacks is reported in a message
    // box and left out; the other rows are read on.
    void load(cDataSet& rows);

    int size() const { return int(m_artikel.size()); }
    // 0 <= index < size().
    const cBefMatArtikel& get(int index) const { return m_artikel[size_t(index)]; }
    // Appends copies of the other group's articles; the own numbers and articles stay.
    void copyFrom(const cBefMatGruppe& other);
    void clear() { m_artikel.clear(); }

    int getHerstellerNr() const { return m_herstellerNr; }
    int getGruppenNr() const { return m_gruppenNr; }
    // By maker number, then group number.
    bool operator<(const cBefMatGruppe& other) const;

private:
    void loadRows(cDataSet& rows, bool ownKeyOnly);

    int m_herstellerNr;
    int m_gruppenNr;
    // Copies are deep, so a copied group never shares an article.
    std::vector<cBefMatArtikel> m_artikel;
};
