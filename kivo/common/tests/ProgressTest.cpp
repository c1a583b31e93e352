/*
 * Drives a progress holder and the display it owns, and checks which calls reach the display and
 * in what order. Public calls such as Start or SetPosition end in protected hooks, which the
 * displays below override to log or count. Step on the holder passes its count on as a position,
 * and destroying the holder ends and then deletes the display. The last test fills the event queue
 * to see how seldom a display lets messages through.
 */
#include "kivo/common/ClsProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Declared outside the holder's block in the tests, since the display writes its last entry from
// its destructor and the log is read after that.
struct Calls {
    QStringList log;
};

class RecordingProgress : public cUrProgressHndl {
public:
    explicit RecordingProgress(Calls& calls) : m_calls(calls) {}
    ~RecordingProgress() override { m_calls.log << "deleted"; }
    void Cancel() { SetCancelled(); }

protected:
    void DoStart(const QString& t) override { m_calls.log << "start " + t; }
    void DoSetMax(int m) override { m_calls.log << "max " + QString::number(m); }
    void DoSetPosition(int p) override { m_calls.log << "pos " + QString::number(p); }
    void DoEnd() override { m_calls.log << "end"; }

private:
    Calls& m_calls;
};

class ShowingProgress : public cProgress {
public:
    ShowingProgress(Calls& calls) : cProgress(nullptr, 1017) { SetDisplay(std::make_unique<RecordingProgress>(calls)); }
};

} // namespace

TEST(Progress, StepsPassTheCountAndTheHolderEndsItsDisplay)
{
    Calls calls;
    {
        ShowingProgress p(calls);
        p.GetDisplay()->Start("Laden");
        p.GetDisplay()->SetMax(2);
        // The position sent is the count before the step: the first Step sends 0 and leaves the
        // count at 1, the second sends 1 and leaves it at 2.
        p.Step();
        p.Step();
        EXPECT_EQ(p.GetCount(), 2);
    }
    EXPECT_EQ(calls.log, QStringList({"start Laden", "max 2", "pos 0", "pos 1", "end", "deleted"}));
}

TEST(Progress, FailureInTheWorkStillEndsTheDisplay)
{
    Calls calls;
    try {
        ShowingProgress p(calls);
        p.Step();
        // Unwinding destroys the holder before the handler's body runs, so "end" and "deleted" are
        // in the log when it is compared.
        throw std::runtime_error("load failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(calls.log, QStringList({"pos 0", "end", "deleted"}));
}

TEST(Progress, HolderWithoutDisplayDoesNothing)
{
    cProgressCreator creator;
    std::unique_ptr<cProgress> p = creator.CreateProgress(nullptr, 1020);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetDisplay(), nullptr);
    // Without a display the count does not move either: it is still 0 after two steps.
    p->Step();
    p->Step();
    EXPECT_EQ(p->GetCount(), 0);
    std::unique_ptr<cProgressCreator> clone = creator.Clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->CreateProgress(nullptr, 1016)->GetDisplay(), nullptr);
}

TEST(Progress, BaseDisplayShowsNothingAndCancelStaysSet)
{
    Calls calls;
    RecordingProgress display(calls);
    EXPECT_FALSE(display.IsCancelled());
    display.Cancel();
    display.End();
    display.Start("again");
    EXPECT_TRUE(display.IsCancelled());

    cUrProgressHndl base;
    base.Start("x");
    base.SetMax(10);
    base.SetPosition(3);
    base.SetText("t");
    base.End();
    EXPECT_FALSE(base.IsCancelled());
}

TEST(Progress, HandleExceptionRaisesTheFailureBeingHandled)
{
    cUrProgressHndl display;
    EXPECT_NO_THROW(display.HandleException()); // nothing is being handled
    try {
        try {
            throw std::out_of_range("row 7");
        } catch (...) {
            display.HandleException();
        }
        FAIL() << "must raise again";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "row 7");
    }
}

namespace {

// A display that lets window messages through on every position, as the progress window does.
class EventProgress : public cUrProgressHndl {
public:
    int processed = 0;

protected:
    void DoSetPosition(int) override { processed += ProcessEventsDue() ? 1 : 0; }
};

} // namespace

TEST(Progress, WindowMessagesAtMostEveryFiftyMilliseconds)
{
    EventProgress display;
    int delivered = 0;
    QObject receiver;
    QElapsedTimer clock;
    clock.start();
    // Thousands of rows in a burst: messages are handled at the first row and then once per
    // interval, not once per row; every position still reaches the display.
    for (int row = 1; row <= 5000; ++row) {
        QMetaObject::invokeMethod(
            &receiver, [&delivered] { ++delivered; }, Qt::QueuedConnection);
        display.SetPosition(row);
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(display.processed, 1);
    // One pass for the first row, one per full interval, and one of slack for timing: with an
    // interval of 50 and 120 ms elapsed the bound is 1 + 2 + 1 = 4.
    EXPECT_LE(display.processed, 1 + elapsed / cUrProgressHndl::EventInterval + 1);
    EXPECT_GE(delivered, 1) << "the first row lets the messages through";

    QThread::msleep(cUrProgressHndl::EventInterval + 10);
    const int before = display.processed;
    // This row queues no call of its own; its pass delivers what the burst left waiting, which
    // brings the total to exactly 5000.
    display.SetPosition(5001);
    EXPECT_EQ(display.processed, before + 1) << "due again after the interval";
    EXPECT_EQ(delivered, 5000);
}
