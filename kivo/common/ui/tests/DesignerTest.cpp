/*
 * Drives the one shared cHKProgDesigner over small dialogs, lists and labels built on the stack,
 * and checks the outcome on panel colours, key presses, counters and grabbed pixels. Designing a
 * form colours its button panels, registers them for hovering and ties Enter and Escape to the OK
 * and Cancel buttons. The designer holds these registrations itself, so the fixture clears them
 * around each test. A separate permanent list, filled for main forms, outlives that clearing, and
 * its test therefore compares against a count taken beforehand.
 */
#include "kivo/common/ui/ClsHKProgDesigner.h"

#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Both colours are asked of the designer, so the checks follow the look it applies instead of a
// second copy of the values.
const QColor kGray = cHKProgDesigner::ButtonPanelColor();
const QColor kHover = cHKProgDesigner::HoverPanelColor();

// A dialog built the way the forms are: a bottom panel holding PanelButOk and PanelButCancel.
struct TestDialog {
    // Parent, directly or through the panels, of every widget and action created below. The raw
    // pointers are valid as long as this member is, and nothing here has to be deleted.
    QDialog form;
    vcl::Panel* bottom;
    vcl::Panel* panelOk;
    vcl::Panel* panelCancel;
    vcl::SpeedButton* butOk;
    vcl::SpeedButton* butCancel;
    QAction* actionOk;
    QAction* actionCancel;
    QLineEdit* edit;
    // Raised by the actions, so a click, an accelerator and a bound key all count the same way.
    // The lambdas hold `this`, which ties them to the place where the struct was built.
    int okClicks = 0;
    int cancelClicks = 0;

    // Builds from the outside in: MakeButton parents its panels to `bottom` and hands over the
    // actions, so both have to exist before it is called.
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

    // Puts one button alone on a panel of its own, the pair the designer colours as a unit. The
    // panel is returned and the button comes back through the reference.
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

// The designer is one object for the whole process, so leftovers of an earlier test would shift
// the counts and the OK and Cancel entries. TearDown runs after the locals of a test body are
// destroyed, hence the last removal happens when the dialogs are already gone.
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
    // The keys below are sent to this edit, not to a button, so they show that Enter and Escape
    // work from wherever the focus is in the form.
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
    // One entry for each button panel; the white band holding them adds none.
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
    // With the binding gone the same key changes nothing: the count stays at the 1 reached above.
    QTest::keyClick(t.edit, Qt::Key_Return);
    EXPECT_EQ(t.okClicks, 1);
}

// DesignForm is not called here, so the accelerators come from the button and its action without
// any help from the designer.
TEST_F(Designer, AButtonAnswersTheAcceleratorOfItsCaptionWhileItCanBePressed)
{
    TestDialog t;
    t.actionOk->setText(QStringLiteral("&Ok"));
    t.actionCancel->setText(QStringLiteral("Ab&brechen"));
    t.form.show();
    // Qt delivers shortcuts within the active window, so being exposed is not enough for this
    // test.
    QApplication::setActiveWindow(&t.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.form));
    t.edit->setFocus();

    QTest::keyClick(t.edit, Qt::Key_O, Qt::AltModifier);
    // The ampersand in "Ab&brechen" stands before the second b, which makes Alt+B the key.
    QTest::keyClick(t.edit, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(t.okClicks, 1);
    EXPECT_EQ(t.cancelClicks, 1);

    // A caption changed by the translation brings its own key; the old one is gone.
    t.actionOk->setText(QStringLiteral("&Valider"));
    // Of these two presses one may count: okClicks goes from 1 to 2, and a surviving Alt+O would
    // make it 3.
    QTest::keyClick(t.edit, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(t.edit, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(t.okClicks, 2);

    // Nor does a disabled or hidden button answer.
    t.actionOk->setEnabled(false);
    QTest::keyClick(t.edit, Qt::Key_V, Qt::AltModifier);
    t.butCancel->hide();
    QTest::keyClick(t.edit, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(t.okClicks, 2);
    EXPECT_EQ(t.cancelClicks, 1);
}

// Without a panel of their own the buttons have nothing to colour, so no hover entry is made, yet
// both keys must still be bound.
TEST_F(Designer, OkAndCancelStandingStraightOnTheBottomBandAnswerEnterAndEscape)
{
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    auto* bottom = new vcl::Panel(&form, "PanelBottom");
    bottom->SetAlign(vcl::Align::Bottom);
    layout->addWidget(bottom);
    auto* row = new QHBoxLayout(bottom);
    int ok = 0;
    int cancel = 0;
    for (auto [name, counter] : {std::pair{"ButOk", &ok}, std::pair{"ButCancel", &cancel}}) {
        auto* action = new QAction(QString::fromLatin1(name), &form);
        // The pointer is captured by value because the loop variables end with each round, while
        // `ok` and `cancel` live until the end of the test.
        QObject::connect(action, &QAction::triggered, [counter] { ++*counter; });
        auto* button = new vcl::SpeedButton(bottom, QString::fromLatin1(name));
        button->SetAction(action);
        row->addWidget(button);
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
    d->DesignForm(&form);
    EXPECT_EQ(bottom->Color(), QColor(Qt::white));
    EXPECT_EQ(d->FormHoverCount(), 0);

    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
}

// The signals are emitted by hand, so neither a shown window nor a real mouse is needed.
TEST_F(Designer, HoverColoursThePanelOnlyForEnabledButtons)
{
    TestDialog t;
    d->DesignForm(&t.form);
    // States the condition under which the colours below are expected.
    EXPECT_FALSE(d->IsWindows11());
    emit t.butOk->MouseEnter(t.butOk);
    EXPECT_EQ(t.panelOk->Color(), kHover);
    emit t.butOk->MouseLeave(t.butOk);
    EXPECT_EQ(t.panelOk->Color(), kGray);

    t.actionCancel->setEnabled(false);
    emit t.butCancel->MouseEnter(t.butCancel);
    EXPECT_EQ(t.panelCancel->Color(), kGray);
    // The panel is grey already, so a leave that did nothing would go unnoticed. Blue makes the
    // reset visible: a disabled button takes no hover colour on entering but still returns its
    // panel to grey on leaving.
    t.panelCancel->SetColor(Qt::blue);
    emit t.butCancel->MouseLeave(t.butCancel);
    EXPECT_EQ(t.panelCancel->Color(), kGray);

    // Unregistered after removal: hovering changes nothing.
    d->RemoveAllControls();
    // The panel was left grey by the earlier MouseLeave, so an entry still registered would show
    // up here as the hover colour.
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
    // Written in lower case while the panel is called PanelButCancel: the match must not depend on
    // case.
    const QStringList exclusions{"panelbutcancel"};
    d->DesignForm(&t.form, &exclusions);
    EXPECT_EQ(framePanel->Color(), QColor(Qt::green));
    EXPECT_NE(t.panelCancel->Color(), kGray);
    EXPECT_EQ(t.panelOk->Color(), kGray);
    // Excluding the panel also keeps its button from being bound to Escape, not just from being
    // coloured.
    EXPECT_TRUE(d->CancelEntry().IsEmpty());
}

TEST_F(Designer, MainFormComponentsSkipRedPanels)
{
    QWidget main;
    auto* p1 = new vcl::Panel(&main, "PanelButNew");
    new vcl::SpeedButton(p1, "ButNew");
    auto* p2 = new vcl::Panel(&main, "PanelButRed");
    new vcl::SpeedButton(p2, "ButRed");
    p2->SetColor(kHover);
    auto* p3 = new vcl::Panel(&main, "PanelTwo");
    new vcl::SpeedButton(p3, "A");
    new vcl::SpeedButton(p3, "B");
    // The permanent list is not emptied by the fixture, so the checks count what is added instead
    // of expecting a fixed total.
    const int before = d->PermanentHoverCount();
    d->DesignComponents(&main, &main);
    // Three panels are offered and one is taken: the panel already in the hover colour and the one
    // holding two buttons add nothing.
    EXPECT_EQ(d->PermanentHoverCount(), before + 1);
    d->DesignComponents(&main, &main);
    EXPECT_EQ(d->PermanentHoverCount(), before + 1);
    // The permanent list survives the removal of form registrations and still hovers.
    d->RemoveAllControls();
    // Starts from grey so that the change to the hover colour can be seen.
    p1->SetColor(kGray);
    auto* b = p1->findChild<vcl::SpeedButton*>();
    emit b->MouseEnter(b);
    EXPECT_EQ(p1->Color(), kHover);
}

TEST_F(Designer, SpeedButtonsFollowEnabledOnlyAfterEnabling)
{
    QWidget container;
    auto* panel = new vcl::Panel(&container, "PanelButX");
    auto* button = new vcl::SpeedButton(panel, "ButX");
    QAction action("x");
    button->SetAction(&action);
    action.setEnabled(false);
    // Flat on a disabled button is the contradiction the updates must resolve. The first update
    // leaves it alone; once the switch is on, flat follows enabled in both directions.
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
    // Three cases for the mark: appended to "Name", not doubled on "Ort*", and standing alone on
    // an empty text.
    QLabel a("Name"), b("Ort*"), c("");
    for (QLabel* l : {&a, &b, &c})
        d->DesignLabel(l);
    EXPECT_EQ(a.text(), "Name*");
    EXPECT_EQ(b.text(), "Ort*");
    EXPECT_EQ(c.text(), "*");
    EXPECT_TRUE(a.font().bold());
    EXPECT_EQ(a.palette().color(QPalette::WindowText), QColor(Qt::red));
    // The look belongs to the shared designer, not to a label, so it has to be switched off before
    // `plain` is designed.
    d->SetLabelLook(false, false, QColor());
    QLabel plain("x");
    d->DesignLabel(&plain);
    EXPECT_EQ(plain.text(), "x");
    EXPECT_FALSE(plain.font().bold());
}

namespace {

// The leftmost column holding ink darker than mid grey within `rect`, -1 when there is none.
int LeftmostInk(const QImage& img, const QRect& rect)
{
    // Columns form the outer loop, so the first hit is the leftmost one whatever its height. The
    // selection colour (166, 202, 240) has a qGray of 195 and counts as background, as do faint
    // antialiased edges.
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return x;
    return -1;
}

QRgb Darkest(const QImage& img, const QRect& rect)
{
    // Starting from white means that a rectangle without ink yields white.
    QRgb darkest = qRgb(255, 255, 255);
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < qGray(darkest))
                darkest = img.pixel(x, y);
    return darkest;
}

} // namespace

TEST_F(Designer, ListBoxDrawingOnAndOff)
{
    QListWidget list;
    list.addItems({"Ieins", "Izwei", "Idrei"});
    // A base colour of its own shows whether the rows paint their white background themselves.
    QPalette p = list.palette();
    p.setColor(QPalette::Base, Qt::yellow);
    list.setPalette(p);
    QAbstractItemDelegate* standard = list.itemDelegate();
    d->AddListBox(&list);
    QAbstractItemDelegate* own = list.itemDelegate();
    EXPECT_NE(own, standard);
    d->AddListBox(&list);
    // Adding the list again must keep the delegate it already has.
    EXPECT_EQ(list.itemDelegate(), own);
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    list.setCurrentRow(1);

    const QImage img = list.grab().toImage();
    // The grab covers the whole list with its frame, while visualItemRect counts from the
    // viewport; without this shift every sample would be off by the frame.
    const QPoint origin = list.viewport()->geometry().topLeft();
    const QRect selected = list.visualItemRect(list.item(1)).translated(origin);
    const QRect plain = list.visualItemRect(list.item(0)).translated(origin);
    ASSERT_TRUE(selected.isValid());
    // Near the right end of the row, well past the short word, so the pixel shows the row's
    // background and no glyph.
    const QPoint beyondText(selected.right() - 5, selected.center().y());
    EXPECT_EQ(QColor(img.pixel(beyondText)), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(QColor(img.pixel(plain.right() - 5, plain.center().y())), QColor(Qt::white));
    // Black text on the selection, not the style's highlighted text.
    const QColor ink(Darkest(img, selected));
    // Limits instead of pure black, since antialiasing may leave the darkest pixel slightly
    // lighter or tinted.
    EXPECT_LT(ink.value(), 80);
    EXPECT_LT(ink.saturation(), 40);

    // The text starts two pixels into the row: the ink begins where the glyph's own bearing puts
    // it from there.
    QImage probe(60, 30, QImage::Format_RGB32);
    probe.fill(Qt::white);
    {
        QPainter painter(&probe);
        painter.setFont(list.font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 60, 30), Qt::AlignLeft | Qt::AlignTop, "Ieins");
    }
    // Drawn at column 0, so the first ink is the glyph's bearing itself. With a bearing of 1 the
    // ink in a row must begin at column 3.
    const int bearing = LeftmostInk(probe, probe.rect());
    // A result of -1 would quietly turn the expected offset into 1.
    ASSERT_GE(bearing, 0);
    EXPECT_EQ(LeftmostInk(img, selected) - selected.left(), 2 + bearing);
    EXPECT_EQ(LeftmostInk(img, plain) - plain.left(), 2 + bearing);

    d->RemoveListBox(&list);
    EXPECT_NE(list.itemDelegate(), own);
    const QImage standardImg = list.grab().toImage();
    EXPECT_NE(QColor(standardImg.pixel(beyondText)), QColor(0xA6, 0xCA, 0xF0));
}

TEST_F(Designer, ChildWindowsKeepTheirButtonsToThemselves)
{
    // A dialog kept hidden for later, and a tool window shown above the form (as a progress
    // window), both children of the form.
    for (Qt::WindowType kind : {Qt::Dialog, Qt::Tool}) {
        TestDialog t;
        TestDialog child;
        // The window type keeps the child a window of its own although it now hangs in the form's
        // object tree, where a plain search for children would find its buttons.
        child.form.setParent(&t.form, kind);
        t.form.show();
        // setParent hides the widget, so the dialog stays hidden while the tool window has to be
        // shown again.
        if (kind == Qt::Tool)
            child.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.form));
        d->DesignForm(&t.form);
        EXPECT_EQ(d->OkEntry().button, t.butOk) << kind;
        EXPECT_EQ(d->CancelEntry().button, t.butCancel) << kind;
        EXPECT_EQ(d->FormHoverCount(), 2) << kind;
        EXPECT_NE(child.panelOk->Color(), kGray) << kind;
        QTest::keyClick(t.edit, Qt::Key_Return);
        QTest::keyClick(t.edit, Qt::Key_Escape);
        EXPECT_EQ(t.okClicks, 1) << kind;
        EXPECT_EQ(t.cancelClicks, 1) << kind;
        EXPECT_EQ(child.okClicks + child.cancelClicks, 0) << kind;

        // The same for the components of a main form.
        QWidget main;
        auto* panel = new vcl::Panel(&main, "PanelButNew");
        new vcl::SpeedButton(panel, "ButNew");
        child.form.setParent(&main, kind);
        d->DesignComponents(&main, &main);
        EXPECT_NE(d->OkEntry().button, child.butOk) << kind;
        // Remembered before the hover, because the point is that nothing changes, whatever colour
        // the panel has.
        const QColor childColour = child.panelOk->Color();
        emit child.butOk->MouseEnter(child.butOk);
        EXPECT_EQ(child.panelOk->Color(), childColour) << kind;
        // `main` is declared after `child` and is destroyed first. Were it still the parent, it
        // would delete a form that lives on the stack.
        child.form.setParent(nullptr);
        // Clears the entries of this round, so the next window type starts with a count of zero
        // again.
        d->RemoveAllControls();
    }
}

TEST_F(Designer, MultiLineEditsAndGridEditorsKeepTheirKeys)
{
    TestDialog t;
    auto* memo = new QPlainTextEdit(&t.form);
    auto* rich = new QTextEdit(&t.form);
    auto* grid = new QTableWidget(1, 1, &t.form);
    grid->setItem(0, 0, new QTableWidgetItem("alt"));
    for (QWidget* w : {static_cast<QWidget*>(memo), static_cast<QWidget*>(rich), static_cast<QWidget*>(grid)})
        t.form.layout()->addWidget(w);
    t.form.show();
    t.form.activateWindow();
    QApplication::setActiveWindow(&t.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.form));
    d->DesignForm(&t.form);

    // Return breaks the line; Escape still cancels the dialog.
    for (QWidget* edit : {static_cast<QWidget*>(memo), static_cast<QWidget*>(rich)}) {
        edit->setFocus();
        QTest::keyClicks(edit, "a");
        QTest::keyClick(edit, Qt::Key_Return);
        // Return and the keypad's Enter must each break a line, which gives the two line breaks in
        // "a\n\nb".
        QTest::keyClick(edit, Qt::Key_Enter);
        QTest::keyClicks(edit, "b");
    }
    EXPECT_EQ(memo->toPlainText(), "a\n\nb");
    EXPECT_EQ(rich->toPlainText(), "a\n\nb");
    EXPECT_EQ(t.okClicks, 0);
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(t.cancelClicks, 1);
    // A read-only memo has no line to break.
    memo->setReadOnly(true);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(t.okClicks, 1);
    memo->setReadOnly(false);
    // Back to zero for the grid checks; cancelClicks keeps its 1, so the later expectations for it
    // are 1 and then 2.
    t.okClicks = 0;

    // An open grid editor: Return commits the cell, Escape throws the edit away; the dialog sees
    // neither.
    const auto openEditor = [grid]() -> QLineEdit* {
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        grid->editItem(grid->item(0, 0));
        // The open editor is found through the focus; null means that the cell did not open.
        // Selecting its text lets the typed word replace the old one.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor)
            editor->selectAll();
        return editor;
    };
    QLineEdit* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "neu");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's delegate commits on Return through a queued call, so the event loop has to run before
    // the cell is read.
    QTest::qWait(10);
    EXPECT_EQ(grid->item(0, 0)->text(), "neu");
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "weg");
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::qWait(10);
    // Still the committed "neu", so "weg" was dropped.
    EXPECT_EQ(grid->item(0, 0)->text(), "neu");
    EXPECT_EQ(t.okClicks, 0);
    EXPECT_EQ(t.cancelClicks, 1);
    // The focus is back on the grid itself, the starting point for the last two key presses.
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // A grid that is not editing leaves Enter and Escape to the dialog.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(t.okClicks, 1);
    EXPECT_EQ(t.cancelClicks, 2);
}

TEST_F(Designer, EntriesOfDestroyedFormsDoNotPileUp)
{
    TestDialog kept;
    d->DesignForm(&kept.form);
    const int before = d->FormHoverCount();
    for (int i = 0; i < 3; ++i) {
        auto* gone = new TestDialog;
        d->DesignForm(&gone->form);
        // Each dialog takes its two entries with it unremoved. Had they stayed, three rounds would
        // leave the count six higher.
        delete gone; // destroyed while designed, as a progress window ended during its work
    }
    // The count is read after another design, so it does not matter whether dead entries go at
    // destruction or at this call.
    d->DesignForm(&kept.form);
    EXPECT_EQ(d->FormHoverCount(), before);
}
