// Fonts: name resolution, reuse, measurement and bold scaling, dictionaries and the TrueType
// objects.

#include "pdfwriter/tests/PdfCoreSupport.h"

#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFTrueType.h"

#include "pdfwriter/tests/PdfTestSupport.h"
#include "platform/testing/TestHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace vexopdf;
using pdftest::Doc;
using pdftest::InflatedStream;
using pdftest::ObjectBody;
using pdftest::Written;

TEST(FontNames, ResolveToBaseFontsAndSubtypes)
{
    // Letter case and hyphens do not matter for recognising Times New Roman, and its style becomes
    // part of the base font name. Symbol and ZapfDingbats have no styled variants, so bold leaves
    // their names alone. Names outside the standard families pass through unchanged and make a
    // TrueType font; their style does not show in GetName.
    const struct {
        const char* request;
        bool bold, italic;
        const char* name;
        bool standard;
    } cases[] = {
        {"Times New Roman", false, false, "Times-Roman", true},
        {"TIMES NEW ROMAN", true, false, "Times-Bold", true},
        {"times-new-roman", true, true, "Times-BoldItalic", true},
        {"Times-Roman", false, true, "Times-Italic", true},
        {"Arial", false, false, "Arial", true},
        {"Arial", true, false, "Arial,Bold", true},
        {"Arial", true, true, "Arial,BoldItalic", true},
        {"Arial", false, true, "Arial,Italic", true},
        // Any letter case keeps the style.
        {"arial", true, false, "Arial,Bold", true},
        {"arial", false, false, "arial", true},
        {"Helvetica", true, true, "Helvetica-BoldOblique", true},
        {"Courier", false, true, "Courier-Oblique", true},
        {"Symbol", true, false, "Symbol", true},
        {"ZapfDingbats", true, false, "ZapfDingbats", true},
        {"Tahoma", true, false, "Tahoma", false},
        {"Lucida Sans", false, false, "Lucida Sans", false},
    };
    for (const auto& c : cases) {
        // The arguments are object number, generation, font index, requested name and style bits,
        // where 1 is bold and 2 is italic.
        const cPDFFont font(1, 0, 1, c.request, static_cast<std::uint8_t>((c.bold ? 1 : 0) | (c.italic ? 2 : 0)));
        EXPECT_EQ(font.GetName(), c.name) << c.request;
        EXPECT_EQ(font.Subtype(), c.standard ? "/Type1" : "/TrueType") << c.request;
        // A plain font has no text format at all, so callers have to expect null here.
        EXPECT_EQ(font.TextFormat() != nullptr, c.bold || c.italic) << c.request;
    }
}

TEST(FontNames, MeasureNamesDropStyleSuffixes)
{
    // Measuring needs a family name without its style. Suffixes such as ",Bold" or "-BoldOblique"
    // are cut, and Helvetica is measured as Arial. "-Roman" is not a style suffix, so Times-Roman
    // stays whole while Times-Bold becomes Times.
    const std::pair<const char*, const char*> cases[] = {
        {"Helvetica-BoldOblique", "Arial"}, {"Helvetica", "Arial"},         {"Arial,Bold", "Arial"},
        {"Arial,BoldItalic", "Arial"},      {"Times-Bold", "Times"},        {"Times-BoldItalic", "Times"},
        {"Times-Roman", "Times-Roman"},     {"Courier-Oblique", "Courier"}, {"Tahoma", "Tahoma"},
    };
    for (const auto& [name, measured] : cases)
        EXPECT_EQ(MeasureFontName(name), measured) << name;
}

TEST(Fonts, RequestsReuseTheirFont)
{
    Doc doc;
    cPDFFonts& fonts = doc.file.Fonts();
    const cPDFTextFormat bold(true, false);
    const cPDFTextFormat none(false, false);
    // The returned pointers are compared by identity: the same request has to give the same
    // object, or the file would carry duplicate fonts.
    cPDFFont* arialBold = fonts.GetFont(doc.factory, "Arial", &bold);
    EXPECT_EQ(fonts.GetFont(doc.factory, "Arial", &bold), arialBold);
    cPDFFont* arial = fonts.GetFont(doc.factory, "Arial", nullptr);
    EXPECT_NE(arial, arialBold);
    // A format with neither bold nor italic is a plain request.
    EXPECT_EQ(fonts.GetFont(doc.factory, "Arial", &none), arial);
    // Every family is reused, not only Arial.
    cPDFFont* helvetica = fonts.GetFont(doc.factory, "Helvetica", nullptr);
    EXPECT_EQ(fonts.GetFont(doc.factory, "Helvetica", nullptr), helvetica);
    cPDFFont* times = fonts.GetFont(doc.factory, "Times New Roman", &bold);
    // Both spellings resolve to Times-Bold and so share one font. Tahoma is not resolved to a
    // standard name, so there a different letter case makes a second font.
    EXPECT_EQ(fonts.GetFont(doc.factory, "times new roman", &bold), times);
    cPDFFont* tahoma = fonts.GetFont(doc.factory, "Tahoma", nullptr);
    EXPECT_EQ(fonts.GetFont(doc.factory, "Tahoma", nullptr), tahoma);
    EXPECT_NE(fonts.GetFont(doc.factory, "tahoma", nullptr), tahoma);
    // The six are Arial bold, Arial, Helvetica, Times bold, Tahoma and tahoma. Indexes start at 1
    // and follow the order of creation; they give the resource names /F1, /F2 and so on, so they
    // must have no gaps or repeats.
    EXPECT_EQ(fonts.Count(), 6u);
    for (std::size_t i = 0; i < fonts.Count(); ++i)
        EXPECT_EQ(fonts.At(i)->index, static_cast<int>(i + 1));
}

TEST(Fonts, BoldWidthFactorByFamilyAndSize)
{
    // The factor narrows the measured width of bold text. Helvetica shares Arial's value at size
    // 10, Times has its own, and Courier and Tahoma get 0.9. Without bold it is 1, for italic too.
    const cPDFFont arialBold(1, 0, 1, "Arial", 1);
    const cPDFFont helveticaBold(1, 0, 1, "Helvetica", 1);
    const cPDFFont timesBold(1, 0, 1, "Times New Roman", 1);
    const cPDFFont courierBold(1, 0, 1, "Courier", 1);
    const cPDFFont tahomaBold(1, 0, 1, "Tahoma", 1);
    const cPDFFont arialItalic(1, 0, 1, "Arial", 2);
    const cPDFFont arial(1, 0, 1, "Arial", 0);
    // The Arial factor does not rise evenly with the size: 0.848 at 4, 0.8602 at 8, 0.868 at 10,
    // but 0.9 at 1 and below. Sizes 36 and 72 share 0.9095. Times goes from 0.999 at 7.5 to 0.926
    // at 11, and is 0.926 at 4 as well.
    const struct {
        const cPDFFont* font;
        double size;
        double factor;
    } cases[] = {
        {&arialBold, 10, 0.868},  {&arialBold, 8, 0.8602},     {&arialBold, 12, 0.87},   {&arialBold, 24, 0.887},
        {&arialBold, 36, 0.9095}, {&arialBold, 72, 0.9095},    {&arialBold, 4, 0.848},   {&arialBold, 1, 0.9},
        {&arialBold, 0.5, 0.9},   {&helveticaBold, 10, 0.868}, {&timesBold, 10, 0.9845}, {&timesBold, 7.5, 0.999},
        {&timesBold, 11, 0.926},  {&timesBold, 12, 0.926},     {&timesBold, 4, 0.926},   {&courierBold, 10, 0.9},
        {&tahomaBold, 10, 0.9},   {&arialItalic, 10, 1.0},     {&arial, 10, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(static_cast<double>(c.font->BoldWidthFactor(c.size)), c.factor) << c.font->GetName() << ' ' << c.size;
}

TEST(Fonts, MeasureAsTheWindowsCanvasDoes)
{
    // Liberation Sans stands in for Arial: "A" advances 1366/2048 em, 45 pixels at the 67-pixel
    // measuring em; the line is ascent 61 plus descent 15 pixels.
    const cPDFFont arial(1, 0, 1, "Arial", 0);
    // A measured pixel counts as 0.015 of the font size. At size 10 that makes 45 * 0.15 = 6.75
    // for the width and (61 + 15) * 0.15 = 11.4 for the height.
    EXPECT_DOUBLE_EQ(static_cast<double>(arial.TextWidth("A", 10)), 6.75);
    EXPECT_DOUBLE_EQ(static_cast<double>(arial.TextHeight(10)), 11.4);
    EXPECT_EQ(arial.TextWidth("", 10), 0);
    // Bold text is measured bold and compressed by the factor.
    const cPDFFont bold(1, 0, 1, "Arial", 1);
    // Dividing by the factor brings back the bold width before compression, which has to exceed
    // the plain width. Had the plain face been measured for both, the two would be equal.
    EXPECT_GT(bold.TextWidth("Wasser", 10) / 0.868L, arial.TextWidth("Wasser", 10));

    // A TrueType font writes and measures at 0.93 of the size.
    const cPDFFont trueType(1, 0, 1, "Liberation Sans", 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(trueType.ScaledSize(10)), 9.3);
    EXPECT_DOUBLE_EQ(static_cast<double>(trueType.TextWidth("Hallo", 10)),
                     static_cast<double>(arial.TextWidth("Hallo", 10) * 0.93L));
    EXPECT_DOUBLE_EQ(static_cast<double>(trueType.TextHeight(10)), static_cast<double>(arial.TextHeight(10) * 0.93L));
}

TEST(Fonts, Type1DictionaryCarriesNameAndEncoding)
{
    cPDFFont font(8, 0, 2, "Arial", 1);
    EXPECT_EQ(Written(font),
              "8 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Arial,Bold\n /Encoding /WinAnsiEncoding >>\nendobj\n");
    // A font cannot be copied: its number and index identify one object, and Clone throws instead
    // of making a second.
    EXPECT_THROW(font.Clone(), ePDFError);
}

TEST(Fonts, OneResourceDictionaryServesEveryLaterPage)
{
    Doc doc;
    doc.factory.newPage();                                                                    // 1-2 catalog, tree; 3-6 page
    doc.factory.createText("a", 10, 10, 50, 5, 7, 10, "Helvetica", 0, nullptr, false, false); // 7 font, 8 dic
    doc.factory.newPage();                                                                    // 9-12
    doc.factory.createText("b", 10, 10, 50, 5, 7, 10, "Helvetica", 0, nullptr, false, false);
    const std::string text = doc.Text();
    // The resources of both pages, 4 and 10, refer to the same dictionary 8. The second text finds
    // its font already there and takes no number, so the next free one is still 13 after the
    // second page's 9 to 12.
    EXPECT_EQ(ObjectBody(text, 4), "<< /Font 8 0 R\n>>\n");
    EXPECT_EQ(ObjectBody(text, 10), "<< /Font 8 0 R\n>>\n");
    EXPECT_EQ(ObjectBody(text, 8), "<< /F1 7 0 R\n>>\n");
    EXPECT_EQ(doc.factory.NextObjectNumber(), 13);

    // A page made before the first font has none.
    Doc early;
    early.factory.newPage();
    early.factory.newPage();
    early.factory.createText("a", 10, 10, 50, 5, 7, 10, "Arial", 0, nullptr, false, false);
    const std::string earlyText = early.Text();
    EXPECT_EQ(ObjectBody(earlyText, 4), "<< \n>>\n");
    EXPECT_EQ(ObjectBody(earlyText, 8), "<< /Font 12 0 R\n>>\n");
}

namespace {

// Builds a one-letter document and keeps both the written text and the document, so that a test
// can check the output and then ask the font which face it found.
struct TrueTypeDoc {
    Doc doc;
    std::string text;
    explicit TrueTypeDoc(bool embed, const char* name = "Liberation Sans", std::uint8_t style = 0)
    {
        // Has to be set before the text call, which is what makes the font and the objects
        // belonging to it.
        doc.factory.embedFontFiles = embed;
        const cPDFTextFormat format((style & 1) != 0, (style & 2) != 0);
        // 1-6 catalog, tree and page; 7 font, 8 font dictionary, 9 file, 10 descriptor, 11 widths.
        doc.factory.createText("A", 10, 10, 50, 5, 7, 10, name, 0, style ? &format : nullptr, false, false);
        text = doc.Text();
    }
};

} // namespace

namespace {

// The widths array's numbers.
std::vector<int> Widths(const std::string& body)
{
    std::vector<int> values;
    // Expects a form like "[ 278 667]": a space before a number and the closing bracket right
    // after the last one. Position 0 is skipped as the opening bracket. The loop ends when the
    // character after a number is not a space; a space before the bracket would make stoi throw.
    for (std::size_t pos = 1; pos < body.size() && body[pos] == ' ';) {
        const std::size_t end = body.find_first_of(" ]", pos + 1);
        values.push_back(std::stoi(body.substr(pos + 1, end - pos - 1)));
        pos = end;
    }
    return values;
}

// An unreadable file gives an empty string, so the caller checks for that before using it as the
// expected font program.
std::string FileContent(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(TrueTypeFonts, DictionaryDescriptorAndWidthsOfTheInstalledFace)
{
    // The numbers 9, 10 and 11 are taken even with embedding off, so object references do not
    // depend on that switch.
    TrueTypeDoc plain(false);
    EXPECT_EQ(ObjectBody(plain.text, 7),
              "<< /Type /Font\n/Subtype /TrueType\n /Name /F1 /BaseFont /LiberationSans /Encoding /WinAnsiEncoding  "
              "/FirstChar 32 /LastChar 255 /Widths 11 0 R /FontDescriptor 10 0 R \n>>\n");
    // Without embedding the font file's number holds an empty stream.
    EXPECT_EQ(ObjectBody(plain.text, 9), "<< /Length 0>>\nstream\n\nendstream\n");
    // The face's box, cap height, ascent and descent in thousandths of the em, with embedding
    // off as on: they describe the glyphs the widths come from. No program referred to.
    EXPECT_EQ(ObjectBody(plain.text, 10), "<< /Type /FontDescriptor\n/FontBBox[-544 -303 1302 980]/FontName/LiberationSans "
                                          "/Flags 34/StemV 136/CapHeight 688/Ascent 905/Descent -212/ItalicAngle 0\n>>\n");

    // Liberation Sans has Arial's widths: keyed by the WinAnsi code, 0x80 is the euro sign and
    // 0x80 to 0x9F the typographic characters, not the C1 controls of the same Unicode number.
    const std::vector<int> widths = Widths(ObjectBody(plain.text, 11));
    // Codes 32 to 255 make 224 entries, and the width of a code stands at index code - 32.
    ASSERT_EQ(widths.size(), 224u);
    // Codes are unsigned because a signed char from 0x80 up would turn negative and index before
    // the start of the array.
    const std::pair<unsigned char, int> arial[] = {
        {' ', 278},   {'A', 667},  {'W', 944},   {'i', 222},  {0x80, 556}, {0x82, 222}, {0x84, 333}, {0x85, 1000},
        {0x89, 1000}, {0x8A, 667}, {0x8C, 1000}, {0x91, 222}, {0x93, 333}, {0x95, 350}, {0x96, 556}, {0x97, 1000},
        {0x99, 1000}, {0x9C, 944}, {0x9F, 667},  {0xA0, 278}, {0xC4, 667}, {0xDF, 611}, {0xE4, 556}, {0xFF, 500},
    };
    for (const auto& [code, width] : arial)
        EXPECT_EQ(widths[code - 32], width) << "code " << int(code);

    // Style 3 is bold and italic. The font's /BaseFont carries the style suffix, while the
    // descriptor's /FontName keeps the bare family name.
    TrueTypeDoc styled(false, "Liberation Serif", 3);
    EXPECT_NE(ObjectBody(styled.text, 7).find(" /BaseFont /LiberationSerif,BoldItalic /Encoding"), std::string::npos);
    EXPECT_NE(ObjectBody(styled.text, 10).find("/FontName/LiberationSerif /Flags"), std::string::npos);
    EXPECT_NE(ObjectBody(styled.text, 10).find("/ItalicAngle 0 /FontWeight 700\n"), std::string::npos);
    // Times New Roman's bold italic widths: "A" 667, "W" 889.
    const std::vector<int> serif = Widths(ObjectBody(styled.text, 11));
    ASSERT_EQ(serif.size(), 224u);
    EXPECT_EQ(serif['A' - 32], 667);
    EXPECT_EQ(serif['W' - 32], 889);
}

TEST(TrueTypeFonts, EmbedsTheFaceOfTheRequestedStyle)
{
    const struct {
        std::uint8_t style;
        const char* file;
    } cases[] = {{0, "LiberationSans-Regular.ttf"},
                 {1, "LiberationSans-Bold.ttf"},
                 {2, "LiberationSans-Italic.ttf"},
                 {3, "LiberationSans-BoldItalic.ttf"}};
    for (const auto& c : cases) {
        TrueTypeDoc doc(true, "Liberation Sans", c.style);
        const cPDFFont& font = *doc.doc.file.Fonts().At(0);
        cPDFFontFile* program = const_cast<cPDFFont&>(font).GetFontFile(doc.doc.factory);
        // Without a face there would be no path to read the original from, so this has to hold
        // before the comparison.
        ASSERT_TRUE(program->HasFace());
        EXPECT_NE(program->FacePath().find(c.file), std::string::npos) << program->FacePath();
        const std::string original = FileContent(program->FacePath());
        ASSERT_FALSE(original.empty());
        const std::string body = ObjectBody(doc.text, 9);
        // /Length1 is the size of the font program before compression, so it must equal the size
        // of the installed file, while /Length counts the packed bytes.
        EXPECT_EQ(body.rfind("<</Length1 " + std::to_string(original.size()) + "/Length ", 0), 0u) << body.substr(0, 40);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole font files.
        EXPECT_TRUE(InflatedStream(body) == original) << c.file;
        // /FontWeight appears only when the bold bit is set, and the descriptor refers to the
        // embedded program as object 9.
        EXPECT_NE(ObjectBody(doc.text, 10)
                      .find("/ItalicAngle 0" + std::string(c.style & 1 ? " /FontWeight 700" : "") + "\n/FontFile2 9 0 R >>"),
                  std::string::npos)
            << ObjectBody(doc.text, 10);
    }
}

TEST(TrueTypeFonts, ANameNoFaceCarriesIsMeasuredAndNotEmbedded)
{
    TrueTypeDoc doc(true, "Vexo No Such Face");
    // A whole, empty stream that nothing refers to: never an object without a body.
    EXPECT_EQ(ObjectBody(doc.text, 9).rfind("<</Length1 0/Length ", 0), 0u);
    EXPECT_EQ(InflatedStream(ObjectBody(doc.text, 9)), "");
    // With no face to ask, the descriptor falls back to fixed values. It has no /FontFile2,
    // although embedding is on, because there is no program to refer to.
    EXPECT_EQ(ObjectBody(doc.text, 10), "<< /Type /FontDescriptor\n/FontBBox[0 0 595 842]/FontName/VexoNoSuchFace "
                                        "/Flags 34/StemV 136/CapHeight 891/Ascent 891/Descent -216/ItalicAngle 0\n>>\n");
    // Measured with Arial's stand-in, in thousandths of the em: "A" is 45 pixels at the
    // 67-pixel em, 675, the width its alignment was measured with.
    const std::vector<int> widths = Widths(ObjectBody(doc.text, 11));
    ASSERT_EQ(widths.size(), 224u);
    // 45 pixels * 15 = 675. The installed Liberation Sans gives 667 from its own design widths, so
    // this value shows that the measured path was taken.
    EXPECT_EQ(widths['A' - 32], 675);

    const std::string path = (kivotest::NewFolder("ttf") + "/missing-face.pdf").toStdString();
    ASSERT_TRUE(doc.doc.file.Save(path));
    EXPECT_TRUE(pdftest::ReadersAccept(QString::fromStdString(path)));
}

TEST(TrueTypeFonts, TahomaHasItsOwnDescriptorValues)
{
    // Bold adds 262144 to /Flags, raises /StemV from 138 to 171 and adds the weight. Both lines
    // end in a line break, so the plain one cannot match a descriptor that goes on with
    // /FontWeight.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, " /Flags 4/StemV 138/CapHeight 764/Ascent 764/Descent -206/ItalicAngle 0\n"},
        {1, " /Flags 262148/StemV 171/CapHeight 764/Ascent 764/Descent -206/ItalicAngle 0 "
            "/FontWeight 700\n"},
    };
    for (const auto& [style, line] : cases) {
        // The descriptor values are chosen whatever the letter case, although the two spellings
        // count as different fonts when requested.
        for (const char* name : {"Tahoma", "tahoma"}) {
            TrueTypeDoc doc(false, name, style);
            EXPECT_NE(ObjectBody(doc.text, 10).find(line), std::string::npos) << name << ' ' << int(style);
        }
    }
}
