/*
 * Caches fonts and the widths of texts measured in them, under a key of face, style and height.
 * WidthIn measures on an enlarged font and scales back, for layout in fractions of a unit;
 * OnDevice measures whole pixels for one device. Both get their fonts from Font, which builds each
 * one once. The caches only grow and live as long as the object.
 */
#include "kivo/print/ClsPrintTextMeasure.h"

#include "kivo/print/ClsPrintVisitorCanvas.h"

#include <QFontMetricsF>
#include <QHashFunctions>

namespace {

// Measured sixteen times larger: whole pixels at the attributes' 0.1 mm would round away the
// widths of narrow letters.
constexpr int kFine = 16;

// The styles a font built from a print font takes on.
constexpr int kFontStyles = cPrintFont::Bold | cPrintFont::Italic | cPrintFont::Underline | cPrintFont::StrikeOut;

} // namespace

struct cPrintTextMeasure::sFineWidths {
    explicit sFineWidths(const QFont& font) : metrics(font) {}
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

// Covers the same three fields as the key's comparison, so equal keys have equal hashes.
size_t qHash(const cPrintTextMeasure::sFontKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.name, key.style, key.height);
}

cPrintTextMeasure::sFontKey cPrintTextMeasure::KeyOf(const cPrintFont& font, int height)
{
    // Other style bits are masked out, so fonts that differ only in those share one entry.
    return {font.name, font.style & kFontStyles, height};
}

QFont cPrintTextMeasure::Font(const cPrintFont& font, int cellHeight)
{
    const sFontKey key = KeyOf(font, cellHeight);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
        found = m_fonts.insert(key, cPrintVisitorCanvas::MakeFont(font, cellHeight));
    return *found;
}

cPrintVisitor::TextWidth cPrintTextMeasure::WidthIn(const cPrintFont& font)
{
    const sFontKey key = KeyOf(font, font.height);
    // The reference stays valid during the call to Font, which adds to m_fonts only.
    std::shared_ptr<sFineWidths>& face = m_widths[key];
    if (!face)
        face = std::make_shared<sFineWidths>(Font(font, font.height * kFine));
    // The function holds its own share of the metrics and widths, and all functions for one key
    // fill the same table. A text 1000 wide in the enlarged font counts as 62.5.
    return [face](const QString& text) {
        auto found = face->widths.constFind(text);
        if (found == face->widths.constEnd())
            found = face->widths.insert(text, face->metrics.horizontalAdvance(text) / kFine);
        return *found;
    };
}

cPrintVisitor::FontMeasure cPrintTextMeasure::Measure()
{
    return [this](const cPrintFont& font) { return WidthIn(font); };
}

int cPrintTextMeasure::sDeviceFont::Width(const QString& text)
{
    auto found = widths.constFind(text);
    if (found == widths.constEnd())
        found = widths.insert(text, metrics.horizontalAdvance(text));
    return *found;
}

cPrintTextMeasure::sDeviceFont& cPrintTextMeasure::OnDevice(const cPrintFont& font, int cellHeight, QPaintDevice* device)
{
    const sFontKey key = KeyOf(font, cellHeight);
    // The key does not name the device, so the metrics of the first one stay. The entry sits
    // behind a pointer, and the returned reference survives growth of the table.
    std::shared_ptr<sDeviceFont>& kept = m_deviceFonts[key];
    if (!kept) {
        const QFont made = Font(font, cellHeight);
        kept = std::make_shared<sDeviceFont>(sDeviceFont{made, QFontMetrics(made, device), {}});
    }
    return *kept;
}
