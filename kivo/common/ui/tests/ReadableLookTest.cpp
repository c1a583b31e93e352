// What a user reads of the program look: command button labels against their panels in every
// state, and Qt's own boxes and dialogs in the dialog language of the shipped language files.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/QtMessageDisplay.h"
#include "kivo/common/testing/ShippedLanguages.h"
#include "kivo/common/ui/testing/Readability.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Command buttons as the forms build them: alone on a small panel, the row on a bottom panel.
struct CommandRow {
    // Everything below is a child of this dialog, so Qt frees panels, actions and buttons with it,
    // and the raw pointers in both lists stay valid as long as the struct lives.
    QDialog form;
    vcl::Panel* bottom;
    QList<QAction*> actions;
    QList<vcl::SpeedButton*> buttons;

    CommandRow()
    {
        form.setObjectName("FrmLook");
        form.resize(420, 120);
        auto* layout = new QVBoxLayout(&form);
        layout->addStretch();
        bottom = new vcl::Panel(&form, "PanelBottom");
        bottom->SetAlign(vcl::Align::Bottom);
        layout->addWidget(bottom);
        auto* row = new QHBoxLayout(bottom);
        for (const char* name : {"Ok", "Cancel", "Apply"}) {
            auto* action = new QAction(QStringLiteral("&") + QLatin1String(name) + QStringLiteral(" Knopf"), &form);
            auto* panel = new vcl::Panel(bottom, QStringLiteral("PanelBut") + QLatin1String(name));
            // Panel and button are both 110 by 26 and the button sits at 0, 0, so it covers its
            // panel entirely and the label has to stand out against that panel.
            panel->setFixedSize(110, 26);
            auto* button = new vcl::SpeedButton(panel, QStringLiteral("But") + QLatin1String(name));
            button->setGeometry(0, 0, 110, 26);
            button->SetAction(action);
            row->addWidget(panel);
            actions << action;
            buttons << button;
        }
    }
};

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper; the
// calling test goes on. Waiting for exposure comes before activation, so that the window is on
// screen when it becomes the active one.
void ShowActive(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

} // namespace

TEST(ReadableLook, CommandButtonLabelsKeepTheirContrastInEveryState)
{
    cHKProgDesigner* designer = cHKProgDesigner::GetInstance();
    designer->Activate();
    designer->EnableFlatButtonUpdate();
    CommandRow dialog;
    ShowActive(dialog.form);
    // Index 2 is "Apply". With one of the three disabled, both rounds of measuring below cover
    // enabled and disabled buttons together.
    dialog.actions[2]->setEnabled(false);

    // As a dialog gets the look when it becomes active.
    designer->DesignForm(&dialog.form);
    EXPECT_EQ(uitest::UnreadableButtons(&dialog.form).join(u'\n'), QString());

    // As the main window keeps its buttons: registered for the hover, disabled ones raised.
    designer->RemoveAllControls();
    designer->DesignMainForm(&dialog.form);
    for (QObject* panel : dialog.bottom->children())
        if (auto* p = qobject_cast<vcl::Panel*>(panel))
            designer->UpdateSpeedButtons(p->parentWidget());
    EXPECT_FALSE(dialog.buttons[2]->Flat());
    EXPECT_EQ(uitest::UnreadableButtons(&dialog.form).join(u'\n'), QString());

    // The measure sees a label that cannot be read: white on the light grey of a plain window.
    dialog.buttons[0]->SetFontColor(QColor(0xF0, 0xF0, 0xF0));
    static_cast<vcl::Panel*>(dialog.buttons[0]->parentWidget())->SetColor(Qt::white);
    // Text F0F0F0 on white has a contrast of about 1.14 by the WCAG formula, well below the bound
    // of 1.5. Without this counter-check, a measure that accepts everything would also pass the
    // two expectations above.
    EXPECT_LT(uitest::MeasureButton(dialog.buttons[0]).normal, 1.5);
}

namespace {

class QtTexts : public ::testing::Test {
protected:
    void SetUp() override { kivotest::ProgramWithShippedLanguages(); }
    // Runs even when an ASSERT ended the test body early, so replacing the process-wide program
    // file does not depend on the body reaching its end.
    void TearDown() override { platform::OverrideProgramFile(QString()); }
};

struct Language {
    int number;
    const char *yes, *no, *cancel, *confirm, *error, *saveAs, *open;
};

} // namespace

TEST_F(QtTexts, BoxesAndFileDialogsSpeakTheDialogLanguageAfterEveryChange)
{
    const Language languages[] = {
        {2, "&Oui", "&Non", "Annuler", "Confirmation", "Erreur", "Enregistrer sous", "Ouvrir"},
        {1, "&Ja", "&Nein", "Abbrechen", "Bestätigen", "Fehler", "Speichern unter", "Öffnen"},
        {3, "&Sì", "&No", "Annulla", "Conferma", "Errore", "Salva come", "Apri"},
    };
    // One display object serves the three languages in a row, so the texts of Qt have to be
    // exchanged at each change, not just loaded once.
    cQtMessageDisplay display;
    for (const Language& l : languages) {
        cDialogSprache().SetNewLanguage(l.number);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        QStringList seen;
        // Queued before Ask, because Ask blocks in the event loop of the modal box. The timer
        // fires inside that loop, reads the texts and clicks Cancel, which ends the box and
        // becomes the return value checked below.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen << box->windowTitle();
            for (auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                seen << box->button(which)->text();
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(display.Ask("?", true), iMessageDisplay::Cancel);
        EXPECT_EQ(seen, QStringList({l.confirm, l.yes, l.no, l.cancel})) << l.number;

        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Assigned rather than appended: the four texts of the question are dropped and only
            // this title is compared.
            seen = {box->windowTitle()};
            box->accept();
        });
        display.Show(iMessageDisplay::Kind::Error, "!", QString());
        EXPECT_EQ(seen, QStringList({l.error})) << l.number;

        for (auto [mode, title] : {std::pair{QFileDialog::AcceptSave, l.saveAs}, std::pair{QFileDialog::AcceptOpen, l.open}}) {
            QFileDialog files;
            // Qt's own dialog takes its title from the loaded translation; a native one would be
            // named by the platform.
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.setAcceptMode(mode);
            EXPECT_EQ(files.windowTitle(), QString::fromUtf8(title)) << l.number;
        }
    }
}
