#pragma once
// Fonts and text widths kept for one run of a renderer or check. Setting up a font for a text
// (the face looked up, its metrics probed) and shaping the text cost far more than drawing it,
// and a long offer measures the same few fonts and many of the same texts (units, captions,
// model names) thousands of times. What is kept is exactly what a fresh font would give, so a run
// draws and decides as without it. Kept for one run only: fonts installed between two runs count.

#include "kivo/print/ClsPrintVisitor.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

#include <memory>

class QPaintDevice;

class cPrintTextMeasure {
public:
    // What a font built from a print font depends on: its face, its styles, and a height.
    struct sFontKey {
        QString name;
        int style = 0;
        int height = 0;
        bool operator==(const sFontKey&) const = default;
    };
    static sFontKey KeyOf(const cPrintFont& font, int height);

    // The font of cPrintVisitorCanvas::MakeFont(font, cellHeight).
    QFont Font(const cPrintFont& font, int cellHeight);
    // The measure of texts in the font at its own height, as cPrintVisitorCanvas::WidthIn
    // describes it. It stays valid when this object goes.
    cPrintVisitor::TextWidth WidthIn(const cPrintFont& font);
    // WidthIn for FitText and FitBlock; the function refers to this object.
    cPrintVisitor::FontMeasure Measure();

    // The font with a cell height of `cellHeight` device pixels on `device` (the device stays
    // the same for the object's life), and the whole-pixel width of a text in it.
    struct sDeviceFont {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, int> widths;
        int Width(const QString& text);
    };
    sDeviceFont& OnDevice(const cPrintFont& font, int cellHeight, QPaintDevice* device);

private:
    struct sFineWidths;

    QHash<sFontKey, QFont> m_fonts;
    QHash<sFontKey, std::shared_ptr<sFineWidths>> m_widths;
    QHash<sFontKey, std::shared_ptr<sDeviceFont>> m_deviceFonts;
};

size_t qHash(const cPrintTextMeasure::sFontKey& key, size_t seed = 0) noexcept;
