/*
 * Runs the optimise dialog on small projects of calculated radiators and checks what it computes,
 * shows and writes back. A typical test fills the fixture's project, takes a snapshot, then opens
 * the dialog through Run with a step that sets options, recalculates, reads the results from the
 * dialog's working copy and leaves by take-over or cancel. Results are copied out inside the step,
 * because the dialog has closed by the time Run returns. Until a take-over the project has to
 * match its snapshot. Expected values come from calling the radiator calculation or the searcher
 * directly with the same inputs.
 */
#include "kivo/ui/dialogs/DlgOptimize.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/DlgProgress.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "platform/CommaText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The fields of a calculated record that a recalculation changes, as one line.
QString Summary(const cHKDataRecord& r)
{
    // Each arg call fills the lowest-numbered placeholder still left, so the calls have to stay in
    // the order of the numbers. PowerDifference is not part of the line; a test that cares about
    // it compares it separately.
    return QStringLiteral("%1/%2/%3 len %4 no %5 links %6 h %7 Q %8 need %9 at %10/%11")
        .arg(r.Producer)
        .arg(r.ProductGroup)
        .arg(r.Model)
        .arg(r.Len)
        .arg(r.LenNo)
        .arg(r.LinkCount)
        .arg(r.Height)
        .arg(r.PowerReal)
        .arg(r.PowerNeeded)
        .arg(r.OutgoingTemperature)
        .arg(r.ReturnTemperature);
}

// Turns the whole memory of a record into hex, two digits per byte, so that a change in a field
// that Summary leaves out still shows. A null pointer gives "none", which keeps a missing record
// apart from one filled with zeros.
QString Bytes(const cHKDataRecord* r)
{
    return r ? QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r), sizeof(*r)).toHex()) : QStringLiteral("none");
}

// Fixture for the dialog tests: it builds projects with known indexes, takes snapshots of them and
// opens the dialog with a scripted step. The helpers work on the project and the recorded messages
// inherited from the base fixture.
class OptimizeTest : public RecordDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the ini file is written. A test that needs other settings
        // writes the file again before it opens the dialog, as the one that cancels progress
        // windows does to drop noprogressshow.
        RecordDialogTest::SetUp();
        // Candidates whose output falls short of the target are refused, length and height may
        // change freely: what the search keeps covers the target output.
        WriteUserIni("[user]\nProoveRadiatorRange=1\nmaxqunderrun=0\nmaxqoverrun=100\nmaxdivneg=100\nmaxdivpos=500\n"
                     "noprogressshow=1\n");
    }

    // A radiator of the sample catalogue calculated at 75/65/20 °C. The user asked for
    // `requirement` percent of what it gives (none at 0); with `cooling`, it also holds its
    // cooling record at 16/20/26 °C, as the main window makes one.
    cHKProgPrjEleRad* AddCalculated(int group, int model, int lengthNo, const QString& room, double quantity = 1,
                                    int requirement = 0, bool cooling = false)
    {
        // Builds the record on its own and hands it to the project at the end. The returned
        // pointer is for looking at or adjusting the record; the project owns it.
        auto record = std::make_unique<cHKProgPrjEleRad>();
        cHKProgRadData& data = record->GetRadData();
        cHKDataRecord calc{};
        CalcRadDataForModel(cTempInfo(75, 65, 20), calc, cModellKey(1, group, model), lengthNo, 0, 0);
        // The percentage refers to an output that is known only after the first calculation, hence
        // the second one with the same model and length. The division drops the fraction: an
        // output of 1003 with a requirement of 87 asks for 87261 / 100 = 872.
        if (requirement > 0)
            CalcRadDataForModel(cTempInfo(75, 65, 20), calc, cModellKey(1, group, model), lengthNo,
                                std::uint32_t(calc.PowerReal * std::uint32_t(requirement) / 100), 0);
        data.SetHeatingData(calc);
        data.SetRoomTemperatureHeat(20);
        // The cooling record is calculated with a needed output of 0 whatever the requirement is,
        // so the percentage applies to heating alone. Tests that predict a cooling record have to
        // pass the same 0.
        if (cooling) {
            cHKDataRecord cool{};
            CalcRadDataForModel(CoolingTemperatures(), cool, cModellKey(1, group, model), lengthNo, 0, 0);
            data.SetCoolingData(cool);
            data.SetRoomTemperatureCool(26);
        }
        record->SetRoomNo(room);
        record->SetQuantity(quantity);
        record->SetComment(QStringLiteral("comment ") + room);
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        cHKProgPrjEleRad* raw = record.get();
        project.AddElement(std::move(record));
        return raw;
    }
    // Used both to build a position's cooling record and to predict the recalculated one, so that
    // the two can differ only through model, length or needed output. The cooling flag is set
    // separately because the constructor gets just the three temperatures.
    static cTempInfo CoolingTemperatures()
    {
        cTempInfo temperatures(16, 20, 26);
        temperatures.SetCooling(true);
        return temperatures;
    }
    // Adds an element that is not a radiator, so that tests can check that the dialog lists it but
    // neither recalculates nor changes it.
    void AddAccessory()
    {
        auto record = std::make_unique<cHKProgPrjEleAcc>();
        record->SetAccData(cHKProgAccData(7, 12.5, QStringLiteral("ZB-1"), QStringLiteral("Ventil"), nullptr));
        record->SetRoomNo(QStringLiteral("K1"));
        project.AddElement(std::move(record));
    }
    // Three radiators (one by sections) and an accessory.
    void SampleProject()
    {
        // The order fixes the indexes that the tests use: radiators at 0, 1 and 3, the accessory
        // at 2. Just the first radiator gets a colour, and the requirements of 87, 90 and 95
        // percent keep the needed output of each below what it gives.
        cHKProgPrjEleRad* first = AddCalculated(100, 2, 5, QStringLiteral("EG 1"), 2, 87);
        first->GetRadData().SetMainColor(cHKFarbe("3000", "RAL 3000", cDiscount(1.1, 2, 0), 0x0000FF, 0));
        AddCalculated(100, 5, 3, QStringLiteral("EG 2"), 1, 90);
        AddAccessory();
        AddCalculated(210, 3, 20, QStringLiteral("OG 1"), 1, 95);
        // An output of zero would let comparisons such as "covers the old output" pass without
        // meaning. A failed assertion here leaves this helper only; the calling test goes on.
        for (int i = 0; i < project.GetCount(); ++i) {
            if (auto* rad = dynamic_cast<cHKProgPrjEleRad*>(project.GetElement(i))) {
                ASSERT_GT(rad->GetRadData().GetHeatingData().PowerReal, 0u) << i;
            }
        }
    }
    // Gives null when the element is not a radiator. Callers use the result without a check, so
    // the index has to be that of a radiator.
    cHKProgPrjEleRad* Radiator(cKIVOProject& of, int index) { return dynamic_cast<cHKProgPrjEleRad*>(of.GetElement(index)); }

    // Everything of every record that the dialog could change, including parts that reading a
    // record may create (default data, a default colour).
    QStringList FullSnapshot() const
    {
        // The base snapshot has to hold one line per element in project order, since the additions
        // below go to the line with the element's index. The data is read through Peek and Has
        // calls, so that taking a snapshot does not itself create the parts whose absence is being
        // checked.
        QStringList lines = Snapshot();
        for (int i = 0; i < project.GetCount(); ++i) {
            auto* rad = dynamic_cast<cHKProgPrjEleRad*>(project.GetElement(i));
            // An accessory keeps its base line unchanged, which is why whole lines can be compared
            // for it.
            if (!rad)
                continue;
            const cHKProgRadData* data = rad->PeekRadData();
            if (!data) {
                lines[i] += QStringLiteral("|no data");
                continue;
            }
            lines[i] += QStringLiteral("|%1 %2 colour %3 second %4 conn %5 exec %6|heat %7|cool %8")
                            .arg(data->GetRoomTemperatureHeat())
                            .arg(data->GetRoomTemperatureCool())
                            .arg(data->PeekMainColor() ? data->PeekMainColor()->GetCode() : QStringLiteral("-"))
                            .arg(data->HasSecondColor())
                            .arg(data->HasConnection())
                            .arg(data->HasExecutions())
                            .arg(Bytes(data->PeekHeatingData()), Bytes(data->PeekCoolingData()));
        }
        return lines;
    }

    // Opens the dialog modally and runs the step while it is open. Execute returns once the dialog
    // has closed, so a step may capture the test's local variables by reference. The result tells
    // whether the changes were taken over.
    bool Run(std::function<void(TFrmOptimize&)> step)
    {
        // The script has to be in place before Execute, because that call blocks until the dialog
        // closes and nothing after it could operate the form.
        dlgtest::ModalScript script;
        // A step that stops at a failed assertion must not leave the dialog open.
        script.Then<TFrmOptimize>([step = std::move(step)](TFrmOptimize& form) {
            step(form);
            if (form.isVisible())
                form.reject();
        });
        const bool taken = TFrmOptimize::Execute(nullptr, &project, nullptr, nullptr);
        // A step still pending means that the dialog never came up for it. Without this check, a
        // test whose expectations all sit inside the step would pass without having run them.
        EXPECT_EQ(script.Pending(), 0u);
        return taken;
    }
    // Ticking the box enables the temperature inputs, which are locked when the dialog opens. The
    // three values are flow, return and room temperature in °C.
    static void SetTemperatures(TFrmOptimize& form, double flow, double ret, double room)
    {
        form.CheckBoxTemperatures->setChecked(true);
        form.FrameTemps->setTempInfo(cTempInfo(flow, ret, room));
    }
    static QTreeWidgetItem* Row(QTreeWidget* list, int i) { return list->topLevelItem(i); }
    // Gives one mark per row: "x" for checked, "-" for a box that is not checked and "none" for a
    // row without a box. The raw data is looked at first because checkState also reports Unchecked
    // for a row that has no box.
    static QStringList Checks(QTreeWidget* list)
    {
        QStringList checks;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            checks << (list->topLevelItem(i)->data(0, Qt::CheckStateRole).isNull() ? QStringLiteral("none")
                       : list->topLevelItem(i)->checkState(0) == Qt::Checked       ? QStringLiteral("x")
                                                                                   : QStringLiteral("-"));
        return checks;
    }
    // Searches the recorded messages for the text with this number. The text is looked up at the
    // time of the call, so the language must still be the one in which the message was shown.
    bool Shown(int id) const
    {
        for (const auto& shown : display.shown)
            if (shown.text == GetTextById(id))
                return true;
        return false;
    }
};

// Works on the input fields alone, without a project or a modal run. With a base of 1000, a sign
// makes the value relative and a bare number makes it absolute: "+20" percent gives 1200 and "90"
// percent gives 900, while "+100" units gives 1100 and "1500" units gives 1500.
TEST_F(OptimizeTest, ChangeTextsReadAsPercentOrUnitsRelativeOrAbsolute)
{
    TFrmOptimize form;
    struct Case {
        const char* text;
        int unit;
        double expected;
        const char* shown;
    };
    // Blank or unreadable text leaves the base of 1000 as it is. "nan" and "inf" have rows of
    // their own because Qt's number parsing accepts both, and either would spoil a target value if
    // it got through.
    const Case cases[] = {
        {"+20", 0, 1200, "+20"},   {"-10", 0, 900, "-10"},      {"90", 0, 900, "90"},       {"+100", 1, 1100, "+100"},
        {"1500", 1, 1500, "1500"}, {"-250", 1, 750, "-250"},    {"  +20 ", 0, 1200, "+20"}, {"", 0, 1000, ""},
        {"   ", 1, 1000, ""},      {"abc", 0, 1000, "abc"},     {"12x", 1, 1000, "12x"},    {"nan", 1, 1000, "nan"},
        {"inf", 0, 1000, "inf"},   {"+2.5", 1, 1002.5, "+2.5"},
    };
    for (const Case& c : cases) {
        form.EditQ->setText(QString::fromUtf8(c.text));
        form.CBQChangeType->setCurrentIndex(c.unit);
        // The call also tidies the field, so the text is compared after it: "  +20 " becomes "+20"
        // and pure blanks become empty, while unreadable text such as "12x" stays for the user to
        // correct.
        EXPECT_DOUBLE_EQ(TFrmOptimize::ApplyChange(form.EditQ, form.CBQChangeType, 1000), c.expected) << c.text;
        EXPECT_EQ(form.EditQ->text(), QString::fromUtf8(c.shown)) << c.text;
    }
}

// Follows one full run: lower the temperatures, recalculate, compare the working copy with a
// separate search, take over and compare the project. Each radiator has to change model or length,
// since at 55/45 the old one gives less than before.
TEST_F(OptimizeTest, NewTemperaturesReselectCoveringModelsAndTakeOverWritesResultsOnly)
{
    SampleProject();
    const QStringList before = FullSnapshot();
    std::vector<cHKDataRecord> own;
    for (int i : {0, 1, 3})
        own.push_back(Radiator(project, i)->GetRadData().GetHeatingData());

    // Recorded inside the step, because after the take-over the project can no longer show whether
    // the recalculation alone had left it untouched.
    bool unchangedWhileOpen = false;
    std::vector<cHKDataRecord> results;
    const bool taken = Run([&](TFrmOptimize& form) {
        SetTemperatures(form, 55, 45, 20);
        form.ActionRecalc->trigger();
        unchangedWhileOpen = FullSnapshot() == before;
        for (int i : {0, 1, 3})
            results.push_back(Radiator(*form.WorkingCopy(), i)->GetRadData().GetHeatingData());
        form.ActionTakeOver->trigger();
    });
    EXPECT_TRUE(taken);
    EXPECT_TRUE(unchangedWhileOpen);
    ASSERT_EQ(results.size(), 3u);

    // Repeats the search outside the dialog with the targets expected for each position. Comparing
    // model and length with its best result checks which targets the dialog used, not merely that
    // the output is large enough.
    const cHKSearchRanges ranges;
    cHKSearcher searcher(nullptr, ranges, true);
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    ASSERT_NE(groups, nullptr);
    for (std::size_t k = 0; k < results.size(); ++k) {
        const cHKDataRecord& was = own[k];
        const cHKDataRecord& now = results[k];
        SCOPED_TRACE(Summary(was).toStdString() + " -> " + Summary(now).toStdString());
        // The output at the lower temperatures covers what the position gave before; the output
        // the user asked for stays its needed output.
        EXPECT_GE(now.PowerReal, was.PowerReal);
        // Keeps the two quantities apart: if need and output were equal, the test could not tell
        // which of them served as the search target.
        EXPECT_LT(was.PowerNeeded, was.PowerReal);
        EXPECT_EQ(now.PowerNeeded, was.PowerNeeded);
        // The surplus in percent over the needed output, cut to a whole number: 1000 against a
        // need of 870 gives 100000 / 870 = 114, less 100 = 14. The 64-bit product keeps a large
        // output from overflowing when multiplied by 100.
        EXPECT_EQ(now.PowerDifference, std::int32_t(std::int64_t(now.PowerReal) * 100 / was.PowerNeeded - 100));
        EXPECT_EQ(now.OutgoingTemperature, 55);
        EXPECT_EQ(now.ReturnTemperature, 45);
        // Compared as a pair, because a new length of the same model is a valid new choice too.
        EXPECT_NE(std::make_pair(now.Model, now.LenNo), std::make_pair(was.Model, was.LenNo));
        EXPECT_EQ(now.ProductGroup, was.ProductGroup);
        // The targets were the position's own output, length and height.
        const cProdukteGruppe* group = groups->find(cProdukteGruppeKey(1, was.ProductGroup));
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(
            searcher.Search(cTempInfo(55, 45, 20), cHKCompInfo(was.PowerReal, -1, was.Len, was.Height, -1), *group, nullptr));
        const cLaengenKey best = searcher.GetBestResult();
        EXPECT_EQ(best.GetModellKey().GetModellNr(), now.Model);
        EXPECT_EQ(best.GetLaenge(), now.LenNo);
    }

    // The project now holds the results; quantity, room, comment, colour and the accessory stay.
    const QStringList after = FullSnapshot();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[2], before[2]);
    for (std::size_t k = 0; k < results.size(); ++k) {
        // Maps the position in the result list to the project index, skipping the accessory at 2:
        // 0 and 1 stay, 2 becomes 3.
        const int i = k < 2 ? int(k) : 3;
        cHKProgPrjEleRad* rad = Radiator(project, i);
        EXPECT_EQ(Summary(rad->GetRadData().GetHeatingData()), Summary(results[k]));
        // These radiators had no cooling record, and a recalculation for heating must not leave
        // one behind.
        EXPECT_FALSE(rad->GetRadData().HasCoolingData());
        // Compares the first five fields of the line. The bytes of the heating record stand
        // further right and have to differ after the take-over.
        EXPECT_EQ(after[i].section(u'|', 0, 4), before[i].section(u'|', 0, 4));
    }
    EXPECT_EQ(Radiator(project, 0)->GetRadData().PeekMainColor()->GetCode(), "3000");
    EXPECT_FALSE(Radiator(project, 1)->GetRadData().HasMainColor());
}

// Runs the dialog twice on the same position, the second time starting from what the first
// take-over wrote. A needed output replaced by the calculated one would show up there, as the need
// is compared with the original in both rounds.
TEST_F(OptimizeTest, ANewModelBringsItsOwnCoolingOutputAndTheRequirementStaysRunAfterRun)
{
    cHKProgPrjEleRad* rad = AddCalculated(100, 2, 5, QStringLiteral("EG 1"), 1, 87, true);
    const cHKDataRecord own = rad->GetRadData().GetHeatingData();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(Run([&](TFrmOptimize& form) {
            SetTemperatures(form, 55, 45, 20);
            form.ActionRecalc->trigger();
            form.ActionTakeOver->trigger();
        }));
        const cHKDataRecord heating = rad->GetRadData().GetHeatingData();
        const cHKDataRecord* cooling = rad->GetRadData().PeekCoolingData();
        ASSERT_NE(cooling, nullptr);
        // A change of model or length is demanded of the first run alone. The second starts from a
        // radiator already chosen for 55/45 and may keep it.
        if (run == 1) {
            EXPECT_NE(std::make_pair(heating.Model, heating.LenNo), std::make_pair(own.Model, own.LenNo));
        }
        EXPECT_EQ(heating.PowerNeeded, own.PowerNeeded);
        // The cooling record is that of the chosen model and length at the position's own cooling
        // temperatures.
        cHKDataRecord expected{};
        CalcRadDataForModel(CoolingTemperatures(), expected, cModellKey(1, heating.ProductGroup, heating.Model), heating.LenNo, 0,
                            0);
        EXPECT_EQ(Summary(*cooling), Summary(expected));
        EXPECT_EQ(rad->GetRadData().GetRoomTemperatureCool(), 26);
    }
}

// A radiator that only cools is recalculated as one: it gains no heating record.
TEST_F(OptimizeTest, APositionThatOnlyCoolsStaysCoolingOnly)
{
    // The position is built with both records and then loses the heating one. The cooling record
    // is copied before the run because the take-over replaces the one in the project.
    cHKProgPrjEleRad* rad = AddCalculated(100, 2, 5, QStringLiteral("EG 1"), 1, 0, true);
    rad->GetRadData().FreeHeatingData();
    const cHKDataRecord own = *rad->GetRadData().PeekCoolingData();
    EXPECT_TRUE(Run([&](TFrmOptimize& form) {
        SetTemperatures(form, 55, 45, 20);
        form.ActionRecalc->trigger();
        form.ActionTakeOver->trigger();
    }));
    EXPECT_FALSE(rad->GetRadData().HasHeatingData());
    const cHKDataRecord* cooling = rad->GetRadData().PeekCoolingData();
    ASSERT_NE(cooling, nullptr);
    // The cooling record of the model and length now chosen, at the position's own cooling
    // temperatures.
    cHKDataRecord expected{};
    // Expects 16/20/26 although the dialog was set to 55/45/20: heating temperatures entered there
    // must not reach a cooling record. The model and length are read from the result itself, so
    // this checks that the record is consistent, not which model was chosen.
    CalcRadDataForModel(CoolingTemperatures(), expected, cModellKey(1, cooling->ProductGroup, cooling->Model), cooling->LenNo,
                        own.PowerNeeded, 0);
    EXPECT_EQ(Summary(*cooling), Summary(expected));
    EXPECT_EQ(rad->GetRadData().GetRoomTemperatureCool(), 26);
}

// Unticks one row before the recalculation and another after it, since the ticks are read at both
// moments: the first time they decide what is recalculated, the second time what is written back.
TEST_F(OptimizeTest, UncheckedRowsAreNeitherRecalculatedNorTakenOver)
{
    SampleProject();
    const QStringList before = FullSnapshot();
    const QString secondOwn = Summary(Radiator(project, 1)->GetRadData().GetHeatingData());
    QString secondAfterRun;
    QStringList checksAfterRun;
    QString firstResult;
    const bool taken = Run([&](TFrmOptimize& form) {
        ASSERT_EQ(form.LVOrigData->topLevelItemCount(), 4);
        Row(form.LVOrigData, 1)->setCheckState(0, Qt::Unchecked);
        // A room temperature of 22 instead of the sample's 20 makes the take-over visible in the
        // room temperature too: position 0 ends at 22, position 3 stays at 20.
        SetTemperatures(form, 60, 50, 22);
        form.ActionRecalc->trigger();
        secondAfterRun = Summary(Radiator(*form.WorkingCopy(), 1)->GetRadData().GetHeatingData());
        // Has to be read before the next row is unticked, as it shows the ticks that the refill
        // after the recalculation has set.
        checksAfterRun = Checks(form.LVOrigData);
        firstResult = Summary(Radiator(*form.WorkingCopy(), 0)->GetRadData().GetHeatingData());
        // Recalculated, but left out of the take-over.
        Row(form.LVOrigData, 3)->setCheckState(0, Qt::Unchecked);
        form.ActionTakeOver->trigger();
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(secondAfterRun, secondOwn);
    // A refill checks every radiator again; the accessory has a box that is not checked.
    EXPECT_EQ(checksAfterRun, QStringList({"x", "x", "-", "x"}));
    const QStringList after = FullSnapshot();
    // Compares the complete line, record bytes included. Position 3 was recalculated in the
    // working copy, so any difference would mean that its result got into the project without its
    // tick.
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(Summary(Radiator(project, 0)->GetRadData().GetHeatingData()), firstResult);
    EXPECT_EQ(Radiator(project, 0)->GetRadData().GetRoomTemperatureHeat(), 22);
    EXPECT_EQ(Radiator(project, 3)->GetRadData().GetRoomTemperatureHeat(), 20);
}

TEST_F(OptimizeTest, DiscardingOrClosingLeavesEveryPositionAsItWas)
{
    SampleProject();
    // A radiator without colour: showing its price must not give it the default colour.
    ASSERT_FALSE(Radiator(project, 1)->GetRadData().HasMainColor());
    const QStringList before = FullSnapshot();
    // The cancel action and a plain reject are separate ways out, and both have to drop the
    // working copy. The second round can use the same snapshot because the first must have left
    // the project unchanged.
    const std::function<void(TFrmOptimize&)> ways[] = {
        [](TFrmOptimize& form) { form.ActionCancel->trigger(); },
        [](TFrmOptimize& form) { form.reject(); },
    };
    for (const auto& leave : ways) {
        const bool taken = Run([&](TFrmOptimize& form) {
            SetTemperatures(form, 50, 40, 18);
            form.CheckBoxQ->setChecked(true);
            form.EditQ->setText(QStringLiteral("+30"));
            form.ActionRecalc->trigger();
            // Makes sure that there is something to discard. Without a changed result in the
            // working copy, the unchanged project afterwards would prove nothing.
            EXPECT_NE(Summary(Radiator(*form.WorkingCopy(), 0)->GetRadData().GetHeatingData()),
                      Summary(Radiator(project, 0)->GetRadData().GetHeatingData()));
            leave(form);
        });
        EXPECT_FALSE(taken);
        EXPECT_EQ(FullSnapshot(), before);
    }
}

TEST_F(OptimizeTest, RecalculatingAgainChoosesTheSameAndFixedModelsKeepModelAndLength)
{
    SampleProject();
    QStringList first;
    QStringList second;
    QStringList fixed;
    Run([&](TFrmOptimize& form) {
        // Reads the radiators from the working copy at each call, so the same lambda records the
        // state after each of the three recalculations.
        const auto results = [&] {
            QStringList lines;
            for (int i : {0, 1, 3})
                lines << Summary(Radiator(*form.WorkingCopy(), i)->GetRadData().GetHeatingData());
            return lines;
        };
        SetTemperatures(form, 55, 45, 20);
        form.CheckBoxLen->setChecked(true);
        // With index 0 the change counts in percent, so a length of 1000 gives a target of 1100.
        // The second run has to start from the project's length again; starting from the previous
        // result would raise the target from 1100 to 1210 and could choose another model.
        form.EditLen->setText(QStringLiteral("+10"));
        form.CBLenChangeType->setCurrentIndex(0);
        form.ActionRecalc->trigger();
        first = results();
        form.ActionRecalc->trigger();
        second = results();
        // Fixing the models also clears and locks the length option, so the third run uses each
        // position's own model and length at the new temperatures. It also has to drop the models
        // found by the two searches before.
        form.ChkBoxFixModelle->setChecked(true);
        form.ActionRecalc->trigger();
        fixed = results();
        form.ActionCancel->trigger();
    });
    EXPECT_EQ(second, first);
    const int indexes[] = {0, 1, 3};
    ASSERT_EQ(fixed.size(), 3);
    for (int k = 0; k < 3; ++k) {
        // A copy, so that recalculating it for the comparison leaves the project's record alone.
        cHKDataRecord own = Radiator(project, indexes[k])->GetRadData().GetHeatingData();
        CalcRadDataForModel(cTempInfo(55, 45, 20), own, cModellKey(1, own.ProductGroup, own.Model), own.LenNo, own.PowerNeeded,
                            0);
        EXPECT_EQ(fixed[k], Summary(own));
    }
}

// When the search finds nothing, the position is still calculated at 60/50 with its old model and
// length. Less heat than at 75/65 is then the correct result, and the target that could not be met
// is recorded as the needed output.
TEST_F(OptimizeTest, PositionWithoutAcceptedCandidateKeepsItsModelAtTheNewTemperatures)
{
    AddCalculated(100, 3, 4, QStringLiteral("EG 1"));
    const cHKDataRecord own = Radiator(project, 0)->GetRadData().GetHeatingData();
    cHKDataRecord result{};
    Run([&](TFrmOptimize& form) {
        SetTemperatures(form, 60, 50, 20);
        // No radiator of the group gives 10 MW.
        form.CheckBoxQ->setChecked(true);
        // Index 1 selects units instead of percent, so the unsigned number below is the target
        // output itself.
        form.CBQChangeType->setCurrentIndex(1);
        form.EditQ->setText(QStringLiteral("10000000"));
        form.ActionRecalc->trigger();
        result = Radiator(*form.WorkingCopy(), 0)->GetRadData().GetHeatingData();
        form.ActionCancel->trigger();
    });
    EXPECT_EQ(std::make_tuple(result.Model, result.LenNo, result.Len), std::make_tuple(own.Model, own.LenNo, own.Len));
    EXPECT_EQ(result.OutgoingTemperature, 60);
    EXPECT_LT(result.PowerReal, own.PowerReal);
    EXPECT_EQ(result.PowerNeeded, 10000000u);
}

// Three positions, the middle one impossible to calculate. The run stops there with a single
// message, the first result stays in the working copy and the project is not touched.
TEST_F(OptimizeTest, FailedCalculationEndsTheRunAndTheListShowsWhatWasRecalculated)
{
    AddCalculated(100, 2, 5, QStringLiteral("EG 1"));
    // Flow above and return below the room temperature: no output can be calculated.
    cHKProgPrjEleRad* broken = AddCalculated(100, 3, 4, QStringLiteral("EG 2"));
    // With a flow of 75, a return of 40 and a room of 50, the differences to the room are +25 and
    // -10. Their ratio is negative and has no logarithm, so the calculation fails.
    broken->GetRadData().GetHeatingData().ReturnTemperature = 40;
    broken->GetRadData().SetRoomTemperatureHeat(50);
    AddCalculated(100, 4, 4, QStringLiteral("EG 3"));
    const QStringList before = FullSnapshot();
    QString firstOwn = Summary(Radiator(project, 0)->GetRadData().GetHeatingData());
    QString firstResult;
    QString firstShown;
    QString lastResult;
    QString lastShown;
    QStringList checks;
    const bool taken = Run([&](TFrmOptimize& form) {
        // Doubles as a marker: a refill would tick this row again, so its staying unticked shows
        // that the lists were updated in place.
        Row(form.LVOrigData, 2)->setCheckState(0, Qt::Unchecked);
        // The temperature option stays off, so each position is calculated at its own
        // temperatures. New ones from the dialog would replace the values that make the second
        // position fail.
        form.CheckBoxQ->setChecked(true);
        form.ActionRecalc->trigger();
        firstResult = Summary(Radiator(*form.WorkingCopy(), 0)->GetRadData().GetHeatingData());
        firstShown = QString::number(Radiator(*form.WorkingCopy(), 0)->GetRadData().GetHeatingData().PowerReal);
        lastResult = Summary(Radiator(*form.WorkingCopy(), 2)->GetRadData().GetHeatingData());
        // Column 6 of the result list is the output. The text comes from the first row and is
        // compared with the first position's output in the working copy.
        lastShown = Row(form.LVResults, 0)->text(6);
        checks = Checks(form.LVOrigData);
        // The dialog has to be usable again after the failure, with its inputs enabled and the
        // take-over still on offer.
        EXPECT_TRUE(form.Body->isEnabled());
        EXPECT_TRUE(form.ActionTakeOver->isEnabled());
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(taken);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "Der Wert zur Berechnung des natürlichen Logarithmus darf nicht Null sein");
    // The first position keeps its new data and shows it; the lists were not refilled, so the
    // user's unchecked row stays unchecked.
    EXPECT_NE(firstResult, firstOwn);
    EXPECT_EQ(lastShown, firstShown);
    EXPECT_EQ(lastResult, Summary(Radiator(project, 2)->GetRadData().GetHeatingData()));
    EXPECT_EQ(checks, QStringList({"x", "x", "-"}));
    EXPECT_EQ(FullSnapshot(), before);
}

TEST_F(OptimizeTest, CancellingTheProgressEndsOnlyTheSearchOfThatPosition)
{
    // The same limits as in the set-up but without noprogressshow, because this test needs the
    // progress windows to appear.
    WriteUserIni("[user]\nProoveRadiatorRange=1\nmaxqunderrun=0\nmaxqoverrun=100\nmaxdivneg=100\nmaxdivpos=500\n");
    AddCalculated(100, 2, 5, QStringLiteral("EG 1"));
    AddCalculated(100, 5, 3, QStringLiteral("EG 2"));
    std::vector<cHKDataRecord> own;
    for (int i = 0; i < 2; ++i)
        own.push_back(Radiator(project, i)->GetRadData().GetHeatingData());
    std::vector<cHKDataRecord> results;
    int windows = 0;
    Run([&](TFrmOptimize& form) {
        // The first progress window that shows is cancelled; every one is counted.
        QTimer watcher;
        // Becomes null by itself when the window is destroyed. A later window that happens to get
        // the same address is therefore still counted as new.
        QPointer<TFrmProgress> seen;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<TFrmProgress*>(w);
                if (!progress || !progress->isVisible() || progress == seen)
                    continue;
                // The count is needed as well as the pointer: once the first window is gone, the
                // pointer is null again, and without the count the second window would be
                // cancelled too.
                if (!seen && windows == 0)
                    progress->ActionCancel->trigger();
                seen = progress;
                ++windows;
            }
        });
        watcher.start(0);
        SetTemperatures(form, 55, 45, 20);
        form.ActionRecalc->trigger();
        watcher.stop();
        for (int i = 0; i < 2; ++i)
            results.push_back(Radiator(*form.WorkingCopy(), i)->GetRadData().GetHeatingData());
        form.ActionCancel->trigger();
    });
    ASSERT_EQ(results.size(), 2u);
    // One window for each position searched. A cancel that ended the whole run would leave the
    // count at 1.
    EXPECT_EQ(windows, 2);
    // The cancelled position is recalculated with its own model and length, the next one searched.
    EXPECT_EQ(std::make_pair(results[0].Model, results[0].LenNo), std::make_pair(own[0].Model, own[0].LenNo));
    EXPECT_EQ(results[0].OutgoingTemperature, 55);
    EXPECT_LT(results[0].PowerReal, own[0].PowerReal);
    EXPECT_GE(results[1].PowerReal, own[1].PowerReal);
}

TEST_F(OptimizeTest, RecalculatingWithoutAChangeReportsAndLeavesTheLists)
{
    SampleProject();
    QStringList rows;
    QStringList rowsAfter;
    Run([&](TFrmOptimize& form) {
        // Keeping the models is no change of its own.
        form.ChkBoxFixModelle->setChecked(true);
        for (int i = 0; i < form.LVResults->topLevelItemCount(); ++i)
            rows << Row(form.LVResults, i)->text(6);
        // Called directly instead of through the action, because the return value is wanted: false
        // when there was nothing to recalculate.
        EXPECT_FALSE(form.Recalculate());
        for (int i = 0; i < form.LVResults->topLevelItemCount(); ++i)
            rowsAfter << Row(form.LVResults, i)->text(6);
        form.ActionCancel->trigger();
    });
    EXPECT_TRUE(Shown(1014));
    EXPECT_EQ(rowsAfter, rows);
}

// Compares cells with the records behind them, so the column numbers here have to follow the
// layout of both lists. The original list has box, room, model, length, three temperatures,
// output, price and height; the result list starts with the model.
TEST_F(OptimizeTest, ListsShowBothProjectsRowByRow)
{
    SampleProject();
    // A colour whose surcharge cannot be calculated.
    Radiator(project, 1)->GetRadData().SetMainColor(cHKFarbe("X", "Sonderfarbe", cDiscount(1.0, 3, 0), 0x808080, 0));
    const cHKDataRecord first = Radiator(project, 0)->GetRadData().GetHeatingData();
    const cHKDataRecord sections = Radiator(project, 3)->GetRadData().GetHeatingData();
    // The two length formats depend on this: a radiator with sections shows the length and the
    // number of sections, such as "1000 / 20", and one without shows the length between two spaces
    // on each side.
    ASSERT_EQ(sections.LinkCount, 20);
    Run([&](TFrmOptimize& form) {
        ASSERT_EQ(form.LVOrigData->topLevelItemCount(), 4);
        ASSERT_EQ(form.LVResults->topLevelItemCount(), 4);
        EXPECT_FALSE(form.ChkBoxAllRecords->isHidden());
        QTreeWidgetItem* orig = Row(form.LVOrigData, 0);
        EXPECT_EQ(orig->text(1), "EG 1");
        EXPECT_EQ(orig->text(2), RecordText(first.ModelText));
        EXPECT_EQ(orig->text(3), QStringLiteral("  %1  ").arg(first.Len));
        EXPECT_EQ(orig->text(4), "75");
        EXPECT_EQ(orig->text(5), "65");
        EXPECT_EQ(orig->text(6), "20");
        EXPECT_EQ(orig->text(7), QString::number(first.PowerReal));
        EXPECT_EQ(orig->text(9), QString::number(first.Height));
        EXPECT_FALSE(orig->text(8).isEmpty());
        EXPECT_EQ(Row(form.LVOrigData, 3)->text(3), QStringLiteral("%1 / 20").arg(sections.Len));
        EXPECT_EQ(Row(form.LVResults, 3)->text(2), QStringLiteral("%1 / 20").arg(sections.Len));
        const QString onDemand = cVCLTranslator::GetInstance()->GetText("global", "CaptionOnDemand", false);
        EXPECT_EQ(Row(form.LVOrigData, 1)->text(8), onDemand);
        EXPECT_EQ(Row(form.LVResults, 1)->text(7), onDemand);
        // The optimised list shows the same cells one column to the left, without the room.
        for (int c = 2; c <= 9; ++c)
            EXPECT_EQ(Row(form.LVResults, 0)->text(c - 1), orig->text(c)) << c;
        // The accessory: its room and text on the left, only a caption across its row on the right.
        EXPECT_EQ(Row(form.LVOrigData, 2)->text(1), "K1");
        EXPECT_EQ(Row(form.LVOrigData, 2)->text(2), "Ventil");
        QTreeWidgetItem* accessory = Row(form.LVResults, 2);
        EXPECT_EQ(accessory->text(0), GetTextById(1064));
        EXPECT_TRUE(accessory->isFirstColumnSpanned());
        EXPECT_TRUE(accessory->data(0, Qt::CheckStateRole).isNull());
        for (int c = 1; c < accessory->columnCount(); ++c)
            EXPECT_TRUE(accessory->text(c).isEmpty()) << c;
        EXPECT_EQ(Checks(form.LVOrigData), QStringList({"x", "x", "-", "x"}));

        // The columns take their captions from the language file.
        EXPECT_EQ(form.LVOrigData->headerItem()->text(1), "Raum");
        EXPECT_EQ(form.LVResults->headerItem()->text(0), platform::SplitCommaText(GetTextById(2009)).value(0));

        // Selections follow each other by row.
        form.LVOrigData->setCurrentItem(Row(form.LVOrigData, 3));
        EXPECT_EQ(form.LVResults->currentItem(), Row(form.LVResults, 3));
        form.LVResults->setCurrentItem(Row(form.LVResults, 1));
        EXPECT_EQ(form.LVOrigData->currentItem(), Row(form.LVOrigData, 1));

        // Leaving out the accessory shifts the rows: OG 1 moves from row 3 to row 2 but remains
        // element 3 of the project. From here on a row number is no project index, and the record
        // has to be found through RecordOf.
        form.ChkBoxAllRecords->setChecked(false);
        EXPECT_EQ(form.LVOrigData->topLevelItemCount(), 3);
        EXPECT_EQ(form.LVResults->topLevelItemCount(), 3);
        EXPECT_EQ(Row(form.LVOrigData, 2)->text(1), "OG 1");
        EXPECT_EQ(form.WorkingCopy()->GetElement(3), TFrmOptimize::RecordOf(Row(form.LVResults, 2)));
        form.ActionCancel->trigger();
    });
}

TEST_F(OptimizeTest, DialogSpeaksTheDialogLanguage)
{
    SampleProject();
    // Language 1 comes last, so the loop ends with the German texts loaded, which other tests here
    // compare with.
    for (const auto& [language, title] : {std::pair{2, "Optimiser"}, std::pair{3, "Ottimizzare"}, std::pair{1, "Optimieren"}}) {
        // The language is set through one temporary object and read through another in the next
        // statement, so the setting has to be kept outside the object.
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
        const auto text = [](const char* section, const char* key) {
            return cVCLTranslator::GetInstance()->GetText(QString::fromLatin1(section), QString::fromLatin1(key), false);
        };
        QStringList shown;
        Run([&](TFrmOptimize& form) {
            // The dialog translates itself when it becomes the active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            shown << form.windowTitle() << form.GBChangeOptions->title() << form.CheckBoxTemperatures->text()
                  << form.ChkBoxFixModelle->text() << form.PanelOptDataHead->text()
                  << form.findChild<QAbstractButton*>(QStringLiteral("ButTakeIt"))->text() << form.FrameTemps->LabelVLTemp->text()
                  << form.LVOrigData->headerItem()->text(2) << form.LVResults->topLevelItem(2)->text(0);
            form.ActionCancel->trigger();
        });
        // Has to list the texts in the order in which the step collected them. The button takes
        // its caption from the take-over action, so the key is that of the action and not the
        // button's name.
        const QStringList expected{QString::fromUtf8(title),
                                   text("FrmOptimize", "GBChangeOptions"),
                                   text("FrmOptimize", "CheckBoxTemperatures"),
                                   text("FrmOptimize", "ChkBoxFixModelle"),
                                   text("FrmOptimize", "PanelOptDataHead"),
                                   text("FrmOptimize", "ActionTakeOver"),
                                   text("FrameTemps", "LabelVLTemp"),
                                   platform::SplitCommaText(GetTextById(2008)).value(2),
                                   GetTextById(1064)};
        EXPECT_EQ(shown, expected) << language;
        // A key missing from the language file could give an empty text on both sides, and the
        // comparison above would still pass.
        for (const QString& s : expected)
            EXPECT_FALSE(s.isEmpty()) << language;
    }
}

TEST_F(OptimizeTest, OptionsEnableTheirInputsAndFixedModelsLockTheDimensions)
{
    AddCalculated(100, 2, 5, QStringLiteral("EG 1"));
    Run([&](TFrmOptimize& form) {
        // Radiators only: nothing to show or hide.
        EXPECT_TRUE(form.ChkBoxAllRecords->isHidden());
        EXPECT_FALSE(form.FrameTemps->EditVLT->isEnabled());
        form.CheckBoxTemperatures->setChecked(true);
        EXPECT_TRUE(form.FrameTemps->EditVLT->isEnabled());
        // Each row ties an option box to its text field and its unit choice, so the three options
        // are checked by the same rules.
        const std::tuple<QCheckBox*, QLineEdit*, QComboBox*> rows[] = {
            {form.CheckBoxQ, form.EditQ, form.CBQChangeType},
            {form.CheckBoxLen, form.EditLen, form.CBLenChangeType},
            {form.CheckBoxHeight, form.EditHeight, form.CBHeightChangeType}};
        for (const auto& [box, edit, unit] : rows) {
            EXPECT_FALSE(edit->isEnabled());
            EXPECT_FALSE(unit->isEnabled());
            box->setChecked(true);
            EXPECT_TRUE(edit->isEnabled());
            EXPECT_TRUE(unit->isEnabled());
        }
        // Fixing the models has to clear the ticks as well as lock the boxes; a tick left behind
        // could still apply a change that the user can no longer edit.
        form.ChkBoxFixModelle->setChecked(true);
        for (const auto& [box, edit, unit] : rows) {
            EXPECT_FALSE(box->isChecked());
            EXPECT_FALSE(box->isEnabled());
            EXPECT_FALSE(edit->isEnabled());
            EXPECT_FALSE(unit->isEnabled());
        }
        // Releasing the models unlocks the boxes but does not bring back their ticks, so the
        // fields stay locked until the user ticks an option again.
        form.ChkBoxFixModelle->setChecked(false);
        for (const auto& [box, edit, unit] : rows) {
            EXPECT_FALSE(box->isChecked());
            EXPECT_TRUE(box->isEnabled());
            EXPECT_FALSE(edit->isEnabled());
        }
        form.ActionCancel->trigger();
    });
}

} // namespace
