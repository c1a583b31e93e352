// The shipped definition files of the object list and the quote letter: every section loads in
// every dialog language without a message and holds the fields the forms fill.

#include "kivo/printforms/objectlist/tests/FormTestSupport.h"

#include "kivo/print/ClsPrintAttributListLoader.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// Collects the ids of the texts and text blocks in a loaded section. Other kinds of element are
// not recorded, so a picture or line with a wanted id does not count as the field.
struct FieldsOf : cPrintVisitor {
    FieldsOf() : cPrintVisitor(1.0, 1.0) {}
    std::set<int> fields;
    void visitText(cPrintAttributText& e) override { fields.insert(e.getID()); }
    void visitTextBlock(cPrintAttributTextBlock& e) override { fields.insert(e.getID()); }
};

// One section and the ids it must hold at least; further fields in the file do no harm. An empty
// set still has its use, since the section is loaded and a message raised on the way fails the
// test.
struct Expected {
    const char* section;
    std::set<int> fields;
};

const std::vector<Expected> kObject = {
    {"header", {}},
    {"footer", {101}},
    {"headbegin", {501, 502, 503, 504}},
    {"dataline", {501}},
    {"commentline", {501}},
    {"headend", {}},
    {"radiator", {421, 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 518, 526, 527}},
    {"dsp", {501, 502, 503, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517}},
    {"accessory", {501, 502, 503, 504}},
    {"price", {521, 522, 523, 524, 525}},
    {"elecommentline", {501, 502, 503}},
    {"elelineend", {}},
    {"surcharge", {601, 602}},
};

const std::vector<Expected> kQuote = {
    {"header", {}},
    {"footer", {}},
    {"dataheader", {105, 401, 402, 403, 404, 405, 406, 407, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420}},
    {"line", {501, 504, 510, 511, 514}},
    {"surcharge", {601, 602}},
    {"datafooter", {602, 610, 611, 612}},
};

// The shipped printing folder, pictures included, in the program folder.
class ShippedForms : public formtest::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        const QDir data(Source(QStringLiteral("data/printing")));
        QDir().mkpath(Prog() + QStringLiteral("printing"));
        // QFile::copy neither creates folders nor overwrites a file, so the printing folder is
        // made first and a name that already exists there stops the test.
        for (const QString& name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), Prog() + QStringLiteral("printing/") + name));
    }
};

} // namespace

TEST_F(ShippedForms, ShippedObjectAndQuoteDefinitionsHoldTheirFieldsInEveryLanguage)
{
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        for (const auto& [word, sections] : {std::pair{"object", kObject}, {"quote", kQuote}}) {
            // The empty variant and "r" give, for example, object.ini and objectr.ini. Both must
            // hold the same fields.
            for (const char* variant : {"", "r"}) {
                const QString file = Prog() + QStringLiteral("printing/%1%2.ini").arg(word, variant);
                ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
                cPrintAttributListLoader loader(file);
                for (const Expected& expected : sections) {
                    // Block and visitor are new for each section, so a field found in one section
                    // cannot stand in for the same id missing from another, as with 501, which
                    // many sections share.
                    cPrintAttributList block(1, 7);
                    loader.LoadSection(expected.section, &block);
                    FieldsOf contents;
                    block.accept(contents);
                    for (int field : expected.fields)
                        EXPECT_TRUE(contents.fields.count(field))
                            << file.toStdString() << " [" << expected.section << "] lacks field " << field;
                }
            }
        }
    }
    // Messages are gathered over all files and languages and checked once at the end, so a failure
    // prints their texts together.
    QStringList shown;
    for (const auto& s : display.shown)
        shown.append(s.text);
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
}
