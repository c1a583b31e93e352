#pragma once
// Pictures on a page: the image object (an XObject of the document and the operators that draw
// it into a rectangle), the abstract picture data and the factory that picks the kind of data
// by a file's extension or by the first bytes of a caller's graphic. The kinds themselves live
// in ClsPDFImageJPEG, ClsPDFImageBMP and ClsPDFImageWMF.
//
// Picture files come from outside: every kind checks sizes before it allocates and never reads
// beyond the bytes it holds. Data that ends invalid is never written; the document model then
// places nothing and its caller learns that no object was made.

#include "pdfwriter/src/ClsPDFObjectStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexopdf {

// A picture of the caller of _vexopdf_createGraphic: its size in pixels and its saved form, the
// bytes its file would hold. The caller owns the bytes; data kinds copy what they keep.
struct cPDFGraphic {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;

    bool IsEmpty() const { return !bytes || length == 0; }
};

// The largest picture file a kind reads; a larger one is refused before anything is allocated.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t(256) << 20;

// Reads a whole file into `out`. False, with a message for a file too large, when it cannot.
bool ReadPictureFile(const std::string& fileName, std::string& out);
// The file name's extension from its last full stop, in lower case (".jpg"); "" without one.
std::string LowerExtension(const std::string& fileName);

class cPDFImageData {
public:
    cPDFImageData() = default;
    virtual ~cPDFImageData() = default;

    virtual bool LoadFromFile(const std::string& fileName);
    // The whole file as the data.
    virtual bool ReadFileData(const std::string& fileName);
    virtual std::unique_ptr<cPDFImageData> Clone() const = 0;
    // 1: an image XObject; 2: a form XObject.
    virtual int GetObjectKind() const { return 1; }
    virtual bool AcceptsFileName(const std::string&) const { return false; }
    virtual bool AcceptsSignature(const std::uint8_t*, std::size_t) const { return false; }
    // The stream dictionary's entries after /Length.
    virtual std::string GetStreamEntries() const { return {}; }
    virtual const std::string& GetData() const { return data; }
    virtual std::size_t GetDataLength() const { return data.size(); }
    virtual int GetBitsPerComponent() const { return bitsPerComponent; }
    // The factory's kind number: 1 JPEG, 2 BMP, 3 metafile.
    virtual int GetDataKind() const { return 0; }

    // Deflates the bytes (zlib format, default level) into the data. A compressor failure
    // throws ePDFError.
    bool CompressData(const char* bytes, std::size_t count);
    // Loads the file unless this very file is loaded already; answers whether the data is valid.
    bool IsLoadedFrom(const std::string& fileName);

    bool IsValid() const { return valid; }
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }

protected:
    cPDFImageData(const cPDFImageData&) = default;
    cPDFImageData& operator=(const cPDFImageData&) = delete;

    bool valid = false;
    std::string data;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerComponent = 8;
    std::string fileName;
};

// Picks and loads the data of a picture. Lives for one creation only.
class cPDFImageDataFactory {
public:
    cPDFImageDataFactory();
    ~cPDFImageDataFactory();

    // The first kind that accepts the file's extension and loads it validly; none otherwise.
    std::unique_ptr<cPDFImageData> CreateForFile(const std::string& fileName);
    // The kind by the graphic's first bytes; none, with "Image type not supported", for a
    // graphic of no known kind, and none for one whose data ends invalid.
    std::unique_ptr<cPDFImageData> CreateForGraphic(const cPDFGraphic* graphic);
    // 0 not recognised, 1 JFIF JPEG, 2 BMP, 3 placeable metafile.
    int DetectKind(const cPDFGraphic* graphic) const;

private:
    void RegisterPrototypes();

    std::vector<std::unique_ptr<cPDFImageData>> prototypes;
};

// A picture placed on a page: an XObject of the document (image or form) that owns its data,
// and the source of the operators that draw it stretched into its rectangle.
class cPDFImage : public cPDFObjectStream {
public:
    // The rectangle in points, PDF user space: left and right edge, the top edge measured from
    // the bottom of the page, and the height (downwards from the top). `imageData` must be
    // valid; the image owns it.
    cPDFImage(std::int32_t number, std::int32_t generation, std::int32_t imageNumber, std::string fileName, double left,
              double top, double right, double height, std::unique_ptr<cPDFImageData> imageData);
    ~cPDFImage() override;

    std::unique_ptr<cPDFObject> Clone() const override;
    // The placement operators: "q", the two matrices, "/Image<n> Do", "Q".
    void appendContentTo(std::string& out) const override;
    std::string GetContentText() const { return getContent(); }
    // The resource name without its slash.
    std::string ResourceName() const { return "Image" + std::to_string(imageNumber); }
    const cPDFImageData* GetImageData() const { return imageData.get(); }
    std::int32_t ImageNumber() const { return imageNumber; }

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;
    std::int64_t WriteEmbedded(cPDFOutput& file);

private:
    cPDFImage(const cPDFImage& other);

    std::int32_t imageNumber;
    double left, top, right, height;
    double pixelWidth, pixelHeight;
    std::string fileName;
    std::unique_ptr<cPDFImageData> imageData;
};

} // namespace vexopdf
