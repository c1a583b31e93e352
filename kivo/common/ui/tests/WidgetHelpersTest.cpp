#include "ClsGridStateReminder.h"
#include "ClsProgIniFile.h"
#include "ClsRadioButtonGroup.h"
#include "FormFitting.h"
#include "System.h"

#include "TestHome.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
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
    c->setEnabled(false);
    group.SetChecked("RBMail");
    EXPECT_EQ(group.GetChecked(), "RBPdf");
    group.SetChecked("RBNested");
    EXPECT_FALSE(nested->isChecked());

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
    const bool bigEnough = screen->geometry().width() >= 800 && screen->geometry().height() >= 600;
    EXPECT_EQ(FitFormToWorkArea(&form), bigEnough);
    if (bigEnough) {
        EXPECT_EQ(form.geometry(), screen->availableGeometry());
    }
    EXPECT_FALSE(FitFormToWorkArea(nullptr));
}

class GridState : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::OverrideProgramFile(kivotest::Home() + "/Prog/KIVO");
        model.setColumnCount(4);
        model.setRowCount(1);
        grid.setModel(&model);
        for (int i = 0; i < 4; ++i)
            grid.setColumnWidth(i, 30);
    }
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
    QStandardItemModel model;
    QTableView grid;
};

TEST_F(GridState, RestoresWhatIsStored)
{
    struct Case { const char* stored; QList<int> widths; };
    for (const Case& c : {Case{"80,100", {80, 100, 30, 30}}, {"80,100,120,140,160", {80, 100, 120, 140}},
                          {"80,abc", {80, 50, 30, 30}}, {"", {30, 30, 30, 30}}}) {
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
    EXPECT_EQ(ini.GetIniFile()->ReadString("S", "gridcolwidth", "-"), "");
}
