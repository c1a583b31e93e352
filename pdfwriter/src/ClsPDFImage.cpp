/*
 * Loads picture data and embeds it in the document as an XObject. The factory asks its prototypes
 * which kind accepts a file name or the first bytes of a graphic, then creates a separate data
 * object that loads itself and reports through its valid flag whether it can be used. cPDFImage
 * takes ownership of that data, writes the dictionary and stream, and supplies the operators that
 * place the picture on the page. Data that is not valid is dropped by the factory and skipped at
 * output.
 */
#include "pdfwriter/src/ClsPDFImage.h"

#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFImageBMP.h"
#include "pdfwriter/src/ClsPDFImageJPEG.h"
#include "pdfwriter/src/ClsPDFImageWMF.h"
#include "pdfwriter/src/ClsPDFObjectStream.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <zlib.h>

namespace vexopdf {

namespace {

std::string Lower(std::string text)
{
    // std::tolower is undefined for negative values, which a plain char above 127 may be, hence
    // the step through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool ReadPictureFile(const std::string& fileName, std::string& out)
{
    out.clear();
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return false;
    struct stat info {};
    // The check runs on the opened handle, so it concerns the very file that is read. Directories,
    // pipes and devices are refused, since their reported size says nothing about what a read
    // would deliver.
    bool ok = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (ok && static_cast<std::uint64_t>(info.st_size) > kMaxPictureFileBytes) {
        ShowMessage("picture file too large");
        ok = false;
    }
    if (ok) {
        // Read to the end rather than trusting the size: the file may change under us.
        char block[64 * 1024];
        std::size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
            // The limit is tested before the append, so the buffer never holds more than the limit
            // even if the file grows during the read.
            if (out.size() + n > kMaxPictureFileBytes) {
                ShowMessage("picture file too large");
                ok = false;
                break;
            }
            out.append(block, n);
        }
        // fread returns 0 both at the end and on an error; only ferror tells them apart. A partly
        // read file counts as a failure.
        ok = ok && !std::ferror(file);
    }
    std::fclose(file);
    // On failure the caller gets an empty string, not the part read so far. An empty regular file
    // succeeds here; ReadFileData is the one that rejects it.
    if (!ok)
        out.clear();
    return ok;
}

std::string LowerExtension(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    // A full stop before the last slash belongs to a directory: "v1.2/photo" has no extension,
    // while "v1.2/photo.JPG" gives ".jpg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Lower(fileName.substr(dot));
}

// --- cPDFImageData ------------------------------------------------------------------------

bool cPDFImageData::LoadFromFile(const std::string& name)
{
    return ReadFileData(name);
}

bool cPDFImageData::ReadFileData(const std::string& name)
{
    return ReadPictureFile(name, data) && !data.empty();
}

bool cPDFImageData::CompressData(const char* bytes, std::size_t count)
{
    data = Deflate(bytes, count, "deflate of picture data failed");
    return true;
}

bool cPDFImageData::IsLoadedFrom(const std::string& name)
{
    // A failed load leaves valid false, so asking again for the same name tries the file again
    // instead of repeating the old answer.
    if (Lower(name) != Lower(fileName) || !valid) {
        fileName = name;
        valid = LoadFromFile(name);
    }
    return valid;
}

// --- cPDFImageDataFactory -----------------------------------------------------------------

cPDFImageDataFactory::cPDFImageDataFactory()
{
    RegisterPrototypes();
}

cPDFImageDataFactory::~cPDFImageDataFactory() = default;

void cPDFImageDataFactory::RegisterPrototypes()
{
    // The order counts: both lookups take the first prototype that fits. Prototypes only answer
    // questions and are cloned; they are not loaded themselves.
    prototypes.push_back(std::make_unique<cPDFImageDataJPEG>());
    prototypes.push_back(std::make_unique<cPDFImageDataBMP>());
    prototypes.push_back(std::make_unique<cPDFImageDataWMF>());
    prototypes.push_back(std::make_unique<cPDFImageDataEMF>());
}

std::unique_ptr<cPDFImageData> cPDFImageDataFactory::CreateForFile(const std::string& name)
{
    for (const auto& prototype : prototypes) {
        if (!prototype->AcceptsFileName(name))
            continue;
        // The clone does the loading, so the prototype stays empty. If loading fails, the search
        // goes on with the next kind that accepts the name.
        std::unique_ptr<cPDFImageData> data = prototype->Clone();
        if (data->IsLoadedFrom(name))
            return data;
    }
    return nullptr;
}

int cPDFImageDataFactory::DetectKind(const cPDFGraphic* graphic) const
{
    // Ten bytes are enough for the longest signature below. A shorter graphic is padded with
    // zeros, and the prototypes are told ten bytes whatever its real length.
    std::array<std::uint8_t, 10> head{};
    if (graphic && !graphic->IsEmpty())
        std::memcpy(head.data(), graphic->bytes, std::min(head.size(), graphic->length));
    for (const auto& prototype : prototypes)
        if (prototype->AcceptsSignature(head.data(), head.size()))
            return prototype->GetDataKind();
    // These tables catch what no prototype claimed. The JPEG one includes the APP0 marker and its
    // length, so a JPEG that starts with a different segment does not match it.
    static constexpr std::uint8_t kJfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    static constexpr std::uint8_t kPlaceable[] = {0xD7, 0xCD, 0xC6, 0x9A};
    if (head[0] == 'B' && head[1] == 'M')
        return 2;
    if (std::memcmp(head.data(), kPlaceable, sizeof kPlaceable) == 0)
        return 3;
    if (std::memcmp(head.data(), kJfif, sizeof kJfif) == 0)
        return 1;
    return 0;
}

std::unique_ptr<cPDFImageData> cPDFImageDataFactory::CreateForGraphic(const cPDFGraphic* graphic)
{
    std::unique_ptr<cPDFImageData> data;
    switch (DetectKind(graphic)) {
    // Each constructor parses the graphic at once, so IsValid below already gives the final
    // result.
    case 1: data = std::make_unique<cPDFImageDataJPEG>(*graphic); break;
    case 2: data = std::make_unique<cPDFImageDataBMP>(*graphic); break;
    case 3: data = std::make_unique<cPDFImageDataWMF>(*graphic); break;
    default: ShowMessage("Image type not supported"); return nullptr;
    }
    if (!data->IsValid())
        return nullptr;
    return data;
}

// --- cPDFImage ----------------------------------------------------------------------------

cPDFImage::cPDFImage(std::int32_t number, std::int32_t generation, std::int32_t imageNumber_, std::string fileName_, double left_,
                     double top_, double right_, double height_, std::unique_ptr<cPDFImageData> imageData_)
    : cPDFObjectStream(number, generation, {}), imageNumber(imageNumber_), left(left_), top(top_), right(right_), height(height_),
      pixelWidth(right_), pixelHeight(height_), fileName(std::move(fileName_)), imageData(std::move(imageData_))
{
    // The data's own size replaces the placement values only if both sides are positive. It feeds
    // /Width and /Height, which describe the samples and not the rectangle on the page.
    if (imageData && imageData->Width() > 0 && imageData->Height() > 0) {
        pixelWidth = imageData->Width();
        pixelHeight = imageData->Height();
    }
}

// The data is cloned so that each image owns its own. Members are listed by hand, so a new one
// must be added here or copies lose it.
cPDFImage::cPDFImage(const cPDFImage& other)
    : cPDFObjectStream(other), imageNumber(other.imageNumber), left(other.left), top(other.top), right(other.right),
      height(other.height), pixelWidth(other.pixelWidth), pixelHeight(other.pixelHeight), fileName(other.fileName),
      imageData(other.imageData ? other.imageData->Clone() : nullptr)
{
}

cPDFImage::~cPDFImage() = default;

std::unique_ptr<cPDFObject> cPDFImage::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFImage(*this));
}

void cPDFImage::appendContentTo(std::string& out) const
{
    // The scale, nearest to the drawing, applies first to the unit square, then the shift. With
    // left 100, top 700, right 300 and height 150 the square becomes 200 by 150 and moves to (100,
    // 550), reaching up to 700. The q and Q pair keeps both matrices from later content.
    out += "q\n";
    out += "1 0 0 1 " + FormatGeneral(left) + ' ' + FormatGeneral(top - height) + " cm\n";
    out += FormatGeneral(right - left) + " 0 0 " + FormatGeneral(height) + " 0 0 cm\n";
    out += "/" + ResourceName() + " Do\n";
    out += "Q\n";
}

std::int64_t cPDFImage::internWriteObject(cPDFOutput& file, std::int64_t)
{
    return WriteEmbedded(file);
}

std::int64_t cPDFImage::WriteEmbedded(cPDFOutput& file)
{
    // Nothing at all is written for unusable data, and the count of 0 says so.
    if (!imageData || !imageData->IsValid())
        return 0;
    std::string head = "<< /Type /XObject ";
    // Pixel sizes are held as doubles and cast so that the dictionary gets whole numbers. A form
    // XObject has no samples and takes a bounding box instead.
    if (imageData->GetObjectKind() == 1)
        head += "/Subtype /Image /Width " + std::to_string(static_cast<long long>(pixelWidth)) + " /Height "
              + std::to_string(static_cast<long long>(pixelHeight)) + " /BitsPerComponent "
              + std::to_string(imageData->GetBitsPerComponent());
    else
        head += "/Subtype /Form /FormType 1 /BBox [ 0 0 1000 1000] /Matrix[1 0 0 1 0 0]";
    std::int64_t written = WriteText(file, head, false);
    written += WriteText(
        file, " /Length " + std::to_string(imageData->GetDataLength()) + ' ' + imageData->GetStreamEntries() + " >>", true);
    written += WriteText(file, "stream", true);
    const std::string& bytes = imageData->GetData();
    // The byte count must be the same GetDataLength that went into /Length, or readers would look
    // for endstream in the wrong place.
    written += WriteBytes(file, bytes.data(), imageData->GetDataLength(), true);
    written += WriteText(file, "endstream", true);
    return written;
}

} // namespace vexopdf
