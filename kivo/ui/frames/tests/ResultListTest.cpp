// The result list: the frame's fill, widths and highlighting, and the rows a radiator or a
// ceiling panel gives.

#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsKIVOHKResultFrameFiller.h"
#include "kivo/ui/frames/tests/SampleCatalogueFixture.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "shared/ClsProgIniFile.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <memory>

namespace {

// The texts of one list row, by column: 0 is the caption, 1 the value, 2 the unit.
struct Row {
    QString caption;
    QString value;
    QString unit;
};

// Copies the texts, so the result stays valid after the next fill has deleted the items.
QList<Row> Rows(const QTreeWidget& list)
{
    QList<Row> out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        out.append({item->text(0), item->text(1), item->text(2)});
    }
    return out;
}

QStringList Captions(const QTreeWidget& list)
{
    QStringList out;
    for (const Row& row : Rows(list))
        out << row.caption;
    return out;
}

// The translated caption of a key of "FrameResults".
QString T(const char* key)
{
    // Expected captions go through the translator too, so the checks hold in whatever language is
    // set.
    return GetTranslator()->GetText(QStringLiteral("FrameResults"), QString::fromLatin1(key), true);
}

QString ValueOf(const QTreeWidget& list, const char* key)
{
    for (const Row& row : Rows(list))
        if (row.caption == T(key))
            return row.value;
    // Differs from the "-" that the list shows for a value it lacks, so a missing row cannot be
    // taken for an empty one.
    return QStringLiteral("<none>");
}

// A filler that adds a fixed set of rows and marks the ones it is told.
struct ScriptedFiller : iHKResFrameFiller {
    int rows = 0;
    QList<int> marks;
    // Starts as an address that is not null and is never followed. Finding null after a fill
    // therefore proves that the frame called SetProgOptions.
    cHKProgOptions* options = reinterpret_cast<cHKProgOptions*>(1);
    // Counts the fills, which shows whether the frame asked the filler at all.
    int calls = 0;
    void SetProgOptions(cHKProgOptions* o) override { options = o; }
    void SetMarkedRows(cMarkedRows& marked) override
    {
        for (int m : marks)
            marked.emplace(m, 0xFF);
    }
    void Fill(QTreeWidget& items, const cHKDataRecord&, const cHKDataRecord*, double) override
    {
        ++calls;
        // An item built with the tree as its parent appends itself, and the tree deletes it.
        for (int i = 0; i < rows; ++i)
            new QTreeWidgetItem(&items, {QStringLiteral("r%1").arg(i), QString(), QString()});
    }
};

cHKDataRecord Radiator(int group = 100, int model = 11)
{
    // Value-initialised, so what is not set below is zero or false: no element spacing, no
    // electric or mixed part, no perforation.
    cHKDataRecord h{};
    h.Producer = 1;
    h.ProductGroup = std::uint16_t(group);
    h.Model = std::uint16_t(model);
    SetRecordText(h.MakeText, QStringLiteral("Planora"));
    SetRecordText(h.ModelText, QStringLiteral("Typ 22 / 600"));
    h.Len = 1000;
    h.Height = 600;
    h.Depth = 100;
    h.Surface = 2.5;
    h.Mass = 27.25;
    h.Volume = 5.4;
    h.PowerReal = 1234;
    h.PowerEN = 1500;
    h.OutgoingTemperature = 70;
    h.ReturnTemperature = 50;
    h.WaterQuantity = 53.06;
    h.NormMassFlow = 60.04;
    // The frame shows and checks this number as it stands. It does not follow from the two flows
    // above, which would give about 88 %.
    h.MassFlowDifference = 95;
    h.Exponent = 1.3;
    h.PriceRadiator = 100;
    h.PriceElectroPart = 20;
    h.PriceDimension = 3.43;
    return h;
}

// Opens the sample catalogue with a few changes and builds the frame on it. Cases make a record
// with Radiator(), fill the list through FillRadiator() and read it back with Rows(), Captions()
// or ValueOf().
struct ResultList : SampleCatalogue {
    std::unique_ptr<TFrameHKResults> frame;
    void SetUp() override
    {
        // Group 182 is made from the rows of group 175 in both tables, by way of temporary tables,
        // so that only the copy gets the new number. Model 10 gets a limit of 0 as the counterpart
        // to the 20 of model 11.
        SampleCatalogue::SetUp();
        // Product group 182 stands for the cooling line with norm values; model 11 of group 100
        // permits a mass-flow deviation of 20 %.
        OpenSample(QStringLiteral("CREATE TEMP TABLE pg AS SELECT * FROM Produktegruppe WHERE ProdukteGruppeNr = 175;"
                                  "UPDATE pg SET ProdukteGruppeNr = 182; INSERT INTO Produktegruppe SELECT * FROM pg;"
                                  "CREATE TEMP TABLE pgt AS SELECT * FROM ProduktegruppeText WHERE ProdukteGruppeNr = 175;"
                                  "UPDATE pgt SET ProdukteGruppeNr = 182; INSERT INTO ProduktegruppeText SELECT * FROM pgt;"
                                  "UPDATE Modell SET MaxUnterschMS = 20 WHERE ProdukteGruppeNr = 100 AND ModellNr = 11;"
                                  "UPDATE Modell SET MaxUnterschMS = 0 WHERE ProdukteGruppeNr = 100 AND ModellNr = 10"));
        frame = std::make_unique<TFrameHKResults>();
        frame->resize(352, 169);
    }
    void TearDown() override
    {
        frame.reset();
        SampleCatalogue::TearDown();
    }
    QTreeWidget& list() { return *frame->LVResults; }
    // c is the cooling record and t the room temperature; both are left out for plain heating. The
    // filler lives only for this call, so the rows and marks read afterwards must not depend on
    // it.
    void FillRadiator(const cHKDataRecord& h, const cHKDataRecord* c = nullptr, double t = 0, cHKProgOptions* options = nullptr)
    {
        cKIVOHKResultFrameFiller filler;
        frame->Fill(&filler, &h, c, t, options);
    }
};

// ---- the frame -----------------------------------------------------------------------------

TEST_F(ResultList, FillReplacesRowsMarksAndBackground)
{
    // Taken before the first fill, as the colour that clear() has to bring back.
    const QColor buttonFace = list().palette().color(QPalette::Base);
    ScriptedFiller filler;
    filler.rows = 3;
    filler.marks = {0, 7};
    const cHKDataRecord h{};
    frame->Fill(&filler, &h, nullptr, 0, nullptr);
    EXPECT_EQ(list().topLevelItemCount(), 3);
    EXPECT_EQ(filler.options, nullptr) << "the options are handed on, none here";
    EXPECT_TRUE(frame->isMarked(0));
    EXPECT_TRUE(frame->isMarked(7)) << "a mark beyond the rows is kept and harms nothing";
    EXPECT_EQ(list().palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));

    // A second fill forgets the marks of the first.
    filler.marks = {1};
    frame->Fill(&filler, &h, nullptr, 0, nullptr);
    EXPECT_FALSE(frame->isMarked(0));
    EXPECT_TRUE(frame->isMarked(1));

    // A fill with no rows still shows the filled background.
    filler.rows = 0;
    // The background tells a filled list from a cleared one, so it must not depend on the number
    // of rows.
    frame->Fill(&filler, &h, nullptr, 0, nullptr);
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_EQ(list().palette().color(QPalette::Base), QColor(0xA6, 0xCA, 0xF0));

    frame->clear();
    EXPECT_EQ(list().topLevelItemCount(), 0);
    EXPECT_TRUE(frame->markedRows().empty());
    EXPECT_EQ(list().palette().color(QPalette::Base), buttonFace);

    // Without a heating record the filler is never asked.
    frame->Fill(&filler, nullptr, nullptr, 0, nullptr);
    // Three fills with a record came before; the one without leaves the count at 3.
    EXPECT_EQ(filler.calls, 3);
}

TEST_F(ResultList, ColumnWidthsFollowTheClientWidth)
{
    struct Case {
        int client;
        double scale;
        bool changes;
        int caption;
        int value;
    };
    // In the first case 212 + 97 = 309, which leaves 43 of 352 for the unit column and a margin. A
    // client of 100 still gets 137 + 62 = 199, so the columns do not shrink with it without limit.
    // A scale near zero is refused.
    for (const Case& c : {Case{352, 1.0, true, 212, 97}, Case{100, 1.0, true, 137, 62}, Case{352, 0.00001, false, 0, 0},
                          Case{500, 2.0, true, 288, 131}}) {
        // Zero beforehand shows that a refused scale leaves both widths untouched.
        int caption = 0;
        int value = 0;
        EXPECT_EQ(TFrameHKResults::ColumnWidths(c.client, c.scale, caption, value), c.changes) << c.client;
        EXPECT_EQ(caption, c.caption) << c.client;
        EXPECT_EQ(value, c.value) << c.client;
    }
    frame->show();
    // Called directly, without waiting for a resize event; the handler has to manage without a
    // sender.
    frame->LVResultsResize(nullptr);
    const int client = list().viewport()->width();
    int caption = 0;
    int value = 0;
    // The scale is relative to 96 dpi: 144 dpi gives 1.5.
    TFrameHKResults::ColumnWidths(client, list().logicalDpiX() / 96.0, caption, value);
    EXPECT_EQ(list().columnWidth(0), caption);
    EXPECT_EQ(list().columnWidth(1), value);
    EXPECT_EQ(list().columnWidth(2), 38);
}

TEST_F(ResultList, MarkedRowIsDrawnRedAndBold)
{
    cHKDataRecord h = Radiator();
    // Model 11 permits 20 %, so anything below 80 is marked, and 50 is well below.
    h.MassFlowDifference = 50;
    FillRadiator(h);
    const QStringList captions = Captions(list());
    const int massRow = int(captions.indexOf(T("CaptionMassComp")));
    // indexOf gives -1 for a missing caption, which must not be used as a row.
    ASSERT_GE(massRow, 0);
    EXPECT_EQ(frame->markedRows().size(), 1u);
    ASSERT_TRUE(frame->isMarked(massRow));

    frame->resize(352, 600);
    // High enough for the rows to be seen without scrolling, as the pixels are read from the
    // screenshot.
    frame->show();
    // A selected row would be painted in the selection's colours and could hide the red.
    list().clearSelection();
    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(kivotest::NewFolder() + QStringLiteral("/result-list.png")));
    // Red text pixels in the marked row and in no other row.
    const auto redPixels = [&](int row) {
        // visualItemRect counts from the viewport, so the viewport's offset within the list is
        // added.
        const QRect rect = list().visualItemRect(list().topLevelItem(row)).translated(list().viewport()->pos());
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                // The limits leave room for smoothed letters. The list's background does not
                // count, since its red is only 166.
                if (p.red() > 180 && p.green() < 80 && p.blue() < 80)
                    ++n;
            }
        return n;
    };
    EXPECT_GT(redPixels(massRow), 10);
    EXPECT_EQ(redPixels(0), 0);
    EXPECT_EQ(redPixels(massRow + 1), 0);
}

// ---- radiator rows -------------------------------------------------------------------------

TEST_F(ResultList, RadiatorRowsInOrder)
{
    FillRadiator(Radiator());
    const QStringList expected = {T("CaptionFabrikat"),    T("CaptionModell"),        T("CaptionLen"),
                                  T("CaptionHeight"),      T("CaptionDepth"),         T("CaptionPriceHK"),
                                  T("CaptionFlaeche"),     T("CaptionMasse"),         T("CaptionVolumen"),
                                  T("CaptionEffQ"),        T("CaptionWaterQuantity"), T("CaptionMassComp"),
                                  T("CaptionNormMass"),    T("CaptionEN442Q"),        T("CaptionLamellen"),
                                  T("CaptionDoppPlatten"), T("CaptionSondermodell"),  T("CaptionAsWaterElectroHK"),
                                  T("CaptionExponent")};
    // Comparing the whole list checks the order and also that no further row appears, such as the
    // element spacing, which is 0 here.
    EXPECT_EQ(Captions(list()), expected);
    const QList<Row> rows = Rows(list());
    EXPECT_EQ(rows[0].value, QStringLiteral("Planora"));
    EXPECT_EQ(rows[1].value, QStringLiteral("Typ 22 / 600"));
    EXPECT_EQ(rows[2].value, QStringLiteral("1000"));
    EXPECT_EQ(rows[2].unit, QStringLiteral("mm"));
    // The expected number goes through the same formatting, so the decimal sign of the locale does
    // not matter. The second argument is the number of decimals.
    EXPECT_EQ(rows[6].value, FloatToText(2.5, 3));
    EXPECT_EQ(rows[6].unit, QStringLiteral("m²"));
    EXPECT_EQ(rows[7].value, FloatToText(27.25, 3));
    EXPECT_EQ(rows[8].unit, QStringLiteral("dm³"));
    // 53.06 is shown with one decimal, so it appears as 53.1.
    EXPECT_EQ(rows[10].value, FloatToText(53.1, 1));
    EXPECT_EQ(rows[11].unit, QStringLiteral("%"));
    EXPECT_EQ(rows[14].value, T("CaptionNein"));
    EXPECT_EQ(rows[18].value, FloatToText(1.3, 2));
    EXPECT_TRUE(frame->markedRows().empty()) << "95 % lies within the permitted 20 %";
    EXPECT_TRUE(MissingTexts().isEmpty()) << MissingTexts().join(u' ').toStdString();
}

TEST_F(ResultList, RowsThatDependOnTheRecord)
{
    // Flow and return equal: an electric radiator has no water rows.
    cHKDataRecord electric = Radiator();
    // The two temperatures differ by 0.00005, so they have to be compared with a tolerance; an
    // exact comparison would bring the water rows back.
    electric.ReturnTemperature = electric.OutgoingTemperature + 0.00005;
    FillRadiator(electric);
    for (const char* key : {"CaptionMasse", "CaptionVolumen", "CaptionWaterQuantity", "CaptionMassComp", "CaptionNormMass",
                            "CaptionEN442Q", "CaptionExponent"})
        EXPECT_FALSE(Captions(list()).contains(T(key))) << key;
    EXPECT_TRUE(Captions(list()).contains(T("CaptionEffQ")));

    // No length: "-" for the length and the price, the currency stays the unit.
    cHKDataRecord noLength = Radiator();
    noLength.Len = 0;
    FillRadiator(noLength);
    EXPECT_EQ(ValueOf(list(), "CaptionLen"), QStringLiteral("-"));
    EXPECT_EQ(ValueOf(list(), "CaptionPriceHK"), QStringLiteral("-"));
    // Row 5 is the price: maker, model, length, height and depth come before it. It stays in the
    // list even without a length.
    EXPECT_EQ(Rows(list())[5].unit, cWaehrung().GetCurrency());

    // A surface too small to show, and the element spacing rounded.
    cHKDataRecord small = Radiator();
    small.Surface = 0.0005;
    // The half shows how the spacing is rounded: 32.5 becomes 33, where rounding to the even
    // number would give 32.
    small.ElementDistance = 32.5;
    FillRadiator(small);
    EXPECT_EQ(ValueOf(list(), "CaptionFlaeche"), QStringLiteral("-"));
    EXPECT_EQ(ValueOf(list(), "CaptionSizeBetween"), QStringLiteral("33"));

    // Water and electric part, or mixed without the electric part.
    cHKDataRecord both = Radiator();
    both.MixedRadiatorExists = true;
    both.ElectroRadiatorExists = true;
    FillRadiator(both);
    EXPECT_EQ(ValueOf(list(), "CaptionAsWaterElectroHK"), T("CaptionJa"));
    EXPECT_FALSE(Captions(list()).contains(T("CaptionMixedConnection")));
    // Only the electric flag changes. With both flags the list says yes to the combination and has
    // no further row; with the mixed flag alone it says no and adds a row at the end.
    both.ElectroRadiatorExists = false;
    FillRadiator(both);
    EXPECT_EQ(ValueOf(list(), "CaptionAsWaterElectroHK"), T("CaptionNein"));
    EXPECT_EQ(Captions(list()).last(), T("CaptionMixedConnection"));
    EXPECT_EQ(ValueOf(list(), "CaptionMixedConnection"), T("CaptionJa"));
}

TEST_F(ResultList, CoolingRows)
{
    cHKDataRecord cool{};
    // The fraction is cut off and not rounded: 456.9 is expected as 456.
    cool.qIstSensible = 456.9;
    cool.qNormSensible = 789;
    struct Case {
        int group;
        double flow, ret, room;
        bool cooling, norm, comment;
    };
    // Group 100 shows no cooling even with a cooling record, 175 shows it without norm values, 182
    // with them. The comment depends on the distance from 7/12/27: 6.5/12.4/26.5 is at most 0.5
    // away and gets none, a flow of 8 is 1 away and gets it.
    for (const Case& c : {Case{100, 7, 12, 27, false, false, false}, Case{175, 7, 12, 27, true, false, false},
                          Case{182, 7, 12, 27, true, true, false}, Case{182, 6.5, 12.4, 26.5, true, true, false},
                          Case{182, 8, 12, 27, true, true, true}}) {
        // The cooling temperatures go into the cooling record. The heating record keeps its 70 and
        // 50, which must not decide about the comment.
        cool.OutgoingTemperature = c.flow;
        cool.ReturnTemperature = c.ret;
        const cHKDataRecord h = Radiator(c.group, 1);
        FillRadiator(h, &cool, c.room);
        const QStringList captions = Captions(list());
        EXPECT_EQ(captions.contains(T("CaptionEffQHeat")), c.cooling) << c.group;
        EXPECT_EQ(captions.contains(T("CaptionEffQCoolSS")), c.cooling) << c.group;
        // The plain output row and the heating output row exclude each other: once cooling is
        // shown, the heating output has a caption of its own.
        EXPECT_EQ(captions.contains(T("CaptionEffQ")), !c.cooling) << c.group;
        EXPECT_EQ(captions.contains(T("CaptionEffQCoolSNorm_7_12_27")), c.norm) << c.group;
        EXPECT_EQ(captions.contains(T("CommentCoolS")), c.comment) << c.group << " " << c.flow;
        if (c.cooling) {
            EXPECT_EQ(ValueOf(list(), "CaptionEffQCoolSS"), QStringLiteral("456"));
        }
        if (c.norm) {
            EXPECT_EQ(ValueOf(list(), "CaptionEffQCoolSNorm_7_12_27"), QStringLiteral("789"));
        }
        // Both cooling groups have this row, with or without norm values.
        EXPECT_EQ(captions.contains(T("CaptionEN16430Q")), c.group != 100) << "the Solvane line is rated by EN 16430";
    }
}

TEST_F(ResultList, MassFlowDeviationBeyondTheModelsLimitIsMarked)
{
    struct Case {
        int model;
        int deviation;
        int len;
        bool marked;
    };
    // A limit of 20 marks what lies below 100 - 20 = 80, so 79 is marked and 80 is not. A limit of
    // 0 switches the check off for model 10. A radiator without length is not marked, nor is model
    // 99, for which the fixture sets no limit.
    for (const Case& c : {Case{11, 79, 1000, true}, Case{11, 80, 1000, false}, Case{10, 10, 1000, false}, Case{11, 10, 0, false},
                          Case{99, 10, 1000, false}}) {
        cHKDataRecord h = Radiator(100, c.model);
        h.MassFlowDifference = c.deviation;
        h.Len = c.len;
        FillRadiator(h);
        const int row = int(Captions(list()).indexOf(T("CaptionMassComp")));
        EXPECT_EQ(frame->isMarked(row), c.marked) << c.model << " " << c.deviation;
        // The count makes sure that no other row was marked in its place.
        EXPECT_EQ(frame->markedRows().size(), c.marked ? 1u : 0u);
    }
}

TEST_F(ResultList, PriceIsRoundedToFiveCentsInTheShownCurrency)
{
    struct Case {
        double base;
        double rate;
        bool options;
        double shown;
    };
    // 123.43 is 2468.6 steps of 0.05 and goes up to 123.45; 123.42 is 2468.4 and goes down to
    // 123.40. Conversion comes before rounding: 10.02 x 1.5 = 15.03 gives 15.05, while rounding
    // first would give 10.00 and then 15.00.
    for (const Case& c : {Case{123.43, 1.0, false, 123.45}, Case{123.42, 1.0, false, 123.40}, Case{123.43, 1.0, true, 123.45},
                          Case{100.0, 0.93, true, 93.0}, Case{10.02, 1.5, true, 15.05}, Case{10.02, 1.5, false, 15.05}}) {
        {
            // The block ends the settings object before the options are built and the list is
            // filled.
            cProgIniFileUAC settings(false);
            settings.GetIniFile()->WriteFloat(QStringLiteral("language"), QStringLiteral("exchangerate"), c.rate);
            settings.GetIniFile()->WriteString(QStringLiteral("language"), QStringLiteral("currency"), QStringLiteral("EUR"));
        }
        cHKDataRecord h = Radiator();
        h.PriceRadiator = c.base;
        // With the other two parts at 0, the base alone makes the price.
        h.PriceElectroPart = h.PriceDimension = 0;
        cHKProgOptions options;
        // With and without options the same price is expected; without them the rate and the
        // currency have to come from the settings.
        FillRadiator(h, nullptr, 0, c.options ? &options : nullptr);
        EXPECT_EQ(ValueOf(list(), "CaptionPriceHK"), FloatToText(c.shown, 2)) << c.base << " x " << c.rate;
        EXPECT_EQ(Rows(list())[5].unit, QStringLiteral("EUR"));
    }
}

TEST_F(ResultList, CalculatedModelAsTheMainWindowShowsIt)
{
    // Without the model there is nothing to calculate, so the case stops at the next line.
    const cModell* model = GetQK97Cache().getModell(cModellKey(1, 100, 11));
    ASSERT_NE(model, nullptr);
    cHKDataRecord h{};
    h.Producer = 1;
    h.ProductGroup = 100;
    h.Model = 11;
    h.OutgoingTemperature = 70;
    h.ReturnTemperature = 55;
    h.CompositionCode = 2;
    h.Len = 1200;
    // Fills the record from the catalogue model for a length of 1200, in place of the fixed
    // numbers of Radiator().
    model->calcRadData(h, 1200, 20);
    // Makes sure that a real output was calculated, so the comparison below is not one of zero
    // with zero.
    ASSERT_GT(h.PowerReal, 500u);
    FillRadiator(h);
    EXPECT_EQ(ValueOf(list(), "CaptionEffQ"), QString::number(h.PowerReal));
    EXPECT_EQ(ValueOf(list(), "CaptionLen"), QString::number(h.Len));
    EXPECT_EQ(ValueOf(list(), "CaptionModell"), RecordText(h.ModelText));
    EXPECT_NE(ValueOf(list(), "CaptionPriceHK"), QStringLiteral("-"));
    frame->resize(352, 420);
    frame->show();
    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(kivotest::NewFolder() + QStringLiteral("/results-planora.png")));
    // Below the rows, above a scroll bar that long texts bring.
    QWidget* rows = list().viewport();
    // 30 pixels from the right and 5 above the lower edge of the viewport, which leaves out the
    // scroll bar. The point is then mapped into the frame, because the screenshot was taken of the
    // frame.
    const QPoint below = rows->mapTo(frame.get(), QPoint(rows->width() - 30, rows->height() - 5));
    EXPECT_EQ(shot.pixelColor(below), QColor(0xA6, 0xCA, 0xF0)) << "the filled list's background below the rows";

    // The model's whole name, and every value with its unit where the user sees it without
    // scrolling: values stand right-aligned at the value column's right edge.
    QTreeWidget& tree = list();
    const QFontMetrics metrics(tree.font());
    // The right edge of the unit column, the last one, in viewport coordinates.
    const int right = tree.header()->sectionViewportPosition(2) + tree.columnWidth(2);
    EXPECT_LE(right, rows->width()) << "the unit column ends beyond the visible list";
    // The name fits its column, or the row gives it whole as its tool tip.
    QTreeWidgetItem* modelRow = nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(1) == RecordText(h.ModelText))
            modelRow = tree.topLevelItem(i);
    ASSERT_NE(modelRow, nullptr);
    // 8 pixels are allowed for the cell's margins: a name 120 pixels wide needs a column of 128,
    // or else the tool tip has to carry it.
    if (tree.columnWidth(1) < metrics.horizontalAdvance(RecordText(h.ModelText)) + 8) {
        EXPECT_EQ(modelRow->toolTip(1), RecordText(h.ModelText)) << "the model's name is cut";
    }
    // Captions get no such way out; each one has to fit its column.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        EXPECT_GE(tree.columnWidth(0), metrics.horizontalAdvance(tree.topLevelItem(i)->text(0)))
            << tree.topLevelItem(i)->text(0).toStdString();
}

// ---- ceiling panel rows --------------------------------------------------------------------

TEST_F(ResultList, CeilingPanelRows)
{
    // Group 120 is listed as a ceiling panel. The record is the same as a radiator's, so the
    // differences below come from the group.
    cHKDataRecord h = Radiator(120, 1);
    h.EntschKriterium1 = true;
    h.ElementDistance = 0;
    cHKDataRecord c{};
    // The cooling output of a panel is read from PowerReal of the cooling record, not from the
    // sensible output that the cooling rows of the radiators use.
    c.PowerReal = 321;
    c.WaterQuantity = 40.04;
    FillRadiator(h, &c, 26);
    const QStringList expected = {T("CaptionFabrikat"),
                                  T("CaptionModell"),
                                  T("CaptionIsGelocht"),
                                  T("CaptionWaermedaemmung"),
                                  T("CaptionLen"),
                                  T("CaptionWidth"),
                                  T("CaptionDepth"),
                                  T("CaptionFlaeche"),
                                  T("CaptionMasse"),
                                  T("CaptionVolumen"),
                                  T("CaptionEffQHeat"),
                                  T("CaptionEffQCool"),
                                  T("CaptionWaterQuantityHeating"),
                                  T("CaptionWaterQuantityCooling"),
                                  T("CaptionEN442Q"),
                                  T("CaptionNormMass")};
    // Against the radiator rows, the price is missing, the perforation and the insulation come
    // before the length, and output and water quantity are each given twice, for heating and for
    // cooling.
    EXPECT_EQ(Captions(list()), expected);
    EXPECT_EQ(ValueOf(list(), "CaptionIsGelocht"), T("CaptionJa"));
    // The record's Height of 600 is shown as the width of the panel.
    EXPECT_EQ(ValueOf(list(), "CaptionWidth"), QStringLiteral("600"));
    EXPECT_EQ(ValueOf(list(), "CaptionEffQCool"), QStringLiteral("321"));
    // 40.04 is shown with one decimal, as 40.0.
    EXPECT_EQ(ValueOf(list(), "CaptionWaterQuantityCooling"), FloatToText(40.0, 1));
}

} // namespace
