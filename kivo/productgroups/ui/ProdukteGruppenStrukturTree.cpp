/*
 * Empties a tree and gives it one top-level node per structure in list order, each carrying its
 * structure's number as data for later lookups.
 */
#include "kivo/productgroups/ui/ProdukteGruppenStrukturTree.h"

#include <QTreeWidget>

void FillTreeNodes(const cProdukteGruppenStrukturListe& structures, QTreeWidget& nodes)
{
    const bool updates = nodes.updatesEnabled();
    nodes.setUpdatesEnabled(false);
    nodes.clear();
    for (int i = 0; i < structures.size(); ++i) {
        const cProdukteGruppenStruktur& structure = structures.at(i);
        // Naming the tree as parent appends the node and passes its ownership to the tree.
        auto* node = new QTreeWidgetItem(&nodes, QStringList{structure.getHerstellerCode()});
        node->setData(0, Qt::UserRole, QVariant::fromValue<qintptr>(structure.getKey().getProdukteGruppeNr()));
    }
    nodes.setUpdatesEnabled(updates);
}
