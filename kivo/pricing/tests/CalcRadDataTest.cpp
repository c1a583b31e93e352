// The entry that calculates a model at one length: the length and section count by composition
// code, the fields it sets before the calculation, keys without a model and models the cache
// lacks.

#include "kivo/pricing/tests/SearchRows.h"

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/database/ClsHKDataRecord.h"

using modelrows::ModelGroup;
using searchrows::Lengths;
using searchrows::Model;

namespace {

const cTempInfo kRatingPoint(75, 65, 20);

cHKDataRecord Calculated(const cModellKey& key, int laengeNr, std::uint32_t needed = 0)
{
    cHKDataRecord record{};
    CalcRadDataForModel(kRatingPoint, record, key, laengeNr, needed, 0);
    return record;
}

} // namespace

class CalcRadDataEntry : public SearchTest {};

TEST_F(CalcRadDataEntry, LengthAndSectionsByCompositionCode)
{
    Open(ModelGroup(210, 1, 1) + Model(210, 1, 50, {{"ElementAbstand", "60.0"}, {"Laengenabweichung", "5.0"}})
         + ModelGroup(100, 2) + Lengths(100, {{1, 400, false}, {2, 1000, false}})
         + Model(100, 1, 1000, {{"Laengenabweichung", "-0.7"}}) + ModelGroup(300, 3)
         + Model(300, 1, 100, {{"ElementAbstand", "100.0"}, {"Laengenabweichung", "2.5"}}) + ModelGroup(400, 4)
         + Lengths(400, {{7, 700, false}}) + Model(400, 1, 800));
    struct Case {
        cModellKey key;
        int laengeNr;
        int len, lenNo, linkCount, code;
        double distance;
        std::uint32_t powerEN;
    };
    for (const Case& c : {
             // Sections: the count times the spacing plus the deviation.
             Case{cModellKey(1, 210, 1), 10, 605, 10, 10, 1, 60.0, 500},
             // Metres: the list's length plus the deviation, cut toward zero, which the output
             // follows.
             Case{cModellKey(1, 100, 1), 2, 999, 2, 0, 2, 0.0, 999},
             // A number the list lacks leaves the length 0.
             Case{cModellKey(1, 100, 1), 5, 0, 5, 0, 2, 0.0, 0},
             // Spacing: the number is the length in mm; the output counts the spacings in the
             // number less the whole millimetres of the deviation.
             Case{cModellKey(1, 300, 1), 650, 652, 650, 6, 3, 100.0, 648},
             // Any other code: the list's length; the output is the nominal one.
             Case{cModellKey(1, 400, 1), 7, 700, 7, 0, 4, 0.0, 800},
         }) {
        SCOPED_TRACE(c.key.GetCombinedNo());
        SCOPED_TRACE(c.laengeNr);
        const cHKDataRecord record = Calculated(c.key, c.laengeNr, 500);
        EXPECT_EQ(record.Len, c.len);
        EXPECT_EQ(record.LenNo, c.lenNo);
        EXPECT_EQ(record.LinkCount, c.linkCount);
        EXPECT_EQ(record.CompositionCode, c.code);
        EXPECT_EQ(record.ElementDistance, c.distance);
        EXPECT_EQ(record.PowerEN, c.powerEN);
        EXPECT_EQ(record.PowerNeeded, 500u);
        EXPECT_EQ(record.Producer, 1);
        EXPECT_EQ(record.OutgoingTemperature, 75.0);
        EXPECT_EQ(record.ReturnTemperature, 65.0);
    }
}

TEST_F(CalcRadDataEntry, NoLengthCalculatesAtLengthZero)
{
    Open(ModelGroup(100, 2) + Lengths(100, {{1, 400, false}}) + Model(100, 1, 1000));
    cHKDataRecord record{};
    record.Len = 1234;
    record.LenNo = 9;
    CalcRadDataForModel(kRatingPoint, record, cModellKey(1, 100, 1), -1, 0, 0);
    EXPECT_EQ(record.Len, 0);
    EXPECT_EQ(record.LenNo, 9);
    EXPECT_EQ(record.PowerEN, 0u);
    EXPECT_EQ(record.Model, 1);
    EXPECT_EQ(record.PowerDifference, 9999);
}

TEST_F(CalcRadDataEntry, KeysWithoutAModelSetOnlyThePreparedFields)
{
    Open(ModelGroup(100, 2) + Lengths(100, {{1, 400, false}}) + Model(100, 1, 1000));
    for (const cModellKey& key : {cModellKey(1, 0, 1), cModellKey(1, 100, 0), cModellKey(1, -3, 5)}) {
        SCOPED_TRACE(key.GetCombinedNo());
        cHKDataRecord record{};
        record.PowerReal = 77;
        record.CompositionCode = 2;
        record.Height = 300;
        CalcRadDataForModel(cTempInfo(70, 55, 20), record, key, 1, 1200, 3);
        EXPECT_EQ(record.PowerReal, 0u);
        EXPECT_EQ(record.PowerNeeded, 1200u);
        EXPECT_EQ(record.VentilatorStep, 3);
        EXPECT_EQ(record.CompositionCode, 0);
        EXPECT_EQ(record.OutgoingTemperature, 70.0);
        EXPECT_EQ(record.Height, 300);
        EXPECT_EQ(record.Model, 0);
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(CalcRadDataEntry, AMissingModelIsReportedAndNotCalculated)
{
    Open(ModelGroup(100, 2) + Lengths(100, {{1, 400, false}}) + Model(100, 1, 1000));
    // Once without and once with the group's model list in the cache.
    for (bool listLoaded : {false, true}) {
        SCOPED_TRACE(listLoaded);
        GetQK97Cache().clear();
        display.shown.clear();
        if (listLoaded)
            GetQK97Cache().getModellListe(nullptr, cProdukteGruppeKey(1, 100), nullptr);
        const cHKDataRecord record = Calculated(cModellKey(1, 100, 42), 1);
        EXPECT_EQ(record.Model, 0);
        EXPECT_EQ(record.Len, 0);
        ASSERT_EQ(display.shown.size(), 1);
        EXPECT_TRUE(display.shown[0].text.contains(QStringLiteral("100 - 42"))) << display.shown[0].text.toStdString();
    }
}
