// The catalogue's model conditions: each operator on its own, and filters of several conditions
// tested against models and lengths served by the product-data cache.

#include "kivo/models/ClsModelCondition.h"
#include "kivo/models/tests/ModelRows.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/testing/CacheFixture.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace {

using namespace modelrows;

class ModelConditions : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
    const cModelConditionLst& Conditions()
    {
        const cModelConditionLst* list = GetQK97Cache().getModelConditionLst(nullptr, nullptr);
        EXPECT_NE(list, nullptr);
        return *list;
    }
    static cLaengenKey At(int model, int laenge) { return cLaengenKey(cModellKey(1, 100, model), laenge); }
};

} // namespace

TEST(ModelCondition, EachOperatorComparesAsItSays)
{
    struct Case {
        int op;
        const char* wert;
        const char* value;
        bool holds;
    };
    const Case cases[] = {
        {1, "600", "600", true},
        {1, "600", "601", false},
        {1, "600", "600.00005", true},
        {6, "600", "600", false},
        {6, "600", "601", true},
        {2, "600", "599.9", true},
        {2, "600", "600", false},
        {3, "600", "600.0001", true},
        {3, "600", "600", false},
        {4, "600", "600", true},
        {4, "600", "600.00001", false},
        {5, "600", "600", true},
        {5, "600", "599", false},
        {7, "12", "1200", true},
        {7, "12", "512", true},
        {7, "12", "1300", false},
        {8, "1200", "12", true},
        {8, "1200", "200", true},
        {8, "1200", "1300", false},
        {7, "", "1200", false},
        {8, "1200", "", false},
        {7, "ab", "AB", false},
        {9, "600", "600", false},
        {0, "600", "600", false},
        // Either decimal separator, blanks around the stored value dropped.
        {1, "  12,5 ", "12.5", true},
        {2, "12.5", "12,4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wert) + " op " + std::to_string(c.op) + " " + c.value);
        const cCondition condition(1, 1, 0, c.op, QString::fromLatin1(c.wert));
        EXPECT_EQ(condition.CheckText(QString::fromLatin1(c.value)), c.holds);
    }
    EXPECT_TRUE(cCondition(1, 1, 0, 1, QStringLiteral("1200")).CheckFloat(1200.0));
    EXPECT_TRUE(cCondition(1, 1, 0, 7, QStringLiteral("2.5")).CheckFloat(12.5));
    EXPECT_TRUE(cCondition(1, 1, 0, 8, QStringLiteral("-12")).CheckInt(-12));
    EXPECT_THROW(cCondition(1, 1, 0, 2, QStringLiteral("abc")).CheckText(QStringLiteral("1")), platform::db::EConvertError);
    EXPECT_THROW(cCondition(1, 1, 0, 2, QStringLiteral("1")).CheckText(QString()), platform::db::EConvertError);
}

TEST_F(ModelConditions, FiltersHoldWhenAllTheirConditionsHold)
{
    // Lengths 1 to 3 of group 100 are 400, 600 and 1000 mm; model 1 takes lengths 1 to 3, model 2
    // none (no length list entries in its range). Rows of other filter kinds are no conditions.
    Open(ModelGroup(100, 2) + ModelRow(1, 100, 1, {{"MinAbschnitt", "1"}, {"MaxAbschnitt", "3"}})
         + ModelRow(1, 100, 2, {{"MinAbschnitt", "7"}, {"MaxAbschnitt", "9"}})
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("A"))
         + ModelText(1, 100, 2, 1, QStringLiteral("B"), QStringLiteral("B"))
         + QStringLiteral("INSERT INTO Laenge VALUES (1, 100, 1, 400, 0), (1, 100, 2, 600, 0), (1, 100, 3, 1000, 0);"
                          "INSERT INTO Filter VALUES (1, 5, 1, 2, 5, '600', 0), (1, 5, 2, 2, 4, ' 1200 ', 0),"
                          " (2, 5, 3, 2, 9, '0', 0),"
                          " (1, 6, 1, 1, 5, '600', 0), (1, 6, 2, 1, 2, '1000', 0),"
                          " (1, 7, 1, 2, 9, '0', 0), (1, 8, 1, 3, 9, 'x', 0),"
                          " (1, 9, 1, 2, 1, '1', 0), (1, 9, 2, 2, 2, 'no number', 0);"));
    const cModelConditionLst& conditions = Conditions();
    struct Case {
        int filter;
        int model;
        int laenge;
        bool holds;
    };
    const Case cases[] = {
        {5, 1, 599, false},
        {5, 1, 600, true},
        {5, 1, 1200, true},
        {5, 1, 1201, false},
        // Length numbers: only 2 (600 mm) lies in [600, 1000).
        {6, 1, 1, false},
        {6, 1, 2, true},
        {6, 1, 3, false},
        {6, 1, 4, false},
        // A model without that length number in its list fails a length condition.
        {6, 2, 2, false},
        {7, 1, 600, false},
        {8, 1, 1, true},
        // No conditions: holds even for a model the catalogue lacks.
        {4, 9, 1, true},
        // A model that is not valid fails every filter with a condition.
        {8, 9, 1, false},
        // Decided at its first condition; the second would not convert.
        {9, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + "/" + std::to_string(c.model) + "/" + std::to_string(c.laenge));
        EXPECT_EQ(conditions.check(c.filter, At(c.model, c.laenge)), c.holds);
    }
    EXPECT_THROW(conditions.check(9, At(1, 1)), platform::db::EConvertError);
}
