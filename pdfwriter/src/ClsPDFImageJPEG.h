#pragma once
// JPEG pictures, embedded byte for byte under the DCT filter, and the enhanced-metafile kind.
//
// The JPEG kind reads the file's header with libjpeg to learn its size and components; a file
// that is not a JPEG, whatever its name, is refused rather than embedded as DCT data. The
// colour space follows the components: greyscale JPEGs are DeviceGray, CMYK ones DeviceCMYK
// (inverted as Adobe writes them).
//
// The enhanced-metafile kind has no player in this build: it refuses every file with "Image
// type not supported", so a .emf file, and a .wmf file the metafile reader rejected, place
// nothing.

#include "pdfwriter/src/ClsPDFImage.h"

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

class cPDFImageDataEMF : public cPDFImageData {
public:
    cPDFImageDataEMF() = default;

    bool LoadFromFile(const std::string& fileName) override;
    std::unique_ptr<cPDFImageData> Clone() const override;
    bool AcceptsFileName(const std::string& fileName) const override;
    bool AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const override;
    std::string GetStreamEntries() const override { return "/Filter /DCTDecode /ColorSpace /DeviceRGB"; }
    int GetDataKind() const override { return 3; }

private:
    cPDFImageDataEMF(const cPDFImageDataEMF&) = default;
};

} // namespace vexopdf
