// Number forms, the digest, and the generic objects: dictionary, text, container, object list,
// streams with their drawing elements, page tree, text element and link.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include "pdfwriter/src/ClsMD5.h"
#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFObjLst.h"
#include "pdfwriter/src/ClsPDFObjectStream.h"
#include "pdfwriter/src/ClsPDFText.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <random>

using namespace vexopdf;
using pdftest::Lines;
using pdftest::Written;

// Fifteen significant digits are kept and trailing zeros dropped, so 10 mm in points,
// 28.34645669291338..., becomes 28.3464566929134. Zero has a single form: -0.0 and tiny negative
// values must come out as "0" without a sign.
TEST(NumberForms, GeneralFormIsShortestWithFifteenDigits)
{
    // 0.025f is a float widened to double, about 0.02500000037, so 400 steps give 10.0000001490116
    // and not 10. The last rows pin the border of the noise rule: 9.9e-10 is already zero, while
    // 1.5e-9 is still written out.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {10.0 * 72 / 25.4, "28.3464566929134"},
        {400 * static_cast<double>(0.025f), "10.0000001490116"},
        {785.196850393701, "785.196850393701"},
        {0.5, "0.5"},
        {-12.25, "-12.25"},
        {595.275590551181, "595.275590551181"},
        {1e14, "100000000000000"},
        {0.0001, "0.0001"},
        // PDF has no exponent form: small and large values are written out.
        {0.00005, "0.00005"},
        {-0.000012345, "-0.000012345"},
        {1.5e-9, "0.0000000015"},
        {1e15, "1000000000000000"},
        {-2.5e17, "-250000000000000000"},
        // The noise of a difference of equal coordinates is zero.
        {-1.13686837721616e-13, "0"},
        {5.7e-14, "0"},
        {-9.9e-10, "0"},
        {99999.99999999999, "100000"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

// The general form takes a shortcut through an extended product; it must agree with the exact
// rounding wherever the two could part: at half-way digits, at carries over nines, at powers of
// ten, at the coordinates a page really has, and over random values of every magnitude.
TEST(NumberForms, GeneralFormShortcutAgreesWithExactRounding)
{
    // Literals such as 123456789012344.5, 12345678901234.25 and 1234567890123.125 are exact in
    // binary, so they are true ties at the fifteenth digit. 999999999999999.5 is a tie that also
    // carries over nines into a sixteenth digit. Others are rounded when read: 9007199254740993.0
    // is held as 9007199254740992.
    std::vector<double> values = {
        1.000000000000005,
        1.0000000000000051,
        1.0000000000000049,
        2.675,
        0.30000000000000004,
        9.999999999999995,
        9.9999999999999947,
        9.9999999999999964,
        99999.99999999999,
        999999999999999.5,
        999999999999999.4,
        123456789012345.65,
        0.1234567890123455,
        0.000000001234567890123455,
        1e-9,
        1.0000000000000002e-9,
        4503599627370496.5,
        9007199254740993.0,
        1e16,
        123456789012344.5,
        12345678901234.25,
        1234567890123.125,
        1.7976931348623157e308,
        0.1,
        0.7,
        1.0 / 7.0,
        2.0 / 3.0,
    };
    // Steps of a hundredth of a millimetre from -30 mm to 300 mm, since an inch has 72 points and
    // 2540 hundredths. Step 1000 is 28.3464566929134 points.
    for (int hundredths = -3000; hundredths <= 30000; ++hundredths) {
        values.push_back(hundredths * 72.0 / 2540.0);
        // The same steps times the widened float factor, whose error of about 1.5e-8 relative
        // fills the later digits that a clean factor would leave zero.
        values.push_back(hundredths * static_cast<double>(0.025f));
    }
    // The fractions a colour byte can produce, from 0 to 1; most of them never end in decimal, as
    // 1/255 = 0.00392156862745098...
    for (int k = 0; k <= 255; ++k)
        values.push_back(k / 255.0);
    for (int k = -9; k <= 16; ++k) {
        // Just below a power of ten the fifteenth digit is worth 1e-15 of it, so the rounding
        // limit lies at 5e-16: a factor of 1 - 4e-16 should round up to the power and 1 - 6e-16
        // should stay at nines. Above the power the unit is ten times larger, which puts the limit
        // near 1 + 5e-15.
        const double power = std::pow(10.0, k);
        for (double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300), power * (1 - 4e-16),
                         power * (1 - 6e-16), power * (1 + 5e-15)})
            values.push_back(v);
    }
    // The constant seed makes the engine deliver the same numbers in each run, so a failure can be
    // repeated. The distributions may still turn them into different values under another standard
    // library.
    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<long long> fifteen(100000000000000LL, 999999999999999LL);
    for (int i = 0; i < 40000; ++i) {
        // The remainder walks through the exponents -9 to 16, so each power of ten gets its share
        // of the 40000 rounds. Each round adds four values: one plain random number and three
        // around a tie.
        const double scale = std::pow(10.0, static_cast<double>(i % 26) - 9.0);
        values.push_back(unit(random) * scale);
        // A 16-digit decimal ending in 5 sits right on a half-way point of the 15-digit form.
        const double tie = (static_cast<double>(fifteen(random)) * 10 + 5) * scale * 1e-15;
        // Drawing 123456789012345 gives 1234567890123455, scaled to 1.234567890123455 times the
        // power of ten. That decimal seldom has an exact double, and the products round too, so
        // the value can land on either side of the tie; the two neighbours added next widen the
        // coverage to both sides.
        values.push_back(tie);
        values.push_back(std::nextafter(tie, 0.0));
        values.push_back(std::nextafter(tie, 1e300));
    }
    // Counts every disagreement, while only the first ten are printed, so that a broken shortcut
    // does not flood the log with thousands of failures.
    int differing = 0;
    for (double v : values) {
        // Both signs are tried because rounding must depend on the magnitude alone.
        for (double signed_ : {v, -v}) {
            // The order of the conditions matters: the counter is raised only after the two texts
            // were found to differ. The values are printed as hexadecimal floats because a decimal
            // print could hide the last bit that decides the case.
            if (FormatGeneral(signed_) != FormatGeneralRounded(signed_) && ++differing <= 10)
                ADD_FAILURE() << std::hexfloat << signed_ << ": " << FormatGeneral(signed_) << " against "
                              << FormatGeneralRounded(signed_);
        }
    }
    EXPECT_EQ(differing, 0);
    // The Append forms must add to what the string already holds and put no separator of their own
    // between numbers; that is why the two results stand directly next to each other.
    std::string appended = "x ";
    AppendGeneral(appended, 10.0 * 72 / 25.4);
    AppendFixed(appended, -2.5, 0);
    EXPECT_EQ(appended, "x 28.3464566929134-3");
}

TEST(NumberForms, FixedDecimalsRoundHalfAwayFromZero)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {128.0 / 255, 1, "0.5"}, {100.0 / 255, 1, "0.4"}, {1.0, 1, "1.0"},  {0.0, 1, "0.0"},
        {86.8, 2, "86.80"},      {100.0, 2, "100.00"},    {0.25, 1, "0.3"}, {595.2755, 0, "595"},
        {841.8898, 0, "842"},    {10.25, 1, "10.3"},      {-2.5, 0, "-3"},  {9.95, 1, "10.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberForms, LiteralEscapingDoublesBackslashFirst)
{
    // If the brackets were escaped first, the backslashes put before them would be doubled in the
    // next step and the brackets would again stand unescaped in the PDF string.
    EXPECT_EQ(EscapeLiteral("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(EscapeLiteral("plain"), "plain");
    EXPECT_EQ(EscapeLiteral(""), "");
}

// In a PDF name "#" starts a two-digit hex code, so "#" itself must become #23 or a reader would
// take the characters after it for a code. The regular range runs from "!" to "~", and both ends
// stay as they are. The byte E9 can be negative as a char, so its code must come from the unsigned
// value.
TEST(NumberForms, NameEscapingLeavesOnlyRegularCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"LiberationSans", "LiberationSans"},
        {"Arial,Bold", "Arial,Bold"},
        {"A/B (C)", "A#2FB#20#28C#29"},
        {"<x>[y]{z}%", "#3Cx#3E#5By#5D#7Bz#7D#25"},
        {"Nr#1", "Nr#231"},
        {"\xE9t\xE9\x7F\x01!~", "#E9t#E9#7F#01!~"},
        {"", ""},
    };
    for (const auto& [name, escaped] : cases)
        EXPECT_EQ(EscapeName(name), escaped) << name;
}

// MD5 appends one marker byte and an 8-byte length and fills up to blocks of 64 bytes. 55 bytes
// are the most that fit into one block with these nine; 56 need a second one. The last input has a
// zero byte inside and is built with an explicit length, so a digest that stops at the zero would
// fail.
TEST(MD5, MatchesTheRfc1321TestSuite)
{
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
        // Padding boundaries and a longer input.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5Hex(c.input), c.digest) << c.input.size() << " bytes";
}

// Plain entries keep the order in which they were added, and equal ones are repeated. Sub-entries
// are gathered under their key, and the keys come out sorted: XObject, Font, ExtGState are written
// as ExtGState, Font, XObject. Line breaks and blanks are part of the expected text, including the
// line end after "<<" when neither a type nor a plain entry follows.
TEST(Dictionary, WritesTypeEntriesAndSubDictionaries)
{
    const struct {
        const char* type;
        std::vector<std::string> entries;
        std::vector<std::pair<std::string, std::string>> subs;
        const char* body;
    } cases[] = {
        {"Pages", {}, {}, "<< /Type /Pages \n>>\n"},
        {"", {}, {}, "<< \n>>\n"},
        {"Page",
         {"Parent 2 0 R", "MediaBox [ 0 0 595 842 ]"},
         {},
         "<< /Type /Page \n/Parent 2 0 R\n/MediaBox [ 0 0 595 842 ]\n>>\n"},
        {"", {"Author (x)", "Creator (VAV_Izeriv)"}, {}, "<< /Author (x)\n/Creator (VAV_Izeriv)\n>>\n"},
        {"",
         {"Font 8 0 R"},
         {{"XObject", "/Image1 9 0 R"}, {"XObject", "/Image2 11 0 R"}},
         "<< /Font 8 0 R\n/XObject <</Image1 9 0 R /Image2 11 0 R >> >>\n"},
        {"", {}, {{"XObject", "/Image1 9 0 R"}}, "<< \n/XObject <</Image1 9 0 R >> >>\n"},
        {"", {"A 1", "A 1"}, {}, "<< /A 1\n/A 1\n>>\n"},
        {"",
         {},
         {{"XObject", "/X"}, {"Font", "/F"}, {"ExtGState", "/G"}},
         "<< \n/ExtGState <</G >> /Font <</F >> /XObject <</X >> >>\n"},
    };
    for (const auto& c : cases) {
        cPDFObjectDic dic(4, 0, c.type, "");
        for (const auto& e : c.entries)
            dic.addEntry(e);
        for (const auto& [key, value] : c.subs)
            dic.addSubEntry(key, value);
        EXPECT_EQ(Written(dic), std::string("4 0 obj\n") + c.body + "endobj\n");
    }
}

// An object without text still gets its blank line between "obj" and "endobj". Writing also
// records the offset in the object, which is why one cross-reference entry exists after the first
// Written call.
TEST(Objects, TextObjectAndReferences)
{
    cPDFObjectString empty(5, 0, "label", "");
    EXPECT_EQ(Written(empty), "5 0 obj\n\nendobj\n");
    EXPECT_EQ(cPDFObject::GetReference(empty), "5 0 R");
    ASSERT_EQ(empty.XRefs().size(), 1u);
    EXPECT_EQ(empty.XRefs()[0].offset, 0);

    cPDFStringOutput out;
    // A cross-reference line has a set length of 20 bytes: ten digits, a blank, five digits, a
    // blank, the letter, a blank and the line end. PDF readers compute the position of an entry
    // from this length, so one longer line would shift all that follow.
    empty.WriteXRefLine(out, 123, 0, 'n');
    EXPECT_EQ(out.Text(), "0000000123 00000 n \n");
    // Eleven digits of offset, or six digits in the second field, do not fit their columns, so an
    // exception is expected instead of a line that is too long.
    EXPECT_THROW(empty.WriteXRefLine(out, 12345678901LL, 0, 'n'), ePDFError);
    EXPECT_THROW(empty.WriteXRefLine(out, 1, 123456, 'n'), ePDFError);
}

TEST(Objects, WideTextBecomesWindows1252WithSubstitutes)
{
    cPDFObjectString object(1, 0, "", "");
    cPDFStringOutput out;
    // The return value counts written bytes, line end included: 80 for the euro sign, E4 for the a
    // with diaeresis, "?" for the Chinese character that Windows-1252 lacks, and the line end make
    // 4.
    EXPECT_EQ(object.WriteWideText(out, u"\u20ac\u00e4\u4e2d", true), 4);
    EXPECT_EQ(out.Text(), "\x80\xe4?\n");
}

TEST(Objects, ContainerWritesTheWrappedObjectAndNeverWritesItself)
{
    cPDFObjectString wrapped(7, 0, "", "body");
    {
        // The container only points to the wrapped object, so that object must outlive it. The
        // inner block ends the container's life first, and the write after the block shows that
        // the wrapped object was not deleted with it.
        cPDFObjectContainer container(&wrapped);
        EXPECT_EQ(container.GetNumber(), 7);
        cPDFStringOutput out;
        // The offset passed to the container has to end up in the wrapped object, because the
        // cross-reference line is made from it: 42 here, found again below as 0000000042.
        container.WriteObject(out, 42);
        EXPECT_EQ(out.Text(), "7 0 obj\nbody\nendobj\n");
        ASSERT_EQ(wrapped.XRefs().size(), 1u);
        EXPECT_EQ(wrapped.XRefs()[0].offset, 42);
        cPDFStringOutput xref;
        container.WriteXRefEntries(xref);
        EXPECT_EQ(xref.Text(), "0000000042 00000 n \n");
        container.SetTag(3);
        EXPECT_EQ(wrapped.GetTag(), 3);
        EXPECT_EQ(container.Clone()->GetNumber(), 7);
    }
    // The container is gone, the wrapped object is not.
    EXPECT_EQ(Written(wrapped), "7 0 obj\nbody\nendobj\n");
}

namespace {

// Counts destructions in a variable of the test. The counter is held by reference and must outlive
// the object. The destructor is virtual, so deleting through a base pointer is counted as well.
struct Counted : cPDFObjectString {
    Counted(int number, int& deaths) : cPDFObjectString(number, 0, "", ""), m_deaths(deaths) {}
    ~Counted() override { ++m_deaths; }
    int& m_deaths;
};

} // namespace

TEST(ObjectList, SortsByNumberAndDeletesOwnedObjectsOnce)
{
    // The counter and the outside object are declared before the block of the list, so both still
    // exist when the list destroys its contents.
    int deaths = 0;
    cPDFObjectString outside(2, 0, "", "");
    {
        cPDFObjLst list;
        list.add(std::make_unique<Counted>(3, deaths));
        list.add(std::make_unique<Counted>(1, deaths));
        // The list takes ownership of the container but not of the object behind it. For sorting,
        // the container counts as number 2, the number of the wrapped object, so it has to move
        // between 1 and 3.
        list.add(std::make_unique<cPDFObjectContainer>(&outside));
        list.sortByNumber();
        ASSERT_EQ(list.Count(), 3u);
        for (std::size_t i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.At(i)->GetNumber(), static_cast<int>(i + 1));
    }
    // Two and not three: the container dies with the list too, but it is not a Counted object, and
    // what it points to stays alive.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(outside.GetNumber(), 2);
}

// The line end before "endstream" is a separator and does not count in Length: an empty stream has
// length 0 and still shows a blank line. In the second stream "0 0 m" has 5 bytes and " S\n" has
// 3, which makes 8. The appended parts are temporaries, so the page must hold their content itself
// by the time it is written.
TEST(Stream, UncompressedBodyCountsContentBytesOnly)
{
    cPDFObjectStream empty(5, 0, "");
    EXPECT_EQ(Written(empty), "5 0 obj\n<< /Length 0>>\nstream\n\nendstream\nendobj\n");
    cPDFObjectStream page(6, 0, "");
    page.appendContent(cPDFObjectStream(0, 0, "0 0 m"));
    page.appendContent(cPDFObjectStream(0, 0, " S\n"));
    EXPECT_EQ(Written(page), "6 0 obj\n<< /Length 8>>\nstream\n0 0 m S\n\nendstream\nendobj\n");
}

TEST(Stream, CompressedContentInflatesBackExactly)
{
    std::string big;
    // 7919 has no common factor with 10007, so the remainders repeat only after 10007 numbers and
    // the text does not shrink to almost nothing. The result has to exceed 64 KB, which the
    // assertion after the loop guards should the numbers be changed.
    for (int i = 0; i < 20000; ++i)
        big += std::to_string(i * 7919 % 10007) + ' ';
    ASSERT_GT(big.size(), 65536u);
    for (const std::string& input : {std::string(), std::string("BT ET\n"), big}) {
        cPDFObjectStream stream(3, 0, input);
        stream.compressed = true;
        const std::string text = Written(stream);
        const std::string head = "3 0 obj\n<</Length ";
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 40);
        const std::size_t lengthEnd = text.find(' ', head.size());
        // Length is read back from the written header and then used to locate the end of the data.
        // The remaining text must be exactly the trailer, so a Length that is off by a single byte
        // fails.
        const std::size_t length = std::stoul(text.substr(head.size(), lengthEnd - head.size()));
        EXPECT_EQ(text.substr(lengthEnd, 25), " /Filter/FlateDecode >>\ns");
        const std::size_t data = text.find("stream\n") + 7;
        EXPECT_EQ(text.substr(data + length), "\nendstream\nendobj\n");
        // The 16 spare bytes let a result that is slightly too long show up as a difference
        // instead of a full-buffer error, and they give the empty input a buffer at all.
        // uncompress reads the capacity from size and replaces it with the number of bytes
        // produced.
        std::string inflated(input.size() + 16, '\0');
        uLongf size = static_cast<uLongf>(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(text.data() + data),
                             static_cast<uLong>(length)),
                  Z_OK);
        inflated.resize(size);
        EXPECT_EQ(inflated, input);
    }
}

// Colours hold red in the lowest byte and blue in the third: 0x00FF8000 is red 0, green 128, blue
// 255 and gives 0.0 0.5 1.0. The flag selects the fill operator rg or the stroke operator RG. The
// plain number 100 is therefore a dark red, 100/255 = 0.4.
TEST(Stream, ColourOperatorsAndDashPatterns)
{
    EXPECT_EQ(cPDFObjectStream::colourOperator(0x00FF8000, true), " 0.0 0.5 1.0 rg");
    EXPECT_EQ(cPDFObjectStream::colourOperator(0, false), " 0.0 0.0 0.0 RG");
    EXPECT_EQ(cPDFObjectStream::colourOperator(0x0000FF, false), " 1.0 0.0 0.0 RG");
    EXPECT_EQ(cPDFObjectStream::colourOperator(100, true), " 0.4 0.0 0.0 rg");

    const cPDFObjectStream stream(0, 0, "");
    const char* patterns[] = {" [] 0 d ",  " [1] 0 d ", " [2] 0 d ",  " [3] 0 d ",
                              " [5] 0 d ", " [8] 0 d ", " [12] 0 d ", " [1 2 5 2] 0 d "};
    // Style 0 is the solid line and still writes an empty dash array, which in PDF clears a dash
    // set earlier.
    for (int style = 0; style < 8; ++style)
        EXPECT_EQ(stream.dashPattern(style), patterns[style]) << style;
    pdftest::MessageRecorder recorder;
    EXPECT_EQ(stream.dashPattern(9), "");
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"line type not supported"});
}

TEST(DrawingElements, RectangleAndLineOperators)
{
    const double x = 56.6929133858268;
    // Line widths are given in quarter points, so 4 becomes "1 w" and 2 becomes "0.5 w"; -1 leaves
    // the operator out and the width in force applies. Without a fill the path ends with s, close
    // and stroke; with a fill both colours are written and it ends with b, which also fills.
    const struct {
        std::int32_t lineWidth, lineType, stroke, fill;
        const char* text;
    } rects[] = {
        {4, 0, 0, kNoFill, "1 w 56.6929133858268 700 100 50 re s\n"},
        {-1, 0, 0, kNoFill, "56.6929133858268 700 100 50 re s\n"},
        {-1, 1, 0, kNoFill, " [1] 0 d 56.6929133858268 700 100 50 re s\n"},
        {4, 0, 0x0000FF, 0x0000FF, "1 w  1.0 0.0 0.0 RG\n 1.0 0.0 0.0 rg\n56.6929133858268 700 100 50 re b\n"},
        {2, 0, 0, 0x00FF8000, "0.5 w  0.0 0.0 0.0 RG\n 0.0 0.5 1.0 rg\n56.6929133858268 700 100 50 re b\n"},
    };
    for (const auto& r : rects)
        EXPECT_EQ(cPDFRectangle(0, 0, x, 700, 100, 50, r.lineWidth, r.lineType, r.stroke, r.fill).getContent(), r.text);

    // Unlike the rectangle, a line writes its width in each case: 0 and -1 both give "0 w", which
    // PDF defines as the thinnest line the device can draw.
    const struct {
        std::int32_t width, style, colour;
        const char* text;
    } lines[] = {
        {4, 0, 0x0000FF, "1 w  1.0 0.0 0.0 RG\n10 20 m 100 20 l s\n"},
        {-1, 0, 0, "0 w  0.0 0.0 0.0 RG\n10 20 m 100 20 l s\n"},
        {0, 0, 0, "0 w  0.0 0.0 0.0 RG\n10 20 m 100 20 l s\n"},
        {2, 1, 0, "0.5 w  [1] 0 d  0.0 0.0 0.0 RG\n10 20 m 100 20 l s\n"},
        {2, 7, 0, "0.5 w  [1 2 5 2] 0 d  0.0 0.0 0.0 RG\n10 20 m 100 20 l s\n"},
    };
    for (const auto& l : lines)
        EXPECT_EQ(cPDFLine(0, 0, 10, 20, 100, 20, l.width, l.style, l.colour).getContent(), l.text);

    // An unknown style costs only the dash pattern. The line is still drawn with its width and
    // colour, and one message reports the style.
    pdftest::MessageRecorder recorder;
    EXPECT_EQ(cPDFLine(0, 0, 10, 20, 100, 20, 4, 9, 0).getContent(), "1 w  0.0 0.0 0.0 RG\n10 20 m 100 20 l s\n");
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST(PageTree, ListsKidsAndWritesTheSameBodyTwice)
{
    // With no page the tree writes no dictionary at all. The kids are objects on the test's stack,
    // passed by address, and must live until the last write.
    cPDFPages pages(2, 0);
    EXPECT_EQ(Written(pages), "2 0 obj\nendobj\n");
    cPDFObjectDic first(3, 0, "Page", "");
    cPDFObjectDic second(7, 0, "Page", "");
    pages.addKid(&first);
    EXPECT_EQ(Written(pages), "2 0 obj\n<< /Type /Pages \n/MediaBox [0 0 595 842]\n/Kids [3 0 R]\n/Count 1\n>>\nendobj\n");
    pages.addKid(&second);
    // Writing must not add to stored entries: if Kids and Count were appended to the dictionary at
    // each write, the second text would hold them twice.
    const std::string once = Written(pages);
    EXPECT_EQ(once, "2 0 obj\n<< /Type /Pages \n/MediaBox [0 0 595 842]\n/Kids [3 0 R 7 0 R]\n/Count 2\n>>\nendobj\n");
    EXPECT_EQ(Written(pages), once);
    pdftest::MessageRecorder recorder;
    EXPECT_THROW(pages.Clone(), ePDFError);
    EXPECT_EQ(recorder.messages.size(), 1u);
}

namespace {

} // namespace

TEST(TextElement, WritesFontScaleAndPosition)
{
    cPDFFont helvetica(8, 0, 1, "Helvetica", 0);
    // 20 mm from the left and from the top edge of an A4 page, in points: 20 * 72 / 25.4 = 56.69
    // and 841.89 - 56.69 = 785.20. PDF counts y upwards from the bottom.
    const double x = 56.6929133858268, y = 785.196850393701;
    const cPDFText text(0, 0, "Hallo", x, y, 100, 20, 7, 10, helvetica, 0, 0, 0, 1.0, 0.9);
    const std::vector<std::string> lines = Lines(text.getContent());
    const double lh = static_cast<double>(helvetica.TextHeight(10));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "BT /F1 10 Tf");
    EXPECT_EQ(lines[1], "1 0 0 1 0 0 Tm");
    EXPECT_EQ(lines[2], " 100.00 Tz");
    EXPECT_EQ(lines[3], " 0 Tw");
    // The given y is the top of the text box, while Td needs the baseline, which is placed three
    // quarters of the text height below it.
    EXPECT_EQ(lines[4], FormatGeneral(x) + ' ' + FormatGeneral(y - 0.75 * lh) + " Td 0.0 0.0 0.0 rg");
    EXPECT_EQ(lines[5], "(Hallo) Tj");
    EXPECT_EQ(lines[6], "ET");
}

TEST(TextElement, AlignsLikeAKeypad)
{
    cPDFFont arial(8, 0, 1, "Arial", 0);
    const double x = 100, y = 500, w = 200, h = 40;
    const double tw = static_cast<double>(arial.TextWidth("Mitte", 12));
    const double lh = static_cast<double>(arial.TextHeight(12));
    // The digits lie as on a number pad: 7 to 9 at the top, 4 to 6 in the middle, 1 to 3 at the
    // bottom, each row from left to right. In the bottom row a quarter of the text height stays
    // free below the baseline. The values 0 and 10 lie outside the pad: they leave y unchanged,
    // and 0 aligns right while 10 aligns left.
    const struct {
        int alignment;
        double x, y;
    } cases[] = {
        {7, x, y - 0.75 * lh},
        {8, x + (w - tw) * 0.5, y - 0.75 * lh},
        {9, x + (w - tw), y - 0.75 * lh},
        {4, x, y - (0.75 * lh * 0.5 + 0.5 * h)},
        {5, x + (w - tw) * 0.5, y - (0.75 * lh * 0.5 + 0.5 * h)},
        {1, x, y - (h - 0.25 * lh)},
        {3, x + (w - tw), y - (h - 0.25 * lh)},
        {0, x + (w - tw), y},
        {10, x, y},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines =
            Lines(cPDFText(0, 0, "Mitte", x, y, w, h, c.alignment, 12, arial, 0, 0, 0, 1, 0.9).getContent());
        ASSERT_GE(lines.size(), 5u);
        // Takes the two numbers before Td apart at the blank. They were printed with fifteen
        // digits, so they are compared with a small tolerance and not for equality.
        const std::string position = lines[4].substr(0, lines[4].find(" Td"));
        const std::size_t blank = position.find(' ');
        EXPECT_NEAR(std::stod(position.substr(0, blank)), c.x, 1e-9) << c.alignment;
        EXPECT_NEAR(std::stod(position.substr(blank + 1)), c.y, 1e-9) << c.alignment;
    }
}

TEST(TextElement, EscapesAndBreaksLines)
{
    cPDFFont helvetica(8, 0, 1, "Helvetica", 0);
    const auto shown = [&](const std::string& text) {
        return Lines(cPDFText(0, 0, text, 0, 100, 100, 20, 7, 10, helvetica, 0, 0, 0, 1, 0.9).getContent())[5];
    };
    EXPECT_EQ(shown("a(b)c\\d"), "(a\\(b\\)c\\\\d) Tj");
    // CR LF and a single LF both start a new line, and the CR of the pair disappears. Td moves
    // relative to the start of the previous line, so each break repeats the same step of -10. A CR
    // alone is no break and stays in the string.
    EXPECT_EQ(shown("A\r\nB\nC"), "(A) Tj 0 -10 Td (B) Tj 0 -10 Td (C) Tj");
    EXPECT_EQ(shown("A\rB"), "(A\rB) Tj");
    EXPECT_EQ(shown(""), "() Tj");
}

TEST(TextElement, RenderModesAndDecorations)
{
    cPDFFont helvetica(8, 0, 1, "Helvetica", 0);
    const auto content = [&](int renderMode, int decoration, double size) {
        return cPDFText(0, 0, "Hi", 10, 100, 100, 20, 7, size, helvetica, 0x0000FF, renderMode, decoration, 1, 0.9).getContent();
    };
    // The render mode is written between the position and the colour. Mode 5 is reported and its
    // Tr operator left out, so the text keeps the mode in force.
    EXPECT_NE(content(1, 0, 10).find(" Td  1 Tr 2 w 1.0 0.0 0.0 rg\n"), std::string::npos);
    EXPECT_NE(content(2, 0, 10).find(" Td  2 Tr 0.5 g 1.0 0.0 0.0 rg\n"), std::string::npos);
    EXPECT_NE(content(3, 0, 10).find(" Td  3 Tr 1.0 0.0 0.0 rg\n"), std::string::npos);
    {
        pdftest::MessageRecorder recorder;
        EXPECT_NE(content(5, 0, 10).find(" Td  1.0 0.0 0.0 rg\n"), std::string::npos);
        EXPECT_EQ(recorder.messages, std::vector<std::string>{"Not yet supported: Rendering"});
    }

    const double lh = static_cast<double>(helvetica.TextHeight(12));
    // The decoration ends where the text ends: the starting x of 10 plus the measured width at the
    // same size.
    const double xe = static_cast<double>(helvetica.TextWidth("Hi", 12)) + 10;
    const std::vector<std::string> both = Lines(content(0, 3, 12));
    // Seven lines belong to the text itself and decoration 3 adds two strokes, at 0.9 and 0.5 of
    // the text height below the top. Their width is a tenth of the font size, 1.2 for 12 points.
    ASSERT_EQ(both.size(), 9u);
    EXPECT_EQ(both[7], "1.2 w 10 " + FormatGeneral(100 - 0.9 * lh) + " m " + FormatGeneral(xe) + ' '
                           + FormatGeneral(100 - 0.9 * lh) + " l  s");
    EXPECT_EQ(both[8], "1.2 w 10 " + FormatGeneral(100 - 0.5 * lh) + " m " + FormatGeneral(xe) + ' '
                           + FormatGeneral(100 - 0.5 * lh) + " l  s");
    // Up to 10 points the width in force is used.
    EXPECT_EQ(Lines(content(0, 1, 10))[7].substr(0, 3), "10 ");
}

TEST(Link, WritesHighlightRectangleAndEscapedAddress)
{
    // Modes 0 and 1 both give I, which inverts the area when clicked; N shows nothing, O inverts
    // the border and P looks pressed.
    const struct {
        int mode;
        const char* highlight;
    } modes[] = {{0, " /H /I"}, {1, " /H /I"}, {2, " /H /N"}, {3, " /H /O"}, {4, " /H /P"}};
    for (const auto& m : modes) {
        // The y passed in is the upper edge, and the height is subtracted for the lower one: 720 -
        // 20 = 700. The 150 appears unchanged as the right edge of the rectangle.
        cPDFURI link(9, 0, "https://example.com/", 56.6929133858268, 720, 150, 20, m.mode);
        EXPECT_EQ(Written(link), std::string("9 0 obj\n<< /Type/Annot /Subtype/Link ") + m.highlight
                                     + "/Rect[ 56.6929133858268 700 150 720 ]/BS<</W 0/Type/Border/S/S>>"
                                       "/A<</URI(https://example.com/) /S/URI>> >>\nendobj\n");
    }
    // The last bracket has no partner, so without its backslash it would end the PDF string too
    // early and damage the dictionary. The height of 0 makes the lower and upper edge equal, both
    // 10.
    cPDFURI odd(9, 0, "https://x.test/a(1)\\b)", 0, 10, 10, 0, 0);
    const std::string text = Written(odd);
    EXPECT_NE(text.find("/A<</URI(https://x.test/a\\(1\\)\\\\b\\)) /S/URI>>"), std::string::npos);
    EXPECT_NE(text.find("/Rect[ 0 10 10 10 ]"), std::string::npos);
}
