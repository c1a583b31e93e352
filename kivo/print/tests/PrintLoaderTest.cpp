// Print-form definition files: element lines, fonts, language texts and the closing line feeds.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/common/ClsDialogSprache.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Stands for the blank in the expected texts, because the loader puts this character where a text
// field had an ordinary space.
constexpr QChar kNbsp(0x00A0);

// Tests write a definition file into the program folder of the fixture, read it back through
// cPrintAttributListLoader and look at the elements made. display.shown collects the messages, so
// an empty list there means that nothing was reported.
class Loader : public PrintTest {
protected:
    // Returns the path for the loader to open. Calls that leave out the name go to the same
    // form.ini, so a loader has to be made after the text it is meant to read is written.
    QString Definition(const QByteArray& text, const QString& name = QStringLiteral("form.ini"))
    {
        return kivotest::WriteFile(Prog() + "printing/" + name, text);
    }
    // The elements one line makes.
    std::unique_ptr<cPrintAttributList> Line(const QByteArray& value, const QByteArray& fonts = {})
    {
        // The fonts must be in the file, since the loader looks them up there. The line itself is
        // handed to ParsePrintFormLine directly, so the [block] entry is not what makes the
        // elements.
        const QString file = Definition("[fonts]\n" + fonts + "\n[block]\nk=" + value + "\n");
        cPrintAttributListLoader loader(file);
        auto list = std::make_unique<cPrintAttributList>(1, 7);
        // Decoding as UTF-8 turns the two bytes C2 A2 of a test value into the one cent sign that
        // splits text blocks.
        loader.ParsePrintFormLine(QString::fromUtf8(value), list.get());
        return list;
    }
    // Null for an empty list as well as for a first element of another type, so one ASSERT_NE
    // covers both. The pointer is into the list, which has to outlive it.
    template <class T>
    static T* First(const std::unique_ptr<cPrintAttributList>& list)
    {
        return list->getCount() > 0 ? dynamic_cast<T*>(list->getElement(0)) : nullptr;
    }
};

} // namespace

TEST_F(Loader, TextLineTakesItsFieldsAndTheNamedFont)
{
    // In order: code, field number, the four rectangle edges, text, alignment, font key,
    // background. The font entry gives face name, colour, height and style; style 5 is 4 + 1,
    // which comes out as underline and bold without italic.
    const auto list = Line("001,100,0,0,1000,50,Offer,0,title,-1", "title=\"Liberation Sans\",255,60,5");
    auto* text = First<cPrintAttributText>(list);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getID(), 100);
    EXPECT_EQ(text->getRect(), (sPrintRect{0, 0, 1000, 50}));
    EXPECT_EQ(text->getText(), "Offer");
    EXPECT_EQ(text->getAlignment(), 0);
    // A background of -1 is handed out as a null pointer, not as a colour value.
    EXPECT_EQ(text->getBackgroundColor(), nullptr);
    EXPECT_EQ(text->getFont()->name, "Liberation Sans");
    EXPECT_EQ(text->getFont()->color, 255);
    EXPECT_EQ(text->getFont()->height, 60);
    EXPECT_TRUE(text->getFont()->IsBold());
    EXPECT_TRUE(text->getFont()->IsUnderline());
    EXPECT_FALSE(text->getFont()->IsItalic());
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Loader, EachCodeMakesItsElement)
{
    // The first value is split into two literals because a "b" directly after \xa2 would be read
    // as another hex digit. The last one shows that a code may be padded with blanks instead of
    // zeros. Font key f is defined nowhere, which is no error, and neither is the empty image
    // name.
    struct {
        const char* value;
        const char* kind;
    } cases[] = {
        {"002,1,0,0,500,90,a\xc2\xa2"
         "b,45,2,1,f,65535",
         "block"},
        {"003,1,0,0,50,500,Up,270,0,f,-1", "rotated"},
        {"004,1,0,0,500,0,2,255,2", "line"},
        {"005,1,0,0,100,100,1,0,65280", "circle"},
        {"006,1,0,0,100,100,", "image"},
        {"007,1,0,0,100,100,1,0,-1", "rect"},
        {"008,1,0,0,100,40,x,y,f,-1", "pageno"},
        {"009,1,0,0,100,40,x,y,f,-1", "count"},
        {"010,1,0,0,100,40,1,f,-1", "datetime"},
        {"  7,1,0,0,100,100,1,0,-1", "rect"},
    };
    for (const auto& c : cases) {
        const auto list = Line(c.value);
        // Has to stop the test on failure, since the next line takes element 0.
        ASSERT_EQ(list->getCount(), 1) << c.value;
        cPrintAttribut* e = list->getElement(0);
        // The first cast that succeeds decides, so a class derived from another in this chain has
        // to be asked for before its base. A plain text would come out as "other".
        const QString kind = dynamic_cast<cPrintAttributTextBlock*>(e)   ? "block"
                           : dynamic_cast<cPrintAttributTextRotated*>(e) ? "rotated"
                           : dynamic_cast<cPrintAttributPageNo*>(e)      ? "pageno"
                           : dynamic_cast<cPrintAttributPageCount*>(e)   ? "count"
                           : dynamic_cast<cPrintAttributDateTime*>(e)    ? "datetime"
                           : dynamic_cast<cPrintAttributLine*>(e)        ? "line"
                           : dynamic_cast<cPrintAttributCircle*>(e)      ? "circle"
                           : dynamic_cast<cPrintAttributImage*>(e)       ? "image"
                           : dynamic_cast<cPrintAttributRect*>(e)        ? "rect"
                                                                         : "other";
        EXPECT_EQ(kind, c.kind) << c.value;
    }
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}

TEST_F(Loader, LinesThatMakeNoElementAreSkippedSilently)
{
    // Skipped are a code of two characters ("10" where "010" works), the unused codes 000 and 014,
    // a code that is no number, a text line of nine fields that lacks its background, and an empty
    // line.
    for (const char* value : {"10,0,0,0,100,40,1,f,-1", "000,1,0,0,1,1,x,0,f,-1", "014,1,0,0,1,1,x,0,f,-1",
                              "abc,1,0,0,1,1,x,0,f,-1", "001,1,0,0,1000,50,Offer,0,title", ""}) {
        EXPECT_EQ(Line(value)->getCount(), 0) << value;
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Loader, LinesThatCannotBeReadAreReportedWithTheFileName)
{
    const char* cases[] = {
        "001,x,0,0,1000,50,Offer,0,title,-1", // field number not an integer
        "004,1,0,0,500,0,thick,255,2",        // pen width not an integer
        "001,1,0,0,1000,50,Offer,0,bad,-1",   // font whose colour is not an integer
        "001,1,0,0,1000,50,Offer,0,short,-1", // font with too few items
    };
    for (const char* value : cases) {
        // Messages pile up in display.shown, so each case starts from none and must add exactly
        // one.
        display.shown.clear();
        // In "bad" the unquoted blank splits the face name, so "Sans" lands where the colour is
        // expected. "short" has three items instead of four.
        EXPECT_EQ(Line(value, "bad=Liberation Sans,0,40,0\nshort=Arial,0,40")->getCount(), 0) << value;
        ASSERT_EQ(display.shown.size(), 1) << value;
        EXPECT_EQ(display.shown[0].text, "file interpretation failed");
        EXPECT_EQ(display.shown[0].caption, Prog() + "printing/form.ini");
    }
}

TEST_F(Loader, BlanksBecomeNoBreakSpacesInTextsAndFontKeys)
{
    // The entry in the file has face Courier and height 70, so the values checked below can't come
    // from it.
    auto list = Line("001,1,0,0,1000,50,two words,2,my font,-1", "my font=Courier,0,70,0");
    auto* text = First<cPrintAttributText>(list);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), QString("two") + kNbsp + "words");
    // The font key's blank became a no-break space as well, so the default font is taken.
    EXPECT_EQ(text->getFont()->name, "Arial");
    // The default font's colour is 65536, not the 0 that the entry would have given.
    EXPECT_EQ(text->getFont()->color, 65536);
    EXPECT_EQ(text->getFont()->height, 40);
}

TEST_F(Loader, TextBlocksSplitAtCentSignsAndQuotedCommas)
{
    // After the text come line height 45 and line limit -1. fitToText then replaces the limit by
    // the number of lines in the text, here two.
    auto list = Line("002,1,0,0,500,90,first\xc2\xa2second,45,-1,0,f,-1");
    auto* block = First<cPrintAttributTextBlock>(list);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getText(), "first\r\nsecond");
    block->fitToText();
    EXPECT_EQ(block->getLineLimit(), 2);

    // The quotes keep the comma from ending the field and are gone from the text. Inside the block
    // the comma still parts lines, so "a,b" counts as two.
    list = Line("002,1,0,0,500,90,\"a,b\",45,-1,0,f,-1");
    block = First<cPrintAttributTextBlock>(list);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getText(), "a,b");
    block->fitToText();
    EXPECT_EQ(block->getLineLimit(), 2);
    EXPECT_EQ(block->getLineHeight(), 45);
}

TEST_F(Loader, UnquotedFaceNameWithBlanksSpoilsEveryLineUsingIt)
{
    // A blank separates items as a comma does: the entry reads as Liberation, Sans, 0, 40, 0, and
    // the colour is then taken from "Sans".
    EXPECT_EQ(Line("001,1,0,0,1000,50,x,0,f,-1", "f=Liberation Sans,0,40,0")->getCount(), 0);
    EXPECT_EQ(display.shown.size(), 1);
    display.shown.clear();
    EXPECT_EQ(Line("001,1,0,0,1000,50,x,0,f,-1", "f=\"Liberation Sans\",0,40,0")->getCount(), 1);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Loader, DateTimeFormatDefaultsUnlessANinthFieldGivesOne)
{
    auto list = Line("010,1,0,0,100,40,1,f,-1");
    ASSERT_NE(First<cPrintAttributDateTime>(list), nullptr);
    // Without one it prints the moment as the document's other dates: the dialog language's short
    // date, never the German pattern with that language's month.
    cDialogSprache().SetNewLanguage(2);
    // Taken before the text is made. Should midnight pass in between, the second comparison below
    // lets the check succeed instead of failing by chance.
    const QDate today = QDate::currentDate();
    const QString printed = First<cPrintAttributDateTime>(list)->getText();
    EXPECT_TRUE(printed.startsWith(today.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral("  "))
                || QDate::currentDate() != today)
        << printed.toStdString();
    // 8 characters of date, 2 blanks and 8 more behind them make 18.
    EXPECT_EQ(printed.size(), 18) << printed.toStdString();
    // Back to language 1 for what follows. The checks above are EXPECTs, so a failing one still
    // gets here.
    cDialogSprache().SetNewLanguage(1);
    // The format is an optional field behind the background; the 1 after the rectangle is the
    // alignment.
    list = Line("010,1,0,0,100,40,1,f,-1,dd.mm.yyyy");
    EXPECT_EQ(First<cPrintAttributDateTime>(list)->getFormat(), "dd.mm.yyyy");
    EXPECT_EQ(First<cPrintAttributDateTime>(list)->getAlignment(), 1);
}

TEST_F(Loader, FillMinusOneMeansNoFillForRectanglesAndCircles)
{
    // The list is a temporary that lives to the end of the whole statement, so the element may be
    // read here but its pointer must not be kept.
    EXPECT_EQ(First<cPrintAttributRect>(Line("007,1,0,0,100,100,1,0,-1"))->getFillColor(), kNoColor);
    EXPECT_EQ(First<cPrintAttributRect>(Line("007,1,0,0,100,100,1,0,255"))->getFillColor(), 255);
    // A circle with fill -1 is drawn as an outline, as a rectangle is.
    EXPECT_EQ(First<cPrintAttributCircle>(Line("005,1,0,0,100,100,1,0,-1"))->getFillColor(), kNoColor);
    // 536870911 is a second way to write "no fill" and gives the same kNoColor as -1.
    EXPECT_EQ(First<cPrintAttributCircle>(Line("005,1,0,0,100,100,1,0,536870911"))->getFillColor(), kNoColor);
    EXPECT_EQ(First<cPrintAttributText>(Line("001,1,0,0,1000,50,x,0,f,65535"))->getBackgroundColor()[0], 65535);
    // A background that is not a number counts as none, where a bad pen width or field number
    // would reject the line.
    EXPECT_EQ(First<cPrintAttributText>(Line("001,1,0,0,1000,50,x,0,f,none"))->getBackgroundColor(), nullptr);
}

TEST_F(Loader, SectionsCloseWithALineFeedOfTheFlowHeight)
{
    const QString file = Definition("[one]\na=007,0,0,0,100,180,1,0,-1\nb=001,0,0,20,100,60,x,0,f,-1\n"
                                    "[two]\na=007,0,0,0,100,100,1,0,-1\n[empty]\n");
    cPrintAttributListLoader loader(file);
    cPrintAttributList list(1, 7);
    loader.LoadSection("one", &list);
    ASSERT_EQ(list.getCount(), 3);
    // The feed is as high as the lowest edge in the section: the rectangle ends at 180, the text
    // at 60.
    EXPECT_EQ(list.getElement(2)->getHeight(), 180);
    // Section names match without regard to case.
    loader.LoadSection("TWO", &list);
    ASSERT_EQ(list.getCount(), 5);
    // The new feed covers the whole list so far: 180 from the first section plus 100 from the
    // second is 280.
    EXPECT_EQ(list.getElement(4)->getHeight(), 280);
    EXPECT_EQ(list.getHeight(), 280);
    // A section without lines adds no feed either, and a missing one is treated the same way.
    loader.LoadSection("empty", &list);
    loader.LoadSection("missing", &list);
    EXPECT_EQ(list.getCount(), 5);

    // Drawn, the second section stands 180 lower and what follows moves down by 460.
    RecordingVisitor visitor;
    list.accept(visitor);
    // The number behind @ is the offset at the time of the call: the first feed raises it from 0
    // to 180, the second from 180 to 460.
    EXPECT_EQ(visitor.calls,
              QStringList({"rect 0,0,100,180 @0", "text x @0", "feed 180 @0", "rect 0,0,100,100 @180", "feed 280 @180"}));
    EXPECT_EQ(visitor.getYOffset(), 460);
}

TEST_F(Loader, MissingOrUnnamedFilesReadAsEmpty)
{
    // Neither an empty name nor a path without a file is an error: the section comes back empty
    // and no message appears.
    for (const QString& name : {QString(), Prog() + "printing/none.ini"}) {
        cPrintAttributListLoader loader(name);
        cPrintAttributList list(1, 7);
        loader.LoadSection("header", &list);
        EXPECT_EQ(list.getCount(), 0);
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Loader, LanguageTextCodesReadSectionPrintforms)
{
    // For codes 011 to 013 the text field is a key into [printforms]. In the text, % with eight
    // hex digits stands for a character, so %00000021 becomes "!", and $waehrung is replaced.
    UseLanguageFile(
        "[strings]\n1013=Support\n[printforms]\nTitle=Offerte%00000021 in $waehrung\nBlock=eins\xc2\xa2zwei\nSide=Seite\n");
    auto list = Line("011,1,0,0,1000,50,Title,0,f,-1");
    ASSERT_NE(First<cPrintAttributText>(list), nullptr);
    EXPECT_TRUE(First<cPrintAttributText>(list)->getText().startsWith("Offerte! in "));
    EXPECT_FALSE(First<cPrintAttributText>(list)->getText().contains("$waehrung"));
    // The cent sign splits lines in a language text just as it does in a definition line.
    list = Line("013,1,0,0,500,90,Block,45,-1,0,f,-1");
    EXPECT_EQ(First<cPrintAttributTextBlock>(list)->getText(), "eins\r\nzwei");
    list = Line("012,1,0,0,50,500,Side,90,0,f,-1");
    EXPECT_EQ(First<cPrintAttributTextRotated>(list)->getText(), "Seite");
    EXPECT_EQ(First<cPrintAttributTextRotated>(list)->getAngle(), 90);
    EXPECT_TRUE(display.shown.isEmpty());

    // A key the language file lacks is reported and stands in for its text.
    list = Line("011,1,0,0,1000,50,Nowhere,0,f,-1");
    EXPECT_EQ(First<cPrintAttributText>(list)->getText(), "Nowhere");
    EXPECT_EQ(display.shown.size(), 1);
}

TEST_F(Loader, ImageNamesKeepTheirBlanksAndExpandTheProgramFolder)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save does not create folders, so the target has to exist first.
    QDir().mkpath(Prog() + "printing");
    ASSERT_TRUE(picture.save(Prog() + "printing/my logo.bmp", "BMP"));
    // The blank in the file name must stay an ordinary one, or the file would not be found.
    // $progpath becomes the program folder, and the backslashes work as folder separators.
    const auto list = Line("006,1,0,0,100,100,$progpath\\printing\\my logo.bmp");
    auto* image = First<cPrintAttributImage>(list);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->getPicture().IsEmpty()) << Shown().join("\n").toStdString();
    // The colour shows that the picture written above was loaded, not just that some picture is
    // there.
    EXPECT_EQ(image->getPicture().GetImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(display.shown.isEmpty());
}
