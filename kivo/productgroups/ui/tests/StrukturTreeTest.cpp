// The structures as the top-level nodes of a tree view.

#include "kivo/productgroups/ui/ProdukteGruppenStrukturTree.h"
#include "kivo/database/testing/CacheFixture.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

class StructureTree : public CacheTest {};

TEST_F(StructureTree, OneTopLevelNodePerStructureInCaptionOrder)
{
    // The rows come as 12, 5, 7 and the captions order them as 7, 5, 12, so neither row order nor
    // number order could pass. The member rows are there to show that members add no child nodes.
    Open(QStringLiteral("INSERT INTO ProduktegruppeStrukturDef VALUES (12, 'X'), (5, 'B'), (7, 'A');"
                        "INSERT INTO ProduktegruppeStrukturCon VALUES (5, 1, 300), (7, 1, 310);"));
    cProdukteGruppenStrukturListe structures;
    structures.load(*database, nullptr);

    QTreeWidget tree;
    // An old node with a child, so that clearing has a whole subtree to remove.
    auto* old = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("old")});
    new QTreeWidgetItem(old, QStringList{QStringLiteral("child")});
    FillTreeNodes(structures, tree);

    ASSERT_EQ(tree.topLevelItemCount(), 3);
    const std::pair<const char*, qintptr> expected[] = {{"A", 7}, {"B", 5}, {"X", 12}};
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem* node = tree.topLevelItem(i);
        EXPECT_EQ(node->text(0), QString::fromLatin1(expected[i].first));
        // Read as qintptr, the type the node's data is stored in.
        EXPECT_EQ(node->data(0, Qt::UserRole).value<qintptr>(), expected[i].second);
        EXPECT_EQ(node->childCount(), 0);
    }
    EXPECT_TRUE(tree.updatesEnabled());
}
