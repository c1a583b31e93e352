/*
 * Turns a Windows bitmap, from a file or from a caller's bytes, into deflated 8-bit samples for a
 * PDF image. Loading runs in a fixed order: ParseHeaders checks the headers and sets size, masks,
 * colour table and colour space; Decode expands the pixels into samples, top row first;
 * CompressSamples deflates them into the data that gets written. The valid flag links the steps,
 * and each later one runs only while it is true. The file's bytes and the raw samples are working
 * buffers, released as soon as the next step no longer needs them.
 */
#include "pdfwriter/src/ClsPDFImageBMP.h"

#include "pdfwriter/src/ClsPDFFormat.h"

#include <algorithm>
#include <bit>

namespace vexopdf {

namespace {

// These are the values of the header's compression field: plain pixels, run lengths for 8 and 4
// bits, and pixels described by channel masks.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

// One colour channel of a BI_BITFIELDS pixel, widened or narrowed to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t mask_) : mask(mask_)
    {
        // An empty mask must skip this: countr_zero would give 32, and shifting a 32-bit value by
        // 32 is undefined. The channel then keeps max 0 and reads as 0.
        if (mask) {
            // Mask 0xF800 gives shift 11 and max 31, the channel's largest value.
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint8_t operator()(std::uint32_t value) const
    {
        if (!max)
            return 0;
        // Scales 0..max to 0..255: with max 31, 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
        // The product needs 64 bits because a mask may be up to 32 bits wide.
        return static_cast<std::uint8_t>(static_cast<std::uint64_t>((value & mask) >> shift) * 255 / max);
    }
};

// A 5-bit channel of a BI_RGB 16-bit pixel.
std::uint8_t Five(std::uint32_t value)
{
    // Masking here lets callers pass a pixel that is merely shifted, with higher channels still in
    // it.
    return static_cast<std::uint8_t>((value & 31) * 255 / 31);
}

} // namespace

// --- cColorTable --------------------------------------------------------------------------

cColorTable::cColorTable(const std::uint8_t* entries, std::size_t count)
{
    m_colours.resize(count);
    // File entries are four bytes in the order blue, green, red, reserved; the last is ignored.
    // The caller must have checked that count * 4 bytes are there.
    for (std::size_t i = 0; i < count; ++i)
        m_colours[i] = {entries[4 * i + 2], entries[4 * i + 1], entries[4 * i]};
}

bool cColorTable::GetColor(std::int64_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const
{
    // An index past a shortened table gives black. The decoders ignore the result, so such a pixel
    // is painted black and decoding goes on.
    if (index < 0 || static_cast<std::uint64_t>(index) >= m_colours.size()) {
        red = green = blue = 0;
        return false;
    }
    const colordta& c = m_colours[static_cast<std::size_t>(index)];
    red = c.red;
    green = c.green;
    blue = c.blue;
    return true;
}

bool cColorTable::IsGrey() const
{
    for (const colordta& c : m_colours)
        if (c.red != c.green || c.green != c.blue)
            return false;
    return true;
}

// --- cPDFImageDataBMP ---------------------------------------------------------------------

cPDFImageDataBMP::cPDFImageDataBMP() = default;

cPDFImageDataBMP::cPDFImageDataBMP(const cPDFGraphic& graphic)
{
    // The bytes are copied because the caller owns them. An empty graphic leaves the object
    // invalid.
    if (!graphic.IsEmpty())
        LoadFromBytes(std::string(reinterpret_cast<const char*>(graphic.bytes), graphic.length));
}

// The colour table has a single owner and needs a deep copy, which is why members are listed by
// hand; a new member must be added here too.
cPDFImageDataBMP::cPDFImageDataBMP(const cPDFImageDataBMP& other)
    : cPDFImageData(other), bottomUp(other.bottomUp), fileData(other.fileData), samples(other.samples),
      colourTable(other.colourTable ? std::make_unique<cColorTable>(*other.colourTable) : nullptr),
      colourSpace(other.colourSpace), filter(other.filter), samplesPerPixel(other.samplesPerPixel),
      pixelOffset(other.pixelOffset), infoSize(other.infoSize), headerWidth(other.headerWidth), headerHeight(other.headerHeight),
      bitCount(other.bitCount), compression(other.compression), coloursUsed(other.coloursUsed), masks(other.masks)
{
}

cPDFImageDataBMP::~cPDFImageDataBMP() = default;

std::unique_ptr<cPDFImageData> cPDFImageDataBMP::Clone() const
{
    return std::unique_ptr<cPDFImageData>(new cPDFImageDataBMP(*this));
}

bool cPDFImageDataBMP::AcceptsFileName(const std::string& name) const
{
    const std::string ext = LowerExtension(name);
    return ext == ".bmp" || ext == ".dib";
}

bool cPDFImageDataBMP::AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const
{
    return bytes && count > 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

std::string cPDFImageDataBMP::GetStreamEntries() const
{
    // The filter text carries its own slash, the colour space does not. The filter is set by
    // CompressSamples, so the entries are complete only after a successful load.
    return " /Filter " + filter + " /ColorSpace /" + colourSpace;
}

std::uint32_t cPDFImageDataBMP::FileU32(std::size_t at) const
{
    // Bitmap fields are little-endian. Each byte is widened to unsigned before the shift, since a
    // top byte of 128 or more shifted by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(FileByte(at)) | (static_cast<std::uint32_t>(FileByte(at + 1)) << 8)
         | (static_cast<std::uint32_t>(FileByte(at + 2)) << 16) | (static_cast<std::uint32_t>(FileByte(at + 3)) << 24);
}

std::uint16_t cPDFImageDataBMP::FileU16(std::size_t at) const
{
    return static_cast<std::uint16_t>(FileByte(at) | (FileByte(at + 1) << 8));
}

bool cPDFImageDataBMP::ReadBitmapFile(const std::string& name)
{
    if (!ReadPictureFile(name, fileData))
        return false;
    return ParseHeaders() > 0;
}

bool cPDFImageDataBMP::LoadFromFile(const std::string& name)
{
    valid = ReadBitmapFile(name);
    // Decode may clear valid, hence the second test before compressing.
    if (valid)
        Decode();
    if (valid)
        CompressSamples();
    // Decode has already emptied the buffer if it ran; this covers headers that were rejected
    // before it.
    fileData.clear();
    // A rejected file may already have set its size, so the size is cleared along with it.
    if (!valid)
        width = height = 0;
    return valid;
}

bool cPDFImageDataBMP::LoadFromBytes(std::string bytes)
{
    fileData = std::move(bytes);
    valid = ParseHeaders() > 0;
    if (valid)
        Decode();
    if (valid)
        CompressSamples();
    fileData.clear();
    if (!valid)
        width = height = 0;
    return valid;
}

int cPDFImageDataBMP::ParseHeaders()
{
    const std::size_t n = fileData.size();
    // Data without the BM mark is refused without a message; the later refusals each report their
    // reason.
    if (n < 2 || fileData[0] != 'B' || fileData[1] != 'M')
        return 0;
    // 18 bytes are the 14-byte file header plus the size field of the info header, which is read
    // next.
    if (n < 18) {
        ShowMessage("bitmap header incomplete");
        return 0;
    }
    infoSize = FileU32(14);
    if (infoSize == 12) {
        ShowMessage("bitmap core header not supported");
        return 0;
    }
    if (infoSize < 40) {
        ShowMessage("unsupported bitmap header");
        return 0;
    }
    // The sum is made in 64 bits so that a huge header size cannot wrap round. With at least 40
    // header bytes proven present, the fixed fields read below all lie inside the data.
    if (14 + static_cast<std::uint64_t>(infoSize) > n) {
        ShowMessage("bitmap header incomplete");
        return 0;
    }
    pixelOffset = FileU32(10);
    headerWidth = static_cast<std::int32_t>(FileU32(18));
    headerHeight = static_cast<std::int32_t>(FileU32(22));
    bitCount = FileU16(28);
    compression = FileU32(30);
    coloursUsed = FileU32(46);

    // A negative height means rows stored from the top down. It is widened before the sign change
    // because the smallest 32-bit value has no positive counterpart.
    const std::int64_t rows = headerHeight < 0 ? -static_cast<std::int64_t>(headerHeight) : headerHeight;
    if (headerWidth <= 0 || rows == 0) {
        ShowMessage("invalid bitmap size");
        return 0;
    }
    // Codes that cannot describe the size are damage, whatever the size.
    if (compression == kRle8 || compression == kRle4) {
        // A pixel offset at or past the end leaves 0 bytes of codes instead of wrapping to a huge
        // number.
        const std::uint64_t codes = pixelOffset < n ? n - pixelOffset : 0;
        if (!bitmapbounds::RunLengthDescribes(static_cast<std::uint64_t>(headerWidth), static_cast<std::uint64_t>(rows), codes)) {
            ShowMessage("bitmap data incomplete");
            return 0;
        }
    }
    // The 64-bit product cannot overflow, and the test comes before any sample buffer is
    // allocated.
    if (static_cast<std::int64_t>(headerWidth) * rows > kMaxBitmapPixels) {
        ShowMessage("bitmap too large");
        return 0;
    }
    width = headerWidth;
    height = static_cast<std::int32_t>(rows);
    bottomUp = headerHeight > 0;

    // The masks follow a 40-byte header, or lie inside a longer one at the same place.
    std::uint64_t tableAt = 14 + static_cast<std::uint64_t>(infoSize);
    if (compression == kBitfields) {
        // The three masks take bytes 54 to 65, so 66 bytes must be there. Only after a 40-byte
        // header do they push the colour table back by 12.
        if (n < 66) {
            ShowMessage("bitmap header incomplete");
            return 0;
        }
        masks = {FileU32(54), FileU32(58), FileU32(62)};
        if (infoSize == 40)
            tableAt += 12;
    }

    // Indexed bitmaps always have a table: the colours-used field only shortens it.
    colourTable.reset();
    if (bitCount == 1 || bitCount == 4 || bitCount == 8) {
        // 8 bits give 256 entries. A colours-used value of 16 cuts that to 16, while 0 or 300
        // leaves 256.
        std::uint64_t entries = std::uint64_t(1) << bitCount;
        if (coloursUsed != 0 && coloursUsed < entries)
            entries = coloursUsed;
        // This check is what allows cColorTable to copy the entries without a limit of its own.
        if (tableAt + entries * 4 > n) {
            ShowMessage("bitmap colour table incomplete");
            return 0;
        }
        colourTable = std::make_unique<cColorTable>(reinterpret_cast<const std::uint8_t*>(fileData.data()) + tableAt,
                                                    static_cast<std::size_t>(entries));
    }

    // A two-colour bitmap in greys stays one grey sample per pixel; in colours it keeps them.
    const bool grey = bitCount == 1 && colourTable && colourTable->IsGrey();
    // Only the 1-bit form is reduced to grey; 4-bit and 8-bit bitmaps with grey tables are still
    // written as RGB.
    colourSpace = grey ? "DeviceGray" : "DeviceRGB";
    samplesPerPixel = grey ? 1 : 3;
    return 1;
}

void cPDFImageDataBMP::Decode()
{
    switch (compression) {
    case kRgb:
        // For 1, 4 and 8 bits ParseHeaders has already built the colour table that the pixel loop
        // uses without a null test.
        if (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32) {
            valid = DecodeUncompressed();
        } else {
            ShowMessage("unsupported bit count value");
            valid = false;
        }
        break;
    case kRle8:
        // The bit count must fit the compression. That also ensures the colour table exists,
        // because DecodeRle uses it unchecked.
        if (bitCount == 8) {
            valid = DecodeRle(8);
        } else {
            ShowMessage("BI_RLE8-Compression not yet supported");
            valid = false;
        }
        break;
    case kRle4:
        if (bitCount == 4) {
            valid = DecodeRle(4);
        } else {
            ShowMessage("BI_RLE4-Compression not yet supported");
            valid = false;
        }
        break;
    case kBitfields:
        // Masks are applied only to 16-bit and 32-bit pixels.
        if (bitCount == 16 || bitCount == 32) {
            valid = DecodeUncompressed();
        } else {
            ShowMessage("BI_BITFIELDS-Compression not yet supported");
            valid = false;
        }
        break;
    case 4:
        ShowMessage("compression type JPG not supported");
        valid = false;
        break;
    case 5:
        ShowMessage("compression type PNG not supported");
        valid = false;
        break;
    default:
        ShowMessage("Unknown bitmap compression type");
        valid = false;
        break;
    }
    // Clearing alone keeps the capacity, so shrink_to_fit asks for the memory back before
    // CompressSamples builds the deflated data.
    fileData.clear();
    fileData.shrink_to_fit();
}

bool cPDFImageDataBMP::DecodeUncompressed()
{
    const std::int64_t w = width;
    const std::int64_t rows = height;
    // Rows are padded to whole 4-byte units. Three pixels of 24 bits are 72 bits: 9 bytes of
    // pixels and a stride of (72 + 31) / 32 * 4 = 12.
    const std::uint64_t rowBits = static_cast<std::uint64_t>(w) * bitCount;
    const std::uint64_t rowBytes = (rowBits + 7) / 8;
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row need not carry its padding.
    const std::uint64_t needed = static_cast<std::uint64_t>(pixelOffset) + stride * static_cast<std::uint64_t>(rows - 1)
                               + rowBytes;
    // This one test covers every read in the loops below, which have no bounds checks of their
    // own.
    if (needed > fileData.size()) {
        ShowMessage("bitmap data incomplete");
        return false;
    }
    const auto* file = reinterpret_cast<const std::uint8_t*>(fileData.data());
    const int spp = samplesPerPixel;
    samples.assign(static_cast<std::size_t>(w * rows * spp), '\0');
    auto* out0 = reinterpret_cast<std::uint8_t*>(samples.data());
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    for (std::int64_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = file + pixelOffset + static_cast<std::uint64_t>(r) * stride;
        // PDF wants the top row first, so bottom-up files are flipped: with 10 rows, file row 0
        // goes to output row 9.
        std::uint8_t* out = out0 + (bottomUp ? rows - 1 - r : r) * w * spp;
        for (std::int64_t x = 0; x < w; ++x) {
            std::uint8_t cr = 0, cg = 0, cb = 0;
            switch (bitCount) {
            // The leftmost pixel sits in the highest bit: x 0 shifts by 7, x 7 by 0.
            case 1: colourTable->GetColor((in[x >> 3] >> (7 - (x & 7))) & 1, cr, cg, cb); break;
            // Two pixels share a byte, the even one in the high half.
            case 4: colourTable->GetColor((in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF, cr, cg, cb); break;
            case 8: colourTable->GetColor(in[x], cr, cg, cb); break;
            case 16: {
                const std::uint32_t v = in[2 * x] | (in[2 * x + 1] << 8);
                if (compression == kBitfields) {
                    cr = red(v);
                    cg = green(v);
                    cb = blue(v);
                } else {
                    // Without masks a 16-bit pixel holds 5 bits per channel: blue lowest, green
                    // from bit 5, red from bit 10. The top bit is unused.
                    cr = Five(v >> 10);
                    cg = Five(v >> 5);
                    cb = Five(v);
                }
                break;
            }
            case 24:
                // The file stores blue, green, red; the output needs red first.
                cr = in[3 * x + 2];
                cg = in[3 * x + 1];
                cb = in[3 * x];
                break;
            case 32:
                if (compression == kBitfields) {
                    const std::uint32_t v = in[4 * x] | (in[4 * x + 1] << 8) | (in[4 * x + 2] << 16)
                                          | (static_cast<std::uint32_t>(in[4 * x + 3]) << 24);
                    cr = red(v);
                    cg = green(v);
                    cb = blue(v);
                } else {
                    // The fourth byte is ignored, so no transparency is taken from it.
                    cr = in[4 * x + 2];
                    cg = in[4 * x + 1];
                    cb = in[4 * x];
                }
                break;
            }
            // One sample is enough here because the table was found grey, which makes all three
            // channels equal.
            if (spp == 1) {
                out[x] = cr;
            } else {
                out[3 * x] = cr;
                out[3 * x + 1] = cg;
                out[3 * x + 2] = cb;
            }
        }
    }
    return true;
}

bool cPDFImageDataBMP::DecodeRle(int bits)
{
    const std::int64_t w = width;
    const std::int64_t rows = height;
    const std::int64_t total = w * rows;
    // Three samples per pixel always fit, since grey output exists only for 1-bit bitmaps. The
    // zero fill makes pixels that the codes skip black.
    samples.assign(static_cast<std::size_t>(total * 3), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
    const auto* file = reinterpret_cast<const std::uint8_t*>(fileData.data());
    const std::size_t n = fileData.size();
    // y counts rows in file order; subtracting it from the last row flips a bottom-up picture. For
    // a top-down one base is 0.
    const std::int64_t base = bottomUp ? rows - 1 : 0;
    std::int64_t x = 0, y = 0;
    // Pixels that fall outside the picture are dropped.
    const auto put = [&](unsigned index) {
        const std::int64_t at = (base - y) * w + x;
        // The index is tested before use, so moves and runs from the file cannot write outside the
        // sample buffer.
        if (at >= 0 && at < total)
            colourTable->GetColor(index, out[3 * at], out[3 * at + 1], out[3 * at + 2]);
        ++x;
    };

    std::size_t pos = pixelOffset;
    // Codes come in pairs, so both bytes must be present; a lone last byte ends the loop.
    while (pos < n && pos + 1 < n) {
        const std::uint8_t first = file[pos];
        const std::uint8_t second = file[pos + 1];
        if (first != 0) {
            // A run of two at the last column is cut to one: with width 5 and x at 4, the second
            // pixel is only filler and would otherwise land beyond the row.
            const int count = (first == 2 && x + 1 == w) ? 1 : first;
            // In the 4-bit form the two halves of the byte alternate: the codes 03 5A, in hex,
            // paint 5, A, 5.
            for (int i = 0; i < count; ++i)
                put(bits == 8 ? second : (i % 2 == 0 ? second >> 4 : second & 0xF));
            pos += 2;
        } else if (second == 0) {
            // The pair 0, 0 ends the row: back to the first column and on to the next row.
            x = 0;
            ++y;
            pos += 2;
        } else if (second == 1) {
            break;
        } else if (second == 2) {
            if (pos + 3 >= n)
                break;
            // The pair 0, 2 moves the position right and on by the two bytes that follow, painting
            // nothing.
            x += file[pos + 2];
            y += file[pos + 3];
            pos += 4;
        } else {
            const std::size_t count = second;
            // A second byte of 3 or more announces that many literal pixels. Five 4-bit pixels
            // take (5 + 1) / 2 = 3 bytes.
            const std::size_t bytes = bits == 8 ? count : (count + 1) / 2;
            // A group that runs past the end is not painted at all; decoding stops there.
            if (pos + 2 + bytes > n)
                break;
            const std::uint8_t* group = file + pos + 2;
            for (std::size_t i = 0; i < count; ++i)
                put(bits == 8 ? group[i] : (i % 2 == 0 ? group[i / 2] >> 4 : group[i / 2] & 0xF));
            // Literal groups are padded to an even length: 3 data bytes move the position by 2 + 3
            // + 1 = 6.
            pos += 2 + bytes + (bytes & 1);
        }
    }
    // Codes that stop early still count as success, and the rest of the picture stays black.
    return true;
}

void cPDFImageDataBMP::CompressSamples()
{
    // Must run after a successful Decode, as it deflates whatever samples holds. The filter name
    // set next has to match this compression.
    CompressData(samples.data(), samples.size());
    filter = "/FlateDecode";
    // The raw samples are no longer needed once the deflated data exists, and they can be far
    // larger than it.
    samples.clear();
    samples.shrink_to_fit();
}

} // namespace vexopdf
