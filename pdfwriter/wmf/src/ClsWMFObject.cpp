/*
 * Parses raw metafile records into typed objects and hands them to visitors. createFromData()
 * checks a record's size, limits a reader to exactly those bytes and picks the class by function
 * code; the constructor of that class then reads its fields at fixed byte offsets. A read past the
 * end answers 0 and marks the reader as failed, and Make() tests that mark once, after
 * construction. Accepted records are owned by a cWMFObjList, whose walk calls accept() on each,
 * which leads to the visit method for its class. Problems are reported through one message sink
 * shared by the whole process.
 */
#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include "pdfwriter/wmf/src/ClsWMFReader.h"

#include <cstdio>

namespace vexopdf {

namespace {

// A local static is built on first use, so messages sent while other static objects are being set
// up find it ready.
WMFMessageSink& Sink()
{
    static WMFMessageSink sink;
    return sink;
}

// Bitmaps of a metafile are small pictures; a header that claims more is not decoded.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 26;

} // namespace

void WMFMessage(const std::string& text)
{
    if (Sink())
        Sink()(text);
    else
        std::fprintf(stderr, "VexoPDF32 WMF: %s\n", text.c_str());
}

// The old sink is handed back so that a caller can put it in place again later; setting an empty
// one sends messages to stderr.
WMFMessageSink SetWMFMessageSink(WMFMessageSink sink)
{
    WMFMessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

// --- cWMFReader ---------------------------------------------------------------------------

std::uint8_t cWMFReader::u8(std::size_t offset)
{
    // The failure mark stays set through later good reads, so a constructor can read all its
    // fields and leave one test of ok() to the end. The 0 returned here must therefore be harmless
    // wherever a constructor uses it before that test.
    if (!has(offset, 1)) {
        m_ok = false;
        return 0;
    }
    return m_bytes[offset];
}

std::uint16_t cWMFReader::u16(std::size_t offset)
{
    if (!has(offset, 2)) {
        m_ok = false;
        return 0;
    }
    // The low byte comes first: 34 12 reads as 0x1234.
    return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
}

std::uint32_t cWMFReader::u32(std::size_t offset)
{
    if (!has(offset, 4)) {
        m_ok = false;
        return 0;
    }
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(m_bytes[offset]) | (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8)
         | (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
}

// Answers a pointer into the reader's own data, not a copy, so it is good only as long as the
// record's bytes are.
const std::uint8_t* cWMFReader::bytes(std::size_t offset, std::size_t count)
{
    if (!has(offset, count)) {
        m_ok = false;
        return nullptr;
    }
    return m_bytes + offset;
}

// The whole field of count bytes must lie within the record, but the text ends at its first zero
// byte: a 32-byte field holding "Arial" and zeros gives five characters.
std::string cWMFReader::text(std::size_t offset, std::size_t count)
{
    const std::uint8_t* start = bytes(offset, count);
    if (!start)
        return {};
    std::size_t length = 0;
    while (length < count && start[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(start), length);
}

// A point takes four bytes, x before y, both signed. Comparing count with length() / 4 first also
// keeps count * 4 from wrapping.
std::vector<sWMFPoint> cWMFReader::points(std::size_t offset, std::size_t count)
{
    std::vector<sWMFPoint> out;
    // Checked before reserving: a crafted count must not allocate what the record cannot hold.
    if (count > length() / 4 || !has(offset, count * 4)) {
        m_ok = false;
        return out;
    }
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back({i16(offset + 4 * i), i16(offset + 4 * i + 2)});
    return out;
}

// --- cWMFObject ---------------------------------------------------------------------------

std::int64_t cWMFObject::getSizeInBits() const
{
    // The size counts 16-bit words, so a record of 5 words has 80 bits.
    return static_cast<std::int64_t>(m_size) * 16;
}

void cWMFObject::accept(cWMFObjectVisitor& visitor)
{
    // Reached by classes that bring no accept() of their own.
    visitor.visitObject(*this);
}

std::unique_ptr<cWMFObject> cWMFObject::clone() const
{
    // Copies the base part only; a derived class needs its own clone() to keep its fields.
    return std::unique_ptr<cWMFObject>(new cWMFObject(*this));
}

namespace {

template <class Record>
std::unique_ptr<cWMFObject> Make(cWMFReader& reader)
{
    // The record is built before its fit is known, so Record's constructor has to cope with failed
    // reads. A record that does not fit is destroyed here and the caller gets null.
    auto record = std::make_unique<Record>(reader);
    if (!reader.ok()) {
        WMFMessage("wmf record " + std::to_string(reader.function()) + " does not fit its size");
        return nullptr;
    }
    return record;
}

} // namespace

std::unique_ptr<cWMFObject> cWMFObject::createFromData(const std::uint8_t* bytes, std::size_t available)
{
    // Six bytes are the header of a record: its size in words as 32 bits, then the function code
    // as 16 bits.
    if (!bytes || available < 6) {
        WMFMessage("wmf record does not fit the data");
        return nullptr;
    }
    const cWMFReader head(bytes, available);
    const std::uint16_t function = head.function();
    // META_EOF is a bare header whatever its size field says; every other record must hold
    // its own header and lie within the data.
    std::size_t length = 6;
    if (function != META_EOF) {
        // Widened before doubling: 0x80000000 words would wrap to 0 bytes in 32 bits. The smallest
        // size that passes is 3 words, the header alone.
        const std::uint64_t bytesOfRecord = static_cast<std::uint64_t>(head.sizeInWords()) * 2;
        if (bytesOfRecord < 6 || bytesOfRecord > available) {
            WMFMessage("wmf record " + std::to_string(function) + " does not fit the data");
            return nullptr;
        }
        length = static_cast<std::size_t>(bytesOfRecord);
    }
    // This reader ends where the record ends, not where the data ends: with 100 bytes available
    // and a size of 5 words it spans 10 bytes, so no field can be taken from the next record.
    cWMFReader reader(bytes, length);
    switch (function) {
    case META_EOF: return Make<cWMFObjEOF>(reader);
    case META_SAVEDC: return Make<cWMFObjSaveDC>(reader);
    case META_SETBKMODE: return Make<cWMFObjSetBkMode>(reader);
    case META_SETMAPMODE: return Make<cWMFObjSetMapMode>(reader);
    case META_SETROP2: return Make<cWMFObjSetROP2>(reader);
    case META_SETPOLYFILLMODE: return Make<cWMFObjSetPolyFillMode>(reader);
    case META_SETSTRETCHBLTMODE: return Make<cWMFObjSetStretchBLTMode>(reader);
    case META_RESTOREDC: return Make<cWMFObjRestoreDC>(reader);
    case META_SELECTOBJECT: return Make<cWMFObjSelectObject>(reader);
    case META_SETTEXTALIGN: return Make<cWMFObjSetTextAlign>(reader);
    case META_DELETEOBJECT: return Make<cWMFObjDeleteObject>(reader);
    case META_SETBKCOLOR: return Make<cWMFObjSetBkColor>(reader);
    case META_SETTEXTCOLOR: return Make<cWMFObjSetTextColor>(reader);
    case META_SETWINDOWORG: return Make<cWMFObjSetWindowOrg>(reader);
    case META_SETWINDOWEXT: return Make<cWMFObjSetWindowExt>(reader);
    case META_SETVIEWPORTEXT: return Make<cWMFObjSetViewPortExt>(reader);
    case META_LINETO: return Make<cWMFObjLineTo>(reader);
    case META_MOVETO: return Make<cWMFObjMoveTo>(reader);
    case META_CREATEPENINDIRECT: return Make<cWMFObjCreatePenIndirect>(reader);
    case META_CREATEFONTINDIRECT: return Make<cWMFObjCreateFontIndirect>(reader);
    case META_CREATEBRUSHINDIRECT: return Make<cWMFObjCreateBrushIndirect>(reader);
    case META_POLYGON: return Make<cWMFObjPolygon>(reader);
    case META_POLYLINE: return Make<cWMFObjPolyline>(reader);
    case META_INTERSECTCLIPRECT: return Make<cWMFObjIntersectClipRect>(reader);
    case META_RECTANGLE: return Make<cWMFObjRectangle>(reader);
    case META_TEXTOUT: return Make<cWMFObjCreateText>(reader);
    case META_POLYPOLYGON: return Make<cWMFObjPolyPolygon>(reader);
    case META_PATBLT: return Make<cWMFObjPatBLT>(reader);
    case META_ESCAPE: return Make<cWMFObjEscape>(reader);
    case META_EXTTEXTOUT: return Make<cWMFObjExtTextOut>(reader);
    case META_STRETCHDIB: return Make<cWMFObjStretchDIB>(reader);
    // An unknown type gives null just like a damaged record; cWMFObjList::add() ignores null, so
    // the result can be passed on untested.
    default: WMFMessage(std::to_string(function) + " is a not supported recordtype"); return nullptr;
    }
}

// --- headers ------------------------------------------------------------------------------

cWMFPlaceableHeader::cWMFPlaceableHeader(const std::uint8_t* bytes) : cWMFObject(kPlaceableFunction, 11)
{
    // The reader's status is not tested here, so the caller must pass kLength readable bytes. The
    // fields start behind the four-byte key, and the box is stored as left, top, right, bottom.
    cWMFReader r(bytes, kLength);
    m_handle = r.u16(4);
    m_box = {r.i16(6), r.i16(8), r.i16(10), r.i16(12)};
    m_inch = r.u16(14);
    m_reserved = r.u32(16);
}

std::unique_ptr<cWMFObject> cWMFPlaceableHeader::clone() const
{
    return std::make_unique<cWMFPlaceableHeader>(*this);
}

cWMFHeader::cWMFHeader(const std::uint8_t* bytes) : cWMFObject(kHeaderFunction, 9)
{
    // As with the placeable header, kLength bytes must be readable at the pointer.
    cWMFReader r(bytes, kLength);
    m_type = r.u16(0);
    m_headerSize = r.u16(2);
    m_version = r.u16(4);
    // The 32-bit file size is put together from two words, low one first: 0x2000 and 0x0001 make
    // 0x00012000.
    m_fileSizeWords = r.u16(6) | (static_cast<std::uint32_t>(r.u16(8)) << 16);
    m_objects = r.u16(10);
    m_maxRecord = r.u32(12);
    m_members = r.u16(16);
    // The size the header states for itself replaces the 9 words given to the base class.
    m_size = m_headerSize;
}

std::int64_t cWMFHeader::getSizeInBits() const
{
    // An invalid header counts with the standard length of 9 words, 144 bits, whatever size it
    // states.
    return isValid() ? static_cast<std::int64_t>(m_headerSize) * 16 : 144;
}

std::unique_ptr<cWMFObject> cWMFHeader::clone() const
{
    return std::make_unique<cWMFHeader>(*this);
}

// --- records ------------------------------------------------------------------------------

cWMFObjEOF::cWMFObjEOF(cWMFReader& r) : cWMFRecord(r.function(), r.sizeInWords()) {}

cWMFObjSaveDC::cWMFObjSaveDC(cWMFReader& r) : cWMFRecord(r.function(), r.sizeInWords()) {}

// Offset 6 is the first byte behind the record header; the parameters of every record start there.
cWMFObjValue::cWMFObjValue(cWMFReader& r) : cWMFObject(r.function(), r.sizeInWords()), m_value(r.u16(6)) {}

cWMFObjColour::cWMFObjColour(cWMFReader& r) : cWMFObject(r.function(), r.sizeInWords()), m_colour(r.u32(6)) {}

// Metafiles store these parameters last one first, so y comes before x: the words 10, 20 give the
// point x 20, y 10.
cWMFObjPointValue::cWMFObjPointValue(cWMFReader& r) : cWMFObject(r.function(), r.sizeInWords()), m_point{r.i16(8), r.i16(6)} {}

// The width is stored as a point whose y half, at offset 10, has no use; that is why the colour
// follows at 12.
cWMFObjCreatePenIndirect::cWMFObjCreatePenIndirect(cWMFReader& r)
    : cWMFRecord(r.function(), r.sizeInWords()), m_style(r.u16(6)), m_width(r.u16(8)), m_colour(r.u32(12))
{
}

cWMFObjCreateBrushIndirect::cWMFObjCreateBrushIndirect(cWMFReader& r)
    : cWMFRecord(r.function(), r.sizeInWords()), m_style(r.u16(6)), m_colour(r.u32(8)), m_hatch(r.u16(12))
{
}

// The fixed fields end at offset 24. A record that stops right there is accepted with an empty
// face name, and the length test keeps the subtraction below from wrapping.
cWMFObjCreateFontIndirect::cWMFObjCreateFontIndirect(cWMFReader& r)
    : cWMFRecord(r.function(), r.sizeInWords()), height(r.i16(6)), width(r.i16(8)), escapement(r.i16(10)), orientation(r.i16(12)),
      weight(r.i16(14)), italic(r.u8(16)), underline(r.u8(17)), strikeOut(r.u8(18)), charSet(r.u8(19)), outPrecision(r.u8(20)),
      clipPrecision(r.u8(21)), quality(r.u8(22)), pitchAndFamily(r.u8(23))
{
    // The face name may lack its terminating zero; it never reaches past the record.
    if (r.ok() && r.length() > 24)
        faceName = r.text(24, std::min<std::size_t>(32, r.length() - 24));
}

// The count at offset 6 is followed directly by the points: three of them need a record of at
// least 20 bytes.
cWMFObjPointList::cWMFObjPointList(cWMFReader& r) : cWMFObject(r.function(), r.sizeInWords()), m_points(r.points(8, r.u16(6))) {}

cWMFObjPolyPolygon::cWMFObjPolyPolygon(cWMFReader& r) : cWMFRecord(r.function(), r.sizeInWords())
{
    const std::size_t polygons = r.u16(6);
    // All counts must lie within the record before the vector is sized, so a large number of
    // polygons cannot allocate more than the record backs up.
    if (!r.has(8, polygons * 2)) {
        r.fail();
        return;
    }
    m_polygons.resize(polygons);
    // The points of all polygons follow the table of counts without gaps. Two polygons of 4 and 3
    // points have their counts at 8 and 10 and their points at 12 and 28, ending at 40.
    std::size_t offset = 8 + polygons * 2;
    for (std::size_t i = 0; i < polygons && r.ok(); ++i) {
        const std::size_t count = r.u16(8 + 2 * i);
        m_polygons[i].points = r.points(offset, count);
        offset += 4 * count;
    }
}

// Stored in reverse as bottom, right, top, left, hence the falling offsets.
cWMFObjRectValue::cWMFObjRectValue(cWMFReader& r)
    : cWMFObject(r.function(), r.sizeInWords()), m_rect{r.i16(12), r.i16(10), r.i16(8), r.i16(6)}
{
}

cWMFObjCreateText::cWMFObjCreateText(cWMFReader& r) : cWMFRecord(r.function(), r.sizeInWords())
{
    const std::size_t length = r.u16(6);
    // The text is padded to an even length and the position comes after it, y first: 5 characters
    // take 6 bytes, which puts y at 14 and x at 16.
    const std::size_t field = (length + 1) & ~std::size_t(1);
    m_text = r.text(8, length);
    m_start.y = r.i16(8 + field);
    m_start.x = r.i16(10 + field);
}

cWMFObjExtTextOut::cWMFObjExtTextOut(cWMFReader& r)
    : cWMFRecord(r.function(), r.sizeInWords()), m_start{r.i16(8), r.i16(6)}, m_options(r.u16(12))
{
    const std::size_t length = r.u16(10);
    std::size_t textAt = 14;
    // The rectangle is present only when one of these options is set, and moves the text from
    // offset 14 to 22. Unlike the rectangle records it is stored as left, top, right, bottom.
    if (m_options & (kOpaque | kClipped)) {
        m_rect = {r.i16(14), r.i16(16), r.i16(18), r.i16(20)};
        textAt = 22;
    }
    m_text = r.text(textAt, length);
}

// The four-byte raster operation comes first; the size and position follow in reverse order,
// height before width and top before left.
cWMFObjPatBLT::cWMFObjPatBLT(cWMFReader& r)
    : cWMFRecord(r.function(), r.sizeInWords()), m_rop(r.u32(6)), m_height(r.i16(10)), m_width(r.i16(12)), m_top(r.i16(14)),
      m_left(r.i16(16))
{
}

cWMFObjEscape::cWMFObjEscape(cWMFReader& r) : cWMFRecord(r.function(), r.sizeInWords()), m_escape(r.u16(6))
{
    const std::size_t count = r.u16(8);
    // The bytes are copied, so the object does not depend on the input buffer; a failed read
    // leaves the data empty.
    if (const std::uint8_t* data = r.bytes(10, count))
        m_data.assign(data, data + count);
}

cWMFObjStretchDIB::cWMFObjStretchDIB(cWMFReader& r)
    : cWMFRecord(r.function(), r.sizeInWords()), m_rop(r.u32(6)), m_usage(r.u16(10)), m_srcHeight(r.i16(12)),
      m_srcWidth(r.i16(14)), m_srcY(r.i16(16)), m_srcX(r.i16(18)), m_dstHeight(r.i16(20)), m_dstWidth(r.i16(22)),
      m_dstY(r.i16(24)), m_dstX(r.i16(26))
{
    // The bitmap is looked at only when all fixed fields were there.
    if (r.ok())
        decodeBitmap(r);
}

void cWMFObjStretchDIB::decodeBitmap(cWMFReader& record)
{
    // The bitmap is optional for the record: what cannot be decoded leaves it blank or absent,
    // never the record unread. A reader of its own keeps the record's status untouched.
    cWMFReader r = record;
    constexpr std::size_t dib = 28;
    // A record that ends before the bitmap returns without a message and leaves m_bitmap unset.
    const std::uint32_t headerSize = r.u32(dib);
    if (!r.ok())
        return;
    if (headerSize == 12) {
        WMFMessage("bitmap core header data not supported");
        return;
    }
    // All the fields read below lie in the first 40 bytes, so longer header versions pass too, as
    // long as the record holds them whole.
    if (headerSize < 40 || !r.has(dib, headerSize)) {
        WMFMessage("invalid bitmap header");
        return;
    }
    const auto width = static_cast<std::int32_t>(r.u32(dib + 4));
    const auto height = static_cast<std::int32_t>(r.u32(dib + 8));
    const std::uint16_t bitCount = r.u16(dib + 14);
    const std::uint32_t compression = r.u32(dib + 16);
    const std::uint32_t coloursUsed = r.u32(dib + 32);
    // Widened before the sign is changed, because the lowest 32-bit value has no positive
    // counterpart in 32 bits. A negative height marks rows stored from the top down.
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // The product is formed in 64 bits, where two 32-bit sizes cannot overflow. A picture of 8192
    // by 8192 just meets the limit and is accepted.
    if (width <= 0 || rows == 0 || static_cast<std::int64_t>(width) * rows > kMaxBitmapPixels) {
        WMFMessage("invalid bitmap size");
        return;
    }
    auto bitmap = std::make_shared<sWMFBitmap>();
    bitmap->width = width;
    bitmap->height = static_cast<std::int32_t>(rows);
    // Stored before the pixel format is checked: from here on an early return leaves a bitmap with
    // its size but no pixels, while the returns above leave none at all. Users of the bitmap must
    // expect an empty pixel vector.
    m_bitmap = bitmap;

    if (m_usage == 1 || m_usage == 2)
        WMFMessage("not supported color usage");
    if (compression != 0) {
        WMFMessage("not supported bitmap compression");
        return;
    }
    if (bitCount != 24) {
        WMFMessage("not supported bitmap bit count");
        return;
    }
    // The rows follow the header and its optional colour table; each is padded to 4 bytes.
    const std::uint64_t pixelsAt = dib + static_cast<std::uint64_t>(headerSize) + std::uint64_t(coloursUsed) * 4;
    const std::uint64_t rowBytes = std::uint64_t(width) * 3;
    // Rounded up to a multiple of 4: a width of 5 has 15 bytes of pixels and a stride of 16.
    const std::uint64_t stride = (rowBytes + 3) & ~std::uint64_t(3);
    // The last row may lack its padding: 3 rows of width 5 need 2 * 16 + 15 = 47 bytes.
    const std::uint64_t needed = stride * std::uint64_t(rows - 1) + rowBytes;
    // The start is compared first, so the subtraction cannot wrap.
    if (pixelsAt > r.length() || needed > r.length() - pixelsAt) {
        WMFMessage("bitmap data incomplete");
        return;
    }
    const std::uint8_t* data = r.bytes(static_cast<std::size_t>(pixelsAt), static_cast<std::size_t>(needed));
    bitmap->pixels.resize(static_cast<std::size_t>(width * rows));
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::uint8_t* in = data + row * stride;
        const std::int64_t line = height > 0 ? rows - 1 - row : row;
        std::uint32_t* out = bitmap->pixels.data() + line * width;
        // Pixels are stored blue, green, red and become opaque 0xAARRGGBB: the bytes 10 20 30 give
        // 0xFF302010.
        for (std::int32_t x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
    }
}

// --- visit operations ---------------------------------------------------------------------

void cWMFObjEOF::accept(cWMFObjectVisitor& v)
{
    // Each class repeats this one-line override because only there does *this have the concrete
    // type the visit method takes. A new record type needs one as well, plus a case in
    // createFromData().
    v.visitEOF(*this);
}
void cWMFObjSaveDC::accept(cWMFObjectVisitor& v)
{
    v.visitSaveDC(*this);
}
void cWMFObjSetBkMode::accept(cWMFObjectVisitor& v)
{
    v.visitSetBkMode(*this);
}
void cWMFObjSetMapMode::accept(cWMFObjectVisitor& v)
{
    v.visitSetMapMode(*this);
}
void cWMFObjSetROP2::accept(cWMFObjectVisitor& v)
{
    v.visitSetROP2(*this);
}
void cWMFObjSetPolyFillMode::accept(cWMFObjectVisitor& v)
{
    v.visitSetPolyFillMode(*this);
}
void cWMFObjSetStretchBLTMode::accept(cWMFObjectVisitor& v)
{
    v.visitSetStretchBLTMode(*this);
}
void cWMFObjRestoreDC::accept(cWMFObjectVisitor& v)
{
    v.visitRestoreDC(*this);
}
void cWMFObjSelectObject::accept(cWMFObjectVisitor& v)
{
    v.visitSelectObject(*this);
}
void cWMFObjSetTextAlign::accept(cWMFObjectVisitor& v)
{
    v.visitSetTextAlign(*this);
}
void cWMFObjDeleteObject::accept(cWMFObjectVisitor& v)
{
    v.visitDeleteObject(*this);
}
void cWMFObjSetBkColor::accept(cWMFObjectVisitor& v)
{
    v.visitSetBkColor(*this);
}
void cWMFObjSetTextColor::accept(cWMFObjectVisitor& v)
{
    v.visitSetTextColor(*this);
}
void cWMFObjSetWindowOrg::accept(cWMFObjectVisitor& v)
{
    v.visitSetWindowOrg(*this);
}
void cWMFObjSetWindowExt::accept(cWMFObjectVisitor& v)
{
    v.visitSetWindowExt(*this);
}
void cWMFObjSetViewPortExt::accept(cWMFObjectVisitor& v)
{
    v.visitSetViewPortExt(*this);
}
void cWMFObjLineTo::accept(cWMFObjectVisitor& v)
{
    v.visitLineTo(*this);
}
void cWMFObjMoveTo::accept(cWMFObjectVisitor& v)
{
    v.visitMoveTo(*this);
}
void cWMFObjCreatePenIndirect::accept(cWMFObjectVisitor& v)
{
    v.visitCreatePenIndirect(*this);
}
void cWMFObjCreateBrushIndirect::accept(cWMFObjectVisitor& v)
{
    v.visitCreateBrushIndirect(*this);
}
void cWMFObjCreateFontIndirect::accept(cWMFObjectVisitor& v)
{
    v.visitCreateFontIndirect(*this);
}
void cWMFObjPolygon::accept(cWMFObjectVisitor& v)
{
    v.visitPolygon(*this);
}
void cWMFObjPolyline::accept(cWMFObjectVisitor& v)
{
    v.visitPolyline(*this);
}
void cWMFObjPolyPolygon::accept(cWMFObjectVisitor& v)
{
    v.visitPolyPolygon(*this);
}
void cWMFObjRectangle::accept(cWMFObjectVisitor& v)
{
    v.visitRectangle(*this);
}
void cWMFObjIntersectClipRect::accept(cWMFObjectVisitor& v)
{
    v.visitIntersectClipRect(*this);
}
void cWMFObjCreateText::accept(cWMFObjectVisitor& v)
{
    // Takes META_TEXTOUT records; those of META_EXTTEXTOUT arrive in visitExtTextOut, so a visitor
    // interested in text has to handle both.
    v.visitCreateText(*this);
}
void cWMFObjExtTextOut::accept(cWMFObjectVisitor& v)
{
    v.visitExtTextOut(*this);
}
void cWMFObjPatBLT::accept(cWMFObjectVisitor& v)
{
    v.visitPatBLT(*this);
}
void cWMFObjEscape::accept(cWMFObjectVisitor& v)
{
    v.visitEscape(*this);
}
void cWMFObjStretchDIB::accept(cWMFObjectVisitor& v)
{
    v.visitStretchDIB(*this);
}

// --- cWMFObjList --------------------------------------------------------------------------

void cWMFObjList::accept(cWMFObjectVisitor& visitor)
{
    // The list is an object like its records and leaves the walk to the visitor, so a list held
    // inside another is walked in its place.
    visitor.visitObjList(*this);
}

// A deep copy: every record is cloned, and the two lists share none.
std::unique_ptr<cWMFObject> cWMFObjList::clone() const
{
    auto copy = std::make_unique<cWMFObjList>();
    for (const auto& record : m_records)
        copy->add(record->clone());
    return copy;
}

// Takes over the record.
void cWMFObjList::add(std::unique_ptr<cWMFObject> record)
{
    if (record)
        m_records.push_back(std::move(record));
}

void cWMFObjectVisitor::visitObjList(cWMFObjList& list)
{
    // Visits in the order of adding, which visitors that keep drawing state rely on. The count is
    // read anew on each pass, so records appended during the walk are visited too.
    for (std::size_t i = 0; i < list.count(); ++i)
        list.item(i).accept(*this);
}

} // namespace vexopdf
