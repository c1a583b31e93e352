/*
 * Checks how a translator picks its language file and how texts are then looked up in it. Loading
 * tries the entry in the user's settings, then the one in the program's, then the German file and
 * last the Swiss German one; a failed load leaves the earlier store in place. A look-up goes to
 * the named section first and then to [global], and a missing text is either reported or left
 * empty, as the caller asks. The tests write real files into the fixture's language folder, so the
 * order of writing, loading and removing matters.
 */
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

namespace {

class Translator : public Installation {
protected:
    QString Lang(const QString& name) const { return Prog() + "language/" + name; }
    QString WriteLang(const QString& name, const QByteArray& text) const { return kivotest::WriteFile(Lang(name), text); }
    // Empty while nothing is loaded, so a comparison fails cleanly instead of reaching through a
    // null store.
    QString Loaded(cVCLTranslator& t) const { return t.GetStore() ? t.GetStore()->GetFileName() : QString(); }
};

} // namespace

TEST_F(Translator, LanguageFileFallbackOrder)
{
    const QString own = WriteLang("mine.ini", "[strings]\n1=x\n");
    const QString french = WriteLang("french.ini", "[strings]\n1=x\n");
    const QString german = WriteLang("german.ini", "[strings]\n1=x\n");
    const QString swiss = WriteLang("de_ch.ini", "[strings]\n1=x\n");
    cDialogSprache language;
    language.SetNewLanguage(2);

    struct Case {
        const char* what;
        QByteArray user;
        QByteArray program;
        bool removeGerman;
        QString expected;
    };
    // The rows run in order on the same folder. In the second, the user's entry names gone.ini,
    // which is never written, so the program's entry decides and french.ini is loaded.
    const Case cases[] = {
        {"per-user entry wins", "[language]\n2=$progpath\\language\\mine.ini\n",
         "[language]\n2=$progpath\\language\\french.ini\n", false, own},
        {"program entry when the per-user one names a missing file", "[language]\n2=$progpath\\language\\gone.ini\n",
         "[language]\n2=$progpath\\language\\french.ini\n", false, french},
        {"entries in capitals are found", "", "[language]\n2=$PROGPATH\\LANGUAGE\\FRENCH.INI\n", false, french},
        {"German file whatever the language", "[language]\n2=$progpath\\language\\gone.ini\n", "", false, german},
        {"Swiss German last", "", "", true, swiss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserIni(c.user);
        WriteProgramIni(c.program);
        // The German file is not written again afterwards, so a row that needs it must stand
        // before the one that removes it.
        if (c.removeGerman)
            QFile::remove(german);
        // A new translator for each row, since a used one would keep its former file when a load
        // fails and hide the failure.
        cVCLTranslator t;
        EXPECT_TRUE(t.LoadLanguageFile(language));
        EXPECT_EQ(Loaded(t), c.expected);
    }
}

// A language file the user's settings name that is too large, empty or no ini text at all read
// as a file without texts, and every text of the window said so in an English box of its own.
// The shipped file of the language serves instead, and the user hears once which file was
// passed over and why, in that language.
TEST_F(Translator, AFileThatCannotServeGivesWayToTheShippedOneWithOneMessage)
{
    const QString shipped = Lang("french.ini");
    // An empty name gives the language folder itself. It must exist before the copy, because
    // QFile::copy creates no folders.
    QDir().mkpath(Lang(QString()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/language/french.ini"), shipped));
    const platform::IniFile french(shipped);
    // Reads the expected wording straight from the shipped file, past the translator under test,
    // so a reworded French text does not break the test.
    const auto text = [&french](int id) { return french.ReadString("strings", QString::number(id), "?"); };
    WriteProgramIni("[language]\n2=$progpath\\language\\french.ini\n");
    WriteUserIni("[language]\n2=$progpath\\language\\mine.ini\n");
    cDialogSprache language;
    language.SetNewLanguage(2);
    // The third file starts with a proper section and fails by size alone: 5 << 20 is 5242880
    // semicolons, while the reason shown names 4 as the limit.
    const struct {
        const char* what;
        QByteArray content;
        QString why;
    } cases[] = {
        {"empty", "", text(1254)},
        {"no ini text", QByteArray(3000, '\x01'), text(1254)},
        {"larger than the ini reader reads", "[strings]\n1013=x\n" + QByteArray(5 << 20, ';'), text(1252).replace("@1", "4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString mine = WriteLang("mine.ini", c.content);
        RecordingDisplay display;
        cVCLTranslator t;
        ASSERT_TRUE(t.LoadLanguageFile(language));
        EXPECT_EQ(Loaded(t), shipped);
        ASSERT_EQ(display.shown.size(), 1);
        EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Warning);
        // "@1" is the file passed over, "@2" the reason and "@3" the file used instead. The
        // reason's own "@1" was filled in the table above, as nothing replaces it once the reason
        // is inserted.
        EXPECT_EQ(display.shown[0].text, text(1251).replace("@1", mine).replace("@2", c.why).replace("@3", shipped));
        // The window's texts come from the shipped file, without a box.
        for (const char* id : {"1013", "1021", "4002"})
            EXPECT_EQ(t.GetText("strings", id, true), french.ReadString("strings", id, "?"));
        EXPECT_EQ(display.shown.size(), 1);
    }
    // A file that serves says nothing.
    WriteLang("mine.ini", "[strings]\n1013=x\n");
    RecordingDisplay display;
    cVCLTranslator t;
    ASSERT_TRUE(t.LoadLanguageFile(language));
    EXPECT_EQ(Loaded(t), Lang("mine.ini"));
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Translator, FailedLoadKeepsThePreviousFile)
{
    const QString german = WriteLang("german.ini", "[strings]\n1=Eins\n");
    cVCLTranslator t;
    ASSERT_TRUE(t.LoadLanguageFile(cDialogSprache()));
    // With its file gone the store still names it: a load that finds nothing returns false and
    // does not clear what was there.
    QFile::remove(german);
    EXPECT_FALSE(t.LoadLanguageFile(cDialogSprache()));
    EXPECT_EQ(Loaded(t), german);

    // An invalid language number raises before the store changes.
    RecordingDisplay display;
    WriteUserIni("[language]\nactivelanguage=9\n");
    cDialogSprache::ReadStored();
    try {
        t.LoadLanguageFile(cDialogSprache());
        FAIL() << "must raise";
    } catch (eLanguageError& e) {
        EXPECT_EQ(e.Code(), 3000);
        e.Show();
    }
    EXPECT_EQ(Loaded(t), german);
}

TEST_F(Translator, LookupBySectionThenGlobal)
{
    WriteLang("german.ini", "[FrmOptions]\n"
                            "LabelA=Text A\n"
                            "LabelAHINT=Hinweis A\n"
                            "OnlyHintHINT=nur Hinweis\n"
                            "Same=Same\n"
                            "[global]\n"
                            "ButOk=OK global\n"
                            "LabelA=global A\n");
    cVCLTranslator t;
    ASSERT_TRUE(t.LoadLanguageFile(cDialogSprache()));

    // Both strings go in as the current text and hint and come back translated. The hint is stored
    // under the key with HINT added, so LabelA also reads LabelAHINT.
    QString text = "LabelA", hint;
    EXPECT_TRUE(t.FindText("frmoptions", "labela", text, hint)); // without regard to case
    EXPECT_EQ(text, "Text A");
    EXPECT_EQ(hint, "Hinweis A");

    text = "ButOk", hint.clear();
    EXPECT_TRUE(t.FindText("FrmOptions", "ButOk", text, hint));
    EXPECT_EQ(text, "OK global");

    // A key with only a hint entry is found and keeps its text.
    text = "Vorher", hint.clear();
    EXPECT_TRUE(t.FindText("FrmOptions", "OnlyHint", text, hint));
    EXPECT_EQ(text, "Vorher");
    EXPECT_EQ(hint, "nur Hinweis");

    // Already translated: nothing differs, so nothing is found and nothing changes; the global
    // text of the same key does not take over either, else each translation would flip the text.
    text = "Text A", hint = "Hinweis A";
    EXPECT_FALSE(t.FindText("FrmOptions", "LabelA", text, hint));
    EXPECT_EQ(text, "Text A");
    text = "Same", hint.clear();
    EXPECT_FALSE(t.FindText("FrmOptions", "Same", text, hint));
    // Another section without the key does fall back.
    text = "LabelA", hint.clear();
    EXPECT_TRUE(t.FindText("FrmOther", "LabelA", text, hint));
    EXPECT_EQ(text, "global A");

    text = "x", hint.clear();
    // An empty section finds nothing, although [global] does hold LabelA; the fallback needs a
    // section name to start from.
    EXPECT_FALSE(t.FindText("", "LabelA", text, hint));
    EXPECT_FALSE(t.FindText("FrmOptions", "", text, hint));
    EXPECT_EQ(text, "x");
}

TEST_F(Translator, GetTextReportsMissingTextsAndAnswersTheKey)
{
    const QString file = WriteLang("german.ini", "[strings]\n1013=Support\n1014=1014\n[global]\nDeliveryKind=Lastwagen\n");
    cVCLTranslator t;
    ASSERT_TRUE(t.LoadLanguageFile(cDialogSprache()));
    RecordingDisplay display;

    EXPECT_EQ(t.GetText("strings", "1013", true), "Support");
    EXPECT_EQ(t.GetText("printforms", "DeliveryKind", true), "Lastwagen");
    EXPECT_TRUE(display.shown.isEmpty());

    // A stored text equal to the key counts as missing.
    EXPECT_EQ(t.GetText("strings", "1014", true), "1014");
    EXPECT_EQ(t.GetText("strings", "9999", true), "9999");
    // The same key is reported again: 1014 and twice 9999 make the three boxes counted next.
    EXPECT_EQ(t.GetText("", "9999", true), "9999");
    ASSERT_EQ(display.shown.size(), 3);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].caption, "1014");
    EXPECT_EQ(display.shown[0].text, "invalid string id detected:\r\n\r\n1014\r\nlanguage file: " + file);

    // Optional texts are silent and empty.
    EXPECT_EQ(t.GetText("strings", "1014", false), "");
    EXPECT_EQ(t.GetText("accessory", "Text4711", false), "");
    EXPECT_EQ(display.shown.size(), 3);
}

TEST_F(Translator, WithoutAStoreEveryReportingLookupSaysSo)
{
    RecordingDisplay display;
    cVCLTranslator t;
    EXPECT_FALSE(t.LoadLanguageFile(cDialogSprache())); // no file anywhere
    EXPECT_FALSE(t.HasStore());
    EXPECT_EQ(t.GetText("strings", "1013", true), "1013");
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "translation db load error");
    EXPECT_EQ(display.shown[0].caption, "1013");
    // The flag silences a missing store just as it does a missing text, and the answer is empty
    // instead of the key.
    EXPECT_EQ(t.GetText("strings", "1013", false), "");
    EXPECT_EQ(display.shown.size(), 1);
}

TEST_F(Translator, LongDefaultsNeverReachTheReader)
{
    // The value of "marker" counts as no entry: reading it gives the caller's default, not the
    // stored text.
    WriteLang("german.ini", "[s]\nmarker=---> no data <--\nset=kurz\n");
    cTranslateDB db;
    ASSERT_TRUE(db.Load(cDialogSprache()));
    const QString longDefault(2001, u'x');
    EXPECT_EQ(db.ReadString("s", "missing", longDefault), longDefault);
    EXPECT_EQ(db.ReadString("s", "marker", longDefault), longDefault);
    EXPECT_EQ(db.ReadString("s", "set", longDefault), "kurz");
    EXPECT_EQ(db.ReadString("s", "missing", "d"), "d");
    // A store that never loaded a file answers with the default, and with "?" as its file name.
    EXPECT_EQ(cTranslateDB().ReadString("s", "set", "d"), "d");
    EXPECT_EQ(cTranslateDB().GetFileName(), "?");
}

TEST_F(Translator, FilesAreReadAsTheyAreNow)
{
    const QString file = WriteLang("german.ini", "[strings]\n1=alt\n");
    cVCLTranslator t;
    ASSERT_TRUE(t.LoadLanguageFile(cDialogSprache()));
    EXPECT_EQ(t.GetText("strings", "1", true), "alt");
    // The translator has already read the old value and is not loaded again, so a cache of texts
    // would have to notice that the file changed.
    kivotest::WriteFile(file, "[strings]\n1=neu und länger\n");
    EXPECT_EQ(t.GetText("strings", "1", true), "neu und länger");
}

TEST_F(Translator, ProcessTranslatorIsOne)
{
    EXPECT_EQ(GetTranslator(), cVCLTranslator::GetInstance());
}
