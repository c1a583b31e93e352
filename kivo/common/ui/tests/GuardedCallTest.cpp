/*
 * Throws errors of several kinds through GuardedCall and through slots wrapped by Guarded, and
 * counts the message boxes that a RecordingDisplay collects. An error must end at the guard with
 * one box at most, and with none when it is marked handled or the error handler's target is
 * silent. The last test repeats this with real signals and a running event loop, where work has to
 * continue after the throw.
 */
#include "kivo/common/ui/GuardedCall.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/testing/RecordingDisplay.h"

#include <QAction>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(GuardedCall, EveryExceptionEndsInAtMostOneBox)
{
    struct Case {
        const char* name;
        std::function<void()> body;
        // Expected number of boxes. Where it is 0, `kind` and `text` are not compared and their
        // values in the table carry no meaning.
        qsizetype boxes;
        iMessageDisplay::Kind kind;
        QString text;
    };
    const Case cases[] = {
        {"nothing raised", [] {}, 0, iMessageDisplay::Kind::Plain, ""},
        {"unshown error", [] { throw eHKProgCalcError(2000, "t", "Modell nicht berechenbar", "Fehler"); }, 1,
         iMessageDisplay::Kind::Plain, "Modell nicht berechenbar"},
        {"error shown before",
         [] {
             eHKProgError e(0, "t", "schon gezeigt", "c");
             // This call produces the one expected box, so the guard must add none. `throw e`
             // copies the error, so the shown mark has to travel with the copy.
             e.Show();
             throw e;
         },
         1, iMessageDisplay::Kind::Plain, "schon gezeigt"},
        {"error marked handled",
         [] {
             eHKProgError e(0, "t", "erledigt", "c");
             e.MarkHandled();
             throw e;
         },
         0, iMessageDisplay::Kind::Plain, ""},
        {"platform exception", [] { throw platform::Exception("Datei gesperrt"); }, 1, iMessageDisplay::Kind::Error,
         "Datei gesperrt"},
        {"standard exception", [] { throw std::runtime_error("kaputt"); }, 1, iMessageDisplay::Kind::Error, "kaputt"},
        {"anything else", [] { throw 42; }, 1, iMessageDisplay::Kind::Error, "Ein unerwarteter Fehler ist aufgetreten."},
    };
    for (const Case& c : cases) {
        // A new display for each case, so the count starts at zero.
        RecordingDisplay display;
        GuardedCall(c.body);
        // Stops the test on a mismatch, because last() below needs a list that is not empty.
        ASSERT_EQ(display.shown.size(), c.boxes) << c.name;
        if (c.boxes > 0) {
            EXPECT_EQ(display.shown.last().kind, c.kind) << c.name;
            EXPECT_EQ(display.shown.last().text, c.text) << c.name;
        }
    }
}

TEST(GuardedCall, ASilencedHandlerKeepsTheGuardsBoxesAway)
{
    RecordingDisplay display;
    cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    GuardedCall([] { throw eHKProgError(0, "t", "still", "c"); });
    GuardedCall([] { throw 1; });
    // `silent` lives on the stack, so the handler must let go of it before the test ends.
    cKIVOErrorHandler::GetInstance()->SetTarget(nullptr);
    EXPECT_TRUE(display.shown.isEmpty());
}

namespace {

class GuardedForm : public QWidget {
public:
    QList<int> values;
    void ValueChanged(int value)
    {
        // Noted before the throw, so the list proves that 3 arrived as well.
        values << value;
        if (value == 3)
            throw eHKProgError(0, "GuardedForm::ValueChanged", "drei geht nicht", "Fehler");
    }
};

} // namespace

TEST(GuardedCall, AThrowingSlotShowsOneBoxAndTheEventLoopGoesOn)
{
    RecordingDisplay display;
    GuardedForm form;
    auto* button = new QPushButton("OK", &form);
    auto* spin = new QSpinBox(&form);
    auto* action = new QAction("Neu", &form);
    int clicks = 0;
    // A slot that takes fewer arguments than the signal sends, a member slot with the argument,
    // and an action.
    QObject::connect(button, &QPushButton::clicked, &form, Guarded([&] {
                         // Counts before throwing; the second click shows that the connection
                         // survives the first error.
                         ++clicks;
                         throw std::runtime_error("Taste");
                     }));
    QObject::connect(spin, &QSpinBox::valueChanged, &form, Guarded(&form, &GuardedForm::ValueChanged));
    QObject::connect(action, &QAction::triggered, &form, Guarded([](bool) { throw eHKProgError(0, "", "Aktion", ""); }));
    form.show();

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    spin->setValue(3);
    spin->setValue(4);
    EXPECT_EQ(form.values, QList<int>({3, 4}));
    action->trigger();
    // Two clicks, the value 3 and the action make four; the value 4 passes without a box.
    ASSERT_EQ(display.shown.size(), 4);
    EXPECT_EQ(display.shown[0].text, "Taste");
    EXPECT_EQ(display.shown[2].text, "drei geht nicht");
    EXPECT_EQ(display.shown[3].text, "Aktion");

    // Raised from inside the running event loop: one box, and the next event is still handled.
    display.shown.clear();
    QEventLoop loop;
    bool after = false;
    QTimer::singleShot(0, &form, Guarded([] { throw eHKProgCalcError(2000, "t", "im Ereignis", "Fehler"); }));
    QTimer::singleShot(0, &form, [&] {
        after = true;
        loop.quit();
    });
    // Ends the loop after five seconds if the second timer's slot does not run, so the test fails
    // instead of hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(after);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "im Ereignis");
}
