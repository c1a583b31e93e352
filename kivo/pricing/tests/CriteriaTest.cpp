// The criteria of the extended search and their list.

#include "kivo/pricing/tests/SearchRows.h"

#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/ClsSeekCriteria.h"

using modelrows::ModelGroup;
using searchrows::Model;

// A fixture whose tests first put rows into the database with Open and then look models up through
// the cache.
class SeekCriteria : public SearchTest {
protected:
    // The result of the lookup is dereferenced straight away, so nr must be a model that the test
    // has opened in group 100.
    const cModell& Get(int nr) { return *GetQK97Cache().getModell(cModellKey(1, 100, nr)); }
};

TEST_F(SeekCriteria, EachCriterionAndItsCopy)
{
    // The two models are opposites in each tested column, so a criterion that reads the wrong
    // column gives a wrong answer for at least one of them.
    Open(ModelGroup(100, 2) + Model(100, 1, 100, {{"EntschKriterium2", "1"}, {"Lamellen", "1"}, {"ElementAbstand", "60.0"}})
         + Model(100, 2, 100, {{"EntschKriterium1", "1"}, {"EntschKriterium3", "1"}, {"ElementAbstand", "60.5"}}));
    cCriteriaElementAbstaende spacings;
    spacings.AddAbstand(50);
    spacings.AddAbstand(60);
    struct Case {
        const char* name;
        std::unique_ptr<cSeekCriteria> criteria;
        bool first, second;
    };
    // The first argument counts from 0, so 1 stands for EntschKriterium2, and true turns the
    // demand into a ban: (1, true) refuses model 1, which has that flag. A spacing must match
    // exactly, as 60.5 fails against 50 and 60, and an empty spacing set accepts nothing.
    Case cases[] = {
        {"without 2", std::make_unique<cCriteriaManualDefineX>(1, true), false, true},
        {"with 2", std::make_unique<cCriteriaManualDefineX>(1, false), true, false},
        {"with 1", std::make_unique<cCriteriaManualDefineX>(0, false), false, true},
        {"without 3", std::make_unique<cCriteriaManualDefineX>(2, true), true, false},
        {"fins", std::make_unique<cCriteriaLamellenOnly>(), true, false},
        {"no fins", std::make_unique<cCriteriaLamellenForbidden>(), false, true},
        {"50 or 60 mm", spacings.Clone(), true, false},
        {"no spacing", std::make_unique<cCriteriaElementAbstaende>(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.criteria->Accept(Get(1)), c.first);
        EXPECT_EQ(c.criteria->Accept(Get(2)), c.second);
        const std::unique_ptr<cSeekCriteria> copy = c.criteria->Clone();
        EXPECT_EQ(copy->Accept(Get(1)), c.first);
        EXPECT_EQ(copy->Accept(Get(2)), c.second);
        // The length makes no difference to these criteria: 12345 gets the same answer as the
        // model alone.
        EXPECT_EQ(copy->AcceptLength(Get(1), 12345), c.first);
        EXPECT_FALSE(copy->IsLengthDependent());
        EXPECT_EQ(copy->GetDescription(), QString());
    }
}

TEST_F(SeekCriteria, AListAcceptsWhatAllItsCriteriaAccept)
{
    Open(ModelGroup(100, 2) + Model(100, 1, 100, {{"Lamellen", "1"}}) + Model(100, 2, 100));
    cSeekCriteriaList list;
    // An empty list sets no condition, unlike an empty set of spacings.
    EXPECT_TRUE(list.AcceptAll(Get(1)));
    EXPECT_TRUE(list.AcceptAll(Get(2)));
    {
        // The list keeps its own copy.
        const cCriteriaLamellenOnly fins;
        // fins is destroyed at the end of this block, so the checks below would read a dead object
        // if Add had kept just its address.
        list.Add(fins);
    }
    EXPECT_TRUE(list.AcceptAll(Get(1)));
    EXPECT_FALSE(list.AcceptAll(Get(2)));
    // The two criteria contradict each other, which leaves no model that satisfies both.
    list.Add(cCriteriaLamellenForbidden());
    EXPECT_FALSE(list.AcceptAll(Get(1)));
    EXPECT_FALSE(list.AcceptAll(Get(2)));
    EXPECT_EQ(list.Count(), 2);
}
