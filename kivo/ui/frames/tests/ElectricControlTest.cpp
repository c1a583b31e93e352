// The electric-control frame: groups and articles of the radiator's product group, the wattage
// of a row, the choice of group and row by model and output, and the accessory records added.

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsControlTexts.h"
#include "kivo/ui/frames/ClsFrameElektroSteuerung.h"
#include "kivo/ui/frames/tests/SampleCatalogueFixture.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QComboBox>
#include <QPainter>
#include <QTableWidget>

#include <memory>

namespace {

// Heating rods for product group 310: model 1 lies in an execution model group of its own to
// which the rods are assigned first; every model of the group gets the controls and the towel
// rails. The 600 W rod needs a cable, which asks for a cover in the radiator's colour. Group 105
// has one accessory group, group 120 one without articles.
const char* const kRodRows =
    "INSERT INTO ZusatzmaterialgruppeCon VALUES (1, 9, 'Heizstäbe'), (1, 8, 'Leer gratis');"
    "INSERT INTO Zusatzmaterial VALUES (1, 2001, 90.5, 1, 0), (1, 2002, 110.25, 1, 0), (1, 2003, 130.0, 1, 2010),"
    " (1, 2004, 150.0, 1, 0), (1, 2010, 15.0, 1, 0), (1, 8893082, 25.0, 1, 0), (1, 8893092, 20.0, 1, 0);"
    "INSERT INTO ZusatzmaterialText VALUES (1, 2001, 1, 'HS-300', 'Heizstab', 'Heizstab 300 Watt'),"
    " (1, 2002, 1, 'HS-500', 'Heizstab', 'Heizstab 500 W weiss'),"
    " (1, 2003, 1, 'HS-600', 'Heizstab', 'Heizstab 600 Watt' || char(13) || char(10) || 'mit Stecker'),"
    " (1, 2004, 1, 'HS-750', 'Heizstab', 'Heizstab 750W'), (1, 2010, 1, '895351', 'Kabel', 'Anschlusskabel'),"
    " (1, 8893082, 1, 'KB-C', 'Blende', 'Kabelblende chrom'), (1, 8893092, 1, 'KB-F', 'Blende', 'Kabelblende farbig');"
    "INSERT INTO ZusatzmaterialgruppeDef VALUES (1, 9, 2001), (1, 9, 2002), (1, 9, 2003), (1, 9, 2004);"
    "DELETE FROM Zusatzmaterialzuteilung WHERE ProdukteGruppeNr = 310;"
    "INSERT INTO Zusatzmaterialzuteilung VALUES (1, 310, 2, 9), (1, 310, 1, 2), (1, 310, 1, 3), (1, 120, 1, 8);"
    "INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 310, 2, 'Heizstab');"
    "INSERT INTO Ausfuehrungsmodellgruppenliste VALUES (1, 310, 2, 1)";

// The cases fix how a wattage is read from a row's text: the last whole-word number counts, so
// "Typ 3 mit 600 und 450" gives 450, whether or not a unit follows it. "750W" is a single word,
// not a number, and gives 0, as do an empty row and a bare "Watt". With the value column switched
// on, the second entry wins when it is a number (1200), and an "x" there falls back to the text
// (600). Switched off, an 800 in that entry is ignored.
TEST(ControlTexts, WattageOfARow)
{
    struct Case {
        QStringList entries;
        bool valueColumn;
        int watts;
    };
    for (const Case& c : {Case{{"Heizstab 2000 Watt"}, false, 2000}, Case{{"Regler 1000 W"}, false, 1000},
                          Case{{"Regler 1000 w weiss"}, false, 1000}, Case{{"Heizstab 750"}, false, 750},
                          Case{{"Heizstab 750W"}, false, 0}, Case{{"Typ 3 mit 600 und 450"}, false, 450},
                          Case{{"Heizstab 333 Watt"}, false, 333}, Case{{"Heizstab", "1200"}, true, 1200},
                          Case{{"Heizstab 600 Watt", "x"}, true, 600}, Case{{"Heizstab 600 Watt", "800"}, false, 600},
                          Case{{}, true, 0}, Case{{"Watt"}, false, 0}, Case{{"5 watt"}, false, 5}}) {
        EXPECT_EQ(ControlRowWattage(c.entries, c.valueColumn), c.watts) << c.entries.join(u'|').toStdString();
    }
}

// A header counts as bracketed as soon as it holds an opening bracket, even one never closed as in
// "Typ [A". The cut is at the first space, which stays at the start of the second line, and what
// follows the closing bracket is dropped: " gesamt" is gone from the result. Without a space the
// whole text is line one and the function still answers true; without a bracket it answers false
// and leaves both outputs empty.
TEST(ControlTexts, BracketedHeaderSplitsAfterItsFirstWord)
{
    struct Case {
        const char* text;
        bool split;
        const char* line1;
        const char* line2;
    };
    for (const Case& c : {Case{"Leistung [W] gesamt", true, "Leistung", " [W]"}, Case{"Leistung", false, "", ""},
                          Case{"Leistung[W]", true, "Leistung[W]", ""}, Case{"Typ [A", true, "Typ", " [A"},
                          Case{"] Typ [A]", true, "]", " Typ [A]"}}) {
        QString line1;
        QString line2;
        EXPECT_EQ(SplitBracketHeader(QString::fromUtf8(c.text), line1, line2), c.split) << c.text;
        EXPECT_EQ(line1, QString::fromUtf8(c.line1)) << c.text;
        EXPECT_EQ(line2, QString::fromUtf8(c.line2)) << c.text;
    }
}

// Each test gets its own instance of this fixture, so project and radiator start fresh, while a
// loop inside one test has to clear the project itself.
struct ElectricControl : SampleCatalogue {
    std::unique_ptr<TFrameElektrosteuerung> frame;
    cKIVOProject project;
    cHKProgPrjEleRad radiator;
    void SetUp() override
    {
        // An override replaces the base method, so the catalogue's own setup has to be called by
        // hand. The sample with the heating rods is open before the frame is constructed.
        SampleCatalogue::SetUp();
        OpenSample(QString::fromUtf8(kRodRows));
        frame = std::make_unique<TFrameElektrosteuerung>();
        frame->resize(325, 140);
        // Three pieces in room R1 differ from the quantity 1 and empty room of an untouched
        // record, so a test can tell which accessory records took over the radiator's values.
        radiator.SetQuantity(3);
        radiator.SetRoomNo(QStringLiteral("R1"));
    }
    void TearDown() override
    {
        // The frame is left and destroyed before the base class takes down the catalogue it was
        // working on. The tests with local frames call exitFrame on them for themselves.
        frame->exitFrame();
        frame.reset();
        SampleCatalogue::TearDown();
    }
    // Writes straight into the radiator's own data through the reference, so a later call
    // overwrites the earlier values. The product group is always 310, and only model, output and
    // colour vary between calls.
    void SetRadiator(int model, std::uint32_t power, const QString& colour)
    {
        cHKDataRecord& data = radiator.GetRadData().GetHeatingData();
        data.Producer = 1;
        data.ProductGroup = 310;
        data.Model = std::uint16_t(model);
        data.PowerReal = power;
        radiator.GetRadData().SetMainColor(cHKFarbe(colour, colour, cDiscount(1.0, 2, 0), cHKFarbe::NoColor, 0));
    }
    struct Added {
        int material;
        QString artNo;
        QString text;
        double quantity;
        QString room;
        QString colour;
    };
    // Flattens the project's accessory records into plain values in project order, so that the
    // tests can compare them without handling each record type. Elements that are not accessories,
    // or have no accessory data, are skipped.
    QList<Added> Records() const
    {
        QList<Added> out;
        for (int i = 0; i < project.GetCount(); ++i) {
            auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(project.GetElement(i));
            const cHKProgAccData* data = acc ? acc->PeekAccData() : nullptr;
            if (!data)
                continue;
            // A record without a colour object yields an empty string, which the tests read as "no
            // colour set".
            out.append({data->GetMaterialNo(), data->GetArtNo(), data->GetText(), acc->GetQuantity(), acc->GetRoomNo(),
                        data->PeekColor() ? data->PeekColor()->GetCode() : QString()});
        }
        return out;
    }
};

TEST_F(ElectricControl, GroupsAndArticlesOfTheProductGroup)
{
    frame->show();
    frame->initFrame(cProdukteGruppeKey(1, 310));
    // The three groups are 9, assigned to execution model group 2, followed by 2 and 3 from the
    // assignments for every model. Index 0 is therefore the rods and index 1 carries number 2 as
    // its item data.
    ASSERT_EQ(frame->CBModell->count(), 3);
    EXPECT_EQ(frame->CBModell->itemText(0), QStringLiteral("Heizstäbe"));
    EXPECT_EQ(frame->CBModell->itemData(1).toInt(), 2);
    EXPECT_EQ(frame->CBModell->currentIndex(), 0);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->DrawGridTable->columnCount(), 2) << "no type header for articles outside the mounting catalogue";
    // One header row and the four rods. The grid shows two columns although each article row holds
    // four strings: text, article number, material number and price.
    EXPECT_EQ(frame->DrawGridTable->rowCount(), 5);
    const auto& rows = frame->rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{GetTranslator()->GetText(QStringLiteral("FrmZubehoerDetails"),
                                                             QStringLiteral("CaptionGridHeaderType1"), true),
                                    GetTranslator()->GetText(QStringLiteral("FrmZubehoerDetails"),
                                                             QStringLiteral("CaptionGridHeaderType3"), true)}));
    EXPECT_EQ(rows[1], (QStringList{"Heizstab 300 Watt", "HS-300", "2001", "90.5"}));
    EXPECT_EQ(rows[3][0], QStringLiteral("Heizstab 600 Watt")) << "the first line of the name";
    EXPECT_EQ(rows[2][3].toDouble(), 110.25);

    // Row 0 is the header, so articles start at 1 and the row numbers of the grid and of rows()
    // agree.
    const QList<int> power = {frame->getRowPower(1), frame->getRowPower(2), frame->getRowPower(3), frame->getRowPower(4)};
    EXPECT_EQ(power, (QList<int>{300, 500, 600, 0})) << "750W is one word and no wattage";

    // Painted through the frame's own cell drawing.
    const QImage shot = frame->grab().toImage();
    // A null image cannot be saved, so this proves that the frame could be painted; what the
    // picture shows is not compared.
    ASSERT_TRUE(shot.save(kivotest::NewFolder() + QStringLiteral("/electric-control.png")));

    // The user's choice of another group shows its articles.
    frame->CBModell->setCurrentIndex(1);
    // Setting the index from code takes the same path as the user's choice: the grid is refilled
    // with a header and the two articles of group 2.
    EXPECT_EQ(frame->DrawGridTable->rowCount(), 3);
    EXPECT_EQ(frame->rows()[1][1], QStringLiteral("ER-RS"));
    EXPECT_TRUE(MissingTexts().isEmpty());

    // A product group without accessory groups hides the frame, and confirming adds nothing.
    TFrameElektrosteuerung none;
    // Shown first on purpose: a widget that was never shown is invisible anyway, and the check
    // below would then prove nothing about initFrame.
    none.show();
    none.initFrame(cProdukteGruppeKey(1, 175));
    EXPECT_FALSE(none.isVisible());
    EXPECT_EQ(none.createRecords(project, radiator), nullptr);
    EXPECT_EQ(project.GetCount(), 0);
    none.exitFrame();
}

TEST_F(ElectricControl, ModelAndOutputChooseGroupAndRow)
{
    frame->initFrame(cProdukteGruppeKey(1, 310));
    // Moves away from the rods at index 0, so that finding group 9 afterwards is the work of
    // setSelection and not a leftover of initFrame.
    frame->CBModell->setCurrentIndex(2);
    // 550 is 50 away from both the 500 W rod in row 2 and the 600 W rod in row 3, which makes this
    // the tie case.
    SetRadiator(1, 550, QStringLiteral("9016"));
    frame->setSelection(radiator);
    EXPECT_EQ(frame->CBModell->currentData().toInt(), 9) << "the model's own execution model group comes first";
    EXPECT_EQ(frame->DrawGridTable->currentRow(), 2) << "500 W before 600 W, the earlier of two as near";
    // Once the radiator has decided, both controls are locked and the user cannot pick a different
    // group or article.
    EXPECT_FALSE(frame->CBModell->isEnabled());
    EXPECT_FALSE(frame->DrawGridTable->isEnabled());

    // Another model of the group: the first assignment of every model, the controls.
    TFrameElektrosteuerung other;
    other.initFrame(cProdukteGruppeKey(1, 310));
    // Model 2 is not in the list of execution model group 2, so the rods are passed over and the
    // first general assignment, group 2, is taken.
    other.setModell(cModellKey(1, 310, 2));
    EXPECT_EQ(other.CBModell->currentData().toInt(), 2);
    EXPECT_FALSE(other.CBModell->isEnabled());
    other.exitFrame();

    // The model's calculated output chooses the row.
    TFrameElektrosteuerung rods;
    rods.initFrame(cProdukteGruppeKey(1, 310));
    rods.setModell(cModellKey(1, 310, 1));
    EXPECT_EQ(rods.CBModell->currentData().toInt(), 9);
    EXPECT_EQ(rods.DrawGridTable->currentRow(), 3) << "model 1 heats with 600 W";
    // A model the catalogue does not hold still chooses the group of every model, and no row.
    rods.setModell(cModellKey(1, 310, 77));
    // The frame comes from group 9 with row 3 selected. The unknown model has no output to
    // compare, so after the change of group the selection rests on row 1, the first article below
    // the header.
    EXPECT_EQ(rods.CBModell->currentData().toInt(), 2);
    EXPECT_EQ(rods.DrawGridTable->currentRow(), 1);
    rods.exitFrame();

    // A single group is chosen and fixed at once.
    TFrameElektrosteuerung single;
    single.initFrame(cProdukteGruppeKey(1, 105));
    // The record still names product group 310 while this frame shows 105; with only one group to
    // offer, it is fixed all the same.
    SetRadiator(1, 0, QStringLiteral("9016"));
    single.setSelection(radiator);
    EXPECT_EQ(single.CBModell->currentIndex(), 0);
    EXPECT_FALSE(single.CBModell->isEnabled());
    EXPECT_FALSE(single.DrawGridTable->isEnabled());
    single.exitFrame();
}

TEST_F(ElectricControl, ConfirmingAddsTheArticleAndWhatItNeeds)
{
    // Each case lists the materials expected in project order. An output of 600 picks rod 2003,
    // which names cable 2010 as its companion. The cover then depends on the colour: 8893082 for
    // 0008 and C0008, 8893092 for 3000, and none for 9016 and C9016.
    struct Case {
        const char* colour;
        QList<int> materials;
        QString coverColour;
    };
    for (const Case& c : {Case{"C0008", {2003, 2010, 8893082}, QStringLiteral("C0008")},
                          Case{"0008", {2003, 2010, 8893082}, QStringLiteral("0008")},
                          Case{"3000", {2003, 2010, 8893092}, QStringLiteral("3000")}, Case{"9016", {2003, 2010}, QString()},
                          Case{"C9016", {2003, 2010}, QString()}}) {
        // The project is shared by all rounds; without clearing it, Records() would also return
        // the records of the earlier colours.
        project.ClearElements();
        TFrameElektrosteuerung rods;
        rods.initFrame(cProdukteGruppeKey(1, 310));
        SetRadiator(1, 600, QString::fromLatin1(c.colour));
        rods.setSelection(radiator);
        cHKProgPrjEleAcc* main = rods.createRecords(project, radiator);
        ASSERT_NE(main, nullptr) << c.colour;
        const QList<Added> added = Records();
        QList<int> materials;
        for (const Added& a : added)
            materials << a.material;
        EXPECT_EQ(materials, c.materials) << c.colour;
        // Stops the test here when records are missing, because the lines below index the first
        // two without a further check.
        ASSERT_GE(added.size(), 2);
        EXPECT_EQ(project.GetElement(0), main);
        EXPECT_EQ(added[0].artNo, QStringLiteral("HS-600"));
        EXPECT_EQ(added[0].text, QStringLiteral("Heizstab 600 Watt"));
        EXPECT_DOUBLE_EQ(main->GetAccData().GetPrice(), 130.0);
        EXPECT_EQ(added[0].quantity, 1.0) << "the dialog copies the main record's quantity and room";
        EXPECT_EQ(added[0].room, QString());
        // The companions get quantity and room inside createRecords, unlike the returned main
        // record, whose values are left to the caller.
        EXPECT_EQ(added[1].quantity, 3.0);
        EXPECT_EQ(added[1].room, QStringLiteral("R1"));
        // The cable carries no colour; only the cover takes over the radiator's colour code.
        EXPECT_EQ(added[1].colour, QString());
        if (added.size() > 2) {
            EXPECT_EQ(added[2].colour, c.coverColour);
        }
        rods.exitFrame();
    }
}

TEST_F(ElectricControl, RecordsTakeThePurchaseConditionsWhenTheUserWorksUnderThem)
{
    const auto pair = [](const cHKProgProjectElement& record) {
        return std::make_pair(record.GetDiscounts().get(0).GetValue(), record.GetDiscounts().get(1).GetValue());
    };
    // The three pairs hold different values, so the result tells which one was used: 0.7 and 0.71
    // come from the third.
    project.GetREK().Set(1, cDiscount(0.8, 2, 0), cREKDiscountPair(cDiscount(0.9, 2, 0), cDiscount(0.91, 2, 0)),
                         cREKDiscountPair(cDiscount(0.8, 2, 0), cDiscount(0.81, 2, 0)),
                         cREKDiscountPair(cDiscount(0.7, 2, 0), cDiscount(0.71, 2, 0)));
    for (const bool underConditions : {false, true}) {
        project.ClearElements();
        {
            // The options object is gone before the frame is built, so the flag has to reach
            // createRecords through what the object stores and not through this instance.
            cHKProgOptions options;
            options.SetFlag(cHKProgOptions::FlagSetREK, underConditions);
        }
        TFrameElektrosteuerung rods;
        rods.initFrame(cProdukteGruppeKey(1, 310));
        // Colour 9016 needs no cover, which leaves exactly two records, rod and cable, and both
        // must carry the same discounts.
        SetRadiator(1, 600, QStringLiteral("9016"));
        rods.setSelection(radiator);
        ASSERT_NE(rods.createRecords(project, radiator), nullptr);
        ASSERT_EQ(project.GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const auto [first, second] = pair(*project.GetElement(i));
            EXPECT_DOUBLE_EQ(first, underConditions ? 0.7 : 1.0) << i;
            EXPECT_DOUBLE_EQ(second, underConditions ? 0.71 : 1.0) << i;
        }
        rods.exitFrame();
    }
}

TEST_F(ElectricControl, AGroupWithoutArticlesAddsNothing)
{
    frame->initFrame(cProdukteGruppeKey(1, 120));
    EXPECT_EQ(frame->CBModell->itemText(0), QStringLiteral("Leer")) << "\" gratis\" goes from group names";
    // The group exists but has no articles assigned, so only the header row remains and there is
    // nothing for createRecords to turn into a record.
    EXPECT_EQ(frame->DrawGridTable->rowCount(), 1);
    EXPECT_EQ(frame->createRecords(project, radiator), nullptr);
    EXPECT_EQ(project.GetCount(), 0);
    // Drawing the rows the grid asks for reads nothing beyond them.
    QImage canvas(200, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    // The grid has one row, yet rows 0 to 2 and columns 0 to 5 are requested. There is no
    // expectation here: the test passes if the calls return. Note that the column comes before the
    // row.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column)
            frame->DrawGridTableDrawCell(painter, column, row, QRect(0, 0, 70, 16));
}

TEST_F(ElectricControl, BracketedHeaderIsDrawnOnTwoLines)
{
    const QString file = Prog() + QStringLiteral("language/german.ini");
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    // Type1 is the caption of the first column; the second column's caption stays as it is and
    // serves as the counter-example.
    text.replace(QStringLiteral("CaptionGridHeaderType1=Bezeichnung"), QStringLiteral("CaptionGridHeaderType1=Leistung [W]"));
    kivotest::WriteFile(file, text.toUtf8());
    // Comes after the file is rewritten and before initFrame fills the header row, so that the
    // header carries the new caption.
    SetLanguage(1);
    frame->initFrame(cProdukteGruppeKey(1, 310));
    const auto ink = [&](int column, int top, int bottom) {
        QImage canvas(80, 40, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        frame->DrawGridTableDrawCell(painter, column, 0, QRect(0, 0, 80, 33));
        painter.end();
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 80; ++x)
                n += canvas.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return n;
    };
    EXPECT_GT(ink(0, 0, 15), 0);
    EXPECT_GT(ink(0, 17, 32), 0) << "the bracketed unit under the word";
    EXPECT_GT(ink(1, 0, 15), 0);
    EXPECT_EQ(ink(1, 17, 32), 0) << "a header without a bracket keeps to one line";
}

} // namespace
