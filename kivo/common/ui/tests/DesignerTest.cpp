#include "kivo/common/ui/ClsHKProgDesigner.h"

#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QColor kGray(0x80, 0x80, 0x80);

// A dialog built the way the forms are: a bottom panel holding PanelButOk and PanelButCancel.
struct TestDialog {
    QDialog form;
    vcl::Panel* bottom;
    vcl::Panel* panelOk;
    vcl::Panel* panelCancel;
    vcl::SpeedButton* butOk;
    vcl::SpeedButton* butCancel;
    QAction* actionOk;
    QAction* actionCancel;
    QLineEdit* edit;
    int okClicks = 0;
    int cancelClicks = 0;

    TestDialog()
    {
        form.setObjectName("FrmTest");
        auto* layout = new QVBoxLayout(&form);
        edit = new QLineEdit(&form);
        layout->addWidget(edit);
        bottom = new vcl::Panel(&form, "Panel1");
        bottom->SetAlign(vcl::Align::Bottom);
        layout->addWidget(bottom);
        auto* row = new QHBoxLayout(bottom);
        actionOk = new QAction("OK", &form);
        actionCancel = new QAction("Abbrechen", &form);
        QObject::connect(actionOk, &QAction::triggered, [this] { ++okClicks; });
        QObject::connect(actionCancel, &QAction::triggered, [this] { ++cancelClicks; });
        panelOk = MakeButton("PanelButOk", "ButOk", actionOk, row, butOk);
        panelCancel = MakeButton("PanelButCancel", "ButCancel", actionCancel, row, butCancel);
    }

    vcl::Panel* MakeButton(const char* panelName, const char* buttonName, QAction* action, QHBoxLayout* row,
                           vcl::SpeedButton*& button)
    {
        auto* panel = new vcl::Panel(bottom, panelName);
        auto* l = new QHBoxLayout(panel);
        button = new vcl::SpeedButton(panel, buttonName);
        button->SetAction(action);
        l->addWidget(button);
        row->addWidget(panel);
        return panel;
    }
};

class Designer : public ::testing::Test {
protected:
    void SetUp() override { d->RemoveAllControls(); }
    void TearDown() override { d->RemoveAllControls(); }
    cHKProgDesigner* d = cHKProgDesigner::GetInstance();
};

} // namespace

TEST_F(Designer, DesignFormColoursPanelsAndBindsEnterAndEscape)
{
    TestDialog t;
    t.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.form));
    t.edit->setFocus();
    d->DesignForm(&t.form);

    EXPECT_EQ(t.bottom->Color(), QColor(Qt::white));
    EXPECT_EQ(t.panelOk->Color(), kGray);
    EXPECT_EQ(t.panelCancel->Color(), kGray);
    EXPECT_EQ(t.butOk->FontColor(), QColor(Qt::white));
    EXPECT_TRUE(t.butOk->Flat());
    EXPECT_TRUE(t.butCancel->Flat());
    EXPECT_EQ(d->OkEntry().button, t.butOk);
    EXPECT_EQ(d->CancelEntry().button, t.butCancel);
    EXPECT_EQ(d->FormHoverCount(), 2);

    QTest::keyClick(t.edit, Qt::Key_Return);
    QTest::keyClick(t.edit, Qt::Key_Escape);
    EXPECT_EQ(t.okClicks, 1);
    EXPECT_EQ(t.cancelClicks, 1);

    // A second design of the same form registers nothing twice.
    d->DesignForm(&t.form);
    EXPECT_EQ(d->FormHoverCount(), 2);

    d->RemoveControlsOf(&t.form);
    EXPECT_EQ(d->FormHoverCount(), 0);
    EXPECT_TRUE(d->OkEntry().IsEmpty());
    QTest::keyClick(t.edit, Qt::Key_Return);
    EXPECT_EQ(t.okClicks, 1);
}

TEST_F(Designer, HoverColoursThePanelOnlyForEnabledButtons)
{
    TestDialog t;
    d->DesignForm(&t.form);
    EXPECT_FALSE(d->IsWindows11());
    emit t.butOk->MouseEnter(t.butOk);
    EXPECT_EQ(t.panelOk->Color(), QColor(Qt::red));
    emit t.butOk->MouseLeave(t.butOk);
    EXPECT_EQ(t.panelOk->Color(), kGray);

    t.actionCancel->setEnabled(false);
    emit t.butCancel->MouseEnter(t.butCancel);
    EXPECT_EQ(t.panelCancel->Color(), kGray);
    t.panelCancel->SetColor(Qt::blue);
    emit t.butCancel->MouseLeave(t.butCancel);
    EXPECT_EQ(t.panelCancel->Color(), kGray);

    // Unregistered after removal: hovering changes nothing.
    d->RemoveAllControls();
    emit t.butOk->MouseEnter(t.butOk);
    EXPECT_EQ(t.panelOk->Color(), kGray);
}

TEST_F(Designer, FramesAndExcludedControlsKeepTheirLook)
{
    TestDialog t;
    auto* frame = new vcl::Frame(&t.form, "FrameTest");
    auto* framePanel = new vcl::Panel(frame, "PanelButFrame");
    new vcl::SpeedButton(framePanel, "ButFrame");
    framePanel->SetColor(Qt::green);
    const QStringList exclusions{"panelbutcancel"};
    d->DesignForm(&t.form, &exclusions);
    EXPECT_EQ(framePanel->Color(), QColor(Qt::green));
    EXPECT_NE(t.panelCancel->Color(), kGray);
    EXPECT_EQ(t.panelOk->Color(), kGray);
    EXPECT_TRUE(d->CancelEntry().IsEmpty());
}

TEST_F(Designer, MainFormComponentsSkipRedPanels)
{
    QWidget main;
    auto* p1 = new vcl::Panel(&main, "PanelButNew");
    new vcl::SpeedButton(p1, "ButNew");
    auto* p2 = new vcl::Panel(&main, "PanelButRed");
    new vcl::SpeedButton(p2, "ButRed");
    p2->SetColor(Qt::red);
    auto* p3 = new vcl::Panel(&main, "PanelTwo");
    new vcl::SpeedButton(p3, "A");
    new vcl::SpeedButton(p3, "B");
    const int before = d->PermanentHoverCount();
    d->DesignComponents(&main, &main);
    EXPECT_EQ(d->PermanentHoverCount(), before + 1);
    d->DesignComponents(&main, &main);
    EXPECT_EQ(d->PermanentHoverCount(), before + 1);
    // The permanent list survives the removal of form registrations and still hovers.
    d->RemoveAllControls();
    p1->SetColor(kGray);
    auto* b = p1->findChild<vcl::SpeedButton*>();
    emit b->MouseEnter(b);
    EXPECT_EQ(p1->Color(), QColor(Qt::red));
}

TEST_F(Designer, SpeedButtonsFollowEnabledOnlyAfterEnabling)
{
    QWidget container;
    auto* panel = new vcl::Panel(&container, "PanelButX");
    auto* button = new vcl::SpeedButton(panel, "ButX");
    QAction action("x");
    button->SetAction(&action);
    action.setEnabled(false);
    button->SetFlat(true);
    d->UpdateSpeedButtons(&container);
    EXPECT_TRUE(button->Flat());
    d->EnableFlatButtonUpdate();
    d->UpdateSpeedButtons(&container);
    EXPECT_FALSE(button->Flat());
    action.setEnabled(true);
    d->UpdateSpeedButtons(&container);
    EXPECT_TRUE(button->Flat());
}

TEST_F(Designer, RequiredLabelLook)
{
    d->SetLabelLook(true, true, Qt::red);
    QLabel a("Name"), b("Ort*"), c("");
    for (QLabel* l : {&a, &b, &c})
        d->DesignLabel(l);
    EXPECT_EQ(a.text(), "Name*");
    EXPECT_EQ(b.text(), "Ort*");
    EXPECT_EQ(c.text(), "*");
    EXPECT_TRUE(a.font().bold());
    EXPECT_EQ(a.palette().color(QPalette::WindowText), QColor(Qt::red));
    d->SetLabelLook(false, false, QColor());
    QLabel plain("x");
    d->DesignLabel(&plain);
    EXPECT_EQ(plain.text(), "x");
    EXPECT_FALSE(plain.font().bold());
}

TEST_F(Designer, ListBoxDrawingOnAndOff)
{
    QListWidget list;
    list.addItems({"eins", "zwei"});
    QAbstractItemDelegate* standard = list.itemDelegate();
    d->AddListBox(&list);
    QAbstractItemDelegate* own = list.itemDelegate();
    EXPECT_NE(own, standard);
    d->AddListBox(&list);
    EXPECT_EQ(list.itemDelegate(), own);
    list.setCurrentRow(1);
    list.resize(200, 100);
    const QImage img = list.grab().toImage();
    EXPECT_FALSE(img.isNull());
    d->RemoveListBox(&list);
    EXPECT_NE(list.itemDelegate(), own);
}

TEST_F(Designer, EntriesOfDestroyedFormsDoNotPileUp)
{
    TestDialog kept;
    d->DesignForm(&kept.form);
    const int before = d->FormHoverCount();
    for (int i = 0; i < 3; ++i) {
        auto* gone = new TestDialog;
        d->DesignForm(&gone->form);
        delete gone; // destroyed while designed, as a progress window ended during its work
    }
    d->DesignForm(&kept.form);
    EXPECT_EQ(d->FormHoverCount(), before);
}
