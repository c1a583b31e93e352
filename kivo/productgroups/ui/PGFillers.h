#pragma once
// The product-group frame's controls filled from the cache's product-group list: a list of items
// and a tree of structures with their member groups. Every item and node carries as its data the
// product-group number of a group or the ID of a structure. The model-kind cache tells the frame
// which design groups have water-only or electric-only models.

#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"

#include <map>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class cHKDatabase;
class cHKProgFilter;
class cProdukteGruppenStrukturListe;
namespace platform {
class Strings;
}

class cPGFillerKIVO_Strings : public IProdGroupParser {
public:
    cPGFillerKIVO_Strings() = default;

    // Clears the list and adds the groups the filter accepts (all without one) in ascending
    // product-group number, each with its name in the dialog language.
    void Fill(platform::Strings& strings, const cHKProgFilter* filter);
    void parse(const cProdukteGruppe& group) override;

private:
    const cHKProgFilter* m_filter = nullptr;
    platform::Strings* m_strings = nullptr;
};

class cPGFillerKIVO_TreeNodes : public IProdGroupParser {
public:
    // The database is not owned; the structures are read from it at the first fill and kept.
    explicit cPGFillerKIVO_TreeNodes(cHKDatabase& database);
    ~cPGFillerKIVO_TreeNodes() override;

    // Clears the tree, adds a top-level node per structure, then each group the filter accepts:
    // below its structure's node without the structure's caption in its name, or as a top-level
    // node in name order.
    void Fill(QTreeWidget& nodes, const cHKProgFilter* filter);
    void parse(const cProdukteGruppe& group) override;
    // The first node in tree order (each node before its children) whose data is the structure's
    // ID, or null.
    QTreeWidgetItem* FindStructureNode(const cProdukteGruppeKey& structureKey) const;

    // The number a node carries.
    static qintptr NodeData(const QTreeWidgetItem& node);

private:
    cHKDatabase& m_database;
    std::unique_ptr<cProdukteGruppenStrukturListe> m_structures;
    const cHKProgFilter* m_filter = nullptr;
    QTreeWidget* m_nodes = nullptr;
};

// Per product group of one maker: 1 a model only heated by water, 2 a model only electric, 4 a
// mixed model. Asking for a group of another maker forgets the groups known so far.
class cPGModelKindCache {
public:
    // Loads the group's model list through the product-data cache on first use; its errors pass.
    int GetModelKinds(const cProdukteGruppeKey& key);
    bool HasWaterOnlyModel(const cProdukteGruppeKey& key) { return GetModelKinds(key) & 1; }
    bool HasElectricOnlyModel(const cProdukteGruppeKey& key) { return GetModelKinds(key) & 2; }
    // The air-console line; uses nothing of the cache.
    static bool IsSolvaneProdukteGruppe(const cProdukteGruppeKey& key);

private:
    int m_herstellerNr = -1;
    std::map<int, int> m_kinds;
};
