// Every message and question of the common services goes through the message handler: with the
// silencing target installed the display sees nothing of them.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsXMLReader.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/PasswordScrambling.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives the shared translator a German file holding text 1100, which the questions by number look
// up. Without it the missing text would be reported as a further message.
class SilencedMessages : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        kivotest::WriteFile(Prog() + "language/german.ini", "[strings]\n1100=Weiter?\n");
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
    void TearDown() override
    {
        // The handler is shared by the whole process and was given the address of a local of the
        // test body, which is gone by now. Later tests must not report through it.
        cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
        Installation::TearDown();
    }
};

struct Path {
    const char* name;
    std::function<void(const QString& prog)> run;
};

} // namespace

TEST_F(SilencedMessages, NoPathOfTheCommonServicesReachesTheDisplay)
{
    const Path paths[] = {
        {"error with its own text", [](const QString&) { eHKProgError(1003, "t", "Modell nicht berechenbar", "Fehler").Show(); }},
        {"error left unshown", [](const QString&) { eHKProgError(0, "t", "", "fatal"); }},
        {"error by code", [](const QString&) { eLanguageError(1100, "t", "", "").Show(); }},
        {"translator without a file",
         [](const QString&) {
             // A new translator has no file loaded, whatever the shared one holds, so this look-up
             // takes the path for a missing store.
             cVCLTranslator t;
             t.GetText("strings", "1", true);
         }},
        {"translator, missing text", [](const QString&) { GetTranslator()->GetText("strings", "4711", true); }},
        {"XML file that cannot be read", [](const QString& prog) { cXMLImport(nullptr).ParseFile(prog + "missing.xml"); }},
        {"XML file that is not well-formed",
         [](const QString& prog) { cXMLImport(nullptr).ParseFile(kivotest::WriteFile(prog + "broken.xml", "<a><b></a>")); }},
        {"password character of code zero", [](const QString&) { ShiftPasswordChars(QString(QChar(1)), -1); }},
        {"question by number", [](const QString&) { AskQuestionById(1100, true); }},
    };
    RecordingDisplay display;
    cKIVOErrorHandlerNoMsg silent;
    for (const Path& path : paths) {
        // The path does report: without a target its message reaches the display.
        cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
        display.shown.clear();
        display.asked.clear();
        path.run(Prog());
        // Questions land in one list and messages in the other, so the sum must be 1 for either
        // kind. This run is the control: a path that reported nothing would pass the silenced run
        // below without proving anything.
        EXPECT_EQ(display.shown.size() + display.asked.size(), 1) << path.name;

        cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
        display.shown.clear();
        display.asked.clear();
        path.run(Prog());
        EXPECT_TRUE(display.shown.isEmpty()) << path.name << ": " << display.shown.value(0).text.toStdString();
        EXPECT_TRUE(display.asked.isEmpty()) << path.name;
    }
}

TEST_F(SilencedMessages, ASilencedQuestionIsAnsweredAsAClosedBox)
{
    RecordingDisplay display;
    // Yes is neither of the two answers expected below, so a question that did reach the display
    // would show in the result too.
    display.answer = iMessageDisplay::Yes;
    cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    // The flag decides the silenced answer: Cancel when it is true, No when it is false. Neither
    // one agrees to what was asked.
    EXPECT_EQ(AskQuestionById(1100, true), iMessageDisplay::Cancel);
    EXPECT_EQ(AskQuestionById(1100, false), iMessageDisplay::No);
    EXPECT_TRUE(display.asked.isEmpty());
}
