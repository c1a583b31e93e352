/*
 * Drives the modal dialog for a free article, both for a new one and for a record that already
 * exists. Edit is the single way in: it notes what the dialog shows on opening, types the given
 * values, ends with OK or Cancel and returns the dialog's answer. A null record asks for a new
 * article, which joins the project only when OK is accepted. The tests then compare the stored
 * text, price and colour with what was typed, and the project with its state before.
 */
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/ui/frames/ClsFrameColorList.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class FreeArticleTest : public RecordDialogTest {
protected:
    // Fills the dialog as given and confirms it; returns whether the dialog said OK.
    bool Edit(cHKProgPrjEleCustom* record, const QString& article, const QString& price, const QString& colour,
              bool cancel = false)
    {
        dlgtest::ModalScript script;
        script.Then<TFrmFreeArticleDef>([&](TFrmFreeArticleDef& form) {
            // Read before anything is typed, so these fields hold what the dialog loaded from the
            // record.
            shownPrice = form.EditPrice->text();
            shownColour = form.EditColor->text();
            shownPosition = form.FrameRecDetails->EditEntryNo->text();
            // A null string leaves the field as the dialog filled it, while an empty one
            // overwrites it. So QString() confirms a value unchanged and "" clears the colour.
            if (!article.isNull())
                form.FrameRecDetails->EditArticle->setCurrentText(article);
            if (!price.isNull())
                form.EditPrice->setText(price);
            if (!colour.isNull())
                form.EditColor->setText(colour);
            if (cancel) {
                form.ActionCancel->trigger();
                return;
            }
            // A refused OK leaves the window open, and Execute would not return without the Cancel
            // below. The answer is then false, and stayedOpen tells a refusal from a requested
            // Cancel, which does not touch that field.
            form.ActionOk->trigger();
            stayedOpen = form.isVisible();
            if (stayedOpen)
                form.ActionCancel->trigger();
        });
        const bool ok = TFrmFreeArticleDef::Execute(nullptr, &project, nullptr, record);
        EXPECT_EQ(script.Pending(), 0u);
        return ok;
    }
    // Gives null when the element at this index is of another kind.
    cHKProgPrjEleCustom* Custom(int index) const { return dynamic_cast<cHKProgPrjEleCustom*>(project.GetElement(index)); }

    QString shownPrice;
    QString shownColour;
    QString shownPosition;
    bool stayedOpen = false;
};

TEST_F(FreeArticleTest, NewArticleIsAppendedOnOkOnlyWithItsTypedColourAndPrice)
{
    AddRadiator(1, 1000, 500, 20);
    const QStringList before = Snapshot();
    // The same input is cancelled first and confirmed afterwards, so the only difference between
    // no new element and one new element is the button.
    EXPECT_FALSE(Edit(nullptr, "Handtuchhalter", "12.5", "Sonderblau", true));
    EXPECT_EQ(Snapshot(), before);

    ASSERT_TRUE(Edit(nullptr, "Handtuchhalter", "12.5", "Sonderblau"));
    // The article was not yet in the project when this was read, and such a record shows entry
    // number 0.
    EXPECT_EQ(shownPosition, "0");
    ASSERT_EQ(project.GetCount(), 2);
    cHKProgPrjEleCustom* record = Custom(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetQuantity(), 1);
    const cHKProgCustomData* data = record->PeekCustomData();
    EXPECT_EQ(data->GetText(), "Handtuchhalter");
    EXPECT_DOUBLE_EQ(data->GetPrice(), 12.5);
    ASSERT_TRUE(data->HasColor());
    const cHKFarbe* colour = data->PeekColor();
    EXPECT_EQ(colour->GetCode(), "Sonderblau");
    EXPECT_EQ(colour->GetName(), "Sonderblau");
    EXPECT_EQ(colour->GetFlags(), 0);
    // Typed text gets the value 1.22 of type 2, whereas the empty colour further down gets 1.0 of
    // the same type.
    EXPECT_DOUBLE_EQ(colour->GetAddPrice().GetValue(), 1.22);
    EXPECT_EQ(colour->GetAddPrice().GetType(), 2);
    ASSERT_NE(data->GetConnection(), nullptr);

    // Reopened, the typed colour comes back as its own text.
    EXPECT_TRUE(Edit(record, QString(), QString(), QString()));
    EXPECT_EQ(shownColour, "Sonderblau");
    EXPECT_EQ(project.GetCount(), 2);
}

TEST_F(FreeArticleTest, ConfirmingAgainKeepsThePriceUnderAnotherExchangeRate)
{
    WriteUserIni("[language]\nexchangerate=2\n");
    auto created = std::make_unique<cHKProgPrjEleCustom>();
    created->SetCustomData(cHKProgCustomData(10.0, QStringLiteral("Ventil"), nullptr));
    cHKProgPrjEleCustom* record = created.get();
    project.AddElement(std::move(created));
    // The stored 10 appears as 20 at rate 2. If OK stored the shown amount without converting it
    // back, the second round would show 40 and the third 80, so repeated rounds reveal any drift.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(Edit(record, QString(), QString(), QString()));
        EXPECT_EQ(shownPrice, "20") << "round " << round;
        EXPECT_DOUBLE_EQ(record->GetPrice(), 20.0);
    }
    EXPECT_EQ(project.GetCount(), 1);
}

TEST_F(FreeArticleTest, PriceThatIsNoNumberKeepsTheDialogOpenAndWritesNothing)
{
    auto created = std::make_unique<cHKProgPrjEleCustom>();
    created->SetCustomData(cHKProgCustomData(7.0, QStringLiteral("Ventil"), nullptr));
    cHKProgPrjEleCustom* record = created.get();
    project.AddElement(std::move(created));
    // Only the price is unreadable, yet article and colour are changed too: the price has to be
    // checked before the first field is written, or the record would end up half changed.
    EXPECT_FALSE(Edit(record, "Anderes", "zwölf", "Rot"));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(display.shown.isEmpty());
    EXPECT_EQ(record->PeekCustomData()->GetText(), "Ventil");
    EXPECT_DOUBLE_EQ(record->PeekCustomData()->GetPrice(), 7.0);
    EXPECT_FALSE(record->PeekCustomData()->HasColor());
    // A new article is not created either.
    EXPECT_FALSE(Edit(nullptr, "Neu", "abc", QString()));
    EXPECT_EQ(project.GetCount(), 1);
}

TEST_F(FreeArticleTest, EmptyColourCarriesANeutralSurcharge)
{
    ASSERT_TRUE(Edit(nullptr, "Rahmen", "100", ""));
    ASSERT_EQ(project.GetCount(), 1);
    const cHKFarbe* colour = Custom(0)->PeekCustomData()->PeekColor();
    // Clearing the colour field stores a colour object with an empty code; code reading the
    // article gets an object here, not null.
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetCode(), "");
    EXPECT_EQ(colour->GetAddPrice().GetType(), 2);
    EXPECT_DOUBLE_EQ(colour->GetAddPrice().GetValue(), 1.0);
    EXPECT_EQ(colour->GetRGB(), 0x1FFFFFFF);
}

} // namespace
