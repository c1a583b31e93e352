// Pictures in the document: the kind chosen by extension or signature, the image objects and
// their placement, JPEG headers, and whole documents read back by qpdf, pdfimages and pdftoppm.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/tests/PictureBuilders.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include "pdfwriter/src/ClsPDFImage.h"
#include "pdfwriter/src/ClsPDFImageBMP.h"
#include "pdfwriter/src/ClsPDFImageJPEG.h"
#include "platform/testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vexopdf;
using pdftest::Bmp;
using pdftest::Doc;
using pdftest::MessageRecorder;

namespace {

// Red grows by 40 per column and green by 60 per row while blue stays at 0x80, so the pixel at x
// 2, y 1 is 80, 60, 128. The cast keeps the low byte: from column 7 on, red wraps round (280
// becomes 24), which is harmless for a test pattern.
std::string RgbPixels(int width, int height)
{
    std::string p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            p.push_back(static_cast<char>(40 * x));
            p.push_back(static_cast<char>(60 * y));
            p.push_back('\x80');
        }
    return p;
}

// The RGB pattern serves three components only. For one or four it is replaced by a flat fill,
// because the buffer must hold exactly width x height x components bytes for the encoder. With
// jfif false the result is the variant the tests below treat as an EXIF JPEG.
std::string Jpeg(int width, int height, int components = 3, bool jfif = true)
{
    std::string pixels = RgbPixels(width, height);
    if (components == 1)
        pixels = std::string(static_cast<std::size_t>(width * height), '\x40');
    if (components == 4)
        pixels = std::string(static_cast<std::size_t>(width * height * 4), '\x20');
    return pdftest::EncodeJpeg(width, height, components, pixels, jfif);
}

// One row of one-bit pixels. The byte 0x40 is 0100 0000, so the left pixel is index 0, white, and
// the right one index 1, red. Palette entries are written as 0xRRGGBB here.
Bmp TwoColours()
{
    Bmp b{2, 1, 1};
    b.palette = {0xFFFFFF, 0xFF0000};
    b.pixels = b.Row("\x40");
    return b;
}

// A square that fills its whole 1000 x 1000 window, so that a rendered page shows the brush colour
// everywhere in the box the metafile is placed in.
std::string Placeable()
{
    return wmftest::WmfBuilder()
        .Placeable(0, 0, 1000, 1000)
        .WindowExt(1000, 1000)
        .Brush(0, 0x0000FF)
        .Polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}})
        .Eof()
        .Bytes();
}

// Bytes go through QByteArray::fromStdString and not through a C string, since the pictures
// contain zero bytes. Returns the full path of the file.
QString Write(const QString& folder, const char* name, const std::string& bytes)
{
    return kivotest::WriteFile(folder + "/" + name, QByteArray::fromStdString(bytes));
}

// The graphic only points into the string: the caller must keep the string alive and unchanged for
// as long as the graphic is used. That is why the tests pass named strings and no temporaries.
cPDFGraphic Graphic(const std::string& bytes, int width = 0, int height = 0)
{
    cPDFGraphic g;
    g.width = width;
    g.height = height;
    g.bytes = reinterpret_cast<const std::uint8_t*>(bytes.data());
    g.length = bytes.size();
    return g;
}

} // namespace

TEST(Images, KindByExtensionAndBySignature)
{
    const QString folder = kivotest::NewFolder("kinds");
    // Kinds 1, 2 and 3 are JPEG, bitmap and metafile as GetDataKind numbers them. For files the
    // extension decides, in any letter case, and the content must then fit it: a valid JPEG
    // without an extension gives no data, and neither does text named .jpg. The messages are
    // compared in full and in order. The broken .wmf is tried as a WMF and then as an EMF, hence
    // its three messages.
    const struct {
        const char* name;
        std::string bytes;
        int kind; // 0: no data
        std::vector<std::string> messages;
    } files[] = {
        {"photo.JPG", Jpeg(4, 3), 1, {}},
        {"photo.jpeg", Jpeg(4, 3), 1, {}},
        {"bitmap.Dib", TwoColours().Bytes(), 2, {}},
        {"bitmap.bmp", TwoColours().Bytes(), 2, {}},
        {"logo.WMF", Placeable(), 3, {}},
        {"picture.png", "\x89PNG\r\n\x1a\n----------------", 0, {}},
        {"picture.gif", "GIF89a-------------", 0, {}},
        {"no-extension", Jpeg(4, 3), 0, {}},
        {"text.jpg", "this is not a JPEG at all, whatever its name", 0, {}},
        {"cut.jpg", Jpeg(4, 3).substr(0, 30), 0, {}},
        {"broken.wmf",
         "not a metafile, but long enough to be read",
         0,
         {"Invalid wmf file, could not finish interpretation", "wmf read failed", "emf read failed"}},
        {"drawing.emf", std::string("\x01\0\0\0", 4) + std::string(80, '\0'), 0, {"emf read failed"}},
    };
    for (const auto& f : files) {
        // A new recorder for each file, so that messages of one file cannot be counted for the
        // next.
        MessageRecorder recorder;
        const QString path = Write(folder, f.name, f.bytes);
        std::unique_ptr<cPDFImageData> data = cPDFImageDataFactory().CreateForFile(QFile::encodeName(path).toStdString());
        EXPECT_EQ(data ? data->GetDataKind() : 0, f.kind) << f.name;
        EXPECT_TRUE(!data || data->IsValid()) << f.name;
        EXPECT_EQ(recorder.messages, f.messages) << f.name;
    }

    // A graphic is known by its first bytes only as a bitmap, a placeable metafile or a JFIF JPEG.
    const std::string exif = Jpeg(4, 3, 3, false);
    // A graphic has no file name, so its first bytes alone decide. The same picture that is kind 1
    // with a JFIF header is kind 0 without it.
    const struct {
        const char* what;
        std::string bytes;
        int kind;
    } graphics[] = {
        {"bitmap", TwoColours().Bytes(), 2},
        {"placeable metafile", Placeable(), 3},
        {"JFIF JPEG", Jpeg(4, 3), 1},
        {"EXIF JPEG", exif, 0},
        {"one byte", "B", 0},
        {"empty", "", 0},
    };
    cPDFImageDataFactory factory;
    for (const auto& g : graphics) {
        const cPDFGraphic graphic = Graphic(g.bytes);
        // Detection and creation are asked separately and must agree on the kind. The recorder
        // starts only after the detection, so the messages compared are those of CreateForGraphic.
        EXPECT_EQ(factory.DetectKind(&graphic), g.kind) << g.what;
        MessageRecorder recorder;
        const auto data = factory.CreateForGraphic(&graphic);
        EXPECT_EQ(data ? data->GetDataKind() : 0, g.kind) << g.what;
        const std::vector<std::string> expected = g.kind == 0 ? std::vector<std::string>{"Image type not supported"}
                                                              : std::vector<std::string>{};
        EXPECT_EQ(recorder.messages, expected) << g.what;
    }
    EXPECT_EQ(factory.DetectKind(nullptr), 0);
}

TEST(Images, JpegHeadersGiveSizeAndColourSpace)
{
    // In the four-component case /Decode [1 0 ...] turns each channel round: a stored 0 is read as
    // full ink and a stored 255 as none.
    const struct {
        int components;
        const char* entries;
    } cases[] = {
        {3, "/Filter /DCTDecode /ColorSpace /DeviceRGB"},
        {1, "/Filter /DCTDecode /ColorSpace /DeviceGray"},
        {4, "/Filter /DCTDecode /ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0]"},
    };
    for (const auto& c : cases) {
        cPDFImageDataJPEG jpeg;
        // 7 by 5 is not square, so exchanged width and height would be noticed.
        ASSERT_TRUE(jpeg.LoadFromBytes(Jpeg(7, 5, c.components))) << c.components;
        EXPECT_EQ(jpeg.Width(), 7);
        EXPECT_EQ(jpeg.Height(), 5);
        EXPECT_EQ(jpeg.GetStreamEntries(), c.entries);
    }
    sJpegHeader header;
    const std::string good = Jpeg(7, 5);
    // Prefixes of a good file, none of which reaches far enough to yield a size. Two bytes hold no
    // more than the start-of-image marker. The reader has to return false at the given length and
    // must not run on into the bytes behind it.
    for (std::size_t cut : {std::size_t(0), std::size_t(2), std::size_t(20), std::size_t(100)})
        EXPECT_FALSE(ReadJpegHeader(reinterpret_cast<const std::uint8_t*>(good.data()), cut, header)) << cut;
    EXPECT_FALSE(ReadJpegHeader(nullptr, 100, header));
}

TEST(Images, PlacementAndStreamDictionaries)
{
    // A rectangle 100 points wide and 50 high at left 40 and top 700.
    auto bmp = std::make_unique<cPDFImageDataBMP>();
    ASSERT_TRUE(bmp->LoadFromBytes(TwoColours().Bytes()));
    // The last two numbers are the right edge and the height: the width is 140 - 40 = 100 and the
    // lower edge 700 - 50 = 650. PDF draws an image into the unit square, so the content first
    // moves to the lower left corner and then scales by 100 and 50.
    cPDFImage image(9, 0, 1, "", 40, 700, 140, 50, std::move(bmp));
    EXPECT_EQ(image.getContent(), "q\n1 0 0 1 40 650 cm\n100 0 0 50 0 0 cm\n/Image1 Do\nQ\n");
    // The search with rfind at position 0 accepts a match only at the very start of the body. The
    // source has one bit per pixel, yet 8 bits per component are expected, because a coloured
    // palette is written out as RGB.
    const std::string body = pdftest::ObjectBody("\n" + pdftest::Written(image), 9);
    // The bitmap's own size, and two blanks before its filter.
    EXPECT_EQ(body.rfind("<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /Length ", 0), 0u) << body;
    EXPECT_NE(body.find("  /Filter /FlateDecode /ColorSpace /DeviceRGB >>\nstream\n"), std::string::npos) << body;
    // White and then red, three bytes each. The length 6 is given because the string ends in zero
    // bytes, which a C string would lose.
    EXPECT_EQ(pdftest::InflatedStream(body), std::string("\xFF\xFF\xFF\xFF\0\0", 6));
    const std::unique_ptr<cPDFObject> copy = image.Clone();
    EXPECT_EQ(pdftest::Written(*copy), pdftest::Written(image));

    auto jpeg = std::make_unique<cPDFImageDataJPEG>();
    const std::string jpegBytes = Jpeg(4, 3);
    ASSERT_TRUE(jpeg->LoadFromBytes(jpegBytes));
    // JPEG data goes into the stream as it is, so /Length is the size of the source file and the
    // stream is compared with the source bytes directly.
    cPDFImage photo(10, 0, 2, "", 0, 100, 10, 10, std::move(jpeg));
    EXPECT_EQ(pdftest::ObjectBody("\n" + pdftest::Written(photo), 10),
              "<< /Type /XObject /Subtype /Image /Width 4 /Height 3 /BitsPerComponent 8 /Length "
                  + std::to_string(jpegBytes.size()) + " /Filter /DCTDecode /ColorSpace /DeviceRGB >>\nstream\n" + jpegBytes
                  + "\nendstream\n");
}

TEST(Images, PicturesThatCannotBeReadPlaceNothing)
{
    const QString folder = kivotest::NewFolder("unread");
    MessageRecorder quiet;
    Doc doc;
    doc.factory.newPage();
    // Read after newPage, since the page takes object numbers of its own.
    const std::int32_t next = doc.factory.NextObjectNumber();
    for (const char* name : {"a.png", "b.jpg", "c.wmf", "d.bmp", "e.emf", "f.txt"}) {
        // The same bytes under every name, so that each extension leads to its own way of failing.
        const QString path = Write(folder, name, "GIF89a and then nothing a decoder would take");
        EXPECT_EQ(doc.factory.createImage(QFile::encodeName(path).toStdString(), 10, 10, 50, 50), nullptr) << name;
    }
    const std::string empty;
    const cPDFGraphic none = Graphic(empty);
    EXPECT_EQ(doc.factory.createGraphic(&none, 10, 10, 50, 50), nullptr);
    EXPECT_EQ(doc.factory.createGraphic(nullptr, 10, 10, 50, 50), nullptr);
    // No object number taken, nothing in the page or its resources.
    EXPECT_EQ(doc.factory.NextObjectNumber(), next);
    EXPECT_EQ(doc.factory.CurrentContent()->getContent(), "");
    EXPECT_TRUE(doc.factory.CurrentResources()->SubEntries().empty());

    const QString path = folder + "/nothing-placed.pdf";
    ASSERT_TRUE(doc.file.Save(QFile::encodeName(path).toStdString()));
    EXPECT_TRUE(pdftest::ReadersAccept(path));
}

TEST(Images, DocumentWithEveryKindIsReadBack)
{
    const QString folder = kivotest::NewFolder("every");
    const std::string rgb = Jpeg(40, 30), grey = Jpeg(20, 10, 1), cmyk = Jpeg(8, 8, 4);
    Bmp colour = TwoColours();
    // A palette of pure black and white is expected as a grey image further down, whereas the
    // white and red one of the same depth must become RGB.
    Bmp blackWhite{16, 2, 1};
    blackWhite.palette = {0x000000, 0xFFFFFF};
    blackWhite.pixels = blackWhite.Row("\xF0\x0F") + blackWhite.Row("\x0F\xF0");
    // A negative height marks a bitmap stored from the top row down. The document must show it as
    // 3 x 2.
    Bmp top{3, -2, 24};
    top.pixels = top.Row(std::string(9, '\x10')) + top.Row(std::string(9, '\x20'));
    const std::string graphicBmp = Bmp(top).Bytes();
    const std::string graphicJpeg = Jpeg(6, 4);
    const std::string graphicWmf = Placeable();

    Doc doc;
    // Places a picture in a box of 20 x 20 mm, 20 mm below the top edge, with x as its left edge.
    const auto place = [&](const char* name, const std::string& bytes, double x) {
        const QString path = Write(folder, name, bytes);
        EXPECT_NE(doc.factory.createImage(QFile::encodeName(path).toStdString(), x, 20, x + 20, 40), nullptr) << name;
    };
    place("rgb.jpg", rgb, 10);
    place("grey.jpg", grey, 40);
    place("cmyk.jpg", cmyk, 70);
    place("colour.bmp", colour.Bytes(), 100);
    place("bw.bmp", blackWhite.Bytes(), 130);
    place("logo.wmf", Placeable(), 160);
    // Refused in the middle: the object numbers stay without a gap.
    EXPECT_EQ(doc.factory.createImage(QFile::encodeName(Write(folder, "x.png", "png")).toStdString(), 0, 0, 1, 1), nullptr);
    // The strings behind the three graphics are locals that live until the end of the test. The 99
    // x 99 claimed for the bitmap is wrong on purpose of the check: the list below expects 3 x 2
    // from its own header.
    const cPDFGraphic g1 = Graphic(graphicBmp, 99, 99), g2 = Graphic(graphicJpeg), g3 = Graphic(graphicWmf);
    EXPECT_NE(doc.factory.createGraphic(&g1, 10, 100, 30, 120), nullptr);
    EXPECT_NE(doc.factory.createGraphic(&g2, 40, 100, 60, 120), nullptr);
    EXPECT_NE(doc.factory.createGraphic(&g3, 70, 100, 90, 120), nullptr);

    const QString path = folder + "/every.pdf";
    ASSERT_TRUE(doc.file.Save(QFile::encodeName(path).toStdString()));
    ASSERT_TRUE(pdftest::ReadersAccept(path));

    // Forms (the metafiles) are not images; every other picture is, with its own size.
    const auto list = pdftest::ImageList(path);
    // In the order of placement, which is also the order in which pdfimages numbers its output:
    // the refused PNG and the two metafiles leave no entry, so the last JPEG is number 6.
    const std::vector<std::array<std::string, 4>> expected{
        {"40", "30", "rgb", "jpeg"},  {"20", "10", "gray", "jpeg"}, {"8", "8", "cmyk", "jpeg"}, {"2", "1", "rgb", "image"},
        {"16", "2", "gray", "image"}, {"3", "2", "rgb", "image"},   {"6", "4", "rgb", "jpeg"},
    };
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_GE(list[i].size(), 9u);
        // Fields 3, 4, 5 and 8 of a pdfimages line are width, height, colour and encoding. The
        // size check above keeps the access to field 8 within the line.
        EXPECT_EQ((std::array<std::string, 4>{list[i][3], list[i][4], list[i][5], list[i][8]}), expected[i]) << i;
    }

    // JPEGs come out byte for byte.
    pdftest::Run("pdfimages", {"-j", path, folder + "/out"});
    EXPECT_TRUE(pdftest::FileBytes(folder + "/out-000.jpg") == rgb);
    EXPECT_TRUE(pdftest::FileBytes(folder + "/out-001.jpg") == grey);
    EXPECT_TRUE(pdftest::FileBytes(folder + "/out-006.jpg") == graphicJpeg);

    // The two-colour bitmap shows white and red, not a grey of its blue channel; the metafile
    // fills its box with red (COLORREF 0x0000FF).
    const pdftest::Raster page = pdftest::Render(path, 36);
    ASSERT_GT(page.width, 0);
    // Each point lies well inside one colour, away from edges that a renderer may smooth. The
    // colour bitmap covers 100 to 120 mm with two pixels of 10 mm, so 104 is in the white one and
    // 116 in the red one.
    const auto at = [&](double xMm, double yMm) { return page.AtMm(xMm, yMm); };
    EXPECT_EQ(at(104, 30), 0xFFFFFFu);
    EXPECT_EQ(at(116, 30), 0xFF0000u);
    EXPECT_EQ(at(170, 30), 0xFF0000u);
    EXPECT_EQ(at(80, 110), 0xFF0000u);
    EXPECT_EQ(at(5, 5), 0xFFFFFFu);
}
