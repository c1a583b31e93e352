// The purchase-conditions file and its object: what a file gives, what a faulty file leaves, what
// a save writes (also as another program's ini reader sees it).

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/pricing/conditions/ClsREKFile.h"
#include "platform/IniFile.h"
#include "platform/testing/Cost.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Both discounts get type 2, the type the parser gives its parts, so a pair built here can be
// compared with one read from a file.
cREKDiscountPair Pair(double first, double second)
{
    return cREKDiscountPair(cDiscount(first, 2, 0), cDiscount(second, 2, 0));
}

// The file as Python's configparser reads it, one "section/key=value" per line.
QStringList ReadWithConfigParser(const QString& path)
{
    // The check needs python3 on the path and the script in the source tree; a reader that shares
    // no code with the program judges the file.
    QProcess reader;
    reader.start(QStringLiteral("python3"), {QStringLiteral(KIVO_SOURCE_DIR "/kivo/pricing/conditions/tests/read_rek.py"), path});
    reader.waitForFinished(30000);
    // A failing script is reported with its own error output, but the function still returns
    // whatever lines were printed.
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class REKFile : public Installation {
protected:
    QString Write(const QByteArray& text)
    {
        return kivotest::WriteFile(kivotest::NewFolder(QStringLiteral("rek")) + QStringLiteral("/cond.REK"), text);
    }
    // Stands in for the user: it gives the set answer to a question and collects the questions
    // asked.
    RecordingDisplay display;
};

TEST(REKPair, PartsAreSplitAtTheFirstTwoSemicolonsAndReadWithEitherSeparator)
{
    // When pair is false the parser must return no value rather than raise, and the two numbers
    // are not looked at.
    struct Case {
        const char* text;
        bool pair;
        double first, second;
    };
    // A missing or empty part means no pair, while a third part is dropped: "0.85;0.9;0.7" gives
    // 0.85 and 0.9.
    const Case cases[] = {
        {"0.85;0.9", true, 0.85, 0.9},
        {"0.85;0.9;0.7", true, 0.85, 0.9},
        {"0,85;0,9", true, 0.85, 0.9}, // written under a decimal comma
        {"0.85", false, 0, 0},
        {";0.9", false, 0, 0},
        {"0.85;", false, 0, 0},
        {"", false, 0, 0},
        {"1;99999.99", true, 1.0, 99999.99},
        {"1;1234567.89", true, 1.0, 1.0}, // no factor is that large: the discount takes it as 1.0
    };
    for (const Case& c : cases) {
        const auto pair = ParseREKDiscountPair(QString::fromLatin1(c.text));
        // The fatal check stops the test before an empty optional could be dereferenced below.
        ASSERT_EQ(pair.has_value(), c.pair) << c.text;
        if (c.pair) {
            EXPECT_EQ((*pair)[0].GetValue(), c.first) << c.text;
            EXPECT_EQ((*pair)[1].GetValue(), c.second) << c.text;
            EXPECT_EQ((*pair)[1].GetType(), 2);
        }
    }
    // Here both parts have text, but one of them is no number, which raises instead of giving no
    // pair. A comma and a point in the same number are refused too, as is "inf".
    for (const char* faulty : {"abc;0.9", "0.9;x", "0.8.5;1", "1,234.5;1", "inf;1"})
        EXPECT_THROW(ParseREKDiscountPair(QString::fromLatin1(faulty)), eREKFormatError) << faulty;
}

TEST(REKPair, NumbersTakeAPointUnderAnyLocaleAndComeBackBitForBit)
{
    // Under this locale the system would write 0,85. The format must still give a point, so that
    // the file does not depend on who saved it.
    kivotest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatREKDiscountPair(Pair(0.85, 0.9)), QStringLiteral("0.85;0.9"));
    // A price-sized value keeps every digit: no rounding on the way into the file and back.
    for (double value : {99999.99, 0.1 + 0.2, 1.0 / 3.0, -10000.5, 1e-7}) {
        // The comparison is exact. 0.1 + 0.2, for instance, needs all 17 digits of
        // 0.30000000000000004 to come back as the same double.
        const auto back = ParseREKDiscountPair(FormatREKFloat(value) + u';' + FormatREKFloat(value));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ((*back)[0].GetValue(), value);
    }
    // A price-sized number comes back as the same double, all digits kept.
    EXPECT_EQ(FormatREKFloat(1234567.89), QStringLiteral("1234567.89"));
    // The number is parsed on its own and not as part of a pair, because a discount would take a
    // value this large as 1.0.
    double back = 0;
    ASSERT_TRUE(platform::IniFile::ParseFloat(FormatREKFloat(1234567.89), back));
    EXPECT_EQ(back, 1234567.89);
}

TEST(REKDate, WrittenInTheUserOrderWithFourDigitsAndReadUnderAnyLocale)
{
    // Day and month are both below 13 on purpose: a reader that swapped them would give a valid
    // but wrong 3 May instead of failing.
    const QDate date(2026, 3, 5);
    QString written;
    {
        // Each locale is held in its own block and put back at its end, so the text written under
        // the Swiss one is later read under another.
        kivotest::LocaleScope swiss(QLocale(QLocale::German, QLocale::Switzerland));
        written = FormatREKDate(date);
        EXPECT_EQ(written, QStringLiteral("05.03.2026"));
        EXPECT_EQ(ParseREKDate(written), date);
    }
    {
        kivotest::LocaleScope us(QLocale(QLocale::English, QLocale::UnitedStates));
        // The text from the Swiss block, 05.03.2026, must still be read day first although the
        // American order puts the month first.
        EXPECT_EQ(ParseREKDate(written), date);
        EXPECT_EQ(ParseREKDate(FormatREKDate(date)), date);
    }
    // The ISO form is accepted as well. Text that is no date gives an invalid date and no
    // exception, so the caller has to test for it.
    EXPECT_EQ(ParseREKDate(QStringLiteral("2026-03-05")), date);
    EXPECT_FALSE(ParseREKDate(QStringLiteral("yesterday")).isValid());
}

TEST_F(REKFile, AFileIsLoadedOnlyWithVersionOneOrWhenTheUserAgreesToAnother)
{
    // The flag ask is handed to the load, answer is what the simulated user would reply, and
    // questions is how many times the user may be asked.
    struct Case {
        const char* file;
        bool ask;
        RecordingDisplay::Answer answer;
        bool loaded;
        int questions;
    };
    // A version that is missing, zero, negative or not a number is refused without a question,
    // even if the user would say yes. Version 1 loads without one, even if the user would say no.
    // Only version 2 with ask set reaches the user, whose answer then decides.
    const Case cases[] = {
        {"[values]\ntype=2\n", true, RecordingDisplay::Yes, false, 0},
        {"[file]\nversion=0\n[values]\ntype=2\n", true, RecordingDisplay::Yes, false, 0},
        {"[file]\nversion=abc\n[values]\ntype=2\n", true, RecordingDisplay::Yes, false, 0},
        {"[file]\nversion=1\n[values]\ntype=2\n", false, RecordingDisplay::No, true, 0},
        {"[file]\nversion=2\n[values]\ntype=2\n", true, RecordingDisplay::Yes, true, 1},
        {"[file]\nversion=2\n[values]\ntype=2\n", true, RecordingDisplay::No, false, 1},
        {"[file]\nversion=-1\n[values]\ntype=2\n", false, RecordingDisplay::Yes, false, 0},
    };
    for (const Case& c : cases) {
        // The display is shared by all cases, so the questions of the case before must go first.
        display.asked.clear();
        display.answer = c.answer;
        cREK rek;
        EXPECT_EQ(rek.LoadFromFile(Write(c.file), c.ask), c.loaded) << c.file;
        // A new object has type 1 and every file here says 2, so the type also shows that a
        // refused file left the object alone.
        EXPECT_EQ(rek.GetType(), c.loaded ? 2 : 1) << c.file;
        EXPECT_EQ(display.asked.size(), c.questions) << c.file;
    }
    cREK rek;
    // An empty name and a file that does not exist are answered with false, not with an exception.
    EXPECT_FALSE(rek.LoadFromFile(QString(), true));
    EXPECT_FALSE(rek.LoadFromFile(kivotest::Home() + QStringLiteral("/none.REK"), true));
}

TEST_F(REKFile, WhatAFileLacksTakesItsDefaultButThePairsKeepTheirValues)
{
    // The setting is written before the object is constructed, which takes its starting plumber
    // reduction from it.
    WriteUserIni("[user]\nReductionGlobal=0.8\n");
    cREK rek;
    EXPECT_EQ(rek.GetPlumberReduction().GetValue(), 0.8);
    ASSERT_TRUE(rek.LoadFromFile(Write("[file]\nversion=1\n[info]\ncreatedate=01.02.2025\n"
                                       "[values]\ntype=2\nplumberreduction=0.7\nmass=0.85;0.9\ndesign=0.8;0.95\n"
                                       "acc=0.5;0.6\n[groupvalues]\n120=0.7;0.75\n"),
                                 false));
    EXPECT_EQ(rek.GetCreateDate(), QDate(2025, 2, 1));
    EXPECT_EQ(rek.GetPlumberReduction().GetValue(), 0.7);
    EXPECT_EQ(rek.GetMassDiscounts(), Pair(0.85, 0.9));

    // The same object loads a second, poorer file. Mass has one part, design an empty first part,
    // and acc is missing: all three pairs must keep the values of the first file.
    ASSERT_TRUE(rek.LoadFromFile(Write("[file]\nversion=1\n[values]\nmass=0.85\ndesign=;0.9\nplumberreduction=x\n"), false));
    EXPECT_EQ(rek.GetMassDiscounts(), Pair(0.85, 0.9));
    EXPECT_EQ(rek.GetDesignDiscounts(), Pair(0.8, 0.95));
    EXPECT_EQ(rek.GetAccDiscounts(), Pair(0.5, 0.6));
    // Single values behave differently from the pairs: the missing type falls back to 1 instead of
    // keeping 2.
    EXPECT_EQ(rek.GetType(), 1);
    // The unreadable "x" raises nothing and gives 1.0, neither the 0.7 loaded before nor the 0.8
    // of the user settings.
    EXPECT_EQ(rek.GetPlumberReduction().GetValue(), 1.0);
    EXPECT_EQ(rek.GetPlumberReduction().GetType(), 2);
    EXPECT_EQ(rek.GetCreateDate(), QDate::currentDate());
    // The groups are not kept like the other pairs: a file without that section leaves the map
    // empty.
    EXPECT_TRUE(rek.GetGroupValueMap().empty());
}

TEST_F(REKFile, GroupKeysAreMakerOneNumbersAndTheFirstOfTwoEqualNumbersWins)
{
    cREK rek;
    ASSERT_TRUE(rek.LoadFromFile(Write("[file]\nversion=1\n[groupvalues]\n7=0.7;0.8\n07=0.1;0.1\nabc=0.6;0.6\n"
                                       "-10000=0.5;0.55\n130=0.9\n[accgroupvalues]\n2=0.75;0.8\n5=0.3;0.4\n"),
                                 false));
    const auto& groups = rek.GetGroupValueMap();
    // Five lines give four entries, because 7 and 07 are the same number and the first one stays.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups.at(cProdukteGruppeKey(1, 7)), Pair(0.7, 0.8));
    // A key that is no number is not refused but filed under group 0.
    EXPECT_EQ(groups.at(cProdukteGruppeKey(1, 0)), Pair(0.6, 0.6));
    EXPECT_EQ(groups.at(cProdukteGruppeKey(1, -10000)), Pair(0.5, 0.55));
    // An incomplete pair does not drop its group: the entry exists and holds the default pair.
    EXPECT_EQ(groups.at(cProdukteGruppeKey(1, 130)), cREKDiscountPair());
    // The map is ordered by number, so the negative group comes first.
    EXPECT_EQ(groups.begin()->first.getProdukteGruppeNr(), -10000);
    const auto& accGroups = rek.GetAccGroupValueMap();
    ASSERT_EQ(accGroups.size(), 2u);
    EXPECT_EQ(accGroups.at(cBefMatGruppe(1, 2, false)), Pair(0.75, 0.8));
    EXPECT_EQ(accGroups.begin()->first.getHerstellerNr(), 1);
}

TEST_F(REKFile, AFaultyNumberRaisesAClearErrorAndChangesNothingLoaded)
{
    cREK rek;
    ASSERT_TRUE(
        rek.LoadFromFile(Write("[file]\nversion=1\n[values]\ntype=2\nmass=0.85;0.9\n[groupvalues]\n120=0.7;0.75\n"), false));
    // The type, the mass pair and group 121 are all valid and stand before the faulty 122. A
    // loader that stored values while reading would already have changed the object when it
    // raises.
    const QString faulty = Write("[file]\nversion=1\n[values]\ntype=1\nmass=0.5;0.5\n[groupvalues]\n121=0.6;0.6\n"
                                 "122=0.6;zero\n");
    // The user reads which file, key and value were refused in the dialog language.
    QDir().mkpath(Prog() + QStringLiteral("language"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/language/italian.ini"),
                            Prog() + QStringLiteral("language/italian.ini")));
    // Language 3 must point to the copied file before it is selected and loaded below.
    WriteProgramIni("[language]\n3=$progpath\\language\\italian.ini\n");
    cDialogSprache language;
    language.SetNewLanguage(3);
    ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(language));
    const platform::IniFile italian(Prog() + QStringLiteral("language/italian.ini"));
    // The expected text is built from the language file itself, so a reworded translation does not
    // break the test. It is the path with message 4002, then on a new line message 1250, its
    // placeholders filled with the value, the key and the section.
    const QString expected =
        faulty + QStringLiteral(": ") + italian.ReadString("strings", "4002", "?") + u'\n'
        + italian.ReadString("strings", "1250", "?").replace("@1", "zero").replace("@2", "122").replace("@3", "groupvalues");
    try {
        rek.LoadFromFile(faulty, false);
        // A non-fatal failure is used so that the test goes on to the translator reset and the
        // checks below.
        ADD_FAILURE() << "a faulty pair must raise";
    } catch (const eHKProgError& e) {
        e.MarkHandled();
        EXPECT_EQ(e.Code(), 4002);
        EXPECT_EQ(e.UserText(), expected);
    }
    // The translator is one shared instance, so the Italian texts are dropped as soon as the
    // message has been compared.
    cVCLTranslator::GetInstance()->Reset();
    // All that follows comes from the first file: type 2 instead of 1, the old mass pair, and
    // group 120 without 121.
    EXPECT_EQ(rek.GetType(), 2);
    EXPECT_EQ(rek.GetMassDiscounts(), Pair(0.85, 0.9));
    ASSERT_EQ(rek.GetGroupValueMap().size(), 1u);
    EXPECT_EQ(rek.GetGroupValueMap().at(cProdukteGruppeKey(1, 120)), Pair(0.7, 0.75));
}

TEST_F(REKFile, ASaveReadsBackInItselfAndInAnotherProgramsIniReader)
{
    // The save runs under a decimal comma and the load further down under the C locale, so any
    // number written by locale would show.
    kivotest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // Quotes, commas, empty fields and an umlaut make the address the hardest line for a foreign
    // reader to take over unchanged.
    WriteUserIni("[user]\naddress=\"Muster AG\", \"Hans\", \"Weg 1\", \"8000\", \"Zürich\", \"\", \"\", \"\", \"\"\n");
    cREK rek;
    rek.Set(2, cDiscount(0.83, 2, 0), Pair(0.85, 0.9), Pair(0.8, 1.0), Pair(0.75, 0.7));
    rek.SetCreateDate(QDate(2026, 12, 16));
    rek.SetGroupValues(cProdukteGruppeKey(1, 120), Pair(0.7, 0.75));
    // A negative group number with a price-sized value and a 17-digit one covers the extremes of
    // key and number.
    rek.SetGroupValues(cProdukteGruppeKey(1, -10101), Pair(99999.99, 0.1 + 0.2));
    // Setting group 120 again replaces its pair, so the file must hold 0.65;0.75 once and not the
    // earlier 0.7.
    rek.SetGroupValues(cProdukteGruppeKey(1, 120), Pair(0.65, 0.75));
    rek.SetAccGroupValues(cBefMatGruppe(1, 3, false), Pair(0.9, 0.95));
    const QString path = kivotest::NewFolder(QStringLiteral("save")) + QStringLiteral("/cond.REK");
    ASSERT_TRUE(rek.SaveToFile(path));

    const QStringList seen = ReadWithConfigParser(path);
    // A whole number keeps its decimal part in the file: 1.0 is written as 1.0, as the design line
    // shows.
    for (const char* line : {"file/version=1", "info/createdate=16.12.2026", "values/plumberreduction=0.83", "values/type=2",
                             "values/mass=0.85;0.9", "values/design=0.8;1.0", "values/acc=0.75;0.7", "groupvalues/120=0.65;0.75",
                             "groupvalues/-10101=99999.99;0.30000000000000004", "accgroupvalues/3=0.9;0.95"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(line))) << line << "\n" << seen.join(u'\n').toStdString();
    EXPECT_TRUE(seen.contains(
        QStringLiteral("user/address=\"Muster AG\", \"Hans\", \"Weg 1\", \"8000\", \"Zürich\", \"\", \"\", \"\", \"\"")))
        << seen.join(u'\n').toStdString();

    kivotest::LocaleScope c(QLocale::c());
    cREK back;
    ASSERT_TRUE(back.LoadFromFile(path, false));
    EXPECT_EQ(back.GetType(), 2);
    EXPECT_EQ(back.GetPlumberReduction().GetValue(), 0.83);
    EXPECT_EQ(back.GetDesignDiscounts(), Pair(0.8, 1.0));
    EXPECT_EQ(back.GetCreateDate(), QDate(2026, 12, 16));
    // Two groups come back from three calls, since one of them only replaced a pair.
    ASSERT_EQ(back.GetGroupValueMap().size(), 2u);
    EXPECT_EQ(back.GetGroupValueMap().at(cProdukteGruppeKey(1, -10101))[0].GetValue(), 99999.99);
    EXPECT_EQ(back.GetGroupValueMap().at(cProdukteGruppeKey(1, -10101))[1].GetValue(), 0.1 + 0.2);
    EXPECT_EQ(back.GetAccGroupValueMap().at(cBefMatGruppe(1, 3, false)), Pair(0.9, 0.95));
}

TEST_F(REKFile, ASaveReplacesTheGroupsButKeepsForeignSectionsAndWritesVersionOne)
{
    // The file starts with version 2, two radiator groups, an accessory group and a section the
    // program does not know, so each kind of leftover can be told apart after the save.
    const QString path = Write("[file]\nversion=2\n[groupvalues]\n120=0.7;0.75\n121=0.6;0.6\n[accgroupvalues]\n4=0.5;0.5\n"
                               "[notes]\ntext=kept\n");
    display.answer = RecordingDisplay::Yes;
    cREK rek;
    ASSERT_TRUE(rek.LoadFromFile(path, true));
    rek.Clear();
    // Only group 121 is set after the clear. A save that merely wrote its own keys would leave 120
    // and accessory group 4 in the file.
    rek.SetGroupValues(cProdukteGruppeKey(1, 121), Pair(0.5, 0.5));
    ASSERT_TRUE(rek.SaveToFile(path));

    cREK back;
    // Loading without permission to ask works only because the save has turned version 2 into 1.
    ASSERT_TRUE(back.LoadFromFile(path, false));
    ASSERT_EQ(back.GetGroupValueMap().size(), 1u);
    EXPECT_EQ(back.GetGroupValueMap().at(cProdukteGruppeKey(1, 121)), Pair(0.5, 0.5));
    EXPECT_TRUE(back.GetAccGroupValueMap().empty());
    const platform::IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("file"), QStringLiteral("version"), 0), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("notes"), QStringLiteral("text"), QString()), QStringLiteral("kept"));
}

TEST_F(REKFile, AFileThatCannotBeWrittenRaisesANamedError)
{
    // A folder that is a file: no rights let anyone write there.
    const QString blocker = Write("[file]\nversion=1\n[values]\ntype=2\n");
    const QByteArray before = kivotest::ReadFile(blocker);
    // The path treats a regular file as a folder, which fails for an administrator too, unlike a
    // folder that is merely write-protected.
    const QString path = blocker + QStringLiteral("/cond.REK");
    cREK rek;
    try {
        rek.SaveToFile(path);
        FAIL() << "the save must raise";
    } catch (const eHKProgError& e) {
        e.MarkHandled();
        EXPECT_EQ(e.Code(), 4003);
        // The message must begin with the path, so the user can tell which file was not saved.
        EXPECT_TRUE(e.UserText().startsWith(path));
    }
    // The failed save must not have touched the file that stood in its way.
    EXPECT_EQ(kivotest::ReadFile(blocker), before);
}

TEST_F(REKFile, StandardFilesLieBesideTheProgramAndTheUserSettings)
{
    EXPECT_EQ(cREK::GetDefaultFileName(), Prog() + QStringLiteral("KIVO.REK"));
    // The user's file has the name of the user settings with the four characters of its ending
    // exchanged for .REK.
    EXPECT_EQ(cREK::GetUserFileName(), UserIni().chopped(4) + QStringLiteral(".REK"));
}

TEST_F(REKFile, ACopyOwnsItsOwnGroupValues)
{
    cREK rek;
    rek.Set(2, cDiscount(0.8, 2, 0), Pair(0.9, 0.9), Pair(0.8, 0.8), Pair(0.7, 0.7));
    rek.SetGroupValues(cProdukteGruppeKey(1, 120), Pair(0.7, 0.75));
    cREK copy;
    copy = rek;
    // The original is emptied and redated only after the assignment; if the two shared their
    // groups, the copy would lose its entry here.
    rek.Clear();
    rek.SetCreateDate(QDate(2020, 1, 1));
    EXPECT_EQ(copy.GetType(), 2);
    EXPECT_EQ(copy.GetDesignDiscounts(), Pair(0.8, 0.8));
    EXPECT_EQ(copy.GetGroupValueMap().size(), 1u);
    // The date set on the original afterwards must not show in the copy, which still has the
    // current day it was created with.
    EXPECT_EQ(copy.GetCreateDate(), QDate::currentDate());
    // Copy construction is checked separately from the assignment above.
    const cREK constructed(copy);
    EXPECT_EQ(constructed.GetGroupValueMap().size(), 1u);
}

} // namespace

namespace {

// A user's conditions with many groups: radiators and accessories alike.
void SaveAndLoadGroups(const QString& path, int groups)
{
    cREK rek;
    for (int i = 0; i < groups; ++i) {
        // The remainder is taken before the division, so the first factor runs from 0.5 to 0.89
        // and starts again after 40 groups: i = 45 gives 0.55.
        rek.SetGroupValues(cProdukteGruppeKey(1, 100 + i), Pair(0.5 + i % 40 / 100.0, 0.75));
        rek.SetAccGroupValues(cBefMatGruppe(1, 1 + i, false), Pair(0.9, 0.95));
    }
    // A fatal check leaves only this helper, not the test that calls it.
    ASSERT_TRUE(rek.SaveToFile(path));
    cREK back;
    ASSERT_TRUE(back.LoadFromFile(path, false));
    // The exact count also shows that groups from an earlier run on the same path do not remain in
    // the file.
    ASSERT_EQ(back.GetGroupValueMap().size(), size_t(groups));
}

} // namespace

// Saving and loading grow with the number of groups, not with its square: both run the whole
// file once, however many keys it has, also when the file was written a moment ago.
TEST_F(REKFile, ManyGroupsCostNoMoreThanTheirNumber)
{
    // All runs share this one path, so most saves meet a file with many groups already in it, and
    // the cost of replacing them is measured too.
    const QString path = kivotest::NewFolder(QStringLiteral("many")) + QStringLiteral("/cond.REK");
    // Linear work costs 8 times as much, work that re-reads the file at every key 64 times; the
    // margin above 8 is for the caches a larger file leaves behind on a busy machine.
    const double ratio = kivotest::CostRatio([&](int groups) { SaveAndLoadGroups(path, groups); }, 1000, 8000, 5, 12);
    EXPECT_LE(ratio, 12) << "8000 groups cost " << ratio << " times 1000";
}
