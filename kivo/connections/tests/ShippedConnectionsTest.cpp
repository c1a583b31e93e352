// The connection tables of the shipped sample catalogue: every layout admits the arrangement it
// describes in its standard dimensions, and the layouts that exercise the checks pass and fail
// where they should.

#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsAnschlussDefMorvell.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/connections/ConnectionLoaders.h"
#include "kivo/connections/tests/LayoutLookup.h"
#include "kivo/database/testing/ShippedCatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The standard dimension of a dimension group of the layout's product group, 3 without a group.
std::int16_t StandardOf(const cConnectionData& row, int number)
{
    // The group number means something only together with the layout's maker and product group. A
    // missing list and an unknown number both end in index -1 and so in dimension 3.
    const cAnschlDimGroupList* dims = GetQK97Cache().getAnschlDimGroupList(nullptr, nullptr);
    const int index = dims ? dims->find(row.getHerstellerNr(), row.getProdukteGruppeNr(), number) : -1;
    return index >= 0 ? dims->Get(index).GetStd().GetDimensionNr() : 3;
}

// The arrangement a layout describes: flow and return (or the valve, or the pair) at its code's
// positions, a coupling at each end of its coupling positions, venting and draining at the first
// place of their groups.
cAnschlussDef ArrangementOf(const cConnectionData& row)
{
    // The kind -1 takes the first code stored for this position, whichever kind it has.
    const cConnectionCode* code =
        GetQK97Cache().getConnectionCodeListe(nullptr, nullptr)->findCode(row.getHerstellerNr(), row.getPositionVL(), -1);
    // The function returns a value, so a fatal assertion cannot be used here. The failure is
    // recorded, and the empty definition returned below keeps the missing code from being used.
    EXPECT_NE(code, nullptr) << row.getID();
    cAnschlussDef definition(true);
    if (!code)
        return definition;
    const int flow = code->GetVLPosition();
    const int ret = code->GetRLPosition();
    const std::int16_t flowDim = StandardOf(row, row.getDimensionGruppeNrVL());
    // Technique 1 has a single valve connection in dimension 6 at the flow position. It replaces
    // flow and return, so the return position is not used.
    if (row.getAnschlussTechnikNr() == 1) {
        definition.Add(cAnschluss(1, 6, flow));
    } else if (cAnschlussPos(flow).IsSameGroup(cAnschlussPos(ret))) {
        // Flow and return in the same position group are one connection of type 4, set at the
        // normalised position and in the dimension of the flow.
        definition.Add(cAnschluss(4, flowDim, cAnschlussPos(flow).GetNormPos(true, false)));
    } else {
        definition.Add(cAnschluss(2, flowDim, flow));
        // The return has its own dimension group, so its standard can differ from that of the
        // flow.
        definition.Add(cAnschluss(3, StandardOf(row, row.getDimensionGruppeNrRL()), ret));
    }
    std::int16_t typ = 8;
    // Couplings may share an end, and the set keeps each end once. It also sorts them, so the
    // lowest position gets type 8, the next 9 and so on.
    std::set<int> ends;
    row.getCouplingGroup().forEach([&](int coded) {
        const int a = cCouplingGroup::FirstEnd(coded);
        const int b = cCouplingGroup::SecondEnd(coded);
        ends.insert(a);
        // When both ends lie in the same position group the coupling is one-sided, and only its
        // first end becomes a connection.
        if (!cAnschlussPos(a).IsSameGroup(cAnschlussPos(b)))
            ends.insert(b);
        // Returning false keeps the walk going, as every coupling of the layout has to contribute
        // its ends.
        return false;
    });
    for (const int end : ends)
        definition.Add(cAnschluss(typ++, 0, end));
    // Only the first place of a group is used, in the standard dimension of that place's own
    // group. An empty group, or a place whose code is not found, adds nothing.
    const auto placeOf = [&](const cVentOrDrainingGroup& places, std::int16_t t) {
        if (places.Count() == 0)
            return;
        const cConnectionCode* place = GetQK97Cache()
                                           .getConnectionCodeListe(nullptr, nullptr)
                                           ->findCode(places.GetHerstellerNr(), places.Get(0).GetPosition(), -1);
        if (place)
            definition.Add(cAnschluss(t, StandardOf(row, places.Get(0).GetDimensionGruppeNr()), place->GetVLPosition()));
    };
    placeOf(row.getVentilationGroup(), 6);
    placeOf(row.getDrainingGroup(), 7);
    return definition;
}

} // namespace

class ShippedConnections : public ShippedCatalogue {
protected:
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        FillConnectionLoaders(GetQK97Cache().getLoaders());
    }
};

TEST_F(ShippedConnections, EveryLayoutAdmitsItsOwnArrangement)
{
    const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, nullptr);
    ASSERT_NE(groups, nullptr);
    std::set<int> productGroups;
    int coupled = 0;
    for (int g = 0; g < groups->Count(); ++g) {
        for (int r = 0; r < groups->Get(g).Count(); ++r) {
            const cConnectionData& row = groups->Get(g).Get(r);
            const cAnschlussDef definition = ArrangementOf(row);
            // The two checks differ: isValidConnectionList asks whether the connections present
            // are allowed, and checkConnections also whether those the layout needs are there.
            EXPECT_TRUE(row.isValidConnectionList(definition)) << "layout " << row.getID();
            EXPECT_TRUE(row.checkConnections(definition)) << "layout " << row.getID();
            productGroups.insert(row.getProdukteGruppeNr());
            if (row.getCouplingGroup().Count() > 0) {
                ++coupled;
                // Without its couplings a coupled layout is not matched.
                cAnschlussDef single = definition;
                // Coupling ends are numbered upwards from type 8 in ArrangementOf, so removing 8
                // to 11 leaves flow, return, venting and draining untouched.
                for (std::int16_t typ = 8; typ <= 11; ++typ)
                    single.RemoveTyp(typ);
                EXPECT_FALSE(row.checkConnections(single)) << "layout " << row.getID();
            }
        }
    }
    // These two checks make sure that the loops really covered the catalogue. With no layouts
    // read, or none with couplings, the expectations above would pass without testing anything.
    EXPECT_EQ(productGroups, std::set<int>({100, 105, 120, 175, 210, 300, 310}));
    EXPECT_GE(coupled, 10);
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(ShippedConnections, LayoutsOfTheChecksPassAndFailAsTheCatalogueSays)
{
    const cConnectionData& required = Layout(10007);
    EXPECT_EQ(required.getText(), QStringLiteral("1100"));
    EXPECT_EQ(required.getFlags(), 1 | 2 | 4 | 8);
    EXPECT_EQ(required.getMPAnschlusstechnik(), cDiscount(18.0, 1, 0));

    cAnschlussDef definition(true);
    definition.Add(cAnschluss(2, 5, 1)).Add(cAnschluss(3, 3, 22));
    EXPECT_TRUE(required.isValidConnectionList(definition));
    // An allowed but incomplete arrangement passes the first check and fails this one. Adding the
    // venting alone is still not enough; the draining has to follow.
    EXPECT_FALSE(required.checkConnections(definition)); // venting and draining required
    definition.Add(cAnschluss(6, 3, 12));
    EXPECT_FALSE(required.checkConnections(definition));
    definition.Add(cAnschluss(7, 3, 7));
    EXPECT_TRUE(required.isValidConnectionList(definition));
    EXPECT_TRUE(required.checkConnections(definition));
    // The code has to be set before it is completed. From "1100" this arrangement, with venting at
    // 12 and draining at 7, makes "1185".
    definition.SetCode(required.getText());
    EXPECT_EQ(CompleteAnschlussCode(definition), QStringLiteral("1185"));

    struct Case {
        int layout;
        int typ;
        int dimension;
        int position;
        bool valid;
    };
    // Each case judges one connection on its own, so a lone flow passes for layout 10007 although
    // that layout also needs venting and draining. Several cases come in pairs that change one
    // value only, such as dimension 5 against 3 for the flow at position 1.
    const Case cases[] = {
        {10007, 2, 5, 1, true},   {10007, 2, 7, 1, true},   {10007, 2, 3, 1, false}, // 3/4" and 1" only
        {10007, 3, 17, 22, true},                                                    // any return dimension
        {10007, 6, 3, 12, true},  {10007, 6, 3, 18, false}, {10007, 6, 3, 1, false}, // no dimension top left
        {10007, 7, 5, 7, true},   {10007, 7, 7, 7, false},  {10007, 7, 3, 1, true},   {10001, 6, 3, 18, true},
        {10001, 7, 7, 1, false}, // dimension group 1
        {10004, 1, 6, 6, true},   {10004, 1, 3, 6, false},  {10004, 2, 3, 11, false}, {10004, 6, 3, 12, true},
        {10001, 1, 6, 6, false},  {10001, 2, 3, 11, true},  {10001, 2, 3, 14, false}, {10008, 4, 3, 15, true},
        {10008, 5, 3, 14, true},  {10008, 4, 3, 19, false}, {10005, 8, 0, 10, true},  {10005, 9, 0, 19, true},
        {10005, 8, 0, 3, false},  {10001, 8, 0, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.layout).isValidConnection(cAnschluss(std::int16_t(c.typ), std::int16_t(c.dimension), c.position)),
                  c.valid)
            << c.layout << ": type " << c.typ << " at " << c.position << " in " << c.dimension;

    // The one-sided coupling, read alike in both position kinds.
    for (const int id : {10009, 10010}) {
        cAnschlussDef coupled(true);
        coupled.Add(cAnschluss(2, 3, 1)).Add(cAnschluss(3, 3, 7)).Add(cAnschluss(8, 0, 11));
        EXPECT_TRUE(Layout(id).checkConnections(coupled)) << id;
        // A second coupling end beyond the one the layout defines breaks the match, although
        // everything that matched before is still there.
        coupled.Add(cAnschluss(9, 0, 12));
        EXPECT_FALSE(Layout(id).checkConnections(coupled)) << id;
    }

    const cAnschlDimGroupList* dims = GetQK97Cache().getAnschlDimGroupList(nullptr, nullptr);
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->Get(dims->find(1, 100, 2)).GetStd().GetDimensionNr(), 5);
    EXPECT_EQ(dims->Get(dims->find(1, 100, 3)).GetStd().GetDimensionNr(), 3); // none marked: the first
    EXPECT_EQ(dims->Get(dims->find(1, 100, 2)).Get(0).GetSurcharge(), cDiscount(1.15, 2, 0));
    const cConnectionCodeImages* images = GetQK97Cache().getConnectionCodeImages(nullptr, nullptr);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->find(7, 1), QStringLiteral("conn_7.bmp"));
}
