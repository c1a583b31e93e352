/*
 * Translates hand-built forms from small language files and checks what the different kinds of
 * component show afterwards. The fixture writes a German file into a test installation and loads
 * it into the shared translator; the form tests then build their components, give them object
 * names and call TranslateComponent on the root. Section and key are found through those names, so
 * a component without an entry keeps its text. Loading has to come before translating, since the
 * translator works on the file it loaded last. In some tests a recording display is there to prove
 * that no message was raised.
 */
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"

#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/testing/TestHome.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The component name is the key; HINT added to it gives the tool tip, ITEMS the entries of a radio
// group. Lists are split at commas and quotes are optional, as "Typ eins","Typ zwei",Drei shows.
// In this raw string the line mark in MemoNote stays a backslash and an n, which the translator
// has to turn into a line break.
const char* kGerman = R"([strings]
1013=Bitte rufen Sie den Support an.
[FrmTest]
FrmTest=Testdialog
LabName=Name:
LabNameHINT=Der Name des Kunden
ButGo=Los $waehrung
ButGoHINT=Kostet $waehrung
GroupBox1=Gruppe
CBType="Typ eins","Typ zwei",Drei
TabSheet1=Allgemein
LVList="Spalte A","Spalte B",C
RGChoiceITEMS=Drucker,PDF
ActionSave=&Speichern
ActionSaveHINT=Projekt speichern
LabExcluded=nicht erwartet
LabOnExcludedPanel=auf ausgeschlossenem Panel
LabSame=LabSame
ActionNr=No.
MemoNote=Erste Zeile\nzweite Zeile
[global]
LabGlobal=Aus global
[FrameAdresse]
LabStreet=Strasse
[FrameTempHeat]
LabTemp=Heizen
[FrameTempCool]
LabTemp=Kühlen
)";

// Members are initialised in the order they are declared, so a parent has to stand before its
// children: group before labGlobal, adr1 before street1. The dialog comes first, as it is the root
// that owns them and is destroyed last.
struct Form {
    QDialog dialog;
    QLabel* labName = Add<QLabel>("LabName", &dialog);
    QPushButton* butGo = Add<QPushButton>("ButGo", &dialog);
    QGroupBox* group = Add<QGroupBox>("GroupBox1", &dialog);
    QLabel* labGlobal = Add<QLabel>("LabGlobal", group);
    QComboBox* combo = Add<QComboBox>("CBType", &dialog);
    QTabWidget* tabs = Add<QTabWidget>("PageControl1", &dialog);
    QTreeWidget* list = Add<QTreeWidget>("LVList", &dialog);
    vcl::RadioGroup* radios = Add<vcl::RadioGroup>("RGChoice", &dialog);
    QAction* save = Add<QAction>("ActionSave", &dialog);
    vcl::Panel* excludedPanel = Add<vcl::Panel>("PanelExcluded", &dialog);
    QLabel* labOnExcluded = Add<QLabel>("LabOnExcludedPanel", excludedPanel);
    QLabel* labExcluded = Add<QLabel>("LabExcluded", &dialog);
    QLabel* labSame = Add<QLabel>("LabSame", &dialog);
    QPlainTextEdit* memo = Add<QPlainTextEdit>("MemoNote", &dialog);
    vcl::Frame* adr1 = Add<vcl::Frame>("FrameAdresse1", &dialog);
    QLabel* street1 = Add<QLabel>("LabStreet", adr1);
    vcl::Frame* adrKunde = Add<vcl::Frame>("FrameAdrKunde", &dialog);
    QLabel* street2 = Add<QLabel>("LabStreet", adrKunde);
    vcl::Frame* heat = Add<vcl::Frame>("FrameTempHeat", &dialog);
    QLabel* tempHeat = Add<QLabel>("LabTemp", heat);
    vcl::Frame* cool = Add<vcl::Frame>("FrameTempCool", &dialog);
    QLabel* tempCool = Add<QLabel>("LabTemp", cool);
    // Has no parent here; addTab in the constructor takes it into the tab widget, which then owns
    // it.
    QWidget* page = new QWidget;

    template <typename T, typename P>
    static T* Add(const char* name, P* parent)
    {
        auto* t = new T(parent);
        t->setObjectName(name);
        return t;
    }

    Form()
    {
        dialog.setObjectName("FrmTest");
        labName->setText("Name");
        butGo->setText("Go");
        combo->addItem("one", 11);
        combo->addItem("two", 12);
        combo->addItem("three", 13);
        // A choice other than the first entry, so that a kept selection can be told from one reset
        // to 0. The values 11 to 13 do the same for the attached data.
        combo->setCurrentIndex(1);
        page->setObjectName("TabSheet1");
        tabs->addTab(page, "General");
        list->setColumnCount(5);
        list->setHeaderLabels({"a", "b", "c", "d", "e"});
        radios->SetItems({"Printer", "PDF"});
        radios->SetItemIndex(1);
        save->setText("Save");
        labExcluded->setText("program text");
        labOnExcluded->setText("x");
        labSame->setText("LabSame");
    }
};

class TranslatorForms : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        kivotest::WriteFile(Prog() + "language/german.ini", kGerman);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
};

} // namespace

TEST_F(TranslatorForms, EveryKindOfComponentGetsItsTexts)
{
    RecordingDisplay display;
    Form f;
    // Names are matched without regard to case: "labexcluded" excludes LabExcluded.
    const QStringList exclusions{"labexcluded", "PanelExcluded"};
    GetTranslator()->TranslateComponent("FrmTest", &f.dialog, &exclusions);

    EXPECT_EQ(f.dialog.windowTitle(), "Testdialog");
    EXPECT_EQ(f.labName->text(), "Name:");
    EXPECT_EQ(f.labName->toolTip(), "Der Name des Kunden");
    EXPECT_EQ(f.group->title(), "Gruppe");
    EXPECT_EQ(f.labGlobal->text(), "Aus global"); // found through "global"
    // Captions expand the macros, hints keep them.
    EXPECT_FALSE(f.butGo->text().contains("$waehrung"));
    // Only the start is compared, since the language text does not fix what the macro expands to.
    EXPECT_TRUE(f.butGo->text().startsWith("Los "));
    EXPECT_EQ(f.butGo->toolTip(), "Kostet $waehrung");
    // Combo entries replaced, selection and the attached objects kept.
    ASSERT_EQ(f.combo->count(), 3);
    EXPECT_EQ(f.combo->itemText(2), "Drei");
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(f.combo->itemData(2).toInt(), 13);
    EXPECT_EQ(f.tabs->tabText(0), "Allgemein");
    // Three titles for five columns: the last two stay.
    EXPECT_EQ(f.list->headerItem()->text(0), "Spalte A");
    EXPECT_EQ(f.list->headerItem()->text(2), "C");
    EXPECT_EQ(f.list->headerItem()->text(3), "d");
    EXPECT_EQ(f.radios->Items(), QStringList({"Drucker", "PDF"}));
    EXPECT_EQ(f.radios->ItemIndex(), 1);
    EXPECT_EQ(f.save->text(), "&Speichern");
    EXPECT_EQ(f.save->toolTip(), "Projekt speichern");
    // Excluded: the component keeps its text; what lies on an excluded panel does not.
    EXPECT_EQ(f.labExcluded->text(), "program text");
    EXPECT_EQ(f.labOnExcluded->text(), "auf ausgeschlossenem Panel");
    // Frames read their own sections; every "FrameAdr..." reads "FrameAdresse".
    EXPECT_EQ(f.street1->text(), "Strasse");
    EXPECT_EQ(f.street2->text(), "Strasse");
    EXPECT_EQ(f.tempHeat->text(), "Heizen");
    EXPECT_EQ(f.tempCool->text(), "Kühlen");
    // A stored text equal to the current one counts as not found and changes nothing.
    EXPECT_EQ(f.labSame->text(), "LabSame");
    // A memo's text breaks its lines where the file marks them.
    EXPECT_EQ(f.memo->toPlainText(), "Erste Zeile\nzweite Zeile");
    // Two blocks prove a real line break; a backslash and an n left in the text would give one.
    EXPECT_EQ(f.memo->document()->blockCount(), 2);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(TranslatorForms, SecondTranslationChangesNothing)
{
    Form f;
    int changes = 0;
    // Connected after the Form constructor has chosen index 1, so that call is not counted and the
    // zero below concerns the translation alone.
    QObject::connect(f.combo, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    GetTranslator()->TranslateComponent("FrmTest", &f.dialog, nullptr);
    // New entries, the same choice: nothing for the dialog's change handlers.
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(changes, 0);
    const QString caption = f.butGo->text();
    // Stands for a choice made between two translations: it has to survive the second one,
    // although the entries are written anew.
    f.combo->setCurrentIndex(2);
    GetTranslator()->TranslateComponent("FrmTest", &f.dialog, nullptr);
    EXPECT_EQ(f.butGo->text(), caption);
    EXPECT_EQ(f.combo->currentIndex(), 2);
    EXPECT_EQ(f.labExcluded->text(), "nicht erwartet");
}

TEST_F(TranslatorForms, ComboWithoutLeadingObjectsLosesTheLaterOnes)
{
    QDialog d;
    d.setObjectName("FrmTest");
    auto* combo = Form::Add<QComboBox>("CBType", &d);
    combo->addItem("one");
    combo->addItem("two");
    // Only the third entry carries a value. In Form the first entry has one too and the values
    // survive; here the first has none, and the 33 is gone after the entries are replaced.
    combo->addItem("three", 33);
    GetTranslator()->TranslateComponent("FrmTest", &d, nullptr);
    EXPECT_EQ(combo->itemText(0), "Typ eins");
    EXPECT_FALSE(combo->itemData(2).isValid());
}

TEST_F(TranslatorForms, ToolBarButtonsFollowTheirActionsAndReportNothing)
{
    RecordingDisplay display;
    QDialog d;
    d.setObjectName("FrmTest");
    auto* bar = Form::Add<QToolBar>("ToolBar1", &d);
    auto* known = Form::Add<QAction>("ActionSave", &d);
    auto* unknown = Form::Add<QAction>("ActionNothing", &d);
    unknown->setText("Nichts");
    bar->addAction(known);
    bar->addAction(unknown);
    GetTranslator()->TranslateComponent("FrmTest", &d, nullptr);
    // The tool bar creates its buttons itself and the language file has no entry for them; their
    // text follows the action. contains() leaves room for the accelerator mark, which the button
    // does not have to show.
    EXPECT_TRUE(qobject_cast<QToolButton*>(bar->widgetForAction(known))->text().contains("Speichern"));
    EXPECT_EQ(qobject_cast<QToolButton*>(bar->widgetForAction(unknown))->text(), "Nichts");
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(TranslatorForms, ActionWithoutHintShowsItsTranslatedCaptionAsToolTip)
{
    // A caption that ends in a full stop: its default tool tip is no hint of its own and must
    // not keep the designed text.
    QDialog d;
    d.setObjectName("FrmTest");
    auto* nr = Form::Add<QAction>("ActionNr", &d);
    // The file has a caption for ActionNr but no hint, and no tool tip is set here, so Qt derives
    // one from the text. When "Nr." becomes "No.", the tool tip has to follow.
    nr->setText("Nr.");
    GetTranslator()->TranslateComponent("FrmTest", &d, nullptr);
    EXPECT_EQ(nr->text(), "No.");
    EXPECT_EQ(nr->toolTip(), "No.");
}

TEST_F(TranslatorForms, MenuBarMenusInEveryLanguage)
{
    struct Language {
        int number;
        const char* file;
        const char* menuFile;
        const char* menuRecent;
        const char* menuHelp;
        const char* actionOpen;
    };
    const Language languages[] = {{1, "german.ini", "&Datei", "Zuletzt geöffnet", "&Hilfe", "Ö&ffnen"},
                                  {2, "french.ini", "&Fichier", "Récents", "&Aide", "&Ouvrir"},
                                  {3, "italian.ini", "&Archivio", "Recenti", "A&iuto", "&Apri"}};
    QByteArray programIni = "[language]\n";
    for (const Language& l : languages) {
        kivotest::WriteFile(Prog() + "language/" + l.file,
                            QStringLiteral("[FrmMenu]\nMenuFile=%1\nMenuRecent=%2\nMenuHelp=%3\nMenuHelpHINT=Hilfe zum Programm\n"
                                           "ActionOpen=%4\n")
                                .arg(l.menuFile, l.menuRecent, l.menuHelp, l.actionOpen)
                                .toUtf8());
        // Gives lines such as 1=$progpath\language\german.ini. The number handed to SetNewLanguage
        // leads to the file, and macro and backslashes have to resolve to the path written above.
        programIni += QByteArray::number(l.number) + "=$progpath\\language\\" + l.file + "\n";
    }
    WriteProgramIni(programIni);

    for (const Language& l : languages) {
        cDialogSprache().SetNewLanguage(l.number);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        // A new window for each language, so the translation starts from the English texts and
        // cannot live on what the previous round left.
        QMainWindow form;
        form.setObjectName("FrmMenu");
        QMenuBar* bar = form.menuBar();
        bar->setObjectName("MainMenu1");
        QMenu* file = bar->addMenu("&File");
        file->setObjectName("MenuFile");
        QAction* open = file->addAction("&Open");
        open->setObjectName("ActionOpen");
        QMenu* recent = file->addMenu("Recent");
        recent->setObjectName("MenuRecent");
        QMenu* help = bar->addMenu("&Help");
        help->setObjectName("MenuHelp");

        GetTranslator()->TranslateComponent("FrmMenu", &form, nullptr);
        ASSERT_EQ(bar->actions().size(), 2);
        // The menu bar shows the menus' actions; their texts are the menus' titles.
        EXPECT_EQ(bar->actions()[0]->text(), l.menuFile) << l.file;
        EXPECT_EQ(bar->actions()[1]->text(), l.menuHelp) << l.file;
        EXPECT_EQ(recent->menuAction()->text(), l.menuRecent) << l.file;
        EXPECT_EQ(open->text(), l.actionOpen) << l.file;
        EXPECT_EQ(help->toolTip(), "Hilfe zum Programm") << l.file;
        // A menu is also a widget with a window title. The translated caption belongs in the menu
        // title, and this makes sure it did not go to the other property.
        EXPECT_TRUE(file->windowTitle().isEmpty()) << l.file;
    }
}

TEST(TranslatorSections, FrameSectionNames)
{
    // The mapping goes by the beginning of the name: even the bare FrameAdr becomes FrameAdresse,
    // while FrameTempHeat passes unchanged. That is how FrameAdrKunde in Form finds its LabStreet.
    // The function is static, so no installation is needed.
    for (const char* name : {"FrameAdresse1", "FrameAdresseKunde", "FrameAdresseLieferung", "FrameAdresseRg", "FrameAdr"})
        EXPECT_EQ(cVCLTranslator::GetSectionName(name), "FrameAdresse") << name;
    EXPECT_EQ(cVCLTranslator::GetSectionName("FrameTempHeat"), "FrameTempHeat");
}
