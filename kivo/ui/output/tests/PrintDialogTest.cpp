// The print dialog: the forms and outputs it offers, the choices it keeps, the definition file of
// each form, and every output made from a sample project: text file, Excel workbook, PDF file,
// the order mail through a real SMTP server and the quote letter handed to the mail dialog.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ProgramEnvironment.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/printforms/ClsPrintForm.h"
#include "kivo/print/ClsVatSalutation.h"
#include "kivo/print/bindings/testing/SmtpSink.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "kivo/ui/output/OutputDialogs.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"
#include "platform/Paths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <QGroupBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QRadioButton>
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace outputtest;

// A form that prints one line per record, position and caption apart, and records the definition
// file it was asked to read.
class LineForm : public cPrintForm {
public:
    // Keeps references to the project and to the caller's list of definitions, so both must
    // outlive the form. The empty flag and the logo are copied, which means a later change of the
    // fixture's members only reaches forms built after it.
    LineForm(const cPrintFormContext& context, QStringList& definitions, bool empty, const QString& logo = QString())
        : cPrintForm(context.ranges, context.props), m_project(*context.project), m_definitions(definitions), m_empty(empty),
          m_logo(logo)
    {
    }
    // Notes the bare file name and then hands the base an empty name instead of the one it was
    // given. The tests can thus check which definition a form asks for without having the
    // definition files in the program folder.
    std::unique_ptr<cPrintList> CreatePrintList(const QString& fileName) override
    {
        m_definitions << QFileInfo(fileName).fileName();
        return cPrintForm::CreatePrintList(QString());
    }

protected:
    // Puts all records on a single page, with no page break however many there are. In the empty
    // mode it returns before a page is added, which leaves a list without pages and lets a test
    // make the output fail.
    void PrintPage(cPrintAttributListLoader&) override
    {
        if (m_empty)
            return;
        auto* page = new cPrintAttributList(0, 1);
        if (!m_logo.isEmpty())
            page->Add(new cPrintAttributImage(0, {100, 100, 500, 180}, m_logo));
        cHKProgEleVisitorCaption captions;
        for (int i = 0; i < m_project.GetCount(); ++i) {
            // Each record takes 60 units, 50 of them text: the first runs from 200 to 250, the
            // second from 260 to 310. The number stands at 100 to 400 and the caption at 1000 to
            // 1900, far enough apart to become two columns in the text file and in the workbook.
            const int top = 200 + i * 60;
            page->Add(new cPrintAttributText(0, {100, top, 400, top + 50}, QString::number(i + 1), 1, nullptr, nullptr));
            page->Add(new cPrintAttributText(0, {1000, top, 1900, top + 50}, captions.GetCaption(*m_project.GetElement(i)), 0,
                                             nullptr, nullptr));
        }
        getPrintList()->AddPage(page);
    }

private:
    cKIVOProject& m_project;
    QStringList& m_definitions;
    bool m_empty;
    QString m_logo;
};

std::unique_ptr<cHKProgPrjEleCustom> Article(const QString& text, double price)
{
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(cHKProgCustomData(price, text, nullptr));
    return record;
}

// Returns what the reader script prints for the cells, followed by its error output. If Python or
// the script fails, the checks on the cells fail as well and their message carries the reason. It
// waits 20 seconds at most.
QString ReadWorkbook(const QString& file)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(KIVO_SOURCE_DIR "/kivo/print/bindings/tests/read_xlsx.py"), file});
    python.waitForFinished(20000);
    return QString::fromUtf8(python.readAllStandardOutput()) + QString::fromUtf8(python.readAllStandardError());
}

// Gives each test a complete sample project, a program folder with the outside libraries and forms
// made by LineForm in place of the program's own. A test first adjusts settings, arguments or
// services, then calls OpenForm or TFrmPrint::Execute, and reads the result from the files, the
// recorded messages and the members below.
class PrintDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Open(QString());
        // The libraries are links in the program folder. A test that needs one to be absent
        // removes its link, and the built library itself stays for the next test.
        InstallOutsideLibraries(Prog(), ProgramIni(), {"libvxexpxls.so", "libVXMAPI32.so", "libVexoPDF32.so"});
        for (int key = 0; key < 7; ++key) {
            // Captures the fixture, not its values, so failBuild, emptyForm and logo are read each
            // time a form is built. A test may therefore change them after the dialog was opened,
            // as long as it does so before the output starts.
            PrintDialogServices().forms[key] = [this](const cPrintFormContext& context) {
                if (failBuild)
                    throw eHKProgError(7, QStringLiteral("form"), QStringLiteral("Formular kaputt"), QStringLiteral("Druck"));
                return std::make_unique<LineForm>(context, definitions, emptyForm, logo);
            };
        }
        PrintDialogServices().updateCheck = [] {};
        project = std::make_unique<cKIVOProject>();
        project->SetCaption(QStringLiteral("Schulhaus Müller"));
        // The phone number is part of what makes the order data complete. Tests that need the
        // question about incomplete data blank it again and leave the rest of the sample as it is.
        project->SetPhoneNo(QStringLiteral("031 1"));
        project->SetMail(QStringLiteral("kunde@example.ch"));
        const cAdresse client(QStringLiteral("Müller AG"), QStringLiteral("Weg 1\n"), QStringLiteral("3000"),
                              QStringLiteral("Bern"), QStringLiteral("Herr Müller"), {}, {}, {}, {});
        project->SetClientAddress(&client);
        // The prices 10 and 20 give the 30.00 gross from which the order workbook's amounts
        // follow. The umlauts in the text show whether an output keeps letters beyond ASCII.
        project->AddElement(Article(QStringLiteral("Ventil Übergrösse"), 10));
        project->AddElement(Article(QStringLiteral("Konsole"), 20));
        out = kivotest::NewFolder(QStringLiteral("out"));
    }
    void TearDown() override
    {
        // The dialog goes before the project because it was given a plain pointer to it. The
        // program arguments are reset as well, since a test may have set them and the override
        // would otherwise last into the next test.
        form.reset();
        project.reset();
        OverrideProgramArguments(std::nullopt);
        DialogTest::TearDown();
    }
    void OpenForm()
    {
        // Creates and initialises the dialog without showing it; tests that send mouse or key
        // events call show themselves. The new dialog is constructed before the assignment
        // destroys the old one, so a test that needs the old one gone first resets the pointer.
        form = std::make_unique<TFrmPrint>(nullptr);
        form->InitDialog(project.get(), &options);
    }
    // The maker's own transfer to the mail server on this port ("noindymail" off), as the mail
    // library sends it, with the order desk as the second recipient.
    void MailThrough(int port)
    {
        WriteUserIni(QStringLiteral(
                         "[user]\nnoindymail=0\nmailhost=127.0.0.1\nmailport=%1\ncommandmaildestinationaddr=verkauf@example.ch\n")
                         .arg(port)
                         .toUtf8());
    }
    // Chooses the form and output buttons as the user clicks them.
    void Choose(QRadioButton* formButton, QRadioButton* outputButton)
    {
        // The form must be clicked before the output, because choosing a form can disable outputs
        // and move the selection: the object list turns a chosen mail output into the screen. A
        // click on a disabled button does nothing, so an output the form does not offer stays
        // unchosen. Passing null for the output keeps the current one.
        formButton->click();
        if (outputButton)
            outputButton->click();
    }
    // Collects the names in the order the forms asked for them, over all dialogs of a test. A test
    // that checks one form clears the list just before building it.
    QStringList definitions;
    bool failBuild = false;
    bool emptyForm = false;
    QString logo;
    cHKProgOptions options;
    std::unique_ptr<cKIVOProject> project;
    std::unique_ptr<TFrmPrint> form;
    QString out;
};

TEST_F(PrintDialog, OffersWhatFitsTheProjectAndTheUser)
{
    // This record is what makes the offer unavailable: with it in the project RBForm5 is disabled,
    // while the other checks do not depend on it.
    project->AddElement(std::make_unique<cHKProgPrjEleDSP>());
    // The settings store the name of the chosen button under the name of its group. Here the form
    // is one this user is not offered and the output is one he is, so the dialog has to drop the
    // first and keep the second.
    WriteUserIni("[FrmPrint]\nGBFormSelection=RBForm7\nGBOutputSelection=RGOutput3\n");
    OpenForm();
    EXPECT_FALSE(form->RBForm5->isEnabled()) << "the offer takes no ceiling panels";
    EXPECT_TRUE(form->RBForm7->isHidden()) << "not an internal user";
    EXPECT_TRUE(form->RBForm1->isChecked()) << "the stored quote letter is not offered";
    EXPECT_TRUE(form->RGOutput3->isChecked());
    EXPECT_TRUE(form->RGOutput6->isEnabled()) << "the PDF library loads";
    EXPECT_EQ(form->CBExport->count(), 1);

    // The mail output is selected when the object list is chosen. The dialog may not leave a
    // disabled output selected, so it falls back to the screen, and the mail becomes available
    // again only when a form that can be mailed is chosen.
    form->RBForm3->click();
    EXPECT_FALSE(form->ChkBoxIncPrices->isChecked());
    EXPECT_FALSE(form->ChkBoxIncPrices->isEnabled());
    EXPECT_TRUE(form->RGOutput1->isChecked()) << "no mail for the object list";
    EXPECT_FALSE(form->RGOutput3->isEnabled());

    // RBForm6 clears and locks the comment box, and with it the memo. The choice made before has
    // to be remembered apart from the box, since RBForm1 must bring back the tick without the user
    // setting it again.
    form->RBForm6->click();
    EXPECT_FALSE(form->ChkBoxPrintComment->isEnabled());
    EXPECT_FALSE(form->ChkBoxPrintComment->isChecked());
    EXPECT_FALSE(form->MemoComment->isEnabled());
    form->RBForm1->click();
    EXPECT_TRUE(form->ChkBoxPrintComment->isEnabled());
    EXPECT_TRUE(form->ChkBoxPrintComment->isChecked()) << "back to the user's choice";
    EXPECT_TRUE(form->MemoComment->isEnabled());
    EXPECT_TRUE(form->RGOutput3->isEnabled());

    // The output file's extension follows the output, case-sensitive, everywhere in the name.
    const struct {
        QRadioButton* output;
        QString before, after;
    } names[] = {{form->RGOutput5, QStringLiteral("C:\\export.txt"), QStringLiteral("C:\\export.xlsx")},
                 {form->RGOutput6, QStringLiteral("C:\\a.txt\\b.xlsx"), QStringLiteral("C:\\a.pdf\\b.pdf")},
                 {form->RGOutput4, QStringLiteral("C:\\OUT.PDF"), QStringLiteral("C:\\OUT.PDF")},
                 {form->RGOutput4, QStringLiteral("C:\\out.data"), QStringLiteral("C:\\out.data")}};
    for (const auto& n : names) {
        // The name has to be set before the click, because the click is what rewrites it. In the
        // second row both ".txt" in the folder part and ".xlsx" at the end turn into ".pdf";
        // ".PDF" in capitals and the unknown ".data" are left as they are.
        form->EditOutputFile->setText(n.before);
        n.output->click();
        EXPECT_EQ(form->EditOutputFile->text(), n.after);
        EXPECT_TRUE(form->EditOutputFile->isEnabled());
    }
}

TEST_F(PrintDialog, WithoutThePdfLibraryThereIsNoExport)
{
    // Must happen before the dialog is initialised, as the export button and the export list are
    // expected to reflect the absent library from the start. The stored export choice then falls
    // back to the screen.
    QFile::remove(Prog() + QStringLiteral("libVexoPDF32.so"));
    // With this argument the user counts as internal and RBForm7 is offered, so the stored form is
    // kept here although the same setting is dropped for other users.
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    WriteUserIni("[FrmPrint]\nGBFormSelection=RBForm7\nGBOutputSelection=RGOutput6\n");
    OpenForm();
    EXPECT_FALSE(form->RGOutput6->isEnabled());
    EXPECT_EQ(form->CBExport->count(), 0);
    EXPECT_TRUE(form->RGOutput1->isChecked());
    EXPECT_TRUE(form->RBForm7->isChecked()) << "an internal user gets the quote letter";
}

// Cancel keeps the stored choices; any other close stores the current ones.
TEST_F(PrintDialog, KeepsTheChoicesOfAConfirmedDialog)
{
    // Has to be queued before Execute, which blocks in its own event loop until the dialog closes.
    // The queued action runs inside that loop, makes the choices and ends the dialog.
    WhenShown([](QDialog* d) {
        auto* f = static_cast<TFrmPrint*>(d);
        f->RBForm2->click();
        f->RGOutput4->click();
        f->ActionCancel->trigger();
    });
    // Execute answers whether the project was changed, not whether an output was made. It is false
    // here after the cancel and true below, where the new comment went into the project.
    EXPECT_FALSE(TFrmPrint::Execute(nullptr, project.get(), &options, nullptr));
    EXPECT_FALSE(kivotest::ReadFile(UserIni()).contains("RBForm2"));

    const QString file = out + QStringLiteral("/liste.txt");
    WhenShown([file](QDialog* d) {
        auto* f = static_cast<TFrmPrint*>(d);
        f->RBForm3->click();
        f->RGOutput4->click();
        f->ChkBoxIncPrices->setChecked(false);
        f->EditOutputFile->setText(file);
        f->MemoComment->setPlainText(QStringLiteral("neu"));
        f->ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmPrint::Execute(nullptr, project.get(), &options, nullptr)) << "the comment was taken over";
    EXPECT_EQ(project->GetComment(), QStringLiteral("neu"));
    // A fresh dialog reads the choices from the settings again, which shows that they were stored
    // and not just kept in the closed window.
    OpenForm();
    EXPECT_TRUE(form->RBForm3->isChecked());
    EXPECT_TRUE(form->RGOutput4->isChecked());
    EXPECT_EQ(form->EditOutputFile->text(), file);
    EXPECT_FALSE(form->ChkBoxIncPrices->isChecked());
}

// A stored output file of the Windows program names a drive: the project's own name in the
// projects folder is proposed instead.
TEST_F(PrintDialog, AStoredWindowsPathIsNoProposal)
{
    const QString folder = platform::ToNativePath(options.GetProjectPath());
    // The stored path carries a drive letter, so it cannot be a file on this platform. The
    // proposal is then made of the projects folder, the project's caption and the extension of the
    // stored output, here ".pdf".
    WriteUserIni("[FrmPrint]\nGBOutputSelection=RGOutput6\nEditOutputFileData=C:\\export.pdf\n");
    OpenForm();
    EXPECT_EQ(form->EditOutputFile->text(), QDir(folder).filePath(QStringLiteral("Schulhaus Müller.pdf")));
}

// The file the last output went to is proposed again for the same project only: another project
// is offered its own name in the projects folder, and the first one gets its file back.
TEST_F(PrintDialog, TheLastOutputFileIsProposedForItsOwnProjectOnly)
{
    const QString folder = platform::ToNativePath(options.GetProjectPath());
    const QString last = out + QStringLiteral("/Angebot Hänni, 3. Stock.pdf");
    WhenShown([last](QDialog* d) {
        auto* f = static_cast<TFrmPrint*>(d);
        f->RBForm3->click();
        f->RGOutput6->click();
        f->EditOutputFile->setText(last);
        QTest::mouseClick(f->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
    });
    TFrmPrint::Execute(nullptr, project.get(), &options, nullptr);
    // Without a file actually written there would be no last output to propose, and the checks
    // below would say nothing. The messages are printed to tell why the output failed.
    ASSERT_TRUE(QFileInfo::exists(last)) << ShownTexts().join(u'|').toStdString();

    // The first project is set aside, not destroyed, so the same object can be offered to the
    // dialog again at the end.
    auto first = std::move(project);
    project = std::make_unique<cKIVOProject>();
    project->SetCaption(QStringLiteral("Überbauung Grünau"));
    OpenForm();
    EXPECT_EQ(form->EditOutputFile->text(), QDir(folder).filePath(QStringLiteral("Überbauung Grünau.pdf")));
    // The dialog still points to the second project, which the next assignment deletes. It
    // therefore has to go first.
    form.reset();

    project = std::move(first);
    OpenForm();
    EXPECT_EQ(form->EditOutputFile->text(), last);
}

// A name beyond the Windows code page is written as the user typed it, and the message names it.
TEST_F(PrintDialog, APdfNamedBeyondTheWindowsCodePageKeepsItsName)
{
    OpenForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Choose(form->RBForm3, form->RGOutput6);
    // "Ł" and "ź" do not exist in Windows code page 1252, while "ó" does. A conversion to that
    // code page anywhere on the way would change the name.
    const QString pdf = out + QStringLiteral("/Łódź.pdf");
    // The first letter typed then replaces the proposed name; otherwise the path would be added to
    // it.
    form->EditOutputFile->selectAll();
    // QTest types ASCII only; the other letters come as a keyboard layout gives them.
    for (const QChar c : pdf) {
        if (c.unicode() < 128)
            QTest::keyClicks(form->EditOutputFile, QString(c));
        else
            QTest::sendKeyEvent(QTest::KeyAction::Click, form->EditOutputFile, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    ASSERT_EQ(form->EditOutputFile->text(), pdf);
    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
    EXPECT_TRUE(pdftest::ReadersAccept(pdf));
    // Comparing the whole folder, not just asking for the file, also rules out a second file with
    // a garbled name or a leftover from writing.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("Łódź.pdf")});
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, GetTextById(1045).replace(QStringLiteral("@1"), pdf));
}

// The outputs chosen with the arrow keys as with the mouse, down and up: a file output opens its
// name and "...", the screen and the printer close them. An arrow key clicks the next button of
// the group, so the keys reach the dialog as clicks do. Answering No to the incomplete order data
// under a file output says that nothing was written.
TEST_F(PrintDialog, TheKeyboardChoosesAnOutputAndNoToIncompleteDataIsSaid)
{
    // A project without a phone number is incomplete, which has no effect while outputs are being
    // chosen and brings up the question only when the Ok button is pressed at the end.
    project->SetPhoneNo(QString());
    ASSERT_FALSE(project->IsOrderDataComplete());
    OpenForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->RBForm3, Qt::LeftButton);
    form->RGOutput1->setFocus();
    QTest::keyClick(form->RGOutput1, Qt::Key_Space);
    ASSERT_TRUE(form->RGOutput1->isChecked());
    EXPECT_FALSE(form->EditOutputFile->isEnabled());
    QRadioButton* const order[] = {form->RGOutput2, form->RGOutput3, form->RGOutput4, form->RGOutput5, form->RGOutput6};
    QRadioButton* last = form->RGOutput1;
    // Follows the group downwards. Disabled buttons are left out, because the arrow keys skip them
    // as well; the key goes to the button that was chosen last, since that one has the focus.
    for (QRadioButton* next : order) {
        if (!next->isEnabled())
            continue;
        QTest::keyClick(last, Qt::Key_Down);
        ASSERT_TRUE(next->isChecked()) << next->objectName().toStdString();
        // The output index counts from 0: screen, printer and mail are 0 to 2, and text file,
        // workbook and PDF are 3 to 5. Anything above 2 therefore writes to a file the user names.
        const bool file = form->GetOutputIndex() > 2;
        EXPECT_EQ(form->EditOutputFile->isEnabled(), file) << next->objectName().toStdString();
        EXPECT_EQ(form->ButGetFileName->isEnabled(), file) << next->objectName().toStdString();
        last = next;
    }
    ASSERT_EQ(form->GetOutputIndex(), 5) << "the export is the last output";
    // And back up to the screen, where the file name closes again, then down to the export.
    for (QRadioButton* next : {form->RGOutput5, form->RGOutput4, form->RGOutput3, form->RGOutput2, form->RGOutput1}) {
        if (!next->isEnabled())
            continue;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        ASSERT_TRUE(next->isChecked()) << next->objectName().toStdString();
        EXPECT_EQ(next->hasFocus(), true) << next->objectName().toStdString();
        EXPECT_EQ(form->EditOutputFile->isEnabled(), form->GetOutputIndex() > 2) << next->objectName().toStdString();
        EXPECT_EQ(form->ButGetFileName->isEnabled(), form->GetOutputIndex() > 2) << next->objectName().toStdString();
    }
    // Ends because the walk down above has already reached RGOutput6 by this key. It also stops
    // when no widget has the focus, where a key press would have no target.
    while (!form->RGOutput6->isChecked() && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(form->EditOutputFile->isEnabled());
    const QString pdf = out + QStringLiteral("/Unvollständig.pdf");
    form->EditOutputFile->setText(pdf);
    display.shown.clear();
    display.asked.clear();
    display.answer = iMessageDisplay::No;
    QTest::keyClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::Key_Space);
    // One question, no file, and one message that nothing was written. The recorded lists were
    // cleared just before, so texts from choosing the outputs cannot blur the count.
    EXPECT_EQ(display.asked, QStringList{GetTextById(1034)});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    ASSERT_FALSE(GetTextById(1180).isEmpty());
    EXPECT_EQ(ShownTexts(), QStringList{GetTextById(1180)});
}

// A form that prints no comment clears "Kommentar drucken" while it is chosen; the user's own
// choice comes back with the next form that prints one, also in the next dialog after an output.
TEST_F(PrintDialog, TheCommentChoiceOutlivesAFormThatPrintsNone)
{
    // Both values are needed: with a ticked box alone, a dialog that simply ticks it for each form
    // would pass as well.
    for (const bool choice : {true, false}) {
        const QString file = out + QStringLiteral("/devis.xlsx");
        // Removes the workbook of the previous round, so that its existence later proves that this
        // round wrote it.
        QFile::remove(file);
        WhenShown([file, choice](QDialog* d) {
            auto* f = static_cast<TFrmPrint*>(d);
            // The comment choice has to be made on a form that prints comments, and only then may
            // RBForm6 be chosen, which clears the box. The output is thus made and stored while
            // the box shows no tick, although the user's choice may be a tick.
            f->RBForm1->click();
            if (f->ChkBoxPrintComment->isChecked() != choice)
                f->ChkBoxPrintComment->click();
            f->RBForm6->click();
            f->RGOutput5->click();
            f->EditOutputFile->setText(file);
            f->ActionOk->trigger();
        });
        TFrmPrint::Execute(nullptr, project.get(), &options, nullptr);
        ASSERT_TRUE(QFileInfo::exists(file)) << ShownTexts().join(u'|').toStdString();
        OpenForm();
        EXPECT_TRUE(form->RBForm6->isChecked());
        EXPECT_FALSE(form->ChkBoxPrintComment->isChecked());
        form->RBForm1->click();
        EXPECT_EQ(form->ChkBoxPrintComment->isChecked(), choice);
        EXPECT_EQ(form->MemoComment->isEnabled(), choice);
        form.reset();
    }
}

// The form is what a user chooses first: the dialog opens with the keyboard on the chosen form,
// and the arrow keys move to the next one.
TEST_F(PrintDialog, OpensWithTheKeyboardOnTheChosenForm)
{
    // The first run only stores RBForm3 as the chosen form. The second run is the one examined, as
    // it has to open on a form other than the first.
    WhenShown([](QDialog* d) {
        static_cast<TFrmPrint*>(d)->RBForm3->click();
        static_cast<TFrmPrint*>(d)->ActionOk->trigger();
    });
    TFrmPrint::Execute(nullptr, project.get(), &options, nullptr);
    // The dialog and its widgets are gone once Execute returns: keep the name, not the widget.
    QString focused;
    bool movedOn = false;
    WhenShown([&](QDialog* d) {
        auto* f = static_cast<TFrmPrint*>(d);
        // Qt reports a focus widget only for an active window, and without a window manager the
        // dialog may not become active by itself.
        QApplication::setActiveWindow(d);
        if (QWidget* widget = QApplication::focusWidget()) {
            focused = widget->objectName();
            // The key goes to whichever widget has the focus. If that is RBForm3, the next form
            // RBForm4 becomes chosen, which is read before the cancel closes the dialog.
            QTest::keyClick(widget, Qt::Key_Down);
        }
        movedOn = f->RBForm4->isChecked();
        f->ActionCancel->trigger();
    });
    TFrmPrint::Execute(nullptr, project.get(), &options, nullptr);
    EXPECT_EQ(focused, QStringLiteral("RBForm3"));
    EXPECT_TRUE(movedOn);
}

TEST_F(PrintDialog, EachFormReadsTheDefinitionOfItsOutput)
{
    // Three of the cases use RBForm7, which is offered to internal users alone. Without the
    // argument its button would be hidden.
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    OpenForm();
    const struct {
        QRadioButton* (*button)(TFrmPrint&);
        QRadioButton* (*output)(TFrmPrint&);
        QString file;
    } cases[] = {
        {[](TFrmPrint& f) { return f.RBForm1; }, [](TFrmPrint& f) { return f.RGOutput2; }, QStringLiteral("command.ini")},
        {[](TFrmPrint& f) { return f.RBForm2; }, [](TFrmPrint& f) { return f.RGOutput3; }, QStringLiteral("offerr.ini")},
        {[](TFrmPrint& f) { return f.RBForm3; }, [](TFrmPrint& f) { return f.RGOutput4; }, QStringLiteral("objectr.ini")},
        {[](TFrmPrint& f) { return f.RBForm6; }, [](TFrmPrint& f) { return f.RGOutput6; }, QStringLiteral("budget.ini")},
        {[](TFrmPrint& f) { return f.RBForm7; }, [](TFrmPrint& f) { return f.RGOutput1; }, QStringLiteral("quote.ini")},
        {[](TFrmPrint& f) { return f.RBForm7; }, [](TFrmPrint& f) { return f.RGOutput3; }, QStringLiteral("quote.ini")},
        {[](TFrmPrint& f) { return f.RBForm7; }, [](TFrmPrint& f) { return f.RGOutput4; }, QStringLiteral("quoter.ini")},
        {[](TFrmPrint& f) { return f.RBForm4; }, [](TFrmPrint& f) { return f.RGOutput1; }, QString()},
    };
    // A form can have two definitions, and the output decides between them. The quote letter reads
    // quote.ini for the screen and also for the mail, which sends it as a PDF, but quoter.ini for
    // the text file. The offer by mail reads offerr.ini, the variant for text. RBForm4 asks with
    // an empty name.
    for (const auto& c : cases) {
        Choose(c.button(*form), c.output(*form));
        // Building a form adds one name, so the list must be empty for the comparison to show that
        // exactly one definition was asked for.
        definitions.clear();
        EXPECT_NE(form->CreatePrintForm(), nullptr);
        EXPECT_EQ(definitions, QStringList{c.file});
    }
    // A program error while the list is built: its text in a plain box, no form left.
    failBuild = true;
    display.shown.clear();
    // The forms built in the loop succeeded, so the dialog still held one. After the error neither
    // the return value nor GetPrintForm may give a form, or a later step could print the previous
    // list under the new choice.
    EXPECT_EQ(form->CreatePrintForm(), nullptr);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("Formular kaputt"));
    EXPECT_EQ(display.shown[0].caption, QStringLiteral("Druck"));
    EXPECT_EQ(form->GetPrintForm(), nullptr);
}

// A real documents path is longer than the fixed dialog is wide: the edit keeps its place beside
// the "..." button and inside its group, and the whole path is its tool tip.
TEST_F(PrintDialog, TheOutputPathStaysBesideItsButton)
{
    OpenForm();
    form->RBForm1->click();
    form->RGOutput6->click();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QString path = QStringLiteral("/home/anna.zuercher-buehlmann/Dokumente/KIVO/Projekte 2026/"
                                        "Mehrfamilienhaus Sonnenrain, Ersatz Waermeverteilung/Bestellung Etappe 2.pdf");
    form->EditOutputFile->setFocus();
    form->EditOutputFile->selectAll();
    // Typed with QTest, hence the path without umlauts. The cursor ends at the far right, as it
    // does for a user who types a long path.
    QTest::keyClicks(form->EditOutputFile, path);
    QApplication::processEvents();
    ASSERT_EQ(form->EditOutputFile->text(), path);
    const QRect edit = form->EditOutputFile->geometry();
    const QRect button = form->ButGetFileName->geometry();
    // geometry() is relative to the parent and contentsRect() to the group itself, so these
    // comparisons hold for an edit and a button placed directly in the group.
    EXPECT_LE(edit.right(), button.left()) << "the path runs under the button";
    EXPECT_LE(button.right(), form->GBExtFile->contentsRect().right()) << "the button is cut at the group's edge";
    EXPECT_EQ(form->EditOutputFile->toolTip(), path);
}

TEST_F(PrintDialog, ChecksBeforeTheOutput)
{
    OpenForm();
    // Four comment lines: enough for an order, too many for the object list, unless not printed.
    form->MemoComment->setPlainText(QStringLiteral("1\n2\n3\n4"));
    form->RBForm3->click();
    form->ActionOk->trigger();
    // A result of 0 together with the message means the dialog refused to go on. The comment has
    // reached the project all the same, with its four lines joined by commas, because it is taken
    // over before it is checked.
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(display.shown.size(), 1);
    EXPECT_EQ(project->GetComment(), QStringLiteral("1,2,3,4")) << "taken over all the same";
    EXPECT_TRUE(form->ProjectChanged());
    // The number of lines matters only if the comment is printed. The same text passes once the
    // box is off, and passes again with the box on when the form is the order, which has room for
    // four lines.
    form->ChkBoxPrintComment->setChecked(false);
    EXPECT_TRUE(form->CheckComment());
    form->ChkBoxPrintComment->setChecked(true);
    form->RBForm1->click();
    EXPECT_TRUE(form->CheckComment());

    // Nothing to print.
    cKIVOProject empty;
    // This local dialog hides the fixture's flag of the same name within the test. The empty
    // project is declared before it and so outlives it.
    TFrmPrint emptyForm(nullptr);
    emptyForm.InitDialog(&empty, &options);
    display.shown.clear();
    emptyForm.ActionOk->trigger();
    EXPECT_EQ(emptyForm.result(), 0);
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("Es gibt nichts zu drucken."));

    // Incomplete order data, answered No: the screen goes ahead, the printer does not.
    project->SetPhoneNo(QString());
    // The answer stays No for the three checks that follow. The screen passes despite it, the
    // printer is refused, and RBForm4 passes even with the printer still chosen.
    display.answer = iMessageDisplay::No;
    form->RGOutput1->click();
    EXPECT_TRUE(form->CheckProjectData());
    form->RGOutput2->click();
    EXPECT_FALSE(form->CheckProjectData());
    form->RBForm4->click();
    EXPECT_TRUE(form->CheckProjectData()) << "the overview needs no order data";
}

TEST_F(PrintDialog, ACancelledDialogLeavesTheCommentAsItWas)
{
    // Set before the dialog is opened, as this is the text that the cancel has to bring back.
    project->SetComment(QStringLiteral("alt"));
    OpenForm();
    form->show();
    QAbstractButton* ok = form->findChild<QAbstractButton*>(QStringLiteral("ButOk"));
    QAbstractButton* cancel = form->findChild<QAbstractButton*>(QStringLiteral("ButCancel"));
    ASSERT_TRUE(ok && cancel);
    // Four lines are too many for the object list: the dialog stays open with the comment taken
    // over; the user then cancels.
    QTest::mouseClick(form->RBForm3, Qt::LeftButton);
    form->MemoComment->clear();
    QTest::keyClicks(form->MemoComment, QStringLiteral("eins"));
    // Together with "eins" this makes four lines, one Return between each two. The line breaks
    // have to be keys of their own.
    for (const char* line : {"zwei", "drei", "vier"}) {
        QTest::keyClick(form->MemoComment, Qt::Key_Return);
        QTest::keyClicks(form->MemoComment, QLatin1String(line));
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(form->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // The refused Ok had already written the new comment into the project. Cancel must undo that
    // and also withdraw the changed mark, or the caller would treat the project as modified.
    EXPECT_EQ(project->GetComment(), QStringLiteral("alt"));
    EXPECT_FALSE(form->ProjectChanged());
}

TEST_F(PrintDialog, AFileOutputIsNamedAfterTheProjectInTheProjectsFolder)
{
    const QString folder = platform::ToNativePath(options.GetProjectPath());
    QDir().mkpath(folder);
    const struct {
        // An index into the array of output buttons, counted from 0: 3 is RGOutput4, the text
        // file. The buttons themselves cannot be listed here, as each round opens a new dialog.
        int button;
        const char* extension;
    } outputs[] = {{3, ".txt"}, {5, ".pdf"}, {4, ".xlsx"}};
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.extension);
        display.shown.clear();
        OpenForm();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->RBForm3, Qt::LeftButton);
        QRadioButton* buttons[] = {form->RGOutput1, form->RGOutput2, form->RGOutput3,
                                   form->RGOutput4, form->RGOutput5, form->RGOutput6};
        // Clicks near the left edge at half height, where the button's circle is. QTest clicks the
        // centre by default, and a radio button wider than its text does not react there.
        QTest::mouseClick(buttons[o.button], Qt::LeftButton, {}, QPoint(8, buttons[o.button]->height() / 2));
        ASSERT_TRUE(buttons[o.button]->isChecked())
            << form->GetOutputIndex() << buttons[o.button]->isEnabled() << buttons[o.button]->isVisible();
        // The caption of the sample project becomes the file name, so the text output gives
        // "Schulhaus Müller.txt" in the projects folder. The same path is then expected in the
        // edit, on disk and in the message.
        const QString expected = QDir(folder).filePath(QStringLiteral("Schulhaus Müller") + QLatin1String(o.extension));
        EXPECT_EQ(form->EditOutputFile->text(), expected);
        QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
        EXPECT_TRUE(QFileInfo::exists(expected)) << QStringList(display.asked).join(u'|').toStdString() << form->result()
                                                 << form->isVisible() << form->GetOutputIndex() << form->GetFormIndex()
                                                 << form->findChild<QAbstractButton*>(QStringLiteral("ButOk"))->isEnabled();
        // The message names the file where it is.
        ASSERT_EQ(display.shown.size(), 1) << ShownTexts().join(u'|').toStdString();
        EXPECT_TRUE(display.shown[0].text.contains(expected)) << display.shown[0].text.toStdString();
        EXPECT_FALSE(display.shown[0].text.contains(QStringLiteral("C:"))) << display.shown[0].text.toStdString();
    }
}

TEST_F(PrintDialog, WritesTheTextFileInTheWindowsCodePage)
{
    OpenForm();
    Choose(form->RBForm3, form->RGOutput4);
    // The name is given without an extension. The dialog adds ".txt" on Ok and shows the completed
    // name in the edit, which is the name the file then has.
    form->EditOutputFile->setText(out + QStringLiteral("/liste"));
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->EditOutputFile->text(), out + QStringLiteral("/liste.txt"));
    const QByteArray text = kivotest::ReadFile(out + QStringLiteral("/liste.txt"));
    // Expected are the code page's single bytes, DC for "Ü" and F6 for "ö", a tab between the
    // columns and CR LF after each line. The literal is split after \xDC because the letters "be"
    // that follow would otherwise be read as further hexadecimal digits.
    EXPECT_EQ(text, QByteArray("1\tVentil \xDC"
                               "bergr\xF6"
                               "sse\r\n2\tKonsole\r\n"));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(display.shown[0].text.contains(out + QStringLiteral("/liste.txt")));

    // Separator 4: semicolons. An existing file the user keeps is not touched.
    WriteUserIni(kivotest::ReadFile(UserIni()) + "[user]\nRawTextSeparator=4\n");
    display.answer = iMessageDisplay::No;
    OpenForm();
    Choose(form->RBForm3, form->RGOutput4);
    form->EditOutputFile->setText(out + QStringLiteral("/liste.txt"));
    form->ActionOk->trigger();
    // Had the file been written again, it would now contain semicolons. Equality with the earlier
    // bytes therefore shows that the answer No kept it.
    EXPECT_EQ(kivotest::ReadFile(out + QStringLiteral("/liste.txt")), text);
    display.answer = iMessageDisplay::Yes;
    OpenForm();
    Choose(form->RBForm3, form->RGOutput4);
    form->EditOutputFile->setText(out + QStringLiteral("/liste.txt"));
    form->ActionOk->trigger();
    EXPECT_TRUE(kivotest::ReadFile(out + QStringLiteral("/liste.txt")).startsWith("1;Ventil"));

    // One missing folder level is made, two are not.
    for (const auto& [name, written] :
         {std::pair{QStringLiteral("/neu/a.txt"), true}, std::pair{QStringLiteral("/x/y/a.txt"), false}}) {
        display.shown.clear();
        OpenForm();
        Choose(form->RBForm3, form->RGOutput4);
        form->EditOutputFile->setText(out + name);
        form->ActionOk->trigger();
        EXPECT_EQ(QFileInfo::exists(out + name), written) << name.toStdString();
        EXPECT_EQ(form->result(), QDialog::Accepted) << "the dialog closes either way";
    }
}

// A logo that cannot be read keeps the PDF from being written; the message names the logo.
TEST_F(PrintDialog, APdfWithAnUnreadableLogoSaysWhichElementFailed)
{
    // Starts with the PNG signature but continues with plain text, so the file exists and looks
    // like a picture, yet cannot be decoded.
    logo = kivotest::WriteFile(out + QStringLiteral("/Logo Müller.png"), QByteArray("\x89PNG\r\n\x1a\n kein Bild"));
    const QString pdf = out + QStringLiteral("/liste.pdf");
    OpenForm();
    Choose(form->RBForm3, form->RGOutput6);
    form->EditOutputFile->setText(pdf);
    form->ActionOk->trigger();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The expected message is built from the language file. The check for "@1" that follows makes
    // sure there is a place for the logo's name; without it the replacement would do nothing and
    // the comparison would not test the name.
    const QString text = cVCLTranslator::GetInstance()->GetText(QStringLiteral("printengine"), QStringLiteral("PdfImageLost"),
                                                                true);
    ASSERT_TRUE(text.contains(QStringLiteral("@1")));
    // Loading the picture said why it is unreadable; the output then says which one kept the PDF.
    const QStringList shown = ShownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(logo)) << shown[0].toStdString();
    // replace changes the string it is called on, so it works on a copy of the constant text.
    EXPECT_EQ(shown[1], QString(text).replace(QStringLiteral("@1"), logo));
}

TEST_F(PrintDialog, WritesTheWorkbookAndKeepsTheOldOneWhenExcelIsMissing)
{
    OpenForm();
    Choose(form->RBForm3, form->RGOutput5);
    const QString book = out + QStringLiteral("/liste.xlsx");
    form->EditOutputFile->setText(book);
    form->ActionOk->trigger();
    const QString cells = ReadWorkbook(book);
    // The reader prints reference, type and value. The form supplies the position as the text "1",
    // and the workbook output has to turn it into a number, type "n", while the captions remain
    // strings.
    EXPECT_TRUE(cells.contains(QStringLiteral("A1\tn\t1"))) << "a number, not its text: " << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("B1\ts\tVentil Übergrösse"))) << cells.toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("B2\ts\tKonsole"))) << cells.toStdString();

    const QByteArray before = kivotest::ReadFile(book);
    // Removing the link makes the interface unavailable for the next output only; the workbook
    // written above is already complete and serves as the old file.
    QFile::remove(Prog() + QStringLiteral("libvxexpxls.so"));
    display.shown.clear();
    OpenForm();
    Choose(form->RBForm3, form->RGOutput5);
    form->EditOutputFile->setText(book);
    form->ActionOk->trigger();
    EXPECT_EQ(ShownTexts(), QStringList({QStringLiteral("Die Excel-Schnittstelle ist nicht verfügbar."),
                                         QStringLiteral("Die Excel-Datei konnte nicht gespeichert werden.")}));
    // The failed output must leave the earlier workbook byte for byte as it was, so the target may
    // not be opened for writing before the library is known to work.
    EXPECT_EQ(kivotest::ReadFile(book), before);
}

TEST_F(PrintDialog, WritesThePdfAndKeepsTheOldOneWhenWritingFails)
{
    OpenForm();
    Choose(form->RBForm3, form->RGOutput6);
    const QString pdf = out + QStringLiteral("/liste.pdf");
    form->EditOutputFile->setText(pdf);
    form->ActionOk->trigger();
    EXPECT_TRUE(pdftest::ReadersAccept(pdf));
    QProcess text;
    // The "-" makes pdftotext write to its standard output. The caption is found there only if the
    // PDF maps its glyphs back to the right letters, umlauts included.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Ventil Übergrösse")));

    const QByteArray before = kivotest::ReadFile(pdf);
    // The next form yields a list without pages, which cannot become a PDF. The output then has to
    // fail after the dialog has accepted an existing file as its target.
    emptyForm = true;
    display.shown.clear();
    OpenForm();
    Choose(form->RBForm3, form->RGOutput6);
    form->EditOutputFile->setText(pdf);
    form->ActionOk->trigger();
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Ausgabedatei konnte nicht geschrieben werden.")});
    EXPECT_EQ(kivotest::ReadFile(pdf), before);
    // Besides the untouched old PDF, no partly written file may be left beside it.
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".part")));
}

TEST_F(PrintDialog, MailsTheOrderWithTheProjectFileAttached)
{
    SmtpSink server;
    ASSERT_GT(server.Port(), 0);
    // Points the mail settings to the local server, whose port is known only once it is listening;
    // hence the check of the port before.
    MailThrough(server.Port());
    // Only names the file. The dialog writes it before the mail goes out, which is why the project
    // counts as changed and why the attachment can be compared with the file on disk.
    project->SetFileName(out + QStringLiteral("/Schulhaus.KIVO"));
    OpenForm();
    Choose(form->RBForm1, form->RGOutput3);
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->ProjectChanged()) << "saved before the mail";
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail wurde gesendet.")});
    const QByteArray envelope = server.Part(1, QStringLiteral("envelope"));
    EXPECT_TRUE(envelope.contains("kunde@example.ch")) << envelope.constData();
    EXPECT_TRUE(envelope.contains("verkauf@example.ch")) << envelope.constData();
    EXPECT_TRUE(QString::fromUtf8(server.Part(1, QStringLiteral("subject"))).endsWith(QStringLiteral(" - Bestellung")));
    EXPECT_TRUE(QString::fromUtf8(server.Part(1, QStringLiteral("body"))).contains(QStringLiteral("Ventil Übergrösse")));
    EXPECT_EQ(server.Part(1, QStringLiteral("attachment-1")), kivotest::ReadFile(out + QStringLiteral("/Schulhaus.KIVO")));
}

TEST_F(PrintDialog, TheOrderMailReadsAsItsPrintedLines)
{
    SmtpSink server;
    ASSERT_GT(server.Port(), 0);
    MailThrough(server.Port());
    InstallPrintDefinitions(Prog());
    // Drops every service the fixture set, including its LineForm entries, before the program's
    // own forms are installed. The empty update check is lost in this as well and has to be set
    // again afterwards.
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    PrintDialogServices().updateCheck = [] {};
    project->SetFileName(out + QStringLiteral("/Schulhaus.KIVO"));
    project->SetDeliveryAdressNo(1);
    OpenForm();
    form->show();
    QTest::mouseClick(form->RBForm1, Qt::LeftButton, {}, QPoint(8, form->RBForm1->height() / 2));
    QTest::mouseClick(form->RGOutput3, Qt::LeftButton, {}, QPoint(8, form->RGOutput3->height() / 2));
    ASSERT_TRUE(form->RGOutput3->isChecked());
    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail wurde gesendet.")});
    const QString body = QString::fromUtf8(server.Part(1, QStringLiteral("body")));
    // Columns set by blanks, a block's lines as a reader writes them: no tabs, no quoting.
    EXPECT_FALSE(body.contains(u'\t')) << body.toStdString();
    EXPECT_FALSE(body.contains(u'"')) << body.toStdString();
    // The lines of the address block stand in one line, separated by commas. The street was given
    // with a line end of its own, which must not leave an empty item between "Weg 1" and the town.
    EXPECT_TRUE(body.contains(QStringLiteral("Müller AG, Herr Müller, Weg 1, 3000 Bern"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Ventil Übergrösse"))) << body.toStdString();
}

TEST_F(PrintDialog, TheQuoteGoesToTheMailDialogAsPdf)
{
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    project->SetFileName(out + QStringLiteral("/Schulhaus.KIVO"));
    project->SetQuoteNo(QStringLiteral("Q42"));
    QStringList attachments;
    bool send = true;
    PrintDialogServices().sendMail = [&](QWidget*, cHKProgOptions*, cHTMLHelp*, const QString& recipient, const QString& subject,
                                         const QString& body, const QString& attachment) {
        EXPECT_EQ(recipient, QStringLiteral("kunde@example.ch"));
        EXPECT_TRUE(subject.endsWith(QStringLiteral("Q42"))) << subject.toStdString();
        EXPECT_TRUE(body.startsWith(cSalutation(QStringLiteral("Herr Müller")).GetSalutation() + QStringLiteral("\r\n\r\n")));
        // Has to be checked inside the call, while the PDF still exists: if the mail is not sent,
        // the file is removed as soon as the call returns.
        EXPECT_TRUE(pdftest::ReadersAccept(attachment));
        attachments << attachment;
        return send;
    };
    for (int i = 0; i < 3; ++i) {
        // Two quotes are sent and the third is not. The names must not collide with files already
        // there, so Q42 is followed by Q421 and Q422. The first two remain in the folder; the last
        // is deleted again.
        send = i < 2;
        OpenForm();
        Choose(form->RBForm7, form->RGOutput3);
        form->ActionOk->trigger();
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    const QString offers = QFileInfo(UserIni()).absolutePath() + QStringLiteral("/offers/");
    EXPECT_EQ(attachments, QStringList({offers + QStringLiteral("Q42.PDF"), offers + QStringLiteral("Q421.PDF"),
                                        offers + QStringLiteral("Q422.PDF")}));
    EXPECT_TRUE(QFileInfo::exists(offers + QStringLiteral("Q421.PDF")));
    EXPECT_FALSE(QFileInfo::exists(offers + QStringLiteral("Q422.PDF"))) << "an unsent quote is removed";

    // A quote number read from a project file names a file in the quotes folder, not a path.
    attachments.clear();
    send = true;
    project->SetQuoteNo(QStringLiteral("../../Q42"));
    OpenForm();
    Choose(form->RBForm7, form->RGOutput3);
    form->ActionOk->trigger();
    // The list was cleared and the quote is sent this time, so exactly one path is expected. Its
    // folder must be the quotes folder itself, whatever the number contains.
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(QFileInfo(attachments[0]).absolutePath() + u'/', offers);
}

// The program's own forms and definition files: the order and the object list of the sample
// project to a PDF file and a text file.
TEST_F(PrintDialog, TheProgramsFormsReachEveryFileOutput)
{
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    OpenForm();
    EXPECT_TRUE(form->RBForm7->isHidden()) << "not an internal user";
    for (QRadioButton* button : {form->RBForm1, form->RBForm2, form->RBForm3, form->RBForm4, form->RBForm5, form->RBForm6})
        EXPECT_FALSE(button->isHidden()) << button->objectName().toStdString();

    // The table holds functions instead of button pointers because every round opens a new dialog.
    // A pointer taken from the first one would refer to a destroyed widget in the second round.
    const struct {
        QRadioButton* (*button)(TFrmPrint&);
        QRadioButton* (*output)(TFrmPrint&);
        QString file;
    } cases[] = {
        {[](TFrmPrint& f) { return f.RBForm1; }, [](TFrmPrint& f) { return f.RGOutput6; }, QStringLiteral("/order.pdf")},
        {[](TFrmPrint& f) { return f.RBForm3; }, [](TFrmPrint& f) { return f.RGOutput6; }, QStringLiteral("/object.pdf")},
        {[](TFrmPrint& f) { return f.RBForm3; }, [](TFrmPrint& f) { return f.RGOutput4; }, QStringLiteral("/object.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        OpenForm();
        Choose(c.button(*form), c.output(*form));
        form->EditOutputFile->setText(out + c.file);
        // Cleared after the dialog is set up, so that the single message counted below is the one
        // of the output.
        display.shown.clear();
        form->ActionOk->trigger();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        ASSERT_EQ(display.shown.size(), 1) << display.shown.value(0).text.toStdString();
        EXPECT_TRUE(display.shown[0].text.contains(out + c.file)) << display.shown[0].text.toStdString();
        if (c.file.endsWith(QStringLiteral(".pdf")))
            EXPECT_TRUE(pdftest::ReadersAccept(out + c.file));
        else
            EXPECT_TRUE(QString::fromLatin1(kivotest::ReadFile(out + c.file)).contains(QStringLiteral("Konsole")));
    }
}

// A long order or offer takes seconds to write as a PDF or to print: once the output has gone on
// for a while (here from its first page) its progress shows, under the text of the language file,
// with a step a page, and it goes with the output.
TEST_F(PrintDialog, ALongPdfOrPrintShowsItsProgressWhileItIsWritten)
{
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    // With the two sample articles this makes 152 records, enough for several pages. The texts
    // differ by floor, from 0 for the first ten to 14 for the last ten.
    for (int i = 0; i < 150; ++i)
        project->AddElement(Article(QStringLiteral("Montage Heizkörper, Regiestunden Etage %1").arg(i / 10), 98.5));
    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    // The printer is shared by the whole application. The guard also runs when an ASSERT leaves
    // the test early, so the file name does not stay set for later tests.
    const auto restore = qScopeGuard([&] { printer.setOutputFileName(QString()); });
    const struct {
        bool printed;
        QString file;
        int textId;
        QString title;
    } cases[] = {
        {false, out + QStringLiteral("/bestellung.pdf"), 1148, QStringLiteral("Das PDF wird geschrieben ...")},
        {true, out + QStringLiteral("/bestellung gedruckt.pdf"), 1501, QStringLiteral("Das Formular wird gedruckt ...")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Takes the place of the printer dialog: it directs the printer to a PDF file and returns
        // 1 for confirmed. No real printer is needed, and the pages of the printed document can be
        // counted just like those of the export.
        PrintDialogServices().printerDialog = [&](QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(c.file);
            return 1;
        };
        cBusyProgressKIVO::SetShowAfter(0);
        OpenForm();
        form->show();
        display.shown.clear();
        Choose(form->RBForm1, c.printed ? form->RGOutput2 : form->RGOutput6);
        if (!c.printed)
            form->EditOutputFile->setText(c.file);
        QStringList titles;
        QList<int> steps;
        {
            // The block limits the event filter to this one output. The titles and steps are
            // copied out at its end because the recorder is destroyed there.
            const ProgressWindowsShown shown;
            QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
            titles = shown.titles;
            steps = shown.steps;
        }
        EXPECT_EQ(form->result(), QDialog::Accepted) << ShownTexts().join(u'|').toStdString();
        if (!c.printed) {
            ASSERT_EQ(display.shown.size(), 1) << ShownTexts().join(u'|').toStdString();
            EXPECT_TRUE(display.shown[0].text.contains(c.file)) << display.shown[0].text.toStdString();
        }
        ASSERT_TRUE(pdftest::ReadersAccept(c.file));
        EXPECT_EQ(titles, QStringList{c.title});
        EXPECT_EQ(titles.value(0), GetTextById(c.textId));
        // More than one step is required first. With a single page, a progress window that has a
        // fixed maximum of 1 would also match the page count.
        EXPECT_GT(steps.value(0), 1);
        EXPECT_EQ(QString::number(steps.value(0)), QString::fromStdString(pdftest::PdfInfo(c.file, "Pages"))) << "a step a page";
        EXPECT_TRUE(form->findChildren<TFrmProgress*>().isEmpty()) << "the progress goes with the output";
    }
}

// What openpyxl reads in the workbook: one "reference, type, value" line a cell.
QStringList WorkbookCells(const QString& file)
{
    // Reports a failing reader as a test failure of its own, with Python's error text, and still
    // returns the lines it got. Callers split each line at the tabs.
    QProcess python;
    // Debian's own interpreter, which has openpyxl.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KIVO_SOURCE_DIR "/kivo/ui/output/tests/read_workbook.py"), file});
    python.waitForFinished(20000);
    const QString text = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return text.split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(PrintDialog, TheOrderWorkbookHoldsNumbersLinesAndAHeaderRow)
{
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    project->SetDeliveryDate(QDate(2025, 4, 1));
    project->SetDeliveryAdressNo(1);
    OpenForm();
    form->show();
    QTest::mouseClick(form->RBForm1, Qt::LeftButton, {}, QPoint(8, form->RBForm1->height() / 2));
    QTest::mouseClick(form->RGOutput5, Qt::LeftButton, {}, QPoint(8, form->RGOutput5->height() / 2));
    ASSERT_TRUE(form->RGOutput5->isChecked());
    const QString book = out + QStringLiteral("/bestellung.xlsx");
    form->EditOutputFile->setText(book);
    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
    ASSERT_EQ(display.shown.size(), 1) << ShownTexts().join(u'|').toStdString();
    EXPECT_TRUE(display.shown[0].text.contains(book)) << display.shown[0].text.toStdString();

    const QStringList cells = WorkbookCells(book);
    // Joined into one text so that an amount can be looked up with its type before it and the line
    // end after it; that keeps "30" from matching 300. The last line has no line end, hence the
    // second condition.
    const QString all = cells.join(u'\n');
    // The amounts are numbers: 30.00 gross, 15 % off to 25.50 net, rounded by 3 cents; 8.1 % VAT
    // on the net, and 27.60 to pay.
    for (const char* amount : {"30", "25.5", "0.03", "2.07", "27.6"})
        EXPECT_TRUE(all.contains(QStringLiteral("\tn\t") + QLatin1String(amount) + u'\n')
                    || all.endsWith(QStringLiteral("\tn\t") + QLatin1String(amount)))
            << amount << "\n"
            << all.toStdString();
    // The amount to pay must not appear as text. It comes from 25.50 net plus 8.1 % VAT, 2.0655 or
    // rounded 2.07, which makes 27.57, and the 0.03 of rounding brings it to 27.60.
    EXPECT_FALSE(all.contains(QStringLiteral("\ts\t27.60"))) << all.toStdString();
    // A block's lines stand in one cell, one after the other and without the comma text's quotes:
    // no cell is broken into lines.
    EXPECT_TRUE(all.contains(QStringLiteral("\ts\tMüller AG, Herr Müller, Weg 1, 3000 Bern"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("\\n"))) << all.toStdString();
    EXPECT_FALSE(all.contains(u'"')) << all.toStdString();
    // The column captions form a row above the positions.
    const cVCLTranslator* texts = cVCLTranslator::GetInstance();
    const QString modelCaption = texts->GetText(QStringLiteral("printforms"), QStringLiteral("Best_ColModel"), true);
    // Rows in a workbook start at 1, so 0 can mean "not found yet". Only the first hit of each
    // text is kept.
    int captionRow = 0, positionRow = 0;
    for (const QString& cell : cells) {
        const QStringList f = cell.split(u'\t');
        // Cuts the column letter off the reference: "B12" gives 12. This holds for the columns A
        // to Z.
        const int row = f[0].mid(1).toInt();
        if (f[2] == modelCaption && !captionRow)
            captionRow = row;
        if (f[2] == QStringLiteral("Ventil Übergrösse") && !positionRow)
            positionRow = row;
    }
    EXPECT_GT(captionRow, 0) << all.toStdString();
    EXPECT_GT(positionRow, captionRow) << all.toStdString();
}

// The quote letter shown on screen takes no number; a real output gives the project one.
TEST_F(PrintDialog, TheQuoteOnScreenTakesNoNumber)
{
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    // The project must start without a number, so that one found later can only have been given by
    // building the form.
    project->SetQuoteNo(QString());
    OpenForm();
    Choose(form->RBForm7, form->RGOutput1);
    EXPECT_NE(form->CreatePrintForm(), nullptr);
    EXPECT_EQ(project->GetQuoteNo(), QString());
    Choose(form->RBForm7, form->RGOutput6);
    // The number is assigned while the form is being built for the PDF, before any file is
    // written, because the letter prints it. Building the same form for the screen has left it
    // empty.
    EXPECT_NE(form->CreatePrintForm(), nullptr);
    EXPECT_TRUE(project->GetQuoteNo().startsWith(QStringLiteral("KIVO"))) << project->GetQuoteNo().toStdString();
}

TEST_F(PrintDialog, TheRecordDialogsReachTheConditionsDialog)
{
    // Connects the record dialogs with the dialogs of the output folder. Afterwards a caller that
    // knows only recorddialogs::ShowConditions gets the real conditions dialog.
    InstallOutputDialogs();
    WhenShown([](QDialog* d) {
        auto* conditions = qobject_cast<TFrmRabatte*>(d);
        // A failed ASSERT leaves only this function, not the test. WhenShown then rejects the
        // dialog that is still open, so ShowConditions returns and the test goes on to fail.
        ASSERT_NE(conditions, nullptr);
        conditions->ActionOk->trigger();
    });
    EXPECT_TRUE(recorddialogs::ShowConditions(nullptr, project.get(), nullptr));
}

// The quote letter of the sample project, stored as PDF in the quotes folder for the mail dialog.
TEST_F(PrintDialog, TheProgramsQuoteLetterGoesToTheMailDialog)
{
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    project->SetFileName(out + QStringLiteral("/Schulhaus.KIVO"));
    QString attached;
    // Set after the services were replaced as a whole, since an earlier assignment would have been
    // discarded with them.
    PrintDialogServices().sendMail = [&](QWidget*, cHKProgOptions*, cHTMLHelp*, const QString&, const QString&, const QString&,
                                         const QString& attachment) {
        attached = attachment;
        EXPECT_TRUE(pdftest::ReadersAccept(attachment));
        return true;
    };
    OpenForm();
    Choose(form->RBForm7, form->RGOutput3);
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(project->GetQuoteNo().isEmpty()) << "the project got its quote number";
    // The quote number is given during the output, so the expected file name can be put together
    // only now, from what the project holds.
    EXPECT_EQ(attached,
              QFileInfo(UserIni()).absolutePath() + QStringLiteral("/offers/") + project->GetQuoteNo() + QStringLiteral(".PDF"));
}

// The preview gets the list with printing allowed only for complete order data; a cancelled
// printer dialog prints nothing and the dialog still closes.
TEST_F(PrintDialog, ScreenAndPrinter)
{
    struct Shown {
        int pages;
        bool printing;
        QString title;
    };
    QList<Shown> previews;
    // Records what the dialog hands over instead of opening a window. The page height of 2970
    // agrees with an A4 sheet measured in tenths of a millimetre.
    PrintDialogServices().preview = [&](QWidget*, cPrintList* list, const cPrintFormRanges& ranges, bool printing,
                                        const QString& title, cHTMLHelp*, const std::function<void()>&) {
        EXPECT_EQ(ranges.getHeight(), 2970);
        previews.append({list->getPageCount(), printing, title});
    };
    int printerDialogs = 0;
    PrintDialogServices().printerDialog = [&](QWidget*) {
        // Returning 0 means the user cancelled the printer dialog, so nothing is printed, while
        // the counter still tells that the dialog was reached.
        ++printerDialogs;
        return 0;
    };
    OpenForm();
    Choose(form->RBForm3, form->RGOutput1);
    form->ActionOk->trigger();
    // From here on the order data are incomplete and the question is answered No. The preview
    // still opens, so there are two in the end, but the second may not offer printing.
    project->SetPhoneNo(QString());
    display.answer = iMessageDisplay::No;
    OpenForm();
    Choose(form->RBForm3, form->RGOutput1);
    form->ActionOk->trigger();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].pages, 1);
    EXPECT_TRUE(previews[0].printing);
    EXPECT_FALSE(previews[1].printing) << "incomplete order data";
    EXPECT_TRUE(previews[0].title.startsWith(QStringLiteral("KIVO ")));

    // The printer with incomplete data answered No: nothing, not even the printer dialog.
    OpenForm();
    Choose(form->RBForm3, form->RGOutput2);
    form->ActionOk->trigger();
    // The answer No stops the output before the printer is chosen. The dialog nevertheless closes
    // as accepted, and so it does below when the printer dialog is reached and cancelled.
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    display.answer = iMessageDisplay::Yes;
    project->SetPhoneNo(QStringLiteral("031 1"));
    OpenForm();
    Choose(form->RBForm3, form->RGOutput2);
    form->ActionOk->trigger();
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Answers the questions in turn, Yes when the script is used up.
struct ScriptedDisplay : RecordingDisplay {
    QList<Answer> script;
    Answer Ask(const QString& text, bool withCancel) override
    {
        // Called so that the question is recorded like any other; the answer it returns is ignored
        // in favour of the script.
        RecordingDisplay::Ask(text, withCancel);
        return script.isEmpty() ? Yes : script.takeFirst();
    }
};

TEST_F(PrintDialog, NoMailWithoutTheUsersWord)
{
    // Takes the messages and questions while it exists, so the checks of this test read its lists
    // and not those of the fixture's display.
    ScriptedDisplay scripted;
    project->SetFileName(out + QStringLiteral("/Schulhaus.KIVO"));
    // Saved first (Yes), then the mail declined: text 1049, nothing sent, the dialog closes.
    scripted.script = {iMessageDisplay::Yes, iMessageDisplay::No};
    OpenForm();
    Choose(form->RBForm2, form->RGOutput3);
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(scripted.shown.size(), 1);
    EXPECT_EQ(scripted.shown[0].text, QStringLiteral("Es wurde nichts gesendet."));
    EXPECT_EQ(form->GetMailRecipient(), QByteArray("offerte@morvell.example"));
    EXPECT_TRUE(form->GetMailSubject().endsWith(" - Offertanfrage"));

    // Not saved: no mail either, and no message.
    scripted.shown.clear();
    scripted.script = {iMessageDisplay::No};
    OpenForm();
    Choose(form->RBForm1, form->RGOutput3);
    form->ActionOk->trigger();
    // Refusing to save ends the mail before its own question, so unlike the refusal above there is
    // no message. The recipient is nevertheless set and differs from the one of RBForm2.
    EXPECT_TRUE(scripted.shown.isEmpty());
    EXPECT_EQ(form->GetMailRecipient(), QByteArray("bestellung@morvell.example"));
}

} // namespace

TEST_F(PrintDialog, ARemarkTheOrderCannotHoldIsRefusedWithTheLinesItPrints)
{
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallPrintForms(PrintDialogServices());
    PrintDialogServices().updateCheck = [] {};
    OpenForm();
    Choose(form->RBForm1, form->RGOutput6);
    const QString pdf = out + QStringLiteral("/bestellung.pdf");
    form->EditOutputFile->setText(pdf);
    // One typed line, ten thousand characters: far more wrapped lines than the order's head holds.
    QString remark;
    // The sentence has 67 characters including its last blank. 149 repetitions give 9983, so the
    // loop ends after 150 with 10050 characters, all in one line without a break.
    while (remark.size() < 10000)
        remark += QStringLiteral("Anlieferung nur werktags zwischen 07.30 und 11.45 Uhr, Rampe Nord. ");
    form->MemoComment->setPlainText(remark);
    // The check applies only to a comment that is printed, and the box may be off from the stored
    // settings.
    if (!form->ChkBoxPrintComment->isChecked())
        form->ChkBoxPrintComment->click();
    display.shown.clear();
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), 0);
    const QStringList shown = ShownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    // The message has to quote the beginning of the remark and speak of lines, so that the user
    // sees how his single line was wrapped and where it has to be cut.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Anlieferung nur werktags"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Zeilen"))) << shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "nothing printed";
}

namespace {

// The user's typing, letter by letter, umlauts included (QTest::keyClicks takes ASCII only).
void TypeLetters(QWidget* widget, const QString& text)
{
    // The widget inserts the text the event carries, so the key code can stay unknown. The events
    // go straight to the given widget, and a release follows each press as on a keyboard. Existing
    // text is not removed first.
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &release);
    }
}

// The words pdftotext finds on the first page right after `label`, as long as they follow one
// another as the words of one text do.
QString TextAfter(const QString& pdf, const QString& label)
{
    const std::vector<pdftest::WordBox> words = pdftest::Words(pdf);
    // Looks for one whole word, so the label has to be a single word as well. If it is not on the
    // first page, the result names the absent label and the failing comparison explains itself.
    const auto found = std::find_if(words.begin(), words.end(), [&](const pdftest::WordBox& w) {
        return w.page == 1 && QString::fromStdString(w.text) == label;
    });
    if (found == words.end())
        return QStringLiteral("<no %1>").arg(label);
    std::vector<pdftest::WordBox> line;
    // Words belong to the same line if their upper edges differ by less than 1. Only those to the
    // right of the label are taken, and they are sorted afterwards because the order in the PDF
    // need not be the order on the page.
    for (const pdftest::WordBox& w : words)
        if (w.page == 1 && std::abs(w.yMin - found->yMin) < 1 && w.xMin > found->xMax)
            line.push_back(w);
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    QStringList text;
    double right = found->xMax;
    for (const pdftest::WordBox& w : line) {
        // A gap of more than 8 ends the text, which keeps the next column out: after a word ending
        // at 100, one starting at 104 still belongs to it and one starting at 130 does not.
        if (w.xMin - right > 8)
            break;
        text << QString::fromStdString(w.text);
        right = w.xMax;
    }
    return text.join(u' ');
}

} // namespace

// A project without its object name printed as an offer and as an order: the print asks for the
// offer terms first, then for the missing data, and the name the user types into the project
// data dialog is the one the document prints, not the empty one from before the question.
TEST_F(PrintDialog, TheDataTypedForAnIncompleteProjectAreTheDataPrinted)
{
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallOutputDialogs();
    PrintDialogServices().updateCheck = [] {};
    const QString label = GetTranslator()->GetText(QStringLiteral("printforms"), QStringLiteral("Best_Objekt"), true);
    ASSERT_FALSE(label.isEmpty());
    const QString typed = QStringLiteral("Überbauung Sägematt, Haus B");
    const struct {
        // A pointer to a member names the button without needing a dialog. It is applied to the
        // dialog of the current round, since each case opens its own.
        QRadioButton* TFrmPrint::*button;
        bool offer;
        QString file;
    } cases[] = {
        {&TFrmPrint::RBForm5, true, QStringLiteral("/Angebot Sägematt.pdf")},
        {&TFrmPrint::RBForm1, false, QStringLiteral("/Bestellung Sägematt.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The previous round has filled the caption in, so it is blanked again to make the project
        // incomplete. TypeLetters also counts on the field being empty.
        project->SetCaption(QString());
        project->SetObjectLocation(QStringLiteral("Bulle"));
        ASSERT_FALSE(project->IsOrderDataComplete());
        OpenForm();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        Choose((*form).*c.button, form->RGOutput6);
        const QString pdf = out + c.file;
        form->EditOutputFile->setText(pdf);
        display.shown.clear();
        display.asked.clear();
        display.answer = iMessageDisplay::Yes;
        QStringList seen;
        // The steps are queued in the order the dialogs are expected and have to be set up before
        // the click on Ok, which does not return until those dialogs are closed.
        dlgtest::ModalScript script;
        if (c.offer) {
            script.Then<TFrmAngebotDetails>([&](TFrmAngebotDetails& details) {
                // Records how many questions had been asked when the dialog opened. Zero proves
                // that the offer terms come before the question about the missing data.
                seen << QStringLiteral("details after %1 questions").arg(display.asked.size());
                QTest::mouseClick(details.findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
            });
        }
        script.Then<TFrmPrjData>([&](TFrmPrjData& data) {
            seen << QStringLiteral("project data after %1").arg(display.asked.value(0));
            data.EditPrjName->setFocus();
            TypeLetters(data.EditPrjName, typed);
            QTest::mouseClick(data.findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
        });
        QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
        // Nothing left over means that each expected dialog really opened; otherwise its checks
        // would simply not have run.
        EXPECT_EQ(script.Pending(), 0u);
        QStringList expected;
        if (c.offer)
            expected << QStringLiteral("details after 0 questions");
        expected << QStringLiteral("project data after %1").arg(GetTextById(1034));
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(display.asked, QStringList{GetTextById(1034)});
        EXPECT_EQ(project->GetCaption(), typed);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        ASSERT_TRUE(pdftest::ReadersAccept(pdf)) << ShownTexts().join(u'|').toStdString();
        // Reads the name back from the finished PDF. The project holding the right caption is not
        // enough, because the print could have been prepared before the caption was typed.
        EXPECT_EQ(TextAfter(pdf, label).toStdString(), typed.toStdString());
        form.reset();
    }
}

// Mailed, the order of a project without a name goes out with the name the user types, after
// the project was saved under a name of its own.
TEST_F(PrintDialog, TheMailedOrderCarriesTheDataTypedBeforeTheMail)
{
    SmtpSink server;
    ASSERT_GT(server.Port(), 0);
    MailThrough(server.Port());
    InstallPrintDefinitions(Prog());
    PrintDialogServices() = cPrintDialogServices();
    InstallOutputDialogs();
    PrintDialogServices().updateCheck = [] {};
    const QString saved = out + QStringLiteral("/Sägematt Haus B.KIVO");
    // The project has no file name yet, so saving before the mail has to ask for one. This answers
    // in place of the file dialog, and the guard below removes it again because the chooser is
    // shared by all projects.
    cKIVOProject::SetSaveFileChooser([saved](QWidget*, const QString&, const QString&, const QString&) { return saved; });
    const auto noChooser = qScopeGuard([] { cKIVOProject::SetSaveFileChooser(nullptr); });
    const QString typed = QStringLiteral("Überbauung Sägematt, Haus B");
    project->SetCaption(QString());
    project->SetObjectLocation(QStringLiteral("Bulle"));
    OpenForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Choose(form->RBForm1, form->RGOutput3);
    dlgtest::ModalScript script;
    script.Then<TFrmPrjData>([&](TFrmPrjData& data) {
        data.EditPrjName->setFocus();
        TypeLetters(data.EditPrjName, typed);
        QTest::mouseClick(data.findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
    });
    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
    EXPECT_EQ(script.Pending(), 0u);
    // Checked to make sure that it was the question about incomplete data that led to the project
    // data dialog.
    ASSERT_EQ(display.asked.value(0), GetTextById(1034));
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail wurde gesendet.")});
    EXPECT_TRUE(QFileInfo::exists(saved));
    // The mail's head names the project, its delivery line the object.
    const QString body = QString::fromUtf8(server.Part(1, QStringLiteral("body")));
    // Exactly two occurrences are expected. One alone would mean that either the head or the
    // delivery line was still made from the empty name.
    EXPECT_EQ(body.count(typed), 2) << body.toStdString();
    EXPECT_EQ(project->GetFileName(), saved);
}
