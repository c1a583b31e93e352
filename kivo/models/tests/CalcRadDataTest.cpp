// The output calculation of a model: dimensions, heating, cooling and electric outputs, mass
// flows, deviations and prices filled into a data record, and the mounting quantities. Expected
// outputs are worked out here from EN 442 (Q = Qn * (dT / dTn)^n), not through the formulas.

#include "kivo/models/ClsModell.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsHKDataRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace {

// The mean difference of the catalogue's rating conditions 75/65/20.
constexpr double kRatingDifference = 49.8329073;

using cCalcValues = std::map<QString, QString>;

// A model row with the key and the columns given; every other column is left empty.
QString CalcModel(int group, int nr, const cCalcValues& values, const QString& name = QStringLiteral("Modell"))
{
    // Column names and cells grow side by side and must stay in step. Cells go into the SQL as
    // they are, so a text value brings its own quotes, as "'EL-1500'" does.
    QStringList columns{QStringLiteral("HerstellerNr"), QStringLiteral("ProdukteGruppeNr"), QStringLiteral("ModellNr")};
    QStringList cells{QStringLiteral("1"), QString::number(group), QString::number(nr)};
    for (const auto& [column, value] : values) {
        columns << column;
        cells << value;
    }
    // The first arg call fills %1 and %2 together; each later one fills the lowest marker left, so
    // group, nr and name must keep this order. Model 2 gets the article code HC2, which the
    // mounting test finds again in an error text.
    return QStringLiteral("INSERT INTO Modell (%1) VALUES (%2);"
                          "INSERT INTO ModellText VALUES (1, %3, %4, 1, 'HC%4', '%5');")
        .arg(columns.join(u','), cells.join(u','))
        .arg(group)
        .arg(nr)
        .arg(name);
}

// A product group of the product type (7 ceiling panel) and composition code.
QString CalcGroup(int group, int type, int aufbau)
{
    // The composition code decides how the tests expect catalogue values to scale: 1 by the number
    // of sections, 2 by the length in metres, 4 not at all.
    return QStringLiteral("INSERT INTO Produktegruppe VALUES (1, %1, 0, 0, 0, 0, 0, 0, %2, %3, 1, 40, 1, 0, 0, 0);"
                          "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName) "
                          "VALUES (1, %1, 1, 'G');")
        .arg(group)
        .arg(type)
        .arg(aufbau);
}

// A record as the search prepares it.
cHKDataRecord CalcRecord(double flow, double ret, int aufbau, int lenNo, int len, unsigned needed = 0)
{
    // The braces zero every field that is not set below. A needed output of 0 stands for no
    // demand, for which the tests expect a PowerDifference of 9999.
    cHKDataRecord record{};
    record.OutgoingTemperature = flow;
    record.ReturnTemperature = ret;
    record.CompositionCode = std::uint16_t(aufbau);
    record.LenNo = std::uint16_t(lenNo);
    record.Len = len;
    record.PowerNeeded = needed;
    return record;
}

// Logarithmic mean difference between water and room: 75/65/20 gives 10 / ln(55 / 45) = 49.83.
// Flow and return must differ and lie on the same side of the room temperature, otherwise there is
// a division by zero or a logarithm without a value.
double HeatingDifference(double flow, double ret, double room)
{
    return (flow - ret) / std::log((flow - room) / (ret - room));
}

// EN 442, rounded to whole watts.
unsigned En442(double qn, double difference, double reference, double n)
{
    // At the reference difference the ratio is 1 and the result is qn itself, whatever the
    // exponent.
    return unsigned(std::lround(qn * std::pow(difference / reference, n)));
}

} // namespace

class ModelOutput : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
    // Reads the model straight from the database, not through the cache, so a test must have
    // called Open with its rows first. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value; a failure is recorded and the test goes on.
    std::unique_ptr<cModell> Model(int group, int nr)
    {
        auto model = std::make_unique<cModell>(*database, cModellKey(1, group, nr));
        EXPECT_TRUE(model->IsValid());
        return model;
    }
};

TEST_F(ModelOutput, ASectionsModelAtSeveralSectionCounts)
{
    Open(CalcGroup(60, 1, 1)
         + CalcModel(60, 1,
                     {{"NormleistungEN", "100"},
                      {"Exponent", "130"},
                      {"Hoehe", "600.8"},
                      {"Bautiefe", "110"},
                      {"ElementAbstand", "50"},
                      {"ElementFlaeche", "0.25"},
                      {"ElementLeergewicht", "1.5"},
                      {"ElementVolumen", "0.4"},
                      {"AnschlGrNrNormal", "12"},
                      {"Lamellen", "1"},
                      {"Sondermodell", "1"},
                      {"Grundpreis", "10"},
                      {"ElementPreis", "8"},
                      {"MinAbschnitt", "1"},
                      {"MaxAbschnitt", "40"}},
                     QStringLiteral("Gliederheizkoerper")));
    const auto model = Model(60, 1);
    struct Case {
        double flow, ret, room;
        int sections;
    };
    // The first case lies at the rating conditions, so its actual output equals the nominal 1000
    // W. The second gives a nominal 400 W, a mean difference of about 42.06 and so 321 W.
    for (const Case c : {Case{75, 65, 20, 10}, Case{70, 55, 20, 4}, Case{55, 45, 20, 17}, Case{90, 70, 15, 31}}) {
        SCOPED_TRACE(c.sections);
        cHKDataRecord record = CalcRecord(c.flow, c.ret, 1, c.sections, c.sections * 50);
        model->calcRadData(record, c.sections, c.room);
        const unsigned nominal = unsigned(100 * c.sections);
        const unsigned actual = En442(nominal, HeatingDifference(c.flow, c.ret, c.room), kRatingDifference, 1.3);
        EXPECT_EQ(record.PowerEN, nominal);
        EXPECT_EQ(record.PowerReal, actual);
        // The flow is output over spread times 1.162. The nominal flow below uses the 10 K spread
        // of 75/65, hence 11.62.
        EXPECT_NEAR(record.WaterQuantity, actual / ((c.flow - c.ret) * 1.162), 1e-9);
        EXPECT_NEAR(record.NormMassFlow, nominal / 11.62, 1e-9);
        // Actual flow in percent of the nominal one, cut and not rounded: for 70/55 with 4
        // sections 18.42 of 34.42 is 53.5, expected as 53.
        EXPECT_EQ(record.MassFlowDifference, int(actual / ((c.flow - c.ret) * 1.162) * (100.0 / (nominal / 11.62))));
        EXPECT_DOUBLE_EQ(record.Surface, 0.25 * c.sections);
        EXPECT_DOUBLE_EQ(record.Mass, 1.5 * c.sections);
        EXPECT_DOUBLE_EQ(record.Volume, 0.4 * c.sections);
        // The base price counts once and the element price per section: 10 sections cost 10 + 8 *
        // 10 = 90.
        EXPECT_DOUBLE_EQ(record.PriceRadiator, 10 + 8 * c.sections);
        EXPECT_EQ(record.PowerDifference, 9999);
    }
    cHKDataRecord record = CalcRecord(75, 65, 1, 10, 500);
    model->calcRadData(record, 10, 20);
    EXPECT_EQ(record.PowerReal, 1000u);
    EXPECT_EQ(record.Producer, 1);
    EXPECT_EQ(record.ProductGroup, 60);
    EXPECT_EQ(record.Model, 1);
    EXPECT_EQ(RecordText(record.ModelText), QStringLiteral("Gliederheizkoerper"));
    // The article code HC1 of the text row is not expected in the record here, unlike the electric
    // code in ElectricOnAZeroFilledRecord.
    EXPECT_EQ(record.ArticleNo[0], 0);
    // The catalogue's 600.8 is cut to 600, not rounded to 601.
    EXPECT_EQ(record.Height, 600);
    EXPECT_EQ(record.Depth, 110);
    EXPECT_DOUBLE_EQ(record.ElementDistance, 50);
    EXPECT_EQ(record.GroupOfAccession, 12);
    EXPECT_TRUE(record.Lamellen);
    EXPECT_TRUE(record.Sondermodell);
    EXPECT_FALSE(record.DoppeltePlatten);
    EXPECT_TRUE(record.WaterRadiatorExists);
    // The catalogue keeps exponents a hundredfold, so 130 reads as 1.3. The row has no cooling
    // exponent, and the heating one is expected in its place.
    EXPECT_DOUBLE_EQ(record.Exponent, 1.3);
    EXPECT_DOUBLE_EQ(record.ExponentCooling, 1.3);
    EXPECT_EQ(record.qIstSensible, 0);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ModelOutput, APanelRadiatorAtSeveralLengths)
{
    // Outputs per metre; the length deviation (cut to whole millimetres) counts for the output
    // only, not for surface, weight, water content or price.
    Open(CalcGroup(70, 1, 2)
         + CalcModel(70, 1,
                     {{"NormleistungEN", "1500"},
                      {"Exponent", "133"},
                      {"Laengenabweichung", "20.7"},
                      {"ElementFlaeche", "2"},
                      {"ElementLeergewicht", "30"},
                      {"ElementVolumen", "5"},
                      {"Grundpreis", "50"},
                      {"ElementPreis", "100"}}));
    const auto model = Model(70, 1);
    for (const int length : {400, 1000, 2600}) {
        SCOPED_TRACE(length);
        cHKDataRecord record = CalcRecord(55, 45, 2, 1, length);
        // The second argument follows the composition code: here it is the length in millimetres,
        // in the sections test the number of sections.
        model->calcRadData(record, length, 20);
        // The deviation of 20.7 counts as 20: a length of 400 gives 0.38 m * 1500 = 570 W nominal,
        // and about 287 W at 55/45/20.
        const unsigned nominal = unsigned(std::lround((length - 20) / 1000.0 * 1500));
        EXPECT_EQ(record.PowerEN, nominal);
        EXPECT_EQ(record.PowerReal, En442(nominal, HeatingDifference(55, 45, 20), kRatingDifference, 1.33));
        EXPECT_DOUBLE_EQ(record.Surface, length / 1000.0 * 2);
        EXPECT_DOUBLE_EQ(record.Mass, length / 1000.0 * 30);
        EXPECT_DOUBLE_EQ(record.Volume, length / 1000.0 * 5);
        // Uses the full length without the deviation: 400 mm cost 50 + 0.4 * 100 = 90.
        EXPECT_DOUBLE_EQ(record.PriceRadiator, 50 + length / 1000.0 * 100);
    }
}

TEST_F(ModelOutput, DeviationFromTheOutputNeeded)
{
    // Unscaled values (composition code 4) at the rating conditions: the nominal output is the
    // actual one.
    Open(CalcGroup(80, 1, 4) + CalcModel(80, 1, {{"NormleistungEN", "950"}, {"Exponent", "130"}})
         + CalcModel(80, 2, {{"NormleistungEN", "1234"}, {"Exponent", "130"}})
         + CalcModel(80, 3, {{"NormleistungEN", "999"}, {"Exponent", "130"}}));
    struct Case {
        int model;
        unsigned needed;
        int difference;
    };
    // The deviation is a percentage of the needed output, rounded down and not towards zero: 1234
    // for 1000 is 23.4 and gives 23, but 999 for 1000 is -0.1 and gives -1.
    for (const Case c :
         {Case{1, 1000, -5}, Case{2, 1000, 23}, Case{3, 1000, -1}, Case{1, 950, 0}, Case{2, 0, 9999}, Case{1, 1, 94900}}) {
        SCOPED_TRACE(c.model * 10000 + int(c.needed));
        // Length number and length can stay 0 because nothing is scaled with composition code 4.
        cHKDataRecord record = CalcRecord(75, 65, 4, 0, 0, c.needed);
        Model(80, c.model)->calcRadData(record, 0, 20);
        EXPECT_EQ(record.PowerDifference, c.difference);
    }
}

TEST_F(ModelOutput, Cooling)
{
    Open(
        CalcGroup(90, 1, 4)
        + CalcModel(90, 1,
                    {{"NormleistungCool", "500"},
                     {"NormleistungCoolS", "300"},
                     {"ExponentC", "100"},
                     {"Exponent", "130"},
                     {"NormleistungSIA", "800.9"}})
        + CalcModel(
            90, 2, {{"NormleistungSIA", "800"}, {"NormleistungCoolS", "600"}, {"NormleistungCool", "500"}, {"Exponent", "110"}}));
    {
        cHKDataRecord record = CalcRecord(16, 20, 4, 0, 0);
        // Cooling counts with the arithmetic mean: room 26 less mean water temperature 18 is 8.
        // The logarithmic mean would be about 7.83 and miss the expected 400 W.
        Model(90, 1)->calcRadData(record, 0, 26);
        EXPECT_EQ(record.PowerReal, 400u);     // 500 * (8 / 10)^1
        EXPECT_EQ(record.qIstSensible, 240.0); // 300 * (8 / 10)^1
        // Away from the rating conditions no latent part is expected, although total and sensible
        // output differ by 160 W.
        EXPECT_EQ(record.qIstLatent, 0.0);
        EXPECT_NEAR(record.WaterQuantity, 400 / (4 * 1.162), 1e-9);
        // The nominal total comes from NormleistungSIA, 800.9 cut to 800, and not from the 500
        // that the actual output is worked out from.
        EXPECT_EQ(record.qNormTotal, 800u);
        EXPECT_EQ(record.qNormSensible, 300u);
        EXPECT_DOUBLE_EQ(record.ExponentCooling, 1.0);
        EXPECT_DOUBLE_EQ(record.Exponent, 1.3);
    }
    {
        // The rating conditions of cooling: the catalogue's values as they stand.
        cHKDataRecord record = CalcRecord(7, 12, 4, 0, 0);
        Model(90, 2)->calcRadData(record, 0, 27);
        // At 7/12/27 the total is NormleistungSIA, not the 500 of NormleistungCool, and the latent
        // part is what the sensible output leaves of it: 800 - 600 = 200.
        EXPECT_EQ(record.PowerReal, 800u);
        EXPECT_EQ(record.qIstSensible, 600.0);
        EXPECT_EQ(record.qIstLatent, 200.0);
        EXPECT_NEAR(record.WaterQuantity, 800 / (5 * 1.162), 1e-9);
        EXPECT_DOUBLE_EQ(record.ExponentCooling, 1.1); // the heating exponent stands in
    }
}

TEST_F(ModelOutput, CoolingOfACeilingPanelScalesWithItsLength)
{
    Open(CalcGroup(120, 7, 2)
         + CalcModel(120, 1,
                     {{"NormleistungCool", "500"},
                      {"ExponentC", "100"},
                      {"Laengenabweichung", "100"},
                      {"NormleistungEN", "200"},
                      {"Exponent", "110"}}));
    const auto model = Model(120, 1);
    for (const int length : {1000, 3000}) {
        SCOPED_TRACE(length);
        cHKDataRecord record = CalcRecord(16, 20, 2, 1, length);
        model->calcRadData(record, length, 26);
        // The 400 is the output per metre at 16/20/26, 500 * 8 / 10. Less the deviation of 100 mm,
        // a length of 1000 gives 0.9 * 400 = 360 W and 3000 gives 1160 W.
        EXPECT_EQ(record.PowerReal, unsigned(std::lround((length - 100) / 1000.0 * 400)));
        // Heating of a ceiling panel is rated at a mean difference of 55 K.
        record = CalcRecord(55, 45, 2, 1, length);
        model->calcRadData(record, length, 20);
        // A length of 1000 has a nominal 180 W. Measured against 55 K that gives 91 W at 55/45/20;
        // the usual 49.83 K would give more.
        const unsigned nominal = unsigned(std::lround((length - 100) / 1000.0 * 200));
        EXPECT_EQ(record.PowerReal, En442(nominal, HeatingDifference(55, 45, 20), 55.0, 1.1));
    }
}

TEST_F(ModelOutput, NoOutputWhenTheWaterIsNotWarmerThanItsReturn)
{
    // A heating-only model at cooling temperatures, and water whose flow is not above its return:
    // no output and no flow, where the mean difference would read as a heating output over a
    // negative flow.
    Open(CalcGroup(100, 1, 4) + CalcModel(100, 1, {{"NormleistungEN", "1000"}, {"Exponent", "130"}}));
    const auto model = Model(100, 1);
    struct Case {
        double flow, ret, room;
    };
    // Each case would upset the mean difference in its own way. Equal temperatures divide by zero,
    // 40/50 around a room of 45 asks for the logarithm of -1, and 50/60/20 gives a plausible 34.8
    // K despite the negative spread.
    for (const Case c : {Case{16, 20, 26}, Case{20, 20, 26}, Case{40, 50, 45}, Case{50, 60, 20}}) {
        SCOPED_TRACE(c.flow * 1000 + c.ret);
        cHKDataRecord record = CalcRecord(c.flow, c.ret, 4, 0, 0, 500);
        model->calcRadData(record, 0, c.room);
        EXPECT_EQ(record.PowerReal, 0u);
        EXPECT_EQ(record.WaterQuantity, 0.0);
        EXPECT_EQ(record.MassFlowDifference, 0);
        // No output against the 500 W needed is a deviation of -100 percent; the nominal output
        // below stays as the catalogue has it.
        EXPECT_EQ(record.PowerDifference, -100);
        EXPECT_EQ(record.PowerEN, 1000u);
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ModelOutput, ElectricOnAZeroFilledRecord)
{
    Open(CalcGroup(110, 1, 1)
         + CalcModel(110, 1,
                     {{"QElektro", "1500.7"},
                      {"CodeOnlyElektro", "'EL-1500'"},
                      {"Hoehe", "700"},
                      {"HoeheEPatrone", "45"},
                      {"NormleistungEN", "1162.4"},
                      {"OnlyElektro", "1"},
                      {"NotOnlyWaterHK", "1"},
                      {"Grundpreis", "300"},
                      {"MPNurElektro", "140"},
                      {"MPMNurElektro", "1"}}));
    // The composition code here is 0 although the group has 1, so the record's code is the one
    // that counts: scaled by 0 sections, the nominal output would be 0 and not 1162.
    cHKDataRecord record{};
    Model(110, 1)->calcRadData(record, 0, 0);
    // The electric output is cut, 1500.7 to 1500. All temperatures are 0, so the water side adds
    // nothing to it.
    EXPECT_EQ(record.PowerReal, 1500u);
    EXPECT_EQ(RecordText(record.ModelText), QStringLiteral("EL-1500"));
    EXPECT_EQ(RecordText(record.ArticleNo), QStringLiteral("EL-1500"));
    // The height of the cartridge column is added to that of the model: 700 + 45.
    EXPECT_EQ(record.Height, 745);
    EXPECT_EQ(record.WaterQuantity, 0.0);
    EXPECT_EQ(record.MassFlowDifference, 0);
    EXPECT_EQ(record.PowerEN, 1162u); // composition code 0: unscaled, whole watts
    // Worked out from the whole watts: 1162 / 11.62 is 100, while 1162.4 would miss the tolerance.
    EXPECT_NEAR(record.NormMassFlow, 100.0, 1e-9);
    EXPECT_TRUE(record.ElectroRadiatorExists);
    EXPECT_FALSE(record.WaterRadiatorExists);
    EXPECT_DOUBLE_EQ(record.PriceRadiator, 300.0);
    EXPECT_DOUBLE_EQ(record.PriceElectroPart, 140.0);
    EXPECT_EQ(record.PowerDifference, 9999);
}

TEST_F(ModelOutput, ModelTextsInTheCodePageOfTheRecord)
{
    // Longer than the 256 characters the field can hold beside its closing zero, so this name has
    // to be cut.
    const QString longName(300, u'x');
    Open(CalcGroup(130, 1, 4)
         + CalcModel(130, 1, {{"NormleistungEN", "100"}, {"Exponent", "130"}}, QStringLiteral("Kühler € Łódź"))
         + CalcModel(130, 2, {{"NormleistungEN", "100"}, {"Exponent", "130"}}, longName));
    cHKDataRecord record = CalcRecord(75, 65, 4, 0, 0);
    // Fills the field with letters first, so that a byte the calculation leaves untouched shows up
    // as a z.
    std::memset(record.ModelText, 'z', sizeof record.ModelText);
    Model(130, 1)->calcRadData(record, 0, 20);
    // The record's code page has one byte per character and knows ü, € and ó, but not Ł and ź,
    // which become question marks. The 13 characters therefore take bytes 0 to 12, with the
    // closing zero at 13.
    EXPECT_EQ(RecordText(record.ModelText), QStringLiteral("Kühler € ?ód?"));
    EXPECT_EQ(record.ModelText[13], 0);
    EXPECT_EQ(record.ModelText[256], 0);

    Model(130, 2)->calcRadData(record, 0, 20);
    EXPECT_EQ(RecordText(record.ModelText), QString(256, u'x'));

    // A short text after a long one in the same record leaves nothing of the long one behind it.
    Model(130, 1)->calcRadData(record, 0, 20);
    EXPECT_EQ(RecordText(record.ModelText), QStringLiteral("Kühler € ?ód?"));
    // Every byte behind the 13 characters must be zero, not just the first: 244 of the 257.
    EXPECT_EQ(std::count(std::begin(record.ModelText) + 13, std::end(record.ModelText), 0), 257 - 13);
}

// Texts on both sides of the lengths the calculation copies in one piece (31, 32, 63 and 64
// characters), one after the other in one record: each leaves the field as a new record would.
TEST_F(ModelOutput, ModelTextsOfEveryLengthInOneRecord)
{
    // The order matters as well as the lengths: drops such as 100 to 40 or 300 to 0 would show
    // remains of the longer text.
    const int lengths[] = {5, 31, 32, 40, 63, 64, 100, 40, 31, 5, 64, 32, 256, 300, 0, 63};
    QString rows = CalcGroup(135, 1, 4);
    // Model numbers start at 1 and the array at 0, hence nr - 1. The letter changes with the
    // number (model 1 gets b), so remains of the previous text differ from the new one.
    for (int nr = 1; nr <= int(std::size(lengths)); ++nr)
        rows += CalcModel(135, nr, {{"NormleistungEN", "100"}, {"Exponent", "130"}},
                          QString(lengths[nr - 1], QChar(u'a' + nr % 26)));
    Open(rows);
    // Lives outside the loop and is never reset, so each text meets the bytes of the one before
    // it.
    cHKDataRecord reused = CalcRecord(75, 65, 4, 0, 0);
    for (int nr = 1; nr <= int(std::size(lengths)); ++nr) {
        SCOPED_TRACE(lengths[nr - 1]);
        cHKDataRecord fresh = CalcRecord(75, 65, 4, 0, 0);
        const auto model = Model(135, nr);
        model->calcRadData(fresh, 0, 20);
        model->calcRadData(reused, 0, 20);
        // A text of 300 is cut to 256, which leaves a single zero at the end of the field.
        const int kept = std::min(lengths[nr - 1], 256);
        EXPECT_EQ(RecordText(reused.ModelText), QString(kept, QChar(u'a' + nr % 26)));
        EXPECT_EQ(std::count(std::begin(reused.ModelText) + kept, std::end(reused.ModelText), 0), 257 - kept);
        // Compares the whole field and not just the text up to its zero, so differences behind the
        // end count too.
        EXPECT_EQ(std::memcmp(fresh.ModelText, reused.ModelText, sizeof fresh.ModelText), 0);
    }
}

TEST_F(ModelOutput, AFormulaErrorReachesTheCallerOnce)
{
    // An exponent of 0 cannot be raised to; a cooling spread below the zero tolerance has no
    // mass flow. Either ends the calculation with one calculation error and shows nothing.
    Open(CalcGroup(140, 1, 4) + CalcModel(140, 1, {{"NormleistungEN", "1000"}})
         + CalcModel(140, 2, {{"NormleistungCool", "500"}, {"Exponent", "100"}}));
    struct Case {
        int model;
        double flow, ret, room;
    };
    // Model 1 has no exponent in its row and so reads 0. Model 2 cools with a spread of only
    // 0.00005 K.
    for (const Case c : {Case{1, 75, 65, 20}, Case{2, 16, 16.00005, 26}}) {
        SCOPED_TRACE(c.model);
        cHKDataRecord record = CalcRecord(c.flow, c.ret, 4, 0, 0);
        // A mark no calculation put there: if it is still 7 afterwards, the error came before the
        // prices were written.
        record.PriceValve = 7.0;
        int raised = 0;
        try {
            Model(140, c.model)->calcRadData(record, 0, c.room);
        } catch (const eHKProgCalcError& e) {
            e.MarkHandled();
            EXPECT_EQ(e.Code(), 2000);
            ++raised;
        }
        EXPECT_EQ(raised, 1);
        // The nominal output is written before the error arises, so model 1 already shows its
        // 1000. Model 2 has no heating output in its row and shows 0.
        EXPECT_EQ(record.PowerEN, 1000u * (c.model == 1));
        EXPECT_DOUBLE_EQ(record.PriceValve, 7.0); // the prices were not reached
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ModelOutput, AFanStepReplacesTheRatings)
{
    // Heating output 2000 replaced (flag bits 0-1 = 1), exponent 1.5 (bit 2) and a nominal flow
    // of 150 kg/h (bit 3) for step 2 of the model.
    Open(CalcGroup(175, 1, 4) + CalcModel(175, 1, {{"NormleistungEN", "1000"}, {"Exponent", "130"}})
         + QStringLiteral("INSERT INTO LuefterStufe VALUES (1, 175, 1, 0, 2, 30, 5, 2000, 0, 0, 150, 13, 150);"));
    // The flag value 13 in the row above is 1 + 4 + 8: replacement of the output, exponent and
    // nominal flow together. The exponent is again stored a hundredfold, 150 for 1.5.
    const auto model = Model(175, 1);
    cHKDataRecord record = CalcRecord(55, 45, 4, 0, 0);
    record.VentilatorStep = 2;
    model->calcRadData(record, 0, 20);
    EXPECT_EQ(record.PowerEN, 2000u);
    // The step's exponent applies as well as its output: 2000 W at 55/45/20 become 921 W with 1.5.
    EXPECT_EQ(record.PowerReal, En442(2000, HeatingDifference(55, 45, 20), kRatingDifference, 1.5));
    EXPECT_DOUBLE_EQ(record.Exponent, 1.5);
    EXPECT_DOUBLE_EQ(record.NormMassFlow, 150.0);

    // A new record clears the results of step 2. The model object is the same, so this also shows
    // that a step's ratings do not stay behind in the model.
    record = CalcRecord(55, 45, 4, 0, 0);
    record.VentilatorStep = 1; // no such step: the catalogue values
    model->calcRadData(record, 0, 20);
    EXPECT_EQ(record.PowerEN, 1000u);
    EXPECT_DOUBLE_EQ(record.Exponent, 1.3);
    EXPECT_NEAR(record.NormMassFlow, 1000 / 11.62, 1e-9);
}

TEST_F(ModelOutput, MountingQuantities)
{
    // The model gives the base count and the first range; the second range's step comes from the
    // article with its count of 0, so it has no end (9999 steps).
    Open(CalcGroup(150, 1, 2)
         + CalcModel(150, 1,
                     {{"AchsenGrundanzahl", "2"},
                      {"MaxLaengeGrundanzAchsen", "1000"},
                      {"AchsenPlusProAbschnitt", "1"},
                      {"Laenge1Achse", "500"},
                      {"AnzahlLen1", "2"},
                      {"Laenge2Achse", "1000"},
                      {"AchsenBefestigungen", "2"}})
         + CalcModel(150, 2, {{"AchsenGrundanzahl", "2"}, {"AchsenBefestigungen", "2"}})
         + QStringLiteral("INSERT INTO Befestigungsmaterial (HerstellerNr, BefestigungNr, BefestigungsTyp, GrundMenge, "
                          "MengeProAchse, MengeProBefestigungsPunkt, MaxGrundLaenge, Laenge1, Laenge2, "
                          "AchsenPlusProAbschnitt, AnzahlLen1, AnzahlLen2) VALUES "
                          "(1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0), (1, 2, 1, 3, 2, 1, 800, 600, 0, 2, 1, 0);"));
    cHKQuery query = database->getQuery(true);
    cDataSet* rows = query.open(QStringLiteral("SELECT * FROM Befestigungsmaterial ORDER BY BefestigungNr"));
    // The article is read from the current row, so it must be built before Next moves on. The
    // query's ORDER BY settles which article comes first.
    const cBefMatArtikel perAxis(*rows, {}, {}, {}, {});
    rows->Next();
    const cBefMatArtikel withRanges(*rows, {}, {}, {}, {});
    const auto model = Model(150, 1);
    const auto bare = Model(150, 2);

    struct Case {
        const cModell* model;
        const cBefMatArtikel* artikel;
        int length, quantity;
    };
    // With perAxis the quantity is the number of axes itself: 2 up to 1000 mm, then one more for
    // each 500 mm begun. So 1001 needs 3 and 2000 needs 4, which uses up the first range; 2001
    // begins the second and needs 5.
    for (const Case c :
         {Case{model.get(), &perAxis, 1000, 2}, Case{model.get(), &perAxis, 1001, 3}, Case{model.get(), &perAxis, 2000, 4},
          Case{model.get(), &perAxis, 2001, 5}, Case{model.get(), &perAxis, 500, 2},
          // 3 + 2 per axis + 1 per fixing point (2 a axis); 2 axes up to 800 mm, one
          // step of 600 mm adding 2
          Case{bare.get(), &withRanges, 800, 3 + 2 * 2 + 2 * 2}, Case{bare.get(), &withRanges, 1400, 3 + 2 * 4 + 2 * 4}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(c.model->calcAnzahl(*c.artikel, c.length), c.quantity);
    }
    // Past the single step of the article's first range, with no second range.
    int raised = 0;
    try {
        // 1401 lies 601 mm past the base length of 800, one more than the single step of 600
        // covers.
        bare->calcAnzahl(withRanges, 1401);
    } catch (const eHKProgError& e) {
        e.MarkHandled();
        ++raised;
        EXPECT_EQ(e.Code(), 1003);
        EXPECT_EQ(e.TechnicalText(), QStringLiteral("abnormal axis definition in model HC2"));
    }
    EXPECT_EQ(raised, 1);
}
