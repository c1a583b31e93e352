#pragma once
// The metafile model of the PDF writer: one class per supported Windows Metafile record
// function, the placeable and standard headers, the owning record list and the visitor through
// which every consumer (the PDF operator producer, the canvas replay) walks the records.
//
// Records are built from the little-endian bytes of one record by cWMFObject::createFromData
// and never change afterwards. Every read is bounded by the record's own length (RecordSize
// words, and never more than the bytes that exist): a record whose fields, counts or strings
// would run past it is refused rather than read beyond the picture's data.
//
// Free of Qt and of the PDF library, so that the main program can show metafile pictures with
// the same model. Single-threaded, like the library.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexopdf {

// Messages about content the model or its consumers do not support ("not supported pen
// style"). They never change a result. The default sink writes them to standard error; the PDF
// library forwards them to its own message sink, tests install a recorder.
void WMFMessage(const std::string& text);
using WMFMessageSink = std::function<void(const std::string&)>;
// Installs a sink (an empty one restores the default) and returns the previous one.
WMFMessageSink SetWMFMessageSink(WMFMessageSink sink);

struct sWMFPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const sWMFPoint&) const = default;
};

struct sWMFRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const sWMFRect&) const = default;
};

// The picture of a META_STRETCHDIB: pixels 0xFFRRGGBB, top row first. A bitmap of a size but
// without pixels is blank (white): its data was of a kind the model does not decode.
struct sWMFBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

class cWMFObjectVisitor;
class cWMFReader;

// The base of every record, of the two headers and of the record list.
class cWMFObject {
public:
    static constexpr std::uint16_t kHeaderFunction = 0xFFFF;
    static constexpr std::uint16_t kPlaceableFunction = 0xFFFE;
    static constexpr std::uint16_t kListFunction = 0xFFFD;

    cWMFObject(std::uint16_t function, std::uint32_t sizeInWords) : m_function(function), m_size(sizeInWords) {}
    virtual ~cWMFObject() = default;

    // The record's length in bits: its size in 16-bit words times 16.
    virtual std::int64_t getSizeInBits() const;
    virtual bool isValid() const { return true; }
    virtual void accept(cWMFObjectVisitor& visitor);
    virtual std::unique_ptr<cWMFObject> clone() const;

    // The record that starts at `bytes`, of which `available` bytes exist. Answers none, with a
    // message, for a function the model does not know, and for a record whose RecordSize does
    // not fit the bytes or whose fields do not fit its RecordSize.
    static std::unique_ptr<cWMFObject> createFromData(const std::uint8_t* bytes, std::size_t available);

    std::uint16_t function() const { return m_function; }
    std::uint32_t sizeInWords() const { return m_size; }

protected:
    cWMFObject(const cWMFObject&) = default;
    cWMFObject& operator=(const cWMFObject&) = delete;

    std::uint16_t m_function;
    std::uint32_t m_size;
};

// The 22 bytes in front of a placeable metafile (key D7 CD C6 9A).
class cWMFPlaceableHeader : public cWMFObject {
public:
    static constexpr std::size_t kLength = 22;
    static constexpr std::uint32_t kKey = 0x9AC6CDD7;

    // `bytes` must hold kLength bytes.
    explicit cWMFPlaceableHeader(const std::uint8_t* bytes);
    std::int64_t getSizeInBits() const override { return 176; }
    bool isValid() const override { return m_handle == 0 && m_reserved == 0; }
    std::unique_ptr<cWMFObject> clone() const override;

    // The picture's extent in its logical units.
    const sWMFRect& boundingBox() const { return m_box; }
    std::uint16_t unitsPerInch() const { return m_inch; }

private:
    std::uint16_t m_handle;
    sWMFRect m_box;
    std::uint16_t m_inch;
    std::uint32_t m_reserved;
};

// The 18-byte metafile header.
class cWMFHeader : public cWMFObject {
public:
    static constexpr std::size_t kLength = 18;

    // `bytes` must hold kLength bytes.
    explicit cWMFHeader(const std::uint8_t* bytes);
    // HeaderSize words while valid, else the 18 bytes of the layout.
    std::int64_t getSizeInBits() const override;
    bool isValid() const override { return m_members == 0; }
    std::unique_ptr<cWMFObject> clone() const override;

    std::uint16_t headerSizeWords() const { return m_headerSize; }

private:
    std::uint16_t m_type, m_headerSize, m_version;
    std::uint32_t m_fileSizeWords;
    std::uint16_t m_objects;
    std::uint32_t m_maxRecord;
    std::uint16_t m_members;
};

// Gives every record class its copy and its visit operation.
template <class Derived, class Base = cWMFObject>
class cWMFRecord : public Base {
public:
    using Base::Base;
    std::unique_ptr<cWMFObject> clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
};

class cWMFObjEOF final : public cWMFRecord<cWMFObjEOF> {
public:
    explicit cWMFObjEOF(cWMFReader& record);
    // Always the six bytes of a bare record, whatever its RecordSize says.
    std::int64_t getSizeInBits() const override { return 48; }
    void accept(cWMFObjectVisitor& visitor) override;
};

class cWMFObjSaveDC final : public cWMFRecord<cWMFObjSaveDC> {
public:
    explicit cWMFObjSaveDC(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
};

// Records with one 16-bit parameter at offset 6.
class cWMFObjValue : public cWMFObject {
public:
    explicit cWMFObjValue(cWMFReader& record);
    std::uint16_t value() const { return m_value; }

protected:
    std::uint16_t m_value;
};

#define VEXOPDF_WMF_VALUE_RECORD(Name)                         \
    class Name final : public cWMFRecord<Name, cWMFObjValue> { \
    public:                                                    \
        using cWMFRecord::cWMFRecord;                          \
        void accept(cWMFObjectVisitor& visitor) override;      \
    };
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSetBkMode)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSetMapMode)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSetROP2)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSetPolyFillMode)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSetStretchBLTMode)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjRestoreDC)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSelectObject)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjSetTextAlign)
VEXOPDF_WMF_VALUE_RECORD(cWMFObjDeleteObject)
#undef VEXOPDF_WMF_VALUE_RECORD

// Records with one COLORREF (0x00BBGGRR) at offset 6.
class cWMFObjColour : public cWMFObject {
public:
    explicit cWMFObjColour(cWMFReader& record);
    std::uint32_t colour() const { return m_colour; }

protected:
    std::uint32_t m_colour;
};

class cWMFObjSetBkColor final : public cWMFRecord<cWMFObjSetBkColor, cWMFObjColour> {
public:
    using cWMFRecord::cWMFRecord;
    void accept(cWMFObjectVisitor& visitor) override;
};

class cWMFObjSetTextColor final : public cWMFRecord<cWMFObjSetTextColor, cWMFObjColour> {
public:
    using cWMFRecord::cWMFRecord;
    void accept(cWMFObjectVisitor& visitor) override;
};

// Records with one point, y at offset 6 and x at 8 (origins, extents, pen moves).
class cWMFObjPointValue : public cWMFObject {
public:
    explicit cWMFObjPointValue(cWMFReader& record);
    std::int32_t x() const { return m_point.x; }
    std::int32_t y() const { return m_point.y; }

protected:
    sWMFPoint m_point;
};

#define VEXOPDF_WMF_POINT_RECORD(Name)                              \
    class Name final : public cWMFRecord<Name, cWMFObjPointValue> { \
    public:                                                         \
        using cWMFRecord::cWMFRecord;                               \
        void accept(cWMFObjectVisitor& visitor) override;           \
    };
VEXOPDF_WMF_POINT_RECORD(cWMFObjSetWindowOrg)
VEXOPDF_WMF_POINT_RECORD(cWMFObjSetWindowExt)
VEXOPDF_WMF_POINT_RECORD(cWMFObjSetViewPortExt)
VEXOPDF_WMF_POINT_RECORD(cWMFObjLineTo)
VEXOPDF_WMF_POINT_RECORD(cWMFObjMoveTo)
#undef VEXOPDF_WMF_POINT_RECORD

class cWMFObjCreatePenIndirect final : public cWMFRecord<cWMFObjCreatePenIndirect> {
public:
    explicit cWMFObjCreatePenIndirect(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    std::uint16_t style() const { return m_style; }
    std::uint16_t width() const { return m_width; }
    std::uint32_t colour() const { return m_colour; }

private:
    std::uint16_t m_style, m_width;
    std::uint32_t m_colour;
};

class cWMFObjCreateBrushIndirect final : public cWMFRecord<cWMFObjCreateBrushIndirect> {
public:
    explicit cWMFObjCreateBrushIndirect(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    std::uint16_t style() const { return m_style; }
    std::uint32_t colour() const { return m_colour; }
    std::uint16_t hatch() const { return m_hatch; }

private:
    std::uint16_t m_style;
    std::uint32_t m_colour;
    std::uint16_t m_hatch;
};

class cWMFObjCreateFontIndirect final : public cWMFRecord<cWMFObjCreateFontIndirect> {
public:
    explicit cWMFObjCreateFontIndirect(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;

    std::int16_t height, width, escapement, orientation, weight;
    std::uint8_t italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily;
    // Windows-1252 bytes.
    std::string faceName;
};

// META_POLYGON and META_POLYLINE: a count at offset 6, the points from 8.
class cWMFObjPointList : public cWMFObject {
public:
    explicit cWMFObjPointList(cWMFReader& record);
    const std::vector<sWMFPoint>& points() const { return m_points; }

protected:
    std::vector<sWMFPoint> m_points;
};

class cWMFObjPolygon final : public cWMFRecord<cWMFObjPolygon, cWMFObjPointList> {
public:
    using cWMFRecord::cWMFRecord;
    void accept(cWMFObjectVisitor& visitor) override;
};

class cWMFObjPolyline final : public cWMFRecord<cWMFObjPolyline, cWMFObjPointList> {
public:
    using cWMFRecord::cWMFRecord;
    void accept(cWMFObjectVisitor& visitor) override;
};

class cWMFObjPolyPolygon final : public cWMFRecord<cWMFObjPolyPolygon> {
public:
    struct sWMFPolygon {
        std::vector<sWMFPoint> points;
    };
    explicit cWMFObjPolyPolygon(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    const std::vector<sWMFPolygon>& polygons() const { return m_polygons; }

private:
    std::vector<sWMFPolygon> m_polygons;
};

// META_RECTANGLE and META_INTERSECTCLIPRECT: bottom, right, top, left from offset 6.
class cWMFObjRectValue : public cWMFObject {
public:
    explicit cWMFObjRectValue(cWMFReader& record);
    const sWMFRect& rect() const { return m_rect; }

protected:
    sWMFRect m_rect;
};

class cWMFObjRectangle final : public cWMFRecord<cWMFObjRectangle, cWMFObjRectValue> {
public:
    using cWMFRecord::cWMFRecord;
    void accept(cWMFObjectVisitor& visitor) override;
};

class cWMFObjIntersectClipRect final : public cWMFRecord<cWMFObjIntersectClipRect, cWMFObjRectValue> {
public:
    using cWMFRecord::cWMFRecord;
    void accept(cWMFObjectVisitor& visitor) override;
};

// META_TEXTOUT.
class cWMFObjCreateText final : public cWMFRecord<cWMFObjCreateText> {
public:
    explicit cWMFObjCreateText(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    const std::string& text() const { return m_text; }
    std::int32_t x() const { return m_start.x; }
    std::int32_t y() const { return m_start.y; }

private:
    std::string m_text;
    sWMFPoint m_start;
};

class cWMFObjExtTextOut final : public cWMFRecord<cWMFObjExtTextOut> {
public:
    static constexpr std::uint16_t kOpaque = 0x0002;
    static constexpr std::uint16_t kClipped = 0x0004;

    explicit cWMFObjExtTextOut(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    const std::string& text() const { return m_text; }
    std::int32_t x() const { return m_start.x; }
    std::int32_t y() const { return m_start.y; }
    std::uint16_t options() const { return m_options; }
    // Four zeros unless the options ask for a rectangle.
    const sWMFRect& rect() const { return m_rect; }

private:
    sWMFPoint m_start;
    std::uint16_t m_options;
    sWMFRect m_rect;
    std::string m_text;
};

class cWMFObjPatBLT final : public cWMFRecord<cWMFObjPatBLT> {
public:
    explicit cWMFObjPatBLT(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    std::uint32_t rasterOperation() const { return m_rop; }
    std::int32_t left() const { return m_left; }
    std::int32_t top() const { return m_top; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }

private:
    std::uint32_t m_rop;
    std::int32_t m_height, m_width, m_top, m_left;
};

class cWMFObjEscape final : public cWMFRecord<cWMFObjEscape> {
public:
    explicit cWMFObjEscape(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;
    std::uint16_t escapeFunction() const { return m_escape; }
    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    std::uint16_t m_escape;
    std::vector<std::uint8_t> m_data;
};

class cWMFObjStretchDIB final : public cWMFRecord<cWMFObjStretchDIB> {
public:
    explicit cWMFObjStretchDIB(cWMFReader& record);
    void accept(cWMFObjectVisitor& visitor) override;

    std::uint32_t rasterOperation() const { return m_rop; }
    std::uint16_t colourUsage() const { return m_usage; }
    sWMFRect sourceRect() const { return {m_srcX, m_srcY, m_srcX + m_srcWidth, m_srcY + m_srcHeight}; }
    sWMFRect destinationRect() const { return {m_dstX, m_dstY, m_dstX + m_dstWidth, m_dstY + m_dstHeight}; }
    // None when the bitmap could not be read at all (core header, damaged header).
    const sWMFBitmap* bitmap() const { return m_bitmap ? &*m_bitmap : nullptr; }

private:
    void decodeBitmap(cWMFReader& record);

    std::uint32_t m_rop;
    std::uint16_t m_usage;
    std::int32_t m_srcHeight, m_srcWidth, m_srcY, m_srcX, m_dstHeight, m_dstWidth, m_dstY, m_dstX;
    std::shared_ptr<const sWMFBitmap> m_bitmap; // immutable, so copies share it
};

// The records of one picture in file order; owns them.
class cWMFObjList : public cWMFObject {
public:
    cWMFObjList() : cWMFObject(kListFunction, 0) {}
    ~cWMFObjList() override = default;

    void accept(cWMFObjectVisitor& visitor) override;
    // A list holding copies of every record.
    std::unique_ptr<cWMFObject> clone() const override;

    void add(std::unique_ptr<cWMFObject> record);
    void clear() { m_records.clear(); }
    std::size_t count() const { return m_records.size(); }
    cWMFObject& item(std::size_t index) const { return *m_records.at(index); }

private:
    std::vector<std::unique_ptr<cWMFObject>> m_records;
};

// Double dispatch over the records. Every operation that a consumer does not override passes
// the record on to visitObject, which does nothing; visitObjList visits the records in order.
class cWMFObjectVisitor {
public:
    virtual ~cWMFObjectVisitor() = default;

    virtual void visitObject(cWMFObject&) {}
    virtual void visitEOF(cWMFObjEOF&) {}
    virtual void visitObjList(cWMFObjList& list);
    virtual void visitSetBkMode(cWMFObjSetBkMode& r) { visitObject(r); }
    virtual void visitSetMapMode(cWMFObjSetMapMode& r) { visitObject(r); }
    virtual void visitSetROP2(cWMFObjSetROP2& r) { visitObject(r); }
    virtual void visitSetPolyFillMode(cWMFObjSetPolyFillMode& r) { visitObject(r); }
    virtual void visitSetStretchBLTMode(cWMFObjSetStretchBLTMode& r) { visitObject(r); }
    virtual void visitRestoreDC(cWMFObjRestoreDC& r) { visitObject(r); }
    virtual void visitSetBkColor(cWMFObjSetBkColor& r) { visitObject(r); }
    virtual void visitSetTextColor(cWMFObjSetTextColor& r) { visitObject(r); }
    virtual void visitLineTo(cWMFObjLineTo& r) { visitObject(r); }
    virtual void visitMoveTo(cWMFObjMoveTo& r) { visitObject(r); }
    virtual void visitPolygon(cWMFObjPolygon& r) { visitObject(r); }
    virtual void visitPolyline(cWMFObjPolyline& r) { visitObject(r); }
    virtual void visitSetWindowOrg(cWMFObjSetWindowOrg& r) { visitObject(r); }
    virtual void visitSetWindowExt(cWMFObjSetWindowExt& r) { visitObject(r); }
    virtual void visitSetViewPortExt(cWMFObjSetViewPortExt& r) { visitObject(r); }
    virtual void visitIntersectClipRect(cWMFObjIntersectClipRect& r) { visitObject(r); }
    virtual void visitCreateText(cWMFObjCreateText& r) { visitObject(r); }
    virtual void visitPolyPolygon(cWMFObjPolyPolygon& r) { visitObject(r); }
    virtual void visitRectangle(cWMFObjRectangle& r) { visitObject(r); }
    virtual void visitPatBLT(cWMFObjPatBLT& r) { visitObject(r); }
    virtual void visitSaveDC(cWMFObjSaveDC& r) { visitObject(r); }
    virtual void visitEscape(cWMFObjEscape& r) { visitObject(r); }
    virtual void visitSelectObject(cWMFObjSelectObject& r) { visitObject(r); }
    virtual void visitSetTextAlign(cWMFObjSetTextAlign& r) { visitObject(r); }
    virtual void visitExtTextOut(cWMFObjExtTextOut& r) { visitObject(r); }
    virtual void visitStretchDIB(cWMFObjStretchDIB& r) { visitObject(r); }
    virtual void visitDeleteObject(cWMFObjDeleteObject& r) { visitObject(r); }
    virtual void visitCreatePenIndirect(cWMFObjCreatePenIndirect& r) { visitObject(r); }
    virtual void visitCreateFontIndirect(cWMFObjCreateFontIndirect& r) { visitObject(r); }
    virtual void visitCreateBrushIndirect(cWMFObjCreateBrushIndirect& r) { visitObject(r); }
    // No record class leads here (regions are not read); kept for consumers that report them.
    virtual void visitCreateRegion(cWMFObject& r) { visitObject(r); }
};

// The standard's record function numbers the model reads.
enum eWMFFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

} // namespace vexopdf
