// The object list: its head, the lines of every kind of record in their order, the fields and
// prices of the element lines, and where pages end.

#include "kivo/printforms/objectlist/tests/FormTestSupport.h"

#include "kivo/common/Clskivoversion.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/printforms/objectlist/ClsPrintFormObjectList.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

// Header 300 and footer 100 high: 2570 of the page are left for the body.
std::vector<SectionDef> ObjectSections(int headBeginHeight = 170)
{
    // The ranges count both ends, so a line takes fields 501 to 527, and 421 is added by hand
    // because it lies outside that run. Radiator, panel and accessory lines share this list; what
    // a kind does not fill is then missing from the text the tests read.
    std::vector<int> lineFields = Range(501, 527);
    lineFields.push_back(421);
    return {
        {"header", {}, 300},
        {"footer", {101}, 100},
        {"headbegin", Range(501, 504), headBeginHeight},
        {"dataline", {501}, 100},
        {"commentline", {501}, 100},
        {"headend", {}, 100},
        {"radiator", lineFields, 100},
        {"dsp", lineFields, 100},
        {"accessory", lineFields, 100},
        {"price", Range(521, 525), 50},
        {"elecommentline", Range(501, 505), 60},
        {"elelineend", {}, 20},
        {"surcharge", {601, 602}, 50},
    };
}

// The start of construction as the dialog language (German as in Switzerland) writes it.
QString StartText()
{
    // Written out as fixed text for the date 1 March 2027 set in the head test, so the expectation
    // does not depend on the formatting it checks.
    return QStringLiteral("01.03.27");
}

class ObjectList : public FormTest {
protected:
    // Builds a new form from the project as it stands at the call, so a test changes its records
    // first and prints afterwards. The form stays in the member, replacing the one before, so that
    // a test can still question it once the list is made.
    std::unique_ptr<cPrintList> Print(bool withPrices = true, bool withComment = true,
                                      const std::vector<SectionDef>& sections = ObjectSections())
    {
        form = std::make_unique<cPrintFormObjectList>(project.get(), kA4, cPrntProps(false, withPrices, withComment));
        return form->CreatePrintList(Definition(DefinitionFile(sections)));
    }
    std::unique_ptr<cPrintFormObjectList> form;
};

} // namespace

TEST_F(ObjectList, TheHeadShowsTheProjectTheObjectAddressAndTheComment)
{
    // The address is a comma text. Its first entry goes to field 504, each further entry takes a
    // dataline of its own, and zip code and location close the block. With "Haus A", "Hauptstrasse
    // 1" and "2. Stock" that gives 504=Haus A and three datalines. An empty address prints a dash
    // in 504, and the comment line prints a dash when the comment is empty or switched off.
    struct Case {
        const char* address;
        bool withComment;
        const char* comment;
        QStringList head;
    };
    const std::vector<Case> cases = {
        {"",
         true,
         "",
         {"[headbegin]", "501=Schulhaus", "502=" + StartText(), "503=Gemeinde Olten", "504=-", "[dataline]", "501=4600 Olten",
          "[commentline]", "501=-", "[headend]"}},
        {"\"Hauptstrasse 1\"",
         false,
         "\"Erst im Frühling\"",
         {"[headbegin]", "501=Schulhaus", "502=" + StartText(), "503=Gemeinde Olten", "504=Hauptstrasse 1", "[dataline]",
          "501=4600 Olten", "[commentline]", "501=-", "[headend]"}},
        // The comment as the dialogs keep it, a comma text of its lines; it prints line by line,
        // without the empty line it ends with.
        {"\"Haus A\",\"Hauptstrasse 1\",\"2. Stock\"",
         true,
         "\"Erst im Frühling\",\"nicht vor April\",\"\"",
         {"[headbegin]", "501=Schulhaus", "502=" + StartText(), "503=Gemeinde Olten", "504=Haus A", "[dataline]",
          "501=Hauptstrasse 1", "[dataline]", "501=2. Stock", "[dataline]", "501=4600 Olten", "[commentline]",
          "501=\"Erst im Frühling\",\"nicht vor April\"", "[headend]"}},
    };
    // Declared outside the loop because the footer is read from the last case's list after the
    // loop has ended.
    std::unique_ptr<cPrintList> list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new project keeps one case's address and comment out of the next. The form of the
        // previous case was built with a pointer to the project destroyed here, so it must not be
        // used before Print replaces it.
        project = std::make_unique<cKIVOProject>();
        project->SetCaption(QStringLiteral("Schulhaus"));
        project->SetStartOfConstruction(QDate(2027, 3, 1));
        project->SetPrincipal(QStringLiteral("Gemeinde Olten"));
        project->SetObjectAddress(QString::fromUtf8(c.address));
        project->SetObjectZipCode(QStringLiteral("4600"));
        project->SetObjectLocation(QStringLiteral("Olten"));
        project->SetComment(QString::fromUtf8(c.comment));
        list = Print(true, c.withComment);
        ASSERT_EQ(list->getPageCount(), 1);
        EXPECT_EQ(PageBody(*list, 1), c.head);
    }
    // The program title stands in the page footer.
    FieldReader footer;
    // The list has one page, asked for as 0 here but as 1 in PageBody.
    list->getFooter(0)->accept(footer);
    EXPECT_EQ(footer.texts, QStringList({"[footer]", "101=KIVO - " + cKIVOVersion().GetVersionText()}));
    // The head alone moves no counter: no records were added to these projects.
    EXPECT_EQ(form->GetPositionCounter(), 0);
}

TEST_F(ObjectList, ACustomColourPrintsItsSurchargeWithOrWithoutTheAmount)
{
    // The line needs the colour's charge worked out first, hence UpdateChargeData between each
    // colour change and the printing. With prices the field reads amount and code, 224.00 (X77);
    // without them the code stands alone. The colour's name does not appear in either form.
    cHKProgPrjEleRad& radiator = AddRadiator(Data(100, "PL 22", 1000, 1200), 400.0);
    radiator.GetRadData().SetMainColor(cHKFarbe(QStringLiteral("X77"), QStringLiteral("Rosé"), cDiscount(), 0, 0x80));
    project->UpdateChargeData();
    EXPECT_EQ(Section(PageBody(*Print(true)), "surcharge"), QStringList({"601=224.00 (X77)"}));
    EXPECT_EQ(Section(PageBody(*Print(false)), "surcharge"), QStringList({"601=X77"}));
    // The same radiator goes back to a colour without a surcharge, which shows that the line
    // disappears again and is not kept from the earlier charge.
    radiator.GetRadData().SetMainColor(cHKFarbe(QStringLiteral("9016"), QStringLiteral("Weiss"), cDiscount(), 0, 0));
    project->UpdateChargeData();
    EXPECT_FALSE(Markers(PageBody(*Print(true))).contains("surcharge"));
}

TEST_F(ObjectList, EveryRecordPrintsItsLinesInTheOrderOfItsKind)
{
    // The comment stands after the price of a radiator but before the line of the other kinds. A
    // custom article uses the accessory section, so the two differ in their texts and not in their
    // markers. The last accessory has no comment and must get no comment line at all. Without
    // prices the same order holds with the price lines taken out.
    AddRadiator(Data(100, "PL 22", 1000, 1200), 400.0, 1.0, QStringLiteral("Nische"));
    AddAccessory(QStringLiteral("Konsole"), 20.0, 1.0, QStringLiteral("verzinkt"));
    AddPanel(Data(120, "CA 6", 3000, 800), QStringLiteral("Decke"));
    AddCustom(QStringLiteral("Sonderteil"), 50.0, QStringLiteral("nach Mass"));
    AddAccessory(QStringLiteral("Stopfen"), 2.0);

    const QStringList head = {"headbegin", "dataline", "commentline", "headend"};
    EXPECT_EQ(Markers(PageBody(*Print(true))), head
                                                   + QStringList({"radiator", "price", "elecommentline", "elelineend",  //
                                                                  "elecommentline", "accessory", "price", "elelineend", //
                                                                  "elecommentline", "dsp", "price", "elelineend",       //
                                                                  "elecommentline", "accessory", "price", "elelineend", //
                                                                  "accessory", "price", "elelineend"}));
    EXPECT_EQ(Markers(PageBody(*Print(false))),
              head
                  + QStringList({"radiator", "elecommentline", "elelineend", "elecommentline", "accessory", "elelineend",
                                 "elecommentline", "dsp", "elelineend", "elecommentline", "accessory", "elelineend", "accessory",
                                 "elelineend"}));
}

TEST_F(ObjectList, ACommentOfManyLinesPrintsEveryLineOnce)
{
    // The text mixes all three kinds of line break and ends with one. The first two lines get
    // fields of their own and the third field takes whatever is left, joined by spaces, so five
    // lines end as 501, 502 and 503. The closing break adds nothing.
    AddAccessory(QStringLiteral("Konsole"), 20.0, 1.0, QStringLiteral("eins\r\nzwei\ndrei\rvier\r\nfünf\r\n"));
    AddAccessory(QStringLiteral("Stopfen"), 2.0, 1.0, QStringLiteral("nur eine"));
    const QStringList body = PageBody(*Print());
    EXPECT_EQ(Section(body, "elecommentline", 0), QStringList({"501=eins", "502=zwei", "503=drei vier fünf"}));
    // The shorter comment follows the longer one, so a 502 or 503 left over from it would show up
    // here.
    EXPECT_EQ(Section(body, "elecommentline", 1), QStringList({"501=nur eine"}));
}

TEST_F(ObjectList, ARadiatorLineShowsItsDataColoursSoundAndPrices)
{
    cHKDataRecord data = Data(185, "AE 3", 1000, 1234);
    // The step has two effects on the line: it is appended to the text in 527 and it brings the
    // sound label in 421. The second radiator leaves it unset and gets a dash in 527 and no 421.
    data.VentilatorStep = 2;
    cHKProgPrjEleRad& radiator = AddRadiator(data, 400.0, 2.7);
    cHKProgRadData& rad = radiator.GetRadData();
    // This colour has no name, so its code 9010 is printed; where a name exists, as with
    // Anthrazit, the name is printed instead.
    rad.SetMainColor(cHKFarbe(QStringLiteral("9010"), QString(), cDiscount(), 0, 0));
    rad.SetSecondColor(cHKFarbe(QStringLiteral("7016"), QStringLiteral("Anthrazit"), cDiscount(), 0, 0));
    cAnschlussDef connection(true);
    connection.SetCode(QStringLiteral("1234"));
    rad.SetConnection(connection);
    // Data of a second radiator: no fan, no colour, a second colour equal to the main one.
    cHKProgPrjEleRad& plain = AddRadiator(Data(100, "PL 22", 800, 900), 300.0);
    plain.GetRadData().SetMainColor(cHKFarbe(QStringLiteral("9016"), QStringLiteral("Weiss"), cDiscount(), 0, 0));
    plain.GetRadData().SetSecondColor(cHKFarbe(QStringLiteral("9016"), QStringLiteral("Weiss"), cDiscount(), 0, 0));
    AddRadiator(Data(100, "PL 11", 600, 500), 200.0);

    const QStringList body = PageBody(*Print());
    // 2.7 pieces of 400 less 15 %: 918 in whole units; the quantity prints as it is priced.
    const QStringList prices = {"521=1080.00", "522=15.00%", "523=0.00000%", "524=0.00000%", "525=918.00"};
    EXPECT_EQ(Section(body, "radiator", 0),
              QStringList({"501=AE 3", "502=1000", "503=2.7", "504=R1", "505=1234", "506=4.25", "507=12", "508=1.75", "509=21.50",
                           "510=600", "511=100", "512=1234", "513=43.0", "514=70", "515=55", "516=20", "517=9010",
                           "518=Anthrazit", "519=-"})
                  + prices
                  + QStringList({"526=Flachheizkörper",
                                 "527=35 (" + GetTranslator()->GetText("printforms", "Object_Level", false) + " 2)",
                                 "421=" + GetTranslator()->GetText("strings", "1091", false) + "(dB):"}));
    // The five price fields are filled on the radiator line as well as on the price line, and both
    // must carry the same figures.
    EXPECT_EQ(Section(body, "price", 0), prices);
    const QStringList second = Section(body, "radiator", 1);
    EXPECT_TRUE(second.contains("517=Weiss"));
    EXPECT_TRUE(second.contains("518=-"));
    EXPECT_TRUE(second.contains("527=-"));
    EXPECT_FALSE(second.join(' ').contains("421="));
    // A radiator without any colour leaves 517 and 518 out, whereas a second colour equal to the
    // main one prints a dash in 518.
    const QStringList third = Section(body, "radiator", 2);
    EXPECT_FALSE(third.join(' ').contains("517="));
    EXPECT_FALSE(third.join(' ').contains("518="));
}

TEST_F(ObjectList, TheSoundLabelNamesTheLevelThatIsPrinted)
{
    // The fan-step list holds the sound power: the groups whose frame shows it as such (182 to
    // 185) label it so; the others state the pressure at 1.5 m.
    const struct {
        int group;
        const char* text;
    } cases[] = {{175, "1093"}, {176, "1093"}, {182, "1091"}, {183, "1091"}, {184, "1091"}, {185, "1091"}};
    // Radiators are added in the order of the table, so the entry at index i is checked against
    // radiator section i. Six of them take 6 x 170 = 1020 below a head of 470, which still fits on
    // one page.
    for (const auto& c : cases) {
        cHKDataRecord data = Data(c.group, "AE 3", 1000, 1234);
        data.VentilatorStep = 2;
        AddRadiator(data, 400.0);
    }
    const QStringList body = PageBody(*Print());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        QString label = GetTranslator()->GetText("strings", cases[i].text, false);
        // The text holds @ as the place of the distance; a text without it passes through
        // unchanged.
        label.replace(u'@', QStringLiteral("1.5"));
        EXPECT_TRUE(Section(body, "radiator", int(i)).contains("421=" + label + "(dB):")) << cases[i].group;
    }
}

TEST_F(ObjectList, AccessoriesAndCustomArticlesPriceOnlyTheirPriceLine)
{
    // The definition offers the accessory line its price fields too, yet they stay empty: the
    // exact comparison of the section admits 501 to 504 and nothing more. The amounts appear in
    // the price section alone, 2.7 x 20 = 54.00 for the first article.
    AddAccessory(QStringLiteral("Konsole"), 20.0, 2.7);
    AddCustom(QStringLiteral("Sonderteil"), 50.0);
    const QStringList body = PageBody(*Print());
    EXPECT_EQ(Section(body, "accessory", 0), QStringList({"501=Konsole", "502=R3", "503=2.7", "504=A-701"}));
    EXPECT_EQ(Section(body, "accessory", 1), QStringList({"501=Sonderteil", "502=R4", "503=1", "504=?"}));
    EXPECT_EQ(Section(body, "price", 0).first(), "521=54.00");
    // 50 less 15 % stays 42.50, not a whole number as a radiator's net price would be.
    EXPECT_EQ(Section(body, "price", 1), QStringList({"521=50.00", "522=15.00%", "523=0.00000%", "524=0.00000%", "525=42.50"}));
}

TEST_F(ObjectList, PricesThatCannotBeCalculatedPrintAsBlanksOrOnDemand)
{
    cHKProgPrjEleRad& radiator = AddRadiator(Data(100, "PL 22", 1000, 1200), 400.0);
    // The discounts are changed in a copy and set again on both records. Slot 0 keeps the base
    // discount, which is why 522 still reads 15.00% while the amounts in 521 and 525 turn into
    // blanks.
    cDiscounts discounts = radiator.GetDiscounts();
    discounts.set(1, cDiscount(1.0, 3, 0));
    radiator.SetDiscounts(discounts);
    cHKProgPrjEleCustom& custom = AddCustom(QStringLiteral("Sonderteil"), 50.0);
    custom.SetDiscounts(discounts);
    AddPanel(Data(120, "CA 6", 3000, 800));

    const QStringList body = PageBody(*Print());
    const QString blank = QStringLiteral("______.__");
    // Price sections are numbered in the order the records were added: 0 is the radiator, 1 the
    // custom article and 2 the panel, which is on demand and so checked separately below.
    for (const QStringList& group : {Section(body, "radiator"), Section(body, "price", 0), Section(body, "price", 1)}) {
        EXPECT_TRUE(group.contains("521=" + blank)) << group.join(' ').toStdString();
        EXPECT_TRUE(group.contains("525=" + blank)) << group.join(' ').toStdString();
        EXPECT_TRUE(group.contains("522=15.00%")) << group.join(' ').toStdString();
    }
    const QString onDemand = "auf Anfrage";
    for (const QStringList& group : {Section(body, "dsp"), Section(body, "price", 2)}) {
        EXPECT_TRUE(group.contains("521=" + onDemand)) << group.join(' ').toStdString();
        EXPECT_TRUE(group.contains("525=" + onDemand)) << group.join(' ').toStdString();
    }
    const QStringList panel = Section(body, "dsp");
    EXPECT_TRUE(panel.contains("502=R2"));
    EXPECT_TRUE(panel.contains("507=3000"));
    // Printing the object list must not raise a message, even with prices it cannot state.
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ObjectList, APageEndsOnlyWhenTheNextLineNoLongerFits)
{
    // Head 230 + 170 + 100 + 100 + 100 = 530; an accessory without prices takes 100 and its
    // closing line 20, so 17 of them fill the 2570 exactly.
    const auto sections = ObjectSections(230);
    // The taller headbegin makes the sum come out even: 230 plus three lines of 100 is 530, which
    // leaves 2040, and 17 x 120 is 2040. A line that ends exactly on the limit still belongs to
    // the page.
    for (int i = 0; i < 17; ++i)
        AddAccessory(QStringLiteral("A%1").arg(i), 1.0);
    EXPECT_EQ(Print(false, true, sections)->getPageCount(), 1);
    // The comment shows that a record moves as a whole: its comment line must not stay behind on
    // the first page.
    AddAccessory(QStringLiteral("A17"), 1.0, 1.0, QStringLiteral("zuletzt"));
    auto list = Print(false, true, sections);
    ASSERT_EQ(list->getPageCount(), 2);
    // The new page opens with the record's comment and line, without the head.
    EXPECT_EQ(PageBody(*list, 2), QStringList({"[elecommentline]", "501=zuletzt", "[accessory]", "501=A17", "502=R3", "503=1",
                                               "504=A-701", "[elelineend]"}));
}

TEST_F(ObjectList, APanelCountsItsPriceLineOnce)
{
    // With prices a panel takes its line of 100, its price line of 50 and its closing line of 20:
    // twelve of them fill the 2040 below the head of 530.
    const auto sections = ObjectSections(230);
    // Twelve times 170 is 2040. If the price line were counted twice, a panel would take 220 and a
    // tenth would already open a second page.
    for (int i = 0; i < 12; ++i)
        AddPanel(Data(120, "CA 6", 3000, 800));
    EXPECT_EQ(Print(true, true, sections)->getPageCount(), 1);
    AddPanel(Data(120, "CA 7", 3000, 800));
    auto list = Print(true, true, sections);
    ASSERT_EQ(list->getPageCount(), 2);
    EXPECT_EQ(Markers(PageBody(*list, 2)), QStringList({"dsp", "price", "elelineend"}));
}

TEST_F(ObjectList, NoPageRunsIntoItsFooter)
{
    // Comments on every second radiator and on two of three panels vary the record heights, so
    // pages break at different points within a record. The records add up to 9720 with prices and
    // 7320 without, enough for more than two pages either way.
    for (int i = 0; i < 12; ++i) {
        AddRadiator(Data(100, "PL 22", 1000, 1200), 400.0, 1.0, i % 2 ? QStringLiteral("a\nb") : QString());
        AddPanel(Data(120, "CA 6", 3000, 800), i % 3 ? QStringLiteral("Decke") : QString());
        AddAccessory(QStringLiteral("Konsole"), 20.0, 1.0, QStringLiteral("x"));
        AddCustom(QStringLiteral("Sonderteil"), 50.0);
    }
    for (bool withPrices : {true, false}) {
        auto list = Print(withPrices);
        ASSERT_GT(list->getPageCount(), 2);
        int lines = 0;
        for (int page = 1; page <= list->getPageCount(); ++page) {
            int bottom = 0;
            // Each record closes with one elelineend, so their number over all pages equals the
            // record count if none is lost or printed twice at a page break. PageBody also reports
            // where the lowest line ends.
            lines += int(Markers(PageBody(*list, page, &bottom)).count("elelineend"));
            EXPECT_LE(bottom, 2570) << "page " << page;
        }
        EXPECT_EQ(lines, project->GetCount());
    }
}
