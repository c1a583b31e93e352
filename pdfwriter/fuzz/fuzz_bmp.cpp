// Bitmap files as _vexopdf_createImage and _vexopdf_createGraphic meet them.

#include "pdfwriter/fuzz/FuzzSupport.h"

#include "pdfwriter/src/ClsPDFImageBMP.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexofuzz::Quiet();
    return 0;
}

// The graphic points into the fuzzer's buffer without copying it, so all work on it ends before
// the return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexopdf::cPDFGraphic graphic;
    graphic.bytes = data;
    graphic.length = size;
    auto bmp = std::make_unique<vexopdf::cPDFImageDataBMP>(graphic);
    if (bmp->IsValid()) {
        // Only a bitmap that passed the check is written; the image takes it over, leaving bmp
        // empty.
        vexopdf::cPDFImage image(1, 0, 1, "", 0, 100, 100, 100, std::move(bmp));
        vexofuzz::WriteImage(image);
    }
    return 0;
}
