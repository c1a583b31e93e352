// Product-group structures read by both kinds of database, their order by caption and lookup by
// member, and the lists in which the structures stand in for their members.

#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/common/ClsHKProgError.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The caption goes between the quotes as it is, so it must hold no apostrophe; blanks around it
// reach the table unchanged.
QString StructureDef(int id, const QString& caption)
{
    return QStringLiteral("INSERT INTO ProduktegruppeStrukturDef VALUES (%1, '%2');").arg(id).arg(caption);
}

// One row links structure id to the member with this maker and number. Nothing checks that the
// structure exists, which lets a test add rows for an undefined one.
QString StructureMember(int id, int maker, int number)
{
    return QStringLiteral("INSERT INTO ProduktegruppeStrukturCon VALUES (%1, %2, %3);").arg(id).arg(maker).arg(number);
}

// Both statements use %1, and one arg call fills every place of the lowest marker, so the group
// row and its text row share the number. The name is quoted without escaping.
QString StructureGroupRows(int number, const QString& name)
{
    return QStringLiteral("INSERT INTO Produktegruppe VALUES (1, %1, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);"
                          "INSERT INTO ProduktegruppeText VALUES (1, %1, 1, '%2', '', '', '', '', '', '', '', '', '', '');")
        .arg(number)
        .arg(name);
}

// Read in the order 12, 5, 7, 9, 3; held in the order A, B, Leer, X, a.
QString SortedStructures()
{
    // Structures 5 and 7 both hold member 300, with the row of 5 first, so a lookup that followed
    // row order would give a different answer from one that follows captions. Structure 3 has no
    // members and blanks around its caption, and the last member row names 99, which has no
    // definition.
    return StructureDef(12, QStringLiteral("X")) + StructureDef(5, QStringLiteral("B")) + StructureDef(7, QStringLiteral("A"))
         + StructureDef(9, QStringLiteral("a")) + StructureDef(3, QStringLiteral("  Leer ")) + StructureMember(5, 1, 300)
         + StructureMember(7, 1, 310) + StructureMember(7, 1, 300) + StructureMember(5, 1, 320) + StructureMember(9, 2, 330)
         + StructureMember(12, 1, 340) + StructureMember(99, 1, 350);
}

// Copies number and name of each visited group in the order of the calls, so the result can be
// compared as a whole and doesn't depend on the list's lifetime.
struct cStructureVisit : IProdGroupParser {
    std::vector<std::pair<int, QString>> groups;
    void parse(const cProdukteGruppe& group) override
    {
        groups.emplace_back(group.getKey().getProdukteGruppeNr(), group.GetProduktName());
    }
};

} // namespace

class ProductGroupStructures : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // The product-group loaders go into the cache's loader table after the base set-up and
        // before a test asks the cache for anything.
        FillProductGroupLoaders(GetQK97Cache().getLoaders());
    }

    std::vector<std::pair<int, QString>> Visit(const cProdukteGruppenListe& list)
    {
        cStructureVisit visit;
        list.VisitAll(visit);
        return visit.groups;
    }
};

TEST_F(ProductGroupStructures, HeldByCaptionAndFoundByMember)
{
    // The same expectations run against the SQL database first and the keyed tables second, with a
    // fresh list and a fresh progress record in each pass.
    for (const bool tablesOnly : {false, true}) {
        SCOPED_TRACE(tablesOnly);
        if (tablesOnly)
            Use<cKeyedTablesDatabase>(SortedStructures());
        else
            Open(SortedStructures());
        cProdukteGruppenStrukturListe list;
        RecordingProgress progress;
        list.loadIfEmpty(*database, &progress);
        // The second call must find the list filled and do nothing. A second read would repeat the
        // progress calls checked below or double the five structures.
        list.loadIfEmpty(*database, &progress);
        ASSERT_EQ(list.size(), 5);
        // The numbers follow the captions, compared by case: capitals come before small letters,
        // so "a" (9) stands after "X" (12). "Leer" stands third because its blanks are gone.
        const int ids[] = {7, 5, 3, 12, 9};
        const char* const captions[] = {"A", "B", "Leer", "X", "a"};
        for (int i = 0; i < 5; ++i) {
            // A definition row has no maker, yet each structure's key reports maker 1, even
            // structure 9, whose only member belongs to maker 2.
            EXPECT_EQ(list.at(i).getKey().getHerstellerNr(), 1);
            EXPECT_EQ(list.at(i).getKey().getProdukteGruppeNr(), ids[i]);
            EXPECT_EQ(list.at(i).getHerstellerCode(), QString::fromLatin1(captions[i]));
        }
        // Only the announced maximum differs: the keyed tables report 1000, SQL the five rows.
        // Both then report positions 1 to 5, once each.
        EXPECT_EQ(progress.calls, (QStringList{tablesOnly ? QStringLiteral("max 1000") : QStringLiteral("max 5"),
                                               QStringLiteral("pos 1"), QStringLiteral("pos 2"), QStringLiteral("pos 3"),
                                               QStringLiteral("pos 4"), QStringLiteral("pos 5")}));

        // Each pair holds a member's key and the expected index in the sorted list, -1 for not
        // found. Member 340, for example, belongs to structure 12, whose caption "X" puts it at
        // index 3.
        const std::pair<cProdukteGruppeKey, int> finds[] = {
            {{1, 300}, 0},                                                                // in A and B: the first by caption
            {{1, 310}, 0},  {{1, 320}, 1},  {{2, 330}, 4}, {{1, 340}, 3}, {{1, 330}, -1}, // the number of a member, another maker
            {{2, 300}, -1}, {{1, 350}, -1},                                               // a member row of no structure
            {{1, 12}, -1},                                                                // a structure is no member of itself
        };
        for (const auto& [key, index] : finds) {
            SCOPED_TRACE(key.getProdukteGruppeNr());
            EXPECT_EQ(list.find(key), index);
        }
        // Here membership is asked of a single structure: index 0 is "A" with 310 and 300, index 2
        // is "Leer", which has no members and so must refuse 300.
        EXPECT_TRUE(list.at(0).contains(cProdukteGruppeKey(1, 310)));
        EXPECT_FALSE(list.at(2).contains(cProdukteGruppeKey(1, 300)));
    }
}

// The definition table is rebuilt with the ID alone, so a row exists but its caption can't be
// read. The load must raise an error and leave no half-read structure behind.
TEST_F(ProductGroupStructures, ARowWithoutACaptionColumnFailsTheLoad)
{
    Open(QStringLiteral("DROP TABLE ProduktegruppeStrukturDef; CREATE TABLE ProduktegruppeStrukturDef (ID INTEGER);"
                        "INSERT INTO ProduktegruppeStrukturDef VALUES (4);"));
    cProdukteGruppenStrukturListe list;
    bool raised = false;
    try {
        list.load(*database, nullptr);
    } catch (...) {
        // This has to run inside the catch block, while the exception is still the current one.
        MarkCurrentErrorHandled();
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(list.size(), 0);
}

class StructureLists : public ProductGroupStructures {
protected:
    void SetUp() override
    {
        // The inherited set-up puts the loaders in place before the database with the groups and
        // structures is opened.
        ProductGroupStructures::SetUp();
        // 12 X = {300, 310, 320}; 7 Z = {400}, whose number a group outside holds already;
        // 600 U = {500}, whose number a group outside visited later holds; 70 W = {700}; 40 without
        // members.
        Open(StructureGroupRows(5, QStringLiteral("Fuenf")) + StructureGroupRows(7, QStringLiteral("Sieben"))
             + StructureGroupRows(300, QStringLiteral("X1")) + StructureGroupRows(310, QStringLiteral("X2"))
             + StructureGroupRows(320, QStringLiteral("X3")) + StructureGroupRows(400, QStringLiteral("Z1"))
             + StructureGroupRows(500, QStringLiteral("U1")) + StructureGroupRows(600, QStringLiteral("Sechshundert"))
             + StructureGroupRows(700, QStringLiteral("W1")) + StructureDef(12, QStringLiteral("X"))
             + StructureDef(7, QStringLiteral("Z")) + StructureDef(600, QStringLiteral("U"))
             + StructureDef(70, QStringLiteral("W")) + StructureDef(40, QStringLiteral("Leer")) + StructureMember(12, 1, 300)
             + StructureMember(12, 1, 310) + StructureMember(12, 1, 320) + StructureMember(7, 1, 400)
             + StructureMember(600, 1, 500) + StructureMember(70, 1, 700));
    }
};

TEST_F(StructureLists, StructuresStandInForTheirMembers)
{
    // The creator works on the fixture's database, and the true in the call below asks for
    // electric variants, which carry the negated structure number.
    cStrukturListCreator creator(*database);
    const std::unique_ptr<cProdukteGruppenListe> list = creator.Create(nullptr, true);
    ASSERT_NE(list, nullptr);
    // Groups 300, 310 and 320 collapse into one entry 12. Group 400 leaves no trace, since number
    // 7 is already taken by "Sieben". Member 500 brings in "U" as 600 before the real group 600 is
    // visited, so "Sechshundert" is the one that drops out. Each variant directly follows its
    // structure.
    const std::vector<std::pair<int, QString>> expected = {
        {5, QStringLiteral("Fuenf")}, {7, QStringLiteral("Sieben")},
        {12, QStringLiteral("X")},    {-12, QStringLiteral("X (Elektro)")},
        {70, QStringLiteral("W")},    {-70, QStringLiteral("W (Elektro)")},
        {600, QStringLiteral("U")},   {-600, QStringLiteral("U (Elektro)")},
    };
    EXPECT_EQ(Visit(*list), expected);
    // Group 7 outside came first: structure 7 adds no electric variant to it.
    EXPECT_EQ(list->size(), 8);
    EXPECT_EQ(list->find(cProdukteGruppeKey(1, -7)), nullptr);

    // The two pointers refer to entries of the list, which stays alive to the end of the test.
    const cProdukteGruppe* structure = list->find(cProdukteGruppeKey(1, 12));
    ASSERT_NE(structure, nullptr);
    const cProdukteGruppe* electric = list->find(cProdukteGruppeKey(1, -12));
    ASSERT_NE(electric, nullptr);
    // The caption fills every text kind in all three languages, although the group rows supply
    // only one text row each. The variant's suffix is the same in each language.
    for (int language = 1; language <= 3; ++language) {
        for (int text = 0; text < cProdukteGruppe::TextCount; ++text) {
            EXPECT_EQ(structure->GetText(cProdukteGruppe::Text(text), language), QStringLiteral("X"));
            EXPECT_EQ(electric->GetText(cProdukteGruppe::Text(text), language), QStringLiteral("X (Elektro)"));
        }
    }
    EXPECT_EQ(structure->GetHeizkoerpertyp(), 0);
    EXPECT_EQ(structure->GetAufbaukennzahl(), 0);
    EXPECT_TRUE(Shown(QStringLiteral("ChkBoxElektro")).isEmpty());
}

TEST_F(StructureLists, TheFilterDecidesWhichMembersCount)
{
    cStrukturListCreator creator(*database);
    cProdukteGruppeFilterHKProdNo filter(0, 1000);
    // The three refused numbers cover different cases: 300 is one of several members, 700 is the
    // only member of its structure, and 600 is an outside group with the same number as a
    // structure.
    filter.Exclude(300).Exclude(700).Exclude(600);
    // With false there are no negative numbers in the result.
    const std::unique_ptr<cProdukteGruppenListe> list = creator.Create(&filter, false);
    // 310 still brings in X; W has no member left; with 600 refused, U comes from its member.
    const std::vector<std::pair<int, QString>> expected = {
        {5, QStringLiteral("Fuenf")},
        {7, QStringLiteral("Sieben")},
        {12, QStringLiteral("X")},
        {600, QStringLiteral("U")},
    };
    EXPECT_EQ(Visit(*list), expected);

    // The structures are read once per creator; each call starts a new list.
    Execute(QStringLiteral("DELETE FROM ProduktegruppeStrukturDef"));
    // With the definitions deleted, X, W and U can only come from what the creator kept from its
    // first call. W is back because the filter applied to that call alone.
    const std::unique_ptr<cProdukteGruppenListe> again = creator.Create(nullptr, false);
    EXPECT_EQ(Visit(*again), (std::vector<std::pair<int, QString>>{{5, QStringLiteral("Fuenf")},
                                                                   {7, QStringLiteral("Sieben")},
                                                                   {12, QStringLiteral("X")},
                                                                   {70, QStringLiteral("W")},
                                                                   {600, QStringLiteral("U")}}));
    // The second call must leave the list handed out earlier as it was, with its four entries.
    EXPECT_EQ(list->size(), 4);
}
