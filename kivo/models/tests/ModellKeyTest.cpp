#include "kivo/database/ClsModellKey.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

void ExpectKey(const cModellKey& key, int maker, int group, int model)
{
    EXPECT_EQ(key.GetHerstellerNr(), maker);
    EXPECT_EQ(key.GetProdukteGruppeNr(), group);
    EXPECT_EQ(key.GetModellNr(), model);
}

} // namespace

TEST(ModellKey, CombinedNumberAndBack)
{
    struct Case {
        int maker, group, model, combined;
        int backGroup, backModel; // the key the combined number turns back into (maker 1)
    };
    const Case cases[] = {
        {1, 150, 7, 1500007, 150, 7},
        {2, 150, 7, 1500007, 150, 7}, // the maker takes no part
        {1, 149, 9999, 1499999, 149, 9999},
        {1, 150, 10000, 1510000, 151, 0}, // a model number out of range spills into the group
        {0, 0, 0, 0, 0, 0},               // no model
        {1, 0, -5, -5, 0, -5},            // division and remainder truncate toward zero
        {1, -150, -7, -1500007, -150, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maker) + "/" + std::to_string(c.group) + "/" + std::to_string(c.model));
        const cModellKey key(c.maker, c.group, c.model);
        ExpectKey(key, c.maker, c.group, c.model);
        EXPECT_EQ(key.GetCombinedNo(), c.combined);
        const cModellKey back(key.GetCombinedNo());
        ExpectKey(back, 1, c.backGroup, c.backModel);
        EXPECT_EQ(back.GetCombinedNo(), c.combined);
    }
}

TEST(ModellKey, EqualityAndOrderIgnoreTheMaker)
{
    EXPECT_TRUE(cModellKey(1, 150, 7) == cModellKey(2, 150, 7));
    EXPECT_FALSE(cModellKey(1, 150, 7) != cModellKey(2, 150, 7));
    EXPECT_FALSE(cModellKey(1, 150, 7) < cModellKey(2, 150, 7));
    EXPECT_FALSE(cModellKey(2, 150, 7) < cModellKey(1, 150, 7));
    EXPECT_FALSE(cModellKey(1, 150, 7) == cModellKey(1, 150, 8));

    // Ordered by the combined number, not maker first: a higher maker does not sort later.
    EXPECT_TRUE(cModellKey(9, 149, 9999) < cModellKey(1, 150, 0));
    EXPECT_FALSE(cModellKey(1, 150, 0) < cModellKey(9, 149, 9999));
    EXPECT_TRUE(cModellKey(1, 0, -5) < cModellKey(0, 0, 0));

    // A map keyed by models holds one entry per combined number; the first key inserted stays.
    std::map<cModellKey, std::string> models;
    models.emplace(cModellKey(2, 150, 7), "maker 2");
    models.emplace(cModellKey(1, 150, 7), "maker 1");
    models.emplace(cModellKey(1, 149, 9999), "before");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models.begin()->second, "before");
    const auto found = models.find(cModellKey(1500007));
    ASSERT_NE(found, models.end());
    EXPECT_EQ(found->second, "maker 2");
    EXPECT_EQ(found->first.GetHerstellerNr(), 2);
}

TEST(ModellKey, CopiesAndProductGroupKeyCarryTheMaker)
{
    const cModellKey key(3, 150, 7);
    cModellKey copy(key);
    ExpectKey(copy, 3, 150, 7);
    cModellKey assigned(1, 1, 1);
    assigned = key;
    ExpectKey(assigned, 3, 150, 7);

    const cProdukteGruppeKey group = key.GetProdukteGruppeKey();
    EXPECT_EQ(group.getHerstellerNr(), 3);
    EXPECT_EQ(group.getProdukteGruppeNr(), 150);
    // Through the combined number the maker is lost: always 1.
    EXPECT_EQ(cModellKey(key.GetCombinedNo()).GetProdukteGruppeKey(), cProdukteGruppeKey(1, 150));
}
