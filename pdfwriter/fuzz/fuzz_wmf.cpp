// Metafiles: the framing, every record reader, the PDF operators and the canvas replay. The
// two visitors run over whatever records were read, also when the framing failed.

#include "pdfwriter/fuzz/FuzzSupport.h"

#include "pdfwriter/src/ClsPDFImageWMF.h"
#include "pdfwriter/wmf/src/ClsWMFObjVisitorPDFDataCreator.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexofuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto wmf = std::make_unique<vexopdf::cPDFImageDataWMF>();
    const bool read = wmf->ParseRecords(data, size);
    auto& records = const_cast<vexopdf::cWMFObjList&>(wmf->Records());
    const vexopdf::sWMFRect box = wmf->BoundingBox().value_or(vexopdf::sWMFRect{});
    vexopdf::cWMFObjVisitorPDFDataCreator creator(records, wmf->BoundingBox() ? &box : nullptr);
    const std::string operators = creator.makePDFData();
    if (operators.find("nan") != std::string::npos || operators.find("inf") != std::string::npos)
        __builtin_trap();
    vexofuzz::NullCanvas canvas;
    wmf->DrawOnCanvas(canvas, {0, 0, 640, 480});
    wmf->DrawOnCanvas(canvas, {-5, 7, 3, -2});
    if (read) {
        wmf->MakeOperators();
        vexopdf::cPDFImage image(1, 0, 1, "", 0, 100, 100, 100, std::move(wmf));
        vexofuzz::WriteImage(image);
    }
    return 0;
}
