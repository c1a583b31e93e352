// The metafile model: what each record class reads, the sizes the reader advances by, the
// bounds that refuse crafted records, and the visitor's walk.

#include "pdfwriter/wmf/tests/WmfBuilder.h"
#include "pdfwriter/wmf/tests/WmfMessages.h"

#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <gtest/gtest.h>

using namespace vexopdf;
using wmftest::Messages;
using wmftest::WmfBuilder;

namespace {

// The records of a builder's output, without its 18-byte header.
std::string RecordBytes(const WmfBuilder& b)
{
    // Expects a builder without Placeable(): a placeable header would put another 22 bytes in
    // front, and the cut would then fall inside the headers instead of at the first record.
    return b.Bytes().substr(18);
}

// Gives back null when the record is refused. The callers mostly pass a temporary string that is
// gone after the statement, while the record is examined later, so a record has to hold its own
// copy of texts, points and pixels.
std::unique_ptr<cWMFObject> Read(const std::string& bytes)
{
    return cWMFObject::createFromData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The reference lives no longer than the object behind the pointer. Handing in a temporary, as in
// As<T>(Read(...)).points(), works because the temporary lasts until the end of the full
// expression.
template <class T>
const T& As(const std::unique_ptr<cWMFObject>& object)
{
    const T* typed = dynamic_cast<const T*>(object.get());
    // A dynamic_cast of a null pointer is null too, so a refused record also ends here. The
    // exception makes the test fail instead of letting it dereference null.
    if (!typed)
        throw std::runtime_error("record of another class");
    return *typed;
}

} // namespace

TEST(WmfRecords, FieldsOfEachRecordKind)
{
    // Installed before the first read, so that the check at the end of the test covers each block
    // in between.
    Messages messages;
    {
        const auto r = Read(RecordBytes(WmfBuilder().WindowExt(1000, -10)));
        EXPECT_EQ(As<cWMFObjSetWindowExt>(r).x(), 1000);
        EXPECT_EQ(As<cWMFObjSetWindowExt>(r).y(), -10);
        // Four bytes of size, two of function and two 16-bit values: 10 bytes, 80 bits.
        EXPECT_EQ(r->getSizeInBits(), 80);
    }
    {
        const auto& pen = Read(RecordBytes(WmfBuilder().Pen(2, 40000, 0x00112233)));
        EXPECT_EQ(As<cWMFObjCreatePenIndirect>(pen).style(), 2);
        // 40000 is above 32767; read as a signed 16-bit value it would come out as -25536.
        EXPECT_EQ(As<cWMFObjCreatePenIndirect>(pen).width(), 40000); // unsigned
        EXPECT_EQ(As<cWMFObjCreatePenIndirect>(pen).colour(), 0x00112233u);
    }
    {
        const auto brush = Read(RecordBytes(WmfBuilder().Brush(2, 0x0000FF, 4)));
        EXPECT_EQ(As<cWMFObjCreateBrushIndirect>(brush).style(), 2);
        EXPECT_EQ(As<cWMFObjCreateBrushIndirect>(brush).colour(), 0x0000FFu);
        EXPECT_EQ(As<cWMFObjCreateBrushIndirect>(brush).hatch(), 4);
    }
    {
        const auto font = Read(RecordBytes(WmfBuilder().Font(-12, 700, "Arial", true)));
        const auto& f = As<cWMFObjCreateFontIndirect>(font);
        EXPECT_EQ(f.height, -12);
        EXPECT_EQ(f.weight, 700);
        EXPECT_EQ(f.italic, 1);
        EXPECT_EQ(f.underline, 0);
        EXPECT_EQ(f.faceName, "Arial");
    }
    {
        // 0xFFF6 is -10: coordinates keep their sign.
        const auto polygon = Read(RecordBytes(WmfBuilder().Polygon({{-10, 5}, {100, -32768}, {32767, 0}})));
        // -32768 and 32767 are the ends of the signed 16-bit range.
        const std::vector<sWMFPoint> expected{{-10, 5}, {100, -32768}, {32767, 0}};
        EXPECT_EQ(As<cWMFObjPolygon>(polygon).points(), expected);
        // A count of 0 is a valid record, not a refused one; As would throw if Read gave null.
        EXPECT_TRUE(As<cWMFObjPolygon>(Read(RecordBytes(WmfBuilder().Polygon({})))).points().empty());
    }
    {
        // The empty polygon in the middle must neither be dropped nor shift the points of the one
        // after it.
        const auto pp = Read(RecordBytes(WmfBuilder().PolyPolygon({{{0, 0}, {1, 1}}, {}, {{5, 6}, {7, 8}, {9, -1}}})));
        const auto& polygons = As<cWMFObjPolyPolygon>(pp).polygons();
        ASSERT_EQ(polygons.size(), 3u);
        EXPECT_EQ(polygons[0].points.size(), 2u);
        EXPECT_TRUE(polygons[1].points.empty());
        EXPECT_EQ(polygons[2].points, (std::vector<sWMFPoint>{{5, 6}, {7, 8}, {9, -1}}));
        EXPECT_TRUE(As<cWMFObjPolyPolygon>(Read(RecordBytes(WmfBuilder().PolyPolygon({})))).polygons().empty());
    }
    {
        const auto rect = Read(RecordBytes(WmfBuilder().Rectangle(10, 20, 60, 70)));
        EXPECT_EQ(As<cWMFObjRectangle>(rect).rect(), (sWMFRect{10, 20, 60, 70}));
    }
    // The start point follows the text field, whose length is rounded up to even.
    for (const char* text : {"Hallo", "Welt"}) {
        // "Hallo" has five bytes and is padded to six, "Welt" has four and needs no pad. A reader
        // that ignored the pad would take the start point of "Hallo" one byte too early.
        const auto t = Read(RecordBytes(WmfBuilder().TextOut(text, 33, -44)));
        EXPECT_EQ(As<cWMFObjCreateText>(t).text(), text);
        EXPECT_EQ(As<cWMFObjCreateText>(t).x(), 33) << text;
        EXPECT_EQ(As<cWMFObjCreateText>(t).y(), -44) << text;
    }
    {
        const auto plain = Read(RecordBytes(WmfBuilder().ExtTextOut("abc", 5, 6)));
        EXPECT_EQ(As<cWMFObjExtTextOut>(plain).text(), "abc");
        EXPECT_EQ(As<cWMFObjExtTextOut>(plain).rect(), sWMFRect{});
        // Either option alone, opaque (2) or clipped (4), brings a rectangle of four words, which
        // stands before the text. A reader that missed it would take the rectangle's bytes for the
        // text.
        for (int options : {0x0002, 0x0004}) {
            const auto boxed = Read(RecordBytes(WmfBuilder().ExtTextOut("abc", 5, 6, options, {1, 2, 3, 4})));
            EXPECT_EQ(As<cWMFObjExtTextOut>(boxed).text(), "abc");
            EXPECT_EQ(As<cWMFObjExtTextOut>(boxed).rect(), (sWMFRect{1, 2, 3, 4}));
            EXPECT_EQ(As<cWMFObjExtTextOut>(boxed).x(), 5);
        }
    }
    {
        // The raster operation is stored low word first: 0x0021 and 0x00F0 make 0x00F00021.
        // Height, width, top and left follow in that order, the reverse of the usual x, y, width,
        // height.
        const auto blt = Read(RecordBytes(WmfBuilder().Record(0x061D, {0x0021, 0x00F0, 30, 40, 20, 10})));
        const auto& p = As<cWMFObjPatBLT>(blt);
        EXPECT_EQ(p.rasterOperation(), 0x00F00021u);
        EXPECT_EQ(p.height(), 30);
        EXPECT_EQ(p.width(), 40);
        EXPECT_EQ(p.top(), 20);
        EXPECT_EQ(p.left(), 10);
    }
    {
        // The byte count is 3, yet the data takes two words. Little-endian, 0x0201 and 0x0003 are
        // the bytes 1, 2, 3, 0, and the last one is padding that must not show up in data().
        const auto esc = Read(RecordBytes(WmfBuilder().Record(0x0626, {15, 3, 0x0201, 0x0003})));
        EXPECT_EQ(As<cWMFObjEscape>(esc).escapeFunction(), 15);
        EXPECT_EQ(As<cWMFObjEscape>(esc).data(), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST(WmfRecords, StretchDibDecodesTwentyFourBitRowsBottomUp)
{
    Messages messages;
    // One pixel wide, two high: each stored row is 4 bytes, the first stored row is the bottom.
    const auto r = Read(RecordBytes(WmfBuilder().StretchDib(1, 2, 30, 40, 1, 2, {0xFF0000, 0x0000FF})));
    const auto& dib = As<cWMFObjStretchDIB>(r);
    // The record holds a position and a size, the model gives edges: 1 + 30 = 31 and 2 + 40 = 42.
    EXPECT_EQ(dib.destinationRect(), (sWMFRect{1, 2, 31, 42}));
    ASSERT_NE(dib.bitmap(), nullptr);
    EXPECT_EQ(dib.bitmap()->width, 1);
    EXPECT_EQ(dib.bitmap()->height, 2);
    // The model holds the top row first, and sets the high byte to 0xFF, since 24-bit pixels carry
    // no alpha.
    EXPECT_EQ(dib.bitmap()->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF}));
    EXPECT_TRUE(messages.texts.empty());

    // What the model does not decode leaves the bitmap blank or absent, with its message.
    struct Case {
        const char* what;
        // Changes single bytes of an otherwise valid record. The offsets are 6 for the record
        // header, 22 for the eleven parameter words, then the position in the bitmap header: 0 its
        // size, 4 width, 8 height, 14 bit count, 16 compression. The colour usage at 6 + 4 follows
        // the four-byte raster operation.
        std::function<void(std::string&)> damage;
        const char* message;
        // Whether bitmap() is expected to be non-null, be it without pixels.
        bool bitmap;
    } cases[] = {
        {"core header", [](std::string& b) { b[6 + 22] = 12; }, "bitmap core header data not supported", false},
        {"compressed", [](std::string& b) { b[6 + 22 + 16] = 1; }, "not supported bitmap compression", true},
        {"8 bits", [](std::string& b) { b[6 + 22 + 14] = 8; }, "not supported bitmap bit count", true},
        {"palette usage", [](std::string& b) { b[6 + 4] = 1; }, "not supported color usage", true},
        {"taller than its data", [](std::string& b) { b[6 + 22 + 8] = 100; }, "bitmap data incomplete", true},
        {"huge",
         [](std::string& b) {
             // Bytes 7 and 11 are the high bytes of width and height, which become 0x7F000001 and
             // 0x7F000002. Their product is far beyond 32 bits, so the size must be rejected
             // before it is used for an allocation.
             b[6 + 22 + 7] = 0x7F;
             b[6 + 22 + 11] = 0x7F;
         },
         "invalid bitmap size", false},
    };
    for (const Case& c : cases) {
        // The cases share one sink; without clearing, front() would still be the message of an
        // earlier case.
        messages.texts.clear();
        std::string bytes = RecordBytes(WmfBuilder().StretchDib(0, 0, 1, 1, 1, 2, {0xFF0000, 0x0000FF}));
        c.damage(bytes);
        const auto damaged = Read(bytes);
        // An undecodable bitmap does not refuse the record itself, so the reader can go on to the
        // next one.
        ASSERT_NE(damaged, nullptr) << c.what;
        const sWMFBitmap* bitmap = As<cWMFObjStretchDIB>(damaged).bitmap();
        EXPECT_EQ(bitmap != nullptr, c.bitmap) << c.what;
        // With a wrong colour usage the pixels are left unchecked; the message is what counts
        // there.
        if (bitmap && std::string(c.message) != "not supported color usage") {
            EXPECT_TRUE(bitmap->pixels.empty()) << c.what;
        }
        // Has to be an ASSERT, as front() of an empty vector is undefined.
        ASSERT_FALSE(messages.texts.empty()) << c.what;
        EXPECT_EQ(messages.texts.front(), c.message) << c.what;
    }
}

TEST(WmfRecords, SizesTheReaderAdvancesBy)
{
    // META_EOF is six bytes whatever its size field holds.
    std::string eof = RecordBytes(WmfBuilder().Eof());
    // The low byte of the size field. Taken at its word, 7 would claim 14 bytes where there are 6,
    // and 0 would never move the reader forward.
    eof[0] = 7;
    EXPECT_EQ(Read(eof)->getSizeInBits(), 48);
    eof[0] = 0;
    EXPECT_EQ(Read(eof)->getSizeInBits(), 48);

    std::string header = WmfBuilder().Bytes().substr(0, 18);
    EXPECT_EQ(cWMFHeader(reinterpret_cast<const std::uint8_t*>(header.data())).getSizeInBits(), 144);
    // Only the field changes, the buffer stays 18 bytes long: 12 words are 24 bytes, 192 bits. The
    // constructor gets no length, so its caller has to provide the fixed part of the header.
    header[2] = 12; // header size 12 words, members 0
    EXPECT_EQ(cWMFHeader(reinterpret_cast<const std::uint8_t*>(header.data())).getSizeInBits(), 192);
    header[16] = 1; // members not 0: 18 bytes whatever the size says
    const cWMFHeader withMembers(reinterpret_cast<const std::uint8_t*>(header.data()));
    EXPECT_FALSE(withMembers.isValid());
    EXPECT_EQ(withMembers.getSizeInBits(), 144);

    const std::string placeable = WmfBuilder().Placeable(0, 0, 100, 100, 1440, 0, 0).Bytes();
    const cWMFPlaceableHeader good(reinterpret_cast<const std::uint8_t*>(placeable.data()));
    EXPECT_TRUE(good.isValid());
    EXPECT_EQ(good.getSizeInBits(), 176);
    EXPECT_EQ(good.boundingBox(), (sWMFRect{0, 0, 100, 100}));
    // Each of the two fields is set alone, so that a check that forgot one of them would fail
    // here.
    for (const auto& [handle, reserved] : {std::pair<int, int>{1, 0}, {0, 1}}) {
        const std::string bad = WmfBuilder().Placeable(0, 0, 1, 1, 1440, handle, reserved).Bytes();
        EXPECT_FALSE(cWMFPlaceableHeader(reinterpret_cast<const std::uint8_t*>(bad.data())).isValid());
    }
}

TEST(WmfRecords, CraftedRecordsAreRefusedWithinTheirBytes)
{
    Messages messages;
    // Each record claims more than its RecordSize holds; read in a buffer of exactly its size,
    // so that any read beyond it would show under the sanitizers.
    const struct {
        const char* what;
        // For example, 1000 points need 4000 bytes where 4 follow the count, and a polyline of 3
        // points needs six words where there are four. In "text start" the text itself fits, but
        // the start point behind it is missing.
        std::string bytes;
    } crafted[] = {
        {"polygon count", RecordBytes(WmfBuilder().Record(0x0324, {1000, 1, 2}))},
        {"polyline count", RecordBytes(WmfBuilder().Record(0x0325, {3, 1, 2, 3, 4}))},
        {"poly-polygon counts", RecordBytes(WmfBuilder().Record(0x0538, {2, 1, 60000, 0, 0}))},
        {"poly-polygon polygons", RecordBytes(WmfBuilder().Record(0x0538, {65535}))},
        {"text length", RecordBytes(WmfBuilder().Record(0x0521, {200, 0x6161}))},
        {"text start", RecordBytes(WmfBuilder().Record(0x0521, {2, 0x6161}))},
        {"extended text", RecordBytes(WmfBuilder().Record(0x0A32, {0, 0, 50, 0, 0x6161}))},
        {"escape count", RecordBytes(WmfBuilder().Record(0x0626, {1, 100, 0}))},
        {"pen without colour", RecordBytes(WmfBuilder().Record(0x02FA, {0, 1}))},
        {"rectangle short", RecordBytes(WmfBuilder().Record(0x041B, {1, 2}))},
        {"value missing", RecordBytes(WmfBuilder().Record(0x0104, {}))},
    };
    for (const auto& c : crafted) {
        messages.texts.clear();
        // A vector rather than the string, whose terminating zero would make a read one byte too
        // far look valid.
        const std::vector<std::uint8_t> exact(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(cWMFObject::createFromData(exact.data(), exact.size()), nullptr) << c.what;
        ASSERT_EQ(messages.texts.size(), 1u) << c.what;
        EXPECT_NE(messages.texts[0].find("does not fit its size"), std::string::npos) << c.what;
    }

    // A record that claims more words than the data holds, or fewer than its own header.
    std::string longer = RecordBytes(WmfBuilder().Rectangle(1, 2, 3, 4));
    // The rectangle record has 7 words, three of header and four of edges; 50 claims 100 bytes
    // where there are 14.
    longer[0] = 50;
    EXPECT_EQ(Read(longer), nullptr);
    longer[0] = 2;
    EXPECT_EQ(Read(longer), nullptr);
    EXPECT_EQ(cWMFObject::createFromData(nullptr, 100), nullptr);
    // The explicit length keeps the zeros of the literal. Five bytes are one short of the record
    // header, even though the size field says 3 words.
    EXPECT_EQ(Read(std::string("\x03\0\0\0\0", 5)), nullptr);

    // A face name without its zero stops at the record's end.
    std::string font = RecordBytes(WmfBuilder().Font(10, 400, "ABCDEFGH"));
    font.pop_back(); // the terminator and pad byte
    font.pop_back();
    // The size field must shrink along with the bytes, or the record would be refused for claiming
    // more than the data holds.
    font[0] = static_cast<char>(font.size() / 2);
    EXPECT_EQ(As<cWMFObjCreateFontIndirect>(Read(font)).faceName, "ABCDEFGH");

    messages.texts.clear();
    // An unsupported type gives null just as a damaged record does; the message, with the type in
    // decimal, tells them apart.
    EXPECT_EQ(Read(RecordBytes(WmfBuilder().Record(2881, {1, 2}))), nullptr);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"2881 is a not supported recordtype"});
}

namespace {

// Remembers the order of the visit operations.
class Trace : public cWMFObjectVisitor {
public:
    std::vector<std::string> calls;
    void visitObject(cWMFObject& r) override { calls.push_back("object " + std::to_string(r.function())); }
    void visitEOF(cWMFObjEOF&) override { calls.push_back("eof"); }
    void visitPolygon(cWMFObjPolygon&) override { calls.push_back("polygon"); }
};

} // namespace

TEST(WmfRecordList, VisitsInOrderAndOwnsCopies)
{
    Trace trace;
    cWMFObjList empty;
    // A list makes no visit call for itself, just for its records.
    empty.accept(trace);
    EXPECT_TRUE(trace.calls.empty());

    cWMFObjList list;
    list.add(Read(RecordBytes(WmfBuilder().Polygon({{1, 2}}))));
    list.add(Read(RecordBytes(WmfBuilder().Rop2(11))));
    // A bare base object stands for a record without a class of its own; 0x1234 is the 4660 in the
    // trace, as 0x0104 is the 260 of the raster operation.
    list.add(std::make_unique<cWMFObject>(0x1234, 3));
    list.add(Read(RecordBytes(WmfBuilder().Eof())));
    list.accept(trace);
    // Operations the visitor does not override reach visitObject.
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"polygon", "object 260", "object 4660", "eof"}));

    const std::unique_ptr<cWMFObject> copy = list.clone();
    // Emptying the original before looking at the copy would expose a clone that shared its
    // records.
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    auto& copied = static_cast<cWMFObjList&>(*copy);
    ASSERT_EQ(copied.count(), 4u);
    // As takes an owning pointer while item() gives access to a record the list keeps, hence the
    // extra clone.
    EXPECT_EQ(As<cWMFObjPolygon>(copied.item(0).clone()).points(), (std::vector<sWMFPoint>{{1, 2}}));
}
