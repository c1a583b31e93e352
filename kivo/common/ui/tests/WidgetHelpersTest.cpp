/*
 * Exercises four UI helpers on live Qt widgets: choosing a radio button by object name, fitting a
 * window to the work area, keeping grid column widths in the program's settings, and showing modal
 * message boxes. The grid tests share a fixture that sets the program path and a four-column grid
 * before each test. The message box test queues its answer before each blocking call, because the
 * test goes on only when the box is closed.
 */
#include "kivo/common/ui/ClsGridStateReminder.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ui/ClsRadioButtonGroup.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/QtMessageDisplay.h"
#include "platform/System.h"

#include "platform/testing/TestHome.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(RadioButtonGroup, ChoiceByNameOfDirectChildrenOnly)
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* a = new QRadioButton("A", &parent);
    a->setObjectName("RBPrinter");
    auto* b = new QRadioButton("B", &parent);
    b->setObjectName("RBPdf");
    auto* c = new QRadioButton("C", &parent);
    c->setObjectName("RBMail");
    auto* inner = new QWidget(&parent);
    auto* nested = new QRadioButton("N", inner);
    nested->setObjectName("RBNested");
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c), inner})
        layout->addWidget(w);

    cRadioButtonGroup group(&parent);
    EXPECT_EQ(group.GetChecked(), "");
    group.SetChecked("RBPdf");
    EXPECT_EQ(group.GetChecked(), "RBPdf");
    group.SetChecked("rbmail"); // case counts
    EXPECT_EQ(group.GetChecked(), "RBPdf");
    // A disabled button is not chosen, and the previous choice stays instead of being cleared.
    c->setEnabled(false);
    group.SetChecked("RBMail");
    EXPECT_EQ(group.GetChecked(), "RBPdf");
    // The parent of this button is inner, not the widget given to the group, so its name finds
    // nothing.
    group.SetChecked("RBNested");
    EXPECT_FALSE(nested->isChecked());

    // Made after the group, this button stays unknown to it although it is a direct child: buttons
    // must exist before the group is built.
    auto* later = new QRadioButton("L", &parent);
    later->setObjectName("RBLater");
    group.SetChecked("RBLater");
    EXPECT_FALSE(later->isChecked());

    cRadioButtonGroup empty(nullptr);
    EXPECT_EQ(empty.GetChecked(), "");
}

TEST(FormFitting, FillsTheWorkArea)
{
    QWidget form;
    form.resize(100, 100);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The expectation is worked out from the screen the test runs on, so it holds on small
    // displays too.
    const bool bigEnough = screen->geometry().width() >= 800 && screen->geometry().height() >= 600;
    EXPECT_EQ(FitFormToWorkArea(&form), bigEnough);
    if (bigEnough) {
        EXPECT_EQ(form.geometry(), screen->availableGeometry());
    }
    EXPECT_FALSE(FitFormToWorkArea(nullptr));
}

TEST(FormFitting, WorkAreaSmallerThanTheScreen)
{
    struct Case {
        QRect screen, workArea;
        bool fits;
    };
    const QRect start(10, 20, 300, 200);
    // The 800 x 600 limit applies to the screen, not the work area: the third case leaves a height
    // of only 572 and still fits, while a screen of 799 or 599 is one pixel short and is refused.
    for (const Case& c : {Case{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},    // task bar below
                          Case{{0, 0, 1280, 1024}, {64, 0, 1216, 1024}, true},   // task bar on the left
                          Case{{1920, 0, 800, 600}, {1920, 28, 800, 572}, true}, // second screen, bar on top
                          Case{{0, 0, 799, 600}, {0, 0, 799, 560}, false}, Case{{0, 0, 800, 599}, {0, 0, 800, 560}, false}}) {
        // Once before it is shown (no frame yet) and once shown, when the frame must fit as well.
        for (bool shown : {false, true}) {
            QWidget form;
            form.setGeometry(start);
            if (shown) {
                form.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            }
            const QRect before = form.geometry();
            EXPECT_EQ(FitFormToWorkArea(&form, c.screen, c.workArea), c.fits) << c.screen.width();
            // frameGeometry includes title bar and borders, so the outer frame must match the work
            // area. Refused cases are covered by the unchanged geometry below.
            EXPECT_EQ(form.frameGeometry(), c.fits ? c.workArea : form.frameGeometry()) << c.screen.width() << shown;
            if (!c.fits) {
                EXPECT_EQ(form.geometry(), before) << c.screen.width();
            }
        }
    }
}

class GridState : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::OverrideProgramFile(kivotest::Home() + "/Prog/KIVO");
        model.setColumnCount(4);
        model.setRowCount(1);
        // Must come before the widths are set: the header has no columns to size until a model
        // supplies them.
        grid.setModel(&model);
        for (int i = 0; i < 4; ++i)
            grid.setColumnWidth(i, 30);
    }
    // Runs after a failed assertion too, so the path of one test does not stay set for the next.
    void TearDown() override { platform::OverrideProgramFile(QString()); }
    void Store(const QString& key, const QString& value)
    {
        cProgIniFileUAC ini;
        ini.GetIniFile()->WriteString("FrameObjRecListe", key, value);
    }
    QList<int> Widths() const
    {
        QList<int> w;
        for (int i = 0; i < 4; ++i)
            w << grid.columnWidth(i);
        return w;
    }
    // Declared before the grid and so destroyed after it: the view does not outlive its model.
    QStandardItemModel model;
    QTableView grid;
};

TEST_F(GridState, RestoresWhatIsStored)
{
    struct Case {
        const char* stored;
        QList<int> widths;
    };
    // Columns without a stored value keep their 30, the fifth value has no column and is dropped,
    // and a part that is not a number gives a width of 50.
    for (const Case& c : {Case{"80,100", {80, 100, 30, 30}},
                          {"80,100,120,140,160", {80, 100, 120, 140}},
                          {"80,abc", {80, 50, 30, 30}},
                          {"", {30, 30, 30, 30}}}) {
        // Without this reset column 2 would still have 120 from the second case when the third
        // expects 30.
        for (int i = 0; i < 4; ++i)
            grid.setColumnWidth(i, 30);
        Store("gridcolwidth", c.stored);
        cGridStateReminder(&grid).RestoreState("FrameObjRecListe", "");
        EXPECT_EQ(Widths(), c.widths) << c.stored;
    }
}

TEST_F(GridState, SavesUnderTheKeyOrTheDefaultKey)
{
    grid.setColumnWidth(0, 64);
    grid.setColumnWidth(1, 120);
    cGridStateReminder(&grid).SaveState("FrameObjRecListe", "");
    cGridStateReminder(&grid).SaveState("FrameObjRecListe", "gridcolwidth_cool");
    cProgIniFileUAC ini;
    EXPECT_EQ(ini.GetIniFile()->ReadString("FrameObjRecListe", "gridcolwidth", ""), "64,120,30,30");
    EXPECT_EQ(ini.GetIniFile()->ReadString("FrameObjRecListe", "gridcolwidth_cool", ""), "64,120,30,30");

    QWidget notAGrid;
    cGridStateReminder(&notAGrid).SaveState("S", "");
    // The default "-" would come back if no entry had been written, so this tells a stored entry
    // from a missing one.
    EXPECT_EQ(ini.GetIniFile()->ReadString("S", "gridcolwidth", "-"), "");
}

TEST(QtMessageDisplay, ShowsBoxesByKindAndAnswersQuestions)
{
    cQtMessageDisplay display;
    struct Seen {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
    } seen;
    const auto answerWith = [&seen](QMessageBox::StandardButton button) {
        // The zero timer fires in the event loop of the box itself, when the box is the active
        // modal widget.
        QTimer::singleShot(0, [&seen, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Copied before the click, since the click closes the box.
            seen = {box->text(), box->windowTitle(), box->icon(), int(box->buttons().size())};
            box->button(button)->click();
        });
    };

    answerWith(QMessageBox::Ok);
    display.Show(iMessageDisplay::Kind::Plain, "Der Text", "Titel");
    EXPECT_EQ(seen.text, "Der Text");
    EXPECT_EQ(seen.title, "Titel");
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, 1);

    answerWith(QMessageBox::Ok);
    display.Show(iMessageDisplay::Kind::Warning, "Achtung", QString());
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.title, cQtMessageDisplay::StandardTitle(iMessageDisplay::Kind::Warning));

    answerWith(QMessageBox::No);
    EXPECT_EQ(display.Ask("Speichern?", false), iMessageDisplay::No);
    EXPECT_EQ(seen.buttons, 2);
    answerWith(QMessageBox::Cancel);
    // Allowing a cancel adds the third button; the call above with false offers two.
    EXPECT_EQ(display.Ask("Speichern?", true), iMessageDisplay::Cancel);
    EXPECT_EQ(seen.buttons, 3);
    answerWith(QMessageBox::Yes);
    EXPECT_EQ(display.Ask("Speichern?", true), iMessageDisplay::Yes);
}
