// The connection groups of the product groups and the checks of their layouts: a row read by
// both roads, the reduced copies, the position search, and single connections and whole
// definitions tested against the layouts of a small catalogue.

#include "kivo/connections/ClsConnectionData.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/connections/ConnectionLoaders.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/connections/tests/LayoutLookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Flow and return positions of the codes: 1 alternate (19/8), 2 alternate (11/8), 3 same side at
// the bottom right (6/7), 4 bottom middle (3/5), 5 alternate (1/22), 6 same group (1/2), 7 one
// position (4/4), 8 alternate (5/19); 10-14 venting and draining places.
const char* const kConnectionCatalogue = R"SQL(
INSERT INTO Anschlusspositionscode VALUES
  (1, 1, 1, 19, 8, 0), (1, 2, 1, 11, 8, 0), (1, 3, 1, 6, 7, 0), (1, 4, 1, 3, 5, 0), (1, 5, 1, 1, 22, 0),
  (1, 6, 1, 1, 2, 0), (1, 7, 1, 4, 4, 0), (1, 8, 1, 5, 19, 0),
  (1, 10, 1, 12, 12, 0), (1, 11, 1, 18, 18, 0), (1, 12, 1, 7, 7, 0), (1, 13, 1, 1, 1, 0), (1, 14, 1, 14, 14, 0);
INSERT INTO AnschlusspositionscodeText SELECT HerstellerNr, Position, Positionsart, s.n, 'C' || Position, 'Code'
  FROM Anschlusspositionscode, (SELECT 1 AS n UNION SELECT 2 UNION SELECT 3) s;
INSERT INTO anschlussdimensionsgruppedef VALUES
  (1, 100, 1, 3, 1, 0, 0.0), (1, 100, 1, 5, 0, 1, 12.5), (1, 100, 2, 5, 1, 0, 0.0);
INSERT INTO entlueftungspositionsgruppe VALUES
  (1, 100, 1, 6, 10, 1, 1, 0, 0.0, 0), (1, 100, 1, 6, 11, 1, 0, 0, 0.0, 0), (1, 100, 2, 6, 10, 1, 9, 0, 0.0, 0);
INSERT INTO entleerungspositionsgruppe VALUES
  (1, 100, 1, 7, 12, 1, 1, 0, 0.0, 0), (1, 100, 1, 7, 13, 1, 2, 0, 0.0, 0);
INSERT INTO AnschlussgruppeKupplung VALUES (7, 2070, 0, 1), (8, 2826, 0, 1), (9, 2826, 1, 1);
)SQL";

struct LayoutOf {
    int id;
    int code;
    int group = 100;
    int number = 1;
    int technik = 0;
    int dimVL = 1;
    int dimRL = 1;
    int venting = 1;
    int draining = 1;
    int flags = 0; // bits of cConnectionData::Flags
    const char* text = "T";
    int codeRL = 0;
};

QString LayoutRows(const LayoutOf& l)
{
    const auto bit = [&](int b) { return (l.flags & b) ? 1 : 0; };
    QString sql = QStringLiteral("INSERT INTO Anschlussgruppe VALUES (%1, 1, %2, %3, 'G%3-%1', 4, 5, 6, %4, %5, 1, %6, 1, "
                                 "%7, %8, 11, 12, 13, 14, %9, %10, ")
                      .arg(l.id)
                      .arg(l.group)
                      .arg(l.number)
                      .arg(l.technik)
                      .arg(l.code)
                      .arg(l.codeRL ? l.codeRL : l.code)
                      .arg(l.dimVL)
                      .arg(l.dimRL)
                      .arg(l.venting)
                      .arg(l.draining);
    sql += QStringLiteral("%1, %2, %3, %4, %5, 5.0, 2, 12.5, 1);\n").arg(bit(1)).arg(bit(2)).arg(bit(4)).arg(bit(8)).arg(bit(16));
    for (int language = 1; language <= 3; ++language)
        sql += QStringLiteral("INSERT INTO AnschlussgruppeText VALUES (%1, %2, ' %3%4 ');\n")
                   .arg(l.id)
                   .arg(language)
                   .arg(QString::fromLatin1(l.text))
                   .arg(language == 1 ? QString() : QString::number(language));
    return sql;
}

const LayoutOf kLayouts[] = {
    {.id = 1, .code = 1, .dimRL = 2, .flags = 1 | 8 | 16, .text = "W1"}, // flow 19, return 8
    {.id = 2, .code = 3, .technik = 1, .text = "VK"},                    // valve at 6
    {.id = 3, .code = 4, .dimVL = 0, .text = "M"},                       // pair in the bottom middle
    {.id = 4, .code = 5, .venting = 2, .flags = 2 | 4, .text = "1200"},  // flow 1, return 22
    {.id = 5, .code = 99, .text = "X"},                                  // no connection code
    {.id = 6, .code = 2, .dimVL = 9, .text = "D"},                       // unknown flow dimensions
    {.id = 7, .code = 1, .number = 2, .text = "K"},                      // coupling ends 8 and 22
    {.id = 8, .code = 1, .number = 2, .text = "K1"},                     // coupling ends 11 and 10
    {.id = 9, .code = 1, .number = 2, .text = "K2"},                     // the same of kind 1
};

QString Catalogue()
{
    QString sql = QString::fromLatin1(kConnectionCatalogue);
    for (const LayoutOf& l : kLayouts)
        sql += LayoutRows(l);
    return sql;
}

struct Placed {
    int typ;
    int position;
    int dimension = 3;
};

cAnschlussDef DefinitionOf(const std::vector<Placed>& connections)
{
    cAnschlussDef definition(true);
    for (const Placed& c : connections)
        definition.Add(cAnschluss(std::int16_t(c.typ), std::int16_t(c.dimension), c.position));
    return definition;
}

} // namespace

class ConnectionData : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        FillConnectionLoaders(GetQK97Cache().getLoaders());
    }

    const cConnectionGroupList& Groups()
    {
        const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, nullptr);
        EXPECT_NE(groups, nullptr);
        return *groups;
    }

    const cConnectionData& Row(int id) { return Layout(id); }

    static std::vector<int> Ids(const cConnectionGroup& group)
    {
        std::vector<int> ids;
        for (int i = 0; i < group.Count(); ++i)
            ids.push_back(group.Get(i).getID());
        return ids;
    }
};

TEST_F(ConnectionData, RowReadWithItsTextsSurchargesAndFlags)
{
    for (const bool sql : {true, false}) {
        GetQK97Cache().clear();
        if (sql)
            Open(Catalogue());
        else
            Use<cKeyedTablesDatabase>(Catalogue());
        SetLanguage(2);
        const cConnectionData& row = Row(1);
        EXPECT_EQ(row.getHerstellerNr(), 1);
        EXPECT_EQ(row.getProdukteGruppeNr(), 100);
        EXPECT_EQ(row.getKupplungsgruppe(), 4);
        EXPECT_EQ(row.getKupplungsPosNr(), 5);
        EXPECT_EQ(row.getPrioritaetArt(), 6);
        EXPECT_EQ(row.getAnschlussTechnikNr(), 0);
        EXPECT_EQ(row.getPositionVL(), 1);
        EXPECT_EQ(row.getPositionsartVL(), 1);
        EXPECT_EQ(row.getPositionRL(), 1);
        EXPECT_EQ(row.getDimensionGruppeNrVL(), 1);
        EXPECT_EQ(row.getDimensionGruppeNrRL(), 2);
        EXPECT_EQ(row.getAchsenDistanzArt(), 11);
        EXPECT_EQ(row.getAchsenDistanzAbw(), 12);
        EXPECT_EQ(row.getMinSonderachsAbstand(), 13);
        EXPECT_EQ(row.getAbstufungSonderachsAbst(), 14);
        EXPECT_EQ(row.getEntlueftungPosGruppeNr(), 1);
        EXPECT_EQ(row.getEntleerungPosGruppeNr(), 1);
        EXPECT_EQ(row.getFlags(), 1 | 8 | 16);
        EXPECT_EQ(Row(4).getFlags(), 2 | 4);
        EXPECT_EQ(row.getMPAnschlussAnordnung(), cDiscount(1.05, 2, 0));
        EXPECT_EQ(row.getMPAnschlusstechnik(), cDiscount(12.5, 1, 0));
        if (sql) {
            // The join delivers the dialog language's text only.
            EXPECT_EQ(row.getText(), QStringLiteral("W12"));
            EXPECT_EQ(row.getText(1), QString());
        } else {
            // The text table read by key fills every language, trimmed.
            EXPECT_EQ(row.getText(), QStringLiteral("W12"));
            EXPECT_EQ(row.getText(1), QStringLiteral("W1"));
            EXPECT_EQ(row.getText(3), QStringLiteral("W13"));
        }
        // Language 5 has no texts of its own: it answers the German one.
        const QString german = row.getText(1);
        SetLanguage(5);
        EXPECT_EQ(row.getText(), german);
    }
}

TEST_F(ConnectionData, GroupsByNumberInTheOrderOfTheirFirstRow)
{
    Open(Catalogue() + LayoutRows({.id = 20, .code = 6, .group = 105}) + LayoutRows({.id = 21, .code = 7, .number = 1})
         + QStringLiteral("INSERT INTO Anschlussgruppe SELECT 22, HerstellerNr, ProdukteGruppeNr, AnschlussGruppeNr, "
                          "AnschlussgruppenCode, Kupplungsgruppe, KupplungsPosNr, PrioritaetArt, AnschlussTechnikNr, "
                          "PositionVL, PositionsartVL, PositionRL, PositionsartRL, DimensionGruppeNrVL, DimensionGruppeNrRL, "
                          "AchsenDistanzArt, AchsenDistanzAbw, MinSonderachsAbstand, AbstufungSonderachsAbst, "
                          "EntlueftungPosGruppeNr, EntleerungPosGruppeNr, SonderachsDistanzOk, EntlueftungObligatorisch, "
                          "EntleerungObligatorisch, VLVentilObligatorisch, RLVentilObligatorisch, MPAnschlussAnordnung, "
                          "MPMAnschlussAnordnung, MPAnschlusstechnik, MPMAnschlusstechnik FROM Anschlussgruppe WHERE ID = 1;"));
    RecordingProgress progress;
    const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, &progress);
    ASSERT_NE(groups, nullptr);
    // Layout 22 has no text: the join leaves it out.
    ASSERT_EQ(groups->Count(), 3);
    EXPECT_EQ(progress.calls.at(1), QStringLiteral("max 11"));
    EXPECT_EQ(progress.calls.at(2), QStringLiteral("pos 0"));
    const cConnectionGroup& first = groups->Get(0);
    EXPECT_EQ(first.GetAnschlussGruppeNr(), 1);
    EXPECT_EQ(Ids(first), std::vector<int>({1, 2, 3, 4, 5, 6, 21}));
    EXPECT_EQ(first.GetAnschlussgruppenCode(), QStringLiteral("G1-1"));
    EXPECT_EQ(Ids(groups->Get(1)), std::vector<int>({7, 8, 9}));
    EXPECT_EQ(groups->Get(2).GetProdukteGruppeNr(), 105);
    EXPECT_EQ(groups->find(1, 100, 2), 1);
    EXPECT_EQ(groups->find(2, 100, 2), -1);
    EXPECT_EQ(groups->GetCopy(1, 100, 3), nullptr);

    // A copy is the caller's: changing it leaves the cache alone.
    std::unique_ptr<cConnectionGroup> copy = groups->GetCopy(1, 100, 2);
    ASSERT_NE(copy, nullptr);
    copy->AddCopy(first.Get(0));
    EXPECT_EQ(Ids(*copy), std::vector<int>({7, 8, 9, 1}));
    copy.reset();
    EXPECT_EQ(Ids(groups->Get(1)), std::vector<int>({7, 8, 9}));

    GetQK97Cache().clear();
    Use<cKeyedTablesDatabase>(Catalogue()
                              + QStringLiteral("INSERT INTO Anschlussgruppe VALUES (22, 1, 100, 7, 'x', 0, 0, 0, "
                                               "0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);"));
    // Without SQL every row of the table is read, with a text or not.
    EXPECT_EQ(Ids(Groups().Get(Groups().find(1, 100, 7))), std::vector<int>({22}));
}

TEST_F(ConnectionData, CopiesBySideAndTechniqueAndTheSearchByPosition)
{
    Open(Catalogue() + LayoutRows({.id = 30, .code = 6, .number = 5}) + LayoutRows({.id = 31, .code = 7, .number = 5})
         + LayoutRows({.id = 32, .code = 8, .number = 5, .codeRL = 6}) + LayoutRows({.id = 33, .code = 99, .number = 5})
         + LayoutRows({.id = 34, .code = 5, .number = 5}) + LayoutRows({.id = 35, .code = 4, .number = 5, .technik = 1}));
    const cConnectionGroup& group = Groups().Get(Groups().find(1, 100, 5));
    EXPECT_EQ(Ids(*group.CopyGleichseitig()), std::vector<int>({30, 31, 35}));
    EXPECT_EQ(Ids(*group.CopyWechselseitig()), std::vector<int>({32, 34})); // 33 has no code: neither
    EXPECT_EQ(Ids(*group.CopyByTechnik(1)), std::vector<int>({35}));
    EXPECT_EQ(Ids(*group.CopyByTechnik(0)), std::vector<int>({30, 31, 32, 33, 34}));
    EXPECT_EQ(Ids(*group.Clone()), std::vector<int>({30, 31, 32, 33, 34, 35}));
    const std::unique_ptr<cConnectionGroup> reduced = group.CopyWechselseitig();
    EXPECT_EQ(reduced->GetAnschlussGruppeNr(), 5);
    EXPECT_EQ(reduced->GetAnschlussgruppenCode(), QStringLiteral("G5-30"));

    struct Find {
        int position;
        bool ruecklauf;
        bool exact;
        int id; // 0: none
    };
    const Find finds[] = {
        {3, false, false, 31},                                              // 31 (flow 4) is the first whose flow folds to 4
        {5, false, false, 31}, {3, false, true, 35},                        // exactly 3: only code 4
        {5, false, true, 32},  {2, false, false, 30},                       // flow 1 of code 6
        {2, false, true, 0},   {21, true, false, 34},                       // return 22 of code 5
        {2, true, false, 30},                                               // return 2 of code 6, by its representative 1
        {1, true, true, 0},    {19, false, false, 0}, {19, true, false, 0}, // the return of 32 is read from its own code 6: 2
        {1, true, false, 30},
    };
    for (const Find& f : finds) {
        const int index = group.FindByPosition(f.position, f.ruecklauf, f.exact);
        EXPECT_EQ(index < 0 ? 0 : group.Get(index).getID(), f.id)
            << f.position << " return " << f.ruecklauf << " exact " << f.exact;
    }
}

TEST_F(ConnectionData, SingleConnectionsAgainstTheLayouts)
{
    Open(Catalogue());
    struct Case {
        int layout;
        Placed connection;
        bool valid;
    };
    const Case cases[] = {
        // Valve technique: the valve and venting and draining only; the valve in 0 or 6.
        {2, {1, 6, 6}, true},
        {2, {1, 7, 0}, true},
        {2, {1, 6, 5}, false},
        {1, {1, 6, 6}, false},
        {2, {2, 19, 3}, false},
        {2, {0, 19, 3}, false},
        {2, {12, 19, 3}, false},
        {2, {6, 12, 3}, true},
        {2, {1, 19, 0}, false}, // no valve layout has its flow there
        // Flow and return of the alternate-side layouts of the product group, in their dimensions.
        {1, {2, 19, 3}, true},
        {1, {2, 20, 5}, true},
        {1, {2, 1, 3}, true},   // layout 4 of the same product group has its flow there
        {1, {2, 19, 7}, false}, // group 1 lacks 1"
        {1, {3, 8, 5}, true},
        {1, {3, 8, 3}, false}, // return group 2 holds 3/4" only
        {1, {3, 12, 5}, false},
        {1, {3, 22, 5}, true},
        {1, {2, 6, 3}, false}, // the same-side valve layout does not count for a flow
        // Same-side pairs; a flow group of 0 takes any dimension.
        {3, {4, 4, 7}, true},
        {3, {5, 6, 1}, true},
        {3, {4, 19, 3}, false},
        // Venting and draining at the places of the layout's groups, in the places' dimensions.
        {1, {6, 12, 3}, true},
        {1, {6, 13, 5}, true},
        {1, {6, 12, 7}, false},
        {1, {6, 18, 3}, false}, // a place without a dimension group refuses every dimension
        {1, {6, 1, 3}, false},
        {1, {7, 1, 5}, true},
        {1, {7, 2, 3}, false},
        {1, {7, 7, 3}, true},
        {1, {7, 12, 3}, false},
        {4, {6, 12, 7}, true}, // a dimension group the catalogue lacks admits any dimension here
        // Couplings at either end of a coupling position; none without a coupling group.
        {7, {8, 9, 3}, true},
        {7, {9, 21, 3}, true},
        {7, {10, 12, 3}, false},
        {8, {11, 10, 3}, true},
        {1, {8, 9, 3}, false},
        // Types outside the tables pass.
        {1, {0, 3, 0}, true},
        {1, {12, 3, 0}, true},
    };
    for (const Case& c : cases) {
        const cAnschluss connection(std::int16_t(c.connection.typ), std::int16_t(c.connection.dimension), c.connection.position);
        EXPECT_EQ(Row(c.layout).isValidConnection(connection), c.valid)
            << "layout " << c.layout << " type " << c.connection.typ << " at " << c.connection.position << " in "
            << c.connection.dimension;
    }

    EXPECT_TRUE(Row(1).isValidConnectionList(DefinitionOf({})));
    EXPECT_TRUE(Row(1).isValidConnectionList(DefinitionOf({{2, 19}, {3, 8, 5}, {6, 12}})));
    EXPECT_FALSE(Row(1).isValidConnectionList(DefinitionOf({{2, 19}, {3, 8, 3}, {6, 12}})));
    const cConnectionGroup& coupled = Groups().Get(Groups().find(1, 100, 2));
    EXPECT_EQ(Ids(*coupled.CopyValid(DefinitionOf({{2, 19}, {3, 8}}))), std::vector<int>({7, 8, 9}));
    EXPECT_EQ(Ids(*coupled.CopyValid(DefinitionOf({{2, 19, 7}}))), std::vector<int>({}));
}

TEST_F(ConnectionData, FlowDimensionGroupMissingFromTheCatalogueRaises)
{
    Open(Catalogue());
    const cConnectionData& row = Row(6);
    EXPECT_TRUE(row.isValidConnection(cAnschluss(3, 3, 8))); // the return side has its group
    try {
        row.isValidConnection(cAnschluss(2, 3, 11));
        FAIL() << "no error";
    } catch (const eHKProgError& e) {
        e.MarkHandled();
        EXPECT_EQ(e.Code(), 1);
        EXPECT_EQ(e.TechnicalText(), QStringLiteral("fatal: invalid connectiondimensiongroup defined"));
        EXPECT_EQ(e.UserText(), QStringLiteral("unknown"));
        EXPECT_EQ(e.Caption(), QStringLiteral("fatal"));
    }
    // The position check runs first: a flow where no layout has one is refused without the error.
    EXPECT_FALSE(row.isValidConnection(cAnschluss(2, 3, 14)));
}

TEST_F(ConnectionData, WholeDefinitionsAgainstTheLayouts)
{
    Open(Catalogue());
    struct Case {
        int layout;
        std::vector<Placed> connections;
        bool valid;
    };
    const Case cases[] = {
        // Alternate sides: flow and return at the code's positions, and no coupling.
        {1, {}, false},
        {1, {{2, 19}, {3, 8}}, true},
        {1, {{3, 8}, {2, 19}, {6, 12}, {7, 1}}, true},
        {1, {{2, 20}, {3, 9}}, false},
        {1, {{2, 19}}, false},
        {1, {{1, 19}}, false},
        {1, {{4, 19}}, false},
        {1, {{2, 19}, {3, 8}, {8, 12}}, false}, // a coupling the layout has no place for
        // Valve technique: the valve at the flow position.
        {2, {{1, 6}}, true},
        {2, {{1, 7}}, false},
        {2, {{2, 6}, {3, 7}}, false},
        // Same side: the left pair at the flow, the right pair at the return, in the middle group.
        {3, {{4, 4}}, true},
        {3, {{5, 4}}, true},
        {3, {{4, 3}}, false},
        {3, {{2, 4}, {3, 4}}, false},
        // Venting and draining required.
        {4, {{2, 1}, {3, 22}}, false},
        {4, {{2, 1}, {3, 22}, {6, 12}}, false},
        {4, {{2, 1}, {3, 22}, {6, 12}, {7, 7}}, true},
        {4, {{6, 12}, {7, 7}}, false},
        // Couplings at both ends of the one coupling position.
        {7, {{2, 19}, {3, 8}}, false},
        {7, {{2, 19}, {3, 8}, {8, 9}, {9, 21}}, true},
        {7, {{2, 19}, {3, 8}, {8, 9}, {9, 21}, {10, 12}}, false},
        {7, {{2, 19}, {3, 8}, {8, 9}, {9, 20}}, false},
        {7, {{8, 9}, {9, 21}}, true}, // a coupled radiator without flow and return
        {7, {{2, 19}, {8, 9}, {9, 21}}, true},
        {7, {{2, 1}, {8, 9}, {9, 21}}, false}, // its flow must sit where the layout has it
        {7, {{3, 8}, {8, 9}, {9, 21}}, true},
        {7, {{3, 22}, {8, 9}, {9, 21}}, false},
        {7, {{4, 19}, {8, 9}, {9, 21}}, false},
        {7, {{9, 21}}, false}, // couplings without the first coupling type
        // One coupling position whose ends share a group: one coupling there.
        {8, {{2, 19}, {3, 8}, {8, 11}}, true},
        {8, {{2, 19}, {3, 8}, {8, 12}}, false},
        {8, {{2, 19}, {3, 8}, {8, 11}, {9, 12}}, false},
        {9, {{2, 19}, {3, 8}, {8, 11}}, true}, // the same position written with kind 1
    };
    for (const Case& c : cases) {
        const cAnschlussDef definition = DefinitionOf(c.connections);
        std::string listing;
        for (const Placed& conn : c.connections)
            listing += std::to_string(conn.typ) + "@" + std::to_string(conn.position) + " ";
        EXPECT_EQ(Row(c.layout).checkConnections(definition), c.valid) << "layout " << c.layout << ": " << listing;
    }
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(ConnectionData, LayoutWithoutItsCodeRefusesEveryDefinitionAndSaysSoOnce)
{
    Open(Catalogue());
    const cConnectionData& row = Row(5);
    EXPECT_FALSE(row.checkConnections(DefinitionOf({{2, 19}, {3, 8}})));
    EXPECT_FALSE(row.checkConnections(DefinitionOf({})));
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("connectiondefinition without list"));
    EXPECT_EQ(display.shown[0].caption, QStringLiteral("fatal"));
    // A copy of the reported row stays quiet too.
    const cConnectionData copy(row);
    EXPECT_FALSE(copy.checkConnections(DefinitionOf({})));
    EXPECT_EQ(display.shown.size(), 1u);
}

TEST_F(ConnectionData, RowCopiesOwnTheGroupsTheSourceBuilt)
{
    Open(Catalogue());
    const cConnectionData& row = Row(7);
    const cVentOrDrainingGroup& venting = row.getVentilationGroup();
    EXPECT_EQ(venting.Count(), 2);
    EXPECT_EQ(row.getCouplingGroup().Count(), 1);
    EXPECT_EQ(&row.getVentilationGroup(), &venting); // built once

    cConnectionData copy(row);
    EXPECT_NE(&copy.getVentilationGroup(), &venting);
    EXPECT_EQ(copy.getVentilationGroup().Count(), 2);
    EXPECT_EQ(copy.getCouplingGroup().Count(), 1);
    copy = Row(1);
    EXPECT_EQ(copy.getID(), 1);
    EXPECT_EQ(copy.getCouplingGroup().Count(), 0);
    cConnectionData& self = copy;
    copy = self;
    EXPECT_EQ(copy.getID(), 1);

    // Groups the catalogue lacks are empty ones of position group 0.
    Open(Catalogue() + LayoutRows({.id = 40, .code = 1, .number = 6, .venting = 7, .draining = 8}));
    GetQK97Cache().clear();
    const cConnectionData& lonely = Row(40);
    EXPECT_EQ(lonely.getVentilationGroup().Count(), 0);
    EXPECT_EQ(lonely.getVentilationGroup().GetPosGruppeNr(), 0);
    EXPECT_EQ(lonely.getDrainingGroup().Count(), 0);
    EXPECT_FALSE(lonely.isValidConnection(cAnschluss(6, 3, 12)));
}

namespace {

// A progress window of the cache would process window messages; one of them may clear the cache.
struct ClearingProgressCreator : cProgressCreator {
    int* created;
    explicit ClearingProgressCreator(int* c) : created(c) {}
    std::unique_ptr<cProgressCreator> Clone() const override { return std::make_unique<ClearingProgressCreator>(created); }
    std::unique_ptr<cProgress> CreateProgress(QObject* owner, int textId) const override
    {
        ++*created;
        GetQK97Cache().clear();
        return std::make_unique<cProgress>(owner, textId);
    }
};

} // namespace

TEST_F(ConnectionData, ChecksOpenNoProgressWindowUnderTheRowTheyRunOn)
{
    Open(Catalogue());
    int created = 0;
    const ClearingProgressCreator creator(&created);
    GetQK97Cache().setProgressCreator(&creator);
    const cConnectionData& row = Row(1);
    EXPECT_TRUE(row.isValidConnection(cAnschluss(6, 3, 12)));
    EXPECT_TRUE(row.isValidConnection(cAnschluss(7, 3, 7)));
    EXPECT_TRUE(row.isValidConnection(cAnschluss(2, 3, 19)));
    EXPECT_TRUE(row.checkConnections(DefinitionOf({{2, 19}, {3, 8, 5}, {6, 12}})));
    EXPECT_EQ(created, 0);
}
