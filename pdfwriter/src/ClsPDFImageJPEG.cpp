/*
 * Embeds JPEG bytes unchanged once libjpeg has accepted their header, and turns metafiles into
 * JPEG data by drawing them into an RGB bitmap and compressing that. For a metafile the path runs
 * from LoadFromBytes through RenderToBitmap, which picks the enhanced or the Windows reader, to
 * EncodeBitmap. Both kinds leave their result in the inherited data, width, height and valid.
 * Errors inside libjpeg come back by longjmp, so the functions that call it hold no C++ objects
 * that need destroying.
 */
#include "pdfwriter/src/ClsPDFImageJPEG.h"

#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFImageWMF.h"
#include "pdfwriter/src/ClsRasterText.h"
#include "pdfwriter/wmf/src/ClsEMFPlayer.h"
#include "pdfwriter/wmf/src/ClsRasterCanvas.h"

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace vexopdf {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back here.
struct JpegError {
    // Must stay the first member: libjpeg keeps only a pointer to the manager in info->err, and
    // OnJpegError casts that pointer back to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Takes the place of libjpeg's own output_message, which would print to stderr.
void OnJpegMessage(j_common_ptr) {}

// Only plain C objects live in this frame, so jumping back into it skips no destructor.
bool ReadHeaderC(const std::uint8_t* bytes, unsigned long length, sJpegHeader* header)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    // Set before the first libjpeg call that can fail, since OnJpegError needs a filled jump
    // buffer. An error further down returns here with a nonzero value, and the decompressor's
    // memory is still released.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), length);
    const int rc = jpeg_read_header(&info, TRUE);
    const bool ok = rc == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0;
    if (ok) {
        header->width = static_cast<std::int32_t>(info.image_width);
        header->height = static_cast<std::int32_t>(info.image_height);
        header->components = info.num_components;
        header->adobeInverted = info.saw_Adobe_marker != 0;
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace

bool ReadJpegHeader(const std::uint8_t* bytes, std::size_t length, sJpegHeader& header)
{
    // Input refused here leaves the caller's header untouched; past this point it is reset, so
    // bytes that libjpeg refuses give a header of zeros.
    if (!bytes || length < 4 || length > kMaxPictureFileBytes)
        return false;
    header = {};
    return ReadHeaderC(bytes, static_cast<unsigned long>(length), &header);
}

// --- cPDFImageDataJPEG --------------------------------------------------------------------

cPDFImageDataJPEG::cPDFImageDataJPEG(const cPDFGraphic& graphic)
{
    if (!graphic.IsEmpty())
        LoadFromBytes(std::string(reinterpret_cast<const char*>(graphic.bytes), graphic.length));
}

bool cPDFImageDataJPEG::LoadFromBytes(std::string bytes)
{
    // The former picture is dropped first, so refused bytes leave an invalid, empty picture and
    // not the old one.
    valid = false;
    width = height = 0;
    data.clear();
    sJpegHeader header;
    if (!ReadJpegHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header))
        return false;
    // A count without a matching colour space, such as 2, ends in the message while valid is still
    // false.
    switch (header.components) {
    case 1: colourSpace = "DeviceGray"; break;
    case 3: colourSpace = "DeviceRGB"; break;
    case 4:
        colourSpace = "DeviceCMYK";
        decodeInverted = header.adobeInverted;
        break;
    default: ShowMessage("JPEG with " + std::to_string(header.components) + " components not supported"); return false;
    }
    width = header.width;
    height = header.height;
    data = std::move(bytes);
    valid = true;
    return true;
}

bool cPDFImageDataJPEG::LoadFromFile(const std::string& name)
{
    std::string bytes;
    // An unreadable file returns before LoadFromBytes, so a picture loaded earlier stays as it
    // was.
    if (!ReadPictureFile(name, bytes))
        return false;
    return LoadFromBytes(std::move(bytes));
}

std::unique_ptr<cPDFImageData> cPDFImageDataJPEG::Clone() const
{
    // The copy constructor is private, which rules out std::make_unique.
    return std::unique_ptr<cPDFImageData>(new cPDFImageDataJPEG(*this));
}

bool cPDFImageDataJPEG::AcceptsFileName(const std::string& name) const
{
    const std::string ext = LowerExtension(name);
    return ext == ".jpg" || ext == ".jpeg";
}

bool cPDFImageDataJPEG::AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const
{
    // Matches only files that open with a JFIF segment. Other JPEGs fail this test, though
    // LoadFromBytes may still take them.
    static constexpr std::uint8_t kJfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    return bytes && count > 10 && std::memcmp(bytes, kJfif, sizeof kJfif) == 0;
}

std::string cPDFImageDataJPEG::GetStreamEntries() const
{
    std::string entries = "/Filter /DCTDecode /ColorSpace /" + colourSpace;
    // One pair for each CMYK component. The pair 1 0 reverses the range: a sample of 0 reads as
    // full ink and 255 as none.
    if (decodeInverted)
        entries += " /Decode [1 0 1 0 1 0 1 0]";
    return entries;
}

// --- cPDFImageDataEMF ---------------------------------------------------------------------

namespace {

// libjpeg's compressor into memory; only plain C objects live in this frame (see ReadHeaderC).
bool EncodeRgbC(const std::uint8_t* pixels, int width, int height, unsigned char** out, unsigned long* length)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // The caller passes a null buffer, so libjpeg allocates one and enlarges it as needed.
    jpeg_mem_dest(&info, out, length);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    // Has to be set before jpeg_set_defaults, which derives the file's own colour space from it.
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows are packed without
    // padding: at width 100, row 2 starts at byte 600.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// The size of a Windows metafile without placeable header: the extent of its window.
bool WindowExtent(const cPDFImageDataWMF& wmf, std::int64_t& width, std::int64_t& height)
{
    const cWMFObjList& records = wmf.Records();
    for (std::size_t i = 0; i < records.count(); ++i) {
        // The first window extent in the file decides. Extents may be negative for a mirrored
        // axis, so their absolute values are taken.
        if (const auto* extent = dynamic_cast<const cWMFObjSetWindowExt*>(&records.item(i))) {
            width = std::abs(std::int64_t(extent->x()));
            height = std::abs(std::int64_t(extent->y()));
            return true;
        }
    }
    return false;
}

} // namespace

void cPDFImageDataEMF::FitSize(std::int64_t& w, std::int64_t& h)
{
    // Both sides shrink together to keep the proportions: 25000 x 8000 becomes 2500 x 800. A thin
    // picture can lose a side, as 120000 x 50 ends at 1200 x 0, which RenderToBitmap refuses
    // unless it was given a size.
    while (w > kMaxSide || h > kMaxSide) {
        w /= 10;
        h /= 10;
    }
}

std::unique_ptr<cRasterCanvas> cPDFImageDataEMF::RenderToBitmap(const std::string& metafile, int drawWidth, int drawHeight)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(metafile.data());
    std::int64_t w = 0, h = 0;
    const auto drawSize = [&] {
        FitSize(w, h);
        // A given size counts only when both sides are positive; it then replaces the fitted size
        // and is not itself reduced.
        if (drawWidth > 0 && drawHeight > 0) {
            w = drawWidth;
            h = drawHeight;
        }
        return w > 0 && h > 0;
    };
    if (cEMFPlayer::IsEnhancedMetafile(bytes, metafile.size())) {
        cEMFPlayer player;
        if (!player.Open(bytes, metafile.size()))
            return nullptr;
        w = player.PixelWidth();
        h = player.PixelHeight();
        if (!drawSize())
            return nullptr;
        auto canvas = std::make_unique<cRasterCanvas>(static_cast<int>(w), static_cast<int>(h));
        cRasterTextPainter texts;
        canvas->setTextPainter(&texts);
        const bool played = player.Play(*canvas, static_cast<int>(w), static_cast<int>(h));
        // The painter is a local that dies on return while the canvas lives on, so the canvas must
        // let go of it first.
        canvas->setTextPainter(nullptr);
        return played ? std::move(canvas) : nullptr;
    }

    // A Windows metafile is drawn when its records are sound up to its end record, whatever
    // follows that. What the WMF reader says of it was said when the WMF kind refused it, and
    // for other bytes it means nothing: the reading is quiet.
    cPDFImageDataWMF wmf;
    MessageSink previous = SetMessageSink([](const std::string&) {});
    bool whole = false;
    // The message sink is shared, so it is put back on both ways out; otherwise an exception would
    // leave later messages silenced.
    try {
        whole = wmf.ParseRecords(bytes, metafile.size());
    } catch (...) {
        SetMessageSink(std::move(previous));
        throw;
    }
    SetMessageSink(std::move(previous));
    const cWMFObjList& records = wmf.Records();
    // ParseRecords keeps the records it read before failing. With three stray bytes after the end
    // record it returns false, yet the last record is META_EOF and the picture is drawn.
    if (!whole && (records.count() == 0 || records.item(records.count() - 1).function() != META_EOF))
        return nullptr;
    if (wmf.BoundingBox()) {
        // The box is set only when the placeable header opens the bytes, so that header can be
        // read again from their start.
        const sWMFRect& box = *wmf.BoundingBox();
        // The placeable header's box at 96 pixels an inch.
        const std::int64_t inch = cWMFPlaceableHeader(bytes).unitsPerInch();
        if (inch <= 0)
            return nullptr;
        // A box 2880 units wide at 1440 units an inch gives 2880 * 96 / 1440 = 192 pixels.
        // Multiplying first keeps the fraction of an inch, and 64 bits leave room for the product.
        w = std::abs(std::int64_t(box.right) - box.left) * 96 / inch;
        h = std::abs(std::int64_t(box.bottom) - box.top) * 96 / inch;
    } else if (!WindowExtent(wmf, w, h)) {
        return nullptr;
    }
    if (!drawSize())
        return nullptr;
    auto canvas = std::make_unique<cRasterCanvas>(static_cast<int>(w), static_cast<int>(h));
    cRasterTextPainter texts;
    canvas->setTextPainter(&texts);
    wmf.DrawOnCanvas(*canvas, {0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)});
    canvas->setTextPainter(nullptr);
    return canvas;
}

bool cPDFImageDataEMF::EncodeBitmap(const cRasterCanvas& bitmap)
{
    unsigned char* out = nullptr;
    unsigned long length = 0;
    const bool ok = EncodeRgbC(bitmap.pixels().data(), bitmap.width(), bitmap.height(), &out, &length);
    if (ok && out && length > 0)
        data.assign(reinterpret_cast<const char*>(out), length);
    // The buffer came from libjpeg's malloc, hence free and not delete.
    std::free(out);
    // Set even when encoding failed; LoadFromBytes clears the size again in that case.
    width = bitmap.width();
    height = bitmap.height();
    valid = ok && !data.empty();
    return valid;
}

bool cPDFImageDataEMF::LoadFromBytes(const std::string& metafile)
{
    valid = false;
    width = height = 0;
    data.clear();
    try {
        const std::unique_ptr<cRasterCanvas> bitmap = RenderToBitmap(metafile);
        if (bitmap)
            EncodeBitmap(*bitmap);
    } catch (const std::bad_alloc&) {
        // A bitmap too big for memory counts as an undrawable picture. Other exceptions pass on to
        // the caller.
        valid = false;
    }
    if (!valid) {
        width = height = 0;
        data.clear();
    }
    return valid;
}

bool cPDFImageDataEMF::LoadFromFile(const std::string& name)
{
    std::string bytes;
    // One message covers reading and drawing failures alike, since RenderToBitmap silences what
    // the record parser says.
    if (!ReadPictureFile(name, bytes) || !LoadFromBytes(bytes))
        ShowMessage("emf read failed");
    return valid;
}

std::unique_ptr<cPDFImageData> cPDFImageDataEMF::Clone() const
{
    return std::unique_ptr<cPDFImageData>(new cPDFImageDataEMF(*this));
}

bool cPDFImageDataEMF::AcceptsFileName(const std::string& name) const
{
    const std::string ext = LowerExtension(name);
    // cPDFImageDataWMF accepts .wmf too; this kind can also draw files with bytes after their end
    // record.
    return ext == ".emf" || ext == ".wmf";
}

bool cPDFImageDataEMF::AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const
{
    static constexpr std::uint8_t kPlaceable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    return bytes && count > 4 && std::memcmp(bytes, kPlaceable, sizeof kPlaceable) == 0;
}

} // namespace vexopdf
