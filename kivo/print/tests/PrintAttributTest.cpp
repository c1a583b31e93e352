// Print attributes: flow heights, rectangles, clones, page references and the edges that move.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintAttribut.h"
#include "platform/testing/Cost.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Checks how print attributes are measured, copied, moved, loaded and passed to a visitor. Lists
// are filled with chained Add calls and then asked for height, rectangle or clone, or walked by a
// RecordingVisitor that notes the calls as text. The picture tests load files through
// cPrintAttributImage, whose constructor reports a failure to display.shown; messages gather
// there, so it has to be cleared before the next count. Metafiles are built in memory and given to
// cPrintPicture directly.
struct FlowCase {
    const char* name;
    std::function<void(cPrintAttributList&)> fill;
    int height;
};

} // namespace

TEST(PrintAttributList, FlowHeightClosesBandsAtLineFeedsAndNestedLists)
{
    // A band counts with its lowest bottom, measured from 0 and not from its top, so a text from
    // 200 to 250 counts 250. A line feed closes the band and adds nothing itself: 120 + 50 = 170,
    // without the 999. A nested list adds its own flow height, 60 + 30 = 90, but drops a band
    // still open before it, so 100 followed by a nested 60 gives 60.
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
        {"bottoms are taken as they stand", [](cPrintAttributList& l) { l.Add(Text("a", 200, 250)); }, 250},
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
    // Left and top stay those of the first element, although the second starts further left and
    // higher. Right and bottom take the largest values, 400 and 260. The order of Add therefore
    // changes the result.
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
    // The page number points to a print list outside the header. The clone keeps that pointer, so
    // original and copy refer to the same pages.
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
    // Equal values would not rule out a shared element. Changing the copy and reading the original
    // does.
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
    // Once bound, the text comes from the list's current page, which is 0 while nothing prints,
    // and setText has no effect on it.
    no.setPrintList(&list);
    no.setText("ignored");
    EXPECT_EQ(no.getText(), "0");

    RecordingVisitor visitor;
    // The current page is set for the length of the call and is 0 again afterwards, so the text of
    // a page reference has to be read while its page is being drawn.
    list.print(2, visitor);
    EXPECT_EQ(visitor.calls, QStringList({"pageno 2 @0", "count 2 @0"}));
    EXPECT_EQ(list.getCurrentPage(), 0);
}

TEST(PrintAttributText, TextBlockFitsItsLimitAndBottomToTheText)
{
    cPrintAttributTextBlock block(5, {0, 100, 500, 145}, "", 45, -1, 0, nullptr, nullptr);
    // A comma and a line break each end a line, while quotes keep the two words on one, which
    // makes three lines.
    block.setText(QStringLiteral("one,\"two words\"\r\nthree"));
    // Replaces the limit of -1 by the number of lines and moves the bottom to 100 + 3 * 45 = 235.
    // It works on the text held at that moment, so it comes after setText.
    block.fitToText();
    EXPECT_EQ(block.getLineLimit(), 3);
    EXPECT_EQ(block.getRect(), (sPrintRect{0, 100, 500, 235}));
}

TEST(PrintAttributGraphic, MoveEdgeMovesTheEdgesStandingAtTheOldBottom)
{
    // A top or bottom equal to the old value moves, each judged by itself. For a row growing from
    // 145 to 235, the vertical line gets longer, the horizontal one moves with both edges, and a
    // bottom of 100 is left alone.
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
    // A date and time element reaches the visitor as plain text. Its pattern is a quoted literal,
    // so the expected call doesn't depend on the clock.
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
    // The empty image path leaves two blanks in its entry. A feed is noted with the offset before
    // it takes effect.
    EXPECT_EQ(visitor.calls, QStringList({"text t @0", "block b @0", "rotated r @0", "text fixed @0", "line 1,2,3,4 @0",
                                          "circle 1,2,3,4 @0", "rect 1,2,3,4 @0", "image  @0", "feed 7 @0"}));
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

    // This file exists and can be read, so the refusal has to come from its content.
    kivotest::WriteFile(Prog() + "printing/broken.wmf", QByteArray(40, 'x'));
    cPrintAttributImage broken(0, {0, 0, 100, 100}, Prog() + "printing/broken.wmf");
    EXPECT_TRUE(broken.getPicture().IsEmpty());
    EXPECT_EQ(display.shown.size(), 1);
}

namespace {

// A BMP of one colour: 8-bit run-length `codes`, or 24-bit rows given as `codes` (none: the
// header alone).
QByteArray Bitmap(qint32 width, qint32 height, const QByteArray& codes, bool rle = true)
{
    QByteArray b;
    const auto u16 = [&b](quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](quint32 v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // Pixel data follows the file header, the info header and, for run-length data, a table of one
    // colour, so it starts at 58 or, for 24-bit rows, at 54.
    const quint32 offset = 14 + 40 + (rle ? 4 : 0);
    b += "BM";
    u32(offset + quint32(codes.size()));
    u32(0);
    u32(offset);
    u32(40);
    u32(quint32(width));
    u32(quint32(height));
    u16(1);
    u16(rle ? 8 : 24);
    u32(rle ? 1 : 0);
    u32(quint32(codes.size()));
    u32(2835);
    u32(2835);
    u32(rle ? 1 : 0);
    u32(0);
    if (rle)
        u32(0x00FFFFFF);
    return b + codes;
}

QByteArray Repeated(const QByteArray& piece, int times)
{
    // Appends byte arrays, not C strings, so zero bytes inside the run-length codes are kept.
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

// A picture is held to what a page shows (an A4 page at 300 dots per inch) and to what its bytes
// can describe: a run-length bitmap of 10 KB that asked for 20 million pixels cost a second and
// 120 MB wherever a form showed it.
TEST_F(PrintTest, PicturesAreBoundByWhatTheirBytesDescribeAndWhatAPageShows)
{
    const QString folder = Prog() + "printing/";
    // Eight runs of 255 pixels and an end of line a row: every pixel drawn.
    const QByteArray honestRow = Repeated(QByteArray("\xFF\x00", 2), 8) + QByteArray("\x00\x00", 2);
    // 10 KB of runs and deltas: reach 5000 x 4000 pixels, draw 1.3 million of them.
    const QByteArray sparse = Repeated(QByteArray("\xFF\x00", 2), 4000) + Repeated(QByteArray("\x00\x02\x00\xFF", 4), 500);
    QImage photo(4000, 2500, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    }
    // beyond.bmp is one pixel wider than the page's 2480 and holds no pixel data, so its message
    // shows that the size is judged from the header first. The photograph is bound by area, not by
    // side: its 10,000,000 pixels exceed 2480 * 3508 = 8,699,840, so both sides shrink by the root
    // of the ratio, about 0.9327, and are rounded down, 4000 to 3730 and 2500 to 2331.
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;      // empty: refused
        const char* why; // the reason the message names
    } cases[] = {
        {"honest.bmp", Bitmap(2040, 600, Repeated(honestRow, 600) + QByteArray("\x00\x01", 2)), {2040, 600}, ""},
        {"sparse.bmp", Bitmap(5000, 4000, sparse + QByteArray("\x00\x01", 2)), {}, "picture data incomplete"},
        {"beyond.bmp", Bitmap(2481, 3508, QByteArray(), false), {}, "picture too large"},
        // A camera's photograph prints, read at what a page shows (3730 x 2331 < 2480 x 3508).
        {"photo.jpg", jpeg, {3730, 2331}, ""},
    };
    for (const auto& c : cases) {
        display.shown.clear();
        kivotest::WriteFile(folder + c.name, c.bytes);
        cPrintAttributImage image(0, {0, 0, 100, 100}, folder + c.name);
        const QImage bitmap = image.getPicture().ToBitmap();
        if (c.size.isEmpty()) {
            EXPECT_TRUE(image.getPicture().IsEmpty()) << c.name;
            ASSERT_EQ(display.shown.size(), 1) << c.name;
            EXPECT_TRUE(display.shown[0].text.contains(QLatin1String(c.name))) << display.shown[0].text.toStdString();
            EXPECT_TRUE(display.shown[0].text.contains(QLatin1String(c.why))) << display.shown[0].text.toStdString();
        } else {
            EXPECT_EQ(display.shown.size(), 0u) << c.name;
            EXPECT_EQ(bitmap.size(), c.size) << c.name;
        }
    }

    // A file larger than a page's bitmap is refused by its size, unread.
    QFile huge(folder + "huge.bmp");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.write(Bitmap(100, 100, QByteArray(), false)));
    // Extends the file to 34,799,360 + 2,097,152 bytes, 2 MiB beyond a page at 4 bytes a pixel.
    // The header written before it describes a small picture, so its dimensions can't be the
    // reason for the refusal.
    ASSERT_TRUE(huge.resize(qint64(2480) * 3508 * 4 + (2 << 20)));
    huge.close();
    display.shown.clear();
    const double seconds = kivotest::ProcessorSeconds(
        [&] {
            cPrintAttributImage image(0, {0, 0, 100, 100}, folder + "huge.bmp");
        },
        1);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_TRUE(display.shown[0].text.contains(QLatin1String("file too large"))) << display.shown[0].text.toStdString();
    EXPECT_LT(seconds, 0.01);
}

TEST(PrintAttributText, DateTimeFollowsTheWindowLibraryPatterns)
{
    kivotest::LocaleScope locale(QLocale(QLocale::German, QLocale::Switzerland));
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(FormatDelphiDateTime("d. mmmm yy  hh:nn:ss", moment), "5. März 24  07:08:09");
    // mm is the month, 03, except after an hour, where it gives the minutes, 08, as nn does.
    EXPECT_EQ(FormatDelphiDateTime("dd.mm.yyyy h:mm", moment), "05.03.2024 7:08");
    EXPECT_EQ(FormatDelphiDateTime("'Stand' yyyy", moment), "Stand 2024");
}

namespace {

// A placeable metafile of 46 bytes: the header with the given box and units per inch, the
// metafile header and the end record.
QByteArray PlaceableHeaderOnly(int right, int bottom, int unitsPerInch)
{
    QByteArray bytes;
    const auto u16 = [&bytes](int v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    };
    u16(0xCDD7);
    u16(0x9AC6);
    u16(0);
    for (int v : {0, 0, right, bottom, unitsPerInch, 0, 0, 0})
        u16(v);
    // The 12 words named here are the 9 of this header and the 3 of the end record. With the 11
    // words before them the file has 23 words, or 46 bytes.
    for (int v : {1, 9, 0x0300, 12, 0, 0, 3, 0, 0})
        u16(v);
    for (int v : {3, 0, 0})
        u16(v);
    return bytes;
}

} // namespace

// A picture's box is outside input: a bitmap of it costs no more than a bounded size, and a
// bitmap asked for a place on screen has the size of that place.
TEST(PrintPicture, MetafileBitmapsAreBoundedAndScaledToWhereTheyAreDrawn)
{
    struct Case {
        int right, bottom, inch;
    };
    for (const Case& c : {Case{32767, 32767, 1}, Case{32767, 100, 1}, Case{30000, 20000, 96}}) {
        SCOPED_TRACE(c.right);
        cPrintPicture picture;
        picture.SetMetafile(PlaceableHeaderOnly(c.right, c.bottom, c.inch));
        ASSERT_EQ(PlaceableHeaderOnly(c.right, c.bottom, c.inch).size(), 46);
        // Without a size, the bitmap follows the box but stays within 4096 pixels a side. At that
        // width, 32767 x 100 is 12.5 pixels high, and rounding to 12 turns the ratio of 327.67
        // into 341. The tolerance below therefore grows with the ratio, here to 16.9.
        const QImage own = picture.ToBitmap();
        ASSERT_FALSE(own.isNull());
        EXPECT_LE(own.width(), 4096);
        EXPECT_LE(own.height(), 4096);
        // The shape stays.
        EXPECT_NEAR(double(own.width()) / own.height(), double(c.right) / c.bottom, 0.05 * c.right / c.bottom + 0.5);
        // Fits the picture into the place and keeps its shape: the 3:2 box comes to about 75 x 50.
        // The flat box would be under a pixel high, yet its bitmap must not be null.
        const QImage pad = picture.ToBitmap(QSize(86, 50));
        ASSERT_FALSE(pad.isNull());
        EXPECT_LE(pad.width(), 86);
        EXPECT_LE(pad.height(), 50);
        EXPECT_TRUE(pad.width() == 86 || pad.height() == 50);
    }
    // A small logo keeps its own size.
    cPrintPicture logo;
    // 1440 units at 1440 an inch make one inch, which is 96 pixels, and 720 units make half of
    // that.
    logo.SetMetafile(PlaceableHeaderOnly(1440, 720, 1440));
    EXPECT_EQ(logo.ToBitmap().size(), QSize(96, 48));
}
