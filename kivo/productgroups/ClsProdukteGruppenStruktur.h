#pragma once
// Product-group structures: several product groups of the catalogue gathered under one caption
// (tables "ProduktegruppeStrukturDef" and "ProduktegruppeStrukturCon"). The design tree shows a
// structure as the parent of its members, the purchase conditions list it as one row (and a row
// for its electric variant), and its number stands for all its members in the discounts.

#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"

#include <QString>

#include <memory>
#include <set>
#include <vector>

class cHKProgFilter;
class cProdukteGruppenListe;
class cUrProgressHndl;

class cProdukteGruppenStruktur {
public:
    // From a row of "ProduktegruppeStrukturDef": maker 1, the row's ID, the trimmed caption; no
    // members. A missing column raises the data set's error.
    explicit cProdukteGruppenStruktur(const cDataSet& row);
    // The same through the columns "ID" and "HerstellerCode" of the result, found once for all
    // its rows.
    cProdukteGruppenStruktur(const platform::db::Field& id, const platform::db::Field& herstellerCode);
    cProdukteGruppenStruktur(const cProdukteGruppenStruktur&) = default;
    cProdukteGruppenStruktur& operator=(const cProdukteGruppenStruktur&) = default;
    virtual ~cProdukteGruppenStruktur() = default;

    void addKey(const cProdukteGruppeKey& key) { m_members.push_back(key); }
    // Maker and number both equal.
    bool contains(const cProdukteGruppeKey& key) const;
    const cProdukteGruppeKey& getKey() const { return m_key; }
    const QString& getHerstellerCode() const { return m_caption; }

    // By caption, code unit by code unit (case-sensitive).
    bool operator<(const cProdukteGruppenStruktur& other) const { return m_caption < other.m_caption; }

private:
    cProdukteGruppeKey m_key;
    QString m_caption;
    std::vector<cProdukteGruppeKey> m_members;
};

// Sorted by caption; FillTreeNodes (kivo/productgroups/ui) shows it as the nodes of a tree view.
class cProdukteGruppenStrukturListe {
public:
    cProdukteGruppenStrukturListe() = default;
    virtual ~cProdukteGruppenStrukturListe() = default;

    // Appends the structures of the database with their members and sorts the list by caption.
    // A given display gets the structure count as maximum and a position per structure. Database
    // errors and missing columns pass to the caller; the structures read before stay, unsorted.
    void load(cHKDatabase& database, cUrProgressHndl* progress);
    void loadIfEmpty(cHKDatabase& database, cUrProgressHndl* progress);
    // The first structure in list order that holds the key, -1 when none does.
    int find(const cProdukteGruppeKey& key) const;
    int size() const { return int(m_structures.size()); }
    const cProdukteGruppenStruktur& at(int index) const { return m_structures.at(size_t(index)); }

private:
    std::vector<cProdukteGruppenStruktur> m_structures;
};

// Builds a product-group list in which each structure stands in for its members: the groups
// outside structures as they are, and per structure one synthetic group (the structure's number
// and caption), optionally followed by its electric variant (the negative number, caption plus
// " (<electric caption>)").
class cStrukturListCreator : public IProdGroupParser {
public:
    // The database is not owned; the structures are read from it at the first Create.
    explicit cStrukturListCreator(cHKDatabase& database) : m_database(database) {}
    ~cStrukturListCreator() override;

    // Walks the cache's product-group list; a group the filter refuses (when one is given) is
    // left out, and a structure is added at its first member that passes.
    std::unique_ptr<cProdukteGruppenListe> Create(const cHKProgFilter* filter, bool electricVariants);
    void parse(const cProdukteGruppe& group) override;

private:
    bool m_electricVariants = false;
    cHKDatabase& m_database;
    std::set<int> m_seen;
    const cHKProgFilter* m_filter = nullptr;
    cProdukteGruppenListe* m_result = nullptr;
    std::unique_ptr<cProdukteGruppenStrukturListe> m_structures;
};
