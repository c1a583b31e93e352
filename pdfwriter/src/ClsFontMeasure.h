#pragma once
// The stand-in of the text measurement the fonts rely on: widths and heights in pixels of text
// set at 50 points on a 96 dpi canvas (an em of 67 pixels), as a Windows canvas reports them.
// Faces are found with fontconfig (Arial, Times New Roman and Courier New, and the standard
// names Helvetica, Times-Roman and Courier, resolve to the metric-compatible Liberation faces) and measured with FreeType: each character advances by its
// advance width rounded to whole pixels, the height is the face's ascent and descent, each
// rounded up, as the canvas's text height is. A name that no installed face carries is measured
// with Arial's stand-in, as the canvas falls back to its default face. Faces and widths are
// cached for the process; single-threaded like the rest of the library.

#include <optional>
#include <string>
#include <string_view>

namespace vexopdf {

class cFontMeasure {
public:
    static constexpr int kMeasurePixelsPerEm = 67;

    // A face as fontconfig names it: its file and the face's index inside it.
    struct sFaceFile {
        std::string path;
        int index = 0;
    };
    // The installed face for a name (Windows-1252) and style, found as the measurement finds
    // it, or none when no installed face carries the name (fontconfig would only answer its
    // default face). Metric-compatible stand-ins count as carrying it.
    static std::optional<sFaceFile> FindFace(std::string_view face, bool bold, bool italic);

    // Width of Windows-1252 text in pixels.
    static int TextWidthPixels(std::string_view face, bool bold, bool italic, std::string_view text);
    // Height of a line in pixels.
    static int TextHeightPixels(std::string_view face, bool bold, bool italic);
};

} // namespace vexopdf
