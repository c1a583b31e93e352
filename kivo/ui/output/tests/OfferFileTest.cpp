// What a user sets for an offer stays with the project: the terms typed into the offer details and
// the delivery condition the project was made with come back when the saved project is opened,
// whatever the settings or the previously open project hold by then.

#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"
#include "shared/ClsProgIniFile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace outputtest;

void StoreUserStandard(const QString& deliveryKind, double fee, double workTime)
{
    cProgIniFileUAC file;
    platform::IniFile& ini = *file.GetIniFile();
    platform::IniFile::WriteBatch batch(ini);
    ini.WriteString(QStringLiteral("user"), QStringLiteral("DeliveryKind"), deliveryKind);
    ini.WriteString(QStringLiteral("user"), QStringLiteral("DeliveryAddFeeText"), deliveryKind + QStringLiteral(" Zuschlag"));
    ini.WriteFloat(QStringLiteral("user"), QStringLiteral("DeliveryAddFee"), fee);
    ini.WriteFloat(QStringLiteral("user"), QStringLiteral("OfferWorkTime"), workTime);
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString XPathOf(const QString& path, const QString& expression)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, path});
    return lint.waitForFinished() ? QString::fromUtf8(lint.readAllStandardOutput()).trimmed() : QString();
}

class OfferInTheFile : public DialogTest {};

TEST_F(OfferInTheFile, TheTermsTypedAndTheDeliveryConditionComeBackWithTheProject)
{
    StoreUserStandard(QStringLiteral("Bahn"), 1.05, 0);
    cKIVOProject project;
    auto article = std::make_unique<cHKProgPrjEleCustom>();
    article->SetCustomData(cHKProgCustomData(1000, QStringLiteral("Artikel"), nullptr));
    project.AddElement(std::move(article));
    project.SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));

    {
        TFrmAngebotDetails form(nullptr);
        form.SetProject(&project);
        form.show();
        for (QCheckBox* box : {form.CheckBoxArbeit, form.CheckBoxMarge, form.CheckBoxZuschlag})
            if (!box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton);
        TypeInto(form.EditStunden, QStringLiteral("6"));
        TypeInto(form.EditStundenAnsatz, QStringLiteral("92"));
        TypeInto(form.EditArbeitRabatt, QStringLiteral("10"));
        TypeInto(form.EditMarge, QStringLiteral("15"));
        TypeInto(form.EditMaterialRabatt, QStringLiteral("5"));
        TypeInto(form.EditZuschlag, QStringLiteral("3"));
        TypeInto(form.EditZuschlagBez, QStringLiteral("Regie & Kleinmaterial"));
        auto* ok = form.findChild<QAbstractButton*>(QStringLiteral("ButOk"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    const cAngebotData typed = project.GetOfferData();
    ASSERT_DOUBLE_EQ(typed.GetWorkTime(), 6);
    ASSERT_NEAR(typed.GetMargin(), 0.85, 1e-12);

    const QString path = kivotest::NewFolder(QStringLiteral("objects")) + QStringLiteral("/Angebot.KIVO");
    project.SetFileName(path);
    project.Save();
    EXPECT_EQ(XPathOf(path, QStringLiteral("string(//Data/OfferData/SurchargeDescription)")),
              QStringLiteral("Regie & Kleinmaterial"));
    EXPECT_EQ(XPathOf(path, QStringLiteral("string(//Data/DeliveryCondition/DeliveryKind)")), QStringLiteral("Bahn"));

    // Later the user's standard is another, and another project is open when the file is opened.
    StoreUserStandard(QStringLiteral("Camion"), 1.0, 2);
    cKIVOProject open;
    ASSERT_EQ(open.GetDeliveryCond().GetKind(), QStringLiteral("Camion"));
    ASSERT_TRUE(open.Load(path));
    const cAngebotData& back = open.GetOfferData();
    EXPECT_DOUBLE_EQ(back.GetWorkTime(), typed.GetWorkTime());
    EXPECT_DOUBLE_EQ(back.GetWorkPrice(), typed.GetWorkPrice());
    EXPECT_NEAR(back.GetWorkTimeReduction(), typed.GetWorkTimeReduction(), 1e-9);
    EXPECT_NEAR(back.GetMargin(), typed.GetMargin(), 1e-9);
    EXPECT_NEAR(back.GetMaterialReduction(), typed.GetMaterialReduction(), 1e-9);
    EXPECT_NEAR(back.GetSurcharge(), typed.GetSurcharge(), 1e-9);
    EXPECT_EQ(back.GetSurchargeDescr(), typed.GetSurchargeDescr());
    EXPECT_EQ(open.GetDeliveryCond().GetKind(), QStringLiteral("Bahn"));
    EXPECT_EQ(open.GetDeliveryCond().GetFeeText(), QStringLiteral("Bahn Zuschlag"));
    EXPECT_DOUBLE_EQ(open.GetDeliveryCond().GetFee().GetValue(), 1.05);

    // The dialog on the reopened project shows what was typed.
    TFrmAngebotDetails again(nullptr);
    again.SetProject(&open);
    EXPECT_EQ(again.EditStunden->text(), QStringLiteral("6"));
    EXPECT_EQ(again.EditMarge->text(), QStringLiteral("15"));
    EXPECT_EQ(again.EditZuschlagBez->text(), QStringLiteral("Regie & Kleinmaterial"));
}

} // namespace
