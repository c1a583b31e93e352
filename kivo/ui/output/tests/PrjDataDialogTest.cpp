// The project data dialog: the project's header data between screen and project, the fields an
// order or a mail needs, the address frames' states, the profile and the order-date switch, and
// Cancel leaving the project as it was.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsXMLFileSaver.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace outputtest;

cAdresse Address(const QString& name, const QString& town, const QString& contact)
{
    return cAdresse(name, QStringLiteral("Weg 1\n"), QStringLiteral("8000"), town, contact, QStringLiteral("044 1"),
                    QStringLiteral("044 2"), QStringLiteral("a@b.ch"), QStringLiteral("K7"));
}

// Each test gets a new project with known data but no form yet. Some tests first change the
// project or options and then call OpenForm; others run the modal Execute and leave form null.
class PrjDataDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Open(QString());
        project = std::make_unique<cKIVOProject>();
        project->SetCaption(QStringLiteral("Schulhaus"));
        // Comment and object address are one comma-separated line with quoted parts, and the memo
        // shows one part per line: "Zeile eins",zwei appears as the two lines Zeile eins and zwei.
        project->SetComment(QStringLiteral("\"Zeile eins\",zwei"));
        project->SetObjectAddress(QStringLiteral("\"Strasse 5\",Hof"));
        project->SetPhoneNo(QStringLiteral("031 9"));
        project->SetMail(QStringLiteral("kunde@example.ch"));
        project->SetDeliveryAdressNo(1);
        project->SetPurchaseOrderDate(QDate(2024, 3, 4));
        const cAdresse client = Address(QStringLiteral("Muster AG"), QStringLiteral("Bern"), QStringLiteral("Frau Beispiel"));
        project->SetClientAddress(&client);
    }
    void TearDown() override
    {
        // The form goes first, because Init gave it a raw pointer to the project.
        form.reset();
        project.reset();
        DialogTest::TearDown();
    }
    // The arguments choose which fields must be filled before OK; by default none are marked. The
    // form shows the project as it is at this call, so a test prepares the project first.
    void OpenForm(bool order = false, bool mail = false)
    {
        form = std::make_unique<TFrmPrjData>(nullptr);
        // Contact and customer number are switched on by hand before Init fills the form; the OK
        // test types a contact into this frame and expects it in the project.
        form->FrameAdresseKunde->showKundenNo();
        form->FrameAdresseKunde->showContact();
        form->Init(project.get(), &options);
        form->MarkRequired(order, mail);
    }
    cHKProgOptions options;
    std::unique_ptr<cKIVOProject> project;
    std::unique_ptr<TFrmPrjData> form;
};

TEST_F(PrjDataDialog, ShowsTheProjectAndWritesTheScreenBackOnOk)
{
    OpenForm();
    EXPECT_EQ(form->EditPrjName->text(), QStringLiteral("Schulhaus"));
    EXPECT_EQ(form->MemoBeschreibung->toPlainText(), QStringLiteral("Zeile eins\nzwei"));
    EXPECT_EQ(form->FrameAdresseKunde->EditName->text(), QStringLiteral("Muster AG"));
    EXPECT_EQ(form->CBLieferadresse->currentIndex(), 1);
    // SetUp sets no FlagOwnInvoiceAddress, so the box for no invoice address is ticked and the
    // invoice group is disabled.
    EXPECT_TRUE(form->ChkBoxNoRgAdress->isChecked());
    EXPECT_FALSE(form->GBRechnung->isEnabled());
    EXPECT_EQ(form->DateTimePickerBestellung->date(), QDate(2024, 3, 4));

    form->EditPrjName->setText(QStringLiteral("Turnhalle"));
    // Chosen for the quoting on the way back: a, b needs quotes because of its comma, and the
    // quotes around c are doubled inside an outer pair, which gives "a, b","""c""".
    form->MemoBeschreibung->setPlainText(QStringLiteral("a, b\n\"c\""));
    form->FrameAdresseKunde->EditKontakt->setText(QStringLiteral("Herr Neu"));
    form->EditTelefon->clear();
    form->DateTimePickerLieferung->setDate(QDate(2025, 1, 31));
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(project->GetCaption(), QStringLiteral("Turnhalle"));
    EXPECT_EQ(project->GetComment(), QStringLiteral("\"a, b\",\"\"\"c\"\"\""));
    // Never edited here, so this proves the round trip: the stored text, split into memo lines and
    // joined again, must come out the same, quotes included.
    EXPECT_EQ(project->GetObjectAddress(), QStringLiteral("\"Strasse 5\",Hof"));
    EXPECT_EQ(project->GetPhoneNo(), QString()) << "no marks: empty fields are written";
    // One edit feeds two places: the contact in the client address and the project's own contact.
    // Both must follow the screen.
    EXPECT_EQ(project->GetClientAddress()->GetKontakt(), QStringLiteral("Herr Neu"));
    EXPECT_EQ(project->GetContact(), QStringLiteral("Herr Neu"));
    EXPECT_EQ(project->GetDeliveryDate(), QDate(2025, 1, 31));
    EXPECT_EQ(project->GetFlags() & cKIVOProject::FlagOwnInvoiceAddress, 0);
}

TEST_F(PrjDataDialog, MarkedFieldsMustBeFilled)
{
    const struct {
        bool order, mail;
        // A function instead of a pointer, because the form of a case does not exist yet when the
        // table is built and each round makes a new one.
        QLineEdit* (*field)(TFrmPrjData&);
    } cases[] = {
        {true, false, [](TFrmPrjData& f) { return f.EditTelefon; }},
        {true, false, [](TFrmPrjData& f) { return f.FrameAdresseKunde->EditOrt; }},
        {false, true, [](TFrmPrjData& f) { return f.EditMail; }},
        {false, true, [](TFrmPrjData& f) { return f.EditOrt; }},
    };
    for (const auto& c : cases) {
        OpenForm(c.order, c.mail);
        // Filled before the case clears its field, so that field is the only marked one left
        // empty; in the last case it is this very edit.
        form->EditOrt->setText(QStringLiteral("Thun"));
        form->show();
        QLineEdit* field = c.field(*form);
        SCOPED_TRACE(field->objectName().toStdString());
        field->clear();
        // Drops messages of earlier rounds, so the count of one below belongs to this OK alone.
        display.shown.clear();
        form->ActionOk->trigger();
        // A new QDialog has result 0, so 0 means that OK did not accept it.
        EXPECT_EQ(form->result(), 0) << "stays open";
        ASSERT_EQ(display.shown.size(), 1);
        EXPECT_EQ(display.shown[0].text, QStringLiteral("Bitte füllen Sie alle Pflichtfelder aus."));
        EXPECT_EQ(form->focusWidget(), field);
        EXPECT_EQ(project->GetCaption(), QStringLiteral("Schulhaus")) << "nothing written";
        // A single letter is enough, even for the mail address: the mark asks for a filled field,
        // not for a well-formed one.
        field->setText(QStringLiteral("x"));
        form->ActionOk->trigger();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // Without this the next OpenForm would build its form while the old one still lives, since
        // the assignment destroys the old one last.
        form.reset();
    }
}

TEST_F(PrjDataDialog, TheMailMarkFocusesTheMailAddress)
{
    // Registered before Execute, which returns only when the dialog has closed. The callback
    // therefore has to end the dialog itself, here with Cancel.
    WhenShown([](QDialog* d) {
        auto* f = static_cast<TFrmPrjData*>(d);
        EXPECT_EQ(f->focusWidget(), f->EditMail);
        EXPECT_TRUE(f->LabelKundeMail->font().bold());
        f->ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmPrjData::Execute(nullptr, project.get(), &options, nullptr, false, true));
}

TEST_F(PrjDataDialog, TabLeavesTheMemosAsInEveryEditOfTheDialog)
{
    OpenForm();
    form->show();
    QApplication::setActiveWindow(form.get());
    // Keyboard focus needs an active window; without it the focus check below would say nothing
    // about Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (QPlainTextEdit* memo : {form->MemoBeschreibung, form->MemoAdresse}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        memo->setFocus();
        // By default a QPlainTextEdit inserts a tab character on Tab, so the text must stay the
        // same and the focus must move on.
        memo->setPlainText(QStringLiteral("Schulhaus"));
        QTest::keyClick(memo, Qt::Key_Tab);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Schulhaus"));
        EXPECT_NE(QApplication::focusWidget(), memo);
    }
}

TEST_F(PrjDataDialog, InvoiceAndDeliveryFramesFollowTheirSwitches)
{
    OpenForm();
    EXPECT_FALSE(form->FrameAdresseLieferung->EditName->isEnabled()) << "read-only";
    form->ChkBoxNoRgAdress->click();
    EXPECT_TRUE(form->GBRechnung->isEnabled());
    EXPECT_TRUE(form->FrameAdresseRg->EditName->isEnabled());
    form->FrameAdresseRg->EditName->setText(QStringLiteral("Rechnung GmbH"));
    // 2 opens the delivery frame for typing and 3 closes it again. The order matters: the loop
    // ends on 3, and the steps below need the read-only state.
    for (int index : {2, 3}) {
        form->CBLieferadresse->setCurrentIndex(index);
        // Qt sends activated only for a choice by the user, not for setCurrentIndex, so it is
        // emitted by hand.
        emit form->CBLieferadresse->activated(index);
        EXPECT_EQ(form->FrameAdresseLieferung->EditName->isEnabled(), index == 2);
    }
    // setText also works on a disabled edit, which makes it possible to see that OK writes this
    // frame in the read-only state.
    form->FrameAdresseLieferung->EditName->setText(QStringLiteral("Baustelle"));
    form->ActionOk->trigger();
    EXPECT_EQ(project->GetFlags() & cKIVOProject::FlagOwnInvoiceAddress, cKIVOProject::FlagOwnInvoiceAddress);
    EXPECT_EQ(project->GetInvoiceAddress()->GetName(), QStringLiteral("Rechnung GmbH"));
    EXPECT_EQ(project->GetDeliveryAddress()->GetName(), QStringLiteral("Baustelle")) << "written though read-only";
    EXPECT_EQ(project->GetDeliveryAdressNo(), 3);
}

// The order date is fixed by flag bit 0; Shift and a left click on its label release it. Cancel
// puts the flag back, and what the conditions dialog changed on the way.
TEST_F(PrjDataDialog, CancelLeavesTheProjectAsItWas)
{
    project->SetFlags(cKIVOProject::FlagPurchaseOrderDateOff);
    project->SetDiscountData(cPrjDiscountData(0.85, 1.0, 1.0, true, true));
    WhenShown([](QDialog* d) {
        auto* f = static_cast<TFrmPrjData*>(d);
        EXPECT_FALSE(f->DateTimePickerBestellung->isEnabled());
        // Of the three clicks only Shift with the left button may release the date; the two before
        // it each lack one half of the condition.
        QTest::mouseClick(f->LabelBestelldatum, Qt::LeftButton);
        EXPECT_FALSE(f->DateTimePickerBestellung->isEnabled()) << "without Shift nothing happens";
        QTest::mouseClick(f->LabelBestelldatum, Qt::RightButton, Qt::ShiftModifier);
        EXPECT_FALSE(f->DateTimePickerBestellung->isEnabled());
        QTest::mouseClick(f->LabelBestelldatum, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_TRUE(f->DateTimePickerBestellung->isEnabled());
        f->EditPrjName->setText(QStringLiteral("verworfen"));
        // The conditions dialog opens modally inside the first one, so its callback must be in
        // place before ActionConditions is triggered. Its own OK puts the 30 percent into effect
        // before the outer Cancel, which then has to take them back.
        WhenShown([](QDialog* c) {
            auto* conditions = static_cast<TFrmRabatte*>(c);
            conditions->EditInstRabatt->setText(QStringLiteral("30"));
            conditions->ActionOk->trigger();
        });
        f->ActionConditions->trigger();
        f->ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmPrjData::Execute(nullptr, project.get(), &options, nullptr, false, false));
    EXPECT_EQ(project->GetFlags(), cKIVOProject::FlagPurchaseOrderDateOff);
    // Compared exactly, since the old value must return as it was and not be worked out again from
    // a percentage.
    EXPECT_EQ(project->GetDiscountData().GetReductionGlobal(), 0.85);
    EXPECT_EQ(project->GetCaption(), QStringLiteral("Schulhaus"));

    // Confirmed, both stay.
    WhenShown([](QDialog* d) {
        auto* f = static_cast<TFrmPrjData*>(d);
        QTest::mouseClick(f->LabelBestelldatum, Qt::LeftButton, Qt::ShiftModifier);
        WhenShown([](QDialog* c) {
            auto* conditions = static_cast<TFrmRabatte*>(c);
            conditions->EditInstRabatt->setText(QStringLiteral("30"));
            conditions->ActionOk->trigger();
        });
        f->ActionConditions->trigger();
        f->ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmPrjData::Execute(nullptr, project.get(), &options, nullptr, false, false));
    // The date switch was the only flag set, so releasing it leaves 0.
    EXPECT_EQ(project->GetFlags(), 0);
    // 30 percent become the factor 1 - 30/100 = 0.7; as a computed value it is compared with a
    // tolerance.
    EXPECT_NEAR(project->GetDiscountData().GetReductionGlobal(), 0.7, 1e-9);
}

TEST_F(PrjDataDialog, AProfileFillsTheCustomer)
{
    const QString profile = kivotest::NewFolder() + QStringLiteral("/vertreter.xml");
    {
        // Separate options in their own block: the address reaches the dialog through the file
        // only, and the saver is gone before the file is loaded.
        cHKProgOptions saving;
        saving.GetUser()->SetAddress(
            Address(QStringLiteral("Vertretung Süd"), QStringLiteral("Lugano"), QStringLiteral("Sig. Rossi")));
        cXMLFileSaver saver(nullptr);
        ASSERT_TRUE(saver.SaveProfile(&saving, profile));
    }
    options.GetUser()->SetAddress(cAdresse());
    OpenForm();
    // Scripted answer of the file dialog; an empty name stands for a cancelled choice. The request
    // is recorded all the same, which lets the test check the start folder.
    chosenFiles = {QString()};
    form->ActionLoadProfile->trigger();
    EXPECT_EQ(form->FrameAdresseKunde->EditName->text(), QStringLiteral("Muster AG")) << "cancelled: nothing changes";
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QDir(requests[0].folder).absolutePath(), QDir(Prog() + QStringLiteral("profiles")).absolutePath());

    chosenFiles = {profile};
    form->ActionLoadProfile->trigger();
    EXPECT_EQ(form->FrameAdresseKunde->EditName->text(), QStringLiteral("Vertretung Süd"));
    EXPECT_EQ(form->FrameAdresseKunde->EditOrt->text(), QStringLiteral("Lugano"));
    // Phone, fax and mail sit in the dialog's own edits and not in the address frame, so loading a
    // profile has to fill both.
    EXPECT_EQ(form->EditTelefon->text(), QStringLiteral("044 1"));
    EXPECT_EQ(form->EditTelefax->text(), QStringLiteral("044 2"));
    EXPECT_EQ(form->EditMail->text(), QStringLiteral("a@b.ch"));
    // Loading changes the screen only; Cancel could still drop it all.
    EXPECT_EQ(project->GetClientAddress()->GetName(), QStringLiteral("Muster AG")) << "not before OK";
    EXPECT_EQ(form->EditPrjName->text(), QStringLiteral("Schulhaus"));
}

} // namespace
