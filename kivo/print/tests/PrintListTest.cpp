// The print list: choosing headers and footers, their heights, and drawing a page with them.

#include "kivo/print/tests/PrintTestSupport.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Checks which header and footer a cPrintList picks for a page, how high it takes them to be, and
// what it sends to a visitor when printing. Def builds simple headers and footers, pages are plain
// lists, and a RecordingVisitor notes calls with their vertical offset. Kind 2 is the first page's
// header, 4 that of other pages and 3 a footer; number 0 makes a default and another number names
// a page. Pages count from 1.
const cPrintFormRanges kA4(2970, 2100, 100, 100, 100, 100);

// The text runs from 0 to height, which makes height the flow height of the result. An empty text
// becomes a name such as k2n0.
cHeaderFooterDef* Def(int kind, int number, int height = 10, const QString& text = QString())
{
    auto* d = new cHeaderFooterDef(kind, number);
    d->Add(Text(text.isEmpty() ? QStringLiteral("k%1n%2").arg(kind).arg(number) : text, 0, height));
    return d;
}

} // namespace

TEST(PrintList, HeaderChoicePrefersTheWantedKindThenThePageThenAnyDefault)
{
    // The choice goes by rank: wanted kind with the page's number, wanted kind as default, other
    // kind with the number, any default, else -1. Page 3 with {4, 0} and {2, 3} stops at the
    // second rank and takes index 0. Of two equal defaults the later one wins.
    struct {
        const char* name;
        std::vector<std::pair<int, int>> headers; // kind, number
        int page;
        int chosen;
    } cases[] = {
        {"one first-page default serves page 1", {{2, 0}}, 1, 0},
        {"and every later page as any default", {{2, 0}}, 5, 0},
        {"first-page and other-pages defaults: page 1", {{2, 0}, {4, 0}}, 1, 0},
        {"first-page and other-pages defaults: page 2", {{2, 0}, {4, 0}}, 2, 1},
        {"the wanted kind with the page number wins at once", {{4, 0}, {4, 3}}, 3, 1},
        {"another kind's page header loses to the kind default", {{4, 0}, {2, 3}}, 3, 0},
        {"another kind's page header beats any default", {{2, 0}, {2, 3}}, 3, 1},
        {"a later definition replaces an earlier one", {{4, 0}, {4, 0}}, 2, 1},
        {"none at all", {}, 1, -1},
        {"only numbered headers for other pages", {{4, 7}}, 2, -1},
    };
    for (const auto& c : cases) {
        cPrintList list(kA4);
        for (const auto& [kind, number] : c.headers)
            list.AddHeader(Def(kind, number));
        EXPECT_EQ(list.findHeader(c.page, false), c.chosen) << c.name;
    }
}

TEST(PrintList, FooterChoiceTakesThePageOrTheLastDefault)
{
    cPrintList list(kA4);
    list.AddFooter(Def(3, 0, 10));
    list.AddFooter(Def(3, 2, 20));
    list.AddFooter(Def(3, 0, 30));
    EXPECT_EQ(list.findFooter(1, false), 2);
    EXPECT_EQ(list.findFooter(2, true), 1);
    EXPECT_EQ(list.getFooter(2)->getHeight(), 20);
    EXPECT_EQ(list.getFooter(9)->getHeight(), 30);
    EXPECT_EQ(cPrintList(kA4).getFooter(0), nullptr);
}

TEST(PrintList, HeaderHeightMeasuresTheHeaderOfThePageBefore)
{
    cPrintList list(kA4);
    list.AddHeader(Def(2, 0, 300));
    list.AddHeader(Def(4, 0, 120));
    list.AddFooter(Def(3, 0, 150));
    // The header is looked up for the page before: page 1 asks for page 0, which counts as an
    // other page and gives 120, and page 2 gets the first page's 300.
    EXPECT_EQ(list.getHeaderHeight(1, false), 120);
    EXPECT_EQ(list.getHeaderHeight(2, false), 300);
    EXPECT_EQ(list.getFooterHeight(1, false), 150);
    EXPECT_EQ(cPrintList(kA4).getHeaderHeight(1, false), 0);
}

TEST(PrintList, PrintDrawsHeaderPageAndFooterWithTheirOffsets)
{
    cPrintList list(kA4);
    auto* header = Def(2, 0, 80, "head");
    header->Add(new cPrintAttributLineFeed(0, 80));
    list.AddHeader(header);
    auto* footer = new cHeaderFooterDef(3, 0);
    footer->Add(new cPrintAttributPageNo(0, &list, {0, 0, 100, 150}, nullptr, nullptr));
    list.AddFooter(footer);
    for (int p = 0; p < 2; ++p) {
        auto* page = new cPrintAttributList(0, 1);
        page->Add(Text("body", 0, 10))
            ->Add(new cPrintAttributLineFeed(0, 50))
            ->Add(new cPrintAttributLineFeed(0, 30))
            ->Add(Text("after", 0, 10));
        list.AddPage(page);
    }

    RecordingVisitor visitor;
    // Page 2 goes first, to show that each call starts again at offset 0.
    list.print(2, visitor);
    list.print(1, visitor);
    // The header's feed of 80 moves the page down, and the page's feeds take it on to 130 and 160.
    // The footer ignores them and starts at the paper height less its own height, 2970 - 150 =
    // 2820.
    const QStringList onePage = {"text head @0", "feed 80 @0",      "text body @80",  "feed 50 @80",
                                 "feed 30 @130", "text after @160", "pageno %1 @2820"};
    QStringList expected;
    for (const QString& s : onePage)
        expected.append(s.contains("%1") ? s.arg(2) : s);
    for (const QString& s : onePage)
        expected.append(s.contains("%1") ? s.arg(1) : s);
    EXPECT_EQ(visitor.calls, expected);
}

TEST(PrintList, PrintBeyondTheLastPageThrowsAndDrawsNothing)
{
    cPrintList list(kA4);
    list.AddHeader(Def(2, 0));
    list.AddPage(new cPrintAttributList(0, 1));
    RecordingVisitor visitor;
    EXPECT_NO_THROW(list.print(1, visitor));
    visitor.calls.clear();
    try {
        // The page is checked before the header is drawn, so no call is left behind, and the
        // current page reads 0 afterwards.
        list.print(2, visitor);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Error in cPrintList::print, page does not exist");
    }
    EXPECT_TRUE(visitor.calls.isEmpty());
    EXPECT_EQ(list.getCurrentPage(), 0);
    EXPECT_THROW(list.print(0, visitor), platform::Exception);
}

TEST(PrintList, UnsupportedListsAreSkippedWhileTheRestOfThePageIsDrawn)
{
    cPrintList list(kA4);
    auto* page = new cPrintAttributList(0, 1);
    auto* hidden = new cPrintAttributList(0, 8);
    hidden->Add(Text("hidden", 0, 10));
    // The skipped list takes up no room: the next text stays at offset 0.
    page->Add(hidden)->Add(Text("shown", 0, 10));
    list.AddPage(page);
    RecordingVisitor visitor;
    visitor.unsupported = {8};
    list.print(1, visitor);
    EXPECT_EQ(visitor.calls, QStringList({"text shown @0"}));
}
