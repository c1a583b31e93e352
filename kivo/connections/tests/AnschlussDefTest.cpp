// The connection definition's exclusion rules, finders and copies, the position rules of the
// outline and the maker's four-digit connection code.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ClsAnschlussDefMorvell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Conn {
    int typ;
    int position;
    int dimension = 0;
};

cAnschlussDef DefOf(const std::vector<Conn>& connections, bool unique = true)
{
    cAnschlussDef definition(unique);
    for (const Conn& c : connections)
        definition.Add(cAnschluss(std::int16_t(c.typ), std::int16_t(c.dimension), c.position));
    return definition;
}

// "typ@position" of every connection in list order.
std::string Listing(const cAnschlussDef& definition)
{
    std::string text;
    for (int i = 0; i < definition.Count(); ++i) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(definition[i].GetTyp()) + '@' + std::to_string(definition[i].GetPosition());
    }
    return text;
}

} // namespace

TEST(AnschlussDef, AddingATypeRemovesTheTypesItExcludes)
{
    struct Case {
        std::vector<Conn> before;
        Conn added;
        const char* after;
    };
    const Case cases[] = {
        // A valve replaces flow and return; a flow then replaces the valve.
        {{{2, 1}, {3, 7}}, {1, 4}, "1@4"},
        {{{2, 1}, {3, 7}, {1, 4}}, {2, 19}, "2@19"},
        // A flow of its own moves in its place; flow and return do not exclude each other.
        {{{2, 1}, {3, 7}}, {2, 19}, "2@19 3@7"},
        {{{3, 7}}, {2, 1}, "3@7 2@1"},
        // The pairs exclude each other and flow, return and valve, in the order of the rules.
        {{{2, 1}, {3, 7}, {5, 7}}, {4, 1}, "4@1"},
        {{{4, 1}}, {5, 7}, "5@7"},
        {{{5, 7}, {6, 12}}, {2, 1}, "6@12 2@1"},
        // Venting, draining and couplings are independent; a second venting replaces the first.
        {{{1, 4}, {7, 1}}, {6, 12}, "1@4 7@1 6@12"},
        {{{6, 12}, {8, 11}}, {6, 18}, "6@18 8@11"},
        {{{8, 11}, {9, 22}}, {10, 8}, "8@11 9@22 10@8"},
        // Types outside the tables are kept as they are and remove nothing.
        {{{2, 1}}, {12, 3}, "2@1 12@3"},
    };
    for (const Case& c : cases) {
        cAnschlussDef definition = DefOf(c.before);
        definition.Add(cAnschluss(std::int16_t(c.added.typ), 0, c.added.position));
        EXPECT_EQ(Listing(definition), c.after) << "adding " << c.added.typ << "@" << c.added.position;
    }
}

TEST(AnschlussDef, WithoutUniqueTypesNothingIsReplacedOrRemoved)
{
    cAnschlussDef definition = DefOf({{2, 1}, {2, 19}, {1, 4}}, false);
    EXPECT_EQ(Listing(definition), "2@1 2@19 1@4");
    EXPECT_EQ(definition.FindTyp(2), 0);
    definition.Remove(cAnschluss(2, 0, 0));
    definition.RemoveTyp(1);
    EXPECT_EQ(Listing(definition), "2@1 2@19 1@4");

    cAnschlussDef unique = DefOf({{2, 1}, {3, 7}, {6, 12}});
    unique.Remove(cAnschluss(3, 5, 99)); // only the type counts
    unique.RemoveTyp(7);                 // absent: nothing happens
    EXPECT_EQ(Listing(unique), "2@1 6@12");
    EXPECT_EQ(unique.FindTyp(3), -1);
}

TEST(AnschlussDef, FindPositionRetriesOnceFromACornerToItsInnerPosition)
{
    const cAnschlussDef definition = DefOf({{2, 2}, {3, 20}, {6, 13}, {7, 6}, {8, 10}, {9, 17}, {10, 21}, {11, 9}});
    struct Case {
        int position;
        bool retry;
        int index;
    };
    const Case cases[] = {
        {1, true, 0},  {19, true, 1}, {12, true, 2}, {7, true, 3},   {11, true, 4},
        {18, true, 5}, {22, true, 6}, {8, true, 7},  {1, false, -1}, {2, true, 0}, // an inner position finds itself only
        {3, true, -1}, {9, false, 7},                                              // no retry from a middle or inner position
    };
    for (const Case& c : cases)
        EXPECT_EQ(definition.FindPosition(c.position, c.retry), c.index) << c.position << " retry " << c.retry;

    // Never from an inner position to its corner.
    EXPECT_EQ(DefOf({{2, 1}}).FindPosition(2, true), -1);
}

TEST(AnschlussDef, AssignmentTakesOverTheSourceAndAppliesTheTargetsRules)
{
    cAnschlussDef source = DefOf({{2, 1}, {3, 7}, {6, 12}});
    source.SetCode(QStringLiteral("1200"));
    source.SetAddPrice(cDiscount(12.5, 1, 3));

    cAnschlussDef target = DefOf({{1, 4}, {1, 5}}, false);
    target = source;
    EXPECT_TRUE(target.IsUniqueTypes());
    EXPECT_EQ(Listing(target), "2@1 3@7 6@12");
    EXPECT_EQ(target.GetCode(), QStringLiteral("1200"));
    EXPECT_EQ(target.GetAddPrice(), cDiscount(12.5, 1, 3));
    EXPECT_EQ(target.GetAddPrice().GetSub(), 3);

    // A definition without unique types copied into a unique one keeps the source's connections,
    // since the copy takes over the source's setting too.
    const cAnschlussDef loose = DefOf({{2, 1}, {2, 19}}, false);
    const cAnschlussDef copy(loose);
    EXPECT_FALSE(copy.IsUniqueTypes());
    EXPECT_EQ(Listing(copy), "2@1 2@19");

    cAnschlussDef& self = target;
    target = self;
    EXPECT_EQ(Listing(target), "2@1 3@7 6@12");

    const cAnschlussDef fresh(true);
    EXPECT_EQ(fresh.GetCode(), QString());
    EXPECT_EQ(fresh.GetAddPrice(), cDiscount(1.0, 2, 0));
    EXPECT_FALSE(fresh.GetAddPrice().IsActive());
}

TEST(AnschlussPos, NormalisedPositions)
{
    struct Case {
        int code;
        bool middle;
        bool corner;
        int expected;
    };
    const Case cases[] = {
        {25, false, false, 3}, {44, false, false, 22}, {45, false, false, 1}, {259, false, false, 17}, {0, false, false, 0},
        {-3, true, true, -3},  {3, true, false, 4},    {16, true, false, 15}, {3, false, true, 3},     {2, false, true, 1},
        {21, false, true, 22}, {6, false, true, 7},    {9, false, true, 8},   {10, false, true, 11},   {13, false, true, 12},
        {17, false, true, 18}, {20, false, true, 19},  {14, true, true, 15},  {5, false, false, 5},    {47, true, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cAnschlussPos(c.code).GetNormPos(c.middle, c.corner), c.expected)
            << c.code << " middle " << c.middle << " corner " << c.corner;

    int p = 5;
    EXPECT_TRUE(cAnschlussPos::FoldMiddle(p));
    EXPECT_EQ(p, 4);
    EXPECT_FALSE(cAnschlussPos::FoldMiddle(p));
    p = 2;
    EXPECT_FALSE(cAnschlussPos::FoldMiddle(p));
    EXPECT_EQ(p, 2);
}

TEST(AnschlussPos, GroupRepresentativesAndSameGroup)
{
    const int starts[23] = {0, 1, 1, 4, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 15, 15, 15, 17, 17, 19, 19, 21, 21};
    for (int p = 0; p <= 22; ++p)
        EXPECT_EQ(cAnschlussPos(p).GetGroupStart(), starts[p]) << p;
    EXPECT_EQ(cAnschlussPos(23).GetGroupStart(), 1);
    EXPECT_EQ(cAnschlussPos(-2).GetGroupStart(), -2);

    struct Case {
        int a;
        int b;
        bool same;
    };
    const Case cases[] = {
        {3, 5, true},    {4, 3, true},   {5, 6, false},  {7, 8, false},  {1, 23, true},   {23, 2, true},
        {0, 0, true},    {0, 22, false}, {22, 0, false}, {14, 16, true}, {13, 14, false}, {17, 18, true},
        {18, 19, false}, {21, 22, true}, {1, 22, false}, {10, 11, true}, {9, 10, false},  {-1, -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cAnschlussPos(c.a).IsSameGroup(cAnschlussPos(c.b)), c.same) << c.a << " and " << c.b;

    // Every position is in its own representative's group and in no other group's.
    for (int p = 1; p <= 22; ++p) {
        for (int q = 1; q <= 22; ++q) {
            const bool same = cAnschlussPos(p).GetGroupStart() == cAnschlussPos(q).GetGroupStart();
            EXPECT_EQ(cAnschlussPos(p).IsSameGroup(cAnschlussPos(q)), same) << p << " and " << q;
        }
    }
    EXPECT_TRUE(cAnschlussPos(65548) < cAnschlussPos(65549));
}

TEST(AnschlussDefMorvell, CompletesTheOpenDigitsFromVentingAndDraining)
{
    struct Case {
        const char* code;
        std::vector<Conn> connections;
        const char* expected;
    };
    const Case cases[] = {
        {"1200", {{6, 19}, {7, 2}}, "1213"},  {"1200", {{6, 19}}, "1210"},          {"1200", {{7, 2}}, "1203"},
        {"1200", {{2, 1}, {3, 7}}, "1200"},   {"1200", {{6, 19}, {7, 15}}, "1210"}, // top middle gives 0
        {"1200", {{7, 15}}, "1200"},          {"1200", {{6, 25}}, "1240"},          // 25 is position 3: bottom middle
        {"1230", {{6, 19}, {7, 11}}, "1237"},                                       // only the open place is filled
        {"1204", {{6, 12}, {7, 11}}, "1284"}, {"1234", {{6, 19}, {7, 2}}, "1234"},  {"9900", {{6, 18}, {7, 22}}, "9992"},
        {"120", {{6, 19}, {7, 2}}, "120"},    {"0120", {{6, 19}, {7, 2}}, "0120"},  {"AB00", {{6, 19}, {7, 2}}, "AB00"},
        {"", {{6, 19}, {7, 2}}, ""},          {"12 0", {{6, 19}}, "12 0"},
    };
    for (const Case& c : cases) {
        cAnschlussDef definition = DefOf(c.connections);
        definition.SetCode(QString::fromLatin1(c.code));
        EXPECT_EQ(CompleteAnschlussCode(definition), QString::fromLatin1(c.expected)) << c.code;
        // The definition is read only: a second call gives the same.
        EXPECT_EQ(definition.GetCode(), QString::fromLatin1(c.code));
        EXPECT_EQ(CompleteAnschlussCode(definition), QString::fromLatin1(c.expected)) << c.code;
    }

    // The first venting connection in list order counts (a definition without unique types).
    cAnschlussDef loose = DefOf({{6, 1}, {6, 19}}, false);
    loose.SetCode(QStringLiteral("1200"));
    EXPECT_EQ(CompleteAnschlussCode(loose), QStringLiteral("1230"));
}

TEST(AnschlussDefMorvell, DigitsOfThePositionGroups)
{
    const int digits[23] = {0, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 0, 0, 0, 9, 9, 1, 1, 2, 2};
    for (int p = 0; p <= 22; ++p)
        EXPECT_EQ(AnschlussPosDigit(cAnschluss(6, 0, p)), digits[p]) << p;
    EXPECT_EQ(AnschlussPosDigit(cAnschluss(6, 0, 25)), 4);
    EXPECT_EQ(AnschlussPosDigit(cAnschluss(6, 0, -4)), 0);
}
