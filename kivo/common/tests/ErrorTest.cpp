#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// The prefix tells which call arrived, so one list proves both kind and order. Plain boxes and
// questions keep the behaviour of the base class.
struct RecordingHandler : cKIVOErrorHandler {
    QStringList texts;
    void ShowInfo(const QString& t) override { texts << "info:" + t; }
    void ShowWarning(const QString& t) override { texts << "warning:" + t; }
    void ShowError(const QString& t) override { texts << "error:" + t; }
};

// Takes the plain boxes and questions as well.
struct FullRecordingHandler : RecordingHandler {
    QStringList asked;
    iMessageDisplay::Answer answer = iMessageDisplay::Yes;
    void ShowMessage(const QString& t, const QString& c) override { texts << "plain:" + c + ":" + t; }
    iMessageDisplay::Answer Ask(const QString& t, bool withCancel) override
    {
        // "3:" marks a question that offers Cancel, "2:" one that does not.
        asked << (withCancel ? "3:" : "2:") + t;
        return answer;
    }
};

// Removes the target even when a failed ASSERT leaves the test early. The targets are local
// objects and the handler outlives them, so a message in a later test would otherwise go to an
// object that no longer exists.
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
    // Null hands the messages back to the display. The first target does not return, so its list
    // stays at three entries.
    h->SetTarget(nullptr);
    h->ShowError("e");
    EXPECT_EQ(first.texts.size(), 3);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "e");

    // The silent target swallows the message: the display still counts only the "e" from before.
    h->SetTarget(&silent);
    h->ShowError("lost");
    EXPECT_EQ(display.shown.size(), 1);
}

TEST(MessageHandler, PlainBoxesAndQuestionsGoThroughTheTarget)
{
    TargetGuard guard;
    RecordingDisplay display;
    auto* h = cKIVOErrorHandler::GetInstance();

    // Without a target the display shows and answers.
    display.answer = iMessageDisplay::No;
    h->ShowMessage("text", "Titel");
    EXPECT_EQ(h->Ask("Weiter?", true), iMessageDisplay::No);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].caption, "Titel");
    EXPECT_EQ(display.asked, QList<QString>({"Weiter?"}));

    // A target takes both and its answer is the handler's.
    FullRecordingHandler target;
    // Differs from the No that the display would give, so the result shows who answered.
    target.answer = iMessageDisplay::Cancel;
    h->SetTarget(&target);
    h->ShowMessage("box", "C");
    EXPECT_EQ(h->Ask("Speichern?", true), iMessageDisplay::Cancel);
    EXPECT_EQ(target.texts, QStringList({"plain:C:box"}));
    EXPECT_EQ(target.asked, QStringList({"3:Speichern?"}));
    EXPECT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.asked.size(), 1);

    // The silencing target shows nothing and answers as a closed box would.
    cKIVOErrorHandlerNoMsg silent;
    h->SetTarget(&silent);
    // With Yes set here, the Cancel and No below can come only from the silent target. It answers
    // Cancel where the question offers it and No where it does not.
    display.answer = iMessageDisplay::Yes;
    h->ShowMessage("box", "C");
    EXPECT_EQ(h->Ask("Löschen?", true), iMessageDisplay::Cancel);
    EXPECT_EQ(h->Ask("Löschen?", false), iMessageDisplay::No);
    EXPECT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.asked.size(), 1);
}

TEST(ProgError, UnshownErrorShowsOnceAtDestructionOfTheLastCopy)
{
    RecordingDisplay display;
    try {
        // The exception object lives until its handler ends. Inside the catch block nothing has
        // been shown yet; the box appears on leaving it, without any call of Show.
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
            // The caught error and its copy are both destroyed, but since they share one state the
            // first to go stays silent and the last one shows the text once.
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
        // Both explicit calls open a box. The destructor then finds the error shown and adds none,
        // which makes two boxes and not three.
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
    // The texts must be loaded before the first error is shown, because the error looks up its
    // code in the translator.
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    TargetGuard guard;
    RecordingDisplay display;
    {
        // The empty third argument is the user text; only because it is empty does code 3000
        // supply the message.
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
    {
        // Nobody calls Show here. The destructor does the work, and the handler passes the text
        // for code 1001 to the target.
        eDataBaseError e(1001, "", "", "");
    }
    ASSERT_EQ(target.texts.size(), 1);
    EXPECT_EQ(target.texts[0], "error:Keine Datenbank");
    EXPECT_TRUE(display.shown.isEmpty());

    // A user text wins over the code; code 0 with an empty text is an empty box with its caption.
    // The plain box goes through the handler too: this target takes only the three kinds, so it
    // passes the box on to the display, where a silencing target shows nothing.
    {
        eHKProgError e(1003, "", "Modell nicht berechenbar", "Fehler");
    }
    {
        eHKProgError e(0, "", "", "fatal");
    }
    // Both errors with plain boxes reached the display in the order of their destruction, while
    // the target still holds just the database message.
    ASSERT_EQ(display.shown.size(), 2);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].text, "Modell nicht berechenbar");
    EXPECT_EQ(display.shown[0].caption, "Fehler");
    EXPECT_EQ(display.shown[1].text, "");
    EXPECT_EQ(display.shown[1].caption, "fatal");
    EXPECT_EQ(target.texts.size(), 1);

    cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    {
        eHKProgError e(1003, "", "Modell nicht berechenbar", "Fehler");
    }
    EXPECT_EQ(display.shown.size(), 2);
}

TEST(ProgError, NothingIsShownWhileAnotherExceptionUnwinds)
{
    RecordingDisplay display;
    try {
        // This error is never thrown; it dies while the runtime_error leaves the block. Its
        // destructor stays silent during that unwinding, so its text is never seen.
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
        // Assignment compiles but raises at run time, before anything is copied: b keeps "ub". The
        // two blanks before "disabled" belong to the expected text.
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
    // This constructor takes no code: the arguments are technical text, user text and caption, and
    // the class sets 2001 itself.
    eHKProgCalcErrorNoCalcAllowed e("price", "nicht berechenbar", "Preis");
    EXPECT_EQ(e.Code(), 2001);
    e.Show();
}

TEST(ProgError, AHandledErrorShowsNothingAndItsCopiesAgree)
{
    RecordingDisplay display;
    {
        eHKProgError e(0, "t", "erledigt", "c");
        // Marking sets the same state that showing does, so Shown() is true although no box was
        // opened.
        e.MarkHandled();
        EXPECT_TRUE(e.Shown());
    }
    // Marked on the caught reference, after the throw copied it.
    try {
        try {
            throw eHKProgCalcError(2000, "calc", "x", "Fehler bei der Berechnung");
        } catch (const eHKProgCalcError& e) {
            eHKProgCalcError copy = e;
            throw copy;
        }
    } catch (eHKProgError& e) {
        // The mark is set through a base class reference on the rethrown copy. It has to come
        // before this handler ends, since the destructor would show the text there.
        e.MarkHandled();
    }
    EXPECT_TRUE(display.shown.isEmpty());

    // Show still shows a handled error when asked to.
    eHKProgError e(0, "t", "doch", "c");
    e.MarkHandled();
    e.Show();
    EXPECT_EQ(display.shown.size(), 1);
}

TEST(ProgError, ACatchAllMarksTheErrorInFlightHandled)
{
    RecordingDisplay display;
    // A search that skips the candidates it cannot calculate opens no box for any of them.
    int skipped = 0;
    for (int candidate = 0; candidate < 3; ++candidate) {
        try {
            throw eHKProgCalcError(2000, "calc", "Modell " + QString::number(candidate), "Fehler bei der Berechnung");
        } catch (...) {
            // A catch-all has no name for the error, so the function finds the exception being
            // handled by itself. It must be called inside the handler: at the closing brace the
            // error is destroyed and would open its box.
            MarkCurrentErrorHandled();
            ++skipped;
        }
    }
    EXPECT_EQ(skipped, 3);
    EXPECT_TRUE(display.shown.isEmpty());

    // Other exceptions and a call outside any handler are left alone; a catch-all without the
    // mark still lets the error show itself.
    try {
        throw std::runtime_error("other");
    } catch (...) {
        MarkCurrentErrorHandled();
    }
    MarkCurrentErrorHandled();
    try {
        throw eHKProgError(0, "t", "offen", "c");
    } catch (...) {
    }
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "offen");
}

namespace {

// Records on which thread each box would open.
struct ThreadRecordingDisplay : iMessageDisplay {
    // Guards the list, since Show may be called from the worker as well as from the GUI thread.
    std::mutex mutex;
    QList<QPair<QString, QThread*>> shown;
    // The object is the current display for exactly as long as it lives.
    ThreadRecordingDisplay() { SetMessageDisplay(this); }
    ~ThreadRecordingDisplay() override { SetMessageDisplay(nullptr); }
    void Show(Kind, const QString& text, const QString&) override
    {
        const std::lock_guard lock(mutex);
        shown.append({text, QThread::currentThread()});
    }
    Answer Ask(const QString&, bool) override { return No; }
    qsizetype Count()
    {
        const std::lock_guard lock(mutex);
        return shown.size();
    }
};

} // namespace

TEST(ProgError, AnErrorDestroyedOffTheGuiThreadShowsOnTheGuiThreadLater)
{
    // The test itself has to run on the GUI thread, otherwise the comparison with the worker
    // proves nothing.
    ASSERT_TRUE(OnGuiThread());
    ThreadRecordingDisplay display;
    // Starts as true, so the check after the join passes only if the worker has really stored
    // false.
    bool workerIsGui = true;
    std::thread worker([&] {
        workerIsGui = OnGuiThread();
        try {
            // The last copy dies in the worker when the catch block ends, so the decision to show
            // falls on the wrong thread for a box.
            throw eHKProgCalcError(2000, "calc", "im Hintergrund", "Fehler bei der Berechnung");
        } catch (const eHKProgError&) {
        }
        eHKProgError handled(0, "t", "erledigt", "c");
        // A handled error must not be queued either; the count of one further down covers this.
        handled.MarkHandled();
    });
    worker.join();
    EXPECT_FALSE(workerIsGui);
    EXPECT_EQ(display.Count(), 0) << "no box off the GUI thread";

    // The box waits as a posted event. No event loop runs in the test, so the event is delivered
    // by hand, on this thread.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(display.Count(), 1);
    EXPECT_EQ(display.shown[0].first, "im Hintergrund");
    EXPECT_EQ(display.shown[0].second, QCoreApplication::instance()->thread());
}
