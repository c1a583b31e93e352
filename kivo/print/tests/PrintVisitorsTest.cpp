// The visitors that do not draw: field values, page references and raw text lines.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintVisitors.h"
#include "platform/Ansi.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Builds a one-page print list, lets fill put the elements on the page and prints page 1 into the
// raw text visitor. Pages are counted from 1. The visitor writes straight into lines, which is
// complete once print returns, so no closing call is needed.
QStringList RawText(const std::function<void(cPrintAttributList&)>& fill, short separator, bool blocksAsOneText = true)
{
    cPrintList printList(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    auto* page = new cPrintAttributList(0, 1);
    fill(*page);
    printList.AddPage(page);
    QStringList lines;
    // 2100 is the page width given to the ranges above, and 160 is the number of text columns
    // spread over it. Separator 2 needs both to turn a left edge into a column.
    cRawTextPrintVisitor raw(lines, 2100, 160, separator, blocksAsOneText);
    printList.print(1, raw);
    return lines;
}

// The box is always 100 wide and 40 high and the field number is 0, because the raw text cases
// depend only on the text, its left edge and its top.
cPrintAttributText* At(const QString& text, int left, int top)
{
    return new cPrintAttributText(0, {left, top, left + 100, top + 40}, text, 0, nullptr, nullptr);
}

} // namespace

TEST(RawText, LinesAndSeparators)
{
    // Equal tops put both texts on one line, and the differing left edges call for a separator
    // between them.
    const auto twoOnOneLine = [](cPrintAttributList& p) { p.Add(At("first", 100, 10))->Add(At("second", 1100, 10)); };
    // Separator 2 pads to the column of the next text: left 1100 gives 1100 * 160 / 2100, about
    // 84, so "first" with its 5 characters gets 79 blanks. A text of 90 characters is already past
    // that column and gets none. In the case with the negative top, "a" and "b" are joined without
    // a tab although their left edges differ. After a line break inside a text, the next element
    // starts a new line even when its top is the same.
    struct {
        const char* name;
        std::function<void(cPrintAttributList&)> fill;
        short separator;
        QStringList lines;
    } cases[] = {
        {"tab", twoOnOneLine, 1, {"first\tsecond"}},
        {"comma", twoOnOneLine, 3, {"first,second"}},
        {"semicolon", twoOnOneLine, 4, {"first;second"}},
        {"none", twoOnOneLine, 0, {"firstsecond"}},
        {"unknown", twoOnOneLine, 9, {"firstsecond"}},
        {"blanks to the column", twoOnOneLine, 2, {"first" + QString(79, u' ') + "second"}},
        {"blanks when the column is already passed",
         [](cPrintAttributList& p) { p.Add(At(QString(90, u'x'), 100, 10))->Add(At("y", 1100, 10)); },
         2,
         {QString(90, u'x') + "y"}},
        {"same top and left: no separator",
         [](cPrintAttributList& p) { p.Add(At("a", 100, 10))->Add(At("b", 100, 10)); },
         1,
         {"ab"}},
        {"a new top starts a new line",
         [](cPrintAttributList& p) { p.Add(At("a", 100, 10))->Add(At("b", 100, 50)); },
         1,
         {"a", "b"}},
        {"top 0 always starts a new line",
         [](cPrintAttributList& p) { p.Add(At("a", 100, 0))->Add(At("b", 300, 0)); },
         1,
         {"a", "b"}},
        {"after a negative top the next top joins the line",
         [](cPrintAttributList& p) { p.Add(At("a", 100, -5))->Add(At("b", 300, 20))->Add(At("c", 300, 40)); },
         1,
         {"ab", "c"}},
        {"line breaks inside a text",
         [](cPrintAttributList& p) { p.Add(At("a\r\nb", 100, 10))->Add(At("c", 100, 10)); },
         1,
         {"a", "b", "c"}},
        {"a lone CR stays", [](cPrintAttributList& p) { p.Add(At("a\rb", 100, 10)); }, 1, {"a\rb"}},
        {"a block as one text: its lines, never the comma text's quoting, up to its limit",
         [](cPrintAttributList& p) {
             // The limit of 3 counts the empty third entry, so "dritte" is dropped as the fourth.
             // The empty entry adds nothing to the output, not even a trailing comma.
             p.Add(new cPrintAttributTextBlock(0, {100, 10, 900, 100}, "x,\"y z\",\"\",dritte", 45, 3, 0, nullptr, nullptr));
         },
         1,
         {"x, y z"}},
        {"headers and footers of the forms are left out",
         [](cPrintAttributList& p) {
             // The kind of a nested list decides whether its texts are written. These seven kinds
             // are skipped with their contents, while the list of kind 7 below gets through.
             for (int kind : {2, 3, 4, 5, 9, 10, 12}) {
                 auto* l = new cPrintAttributList(0, kind);
                 l->Add(At("no", 100, 10));
                 p.Add(l);
             }
             auto* block = new cPrintAttributList(0, 7);
             block->Add(At("yes", 100, 10));
             p.Add(block);
         },
         1,
         {"yes"}},
        {"lines, frames and pictures are not written",
         [](cPrintAttributList& p) {
             // The line and the frame have a top of 5 and the text a top of 10. The single
             // expected line shows that shapes do not start an empty line of their own.
             p.Add(new cPrintAttributLine(0, {0, 5, 100, 5}, 1, 0, 0))->Add(Box(5, 50))->Add(At("t", 100, 10));
         },
         1,
         {"t"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RawText(c.fill, c.separator), c.lines) << c.name;
}

TEST(RawText, BlocksLineByLineWhenNotOneText)
{
    const auto lines = RawText(
        [](cPrintAttributList& p) {
            // The limit of 2 applies here too, so "w" is dropped. With the last argument false,
            // each remaining entry becomes a line of its own, again without its quotes.
            p.Add(new cPrintAttributTextBlock(0, {100, 10, 900, 200}, "x,\"y z\",w", 45, 2, 0, nullptr, nullptr));
        },
        1, false);
    EXPECT_EQ(lines, QStringList({"x", "y z"}));
}

TEST(RawText, FileHoldsWindows1252LinesEndingInCrLf)
{
    const QByteArray bytes = RawTextFileBytes({QStringLiteral("Größe 5 €"), QString(), QStringLiteral("b")});
    // The literal is split after \xdf because the following "e" is a hex digit and would be read
    // as part of the escape. The euro sign is the single byte 0x80 in Windows-1252. An empty line
    // leaves a bare CR LF, and the last line is terminated as well.
    EXPECT_EQ(bytes, QByteArray("Gr\xf6\xdf"
                                "e 5 \x80\r\n\r\nb\r\n"));
    const QString file = kivotest::NewFolder() + "/out.txt";
    ASSERT_TRUE(SaveRawTextFile({"a"}, file));
    EXPECT_EQ(kivotest::ReadFile(file), QByteArray("a\r\n"));
    QString error;
    // Saving does not create a missing folder: it returns false and fills the error text. The
    // error argument is optional, as the call above shows.
    EXPECT_FALSE(SaveRawTextFile({"a"}, kivotest::NewFolder() + "/missing/out.txt", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DataSet, FillsOnlyTheFieldAskedFor)
{
    cPrintAttributList list(0, 7);
    list.Add(Text("keep", 0, 10, 417))->Add(Text("old", 0, 10, 418));
    // Field 418 occurs three times, once directly and twice in this nested list, to show that the
    // visitor descends and sets every match instead of stopping at the first.
    auto* nested = new cPrintAttributList(0, 7);
    nested->Add(new cPrintAttributTextRotated(418, {}, "r", 90, 0, nullptr, nullptr));
    nested->Add(new cPrintAttributTextBlock(418, {0, 0, 100, 45}, "b", 45, 1, 0, nullptr, nullptr));
    list.Add(nested);
    cPrintVisitorDataSet set(418, "new");
    list.accept(set);
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(list.getElement(0))->getText(), "keep");
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(list.getElement(1))->getText(), "new");
    // The element is a rotated text, read here through its base class cPrintAttributText.
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(nested->getElement(0))->getText(), "new");
    auto* block = dynamic_cast<cPrintAttributTextBlock*>(nested->getElement(1));
    EXPECT_EQ(block->getText(), "new");
    EXPECT_EQ(block->getRect().bottom, 45); // a fixed limit keeps its size
}

TEST(DataSet, AGrowingBlockPushesFramesAndTheRowsLineFeedDown)
{
    // One row of a table: a block, the frame around the row, its right-hand line, the closing line
    // feed, and the next row's frame, which stays.
    cPrintAttributList row(0, 7);
    // A limit of -1 lets the block take as many lines as its text has, each 45 high.
    row.Add(new cPrintAttributTextBlock(5, {0, 100, 500, 145}, "", 45, -1, 0, nullptr, nullptr));
    row.Add(new cPrintAttributRect(0, {0, 0, 600, 145}, 1, 0, kNoColor));
    row.Add(new cPrintAttributLine(0, {600, 0, 600, 145}, 1, 0, 0));
    row.Add(new cPrintAttributLineFeed(0, 145));
    row.Add(new cPrintAttributRect(0, {0, 0, 600, 145}, 1, 0, kNoColor));

    // Three lines end at 100 + 3 * 45 = 235, which is 90 below the old bottom of 145. Frame, line
    // and line feed after the block grow by the same 90, while the tops stay. The line feed ends
    // the row, so the growth is not carried beyond it.
    cPrintVisitorDataSet set(5, "a,b,c");
    row.accept(set);
    auto* block = dynamic_cast<cPrintAttributTextBlock*>(row.getElement(0));
    EXPECT_EQ(block->getLineLimit(), 3);
    EXPECT_EQ(block->getRect().bottom, 235);
    EXPECT_EQ(row.getElement(1)->getRect(), (sPrintRect{0, 0, 600, 235}));
    EXPECT_EQ(row.getElement(2)->getRect(), (sPrintRect{600, 0, 600, 235}));
    EXPECT_EQ(row.getElement(3)->getHeight(), 235);
    EXPECT_EQ(row.getElement(4)->getRect(), (sPrintRect{0, 0, 600, 145}));
}

TEST(DataSet, ABlockThatShrinksMovesNothing)
{
    cPrintAttributList row(0, 7);
    // The block starts with room for three lines, 3 * 45 = 135, and is given one. Its own bottom
    // goes back to 45, but the frame and the line feed keep 135, since only growth is passed on.
    row.Add(new cPrintAttributTextBlock(5, {0, 0, 500, 135}, "", 45, -1, 0, nullptr, nullptr));
    row.Add(new cPrintAttributRect(0, {0, 0, 600, 135}, 1, 0, kNoColor));
    row.Add(new cPrintAttributLineFeed(0, 135));
    cPrintVisitorDataSet set(5, "one");
    row.accept(set);
    EXPECT_EQ(row.getElement(0)->getRect().bottom, 45);
    EXPECT_EQ(row.getElement(1)->getRect().bottom, 135);
    EXPECT_EQ(row.getElement(2)->getHeight(), 135);
}

// The page count sits one list deeper than the page number, so it is reached only if the visitor
// descends into nested lists.
TEST(ListUpdate, BindsPageReferencesOfNestedLists)
{
    cPrintList printList(cPrintFormRanges(2970, 2100, 100, 100, 100, 100));
    printList.AddPage(new cPrintAttributList(0, 1));
    printList.AddPage(new cPrintAttributList(0, 1));
    cHeaderFooterDef footer(3, 0);
    auto* inner = new cPrintAttributList(0, 7);
    inner->Add(new cPrintAttributPageCount(0, nullptr, {}, nullptr, nullptr));
    footer.Add(new cPrintAttributPageNo(0, nullptr, {}, nullptr, nullptr))->Add(inner);
    cPrintVisitorListUpdate update(&printList);
    footer.accept(update);
    // No page has been printed yet, so the page number reads 0. The count of 2 comes from the two
    // pages of the list handed to the visitor.
    EXPECT_EQ(dynamic_cast<cPrintAttributPageNo*>(footer.getElement(0))->getText(), "0");
    EXPECT_EQ(dynamic_cast<cPrintAttributPageCount*>(inner->getElement(0))->getText(), "2");
}
