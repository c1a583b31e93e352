// The comparison panes of radiator and ceiling-panel searches: criteria in and out, actual
// values and their deviations, and the ceiling-panel pane's temperatures and calculation type.

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes a label or a line edit and nothing else, so that one helper serves both the shown
// deviations and the fields.
std::string Text(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text().toStdString();
    // The cast is unchecked: whatever is not a QLabel is treated as a QLineEdit, so another widget
    // type passed here would be undefined behaviour.
    return static_cast<const QLineEdit*>(w)->text().toStdString();
}

// ---- the search criteria -------------------------------------------------------------------

TEST(CompInfo, CriteriaAreOnAboveZero)
{
    // Each row gives the five constructor arguments, then the expected flags in the order price,
    // output, length, height, any. Zero and -1 both mean off. A cooling output of 800 alone
    // switches the output criterion on, and NaN switches nothing on, since a comparison with NaN
    // is false.
    const struct {
        double q, qc, len, height, price;
        bool price_, output, length, height_, any;
    } cases[] = {
        {1500, -1, -1, -1, -1, false, true, false, false, true},
        {0, -1, 0, 0, 0, false, false, false, false, false},
        {-1, 800, -1, -1, -1, false, true, false, false, true},
        {-1, -1, 1200, 600, 10, true, false, true, true, true},
        {std::nan(""), std::nan(""), std::nan(""), std::nan(""), std::nan(""), false, false, false, false, false},
    };
    for (const auto& c : cases) {
        cHKCompInfo info(c.q, c.qc, c.len, c.height, c.price);
        EXPECT_EQ(info.IsPriceChecked(), c.price_);
        EXPECT_EQ(info.IsQChecked(), c.output);
        EXPECT_EQ(info.IsLenChecked(), c.length);
        EXPECT_EQ(info.IsHeightChecked(), c.height_);
        EXPECT_EQ(info.HasComparison(), c.any);
    }
}

// ---- the radiator comparison pane --------------------------------------------------------

struct IstSoll : Installation {
    std::unique_ptr<TFrameIstSoll> frame;
    void SetUp() override
    {
        Installation::SetUp();
        // The tolerances of 5 % must be in the user settings before initFrame runs. The colours
        // expected in the deviation test rest on them.
        WriteUserIni("[user]\nmaxdivneg=5\nmaxdivpos=5\n");
        frame = std::make_unique<TFrameIstSoll>();
        frame->initFrame();
    }
    void TearDown() override
    {
        // The frame goes first, while the installation it was set up on still stands.
        frame.reset();
        Installation::TearDown();
    }
};

TEST_F(IstSoll, StartsWithEveryCriterionOff)
{
    // A target that is off shows a dash and cannot be edited, which sets it apart from a target of
    // 0.
    for (QLineEdit* e : {frame->EditQSoll, frame->EditLenSoll, frame->EditHeightSoll}) {
        EXPECT_EQ(e->text(), QStringLiteral("-"));
        EXPECT_FALSE(e->isEnabled());
    }
    for (QLabel* l : {frame->LabelQComp, frame->LabelLenComp, frame->LabelHeightComp}) {
        EXPECT_EQ(l->text(), QStringLiteral("± ?"));
        EXPECT_EQ(FontColor(l), vclcolor::clGray);
    }
    const cHKCompInfo info = frame->getCompInfo();
    EXPECT_FALSE(info.HasComparison());
    // The cooling output comes out as 0 here and not as -1; both count as off, because a criterion
    // is on only above zero.
    EXPECT_EQ(info.GetQSollCool(), 0);
}

TEST_F(IstSoll, TickingByHandOpensTheTargetWithTheFocus)
{
    frame->show();
    frame->activateWindow();
    // Keyboard focus is given only within an active window, so without this wait the focus check
    // below could fail by chance.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The click lands near the left edge, on the tick box itself, because the middle of a wide
    // check box can lie outside the area that reacts.
    QTest::mouseClick(frame->CheckBoxLen, Qt::LeftButton, {}, QPoint(4, frame->CheckBoxLen->height() / 2));
    ASSERT_TRUE(frame->CheckBoxLen->isChecked());
    EXPECT_EQ(frame->EditLenSoll->text(), QStringLiteral("0"));
    EXPECT_TRUE(frame->EditLenSoll->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), frame->EditLenSoll);
    // Unticking from code has the same effect on the field as unticking by hand: the dash returns
    // and the field is closed.
    frame->CheckBoxLen->setChecked(false);
    EXPECT_EQ(frame->EditLenSoll->text(), QStringLiteral("-"));
    EXPECT_FALSE(frame->EditLenSoll->isEnabled());
}

TEST_F(IstSoll, CriteriaSetByTheOwnerTakeNoFocus)
{
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->setFocus();
    // The actual values come before the criteria here, so setCompInfo has to bring the deviation
    // label up to date itself.
    frame->setActualValues(cHKCompInfo(1650, -1, 1200, 600, -1));
    frame->setCompInfo(cHKCompInfo(1500, -1, -1, -1, -1));
    EXPECT_TRUE(frame->CheckBoxQ->isChecked());
    EXPECT_TRUE(frame->EditQSoll->isEnabled());
    EXPECT_EQ(frame->EditQSoll->text(), QStringLiteral("1500"));
    EXPECT_NE(QApplication::focusWidget(), frame->EditQSoll);
    EXPECT_EQ(frame->EditLenSoll->text(), QStringLiteral("-"));
    // The percentage is taken of the actual output, not of the target: 1650 - 1500 = 150, and 150
    // / 1650 is 9.09 %, shown as 9%. Taken of the target it would be 10%.
    EXPECT_EQ(frame->LabelQComp->text(), QStringLiteral("9%"));

    // The focus flag is back on for the user's own ticks.
    frame->CheckBoxHeight->setChecked(true);
    // Even a tick set from code moves the focus; only ticks made inside setCompInfo are kept from
    // doing so.
    EXPECT_EQ(QApplication::focusWidget(), frame->EditHeightSoll);
}

TEST_F(IstSoll, HandsOutTypedTargets)
{
    // Tick first, then set the text: ticking writes "0" into the target and would overwrite a text
    // set earlier.
    frame->CheckBoxQ->setChecked(true);
    frame->EditQSoll->setText(QStringLiteral("1500"));
    cHKCompInfo info = frame->getCompInfo();
    EXPECT_EQ(info.GetQSollHeat(), 1500);
    EXPECT_EQ(info.GetQSollCool(), 0);
    // Criteria that are not ticked are handed out as -1.
    EXPECT_EQ(info.GetLenSoll(), -1);
    EXPECT_EQ(info.GetHeightSoll(), -1);
    EXPECT_TRUE(info.IsQChecked());
    frame->CheckBoxLen->setChecked(true);
    frame->EditLenSoll->setText(QStringLiteral("12a"));
    info = frame->getCompInfo();
    // The text "12a" is not read as 12. It yields -1, and so the criterion counts as off although
    // its box is ticked.
    EXPECT_EQ(info.GetLenSoll(), -1);
    EXPECT_FALSE(info.IsLenChecked());
}

// What the user types is judged whole, with the decimal separator of the system's region or a
// point, under a region that writes a comma as under one that writes a point.
TEST_F(IstSoll, TypedTargetsAreTakenWhole)
{
    // The default locale is global to the process. A default-constructed QLocale captures the
    // current one, and the destructor puts it back even when an ASSERT leaves the test early, so
    // later tests are not affected.
    struct Restore {
        QLocale before;
        ~Restore() { QLocale::setDefault(before); }
    } restore;
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const struct {
        QLocale region;
        const char* typed;
        double target;
    } cases[] = {
        {QLocale(QLocale::French, QLocale::Switzerland), "1250.5", 1250.5},
        {QLocale(QLocale::French, QLocale::France), "1250,5", 1250.5},
        {QLocale(QLocale::German, QLocale::Germany), "1250,5", 1250.5},
        {QLocale(QLocale::German, QLocale::Switzerland), "12500.25", 12500.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region.name().toStdString() + " " + c.typed);
        // The region is switched before the field is opened and typed into, so that both typing
        // and reading happen under it.
        QLocale::setDefault(c.region);
        // Each round has to start unticked; otherwise the click below would untick the box in
        // every second round and close the field.
        frame->CheckBoxQ->setChecked(false);
        QTest::mouseClick(frame->CheckBoxQ, Qt::LeftButton, {}, QPoint(4, frame->CheckBoxQ->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), frame->EditQSoll);
        // Ticking left "0" in the field. With it selected, the first key replaces it instead of
        // adding to it.
        frame->EditQSoll->selectAll();
        QTest::keyClicks(frame->EditQSoll, QString::fromLatin1(c.typed));
        // Comparing the text as well shows that no typed character, the separator above all, was
        // refused or changed on the way in.
        EXPECT_EQ(frame->EditQSoll->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(frame->getCompInfo().GetQSollHeat(), c.target);
        EXPECT_EQ(frame->invalidTarget(), nullptr);
    }
}

// One row of a deviation table. The target is a text because it goes into the edit field as typed,
// while the actual value is passed as a number; an actual value of 0 stands for none.
struct Deviation {
    const char* what;
    const char* target;
    double actual;
    const char* shown;
    int colour;
};

// Radiator rows: length (dimension) and output. Tolerances 5 % below and above.
TEST_F(IstSoll, DeviationsHaveTheirSignsAndColours)
{
    // With a target of 1200, 5 % is 60 mm, so 20 mm short stays black and 70 mm either way turns
    // red. A surplus is shown without a plus sign. The 11000 mm surplus of the far too long row is
    // replaced by question marks.
    const Deviation lengths[] = {
        {"within 5 % short", "1200", 1180, "-20mm", vclcolor::clBlack},
        {"beyond 5 % short", "1200", 1130, "-70mm", vclcolor::clRed},
        {"a little long", "1200", 1203, "3mm", vclcolor::clBlack},
        {"beyond 5 % long", "1200", 1270, "70mm", vclcolor::clRed},
        {"far too long", "1000", 12000, "????mm", vclcolor::clRed},
        {"no actual value", "1000", 0, "± ?", vclcolor::clGray},
        {"target off", "-", 1000, "± ?", vclcolor::clGray},
    };
    // The box stays ticked for all rows, so the last row tests a dash in the field of a criterion
    // that is on.
    frame->CheckBoxLen->setChecked(true);
    for (const Deviation& d : lengths) {
        SCOPED_TRACE(d.what);
        frame->EditLenSoll->setText(QString::fromLatin1(d.target));
        frame->setActualValues(cHKCompInfo(0, -1, d.actual, 0, -1));
        EXPECT_EQ(Text(frame->LabelLenComp), d.shown);
        EXPECT_EQ(FontColor(frame->LabelLenComp), d.colour);
    }
    // Output is judged on one side: 100 more than asked is 100 / 1100 = 9%, beyond the tolerance
    // of 5 % and still black, while 100 too little is -100 / 900 = -11% and red. A target of 99999
    // against 1 gives a percentage too long to show.
    const Deviation outputs[] = {
        {"more than asked", "1000", 1100, "9%", vclcolor::clBlack},
        {"less than asked", "1000", 900, "-11%", vclcolor::clRed},
        {"no output", "1000", 0, "± ?", vclcolor::clGray},
        {"far beyond", "99999", 1, "????%", vclcolor::clRed},
    };
    frame->CheckBoxQ->setChecked(true);
    for (const Deviation& d : outputs) {
        SCOPED_TRACE(d.what);
        frame->EditQSoll->setText(QString::fromLatin1(d.target));
        frame->setActualValues(cHKCompInfo(d.actual, -1, 0, 0, -1));
        EXPECT_EQ(Text(frame->LabelQComp), d.shown);
        EXPECT_EQ(FontColor(frame->LabelQComp), d.colour);
    }
}

TEST_F(IstSoll, ClearedActualValuesShowNothingToCompare)
{
    frame->setCompInfo(cHKCompInfo(1500, -1, 1200, 600, -1));
    // Zero as an actual value is written into the fields as "0" but is not compared, although all
    // three targets are set.
    frame->setActualValues(cHKCompInfo(0, -1, 0, 0, 0));
    for (QLineEdit* e : {frame->EditQIst, frame->EditLenIst, frame->EditHeightIst})
        EXPECT_EQ(e->text(), QStringLiteral("0"));
    for (QLabel* l : {frame->LabelQComp, frame->LabelLenComp, frame->LabelHeightComp})
        EXPECT_EQ(l->text(), QStringLiteral("± ?"));
    frame->resetComparison();
    EXPECT_FALSE(frame->getCompInfo().HasComparison());
}

TEST_F(IstSoll, ToleranceComesFromTheUserSettings)
{
    WriteUserIni("[user]\nmaxdivneg=1\nmaxdivpos=1\n");
    // Calling initFrame a second time on a living frame is allowed and takes over the changed
    // tolerances. At 1 % of 1200 the limit is 12 mm.
    frame->initFrame();
    frame->CheckBoxLen->setChecked(true);
    frame->EditLenSoll->setText(QStringLiteral("1200"));
    frame->setActualValues(cHKCompInfo(0, -1, 1180, 0, -1));
    EXPECT_EQ(FontColor(frame->LabelLenComp), vclcolor::clRed) << "20 mm is beyond 1 % of 1200 mm";
}

// ---- the ceiling-panel pane ---------------------------------------------------------------

struct CalcParams : Installation {
    std::unique_ptr<TFrameExtCalcParams> frame;
    int changes = 0;
    void SetUp() override
    {
        Installation::SetUp();
        frame = std::make_unique<TFrameExtCalcParams>();
        // Tests count owner notifications through this handler. Neither initFrame nor
        // setTemperatures raises it, so the counts expected below start from zero.
        frame->setOnChange([this](QObject*) { ++changes; });
        frame->initFrame();
    }
    void TearDown() override
    {
        frame.reset();
        Installation::TearDown();
    }
    void Choose(int index)
    {
        // Setting the index from code does not notify the owner, so the change handler is called
        // directly to act as a choice by the user. Index 0 is heating, 1 is cooling.
        frame->CBCalcType->setCurrentIndex(index);
        frame->CBCalcTypeChange();
    }
};

// A starting set of temperatures, one edit to it and the set expected afterwards. The field edited
// is 'f' for flow, 'R' for return and 'r' for room; the case of the letter matters.
struct Gap {
    const char* what;
    bool cooling;
    int flow, ret, room;
    char edited;
    const char* typed;
    int eFlow, eRet, eRoom;
};

TEST_F(CalcParams, TemperaturesKeepThreeKelvin)
{
    // Heating keeps flow, return and room falling by at least 3 each, cooling keeps them rising.
    // The edited value stands and its neighbours give way only as far as needed: a flow of 30
    // pulls the return from 65 to 27 and leaves the room at 20, while a room of 35 pushes 40/36 up
    // to 41/38.
    const Gap cases[] = {
        {"heating flow down to 30", false, 75, 65, 20, 'f', "30", 30, 27, 20},
        {"heating flow 10 is below the limit", false, 75, 65, 20, 'f', "10", 75, 65, 20},
        {"heating flow at its minimum", false, 75, 65, 20, 'f', "23", 23, 20, 17},
        {"heating room to 35, wide set", false, 75, 65, 20, 'r', "35", 75, 65, 35},
        {"heating room to 35, narrow set", false, 40, 36, 20, 'r', "35", 41, 38, 35},
        {"cooling room down to 14", true, 16, 20, 26, 'r', "14", 8, 11, 14},
        {"cooling return up to 25", true, 16, 20, 26, 'R', "25", 16, 25, 28},
        {"a flow text that is no number", false, 75, 65, 20, 'f', "abc", 75, 65, 20},
    };
    for (const Gap& c : cases) {
        SCOPED_TRACE(c.what);
        frame->setTemperatures(c.cooling, c.flow, c.ret, c.room);
        QLineEdit* edit = c.edited == 'f' ? (c.cooling ? frame->EditVLTCool : frame->EditVLTHeat)
                        : c.edited == 'R' ? (c.cooling ? frame->EditRLTCool : frame->EditRLTHeat)
                                          : (c.cooling ? frame->EditRTCool : frame->EditRTHeat);
        // Setting the text from code does not count as finished editing in Qt, so the matching
        // check is called by hand below.
        edit->setText(QString::fromLatin1(c.typed));
        changes = 0;
        if (c.edited == 'f')
            frame->checkFlowTemperature(c.cooling);
        else if (c.edited == 'R')
            frame->checkReturnTemperature(c.cooling);
        else
            frame->checkRoomTemperature(c.cooling);
        const cTempInfo t = frame->getTempInfo(c.cooling);
        EXPECT_EQ(t.GetTemperaturVL(), c.eFlow);
        EXPECT_EQ(t.GetTemperaturRL(), c.eRet);
        EXPECT_EQ(t.GetTemperaturRoom(), c.eRoom);
        // The owner is told exactly once per check, also when the entry was refused or was no
        // number and the temperatures stayed as they were.
        EXPECT_EQ(changes, 1);
    }
    // The text that is no number stays; a rejected number is put back.
    EXPECT_EQ(frame->EditVLTHeat->text(), QStringLiteral("abc"));
    frame->EditVLTHeat->setText(QStringLiteral("10"));
    frame->checkFlowTemperature(false);
    EXPECT_EQ(frame->EditVLTHeat->text(), QStringLiteral("75"));
}

TEST_F(CalcParams, ACheckStartedByTheOwnersHandlerDoesNothing)
{
    int nested = 0;
    // Replaces the counting handler of the fixture. If the inner check were not ignored, it would
    // call this handler again and nested would go beyond 1.
    frame->setOnChange([&](QObject*) {
        ++nested;
        frame->checkReturnTemperature(false); // as a focus change the handler causes would
    });
    frame->setTemperatures(false, 75, 65, 20);
    frame->EditVLTHeat->setText(QStringLiteral("60"));
    frame->checkFlowTemperature(false);
    EXPECT_EQ(nested, 1);
    // The outer check did its full work: a flow of 60 pulls the return from 65 down to 60 - 3 =
    // 57.
    EXPECT_EQ(frame->getTempInfo(false).GetTemperaturRL(), 57);

    // A failing handler leaves the next check free to run.
    frame->setOnChange([](QObject*) { throw std::runtime_error("owner failed"); });
    // The mark that a check is running has to be cleared on an exception too, or each later check
    // would be ignored as a nested one.
    EXPECT_ANY_THROW(frame->checkFlowTemperature(false));
    frame->setOnChange([&](QObject*) { ++nested; });
    frame->checkFlowTemperature(false);
    EXPECT_EQ(nested, 2);
}

TEST_F(CalcParams, ArrowsStepTheSetOfTheirType)
{
    frame->setTemperatures(false, 75, 65, 20);
    // 52 steps take the flow from 75 to 23, its lowest value. The return starts to follow once the
    // flow falls below 68, and the room once the return falls below 23.
    for (int i = 0; i < 52; ++i)
        frame->UpDownVLTHeat->Step(-1);
    const cTempInfo t = frame->getTempInfo(false);
    EXPECT_EQ(t.GetTemperaturVL(), 23);
    EXPECT_EQ(t.GetTemperaturRL(), 20);
    EXPECT_EQ(t.GetTemperaturRoom(), 17);
    // One step is one notification, however many of the three temperatures it moves.
    EXPECT_EQ(changes, 52);
    EXPECT_EQ(frame->getTempInfo(true).GetTemperaturVL(), 16) << "the cooling set is left alone";
}

TEST_F(CalcParams, TypeSwitchShowsTheOtherSet)
{
    EXPECT_TRUE(frame->isHeating());
    // The frame is not shown in this test, so isVisible would be false for every field; isHidden
    // tells whether a field was hidden explicitly.
    EXPECT_FALSE(frame->EditVLTHeat->isHidden());
    EXPECT_TRUE(frame->EditVLTCool->isHidden());
    // Releasing the mouse on the shape switches to the other type and tells the owner once, as a
    // choice in the combo box does.
    frame->ShapeHeatOrCoolMouseUp();
    EXPECT_FALSE(frame->isHeating());
    EXPECT_EQ(frame->ShapeHeatOrCool->BrushColor(), vclcolor::clNavy);
    EXPECT_TRUE(frame->EditVLTHeat->isHidden());
    EXPECT_FALSE(frame->EditQSollCool->isHidden());
    EXPECT_EQ(changes, 1);
    Choose(0);
    EXPECT_EQ(frame->ShapeHeatOrCool->BrushColor(), vclcolor::clRed);
    EXPECT_EQ(changes, 2);
    // Owner sets of the type would come through the combo box without the user: no handler.
    frame->CBCalcType->setCurrentIndex(1);
    EXPECT_EQ(changes, 2);
}

TEST_F(CalcParams, OutputCriterionFollowsTheType)
{
    frame->CheckBoxQ->setChecked(true);
    EXPECT_EQ(frame->EditQSollHeat->text(), QStringLiteral("0"));
    EXPECT_EQ(frame->EditQSollCool->text(), QStringLiteral("-")) << "the hidden target stays off";
    frame->EditQSollHeat->setText(QStringLiteral("1000"));
    EXPECT_EQ(frame->getCompInfo().GetQSollHeat(), 1000);

    // Cooling: the heating output is no criterion of a cooling search, and the visible target
    // opens as a click on the box would open it.
    Choose(1);
    const cHKCompInfo cooling = frame->getCompInfo();
    // The heating field was given 1000 before the switch, yet the criterion is handed out as -1
    // because the type shown decides which output counts.
    EXPECT_EQ(cooling.GetQSollHeat(), -1);
    EXPECT_EQ(frame->EditQSollCool->text(), QStringLiteral("0"));
    EXPECT_TRUE(frame->EditQSollCool->isEnabled());
    frame->EditQSollCool->setText(QStringLiteral("800"));
    EXPECT_EQ(frame->getCompInfo().GetQSollCool(), 800);
    EXPECT_TRUE(frame->getCompInfo().IsQChecked());
}

TEST_F(CalcParams, ActualValuesAndDeviations)
{
    // Actual values of -1 are shown as "0" and leave nothing to compare.
    frame->setActualValues(cHKCompInfo(-1, -1, -1, -1, -1));
    for (QLineEdit* e : {frame->EditQIstHeat, frame->EditQIstCool, frame->EditLenIst, frame->EditHeightIst})
        EXPECT_EQ(e->text(), QStringLiteral("0"));
    EXPECT_EQ(frame->LabelQComp->text(), QStringLiteral("± ?"));

    // Both boxes are ticked before the targets are filled in, since ticking puts "0" into the
    // field.
    frame->CheckBoxLen->setChecked(true);
    frame->CheckBoxQ->setChecked(true);
    frame->EditLenSoll->setText(QStringLiteral("1000"));
    frame->EditQSollHeat->setText(QStringLiteral("99999"));
    frame->setActualValues(cHKCompInfo(1, 300, 13000, 600, -1));
    // This pane turns a large length deviation into metres: 13000 - 1000 = 12000 mm reads 12.0m,
    // where the radiator pane shows question marks for 11000 mm. The output percentage is still
    // replaced by question marks.
    EXPECT_EQ(Text(frame->LabelLenComp), "12.0m");
    EXPECT_EQ(FontColor(frame->LabelLenComp), vclcolor::clRed);
    EXPECT_EQ(Text(frame->LabelQComp), "????%");
    EXPECT_EQ(frame->EditQIstCool->text(), QStringLiteral("300"));
    frame->EditLenSoll->setText(QStringLiteral("1200"));
    frame->setActualValues(cHKCompInfo(1, 300, 1180, 600, -1));
    EXPECT_EQ(Text(frame->LabelLenComp), "-20mm");
    EXPECT_EQ(FontColor(frame->LabelLenComp), vclcolor::clBlack);

    // The reset also has to close the cooling target, which is hidden while heating is shown.
    frame->resetComparison();
    EXPECT_FALSE(frame->getCompInfo().HasComparison());
    for (QLineEdit* e : {frame->EditQSollHeat, frame->EditQSollCool, frame->EditLenSoll, frame->EditHeightSoll})
        EXPECT_EQ(e->text(), QStringLiteral("-"));
}

} // namespace
