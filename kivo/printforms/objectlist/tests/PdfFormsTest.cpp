// The object list and the budget of a sample project through the shipped definition files and
// the real PDF library, read back by qpdf, poppler and pdftotext.

#include "kivo/printforms/objectlist/tests/FormTestSupport.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/print/tests/PrintTestSupport.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/printforms/objectlist/ClsPrintFormBudget.h"
#include "kivo/printforms/objectlist/ClsPrintFormQuote.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace formtest;

namespace {

// Points from the top of an A4 page to where the shipped footers begin: 2970 less their 200.
constexpr double kFooterTop = (2970.0 - 200.0) / 254.0 * 72.0;

class PdfForms : public FormTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as what follows writes under Prog() and into the test
        // database. A failed ASSERT in here makes the framework skip the test body.
        FormTest::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(VEXOPDF_LIBRARY), Prog() + QStringLiteral("libVexoPDF32.so")));
        const QDir data(Source(QStringLiteral("data/printing")));
        // QFile::copy neither creates folders nor overwrites an existing file, so the folder is
        // made first and must not hold these names yet.
        QDir().mkpath(Prog() + QStringLiteral("printing"));
        for (const QString& name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), Prog() + QStringLiteral("printing/") + name));
        // The templates in French and Italian as well.
        Execute(QStringLiteral(
            "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName, Langtext) VALUES"
            " (1, 100, 2, 'Planora', 'Radiateur plat ${model}, longueur ${len} mm\r\nPuissance ${qeff} W'),"
            " (1, 100, 3, 'Planora', 'Radiatore piatto ${model}, lunghezza ${len} mm\r\nPotenza ${qeff} W'),"
            " (1, 120, 2, 'Caelo', 'Panneau rayonnant ${model}\r\n${qeff} W'),"
            " (1, 120, 3, 'Caelo', 'Pannello radiante ${model}\r\n${qeff} W')"));
    }

    // Radiators, panels, accessories and custom articles, each with a name and a price of its own.
    void SampleProject(int copies, bool withPanels = true)
    {
        project->SetCaption(QStringLiteral("Schulhaus Olten"));
        project->SetObjectAddress(QStringLiteral("\"Hauptstrasse 1\""));
        // The index goes into names, sizes and prices, so that each copy can be found and counted
        // in the finished PDF. Names have no space, as in PL3, because the PDF is searched word by
        // word. Each copy adds four positions, or three without panels. The radiators of copies 0,
        // 3, 6 and so on carry a comment.
        for (int i = 0; i < copies; ++i) {
            AddRadiator(Data(100, QStringLiteral("PL%1").arg(i).toLatin1(), 1000 + i, 1200 + i), 400.0 + i, 1.0,
                        i % 3 == 0 ? QStringLiteral("Nische\nunter Fenster") : QString());
            // A panel prints auf Anfrage instead of an amount, so the tests that compare sums
            // leave panels out.
            if (withPanels)
                AddPanel(Data(120, QStringLiteral("CA%1").arg(i).toLatin1(), 3000, 800 + i));
            AddAccessory(QStringLiteral("Konsole%1").arg(i), 20.0 + i);
            AddCustom(QStringLiteral("Sonderteil%1").arg(i), 50.0 + i);
        }
    }

    QString WritePdf(cPrintForm& form, const char* word, const QString& name)
    {
        // The word selects the definition file, for instance object for printing/object.ini.
        auto list = form.CreatePrintList(Prog() + QStringLiteral("printing/") + word + QStringLiteral(".ini"));
        const QString file = Prog() + name;
        // The qualifier is needed: inside this class the plain name means the member function
        // itself.
        printtest::WritePdf(*list, file);
        // EXPECT rather than ASSERT, since a fatal check cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(pdftest::ReadersAccept(file));
        return file;
    }

    // Every word in the page foot is one of the footer's own (or a page number).
    static void NothingInTheFoot(const QString& file, const std::set<std::string>& footerWords)
    {
        // Heights run downwards from the top of the page in points, and the foot begins at about
        // 785.2. Words that end above it are skipped. The others must be known footer words or
        // page numbers, and must also begin inside the foot: a body line that straddles the edge
        // fails even if its text happens to match.
        for (const pdftest::WordBox& w : pdftest::Words(file)) {
            if (w.yMax <= kFooterTop + 0.5)
                continue;
            const bool number = !w.text.empty() && w.text.find_first_not_of("0123456789/") == std::string::npos;
            EXPECT_TRUE(number || footerWords.count(w.text)) << "\"" << w.text << "\" in the foot of page " << w.page;
            EXPECT_GE(w.yMin, kFooterTop - 0.5) << "\"" << w.text << "\" reaches into the foot of page " << w.page;
        }
    }

    static std::set<std::string> FooterWords(const QString& file)
    {
        // Taken from a print without positions, where whatever stands in the foot can come from
        // nothing but the footer. The half point of tolerance matches the check that uses the set.
        std::set<std::string> out;
        for (const pdftest::WordBox& w : pdftest::Words(file))
            if (w.yMin >= kFooterTop - 0.5)
                out.insert(w.text);
        return out;
    }

    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        // The search goes on behind each hit, so hits do not overlap: aa is found twice in aaaa.
        // The text looked for must not be empty, or the search would stay at the same place for
        // ever.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(PdfForms, TheObjectListPrintsEveryPositionOnceWithItsPrice)
{
    SampleProject(4);
    cPrintFormObjectList form(project.get(), kA4, cPrntProps(false, true, true));
    const QString file = WritePdf(form, "object", QStringLiteral("object.pdf"));
    // Reading a missing word from the map yields 0, so a position that was not printed fails the
    // comparison with 1 just as a doubled one does.
    std::map<std::string, int> words;
    for (const pdftest::WordBox& w : pdftest::Words(file))
        ++words[w.text];
    // The radiators cost 400 to 403 before the discount. The second gives 401 x 0.85 = 340.85,
    // printed as 341.00, and the four results 340 to 343 differ, so each must occur once.
    for (int i = 0; i < 4; ++i) {
        for (const QString& name : {QStringLiteral("PL%1").arg(i), QStringLiteral("CA%1").arg(i),
                                    QStringLiteral("Konsole%1").arg(i), QStringLiteral("Sonderteil%1").arg(i)})
            EXPECT_EQ(words[name.toStdString()], 1) << name.toStdString();
        // Net prices after the base discount of 15 %: whole units for radiators.
        EXPECT_EQ(words[FloatToText(std::round((400.0 + i) * 0.85), 2).toStdString()], 1) << i;
    }
    const std::string text = pdftest::PdfText(file);
    // Four panels with the phrase in both the gross and the net price make eight. It consists of
    // two words, so it is counted in the running text and not in the word map.
    EXPECT_EQ(Count(text, "auf Anfrage"), 8);
    // Copies 0 and 3 have the comment.
    EXPECT_EQ(Count(text, "Nische"), 2);
}

TEST_F(PdfForms, TheObjectListPrintsAQuantityAsItIsPriced)
{
    AddAccessory(QStringLiteral("Schiene"), 20.0, 2.5);
    cPrintFormObjectList form(project.get(), kA4, cPrntProps(false, true, true));
    const QString file = WritePdf(form, "object", QStringLiteral("quantity.pdf"));
    const std::vector<pdftest::WordBox> words = pdftest::Words(file);
    // Returns a pointer into the word list, or null if no word has exactly this text; the list
    // must stay unchanged while the pointers are in use.
    const auto find = [&](const char* text) {
        const auto it = std::find_if(words.begin(), words.end(), [&](const pdftest::WordBox& w) { return w.text == text; });
        return it == words.end() ? nullptr : &*it;
    };
    // 2.5 pieces of 20: the line says 2.5, and the price beside it is 50.00.
    const pdftest::WordBox* article = find("Schiene");
    const pdftest::WordBox* quantity = find("2.5");
    ASSERT_NE(article, nullptr);
    ASSERT_NE(quantity, nullptr);
    // Equal heights within two points mean that quantity and article stand on the same line.
    EXPECT_NEAR(quantity->yMin, article->yMin, 2.0);
    EXPECT_NE(find("50.00"), nullptr);
    // A 3 would be the quantity rounded to whole pieces.
    EXPECT_EQ(find("3"), nullptr);
}

TEST_F(PdfForms, TheObjectListsPricesAddUpToTheProjectTotal)
{
    SampleProject(3, false);
    cPrintFormObjectList form(project.get(), kA4, cPrntProps(false, true, true));
    auto list = form.CreatePrintList(Prog() + QStringLiteral("printing/object.ini"));
    // The sum is taken from the print list, not from the PDF, and relies on the shipped definition
    // printing field 525 once per record. Radiators are rounded one by one: 340 + 341 + 342 =
    // 1023, while 15 % off their sum of 1203 would give 1022.55. The total has to follow the
    // printed lines.
    double sum = 0;
    for (int page = 1; page <= list->getPageCount(); ++page)
        for (const QString& t : PageBody(*list, page))
            if (t.startsWith("525="))
                sum += t.mid(4).toDouble();
    EXPECT_EQ(FloatToText(sum, 2), cPrjStatistik(project.get()).GetNetPriceText());
}

TEST_F(PdfForms, TheBudgetPrintsTheGroupTextsInEveryLanguageAndKeepsOutOfThePageFoot)
{
    // Each text stops after the letters that all models of its kind share, so one search finds all
    // forty copies. Matching Radiateur plat PL also proves that the model was put in place of its
    // placeholder.
    const std::map<int, std::pair<std::string, std::string>> texts = {
        {1, {"Flachheizkörper PL", "Deckenstrahlplatte CA"}},
        {2, {"Radiateur plat PL", "Panneau rayonnant CA"}},
        {3, {"Radiatore piatto PL", "Pannello radiante CA"}},
    };
    for (const auto& [language, words] : texts) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        // Emptied after the change of language, so that texts read for the previous one are not
        // used again.
        GetQK97Cache().clear();
        // A fresh project gives the first print no positions, and keeps the records of the
        // previous language out of the count of 40.
        project = std::make_unique<cKIVOProject>();
        cPrintFormBudget empty(project.get(), kA4, cPrntProps(false, false, true));
        const std::set<std::string> footer = FooterWords(WritePdf(empty, "budget", QStringLiteral("empty.pdf")));
        ASSERT_FALSE(footer.empty());

        SampleProject(40);
        cPrintFormBudget form(project.get(), kA4, cPrntProps(false, true, true));
        const QString file = WritePdf(form, "budget", QStringLiteral("budget%1.pdf").arg(language));
        // Several pages are needed for the foot check to meet real page breaks.
        EXPECT_GT(std::stoi(pdftest::PdfInfo(file, "Pages")), 2);
        const std::string text = pdftest::PdfText(file);
        EXPECT_EQ(Count(text, words.first), 40);
        EXPECT_EQ(Count(text, words.second), 40);
        EXPECT_EQ(Count(text, "${"), 0);
        EXPECT_EQ(Count(text, "Konsole"), 0);
        // The last copy has the length 1000 + 39, so the end of the list was reached and its
        // length filled in.
        EXPECT_NE(text.find("1039 mm"), std::string::npos);
        NothingInTheFoot(file, footer);
    }
}

TEST_F(PdfForms, TheBudgetKeepsTheObjectListsHeadAndLinesWithItsTexts)
{
    project->SetCaption(QStringLiteral("Schulhaus Olten"));
    project->SetPrincipal(QStringLiteral("Gemeinde Olten"));
    project->SetObjectAddress(QStringLiteral("\"Hauptstrasse 1\""));
    // Two pieces at 400 give the 800.00 looked for below. The accessory between the radiators
    // takes position 2 without being printed, which is why the numbers expected at the end are 1
    // and 3.
    AddRadiator(Data(100, "PL 22", 1000, 1234), 400.0, 2.0);
    AddAccessory(QStringLiteral("Konsole"), 20.0);
    AddRadiator(Data(100, "PL 33", 1400, 1500), 500.0, 1.0);
    cPrintFormBudget form(project.get(), kA4, cPrntProps(false, true, true));
    const QString file = WritePdf(form, "budget", QStringLiteral("budget-head.pdf"));
    const std::string text = pdftest::PdfText(file);
    // The object list's head: the project, the principal, the object address.
    for (const char* expected : {"Schulhaus Olten", "Gemeinde Olten", "Hauptstrasse 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Each radiator's object-list line, with its quantity and price, then its budget text and
    // its position number; the accessory is left out but counted.
    for (const char* expected : {"PL 22", "PL 33", "800.00", "Flachheizkörper PL 22", "Flachheizkörper PL 33"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Konsole"), std::string::npos) << text;
    std::vector<std::string> positions;
    const std::vector<pdftest::WordBox> words = pdftest::Words(file);
    EXPECT_EQ(pdftest::Overlaps(words), std::vector<std::string>());
    // The label is compared with single words of the PDF, so its translation has to be one word.
    const std::string pos = cVCLTranslator::GetInstance()->GetText("printforms", "Budget_Pos", true).toStdString();
    for (const auto& label : words) {
        if (label.text != pos)
            continue;
        // The number is the next word right of the label on its line.
        const pdftest::WordBox* next = nullptr;
        // Of the words on the same page, level with the label within 1.5 points and starting right
        // of its end, the one furthest left is taken. A label without such a neighbour yields a
        // question mark and fails the comparison.
        for (const auto& w : words)
            if (w.page == label.page && std::abs(w.yMin - label.yMin) < 1.5 && w.xMin > label.xMax
                && (!next || w.xMin < next->xMin))
                next = &w;
        positions.push_back(next ? next->text : std::string("?"));
    }
    EXPECT_EQ(positions, std::vector<std::string>({"1", "3"})) << text;
}

TEST_F(PdfForms, TheQuoteLetterPrintsEveryPositionOnceAndTakesItsNumberOnlyWhenReallyPrinted)
{
    // Written before the options are created, so that the user taken from them can have the
    // abbreviation.
    WriteUserIni("[user]\nabbreviation=HM\n");
    cHKProgOptions options;
    SampleProject(3);
    // Reads the user's ini file anew at each call; a missing key counts as 0, which is the state
    // before the first letter.
    const auto counter = [this] {
        return platform::IniFile::Shared(UserIni())->ReadInteger(QStringLiteral("global"), QStringLiteral("lastquoteid"), 0);
    };

    cPrintFormQuote preview(project.get(), kA4, cPrntProps(false, true, true), options.GetUser());
    // Set before the list is made. A preview must leave both the project's number and the counter
    // untouched.
    preview.SetPreview(true);
    WritePdf(preview, "quote", QStringLiteral("preview.pdf"));
    EXPECT_EQ(project->GetQuoteNo(), QString());
    EXPECT_EQ(counter(), 0);
    // The panels' message, once for the letter.
    EXPECT_EQ(display.shown.size(), 1);

    // The same project printed without the preview flag: the project now gets its number, the
    // counter goes from 0 to 1, and the number stands once in the letter.
    cPrintFormQuote letter(project.get(), kA4, cPrntProps(false, true, true), options.GetUser());
    const QString file = WritePdf(letter, "quote", QStringLiteral("quote.pdf"));
    const QString number = project->GetQuoteNo();
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(counter(), 1);
    std::map<std::string, int> words;
    for (const pdftest::WordBox& w : pdftest::Words(file))
        ++words[w.text];
    EXPECT_EQ(words[number.toStdString()], 1);
    for (int i = 0; i < 3; ++i) {
        for (const QString& name : {QStringLiteral("PL%1").arg(i), QStringLiteral("CA%1").arg(i),
                                    QStringLiteral("Konsole%1").arg(i), QStringLiteral("Sonderteil%1").arg(i)})
            EXPECT_EQ(words[name.toStdString()], 1) << name.toStdString();
        EXPECT_EQ(words[FloatToText(std::round((400.0 + i) * 0.85), 2).toStdString()], 1) << i;
    }

    // A second letter repeats the number and takes no other.
    cPrintFormQuote again(project.get(), kA4, cPrntProps(false, true, true), options.GetUser());
    WritePdf(again, "quote", QStringLiteral("again.pdf"));
    EXPECT_EQ(project->GetQuoteNo(), number);
    EXPECT_EQ(counter(), 1);
}

// A custom article with its connection picture takes a row as high as the picture, as a radiator
// on the order does: the picture never runs across the rows below it.
TEST_F(PdfForms, TheQuoteLettersCustomArticlePictureStaysInItsRow)
{
    cHKProgOptions options;
    // AddCustom returns a reference to the record inside the project, so the connection set
    // through it below is part of what is printed.
    cHKProgPrjEleCustom& connected = AddCustom(QStringLiteral("Verteiler"), 80.0);
    cAnschlussDef connection(false);
    connection.Add(cAnschluss(2, 3, 1));
    connection.Add(cAnschluss(3, 3, 4));
    connection.SetCode(QStringLiteral("1234"));
    connected.GetCustomData().SetConnection(connection);
    // These two rows follow the one with the picture; the first marks the height the picture must
    // not reach.
    AddAccessory(QStringLiteral("Konsole7"), 20.0);
    AddAccessory(QStringLiteral("Dübelset8"), 5.0);
    cPrintFormQuote letter(project.get(), kA4, cPrntProps(false, true, true), options.GetUser());
    const QString file = WritePdf(letter, "quote", QStringLiteral("quote-picture.pdf"));
    const std::vector<pdftest::WordBox> words = pdftest::Words(file);
    EXPECT_EQ(pdftest::Overlaps(words), std::vector<std::string>());
    double row = 0, nextRow = 0;
    for (const auto& w : words) {
        if (w.text == "Verteiler")
            row = w.yMin;
        if (w.text == "Konsole7")
            nextRow = w.yMin;
    }
    ASSERT_GT(nextRow, row);
    // The picture and its labels stand between 108.2 and 127.8 mm from the left edge, down to
    // 23.7 mm below the row's top (67 pt).
    int labels = 0;
    // Positions are converted from points to millimetres to pick out the words in the picture's
    // column. The 70 points allow a little more than the picture's 67, so that a label slipping
    // too low is still caught.
    for (const auto& w : words) {
        const double left = w.xMin / 72.0 * 25.4;
        if (left < 108 || left > 128 || w.yMin < row || w.yMin > row + 70)
            continue;
        ++labels;
        EXPECT_LT(w.yMax, nextRow) << w.text << " runs into the next row";
    }
    // Without this the loop would also pass if it had found no labels at all.
    EXPECT_GE(labels, 2);
}

TEST_F(PdfForms, TheQuoteLettersTotalIsTheProjectTotal)
{
    cHKProgOptions options;
    SampleProject(3, false);
    cPrintFormQuote letter(project.get(), kA4, cPrntProps(false, true, true), options.GetUser());
    auto list = letter.CreatePrintList(Prog() + QStringLiteral("printing/quote.ini"));
    // Read from the print list, so the fields can be compared by number. Three copies of three
    // kinds, without panels, make the nine in field 610.
    const QStringList texts = AllBodies(*list);
    EXPECT_TRUE(texts.contains("601=" + cPrjStatistik(project.get()).GetNetPriceText())) << texts.join(' ').toStdString();
    EXPECT_TRUE(texts.contains("610=9"));
}
