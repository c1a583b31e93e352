// The connection frame: placing, retyping and removing connections through its menus, the
// arrangements of the product group's layouts, matching a definition to its layout, and the stored
// default definition.

#include "kivo/connections/tests/LayoutLookup.h"
#include "kivo/connections/ui/tests/FrameTestSupport.h"

#include "kivo/connections/ClsAnschlussDefMorvell.h"
#include "kivo/connections/ClsAnschlussDefText.h"
#include "kivo/connections/ClsConnectionData.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/database/testing/CacheFixture.h"
#include "platform/db/Database.h"
#include "shared/ClsProgIniFile.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace frametest;

namespace {

class ConnectionFrame : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame = std::make_unique<TFrameAnschluesse>();
        frame->initFrame(true, [this](TFrameAnschluesse&) { ++switched; });
        frame->show();
    }
    void TearDown() override
    {
        if (frame)
            frame->FreeObjects();
        frame.reset();
        FrameTest::TearDown();
    }

    QToolButton* Button(int position)
    {
        return frame->findChild<QToolButton*>(QStringLiteral("ButPos%1").arg(position, 3, 10, QLatin1Char('0')));
    }

    // Clicks the position button, opens the type's submenu and picks the dimension.
    void Choose(int position, const char* typeItem, int dimensionTag)
    {
        QTest::mouseClick(Button(position), Qt::LeftButton);
        ASSERT_TRUE(frame->PositionMenu()->isVisible());
        auto* sub = frame->PositionMenu()->findChild<QMenu*>(QString::fromLatin1(typeItem));
        ASSERT_NE(sub, nullptr) << typeItem;
        ASSERT_TRUE(sub->menuAction()->isEnabled()) << typeItem;
        emit sub->aboutToShow();
        QAction* dimension = frame->FindAction(dimensionTag, TFrameAnschluesse::kCategoryDim);
        ASSERT_TRUE(dimension->isEnabled()) << dimensionTag;
        dimension->trigger();
        frame->PositionMenu()->close();
    }
    void ChooseValve(int position)
    {
        QTest::mouseClick(Button(position), Qt::LeftButton);
        frame->FindAction(-101, TFrameAnschluesse::kCategoryAnschluesse)->trigger();
        frame->PositionMenu()->close();
    }
    void ChooseEmpty(int position)
    {
        QTest::mouseClick(Button(position), Qt::LeftButton);
        frame->FindAction(0, QString())->trigger();
        frame->PositionMenu()->close();
    }
    void Load(int produkteGruppeNr, int anschlussGruppeNr)
    {
        auto data = RadData(produkteGruppeNr, anschlussGruppeNr);
        frame->LoadConnectionData(data.get());
    }
    QString Definition() const { return Describe(frame->GetDefinition()); }

    std::unique_ptr<TFrameAnschluesse> frame;
    int switched = 0;
};

} // namespace

TEST_F(ConnectionFrame, PlacesRetypesAndRemovesConnections)
{
    // Without connection data every type and dimension is offered.
    Choose(11, "N11", -3);
    EXPECT_EQ(Definition(), "11:2:3 []");
    EXPECT_FALSE(Button(11)->icon().isNull());
    EXPECT_EQ(Button(11)->text(), "1/2\"");
    Choose(8, "N121", -3);
    EXPECT_EQ(Definition(), "11:2:3 8:3:3 []");

    // Return chosen on the flow's place: the return elsewhere goes, the flow becomes the return.
    Choose(11, "N121", -5);
    EXPECT_EQ(Definition(), "11:3:5 []");
    EXPECT_EQ(Button(8)->text(), "");
    EXPECT_TRUE(Button(8)->icon().isNull());
    Choose(8, "N11", -3);

    // The valve on an empty place removes flow, return and pairs; on the flow's place it only
    // retypes the flow and keeps its dimension while no data restricts it.
    ChooseValve(4);
    EXPECT_EQ(Definition(), "4:1:0 []");
    Choose(1, "N11", -3);
    Choose(7, "N121", -3);
    ChooseValve(1);
    EXPECT_EQ(Definition(), "1:1:3 7:3:3 []");

    // Couplings take the next free coupling type; on a flow's place the last one.
    ChooseEmpty(1);
    Choose(1, "N11", -3);
    Choose(19, "Kupplung1", -21);
    Choose(22, "Kupplung1", -21);
    EXPECT_EQ(Definition(), "7:3:3 1:2:3 19:8:21 22:9:21 []");
    Choose(12, "Kupplung1", -21);
    Choose(1, "Kupplung1", -1);
    EXPECT_EQ(Definition(), "7:3:3 1:11:1 19:8:21 22:9:21 12:10:21 []");
    EXPECT_EQ(Button(1)->text(), "3/8\"");

    // Removing: the connection of the button's own place goes; one at the group's other place
    // stays, while the button is blank until the next redraw.
    ChooseEmpty(22);
    EXPECT_EQ(Definition(), "7:3:3 1:11:1 19:8:21 12:10:21 []");
    cAnschlussDef inner(true);
    inner.Add(cAnschluss(2, 3, 2));
    frame->SetDefinition(inner);
    EXPECT_EQ(Button(1)->text(), "1/2\"");
    ChooseEmpty(1);
    EXPECT_EQ(Definition(), "2:2:3 []");
    EXPECT_EQ(Button(1)->text(), "");
    // A connection in the middle of the bottom group is shown by the middle button only.
    cAnschlussDef middle(true);
    middle.Add(cAnschluss(3, 4, 3));
    frame->SetDefinition(middle);
    EXPECT_TRUE(Button(4)->icon().isNull());
    EXPECT_EQ(Button(4)->text(), "");
}

TEST_F(ConnectionFrame, DataLimitsTypesAndDimensions)
{
    Load(100, 1);
    ASSERT_NE(frame->ConnectionGroup(), nullptr);
    // Flow offered at 11 (layout R) in 1/2" and 3/4"; 1" is not in the dimension group.
    QTest::mouseClick(Button(11), Qt::LeftButton);
    EXPECT_TRUE(frame->FindAction(-102, TFrameAnschluesse::kCategoryAnschluesse)->isEnabled());
    EXPECT_FALSE(frame->FindAction(-108, TFrameAnschluesse::kCategoryAnschluesse)->isEnabled());
    auto* flow = frame->PositionMenu()->findChild<QMenu*>(QStringLiteral("N11"));
    EXPECT_TRUE(flow->menuAction()->isEnabled());
    emit flow->aboutToShow();
    EXPECT_TRUE(frame->FindAction(-3, TFrameAnschluesse::kCategoryDim)->isEnabled());
    EXPECT_TRUE(frame->FindAction(-5, TFrameAnschluesse::kCategoryDim)->isEnabled());
    EXPECT_FALSE(frame->FindAction(-7, TFrameAnschluesse::kCategoryDim)->isEnabled());
    frame->PositionMenu()->close();

    Choose(11, "N11", -3);
    Choose(8, "N121", -3);
    EXPECT_TRUE(frame->EvalDefinition());
    EXPECT_EQ(Definition(), "11:2:3 8:3:3 [R]");
    // The valve is not offered where no valve layout has its place.
    QTest::mouseClick(Button(11), Qt::LeftButton);
    EXPECT_FALSE(frame->FindAction(-101, TFrameAnschluesse::kCategoryAnschluesse)->isEnabled());
    frame->PositionMenu()->close();
    QTest::mouseClick(Button(7), Qt::LeftButton);
    EXPECT_TRUE(frame->FindAction(-101, TFrameAnschluesse::kCategoryAnschluesse)->isEnabled());
    frame->PositionMenu()->close();
}

TEST_F(ConnectionFrame, PlacedConnectionsGetTheMakersCode)
{
    Load(100, 3);
    Choose(1, "N11", -5);
    Choose(22, "N121", -3);
    EXPECT_FALSE(frame->EvalDefinition()); // venting and draining are required
    Choose(12, "N381", -3);
    Choose(7, "N12", -5);
    EXPECT_EQ(Definition(), "1:2:5 22:3:3 12:6:3 7:7:5 []");
    EXPECT_TRUE(frame->EvalDefinition());
    EXPECT_EQ(frame->GetDefinition().GetCode(), "1100");
    EXPECT_EQ(CompleteAnschlussCode(frame->GetDefinition()), "1185");
    // Another dimension changes the connection but not the layout; removing a required one
    // leaves a definition no layout takes.
    Choose(1, "N11", -7);
    EXPECT_TRUE(frame->EvalDefinition());
    ChooseEmpty(12);
    EXPECT_EQ(Definition(), "1:2:7 22:3:3 7:7:5 []");
    EXPECT_FALSE(frame->EvalDefinition());
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(ConnectionFrame, RowsThatAdmitNothingHideEveryButton)
{
    cAnschlussDef odd(true);
    odd.Add(cAnschluss(2, 17, 15)); // no layout has a flow in the top middle
    frame->SetDefinition(odd);
    Load(100, 1);
    for (int position : {1, 4, 7, 8, 11, 12, 15, 18, 19, 22})
        EXPECT_TRUE(Button(position)->isHidden()) << position;
}

TEST_F(ConnectionFrame, ArrangementsOfEverySampleGroupPassTheirLayout)
{
    const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, nullptr);
    ASSERT_NE(groups, nullptr);
    int applied = 0;
    for (int g = 0; g < groups->Count(); ++g) {
        const cConnectionGroup& group = groups->Get(g);
        TFrameAnschluesse one;
        one.initFrame(false, nullptr);
        auto data = RadData(group.GetProdukteGruppeNr(), group.GetAnschlussGruppeNr());
        one.LoadConnectionData(data.get());
        ASSERT_EQ(int(one.ArrangementIcons().size()), group.Count());
        for (QAction* entry : one.ArrangementEntries()) {
            const int row = entry->property("Tag").toInt();
            entry->trigger();
            const cConnectionData& layout = group.Get(row);
            EXPECT_TRUE(layout.isValidConnectionList(one.GetDefinition()))
                << layout.getID() << " " << Describe(one.GetDefinition()).toStdString();
            EXPECT_TRUE(layout.checkConnections(one.GetDefinition()))
                << layout.getID() << " " << Describe(one.GetDefinition()).toStdString();
            EXPECT_TRUE(one.EvalDefinition()) << layout.getID();
            EXPECT_EQ(one.GetDefinition().GetCode(), layout.getText());
            ++applied;
        }
        one.FreeObjects();
    }
    EXPECT_GE(applied, 15);
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(ConnectionFrame, ArrangementMenuOfAGroup)
{
    Load(100, 2);
    // Every layout of the coupled group is coupled: one entry, the switch to the coupling frame.
    ASSERT_EQ(frame->ArrangementEntries().size(), 1u);
    QAction* coupledEntry = frame->ArrangementEntries()[0];
    EXPECT_EQ(coupledEntry->text(), GetTranslator()->GetText("FrameCoupling", "CaptionCoupled", false));
    EXPECT_FALSE(coupledEntry->text().isEmpty());
    const int rows = frame->ConnectionGroup()->Count();
    EXPECT_EQ(coupledEntry->property("Tag").toInt(), rows);
    EXPECT_EQ(int(frame->ArrangementIcons().size()), rows + 1);
    coupledEntry->trigger();
    EXPECT_EQ(switched, 1);

    // Group 1: four layouts, the one the catalogue marks as standard said so; the valve layout
    // gives a valve.
    TFrameAnschluesse single;
    single.initFrame(false, nullptr);
    auto data = RadData(100, 1);
    single.LoadConnectionData(data.get());
    QStringList captions;
    for (QAction* entry : single.ArrangementEntries())
        captions << entry->text();
    EXPECT_EQ(captions.join(u'|'), "R|L|W|VK (Standard)");
    EXPECT_EQ(single.StandardData()->getID(), 10004);
    EXPECT_TRUE(single.ArrangementEntries()[0]->property("Break").toBool());
    EXPECT_FALSE(single.ArrangementEntries()[1]->property("Break").toBool());
    single.ArrangementEntries()[3]->trigger();
    EXPECT_EQ(Describe(single.GetDefinition()), "6:1:0 [VK]");
    // The standard layout keeps the code text of the layout chosen before.
    single.ArrangementEntries()[0]->trigger();
    single.ApplyStandardData();
    EXPECT_EQ(Describe(single.GetDefinition()), "6:1:0 [R]");
    // Icons are drawn (no picture file) or loaded: none is blank.
    for (const QImage& icon : single.ArrangementIcons()) {
        int ink = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                ink += qGray(icon.pixel(x, y)) < 200 ? 1 : 0;
        EXPECT_GT(ink, 20);
    }
    // The panel opens the arrangement menu.
    QTest::mouseClick(single.findChild<QLabel*>("PanelHK"), Qt::LeftButton);
    EXPECT_TRUE(single.ArrangementMenu()->isVisible());
    if (qEnvironmentVariableIsSet("KIVO_KEEP_TEST_HOME")) {
        single.ArrangementMenu()->grab().save(Prog() + "arrangements.png");
        single.grab().save(Prog() + "connections.png");
    }
    single.ArrangementMenu()->close();
    single.FreeObjects();
}

TEST_F(ConnectionFrame, EvalDefinitionPrefersTheNamedLayout)
{
    Load(100, 3);
    // 10007 (1100) needs venting and draining; with them both 10007 and ... pass.
    cAnschlussDef definition(true);
    definition.Add(cAnschluss(2, 5, 1)).Add(cAnschluss(3, 3, 22)).Add(cAnschluss(6, 3, 12)).Add(cAnschluss(7, 3, 7));
    frame->SetDefinition(definition);
    EXPECT_TRUE(frame->EvalDefinition());
    EXPECT_EQ(frame->GetDefinition().GetCode(), "1100");
    EXPECT_EQ(frame->GetDefinition().GetAddPrice(), cDiscount(18.0, 1, 0));
    // A definition no layout admits: false, nothing changed.
    cAnschlussDef wrong(true);
    wrong.Add(cAnschluss(2, 3, 1)).Add(cAnschluss(3, 3, 22));
    wrong.SetCode("X");
    frame->SetDefinition(wrong);
    EXPECT_FALSE(frame->EvalDefinition());
    EXPECT_EQ(Describe(frame->GetDefinition()), "1:2:3 22:3:3 [X]");
    EXPECT_EQ(frame->GetDefinition().GetAddPrice(), cDiscount(1.0, 2, 0));
}

TEST_F(ConnectionFrame, StoredDefaultRoundTripsThroughTheSettings)
{
    Load(100, 1);
    Choose(11, "N11", -5);
    Choose(8, "N121", -3);
    ASSERT_TRUE(frame->StoreDefault(100));
    // The per-user settings file holds it under the product group, as another reader sees it.
    QFile file(cProgIniFileUAC::BuildPath(false));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains("[defaultaccession]")) << written.toStdString();
    EXPECT_TRUE(written.contains("100=1;R;;;;;;2;11,2,5;8,3,3")) << written.toStdString();

    TFrameAnschluesse other;
    other.initFrame(false, nullptr);
    auto data = RadData(100, 1);
    other.LoadConnectionData(data.get());
    other.RecallDefault(100);
    EXPECT_EQ(Describe(other.GetDefinition()), "11:2:5 8:3:3 [R]");
    EXPECT_EQ(ReadDefaultAccession(105), "");

    // No stored text: the standard layout.
    TFrameAnschluesse fresh;
    fresh.initFrame(false, nullptr);
    fresh.LoadConnectionData(data.get());
    fresh.RecallDefault(105);
    EXPECT_EQ(Describe(fresh.GetDefinition()), "6:1:0 []");
    // A definition no layout admits is not stored.
    cAnschlussDef unfit(true);
    unfit.Add(cAnschluss(2, 7, 11));
    fresh.SetDefinition(unfit);
    EXPECT_FALSE(fresh.StoreDefault(105));
    EXPECT_EQ(ReadDefaultAccession(105), "");
    other.FreeObjects();
    fresh.FreeObjects();
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(ConnectionFrame, StoredDefaultThatNoLongerFitsIsNotApplied)
{
    Load(100, 1);
    // A flow in 1" at 11: the product group no longer offers it.
    frame->ApplyStoredDefinition("1;R;;;;;;2;11,2,7;8,3,3");
    EXPECT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(Definition(), "6:1:0 []"); // the standard layout instead

    // Another version: reported, the definition stays.
    frame->ApplyStoredDefinition("2;R;;;;;;0");
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown.back().text, "Version of accession definition not supported");
    EXPECT_EQ(display.shown.back().caption, "error");
    EXPECT_EQ(Definition(), "6:1:0 []");
}

namespace {

// The sample with one layout more whose position code the catalogue lacks.
class LayoutWithoutCode : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        QFile file(Source(QStringLiteral("data/catalogue/sample.sql")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Open(QString::fromUtf8(file.readAll())
             + QStringLiteral("INSERT INTO Anschlussgruppe (ID, HerstellerNr, ProdukteGruppeNr, AnschlussGruppeNr, "
                              "AnschlussgruppenCode, Kupplungsgruppe, KupplungsPosNr, PrioritaetArt, AnschlussTechnikNr, "
                              "PositionVL, PositionsartVL, PositionRL, PositionsartRL, DimensionGruppeNrVL, "
                              "DimensionGruppeNrRL, EntlueftungPosGruppeNr, EntleerungPosGruppeNr) VALUES "
                              "(10599, 1, 105, 1, 'A1', 0, 0, 2, 0, 99, 1, 99, 1, 1, 1, 1, 1);"
                              "INSERT INTO AnschlussgruppeText (ID, Sprache, HerstellerCode) VALUES "
                              "(10599, 1, 'X9'), (10599, 2, 'X9'), (10599, 3, 'X9');"));
    }
    int Reports() const
    {
        int count = 0;
        for (const auto& shown : display.shown)
            count += shown.text == QStringLiteral("connectiondefinition without list");
        return count;
    }
};

// Every check of the dialog (OK, conditions, "&Als Standard") matches the definition against
// copies of the frame's layouts: the fault of the catalogue is still told once per layout and
// dialog.
TEST_F(LayoutWithoutCode, IsReportedOncePerFrame)
{
    for (int dialog = 1; dialog <= 2; ++dialog) {
        SCOPED_TRACE(dialog);
        TFrameAnschluesse frame;
        frame.initFrame(false, nullptr);
        auto data = RadData(105, 1);
        frame.LoadConnectionData(data.get());
        for (int check = 0; check < 3; ++check)
            frame.EvalDefinition();
        EXPECT_EQ(Reports(), dialog);
        frame.FreeObjects();
    }
}

} // namespace
