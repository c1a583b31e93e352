/*
 * Drives the modal dialog of a panel position through a script and checks what OK and Cancel leave
 * behind. A test puts a record into the fixture's project, opens the dialog on it with Run, and
 * then reads the record, the project snapshot and the messages collected in display. The step
 * given to Run is queued before Execute, because Execute blocks and the step can only run inside
 * the dialog's own event loop. Colours are compared as one string from ColourOf, so code, name and
 * flags are checked together.
 */
#include "kivo/ui/dialogs/DlgDSPDetails.h"
#include "kivo/ui/dialogs/DlgSpecialInfo.h"

#include <QPlainTextEdit>
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"

#include <QComboBox>
#include "kivo/ui/frames/ClsFrameColorList.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

class DSPDetailsTest : public RecordDialogTest {
protected:
    // The project owns the record after AddElement, so the returned pointer is good only while the
    // element stays in the project.
    cHKProgPrjEleDSP* AddPanel(int productGroup)
    {
        auto record = std::make_unique<cHKProgPrjEleDSP>();
        cHKDataRecord& calc = record->GetDSPData().GetHeatingData();
        calc.Producer = 1;
        calc.ProductGroup = std::uint16_t(productGroup);
        calc.Model = 1;
        record->SetRoomNo(QStringLiteral("D1"));
        cHKProgPrjEleDSP* raw = record.get();
        project.AddElement(std::move(record));
        return raw;
    }
    // Runs the dialog with `step`; returns its answer.
    bool Run(cHKProgPrjEleDSP* record, std::function<void(TFrmDSPDetails&)> step, bool notice = false)
    {
        dlgtest::ModalScript script;
        script.Then<TFrmDSPDetails>(step);
        // The script schedules its next poll before it runs a step, so this second step can also
        // fire while the first one is still inside its OK.
        if (notice)
            script.Then<TFrmSpecialInfo>([&](TFrmSpecialInfo& info) {
                noticeText = info.MemoInfo->toPlainText();
                info.ActionOkExecute();
            });
        const bool ok = TFrmDSPDetails::Execute(nullptr, &project, nullptr, 1, record);
        EXPECT_EQ(script.Pending(), 0u);
        return ok;
    }
    QString noticeText;
    static QString ColourOf(cHKProgPrjEleDSP* record)
    {
        const cHKFarbe* c = record->GetDSPData().PeekColor();
        // The two-argument arg call fills code and name in one pass, so a percent sign and digit
        // inside the code are not taken for the place of the name.
        return c ? QStringLiteral("%1|%2|%3").arg(c->GetCode(), c->GetName()).arg(c->GetFlags()) : QStringLiteral("none");
    }
};

TEST_F(DSPDetailsTest, ListColourAndTypedColourAreStoredAndComeBack)
{
    cHKProgPrjEleDSP* record = AddPanel(100);
    QString listColour;
    ASSERT_TRUE(Run(record, [&](TFrmDSPDetails& form) {
        ASSERT_GT(form.FrameColorList1->count(), 1);
        // The list's handler is called by hand on the next line, so the test does not depend on
        // selectColor announcing the change itself.
        form.FrameColorList1->selectColor(form.FrameColorList1->getColorAt(1)->GetCode());
        form.colorListChanged();
        listColour = form.FrameColorList1->getSelectedText();
        form.ActionOk->trigger();
    }));
    // The added bar makes the match end where the code ends; a longer code that merely begins with
    // the same text would not pass.
    EXPECT_TRUE(ColourOf(record).startsWith(listColour + "|")) << ColourOf(record).toStdString();
    QString reopened;
    ASSERT_TRUE(Run(
        record,
        [&](TFrmDSPDetails& form) {
            reopened = form.FrameColorList1->getSelectedText();
            form.EditColor->setText("NCS S 2030");
            form.ActionOk->trigger();
        },
        true));
    // A typed colour is priced with the factor of self-defined colours, which is a surcharge.
    EXPECT_EQ(noticeText, GetTextById(1031));
    EXPECT_EQ(reopened, listColour);
    EXPECT_EQ(ColourOf(record), QStringLiteral("NCS S 2030|NCS S 2030|%1").arg(cHKFarbe::FlagCustom));
    QString typedBack;
    // Taken after the typed colour was stored, so the snapshot covers the state that Cancel has to
    // preserve against a changed colour and a changed quantity.
    const QStringList before = Snapshot();
    EXPECT_FALSE(Run(record, [&](TFrmDSPDetails& form) {
        typedBack = form.EditColor->text();
        form.EditColor->setText("anders");
        form.FrameRecDetails->EditAnzahl->setText("7");
        form.ActionCancel->trigger();
    }));
    EXPECT_EQ(typedBack, "NCS S 2030");
    EXPECT_EQ(ColourOf(record), QStringLiteral("NCS S 2030|NCS S 2030|%1").arg(cHKFarbe::FlagCustom));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DSPDetailsTest, GroupWithoutColourAssignmentOpensWithAnEmptyList)
{
    cHKProgPrjEleDSP* record = AddPanel(9999);
    ASSERT_TRUE(Run(record, [&](TFrmDSPDetails& form) {
        // A typed colour has to work without any list entry behind it.
        EXPECT_EQ(form.FrameColorList1->count(), 0);
        form.EditColor->setText("RAL 3000");
        form.ActionOk->trigger();
    }));
    EXPECT_EQ(ColourOf(record), QStringLiteral("RAL 3000|RAL 3000|%1").arg(cHKFarbe::FlagCustom));
}

TEST_F(DSPDetailsTest, ZincWithoutColourIsRefusedAndChromeEmptiesTheColour)
{
    cHKProgPrjEleDSP* record = AddPanel(100);
    bool stayedOpen = false;
    ASSERT_TRUE(Run(record, [&](TFrmDSPDetails& form) {
        form.EditColor->clear();
        form.ChkBoxVerzinkt->setChecked(true);
        form.ActionOk->trigger();
        // Read between the two OK attempts, since the second one closes the dialog and the refusal
        // could no longer be seen.
        stayedOpen = form.isVisible();
        // Chrome takes the colour away and accepts the empty colour.
        form.ChkBoxVerchromt->setChecked(true);
        EXPECT_FALSE(form.EditColor->isEnabled());
        EXPECT_TRUE(form.EditColor->text().isEmpty());
        form.ActionOk->trigger();
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(display.shown.isEmpty());
    EXPECT_EQ(display.shown.first().text, GetTextById(1030));
    const cHKFarbe* colour = record->GetDSPData().PeekColor();
    ASSERT_NE(colour, nullptr);
    // Zinc stays ticked when chrome is added, so both flags are stored. The record keeps a colour
    // object with an empty code, not a missing colour.
    EXPECT_TRUE(colour->HasFlag(cHKFarbe::FlagCr));
    EXPECT_TRUE(colour->HasFlag(cHKFarbe::FlagZn));
    EXPECT_EQ(colour->GetCode(), "");
}

} // namespace
