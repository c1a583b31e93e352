#pragma once
// How many pixels a bitmap file may ask for before its samples are allocated: no more than a page
// shows, and no more than its own bytes can describe. The main program's pictures and the PDF
// library's bitmaps are held to the same bounds, so that what one shows the other writes.

#include <algorithm>
#include <cstdint>

namespace vexopdf::bitmapbounds {

// An A4 page at 300 dots per inch, either way up: a picture of more pixels shows nothing more on
// paper, and a bitmap of the largest size the header fields allow costs gigabytes.
inline constexpr std::int64_t kPagePixels = std::int64_t(2480) * 3508;

// A run-length picture up to this area needs no codes that could draw much of it.
inline constexpr std::uint64_t kFreeRunLengthPixels = std::uint64_t(1) << 20;

// Whether `codes` bytes of BI_RLE8 or BI_RLE4 codes can describe a picture of width × rows.
// Run-length codes are small for what they draw, so the header's size alone would let a few bytes
// ask for millions of pixels. A record of two bytes draws at most 255 pixels of a row, an end of
// line (two bytes) moves on one row and a delta (four bytes) at most 255 rows or columns. Ends of
// line and deltas skip pixels without drawing them, so beyond a small picture the area must be
// one the runs could draw.
constexpr bool RunLengthDescribes(std::uint64_t width, std::uint64_t rows, std::uint64_t codes)
{
    const std::uint64_t drawable = codes / 2 * 255;
    const std::uint64_t reachableRows = 1 + codes / 4 * 255 + codes % 4 / 2;
    return width <= drawable && rows <= reachableRows && width * rows <= std::max(kFreeRunLengthPixels, drawable);
}

} // namespace vexopdf::bitmapbounds
