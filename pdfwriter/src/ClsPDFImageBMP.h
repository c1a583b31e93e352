#pragma once
// Windows bitmaps (BMP and DIB files, or a graphic saved as one), decoded into 8-bit samples,
// top row first, deflated and written as an image XObject.
//
// A file is read within its own bytes: headers, colour table and rows that the file does not
// hold make the data invalid ("bitmap data incomplete"), and a picture larger than
// kMaxBitmapPixels (what a page shows) is refused before its samples are allocated, and so is a
// run-length picture larger than its codes could draw. Run-length data may end early; what it does not cover
// stays black.

#include "pdfwriter/src/ClsPDFImage.h"
#include "pdfwriter/wmf/src/BitmapBounds.h"

#include <array>

namespace vexopdf {

class cColorTable {
public:
    struct colordta {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };

    // `count` entries of four bytes each: blue, green, red and an unused byte.
    cColorTable(const std::uint8_t* entries, std::size_t count);

    // The colour of an index and true, or black and false for an index the table lacks.
    bool GetColor(std::int64_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    std::size_t Count() const { return m_colours.size(); }
    // Every entry a grey (red, green and blue equal).
    bool IsGrey() const;

private:
    std::vector<colordta> m_colours;
};

class cPDFImageDataBMP : public cPDFImageData {
public:
    static constexpr std::int64_t kMaxBitmapPixels = bitmapbounds::kPagePixels;

    cPDFImageDataBMP();
    explicit cPDFImageDataBMP(const cPDFGraphic& graphic);
    ~cPDFImageDataBMP() override;

    bool LoadFromFile(const std::string& fileName) override;
    std::unique_ptr<cPDFImageData> Clone() const override;
    bool AcceptsFileName(const std::string& fileName) const override;
    bool AcceptsSignature(const std::uint8_t* bytes, std::size_t count) const override;
    std::string GetStreamEntries() const override;
    int GetDataKind() const override { return 2; }

    // Decodes the bytes of a bitmap file (headers, decoding, compression); the valid flag.
    bool LoadFromBytes(std::string bytes);

    const std::string& ColourSpace() const { return colourSpace; }

    // The stages, in the order LoadFromBytes runs them.
    bool ReadBitmapFile(const std::string& fileName);
    int ParseHeaders();
    void Decode();
    void CompressSamples();

private:
    cPDFImageDataBMP(const cPDFImageDataBMP& other);

    bool DecodeUncompressed();
    bool DecodeRle(int bits);
    std::uint8_t FileByte(std::size_t at) const { return static_cast<std::uint8_t>(fileData[at]); }
    std::uint32_t FileU32(std::size_t at) const;
    std::uint16_t FileU16(std::size_t at) const;

    bool bottomUp = true;
    std::string fileData;
    std::string samples;
    std::unique_ptr<cColorTable> colourTable;
    std::string colourSpace = "DeviceRGB";
    std::string filter = "[]";
    int samplesPerPixel = 3;

    // Header fields.
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t headerWidth = 0;
    std::int32_t headerHeight = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue of BI_BITFIELDS
};

} // namespace vexopdf
