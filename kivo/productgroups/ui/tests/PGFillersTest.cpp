// The product-group frame's list and tree fillers over the cache's product-group list, and the
// model kinds per product group.

#include "kivo/productgroups/ui/PGFillers.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/models/tests/ModelRows.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/testing/CacheFixture.h"
#include "platform/Strings.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace modelrows;

// Gives two inserts for one group of maker 1: the group row and its text row. The first arg call
// fills both places of %1, the second fills %2. The name enters the SQL as it stands, so it must
// not contain a single quote.
QString NamedGroup(int group, const QString& name)
{
    return QStringLiteral("INSERT INTO Produktegruppe VALUES (1, %1, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);"
                          "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName) "
                          "VALUES (1, %1, 1, '%2');")
        .arg(group)
        .arg(name);
}

// Accepts the groups whose number is strictly below the limit: with 300, group 230 passes and
// group 300 does not; with 0, none of the groups used here passes.
struct cGroupsBelow : cHKProgFilter {
    int limit;
    explicit cGroupsBelow(int l) : limit(l) {}
    bool IsValidProduktegruppe(const cProdukteGruppe& group) const override
    {
        return group.getKey().getProdukteGruppeNr() < limit;
    }
};

// Each node as "text=data", children in brackets after their parent.
QString TreeText(const QTreeWidgetItem& node)
{
    QString text = node.text(0) + u'=' + QString::number(cPGFillerKIVO_TreeNodes::NodeData(node));
    // A node without children gets no brackets, so a leaf reads "Alpha=310" and a parent
    // "Quell=50[Plus 2=301,Plus=302]".
    if (node.childCount()) {
        QStringList children;
        for (int i = 0; i < node.childCount(); ++i)
            children << TreeText(*node.child(i));
        text += u'[' + children.join(u',') + u']';
    }
    return text;
}

QStringList TreeText(const QTreeWidget& tree)
{
    QStringList nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        nodes << TreeText(*tree.topLevelItem(i));
    return nodes;
}

class ProductGroupFillers : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
};

} // namespace

TEST_F(ProductGroupFillers, ListsTheAcceptedGroupsInNumberOrder)
{
    // Inserted as 230, 210, 205, so the expected rising order cannot come from the order of the
    // rows.
    Open(NamedGroup(230, QStringLiteral("Drei")) + NamedGroup(210, QStringLiteral("Zwei"))
         + NamedGroup(205, QStringLiteral("Eins")) + NamedGroup(300, QStringLiteral("Anders")));
    platform::StringList strings;
    strings.Add(QStringLiteral("old"));
    cPGFillerKIVO_Strings filler;
    const cGroupsBelow design(300);
    filler.Fill(strings, &design);
    ASSERT_EQ(strings.Count(), 3);
    const std::pair<const char*, qintptr> expected[] = {{"Eins", 205}, {"Zwei", 210}, {"Drei", 230}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strings.String(i), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(strings.Object(i), expected[i].second);
    }
    // The same filler and list again: a fill that accepts nothing must still drop the three
    // earlier entries.
    const cGroupsBelow none(0);
    filler.Fill(strings, &none);
    EXPECT_EQ(strings.Count(), 0);
    // A group handed to the filler outside a fill is not added anywhere.
    filler.parse(*GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr)->find(cProdukteGruppeKey(1, 205)));
    EXPECT_EQ(strings.Count(), 0);
}

TEST_F(ProductGroupFillers, TreeOfStructuresWithTheirMembersAndTheOtherGroupsInNameOrder)
{
    // Structures Beta (60), Gamma (70) and Quell (50); group 70 lies outside every structure and,
    // coming first, is found before the structure node that has its number.
    Open(QStringLiteral("INSERT INTO ProduktegruppeStrukturDef VALUES (50, 'Quell'), (60, 'Beta'), (70, 'Gamma');"
                        "INSERT INTO ProduktegruppeStrukturCon VALUES (50, 1, 301), (50, 1, 302), (70, 1, 320);")
         + NamedGroup(70, QStringLiteral("Aaa")) + NamedGroup(301, QStringLiteral("Quell Plus 2"))
         + NamedGroup(302, QStringLiteral("Plus Quell")) + NamedGroup(303, QStringLiteral("QUELL Plus"))
         + NamedGroup(310, QStringLiteral("Alpha")) + NamedGroup(311, QStringLiteral("Zeta"))
         + NamedGroup(312, QStringLiteral("beta")) + NamedGroup(320, QStringLiteral("Gamma Eins")));
    QTreeWidget tree;
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("old")});
    cPGFillerKIVO_TreeNodes filler(*database);
    filler.Fill(tree, nullptr);
    // Group 301 "Quell Plus 2" appears as "Plus 2" and 302 "Plus Quell" as "Plus": the structure's
    // caption is cut from either end of a member's name. 303 is in no structure, so it stays at
    // the top with its full name although that starts with QUELL. 320 hangs under group 70 "Aaa"
    // and keeps its name. Capitals sort before small letters, so "beta" comes last.
    EXPECT_EQ(TreeText(tree), QStringList({"Aaa=70[Gamma Eins=320]", "Alpha=310", "Beta=60", "Gamma=70", "QUELL Plus=303",
                                           "Quell=50[Plus 2=301,Plus=302]", "Zeta=311", "beta=312"}));
    EXPECT_TRUE(tree.updatesEnabled());
    // Outside a fill the filler knows no tree.
    EXPECT_EQ(filler.FindStructureNode(cProdukteGruppeKey(1, 50)), nullptr);

    // The structures read at the first fill serve the next ones.
    Execute(QStringLiteral("DELETE FROM ProduktegruppeStrukturDef"));
    // The limit lets 70, 301 and 302 through. 320 is refused, so Aaa loses its child, while Beta
    // and Gamma stay as childless nodes: the filter acts on groups, not on structures.
    const cGroupsBelow some(303);
    filler.Fill(tree, &some);
    EXPECT_EQ(TreeText(tree), QStringList({"Aaa=70", "Beta=60", "Gamma=70", "Quell=50[Plus 2=301,Plus=302]"}));
}

TEST_F(ProductGroupFillers, ModelKindsPerGroupOfOneMakerAtATime)
{
    // Group 400 gets one model without flags and one electric model, 401 a mixed one; 402 has no
    // model row at all.
    Open(ModelGroup(400, 2) + ModelGroup(401, 2) + ModelGroup(402, 2) + ModelRow(1, 400, 1)
         + ModelRow(1, 400, 2, {{"OnlyElektro", "1"}, {"NotOnlyWaterHK", "1"}})
         + ModelRow(1, 401, 1, {{"MixedHK", "1"}, {"NotOnlyWaterHK", "1"}})
         + ModelText(1, 400, 1, 1, QStringLiteral("W"), QStringLiteral("W"))
         + ModelText(1, 400, 2, 1, QStringLiteral("E"), QStringLiteral("E"))
         + ModelText(1, 401, 1, 1, QStringLiteral("M"), QStringLiteral("M")));
    cPGModelKindCache kinds;
    // The kinds of a group's models are combined into one number: the two of group 400 give 3, the
    // mixed model of 401 gives 4.
    EXPECT_EQ(kinds.GetModelKinds(cProdukteGruppeKey(1, 400)), 3);
    EXPECT_TRUE(kinds.HasWaterOnlyModel(cProdukteGruppeKey(1, 400)));
    EXPECT_TRUE(kinds.HasElectricOnlyModel(cProdukteGruppeKey(1, 400)));
    EXPECT_EQ(kinds.GetModelKinds(cProdukteGruppeKey(1, 401)), 4);
    EXPECT_EQ(kinds.GetModelKinds(cProdukteGruppeKey(1, 402)), 0);
    // Another maker's group of the same number has models of its own (here none).
    EXPECT_EQ(kinds.GetModelKinds(cProdukteGruppeKey(2, 400)), 0);
    // Asking for maker 1 again after maker 2 must bring back the first answer, not the one left by
    // the other maker.
    EXPECT_EQ(kinds.GetModelKinds(cProdukteGruppeKey(1, 400)), 3);
    EXPECT_TRUE(cPGModelKindCache::IsSolvaneProdukteGruppe(cProdukteGruppeKey(1, 175)));
    EXPECT_FALSE(cPGModelKindCache::IsSolvaneProdukteGruppe(cProdukteGruppeKey(1, 400)));
}
