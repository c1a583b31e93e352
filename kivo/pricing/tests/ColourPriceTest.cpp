// The surcharge of a typed-in colour: neutral for the standard colour, the self-defined-colour
// factor for ordinary radiators, and the colour-execution surcharge of the catalogue on design
// radiators, which must be one value; otherwise the self-defined factor, never a stale one.

#include "kivo/pricing/tests/SearchRows.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/pricing/ClsKIVOFarbPreisCalculator.h"

#include <optional>

using modelrows::ModelGroup;
using searchrows::Model;

namespace {

// A colour execution (type 1) of the execution model group with its colour group and surcharge
// (value and mode as the catalogue stores them: mode 2 a percentage).
QString ColourExecution(int group, int ausfModGrp, int zuschlag, int colourGroup, double mehrpreis, int mode, int typ = 1)
{
    return QStringLiteral(
               "INSERT INTO Ausfuehrungszuteilung VALUES (1, %1, %2, %3, 1, 1, 1, 0, 0, 0, %4, 0, 0, 0, 0, 0, 0, "
               "0, 0, 0, 0, %5, %6, %7); INSERT INTO Ausfuehrungszuteilungtext VALUES (1, %1, %2, %3, 1, 'F', 'Farbe', '');")
        .arg(group)
        .arg(ausfModGrp)
        .arg(zuschlag)
        .arg(colourGroup)
        .arg(typ)
        .arg(mehrpreis)
        .arg(mode);
}

QString Colour(int colourGroup, int nr, double mehrpreis, int mode, const QString& code)
{
    return QStringLiteral("INSERT INTO Ausfuehrungsgruppe VALUES (1, %1, %2, %3, %4, 'ffffff');"
                          "INSERT INTO Ausfuehrungsgruppetext VALUES (1, %1, %2, 1, '%5', 'Farbe %5');")
        .arg(colourGroup)
        .arg(nr)
        .arg(mehrpreis)
        .arg(mode)
        .arg(code);
}

// Colour group 10 starts with a neutral colour, 11 with one of its own surcharge (+10 %); 12 has
// none. The execution model group 1 of every product group holds all its models; group 2 of 303
// holds model 1 too, group 2 of 306 only model 9.
QString Catalogue()
{
    QString rows = Colour(10, 1, 0, 0, QStringLiteral("9016")) + Colour(10, 2, 10, 2, QStringLiteral("3000"))
                 + Colour(11, 1, 10, 2, QStringLiteral("1015")) + Colour(11, 2, 0, 0, QStringLiteral("9016"));
    rows += ModelGroup(100, 2) + Model(100, 1, 100);
    for (int group = 301; group <= 309; ++group) {
        rows += ModelGroup(group, 2) + Model(group, 1, 100)
              + QStringLiteral("INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, %1, 1, 'alle');").arg(group);
    }
    rows += QStringLiteral("INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 303, 2, 'zwei'), (1, 306, 2, 'zwei');"
                           "INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 303, 2, 1), (1, 306, 2, 9);");
    // 301: number 5 wins over another number.
    rows += ColourExecution(301, 1, 5, 10, 30, 2) + ColourExecution(301, 1, 7, 10, 50, 2);
    // 302: only other numbers, with one surcharge.
    rows += ColourExecution(302, 1, 6, 10, 40, 2) + ColourExecution(302, 1, 7, 10, 40, 2);
    // 303: two of number 5 that disagree.
    rows += ColourExecution(303, 1, 5, 10, 30, 2) + ColourExecution(303, 2, 5, 10, 35, 2);
    // 304: the list of number 5 carries a surcharge of its own, so number 6 counts.
    rows += ColourExecution(304, 1, 5, 11, 30, 2) + ColourExecution(304, 1, 6, 10, 20, 2);
    // 305: an execution that changes nothing; a type 2 execution is no colour.
    rows += ColourExecution(305, 1, 5, 10, 0, 0) + ColourExecution(305, 1, 6, 10, 25, 2, 2);
    // 306: the execution's model group lacks the model.
    rows += ColourExecution(306, 2, 5, 10, 30, 2);
    // 307: an execution group without colours.
    rows += ColourExecution(307, 1, 5, 12, 30, 2);
    // 308: an amount.
    rows += ColourExecution(308, 1, 5, 10, 45, 1);
    // 309: a surcharge the catalogue marks as not calculable.
    rows += ColourExecution(309, 1, 5, 10, 45, 3);
    return rows;
}

} // namespace

class ColourPrices : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        Open(Catalogue());
    }
    // The surcharge the calculator gives a colour named `code` on the model; none when it says
    // it did not price it. The surcharge to fill starts as an amount of 99.
    static std::optional<cDiscount> Price(int group, const QString& code)
    {
        cKIVOFarbPreisCalculator calculator(cModellKey(1, group, 1));
        cHKFarbe colour(code, code, cDiscount(), 0, 0);
        cDiscount surcharge(99.0, 1, 0);
        if (!calculator.CalcColorPrice(colour, surcharge)) {
            EXPECT_EQ(surcharge, cDiscount(99.0, 1, 0)) << "changed without pricing";
            return std::nullopt;
        }
        return surcharge;
    }
};

TEST_F(ColourPrices, ByModelAndCatalogue)
{
    struct Case {
        int group;
        const char* code;
        std::optional<cDiscount> surcharge;
    };
    const Case cases[] = {
        {100, "9016", cDiscount(1.0, 2, 0)}, {301, "9016", cDiscount(1.0, 2, 0)},  {100, "3000", cDiscount(1.22, 2, 0)},
        {301, "3000", cDiscount(1.3, 2, 0)}, {302, "3000", cDiscount(1.4, 2, 0)},  {303, "3000", std::nullopt},
        {304, "3000", cDiscount(1.2, 2, 0)}, {305, "3000", std::nullopt},          {306, "3000", std::nullopt},
        {307, "3000", std::nullopt},         {308, "3000", cDiscount(45.0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.code);
        const std::optional<cDiscount> surcharge = Price(c.group, QString::fromLatin1(c.code));
        ASSERT_EQ(surcharge.has_value(), c.surcharge.has_value());
        if (surcharge) {
            EXPECT_EQ(*surcharge, *c.surcharge) << surcharge->GetValue() << " type " << surcharge->GetType();
        }
    }
}

TEST_F(ColourPrices, SelfDefinedFactorFromTheSettings)
{
    kivosettings::WriteFloat(kivosettings::SelfDefColor, 1.5);
    EXPECT_EQ(Price(100, QStringLiteral("7016")), cDiscount(1.5, 2, 0));
    // A design radiator with a catalogue surcharge keeps to the catalogue.
    EXPECT_EQ(Price(301, QStringLiteral("7016")), cDiscount(1.3, 2, 0));
}

TEST_F(ColourPrices, ANotCalculableSurchargeRaises)
{
    EXPECT_THROW(
        try { Price(309, QStringLiteral("3000")); } catch (const eHKProgError& e) {
            e.MarkHandled();
            throw;
        },
        eHKProgCalcErrorNoCalcAllowed);
    // The standard colour asks the catalogue nothing.
    EXPECT_EQ(Price(309, QStringLiteral("9016")), cDiscount(1.0, 2, 0));
}

TEST_F(ColourPrices, ATypedColourNeverKeepsTheSurchargeOfTheColourBefore)
{
    // A colour picked from a list with a surcharge of its own, then typed over.
    const cHKFarbe picked(QStringLiteral("1015"), QStringLiteral("Farbe 1015"), cDiscount(1.1, 2, 0), 0, 0);
    struct Case {
        int group;
        const char* typed;
        cDiscount surcharge;
    };
    const Case cases[] = {
        {303, "3000", cDiscount(1.22, 2, 0)}, // no single catalogue surcharge: the self-defined factor
        {307, "3000", cDiscount(1.22, 2, 0)},
        {301, "3000", cDiscount(1.3, 2, 0)},
        {303, "9016", cDiscount(1.0, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.typed);
        cHKFarbe colour = picked;
        cKIVOFarbPreisCalculator calculator(cModellKey(1, c.group, 1));
        colour.SetColor(QString::fromLatin1(c.typed), &calculator);
        EXPECT_EQ(colour.GetCode(), QString::fromLatin1(c.typed));
        EXPECT_EQ(colour.GetAddPrice(), c.surcharge) << colour.GetAddPrice().GetValue();
    }
}
