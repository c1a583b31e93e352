// The temperature pane: limits, gaps, text checks, ΔT and the change event.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/frames/ClsVclColors.h"
#include "platform/System.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// One set of positions in whole degrees, written in the tables in the order flow, return, room. It
// is compared as a whole, so a case also fails when a value it did not type has moved
// unexpectedly.
struct Set {
    int flow, ret, room;
};

// EXPECT_EQ finds this operator through the type's namespace and prints a failed set as 75/65/20;
// without it a failure shows raw bytes.
std::ostream& operator<<(std::ostream& os, const Set& s)
{
    return os << s.flow << '/' << s.ret << '/' << s.room;
}

// Reads the up-downs and not the edits, so the text of an edit has to be checked separately.
Set Positions(const TFrameTemperatures& f)
{
    return {f.UpDownVLT->Position(), f.UpDownRLT->Position(), f.UpDownRoomT->Position()};
}

bool operator==(const Set& a, const Set& b)
{
    return a.flow == b.flow && a.ret == b.ret && a.room == b.room;
}

// The display is declared before the frame, so it is there while the frame is built and goes only
// after it.
struct TempFrame : ::testing::Test {
    RecordingDisplay display;
    TFrameTemperatures frame;
    int changes = 0;
    QObject* lastSender = nullptr;

    void SetUp() override
    {
        // The messages come in the dialog language of the shipped files.
        platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        frame.initFrame();
        // The handler is attached after initFrame, so whatever the initial fill reports is not
        // counted.
        frame.setOnChange([this](QObject* sender) {
            ++changes;
            lastSender = sender;
        });
    }
    void TearDown() override { platform::OverrideProgramFile(QString()); }
    // The mode goes first because the values are cut to the limits of the mode in force: 16/20/26
    // set while heating would end as 23/20/17. The counter is cleared last, so a test counts from
    // the finished start set.
    void Start(bool cooling, Set s)
    {
        frame.setCooling(cooling);
        frame.setTempInfo(cTempInfo(s.flow, s.ret, s.room));
        changes = 0;
    }
    // Every letter but 'f' and 'r' means the room edit; the tables write 't' for it.
    QLineEdit* Edit(char which) const { return which == 'f' ? frame.EditVLT : which == 'r' ? frame.EditRLT : frame.EditRT; }
    // setText moves no focus, so the exit handler is called directly.
    // LeavingAnEditByFocusRunsItsCheck covers the way through real focus events.
    void TypeAndLeave(char which, const QString& text)
    {
        Edit(which)->setText(text);
        which == 'f' ? frame.EditVLTExit() : which == 'r' ? frame.EditRLTExit() : frame.EditRTExit();
    }
};

// The typed value is a text, so that a case can also enter something that is no number or nothing
// at all.
struct GapCase {
    const char* what;
    bool cooling;
    Set start;
    char edit;
    const char* typed;
    Set expected;
    const char* text; // what the edited edit shows afterwards
};

TEST_F(TempFrame, TypedValuesKeepLimitsAndGaps)
{
    // Heating keeps at least 3 K between flow and return and between return and room: a room of 30
    // gives 33 and 36. Cooling runs the other way, with 2 K from flow to return and 3 K from
    // return to room: a room of 14 gives 11 and 9. The typed value stays and the others give way,
    // but only where the gap is too small. A value outside its own limits is dropped for the
    // previous one.
    const GapCase cases[] = {
        {"return up to 74 pushes the flow", false, {75, 65, 20}, 'r', "74", {77, 74, 20}, "74"},
        {"room up to 30 pushes return and flow", false, {35, 30, 20}, 't', "30", {36, 33, 30}, "30"},
        {"room above its maximum returns", false, {75, 65, 20}, 't', "70", {75, 65, 20}, "20"},
        {"flow above its maximum returns", false, {75, 65, 20}, 'f', "150", {75, 65, 20}, "75"},
        {"flow below its minimum returns", false, {75, 65, 20}, 'f', "10", {75, 65, 20}, "75"},
        {"a text that is no number goes back", false, {75, 65, 20}, 'f', "7a0", {75, 65, 20}, "75"},
        {"an empty edit goes back", false, {75, 65, 20}, 'r', "", {75, 65, 20}, "65"},
        {"flow at the minimum", false, {75, 65, 20}, 'f', "23", {23, 20, 17}, "23"},
        {"flow below the return keeps heating order", false, {75, 65, 20}, 'f', "60", {60, 57, 20}, "60"},
        {"room at 35 leaves a wide set alone", false, {75, 65, 20}, 't', "35", {75, 65, 35}, "35"},
        {"room at 35 pushes a narrow set", false, {41, 36, 20}, 't', "35", {41, 38, 35}, "35"},
        {"cooling flow up keeps 2 K to the return", true, {16, 18, 22}, 'f', "17", {17, 19, 22}, "17"},
        {"cooling room down pushes return and flow", true, {16, 20, 26}, 't', "14", {9, 11, 14}, "14"},
        {"cooling return up pushes the room", true, {10, 15, 20}, 'r', "19", {10, 19, 22}, "19"},
        {"cooling flow above the cooling maximum returns", true, {16, 20, 26}, 'f', "18", {16, 20, 26}, "16"},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.cooling, c.start);
        // A start set that the frame already altered would make the case test something else, so
        // the test stops here.
        ASSERT_EQ(Positions(frame), c.start);
        display.shown.clear();
        const QString typed = QString::fromLatin1(c.typed);
        TypeAndLeave(c.edit, typed);
        EXPECT_EQ(Positions(frame), c.expected);
        EXPECT_EQ(Edit(c.edit)->text(), QString::fromLatin1(c.text));
        // Only text that is no number is said, once; values brought into range are shown.
        bool isNumber = false;
        // "70" for the room is a number out of range and goes back silently, while "7a0" and the
        // empty text are no numbers and must give exactly one message.
        typed.toInt(&isNumber);
        EXPECT_EQ(display.shown.size(), isNumber ? 0 : 1);
        if (!isNumber && !display.shown.isEmpty()) {
            EXPECT_EQ(display.shown.front().text, GetTextById(1133).replace(QStringLiteral("@1"), typed));
        }
        // The label has to follow the positions after pushing, so the expected text is computed
        // from the set the frame now returns.
        EXPECT_EQ(frame.LabelDeltaT->text(), FloatToText(frame.getTempInfo().GetLMTD(), 2));
        // One exit is one event, even when it pushes the two other values or puts the old value
        // back.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(lastSender, Edit(c.edit));
        const cTempInfo t = frame.getTempInfo();
        EXPECT_EQ(t.IsCooling(), c.cooling);
        EXPECT_TRUE(t.IsValid()) << "the set left behind must be ordered";
    }
}

// From 75 the flow reaches its minimum of 23 after 52 clicks, and the remaining 8 change nothing
// but still report. Return and room are pushed down ahead of it to 20 and 17. One room step up to
// 18 then lifts the whole set, since the gaps are already at 3 K.
TEST_F(TempFrame, ArrowsStepWithinLimitsAndReport)
{
    Start(false, {75, 65, 20});
    for (int i = 0; i < 60; ++i)
        frame.UpDownVLT->Step(-1);
    EXPECT_EQ(Positions(frame), (Set{23, 20, 17}));
    EXPECT_EQ(changes, 60) << "every click reports, also at the limit";
    EXPECT_EQ(lastSender, frame.UpDownVLT);
    frame.UpDownRoomT->Step(1);
    EXPECT_EQ(Positions(frame), (Set{24, 21, 18}));
}

TEST_F(TempFrame, OwnerSetsRaiseNoChangeAndAreCut)
{
    frame.setTempInfo(cTempInfo(55.7, 45.2, 20.9));
    EXPECT_EQ(Positions(frame), (Set{55, 45, 20}));
    frame.setCooling(true);
    frame.setCooling(false);
    EXPECT_EQ(changes, 0);
    // The set's own cooling flag does not change the mode.
    cTempInfo cooling(16, 20, 26);
    cooling.SetCooling(true);
    // The flow of 16 rises to the heating minimum of 23, the return of 20 just keeps its 3 K, and
    // the room drops from 26 to 17.
    frame.setTempInfo(cooling);
    EXPECT_FALSE(frame.isCooling());
    EXPECT_EQ(Positions(frame), (Set{23, 20, 17})) << "heating limits and gaps apply";
}

// The mean is the difference of flow and return divided by the logarithm of the ratio of their
// distances to the room. For 75/65/20 that is 10 / ln(55/45) = 49.83, for cooling 16/20/26 it is 4
// / ln(10/6) = 7.83.
TEST_F(TempFrame, DeltaTIsTheLogarithmicMean)
{
    const struct {
        bool cooling;
        Set set;
        const char* shown;
    } cases[] = {
        {false, {75, 65, 20}, "49.83"},
        {true, {16, 20, 26}, "7.83"},
        {false, {50, 40, 21}, "23.65"},
    };
    for (const auto& c : cases) {
        Start(c.cooling, c.set);
        EXPECT_EQ(frame.LabelDeltaT->text(), QString::fromLatin1(c.shown)) << c.set;
    }
}

TEST_F(TempFrame, ModeSetsColoursAndLimits)
{
    EXPECT_FALSE(frame.isCooling());
    // The temperatures are read in their colours: each keeps 4.5:1 on the edit's background.
    const auto luminance = [](const QColor& c) {
        // Each colour channel is made linear before weighting, as the usual contrast ratio
        // requires.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    for (QLineEdit* edit : {frame.EditVLT, frame.EditRLT}) {
        const double text = luminance(vclcolor::FromBGR(FontColor(edit)));
        const double base = luminance(edit->palette().color(QPalette::Base));
        // The lighter of the two goes on top, so the ratio is at least 1 whichever is the text;
        // black on white gives 1.05 / 0.05 = 21.
        EXPECT_GE((std::max(text, base) + 0.05) / (std::min(text, base) + 0.05), 4.5) << edit->objectName().toStdString();
    }
    frame.setCooling(true);
    EXPECT_TRUE(frame.isCooling());
    EXPECT_EQ(FontColor(frame.EditVLT), vclcolor::clBlue);
    EXPECT_EQ(FontColor(frame.EditRLT), vclcolor::clTextRed);
    EXPECT_EQ(frame.UpDownVLT->Max(), 17);
    EXPECT_EQ(frame.UpDownRLT->Min(), 3);
    EXPECT_EQ(frame.UpDownRoomT->Min(), 14);

    // Held cooling limits apply at once, also in heating mode; heating gets its defaults back.
    frame.setCooling(false);
    cTempInfo low(5, 10, 18);
    cTempInfo high(15, 22, 30);
    // The frame is in heating mode here, yet the up-downs take the cooling limits at once. The
    // next setCooling(false) brings back 23 to 140 for the flow, although the mode does not
    // change.
    frame.setCoolingLimits(low, high);
    EXPECT_EQ(frame.UpDownVLT->Min(), 5);
    EXPECT_EQ(frame.UpDownRoomT->Max(), 30);
    frame.setCooling(false);
    EXPECT_EQ(frame.UpDownVLT->Min(), 23);
    EXPECT_EQ(frame.UpDownVLT->Max(), 140);
    frame.setCooling(true);
    EXPECT_EQ(frame.UpDownRLT->Max(), 22) << "held cooling limits stay until reset";
    // Drops the held limits but not the mode: the return maximum falls from 22 to the default of
    // 20 and the flow keeps its cooling colour.
    frame.resetLimits();
    EXPECT_EQ(frame.UpDownRLT->Max(), 20);
    EXPECT_EQ(FontColor(frame.EditVLT), vclcolor::clBlue);
}

TEST_F(TempFrame, LeavingAnEditByFocusRunsItsCheck)
{
    frame.show();
    frame.activateWindow();
    // Qt sends focus events only within an active window, so without this wait the exit check
    // would not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    Start(false, {75, 65, 20});
    frame.EditRLT->setFocus();
    changes = 0; // the edit the window gave the focus first was left
    // The typed digits must replace the old 65 and not be added to it.
    frame.EditRLT->selectAll();
    QTest::keyClicks(frame.EditRLT, QStringLiteral("74"));
    frame.EditRT->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Positions(frame), (Set{77, 74, 20}));
    EXPECT_EQ(changes, 1);
}

TEST_F(TempFrame, DisablingCoversEveryControl)
{
    frame.setEnabled(false);
    // Qt hands the disabled state down to child widgets, so looking at the direct children is
    // enough; deeper ones follow their parent.
    for (QWidget* w : frame.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

} // namespace
