// The shipped definition files of the order and the quotation request: every section loads in
// every dialog language without a message and holds the fields the forms fill.

#include "kivo/print/tests/PrintTestSupport.h"

#include "kivo/print/ClsPrintAttributListLoader.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

using namespace printtest;

namespace {

// The field numbers of a block and the kinds of element it holds.
struct Contents : cPrintVisitor {
    Contents() : cPrintVisitor(1.0, 1.0) {}
    std::set<int> fields;
    int shapes = 0;
    void visitText(cPrintAttributText& e) override { fields.insert(e.getID()); }
    void visitTextBlock(cPrintAttributTextBlock& e) override { fields.insert(e.getID()); }
    void visitLine(cPrintAttributLine&) override { ++shapes; }
    void visitRect(cPrintAttributRect&) override { ++shapes; }
    void visitCircle(cPrintAttributCircle&) override { ++shapes; }
    void visitImage(cPrintAttributImage& e) override
    {
        ++shapes;
        EXPECT_FALSE(e.getPicture().IsEmpty()) << e.getFileName().toStdString();
    }
};

struct SectionFields {
    const char* section;
    std::set<int> fields;
};

const std::vector<SectionFields> kOrder = {
    {"header", {100, 103, 104, 105, 106, 107, 108, 109, 110}},
    {"footer", {102, 901, 902, 903, 904, 905}},
    {"dataheader", {401, 411, 412, 413, 414, 415, 416, 417}},
    {"line", {501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516}},
    {"surcharge", {601, 602}},
    // 606 is the amount of 605 once more; the totals print it once.
    {"datafooter", {600, 601, 602, 603, 604, 605, 607, 608, 609, 701, 702, 703, 704, 801}},
};

// The budget is the object list's head and lines, each line with the position and its text.
const std::vector<SectionFields> kBudget = {
    {"header", {}},
    {"footer", {101}},
    {"headbegin", {501, 502, 503, 504}},
    {"dataline", {501}},
    {"commentline", {501}},
    {"radiator", {501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 526, 550, 551}},
    {"dsp", {501, 502, 503, 506, 507, 508, 509, 510, 511, 512, 517, 526, 550, 551}},
    {"price", {521, 522, 523, 524, 525}},
    {"elelineend", {}},
};

class ShippedDefinitions : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        const QDir data(QStringLiteral(KIVO_SOURCE_DIR "/data/printing"));
        QDir().mkpath(Prog() + "printing");
        for (const QString& name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), Prog() + "printing/" + name));
        QDir().mkpath(Prog() + "language");
        for (const char* name : {"german.ini", "french.ini", "italian.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + name, Prog() + "language/" + name));
    }
};

} // namespace

TEST_F(ShippedDefinitions, EverySectionLoadsInEveryLanguageWithItsFields)
{
    for (int language : {1, 2, 3}) {
        cDialogSprache dialog;
        dialog.SetNewLanguage(language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(dialog));
        for (const auto& [word, sections] : {std::pair{"command", kOrder}, {"offer", kOrder}, {"budget", kBudget}}) {
            for (const char* variant : {"", "r"}) {
                const QString file = Prog() + "printing/" + word + variant + ".ini";
                ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
                cPrintAttributListLoader loader(file);
                int height = 0;
                for (const auto& expected : sections) {
                    cPrintAttributList block(1, 7);
                    loader.LoadSection(expected.section, &block);
                    if (*variant != 'r') {
                        EXPECT_GT(block.getCount(), 0) << file.toStdString() << " [" << expected.section << "]";
                    }
                    Contents contents;
                    block.accept(contents);
                    for (int field : expected.fields) {
                        // A raw line is a row of texts: the connection sketch (506) is a picture and
                        // the order leaves 515 unfilled, so neither has a column there.
                        if (*variant == 'r' && std::string(expected.section) == "line" && (field == 506 || field == 515))
                            continue;
                        EXPECT_TRUE(contents.fields.count(field))
                            << file.toStdString() << " [" << expected.section << "] lacks field " << field;
                    }
                    // The raw files hold texts alone.
                    if (*variant == 'r') {
                        EXPECT_EQ(contents.shapes, 0) << file.toStdString() << " [" << expected.section << "]";
                    }
                    height += block.getHeight();
                }
                // Header, footer, data header, a line, the surcharge and the data footer fit one page.
                EXPECT_LT(height, 2970 - 200) << file.toStdString();
            }
        }
    }
    EXPECT_TRUE(display.shown.isEmpty()) << Shown().join("\n").toStdString();
}
