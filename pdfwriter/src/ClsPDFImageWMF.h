#pragma once
// Windows metafiles (a .wmf file or a graphic saved as a placeable metafile), read into the
// metafile model and written as a form XObject of PDF path operators in the unit square.
//
// The framing is checked as the records are split: a record must hold its own header and lie
// inside the data, and a record of size 0 ends the reading as an invalid picture, so a crafted
// file can neither make the reader look past its bytes nor loop.

#include "pdfwriter/src/ClsPDFImage.h"
#include "pdfwriter/wmf/src/ClsWMFCanvas.h"
#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <optional>

namespace vexopdf {

class cPDFImageDataWMF : public cPDFImageData {
public:
    // A picture with more records or points is refused ("wmf picture too large"): its
    // operators would grow to many times the file's size.
    static constexpr std::size_t kMaxRecords = 1000000;
    static constexpr std::size_t kMaxPoints = 1000000;

    cPDFImageDataWMF();
    explicit cPDFImageDataWMF(const cPDFGraphic& graphic);
    ~cPDFImageDataWMF() override;

    bool LoadFromFile(const std::string& fileName) override;
    std::unique_ptr<cPDFImageData> Clone() const override;
    int GetObjectKind() const override { return 2; }
    bool AcceptsFileName(const std::string& fileName) const override;
    std::string GetStreamEntries() const override { return " /Filter " + filter; }
    int GetDataKind() const override { return 3; }

    bool Reload(const std::string& fileName) { return LoadFromFile(fileName); }
    // Replays the picture on a canvas into the rectangle; answers 1.
    int DrawOnCanvas(iWMFCanvas& canvas, const sWMFRect& target);
    bool ReadMetafileFile(const std::string& fileName);
    // Checks the framing and splits the bytes into records; true when they end exactly at the
    // end of the bytes.
    bool ParseRecords(const std::uint8_t* bytes, std::size_t count);
    // Builds the operators from the records and compresses them into the data.
    void MakeOperators();

    const cWMFObjList& Records() const { return *records; }
    // The placeable header's bounding box, when the picture has one.
    const std::optional<sWMFRect>& BoundingBox() const { return boundingBox; }

private:
    cPDFImageDataWMF(const cPDFImageDataWMF& other);

    std::unique_ptr<cWMFObjList> records;
    std::optional<sWMFRect> boundingBox;
    std::string colourSpace = "DeviceRGB";
    std::string filter = "[]";
};

} // namespace vexopdf
