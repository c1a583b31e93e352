// The colour list: which colours an execution type offers with which surcharges and flags, the
// selection and its getters, self-defined colours and the drawing of an entry.

#include "kivo/common/ui/testing/Readability.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/ui/frames/ClsFrameColorList.h"
#include "kivo/ui/frames/ClsSurfaceImages.h"
#include "kivo/ui/frames/ClsVclColors.h"
#include "kivo/ui/frames/tests/SampleCatalogueFixture.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "shared/ClsProgIniFile.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Cover colours (type 5) of product group 105: first a group of one colour, then the surfaces
// of group 3 that carry surcharges of their own under an assignment with a surcharge that needs
// further information, then the white group twice over two assignments (the second one with a
// surcharge), then group 4 under a neutral assignment.
const char* const kCoverRows = "INSERT INTO Ausfuehrungsgruppe VALUES (1, 5, 1, 0.0, 0, '123456');"
                               "INSERT INTO Ausfuehrungsgruppetext VALUES (1, 5, 1, 1, '6005', 'RAL 6005 Moosgruen');"
                               "INSERT INTO Ausfuehrungszuteilung VALUES"
                               " (1, 105, 1, 40, 1, 1, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 5, 0.0, 0),"
                               " (1, 105, 1, 41, 1, 1, 1, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 5, 10.0, 1),"
                               " (1, 105, 1, 42, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 5, 0.0, 0),"
                               " (1, 105, 1, 43, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 5, 5.0, 1),"
                               " (1, 105, 1, 44, 1, 1, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 5, 0.0, 0);"
                               "INSERT INTO Ausfuehrungszuteilungtext VALUES"
                               " (1, 105, 1, 40, 1, 'G', 'Gruen', ''), (1, 105, 1, 41, 1, 'S', 'Oberflaechen', ''),"
                               " (1, 105, 1, 42, 1, 'W', 'Weiss', ''), (1, 105, 1, 43, 1, 'W2', 'Weiss 2', ''),"
                               " (1, 105, 1, 44, 1, 'M', 'Gemischt', '')";

// A drawer that takes "9010" for a colour the user defines and draws blue swatches.
struct SelfDefiningDrawer : iColorItemDrawer {
    int* loaded;
    explicit SelfDefiningDrawer(int* counter) : loaded(counter) {}
    void DrawItem(QPainter& canvas, const QRect& rect, const cHKFarbe&) override
    {
        canvas.fillRect(QRect(rect.left() + 2, rect.top() + 2, 10, 10), Qt::blue);
    }
    std::unique_ptr<iColorItemDrawer> Clone() const override { return std::make_unique<SelfDefiningDrawer>(loaded); }
    int GetTextIndent() const override { return 30; }
    bool IsSelfDefined(const cHKFarbe& colour) const override { return colour.GetCode() == QStringLiteral("9010"); }
    void ColorListLoaded(const cHKFarbListe&, int) override { ++*loaded; }
};

struct ColourList : SampleCatalogue {
    std::unique_ptr<TFrameColorList> frame;
    QList<TFrameColorList*> changes;
    void SetUp() override
    {
        SampleCatalogue::SetUp();
        OpenSample(QString::fromLatin1(kCoverRows));
        frame = std::make_unique<TFrameColorList>();
        frame->initFrame([this](TFrameColorList* sender) { changes << sender; }, nullptr);
    }
    void TearDown() override
    {
        frame->clear();
        frame.reset();
        SampleCatalogue::TearDown();
    }
    QStringList Codes() const
    {
        QStringList out;
        for (int i = 0; i < frame->count(); ++i)
            out << frame->getColorAt(i)->GetCode();
        return out;
    }
    int Warnings() const
    {
        int n = 0;
        for (const auto& s : display.shown)
            n += s.caption == QStringLiteral("Datendefinitionsfehler") ? 1 : 0;
        return n;
    }
    void Click(int row)
    {
        QListWidget& list = *frame->LBColors;
        const QRect rect = list.visualItemRect(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(ColourList, AssignmentsGiveTheirGroupsWithSurchargesAndFlags)
{
    frame->Fill(cModellKey(1, 105, 1), 5);
    EXPECT_EQ(Codes(), (QStringList{"6005", "Cr", "V4A", "9016", "9010", "9016", "9010", "9016", "Cr"}));
    EXPECT_EQ(frame->LBColors->item(1)->text(), QStringLiteral("Cr")) << "an entry's string is the code";
    // The group of one colour selected itself, and stays selected as more come.
    EXPECT_EQ(frame->getSelectedText(), QStringLiteral("6005"));
    EXPECT_EQ(frame->getSelectedColor(), QStringLiteral("RAL 6005 Moosgruen"));
    EXPECT_EQ(frame->getSelectedRGB(), 0x123456);
    EXPECT_TRUE(changes.isEmpty()) << "filling and selecting by code tell nobody";

    // Own surcharges stay beside an active group surcharge (with one warning); the colours of an
    // assignment that needs further information are custom colours only.
    const cHKFarbe* chrome = frame->getColorAt(1);
    EXPECT_EQ(chrome->GetAddPrice().GetType(), 2);
    EXPECT_NEAR(chrome->GetAddPrice().GetValue(), 1.95, 1e-9);
    EXPECT_EQ(chrome->GetFlagSet(), std::set<int>{cHKFarbe::FlagCustom});
    EXPECT_EQ(Warnings(), 1);
    // The white group twice: neutral, then with the second assignment's amount.
    EXPECT_FALSE(frame->getColorAt(3)->GetAddPrice().IsActive());
    EXPECT_EQ(frame->getColorAt(5)->GetAddPrice().GetType(), 1);
    EXPECT_DOUBLE_EQ(frame->getColorAt(5)->GetAddPrice().GetValue(), 5.0);
    EXPECT_TRUE(frame->getColorAt(5)->GetFlagSet().count(cHKFarbe::FlagCustom) == 0);
    // A neutral assignment leaves each colour its own surcharge.
    EXPECT_FALSE(frame->getColorAt(7)->GetAddPrice().IsActive());
    EXPECT_DOUBLE_EQ(frame->getColorAt(8)->GetAddPrice().GetValue(), 35.0);

    // A refill frees the earlier copies and warns no more in this frame's life.
    frame->Fill(cModellKey(1, 105, 1), 5);
    EXPECT_EQ(frame->count(), 9);
    EXPECT_EQ(Warnings(), 1);
    TFrameColorList other;
    other.Fill(cModellKey(1, 105, 1), 5);
    EXPECT_EQ(Warnings(), 2) << "another frame warns once itself";
    other.clear();

    // Main colours of group 100 model 11: the white group, then the red and blue group that
    // takes the assignment's 18 %.
    frame->Fill(cModellKey(1, 100, 11), 1);
    EXPECT_EQ(Codes(), (QStringList{"9016", "9010", "3000", "5010", "7016", "9005"}));
    EXPECT_EQ(frame->getSelectedText(), QString()) << "several entries and never one: nothing selected";
    EXPECT_NEAR(frame->getColorAt(2)->GetAddPrice().GetValue(), 1.18, 1e-9);
    frame->Fill(cModellKey(1, 100, 11), 7);
    EXPECT_EQ(frame->count(), 0) << "a type without assignments lists nothing";
}

TEST_F(ColourList, SelectionAndItsGetters)
{
    frame->FillGroup(1);
    EXPECT_EQ(Codes(), (QStringList{"9016", "9010"}));
    for (const QString& code : {QStringLiteral("9010"), QStringLiteral("9016")}) {
        frame->selectColor(code);
        EXPECT_EQ(frame->getSelectedText(), code);
    }
    for (const QString& code : {QString(), QStringLiteral("9016 "), QStringLiteral("ral 9016")}) {
        frame->selectColor(code);
        EXPECT_EQ(frame->getSelectedText(), QString()) << code.toStdString();
        EXPECT_EQ(frame->getSelectedColor(), QString());
        EXPECT_EQ(frame->getSelectedRGB(), cHKFarbe::NoColor);
        EXPECT_EQ(frame->getColorSurcharge().GetType(), 2);
        EXPECT_DOUBLE_EQ(frame->getColorSurcharge().GetValue(), 1.0);
    }
    frame->selectFirst();
    EXPECT_EQ(frame->getSelectedText(), QStringLiteral("9016"));
    EXPECT_TRUE(changes.isEmpty());

    // The user's choice tells the owner.
    frame->resize(320, 240);
    frame->show();
    Click(1);
    EXPECT_EQ(frame->getSelectedText(), QStringLiteral("9010"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], frame.get());

    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(kivotest::NewFolder() + QStringLiteral("/colours.png")));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0xF6, 0xF6, 0xF6)) << "the first entry's swatch";

    // The shipped catalogue's RAL colours, drawn as it stores them (3000 Feuerrot "AF2B1E",
    // 5010 Enzianblau "0E4C92").
    frame->FillGroup(2);
    ASSERT_EQ(Codes().mid(0, 2), (QStringList{"3000", "5010"}));
    const QImage ral = frame->grab().toImage();
    const int second = frame->LBColors->visualItemRect(frame->LBColors->item(1)).center().y();
    EXPECT_EQ(ral.pixelColor(10, 10), QColor(QStringLiteral("#AF2B1E")));
    EXPECT_EQ(ral.pixelColor(10, second), QColor(QStringLiteral("#0E4C92")));

    frame->FillGroup(5);
    EXPECT_EQ(frame->getSelectedText(), QStringLiteral("6005")) << "a single colour is selected";
    frame->FillGroup(77);
    EXPECT_EQ(frame->count(), 0);
}

TEST_F(ColourList, SelfDefinedColourIsAskedFor)
{
    int loaded = 0;
    const SelfDefiningDrawer drawer(&loaded);
    frame->initFrame([this](TFrameColorList* sender) { changes << sender; }, &drawer);
    QStringList prompts;
    std::optional<QString> answer = QStringLiteral("NCS S2050-B");
    frame->setInputQuery([&](const QString& title, const QString& prompt, const QString& standard) {
        prompts << title << prompt << standard;
        return answer;
    });
    frame->FillGroup(1);
    EXPECT_EQ(loaded, 1) << "the drawer hears of the group's list";
    {
        cProgIniFileUAC settings(false);
        settings.GetIniFile()->WriteFloat(QStringLiteral("global"), QStringLiteral("selfdefcolor"), 1.4);
    }
    frame->resize(320, 240);
    frame->show();
    Click(0);
    EXPECT_TRUE(prompts.isEmpty()) << "a colour of the catalogue asks nothing";
    Click(1);
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_EQ(prompts[0], GetTranslator()->GetText(QStringLiteral("FrameColors"), QStringLiteral("UserColorTitle"), true));
    EXPECT_TRUE(prompts[1].contains(QStringLiteral("\r\n"))) << prompts[1].toStdString();
    EXPECT_FALSE(prompts[1].contains(u'%'));
    EXPECT_EQ(prompts[2], QStringLiteral("NCS S3030-Y30R"));
    EXPECT_EQ(frame->getSelectedText(), QStringLiteral("NCS S2050-B"));
    EXPECT_EQ(frame->getSelectedColor(), QStringLiteral("NCS S2050-B"));
    EXPECT_EQ(frame->getSelectedRGB(), cHKFarbe::NoColor);
    EXPECT_DOUBLE_EQ(frame->getColorSurcharge().GetValue(), 1.4);
    EXPECT_EQ(frame->getColorSurcharge().GetType(), 2);
    EXPECT_EQ(changes.size(), 2);

    // Cancel keeps the colour typed before; a first cancel takes the suggested text.
    answer.reset();
    Click(0);
    Click(1);
    EXPECT_EQ(frame->getSelectedText(), QStringLiteral("NCS S2050-B"));
    TFrameColorList fresh;
    fresh.initFrame(nullptr, &drawer);
    fresh.setInputQuery([](const QString&, const QString&, const QString&) { return std::optional<QString>(); });
    fresh.FillGroup(1);
    fresh.selectColor(QStringLiteral("9010"));
    fresh.LBColorsClick();
    EXPECT_EQ(fresh.getSelectedText(), QStringLiteral("NCS S3030-Y30R"));
    fresh.clear();
    EXPECT_TRUE(MissingTexts().isEmpty()) << MissingTexts().join(u' ').toStdString();
}

TEST_F(ColourList, NamesDrawnBesideTheSwatchStandWholeWhereTheListIsShown)
{
    frame->Fill(cModellKey(1, 105, 1), 5);
    // Placed narrower than its names need, as a dialog's layout would place it.
    frame->resize(110, 200);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QApplication::processEvents();
    const QStringList cut = uitest::ElidedTexts(frame.get());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

TEST_F(ColourList, EntryDrawing)
{
    frame->FillGroup(3); // Cr and V4A, no display colours
    frame->FillGroup(5); // 6005 in 0x123456
    QImage canvas(200, 80, QImage::Format_RGB32);
    const auto draw = [&](TFrameColorList& list, int index, const QRect& rect) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setBrush(Qt::white);
        list.LBColorsDrawItem(painter, index, rect, false);
    };
    const QRect item(0, 30, 200, 22);
    draw(*frame, 0, item);
    // The row stores "123456": red 12, green 34, blue 56.
    EXPECT_EQ(canvas.pixelColor(10, 40), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(canvas.pixelColor(55, 47), QColor(0x12, 0x34, 0x56)) << "the swatch ends 4 left of the indent";
    EXPECT_EQ(canvas.pixelColor(56, 40), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(10, 48), QColor(Qt::white));

    // Surfaces: a picture in its place, none without one, whatever the display colour.
    cSurfaceImages images;
    TFrameColorList surfaces;
    surfaces.setSurfaceImages(&images);
    surfaces.FillGroup(3);
    draw(surfaces, 0, item);
    for (int y = 30; y < 52; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(canvas.pixelColor(x, y), QColor(Qt::white)) << "no swatch without a display colour";
    struct Case {
        int height;
        int top;
    };
    for (const Case& c : {Case{10, 36}, Case{26, 32}, Case{30, 32}, Case{24, 30}}) {
        images.Clear();
        auto picture = std::make_unique<QImage>(12, c.height, QImage::Format_RGB32);
        picture->fill(Qt::red);
        ASSERT_TRUE(images.Add(QStringLiteral("Cr"), picture));
        draw(surfaces, 0, item);
        EXPECT_EQ(canvas.pixelColor(3, c.top), QColor(Qt::red)) << c.height;
        EXPECT_EQ(canvas.pixelColor(3, c.top - 1), QColor(Qt::white)) << c.height;
        EXPECT_EQ(canvas.pixelColor(3, 29), QColor(Qt::white)) << "nothing above the item, " << c.height;
    }
    surfaces.clear();

    // A drawer draws the swatch itself, and its indent places the text.
    int loaded = 0;
    const SelfDefiningDrawer drawer(&loaded);
    frame->initFrame(nullptr, &drawer);
    frame->FillGroup(5);
    draw(*frame, 0, item);
    EXPECT_EQ(canvas.pixelColor(5, 35), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(20, 45), QColor(Qt::white));
    bool textRightOfIndent = false;
    for (int x = 30; x < 200 && !textRightOfIndent; ++x)
        for (int y = 30; y < 52; ++y)
            textRightOfIndent = textRightOfIndent || canvas.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(textRightOfIndent);
    for (int x = 13; x < 30; ++x)
        for (int y = 30; y < 52; ++y)
            ASSERT_EQ(canvas.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

} // namespace
