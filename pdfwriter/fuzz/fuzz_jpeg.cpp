// JPEG files: the header reader that decides whether bytes are embedded as DCT data.

#include "pdfwriter/fuzz/FuzzSupport.h"

#include "pdfwriter/src/ClsPDFImageJPEG.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexofuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto jpeg = std::make_unique<vexopdf::cPDFImageDataJPEG>();
    if (jpeg->LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size))) {
        vexopdf::cPDFImage image(1, 0, 1, "", 0, 100, 100, 100, std::move(jpeg));
        vexofuzz::WriteImage(image);
    }
    return 0;
}
