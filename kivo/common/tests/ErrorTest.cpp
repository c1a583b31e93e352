#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/tests/Installation.h"
#include "kivo/common/tests/RecordingDisplay.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct RecordingHandler : cKIVOErrorHandler {
    QStringList texts;
    void ShowInfo(const QString& t) override { texts << "info:" + t; }
    void ShowWarning(const QString& t) override { texts << "warning:" + t; }
    void ShowError(const QString& t) override { texts << "error:" + t; }
};

struct TargetGuard {
    ~TargetGuard() { cKIVOErrorHandler::GetInstance()->SetTarget(nullptr); }
};

} // namespace

TEST(MessageHandler, ShowsThroughTheDisplayByKind)
{
    RecordingDisplay display;
    auto* h = cKIVOErrorHandler::GetInstance();
    EXPECT_EQ(h, cKIVOErrorHandler::GetInstance());
    h->ShowInfo("i");
    h->ShowWarning("w");
    h->ShowError("e");
    ASSERT_EQ(display.shown.size(), 3);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Information);
    EXPECT_EQ(display.shown[1].kind, iMessageDisplay::Kind::Warning);
    EXPECT_EQ(display.shown[1].text, "w");
    EXPECT_EQ(display.shown[2].kind, iMessageDisplay::Kind::Error);
}

TEST(MessageHandler, TargetTakesEveryMessageUntilRemoved)
{
    TargetGuard guard;
    RecordingDisplay display;
    RecordingHandler first, second;
    cKIVOErrorHandlerNoMsg silent;
    auto* h = cKIVOErrorHandler::GetInstance();

    h->SetTarget(&first);
    h->ShowInfo("a");
    h->ShowWarning("b");
    h->ShowError("c");
    EXPECT_EQ(first.texts, QStringList({"info:a", "warning:b", "error:c"}));
    EXPECT_TRUE(display.shown.isEmpty());

    h->SetTarget(&second); // replaces, no stack
    h->ShowError("d");
    EXPECT_EQ(second.texts, QStringList({"error:d"}));
    h->SetTarget(nullptr);
    h->ShowError("e");
    EXPECT_EQ(first.texts.size(), 3);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "e");

    h->SetTarget(&silent);
    h->ShowError("lost");
    EXPECT_EQ(display.shown.size(), 1);
}

TEST(ProgError, UnshownErrorShowsOnceAtDestructionOfTheLastCopy)
{
    RecordingDisplay display;
    try {
        throw eHKProgError(0, "cX::op", "Der Text", "Titel");
    } catch (const eHKProgError& e) {
        EXPECT_EQ(e.Message(), "Der Text");
        EXPECT_EQ(e.TechnicalText(), "cX::op");
        EXPECT_TRUE(display.shown.isEmpty());
    }
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].text, "Der Text");
    EXPECT_EQ(display.shown[0].caption, "Titel");

    // Copies (catch by value, rethrow of a copy) share the shown state.
    display.shown.clear();
    try {
        try {
            throw eHKProgCalcError(2000, "calc", "x", "Fehler bei der Berechnung");
        } catch (const eHKProgCalcError& e) {
            eHKProgCalcError copy = e;
            throw copy;
        }
    } catch (const eHKProgError& e) {
        EXPECT_EQ(e.Code(), 2000);
    }
    EXPECT_EQ(display.shown.size(), 1);
}

TEST(ProgError, ShownErrorStaysSilentShowTwiceShowsTwice)
{
    RecordingDisplay display;
    {
        eHKProgError e(0, "t", "u", "c");
        e.Show();
        EXPECT_TRUE(e.Shown());
        e.Show();
    }
    EXPECT_EQ(display.shown.size(), 2);
}

TEST_F(Installation, ProgErrorCodeWithoutUserTextGoesThroughTheHandler)
{
    // The text of the code comes from the language file.
    kivotest::WriteFile(Prog() + "language/german.ini", "[strings]\n3000=Sprache unbekannt\n1001=Keine Datenbank\n");
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    TargetGuard guard;
    RecordingDisplay display;
    {
        eLanguageError e(3000, "cDialogSprache", "", "Unbekannte Sprache");
        e.Show();
        EXPECT_TRUE(e.Shown());
    }
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Error); // the handler's error, not the plain box
    EXPECT_EQ(display.shown[0].text, "Sprache unbekannt");

    // With a suppressing target nothing appears, and the error still counts as shown.
    display.shown.clear();
    RecordingHandler target;
    cKIVOErrorHandler::GetInstance()->SetTarget(&target);
    { eDataBaseError e(1001, "", "", ""); }
    ASSERT_EQ(target.texts.size(), 1);
    EXPECT_EQ(target.texts[0], "error:Keine Datenbank");
    EXPECT_TRUE(display.shown.isEmpty());

    // A user text wins over the code and bypasses the target; code 0 with an empty text is an
    // empty box with its caption.
    { eHKProgError e(1003, "", "Modell nicht berechenbar", "Fehler"); }
    { eHKProgError e(0, "", "", "fatal"); }
    ASSERT_EQ(display.shown.size(), 2);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].text, "Modell nicht berechenbar");
    EXPECT_EQ(display.shown[1].text, "");
    EXPECT_EQ(display.shown[1].caption, "fatal");
    EXPECT_EQ(target.texts.size(), 1);
}

TEST(ProgError, NothingIsShownWhileAnotherExceptionUnwinds)
{
    RecordingDisplay display;
    try {
        eHKProgError pending(0, "t", "never raised", "c");
        throw std::runtime_error("other");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST(ProgError, AssignmentIsRefused)
{
    RecordingDisplay display;
    eHKProgError a(0, "ta", "ua", "ca");
    eHKProgError b(0, "tb", "ub", "cb");
    try {
        b = a;
        FAIL() << "assignment must raise";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "access to function 'eHKProgError::operator ='  disabled");
    }
    EXPECT_EQ(b.UserText(), "ub");
    a.Show();
    b.Show();
}

TEST(ProgError, NoCalcAllowedCarriesItsCode)
{
    RecordingDisplay display;
    eHKProgCalcErrorNoCalcAllowed e("price", "nicht berechenbar", "Preis");
    EXPECT_EQ(e.Code(), 2001);
    e.Show();
}
