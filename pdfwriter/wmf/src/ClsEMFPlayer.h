#pragma once
// Enhanced metafiles (EMF): the header and a replay of the drawing records onto a raster canvas,
// the picture's frame stretched over a given bitmap size. Lines, polylines, polygons (also
// several as one area), Bézier curves (flattened), rectangles, rounded rectangles, ellipses and
// texts are drawn with the pens, brushes and fonts the records create or the stock ones, and
// bitmaps of 24 bits a pixel (the kind the Windows metafile model decodes) stretched over their
// place, whole; the window, viewport and mapping modes, clipping rectangles and saved states are
// followed. Other bitmaps and paths keep no picture; other records are passed over. Texts need
// the canvas's text painter.
//
// The bytes come from outside: every record must hold its header, lie inside the bytes, be a
// multiple of four long and hold the points it counts; the first must be the header and the
// replay must reach the end record. A picture that breaks a rule is damaged and Play answers
// false, whatever it drew before.

#include "pdfwriter/wmf/src/ClsRasterCanvas.h"

#include <cstddef>
#include <cstdint>

namespace vexopdf {

class cEMFPlayer {
public:
    static constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"

    // True when the bytes start with an enhanced-metafile header record.
    static bool IsEnhancedMetafile(const std::uint8_t* bytes, std::size_t count);

    // Reads the header of the bytes, which must outlive the player; false when they hold no
    // usable header (no frame, no reference device).
    bool Open(const std::uint8_t* bytes, std::size_t count);

    // The frame in pixels at the resolution of the reference device the header records.
    std::int64_t PixelWidth() const;
    std::int64_t PixelHeight() const;
    const sWMFRect& Frame() const { return m_frame; }

    // Replays every record onto the canvas, the frame stretched over width × height pixels.
    bool Play(cRasterCanvas& canvas, int width, int height) const;

private:
    const std::uint8_t* m_bytes = nullptr;
    std::size_t m_count = 0;
    sWMFRect m_frame;                            // 1/100 mm
    std::int32_t m_deviceCx = 0, m_deviceCy = 0; // pixels
    std::int32_t m_millimetresCx = 0, m_millimetresCy = 0;
};

} // namespace vexopdf
