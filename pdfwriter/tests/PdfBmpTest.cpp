// Bitmap decoding: every pixel layout into top-row-first samples, and damaged or crafted files
// refused without reading past their bytes.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/tests/PictureBuilders.h"

#include "pdfwriter/src/ClsPDFImageBMP.h"

#include <gtest/gtest.h>

using namespace vexopdf;
using pdftest::Bmp;
using pdftest::MessageRecorder;

namespace {

struct Decoded {
    bool valid = false;
    std::int32_t width = 0, height = 0;
    std::string colourSpace;
    std::vector<int> samples;
    std::vector<std::string> messages;
};

Decoded Decode(const std::string& file)
{
    MessageRecorder recorder;
    cPDFImageDataBMP bmp;
    Decoded d;
    d.valid = bmp.LoadFromBytes(file);
    d.width = bmp.Width();
    d.height = bmp.Height();
    d.colourSpace = bmp.ColourSpace();
    if (d.valid)
        for (unsigned char c : pdftest::Inflate(bmp.GetData()))
            d.samples.push_back(c);
    d.messages = recorder.messages;
    return d;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

} // namespace

TEST(BmpDecoding, PixelLayoutsBecomeTopRowFirstSamples)
{
    const struct {
        const char* what;
        Bmp bmp;
        std::vector<int> samples;
        const char* colourSpace;
    } cases[] = {
        // 24 bits, 3 pixels wide: a stride of 12 bytes; the first stored row is the bottom one.
        {"24 bits bottom-up",
         [] {
             Bmp b{3, 2, 24};
             b.pixels = b.Row(Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0})) + b.Row(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}));
             return b;
         }(),
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 255, 0, 0, 0, 255, 0, 0, 0, 255},
         "DeviceRGB"},
        {"24 bits top-down",
         [] {
             Bmp b{1, -2, 24};
             b.pixels = b.Row(Bytes({10, 20, 30})) + b.Row(Bytes({40, 50, 60}));
             return b;
         }(),
         {30, 20, 10, 60, 50, 40},
         "DeviceRGB"},
        {"1 bit, black and white table: grey samples",
         [] {
             Bmp b{10, 1, 1};
             b.palette = {0x000000, 0xFFFFFF};
             b.pixels = b.Row(Bytes({0xA0, 0x40}));
             return b;
         }(),
         {255, 0, 255, 0, 0, 0, 0, 0, 0, 255},
         "DeviceGray"},
        {"1 bit, table white then black",
         [] {
             Bmp b{3, 1, 1};
             b.palette = {0xFFFFFF, 0x000000};
             b.pixels = b.Row(Bytes({0x40}));
             return b;
         }(),
         {255, 0, 255},
         "DeviceGray"},
        {"1 bit with a red entry keeps its colours",
         [] {
             Bmp b{2, 1, 1};
             b.palette = {0xFFFFFF, 0xFF0000};
             b.pixels = b.Row(Bytes({0x40}));
             return b;
         }(),
         {255, 255, 255, 255, 0, 0},
         "DeviceRGB"},
        {"4 bits, 9 wide: stride 8",
         [] {
             Bmp b{9, 2, 4};
             b.coloursUsed = 3;
             b.palette = {0x000000, 0x112233, 0x445566};
             b.pixels = b.Row(Bytes({0x12, 0x00, 0x00, 0x00, 0x20})) + b.Row(Bytes({0x00, 0x00, 0x00, 0x00, 0x10}));
             return b;
         }(),
         {0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33,
          0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x55, 0x66},
         "DeviceRGB"},
        {"8 bits, colours used 16: index 20 is black",
         [] {
             Bmp b{2, 1, 8};
             b.coloursUsed = 16;
             b.palette.assign(16, 0x808080);
             b.palette[15] = 0x0000FF;
             b.pixels = b.Row(Bytes({15, 20}));
             return b;
         }(),
         {0, 0, 255, 0, 0, 0},
         "DeviceRGB"},
        {"16 bits 5-5-5",
         [] {
             Bmp b{3, 1, 16};
             b.pixels = b.Row(Bytes({0xFF, 0x7F, 0x01, 0x00, 0x00, 0x7C}));
             return b;
         }(),
         {255, 255, 255, 0, 0, 8, 255, 0, 0},
         "DeviceRGB"},
        {"16 bits 5-6-5 fields",
         [] {
             Bmp b{3, 1, 16, 3};
             b.masks = {0xF800, 0x07E0, 0x001F};
             b.pixels = b.Row(Bytes({0xFF, 0xFF, 0xE0, 0x07, 0x20, 0x00}));
             return b;
         }(),
         {255, 255, 255, 0, 255, 0, 0, 4, 0},
         "DeviceRGB"},
        {"32 bits fields as BI_RGB lays them out",
         [] {
             Bmp b{2, 1, 32, 3};
             b.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
             b.pixels = b.Row(Bytes({1, 2, 3, 0, 4, 5, 6, 0}));
             return b;
         }(),
         {3, 2, 1, 6, 5, 4},
         "DeviceRGB"},
        {"32 bits fields in the high bytes",
         [] {
             Bmp b{1, 1, 32, 3};
             b.masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
             b.pixels = b.Row(Bytes({9, 1, 2, 3}));
             return b;
         }(),
         {3, 2, 1},
         "DeviceRGB"},
        {"32 bits 10-10-10 fields",
         [] {
             Bmp b{1, 1, 32, 3};
             b.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
             b.pixels = b.Row(Bytes({0xFF, 0x03, 0xF0, 0x3F})); // red and blue full, green 0
             return b;
         }(),
         {255, 0, 255},
         "DeviceRGB"},
        {"32 bits",
         [] {
             Bmp b{1, 1, 32};
             b.pixels = b.Row(Bytes({7, 8, 9, 200}));
             return b;
         }(),
         {9, 8, 7},
         "DeviceRGB"},
        {"8 bits behind a 124-byte header",
         [] {
             Bmp b{2, 1, 8};
             b.infoSize = 124;
             b.coloursUsed = 2;
             b.palette = {0x102030, 0x405060};
             b.pixels = b.Row(Bytes({1, 0}));
             return b;
         }(),
         {0x40, 0x50, 0x60, 0x10, 0x20, 0x30},
         "DeviceRGB"},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(c.bmp.Bytes());
        ASSERT_TRUE(d.valid) << c.what;
        EXPECT_EQ(d.samples, c.samples) << c.what;
        EXPECT_EQ(d.colourSpace, c.colourSpace) << c.what;
        EXPECT_EQ(d.width, c.bmp.width) << c.what;
        EXPECT_EQ(d.height, std::abs(c.bmp.height)) << c.what;
        EXPECT_TRUE(d.messages.empty()) << c.what;
    }
    // A 1-bit bitmap 33 pixels wide stores 8 bytes a row.
    EXPECT_EQ(Bmp({33, 1, 1}).Row("").size(), 8u);
}

TEST(BmpDecoding, RunLengthCodes)
{
    Bmp rle8{8, 3, 8, 1};
    rle8.coloursUsed = 4;
    rle8.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Line 0 (the bottom): three red; delta 5 right, 1 up; two green; end of line;
    // line 2: absolute group of three (odd, with a fill byte); end of bitmap.
    rle8.pixels = Bytes({3, 1, 0, 2, 5, 1, 2, 2, 0, 0, 0, 3, 3, 1, 2, 0, 0, 1});
    const Decoded d8 = Decode(rle8.Bytes());
    ASSERT_TRUE(d8.valid);
    std::vector<int> expected(8 * 3 * 3, 0);
    const auto set = [&](int x, int line, std::array<int, 3> rgb) {
        const int row = 2 - line; // bottom-up
        for (int i = 0; i < 3; ++i)
            expected[static_cast<std::size_t>((row * 8 + x) * 3 + i)] = rgb[static_cast<std::size_t>(i)];
    };
    for (int x = 0; x < 3; ++x)
        set(x, 0, {255, 0, 0});
    // Line 1 from column 8 on lies past its row's end: the pixels go on into the next row of
    // the samples, the bottom line's first two.
    set(8, 1, {0, 255, 0});
    set(9, 1, {0, 255, 0});
    set(0, 2, {0, 0, 255});
    set(1, 2, {255, 0, 0});
    set(2, 2, {0, 255, 0});
    EXPECT_EQ(d8.samples, expected);

    Bmp rle4{3, 1, 4, 2};
    rle4.coloursUsed = 3;
    rle4.palette = {0x000000, 0xFF0000, 0x00FF00};
    // Delta to the last column, then the encoded run 02 12 there draws one pixel only.
    rle4.pixels = Bytes({0, 2, 2, 0, 2, 0x12, 0, 1});
    const Decoded d4 = Decode(rle4.Bytes());
    ASSERT_TRUE(d4.valid);
    EXPECT_EQ(d4.samples, (std::vector<int>{0, 0, 0, 0, 0, 0, 255, 0, 0}));

    // Codes that stop half way, or never end, leave the rest black.
    for (const std::string& codes : {Bytes({2, 1}), Bytes({2, 1, 0}), Bytes({2, 1, 0, 2, 1}), Bytes({2, 1, 0, 9, 1, 1})}) {
        Bmp cut{3, 1, 8, 1};
        cut.coloursUsed = 2;
        cut.palette = {0x000000, 0xFFFFFF};
        cut.pixels = codes;
        const Decoded d = Decode(cut.Bytes());
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.samples, (std::vector<int>{255, 255, 255, 255, 255, 255, 0, 0, 0}));
    }
}

namespace {

// A run-length bitmap of one colour: `runs` encoded runs of 255 pixels, `deltas` delta records
// of 255 rows each, and the end of the bitmap.
std::string TallRle(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression, int runs,
                    int deltas = 0)
{
    Bmp b{width, height, bits, compression};
    b.coloursUsed = 1;
    b.palette = {0xFFFFFF};
    for (int i = 0; i < runs; ++i)
        b.pixels += Bytes({255, 0});
    for (int i = 0; i < deltas; ++i)
        b.pixels += Bytes({0, 2, 0, 255});
    b.pixels += Bytes({0, 1});
    return b.Bytes();
}

} // namespace

TEST(BmpDecoding, RunLengthPicturesAsLargeAsTheirCodesReach)
{
    EXPECT_EQ(TallRle(40, 458755, 8, 1, 5).size(), 70u);
    // The largest pictures the codes can reach are decoded: rows by the deltas, width by the runs.
    const struct {
        std::string file;
        std::int32_t width, height;
    } reachable[] = {
        // 14 bytes of codes: three deltas and an end of line would reach 767 rows.
        {TallRle(40, 767, 8, 1, 2, 2), 40, 767},
        {TallRle(255 * 6, 1, 4, 2, 5), 255 * 6, 1},
        {TallRle(255 * 6, 1, 8, 1, 5), 255 * 6, 1},
        // Every row drawn: 1.2 million pixels of 8 runs and an end of line a row.
        {[] {
             Bmp b{2040, 600, 8, 1};
             b.coloursUsed = 1;
             b.palette = {0xFFFFFF};
             for (int row = 0; row < 600; ++row) {
                 for (int i = 0; i < 8; ++i)
                     b.pixels += Bytes({255, 0});
                 b.pixels += Bytes({0, 0});
             }
             b.pixels += Bytes({0, 1});
             return b.Bytes();
         }(),
         2040, 600},
    };
    for (const auto& c : reachable) {
        const Decoded d = Decode(c.file);
        EXPECT_TRUE(d.valid) << c.width << " x " << c.height;
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
    }
}

TEST(BmpDecoding, DamagedAndUnsupportedFilesAreRefused)
{
    const auto with = [](auto change) {
        Bmp b{4, 4, 24};
        b.pixels = std::string(4 * 12, '\x7F');
        change(b);
        return b.Bytes();
    };
    const struct {
        const char* what;
        std::string file;
        const char* message; // "" for none
    } cases[] = {
        {"not a bitmap", "PNG\r\n\x1a\n-------------------------------------------------------", ""},
        {"empty", "", ""},
        {"header cut", std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0", 17), "bitmap header incomplete"},
        {"info header cut", with([](Bmp&) {}).substr(0, 40), "bitmap header incomplete"},
        {"core header", std::string("BM\0\0\0\0\0\0\0\0\x1a\0\0\0\x0c\0\0\0\1\0\1\0\1\0\x18\0\0\0\0", 29),
         "bitmap core header not supported"},
        {"rows cut", with([](Bmp&) {}).substr(0, 54 + 3 * 12 + 11), "bitmap data incomplete"},
        {"pixel offset beyond the file",
         [&] {
             std::string f = with([](Bmp&) {});
             f[10] = static_cast<char>(0xF0);
             f[11] = static_cast<char>(0xFF);
             return f;
         }(),
         "bitmap data incomplete"},
        {"colour table cut", with([](Bmp& b) {
             b.bitCount = 8;
             b.pixels = std::string(16, '\0');
         }),
         "bitmap colour table incomplete"},
        {"no width", with([](Bmp& b) { b.width = 0; }), "invalid bitmap size"},
        {"negative width", with([](Bmp& b) { b.width = -4; }), "invalid bitmap size"},
        {"more pixels than allowed", with([](Bmp& b) {
             b.width = 100000;
             b.height = 100000;
         }),
         "bitmap too large"},
        {"height of INT_MIN", with([](Bmp& b) { b.height = INT32_MIN; }), "bitmap too large"},
        {"JPEG compression", with([](Bmp& b) { b.compression = 4; }), "compression type JPG not supported"},
        {"PNG compression", with([](Bmp& b) { b.compression = 5; }), "compression type PNG not supported"},
        {"unknown compression", with([](Bmp& b) { b.compression = 9; }), "Unknown bitmap compression type"},
        {"RLE8 of 4 bits", with([](Bmp& b) {
             b.compression = 1;
             b.bitCount = 4;
             b.palette.assign(16, 0);
         }),
         "BI_RLE8-Compression not yet supported"},
        {"RLE4 of 8 bits", with([](Bmp& b) {
             b.compression = 2;
             b.bitCount = 8;
             b.palette.assign(256, 0);
         }),
         "BI_RLE4-Compression not yet supported"},
        {"fields of 24 bits", with([](Bmp& b) { b.compression = 3; }), "BI_BITFIELDS-Compression not yet supported"},
        {"2 bits a pixel", with([](Bmp& b) { b.bitCount = 2; }), "unsupported bit count value"},
        // 70 bytes that ask for 40 x 458,755 pixels: 12 bytes of codes reach 766 rows at most.
        {"run-length codes far too few for the rows", TallRle(40, 458755, 8, 1, 5), "bitmap data incomplete"},
        {"run-length codes one row short", TallRle(40, 768, 8, 1, 2, 2), "bitmap data incomplete"},
        {"run-length codes far too few for the width", TallRle(255 * 6 + 1, 1, 4, 2, 5), "bitmap data incomplete"},
        // 234 bytes whose codes reach both the width and the rows of 2054 x 9832 pixels apart, but
        // could draw no more than a sliver of that area.
        {"run-length codes far too few for the area", TallRle(2054, 9832, 4, 2, 9, 39), "bitmap data incomplete"},
        // 10 KB of runs and deltas that reach 5000 x 4000 pixels apart: the runs draw 1.3 million
        // of the 20 million asked for.
        {"run-length codes that draw a sixteenth of the area", TallRle(5000, 4000, 8, 1, 4000, 500), "bitmap data incomplete"},
        // A bitmap no page shows whole: one row beyond an A4 page at 300 dots per inch.
        {"more pixels than a page", with([](Bmp& b) {
             b.width = 2480;
             b.height = 3509;
         }),
         "bitmap too large"},
        {"more pixels than a page across", with([](Bmp& b) {
             b.width = 3509;
             b.height = -2480;
         }),
         "bitmap too large"},
        {"run-length data beyond the file",
         [&] {
             std::string f = TallRle(4, 1, 8, 1, 1);
             f[10] = static_cast<char>(0xF0);
             return f;
         }(),
         "bitmap data incomplete"},
        {"fields without masks",
         std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x10\0\3\0\0\0", 34) + std::string(20, '\0'),
         "bitmap header incomplete"},
    };
    for (const auto& c : cases) {
        // Read from a buffer of exactly the file's size: a read beyond it shows under ASan.
        const Decoded d = Decode(c.file);
        EXPECT_FALSE(d.valid) << c.what;
        EXPECT_EQ(d.width, 0) << c.what;
        const std::vector<std::string> expected = *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(d.messages, expected) << c.what;
    }
}
