// The library as the main program meets it: loaded with dlopen and driven only through its
// exports. Every file written here is checked by qpdf and read back with poppler's tools.

#include "pdfwriter/tests/PdfTestSupport.h"
#include "pdfwriter/tests/PictureBuilders.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include "platform/DynamicLibrary.h"
#include "platform/testing/TestHome.h"
#include "platform/Version.h"
#include "pdfwriter/include/VexoPDF32.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <malloc.h>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

using pdftest::Cp;

namespace {

// The types come from the header through decltype, which evaluates nothing, so the tests follow a
// changed signature without linking against the library. Each member has to be named like its
// export without the prefix _vexopdf_, because BIND in SetUp builds the symbol name from it.
struct Api {
    decltype(&_vexopdf_initDLL) initDLL;
    decltype(&_vexopdf_releaseDLL) releaseDLL;
    decltype(&_vexopdf_getDLLVersion) getDLLVersion;
    decltype(&_vexopdf_createPDF) createPDF;
    decltype(&_vexopdf_savePDF) savePDF;
    decltype(&_vexopdf_newPage) newPage;
    decltype(&_vexopdf_createDocInfo) createDocInfo;
    decltype(&_vexopdf_createRectangle) createRectangle;
    decltype(&_vexopdf_createLine) createLine;
    decltype(&_vexopdf_createColorText) createColorText;
    decltype(&_vexopdf_createText) createText;
    decltype(&_vexopdf_createColoredText) createColoredText;
    decltype(&_vexopdf_createLink) createLink;
    decltype(&_vexopdf_createImage) createImage;
    decltype(&_vexopdf_createGraphic) createGraphic;
    decltype(&_vexopdf_createCheckbox) createCheckbox;
    decltype(&_vexopdf_createEditControl) createEditControl;
    decltype(&_vexopdf_setOptions) setOptions;
};

// Each test loads the library afresh, so its document table starts empty.
class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // fontconfig frees its process-wide caches only at exit; unloaded with our library after
        // every test it would leave them to LeakSanitizer. The main program's window library
        // keeps it loaded the same way.
        static void* fontconfig = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_GLOBAL);
        (void)fontconfig;
    }

    // The steps depend on each other: load, look up each export, then unlock with the access
    // string. An ASSERT that fails leaves SetUp at once and the test body is not run, but TearDown
    // still is, possibly with some pointers not yet bound.
    void SetUp() override
    {
        ASSERT_TRUE(m_lib.Load(VEXOPDF_LIBRARY)) << m_lib.ErrorText().toStdString();
// The member name serves twice, as the target and, with # in front, as the text of the symbol
// name. It expands to two statements, so it must not be the sole body of an if.
#define BIND(name)                                                \
    api.name = m_lib.Bind<decltype(api.name)>("_vexopdf_" #name); \
    ASSERT_NE(api.name, nullptr) << #name
        BIND(initDLL);
        BIND(releaseDLL);
        BIND(getDLLVersion);
        BIND(createPDF);
        BIND(savePDF);
        BIND(newPage);
        BIND(createDocInfo);
        BIND(createRectangle);
        BIND(createLine);
        BIND(createColorText);
        BIND(createText);
        BIND(createColoredText);
        BIND(createLink);
        BIND(createImage);
        BIND(createGraphic);
        BIND(createCheckbox);
        BIND(createEditControl);
        BIND(setOptions);
#undef BIND
        // A wrong string is answered with -103, as ReturnCodes checks, so 0 here means that the
        // library accepted the string.
        ASSERT_EQ(api.initDLL(VEXOPDF_ACCESS_STRING), 0);
    }
    void TearDown() override
    {
        // The pointer is null when SetUp failed before binding it. Releasing has to come before
        // Unload, since afterwards the pointers in api lead to code that is no longer mapped.
        if (api.releaseDLL)
            api.releaseDLL();
        m_lib.Unload();
    }

    // A new document with the options the main program sets.
    int MainProgramDocument(bool landscape = false)
    {
        // Size 16 covers the whole options record. Orientation is 1 for portrait and 2 for
        // landscape. The factor 0.025 turns font heights into points, so a height of 400 gives 10
        // points. The last field, 0, switches font embedding on.
        const int h = api.createPDF();
        const VexoPdfOptions options{16, static_cast<int16_t>(landscape ? 2 : 1), 0.025f, 1.0f, 0};
        EXPECT_EQ(api.setOptions(h, &options), 0);
        return h;
    }

    // A successful save frees the document, so the handle must not be used after this call. The
    // path is returned even when a check fails, because EXPECT records the failure and goes on.
    QString Save(int handle, const char* name)
    {
        const QString path = kivotest::NewFolder("out") + "/" + name;
        EXPECT_EQ(api.savePDF(handle, QFile::encodeName(path).constData()), 0);
        EXPECT_TRUE(pdftest::ReadersAccept(path));
        return path;
    }

    // Starts with null pointers, which is what the check in TearDown relies on.
    Api api{};

private:
    platform::DynamicLibrary m_lib;
};

// Fixes the time the library writes into its files for as long as the object lives. It has to
// exist before the document is saved and outlast the save. The destructor clears the variable even
// when an ASSERT leaves the test early, so later tests see the real time again.
class FixedClock {
public:
    explicit FixedClock(long long seconds) { ::setenv("VEXOPDF_FIXED_TIME", std::to_string(seconds).c_str(), 1); }
    ~FixedClock() { ::unsetenv("VEXOPDF_FIXED_TIME"); }
};

// Hundredths of a millimetre in points.
double Pt(int hundredths)
{
    // For example 2000 is 20 mm, which gives 20 x 72 / 25.4 = 56.6929133858268 points, the x
    // position found in many of the expected strings below.
    return hundredths / 100.0 * 72 / 25.4;
}

// Compares whole words, so a text with a blank in it must be looked up word by word. The first
// match wins. The result points into the vector, which must therefore outlive it, and is null when
// the word is not on that page. Pages count from 1.
const pdftest::WordBox* FindWord(const std::vector<pdftest::WordBox>& words, const std::string& text, int page = 1)
{
    for (const auto& w : words)
        if (w.text == text && w.page == page)
            return &w;
    return nullptr;
}

// The content stream of a page as qpdf rewrites it in QDF mode with normalised content: qpdf
// tokenises every operator and writes strings with other than plain characters in hex.
std::string PageContent(const std::string& qdf, int page)
{
    // The line end belongs to the marker: without it, page 1 would also match page 10.
    const std::string marker = "%% Contents for page " + std::to_string(page) + "\n";
    const std::size_t at = qdf.find(marker);
    if (at == std::string::npos)
        return {};
    // The search starts at the marker, so the first "stream" line found is the one that opens this
    // page's content. The 7 skips the word and its line end. A page that is not there gives an
    // empty string, which makes the searches of the callers fail visibly.
    const std::size_t start = qdf.find("stream\n", at) + 7;
    return qdf.substr(start, qdf.find("endstream", start) - start);
}

} // namespace

TEST(LibraryFile, ExportsOnlyItsFunctionsAndNeedsNoQt)
{
    // A plain TEST without the fixture: the library is examined as a file on disk and is not
    // loaded.
    const pdftest::ToolResult symbols = pdftest::Run("nm", {"-D", "--defined-only", VEXOPDF_LIBRARY});
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    QStringList exported;
    for (const QString& line : QString::fromStdString(symbols.out).split('\n', Qt::SkipEmptyParts))
        exported << line.section(' ', 2);
    exported.sort();
    // Eighteen is also the number of members in Api, so a new export needs a change in both places
    // and a BIND line in SetUp.
    EXPECT_EQ(exported.size(), 18) << exported.join(' ').toStdString();
    for (const QString& name : exported)
        EXPECT_TRUE(name.startsWith("_vexopdf_")) << name.toStdString();

    // The dynamic section lists the libraries that the loader has to bring in with this one. One
    // Qt entry there would fail the test.
    const pdftest::ToolResult needed = pdftest::Run("readelf", {"-d", VEXOPDF_LIBRARY});
    ASSERT_EQ(needed.exitCode, 0) << needed.err;
    EXPECT_EQ(needed.out.find("libQt"), std::string::npos) << needed.out;

    // This is the version stored in the file, which follows the project. The number that
    // getDLLVersion returns is another one and is checked in ReturnCodes.
    const auto version = platform::ReadFileVersion(VEXOPDF_LIBRARY);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(platform::FormatFileVersion(*version), KIVO_PROJECT_VERSION);
}

TEST_F(Library, ReturnCodes)
{
    const QString folder = kivotest::NewFolder("codes");
    const QString picture = folder + "/picture.jpg";
    // The name ends in .jpg and the file exists, so createImage passes its test for a missing file
    // and fails only on the content.
    kivotest::WriteFile(picture, "not really a picture");
    const std::string picturePath = QFile::encodeName(picture).toStdString();
    const std::string missingPath = QFile::encodeName(folder + "/missing.jpg").toStdString();
    // Null data with length 0. It serves both as an argument that is good enough to reach the
    // handle check and as the empty graphic that cannot be placed.
    const VexoPdfGraphic graphic{VEXOPDF_GRAPHIC_BMP, 1, 1, nullptr, 0};
    const VexoPdfOptions portrait{16, 1, 0.025f, 1.0f, 1};

    EXPECT_EQ(api.createPDF(), 1);
    EXPECT_EQ(api.createPDF(), 2);
    // The calls capture this variable by reference. It stays 2 until the case "a new document
    // after release" sets it to 3, and the later cases then work on that document.
    int doc = 2;
    float version = 0;
    // The rows are one sequence, not separate cases: each relies on the state the rows before it
    // left. Handle 3 is unknown in the rectangle row and valid after the release, for example.
    // They also fix which check comes first: a missing picture gives -3 and a null graphic -104
    // even with a bad handle, while a file that exists with a bad handle gives -101. A save that
    // fails with -4 keeps the document, so the good save after three failed ones still succeeds.
    const struct {
        const char* what;
        std::function<int()> call;
        int code;
    } cases[] = {
        {"right access string", [&] { return api.initDLL(VEXOPDF_ACCESS_STRING); }, 0},
        {"access string in other letter case", [&] { return api.initDLL("vxpdf32kv7qm4tz9lw2r"); }, -103},
        {"no access string", [&] { return api.initDLL(nullptr); }, -103},
        {"empty access string", [&] { return api.initDLL(""); }, -103},
        {"version", [&] { return api.getDLLVersion(&version); }, 0},
        {"save without a page", [&] { return api.savePDF(doc, "/tmp/never-written.pdf"); }, -105},
        {"save, handle 0", [&] { return api.savePDF(0, "/tmp/x.pdf"); }, -101},
        {"new page, unknown handle", [&] { return api.newPage(99); }, -101},
        {"doc info, unknown handle", [&] { return api.createDocInfo(0, "a"); }, -101},
        {"rectangle, unknown handle", [&] { return api.createRectangle(3, 0, 0, 1, 1, 1, 0, 0, 0); }, -101},
        {"line, unknown handle", [&] { return api.createLine(-1, 0, 0, 1, 1, 1, 0, 0); }, -101},
        {"text, unknown handle", [&] { return api.createText(0, "a", 0, 0, 1, 1, 7, 10, "Arial", 0); }, -101},
        {"colour text, unknown handle", [&] { return api.createColorText(0, "a", 0, 0, 1, 1, 7, 10, "Arial", 0, 0); }, -101},
        {"coloured text, unknown handle", [&] { return api.createColoredText(0, "a", 0, 0, 1, 1, 7, 10, "Arial", 0, 0); }, -101},
        {"link, unknown handle", [&] { return api.createLink(0, "u", 0, 0, 1, 1, 0); }, -101},
        {"check box, unknown handle", [&] { return api.createCheckbox(0, "n", 0, 0, 1, 1, 0, 10, "Arial", 0, 0, 1); }, -101},
        {"edit field, unknown handle", [&] { return api.createEditControl(0, "v", "n", 0, 0, 1, 1, 0, 10, "Arial", 0, 0, 0, 0); },
         -101},
        {"options, unknown handle", [&] { return api.setOptions(0, &portrait); }, -101},
        {"image missing, unknown handle", [&] { return api.createImage(0, missingPath.c_str(), 0, 0, 1, 1); }, -3},
        {"image missing", [&] { return api.createImage(doc, missingPath.c_str(), 0, 0, 1, 1); }, -3},
        {"image, no path", [&] { return api.createImage(doc, nullptr, 0, 0, 1, 1); }, -3},
        {"image present, unknown handle", [&] { return api.createImage(0, picturePath.c_str(), 0, 0, 1, 1); }, -101},
        {"graphic null, unknown handle", [&] { return api.createGraphic(0, nullptr, 0, 0, 1, 1); }, -104},
        {"graphic, unknown handle", [&] { return api.createGraphic(0, &graphic, 0, 0, 1, 1); }, -101},
        // A .jpg that is not a JPEG and an empty graphic place nothing and say so.
        {"image not readable", [&] { return api.createImage(doc, picturePath.c_str(), 0, 0, 1, 1); }, -102},
        {"graphic empty", [&] { return api.createGraphic(doc, &graphic, 0, 0, 1, 1); }, -102},
        {"one text makes the first page", [&] { return api.createText(doc, "a", 0, 0, 1, 1, 7, 10, "Arial", 0); }, 0},
        {"release", [&] { return api.releaseDLL(); }, 0},
        // Releasing frees every document; handles are never given out again.
        {"drawing after release", [&] { return api.createLine(doc, 0, 0, 100, 100, 4, 0, 0); }, -101},
        {"saving after release", [&] { return api.savePDF(doc, "/tmp/never-written.pdf"); }, -101},
        {"a new document after release", [&] { return doc = api.createPDF(); }, 3},
        {"drawing", [&] { return api.createLine(doc, 0, 0, 100, 100, 4, 0, 0); }, 0},
        {"new page", [&] { return api.newPage(doc); }, 0},
        {"doc info", [&] { return api.createDocInfo(doc, "a"); }, 0},
        {"doc info again", [&] { return api.createDocInfo(doc, "b"); }, 0},
        {"link", [&] { return api.createLink(doc, "u", 100, 100, 0, 0, 7); }, 0},
        {"save into a missing folder", [&] { return api.savePDF(doc, QFile::encodeName(folder + "/no/such/x.pdf").constData()); },
         -4},
        {"save onto a folder", [&] { return api.savePDF(doc, QFile::encodeName(folder).constData()); }, -4},
        {"save, no path", [&] { return api.savePDF(doc, nullptr); }, -4},
        {"save", [&] { return api.savePDF(doc, QFile::encodeName(folder + "/ok.pdf").constData()); }, 0},
        // A saved document is freed.
        {"save again", [&] { return api.savePDF(doc, QFile::encodeName(folder + "/ok.pdf").constData()); }, -101},
        {"drawing after the save", [&] { return api.createText(doc, "a", 0, 0, 1, 1, 7, 10, "Arial", 0); }, -101},
        {"options after the save", [&] { return api.setOptions(doc, &portrait); }, -101},
        {"next document", [&] { return api.createPDF(); }, 4},
    };
    // Runs on after a failure, so one wrong code can bring further failures in the rows that build
    // on it. Look at the first one reported.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.code) << c.what;
    // Written by the "version" row through its captured reference, so it can be checked only after
    // the loop.
    EXPECT_FLOAT_EQ(version, 1.03f);
    EXPECT_TRUE(pdftest::ReadersAccept(folder + "/ok.pdf"));
    // The first line drawn made page 1 by itself and newPage added page 2. The refused saves and
    // the repeated document information add nothing.
    EXPECT_EQ(pdftest::PdfInfo(folder + "/ok.pdf", "Pages"), "2");
    EXPECT_FALSE(QFile::exists("/tmp/never-written.pdf"));
}

TEST_F(Library, OptionsRecord)
{
    // Builds a record from values in the order of its fields, the claimed size first. The size may
    // be smaller than the real record, which is how the cases below imitate callers with a shorter
    // one.
    const auto options = [](int32_t size, int16_t orientation, float factor, float second, int16_t mode) {
        return VexoPdfOptions{size, orientation, factor, second, mode};
    };
    // The size limits follow the field widths 4 + 2 + 4 + 4 + 2: the factor ends at byte 10, the
    // second factor at 14 and the mode at 16. With size 12 a second factor of 0 and mode 2
    // therefore go unnoticed, and with size 14 only the mode does. Factors from 0.001 to 1000 are
    // accepted. A factor of 0 means "leave as it is" for the first one but is an error for the
    // second. A NaN fails both comparisons with the limits, so it needs a row of its own.
    const struct {
        const char* what;
        VexoPdfOptions record;
        int code;
    } cases[] = {
        {"full portrait", options(16, 1, 0.025f, 1.0f, 1), 0},
        {"orientation 0", options(16, 0, 0.025f, 1.0f, 1), -106},
        {"orientation 3", options(16, 3, 0.025f, 1.0f, 1), -106},
        {"factor 0 keeps the factor", options(16, 1, 0.0f, 1.0f, 1), 0},
        {"factor too small", options(16, 1, 0.0009f, 1.0f, 1), -106},
        {"factor too large", options(16, 1, 1000.5f, 1.0f, 1), -106},
        {"factor not a number", options(16, 1, std::nanf(""), 1.0f, 1), -106},
        {"factor limits", options(16, 1, 1000.0f, 0.001f, 1), 0},
        {"second factor 0", options(16, 1, 0.025f, 0.0f, 1), -106},
        {"second factor not read below 14 bytes", options(12, 1, 0.025f, 0.0f, 2), 0},
        {"mode not read below 16 bytes", options(14, 1, 0.025f, 1.0f, 2), 0},
        {"mode 2 refused", options(16, 1, 0.025f, 1.0f, 2), -2},
        {"other modes ignored", options(16, 1, 0.025f, 1.0f, 7), 0},
        {"too short to hold a factor", options(8, 1, 0.025f, 1.0f, 1), -106},
    };
    // One document takes all the records. A refused record does not spoil the handle for the next
    // one.
    const int h = api.createPDF();
    for (const auto& c : cases)
        EXPECT_EQ(api.setOptions(h, &c.record), c.code) << c.what;
    // A null record is refused with the same code as a bad field, and the handle is valid here, so
    // the code can only come from the record.
    EXPECT_EQ(api.setOptions(h, nullptr), -106);
}

TEST_F(Library, RefusedOptionsKeepWhatEarlierStepsSet)
{
    // Orientation 2 with factor 5000: landscape stays, and the factor becomes 0.0254.
    const int h = api.createPDF();
    // The fields take effect one after the other, and a refusal does not undo what was already
    // set. The orientation comes before the factor and so survives.
    const VexoPdfOptions bad{16, 2, 5000.0f, 1.0f, 0};
    EXPECT_EQ(api.setOptions(h, &bad), -106);
    EXPECT_EQ(api.createText(h, "Quer", 2000, 2000, 10000, 1000, 7, 400, "Helvetica", 0), 0);
    // Second factor 0 at size 16: refused before the embedding mode is read.
    const VexoPdfOptions embed{16, 2, 0.0f, 1.0f, 0};
    // Factor 0 leaves the 0.0254 from before in place. This call is accepted and turns embedding
    // on, which the next one tries to turn off.
    EXPECT_EQ(api.setOptions(h, &embed), 0);
    // Mode 1 would switch embedding off, but the second factor is checked first and ends the call.
    const VexoPdfOptions noEmbed{16, 2, 0.0f, 0.0f, 1};
    EXPECT_EQ(api.setOptions(h, &noEmbed), -106);
    EXPECT_EQ(api.createText(h, "TrueType", 2000, 4000, 10000, 1000, 7, 400, "Liberation Serif", 0), 0);
    const QString path = Save(h, "options.pdf");
    // Width before height shows that the landscape orientation from the first refused call is in
    // force.
    EXPECT_EQ(pdftest::PdfInfo(path, "Page size", 1), "842 x 595 pts (A4)");
    const std::string file = pdftest::FileBytes(path);
    EXPECT_NE(file.find("BT /F1 10.1599998772144 Tf\n"), std::string::npos); // 400 x 0.0254f
    // Embedding stayed on: the descriptor refers to the embedded program.
    EXPECT_NE(file.find("/FontFile2 "), std::string::npos);
    // A font program of length 0 would also have a reference in the descriptor, so the reference
    // alone does not prove the embedding.
    EXPECT_EQ(file.find("<</Length1 0/"), std::string::npos);
}

TEST_F(Library, DocumentWithEveryElementIsReadBack)
{
    const int h = MainProgramDocument();
    // Source literals are UTF-8, while the library takes Windows-1252. Cp converts: the expected
    // content further down has fc for ü and 80 for the euro sign.
    ASSERT_EQ(api.createDocInfo(h, Cp("Jürg Müller (Verkauf)").c_str()), 0);
    // Three texts in boxes of 20..120 mm, left, centred and right.
    ASSERT_EQ(api.createText(h, "Links", 2000, 3000, 10000, 800, 7, 400, "Arial", 0), 0);
    // Text boxes are given as left, top, width and height, so this one spans 20 to 120 mm and its
    // centre is at 70. Links, check boxes and edit fields take two corners instead. The numbers 7,
    // 8 and 9 align left, centred and right.
    ASSERT_EQ(api.createText(h, "Mitte", 2000, 4000, 10000, 800, 8, 400, "Arial", 1), 0);
    ASSERT_EQ(api.createText(h, "Rechts", 2000, 5000, 10000, 800, 9, 400, "Times New Roman", 0), 0);
    // Colours have red in the lowest byte. 0xFF is therefore pure red and appears as "1.0 0.0 0.0
    // rg" in the content.
    ASSERT_EQ(api.createColorText(h, Cp("Grüße äöü éà 100 €").c_str(), 2000, 6000, 17000, 800, 7, 400, "Arial", 0, 0xFF), 0);
    ASSERT_EQ(api.createText(h, "Unterstrichen", 2000, 7000, 17000, 800, 7, 480, "Courier", 4), 0);
    // Line widths count in quarters of a point: 4 becomes "1 w" and the 2 of the rectangle below
    // "0.5 w". Style 1 gives the dash pattern [1], style 0 none.
    ASSERT_EQ(api.createLine(h, 2000, 8000, 19000, 8000, 4, 1, 0x0000FF), 0);
    // The fill has red 0x00, green 0x80 and blue 0xFF, written with one decimal as 0.0 0.5 1.0.
    // The box ends 110 mm below the top; on a page of 841.89 points that puts its lower edge at
    // 530.08, the y value expected in the content.
    ASSERT_EQ(api.createRectangle(h, 2000, 9000, 5000, 2000, 2, 0, 0, 0x00FF8000), 0);
    ASSERT_EQ(api.createLink(h, "https://example.com/q?a=(1)", 2000, 12000, 8000, 12500, 0), 0);
    ASSERT_EQ(api.createCheckbox(h, "Ja", 2000, 13000, 2500, 13500, 0, 400, "Arial", 0, 0, 1), 0);
    // Only the state 1 checks the box. The 2 given here must come out as /Off.
    ASSERT_EQ(api.createCheckbox(h, "Nein", 6000, 13000, 6500, 13500, 0, 400, "Arial", 0, 0, 2), 0);
    ASSERT_EQ(api.createEditControl(h, "42", "Menge", 2000, 14000, 8000, 14600, 0, 400, "Arial", 0, 0, 8, 0), 0);
    ASSERT_EQ(api.newPage(h), 0);
    ASSERT_EQ(api.createText(h, "Zweite Seite", 2000, 2000, 10000, 800, 7, 400, "Helvetica", 0), 0);
    const QString path = Save(h, "every.pdf");

    EXPECT_EQ(pdftest::PdfInfo(path, "Pages"), "2");
    EXPECT_EQ(pdftest::PdfInfo(path, "Page size", 1), "595 x 842 pts (A4)");
    EXPECT_EQ(pdftest::PdfInfo(path, "Page size", 2), "595 x 842 pts (A4)");
    EXPECT_EQ(pdftest::PdfInfo(path, "Author"), "Jürg Müller (Verkauf)");
    EXPECT_EQ(pdftest::PdfInfo(path, "Producer"), "vexo pdf script 0.09");

    const std::string text = pdftest::PdfText(path);
    EXPECT_NE(text.find("Grüße äöü éà 100 €"), std::string::npos) << text;
    EXPECT_NE(pdftest::PdfText(path, false, 2).find("Zweite Seite"), std::string::npos);

    // Coordinates of the words are in points from the top left corner of the page, the same
    // direction as the boxes given to createText, so they can be compared with Pt directly.
    const auto words = pdftest::Words(path);
    const pdftest::WordBox* left = FindWord(words, "Links");
    const pdftest::WordBox* centre = FindWord(words, "Mitte");
    const pdftest::WordBox* right = FindWord(words, "Rechts");
    // The pointers are used without further checks below, so a missing word has to end the test
    // here.
    ASSERT_TRUE(left && centre && right);
    EXPECT_NEAR(left->xMin, Pt(2000), 0.5);
    // The centred and the right aligned word get a wider tolerance than the left one, because
    // their place also depends on the width the library calculates for the text.
    EXPECT_NEAR((centre->xMin + centre->xMax) / 2, Pt(7000), 1.5);
    EXPECT_NEAR(right->xMax, Pt(12000), 1.5);
    // Top alignment: the glyphs sit inside the box's first line.
    EXPECT_GT(left->yMin, Pt(3000) - 1);
    EXPECT_LT(left->yMax, Pt(3800) + 1);
    // The text is "Zweite Seite", of which only the second word is looked up, and on page 2, since
    // words are matched one at a time.
    const pdftest::WordBox* second = FindWord(words, "Seite", 2);
    ASSERT_TRUE(second);
    EXPECT_GT(second->yMin, Pt(2000) - 1);
    EXPECT_LT(second->yMax, Pt(2800) + 1);

    // The operators as qpdf reads them.
    const std::string content = PageContent(pdftest::Qdf(path), 1);
    for (const char* expected : {
             "BT /F1 10.0000001490116 Tf\n1 0 0 1 0 0 Tm\n 100.00 Tz\n 0 Tw\n56.6929133858268 ",
             "BT /F2 10.0000001490116 Tf\n1 0 0 1 0 0 Tm\n 86.80 Tz\n 0 Tw\n",
             " 0.0 0.0 0.0 rg\n(Links) Tj\nET\n",
             " 1.0 0.0 0.0 rg\n<4772fcdf6520e4f6fc20e9e0203130302080> Tj\nET\n",
             "1 w  [1] 0 d  1.0 0.0 0.0 RG\n56.6929133858268 615.11811023622 m 538.582677165354 615.11811023622 l s\n",
             "0.5 w  0.0 0.0 0.0 RG\n 0.0 0.5 1.0 rg\n56.6929133858268 530.07874015748 141.732283464567 "
             "56.6929133858268 re b\n",
             "ET\n1.20000001788139 w 56.6929133858268 ",
         })
        EXPECT_NE(content.find(expected), std::string::npos) << expected << "\n--- in ---\n" << content;

    const std::string file = pdftest::FileBytes(path);
    // Looked up in the raw file, not in the QDF text. The parentheses of the address need a
    // backslash, because they also delimit PDF strings.
    EXPECT_NE(file.find("/A<</URI(https://example.com/q?a=\\(1\\)) /S/URI>>"), std::string::npos);
    EXPECT_NE(file.find("/T (Ja)\n/V /Yes\n"), std::string::npos);
    EXPECT_NE(file.find("/T (Nein)\n/V /Off\n"), std::string::npos);
    EXPECT_NE(file.find("/T (Menge)\n/V (42)\n/DV (42)\n/DA (/F1 10.0 Tf )\n"), std::string::npos);
}

TEST_F(Library, LandscapePagesAndTextFlags)
{
    const int h = MainProgramDocument(true);
    // Flag 4 underlines and 8 strikes out, so 12 does both. A value of -1 has all bits set but
    // must count as no flags at all.
    const struct {
        int flags;
        const char* word;
        bool underlined;
    } cases[] = {{0, "Null", false}, {-1, "Negativ", false}, {4, "Unterstrich", true}, {12, "Beides", true}};
    // Each text gets its own box 15 mm below the last, so that no word covers another when they
    // are read back.
    int y = 2000;
    for (const auto& c : cases) {
        ASSERT_EQ(api.createText(h, c.word, 2000, y, 10000, 800, 7, 400, "Arial", c.flags), 0);
        y += 1500;
    }
    ASSERT_EQ(api.createColoredText(h, "Farbig", 2000, y, 10000, 800, 7, 400, "Arial", 0, 0x00FF00), 0);
    const QString path = Save(h, "landscape.pdf");
    EXPECT_EQ(pdftest::PdfInfo(path, "Page size", 1), "842 x 595 pts (A4)");
    const auto words = pdftest::Words(path);
    ASSERT_TRUE(FindWord(words, "Null"));
    // Checks that heights are measured from the top of the lying page, 210 mm high, and not of an
    // upright one.
    EXPECT_NEAR(FindWord(words, "Null")->yMin, Pt(2000), 3);
    const std::string content = PageContent(pdftest::Qdf(path), 1);
    // Plain texts draw no line; underline draws one, underline with strike-out two.
    std::size_t strokes = 0;
    // The two blanks in the pattern belong to the way text lines are written. The expected 3 is
    // one stroke for "Unterstrich" and two for "Beides".
    for (std::size_t at = content.find(" l  s\n"); at != std::string::npos; at = content.find(" l  s\n", at + 1))
        ++strokes;
    EXPECT_EQ(strokes, 3u);
    EXPECT_NE(content.find("0.0 1.0 0.0 rg\n(Farbig) Tj"), std::string::npos);
}

TEST_F(Library, ColoredTextIsColorText)
{
    // Without a fixed time the two files would differ in date and ID as soon as the second changes
    // between the saves.
    FixedClock clock(1610000000);
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
        const int h = MainProgramDocument();
        // The conditional needs both pointers to have the same type, so differing signatures of
        // the two exports would already stop the build.
        const auto call = i == 0 ? api.createColorText : api.createColoredText;
        ASSERT_EQ(call(h, "Wort", 2000, 2000, 10000, 800, 5, 400, "Arial", 3, 0x123456), 0);
        files[i] = pdftest::FileBytes(Save(h, "colour.pdf"));
    }
    // Compares whole files, so fonts, colours, object numbers and ID have to be equal, not just
    // the visible text.
    EXPECT_EQ(files[0], files[1]);
}

TEST_F(Library, FixedClockMakesFilesReproducible)
{
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    // The time zone is set before the first document, with a rule string that needs no time zone
    // database. In September the rule gives summer time, two hours ahead of UTC, hence the +02'00'
    // below.
    FixedClock clock(1630566165); // 2 September 2021, 09:02:45 in Zurich
    std::string files[2];
    // Both documents are made in the same loaded library, one after the other. Nothing left from
    // the first, such as a counter, may show up in the second.
    for (std::string& file : files) {
        const int h = MainProgramDocument();
        api.createDocInfo(h, "Test");
        api.createText(h, "Immer gleich", 2000, 2000, 10000, 800, 7, 400, "Arial", 0);
        file = pdftest::FileBytes(Save(h, "fixed.pdf"));
    }
    ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(files[0], files[1]);
    EXPECT_NE(files[0].find("/CreationDate (D:20210902090245+02'00')"), std::string::npos);
    // The ID is the MD5 of the local date and time between two fixed words, and the same value
    // stands in both places of the /ID array. The document's content does not enter into it.
    const QByteArray id = QCryptographicHash::hash("VEXOPDF02.09.2021 09:02:45VEXOPDF", QCryptographicHash::Md5).toHex();
    EXPECT_NE(files[0].find(" /ID [<" + id.toStdString() + "><" + id.toStdString() + ">]\n"), std::string::npos);
}

TEST_F(Library, ShapesMatchTheGoldenFile)
{
    // Lines, rectangles, links and fields need no font measurement, so the whole file is fixed.
    FixedClock clock(1630566165);
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    const int h = MainProgramDocument();
    api.createDocInfo(h, "Golden");
    // Runs through line styles 0 to 7 with widths from -1 to 13 and greys from 0 to 0xE0E0E0, one
    // line every 5 mm. The golden file thus also fixes how a negative width is written.
    for (int style = 0; style < 8; ++style)
        api.createLine(h, 2000, 3000 + style * 500, 19000, 3000 + style * 500, style * 2 - 1, style, style * 0x202020);
    // A width of -1 together with no fill, next to a rectangle with a thick styled border and a
    // fill: the two ends of what createRectangle is given.
    api.createRectangle(h, 2000, 8000, 4000, 2000, -1, 0, 0, VEXOPDF_NO_FILL);
    api.createRectangle(h, 7000, 8000, 4000, 2000, 8, 7, 0x0000FF, 0x00FFFF);
    api.createLink(h, "https://example.com/", 2000, 11000, 9000, 11500, 0);
    // Empty names for both boxes, and in the edit field an empty value. What the library writes
    // for them is part of the golden file.
    api.createCheckbox(h, "", 2000, 12000, 2600, 12600, 0, 400, "Arial", 0, 0, 1);
    api.createCheckbox(h, "", 3000, 12000, 3600, 12600, 0, 400, "Arial", 0, 0, 0);
    api.createEditControl(h, "", "Bemerkung", 2000, 13000, 12000, 13700, 0, 400, "Arial", 0, 0, 40, 4096);
    api.newPage(h);
    api.createLink(h, "mailto:info@example.com", 2000, 2000, 9000, 2500, 0);
    const QString path = Save(h, "shapes.pdf");
    ::unsetenv("TZ");
    ::tzset();
    // The time zone is reset before this point, because the ASSERT that follows would leave the
    // function early.
    const std::string golden = pdftest::FileBytes(KIVO_SOURCE_DIR "/pdfwriter/tests/golden/shapes.pdf");
    // A file that cannot be read is reported as such and not as a difference in every byte.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    // Any change in the output fails here, a wanted one too. The message names the new file, so it
    // can be compared with the golden one before that is replaced.
    EXPECT_EQ(pdftest::FileBytes(path), golden) << "compare " << path.toStdString();
}

TEST_F(Library, FailedSavesKeepTheFileThatWasThere)
{
    const int h = MainProgramDocument();
    // The document is made before the first save attempt, so the same handle goes through the
    // refused save and the good one.
    api.createText(h, "Neu", 2000, 2000, 10000, 800, 7, 400, "Arial", 0);
    const QString folder = kivotest::NewFolder("keep");
    const QString locked = kivotest::WriteFile(folder + "/locked.pdf", "old content");
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    // Root may write to a read-only file. The mode then proves nothing, so the refusal is checked
    // only where the system really denies access.
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) {
        EXPECT_EQ(api.savePDF(h, QFile::encodeName(locked).constData()), -4);
        EXPECT_EQ(kivotest::ReadFile(locked), "old content");
    }
    // The document survives a failed save and can be saved elsewhere.
    const QString good = folder + "/" + QString::fromUtf8("Offerte Müller.pdf");
    EXPECT_EQ(api.savePDF(h, Cp(good.toUtf8().constData()).c_str()), 0);
    EXPECT_TRUE(pdftest::ReadersAccept(good));
    EXPECT_NE(pdftest::PdfText(good).find("Neu"), std::string::npos);
}

TEST_F(Library, PicturesFromFilesAndGraphics)
{
    const QString folder = kivotest::NewFolder("pictures");
    // One flat colour is enough here, since the JPEG is compared as bytes and by its size, not by
    // its look.
    std::string rgb(16 * 8 * 3, '\x60');
    const std::string jpeg = pdftest::EncodeJpeg(16, 8, 3, rgb);
    pdftest::Bmp bmp(2, 2, 24);
    // Stored bottom row first, blue-green-red: red and green below, blue and white above.
    bmp.pixels = bmp.Row(std::string("\0\0\xFF\0\xFF\0", 6)) + bmp.Row(std::string("\xFF\0\0\xFF\xFF\xFF", 6));
    // A triangle pointing down, with its base on the upper edge of the window. The brush is
    // 0xFF0000 in COLORREF order, which is blue.
    const std::string wmf = wmftest::WmfBuilder()
                                .Placeable(0, 0, 100, 100)
                                .WindowExt(100, 100)
                                .Brush(0, 0xFF0000)
                                .Polygon({{0, 0}, {100, 0}, {50, 100}})
                                .Eof()
                                .Bytes();
    // Writes the picture and returns its path in the form the library takes. Called inside the
    // cases, so each file is created just before its own call.
    const auto file = [&](const char* name, const std::string& bytes) {
        return QFile::encodeName(kivotest::WriteFile(folder + "/" + name, QByteArray::fromStdString(bytes))).toStdString();
    };
    // The result points into the string, which has to stay alive. This is why the bitmap bytes are
    // kept in bmpBytes first. Width and height are given as 1 x 1 for every graphic, while the
    // list below expects the real sizes, so they must come from the data.
    const auto graphic = [](const std::string& bytes, int format) {
        return VexoPdfGraphic{format, 1, 1, reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int32_t>(bytes.size())};
    };
    const std::string exif = pdftest::EncodeJpeg(16, 8, 3, rgb, false);
    const std::string bmpBytes = bmp.Bytes();
    const VexoPdfGraphic fromBmp = graphic(bmpBytes, VEXOPDF_GRAPHIC_BMP);
    const VexoPdfGraphic fromJpeg = graphic(jpeg, VEXOPDF_GRAPHIC_JPEG);
    const VexoPdfGraphic fromWmf = graphic(wmf, VEXOPDF_GRAPHIC_WMF);
    const VexoPdfGraphic fromExif = graphic(exif, VEXOPDF_GRAPHIC_JPEG);
    // Both copies still point to the full bitmap and only claim another length. 40 bytes are fewer
    // than the 54 that the two headers of a common bitmap take.
    VexoPdfGraphic negative = fromBmp;
    negative.length = -5;
    VexoPdfGraphic cut = fromBmp;
    cut.length = 40;

    const int h = MainProgramDocument();
    // The order matters: the pictures are listed later in the order of these rows. The swapped
    // corners (100, 40) and (70, 20) mm have to give the same box as the usual order.
    const struct {
        const char* what;
        std::function<int()> call;
        int code;
    } cases[] = {
        {"JPEG file", [&] { return api.createImage(h, file("photo.jpg", jpeg).c_str(), 2000, 2000, 6000, 4000); }, 0},
        {"bitmap file, corners swapped",
         [&] { return api.createImage(h, file("b.BMP", bmp.Bytes()).c_str(), 10000, 4000, 7000, 2000); }, 0},
        {"metafile", [&] { return api.createImage(h, file("logo.wmf", wmf).c_str(), 12000, 2000, 16000, 6000); }, 0},
        {"PNG", [&] { return api.createImage(h, file("p.png", "\x89PNG\r\n\x1a\n....").c_str(), 0, 0, 100, 100); }, -102},
        {"bitmap graphic", [&] { return api.createGraphic(h, &fromBmp, 2000, 8000, 4000, 10000); }, 0},
        {"JPEG graphic", [&] { return api.createGraphic(h, &fromJpeg, 5000, 8000, 9000, 10000); }, 0},
        {"metafile graphic", [&] { return api.createGraphic(h, &fromWmf, 10000, 8000, 12000, 10000); }, 0},
        {"EXIF graphic", [&] { return api.createGraphic(h, &fromExif, 0, 0, 100, 100); }, -102},
        {"negative length", [&] { return api.createGraphic(h, &negative, 0, 0, 100, 100); }, -102},
        {"cut bitmap", [&] { return api.createGraphic(h, &cut, 0, 0, 100, 100); }, -102},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.code) << c.what;
    const QString path = Save(h, "pictures.pdf");

    const auto list = pdftest::ImageList(path);
    // Four of the ten calls leave an image: the two metafiles are drawn as forms and the four
    // refused pictures leave nothing.
    ASSERT_EQ(list.size(), 4u);
    // Joins width, height, colour and encoding from the fields of a pdfimages line.
    EXPECT_EQ(list[0][3] + "x" + list[0][4] + " " + list[0][5] + " " + list[0][8], "16x8 rgb jpeg");
    EXPECT_EQ(list[1][3] + "x" + list[1][4] + " " + list[1][5] + " " + list[1][8], "2x2 rgb image");
    EXPECT_EQ(list[2][3] + "x" + list[2][4] + " " + list[2][5] + " " + list[2][8], "2x2 rgb image");
    EXPECT_EQ(list[3][3] + "x" + list[3][4] + " " + list[3][5] + " " + list[3][8], "16x8 rgb jpeg");
    pdftest::Run("pdfimages", {"-j", path, folder + "/x"});
    // Number 0 is the JPEG from the file and number 3 the one from the graphic, both the same
    // source bytes.
    EXPECT_TRUE(pdftest::FileBytes(folder + "/x-000.jpg") == jpeg);
    EXPECT_TRUE(pdftest::FileBytes(folder + "/x-003.jpg") == jpeg);

    // The bitmap lands in 70..100 x 20..40 mm, top row first; the metafile's blue triangle in
    // 120..160 mm, its base at the top.
    const pdftest::Raster page = pdftest::Render(path, 72);
    ASSERT_GT(page.width, 0);
    const auto at = [&](double xMm, double yMm) { return page.AtMm(xMm, yMm); };
    // The bitmap's pixels are 15 mm wide and 10 mm high on the page, so these four points are one
    // in each pixel: blue and white above, red and green below.
    EXPECT_EQ(at(77, 25), 0x0000FFu);
    EXPECT_EQ(at(93, 25), 0xFFFFFFu);
    EXPECT_EQ(at(77, 35), 0xFF0000u);
    EXPECT_EQ(at(93, 35), 0x00FF00u);
    EXPECT_EQ(at(140, 25), 0x0000FFu);
    // Inside the metafile's box but outside the triangle: 35 mm down from the base it has narrowed
    // to 137.5 to 142.5 mm.
    EXPECT_EQ(at(122, 55), 0xFFFFFFu);
}

TEST_F(Library, EmbeddedTrueTypeFontIsTheInstalledFile)
{
    const int h = api.createPDF();
    // Mode 0 embeds TrueType programs. Arial, used in the second text, is still expected as an
    // unembedded Type 1 font.
    const VexoPdfOptions embed{16, 1, 0.025f, 1.0f, 0};
    ASSERT_EQ(api.setOptions(h, &embed), 0);
    // The text includes characters that Windows-1252 holds between 0x80 and 0x9F, the euro sign,
    // the dash and the quotes, where it differs from Latin-1.
    ASSERT_EQ(api.createText(h, Cp("Preis 12 € – „gut“").c_str(), 2000, 2000, 17000, 800, 7, 480, "Liberation Sans", 0), 0);
    ASSERT_EQ(api.createText(h, "Standard", 2000, 3000, 17000, 800, 7, 480, "Arial", 0), 0);
    const QString path = Save(h, "embedded.pdf");

    const pdftest::ToolResult fonts = pdftest::Run("pdffonts", {path});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    bool trueType = false, type1 = false;
    // Columns are separated by blanks: name, type, encoding, embedded. The heading and the line of
    // dashes fit neither name and are passed over.
    for (const QString& line : QString::fromStdString(fonts.out).split('\n')) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() >= 6 && f[0] == "LiberationSans") {
            trueType = true;
            EXPECT_EQ(f[1], "TrueType") << line.toStdString();
            EXPECT_EQ(f[3], "yes") << line.toStdString(); // embedded
        }
        // The type "Type 1" splits in two, which moves the embedded column from field 3 to field
        // 4.
        if (f.size() >= 6 && f[0] == "Arial") { // "Type 1" takes two fields
            type1 = true;
            EXPECT_EQ(f[1] + f[2], "Type1") << line.toStdString();
            EXPECT_EQ(f[4], "no") << line.toStdString();
        }
    }
    // The checks in the loop run only for rows that are found, so without these flags a font
    // missing from the list would go unnoticed.
    EXPECT_TRUE(trueType && type1) << fonts.out;
    EXPECT_NE(pdftest::PdfText(path).find("Preis 12 € – „gut“"), std::string::npos) << pdftest::PdfText(path);

    // The program in the file is the installed font file, byte for byte.
    const std::string bytes = pdftest::FileBytes(path);
    // Takes the object number of the font program from the first descriptor that refers to one.
    // The raw file is searched for it, and qpdf then unpacks that object.
    const QRegularExpressionMatch m = QRegularExpression("/FontFile2 (\\d+) 0 R").match(QString::fromStdString(bytes));
    ASSERT_TRUE(m.hasMatch());
    const pdftest::ToolResult program = pdftest::Run("qpdf", {"--show-object=" + m.captured(1), "--filtered-stream-data", path});
    const pdftest::ToolResult face = pdftest::Run("fc-match", {"-f", "%{file}", "Liberation Sans"});
    ASSERT_FALSE(face.out.empty());
    const std::string original = pdftest::FileBytes(QString::fromStdString(face.out));
    // Guards the comparison below: two failed reads would both be empty and count as equal.
    ASSERT_FALSE(original.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the whole binary
    // font.
    EXPECT_TRUE(program.out == original) << program.out.size() << " bytes, file " << original.size();
}

TEST_F(Library, ShapesEndingOnThePageFootKeepTheirPlace)
{
    // A box that ends on the page foot has its lower edge at 0 points, computed as a difference
    // of two lengths that differ in their last bit for these tops (1.35 and 1.05 mm): it must
    // be written as 0, never in an exponent form PDF lacks.
    pdftest::Bmp bmp(1, 1, 24);
    bmp.pixels = bmp.Row(std::string("\0\0\xFF", 3)); // red
    const std::string bytes = bmp.Bytes();
    const VexoPdfGraphic red{VEXOPDF_GRAPHIC_BMP, 1, 1, reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<int32_t>(bytes.size())};
    const QString folder = kivotest::NewFolder("foot");
    const std::string file =
        QFile::encodeName(kivotest::WriteFile(folder + "/red.bmp", QByteArray::fromStdString(bytes))).toStdString();
    // Portrait and landscape have different heights and so round differently. Each has a top of
    // its own that brings out the difference in the last bit.
    for (const bool landscape : {false, true}) {
        const int h = MainProgramDocument(landscape);
        const int foot = landscape ? 21000 : 29700;
        const int top = landscape ? 105 : 135;
        // Foot is the page height in hundredths of a millimetre, 297 or 210 mm. The image below
        // gets its vertical corners swapped and the rectangle a height instead of a lower edge, so
        // that each way of stating the box is covered.
        ASSERT_EQ(api.createGraphic(h, &red, 2000, top, 6000, foot), 0);
        ASSERT_EQ(api.createImage(h, file.c_str(), 7000, foot, 11000, top), 0);
        ASSERT_EQ(api.createRectangle(h, 12000, top, 4000, foot - top, 4, 0, 0, 0xFF0000), 0); // blue
        ASSERT_EQ(api.createLink(h, "https://example.com/", 2000, top, 6000, foot, 0), 0);
        const QString path = Save(h, landscape ? "foot-landscape.pdf" : "foot.pdf");

        const std::string qdf = pdftest::Qdf(path);
        const std::string content = PageContent(qdf, 1);
        // A tiny remainder would be printed like 1.1E-13. The search covers the whole file, so
        // positions in links and other objects count as well.
        EXPECT_EQ(qdf.find("E-"), std::string::npos) << content;
        // 56.69 points are the 20 mm of the graphic and 198.43 the 70 mm of the image. The 0
        // behind them is the lower edge.
        EXPECT_NE(content.find("1 0 0 1 56.6929133858268 0 cm\n"), std::string::npos) << content;
        EXPECT_NE(content.find("1 0 0 1 198.425196850394 0 cm\n"), std::string::npos) << content;
        const auto has = [](const std::string& text, const char* pattern) {
            return QRegularExpression(pattern).match(QString::fromStdString(text)).hasMatch();
        };
        // The height is left open in the pattern because it differs between the two page formats.
        // The class [0-9.] still rejects a sign or an exponent.
        EXPECT_TRUE(has(content, "\n340\\.157480314961 0 113\\.385826771654 [0-9.]+ re b\n")) << content;
        EXPECT_TRUE(has(pdftest::FileBytes(path), "/Rect\\[ 56\\.6929133858268 0 170\\.07874015748 [0-9.]+ \\]"));
        // All three are drawn down to the foot.
        const pdftest::Raster page = pdftest::Render(path, 72);
        ASSERT_GT(page.width, 0);
        const double footMm = foot / 100.0;
        // One millimetre above the foot and in the middle of each shape, which are 40 mm wide from
        // 20, 70 and 120 mm on.
        EXPECT_EQ(page.AtMm(40, footMm - 1), 0xFF0000u);
        EXPECT_EQ(page.AtMm(90, footMm - 1), 0xFF0000u);
        EXPECT_EQ(page.AtMm(140, footMm - 1), 0x0000FFu);
    }
}

TEST_F(Library, TrueTypeTextAlignsInItsBox)
{
    // Box 30..150 mm; pdftotext measures the words with the widths the file gives.
    const double left = Pt(3000), right = Pt(15000);
    for (const char* face : {"Liberation Sans", "DejaVu Sans", "Liberation Serif"}) {
        // 0 embeds the font and 1 does not. Alignment rests on the widths the library measures, so
        // the result has to be the same either way.
        for (const int16_t embedding : {0, 1}) {
            const int h = api.createPDF();
            const VexoPdfOptions options{16, 1, 0.025f, 1.0f, embedding};
            ASSERT_EQ(api.setOptions(h, &options), 0);
            // A height of 800 gives 20 points. At this size a wrong character width moves the edge
            // far enough to exceed the tolerances below.
            ASSERT_EQ(api.createText(h, Cp("Linksbündig").c_str(), 3000, 3000, 12000, 1000, 7, 800, face, 0), 0);
            ASSERT_EQ(api.createText(h, "Mittig", 3000, 5000, 12000, 1000, 8, 800, face, 0), 0);
            ASSERT_EQ(api.createText(h, Cp("Heizkörper").c_str(), 3000, 7000, 12000, 1000, 9, 800, face, 0), 0);
            // Flag 1 asks for bold. Bold letters are wider as a rule, so measuring with the
            // regular face would push the right edge out of place.
            ASSERT_EQ(api.createText(h, "Fettgedruckt", 3000, 9000, 12000, 1000, 9, 800, face, 1), 0);
            const QString path = Save(h, "truetype-aligned.pdf");
            const auto words = pdftest::Words(path);
            const pdftest::WordBox* l = FindWord(words, "Linksbündig");
            const pdftest::WordBox* c = FindWord(words, "Mittig");
            const pdftest::WordBox* r = FindWord(words, "Heizkörper");
            const pdftest::WordBox* b = FindWord(words, "Fettgedruckt");
            ASSERT_TRUE(l && c && r && b) << face;
            // The face and the embedding go into each message, since the checks run for six
            // combinations.
            const std::string what = std::string(face) + (embedding == 0 ? " embedded" : "");
            EXPECT_NEAR(l->xMin, left, 0.5) << what;
            EXPECT_NEAR((c->xMin + c->xMax) / 2, (left + right) / 2, 1.5) << what;
            EXPECT_NEAR(r->xMax, right, 2.0) << what;
            // The bold word is checked at its right edge, the one that moves if its width is
            // calculated wrongly.
            EXPECT_NEAR(b->xMax, right, 2.0) << what;
        }
    }
}

TEST_F(Library, FontNamesWithDelimitersKeepTheFontDictionaryWhole)
{
    // Font names come from print-form definition files and may hold any byte.
    const std::string name = Cp("Form/Schrift (alt) <2> [x] {y} 100% #1 é");
    const int h = MainProgramDocument();
    ASSERT_EQ(api.createText(h, "Text", 2000, 2000, 10000, 800, 7, 400, name.c_str(), 0), 0);
    ASSERT_EQ(api.createText(h, "Fett", 2000, 3000, 10000, 800, 7, 400, name.c_str(), 1), 0);
    const QString path = Save(h, "font-names.pdf");
    const std::string file = pdftest::FileBytes(path);
    // Blanks are dropped, and characters with a meaning in PDF names become # and two hex digits.
    // The # itself is among them, so "#1" turns into "#231", and é into its Windows-1252 code E9.
    const std::string escaped = "Form#2FSchrift#28alt#29#3C2#3E#5Bx#5D#7By#7D100#25#231#E9";
    EXPECT_NE(file.find("/BaseFont /" + escaped + " /Encoding"), std::string::npos) << file;
    // The style is added after the name has been escaped, with a plain comma. The descriptor
    // searched for next uses the escaped name without a style.
    EXPECT_NE(file.find("/BaseFont /" + escaped + ",Bold /Encoding"), std::string::npos);
    EXPECT_NE(file.find("/FontName/" + escaped + " /Flags"), std::string::npos);
    // Readers decode the name back.
    const pdftest::ToolResult fonts = pdftest::Run("pdffonts", {path});
    EXPECT_NE(fonts.out.find("Form/Schrift(alt)<2>[x]{y}100%#1"), std::string::npos) << fonts.out << fonts.err;
    // If a delimiter had got into the dictionary unescaped, a reader could lose the font and with
    // it the text, so both texts are read back.
    const std::string text = pdftest::PdfText(path);
    EXPECT_NE(text.find("Text"), std::string::npos);
    EXPECT_NE(text.find("Fett"), std::string::npos);
}

TEST_F(Library, CheckedBoxesStayCheckedWhenReadersRebuildThem)
{
    const int h = MainProgramDocument();
    // The first box covers 30 to 40 mm from the top, the second 50 to 60, both 20 to 30 mm from
    // the left. The scans below rely on these places.
    ASSERT_EQ(api.createCheckbox(h, "Ja", 2000, 3000, 3000, 4000, 0, 400, "Arial", 0, 0, 1), 0);
    ASSERT_EQ(api.createCheckbox(h, "Nein", 2000, 5000, 3000, 6000, 0, 400, "Liberation Sans", 0, 0, 0), 0);
    const QString path = Save(h, "checked.pdf");
    const std::string file = pdftest::FileBytes(path);
    // Size 0 lets the reader choose a size that fits the box, and "0 0 1 rg" makes the mark blue.
    // A reader that rebuilds the field takes both from here.
    EXPECT_NE(file.find("/DA (/ZaDb 0 Tf 0 0 1 rg)\n/AS /Yes"), std::string::npos);
    // The name ZaDb used in /DA has to lead to a font object, or a reader could not draw the mark
    // when it rebuilds it.
    EXPECT_TRUE(QRegularExpression("\n/ZaDb \\d+ 0 R\n").match(QString::fromStdString(file)).hasMatch());
    // Every renderer shows the checked box's blue cross centred in its box and leaves the other
    // empty; poppler rebuilds the appearances (/NeedAppearances) from the real ZapfDingbats font
    // installed here, the others draw the appearance stream.
    for (const pdftest::Renderer renderer : pdftest::kRenderers) {
        // Adds the renderer's name to each failure reported from this round of the loop.
        SCOPED_TRACE(pdftest::RendererName(renderer));
        const pdftest::Raster page = pdftest::Render(path, 150, 1, renderer);
        ASSERT_GT(page.width, 0);
        struct Blue {
            int count = 0;
            // The limits start the wrong way round, so the first blue point replaces them all.
            // They mean something only when count is above 0.
            double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
        };
        // Samples the 10 mm box and a margin of 1 mm around it in steps of 0.1 mm, so that a mark
        // reaching over the edge is seen too.
        const auto blueIn = [&](double yMm) {
            Blue blue;
            for (double x = 19; x < 31; x += 0.1)
                for (double y = yMm - 1; y < yMm + 11; y += 0.1) {
                    const unsigned p = page.AtMm(x, y);
                    // Strong blue with little red. White has full red and is left out, and so are
                    // black and grey.
                    if ((p & 0xFF) > 0xC0 && (p >> 16) < 0x40) {
                        ++blue.count;
                        blue.xMin = std::min(blue.xMin, x);
                        blue.xMax = std::max(blue.xMax, x);
                        blue.yMin = std::min(blue.yMin, y);
                        blue.yMax = std::max(blue.yMax, y);
                    }
                }
            return blue;
        };
        const Blue checked = blueIn(30);
        // Each sample stands for 0.01 square millimetre, so more than 500 of them mean over 5
        // square millimetres of blue.
        EXPECT_GT(checked.count, 500);
        // The middle of the extent, not of the points, is compared with the centre of the box at
        // 25 and 35 mm. Thus an uneven shape of the mark does not shift the result.
        EXPECT_NEAR((checked.xMin + checked.xMax) / 2, 25, 0.8);
        EXPECT_NEAR((checked.yMin + checked.yMax) / 2, 35, 0.8);
        EXPECT_GT(checked.xMax - checked.xMin, 4);
        EXPECT_EQ(blueIn(50).count, 0);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer replaces malloc, so mallinfo2 knows nothing; its allocator counts instead.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the process holds from malloc, small and large blocks.
std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks are mapped separately and counted in hblkhd alone. Pictures can be such blocks,
    // so leaving either number out could hide a leak.
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

TEST_F(Library, SavedAndReleasedDocumentsAreFreed)
{
    // A picture of noise keeps about its own size in the document (JPEG data is kept as is).
    std::string noise(512 * 512 * 3, '\0');
    // A fixed seed gives the same picture in every run. The unsigned arithmetic wraps by
    // definition, and the byte is taken from bit 16 up, because the low bits of such a generator
    // repeat after a few steps.
    unsigned seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245 + 12345;
        c = static_cast<char>(seed >> 16);
    }
    const std::string jpeg = pdftest::EncodeJpeg(512, 512, 3, noise);
    // All limits below are multiples of this size. A small picture would make them drown in the
    // other allocations.
    ASSERT_GT(jpeg.size(), 100000u);
    const VexoPdfGraphic picture{VEXOPDF_GRAPHIC_JPEG, 512, 512, reinterpret_cast<const unsigned char*>(jpeg.data()),
                                 static_cast<int32_t>(jpeg.size())};
    const QString path = kivotest::NewFolder("freed") + "/document.pdf";
    const QByteArray target = QFile::encodeName(path);
    // The picture is what weighs in memory. The text adds a TrueType font, so that font data is
    // part of what must be freed.
    const auto fill = [&](int h) {
        EXPECT_EQ(api.createGraphic(h, &picture, 2000, 2000, 8000, 8000), 0);
        EXPECT_EQ(api.createText(h, "Seite", 2000, 9000, 10000, 800, 7, 400, "Liberation Sans", 0), 0);
    };
    // Font caches and the like are made by the first document.
    const int first = api.createPDF();
    fill(first);
    ASSERT_EQ(api.savePDF(first, target.constData()), 0);
    EXPECT_TRUE(pdftest::ReadersAccept(path));

    const int rounds = 60; // some 60 x 0.2 MB of pictures
    // The documents of the loop all go to the same target, so each save replaces the file from the
    // one before.
    const std::size_t before = HeapInUse();
    std::vector<int> handles{first};
    for (int i = 0; i < rounds; ++i) {
        const int h = api.createPDF();
        handles.push_back(h);
        fill(h);
        ASSERT_EQ(api.savePDF(h, target.constData()), 0);
    }
    const std::size_t afterSaves = HeapInUse();
    // Allows the weight of 60 / 10 = 6 pictures for noise in the heap. Documents that stayed in
    // memory would add about 60.
    EXPECT_LT(afterSaves, before + jpeg.size() * rounds / 10) << before << " -> " << afterSaves;

    // Documents never saved are freed by the release.
    for (int i = 0; i < rounds; ++i) {
        const int h = api.createPDF();
        handles.push_back(h);
        fill(h);
    }
    // Also a check of the measurement itself: unsaved documents must show up as at least 30
    // pictures. If HeapInUse missed them, the two upper limits would hold without proving
    // anything.
    EXPECT_GT(HeapInUse(), afterSaves + jpeg.size() * rounds / 2);
    ASSERT_EQ(api.releaseDLL(), 0);
    // Measured against the state after the saves, so the release must bring back nearly everything
    // the unsaved documents took.
    EXPECT_LT(HeapInUse(), afterSaves + jpeg.size() * rounds / 10);

    // Every handle was new, and a freed one is unknown from then on, whatever the call.
    ASSERT_EQ(api.initDLL(VEXOPDF_ACCESS_STRING), 0);
    const int next = api.createPDF();
    // The count goes on across the release and does not start again. With 1 + 60 + 60 handles
    // given out before, an old handle can never reach a new document.
    EXPECT_EQ(next, handles.back() + 1);
    for (std::size_t i = 1; i < handles.size(); ++i)
        EXPECT_EQ(handles[i], handles[i - 1] + 1);
    // The first and the one in the middle were freed by saving, the last one by the release. Both
    // ways must leave the handle unknown.
    for (const int freed : {first, handles[rounds / 2], handles.back()}) {
        EXPECT_EQ(api.newPage(freed), VEXOPDF_ERR_UNKNOWN_HANDLE);
        EXPECT_EQ(api.createText(freed, "x", 0, 0, 1, 1, 7, 10, "Arial", 0), VEXOPDF_ERR_UNKNOWN_HANDLE);
        EXPECT_EQ(api.createGraphic(freed, &picture, 0, 0, 1, 1), VEXOPDF_ERR_UNKNOWN_HANDLE);
        EXPECT_EQ(api.createCheckbox(freed, "n", 0, 0, 1, 1, 0, 10, "Arial", 0, 0, 1), VEXOPDF_ERR_UNKNOWN_HANDLE);
        // A save with a dead handle is refused even though the target path is good, so the code
        // does not come from the path.
        EXPECT_EQ(api.savePDF(freed, target.constData()), VEXOPDF_ERR_UNKNOWN_HANDLE);
    }
    // The new document is untouched by the old ones.
    fill(next);
    EXPECT_EQ(api.savePDF(next, target.constData()), 0);
    EXPECT_TRUE(pdftest::ReadersAccept(path));
    // Exactly one image: the calls with freed handles have put nothing into the new document.
    EXPECT_EQ(pdftest::ImageList(path).size(), 1u);
}
