// Models read by key and by row on both roads: the column rules, the texts per language, the
// surcharges, the length list by the product group's composition code and the neighbour keys.

#include "kivo/models/ClsModell.h"
#include "kivo/models/tests/ModelRows.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsHKDataRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace modelrows;

// An execution assignment of type 6 (special dimension) for every model of the product group.
QString SpecialDimension(int group, int zuschlag, int minLaenge, int maxLaenge, double grundpreis, double mehrpreis, int mode)
{
    // The literal 6 near the end is the assignment type. A minLaenge and maxLaenge of 0 leave the
    // length window open. With mode 1 the price is the sum of the two amounts, so 20 and 1 give
    // 21; mode 3 is one the calculation rejects with an error.
    return QStringLiteral(
               "INSERT INTO Ausfuehrungszuteilung VALUES (1, %1, 1, %2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, %3, %4, 0, 0, "
               "%5, 0, 6, %6, %7); INSERT INTO Ausfuehrungszuteilungtext VALUES (1, %1, 1, %2, 1, 'SD', 'Sondermass', '');")
        .arg(group)
        .arg(zuschlag)
        .arg(minLaenge)
        .arg(maxLaenge)
        .arg(grundpreis)
        .arg(mehrpreis)
        .arg(mode);
}

// One entry of a length list. The equality operator is what lets whole vectors be compared in a
// single EXPECT_EQ.
struct cLengthEntry {
    int nr;
    int length;
    bool operator==(const cLengthEntry& o) const { return nr == o.nr && length == o.length; }
};

std::vector<cLengthEntry> EntriesOf(const cLaengenListe& list)
{
    // Keeps the order of the list, so a comparison also fails when the right entries come in the
    // wrong order.
    std::vector<cLengthEntry> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.push_back({list.GetAt(i).GetLaengeNr(), list.GetAt(i).GetLaenge()});
    return entries;
}

} // namespace

class ModelRecord : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
    // Builds the model straight from the database instead of asking the cache for it, so each call
    // makes a new object that the caller owns. A missing row shows as IsValid() being false, not
    // as a null pointer.
    std::unique_ptr<cModell> Read(int group, int nr) { return std::make_unique<cModell>(*database, cModellKey(1, group, nr)); }
};

TEST_F(ModelRecord, ColumnsByTheirRules)
{
    // The neighbour and surcharge columns hold different numbers, so reading the wrong one shows
    // up as a wrong value. Columns not named here are 0.
    Open(ModelGroup(100, 2)
         + ModelRow(1, 100, 7,
                    {{QStringLiteral("Exponent"), QStringLiteral("130")},
                     {QStringLiteral("ExponentC"), QStringLiteral("105")},
                     {QStringLiteral("NPKNr1"), QStringLiteral("12")},
                     {QStringLiteral("HoeheEPatrone"), QStringLiteral("60")},
                     {QStringLiteral("NormleistungCool"), QStringLiteral("250")},
                     {QStringLiteral("NormleistungCoolS"), QStringLiteral("180")},
                     {QStringLiteral("NormleistungEN"), QStringLiteral("504.5")},
                     {QStringLiteral("OnlyElektro"), QStringLiteral("1")},
                     {QStringLiteral("NotOnlyWaterHK"), QStringLiteral("1")},
                     {QStringLiteral("EntschKriterium2"), QStringLiteral("1")},
                     {QStringLiteral("HKGroessereTiefe"), QStringLiteral("9")},
                     {QStringLiteral("HKKleinereHoehe"), QStringLiteral("0")},
                     {QStringLiteral("HKKleinereTiefe"), QStringLiteral("5")},
                     {QStringLiteral("HKGroessereHoehe"), QStringLiteral("11")},
                     {QStringLiteral("CodeOnlyElektro"), QStringLiteral("'  BE-1200 '")},
                     {QStringLiteral("MPSonderlaenge"), QStringLiteral("15")},
                     {QStringLiteral("MPMSonderlaenge"), QStringLiteral("2")},
                     {QStringLiteral("MPZwischenbauHoehe"), QStringLiteral("99")},
                     {QStringLiteral("MPMZwischenbauHoehe"), QStringLiteral("5")},
                     {QStringLiteral("MPSteuerart"), QStringLiteral("40")},
                     {QStringLiteral("MPMSteuerart"), QStringLiteral("1")},
                     {QStringLiteral("MPMixed"), QStringLiteral("7")},
                     {QStringLiteral("MPMMixed"), QStringLiteral("3")}})
         + ModelText(1, 100, 7, 1, QStringLiteral(" PL-7 "), QStringLiteral("Planora 7"))
         + ModelText(1, 100, 7, 2, QStringLiteral("PL-7F"), QStringLiteral("Planora 7 FR")));
    // Has to come before Read: on this road the language in force while reading decides which text
    // row the model gets.
    SetLanguage(2);
    const auto model = Read(100, 7);
    EXPECT_TRUE(model->IsValid());
    // Both exponents are stored in hundredths, so 130 reads as 1.3 and 105 as 1.05. The outputs
    // below them are taken unscaled.
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::Exponent), 1.3);
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::ExponentC), 1.05);
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::NormleistungCool), 250.0);
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::NormleistungCoolS), 180.0);
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::NormleistungEN), 504.5);
    EXPECT_EQ(model->GetInt(cModell::HoeheEPatrone), 60);
    // A catalogue without a second NPK number repeats the first.
    EXPECT_EQ(model->GetInt(cModell::NPKNr1), 12);
    EXPECT_EQ(model->GetInt(cModell::NPKNr2), 12);
    EXPECT_TRUE(model->IsOnlyElektro());
    // The column says the opposite of the method: NotOnlyWaterHK is 1, so the answer is false.
    EXPECT_FALSE(model->IsOnlyWaterHK());
    EXPECT_FALSE(model->IsMixedHK());
    // The index counts from 0 but the column names from 1, so index 1 reads EntschKriterium2.
    // Index 3 lies past the last of the three columns and gives false instead of an error.
    EXPECT_FALSE(model->GetEntschKriterium(0));
    EXPECT_TRUE(model->GetEntschKriterium(1));
    EXPECT_FALSE(model->GetEntschKriterium(3));
    // The blanks around the stored code are trimmed on reading.
    EXPECT_EQ(model->GetCodeOnlyElektro(), QStringLiteral("BE-1200"));
    // Read in French, the model holds the French texts in every place.
    EXPECT_EQ(model->GetModellText(), QStringLiteral("Planora 7 FR"));
    EXPECT_EQ(model->GetModellText(1), QStringLiteral("Planora 7 FR"));
    EXPECT_EQ(model->GetHerstellerCode(3), QStringLiteral("PL-7F"));

    struct Surcharge {
        cModell::SurchargeField field;
        double value;
        int type;
    };
    // The MPM column gives the type and the MP column the amount. Type 2 is a percentage turned
    // into a factor: 15 becomes 1 + 15 / 100 = 1.15. Types 1 and 3 keep the number, 40 and 7. An
    // undefined type, here 5 and the 0 of the columns left out, falls back to the neutral factor
    // 1.0 of type 2, so the stored 99 has no effect.
    for (const Surcharge& s : {Surcharge{cModell::MPSonderlaenge, 1.15, 2}, Surcharge{cModell::MPZwischenbauHoehe, 1.0, 2},
                               Surcharge{cModell::MPZwischenbaulaenge, 1.0, 2}, Surcharge{cModell::MPSteuerart, 40.0, 1},
                               Surcharge{cModell::MPMixed, 7.0, 3}, Surcharge{cModell::MPNurElektro, 1.0, 2}}) {
        SCOPED_TRACE(int(s.field));
        EXPECT_DOUBLE_EQ(model->GetSurcharge(s.field).GetValue(), s.value);
        EXPECT_EQ(model->GetSurcharge(s.field).GetType(), s.type);
    }

    struct Neighbour {
        int direction;
        int nr;
    };
    // The sign picks smaller or larger, 1 stands for depth and 3 for height: -1 gives
    // HKKleinereTiefe 5, 1 gives HKGroessereTiefe 9 and 3 gives HKGroessereHoehe 11.
    // HKKleinereHoehe is 0, meaning no such neighbour, so -3 answers the model's own number 7, as
    // do 0 and 2, which are no directions.
    for (const Neighbour& n :
         {Neighbour{-3, 7}, Neighbour{-1, 5}, Neighbour{1, 9}, Neighbour{3, 11}, Neighbour{2, 7}, Neighbour{0, 7}}) {
        SCOPED_TRACE(n.direction);
        const cModellKey key = model->GetNeighbourKey(n.direction);
        // The neighbour columns store a model number only; maker and group come from the model
        // itself.
        EXPECT_EQ(key.GetHerstellerNr(), 1);
        EXPECT_EQ(key.GetProdukteGruppeNr(), 100);
        EXPECT_EQ(key.GetModellNr(), n.nr);
    }
}

TEST_F(ModelRecord, ColumnsThatOlderCataloguesLack)
{
    // Renaming makes the expected columns disappear while their values stay in the table.
    // NormleistungCRB is a name the reader knows as a substitute; the two names ending in Alt are
    // unknown to it, so their values must not turn up anywhere.
    const cRenames older{{QStringLiteral("NormleistungCool"), QStringLiteral("NormleistungCRB")},
                         {QStringLiteral("ExponentC"), QStringLiteral("ExponentAlt")},
                         {QStringLiteral("HoeheEPatrone"), QStringLiteral("PatroneAlt")}};
    Open(ModelGroup(100, 2) + ModelTable(older)
         + ModelRow(1, 100, 1,
                    {{QStringLiteral("NormleistungCRB"), QStringLiteral("250")},
                     {QStringLiteral("NormleistungCoolS"), QStringLiteral("180")},
                     {QStringLiteral("ExponentAlt"), QStringLiteral("120")},
                     {QStringLiteral("PatroneAlt"), QStringLiteral("60")}},
                    older)
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B")));
    const auto model = Read(100, 1);
    ASSERT_TRUE(model->IsValid());
    // Without NormleistungCool the cooling output is taken from NormleistungCRB.
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::NormleistungCool), 250.0);
    // The column exists and holds 180, yet it counts only together with NormleistungCool; a
    // catalogue with the substitute column gets 0.
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::NormleistungCoolS), 0.0);
    // A missing ExponentC or HoeheEPatrone reads as 0 and leaves the model valid, unlike a missing
    // Zeta, which makes the read fail.
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::ExponentC), 0.0);
    EXPECT_EQ(model->GetInt(cModell::HoeheEPatrone), 0);
}

TEST_F(ModelRecord, ASecondNpkNumberOfItsOwn)
{
    // The insert does not name the added column, so NPKNr2 would stay NULL; the UPDATE therefore
    // has to follow the row. Two different numbers show that the first is no longer repeated once
    // the catalogue has a column for the second.
    Open(ModelGroup(100, 2) + QStringLiteral("ALTER TABLE Modell ADD COLUMN NPKNr2 INTEGER;")
         + ModelRow(1, 100, 1, {{QStringLiteral("NPKNr1"), QStringLiteral("12")}})
         + QStringLiteral("UPDATE Modell SET NPKNr2 = 34;") + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B")));
    const auto model = Read(100, 1);
    EXPECT_EQ(model->GetInt(cModell::NPKNr1), 12);
    EXPECT_EQ(model->GetInt(cModell::NPKNr2), 34);
}

TEST_F(ModelRecord, AKeyWithoutARowGivesAnInvalidModel)
{
    // The row has an exponent and a section limit other than 0, so a model that is rejected but
    // still half filled would be noticed.
    Open(ModelGroup(100, 2)
         + ModelRow(1, 100, 1,
                    {{QStringLiteral("Exponent"), QStringLiteral("130")}, {QStringLiteral("MaxAbschnitt"), QStringLiteral("3")}})
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B"))
         + QStringLiteral("INSERT INTO Laenge VALUES (1, 100, 0, 300, 0);"));
    // Two ways to find nothing: model 2 has no row at all, and model 1 has a row but no text in
    // language 2. On this road a model needs both.
    for (const auto& [group, nr, language] : {std::tuple{100, 2, 1}, std::tuple{100, 1, 2}}) {
        SCOPED_TRACE(nr);
        SetLanguage(language);
        const auto model = Read(group, nr);
        EXPECT_FALSE(model->IsValid());
        EXPECT_DOUBLE_EQ(model->GetDouble(cModell::Exponent), 0.0);
        EXPECT_EQ(model->GetInt(cModell::MaxAbschnitt), 0);
        EXPECT_EQ(model->GetModellText(), QString());
        // Even an invalid model has usable surcharges: type 2 with its neutral factor, the same as
        // for columns that hold 0.
        EXPECT_EQ(model->GetSurcharge(cModell::MPSonderlaenge).GetType(), 2);
        // The length list is built with the zero values: length number 0 only.
        ASSERT_NE(model->GetLaengenListe(), nullptr);
        EXPECT_EQ(EntriesOf(*model->GetLaengenListe()), (std::vector<cLengthEntry>{{0, 300}}));
    }
}

TEST_F(ModelRecord, LengthListByCompositionCode)
{
    // The second argument of ModelGroup selects where lengths come from: 1 computes them from
    // section counts, 2 reads the table Laenge, 3 reads LaengengruppeDef. Group 400 gets a model
    // but no product group row.
    Open(ModelGroup(210, 1, 2) + ModelGroup(211, 1, 0) + ModelGroup(100, 2) + ModelGroup(300, 3)
         + ModelRow(1, 210, 1,
                    {{QStringLiteral("MinAbschnitt"), QStringLiteral("4")},
                     {QStringLiteral("MaxAbschnitt"), QStringLiteral("10")},
                     {QStringLiteral("ElementAbstand"), QStringLiteral("46.5")}})
         + ModelRow(1, 211, 1,
                    {{QStringLiteral("MinAbschnitt"), QStringLiteral("2")},
                     {QStringLiteral("MaxAbschnitt"), QStringLiteral("4")},
                     {QStringLiteral("ElementAbstand"), QStringLiteral("50")}})
         + ModelRow(1, 100, 1,
                    {{QStringLiteral("MinAbschnitt"), QStringLiteral("2")},
                     {QStringLiteral("MaxAbschnitt"), QStringLiteral("4")},
                     {QStringLiteral("Laengenabweichung"), QStringLiteral("12.5")}})
         + ModelRow(1, 300, 1, {{QStringLiteral("LaengengruppeNr"), QStringLiteral("2")}}) + ModelRow(1, 400, 1)
         + QStringLiteral(
             "INSERT INTO Laenge VALUES (1, 100, 1, 400, 0), (1, 100, 2, 600, 0), (1, 100, 3, 800, 1), (1, 100, 4, 1000, 0),"
             " (1, 100, 5, 1200, 0);"
             "INSERT INTO LaengengruppeDef VALUES (1, 300, 1, 450, 0), (1, 300, 2, 500, 0), (1, 300, 2, 750, 1);"));
    // A model without a text in the language being read would be invalid, so each one gets its
    // texts here. This runs after Open because Execute needs the opened database.
    for (int group : {210, 211, 100, 300, 400})
        for (int language : {1, 2, 3})
            Execute(ModelText(1, group, 1, language, QStringLiteral("C"), QStringLiteral("N")));

    const auto sections = Read(210, 1);
    ASSERT_NE(sections->GetLaengenListe(), nullptr);
    // Counts run from 4 to 10 in the group's step of 2, and each length is the count times the
    // spacing: 4 * 46.5 = 186, up to 10 * 46.5 = 465.
    EXPECT_EQ(EntriesOf(*sections->GetLaengenListe()), (std::vector<cLengthEntry>{{4, 186}, {6, 279}, {8, 372}, {10, 465}}));
    // A group without a step offers every count.
    const auto noStep = Read(211, 1);
    EXPECT_EQ(EntriesOf(*noStep->GetLaengenListe()), (std::vector<cLengthEntry>{{2, 100}, {3, 150}, {4, 200}}));
    // Lengths: no special lengths, numbers within the model's range.
    const auto lengths = Read(100, 1);
    // Of the five rows, number 1 lies below the minimum of 2, number 5 above the maximum of 4, and
    // number 3 is marked as a special length. Numbers 2 and 4 remain.
    EXPECT_EQ(EntriesOf(*lengths->GetLaengenListe()), (std::vector<cLengthEntry>{{2, 600}, {4, 1000}}));
    // The list also carries the model's own length deviation, although the rows come from the
    // product group.
    EXPECT_DOUBLE_EQ(lengths->GetLaengenListe()->GetLaengenabweichung(), 12.5);
    // The cache's list stays whole.
    EXPECT_EQ(GetQK97Cache().getLaengenListe(nullptr, cProdukteGruppeKey(1, 100))->Count(), 5);
    // A length group is taken whole, special lengths included.
    const auto group = Read(300, 1);
    // The row of 450 belongs to length group 1, while the model names group 2. These entries have
    // no number of their own in the table, so the length serves as the number too.
    EXPECT_EQ(EntriesOf(*group->GetLaengenListe()), (std::vector<cLengthEntry>{{500, 500}, {750, 750}}));
    EXPECT_TRUE(group->GetLaengenListe()->GetAt(1).IsSonderlaenge());
    // No product group: no list.
    EXPECT_EQ(Read(400, 1)->GetLaengenListe(), nullptr);
}

TEST_F(ModelRecord, WholeTablesKeepEveryLanguage)
{
    // This database makes the model read whole tables instead of a joined query. Language 2 is
    // left without a text on purpose.
    Use<cKeyedTablesDatabase>(ModelGroup(100, 2) + ModelRow(1, 100, 1, {{QStringLiteral("Exponent"), QStringLiteral("125")}})
                              + ModelText(1, 100, 1, 1, QStringLiteral("PL-1"), QStringLiteral("Planora"))
                              + ModelText(1, 100, 1, 3, QStringLiteral("PL-1I"), QStringLiteral("Planora IT")));
    const auto model = Read(100, 1);
    // Valid although one language has no text: on this road a missing text does not reject the
    // model, it only reads as empty.
    ASSERT_TRUE(model->IsValid());
    EXPECT_DOUBLE_EQ(model->GetDouble(cModell::Exponent), 1.25);
    EXPECT_EQ(model->GetModellText(1), QStringLiteral("Planora"));
    EXPECT_EQ(model->GetModellText(2), QString());
    EXPECT_EQ(model->GetModellText(3), QStringLiteral("Planora IT"));
    // The languages without a place of their own answer the German one.
    cDialogSprache().SetNewLanguage(5);
    EXPECT_EQ(model->GetModellText(), QStringLiteral("Planora"));
    EXPECT_FALSE(Read(100, 2)->IsValid());

    // A calculated record takes the text of the dialog language, one record after the other.
    cHKDataRecord record{};
    // Language 3 comes first because its text is the longest. The same record is filled again with
    // shorter texts, so remains of an earlier one would show.
    for (const auto& [language, text] : {std::pair{3, "Planora IT"}, {1, "Planora"}, {2, ""}, {5, "Planora"}}) {
        SCOPED_TRACE(language);
        cDialogSprache().SetNewLanguage(language);
        // Set anew in each pass, so every calculation starts from the same temperatures.
        record.OutgoingTemperature = 75;
        record.ReturnTemperature = 65;
        model->calcRadData(record, 0, 20);
        EXPECT_EQ(RecordText(record.ModelText), QString::fromLatin1(text));
        // Everything behind the text must be zero, not just the first character after it. The
        // field has 257 places: "Planora IT" takes 10 and leaves 247 zeros, the following
        // "Planora" takes 7 and leaves 250.
        EXPECT_EQ(std::count(std::begin(record.ModelText), std::end(record.ModelText), 0), 257 - std::strlen(text));
    }
}

TEST_F(ModelRecord, TheCacheReadsASingleModelOnce)
{
    // The model's row is deleted after the first request. A second read would then give an invalid
    // model, so the second request can only be answered from what the cache kept.
    Open(ModelGroup(100, 2) + ModelRow(1, 100, 1) + ModelText(1, 100, 1, 1, QStringLiteral("PL-1"), QStringLiteral("Planora")));
    cQK97Cache& cache = GetQK97Cache();
    const cModell* model = cache.getModell(cModellKey(1, 100, 1));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetModellText(), QStringLiteral("Planora"));
    Execute(QStringLiteral("DELETE FROM Modell"));
    // Compares pointers, not contents: the cache must hand out the same object, and pointers taken
    // earlier stay usable after further requests.
    EXPECT_EQ(cache.getModell(cModellKey(1, 100, 1)), model);
}

TEST_F(ModelRecord, ARowWithoutAColumnFails)
{
    // Zeta stands for the columns without a substitute or default. Its absence must stop the read
    // instead of passing as 0.
    const cRenames broken{{QStringLiteral("Zeta"), QStringLiteral("ZetaAlt")}};
    Open(ModelGroup(100, 2) + ModelTable(broken) + ModelRow(1, 100, 1, {}, broken)
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B")));
    // Without this flag the test would also pass when nothing is thrown.
    bool raised = false;
    try {
        Read(100, 1);
    } catch (...) {
        // Called within the handler, while the caught error is still the current one.
        MarkCurrentErrorHandled();
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST_F(ModelRecord, RadiatorPriceByCompositionCode)
{
    // The deviations of 40.7 and -40.7 have a fraction and opposite signs, which tells cutting
    // toward zero apart from rounding and from rounding down. Model 2 leaves ElementAbstand at 0.
    Open(ModelGroup(100, 2)
         + ModelRow(1, 100, 1,
                    {{QStringLiteral("Grundpreis"), QStringLiteral("100")},
                     {QStringLiteral("ElementPreis"), QStringLiteral("20")},
                     {QStringLiteral("Laengenabweichung"), QStringLiteral("40.7")},
                     {QStringLiteral("ElementAbstand"), QStringLiteral("50")}})
         + ModelRow(1, 100, 2, {{QStringLiteral("Laengenabweichung"), QStringLiteral("-40.7")}})
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B"))
         + ModelText(1, 100, 2, 1, QStringLiteral("A"), QStringLiteral("B")));
    const auto model = Read(100, 1);
    struct Case {
        int code;
        double length;
        double price;
    };
    // The price is Grundpreis plus a factor times ElementPreis. Code 1 takes the length as a
    // count: 100 + 10 * 20 = 300. Code 2 counts metres: 100 + 1.04 * 20 = 120.8. Code 3 divides by
    // the spacing: 500 / 50 = 10, again 300. Other codes use the factor 1, giving 120 at whatever
    // length. The deviation plays no part in these prices.
    for (const Case& c : {Case{1, 10, 300.0}, Case{2, 1040, 120.8}, Case{2, 0, 100.0}, Case{3, 500, 300.0}, Case{4, 1040, 120.0},
                          Case{0, 7, 120.0}}) {
        SCOPED_TRACE(c.code);
        EXPECT_DOUBLE_EQ(model->calcPriceRadiator(c.code, c.length), c.price);
    }
    // The offset is the deviation cut toward zero.
    EXPECT_DOUBLE_EQ(model->calcFactor(2, 1040, false), 1.0);
    // The same offset before dividing by the spacing: (540 - 40) / 50 = 10.
    EXPECT_DOUBLE_EQ(model->calcFactor(3, 540, false), 10.0);
    EXPECT_DOUBLE_EQ(model->calcFactor(5, 540, false), 1.0);
    const auto noSpacing = Read(100, 2);
    // Without a spacing, code 3 divides by 1000 instead of by zero. The negative deviation
    // lengthens: (1460 + 40) / 1000 = 1.5.
    EXPECT_DOUBLE_EQ(noSpacing->calcFactor(3, 1460, false), 1.5);
    // A length of 0 gives 0 before the offset counts; otherwise the result would be 0.04.
    EXPECT_DOUBLE_EQ(noSpacing->calcFactor(3, 0, false), 0.0);
}

TEST_F(ModelRecord, WeightPriceAboveTheLimitOnly)
{
    // Written out because ModelGroup sets the last three columns to 0. They are the weight limit,
    // the surcharge and its type: type 2 is a factor, stored here as 1.1 and not as a percentage,
    // and type 1 is a fixed amount. Model 103 has no product group row.
    Open(QStringLiteral(
             "INSERT INTO Produktegruppe VALUES (1, 100, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 50, 1.1, 2),"
             " (1, 101, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 50, 25, 1), (1, 102, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 25, 1);"
             "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName) VALUES"
             " (1, 100, 1, 'F'), (1, 101, 1, 'A'), (1, 102, 1, 'N');")
         + ModelRow(1, 100, 1) + ModelRow(1, 101, 1) + ModelRow(1, 102, 1) + ModelRow(1, 103, 1));
    for (int group : {100, 101, 102, 103})
        Execute(ModelText(1, group, 1, 1, QStringLiteral("A"), QStringLiteral("B")));
    struct Case {
        int group;
        double mass;
        double price;
    };
    // The limit itself is still free, so 50.0 costs nothing. At 50.5 the factor gives 300 * (1.1 -
    // 1) = 30 and the fixed amount 25. A limit of 0 switches the surcharge off, however heavy the
    // radiator, and so does a missing product group.
    for (const Case& c : {Case{100, 50.0, 0.0}, Case{100, 50.5, 30.0}, Case{101, 50.0, 0.0}, Case{101, 50.5, 25.0},
                          Case{102, 500.0, 0.0}, Case{103, 500.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.mass);
        cHKDataRecord record{};
        record.Mass = c.mass;
        record.PriceRadiator = 300.0;
        // Compared with a tolerance, since 1.1 has no exact binary value and the product may miss
        // 30 by a tiny amount.
        EXPECT_NEAR(Read(c.group, 1)->calcWeightPrice(record), c.price, 1e-9);
    }
}

TEST_F(ModelRecord, SpecialDimensionAndSpecialLengthPrices)
{
    // Assignments 1 and 2 have no length limits and would cost 10 + 5 = 15 and 20 + 1 = 21. The
    // third costs 500 and holds for 1000 to 2000 only. The prices differ enough to tell which
    // assignment was used and whether any were added up.
    Open(ModelGroup(100, 2) + QStringLiteral("INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 100, 1, 'alle');")
         + SpecialDimension(100, 1, 0, 0, 10, 5, 1) + SpecialDimension(100, 2, 0, 0, 20, 1, 1)
         + SpecialDimension(100, 3, 1000, 2000, 500, 0, 1)
         + ModelRow(1, 100, 1,
                    {{QStringLiteral("MinAbschnitt"), QStringLiteral("1")},
                     {QStringLiteral("MaxAbschnitt"), QStringLiteral("9")},
                     {QStringLiteral("MPSonderlaenge"), QStringLiteral("20")},
                     {QStringLiteral("MPMSonderlaenge"), QStringLiteral("2")},
                     {QStringLiteral("MPNurElektro"), QStringLiteral("140")},
                     {QStringLiteral("MPMNurElektro"), QStringLiteral("1")},
                     {QStringLiteral("Grundpreis"), QStringLiteral("100")},
                     {QStringLiteral("ElementPreis"), QStringLiteral("200")}})
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B"))
         + QStringLiteral("INSERT INTO Laenge VALUES (1, 100, 1, 600, 0), (1, 100, 2, 1000, 0), (1, 100, 20, 1100, 1);")
         + ModelGroup(300, 3)
         + ModelRow(1, 300, 1,
                    {{QStringLiteral("LaengengruppeNr"), QStringLiteral("1")},
                     {QStringLiteral("MPSonderlaenge"), QStringLiteral("20")},
                     {QStringLiteral("MPMSonderlaenge"), QStringLiteral("2")}})
         + ModelText(1, 300, 1, 1, QStringLiteral("A"), QStringLiteral("B"))
         + QStringLiteral("INSERT INTO LaengengruppeDef VALUES (1, 300, 1, 600, 0), (1, 300, 1, 750, 1);"));
    const auto model = Read(100, 1);
    struct Case {
        int len;
        int lenNo;
        double price;
    };
    // At most one assignment counts, the last that fits, so 600 gives 21 and not 15 + 21 = 36. At
    // 1100 a special-length surcharge of 20 % of 300 would make 560 out of the 500.
    const Case cases[] = {
        {600, 1, 21.0},    // both open assignments fit: the later one counts
        {2500, 2, 21.0},   // beyond the window of the third
        {1000, 2, 500.0},  // the third fits and comes last
        {0, 1, 0.0},       // no length fits no assignment
        {1100, 20, 500.0}, // a list of lengths leaves out the special lengths: no special-length surcharge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        cHKDataRecord record{};
        record.Len = c.len;
        record.LenNo = std::uint16_t(c.lenNo);
        record.PriceRadiator = 300.0;
        EXPECT_NEAR(model->calcSpecialDimPrice(record, c.len), c.price, 1e-9);
    }

    // Length groups keep their special lengths: 300 * 0.2 is added.
    const auto widths = Read(300, 1);
    // Group 300 has no assignments, so the surcharge stands alone. Number 3 is in no list entry,
    // yet the special length is still recognised by its length of 750. The length 600 is an
    // ordinary entry and costs nothing extra.
    for (const Case& c : {Case{750, 750, 60.0}, Case{750, 3, 60.0}, Case{600, 600, 0.0}}) {
        SCOPED_TRACE(c.lenNo);
        cHKDataRecord record{};
        record.Len = c.len;
        record.LenNo = std::uint16_t(c.lenNo);
        record.PriceRadiator = 300.0;
        EXPECT_NEAR(widths->calcSpecialDimPrice(record, c.len), c.price, 1e-9);
    }

    cHKDataRecord record{};
    record.Len = 600;
    record.LenNo = 1;
    // A leftover value, to show that fillPriceParts overwrites a part that does not apply with 0
    // instead of leaving it.
    record.PriceColor = 99.0;
    model->fillPriceParts(record, 2, 600, false);
    // With code 2 the radiator costs 100 + 0.6 * 200 = 220. The price set by hand in the earlier
    // cases is not needed, since this call computes it before the parts that build on it.
    EXPECT_DOUBLE_EQ(record.PriceRadiator, 220.0);
    EXPECT_DOUBLE_EQ(record.PriceSpecialLen, 21.0);
    EXPECT_DOUBLE_EQ(record.PriceColor, 0.0);
    EXPECT_DOUBLE_EQ(record.PriceElectroPart, 0.0);
    model->fillPriceParts(record, 2, 600, true);
    // The last argument asks for the electric-only surcharge. Its type is 1, so the stored 140 is
    // added as an amount and not as a percentage of the radiator price.
    EXPECT_DOUBLE_EQ(record.PriceElectroPart, 140.0);
}

TEST_F(ModelRecord, AnUndefinedSpecialDimensionSurchargeIsACalculationError)
{
    // Mode 3 is not defined for special dimensions, and the open window makes the assignment fit
    // the length 600, so the calculation cannot pass it by.
    Open(ModelGroup(100, 2) + SpecialDimension(100, 1, 0, 0, 10, 5, 3) + ModelRow(1, 100, 1)
         + ModelText(1, 100, 1, 1, QStringLiteral("A"), QStringLiteral("B")));
    const auto model = Read(100, 1);
    cHKDataRecord record{};
    record.Len = 600;
    // Recognisable values other than 0, so that a part reset before the error would be noticed.
    record.PriceSpecialLen = 7.0;
    record.PriceValve = 8.0;
    int raised = 0;
    try {
        model->fillPriceParts(record, 2, 600, false);
    } catch (const eHKProgCalcError& e) {
        // Marks the error as dealt with before the handler ends; the test then expects that
        // nothing was shown to the user.
        e.MarkHandled();
        ++raised;
        EXPECT_EQ(e.TechnicalText(), QStringLiteral("unspecified definition for special dim calculation"));
    }
    EXPECT_EQ(raised, 1);
    // The parts from the special dimension on keep what they held.
    EXPECT_DOUBLE_EQ(record.PriceSpecialLen, 7.0);
    EXPECT_DOUBLE_EQ(record.PriceValve, 8.0);
    EXPECT_TRUE(display.shown.isEmpty());
}
