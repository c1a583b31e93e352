#pragma once
// The accessory catalogue: articles sold with radiators, their groups and the assignment of
// groups to product groups. Articles, groups and assignments are values; every list holds copies,
// so a group keeps its member articles after the article list that it was built from is gone.
//
// The product-data cache holds one cZubehoerListe (groups and assignments), read at start-up;
// callers that need every article or every assignment build and load lists of their own.

#include "kivo/database/ClsProdukteGruppeKey.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class cHKDatabase;
struct cQK97CacheLoaders;

class cZubehoerArtikel {
public:
    using cTexts = std::array<QString, 3>;

    // The texts in the slots of the dialog languages 1 to 3; `zusatzArtikel` names an article that
    // is added with this one and is kept only when it is above 0.
    cZubehoerArtikel(int herstellerNr, int zusatzmatNr, const cTexts& herstellerCode, const cTexts& dialogText,
                     const cTexts& bezeichnung, const cTexts& text4, double preis, bool nurMitHK, int zusatzArtikel);
    virtual ~cZubehoerArtikel() = default;
    cZubehoerArtikel(const cZubehoerArtikel&) = default;
    cZubehoerArtikel& operator=(const cZubehoerArtikel&) = default;

    int GetHerstellerNr() const { return m_herstellerNr; }
    int GetZusatzmatNr() const { return m_zusatzmatNr; }
    double GetPreis() const { return m_preis; }
    bool GetNurMitHK() const { return m_nurMitHK; }
    const std::vector<int>& GetZusatzArtikel() const { return m_zusatzArtikel; }

    // In the dialog language: French and Italian their slots, every other language the first.
    QString GetHerstellerCode() const { return current(m_herstellerCode); }
    QString GetDialogText() const { return current(m_dialogText); }
    QString GetBezeichnung() const { return current(m_bezeichnung); }
    QString GetText4() const { return current(m_text4); }

private:
    static QString current(const cTexts& texts);

    bool m_nurMitHK;
    int m_herstellerNr;
    int m_zusatzmatNr;
    double m_preis;
    cTexts m_herstellerCode;
    cTexts m_dialogText;
    cTexts m_bezeichnung;
    cTexts m_text4;
    std::vector<int> m_zusatzArtikel;
};

class cZubehoerArtikelLst {
public:
    cZubehoerArtikelLst() = default;
    virtual ~cZubehoerArtikelLst() = default;

    // Empties the list and reads every article from the registered database: with SQL the
    // articles that have texts of the dialog language (all three slots hold those), else every
    // article with its texts of each language. The fourth texts come from the accessory text
    // file, read again at every load. Database errors pass to the caller.
    void load();
    void load(cHKDatabase& database);
    void add(const cZubehoerArtikel& artikel) { m_artikel.push_back(artikel); }
    int Count() const { return int(m_artikel.size()); }
    const cZubehoerArtikel& Get(int index) const { return m_artikel.at(size_t(index)); }
    // The first article of both numbers, -1 when none.
    int find(int herstellerNr, int zusatzmatNr) const;

private:
    std::vector<cZubehoerArtikel> m_artikel;
};

class cZubehoerGroup {
public:
    // Every " gratis" goes from the name, which is then trimmed.
    cZubehoerGroup(int herstellerNr, int gruppeNr, const QString& name);
    virtual ~cZubehoerGroup() = default;
    cZubehoerGroup(const cZubehoerGroup&) = default;
    cZubehoerGroup& operator=(const cZubehoerGroup&) = default;

    void add(const cZubehoerArtikel& artikel) { m_artikel.push_back(artikel); }
    int Count() const { return int(m_artikel.size()); }
    const cZubehoerArtikel& Get(int index) const { return m_artikel.at(size_t(index)); }
    int GetHerstellerNr() const { return m_herstellerNr; }
    int GetGruppeNr() const { return m_gruppeNr; }
    const QString& GetInternBezeichnung() const { return m_internBezeichnung; }

private:
    int m_herstellerNr;
    int m_gruppeNr;
    QString m_internBezeichnung;
    std::vector<cZubehoerArtikel> m_artikel;
};

class cZubehoerGroupList {
public:
    cZubehoerGroupList() = default;
    virtual ~cZubehoerGroupList() = default;

    void add(const cZubehoerGroup& group) { m_groups.push_back(group); }
    void clear() { m_groups.clear(); }
    int Count() const { return int(m_groups.size()); }
    const cZubehoerGroup& Get(int index) const { return m_groups.at(size_t(index)); }
    // The first group of the number, whatever its maker; -1 when none.
    int find(int gruppeNr) const;

private:
    std::vector<cZubehoerGroup> m_groups;
};

class cZubehoerLink {
public:
    cZubehoerLink(int herstellerNr, int produkteGruppeNr, int ausfModellGruppeNr, int zusatzMatGruppeNr)
        : m_herstellerNr(herstellerNr), m_produkteGruppeNr(produkteGruppeNr), m_ausfModellGruppeNr(ausfModellGruppeNr),
          m_zusatzMatGruppeNr(zusatzMatGruppeNr)
    {
    }
    virtual ~cZubehoerLink() = default;
    cZubehoerLink(const cZubehoerLink&) = default;
    cZubehoerLink& operator=(const cZubehoerLink&) = default;

    int GetHerstellerNr() const { return m_herstellerNr; }
    int GetProdukteGruppeNr() const { return m_produkteGruppeNr; }
    int GetAusfModellGruppeNr() const { return m_ausfModellGruppeNr; }
    int GetZusatzMatGruppeNr() const { return m_zusatzMatGruppeNr; }
    bool matches(const cProdukteGruppeKey& key) const
    {
        return m_herstellerNr == key.getHerstellerNr() && m_produkteGruppeNr == key.getProdukteGruppeNr();
    }

private:
    int m_herstellerNr;
    int m_produkteGruppeNr;
    int m_ausfModellGruppeNr;
    int m_zusatzMatGruppeNr;
};

class cZubehoerLinkList {
public:
    cZubehoerLinkList() = default;
    virtual ~cZubehoerLinkList() = default;

    // Empties the list and reads every assignment of the registered database.
    void load();
    void load(cHKDatabase& database);
    void add(const cZubehoerLink& link) { m_links.push_back(link); }
    void clear() { m_links.clear(); }
    int Count() const { return int(m_links.size()); }
    const cZubehoerLink& Get(int index) const { return m_links.at(size_t(index)); }

private:
    std::vector<cZubehoerLink> m_links;
};

class cZubehoerListe {
public:
    cZubehoerListe() = default;
    virtual ~cZubehoerListe() = default;

    // Reads the assignments, the groups and, through a temporary article list, the groups'
    // members; a member row whose article or group is missing is skipped.
    void load();
    void load(cHKDatabase& database);
    // The first group of both numbers, -1 when none.
    int findGroup(int herstellerNr, int gruppeNr) const;
    // The groups assigned to the product group, in assignment order, whatever the execution
    // model group (a group assigned twice comes twice). The caller owns the list.
    std::unique_ptr<cZubehoerGroupList> GetGroupsFor(const cProdukteGruppeKey& key) const;

    const cZubehoerGroupList& GetGroups() const { return m_groups; }
    const cZubehoerLinkList& GetLinks() const { return m_links; }

private:
    cZubehoerGroupList m_groups;
    cZubehoerLinkList m_links;
};

// Fills the accessory loader of the product-data cache (FillProductGroupLoaders does).
void FillAccessoryLoaders(cQK97CacheLoaders& loaders);
