// The frames that read the shipped sample catalogue: product groups, lengths and the air
// console.

#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/ui/frames/ClsFrameAirConsole.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// Common base of the fixtures that work on the shipped catalogue.
struct Catalogue : ShippedCatalogue {
    void SetUp() override { ShippedCatalogue::SetUp(); }
};

// Returns the objects in row order, read from Qt::UserRole as the qintptr that cListBoxStrings
// stores, so tests can compare group or length numbers instead of captions.
QList<int> Objects(const QListWidget& list)
{
    QList<int> out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->data(Qt::UserRole).value<qintptr>();
    return out;
}

// ---- product groups -----------------------------------------------------------------------

struct ProductGroups : Catalogue {
    // Held by pointer so that it can be created after the catalogue is set up and destroyed before
    // it is torn down.
    std::unique_ptr<TFrameProduktegruppe> frame;
    // One entry per notification, in order; a selection made by code shows up as a null sender.
    QList<QObject*> senders;
    void SetUp() override
    {
        Catalogue::SetUp();
        frame = std::make_unique<TFrameProduktegruppe>();
        frame->initFrame();
        // Installed before the fill, so a notification sent while filling would be recorded.
        frame->setOnChange([this](QObject* sender) { senders << sender; });
        frame->FillProductGroups();
    }
    void TearDown() override
    {
        // The frame goes first, while the catalogue it reads is still there.
        frame.reset();
        Catalogue::TearDown();
    }
};

TEST_F(ProductGroups, TabsHoldTheirGroups)
{
    const QList<int> mass = Objects(*frame->LBMassHK);
    // Group 120 lies in this number range although the ceiling list holds it too, so the number
    // alone does not tell which lists a group appears in.
    for (int nr : mass)
        EXPECT_TRUE(nr >= 50 && nr <= 199) << nr;
    EXPECT_TRUE(mass.contains(100));
    EXPECT_TRUE(Objects(*frame->LBDeckenstrahler).contains(120));
    EXPECT_FALSE(Objects(*frame->LBDeckenstrahler).contains(100));
    for (int nr : Objects(*frame->LBDesignHK))
        EXPECT_TRUE(nr >= 200 && nr <= 699) << nr;
    // The range loop above would pass on an empty list, hence this separate check.
    EXPECT_FALSE(Objects(*frame->LBDesignHK).isEmpty());
    EXPECT_GT(frame->TreeViewDesignHK->topLevelItemCount(), 0);
    EXPECT_EQ(frame->getSelectedProductGroupNr(), 0);
    EXPECT_TRUE(senders.isEmpty()) << "filling tells nobody";
}

TEST_F(ProductGroups, ElectricBoxSwapsTheDesignGroups)
{
    const QList<int> water = Objects(*frame->LBDesignHK);
    for (int nr : frame->electricOnlyDesignGroups())
        EXPECT_FALSE(water.contains(nr)) << nr;
    // Brings the design tab to the front, where the electric box counts. The selection itself
    // notifies, so the record is cleared before the box is switched.
    frame->SelectProductGroup(water.value(0), false);
    senders.clear();
    // A check box reports a change made by code as well, which is why this call stands for the
    // user's click and is expected to give exactly one notification.
    frame->ChkBoxElektro->setChecked(true);
    const QList<int> electric = Objects(*frame->LBDesignHK);
    for (int nr : frame->waterOnlyDesignGroups())
        EXPECT_FALSE(electric.contains(nr)) << nr;
    EXPECT_EQ(senders, QList<QObject*>{frame->ChkBoxElektro});
    EXPECT_TRUE(frame->isElektroOnly());
    // Another tab: the box no longer counts.
    frame->SelectProductGroup(100, true);
    EXPECT_FALSE(frame->isElektroOnly());
}

TEST_F(ProductGroups, SelectingShowsTheGroupOnItsTab)
{
    // Covers three groups of the first tab; 120 is there although the ceiling list also offers it.
    // Group 175 has to stay last, since the air-console check after the loop looks at the group
    // selected then.
    const struct {
        int group;
        int tab;
        bool dsp;
    } cases[] = {{100, 0, false}, {120, 0, false}, {175, 0, false}};
    for (const auto& c : cases) {
        senders.clear();
        frame->SelectProductGroup(c.group, false);
        EXPECT_EQ(frame->TabControlTyp->currentIndex(), c.tab) << c.group;
        EXPECT_EQ(frame->getSelectedProductGroupNr(), c.group);
        EXPECT_EQ(frame->isDSPTab(), c.dsp);
        EXPECT_EQ(senders, QList<QObject*>{nullptr}) << "one notification without sender";
    }
    EXPECT_TRUE(frame->isAirConsoleSelected());

    const int design = Objects(*frame->LBDesignHK).value(0);
    frame->SelectProductGroup(design, false);
    EXPECT_EQ(frame->TabControlTyp->currentIndex(), 1);
    EXPECT_EQ(frame->getSelectedProductGroupNr(), design);
    // Stops here when the tree has no current node, because the next line dereferences it. List
    // and tree must agree on the same group.
    ASSERT_TRUE(frame->TreeViewDesignHK->currentItem());
    EXPECT_EQ(cPGFillerKIVO_TreeNodes::NodeData(*frame->TreeViewDesignHK->currentItem()), design);
    // The frame is not shown here, so isVisible would be false in any case; isHidden tells whether
    // the panel itself was hidden.
    EXPECT_FALSE(frame->PanelElektrisch->isHidden());

    // Clearing the choice for a new project.
    frame->SelectProductGroup(0, false);
    // Group 0 stands for no choice, and clearing also unticks the electric box.
    EXPECT_EQ(frame->getSelectedProductGroupNr(), 0);
    EXPECT_FALSE(frame->ChkBoxElektro->isChecked());
}

TEST_F(ProductGroups, UserChoicesNotifyWithTheirSender)
{
    frame->SelectProductGroup(100, false);
    senders.clear();
    // The tab bar signals a change made by code too, so this acts as the user's tab click. Index 2
    // is the ceiling-panel tab.
    frame->TabControlTyp->setCurrentIndex(2);
    EXPECT_EQ(senders, QList<QObject*>{frame->TabControlTyp});
    EXPECT_EQ(frame->getSelectedProductGroupNr(), 0) << "a tab change loses the choice";
    EXPECT_TRUE(frame->isDSPTab());
    senders.clear();
    // A missing group would give row -1 and no selection, which the expectations below would
    // catch.
    frame->LBDeckenstrahler->setCurrentRow(cListBoxStrings::IndexOfObject(*frame->LBDeckenstrahler, 120));
    EXPECT_EQ(senders, QList<QObject*>{frame->LBDeckenstrahler});
    EXPECT_EQ(frame->getSelectedProductGroupNr(), 120);
    EXPECT_FALSE(frame->isAirConsoleSelected());
}

TEST_F(ProductGroups, AGroupClickedWithTheMouseIsTheChosenGroupWhenTheChangeIsReported)
{
    // The mouse moves the current row before it selects: the change must already see the group.
    frame->resize(400, 500);
    // The list needs to be shown and laid out for visualItemRect to give a usable click position.
    frame->show();
    frame->TabControlTyp->setCurrentIndex(0);
    QListWidget* list = frame->LBMassHK;
    const int row = cListBoxStrings::IndexOfObject(*list, 100);
    // Row -1 would yield a null item in the click below.
    ASSERT_GE(row, 0);
    QList<int> seen;
    // Replaces the fixture's callback and reads the group while the change is being reported;
    // reading it after the click would not reveal a report that came too early.
    frame->setOnChange([&](QObject*) { seen << frame->getSelectedProductGroupNr(); });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    ASSERT_FALSE(seen.isEmpty());
    // The first report counts: a later correct one would not make up for an early wrong one.
    EXPECT_EQ(seen.front(), 100);
    EXPECT_EQ(frame->getSelectedProductGroupNr(), 100);
}

TEST_F(ProductGroups, AListThatGetsTheKeyboardFocusChoosesNothing)
{
    frame->resize(400, 500);
    frame->show();
    frame->activateWindow();
    // Without an active window the list does not get the keyboard focus, and the test would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->TabControlTyp->setCurrentIndex(0);
    senders.clear();
    frame->LBMassHK->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(frame->LBMassHK->hasFocus());
    // Lets queued events run first, so that a delayed notification is not missed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(senders.isEmpty());
    EXPECT_EQ(frame->getSelectedProductGroupNr(), 0);
    EXPECT_TRUE(frame->LBMassHK->selectedItems().isEmpty());
    // The arrow key is a choice of the user's.
    QTest::keyClick(frame->LBMassHK, Qt::Key_Down);
    EXPECT_EQ(senders, QList<QObject*>{frame->LBMassHK});
    // The frame's answer must match the list's own selection; the check for a value above 0 then
    // rules out that both merely mean no choice.
    EXPECT_EQ(frame->getSelectedProductGroupNr(), int(cListBoxStrings::SelectedObject(*frame->LBMassHK, -1)));
    EXPECT_GT(frame->getSelectedProductGroupNr(), 0);
}

TEST_F(ProductGroups, ATreeNodeChosenByTheUserSelectsItsGroup)
{
    frame->TabControlTyp->setCurrentIndex(1);
    QTreeWidgetItem* node = nullptr;
    // Searches every level of the tree. There is no break, so the last node whose number is in the
    // design list is used; nodes with other data are passed over.
    for (QTreeWidgetItem* n : frame->TreeViewDesignHK->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive)) {
        if (Objects(*frame->LBDesignHK).contains(int(cPGFillerKIVO_TreeNodes::NodeData(*n))))
            node = n;
    }
    ASSERT_TRUE(node);
    const int group = int(cPGFillerKIVO_TreeNodes::NodeData(*node));
    senders.clear();
    frame->TreeViewDesignHK->setCurrentItem(node);
    EXPECT_EQ(frame->getSelectedProductGroupNr(), group);
    EXPECT_EQ(frame->TreeViewDesignHK->currentItem(), node);
    ASSERT_FALSE(senders.isEmpty());
    // Looks at the last sender only, so earlier notifications during the same choice are
    // permitted.
    EXPECT_EQ(senders.last(), frame->TreeViewDesignHK);
    EXPECT_FALSE(frame->ChkBoxElektro->isChecked());
}

// ---- lengths ------------------------------------------------------------------------------

struct Lengths : Catalogue {
    TFrameLenGlieder frame;
    int changes = 0;
    int updates = 0;
    void SetUp() override
    {
        Catalogue::SetUp();
        frame.initFrame();
        // Both callbacks are installed after initFrame, so the counters start with what the tests
        // themselves trigger.
        frame.setOnChange([this](QObject*) { ++changes; });
        frame.setOnUpdate([this](QObject*) { ++updates; });
    }
};

TEST_F(Lengths, FillListsTheModelsLengths)
{
    const cModellKey key(1, 100, 1);
    frame.Fill(&key);
    ASSERT_GT(frame.LBLenGlieder->count(), 1);
    EXPECT_EQ(frame.LBLenGlieder->item(0)->text(), QStringLiteral("400"));
    // The item shows the length 400, but its object is the number 1; getSelected and selectItem
    // work with the object, not with the text.
    EXPECT_EQ(Objects(*frame.LBLenGlieder).value(0), 1);
    EXPECT_TRUE(frame.LBLenGlieder->isEnabled());
    EXPECT_EQ(frame.getSelected(), -1);
    // A fill selects nothing, yet reports one change and one update.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(updates, 1);

    // Stepping through the entries reports changes only.
    EXPECT_FALSE(frame.selectPrev());
    EXPECT_TRUE(frame.selectNext());
    EXPECT_EQ(frame.getSelected(), 1);
    EXPECT_TRUE(frame.selectNext());
    EXPECT_TRUE(frame.selectPrev());
    EXPECT_FALSE(frame.selectPrev());
    // One change from the fill plus three successful steps (next, next, previous) makes 4; the two
    // refused steps back add nothing.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(updates, 1);
    const int last = Objects(*frame.LBLenGlieder).last();
    EXPECT_TRUE(frame.selectItem(last));
    EXPECT_FALSE(frame.selectNext());
    // An unknown number is refused and also drops the selection made before, so getSelected falls
    // back to -1.
    EXPECT_FALSE(frame.selectItem(9999));
    EXPECT_EQ(frame.getSelected(), -1);
    // Still 4: selectItem does not report, whether it succeeds or not, and neither does the
    // refused step past the end.
    EXPECT_EQ(changes, 4);

    // A click is the user's: change, then update, and both already read the clicked length.
    // In an active window the press gives the list the focus, which makes a row current first.
    frame.resize(200, 400);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QList<int> seen;
    // The new callbacks store what getSelected returns at the moment of each report, replacing the
    // counters.
    frame.setOnChange([&](QObject*) { seen << frame.getSelected(); });
    frame.setOnUpdate([&](QObject*) { seen << frame.getSelected(); });
    QListWidget* list = frame.LBLenGlieder;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    const int clicked = Objects(*list).value(2);
    // Exactly two entries: a further report caused by the focus change would make the list longer,
    // and a report before the selection would hold another number.
    EXPECT_EQ(seen, (QList<int>{clicked, clicked}));
}

TEST_F(Lengths, WeightLimitLeavesOutHeavyLengths)
{
    const cModellKey key(1, 100, 1);
    frame.Fill(&key);
    // Count without a limit, the reference for the fills below.
    const int all = frame.LBLenGlieder->count();
    frame.setMaxWeight(1);
    EXPECT_EQ(frame.LBLenGlieder->count(), all) << "the limit applies from the next fill";
    frame.Fill(&key);
    // Every length of this model weighs more than 1, so nothing is left and the list is disabled.
    EXPECT_EQ(frame.LBLenGlieder->count(), 0);
    EXPECT_FALSE(frame.LBLenGlieder->isEnabled());
    EXPECT_EQ(frame.getSelected(), -1);
    frame.setMaxWeight(250);
    frame.Fill(&key);
    const int light = frame.LBLenGlieder->count();
    EXPECT_GT(light, 0);
    EXPECT_LE(light, all);
    // A limit of 0 means no limit: the next fill brings back the full count.
    frame.setMaxWeight(0);
    frame.Fill(&key);
    EXPECT_EQ(frame.LBLenGlieder->count(), all);
}

TEST_F(Lengths, NoModelOrAnUnknownOneGivesAnEmptyList)
{
    const cModellKey key(1, 100, 1);
    frame.Fill(&key);
    // Drops the reports of the first fill, so the counts below belong to the two empty fills, one
    // each for the null key and the unknown model.
    changes = updates = 0;
    frame.Fill(nullptr);
    EXPECT_EQ(frame.LBLenGlieder->count(), 0);
    const cModellKey unknown(1, 100, 9999);
    frame.Fill(&unknown);
    EXPECT_EQ(frame.LBLenGlieder->count(), 0);
    EXPECT_EQ(frame.getSelected(), -1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(updates, 2);
    frame.exitFrame();
    // A fill with a valid key would normally report; the count staying at 2 shows that exitFrame
    // released the callback.
    frame.Fill(&key);
    EXPECT_EQ(changes, 2) << "no callbacks after exitFrame";
}

// ---- the air console ----------------------------------------------------------------------

struct AirConsole : Catalogue {
    TFrameAirConsole frame;
    int changes = 0;
    void SetUp() override
    {
        Catalogue::SetUp();
        frame.setOnChange([this](QObject*) { ++changes; });
    }
};

TEST_F(AirConsole, BeforeAnyLevelsAStepShowsUnknown)
{
    // No group has been set yet, so there is no level for the step; the change is reported all the
    // same.
    frame.TrackBarSolvane->setValue(1);
    EXPECT_EQ(frame.LabelDezibel->text(), QStringLiteral("?"));
    EXPECT_EQ(changes, 1);
}

TEST_F(AirConsole, GroupLevelsAndModelLevels)
{
    frame.setModell(cProdukteGruppeKey(1, 175));
    EXPECT_FALSE(frame.PanelSolvane->isHidden());
    EXPECT_EQ(frame.TrackBarSolvane->minimum(), 1);
    EXPECT_EQ(frame.TrackBarSolvane->x(), frame.LabelSolvaneStep1->x() - 8);
    // Levels of the group itself: 28, 35 and 42 for steps 1 to 3, before a single length replaces
    // them.
    EXPECT_EQ(frame.level(1), 28);
    EXPECT_EQ(frame.level(3), 42);
    changes = 0;
    frame.setStep(2);
    EXPECT_EQ(frame.getStep(), 2);
    EXPECT_EQ(frame.LabelDezibel->text(), QStringLiteral("35"));
    EXPECT_EQ(changes, 1);

    // A length of its own at step 3.
    frame.setFanSteps(cLaengenKey(cModellKey(1, 175, 2), 3));
    EXPECT_EQ(changes, 1) << "loading levels tells nobody";
    frame.setStep(3);
    // 44 instead of the group's 42 shows that the length's own level has taken over.
    EXPECT_EQ(frame.LabelDezibel->text(), QStringLiteral("44"));
    // Steps outside the range end at the nearer limit: 5 becomes 3, and 0 becomes 1 for this
    // group.
    frame.setStep(5);
    EXPECT_EQ(frame.getStep(), 3);
    frame.setStep(0);
    EXPECT_EQ(frame.getStep(), 1) << "step 0 is offered for group 185 only";

    // Caption and hint of groups 175 and 176.
    EXPECT_EQ(frame.LabelDezibelCaption->text(), GetTranslator()->GetText("strings", "1092", false) + ":");
    EXPECT_TRUE(frame.LabelDezibelCaption->toolTip().contains(QStringLiteral("1.5")));
    EXPECT_EQ(frame.LabelDezibel->toolTip(), frame.LabelDezibelCaption->toolTip());
}

TEST_F(AirConsole, TheUsersStepsReportOncePerPosition)
{
    frame.setModell(cProdukteGruppeKey(1, 175));
    // Starts from a known step; setStep reports as well, so the counter is reset after it.
    frame.setStep(1);
    changes = 0;
    QTest::keyClick(frame.TrackBarSolvane, Qt::Key_Right);
    QTest::keyClick(frame.TrackBarSolvane, Qt::Key_Right);
    QTest::keyClick(frame.TrackBarSolvane, Qt::Key_Right); // already at 3
    EXPECT_EQ(frame.getStep(), 3);
    // From step 1 the keys lead to 2 and 3; the third press changes nothing and is not reported.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(frame.LabelDezibel->text(), QStringLiteral("42"));
}

TEST_F(AirConsole, Group185OffersOffAndOtherGroupsHideTheSelector)
{
    frame.setModell(cProdukteGruppeKey(1, 185));
    // This group has an additional step 0, for which the level shown is 0.
    EXPECT_EQ(frame.TrackBarSolvane->minimum(), 0);
    EXPECT_EQ(frame.TrackBarSolvane->x(), frame.LabelSolvaneStep0->x());
    frame.setStep(0);
    EXPECT_EQ(frame.LabelDezibel->text(), QStringLiteral("0"));
    EXPECT_EQ(frame.LabelDezibelCaption->text(), GetTranslator()->GetText("strings", "1090", false) + ":");
    EXPECT_EQ(frame.LabelDezibelCaption->toolTip(), GetTranslator()->GetText("strings", "1091", false));

    // Changing to a group without the selector hides the panel and leaves step and level at 0.
    frame.setModell(cProdukteGruppeKey(1, 186));
    EXPECT_TRUE(frame.PanelSolvane->isHidden());
    EXPECT_EQ(frame.getStep(), 0);
    EXPECT_EQ(frame.LabelDezibel->text(), QStringLiteral("0"));
}

} // namespace

#include "kivo/database/testing/CacheFixture.h"

namespace {

// Groups on the edges of the tabs' number ranges, without models.
struct GroupRanges : CacheTest {
    void SetUp() override
    {
        CacheTest::SetUp();
        QString groups;
        QString texts;
        // Each pair is a group number and its kind. 49 and 700 lie just outside the tabs' ranges,
        // 50, 199, 200 and 699 on their edges, and 800 has the kind the ceiling tab takes.
        for (const auto& [nr, kind] : {std::pair{49, 1}, {50, 1}, {199, 1}, {200, 1}, {699, 1}, {700, 1}, {800, 7}}) {
            // The first placeholder is empty for the first row and a comma for the following ones,
            // which joins the rows into one VALUES list.
            groups += QStringLiteral("%1(1, %2, 0, 0, 0, 0, 0, 0, %3, 2, 0, 0, 0, 0, 0.0, 0)")
                          .arg(groups.isEmpty() ? "" : ",")
                          .arg(nr)
                          .arg(kind);
            // The group number fills two places: the key and the name, so group 50 is called G50.
            texts += QStringLiteral("%1(1, %2, 1, 'G%2', '', '', '', '', '', '', '', '', '', '')")
                         .arg(texts.isEmpty() ? "" : ",")
                         .arg(nr);
        }
        Open(QStringLiteral("INSERT INTO Produktegruppe (HerstellerNr, ProdukteGruppeNr, Krit1, Krit2, Krit3, "
                            "KritLamellen, KritDoppeltePlatten, InVorbereitung, Heizkoerpertyp, Aufbaukennzahl, "
                            "MinElementzahl, MaxElementzahl, Elementabstufung, GewichtsGrenze, GewichtsMehrpreis, "
                            "MehrpreisMode) VALUES ")
             + groups
             + QStringLiteral(";\nINSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName, "
                              "Kurztext, Langtext, Dialogtext, TabFabrikat, TabTyp, TabLackierung, TabPruefdruck, "
                              "Entscheidung1Krit, Entscheidung2Krit, Entscheidung3Krit) VALUES ")
             + texts + u';');
    }
};

TEST_F(GroupRanges, EachTabTakesItsNumbers)
{
    TFrameProduktegruppe frame;
    int calls = 0;
    frame.setOnChange([&](QObject*) { ++calls; });
    frame.initFrame();
    frame.FillProductGroups();
    // Groups 49, 700 and 800 must be absent here, so the exact lists test both edges at once.
    EXPECT_EQ(Objects(*frame.LBMassHK), (QList<int>{199, 50})) << "sorted by name: G199 before G50";
    EXPECT_EQ(Objects(*frame.LBDesignHK), (QList<int>{200, 699}));
    EXPECT_EQ(Objects(*frame.LBDeckenstrahler), (QList<int>{800}));
    EXPECT_EQ(frame.TreeViewDesignHK->topLevelItemCount(), 2);

    // A group without models is neither water-only nor electric-only: listed either way.
    frame.SelectProductGroup(200, false);
    // The box is on from here; the last part needs that, because it switches the box off again.
    frame.ChkBoxElektro->setChecked(true);
    EXPECT_EQ(Objects(*frame.LBDesignHK), (QList<int>{200, 699}));

    // A click on the box while its refill runs changes nothing further.
    calls = 0;
    // The handler toggles the box from inside its own notification. Were that nested change
    // reported too, the handler would call itself again and the count would exceed 1.
    frame.setOnChange([&](QObject*) {
        ++calls;
        frame.ChkBoxElektro->setChecked(!frame.ChkBoxElektro->isChecked());
    });
    frame.ChkBoxElektro->setChecked(false);
    EXPECT_EQ(calls, 1);
}

} // namespace
