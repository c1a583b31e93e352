// What a user sets for a project stays with it: the terms typed into the offer details, the
// delivery condition the project was made with and what the project data dialog took come back
// when the saved project is opened, whatever the settings or the previously open project hold by then.

#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace outputtest;
using namespace Qt::StringLiterals;

// Sets the standard that a project constructed afterwards starts with, so it has to run before the
// cKIVOProject it is meant for. The fee text is built from the kind: "Bahn" is stored with "Bahn
// Zuschlag", which lets a test tell from the text alone which standard a project holds.
void StoreUserStandard(const QString& deliveryKind, double fee, double workTime)
{
    cProgIniFileUAC file;
    platform::IniFile& ini = *file.GetIniFile();
    // Declared after the file and its ini reference, so it is destroyed first and never outlives
    // the object it writes to.
    platform::IniFile::WriteBatch batch(ini);
    ini.WriteString(QStringLiteral("user"), QStringLiteral("DeliveryKind"), deliveryKind);
    ini.WriteString(QStringLiteral("user"), QStringLiteral("DeliveryAddFeeText"), deliveryKind + QStringLiteral(" Zuschlag"));
    ini.WriteFloat(QStringLiteral("user"), QStringLiteral("DeliveryAddFee"), fee);
    ini.WriteFloat(QStringLiteral("user"), QStringLiteral("OfferWorkTime"), workTime);
}

// Goes through key events because setText emits no textEdited and is not held back by a validator.
// Selecting and deleting first keeps the new text from being joined to the value the dialog
// proposed. The text must be ASCII, which is what QTest::keyClicks can type.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Lets an independent XML reader look into the saved file. The result is empty when xmllint cannot
// be started or does not finish in time, and also when the expression finds nothing, so only a
// comparison with non-empty text proves anything. Trimming drops the line end xmllint prints.
QString XPathOf(const QString& path, const QString& expression)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, path});
    return lint.waitForFinished() ? QString::fromUtf8(lint.readAllStandardOutput()).trimmed() : QString();
}

class OfferInTheFile : public DialogTest {};

TEST_F(OfferInTheFile, TheTermsTypedAndTheDeliveryConditionComeBackWithTheProject)
{
    // Has to come before the project is constructed. The kind "Bahn", the fee 1.05 and the work
    // time 0 all differ from the standard stored later, so a value taken from the wrong place
    // shows up.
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
        // A click toggles, so a box that is already on must be left alone or it would be switched
        // off.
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
    // The dialog takes a percentage and the offer data hold a factor: 15 typed becomes 1 - 15 /
    // 100 = 0.85. The comparison allows for the rounding of that calculation.
    ASSERT_NEAR(typed.GetMargin(), 0.85, 1e-12);

    const QString path = kivotest::NewFolder(QStringLiteral("objects")) + QStringLiteral("/Angebot.KIVO");
    project.SetFileName(path);
    project.Save();
    // The ampersand must be escaped in the XML. xmllint resolves the escape and prints the plain
    // text; a bare "&" would be a parse error and would not give this text.
    EXPECT_EQ(XPathOf(path, QStringLiteral("string(//Data/OfferData/SurchargeDescription)")),
              QStringLiteral("Regie & Kleinmaterial"));
    EXPECT_EQ(XPathOf(path, QStringLiteral("string(//Data/DeliveryCondition/DeliveryKind)")), QStringLiteral("Bahn"));

    // Later the user's standard is another, and another project is open when the file is opened.
    StoreUserStandard(QStringLiteral("Camion"), 1.0, 2);
    // Constructed after the second standard was stored, so it starts with "Camion". The next check
    // makes sure of that, since otherwise finding "Bahn" after loading would not show that it came
    // from the file.
    cKIVOProject open;
    ASSERT_EQ(open.GetDeliveryCond().GetKind(), QStringLiteral("Camion"));
    ASSERT_TRUE(open.Load(path));
    const cAngebotData& back = open.GetOfferData();
    EXPECT_DOUBLE_EQ(back.GetWorkTime(), typed.GetWorkTime());
    EXPECT_DOUBLE_EQ(back.GetWorkPrice(), typed.GetWorkPrice());
    // The factors are compared with a tolerance, as they may lose their last digits when written
    // as text and read again.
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
    // Checks the way back from factor to percentage too: 0.85 has to appear as "15", without
    // decimals or rounding remains.
    EXPECT_EQ(again.EditStunden->text(), QStringLiteral("6"));
    EXPECT_EQ(again.EditMarge->text(), QStringLiteral("15"));
    EXPECT_EQ(again.EditZuschlagBez->text(), QStringLiteral("Regie & Kleinmaterial"));
}

} // namespace

namespace {

// What the project data dialog shows, field by field (the address frames' edits included).
QMap<QString, QString> ShownFields(const TFrmPrjData& form)
{
    QMap<QString, QString> shown;
    // Builds the key of a field by putting the name of each enclosing vcl::Frame before it, the
    // outermost first: edit X in frame F gives "F.X". The address frames can hold edits of the
    // same name, which would otherwise overwrite each other in the map.
    const auto path = [](const QObject* widget) {
        QString name = widget->objectName();
        for (const QObject* parent = widget->parent(); parent; parent = parent->parent())
            if (qobject_cast<const vcl::Frame*>(parent))
                name = parent->objectName() + u'.' + name;
        return name;
    };
    // A QDateEdit contains a line edit of its own; it is left out here because the date is read
    // below in a form that does not depend on the locale. Edits without a name would all share one
    // key.
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
        if (!qobject_cast<const QDateEdit*>(edit->parent()) && !edit->objectName().isEmpty())
            shown[path(edit)] = edit->text();
    for (const QPlainTextEdit* memo : form.findChildren<QPlainTextEdit*>())
        shown[path(memo)] = memo->toPlainText();
    for (const QDateEdit* picker : form.findChildren<QDateEdit*>())
        shown[path(picker)] = picker->date().toString(Qt::ISODate);
    shown[QStringLiteral("CBLieferadresse")] = QString::number(form.CBLieferadresse->currentIndex());
    shown[QStringLiteral("ChkBoxNoRgAdress")] = form.ChkBoxNoRgAdress->isChecked() ? u"1"_s : u"0"_s;
    return shown;
}

class ProjectDataInTheFile : public DialogTest {};

TEST_F(ProjectDataInTheFile, WhatTheProjectDataDialogTookComesBackWithTheProject)
{
    cHKProgOptions options;
    cKIVOProject project;
    QMap<QString, QString> typed;
    {
        TFrmPrjData form(nullptr);
        form.Init(&project, &options);
        form.show();
        QTest::mouseClick(form.ChkBoxNoRgAdress, Qt::LeftButton);
        form.CBLieferadresse->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand.
        emit form.CBLieferadresse->activated(2);
        int n = 0;
        // Each edit gets its own name and a running number, for example EditPrjName Wert, "1", so
        // exchanged fields are noticed. Comma and quotation marks test the escaping. The number
        // rises only for edits that are filled, and isVisible needs the dialog to be shown
        // already.
        for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled() || edit->isReadOnly() || qobject_cast<QDateEdit*>(edit->parent())
                || edit->objectName().isEmpty())
                continue;
            TypeInto(edit, QStringLiteral("%1 Wert, \"%2\"").arg(edit->objectName()).arg(++n));
        }
        for (QPlainTextEdit* memo : form.findChildren<QPlainTextEdit*>()) {
            if (!memo->isVisible() || !memo->isEnabled() || memo->isReadOnly())
                continue;
            memo->setFocus();
            QTest::keyClicks(memo, QStringLiteral("erste Zeile, mit Komma"));
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, QStringLiteral("\"zweite\" Zeile"));
        }
        const QDate day(2027, 2, 3);
        // Spreads the dates by the picker's position so that pickers at different heights usually
        // differ: y = 40 gives 40 % 17 = 6 days, hence 9 February 2027.
        for (QDateEdit* picker : form.findChildren<QDateEdit*>())
            if (picker->isEnabled())
                picker->setDate(day.addDays(picker->y() % 17));
        QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    // What the project took, as the dialog shows it (the address lines keep no quotation marks).
    {
        TFrmPrjData before(nullptr);
        before.Init(&project, &options);
        typed = ShownFields(before);
    }
    // Guards the comparison at the end: had the dialog taken nothing, blank fields would equal
    // blank fields. It also relies on EditPrjName being the first edit filled.
    ASSERT_EQ(typed.value(QStringLiteral("EditPrjName")), QStringLiteral("EditPrjName Wert, \"1\""));
    const QString path = kivotest::NewFolder(QStringLiteral("objects")) + QStringLiteral("/Objekt.KIVO");
    project.SetFileName(path);
    project.Save();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0);

    cKIVOProject reopened;
    ASSERT_TRUE(reopened.Load(path));
    TFrmPrjData again(nullptr);
    again.Init(&reopened, &options);
    const QMap<QString, QString> shown = ShownFields(again);
    // A field that is absent after reopening yields an empty string here and so differs from any
    // text that was typed.
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        EXPECT_EQ(shown.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

} // namespace
