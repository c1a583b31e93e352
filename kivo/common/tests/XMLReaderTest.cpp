/*
 * Runs the XML importer over small files written to a test folder and checks the nodes, values,
 * messages and exceptions that come out. ParseFile hands the top-level nodes to a recording
 * handler, and most expectations sit in the callback that handler runs, so a test also has to make
 * sure that its callback was reached. Malformed markup ends in a false result with one message on
 * the display, while an unreadable value or a byte outside the declared encoding ends in
 * eXMLConvertError. Two tests feed the exporter's output back to the importer, and one of these
 * also needs the xmllint program. The busy cursor hook and the locale outlive a single importer,
 * so the tests that change them have to limit the change.
 */
#include "kivo/common/ClsXMLReader.h"
#include "kivo/common/ClsXMLWriter.h"

#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <functional>
#include <random>

namespace {

using kivotest::LocaleScope;

// A handler that records the names of the nodes it is given and runs a check on each.
class cRecorder : public cXMLImportInterface {
public:
    // True lets the import go on to the next top-level node. False stops it and makes ParseFile
    // return false.
    std::function<bool(cXMLImport&, const cXMLNode&)> onNode = [](cXMLImport&, const cXMLNode&) { return true; };
    // Asked before a node is handed over, the first one included. Unlike a refusal by onNode, an
    // abort leaves the result of ParseFile true.
    std::function<bool()> aborted = [] { return false; };
    QStringList names;

    bool HandleData(cXMLImport& importer, const cXMLNode& node) override
    {
        // The name is stored before the check runs, so a node that onNode refuses is still in the
        // list, and an abort condition may look at names to stop after a given count.
        names.append(importer.GetNodeName(node));
        return onNode(importer, node);
    }
    bool IsAborted() override { return aborted(); }
};

// The fixed name file.xml matters: the test of broken files looks for it in the message shown to
// the user.
QString Fixture(const QByteArray& content)
{
    return kivotest::WriteFile(kivotest::NewFolder("xmlr") + "/file.xml", content);
}

// The elements are picked for the typed readers: Empty and Short are two spellings of no content,
// Word is no number, Comma and Point use either decimal sign, and Grouped mixes both. The bytes
// are plain ASCII although the declaration names ISO-8859-1, so an encoding error can arise only
// once a test changes them. Changing a value here also changes what the tests below must expect.
const QByteArray kSmall = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                          "<KIVOData>\r\n"
                          "\t<Comment>abc</Comment>\r\n"
                          "\t<Empty></Empty>\r\n"
                          "\t<Short/>\r\n"
                          "\t<Quantity>1200</Quantity>\r\n"
                          "\t<Word>abc</Word>\r\n"
                          "\t<Comma>12,50</Comma>\r\n"
                          "\t<Point>1.5</Point>\r\n"
                          "\t<Grouped>1.234,5</Grouped>\r\n"
                          "\t<Block><Inner>1</Inner></Block>\r\n"
                          "\t<Flag Activated=\"true\">1</Flag>\r\n"
                          "</KIVOData>\r\n";

// Parses kSmall and runs `check` on the root element.
void WithRoot(const std::function<void(cXMLImport&, const cXMLNode&)>& check)
{
    // The check runs inside ParseFile, while the importer and its nodes are alive. An ASSERT that
    // fails in the check leaves just that lambda, so ran still becomes true and the test goes on
    // after this helper.
    cRecorder handler;
    bool ran = false;
    handler.onNode = [&](cXMLImport& importer, const cXMLNode& node) {
        // The XML declaration arrives first, as a node named "xml", and has none of the children
        // the checks look for, so it is passed over.
        if (importer.GetNodeName(node) == "KIVOData") {
            check(importer, node);
            ran = true;
        }
        return true;
    };
    cXMLImport importer(&handler);
    ASSERT_TRUE(importer.ParseFile(Fixture(kSmall)));
    // Without this a parse that never reached the root would pass with no expectation run.
    ASSERT_TRUE(ran);
}

} // namespace

TEST(XMLReader, HandsTheTopLevelNodesInDocumentOrder)
{
    // A comment behind the root shows that nodes after the root element are handed over too. The
    // line breaks between the nodes yield no names.
    const QString file = Fixture(kSmall + "<!-- saved by KIVO -->\r\n");
    cRecorder handler;
    EXPECT_TRUE(cXMLImport(&handler).ParseFile(file));
    EXPECT_EQ(handler.names, QStringList({"xml", "KIVOData", "#comment"}));

    // The refused declaration is recorded, but KIVOData after it is not: the first false ends the
    // walk.
    cRecorder refusing;
    refusing.onNode = [](cXMLImport&, const cXMLNode&) { return false; };
    EXPECT_FALSE(cXMLImport(&refusing).ParseFile(file));
    EXPECT_EQ(refusing.names, QStringList({"xml"}));

    // Aborted from the start, the import hands over nothing and still counts as successful.
    cRecorder aborted;
    aborted.aborted = [] { return true; };
    EXPECT_TRUE(cXMLImport(&aborted).ParseFile(file));
    EXPECT_TRUE(aborted.names.isEmpty());

    // The condition turns true once one name is stored, so it must be asked again between nodes:
    // "xml" gets through and KIVOData does not.
    cRecorder afterOne;
    afterOne.aborted = [&] { return !afterOne.names.isEmpty(); };
    EXPECT_TRUE(cXMLImport(&afterOne).ParseFile(file));
    EXPECT_EQ(afterOne.names, QStringList({"xml"}));

    // A null handler is a failure even when the file itself is well formed.
    EXPECT_FALSE(cXMLImport(nullptr).ParseFile(file));
}

TEST(XMLReader, BrokenFilesAreReportedOnceAndFail)
{
    // Static, so that the hook lambda can reach them without a capture. The variable busy is the
    // balance of on and off calls, and calls is their number.
    static int busy = 0;
    static int calls = 0;
    cXMLImport::SetBusyCursorHook([](bool on) {
        busy += on ? 1 : -1;
        ++calls;
    });
    // The binary case gives its length of 6 explicitly, because its first byte is NUL and a length
    // taken from the C string would be 0. The last case keeps five characters from the start of
    // the Quantity tag, so the file ends in "<Quan".
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"not closed", "<?xml version=\"1.0\"?>\r\n<KIVOData>\r\n\t<Comment>abc</Comment>\r\n"},
        {"crossed tags", "<a><b></a></b>"},
        {"attribute without quotes", "<a b=1/>"},
        {"two roots", "<a/><b/>"},
        {"binary", QByteArray("\x00\xff\xfe\x01<\x80", 6)},
        {"cut inside a tag", kSmall.left(kSmall.indexOf("<Quantity>") + 5)},
    };
    for (const auto& [name, content] : cases) {
        // Created anew for each case, so the size check below counts the messages of this case
        // alone.
        RecordingDisplay display;
        cRecorder handler;
        // Only the number of calls starts over. The balance is carried along, so a cursor left on
        // by one case would show in that case and in those after it.
        calls = 0;
        EXPECT_FALSE(cXMLImport(&handler).ParseFile(Fixture(content))) << name;
        ASSERT_EQ(display.shown.size(), 1) << name;
        EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
        EXPECT_TRUE(display.shown[0].text.contains("file.xml")) << name;
        EXPECT_TRUE(display.shown[0].text.contains("line")) << display.shown[0].text.toStdString();
        // Several cases begin with valid nodes, such as a complete declaration, yet none is handed
        // over: the whole file has to parse before the handler sees anything.
        EXPECT_TRUE(handler.names.isEmpty()) << name;
        // Two calls together with a balance of 0 mean exactly one switch on and one switch off,
        // also on the path that fails.
        EXPECT_EQ(calls, 2) << name;
        EXPECT_EQ(busy, 0) << "the cursor is restored";
    }
    // A file that can't be opened gives one message as well, even with no handler, and the message
    // names the file.
    RecordingDisplay display;
    EXPECT_FALSE(cXMLImport(nullptr).ParseFile(kivotest::Home() + "/missing.xml"));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_TRUE(display.shown[0].text.contains("missing.xml"));
    // The hook belongs to the class and not to one importer, so it would go on counting in later
    // tests if it stayed set.
    cXMLImport::SetBusyCursorHook(nullptr);
}

TEST(XMLReader, TypedReadersWithTheirDefaults)
{
    WithRoot([](cXMLImport& in, const cXMLNode& root) {
        // Empty, Short and Missing all read as an empty text. A caller that must tell an absent
        // element from an empty one has to ask FindChildNode.
        EXPECT_EQ(in.ReadText(root, "Comment"), "abc");
        EXPECT_EQ(in.ReadText(root, "Empty"), "");
        EXPECT_EQ(in.ReadText(root, "Short"), "");
        EXPECT_EQ(in.ReadText(root, "Missing"), "");
        // Markup where a text belongs is refused, naming the element: read as empty, a save
        // would make the text lost.
        try {
            in.ReadText(root, "Block");
            ADD_FAILURE() << "no error for a text of elements";
        } catch (const eXMLConvertError& error) {
            EXPECT_EQ(error.Element(), "Block");
            // Block stands well behind the start of the file, so a real position is above zero and
            // an unset one would be noticed.
            EXPECT_GT(error.Offset(), 0);
        }
        EXPECT_EQ(in.ReadText(in.FindChildNode(root, "Block"), "Inner"), "1");
        // A default-constructed node stands for "nothing found" and may be passed on: reading from
        // it behaves as if the element were missing.
        EXPECT_EQ(in.ReadText(cXMLNode(), "Comment"), "");

        // Absent and unreadable are kept apart for numbers. A missing element gives the
        // XMLNotFound value, but one that is there and holds "abc" or nothing at all throws,
        // although ReadText accepts the empty one.
        EXPECT_EQ(in.ReadInt(root, "Quantity"), 1200);
        EXPECT_EQ(in.ReadInt(root, "Missing"), XMLNotFound);
        // Pins the number itself, which the float reader also returns for a missing element, as
        // the next check shows.
        EXPECT_EQ(XMLNotFound, -987654);
        EXPECT_THROW(in.ReadInt(root, "Word"), eXMLConvertError);
        EXPECT_THROW(in.ReadInt(root, "Empty"), eXMLConvertError);

        EXPECT_EQ(in.ReadFloat(root, "Missing"), -987654.0);
        // Either decimal sign is accepted, so "12,50" gives 12.5 and "1.5" gives 1.5. With both in
        // one value, as in "1.234,5", the reader throws instead of guessing which one groups
        // thousands.
        EXPECT_EQ(in.ReadFloat(root, "Comma"), 12.5);
        EXPECT_EQ(in.ReadFloat(root, "Point"), 1.5);
        EXPECT_EQ(in.ReadFloat(root, "Quantity"), 1200.0);
        EXPECT_THROW(in.ReadFloat(root, "Grouped"), eXMLConvertError);
        EXPECT_THROW(in.ReadFloat(root, "Word"), eXMLConvertError);
        EXPECT_THROW(in.ReadFloat(root, "Empty"), eXMLConvertError);

        // The result works as a condition: true for an attribute that exists, false for a name the
        // element lacks and for a node that is itself empty.
        const cXMLAttribute activated = in.FindAttributeNode(in.FindChildNode(root, "Flag"), "Activated");
        ASSERT_TRUE(activated);
        EXPECT_EQ(activated.Text(), "true");
        EXPECT_FALSE(in.FindAttributeNode(in.FindChildNode(root, "Flag"), "Index"));
        EXPECT_FALSE(in.FindAttributeNode(cXMLNode(), "Activated"));
        EXPECT_FALSE(in.FindChildNode(cXMLNode(), "Comment"));
    });

    // In German the dot groups thousands, so a reader that followed the locale could take "1.5"
    // for 15. The same values and the same refusal are expected as before.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    WithRoot([](cXMLImport& in, const cXMLNode& root) {
        EXPECT_EQ(in.ReadFloat(root, "Comma"), 12.5);
        EXPECT_EQ(in.ReadFloat(root, "Point"), 1.5);
        EXPECT_THROW(in.ReadFloat(root, "Grouped"), eXMLConvertError);
    });
}

// The walk over a block hands its elements in order, and the look-ups that follow it answer as
// a look-up without the walk: the first node of a name, whichever kind it is.
TEST(XMLReader, WalkingABlockLeavesTheLookUpsAsTheyWere)
{
    // The text, the comment and the processing instruction stand ahead of the elements to show
    // that the walk skips them. The instruction shares the name First with an element further on,
    // which the look-up checks below depend on.
    QByteArray block = "<Block>text<!-- note --><?First pi?>";
    for (int i = 0; i < 12; ++i)
        block += "<E" + QByteArray::number(i) + ">" + QByteArray::number(i) + "</E" + QByteArray::number(i) + ">";
    // E3 comes a second time with other content, so a look-up that returned the later one would
    // read "again" in place of "3".
    block += "<E3>again</E3><First>element</First><Last>9</Last></Block>";
    // A visitor may answer the tag of a name it knows, which the index then files the child under.
    static constexpr cXMLTag kKnown[] = {"E0", "E3", "E7", "E11", "First", "Last"};
    // The second run answers tags for some names and null for the rest, for example for E1, so
    // both ways of filing a child occur within one block.
    for (const bool answering : {false, true}) {
        SCOPED_TRACE(answering ? "answering tags" : "answering nothing");
        cRecorder handler;
        // This file has no declaration, so the first node handed over is Block itself and no
        // filter is needed.
        handler.onNode = [answering](cXMLImport& in, const cXMLNode& block) {
            QStringList walked;
            // The walk has to come before the look-ups here, since the test is about what the walk
            // leaves behind for them.
            in.ForEachChildElement(block, [&](const cXMLNode& child, const char* name) -> const cXMLTag* {
                EXPECT_TRUE(child.IsElement());
                EXPECT_EQ(child.NodeName(), QString::fromUtf8(name));
                walked.append(QString::fromUtf8(name));
                // The table is static, so the returned pointer stays valid after the visitor has
                // returned, and the lambda can use the table without capturing it.
                for (const cXMLTag& tag : kKnown)
                    if (answering && std::strcmp(tag.Name(), name) == 0)
                        return &tag;
                return nullptr;
            });
            // E0 to E11, then the repeated E3, First and Last: fifteen names, with the duplicate
            // listed again in its place.
            QStringList expected;
            for (int i = 0; i < 12; ++i)
                expected.append(QStringLiteral("E%1").arg(i));
            expected << "E3"
                     << "First"
                     << "Last";
            EXPECT_EQ(walked, expected);
            EXPECT_EQ(in.ReadText(block, "E3"), "3");
            EXPECT_EQ(in.ReadInt(block, "E11"), 11);
            EXPECT_EQ(in.ReadInt(block, "Last"), 9);
            // The walk has seen all elements of the block, and a name that was not among them must
            // still be answered as missing.
            EXPECT_FALSE(in.FindChildNode(block, "E12"));
            // A comment is there and reports "#comment" as its name, but a look-up by that name
            // does not find it.
            EXPECT_FALSE(in.FindChildNode(block, "#comment"));
            // The processing instruction stands before the element of the same name and wins,
            // although the walk visited just the element and, in the second run, gave it a tag.
            EXPECT_EQ(in.FindChildNode(block, "First").NodeName(), "First");
            EXPECT_FALSE(in.FindChildNode(block, "First").IsElement());
            EXPECT_EQ(in.ReadText(block, "E7"), "7");
            EXPECT_EQ(in.ReadInt(block, "E0"), 0);
            // A node that is empty has no children to visit, so the visitor fails the test if it
            // is called. It also shows that a visitor may return nothing at all.
            in.ForEachChildElement(cXMLNode(), [](const cXMLNode&, const char*) { ADD_FAILURE() << "a child of no node"; });
            return true;
        };
        ASSERT_TRUE(cXMLImport(&handler).ParseFile(Fixture(block)));
    }
}

// The text an element begins with is read together with what follows it, as one text when all of
// it is text, as none when a comment or processing instruction stands beside it, and refused when
// an element does.
TEST(XMLReader, TextsOfElementsWithMoreThanOneChild)
{
    struct Case {
        QByteArray content;
        std::optional<QString> value; // NodeValue
        std::optional<QString> text;  // ReadText; none when it is refused
        bool children;                // HasChildNodes
    };
    const QString street = QString::fromUtf8("Bahnhofstrasse 12, 8001 Z\u00FCrich");
    // An empty element has no NodeValue, yet ReadText gives an empty text. Blanks alone are
    // content and are kept. In the case with "M&amp;M" the reference in the plain part is decoded
    // and the one inside the CDATA stays as written, which gives "M&M&amp;".
    const Case cases[] = {
        {"Bahnhofstrasse 12, 8001 Z\xC3\xBCrich", street, street, true},
        {"", std::nullopt, "", false},
        {"Bahnhofstrasse 12,<![CDATA[ 8001 Z\xC3\xBCrich]]>", street, street, true},
        {"<![CDATA[Bahnhofstrasse 12,]]> 8001 Z\xC3\xBCrich", street, street, true},
        {"M&amp;M<![CDATA[&amp;]]>", "M&M&amp;", "M&M&amp;", true},
        {"   ", "   ", "   ", true},
        {"9016<!-- Verkehrsweiss -->", std::nullopt, "", true},
        {"<!-- Verkehrsweiss -->9016", std::nullopt, "", true},
        {"9016<?pi x?>", std::nullopt, "", true},
        {"9016<b/>", std::nullopt, std::nullopt, true},
        {"<b/>9016", std::nullopt, std::nullopt, true},
        {"90<b>1</b>6", std::nullopt, std::nullopt, true},
    };
    // The elements are named T0, T1 and so on by table index, so the callback can look up each
    // case by name. UTF-8 is declared because the table holds the two-byte form of ü.
    QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root>";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        content += "<T" + QByteArray::number(qulonglong(i)) + ">" + cases[i].content + "</T" + QByteArray::number(qulonglong(i))
                 + ">";
    content += "</Root>";
    cRecorder handler;
    handler.onNode = [&](cXMLImport& in, const cXMLNode& root) {
        // Passes over the declaration. Returning false here would end the import before Root.
        if (!root.IsElement())
            return true;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.content.toStdString());
            const QByteArray name = "T" + QByteArray::number(qulonglong(i));
            const cXMLNode element = in.FindChildNode(root, name.constData());
            // ADD_FAILURE and continue take the place of an ASSERT, which contains a plain return
            // and would not compile in a lambda that returns bool.
            if (!element) {
                ADD_FAILURE() << "element missing";
                continue;
            }
            EXPECT_EQ(element.NodeValue(), c.value);
            EXPECT_EQ(element.HasChildNodes(), c.children);
            if (c.text)
                EXPECT_EQ(in.ReadText(root, name.constData()), *c.text);
            else
                EXPECT_THROW(in.ReadText(root, name.constData()), eXMLConvertError);
        }
        return true;
    };
    ASSERT_TRUE(cXMLImport(&handler).ParseFile(Fixture(content)));
}

// The separator passed in is the one decimal sign accepted: "12,5" reads as 12.5 with a comma and
// fails with a dot. Blanks around the number are allowed. Words such as "inf", hexadecimal, two
// signs, and "1e999", which is too large for a double, are refused.
TEST(XMLReader, TextToFloatTakesOnlyPlainNumbers)
{
    const std::tuple<const char*, QChar, bool, double> cases[] = {
        {"12.5", u'.', true, 12.5}, {" -3.25 ", u'.', true, -3.25}, {"+7", u'.', true, 7.0},     {"1e3", u'.', true, 1000.0},
        {"12,5", u',', true, 12.5}, {"12,5", u'.', false, 0},       {"1.234,5", u',', false, 0}, {"", u'.', false, 0},
        {"inf", u'.', false, 0},    {"nan", u'.', false, 0},        {"1.2.3", u'.', false, 0},   {"0x10", u'.', false, 0},
        {"1e999", u'.', false, 0},  {"+-2.5", u'.', false, 0},      {"+-1e3", u'.', false, 0},   {"+-2,5", u',', false, 0},
        {"-+7", u'.', false, 0},
    };
    for (const auto& [text, separator, ok, expected] : cases) {
        // The value is compared just for texts that should be read. What it holds after a refusal
        // is left open.
        double value = -1;
        EXPECT_EQ(cXMLImport::TextToFloat(text, separator, value), ok) << text;
        if (ok) {
            EXPECT_EQ(value, expected) << text;
        }
    }
}

// The short way through plain decimals must give exactly the double the standard parser gives.
TEST(XMLReader, DecimalsReadAsTheStandardParserReadsThem)
{
    // The seed is fixed so that a failing text turns up again in the next run.
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> spread(-1e9, 1e9);
    // Chosen around the limits of exact arithmetic. 999999999999999 lies below 2 to the power 53
    // and is an exact double, while 9999999999999999 lies above it and has to be rounded. The
    // negative zeros check that the sign survives, and the leading zeros that they don't count as
    // significant digits.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "-0.00000",
                                      "1234567.89",
                                      "0.1",
                                      "2.675",
                                      ".5",
                                      "5.",
                                      "999999999999999",
                                      "9999999999999999",
                                      "0.000000000000001",
                                      "123456789012345.6",
                                      "00000000000000012.5"};
    for (int i = 0; i < 20000; ++i) {
        // Dividing by 10 to the power 0 to 11 spreads the sizes from about a thousand million down
        // to a hundredth and less.
        const double value = spread(random) / std::pow(10.0, double(i % 12));
        char buffer[64];
        // to_chars writes no terminating NUL, so the string is built from the buffer's start up to
        // the returned end. This first form is the shortest one and may use an exponent, and the
        // next has 0 to 6 decimals.
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, i % 7).ptr);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        const char* first = text.data();
        const auto [end, ec] = std::from_chars(first, first + text.size(), expected);
        // The reference has to consume the whole text, or the comparison below would be made
        // against a number read from a part of it.
        ASSERT_TRUE(ec == std::errc() && end == first + text.size()) << text;
        double value = -1;
        ASSERT_TRUE(cXMLImport::TextToFloat(QString::fromStdString(text), u'.', value)) << text;
        // Compared byte by byte because == takes 0 and -0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " gave " << value;
        QString comma = QString::fromStdString(text);
        comma.replace(u'.', u',');
        ASSERT_TRUE(cXMLImport::TextToFloat(comma, u',', value)) << text;
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " with a comma gave " << value;
    }
}

// A byte beyond ASCII is found wherever it stands in a long run of ASCII, also beyond the pieces a
// large file is read in: a file declared UTF-8 refuses it naming its line, a Windows-1252 file
// reads it as its character.
TEST(XMLReader, BytesBeyondAsciiAreFoundAtEveryPosition)
{
    // Lengths 0 to 79 put the byte at every offset within a group of 8, 16, 32 or 64 bytes, so a
    // scan that takes several bytes at a time is checked at all its positions and in its
    // remainder.
    std::vector<int> runs;
    for (int run = 0; run < 80; ++run)
        runs.push_back(run);
    // These lie around 65536 and its double. In the UTF-8 file 43 bytes precede the odd byte
    // besides the run, so a run of 65490 puts it at offset 65533 and one of 65500 at 65543, on
    // either side of 65536.
    for (int run : {65470, 65480, 65490, 65500, 65536, 131100, 200000})
        runs.push_back(run);
    for (int run : runs) {
        SCOPED_TRACE(run);
        const QByteArray ascii(run, 'x');
        const QByteArray body = "\n<a>" + ascii + "\n\xFC</a>\n";
        cRecorder handler;
        try {
            // Bytes that don't fit the encoding are thrown to the caller, not turned into a false
            // result as broken markup is.
            cXMLImport(&handler).ParseFile(Fixture("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body));
            ADD_FAILURE() << "no error for a byte that is no UTF-8";
        } catch (const eXMLConvertError& error) {
            EXPECT_EQ(error.Line(), 3);
        }

        QString text;
        handler.onNode = [&](cXMLImport&, const cXMLNode& node) {
            if (node.IsElement())
                text = node.NodeValue().value_or(QString());
            return true;
        };
        // The same bytes now declared as a one-byte encoding, where 0xFC is ü. The line break in
        // front of it belongs to the text and has to come back too.
        ASSERT_TRUE(cXMLImport(&handler).ParseFile(Fixture("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body)));
        EXPECT_EQ(text, QString::fromLatin1(ascii) + QString::fromUtf8("\nü"));
    }
}

// The numbers of elements read the same in every form a file may hold them, under either region:
// the forms the program writes take a short way that must agree with the general readers.
TEST(XMLReader, NumbersOfElementsReadTheSameInEveryForm)
{
    struct Case {
        const char* content;
        std::optional<qint64> integer; // as ReadInt and Int64OfElement read it (int only when it fits)
        std::optional<double> decimal;
    };
    // A row with a decimal but no integer, such as "1.5", must be refused as an integer and not
    // cut to 1. 2147483648 is one more than an int holds, so just the 64-bit reader takes it, and
    // twenty nines exceed 64 bits and read only as a double. A no-break space in front is skipped
    // like other blanks. Its literal is split before the 5 because "\xA05" would be read as a
    // single escape.
    const Case cases[] = {
        {"12", 12, 12.0},
        {" \t12\r\n", 12, 12.0},
        {"+7", 7, 7.0},
        {"007", 7, 7.0},
        {"-2147483648", -2147483648LL, -2147483648.0},
        {"2147483648", 2147483648LL, 2147483648.0},
        {"4000000000", 4000000000LL, 4e9},
        {"999999999999999", 999999999999999LL, 999999999999999.0},
        {"1234567890123456789", 1234567890123456789LL, 1234567890123456789.0},
        {"99999999999999999999", std::nullopt, 99999999999999999999.0},
        {"1.5", std::nullopt, 1.5},
        {"1,5", std::nullopt, 1.5},
        {"-12,50", std::nullopt, -12.5},
        {"1234567.89", std::nullopt, 1234567.89},
        {".5", std::nullopt, 0.5},
        {"5.", std::nullopt, 5.0},
        {"1e3", std::nullopt, 1000.0},
        {"&#49;&#50;", 12, 12.0},
        {"<![CDATA[ 42 ]]>", 42, 42.0},
        {"\xC2\xA0"
         "5",
         5, 5.0},
        {"1.2,3", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"1,,5", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        // One sign only: a damaged "+-5" is no -5.
        {"+-5", std::nullopt, std::nullopt},
        {" +-2.5 ", std::nullopt, std::nullopt},
        {"+-1e3", std::nullopt, std::nullopt},
        {"+-2147483648", std::nullopt, std::nullopt},
        {"-+5", std::nullopt, std::nullopt},
        {"++5", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"<!-- 3 -->", std::nullopt, std::nullopt},
        {"4<!-- x -->2", std::nullopt, std::nullopt},
        {"<!-- x -->4", std::nullopt, std::nullopt},
        {"4<?pi x?>", std::nullopt, std::nullopt},
        {"<b>4</b>", std::nullopt, std::nullopt},
        {"4<b/>", std::nullopt, std::nullopt},
        // Text and CDATA read as one value, whichever comes first.
        {"4<![CDATA[2]]>", 42, 42.0},
        {"<![CDATA[4]]>2.5", std::nullopt, 42.5},
    };
    // All elements have the same name and stand back to back with no blanks between, so
    // NextSibling moves from one table row to the next.
    QByteArray content = "<Root>";
    for (const Case& c : cases)
        content += QByteArray("<V>") + c.content + "</V>";
    content += "</Root>";

    // Kept as a lambda so that the very same file content and expectations run under both locales.
    const auto check = [&] {
        cRecorder handler;
        handler.onNode = [&](cXMLImport& in, const cXMLNode& root) {
            cXMLNode element = in.FindChildNode(root, "V");
            for (const Case& c : cases) {
                SCOPED_TRACE(c.content);
                if (!element) {
                    ADD_FAILURE() << "elements missing";
                    // Once an element is missing none can follow it, so the loop ends here and
                    // does not report the remaining rows one by one.
                    break;
                }
                if (c.integer) {
                    EXPECT_EQ(in.Int64OfElement(element, "V"), *c.integer);
                    // For example -2147483648 is the smallest int and is read, while 2147483648
                    // has to throw and must not wrap to a negative number.
                    if (*c.integer >= std::numeric_limits<int>::min() && *c.integer <= std::numeric_limits<int>::max())
                        EXPECT_EQ(in.IntOfElement(element, "V"), int(*c.integer));
                    else
                        EXPECT_THROW(in.IntOfElement(element, "V"), eXMLConvertError);
                } else {
                    EXPECT_THROW(in.Int64OfElement(element, "V"), eXMLConvertError);
                    EXPECT_THROW(in.IntOfElement(element, "V"), eXMLConvertError);
                }
                if (c.decimal)
                    EXPECT_EQ(in.FloatOfElement(element, "V"), *c.decimal);
                else
                    EXPECT_THROW(in.FloatOfElement(element, "V"), eXMLConvertError);
                element = element.NextSibling();
            }
            return true;
        };
        ASSERT_TRUE(cXMLImport(&handler).ParseFile(Fixture(content)));
    };
    check();
    // Stays in force to the end of the test, so the second check runs entirely under the German
    // region.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    check();
}

// Random decimals as the writer and other programs write them read exactly as the standard
// parser reads them, with either separator.
TEST(XMLReader, DecimalsOfElementsReadAsTheStandardParserReadsThem)
{
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        const double value = spread(random) / std::pow(10.0, double(i % 9));
        char buffer[64];
        // Fixed notation with 0 to 7 decimals, so no exponent appears. The digits are rounded
        // here, and therefore the expected number is later parsed from the text and not taken from
        // value.
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, i % 8).ptr);
    }
    QByteArray content = "<Root>";
    for (const std::string& text : texts) {
        // Each text gives two neighbouring elements, first with a dot and then with a comma. With
        // 0 decimals both are the same.
        std::string comma = text;
        std::replace(comma.begin(), comma.end(), '.', ',');
        content += QByteArray("<V>") + text.c_str() + "</V><V>" + comma.c_str() + "</V>";
    }
    content += "</Root>";
    cRecorder handler;
    handler.onNode = [&](cXMLImport& in, const cXMLNode& root) {
        cXMLNode element = in.FindChildNode(root, "V");
        for (const std::string& text : texts) {
            double expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            // The element advances together with form, so after two rounds it stands on the dot
            // form of the next text. The loop relies on the order in which the elements were
            // written above.
            for (int form = 0; form < 2; ++form, element = element.NextSibling()) {
                const double value = in.FloatOfElement(element, "V");
                EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " (form " << form << ") gave " << value;
            }
        }
        return true;
    };
    ASSERT_TRUE(cXMLImport(&handler).ParseFile(Fixture(content)));
}

// What the project file saver writes comes back unchanged, whatever the encoding kind.
TEST(XMLReader, ReadsBackWhatTheWriterWrote)
{
    // Covers letters outside ASCII, line breaks and tabs, markup characters, a character beyond 16
    // bits, blanks alone and at the ends, control characters and the empty text. The bell literal
    // is split because the "a" after \x07 is a hex digit and would join the escape.
    const QString texts[] = {
        QString::fromUtf8("Heizkörper für Büro, 5 € Rabatt"),
        QString::fromUtf8("Ligne 1\r\nLigne 2\tfin"),
        "a<b & c > d \"q\" 'a'",
        QString::fromUtf8("Smile 😀 and ∑"),
        "   ",
        "  leading and trailing  ",
        QString::fromUtf8("bell\x07"
                          "and vertical\x0Btab"),
        "",
    };
    // All texts come back as they were, save the one with the bell and the vertical tab: XML 1.0
    // can't hold those two characters, so they drop out and the words around them close up.
    const QString expected[] = {
        texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], "belland verticaltab", "",
    };

    for (int kind : {1, 2, 3, 4, 5}) {
        const QString file = kivotest::NewFolder("roundtrip") + "/project.KIVO";
        {
            // The block ends the writer's life before the file is read, and Close is checked
            // first, so a failed write is not mistaken for a reading error.
            cXMLExport writer(false, kind);
            ASSERT_TRUE(writer.Open(file));
            writer.WriteLine("<KIVOData>");
            writer.IncIndent();
            for (int i = 0; i < int(std::size(texts)); ++i) {
                writer.WriteLine(QStringLiteral("<Record Index=\"%1\">").arg(i));
                writer.IncIndent();
                writer.WriteText("Comment", texts[i]);
                // Runs from -3 to 4, so negative numbers and zero are covered.
                writer.WriteInt("Quantity", i - 3);
                writer.WriteFloat("Price", 1234567.89 + i, 2);
                // Day 45323 is 1 February 2024 and the fraction is a time of day. The reader below
                // expects the text 01.02.2024, without the time.
                writer.WriteDate("SaveDate", 45323.73);
                writer.DecIndent();
                writer.WriteLine("</Record>");
            }
            writer.DecIndent();
            writer.WriteLine("</KIVOData>");
            ASSERT_TRUE(writer.Close());
        }

        cRecorder handler;
        int records = 0;
        handler.onNode = [&](cXMLImport& in, const cXMLNode& node) {
            if (in.GetNodeName(node) != "KIVOData")
                return true;
            for (const cXMLNode& record : node.ChildNodes()) {
                // The children of a node may include more than elements, and just the records
                // carry an Index.
                if (!record.IsElement())
                    continue;
                // The attribute ties a record to its expected text, so a record out of order would
                // still be compared with the right one.
                const int i = in.FindAttributeNode(record, "Index").Text().toInt();
                EXPECT_EQ(in.ReadText(record, "Comment"), expected[i]) << "kind " << kind << " text " << i;
                EXPECT_EQ(in.ReadInt(record, "Quantity"), i - 3);
                // Allows a difference in the last bits, because the sum computed here may round
                // differently from the decimal text "1234567.89" and its successors.
                EXPECT_DOUBLE_EQ(in.ReadFloat(record, "Price"), 1234567.89 + i);
                EXPECT_EQ(in.ReadText(record, "SaveDate"), "01.02.2024");
                ++records;
            }
            return true;
        };
        EXPECT_TRUE(cXMLImport(&handler).ParseFile(file)) << kind;
        // Counts the records as well, since a file without any would otherwise pass with no
        // comparison made.
        EXPECT_EQ(records, int(std::size(texts))) << kind;
    }
}

// References in texts and attributes read as the parser reads them, in texts of any length and
// in attributes; one that names a character no file can hold (NUL, a surrogate, beyond U+10FFFF)
// reads as one replacement character, and the rest of the text stays. CDATA and comments hold
// no references. What is read saves as a file that readers accept and that reads back the same.
TEST(XMLReader, ReferencesReadAsTheParserReadsThemAndSaveBackTheSame)
{
    // Complete references, broken ones and near misses. Their expected texts are not listed, as
    // pugixml supplies them through the lambda parsed below.
    std::vector<QByteArray> forms = {
        "&lt;&gt;&amp;&apos;&quot;",
        "&amp;lt;",
        "&unknown;",
        "&",
        "&;",
        "&#;",
        "&#x;",
        "&#X41;",
        "&#65",
        "&#x41",
        "&#65;&#x41;&#x4a;&#x4A;&#0065;",
        "a&b",
        "&#x1F600;&#128512;",
        "&#252;&#xfc;",
        "&#13;&#10;&#9;",
        "& #65;",
        "&#6 5;",
        "&am",
        "&ampx;",
        "&quot",
        "&#-1;",
        "&#+65;",
        "&#xg;",
        "&#6&#65;",
        "&apos",
        "&ap;",
        "&#8;x&#x1f;",
        "&#xFFFE;y",
        "&#65533;",
        "\xC3\xBC&#x20AC;",
    };
    // Random runs of reference pieces against the parser's own decoding.
    std::mt19937 random(20261216);
    // There is no "<" and no quote among the characters, so a random form can't open a tag or end
    // an attribute value.
    const char pieces[] = "&#x;0123456789aAfFgG lt amp apos quot";
    // Those that name a character no file can hold are the table's below.
    const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]*);"));
    // Tells whether all numeric references in a form name a character a file can hold. Group 1 is
    // the "x" of a hexadecimal one and group 2 its digits. Digits that don't convert, such as none
    // at all or "a" in a decimal reference, don't count against the form. The random forms have at
    // most 14 characters, which leaves 11 decimal or 10 hexadecimal digits, so the 64-bit number
    // can't overflow.
    const auto holdable = [&numeric](const QByteArray& form) {
        for (const QRegularExpressionMatch& m : numeric.globalMatch(QString::fromLatin1(form))) {
            bool ok = false;
            const qulonglong code = m.captured(2).toULongLong(&ok, m.captured(1).isEmpty() ? 10 : 16);
            if (ok && (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
                return false;
        }
        return true;
    };
    for (int i = 0; i < 3000; ++i) {
        QByteArray form;
        // From 1 to 14 characters. The length taken from pieces leaves out its terminating NUL,
        // which must not get into a form.
        for (int n = 1 + int(random() % 14); n > 0; --n)
            form += pieces[random() % (sizeof pieces - 1)];
        if (holdable(form))
            forms.push_back(form);
    }
    const auto parsed = [](const QByteArray& form) {
        pugi::xml_document document;
        const QByteArray xml = "<V>" + form + "</V>";
        // The extra flag keeps a text made of blanks alone, which pugixml drops by default and
        // which random forms can produce. XMLCharsOnly is then applied because pugixml decodes a
        // reference such as &#8; to the control character itself.
        EXPECT_TRUE(
            document.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single));
        return XMLCharsOnly(QString::fromUtf8(document.first_child().child_value()));
    };
    // 57343 is 0xDFFF, the last surrogate, and 1114112 is 0x110000, the first number beyond
    // Unicode. The neighbours dbff and dc00 must give two replacement characters and not be joined
    // to one character as a surrogate pair. Numbers too long for 64 bits also give one replacement
    // each.
    const std::pair<QByteArray, QString> unholdable[] = {
        {"a&#0;b", QString::fromUtf8("a\uFFFDb")},
        {"&#x0000;&#00;", QString::fromUtf8("\uFFFD\uFFFD")},
        {"&#xD800;", QString::fromUtf8("\uFFFD")},
        {"x&#57343;y&#xdbff;&#xdc00;", QString::fromUtf8("x\uFFFDy\uFFFD\uFFFD")},
        {"&#x110000;&#1114112;", QString::fromUtf8("\uFFFD\uFFFD")},
        {"&#99999999999999999999;&#xFFFFFFFFF41;.", QString::fromUtf8("\uFFFD\uFFFD.")},
    };
    std::vector<std::pair<QByteArray, QString>> cases;
    for (const QByteArray& form : forms)
        cases.emplace_back(form, parsed(form));
    cases.insert(cases.end(), std::begin(unholdable), std::end(unholdable));
    // A text longer than the quick paths and a reference at its very end.
    cases.emplace_back(QByteArray(300, 'w') + "&#0;" + QByteArray(300, 'v') + "&#0;",
                       QString(300, u'w') + QChar(0xFFFD) + QString(300, u'v') + QChar(0xFFFD));

    QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root>";
    for (const auto& [form, expected] : cases) {
        // A quote inside the value would end the attribute. Writing it as a reference leaves the
        // expected text the same, so element and attribute share one expectation.
        QByteArray attribute = form;
        attribute.replace("\"", "&quot;");
        content += "<V A=\"" + attribute + "\">" + form + "</V>";
    }
    // The comment has to stay the last child of Root, because the check below takes it with
    // back().
    content += "<C><![CDATA[&#0;&amp;]]></C><!--&#0;&amp;--></Root>";

    std::vector<QString> read;
    cRecorder handler;
    handler.onNode = [&](cXMLImport& in, const cXMLNode& root) {
        if (!root.IsElement())
            return true;
        EXPECT_EQ(root.ChildNodes().back().NodeName(), "#comment");
        EXPECT_EQ(root.ChildNodes().back().NodeValue(), QStringLiteral("&#0;&amp;"));
        cXMLNode element = in.FindChildNode(root, "V");
        for (const auto& [form, expected] : cases) {
            SCOPED_TRACE(form.toStdString());
            EXPECT_EQ(element.NodeValue().value_or(QString()), expected);
            EXPECT_EQ(in.FindAttributeNode(element, "A").Text(), expected);
            // Keeps the text as it was read, not the expected one, since this is what gets saved
            // and read again further down.
            read.push_back(element.NodeValue().value_or(QString()));
            element = element.NextSibling();
        }
        EXPECT_EQ(in.ReadText(root, "C"), QStringLiteral("&#0;&amp;"));
        return true;
    };
    ASSERT_TRUE(cXMLImport(&handler).ParseFile(Fixture(content)));
    // Also catches a handler that never reached Root, which would leave the list empty and the
    // saving part below with nothing to compare.
    ASSERT_EQ(read.size(), cases.size());

    for (int kind : {1, 2, 4}) {
        SCOPED_TRACE(kind);
        const QString file = kivotest::NewFolder("references") + "/saved.xml";
        {
            // The writer is closed and gone before xmllint and the importer open the file.
            cXMLExport writer(false, kind);
            ASSERT_TRUE(writer.Open(file));
            writer.WriteLine("<Root>");
            for (const QString& text : read)
                writer.WriteText("V", text);
            writer.WriteLine("</Root>");
            ASSERT_TRUE(writer.Close());
        }
        QProcess lint;
        // Needs xmllint in the search path, and waitForFinished fails if it can't be started. With
        // --noout the program prints no document, so any text on its error output is a complaint
        // about the file.
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        ASSERT_TRUE(lint.waitForFinished());
        EXPECT_EQ(lint.readAllStandardError(), QByteArray());
        EXPECT_EQ(lint.exitCode(), 0);

        std::vector<QString> again;
        cRecorder reader;
        reader.onNode = [&](cXMLImport& in, const cXMLNode& root) {
            // No filter for the root is needed: a top-level node without a V child ends the loop
            // at once. The elements are told from other siblings inside the loop.
            for (cXMLNode element = in.FindChildNode(root, "V"); element; element = element.NextSibling())
                if (element.IsElement())
                    again.push_back(element.NodeValue().value_or(QString()));
            return true;
        };
        ASSERT_TRUE(cXMLImport(&reader).ParseFile(file));
        EXPECT_EQ(again, read);
    }
}

// Damaged files end in a message or a walk, never in a crash (the sanitizer build runs this too).
TEST(XMLReader, DamagedFilesNeverCrash)
{
    RecordingDisplay display;
    // The fixed seed gives the same 300 files in each run, so a crash can be repeated.
    std::mt19937 gen(42);
    for (int round = 0; round < 300; ++round) {
        // Works on a copy, as kSmall is shared by the other tests.
        QByteArray damaged = kSmall;
        // Overwrites one to five bytes with random values. A byte may happen to get its old value
        // or one that does no harm, so the test can't demand that a file is refused.
        const int flips = 1 + int(gen() % 5);
        for (int f = 0; f < flips; ++f)
            damaged[qsizetype(gen() % unsigned(damaged.size()))] = char(gen());
        // Every fourth file is also cut short, at a length from 0 to one below the full size, so
        // an empty file may occur.
        if (round % 4 == 0)
            damaged.truncate(qsizetype(gen() % unsigned(damaged.size())));
        cRecorder handler;
        // Reads each child of a node as text and as number, so the readers meet damaged content
        // too. Values that can't be converted are expected here and are swallowed one at a time,
        // so the walk goes on to the next child.
        handler.onNode = [](cXMLImport& in, const cXMLNode& node) {
            for (const cXMLNode& child : node.ChildNodes()) {
                try {
                    in.ReadText(node, in.GetNodeName(child));
                } catch (const eXMLConvertError&) {
                }
                try {
                    in.ReadFloat(node, in.GetNodeName(child));
                } catch (const eXMLConvertError&) {
                }
            }
            return true;
        };
        // The display serves all rounds, so the messages of this round are the growth of the list
        // and not its size.
        const int before = int(display.shown.size());
        try {
            const bool ok = cXMLImport(&handler).ParseFile(Fixture(damaged));
            // The handler never refuses a node, so a false result comes from the file itself and
            // must have brought exactly one message, and a true one none.
            EXPECT_EQ(int(display.shown.size()) - before, ok ? 0 : 1);
        } catch (const eXMLConvertError& error) {
            // Bytes of another encoding than the damaged declaration names: the caller's error.
            EXPECT_GT(error.Line(), 0);
            // An exception takes the place of the message. Both together would report the same
            // damage twice.
            EXPECT_EQ(int(display.shown.size()), before);
        }
    }
}
