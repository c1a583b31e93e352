/*
 * Reads a Windows metafile into a list of records and turns that list into compressed PDF drawing
 * operators, or replays it on a canvas. Loading runs ParseRecords first and MakeOperators only
 * when the whole input was read. DrawOnCanvas needs just the list, so it also works on the records
 * kept from a parse that failed. While records are read or replayed, the metafile model's messages
 * are forwarded to ShowMessage.
 */
#include "pdfwriter/src/ClsPDFImageWMF.h"

#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/wmf/src/ClsWMFObjVisitorPDFDataCreator.h"
#include "pdfwriter/wmf/src/ClsWMFObjectVisitorCanvasPrinter.h"

#include <cstring>

namespace vexopdf {

namespace {

// The metafile model's messages reach the library's own sink while a picture is read.
class ForwardWMFMessages {
public:
    // Installs the forwarding sink and keeps the one it replaced, which the destructor puts back,
    // so nested uses unwind in order.
    ForwardWMFMessages() : m_previous(SetWMFMessageSink([](const std::string& text) { ShowMessage(text); })) {}
    ~ForwardWMFMessages() { SetWMFMessageSink(std::move(m_previous)); }
    // A copy would restore the previous sink a second time.
    ForwardWMFMessages(const ForwardWMFMessages&) = delete;
    ForwardWMFMessages& operator=(const ForwardWMFMessages&) = delete;

private:
    WMFMessageSink m_previous;
};

// The points a record draws, for the picture's limit.
std::size_t PointsOf(const cWMFObject& record)
{
    // Point lists and polypolygons are counted, other records give 0. A polypolygon with polygons
    // of 4 and 3 points counts as 7.
    if (const auto* list = dynamic_cast<const cWMFObjPointList*>(&record))
        return list->points().size();
    std::size_t points = 0;
    if (const auto* poly = dynamic_cast<const cWMFObjPolyPolygon*>(&record))
        for (const auto& polygon : poly->polygons())
            points += polygon.points.size();
    return points;
}

std::uint32_t U32(const std::uint8_t* p)
{
    // Little-endian, built byte by byte so that p needs no alignment. Widening before the shift
    // keeps a high top byte out of the sign bit of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16)
         | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

// The list exists from construction on, because the other methods use it without a null check.
cPDFImageDataWMF::cPDFImageDataWMF() : records(std::make_unique<cWMFObjList>()) {}

cPDFImageDataWMF::cPDFImageDataWMF(const cPDFGraphic& graphic) : records(std::make_unique<cWMFObjList>())
{
    if (graphic.IsEmpty())
        return;
    // The bytes are the caller's: copied, so that nothing here depends on them after the call.
    const std::string bytes(reinterpret_cast<const char*>(graphic.bytes), graphic.length);
    valid = ParseRecords(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (valid)
        MakeOperators();
}

cPDFImageDataWMF::cPDFImageDataWMF(const cPDFImageDataWMF& other)
    : cPDFImageData(other), boundingBox(other.boundingBox), colourSpace(other.colourSpace), filter(other.filter)
{
    // The records are copied in depth, so each picture owns its own. clone() returns the base
    // type; the cast relies on a list cloning to a list.
    std::unique_ptr<cWMFObject> copy = other.records->clone();
    records.reset(static_cast<cWMFObjList*>(copy.release()));
}

cPDFImageDataWMF::~cPDFImageDataWMF() = default;

std::unique_ptr<cPDFImageData> cPDFImageDataWMF::Clone() const
{
    return std::unique_ptr<cPDFImageData>(new cPDFImageDataWMF(*this));
}

bool cPDFImageDataWMF::AcceptsFileName(const std::string& name) const
{
    return LowerExtension(name) == ".wmf";
}

bool cPDFImageDataWMF::LoadFromFile(const std::string& name)
{
    valid = ReadMetafileFile(name);
    if (valid)
        MakeOperators();
    return valid;
}

void cPDFImageDataWMF::MakeOperators()
{
    // The placeable header's box, when there is one, is passed on as the window; otherwise the
    // creator gets null.
    const sWMFRect* window = boundingBox ? &*boundingBox : nullptr;
    cWMFObjVisitorPDFDataCreator creator(*records, window);
    const std::string operators = creator.makePDFData();
    CompressData(operators.data(), operators.size());
    filter = "/FlateDecode";
}

bool cPDFImageDataWMF::ReadMetafileFile(const std::string& name)
{
    std::string bytes;
    const bool ok = ReadPictureFile(name, bytes)
                 && ParseRecords(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!ok)
        ShowMessage("wmf read failed");
    return ok;
}

bool cPDFImageDataWMF::ParseRecords(const std::uint8_t* bytes, std::size_t count)
{
    ForwardWMFMessages forward;
    records->clear();
    boundingBox.reset();
    // Guards the four-byte read of the key below.
    if (!bytes || count <= 20)
        return false;
    std::size_t p = 0;
    if (U32(bytes) == cWMFPlaceableHeader::kKey) {
        const cWMFPlaceableHeader placeable(bytes);
        // An invalid placeable header is only reported: its box is still taken and reading goes
        // on.
        if (!placeable.isValid())
            ShowMessage("Invalid placeable header");
        boundingBox = placeable.boundingBox();
        p = cWMFPlaceableHeader::kLength;
    }
    // A file that ends with its header holds no records and is refused as well.
    if (p + cWMFHeader::kLength >= count) {
        ShowMessage("Invalid wmf header");
        return false;
    }
    const cWMFHeader header(bytes + p);
    p += static_cast<std::size_t>(header.getSizeInBits() / 8);
    std::size_t points = 0;

    while (p < count) {
        // A record needs its size and function; one that does not fit, or one of size 0 that
        // would never move on, ends the reading.
        if (p + 6 > count) {
            ShowMessage("Invalid wmf file, could not finish interpretation");
            return false;
        }
        // The size field counts 16-bit words, so 5 means 10 bytes. In 32 bits a size of 0x80000000
        // would double to 0; 64 bits keep it large enough to be refused.
        const std::uint64_t sizeBytes = static_cast<std::uint64_t>(U32(bytes + p)) * 2;
        const std::uint16_t function = static_cast<std::uint16_t>(bytes[p + 4] | (bytes[p + 5] << 8));
        // Six bytes hold just the size and function. The end record is exempt from the size check,
        // and count - p cannot wrap because p < count here.
        if (function != META_EOF && (sizeBytes < 6 || sizeBytes > count - p)) {
            ShowMessage("Invalid wmf file, could not finish interpretation");
            return false;
        }
        if (std::unique_ptr<cWMFObject> record = cWMFObject::createFromData(bytes + p, count - p)) {
            const std::int64_t bits = record->getSizeInBits();
            if (bits % 8 != 0)
                ShowMessage("fatal: wmf obj size error");
            points += PointsOf(*record);
            records->add(std::move(record));
            // A record the model knows advances by the model's own size, one it does not know by
            // its declared size. Skipped records do not count towards the limits.
            p += static_cast<std::size_t>(bits / 8);
            if (records->count() > kMaxRecords || points > kMaxPoints) {
                ShowMessage("wmf picture too large");
                return false;
            }
        } else {
            p += static_cast<std::size_t>(sizeBytes);
        }
    }
    // True only when the records end exactly at the last byte. On failure the list keeps what was
    // read, which cPDFImageDataEMF::RenderToBitmap depends on.
    return p == count;
}

int cPDFImageDataWMF::DrawOnCanvas(iWMFCanvas& canvas, const sWMFRect& target)
{
    // What the replay cannot draw is told the user as what the reading finds.
    ForwardWMFMessages forward;
    cWMFObjectVisitorCanvasPrinter printer(canvas, target);
    // The printer visits the records in the list and draws them into target; the picture's own
    // data is not used.
    records->accept(printer);
    return 1;
}

} // namespace vexopdf
