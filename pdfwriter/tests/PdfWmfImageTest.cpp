// Metafile pictures as form XObjects: the framing the reader checks, what a crafted file ends
// as, and the operators in the written form.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include "pdfwriter/src/ClsPDFImageWMF.h"
#include "pdfwriter/wmf/src/ClsWMFObjVisitorPDFDataCreator.h"
#include "platform/testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vexopdf;
using pdftest::MessageRecorder;
using wmftest::WmfBuilder;

namespace {

struct Parsed {
    bool ok = false;
    std::size_t records = 0;
    std::vector<std::string> messages;
};

// Parsed from a buffer of exactly the picture's size, so that a read past it shows under ASan.
Parsed Parse(const std::string& bytes)
{
    MessageRecorder recorder;
    cPDFImageDataWMF wmf;
    const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
    Parsed p;
    p.ok = wmf.ParseRecords(exact.data(), exact.size());
    p.records = wmf.Records().count();
    p.messages = recorder.messages;
    return p;
}

WmfBuilder Square()
{
    return WmfBuilder().WindowExt(100, 100).Brush(0, 0x0000FF).Rectangle(10, 10, 90, 90).Eof();
}

} // namespace

TEST(WmfImages, FramingOfTheRecords)
{
    const std::string plain = Square().Bytes();
    const std::string placeable = WmfBuilder(Square()).Placeable(0, 0, 100, 100).Bytes();
    std::string badChecksum = placeable;
    badChecksum[20] = '\x55';
    std::string membersSet = plain;
    membersSet[16] = 1; // header taken as 18 bytes
    membersSet[2] = 40; // whatever its size field says
    std::string longHeader = plain;
    longHeader[2] = 10; // 20 bytes: the first record is read one word late
    std::string zeroSize = plain;
    zeroSize[18] = zeroSize[19] = zeroSize[20] = zeroSize[21] = 0; // the window record, size 0
    std::string pastEnd = plain;
    pastEnd[18 + 10 + 14] = 30; // the rectangle claims 30 words, more than are left
    const std::string unknown = WmfBuilder().Record(0x0B41, {1, 2, 3}).Record(0x0103, {8}).Eof().Bytes();

    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        std::size_t records;
        std::vector<std::string> messages;
    } cases[] = {
        {"plain", plain, true, 4, {}},
        {"placeable", placeable, true, 4, {}},
        {"checksum not compared", badChecksum, true, 4, {}},
        {"placeable with a handle",
         WmfBuilder(Square()).Placeable(0, 0, 1, 1, 1440, 7).Bytes(),
         true,
         4,
         {"Invalid placeable header"}},
        {"placeable with reserved bits",
         WmfBuilder(Square()).Placeable(0, 0, 1, 1, 1440, 0, 1).Bytes(),
         true,
         4,
         {"Invalid placeable header"}},
        {"header with members", membersSet, true, 4, {}},
        {"20 bytes", plain.substr(0, 20), false, 0, {}},
        {"no room for the header", placeable.substr(0, 38), false, 0, {"Invalid wmf header"}},
        {"trailing bytes", plain + "ab", false, 4, {"Invalid wmf file, could not finish interpretation"}},
        {"a record of size 0", zeroSize, false, 0, {"Invalid wmf file, could not finish interpretation"}},
        {"last record past the end", pastEnd, false, 2, {"Invalid wmf file, could not finish interpretation"}},
        {"record cut in its header",
         plain.substr(0, plain.size() - 3),
         false,
         3,
         {"Invalid wmf file, could not finish interpretation"}},
        {"unknown record skipped", unknown, true, 2, {"2881 is a not supported recordtype"}},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.bytes);
        EXPECT_EQ(p.ok, c.ok) << c.what;
        EXPECT_EQ(p.records, c.records) << c.what;
        EXPECT_EQ(p.messages, c.messages) << c.what;
    }
    // More points than a picture may have: its operators would grow without bound.
    std::vector<std::pair<int, int>> many(65535, {1, 2});
    WmfBuilder huge = WmfBuilder().WindowExt(10, 10);
    for (int i = 0; i < 15; ++i)
        huge.Polygon(many);
    EXPECT_TRUE(Parse(huge.Bytes()).ok);
    const Parsed tooMany = Parse(huge.Polygon(many).Bytes());
    EXPECT_FALSE(tooMany.ok);
    EXPECT_EQ(tooMany.messages, std::vector<std::string>{"wmf picture too large"});

    // Read from a header one word too long, the records no longer line up; the reading still
    // ends, and without reading past the bytes.
    EXPECT_FALSE(Parse(longHeader).ok);
}

TEST(WmfImages, FormXObjectOfPathOperators)
{
    const QString folder = kivotest::NewFolder("wmf");
    const QString file = kivotest::WriteFile(folder + "/logo.wmf",
                                             QByteArray::fromStdString(WmfBuilder(Square()).Placeable(0, 0, 100, 100).Bytes()));
    pdftest::Doc doc;
    ASSERT_NE(doc.factory.createImage(QFile::encodeName(file).toStdString(), 50, 60, 10, 20), nullptr);
    const std::string text = doc.Text();
    // 1-2 catalog and tree, 3-6 the page, 7 the picture.
    const std::string body = pdftest::ObjectBody(text, 7);
    EXPECT_EQ(body.rfind("<< /Type /XObject /Subtype /Form /FormType 1 /BBox [ 0 0 1000 1000] /Matrix[1 0 0 1 0 0] "
                         "/Length ",
                         0),
              0u)
        << body;
    EXPECT_NE(body.find("  /Filter /FlateDecode >>\nstream\n"), std::string::npos);
    EXPECT_EQ(pdftest::InflatedStream(body), "0 w 0.1 0.9 0.8 -0.8 re s\n");
    EXPECT_EQ(pdftest::ObjectBody(text, 4), "<< \n/XObject <</Image1 7 0 R >> >>\n");
    // The corners were put in order: 10 to 50 mm across, 20 to 60 mm down.
    EXPECT_NE(pdftest::ObjectBody(text, 5).find("q\n1 0 0 1 28.3464566929134 671.811023622047 cm\n"
                                                "113.385826771654 0 0 113.385826771654 0 0 cm\n/Image1 Do\nQ\n"),
              std::string::npos)
        << pdftest::ObjectBody(text, 5);

    // A picture that draws nothing still makes a whole, empty form.
    const QString textOnly = kivotest::WriteFile(folder + "/text.wmf",
                                                 QByteArray::fromStdString(WmfBuilder().TextOut("Hallo", 1, 1).Eof().Bytes()));
    cPDFImageDataWMF data;
    ASSERT_TRUE(data.LoadFromFile(QFile::encodeName(textOnly).toStdString()));
    EXPECT_EQ(pdftest::Inflate(data.GetData()), "");
    EXPECT_EQ(data.GetStreamEntries(), " /Filter /FlateDecode");

    // A copy holds copies of the records.
    const std::unique_ptr<cPDFImageData> copy = data.Clone();
    EXPECT_EQ(static_cast<cPDFImageDataWMF&>(*copy).Records().count(), data.Records().count());
}
