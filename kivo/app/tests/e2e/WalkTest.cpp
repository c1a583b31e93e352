// A user's whole way through the program, in each dialog language: start, a radiator search,
// the best radiator taken over and given another colour and connection, an accessory and a free
// article added, the project saved, closed and opened again, the offer printed to PDF and
// exported to Excel. The main window runs on the shipped sample catalogue; its modal dialogs are
// answered as a user answers them. What the program wrote is judged by outside tools
// (check_outputs.py: qpdf, poppler, a workbook reader).

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/print/ClsVatSalutation.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/frames/ClsFrameColorList.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/ProgramStart.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "kivo/app/tests/e2e/WalkSupport.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <map>
#include <set>

namespace {

using namespace walk;

class Walk : public WindowWalk {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        // No update server; the price notices are answered once for good, as a user does; a user
        // of the maker's (one with an abbreviation) is offered the free article.
        StartSettings("[user]\nnoupdatecheck=1\nabbreviation=WK\n[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\n"
                      "exceutionsurcharge=1\npricecalcimpossible=1\nelectroheatsurcharge=1");
        folder = kivotest::NewFolder(QStringLiteral("walk"));
        // The outputs stay in the build folder for a look.
        outputs = QStringLiteral(KIVO_E2E_OUTPUT_DIR "/") + QString::fromLatin1(GetParam().name);
        QDir(outputs).removeRecursively();
        QDir().mkpath(outputs);
        cKIVOProject::SetSaveFileChooser([this](QWidget*, const QString&, const QString&, const QString&) {
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
        SetFileDialog([this](const cFileDialogRequest&) { return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst(); });
    }
    void Shot(const char* step)
    {
        const QString file =
            QStringLiteral("%1/%2-%3.png").arg(outputs).arg(++shots, 2, 10, QLatin1Char('0')).arg(QLatin1String(step));
        window->grab().save(file);
        pictures << file;
    }
    // Runs the action as its menu entry does; it must open a window or change what `didSomething`
    // looks at.
    void Act(QAction* action, const std::function<bool()>& didSomething)
    {
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " is disabled";
        const int before = int(answers.seen.size());
        action->trigger();
        EXPECT_TRUE(int(answers.seen.size()) > before || didSomething()) << action->objectName().toStdString() << " did nothing";
    }
    static int Run(const QStringList& arguments, QString* output = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("python3"), QStringList{QStringLiteral(KIVO_E2E_CHECKER)} + arguments);
        process.waitForFinished(120000);
        if (output)
            *output = QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    void ExpectChecked(const QStringList& arguments)
    {
        QString output;
        EXPECT_EQ(Run(arguments, &output), 0) << output.toStdString();
    }

    // The order form, the object list and the budget of the walk's project to PDF, as the user
    // chooses them in the print dialog: no two words of a page overlap, and the order's totals
    // add up label by label.
    void PrintTheFormsToPdf(TFrmMain& w)
    {
        const auto text = [](const char* key) {
            return cVCLTranslator::GetInstance()->GetText(QStringLiteral("printforms"), QLatin1String(key), true);
        };
        const struct {
            QRadioButton* TFrmPrint::*form;
            const char* name;
        } forms[] = {{&TFrmPrint::RBForm1, "order"}, {&TFrmPrint::RBForm3, "objects"}, {&TFrmPrint::RBForm6, "budget"}};
        for (const auto& f : forms) {
            SCOPED_TRACE(f.name);
            const QString file = outputs + u'/' + QLatin1String(f.name) + QStringLiteral(".pdf");
            answers.On("TFrmPrint", [&, f, file](QWidget& window) {
                auto& print = static_cast<TFrmPrint&>(window);
                ClickButton(print.*f.form);
                ClickButton(print.RGOutput6);
                EXPECT_TRUE((print.*f.form)->isChecked());
                print.EditOutputFile->setText(file);
                print.ActionOk->trigger();
            });
            Act(w.ActionPrint, [] { return false; });
            ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
            ASSERT_TRUE(QFile::exists(file)) << answers.seen.join(u' ').toStdString();
            ExpectChecked({QStringLiteral("pdf"), file});
            ExpectChecked({QStringLiteral("words"), file});
        }
        // The VAT line is labelled with its rate, by the delivery date (today without one).
        const QDate delivery = w.Project.GetDeliveryDate().isValid() ? w.Project.GetDeliveryDate() : QDate::currentDate();
        const QString vat = text("Best_TotMWST") + u' ' + FloatToText((VatFactor(QDateTime(delivery, QTime(0, 0))) - 1) * 100, 2)
                          + u'%';
        ExpectChecked({QStringLiteral("totals"), outputs + QStringLiteral("/order.pdf"), text("Best_TotGross"),
                       text("Best_TotNet"), text("Best_TotRounding"), text("Best_TotNetRounded"), text("Best_TotExclVat"), vat,
                       text("Best_TotPayable")});
    }

    cModalAnswers answers;
    QString folder;
    QString outputs;
    QStringList saveAnswers;
    QStringList openAnswers;
    QStringList pictures;
    int shots = 0;
};

TEST_P(Walk, FromSearchToOfferAndWorkbook)
{
    TFrmMain& w = Start();
    Shot("start");
    ASSERT_FALSE(w.IsReduced());
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    // The window speaks the chosen language.
    EXPECT_EQ(w.GBArticleRecList->title(), Tr("FrmMain", "GBArticleRecList"));
    if (GetParam().number != 1) {
        EXPECT_NE(w.GBArticleRecList->title(), QStringLiteral("Artikelliste"));
    }

    // ---- search at 70/55/20 °C for 1200 W among the flat radiators
    Retype(w.FrameTempHeat->EditVLT, QStringLiteral("70"));
    Retype(w.FrameTempHeat->EditRLT, QStringLiteral("55"));
    Retype(w.FrameTempHeat->EditRT, QStringLiteral("20"));
    TFrameProduktegruppe* groups = w.FrameProductGroup;
    const int row = [&] {
        for (int i = 0; i < groups->LBMassHK->count(); ++i)
            if (groups->LBMassHK->item(i)->data(Qt::UserRole).value<qintptr>() == 100)
                return i;
        return -1;
    }();
    ASSERT_GE(row, 0);
    // By the keyboard: a mouse click on a group selects it but lists no models (the list reports
    // its new current row before its selection).
    groups->LBMassHK->setFocus();
    QTest::keyClick(groups->LBMassHK, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(groups->LBMassHK, Qt::Key_Down);
    ASSERT_EQ(groups->getSelectedProductGroupNr(), 100);
    ASSERT_GT(w.LBModelle->count(), 0);
    ClickButton(w.FrameIstSollComp->CheckBoxQ);
    ASSERT_TRUE(w.FrameIstSollComp->CheckBoxQ->isChecked());
    Retype(w.FrameIstSollComp->EditQSoll, QStringLiteral("1200"));
    ASSERT_TRUE(w.ActionSuchenHK->isEnabled());
    w.ActionSuchenHK->trigger();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    ASSERT_GE(w.SelectedModelNo(), 100 * 10000);
    ASSERT_GT(w.SelectedLength(), 0);
    bool number = false;
    const double reached = w.FrameIstSollComp->EditQIst->text().toDouble(&number);
    ASSERT_TRUE(number) << w.FrameIstSollComp->EditQIst->text().toStdString();
    EXPECT_NEAR(reached, 1200, 1200 * 0.25);
    ASSERT_NE(w.LBModelle->currentItem(), nullptr);
    const QString model = w.LBModelle->currentItem()->text();
    Shot("search");

    // ---- the best radiator, with another colour and connection
    QString colour;
    QString connection;
    answers.On("TFrmHKDetails", [&](QWidget& window) {
        auto& form = static_cast<TFrmHKDetails&>(window);
        TFrameColorList* colours = form.FrameColorList1;
        const int before = colours->LBColors->currentRow();
        for (int i = 0; i < colours->count() && colour.isEmpty(); ++i)
            if (i != before && !colours->getColorAt(i)->GetCode().isEmpty()) {
                ClickRow(colours->LBColors, i);
                colour = colours->getColorAt(i)->GetCode();
            }
        EXPECT_FALSE(colour.isEmpty()) << "no other colour offered";
        // The arrangement menu opens on the radiator's picture; its last layout is another one.
        const auto& layouts = form.FrameAccessions->ArrangementEntries();
        const QString was = form.FrameAccessions->GetDefinition().GetCode();
        for (auto it = layouts.rbegin(); it != layouts.rend() && connection.isEmpty(); ++it) {
            (*it)->trigger();
            if (form.FrameAccessions->GetDefinition().GetCode() != was)
                connection = form.FrameAccessions->GetDefinition().GetCode();
        }
        EXPECT_FALSE(connection.isEmpty()) << "no other connection layout offered (was " << was.toStdString() << ")";
        window.grab().save(outputs + QStringLiteral("/radiator-dialog.png"));
        form.ActionOk->trigger();
    });
    Act(w.ActionAddHK, [&] { return w.Project.GetCount() > 0; });
    ASSERT_EQ(answers.seen.count(QStringLiteral("TFrmHKDetails")), 1) << answers.seen.join(u' ').toStdString();
    ASSERT_GE(w.Project.GetCount(), 1);
    auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0));
    ASSERT_NE(radiator, nullptr);
    ASSERT_NE(radiator->GetRadData().PeekMainColor(), nullptr);
    EXPECT_EQ(radiator->GetRadData().PeekMainColor()->GetCode(), colour);
    EXPECT_EQ(radiator->GetRadData().GetConnection().GetCode(), connection);
    const int radiators = w.Project.GetCount();
    Shot("radiator");

    // ---- an accessory and a free article
    QString accessory;
    answers.On("TFrmZubehoerDetails", [&](QWidget& window) {
        auto& form = static_cast<TFrmZubehoerDetails&>(window);
        if (form.Rows().size() > 1)
            form.SetCurrentRow(1);
        form.ActionOk->trigger();
    });
    Act(w.ActionAddZubehoer, [&] { return w.Project.GetCount() > radiators; });
    ASSERT_EQ(w.Project.GetCount(), radiators + 1);
    auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(w.Project.GetElement(radiators));
    ASSERT_NE(acc, nullptr);
    ASSERT_NE(acc->PeekAccData(), nullptr);
    accessory = acc->PeekAccData()->GetText();
    EXPECT_FALSE(accessory.isEmpty());

    const QString article = QStringLiteral("Handtuchhalter Walk");
    answers.On("TFrmFreeArticleDef", [&](QWidget& window) {
        auto& form = static_cast<TFrmFreeArticleDef&>(window);
        form.FrameRecDetails->EditArticle->setCurrentText(article);
        Retype(form.EditPrice, QStringLiteral("12.5"));
        form.ActionOk->trigger();
    });
    Act(w.ActionAddDummy, [&] { return w.Project.GetCount() > radiators + 1; });
    ASSERT_EQ(w.Project.GetCount(), radiators + 2);
    EXPECT_TRUE(w.Project.IsChanged());
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    Shot("positions");

    // ---- save, close, open again
    const QString saved = folder + QStringLiteral("/Walk.KIVO");
    saveAnswers = {saved};
    Act(w.ActionSave, [&] { return QFile::exists(saved); });
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(w.Project.GetFileName(), saved);
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Walk.KIVO"))) << w.windowTitle().toStdString();
    const QString first = outputs + QStringLiteral("/Walk-first.KIVO");
    ASSERT_TRUE(QFile::copy(saved, first));

    Act(w.ActionCloseProject, [&] { return w.Project.GetCount() == 0; });
    EXPECT_EQ(w.Project.GetCount(), 0);
    EXPECT_FALSE(w.Project.HasFileName());
    // Saving under a new name keeps the modified flag, so closing asks once more; Yes saves again.
    EXPECT_LE(display->asked.size(), 1) << display->asked.join(u'\n').toStdString();
    Shot("closed");

    openAnswers = {saved};
    answers.On("QFileDialog", [&](QWidget& window) {
        auto& dialog = static_cast<QFileDialog&>(window);
        dialog.selectFile(saved);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    Act(w.ActionOpen, [&] { return w.Project.GetCount() > 0; });
    ASSERT_EQ(w.Project.GetFileName(), saved);
    ASSERT_EQ(w.Project.GetCount(), radiators + 2);
    EXPECT_FALSE(w.Project.IsChanged());
    Shot("reopened");
    // The project as opened, saved again, is the project as saved.
    Act(w.ActionSave, [] { return true; });
    ExpectChecked({QStringLiteral("same"), first, saved});
    auto* reopened = dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->GetRadData().PeekMainColor(), nullptr);
    EXPECT_EQ(reopened->GetRadData().PeekMainColor()->GetCode(), colour);
    EXPECT_EQ(reopened->GetRadData().GetConnection().GetCode(), connection);

    // ---- the offer to PDF, then to Excel; the first output asks for the order data it needs
    answers.On("TFrmPrjData", [&](QWidget& window) {
        auto& form = static_cast<TFrmPrjData&>(window);
        Retype(form.EditPrjName, QStringLiteral("Schulhaus Walk"));
        Retype(form.EditTelefon, QStringLiteral("033 123 45 67"));
        Retype(form.FrameAdresseKunde->EditName, QStringLiteral("Muster AG"));
        Retype(form.FrameAdresseKunde->EditOrt, QStringLiteral("Thun"));
        Retype(form.FrameAdresseKunde->EditPLZ, QStringLiteral("3600"));
        Retype(form.FrameAdresseKunde->EditKontakt, QStringLiteral("Anna Muster"));
        Retype(form.EditOrt, QStringLiteral("Thun"));
        Retype(form.EditPLZ, QStringLiteral("3600"));
        form.ActionOk->trigger();
    });
    const QString pdf = outputs + QStringLiteral("/offer.pdf");
    const QString xlsx = outputs + QStringLiteral("/offer.xlsx");
    auto print = [&](QRadioButton* TFrmPrint::*output, const QString& file) {
        answers.On("TFrmPrint", [&, output, file](QWidget& window) {
            auto& form = static_cast<TFrmPrint&>(window);
            ClickButton(form.RBForm5);
            ClickButton(form.*output);
            EXPECT_TRUE(form.RBForm5->isChecked());
            EXPECT_TRUE((form.*output)->isChecked());
            EXPECT_TRUE(form.EditOutputFile->isEnabled());
            form.EditOutputFile->setText(file);
            window.grab().save(outputs + QStringLiteral("/print-dialog-%1.png").arg(QFileInfo(file).suffix()));
            form.ActionOk->trigger();
        });
        Act(w.ActionPrint, [] { return false; });
    };
    print(&TFrmPrint::RGOutput6, pdf);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf)) << answers.seen.join(u' ').toStdString();
    ExpectChecked({QStringLiteral("pdf"), pdf, QStringLiteral("--positions"), model, accessory, article});

    print(&TFrmPrint::RGOutput5, xlsx);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(xlsx));
    ExpectChecked({QStringLiteral("xlsx"), xlsx, article, accessory, model});
    Shot("printed");
    PrintTheFormsToPdf(w);
    ExpectChecked(QStringList{QStringLiteral("png")} + pictures);
    std::printf("[walk] %s: windows answered: %s\n", GetParam().name, qPrintable(answers.seen.join(u' ')));
}

INSTANTIATE_TEST_SUITE_P(Languages, Walk, ::testing::Values(Language{1, "de"}, Language{2, "fr"}, Language{3, "it"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
