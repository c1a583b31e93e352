// Project records: the change rules of the common fields, the radiator's data setter, clones, and
// the parent links with their id counter.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "shared/ClsProgIniFile.h"

#include "platform/testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts the change hook.
template <class Kind>
struct Counted : Kind {
    int changes = 0;
    // Overrides the records' virtual hook. The count runs on for the life of the object, so the
    // expected numbers in a test are running totals and not the changes of the last call.
    void Changed() override { ++changes; }
};

// Builds an equal value on each call, so that a test can compare a colour held by a record with a
// fresh one instead of keeping the original.
cHKFarbe Blue()
{
    return cHKFarbe(QStringLiteral("5010"), QStringLiteral("Enzianblau"), cDiscount(1.22, 2, 0), 0x0E294B, 0);
}

// The fallback -99 comes back when the key is absent. It cannot be mistaken for a drawn id, as the
// tests expect ids from 1 upwards.
int StoredElementId()
{
    return cProgIniFileUAC().GetIniFile()->ReadInteger(QStringLiteral("global"), QStringLiteral("ElementID"), -99);
}

// With the key gone the next drawn id is 1. The tests that state exact ids call this first,
// because the counter lives in the settings file and outlasts a single test.
void ForgetElementId()
{
    cProgIniFileUAC().GetIniFile()->DeleteKey(QStringLiteral("global"), QStringLiteral("ElementID"));
}

} // namespace

TEST(Record, CommonFieldsCallTheHookOnlyOnARealChange)
{
    Counted<cHKProgPrjEleAcc> record;
    EXPECT_EQ(record.GetQuantity(), 1.0);
    // The setter compares with a tolerance. A step of 0.00005 leaves the old 1.0 in place and does
    // not call the hook, while the next one of 0.0002 is stored and counted.
    record.SetQuantity(1.00005);
    EXPECT_EQ(record.GetQuantity(), 1.0);
    record.SetQuantity(1.0002);
    EXPECT_EQ(record.GetQuantity(), 1.0002);
    EXPECT_EQ(record.changes, 1);

    // Of the three calls two count: the first replaces the empty room and the third differs in
    // case from "B12". With the one change of the quantity this gives 3.
    record.SetRoomNo(QStringLiteral("B12"));
    record.SetRoomNo(QStringLiteral("B12"));
    record.SetRoomNo(QStringLiteral("b12"));
    EXPECT_EQ(record.changes, 3);

    // The comment is saved with the record: a new one is a change, the same one again is not.
    record.SetComment(QStringLiteral("Nische links"));
    record.SetComment(QStringLiteral("Nische links"));
    EXPECT_EQ(record.changes, 4);

    // The whole set is compared, so handing over an equal set a second time is no change. Place 0
    // was not set and reads back as a default discount.
    cDiscounts discounts;
    discounts.set(1, cDiscount(0.9, 2, 0));
    record.SetDiscounts(discounts);
    record.SetDiscounts(discounts);
    EXPECT_EQ(record.changes, 5);
    EXPECT_EQ(record.GetDiscounts().get(1), cDiscount(0.9, 2, 0));
    EXPECT_EQ(record.GetDiscounts().get(0), cDiscount());
}

TEST(Record, NewRecordsOfEachKind)
{
    cHKProgPrjEleRad rad;
    // Peek reports what is there without creating it, while GetRadData() creates the data on its
    // first call. The null check therefore has to come before the line that reads the temperature.
    EXPECT_EQ(rad.PeekRadData(), nullptr);
    EXPECT_EQ(rad.GetPrice(), 0.0);
    EXPECT_EQ(rad.GetRadData().GetRoomTemperatureCool(), 26.0);
    EXPECT_NE(rad.PeekRadData(), nullptr);

    cHKProgPrjEleDSP panel;
    // Unlike the radiator, a panel has its data from the start.
    ASSERT_NE(panel.PeekDSPData(), nullptr);
    EXPECT_EQ(panel.GetDSPData().GetRoomTemperatureHeat(), 20.0);
    EXPECT_FALSE(panel.GetDSPData().HasColor());
    try {
        panel.GetPrice();
        // Reached only when GetPrice() returns instead of throwing, which would otherwise pass
        // unnoticed.
        ADD_FAILURE() << "a panel has no price";
    } catch (const eHKProgCalcErrorNoCalcAllowed& e) {
        // Keeps the error from showing itself when it is destroyed, since the test has dealt with
        // it.
        e.MarkHandled();
        EXPECT_EQ(e.Code(), 2001);
    }

    cHKProgPrjEleAcc acc;
    EXPECT_EQ(acc.GetPrice(), 0.0);
    EXPECT_EQ(acc.PeekAccData(), nullptr);
    cHKProgPrjEleCustom custom;
    EXPECT_EQ(custom.GetPrice(), 0.0);
    custom.SetCustomData(cHKProgCustomData(1234567.89, QStringLiteral("Sonder"), nullptr));
    EXPECT_EQ(custom.GetPrice(), 1234567.89); // exchange rate 1 by default, no rounding
    EXPECT_EQ(custom.GetRelation(), nullptr);
}

TEST(Record, SetRadDataTakesASecondColourOnlyWithAMainColour)
{
    // The source has a second colour but no main colour. The two ways through the setter treat
    // this differently: a record without data clones it as it is, one with data drops the second
    // colour.
    cHKProgRadData source;
    source.SetSecondColor(Blue());
    source.GetHeatingData().Model = 4;
    // The call itself creates the vector. An empty one still counts as present after the clone,
    // but the assignment further down leaves the target without executions.
    source.GetExecutions(); // empty vector

    Counted<cHKProgPrjEleRad> first;
    first.SetRadData(source); // no data yet: a clone, which keeps everything
    EXPECT_TRUE(first.GetRadData().HasSecondColor());
    EXPECT_TRUE(first.GetRadData().HasExecutions());
    EXPECT_EQ(first.changes, 1);

    Counted<cHKProgPrjEleRad> record;
    cHKProgRadData& held = record.GetRadData();
    // Gives the target parts that the source lacks or holds empty: a main colour, cooling data, a
    // connection and an execution. The checks below show that the assignment removes them rather
    // than merging.
    held.SetMainColor(Blue());
    held.GetCoolingData().Model = 8;
    held.GetConnection();
    held.GetExecutions().push_back(
        cHKProgExecution(cConstructionDispatchKey(1, 2, 3, 4, 4), QStringLiteral("x"), cDiscount(), QString(), 1.0, 0.0, 0.0, 0));
    source.SetRoomTemperatureHeat(15.0);
    source.SetFlags(1);
    record.SetRadData(source);
    // Filling the data through the reference did not call the hook. The single change comes from
    // SetRadData().
    EXPECT_EQ(record.changes, 1);
    EXPECT_EQ(&record.GetRadData(), &held); // assigned in place
    EXPECT_EQ(held.GetRoomTemperatureHeat(), 15.0);
    EXPECT_EQ(held.GetFlags(), 1);
    EXPECT_FALSE(held.HasMainColor());
    EXPECT_FALSE(held.HasSecondColor());
    EXPECT_EQ(held.PeekHeatingData()->Model, 4);
    EXPECT_FALSE(held.HasCoolingData());
    EXPECT_FALSE(held.HasConnection());
    EXPECT_FALSE(held.HasExecutions());

    // Now that the source has a main colour, the same assignment takes the second colour as well.
    // The reference is still good because the data object was not replaced.
    source.SetMainColor(DefaultRecordColor());
    record.SetRadData(source);
    EXPECT_EQ(*held.PeekSecondColor(), Blue());
}

TEST(Record, ClonesCopyDataAndCommonFieldsButNoRelation)
{
    cHKProgPrjEleAcc acc;
    acc.SetAccData(cHKProgAccData(3, 10.0, QStringLiteral("K3"), QStringLiteral("Konsole"), nullptr));
    acc.SetQuantity(4.0);
    acc.SetRoomNo(QStringLiteral("R1"));
    acc.SetComment(QStringLiteral("links"));
    cDiscounts discounts;
    discounts.set(0, cDiscount(20.0, 1, 0));
    acc.SetDiscounts(discounts);
    // The arguments are the record's own id, here 0 for none, and then the id of its parent.
    acc.SetRelation(cHKProgEleRelation(0, 7));

    const std::unique_ptr<cHKProgProjectElement> clone = acc.Clone();
    auto* accClone = dynamic_cast<cHKProgPrjEleAcc*>(clone.get());
    ASSERT_NE(accClone, nullptr);
    EXPECT_EQ(accClone->GetAccData().GetArtNo(), QStringLiteral("K3"));
    // Different addresses show that the clone owns a copy of the data, so changing one record
    // leaves the other alone.
    EXPECT_NE(accClone->PeekAccData(), acc.PeekAccData());
    EXPECT_EQ(accClone->GetQuantity(), 4.0);
    EXPECT_EQ(accClone->GetRoomNo(), QStringLiteral("R1"));
    EXPECT_EQ(accClone->GetComment(), QStringLiteral("links"));
    EXPECT_EQ(accClone->GetDiscounts().get(0), cDiscount(20.0, 1, 0));
    EXPECT_EQ(accClone->GetRelation(), nullptr);

    cHKProgPrjEleRad rad;
    // A record without data gives a clone without data. The temporary clone lives to the end of
    // the full expression, which is long enough for the reference taken from it.
    EXPECT_EQ(dynamic_cast<cHKProgPrjEleRad&>(*rad.Clone()).PeekRadData(), nullptr);
    rad.GetRadData().SetSecondColor(Blue());
    EXPECT_TRUE(dynamic_cast<cHKProgPrjEleRad&>(*rad.Clone()).GetRadData().HasSecondColor());

    cHKProgPrjEleDSP panel;
    panel.GetDSPData().SetColor(Blue());
    auto panelClone = panel.Clone();
    EXPECT_EQ(dynamic_cast<cHKProgPrjEleDSP&>(*panelClone).GetDSPData().GetColor(), Blue());
    EXPECT_NE(dynamic_cast<cHKProgPrjEleDSP&>(*panelClone).PeekDSPData(), panel.PeekDSPData());
}

// The first link draws id 1 for the radiator and the second reuses it. The children get no id of
// their own, just the parent's. The stored number is the next one to hand out, hence 2 after one
// draw.
TEST(Relation, LinkDrawsOneIdPerParent)
{
    ForgetElementId();
    cHKProgPrjEleRad radiator;
    cHKProgPrjEleAcc first, second;
    cHKProgEleRelation::Link(&radiator, &first);
    cHKProgEleRelation::Link(&radiator, &second);
    ASSERT_NE(radiator.GetRelation(), nullptr);
    EXPECT_EQ(radiator.GetRelation()->GetRelationshipID(), 1);
    EXPECT_EQ(radiator.GetRelation()->GetParentID(), 0);
    for (const cHKProgPrjEleAcc* child : {&first, &second}) {
        EXPECT_EQ(child->GetRelation()->GetRelationshipID(), 0);
        EXPECT_EQ(child->GetRelation()->GetParentID(), 1);
    }
    EXPECT_EQ(StoredElementId(), 2);

    // A child that already has a relation keeps its own id.
    cHKProgPrjEleRad other;
    cHKProgPrjEleAcc linked;
    linked.SetRelation(cHKProgEleRelation(5, 1));
    // The link replaces the old parent 1 by the id 2 just drawn for `other`, and the child's own 5
    // stays.
    cHKProgEleRelation::Link(&other, &linked);
    EXPECT_EQ(linked.GetRelation()->GetRelationshipID(), 5);
    EXPECT_EQ(linked.GetRelation()->GetParentID(), 2);
    EXPECT_EQ(StoredElementId(), 3);

    // With either side null nothing is linked and no number is used up, so the counter stays at 3.
    cHKProgEleRelation::Link(nullptr, &linked);
    cHKProgEleRelation::Link(&other, nullptr);
    EXPECT_EQ(StoredElementId(), 3);
}

TEST(Relation, AParentThatIsOnlyAChildGetsAnIdOfItsOwn)
{
    ForgetElementId();
    cHKProgPrjEleRad radiator;
    cHKProgPrjEleAcc console, screw;
    cHKProgEleRelation::Link(&radiator, &console); // console: (0, 1)
    // The console has a relation but its own id is 0, so the screw could not refer to it. Linking
    // draws 2 for the console and must leave its link to the radiator, parent 1, as it was.
    cHKProgEleRelation::Link(&console, &screw);
    EXPECT_EQ(console.GetRelation()->GetRelationshipID(), 2);
    EXPECT_EQ(console.GetRelation()->GetParentID(), 1);
    EXPECT_EQ(screw.GetRelation()->GetParentID(), 2);

    // So does one with a relation that names no id.
    cHKProgPrjEleRad loaded;
    loaded.SetRelation(cHKProgEleRelation());
    // Linking the screw again moves it from parent 2 to parent 3.
    cHKProgEleRelation::Link(&loaded, &screw);
    EXPECT_EQ(loaded.GetRelation()->GetRelationshipID(), 3);
    EXPECT_EQ(screw.GetRelation()->GetParentID(), 3);
}

TEST(Relation, TwoProgramsDrawingIdsAtOnceNeverGetTheSameOne)
{
    ForgetElementId();
    constexpr int kEach = 150;
    const QString childIds = kivotest::NewFolder(QStringLiteral("ids")) + QStringLiteral("/child");
    // The child process works on the same settings file as this one. Both run the same read and
    // write of the counter side by side, so a draw that did not shut the other out would show up
    // as a duplicate.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QFile out(childIds);
        // _exit ends the child at once, so it does not run on into the remaining tests or the exit
        // handlers copied from the parent.
        if (!out.open(QIODevice::WriteOnly))
            ::_exit(2);
        for (int i = 0; i < kEach; ++i)
            out.write(QByteArray::number(cHKProgEleRelation::NewElementID()) + '\n');
        // Closing writes out the buffered lines. _exit runs no destructors, so without this the
        // ids could be lost.
        out.close();
        ::_exit(0);
    }
    std::set<int> ids;
    // Draws before waiting for the child, so that the two loops can overlap.
    for (int i = 0; i < kEach; ++i)
        ids.insert(cHKProgEleRelation::NewElementID());
    int status = 0;
    // The file may be read only after the child has ended and reported success, as its lines are
    // complete then.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QList<QByteArray> lines = kivotest::ReadFile(childIds).split('\n');
    int fromChild = 0;
    for (const QByteArray& line : lines) {
        // The last line ends with a line break, so the split leaves an empty piece at the end.
        if (!line.isEmpty()) {
            ids.insert(line.toInt());
            ++fromChild;
        }
    }
    EXPECT_EQ(fromChild, kEach);
    // A set drops duplicates, so 300 entries from 2 * 150 draws mean that no id came twice. With
    // the smallest at 1 and the largest at 300 there is no gap either, and the counter stands at
    // 301.
    EXPECT_EQ(int(ids.size()), 2 * kEach);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 2 * kEach);
    EXPECT_EQ(StoredElementId(), 2 * kEach + 1);
}
