// Enhanced metafiles: the header, the framing of every record and the replay onto a raster
// canvas, and the metafile kind's whole road (a Windows metafile's too) on small pictures.

#include "pdfwriter/fuzz/FuzzSupport.h"

#include "pdfwriter/src/ClsPDFImageJPEG.h"
#include "pdfwriter/wmf/src/ClsEMFPlayer.h"
#include "pdfwriter/wmf/src/ClsRasterCanvas.h"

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
    vexopdf::cEMFPlayer player;
    if (player.Open(data, size)) {
        // A small canvas of its own: the picture's reported size may be up to 10000 pixels a side.
        vexopdf::cRasterCanvas canvas(64, 48);
        player.Play(canvas, 64, 48);
        vexopdf::cRasterCanvas odd(1, 1);
        player.Play(odd, 1, 1);
        std::int64_t w = player.PixelWidth(), h = player.PixelHeight();
        vexopdf::cPDFImageDataEMF::FitSize(w, h);
        // The whole road only where the bitmap stays small.
        if (w > 0 && h > 0 && w * h <= 256 * 256) {
            vexopdf::cPDFImageDataEMF emf;
            emf.LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size));
        }
    } else {
        // A Windows metafile may report up to 10000 pixels a side too: drawn small.
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        vexopdf::cPDFImageDataEMF::RenderToBitmap(bytes, 64, 48);
    }
    return 0;
}
