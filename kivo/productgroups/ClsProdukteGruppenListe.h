#pragma once
// All product groups of the catalogue in the dialog language, by product-group number. The
// product-data cache holds one, loaded at start-up; the structure lists build private ones of
// synthetic groups.

#include "kivo/productgroups/ClsProdukteGruppe.h"

#include <map>
#include <memory>

class IProdGroupParser;
struct cQK97CacheLoaders;
class cUrProgressHndl;

class cProdukteGruppenListe {
public:
    cProdukteGruppenListe() = default;
    virtual ~cProdukteGruppenListe() = default;
    cProdukteGruppenListe(const cProdukteGruppenListe&) = delete;
    cProdukteGruppenListe& operator=(const cProdukteGruppenListe&) = delete;

    // With SQL the groups joined with their texts of the dialog language, else the whole table
    // with the texts of every language. A given display gets a position per row (and, from a
    // whole table, its record count as maximum). Database errors and rows that lack a column
    // pass to the caller; the groups read before stay.
    void load(cHKDatabase& database, cUrProgressHndl* progress);
    // Keeps a copy; a number already held keeps the group read first, whatever its maker.
    void add(const cProdukteGruppe& group);
    // Null when the number is absent or held by another maker's group.
    const cProdukteGruppe* find(const cProdukteGruppeKey& key) const;
    // Ascending by number; a group numbered -N follows the group N, and groups numbered 0 or
    // negative without a positive partner are not passed. The parser must not change the list.
    void VisitAll(IProdGroupParser& parser) const;
    int size() const { return int(m_groups.size()); }

private:
    std::map<int, std::unique_ptr<cProdukteGruppe>> m_groups;
};

// Fills the product-group loaders (and the accessories') of the product-data cache; the program's
// start fills them through CatalogueLoaders (kivo/models), a test below the models itself.
void FillProductGroupLoaders(cQK97CacheLoaders& loaders);
