/*
 * Loads pictures from files, keeps them as a raster image or as raw metafile bytes, and turns
 * either into a bitmap. LoadFromFile checks the file's size, then goes by the suffix: a wmf file
 * is parsed once as a test and stored as bytes, anything else is decoded by ReadRaster. Metafile
 * bytes are parsed again by ReadMetafileRecords at each drawing, and DrawMetafile replays the
 * records on a painter. EllipseMetafile goes the other way and writes a small metafile word by
 * word.
 */
#include "kivo/common/ClsHKProgError.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/print/ClsPrintMetafile.h"

#include "pdfwriter/wmf/qt/ClsWMFQPainterCanvas.h"
#include "pdfwriter/wmf/src/BitmapBounds.h"
#include "pdfwriter/wmf/src/ClsWMFObject.h"
#include "pdfwriter/wmf/src/ClsWMFObjectVisitorCanvasPrinter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using vexopdf::bitmapbounds::kPagePixels;

// What a page shows as an uncompressed bitmap of four bytes a pixel, with room for its headers and
// colour table: no picture of a form or of the catalogue comes near it, and a larger file is
// refused by its size, unread.
constexpr qint64 kMaxPictureBytes = kPagePixels * 4 + (qint64(1) << 20);
// Records and points beyond these are no logo but a damaged or hostile file.
constexpr std::size_t kMaxRecords = 200000;
constexpr std::size_t kMaxPoints = 250000;

// Point lists and polygon groups are the two record types that count here; any other record gives
// 0.
std::size_t PointsOf(const vexopdf::cWMFObject& record)
{
    if (const auto* list = dynamic_cast<const vexopdf::cWMFObjPointList*>(&record))
        return list->points().size();
    std::size_t points = 0;
    if (const auto* polygons = dynamic_cast<const vexopdf::cWMFObjPolyPolygon*>(&record))
        for (const auto& polygon : polygons->polygons())
            points += polygon.points.size();
    return points;
}

// Reads four bytes, lowest first, whatever the machine's byte order: 01 02 00 00 gives 513. The
// caller makes sure that four bytes are there.
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16)
         | (static_cast<std::uint32_t>(p[3]) << 24);
}

eHKProgError PictureError(const QString& fileName, const QString& why)
{
    const QString text = QStringLiteral("%1: %2").arg(fileName, why);
    return eHKProgError(0, text, text, QString());
}

// A raster picture within what its bytes can describe and what a page shows. One of up to four
// pages' pixels (a photograph of a camera) is read at the page's size where its format can do that
// (JPEG), others are refused: a header that asks for a gigapixel costs nothing.
QImage ReadRaster(const QByteArray& bytes, const QString& fileName)
{
    constexpr qint64 kScaledPixels = 4 * kPagePixels;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // A format that tells no size before it decodes is held to the page by the allocation.
    qint64 allowed = kPagePixels;
    // The size comes from the picture's header, before any pixels are decoded, so the checks below
    // can refuse it early.
    const QSize size = reader.size();
    if (size.isValid()) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        // The compression field of a BMP file is the four bytes from 30 to 33, hence at least 34
        // bytes. Values 1 and 2 are its run-length forms, where a short file can claim a huge
        // area.
        if (bytes.size() >= 34 && data[0] == 'B' && data[1] == 'M') {
            const std::uint32_t compression = U32(data + 30);
            const std::uint64_t offset = U32(data + 10);
            // An offset behind the end counts as no data instead of wrapping round: in 1000 bytes,
            // offset 54 leaves 946 and offset 5000 leaves 0.
            const std::uint64_t codes = offset < std::uint64_t(bytes.size()) ? std::uint64_t(bytes.size()) - offset : 0;
            if ((compression == 1 || compression == 2)
                && !vexopdf::bitmapbounds::RunLengthDescribes(std::uint64_t(size.width()), std::uint64_t(size.height()), codes))
                throw PictureError(fileName, QStringLiteral("picture data incomplete"));
        }
        // Multiplied in 64 bits, since 50000 x 50000 no longer fits an int.
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > kPagePixels) {
            if (pixels > kScaledPixels || !reader.supportsOption(QImageIOHandler::ScaledSize))
                throw PictureError(fileName, QStringLiteral("picture too large"));
            // The area shrinks with the square of the factor, hence the root: four times the
            // page's pixels give 0.5, half of each side. A very thin picture still keeps one pixel
            // across.
            const double factor = std::sqrt(double(kPagePixels) / double(pixels));
            reader.setScaledSize(QSize(int(size.width() * factor), int(size.height() * factor)).expandedTo(QSize(1, 1)));
            allowed = pixels;
        }
    }
    // The limit is in megabytes: 1000000 pixels are 4000000 bytes, shifted down to 3, plus 1 for
    // the part cut off. The 1 also keeps it from becoming 0, which Qt takes as no limit.
    reader.setAllocationLimit(int((allowed * 4) >> 20) + 1);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(fileName, QStringLiteral("unknown picture format"));
    return image;
}

} // namespace

std::unique_ptr<vexopdf::cWMFObjList> ReadMetafileRecords(const QByteArray& data)
{
    using namespace vexopdf;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    const std::size_t count = static_cast<std::size_t>(data.size());
    if (count <= 20)
        return nullptr;
    std::size_t p = 0;
    if (U32(bytes) == cWMFPlaceableHeader::kKey)
        p = cWMFPlaceableHeader::kLength;
    // At least one byte has to follow the header, so a bare header is no metafile.
    if (p + cWMFHeader::kLength >= count)
        return nullptr;
    const cWMFHeader header(bytes + p);
    p += static_cast<std::size_t>(header.getSizeInBits() / 8);
    auto records = std::make_unique<cWMFObjList>();
    std::size_t points = 0;
    while (p < count) {
        if (p + 6 > count)
            return nullptr;
        // A record starts with its size in 16-bit words, four bytes long, and a two-byte function
        // number. Doubling in 64 bits cannot overflow.
        const std::uint64_t sizeBytes = static_cast<std::uint64_t>(U32(bytes + p)) * 2;
        const std::uint16_t function = static_cast<std::uint16_t>(bytes[p + 4] | (bytes[p + 5] << 8));
        // Tested before the size, so the end record closes the file whatever length it states, and
        // bytes after it are ignored. A file that stops exactly behind a whole record is accepted
        // too.
        if (function == META_EOF)
            break;
        // A size below the six bytes just read is invalid, and a size of 0 would keep the loop at
        // the same place for ever.
        if (sizeBytes < 6 || sizeBytes > count - p)
            return nullptr;
        if (std::unique_ptr<cWMFObject> record = cWMFObject::createFromData(bytes + p, count - p)) {
            // Points are summed over the whole file, because many records of moderate length can
            // add up to as much as one huge record.
            points += PointsOf(*record);
            if (points > kMaxPoints)
                return nullptr;
            records->add(std::move(record));
        }
        p += static_cast<std::size_t>(sizeBytes);
        if (records->count() > kMaxRecords)
            return nullptr;
    }
    return records;
}

QSize MetafileSize(const QByteArray& data)
{
    using namespace vexopdf;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    if (data.size() < static_cast<qsizetype>(cWMFPlaceableHeader::kLength) || U32(bytes) != cWMFPlaceableHeader::kKey)
        return {};
    const cWMFPlaceableHeader placeable(bytes);
    const sWMFRect& box = placeable.boundingBox();
    // Without a usable unit the box is taken as 1440 to the inch. A box 2540 wide at 2540 units
    // gives 96 pixels; one 10 wide at 1440 gives 0, which ToBitmap treats as no size.
    const int inch = placeable.unitsPerInch() > 0 ? placeable.unitsPerInch() : 1440;
    const int w = std::abs(box.right - box.left) * 96 / inch;
    const int h = std::abs(box.bottom - box.top) * 96 / inch;
    return {w, h};
}

bool DrawMetafile(QPainter& painter, const QByteArray& bytes, const QRect& target)
{
    const std::unique_ptr<vexopdf::cWMFObjList> records = ReadMetafileRecords(bytes);
    if (!records)
        return false;
    painter.save();
    {
        // The inner block ends the canvas and the printer, which work on the painter, before the
        // painter's state is restored.
        vexopdf::cWMFQPainterCanvas canvas(painter);
        // Left plus width is the edge itself; QRect::right() would be one less, 109 instead of 110
        // for left 10 and width 100.
        vexopdf::cWMFObjectVisitorCanvasPrinter printer(
            canvas, {target.left(), target.top(), target.left() + target.width(), target.top() + target.height()});
        records->accept(printer);
    }
    painter.restore();
    return true;
}

void cPrintPicture::LoadFromFile(const QString& fileName)
{
    // Emptied first, so a failed load leaves no earlier picture behind.
    Clear();
    // The name comes from a definition file: a device or a pipe would never end reading.
    if (!QFileInfo(fileName).isFile())
        throw PictureError(fileName, QStringLiteral("no such file"));
    if (QFileInfo(fileName).size() > kMaxPictureBytes)
        throw PictureError(fileName, QStringLiteral("file too large"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(fileName, file.errorString());
    // The file may have grown since its size was asked. Reading one byte more than allowed shows
    // that without reading it all.
    const QByteArray bytes = file.read(kMaxPictureBytes + 1);
    if (bytes.size() > kMaxPictureBytes)
        throw PictureError(fileName, QStringLiteral("file too large"));
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("wmf"), Qt::CaseInsensitive) == 0) {
        if (!ReadMetafileRecords(bytes))
            throw PictureError(fileName, QStringLiteral("invalid metafile"));
        SetMetafile(bytes);
        return;
    }
    SetBitmap(ReadRaster(bytes, fileName));
}

void cPrintPicture::SetBitmap(const QImage& image)
{
    Clear();
    if (image.isNull())
        return;
    m_image = image;
    m_kind = Kind::Raster;
}

void cPrintPicture::SetMetafile(const QByteArray& bytes)
{
    Clear();
    m_metafile = bytes;
    m_kind = Kind::Metafile;
}

void cPrintPicture::Clear()
{
    m_kind = Kind::Empty;
    m_image = QImage();
    m_metafile.clear();
}

// A raster comes back at its own size, whatever drawnAt says; only a metafile is drawn to fit. An
// empty picture gives a null image.
QImage cPrintPicture::ToBitmap(QSize drawnAt) const
{
    if (m_kind == Kind::Raster)
        return m_image;
    if (m_kind != Kind::Metafile)
        return {};
    QSize size = MetafileSize(m_metafile);
    if (size.isEmpty())
        size = QSize(256, 256);
    // The header's box and units are the file's word: a bitmap of that size may cost gigabytes.
    if (!drawnAt.isEmpty())
        size = size.scaled(drawnAt, Qt::KeepAspectRatio);
    // Applied after drawnAt, so a large target is bounded as well.
    const QSize bound(kMaxBitmapSide, kMaxBitmapSide);
    if (size.width() > bound.width() || size.height() > bound.height())
        size = size.scaled(bound, Qt::KeepAspectRatio);
    // Scaling can round a side to 0: 1000 x 1 fitted into 100 x 100 gives 100 x 0, which becomes
    // 100 x 1 here.
    size = size.expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the metafile covers only what it draws. If it
    // cannot be read, the result is a plain white image.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawMetafile(painter, m_metafile, QRect(QPoint(0, 0), size));
    return image;
}

namespace {

// Appends numbers with the low byte first, as metafiles store them: 0x0300 becomes 00 03. u16
// keeps the low 16 bits of its value.
struct WmfWriter {
    QByteArray bytes;
    void u16(int v)
    {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
};

} // namespace

QByteArray EllipseMetafile(int width, int height, std::int32_t fillColor)
{
    // Coordinates are signed 16-bit words, so both sides have to stay below 32768.
    width = std::clamp(width, 1, 32000);
    height = std::clamp(height, 1, 32000);
    constexpr int kPoints = 72;
    WmfWriter records;
    const auto record = [&](int function, std::initializer_list<int> words) {
        // The length counts itself (two words) and the function (one): two parameters make 5.
        records.u32(static_cast<std::uint32_t>(3 + words.size()));
        records.u16(function);
        for (int w : words)
            records.u16(w);
    };
    record(vexopdf::META_SETWINDOWORG, {0, 0});
    // Metafile parameters stand in reverse order, so height comes before width.
    record(vexopdf::META_SETWINDOWEXT, {height, width});
    const auto colour = static_cast<std::uint32_t>(fillColor) & 0xFFFFFF;
    // Pen style 5 draws no line. The pen is created first and so becomes object 0, the brush
    // object 1; the two select records rely on that order.
    record(vexopdf::META_CREATEPENINDIRECT, {5, 0, 0, static_cast<int>(colour & 0xFFFF), static_cast<int>(colour >> 16)});
    record(vexopdf::META_SELECTOBJECT, {0});
    record(vexopdf::META_CREATEBRUSHINDIRECT, {0, static_cast<int>(colour & 0xFFFF), static_cast<int>(colour >> 16), 0});
    record(vexopdf::META_SELECTOBJECT, {1});
    // Three words of record head, one for the count and two for each point, 148 in all. It is the
    // longest record, and the header below repeats this figure.
    records.u32(4 + 2 * kPoints);
    records.u16(vexopdf::META_POLYGON);
    records.u16(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // One point every 5 degrees. For 100 x 50 the first is (100, 25) and the one at 90 degrees
        // (50, 50); the polygon closes itself.
        const double a = 2.0 * M_PI * i / kPoints;
        records.u16(static_cast<int>(std::lround(0.5 * width * (1 + std::cos(a)))));
        records.u16(static_cast<int>(std::lround(0.5 * height * (1 + std::sin(a)))));
    }
    record(vexopdf::META_EOF, {});

    WmfWriter out;
    // Placeable header: key, handle, bounding box, units per inch (1/100 mm), reserved, checksum.
    out.u32(vexopdf::cWMFPlaceableHeader::kKey);
    out.u16(0);
    out.u16(0);
    out.u16(0);
    out.u16(width);
    out.u16(height);
    out.u16(2540);
    out.u32(0);
    int checksum = 0;
    // The checksum is the exclusive or of the ten words written so far, so it has to follow them
    // directly. The casts keep bytes from 0x80 up from being extended with their sign.
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<unsigned char>(out.bytes[2 * i]) | (static_cast<unsigned char>(out.bytes[2 * i + 1]) << 8);
    out.u16(checksum);
    // Metafile header: in memory, 9 words, version 3, size in words, 2 objects, largest record.
    const auto sizeWords = static_cast<std::uint32_t>(9 + records.bytes.size() / 2);
    out.u16(1);
    out.u16(9);
    out.u16(0x0300);
    out.u32(sizeWords);
    out.u16(2);
    out.u32(4 + 2 * kPoints);
    out.u16(0);
    out.bytes += records.bytes;
    return out.bytes;
}
