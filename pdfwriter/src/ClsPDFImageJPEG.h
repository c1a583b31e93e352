#pragma once
// JPEG pictures, embedded byte for byte under the DCT filter, and the enhanced-metafile kind.
//
// The JPEG kind reads the file's header with libjpeg to learn its size and components; a file
// that is not a JPEG, whatever its name, is refused rather than embedded as DCT data. The
// colour space follows the components: greyscale JPEGs are DeviceGray, CMYK ones DeviceCMYK
// (inverted as Adobe writes them).
//
// The metafile kind draws an enhanced metafile, or a Windows metafile that the WMF kind refused
// (bytes after its end record, for example), into an RGB bitmap and embeds it JPEG-encoded. The
// bitmap has the picture's size in pixels (an enhanced metafile's frame at its reference
// device's resolution, a placeable Windows metafile's box at 96 pixels an inch), divided by 10
// while a side is above 10000; texts are drawn in the installed faces the text measurement
// finds. A picture that cannot be read places nothing and is reported.

#include "pdfwriter/src/ClsPDFImage.h"

#include <memory>

namespace vexopdf {

// What a JPEG header says.
struct sJpegHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int components = 0;
    bool adobeInverted = false; // CMYK stored inverted, as Adobe applications write it
};
// Reads the header of JPEG bytes; false for anything libjpeg cannot take as a JPEG header.
bool ReadJpegHeader(const std::uint8_t* bytes, std::size_t length, sJpegHeader& header);

class cPDFImageDataJPEG : public cPDFImageData {
public:
    cPDFImageDataJPEG() = default;
    explicit cPDFImageDataJPEG(const cPDFGraphic& graphic);

    bool LoadFromFile(const std::string& fileName) override;
    std::unique_ptr<cPDFImageData> Clone() const override;
    bool AcceptsFileName(const std::string& fileName) const override;
    bool AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const override;
    std::string GetStreamEntries() const override;
    int GetDataKind() const override { return 1; }

    // Takes JPEG bytes as the data when their header is sound.
    bool LoadFromBytes(std::string bytes);

private:
    cPDFImageDataJPEG(const cPDFImageDataJPEG&) = default;
    std::string colourSpace = "DeviceRGB";
    bool decodeInverted = false;
};

class cRasterCanvas;

class cPDFImageDataEMF : public cPDFImageData {
public:
    static constexpr std::int64_t kMaxSide = 10000;

    cPDFImageDataEMF() = default;

    bool LoadFromFile(const std::string& fileName) override;
    std::unique_ptr<cPDFImageData> Clone() const override;
    bool AcceptsFileName(const std::string& fileName) const override;
    bool AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const override;
    std::string GetStreamEntries() const override { return "/Filter /DCTDecode /ColorSpace /DeviceRGB"; }
    int GetDataKind() const override { return 3; }

    // The size a picture reported as width x height is drawn at.
    static void FitSize(std::int64_t& width, std::int64_t& height);
    // The metafile's bytes drawn into a new bitmap of its fitted size (of the size given, when
    // one is); null when they are no metafile this kind can draw, or are damaged.
    static std::unique_ptr<cRasterCanvas> RenderToBitmap(const std::string& metafile, int drawWidth = 0, int drawHeight = 0);
    // The bitmap JPEG-encoded into the data; width and height become its size.
    bool EncodeBitmap(const cRasterCanvas& bitmap);
    // RenderToBitmap and EncodeBitmap over bytes already read.
    bool LoadFromBytes(const std::string& metafile);

private:
    cPDFImageDataEMF(const cPDFImageDataEMF&) = default;
};

} // namespace vexopdf
