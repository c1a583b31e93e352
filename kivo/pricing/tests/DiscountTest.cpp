/*
 * Checks the arithmetic of a discount, whose type decides what its value means: type 1 adds an
 * amount, type 2 multiplies by a factor and type 3 raises an error once it is used. The same kinds
 * are then read from database columns, where a factor is stored as a percentage, and kept in a set
 * of two positions that checks its index. The last test covers the search ranges, which take their
 * values from the user's ini file, so the program and data folders are redirected before a range
 * object is built.
 */
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "shared/ClsProgIniFile.h"
#include "platform/db/Database.h"
#include "platform/db/tests/TestDatabase.h"

#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <gtest/gtest.h>

namespace {

// The error a type-3 discount raises, shown so it does not show itself later.
template <class F>
bool RaisesNoCalc(F f)
{
    // Declared outside the try block so that it is still in place when the handler calls Show.
    RecordingDisplay display;
    try {
        f();
    } catch (eHKProgCalcErrorNoCalcAllowed& e) {
        EXPECT_EQ(e.Code(), 2001);
        EXPECT_EQ(e.TechnicalText(), "calculation not allowed because of database definition");
        EXPECT_EQ(e.UserText(), "unhandled non defined price");
        EXPECT_EQ(e.Caption(), "fatal");
        e.Show();
        return true;
    }
    // Reached only if f returns normally; an exception of another class passes through and fails
    // the calling test.
    return false;
}

} // namespace

TEST(Discount, ConstructionAndLimit)
{
    // The default is a factor of 1.0, which leaves a price as it is.
    const cDiscount neutral;
    EXPECT_EQ(neutral.GetValue(), 1.0);
    EXPECT_EQ(neutral.GetType(), 2);
    EXPECT_EQ(neutral.GetSub(), 0);
    EXPECT_EQ(cDiscount(100000.0, 1, 0).GetValue(), 100000.0);
    // The limit itself is still allowed, as the line above shows. Anything beyond it resets the
    // value to 1.0 but keeps the type and the sub number.
    const cDiscount big(100000.5, 1, 3);
    EXPECT_EQ(big.GetValue(), 1.0);
    EXPECT_EQ(big.GetType(), 1);
    EXPECT_EQ(big.GetSub(), 3);
    cDiscount copy = big;
    copy = cDiscount(0.85, 2, 0);
    EXPECT_EQ(copy.GetValue(), 0.85);
}

TEST(Discount, ApplyingTable)
{
    struct Case {
        double value;
        std::int16_t type;
        bool active;
        double applied; // to 100.0
        double delta;
    };
    // A factor closer to 1 than 0.0001 counts as inactive and is not applied at all: 1.00005 gives
    // 100.0, not 100.005, while 1.0001 gives 100.01. An amount must be positive to be active, so
    // -5.0 changes nothing, and types 0 and 7 leave the price alone whatever their value.
    const Case cases[] = {
        {1.22, 2, true, 122.0, 22.0},    {0.85, 2, true, 85.0, -15.0},    {1.00005, 2, false, 100.0, 0.0},
        {1.0001, 2, true, 100.01, 0.01}, {0.9999, 2, true, 99.99, -0.01}, {35.5, 1, true, 135.5, 35.5},
        {0.0, 1, false, 100.0, 0.0},     {-5.0, 1, false, 100.0, 0.0},    {7.0, 0, false, 100.0, 0.0},
        {7.0, 7, false, 100.0, 0.0},
    };
    for (const Case& c : cases) {
        const cDiscount d(c.value, c.type, 0);
        EXPECT_EQ(d.IsActive(), c.active) << c.value << " type " << c.type;
        // Compared with a tolerance because products such as 100 * 1.0001 have no exact binary
        // value.
        EXPECT_NEAR(d.ApplyTo(100.0), c.applied, 1e-9) << c.value << " type " << c.type;
        EXPECT_NEAR(d.GetDelta(100.0), c.delta, 1e-9) << c.value << " type " << c.type;
    }
}

TEST(Discount, NotCalculableRaisesOnEveryUse)
{
    // Building the discount raises nothing; the error comes from the three calls that need its
    // value.
    const cDiscount d(0.0, 3, 0);
    EXPECT_TRUE(RaisesNoCalc([&] { (void)d.IsActive(); }));
    EXPECT_TRUE(RaisesNoCalc([&] { (void)d.GetDelta(100.0); }));
    EXPECT_TRUE(RaisesNoCalc([&] { (void)d.ApplyTo(100.0); }));
    EXPECT_EQ(d.GetType(), 3); // reading it is fine
}

TEST(Discount, Equality)
{
    // Values are compared with a tolerance: a gap of 0.00005 is equal, one of 0.0002 is not. Type
    // and sub number must match exactly.
    EXPECT_TRUE(cDiscount(1.2, 2, 0) == cDiscount(1.20005, 2, 0));
    EXPECT_FALSE(cDiscount(1.2, 2, 0) == cDiscount(1.2002, 2, 0));
    EXPECT_TRUE(cDiscount(1.2, 2, 0) != cDiscount(1.2, 2, 1));
    EXPECT_TRUE(cDiscount(1.2, 2, 0) != cDiscount(1.2, 1, 0));
}

TEST(Discount, ReadFromTheCurrentRow)
{
    const QString file = kivotest::NewFolder("db") + "/surcharges.db";
    // Each row takes another path. Mode 2 turns a percentage into a factor (22 becomes 1 + 22 /
    // 100 = 1.22), modes 1 and 3 keep the number, and modes 0 and 4 fall back to the neutral
    // factor. The 200000 is kept, although the constructor that takes a value would reset it to
    // 1.0.
    kivotest::CreateDatabase(file, "",
                             "CREATE TABLE t (n INTEGER, Mehrpreis REAL, MehrpreisMode INTEGER);"
                             "INSERT INTO t VALUES (1, 22, 2), (2, 35.5, 1), (3, 12, 3), (4, 9, 0), (5, 9, 4), (6, 200000, 1);");
    platform::db::Connection connection;
    connection.SetDriverName("SQLite");
    connection.Params().Add("Database", file);
    connection.Open();
    platform::db::Query query(&connection);
    query.SetSQL("SELECT * FROM t ORDER BY n");
    query.Open();
    struct Expected {
        double value;
        std::int16_t type;
    };
    const Expected expected[] = {{1.22, 2}, {35.5, 1}, {12, 3}, {1.0, 2}, {1.0, 2}, {200000, 1}};
    // The expectations run in step with the rows, which relies on the ORDER BY in the query.
    for (const Expected& e : expected) {
        ASSERT_FALSE(query.Eof());
        const cDiscount d(query, "mehrpreis", "MEHRPREISMODE"); // column names ignore case
        EXPECT_DOUBLE_EQ(d.GetValue(), e.value);
        EXPECT_EQ(d.GetType(), e.type);
        EXPECT_EQ(d.GetSub(), 0);
        query.Next();
    }
    // The loop has moved past the last row, so the query goes back to a real one; the unknown
    // column is then the sole reason to throw.
    query.First();
    EXPECT_THROW(cDiscount(query, "Gibtsnicht", "MehrpreisMode"), platform::db::EDatabaseError);
}

TEST(Discount, TheTwoPositionsOfARecord)
{
    cDiscounts set;
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.get(0), cDiscount());
    set.set(1, cDiscount(0.9, 2, 4));
    const cDiscounts copy = set;
    // Changing the original after copying shows that the copy holds its own values.
    set.set(1, cDiscount(5.0, 1, 0));
    EXPECT_EQ(copy.get(1), cDiscount(0.9, 2, 4));
    // The nearest indexes outside the valid range of 0 to 1, each tried for reading and writing.
    for (int index : {-1, 2}) {
        for (bool setting : {false, true}) {
            try {
                if (setting)
                    set.set(index, cDiscount(0.5, 2, 0));
                else
                    set.get(index);
                ADD_FAILURE() << index;
            } catch (const eHKProgError& e) {
                // Like Show in the helper above, this keeps the error from showing itself later.
                e.MarkHandled();
                EXPECT_EQ(e.Code(), 0);
                EXPECT_EQ(e.TechnicalText(), setting ? QStringLiteral("fatal range error in cDiscounts::set")
                                                     : QStringLiteral("fatal range error in cDiscounts::get"));
            }
        }
    }
    // The refused calls have left both positions untouched.
    EXPECT_EQ(set.get(0), cDiscount());
    EXPECT_EQ(set.get(1), cDiscount(5.0, 1, 0));
    set.Reset();
    EXPECT_EQ(set.get(1), cDiscount());
}

TEST(SearchRanges, DefaultsAndHeightTolerancesFollowLengthOnes)
{
    // Both redirections come before the first range object, so the settings of the machine's user
    // cannot change the results.
    platform::OverrideProgramFile(kivotest::NewFolder("prog") + "/KIVO");
    kivotest::SetEnv("XDG_DATA_HOME", kivotest::NewFolder("data"));
    {
        // No ini file has been written yet, so these are the built-in defaults.
        const cHKSearchRanges r;
        EXPECT_EQ(r.GetMaxDivNeg(), 5);
        EXPECT_EQ(r.GetMaxDivPos(), 5);
        EXPECT_EQ(r.GetMaxDivHeightNeg(), 5);
        EXPECT_EQ(r.GetMaxDivHeightPos(), 5);
        EXPECT_EQ(r.GetMaxQUnderrun(), 4);
        EXPECT_EQ(r.GetMaxQOverrun(), 4);
    }
    // maxdivheightneg is left out and follows maxdivneg, giving 7, while maxdivheightpos has its
    // own 2. The x is not a number, so maxqoverrun stays at its default of 4.
    kivotest::WriteFile(cProgIniFileUAC::BuildPath(false),
                        "[user]\nmaxdivneg=7\nmaxdivpos=9\nmaxdivheightpos=2\nmaxqunderrun=1\nmaxqoverrun=x\n");
    const cHKSearchRanges r;
    EXPECT_EQ(r.GetMaxDivNeg(), 7);
    EXPECT_EQ(r.GetMaxDivPos(), 9);
    EXPECT_EQ(r.GetMaxDivHeightNeg(), 7);
    EXPECT_EQ(r.GetMaxDivHeightPos(), 2);
    EXPECT_EQ(r.GetMaxQUnderrun(), 1);
    EXPECT_EQ(r.GetMaxQOverrun(), 4);
    // The override is global to the process and would otherwise carry over into later tests.
    platform::OverrideProgramFile(QString());
}
