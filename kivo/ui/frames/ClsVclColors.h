#pragma once
// The window library's colours, stored as integers in blue-green-red byte order, and the one
// conversion to Qt's colours. The system colours of edits follow the palette instead.

#include <QColor>

namespace vclcolor {

constexpr int clBlack = 0x000000;
constexpr int clRed = 0x0000FF;
constexpr int clBlue = 0xFF0000;
constexpr int clNavy = 0x800000;
constexpr int clGray = 0x808080;
constexpr int clWhite = 0xFFFFFF;
// The red of a text the user reads, such as a flow temperature: darker than clRed, whose 4:1 on
// white is below the 4.5:1 a text needs.
constexpr int clTextRed = 0x0000C0;

inline QColor FromBGR(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A catalogue colour ("FarbCodierung", or its entry in the settings) is hexadecimal text in the
// order red, green, blue, read as one number: AF2B1E is red AF, green 2B, blue 1E.
inline QColor FromCatalogueRGB(int rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace vclcolor
