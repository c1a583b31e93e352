// The print-form base: the list it builds from a definition file, the bound page references, the
// field helpers, and what is left behind when a form fails.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/printforms/ClsPrintForm.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace printtest;

namespace {

// A4 in tenths of a millimetre: 2970 is the height the first test reads back from the list's
// ranges, and the footer position 2930 is derived from it.
const cPrintFormRanges kA4(2970, 2100, 100, 100, 150, 100);

// A form whose pages are built by the test.
class TestForm : public cPrintForm {
public:
    TestForm() : cPrintForm(kA4, cPrntProps(true, true, false)) {}
    // Run once by PrintPage for each CreatePrintList call, so a callback that needs several pages
    // adds them in its own loop.
    std::function<void(TestForm&, cPrintAttributListLoader&)> pages;
    QList<int> headPages;

    // Notes the page number and hands the group back unchanged, so a test can tell which number
    // the base class passed on.
    cPrintAttributList* PrintPageHead(cPrintAttributList* group, int pageNo) override
    {
        headPages.append(pageNo);
        return group;
    }

protected:
    void PrintPage(cPrintAttributListLoader& loader) override
    {
        // Calling an empty std::function throws std::bad_function_call, and the last test builds
        // without a callback to get a list of 0 pages.
        if (pages)
            pages(*this, loader);
    }
};

class PrintFormTest : public PrintTest {
protected:
    QString Definition(const QByteArray& text) { return kivotest::WriteFile(Prog() + QStringLiteral("printing/form.ini"), text); }
    static QStringList Draw(cPrintList& list, int page)
    {
        RecordingVisitor visitor;
        list.print(page, visitor);
        return visitor.calls;
    }
};

} // namespace

TEST_F(PrintFormTest, WithoutDefinitionFileHeaderAndFooterAreEmptyAndPagesStartAtTheTop)
{
    TestForm form;
    form.pages = [](TestForm& f, cPrintAttributListLoader&) {
        auto* page = new cPrintAttributList(0, 1);
        page->Add(Text(QStringLiteral("body"), 0, 50));
        f.getPrintList()->AddPage(page);
    };
    auto list = form.CreatePrintList(QString());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(form.getPrintList(), list.get());
    // With no definition file both lists still exist and hold 0 elements. The header height 0 then
    // leaves the body at offset 0, the "@0" below.
    ASSERT_NE(list->getHeader(0), nullptr);
    ASSERT_NE(list->getFooter(0), nullptr);
    EXPECT_EQ(list->getHeader(0)->getCount(), 0);
    EXPECT_EQ(list->getFooter(0)->getCount(), 0);
    EXPECT_EQ(list->getHeaderHeight(1, false), 0);
    EXPECT_EQ(Draw(*list, 1), QStringList({"text body @0"}));
    EXPECT_EQ(list->GetRanges().getHeight(), 2970);
}

TEST_F(PrintFormTest, FooterPageNumbersAreBoundAndSectionsTheFormLoadsOnlyWhenItBindsThem)
{
    // Each section holds one element 40 high. The footer and the body use the same page number
    // element, so they differ in who binds it and where it stands.
    const QString file = Definition("[fonts]\n"
                                    "[header]\n"
                                    "a=001,0,0,0,1000,40,Head,0,f,-1\n"
                                    "[footer]\n"
                                    "a=008,1,0,0,100,40,x,y,f,-1\n"
                                    "[body]\n"
                                    "a=008,1,0,0,100,40,x,y,f,-1\n");
    for (const bool bind : {false, true}) {
        SCOPED_TRACE(bind);
        TestForm form;
        // CreatePrintList resolves the footer's number in both rounds although the callback never
        // touches the footer; the body's stays "?" unless UpdatePageRefs is called for its page.
        form.pages = [bind](TestForm& f, cPrintAttributListLoader& loader) {
            for (int i = 0; i < 2; ++i) {
                auto* page = new cPrintAttributList(0, 1);
                loader.LoadSection(QStringLiteral("body"), page);
                if (bind)
                    f.UpdatePageRefs(page);
                f.getPrintList()->AddPage(page);
            }
        };
        auto list = form.CreatePrintList(file);
        ASSERT_EQ(list->getPageCount(), 2);
        // Drawing page 2 tells a bound number from a constant 1. Index 2 is the body's number and
        // index 4 the footer's, which stands at 2970 - 40 = 2930.
        const QStringList second = Draw(*list, 2);
        ASSERT_EQ(second.size(), 6) << second.join('|').toStdString();
        EXPECT_TRUE(second[0].startsWith("text Head @0"));
        // The header's closing line feed moves the body below it.
        EXPECT_TRUE(second[1].startsWith("feed "));
        EXPECT_TRUE(second[2].startsWith(bind ? "pageno 2 @" : "pageno ? @")) << second[2].toStdString();
        // The footer stands at the page foot, its height above the page height.
        EXPECT_EQ(second[4], "pageno 2 @2930");
        EXPECT_GT(list->getHeaderHeight(1, false), 0);
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(PrintFormTest, FieldValuesReachNestedListsAndANullListIsLeftAlone)
{
    TestForm form;
    // A null list is accepted, and the call still returns the form for chaining.
    EXPECT_EQ(&form.SetFieldValue(nullptr, 7, QStringLiteral("x")), &form);

    cPrintAttributList outer(0, 1);
    auto* inner = new cPrintAttributList(0, 1);
    inner->Add(Text(QStringLiteral("old"), 0, 40, 7));
    // Both texts of field 7 must change, the outer one and the nested one, while field 8 keeps its
    // text. The nested list counts as one element, so "other" sits at index 2.
    outer.Add(Text(QStringLiteral("old"), 0, 40, 7))->Add(inner)->Add(Text(QStringLiteral("other"), 0, 40, 8));
    form.SetFieldValue(&outer, 7, QStringLiteral("Muster AG"));
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(outer.getElement(0))->getText(), "Muster AG");
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(inner->getElement(0))->getText(), "Muster AG");
    EXPECT_EQ(dynamic_cast<cPrintAttributText*>(outer.getElement(2))->getText(), "other");
}

TEST_F(PrintFormTest, FirstPageHeadIsThePageHeadOfPageOne)
{
    TestForm form;
    cPrintAttributList group(0, 1);
    EXPECT_EQ(form.PrintFirstPageHead(&group), &group);
    // PrintFirstPageHead has to reach the overridden PrintPageHead with page 1; headPages would
    // stay empty if the base class drew a head of its own.
    EXPECT_EQ(form.headPages, QList<int>({1}));
    EXPECT_EQ(form.PrintLogo(&group), &group);
    EXPECT_EQ(form.PrintTotals(&group, 3), &group);
}

TEST_F(PrintFormTest, PrintFormTextsComeFromTheirSectionAndAMissingKeyStandsForItself)
{
    UseLanguageFile("[printforms]\nOffer=Angebot\n");
    TestForm form;
    EXPECT_EQ(form.GetPrintFormText(QStringLiteral("Offer")), "Angebot");
    EXPECT_EQ(form.GetPrintFormText(QStringLiteral("NoSuchKey")), "NoSuchKey");
}

// While a list is built its texts are read once, yet a missing key is reported each time it is
// asked for, and the next list reads the language file anew.
TEST_F(PrintFormTest, TextsKeptForAListStillReportEachMissingKeyAndTheNextListReadsAnew)
{
    // "Empty=" is a present key with an empty value: it answers the empty text and counts as
    // found, unlike NoSuchKey, which answers itself.
    UseLanguageFile("[printforms]\nOffer=Angebot\nEmpty=\n");
    TestForm form;
    QStringList asked;
    form.pages = [&asked](TestForm& f, cPrintAttributListLoader&) {
        for (int i = 0; i < 2; ++i)
            asked << f.GetPrintFormText(QStringLiteral("Offer")) << f.GetPrintFormText(QStringLiteral("NoSuchKey"))
                  << f.GetPrintFormText(QStringLiteral("Empty"));
    };
    form.CreatePrintList(QString());
    EXPECT_EQ(asked, QStringList({"Angebot", "NoSuchKey", "", "Angebot", "NoSuchKey", ""}));
    // Six questions give 2 reports: NoSuchKey is asked once in each of the two passes, and neither
    // Offer nor Empty is reported.
    EXPECT_EQ(display.shown.size(), 2) << Shown().join(u'\n').toStdString();

    UseLanguageFile("[printforms]\nOffer=Offerte\n");
    // Without clearing, first() would still be the "Angebot" of the first build and could not show
    // that the new file was read.
    asked.clear();
    form.CreatePrintList(QString());
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), "Offerte");
}

TEST_F(PrintFormTest, AFailingFormFreesItsListAndPutsTheCursorBack)
{
    TestForm form;
    bool cursorShown = false;
    form.pages = [&cursorShown](TestForm& f, cPrintAttributListLoader&) {
        // Read before the throw, since the override cursor is gone once the build has ended.
        cursorShown = QGuiApplication::overrideCursor() != nullptr;
        // A page added before the failure makes the cleanup deal with a partly built list.
        f.getPrintList()->AddPage(new cPrintAttributList(0, 1));
        throw std::runtime_error("form failed");
    };
    EXPECT_THROW(form.CreatePrintList(QString()), std::runtime_error);
    EXPECT_TRUE(cursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.getPrintList(), nullptr);

    // The same form builds again once its pages succeed.
    form.pages = nullptr;
    auto list = form.CreatePrintList(QString());
    EXPECT_EQ(list->getPageCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
