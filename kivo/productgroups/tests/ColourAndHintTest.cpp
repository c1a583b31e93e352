// Colour codings of mounting material as colour names, and the hints of electric models, in the
// shipped language files of the three dialog languages.

#include "kivo/productgroups/ClsKIVOBefMatFarbcodierung.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/common/Kivoglobals.h"

#include <gtest/gtest.h>

// Checks two lookups that end in the texts of the language files: a colour coding turned into a
// name, and an electric model's name turned into a hint by a key that follows a slash. The colour
// tests switch the language and ask again with the same codings. The hint server keeps the texts
// of its construction, so a new one is created after each switch. Messages meant for the user are
// collected in display.shown; an empty list there shows that no text was reported missing.
class ColourNames : public CacheTest {};

TEST_F(ColourNames, CodingsGiveTheNamesOfEveryLanguage)
{
    const struct {
        const char* coding;
        const char* german;
        const char* french;
    } cases[] = {
        {"->HK", "wie Heizkörper", "comme le radiateur"},
        {"f6f6f3", "Verkehrsweiss RAL 9016", "Blanc signalisation RAL 9016"},
        {"Zn", "verzinkt", "zingué"},
        {"d2d2d2", "verchromt", "chromé"},
        {"d1d1d1", "hellgrau", "gris clair"},
        {"818181", "dunkelgrau", "gris foncé"},
        {"Ni", "vernickelt", "nickelé"},
        {"CuZn", "Messing", "laiton"},
        {"V4A", "Edelstahl V4A", "acier inoxydable V4A"},
        {"V4Alk", "Edelstahl-Look", "aspect inox"},
        {"c0c0c0", "aluminiumfarbig", "couleur aluminium"},
        {"000000", "schwarz", "noir"},
        {"0", "schwarz", "noir"},
        {"ffffff", "weiss", "blanc"},
        {"-", "roh", "brut"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BefMatFarbeToRGB(QString::fromUtf8(c.coding)), QString::fromUtf8(c.german)) << c.coding;
    SetLanguage(2);
    for (const auto& c : cases)
        EXPECT_EQ(BefMatFarbeToRGB(QString::fromUtf8(c.coding)), QString::fromUtf8(c.french)) << c.coding;
    // The table has no names for language 3, so a name only has to exist and differ from the
    // German one. A missing text could pass both checks, because a fallback such as "Zn" comes
    // back for it; the empty display.shown at the end rules that out.
    SetLanguage(3);
    for (const auto& c : cases) {
        const QString name = BefMatFarbeToRGB(QString::fromUtf8(c.coding));
        EXPECT_FALSE(name.isEmpty()) << c.coding;
        EXPECT_NE(name, QString::fromUtf8(c.german)) << c.coding;
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ColourNames, CodingsOutsideTheTableGiveNothing)
{
    // Codings match exactly: case, blanks and the number of digits count. "0" and "000000" are
    // both black, but "00000" is nothing, and no message is shown for it.
    for (const char* coding : {"v4a", "F6F6F3", " Zn", "Zn ", "", "00000", "->hk", "W"})
        EXPECT_EQ(BefMatFarbeToRGB(QString::fromLatin1(coding)), QString()) << coding;
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ColourNames, NameMissingFromTheLanguageFileIsReported)
{
    // The reduced file is written before SetLanguage, so that the names are taken from it.
    kivotest::WriteFile(Prog() + QStringLiteral("language/german.ini"), "[strings]\n1=x\n[colors]\nblack=schwarz\n");
    SetLanguage(1);
    EXPECT_EQ(BefMatFarbeToRGB(QStringLiteral("0")), QStringLiteral("schwarz"));
    EXPECT_EQ(BefMatFarbeToRGB(QStringLiteral("Zn")), QStringLiteral("Zn"));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(display.shown[0].text.contains(QStringLiteral("invalid string id detected")));
}

class ElectroHints : public CacheTest {};

TEST_F(ElectroHints, EveryCodeGivesItsTextInEveryLanguage)
{
    const std::pair<const char*, int> codes[] = {
        {"DS", 1083}, {"GS", 1097}, {"GP", 1098}, {"IPS", 1086}, {"IS", 1085}, {"NS", 1082}, {"RS", 1084},
        {"S", 1081},  {"US", 1096}, {"VS", 1087}, {"X", 1099},   {"YS", 1088}, {"ZS", 1100},
    };
    for (const int language : {1, 2, 3}) {
        SetLanguage(language);
        const cEMHintServer hints;
        QStringList seen;
        for (const auto& [code, id] : codes) {
            const QString hint = hints.GetHint(nullptr, QStringLiteral("Elektra 600/") + QString::fromLatin1(code) + " 1200");
            EXPECT_EQ(hint, GetTextById(id)) << language << code;
            // The expected value comes from GetTextById too, so a bare number on both sides would
            // pass the comparison above.
            EXPECT_NE(hint, QString::number(id)) << language << code;
            EXPECT_FALSE(seen.contains(hint)) << language << code;
            seen << hint;
        }
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ElectroHints, TheSmallestKeyInTheNameWins)
{
    const cEMHintServer hints;
    // Order of the keys decides, not their place in the name: in "Tubea /S und /DS" the key DS
    // sorts before S and gives 1083. A key need not end the word, so "/GPS" is found as GP.
    const struct {
        const char* name;
        int id; // 0: no hint
    } cases[] = {
        {"Tubea/IPS", 1086}, {"Tubea /S und /DS", 1083}, {"Tubea/DS/S", 1083}, {"Tubea/S", 1081},
        {"Tubea/ips", 0},    {"Tubea IPS", 0},           {"Tubea/", 0},        {"", 0},
        {"Tubea/GPS", 1098}, {"Tubea/ZS/X", 1099},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hints.GetHint(nullptr, QString::fromLatin1(c.name)), c.id ? GetTextById(c.id) : QString()) << c.name;
}

TEST_F(ElectroHints, TextsStayInTheLanguageOfCreation)
{
    const cEMHintServer hints;
    const QString german = hints.GetHint(nullptr, QStringLiteral("x/S"));
    SetLanguage(2);
    EXPECT_EQ(hints.GetHint(nullptr, QStringLiteral("x/S")), german);
    // A server created after the switch gives another text, which proves that the switch took
    // effect.
    EXPECT_NE(cEMHintServer().GetHint(nullptr, QStringLiteral("x/S")), german);
}
