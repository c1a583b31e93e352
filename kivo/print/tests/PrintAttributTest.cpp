// Print attributes: flow heights, rectangles, clones, page references and the edges that move.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintAttribut.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

struct FlowCase {
    const char* name;
    std::function<void(cPrintAttributList&)> fill;
    int height;
};

} // namespace

TEST(PrintAttributList, FlowHeightClosesBandsAtLineFeedsAndNestedLists)
{
    const FlowCase cases[] = {
        {"empty", [](cPrintAttributList&) {}, 0},
        {"one band takes its lowest bottom",
         [](cPrintAttributList& l) { l.Add(Text("a", 0, 120))->Add(Text("b", 40, 80))->Add(Text("c", 10, 50)); }, 120},
        {"a line feed closes the band",
         [](cPrintAttributList& l) {
             l.Add(Text("a", 0, 120))->Add(Text("b", 40, 80))->Add(new cPrintAttributLineFeed(0, 999))->Add(Text("c", 10, 50));
         },
         170},
        {"a nested list counts its own flow height",
         [](cPrintAttributList& l) {
             auto* inner = new cPrintAttributList(0, 7);
             inner->Add(Text("x", 0, 60));
             l.Add(inner)->Add(Text("y", 0, 30));
         },
         90},
        {"a nested list ends the open band without counting it",
         [](cPrintAttributList& l) {
             auto* inner = new cPrintAttributList(0, 7);
             inner->Add(Text("x", 0, 60));
             l.Add(Text("a", 0, 100))->Add(inner);
         },
         60},
        {"bottoms are taken as they stand",
         [](cPrintAttributList& l) { l.Add(Text("a", 200, 250)); }, 250},
    };
    for (const auto& c : cases) {
        cPrintAttributList list(0, 1);
        c.fill(list);
        EXPECT_EQ(list.getHeight(), c.height) << c.name;
    }
}

TEST(PrintAttributList, RectangleGrowsRightAndDownFromTheFirstElement)
{
    cPrintAttributList list(0, 1);
    EXPECT_EQ(list.getRect(), (sPrintRect{0, 0, 0, 0}));
    list.Add(new cPrintAttributRect(0, {100, 200, 300, 250}, 1, 0, kNoColor));
    list.Add(new cPrintAttributRect(0, {50, 100, 400, 260}, 1, 0, kNoColor));
    EXPECT_EQ(list.getRect(), (sPrintRect{100, 200, 400, 260}));

    list.moveBy({10, 20, 10, 20});
    EXPECT_EQ(list.getElement(1)->getRect(), (sPrintRect{60, 120, 410, 280}));
}

TEST(PrintAttributList, CloneIsDeepAndAHeaderClonesToAPlainList)
{
    cHeaderFooterDef header(2, 3);
    const cPrintFont font{12, cPrintFont::Bold | cPrintFont::Underline, 55, 0x123456, "Liberation Serif", 0, 96};
    const tPrintColor yellow = 0x00FFFF;
    header.Add(new cPrintAttributText(9, {1, 2, 3, 4}, "Offer", 2, &font, &yellow));
    cPrintList printList(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    header.Add(new cPrintAttributPageNo(0, &printList, {0, 0, 10, 10}, nullptr, nullptr));
    header.Add(new cPrintAttributDateTime(0, {0, 0, 10, 10}, 0, nullptr, nullptr, "yyyy"));

    std::unique_ptr<cPrintAttribut> copy(header.clone());
    auto* list = dynamic_cast<cPrintAttributList*>(copy.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dynamic_cast<cHeaderFooterDef*>(list), nullptr);
    EXPECT_EQ(list->getKind(), 2);
    ASSERT_EQ(list->getCount(), 3);

    auto* text = dynamic_cast<cPrintAttributText*>(list->getElement(0));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, header.getElement(0));
    EXPECT_EQ(text->getID(), 9);
    EXPECT_EQ(text->getText(), "Offer");
    EXPECT_EQ(text->getAlignment(), 2);
    EXPECT_EQ(*text->getFont(), font);
    ASSERT_NE(text->getBackgroundColor(), nullptr);
    EXPECT_EQ(*text->getBackgroundColor(), yellow);
    text->setText("changed");
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(header.getElement(0))->getText(), "Offer");

    EXPECT_EQ(dynamic_cast<cPrintAttributPageNo*>(list->getElement(1))->getPrintList(), &printList);
    EXPECT_EQ(dynamic_cast<cPrintAttributDateTime*>(list->getElement(2))->getFormat(), "yyyy");
}

TEST(PrintAttributText, PageReferencesShowPlaceholdersUntilBoundAndTheRunningPageDuringPrint)
{
    cPrintAttributPageNo no(0, nullptr, {}, nullptr, nullptr);
    cPrintAttributPageCount count(0, nullptr, {}, nullptr, nullptr);
    EXPECT_EQ(no.getText(), "?");
    EXPECT_EQ(count.getText(), "???");
    EXPECT_EQ(no.getAlignment(), cPrintAttributText::Centered);

    cPrintList list(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    for (int i = 0; i < 2; ++i) {
        auto* page = new cPrintAttributList(0, 1);
        page->Add(new cPrintAttributPageNo(0, &list, {}, nullptr, nullptr));
        page->Add(new cPrintAttributPageCount(0, &list, {}, nullptr, nullptr));
        list.AddPage(page);
    }
    no.setPrintList(&list);
    no.setText("ignored");
    EXPECT_EQ(no.getText(), "0");

    RecordingVisitor visitor;
    list.print(2, visitor);
    EXPECT_EQ(visitor.calls, QStringList({"pageno 2 @0", "count 2 @0"}));
    EXPECT_EQ(list.getCurrentPage(), 0);
}

TEST(PrintAttributText, TextBlockFitsItsLimitAndBottomToTheText)
{
    cPrintAttributTextBlock block(5, {0, 100, 500, 145}, "", 45, -1, 0, nullptr, nullptr);
    block.setText(QStringLiteral("one,\"two words\"\r\nthree"));
    block.fitToText();
    EXPECT_EQ(block.getLineLimit(), 3);
    EXPECT_EQ(block.getRect(), (sPrintRect{0, 100, 500, 235}));
}

TEST(PrintAttributGraphic, MoveEdgeMovesTheEdgesStandingAtTheOldBottom)
{
    struct {
        sPrintRect before;
        sPrintRect after;
    } cases[] = {
        {{10, 0, 10, 145}, {10, 0, 10, 235}},     // vertical line down to the row bottom
        {{0, 145, 500, 145}, {0, 235, 500, 235}}, // horizontal line on the row bottom moves whole
        {{0, 0, 500, 100}, {0, 0, 500, 100}},     // other edges stay
    };
    for (const auto& c : cases) {
        cPrintAttributLine line(0, c.before, 1, 0, 0);
        line.moveEdge(145, 235);
        EXPECT_EQ(line.getRect(), c.after);
        cPrintAttributRect rect(0, c.before, 1, 0, kNoColor);
        rect.moveEdge(145, 235);
        EXPECT_EQ(rect.getRect(), c.after);
    }
}

TEST(PrintAttributGraphic, EachKindReachesItsOwnVisitOperation)
{
    cPrintAttributList list(0, 1);
    list.Add(Text("t", 0, 10))
        ->Add(new cPrintAttributTextBlock(0, {}, "b", 10, 1, 0, nullptr, nullptr))
        ->Add(new cPrintAttributTextRotated(0, {}, "r", 90, 0, nullptr, nullptr))
        ->Add(new cPrintAttributDateTime(0, {}, 0, nullptr, nullptr, "'fixed'"))
        ->Add(new cPrintAttributLine(0, {1, 2, 3, 4}, 1, 0, 0))
        ->Add(new cPrintAttributCircle(0, {1, 2, 3, 4}, 1, 0, kNoColor))
        ->Add(new cPrintAttributRect(0, {1, 2, 3, 4}, 1, 0, kNoColor))
        ->Add(new cPrintAttributImage(0, {}, QString()))
        ->Add(new cPrintAttributLineFeed(0, 7));
    auto* skipped = new cPrintAttributList(0, 6);
    skipped->Add(Text("hidden", 0, 10));
    list.Add(skipped);
    RecordingVisitor visitor;
    visitor.unsupported = {6};
    list.accept(visitor);
    EXPECT_EQ(visitor.calls, QStringList({"text t @0", "block b @0", "rotated r @0", "text fixed @0",
                                          "line 1,2,3,4 @0", "circle 1,2,3,4 @0", "rect 1,2,3,4 @0", "image  @0",
                                          "feed 7 @0"}));
}

TEST_F(PrintTest, AnImageThatCannotBeReadIsReportedAndDrawsNothing)
{
    const QString missing = Prog() + "printing/none.bmp";
    cPrintAttributImage image(0, {0, 0, 100, 100}, missing);
    EXPECT_TRUE(image.getPicture().IsEmpty());
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(display.shown[0].text.contains("none.bmp"));

    // A device is no picture file: it would never end reading.
    cPrintAttributImage device(0, {0, 0, 100, 100}, "/dev/zero");
    EXPECT_TRUE(device.getPicture().IsEmpty());
    display.shown.clear();

    kivotest::WriteFile(Prog() + "printing/broken.wmf", QByteArray(40, 'x'));
    cPrintAttributImage broken(0, {0, 0, 100, 100}, Prog() + "printing/broken.wmf");
    EXPECT_TRUE(broken.getPicture().IsEmpty());
    EXPECT_EQ(display.shown.size(), 1);
}

TEST(PrintAttributText, DateTimeFollowsTheWindowLibraryPatterns)
{
    kivotest::LocaleScope locale(QLocale(QLocale::German, QLocale::Switzerland));
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(FormatDelphiDateTime("d. mmmm yy  hh:nn:ss", moment), "5. März 24  07:08:09");
    EXPECT_EQ(FormatDelphiDateTime("dd.mm.yyyy h:mm", moment), "05.03.2024 7:08");
    EXPECT_EQ(FormatDelphiDateTime("'Stand' yyyy", moment), "Stand 2024");
}
