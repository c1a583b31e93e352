#include "pdfwriter/src/ClsPDFImageJPEG.h"

#include "pdfwriter/src/ClsPDFFormat.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace vexopdf {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back here.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// Only plain C objects live in this frame, so jumping back into it skips no destructor.
bool ReadHeaderC(const std::uint8_t* bytes, unsigned long length, sJpegHeader* header)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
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
    valid = false;
    width = height = 0;
    data.clear();
    sJpegHeader header;
    if (!ReadJpegHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header))
        return false;
    switch (header.components) {
    case 1: colourSpace = "DeviceGray"; break;
    case 3: colourSpace = "DeviceRGB"; break;
    case 4:
        colourSpace = "DeviceCMYK";
        decodeInverted = header.adobeInverted;
        break;
    default:
        ShowMessage("JPEG with " + std::to_string(header.components) + " components not supported");
        return false;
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
    if (!ReadPictureFile(name, bytes))
        return false;
    return LoadFromBytes(std::move(bytes));
}

std::unique_ptr<cPDFImageData> cPDFImageDataJPEG::Clone() const
{
    return std::unique_ptr<cPDFImageData>(new cPDFImageDataJPEG(*this));
}

bool cPDFImageDataJPEG::AcceptsFileName(const std::string& name) const
{
    const std::string ext = LowerExtension(name);
    return ext == ".jpg" || ext == ".jpeg";
}

bool cPDFImageDataJPEG::AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const
{
    static constexpr std::uint8_t kJfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    return bytes && count > 10 && std::memcmp(bytes, kJfif, sizeof kJfif) == 0;
}

std::string cPDFImageDataJPEG::GetStreamEntries() const
{
    std::string entries = "/Filter /DCTDecode /ColorSpace /" + colourSpace;
    if (decodeInverted)
        entries += " /Decode [1 0 1 0 1 0 1 0]";
    return entries;
}

// --- cPDFImageDataEMF ---------------------------------------------------------------------

bool cPDFImageDataEMF::LoadFromFile(const std::string&)
{
    ShowMessage("Image type not supported");
    valid = false;
    width = height = 0;
    return false;
}

std::unique_ptr<cPDFImageData> cPDFImageDataEMF::Clone() const
{
    return std::unique_ptr<cPDFImageData>(new cPDFImageDataEMF(*this));
}

bool cPDFImageDataEMF::AcceptsFileName(const std::string& name) const
{
    const std::string ext = LowerExtension(name);
    return ext == ".emf" || ext == ".wmf";
}

bool cPDFImageDataEMF::AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const
{
    static constexpr std::uint8_t kPlaceable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    return bytes && count > 4 && std::memcmp(bytes, kPlaceable, sizeof kPlaceable) == 0;
}

} // namespace vexopdf
