/*
 * Drives dialogs derived from TUrForm, and the progress window, through real activations, key
 * presses and clicks. Becoming the active window is what triggers the work: the form fetches its
 * texts from the loaded language file and gets the program look, so texts are checked after
 * Activate has run. Translator, designer, message display and settings are shared by the process;
 * the fixture loads the language file anew for each test, and a recording display catches messages
 * where they matter. Modal boxes block their caller, so the timer that closes one has to be set
 * beforehand.
 */
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/DlgProgress.h"
#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/help/ClsHTMLHelp.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"

#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/testing/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Both forms have an ActionCancel with a different text, "&Schliessen" and "&Abbrechen", so a
// progress window translated from the wrong section would be noticed. In this ordinary string the
// line breaks are real ones.
const char* kUrFormGerman =
    "[strings]\n1005=Fehler beim Übersetzen\n1026=Bitte alle Pflichtfelder ausfüllen\n1020=Projekte laden\n"
    "[FrmSample]\nFrmSample=Beispiel\nLabName=Name:\nEditName=Vorgabe\nEditNameHINT=Name des Kunden\n"
    "MemoNote=Notiz\nCBCity=Bern,Zürich\nActionCancel=&Schliessen\n"
    "[FrmProgress]\nFrmProgress=Fortschritt\nActionCancel=&Abbrechen\n";

// Records the pages the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by its name through Qt's meta-object system, as registered with setUrlHandler. It
    // therefore has to stay a slot of a Q_OBJECT class, and the moc include at the end belongs to
    // it.
    void Open(const QUrl& url) { urls << url; }
};

class TFrmSample : public TUrForm {
public:
    // Chooses what GetTranslationExclusions throws. The form asks for its exclusions while
    // translating, so a throw there makes the translation fail before LabName is changed.
    enum class Fail { None, Runtime, ProgramError };
    explicit TFrmSample(bool failTranslation = false) : TFrmSample(failTranslation ? Fail::Runtime : Fail::None) {}
    explicit TFrmSample(Fail fail) : m_fail(fail)
    {
        setObjectName("FrmSample");
        auto* layout = new QVBoxLayout(this);
        LabName = new QLabel("Name", this);
        LabName->setObjectName("LabName");
        EditName = new QLineEdit(this);
        EditName->setObjectName("EditName");
        // AddRequiredLabel is given only the label; the buddy is what connects it to the field
        // whose content is checked.
        LabName->setBuddy(EditName);
        layout->addWidget(LabName);
        layout->addWidget(EditName);
        auto* bottom = new vcl::Panel(this, "Panel1");
        bottom->SetAlign(vcl::Align::Bottom);
        layout->addWidget(bottom);
        auto* row = new QHBoxLayout(bottom);
        auto* panelOk = new vcl::Panel(bottom, "PanelButOk");
        auto* l = new QHBoxLayout(panelOk);
        ButOk = new vcl::SpeedButton(panelOk, "ButOk");
        auto* ok = new QAction("OK", this);
        // Gives the tests something to read: an Enter that reaches OK leaves Accepted in result(),
        // while an untouched dialog still holds Rejected.
        connect(ok, &QAction::triggered, this, &QDialog::accept);
        ButOk->SetAction(ok);
        l->addWidget(ButOk);
        row->addWidget(panelOk);
    }
    QStringList* GetTranslationExclusions(QStringList& list) override
    {
        if (m_fail == Fail::Runtime)
            throw std::runtime_error("broken");
        if (m_fail == Fail::ProgramError)
            throw eHKProgError(2000, "calcerror", "Eigener Fehlertext", "fatal");
        return TUrForm::GetTranslationExclusions(list);
    }
    QLabel* LabName;
    QLineEdit* EditName;
    vcl::SpeedButton* ButOk;
    Fail m_fail;
};

class UrForm : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        kivotest::WriteFile(Prog() + "language/german.ini", kUrFormGerman);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }

    // Sets the active window directly as well, so that the activation does not depend on a window
    // manager granting it, and then runs the event loop for 10 ms so that pending events are
    // handled before the caller looks.
    static void Activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QTest::qWait(10);
    }
};

} // namespace

TEST_F(UrForm, TranslatesOnEveryActivation)
{
    TFrmSample form;
    Activate(&form);
    EXPECT_EQ(form.windowTitle(), "Beispiel");
    EXPECT_EQ(form.LabName->text(), "Name:");
    form.LabName->setText("changed by the program");
    // Another window has to become active in between; activating a form that is still active
    // brings no new activation event.
    QWidget other;
    Activate(&other);
    Activate(&form);
    EXPECT_EQ(form.LabName->text(), "Name:");
}

TEST_F(UrForm, FailedTranslationShows1005AndActivationGoesOn)
{
    RecordingDisplay display;
    cHKProgDesigner::GetInstance()->Activate();
    TFrmSample form(true);
    Activate(&form);
    ASSERT_FALSE(display.shown.isEmpty());
    EXPECT_EQ(display.shown[0].text, "Fehler beim Übersetzen");
    EXPECT_EQ(form.LabName->text(), "Name");
    // The look still came on: Enter presses OK.
    QTest::keyClick(form.EditName, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // Activated again (as when the message box closes), the failure is not shown a second time.
    const auto shown = display.shown.size();
    QWidget other;
    Activate(&other);
    Activate(&form);
    EXPECT_EQ(display.shown.size(), shown);
}

// Whatever the translation raised, text 1005 is the one box: a program error does not show itself
// as well when it is destroyed.
TEST_F(UrForm, FailedTranslationShowsOneBoxWhateverItRaised)
{
    for (auto fail : {TFrmSample::Fail::Runtime, TFrmSample::Fail::ProgramError}) {
        RecordingDisplay display;
        {
            // Lives in an inner block, so it is destroyed before the messages are counted, and
            // anything shown during that destruction is included.
            TFrmSample form(fail);
            Activate(&form);
        }
        ASSERT_EQ(display.shown.size(), 1) << static_cast<int>(fail);
        EXPECT_EQ(display.shown[0].text, "Fehler beim Übersetzen");
    }
}

TEST_F(UrForm, RequiredFields)
{
    RecordingDisplay display;
    // Whether the look is on or off, required labels end up bold.
    cHKProgDesigner::GetInstance()->SetLabelLook(true, false, QColor());
    TFrmSample form;
    EXPECT_TRUE(form.CheckRequiredFields(true));
    form.AddRequiredLabel(form.LabName, true);
    EXPECT_FALSE(form.CheckRequiredFields(false));
    EXPECT_TRUE(display.shown.isEmpty());
    EXPECT_FALSE(form.CheckRequiredFields(true));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, "Bitte alle Pflichtfelder ausfüllen");
    // A single blank already counts as filled in.
    form.EditName->setText(" ");
    EXPECT_TRUE(form.CheckRequiredFields(true));
    form.EditName->clear();
    QFont f = form.LabName->font();
    // Bold type is what marks a label as required when checking. With it taken away the empty
    // field passes, so code that changes this font also changes the rule.
    f.setBold(false);
    form.LabName->setFont(f);
    EXPECT_TRUE(form.CheckRequiredFields(true));
}

TEST_F(UrForm, TypedTextOutlivesTheNextActivation)
{
    TFrmSample form;
    auto* memo = new QPlainTextEdit(&form);
    memo->setObjectName("MemoNote");
    auto* city = new QComboBox(&form);
    city->setObjectName("CBCity");
    city->setEditable(true);
    city->addItems({"Berne", "Zurich"});
    Activate(&form);
    // The first activation brings the texts of the language file.
    EXPECT_EQ(form.EditName->text(), "Vorgabe");
    EXPECT_EQ(memo->toPlainText(), "Notiz");
    EXPECT_EQ(city->currentText(), "Bern");

    form.EditName->selectAll();
    // Typed key by key, as a user would: QLineEdit sets its modified mark for typing, while
    // setText clears it.
    QTest::keyClicks(form.EditName, "Meier");
    memo->selectAll();
    QTest::keyClicks(memo, "Eigene Notiz");
    city->lineEdit()->selectAll();
    QTest::keyClicks(city->lineEdit(), "Basel");
    form.EditName->setToolTip("von Hand");
    form.LabName->setText("von Hand");

    // A message box comes and goes; the dialog is active again.
    QTimer::singleShot(0, [] {
        // Runs inside the box's own event loop, since information() returns only after the box is
        // closed.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    QMessageBox::information(&form, "Hinweis", "Gespeichert");
    Activate(&form);

    EXPECT_EQ(form.EditName->text(), "Meier");
    EXPECT_EQ(memo->toPlainText(), "Eigene Notiz");
    EXPECT_EQ(city->currentText(), "Basel");
    // The list entries are still translated while the typed "Basel" stays in the edit line,
    // although both belong to the same combo box.
    EXPECT_EQ(city->itemText(1), "Zürich");
    // Hints and captions follow the language file at every activation.
    EXPECT_EQ(form.EditName->toolTip(), "Name des Kunden");
    EXPECT_EQ(form.LabName->text(), "Name:");
}

TEST_F(UrForm, HelpActionsReachTheHelpObject)
{
    // The help file name kivo_d.chm leads to the folder kivo_d, whose index.html is the page
    // opened at the end.
    kivotest::WriteFile(Prog() + "kivo_d/index.html", "<html></html>");
    UrlRecorder desktop;
    // The handler is registered for the whole process and points at a local object, so it has to
    // be removed before this test returns.
    QDesktopServices::setUrlHandler("file", &desktop, "Open");
    cHTMLHelp help;
    help.setHelpFile("kivo_d.chm");

    // Bound as the dialogs bind them: "Hilfe" on F1, "Hilfe Index" on Shift+F1.
    TFrmSample form;
    auto* actionHelp = new QAction("Hilfe", &form);
    actionHelp->setShortcut(Qt::Key_F1);
    QObject::connect(actionHelp, &QAction::triggered, &form, &TUrForm::ActionHelpExecute);
    auto* actionIdx = new QAction("Hilfe Index", &form);
    actionIdx->setShortcut(Qt::SHIFT | Qt::Key_F1);
    QObject::connect(actionIdx, &QAction::triggered, &form, &TUrForm::ActionHelpIdxExecute);
    form.addActions({actionHelp, actionIdx});
    Activate(&form);
    form.EditName->setFocus();

    // Without a help object nothing opens.
    QTest::keyClick(form.EditName, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(desktop.urls.isEmpty());

    form.setHTMLHelp(&help);
    int helpCalls = 0;
    // Counts that F1 arrived. Without it, an empty list of pages could also mean that the shortcut
    // never fired.
    QObject::connect(actionHelp, &QAction::triggered, [&helpCalls] { ++helpCalls; });
    QTest::keyClick(form.EditName, Qt::Key_F1);
    EXPECT_EQ(helpCalls, 1);
    EXPECT_TRUE(desktop.urls.isEmpty()); // the F1 action of the base form shows nothing
    QTest::keyClick(form.EditName, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(Prog() + "kivo_d/index.html"));
    QDesktopServices::unsetUrlHandler("file");
}

TEST_F(UrForm, ProgressWindowKeepsTheCaptionOfItsWork)
{
    TFrmSample owner;
    Activate(&owner);
    cProgressKIVO progress(&owner, 1020);
    auto* display = dynamic_cast<cKIVOProgress*>(progress.GetDisplay());
    ASSERT_NE(display, nullptr);
    TFrmProgress* window = display->Window();
    ASSERT_NE(window, nullptr);
    // Activated itself, then its owner, then itself again: its caption and button stay its own.
    for (QWidget* active : {static_cast<QWidget*>(window), static_cast<QWidget*>(&owner), static_cast<QWidget*>(window)}) {
        Activate(active);
        EXPECT_EQ(window->windowTitle(), "Projekte laden");
        EXPECT_EQ(window->ActionCancel->text(), "&Abbrechen");
    }

    // Started without a caption, the form's own caption from the language file applies.
    cKIVOProgress untitled(&owner);
    untitled.Start(QString());
    ASSERT_NE(untitled.Window(), nullptr);
    Activate(untitled.Window());
    EXPECT_EQ(untitled.Window()->windowTitle(), "Fortschritt");
}

TEST_F(UrForm, ProgressWindowShowsAndCancels)
{
    QWidget owner;
    owner.show();
    cProgressKIVO progress(&owner, 1020);
    auto* display = dynamic_cast<cKIVOProgress*>(progress.GetDisplay());
    ASSERT_NE(display, nullptr);
    TFrmProgress* window = display->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Projekte laden");
    display->SetMax(10);
    progress.Step();
    progress.Step();
    EXPECT_EQ(window->MainProgressBar->value(), 1);
    EXPECT_FALSE(display->IsCancelled());
    // 42 is neither Accepted (1) nor Rejected (0), so a call of accept or reject by the button
    // would overwrite it and be seen below.
    window->setResult(42);
    QTest::mouseClick(window->ButCancel, Qt::LeftButton);
    progress.Step();
    EXPECT_TRUE(display->IsCancelled());
    EXPECT_EQ(window->result(), 42); // the form's own cancel action did not run

    // Closing through the title bar only hides the window; the work goes on.
    window->close();
    EXPECT_FALSE(window->isVisible());
    display->End();
    EXPECT_EQ(display->Window(), nullptr);
    // A second End with no window left has to do nothing.
    display->End();
}

TEST_F(UrForm, ProgressWindowSuppressedBySetting)
{
    {
        // The inner block destroys the settings object before the progress starts, so the value is
        // in place when it is read.
        cProgIniFileUAC ini;
        ini.GetIniFile()->WriteBool("user", "noprogressshow", true);
    }
    QWidget owner;
    cProgressKIVO progress(&owner, 1020);
    EXPECT_EQ(progress.GetDisplay(), nullptr);
    // Without a display a step is not counted either: GetCount stays 0.
    progress.Step();
    EXPECT_EQ(progress.GetCount(), 0);

    cKIVOProgress direct(&owner);
    direct.Start("x");
    EXPECT_EQ(direct.Window(), nullptr);
    direct.SetPosition(3);

    cProgressKIVO noOwner(nullptr, 1020);
    EXPECT_EQ(noOwner.GetDisplay(), nullptr);
}

TEST_F(UrForm, ProgressCreatorCloneIsIndependent)
{
    auto creator = std::make_unique<cProgressCreatorKIVO>();
    auto clone = creator->Clone();
    // The original goes before the clone is used, so a clone that still pointed into it would fail
    // here.
    creator.reset();
    auto holder = clone->CreateProgress(nullptr, 1020);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetDisplay(), nullptr);
}

TEST_F(UrForm, EnterActsOnTheDialogThatBecameActive)
{
    cHKProgDesigner* d = cHKProgDesigner::GetInstance();
    d->Activate();
    TFrmSample first;
    TFrmSample second;
    Activate(&first);
    // From one dialog straight to another, and back again (as when a dialog opened from another
    // one closes).
    Activate(&second);
    // The designer's OK entry has to belong to the active dialog. Going directly from first to
    // second, without a window between, must leave second's button there; otherwise Enter would
    // accept the wrong dialog.
    EXPECT_EQ(d->OkEntry().button, second.ButOk);
    QTest::keyClick(second.EditName, Qt::Key_Return);
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(first.result(), QDialog::Rejected);

    Activate(&first);
    EXPECT_EQ(d->OkEntry().button, first.ButOk);
    QTest::keyClick(first.EditName, Qt::Key_Return);
    EXPECT_EQ(first.result(), QDialog::Accepted);
}

#include "UrFormTest.moc"
