#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"

namespace {

// The technical text of the language error `call` raises, or "" when it raises none.
template <class F>
QString LanguageErrorOf(F call)
{
    RecordingDisplay display;
    try {
        call();
    } catch (eLanguageError& e) {
        EXPECT_EQ(e.Code(), 3000);
        EXPECT_EQ(e.Caption(), "Unbekannte Sprache");
        EXPECT_EQ(e.UserText(), "Die Spracheinstellung enthält eine Sprache die vom Programm nicht unterstützt wird");
        e.Show();
        return e.TechnicalText();
    }
    return QString();
}

} // namespace

TEST_F(Installation, DialogLanguageDefaultsToGerman)
{
    EXPECT_EQ(int(cDialogSprache()), 1);
    WriteUserIni("[language]\nactivelanguage=drei\n");
    cDialogSprache::ReadStored();
    EXPECT_EQ(cDialogSprache().GetValue(), 1);
}

// Every catalogue reader makes an instance (also as a default argument): that must neither read
// the settings again nor put back a stored number over the one the process chose.
TEST_F(Installation, InstancesNeitherReadNorOverwriteTheLanguage)
{
    cDialogSprache().SetNewLanguage(3);
    WriteUserIni("[language]\nactivelanguage=2\n"); // another program changes it
    EXPECT_EQ(cDialogSprache().GetValue(), 3);
    cDialogSprache later;
    EXPECT_EQ(int(later), 3);
    cDialogSprache::ReadStored();
    EXPECT_EQ(int(later), 2);
}

TEST_F(Installation, StoredLanguageOutsideTheRangeIsRefusedWhenUsed)
{
    for (const char* stored : {"0", "6", "-1"}) {
        WriteUserIni(QByteArray("[language]\nactivelanguage=") + stored + "\n");
        cDialogSprache::ReadStored(); // reading itself succeeds
        cDialogSprache language;
        EXPECT_EQ(LanguageErrorOf([&] { (void)int(language); }),
                  "cDialogSprache::intoperator detected unknown value for _DialogSprache")
            << stored;
        EXPECT_EQ(LanguageErrorOf([&] { (void)language.GetValue(); }),
                  "cDialogSprache::intoperator detected unknown value for _DialogSprache");
    }
}

TEST_F(Installation, SetNewLanguageChecksStoresAndIsSharedByAllInstances)
{
    cDialogSprache a;
    cDialogSprache b;
    a.SetNewLanguage(4); // valid although no language of its own
    EXPECT_EQ(b.GetValue(), 4);
    EXPECT_EQ(cDialogSprache().GetValue(), 4); // stored
    EXPECT_TRUE(kivotest::ReadFile(UserIni()).contains("activelanguage=4"));

    for (int bad : {0, 6, -3}) {
        EXPECT_EQ(LanguageErrorOf([&] { a.SetNewLanguage(bad); }),
                  "cDialogSprache::SetNewLanguage detected unknown value for _DialogSprache");
        EXPECT_EQ(b.GetValue(), 4);
        EXPECT_EQ(cDialogSprache().GetValue(), 4);
    }
    a.SetNewLanguage(5);
    EXPECT_EQ(int(b), 5);
}
