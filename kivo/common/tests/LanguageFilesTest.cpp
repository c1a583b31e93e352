// The shipped language files and program settings file: every language holds the same sections
// and keys, the texts the common services read are there, and the shipped settings lead every
// dialog language to its own file.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "platform/CommaText.h"
#include "platform/IniFile.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <string>
#include <vector>

namespace {

const QString kSource = QStringLiteral(KIVO_SOURCE_DIR);

QString LanguageFile(const char* name)
{
    return kSource + "/data/language/" + name;
}

// Section -> its keys, lower-cased and sorted (std types, so a failure prints readably).
std::map<std::string, std::vector<std::string>> SectionsAndKeys(const QString& file)
{
    platform::IniFile ini(file);
    std::map<std::string, std::vector<std::string>> out;
    for (const QString& s : ini.ReadSections()) {
        QStringList keys = ini.ReadSection(s);
        keys.sort(Qt::CaseInsensitive);
        auto& list = out[s.toLower().toStdString()];
        for (const QString& k : keys)
            list.push_back(k.toLower().toStdString());
    }
    return out;
}

TEST(LanguageFiles, FrenchTextsSetANoBreakSpaceBeforeTheirDoublePunctuation)
{
    // "?", "!", ";" and ":" as punctuation, at the end or before a blank or a line break; a
    // time, a path or an address of the web goes on without a blank and is none.
    static const QRegularExpression mark(QStringLiteral("(.)([?!;:])(?=$| |%0000000D)"));
    const platform::IniFile ini(LanguageFile("french.ini"));
    QStringList wrong;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section)) {
            const QString text = ini.ReadString(section, key, QString());
            for (auto it = mark.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (m.captured(1) != QStringLiteral("\u00A0"))
                    wrong << section + u'/' + key + QStringLiteral(": ") + text;
            }
        }
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// A program folder with the shipped settings file and language files.
class ShippedFiles : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        QFile::copy(kSource + "/data/KIVO.INI", ProgramIni());
        QDir().mkpath(Prog() + "language");
        for (const char* f : {"german.ini", "french.ini", "italian.ini", "de_ch.ini"})
            QFile::copy(LanguageFile(f), Prog() + "language/" + f);
    }
};

} // namespace

TEST(LanguageFiles, AllLanguagesHoldTheSameSectionsAndKeys)
{
    const auto german = SectionsAndKeys(LanguageFile("german.ini"));
    ASSERT_FALSE(german.empty());
    for (const char* other : {"french.ini", "italian.ini", "de_ch.ini"})
        EXPECT_EQ(SectionsAndKeys(LanguageFile(other)), german) << other << " differs from german.ini";
}

// A list of captions (column titles, tabs, choices) is read as the window library reads it: a
// blank outside quotes ends an entry as a comma does. A translated caption of two words is
// quoted, or the list gets an entry more and every caption after it moves one place on ("N°" over
// the article numbers and "d'article" over the prices).
TEST(LanguageFiles, EveryTranslatedListHoldsTheEntriesOfTheGermanOne)
{
    platform::IniFile de(LanguageFile("german.ini"));
    for (const char* other : {"french.ini", "italian.ini", "de_ch.ini"}) {
        platform::IniFile translated(LanguageFile(other));
        for (const QString& section : de.ReadSections())
            for (const QString& key : de.ReadSection(section)) {
                const QString german = de.ReadString(section, key, QString());
                const QStringList entries = platform::SplitCommaText(german);
                // A list: its German entries are parted by commas only.
                if (entries.size() < 2 || entries.join(u',') != QString(german).remove(u'"'))
                    continue;
                const QString text = translated.ReadString(section, key, QString());
                EXPECT_EQ(platform::SplitCommaText(text).size(), entries.size())
                    << other << " [" << section.toStdString() << "] " << key.toStdString() << "=" << text.toStdString();
            }
    }
}

TEST(LanguageFiles, TranslationsAreNotCopies)
{
    platform::IniFile de(LanguageFile("german.ini")), fr(LanguageFile("french.ini")), it(LanguageFile("italian.ini"));
    for (const QString& key : de.ReadSection("strings")) {
        const QString d = de.ReadString("strings", key, ""), f = fr.ReadString("strings", key, ""),
                      i = it.ReadString("strings", key, "");
        EXPECT_FALSE(d.isEmpty()) << key.toStdString();
        EXPECT_NE(f, d) << key.toStdString();
        EXPECT_NE(i, d) << key.toStdString();
        EXPECT_NE(i, f) << key.toStdString();
        EXPECT_NE(d, key) << "a text equal to its key counts as missing: " << key.toStdString();
    }
}

TEST_F(ShippedFiles, EachDialogLanguageFindsItsFileAndItsTexts)
{
    RecordingDisplay display;
    const struct {
        int language;
        const char* file;
        const char* text1013;
    } cases[] = {
        {1, "german.ini", "Bitte wenden Sie sich an den technischen Support von Morvell."},
        {2, "french.ini", "Veuillez vous adresser au support technique de Morvell."},
        {3, "italian.ini", "Rivolgersi al supporto tecnico di Morvell."},
        {4, "german.ini", "Bitte wenden Sie sich an den technischen Support von Morvell."},
    };
    for (const auto& c : cases) {
        cDialogSprache language;
        language.SetNewLanguage(c.language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(language));
        EXPECT_EQ(GetTranslator()->GetStore()->GetFileName(), Prog() + "language/" + c.file);
        EXPECT_EQ(GetTextById(1013), c.text1013);
        for (int id : {1001, 1002, 1003, 1005, 1011, 1012, 1016, 1017, 1018, 1019, 1020,
                       1021, 1022, 1023, 1024, 1025, 1026, 2000, 2001, 3000, 4003})
            GetTextById(id);
        GetTranslator()->GetText("global", "DeliveryKind", true);
        GetTranslator()->GetText("global", "DeliveryAddFeeText", true);
    }
    EXPECT_TRUE(display.shown.isEmpty()) << display.shown.value(0).text.toStdString();

    // The start-up error text ends with a line break and the support text.
    cDialogSprache().SetNewLanguage(1);
    GetTranslator()->LoadLanguageFile(cDialogSprache());
    EXPECT_TRUE(
        ExpandTextMacros(GetTextById(1012)).endsWith("\r\nBitte wenden Sie sich an den technischen Support von Morvell."));
}

TEST_F(ShippedFiles, ShippedSettingsMakeAStandAloneInstallation)
{
    platform::IniFile ini(ProgramIni());
    EXPECT_FALSE(ini.ReadBool("global", "network", true));
}

// Every text the code names by number is there in each dialog language, under one name.
TEST(LanguageFiles, EveryNamedTextIdHasItsTextInEachLanguage)
{
    std::map<int, std::string> names;
    for (const textid::cNamed& id : textid::All)
        EXPECT_TRUE(names.emplace(id.number, id.name).second)
            << id.number << " is named " << names[id.number] << " and " << id.name;
    for (const char* file : {"german.ini", "french.ini", "italian.ini"}) {
        SCOPED_TRACE(file);
        const platform::IniFile ini(LanguageFile(file));
        QStringList missing;
        for (const textid::cNamed& id : textid::All)
            if (ini.ReadString(QStringLiteral("strings"), QString::number(id.number), QString()).trimmed().isEmpty())
                missing << QString::number(id.number) + u' ' + QString::fromLatin1(id.name);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    }
}
