// The offer details: percentages read as factors, every amount down to the total from what the
// user types, the terms going into the project and the user's defaults, a position without a
// price stopping the offer, and the offer printed through the print dialog with these terms.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/OutputDialogs.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace outputtest;
using eValue = TFrmAngebotDetails::eValue;

// Builds a position with a fixed unit price, so a test can work out the material amount by hand as
// price times quantity. The price is also part of the name ("Artikel 500"), which tells the
// positions of one project apart.
std::unique_ptr<cHKProgPrjEleCustom> OfferArticle(double price, double quantity = 1)
{
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(cHKProgCustomData(price, QStringLiteral("Artikel %1").arg(price), nullptr));
    record->SetQuantity(quantity);
    return record;
}

// Gives each test a project with neutral discounts and no offer terms. A test adds its positions
// and terms to the project first and calls OpenForm() afterwards; tests that print use
// OfferToPdf() instead, and the details dialog then comes up from within the print dialog.
class OfferDetails : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Open(QString());
        project = std::make_unique<cKIVOProject>();
        // Factors of 1.0 take nothing off, so the amounts expected in the tests are plain sums of
        // the article prices.
        project->SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));
        // Sets the terms explicitly because default-constructed offer data takes the user's stored
        // defaults. The arguments are hours, hourly rate, surcharge factor, margin factor,
        // surcharge description, material factor and work factor.
        project->SetOfferData(cAngebotData(0, 0, 0, 0, QString(), 0, 0));
    }
    void TearDown() override
    {
        // The form goes first: it was given a raw pointer to the project, which must not dangle
        // while the form is being destroyed.
        form.reset();
        project.reset();
        DialogTest::TearDown();
    }
    // Can be called again within a test to get a fresh form that shows what the project holds by
    // then. The earlier form is destroyed only once the new one has been built.
    void OpenForm()
    {
        form = std::make_unique<TFrmAngebotDetails>(nullptr);
        form->SetProject(project.get());
    }
    // The print dialog on the project, the offer to a PDF file chosen; the project carries the
    // order data a print needs.
    std::unique_ptr<TFrmPrint> OfferToPdf(const QString& pdf)
    {
        // Links the PDF library from the build's output folder into the program folder of the
        // test, since these tests write real PDF files.
        for (const char* library : {"libVexoPDF32.so"})
            QFile::link(QStringLiteral(KIVO_DIST_DIR "/") + QString::fromLatin1(library), Prog() + QString::fromLatin1(library));
        // Needed before the print dialog's OK: this fills both the factory of the offer form and
        // the service that opens the offer details.
        InstallOutputDialogs();
        project->SetPhoneNo(QStringLiteral("026 912 47 00"));
        project->SetMail(QStringLiteral("info@buergi-schlaefli.ch"));
        const cAdresse client(QStringLiteral("Bürgi-Schläfli Gebäudetechnik GmbH"),
                              QStringLiteral("Route de la Gruyère 118, Bâtiment C\nCase postale 47\n"), QStringLiteral("1630"),
                              QStringLiteral("Bulle"), QStringLiteral("Herr Bürgi"), {}, {}, {}, {});
        project->SetClientAddress(&client);
        auto print = std::make_unique<TFrmPrint>(nullptr);
        print->InitDialog(project.get(), &printOptions);
        // The radio button numbered 5 is the offer, which InstallPrintForms() keeps under key 4,
        // as the keys start at 0.
        print->RBForm5->click();
        print->RGOutput6->click();
        print->EditOutputFile->setText(pdf);
        return print;
    }
    // A member rather than a local of OfferToPdf(), because the print dialog gets its address and
    // lives on after that function returns.
    cHKProgOptions printOptions;
    std::unique_ptr<cKIVOProject> project;
    std::unique_ptr<TFrmAngebotDetails> form;
};

// A percentage p becomes the factor 1 - p/100, so "20" gives 0.8 and "-10" gives 1.1. The kind
// decides the limits: "100" is refused as a Factor and falls back to the neutral 1.0, but gives
// 0.0 as a Discount or a Margin. A Factor reaches down to -900, which is 10.0, and -901 is neutral
// again. Unreadable text is neutral as well, which means 1.0 for a percentage and 0.0 for a plain
// number.
TEST(OfferEditValue, PercentagesBecomeFactorsWithinTheirLimits)
{
    const struct {
        const char* text;
        eValue kind;
        double expected;
    } cases[] = {
        {"20", eValue::Factor, 0.8},
        {"-10", eValue::Factor, 1.1},
        {"0", eValue::Factor, 1.0},
        {"100", eValue::Factor, 1.0},
        {"150", eValue::Factor, 1.0},
        {"-900", eValue::Factor, 10.0},
        {"-901", eValue::Factor, 1.0},
        {"abc", eValue::Factor, 1.0},
        {"", eValue::Factor, 1.0},
        {"nan", eValue::Factor, 1.0},
        {"inf", eValue::Margin, 1.0},
        // A discount of the whole amount leaves nothing; beyond it there is nothing to take.
        {"100", eValue::Discount, 0.0},
        {"5", eValue::Discount, 0.95},
        {"101", eValue::Discount, 1.0},
        {"-10", eValue::Discount, 1.1},
        // A margin may pass 100 %: every hundred is one more price on top.
        {"100", eValue::Margin, 0.0},
        {"150", eValue::Margin, -0.5},
        {"250", eValue::Margin, -1.5},
        {"200", eValue::Margin, -1.0},
        {"-10", eValue::Margin, 1.1},
        {"15", eValue::Margin, 0.85},
        {"8", eValue::Plain, 8.0},
        {"1.5", eValue::Plain, 1.5},
        {"-3", eValue::Plain, -3.0},
        {"abc", eValue::Plain, 0.0},
        {"", eValue::Plain, 0.0},
    };
    // Compared with a tolerance because results such as 0.95 have no exact binary form.
    for (const auto& c : cases)
        EXPECT_NEAR(TFrmAngebotDetails::EditValue(QString::fromLatin1(c.text), c.kind), c.expected, 1e-12)
            << c.text << " as kind " << int(c.kind);
    // A huge margin is counted at once, not in steps of a hundred.
    EXPECT_TRUE(std::isfinite(TFrmAngebotDetails::EditValue(QStringLiteral("1e300"), eValue::Margin)));
}

// A project with no positions is a valid offer of 0.00, so OK stays enabled, unlike in the case of
// a position that has no price. Hours, margin and surcharge stored as 0 mean "not set" and leave
// their boxes unchecked, with the fields of the group disabled.
TEST_F(OfferDetails, AProjectWithoutPositionsShowsZeroEverywhere)
{
    OpenForm();
    for (QLabel* label :
         {form->LabelTotalBruttopreis, form->LabelTotalMarge, form->LabelTotalRabattMaterial, form->LabelTotalArbeit,
          form->LabelTotalRabattArbeit, form->LabelZwischentotal, form->LabelTotalZuschlag, form->LabelTotalOverall})
        EXPECT_EQ(label->text(), QStringLiteral("0.00")) << label->objectName().toStdString();
    EXPECT_FALSE(form->CheckBoxArbeit->isChecked());
    EXPECT_FALSE(form->CheckBoxMarge->isChecked());
    EXPECT_FALSE(form->CheckBoxZuschlag->isChecked());
    EXPECT_FALSE(form->EditStunden->isEnabled());
    EXPECT_FALSE(form->LabelStundenansatz->isEnabled());
    EXPECT_TRUE(form->ActionOk->isEnabled());
    EXPECT_EQ(form->LabelHAnsatzEinheit->text(), QStringLiteral("CHF"));
}

// Material 1000.00; each row types its terms (an empty text leaves the group unchecked) and
// expects the amounts in order: margin, material discount, work, work discount, subtotal,
// surcharge, total, and whether the margin and surcharge signs show.
TEST_F(OfferDetails, TheTotalsFollowTheTermsTyped)
{
    // Two at 500.00 make the material 1000.00. First row: 20 % margin adds 200.00, and 10 % off
    // the resulting 1200.00 is 120.00, leaving 1080.00. Work is 8 x 95 = 760.00 less 5 % (38.00),
    // so 722.00. The subtotal is 1802.00, 2 % surcharge on it is 36.04, and the total is 1838.04.
    project->AddElement(OfferArticle(500, 2));
    OpenForm();
    // The sign flags turn false where the amount is negative: a margin of -10 % shows as "-100.00"
    // and brings its own minus, so the separate sign label is hidden. A work discount of -10 %
    // raises the price instead, 760.00 + 76.00 = 836.00, which gives the subtotal of 1836.00.
    const struct {
        const char* margin;
        const char* materialDiscount;
        const char* hours;
        const char* rate;
        const char* workDiscount;
        const char* surcharge;
        const char* amounts[7];
        bool marginSign;
        bool surchargeSign;
    } cases[] = {
        {"20", "10", "8", "95", "5", "2", {"200.00", "120.00", "760.00", "38.00", "1802.00", "36.04", "1838.04"}, true, true},
        {"", "", "8", "95", "0", "", {"0.00", "0.00", "760.00", "0.00", "1760.00", "0.00", "1760.00"}, true, true},
        // The whole work given away: the work drops out of the subtotal.
        {"", "", "8", "95", "100", "", {"0.00", "0.00", "760.00", "760.00", "1000.00", "0.00", "1000.00"}, true, true},
        {"", "", "8", "95", "-10", "", {"0.00", "0.00", "760.00", "-76.00", "1836.00", "0.00", "1836.00"}, true, true},
        {"20", "100", "", "", "", "", {"200.00", "1200.00", "0.00", "0.00", "0.00", "0.00", "0.00"}, true, true},
        {"20", "0", "", "", "", "", {"200.00", "0.00", "0.00", "0.00", "1200.00", "0.00", "1200.00"}, true, true},
        {"150", "", "", "", "", "", {"1500.00", "0.00", "0.00", "0.00", "2500.00", "0.00", "2500.00"}, true, true},
        {"-10", "", "", "", "", "", {"-100.00", "0.00", "0.00", "0.00", "900.00", "0.00", "900.00"}, false, true},
        {"", "", "", "", "", "-5", {"0.00", "0.00", "0.00", "0.00", "1000.00", "-50.00", "950.00"}, true, false},
        // A surcharge of 100 % counts as none: a stored factor of 0 means "no surcharge".
        {"", "", "", "", "", "100", {"0.00", "0.00", "0.00", "0.00", "1000.00", "0.00", "1000.00"}, true, true},
        // Letters: no effect in a percentage, no hours.
        {"x", "y", "acht", "95", "z", "w", {"0.00", "0.00", "0.00", "0.00", "1000.00", "0.00", "1000.00"}, true, true},
    };
    // All rows run on the same form. Unchecking a box empties the number fields of its group and a
    // checked group gets all its texts written anew, so no row inherits terms from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("margin ") + c.margin + ", hours " + c.hours + ", work discount " + c.workDiscount
                     + ", surcharge " + c.surcharge);
        // Dereferencing the text reads its first character, which is the terminating zero for an
        // empty string. One filled field is enough to check the group: the second row has a work
        // discount of "0" and still counts as filled.
        const bool margin = *c.margin || *c.materialDiscount;
        const bool work = *c.hours || *c.rate || *c.workDiscount;
        // The boxes are set before the texts, because unchecking one clears its fields.
        form->CheckBoxMarge->setChecked(margin);
        form->CheckBoxArbeit->setChecked(work);
        form->CheckBoxZuschlag->setChecked(*c.surcharge);
        if (margin) {
            form->EditMarge->setText(QString::fromLatin1(c.margin));
            form->EditMaterialRabatt->setText(QString::fromLatin1(c.materialDiscount));
        }
        if (work) {
            form->EditStunden->setText(QString::fromLatin1(c.hours));
            form->EditStundenAnsatz->setText(QString::fromLatin1(c.rate));
            form->EditArbeitRabatt->setText(QString::fromLatin1(c.workDiscount));
        }
        if (*c.surcharge)
            form->EditZuschlag->setText(QString::fromLatin1(c.surcharge));
        // The gross material price has to stay the same in every row; margin and discounts show up
        // in their own amounts only.
        EXPECT_EQ(form->LabelTotalBruttopreis->text(), QStringLiteral("1000.00"));
        // Must keep the order of the amounts in the table, as the loop pairs the two by index.
        const QLabel* labels[7] = {form->LabelTotalMarge,        form->LabelTotalRabattMaterial, form->LabelTotalArbeit,
                                   form->LabelTotalRabattArbeit, form->LabelZwischentotal,       form->LabelTotalZuschlag,
                                   form->LabelTotalOverall};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(labels[i]->text(), QString::fromLatin1(c.amounts[i])) << labels[i]->objectName().toStdString();
        // Asks isHidden() and not isVisible(): the form is never put on screen here, and Qt
        // reports the children of a window that isn't shown as not visible, whatever their own
        // state.
        EXPECT_EQ(!form->LabelSignBruttoMargeMaterial->isHidden(), c.marginSign);
        EXPECT_EQ(!form->LabelSignZuschlag->isHidden(), c.surchargeSign);
        // Saves one picture of the filled dialog for a person to look at; no check depends on it.
        // grab() renders the form without its being on screen.
        if (&c == &cases[0])
            form->grab().save(kivotest::NewFolder(QStringLiteral("look")) + QStringLiteral("/offer-details.png"));
    }
}

// Unchecking a box disables the fields of its group and empties the percentages, hours and rate.
// The surcharge description is the exception: it is disabled too but keeps its text, so checking
// the box again doesn't cost the user the wording.
TEST_F(OfferDetails, AGroupFollowsItsBox)
{
    OpenForm();
    form->CheckBoxZuschlag->setChecked(true);
    EXPECT_TRUE(form->EditZuschlag->isEnabled());
    EXPECT_TRUE(form->LabelBezeichnung->isEnabled());
    form->EditZuschlag->setText(QStringLiteral("3"));
    form->EditZuschlagBez->setText(QStringLiteral("Kleinmaterial"));
    form->CheckBoxZuschlag->setChecked(false);
    EXPECT_TRUE(form->EditZuschlag->text().isEmpty());
    EXPECT_EQ(form->EditZuschlagBez->text(), QStringLiteral("Kleinmaterial"));
    EXPECT_FALSE(form->EditZuschlagBez->isEnabled());

    // The customer discount belongs to the margin.
    form->CheckBoxMarge->setChecked(true);
    EXPECT_TRUE(form->EditMaterialRabatt->isEnabled());
    form->EditMaterialRabatt->setText(QStringLiteral("10"));
    form->CheckBoxMarge->setChecked(false);
    EXPECT_FALSE(form->EditMaterialRabatt->isEnabled());
    EXPECT_TRUE(form->EditMaterialRabatt->text().isEmpty());

    // The amount follows the box as well as the fields: 2 x 80 gives 160.00, and unchecking brings
    // it back to 0.00 at once, without an edit by the user.
    form->CheckBoxArbeit->setChecked(true);
    form->EditStunden->setText(QStringLiteral("2"));
    form->EditStundenAnsatz->setText(QStringLiteral("80"));
    EXPECT_EQ(form->LabelTotalArbeit->text(), QStringLiteral("160.00"));
    form->CheckBoxArbeit->setChecked(false);
    EXPECT_EQ(form->LabelTotalArbeit->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form->EditStundenAnsatz->text().isEmpty());
    // The limit counts characters, the decimal point included, so "9999.5" just fits.
    EXPECT_EQ(form->EditStunden->maxLength(), 6);
}

// A custom colour's fee is part of the material, read with the program's settings. It is the
// manufacturer's fee as the offer prints it: the margin goes on the positions only.
TEST_F(OfferDetails, TheProjectsChargesCountAsMaterial)
{
    // The position costs 1000.00 and the colour's fee adds 224.00, which makes 1224.00. A margin
    // of 50 % is taken on the 1000.00 alone and gives 500.00, hence the total of 1724.00. With the
    // fee in its base the margin would be 612.00.
    project->AddElement(OfferArticle(1000));
    const cHKFarbe custom(QStringLiteral("X1"), QStringLiteral("Sonderfarbe"), cDiscount(1.0, 2, 0), 0, cHKFarbe::FlagCustom);
    cKIVOChargeData charges;
    charges.AddColor(&custom);
    project->SetChargeData(&charges);
    OpenForm();
    EXPECT_EQ(form->LabelTotalBruttopreis->text(), QStringLiteral("1224.00"));
    form->CheckBoxMarge->setChecked(true);
    form->EditMarge->setText(QStringLiteral("50"));
    EXPECT_EQ(form->LabelTotalMarge->text(), QStringLiteral("500.00"));
    EXPECT_EQ(form->LabelTotalOverall->text(), QStringLiteral("1724.00"));
}

// What OK stores, what opening shows of it, and Cancel storing nothing.
TEST_F(OfferDetails, TheTermsGoIntoTheProjectAndComeBack)
{
    project->AddElement(OfferArticle(1000));
    // The stored factors come back as percentages in the fields: 0.98 is a surcharge of 2, 0.85 a
    // margin of 15, 0.9 a material discount of 10, and the last argument, 0.0, a work discount of
    // 100.
    project->SetOfferData(cAngebotData(8, 95, 0.98, 0.85, QStringLiteral("Regie"), 0.9, 0.0));
    OpenForm();
    EXPECT_TRUE(form->CheckBoxArbeit->isChecked());
    EXPECT_EQ(form->EditStunden->text(), QStringLiteral("8"));
    EXPECT_EQ(form->EditStundenAnsatz->text(), QStringLiteral("95"));
    EXPECT_EQ(form->EditArbeitRabatt->text(), QStringLiteral("100"));
    EXPECT_EQ(form->EditMarge->text(), QStringLiteral("15"));
    EXPECT_EQ(form->EditMaterialRabatt->text(), QStringLiteral("10"));
    EXPECT_EQ(form->EditZuschlag->text(), QStringLiteral("2"));
    EXPECT_EQ(form->EditZuschlagBez->text(), QStringLiteral("Regie"));
    // The work given away stays given away: the stored factor 0 is the whole discount.
    EXPECT_EQ(form->LabelTotalRabattArbeit->text(), QStringLiteral("760.00"));

    // Typing changes the form only. After Cancel the project still has its 8 hours.
    form->EditStunden->setText(QStringLiteral("4"));
    form->ActionCancel->trigger();
    EXPECT_EQ(project->GetOfferData().GetWorkTime(), 8);

    // A fresh form reads the project again, so it starts from the stored 8 hours and not from the
    // 4 typed before Cancel.
    OpenForm();
    form->EditStunden->setText(QStringLiteral("4"));
    // Unchecked groups are stored as the neutral factor 1.0 and not as 0. For the work and
    // material discounts 0 would mean giving the whole amount away.
    form->CheckBoxMarge->setChecked(false);
    form->CheckBoxZuschlag->setChecked(false);
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // A reference into the project, taken after OK and before the form is opened again.
    const cAngebotData& stored = project->GetOfferData();
    EXPECT_EQ(stored.GetWorkTime(), 4);
    EXPECT_EQ(stored.GetWorkPrice(), 95);
    // The work discount wasn't touched in the form, so this shows that 0.0 survives the way to the
    // text "100" and back without turning into "no discount".
    EXPECT_EQ(stored.GetWorkTimeReduction(), 0.0);
    EXPECT_EQ(stored.GetMargin(), 1.0);
    EXPECT_EQ(stored.GetMaterialReduction(), 1.0);
    EXPECT_EQ(stored.GetSurcharge(), 1.0);
    // The description is stored although its box is unchecked, in line with the field keeping its
    // text.
    EXPECT_EQ(stored.GetSurchargeDescr(), QStringLiteral("Regie"));

    // Neutral factors open as checked groups with nothing in them.
    OpenForm();
    EXPECT_TRUE(form->CheckBoxMarge->isChecked());
    EXPECT_TRUE(form->CheckBoxZuschlag->isChecked());
    EXPECT_EQ(form->EditMarge->text(), QStringLiteral("0"));
    EXPECT_EQ(form->EditMaterialRabatt->text(), QStringLiteral("0"));
    EXPECT_EQ(form->EditZuschlag->text(), QStringLiteral("0"));
}

TEST_F(OfferDetails, APositionWithoutAPriceLeavesOnlyCancel)
{
    project->AddElement(OfferArticle(100));
    // This position has no price, while the article before it has one; a single such position is
    // enough to withhold every amount that includes the material.
    project->AddElement(std::make_unique<cHKProgPrjEleDSP>());
    // Two hours at 50 with the neutral work factor 1.0 make 100.00, an amount that needs no
    // position and so can still be shown.
    project->SetOfferData(cAngebotData(2, 50, 0, 0, QString(), 0, 1.0));
    OpenForm();
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, GetTextById(1043));
    EXPECT_FALSE(form->ActionOk->isEnabled());
    EXPECT_FALSE(form->ActionAsStandard->isEnabled());
    // The amounts built on the material are hidden instead of shown as 0.00, which could be taken
    // for a real price.
    EXPECT_TRUE(form->LabelTotalBruttopreis->isHidden());
    EXPECT_TRUE(form->LabelZwischentotal->isHidden());
    EXPECT_TRUE(form->LabelTotalOverall->isHidden());
    // The work came before the material and keeps its amount.
    EXPECT_EQ(form->LabelTotalArbeit->text(), QStringLiteral("100.00"));

    // Editing makes the form calculate again and meet the same position, but the message must not
    // come up at each keystroke.
    form->EditStunden->setText(QStringLiteral("3"));
    EXPECT_EQ(display.shown.size(), 1) << "told once";
    // Triggered from code, the disabled actions must have no effect: the form isn't accepted, the
    // project keeps its 2 hours although 3 were typed, and no message about stored defaults
    // appears.
    form->ActionOk->trigger();
    form->ActionAsStandard->trigger();
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(project->GetOfferData().GetWorkTime(), 2);
    EXPECT_EQ(display.shown.size(), 1);
}

TEST_F(OfferDetails, AsStandardKeepsTheCheckedGroupsAndDropsTheOthers)
{
    // Older defaults to start from: the hours have to be overwritten, the margin and surcharge
    // entries removed, and "Keep", which isn't an offer term, left alone.
    WriteUserIni("[user]\nOfferMargin=0.8\nOfferMaterialReduction=0.9\nOfferSurcharge=0.98\n"
                 "OfferSurchargeDescr=Alt\nOfferWorkTime=1\nKeep=1\n");
    project->SetOfferData(cAngebotData(8, 95, 0.98, 0.8, QStringLiteral("Alt"), 0.9, 1.0));
    OpenForm();
    // For the defaults an unchecked group is dropped from the file, where OK would store the
    // neutral 1.0 in the project. Otherwise the old margin of 0.8 would return with the next new
    // project.
    form->CheckBoxMarge->setChecked(false);
    form->CheckBoxZuschlag->setChecked(false);
    form->EditArbeitRabatt->setText(QStringLiteral("100"));
    form->ActionAsStandard->trigger();
    // In the expected list "-" stands for an entry that is no longer there. The work discount of
    // 100 typed above is written as the factor 0, so it can be told from a discount that was never
    // stored.
    EXPECT_EQ(UserValues(UserIni(), {QStringLiteral("OfferWorkTime"), QStringLiteral("OfferWorkPrice"),
                                     QStringLiteral("OfferWorkTimeReduction"), QStringLiteral("OfferMargin"),
                                     QStringLiteral("OfferMaterialReduction"), QStringLiteral("OfferSurcharge"),
                                     QStringLiteral("OfferSurchargeDescr"), QStringLiteral("Keep")}),
              (QStringList{QStringLiteral("8"), QStringLiteral("95"), QStringLiteral("0"), QStringLiteral("-"),
                           QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("1")}));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(display.shown[0].text.contains(QStringLiteral("Standard")));
    EXPECT_TRUE(form->isVisible() || form->result() == 0) << "the dialog stays open";
    // Storing defaults leaves the project alone: its work factor is still 1.0 although the form
    // shows 100 %.
    EXPECT_EQ(project->GetOfferData().GetWorkTimeReduction(), 1.0);
    // A new project takes the stored defaults.
    const cAngebotData defaults;
    // The removed margin entry reads as 0.0, the value with which a form opens the margin group
    // unchecked, while the stored work factor 0 arrives as a full discount.
    EXPECT_EQ(defaults.GetWorkTime(), 8);
    EXPECT_EQ(defaults.GetWorkTimeReduction(), 0.0);
    EXPECT_EQ(defaults.GetMargin(), 0.0);
}

// The offer form printed to PDF through the print dialog takes the terms entered in the dialog
// it opens; cancelling that dialog prints nothing and keeps the print dialog open.
TEST_F(OfferDetails, TheOfferFormPrintsTheTermsEntered)
{
    project->SetCaption(QStringLiteral("Schulhaus"));
    project->AddElement(OfferArticle(1000));
    const QString pdf = kivotest::NewFolder(QStringLiteral("offer")) + QStringLiteral("/Angebot.pdf");
    const std::unique_ptr<TFrmPrint> dialog = OfferToPdf(pdf);
    TFrmPrint& print = *dialog;

    // Has to be set up before OK is triggered: the print dialog opens the details from within that
    // call, and the call returns only after they are closed.
    WhenShown([](QDialog* dialog) { static_cast<TFrmAngebotDetails*>(dialog)->ActionCancel->trigger(); });
    print.ActionOk->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_NE(print.result(), QDialog::Accepted);

    // An ASSERT inside the lambda leaves only the lambda, not the test. The flag is set after it,
    // so the check further down fails both when no dialog came up and when it was the wrong one.
    bool shown = false;
    WhenShown([&](QDialog* dialog) {
        auto* details = qobject_cast<TFrmAngebotDetails*>(dialog);
        ASSERT_NE(details, nullptr);
        shown = true;
        details->CheckBoxArbeit->setChecked(true);
        details->EditStunden->setText(QStringLiteral("8"));
        details->EditStundenAnsatz->setText(QStringLiteral("95"));
        details->EditArbeitRabatt->setText(QStringLiteral("100"));
        details->ActionOk->trigger();
    });
    // The same print dialog is used a second time, which also shows that cancelling the details
    // left it ready to print.
    print.ActionOk->trigger();
    EXPECT_TRUE(shown);
    // Reads the file with PDF readers before its text is searched, so a broken file is reported as
    // such and not as a missing amount.
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    const QString text = QString::fromStdString(pdftest::PdfText(pdf, true));
    // Work 760.00, all of it given away, so the net work and the total are the material alone.
    EXPECT_EQ(text.count(QStringLiteral("760.00")), 2) << text.toStdString();
    EXPECT_EQ(project->GetOfferData().GetWorkTimeReduction(), 0.0);
}

// Unit prices that do not divide evenly and a margin that makes every position price a fraction of
// a cent: the total the user confirms in the dialog is the total the offer prints.
TEST_F(OfferDetails, TheConfirmedTotalIsThePrintedTotal)
{
    // The sums depend on where rounding happens. Rounding each position after the 12.5 % margin
    // gives 23.63 + 50.63 + 89.21 + 3943.13 + 354.74 = 4461.34, while the margin on the material
    // total of 3965.62 gives 4461.32. Dialog and print must therefore round at the same steps.
    project->SetCaption(QStringLiteral("Sonnenrain"));
    project->AddElement(OfferArticle(5.25, 4));
    project->AddElement(OfferArticle(2.50, 18));
    project->AddElement(OfferArticle(3.05, 26));
    // 12 x 292.0833 is 3504.9996, rounded to 3505.00 before the margin. 3505.00 x 1.125 = 3943.125
    // prints as 3943.13; the margin on the unrounded amount would give 3943.12.
    project->AddElement(OfferArticle(292.0833, 12));
    project->AddElement(OfferArticle(2.0213, 156));
    const QString pdf = kivotest::NewFolder(QStringLiteral("offer")) + QStringLiteral("/Angebot.pdf");
    const std::unique_ptr<TFrmPrint> dialog = OfferToPdf(pdf);
    TFrmPrint& print = *dialog;

    QStringList confirmed;
    WhenShown([&](QDialog* dialog) {
        auto* details = qobject_cast<TFrmAngebotDetails*>(dialog);
        ASSERT_NE(details, nullptr);
        details->CheckBoxMarge->setChecked(true);
        details->EditMarge->setText(QStringLiteral("12.5"));
        details->EditMaterialRabatt->setText(QStringLiteral("7.5"));
        details->CheckBoxArbeit->setChecked(true);
        // 14.75 x 98.5 is 1452.875, so the work amount ends in a fraction of a cent as well.
        details->EditStunden->setText(QStringLiteral("14.75"));
        details->EditStundenAnsatz->setText(QStringLiteral("98.5"));
        details->EditArbeitRabatt->setText(QStringLiteral("5"));
        details->CheckBoxZuschlag->setChecked(true);
        details->EditZuschlag->setText(QStringLiteral("2.5"));
        details->EditZuschlagBez->setText(QStringLiteral("Kleinmaterial"));
        // The amounts are read as text before OK, exactly as the user sees them, and are later
        // looked for in the printed text.
        for (const QLabel* label : {details->LabelTotalRabattMaterial, details->LabelTotalArbeit, details->LabelTotalRabattArbeit,
                                    details->LabelTotalZuschlag, details->LabelTotalOverall})
            confirmed.append(label->text());
        details->ActionOk->trigger();
    });
    print.ActionOk->trigger();
    // Guards the loop below: had the details never opened, the list would be empty and the loop
    // would pass without comparing anything.
    ASSERT_EQ(confirmed.size(), 5);
    ASSERT_TRUE(pdftest::ReadersAccept(pdf));
    const QString text = QString::fromStdString(pdftest::PdfText(pdf, true));
    for (const QString& amount : confirmed)
        EXPECT_TRUE(text.contains(amount)) << amount.toStdString() << " not in\n" << text.toStdString();
    // The positions as the article list prices them: 3505.00 for twelve, 315.32 for 156.
    EXPECT_TRUE(text.contains(QStringLiteral("3943.13"))) << text.toStdString();
    // 156 x 2.0213 = 315.3228 is priced at 315.32, and with the margin 354.735 prints as 354.74.
    EXPECT_TRUE(text.contains(QStringLiteral("354.74"))) << text.toStdString();
}

// A value longer than the offer can print at 6 pt is refused before anything is written: the
// message names the field and how much of it the form holds, and the print dialog stays open.
TEST_F(OfferDetails, AValueTheOfferCannotHoldIsRefusedBeforePrinting)
{
    project->SetCaption(QStringLiteral("Sonnenrain"));
    // The long name goes into the project and not into the details dialog, so the refusal concerns
    // a field the user can't shorten there.
    project->SetPrincipal(QStringLiteral("Stockwerkeigentümergemeinschaft Sonnenrain 12–16, vertreten durch die "
                                         "Verwaltung Immobilien Treuhand Greyerzerland AG, Abteilung Bewirtschaftung"));
    project->AddElement(OfferArticle(1000));
    const QString pdf = kivotest::NewFolder(QStringLiteral("offer")) + QStringLiteral("/Angebot.pdf");
    const std::unique_ptr<TFrmPrint> print = OfferToPdf(pdf);
    // Accepts the details unchanged. The refusal has to come after them, from the print dialog's
    // own OK.
    WhenShown([](QDialog* dialog) { static_cast<TFrmAngebotDetails*>(dialog)->ActionOk->trigger(); });
    // Drops messages from the preparation, so that the single message counted below is the
    // refusal.
    display.shown.clear();
    print->ActionOk->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_NE(print->result(), QDialog::Accepted);
    ASSERT_EQ(display.shown.size(), 1);
    const QString said = display.shown[0].text;
    const QString wording = GetTranslator()->GetText(QStringLiteral("printforms"), QStringLiteral("Err_FieldLength"), true);
    // With an empty wording the expected beginning would be just as empty, and every message would
    // start with it.
    ASSERT_FALSE(wording.isEmpty());
    // Builds the expected beginning from the translated text itself: everything before the
    // placeholder @2, with @1 replaced by the field's name. A changed wording thus needs no change
    // here as long as the placeholders keep this order.
    const QString named = wording.section(QStringLiteral("@2"), 0, 0).replace(QStringLiteral("@1"), QStringLiteral("Bauherr"));
    EXPECT_TRUE(said.startsWith(named)) << said.toStdString();
    bool number = false;
    // What follows that beginning, up to the next space, must read as a whole number. The value
    // itself is left open, since it depends on how many characters fit into the field.
    said.mid(named.size()).section(u' ', 0, 0).toInt(&number);
    EXPECT_TRUE(number) << said.toStdString();
}

} // namespace
