// Each form of a sample project in German, French and Italian through the real PDF library:
// readers accept the file, the pages break where they should, the labels and totals are there,
// and nothing runs into the page foot.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/print/ClsPrintVisitors.h"
#include "kivo/print/tests/PrintTestSupport.h"
#include "kivo/printforms/ClsPrintFormAllPrjList.h"
#include "kivo/printforms/ClsPrintFormAngebot.h"
#include "kivo/printforms/ClsPrintFormCommand.h"
#include "kivo/printforms/tests/PrintFormsTestSupport.h"
#include "platform/CommaText.h"
#include "shared/ClsProgIniFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace formtest;

namespace {

// An inch is 72 points or 254 tenths of a millimetre. The foot limit of 1960 used below is thus
// about 555.6 points.
constexpr double kPointsPerTenthMm = 72.0 / 254.0;

// Takes sample projects through the whole output path: a form builds a print list, Pdf writes it
// into the program folder, and the helpers read the finished file back with outside tools. Checks
// for mere presence use the set of words, checks of position the word boxes with their page and
// coordinates.
class FormsPdf : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // QFile::link fails if the name is already there, so each test needs a program folder
        // without the library.
        ASSERT_TRUE(QFile::link(QStringLiteral(VEXOPDF_LIBRARY), Prog() + QStringLiteral("libVexoPDF32.so")));
        // Clears a value that the calling shell or an earlier test may have left behind.
        unsetenv("VEXOPDF_FIXED_TIME");
    }
    // A second call with the same name addresses the same file. Tests that loop over languages
    // therefore read a file completely before the next pass writes it again.
    QString Pdf(cPrintList& list, const QString& name, bool landscape)
    {
        const QString file = Prog() + name;
        printtest::WritePdf(list, file, landscape);
        EXPECT_TRUE(pdftest::ReadersAccept(file)) << name.toStdString();
        return file;
    }
    // std::stoi throws if pdfinfo reports no number, so an unreadable file fails the test instead
    // of counting as zero pages.
    static int Pages(const QString& file) { return std::stoi(pdftest::PdfInfo(file, "Pages")); }
    static std::set<std::string> WordSet(const QString& file)
    {
        std::set<std::string> words;
        for (const auto& w : pdftest::Words(file))
            words.insert(w.text);
        return words;
    }
    // Every word of the label is somewhere in the file (pdftotext may join a word with a number
    // set close beside it).
    static void ExpectLabel(const std::set<std::string>& words, const QString& label)
    {
        // The words of a label are looked up one by one and as parts of longer words. This shows
        // that they are printed, not that they stand together or in order; the test of the order's
        // totals checks that.
        for (const QString& word : label.split(u' ', Qt::SkipEmptyParts)) {
            const std::string w = word.toStdString();
            bool found = false;
            for (const std::string& in : words)
                found = found || in.find(w) != std::string::npos;
            EXPECT_TRUE(found) << "\"" << w << "\" of \"" << label.toStdString() << "\"";
        }
    }
    // Reads the text in the language set at the moment of the call, so SetLanguage has to come
    // first.
    static QString Text(const char* key)
    {
        return cVCLTranslator::GetInstance()->GetText(QStringLiteral("printforms"), QLatin1String(key), true);
    }
    // Words that belong to the body (not the foot) stay above `footTop` (0.1 mm).
    static void ExpectAboveFoot(const QString& file, const std::set<std::string>& bodyWords, int footTop)
    {
        // Counts the words that were compared. Without the check at the end, a file in which none
        // of the body words appears would pass. Words chosen for the body must not occur in the
        // page foot as well, or they would fail the limit.
        int checked = 0;
        for (const auto& w : pdftest::Words(file)) {
            if (!bodyWords.count(w.text))
                continue;
            ++checked;
            // yMax grows down the page, so the lower edge of the word must not pass the foot's
            // top. The half point allows for rounding.
            EXPECT_LE(w.yMax, footTop * kPointsPerTenthMm + 0.5) << w.text << " on page " << w.page;
        }
        EXPECT_GT(checked, 0);
    }
    static void Sample(cKIVOProject& project, int radiators)
    {
        Plain(project);
        const cAdresse client(QStringLiteral("Haustech GmbH"), QStringLiteral("Werkweg 4"), QStringLiteral("6000"),
                              QStringLiteral("Luzern"), QStringLiteral("Anna Keller"), QString(), QString(), QString(),
                              QStringLiteral("4711"));
        project.SetClientAddress(&client);
        project.SetObjectAddress(QStringLiteral("\"Bahnhofstrasse 3\""));
        project.SetObjectZipCode(QStringLiteral("3000"));
        project.SetObjectLocation(QStringLiteral("Bern"));
        project.SetPrincipal(QStringLiteral("Gemeinde"));
        project.SetPhoneNo(QStringLiteral("041 000 00 00"));
        project.SetPurchaseOrderDate(QDate(2025, 3, 5));
        project.SetDeliveryDate(QDate(2025, 4, 1));
        project.SetDeliveryAdressNo(1);
        for (int i = 0; i < radiators; ++i) {
            // Each radiator costs 250. The lengths run from 1000 to 1400 and begin again after
            // five, while the room number differs for each, so no two radiators are quite alike.
            auto radiator = Radiator(250, 1, 1000 + 100 * (i % 5));
            radiator->SetRoomNo(QStringLiteral("R%1").arg(i + 1));
            project.AddElement(std::move(radiator));
        }
    }
};

} // namespace

TEST_F(FormsPdf, TheOfferInEveryLanguage)
{
    // The cases sit on either side of a page break: 17 records fit on one page and 18 do not, 47
    // fit on two and 48 do not. The second page thus adds 30 records to the limit.
    const struct {
        int records, pages;
    } breaks[] = {{17, 1}, {18, 2}, {47, 2}, {48, 3}};
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        for (const auto& b : breaks) {
            cKIVOProject project;
            // One record fewer than the case asks for, because the "Montage" line added next is
            // the last one.
            Sample(project, b.records - 1);
            project.AddElement(Custom(1000, 1, QStringLiteral("Montage")));
            project.SetOfferData(cAngebotData(8, 95, 0.95, 1.0, QStringLiteral("Zuschlag"), 0.9, 1.0));
            if (b.records != 17) {
                // Only the first case carries the worked example's material sum of 1000.
                cPrintFormAngebot offer(&project, cPrntProps(true, true, true));
                auto list = offer.CreatePrintList(QString());
                const QString file = Pdf(*list, QStringLiteral("offer%1.pdf").arg(b.records), true);
                EXPECT_EQ(Pages(file), b.pages) << b.records << " records, language " << language;
                ExpectAboveFoot(file, {"Planora", "Montage"}, 1960);
                continue;
            }
            // 16 radiators at 250 would add to the sum: the worked example is a project of its own.
            cKIVOProject example;
            Sample(example, 0);
            // Sixteen lines priced at zero bring the page to its 17 records and leave the material
            // sum at the 1000 of the "Montage" line.
            for (int i = 0; i < 16; ++i)
                example.AddElement(Custom(0, 1, QStringLiteral("Planora")));
            example.AddElement(Custom(1000, 1, QStringLiteral("Montage")));
            example.SetOfferData(cAngebotData(8, 95, 0.95, 1.0, QStringLiteral("Zuschlag"), 0.9, 1.0));
            cPrintFormAngebot offer(&example, cPrntProps(true, true, true));
            auto list = offer.CreatePrintList(QString());
            const QString file = Pdf(*list, QStringLiteral("offer17.pdf"), true);
            EXPECT_EQ(Pages(file), 1);
            // The first nine characters are the two sizes in points; what pdfinfo writes after
            // them is cut off.
            EXPECT_EQ(pdftest::PdfInfo(file, "Page size").substr(0, 9), "842 x 595") << "A4 landscape";
            const std::set<std::string> words = WordSet(file);
            for (const char* key : {"Ang_Einzelpreis", "Ang_Preissumme", "Ang_Material", "Ang_Arbeit", "SeitenStr",
                                    "ObjLst_Bauherr", "ObjLst_exclMWSt"})
                ExpectLabel(words, Text(key));
            // 1000 x 0.9 gives 900, and 8 x 95 gives 760. Together that is 1660; the factor 0.95
            // stands for 5 % of it, 83, which is added for a total of 1743.
            for (const char* amount : {"1000.00", "900.00", "760.00", "83.00", "1743.00"})
                EXPECT_TRUE(words.count(amount)) << amount << ", language " << language;
            ExpectAboveFoot(file, {"Planora", "Montage", "1743.00"}, 1960);
        }
    }
}

TEST_F(FormsPdf, TheOrderAndTheQuotationRequestInEveryLanguage)
{
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        // Emptied after the change of language, so each pass starts without entries from the one
        // before.
        GetQK97Cache().clear();
        for (const char* word : {"command", "offer"}) {
            const QString definition = Shipped(QLatin1String(word) + QStringLiteral(".ini"));
            // The returned path is not needed here; the call is made for its effect, so that the
            // logo is in place when the definition is used.
            Shipped(QStringLiteral("logo.wmf"));
            cKIVOProject project;
            Sample(project, 40);
            project.SetDiscountData(cPrjDiscountData(0.85, 1.0, 1.0, false, false));
            project.AddElement(Accessory(12.5, 4, QStringLiteral("K-1"), QStringLiteral("Konsole")));
            cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
            auto list = command.CreatePrintList(definition);
            // With a single page the checks below would say nothing about what is carried over to
            // later pages, so the test stops here if the sample has become too short.
            ASSERT_GT(list->getPageCount(), 1) << "the sample takes more than a page";
            const QString file = Pdf(*list, QLatin1String(word) + QStringLiteral(".pdf"), false);
            EXPECT_EQ(Pages(file), list->getPageCount());
            const std::set<std::string> words = WordSet(file);
            for (const char* key : {"Best_TotGross", "Best_TotPayable", "Best_InvoiceAddress", "Best_ColModel"})
                ExpectLabel(words, Text(key));
            // 40 x 250 + 4 x 12.50 = 10050.00 gross; 15 % off, radiators to whole units: 40 x 213 + 42.50.
            EXPECT_TRUE(words.count("10050.00")) << word << ", language " << language;
            // The order of rounding shows in this figure. 250 x 0.85 = 212.50 becomes 213 for each
            // radiator, and 40 of them make 8520; the accessories add 42.50. Rounding left out
            // would give 8542.50.
            EXPECT_TRUE(words.count("8562.50")) << word << ", language " << language;
            // Taken from the list itself, so the limit follows the footer height of whichever
            // shipped definition is in use.
            const int footTop = 2970 - list->getFooterHeight(1, false);
            ExpectAboveFoot(file, {"Planora", "Konsole", "8562.50"}, footTop);
        }
    }
}

TEST_F(FormsPdf, OrderPagesBreakAtTheirThreshold)
{
    // Header 200 and footer 270 on a page of 2970 leave 2500; a data header of 260, lines of 200
    // and a data footer of 40: eleven lines and the footer just fit.
    const QByteArray form = R"([fonts]
text="Liberation Sans",0,30,0
[header]
e001=001,100,100,100,2000,200,,0,text,-1
[footer]
e001=001,102,100,0,2000,40,,0,text,-1
e002=001,0,100,230,2000,270,Fuss,0,text,-1
[dataheader]
e001=001,416,100,0,2000,260,,0,text,-1
[line]
e001=001,504,100,0,1000,200,,0,text,-1
[datafooter]
e001=001,609,100,0,2000,40,,0,text,-1
)";
    // Eleven lines need 260 + 11 x 200 + 40 = 2500, exactly the room there is, so a comparison
    // that is off by one unit already shows. The twelfth would need 2700 and has to open a second
    // page.
    for (const auto& c : {std::pair{11, 1}, std::pair{12, 2}}) {
        cKIVOProject project;
        Plain(project);
        for (int i = 0; i < c.first; ++i)
            project.AddElement(Custom(10, 1, QStringLiteral("Zeile")));
        cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
        auto list = command.CreatePrintList(Definition(form));
        const QString file = Pdf(*list, QStringLiteral("lines%1.pdf").arg(c.first), false);
        EXPECT_EQ(Pages(file), c.second) << c.first << " lines";
        ExpectAboveFoot(file, {"Zeile"}, 2970 - 270);
    }
}

TEST_F(FormsPdf, TheListOfAllProjectsInEveryLanguage)
{
    const QString folder = kivotest::NewFolder(QStringLiteral("objects"));
    cHKProgOptions().SetProjectPath(folder);
    // One project more than the 30 that fit on a page, so "Projekt31" stands on the second page.
    for (int i = 1; i <= 31; ++i) {
        cKIVOProject project;
        project.SetCaption(QStringLiteral("Projekt%1").arg(i));
        project.SetContact(QStringLiteral("Roth"));
        project.SetPurchaseOrderDate(QDate(2024, 2, 1).addDays(i));
        project.SetFileName(folder + QStringLiteral("/p%1.KIVO").arg(i));
        project.Save();
    }
    {
        cProgIniFileUAC settings(false);
        settings.GetIniFile()->WriteString(QStringLiteral("user"), QStringLiteral("enterpriselogo"),
                                           Shipped(QStringLiteral("logo.wmf")));
    }
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        cHKProgOptions options;
        cPrintFormAllPrjList form(nullptr, cPrntProps(true, true, true), &options);
        auto list = form.CreatePrintList(QString());
        const QString file = Pdf(*list, QStringLiteral("projects%1.pdf").arg(language), true);
        EXPECT_EQ(Pages(file), 2);
        const std::set<std::string> words = WordSet(file);
        // The title is expected as the same word in all three languages, unlike the captions
        // below, which are looked up in the current one.
        EXPECT_TRUE(words.count("Objektliste"));
        EXPECT_TRUE(words.count("Projekt31"));
        // Text 2003 holds the column captions as one comma text, so it is split before each
        // caption is searched for.
        for (const QString& caption : platform::SplitCommaText(GetTextById(2003)))
            ExpectLabel(words, caption);
        // The limit comes to 1960 on a landscape page 2100 high.
        ExpectAboveFoot(file, {"Projekt1", "Projekt30", "Roth"}, 2100 - 100 - 40);
        EXPECT_TRUE(display.shown.isEmpty()) << "the logo loads";
    }
}

TEST_F(FormsPdf, EachTotalOfTheOrderStandsBesideItsLabel)
{
    // N = 1000.00 net, A = 10.00 delivery fees (1 %), F = 1.081: VAT 81.00 on the net, and the
    // client pays N x F + A = 1091.00, which needs no rounding.
    cProgIniFileUAC settings(false);
    // Tax and delivery fee are stored as factors, not percentages: 1.081 means 8.1 % and 1.01
    // means 1 %.
    settings.GetIniFile()->WriteFloat(QStringLiteral("global"), QStringLiteral("tax"), 1.081);
    kivosettings::WriteFloat(kivosettings::DeliveryAddFee, 1.01);
    // The last amount shows that no VAT is charged on the delivery fee: 1000 x 1.081 + 10 =
    // 1091.00, whereas tax on the whole 1010 would give 1091.81.
    const struct {
        const char* key; // null: the VAT line, labelled by its rate
        const char* amount;
    } rows[] = {{"Best_TotGross", "1000.00"},      {"Best_TotNet", "1000.00"},     {"Best_TotRounding", "0.00"},
                {"Best_TotNetRounded", "1000.00"}, {"Best_TotExclVat", "1010.00"}, {nullptr, "81.00"},
                {"Best_TotPayable", "1091.00"}};
    for (const char* word : {"command", "offer"}) {
        SCOPED_TRACE(word);
        const QString definition = Shipped(QLatin1String(word) + QStringLiteral(".ini"));
        cKIVOProject project;
        Plain(project);
        project.SetDeliveryDate(QDate(2025, 4, 1));
        project.AddElement(Custom(1000, 1, QStringLiteral("Montage")));
        cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
        auto list = command.CreatePrintList(definition);
        const QString file = Pdf(*list, QLatin1String(word) + QStringLiteral(".pdf"), false);
        const std::vector<pdftest::WordBox> words = pdftest::Words(file);
        for (const auto& row : rows) {
            const QString label = row.key ? Text(row.key) : Text("Best_TotMWST") + QStringLiteral(" 8.10%");
            SCOPED_TRACE(label.toStdString());
            // The line that reads the label, then what stands right of it on that line.
            std::vector<std::string> beside;
            int found = 0;
            // Tries each word of the file as the possible last word of the label. Since the boxes
            // come singly, the printed line around the word is put together again first.
            for (const auto& w : words) {
                std::vector<pdftest::WordBox> line;
                // Words on the same page whose tops differ by less than 1.5 points count as one
                // line. Sorting them from left to right afterwards makes the result independent of
                // the order in which the reader lists them.
                for (const auto& other : words)
                    if (other.page == w.page && std::abs(other.yMin - w.yMin) < 1.5)
                        line.push_back(other);
                std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
                QString before;
                for (const auto& other : line)
                    if (other.xMin <= w.xMin)
                        before += (before.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(other.text);
                // The text up to this word must end with the label, and the label must start at
                // the beginning of a word. The character before it is looked at only if there is
                // one, which keeps the index in range.
                if (!before.endsWith(label) || (before.size() > label.size() && before[before.size() - label.size() - 1] != u' '))
                    continue;
                // The label ends here, not in the middle of a longer one ("Total netto gerundet").
                if (std::any_of(line.begin(), line.end(), [&](const auto& o) { return o.xMin > w.xMax && o.xMin < w.xMax + 10; }))
                    continue;
                ++found;
                for (const auto& other : line)
                    if (other.xMin > w.xMax)
                        beside.push_back(other.text);
            }
            // None would mean that the label is missing or broken up, several that it is not
            // unique. The next check then asks for the amount as the one word to its right, so a
            // figure from another row or a stray currency word fails.
            EXPECT_EQ(found, 1);
            EXPECT_EQ(beside, std::vector<std::string>({row.amount}));
        }
    }
}

TEST_F(FormsPdf, RemarksAndAddressesPrintTheirLinesInsideTheirBoxes)
{
    // The project data dialog keeps the remark and the object address as comma text, one entry a
    // line: an entry with blanks is quoted there, an empty line is "".
    const QString remark = platform::JoinCommaText(
        {QStringLiteral("Zufahrt über den Hof hinter der Turnhalle, Schlüssel beim Hauswart abholen"), QString(),
         QStringLiteral("Montage nur vormittags"), QStringLiteral("vierte Zeile"), QStringLiteral("fünfte Zeile")});
    // Replaces Sample's client with one whose address has two lines, and adds a remark of five
    // entries, one of them empty and one too long for a single line.
    const auto prepare = [&](cKIVOProject& project) {
        Sample(project, 2);
        const cAdresse client(QStringLiteral("Haustech GmbH"), QStringLiteral("Bahnhofweg 3\r\nPostfach"), QStringLiteral("6000"),
                              QStringLiteral("Luzern"), QStringLiteral("Anna Keller"), QString(), QString(), QString(),
                              QStringLiteral("4711"));
        project.SetClientAddress(&client);
        project.SetComment(remark);
        project.SetObjectAddress(platform::JoinCommaText({QStringLiteral("Hauptstrasse 12"), QStringLiteral("Eingang B")}));
        project.SetDeliveryAdressNo(0);
    };
    // The checks shared by the forms: no two words overlap, and no quote mark is left over from
    // the comma text in which remark and address are stored. The words are returned so that the
    // offer can go on to test positions.
    const auto check = [&](const QString& file) {
        const std::vector<pdftest::WordBox> words = pdftest::Words(file);
        EXPECT_EQ(pdftest::Overlaps(words), std::vector<std::string>());
        std::string all;
        for (const auto& w : words)
            all += w.text + ' ';
        EXPECT_EQ(all.find('"'), std::string::npos) << all;
        EXPECT_EQ(all.find('\''), std::string::npos) << all;
        // The words are joined with blanks in reading order, so this also asks that street and
        // number follow each other.
        EXPECT_NE(all.find("Hauptstrasse 12"), std::string::npos) << all;
        EXPECT_NE(all.find("Zufahrt"), std::string::npos) << all;
        return words;
    };
    {
        SCOPED_TRACE("offer");
        cKIVOProject project;
        prepare(project);
        cPrintFormAngebot offer(&project, cPrntProps(true, true, true));
        auto list = offer.CreatePrintList(QString());
        const auto words = check(Pdf(*list, QStringLiteral("remark-offer.pdf"), true));
        // The remark's box: three lines at most, the third being "Montage nur vormittags" or the
        // wrapped rest of the first; the fourth and fifth lines are not printed.
        std::string all;
        for (const auto& w : words)
            all += w.text + ' ';
        EXPECT_EQ(all.find("vierte"), std::string::npos) << all;
        EXPECT_EQ(all.find("fünfte"), std::string::npos) << all;
        // The client's column begins where the remark's box ends.
        double clientLeft = 0;
        for (const auto& w : words)
            if (w.text == "Haustech")
                clientLeft = w.xMin;
        // Zero means that the client's name was not found. The comparisons below would then fail
        // for a reason that has nothing to do with the remark.
        ASSERT_GT(clientLeft, 0);
        for (const auto& w : words) {
            // These words come from the first, overlong entry of the remark. If it were not
            // wrapped, the later ones would run into the client's column.
            if (w.text == "Zufahrt" || w.text == "Hauswart" || w.text == "Schlüssel" || w.text == "abholen") {
                EXPECT_LT(w.xMax, clientLeft) << w.text;
            }
        }
    }
    for (const char* word : {"command", "offer"}) {
        SCOPED_TRACE(word);
        const QString definition = Shipped(QLatin1String(word) + QStringLiteral(".ini"));
        cKIVOProject project;
        prepare(project);
        cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
        auto list = command.CreatePrintList(definition);
        check(Pdf(*list, QStringLiteral("remark-%1.pdf").arg(QLatin1String(word)), false));
    }
}

TEST_F(FormsPdf, TheOrderForMailAndTextKeepsItsRowsAndTotals)
{
    const QString definition = Shipped(QStringLiteral("commandr.ini"));
    cKIVOProject project;
    Sample(project, 3);
    project.AddElement(Custom(99.5, 2, QStringLiteral("Montage")));
    cPrintFormCommand command(&project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
    auto list = command.CreatePrintList(definition);
    QStringList lines;
    for (int page = 1; page <= list->getPageCount(); ++page) {
        // Each page gets its own visitor, but they write to the same list of lines, so the text
        // checked below covers the whole order.
        cRawTextPrintVisitor raw(lines, 2100, 160, cRawTextPrintVisitor::Semicolon, true);
        list->print(page, raw);
    }
    const QString text = lines.join(u'\n');
    // An exact count catches a radiator row printed twice as well as one that was lost.
    EXPECT_EQ(text.count(QStringLiteral("Planora 22")), 3) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Montage"))) << text.toStdString();
    // 3 x 250 + 2 x 99.50, no discounts.
    EXPECT_TRUE(text.contains(QStringLiteral("949.00"))) << text.toStdString();
}

TEST_F(FormsPdf, TheOfferHeadAndFootSpeakTheDialogLanguageOnASystemOfAnother)
{
    kivotest::LocaleScope system{QLocale::c()};
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        cKIVOProject project;
        Sample(project, 2);
        cPrintFormAngebot offer(&project, cPrntProps(true, true, true));
        auto list = offer.CreatePrintList(QString());
        const QString file = Pdf(*list, QStringLiteral("head%1.pdf").arg(language), true);
        const std::vector<pdftest::WordBox> words = pdftest::Words(file);
        // "Seite 1 von 1": the page number is a word of its own, a blank after the label.
        const std::string page = Text("SeitenStr").toStdString();
        bool numbered = false;
        // Writing i + 1 < size() instead of i < size() - 1 matters for an empty file, where the
        // unsigned subtraction would wrap round. If the pair of words occurs more than once, the
        // last one decides.
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == page && words[i + 1].text == "1")
                numbered = words[i + 1].xMin - words[i].xMax > 1.5;
        EXPECT_TRUE(numbered) << page << ", language " << language;
        // The foot's moment of printing in the form of the head's dates, the dialog language's
        // short one, whatever the system's locale: no month name in another language's pattern.
        const QLocale swiss(language == 2   ? QLocale::French
                            : language == 3 ? QLocale::Italian
                                            : QLocale::German,
                            QLocale::Switzerland);
        // The expected dates are formed with a Swiss locale of the dialog language, not with the
        // system's, which is set to C for this test. 5 March 2025 is the purchase order date that
        // Sample gives the project, so it has to appear in the head.
        const std::string today = swiss.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
        const std::string month = swiss.monthName(QDate::currentDate().month()).toStdString();
        const std::string ordered = swiss.toString(QDate(2025, 3, 5), QLocale::ShortFormat).toStdString();
        bool foot = false, head = false;
        // Head and foot are looked for across the whole file, since the order of the words is not
        // fixed. The month's name is refused at each word because the short form writes the month
        // in figures.
        for (const auto& w : words) {
            foot = foot || w.text == today;
            head = head || w.text == ordered;
            EXPECT_NE(w.text, month) << "language " << language;
        }
        EXPECT_TRUE(foot) << today << ", language " << language;
        EXPECT_TRUE(head) << ordered << ", language " << language;
    }
}
