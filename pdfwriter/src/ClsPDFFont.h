#pragma once
// Fonts of a document: the font list, the fonts (standard Type1 names or TrueType faces), their
// measurement and bold scaling, and the one font resource dictionary all pages share.

#include "pdfwriter/src/ClsPDFObject.h"
#include "pdfwriter/src/ClsPDFTextFormat.h"

#include <optional>

namespace vexopdf {

class cPDFFile;
class cPDFObjFactory;
class cPDFFontFile;
class cPDFFontDescriptor;
class cPDFFontWidthsRef;

// The 14 standard fonts of PDF 1.4 and "Arial" with its three style variants.
class cPDFStdFontType1List {
public:
    // Letter case ignored.
    static bool IsStandard(std::string_view name);
};

// The request's name with the style variants of the built-in families spelled out
// ("Times New Roman" bold gives "Times-Bold", "Arial" bold "Arial,Bold").
std::string ResolveBaseFontName(std::string_view requested, bool bold, bool italic);

// The family name a font is measured with: style suffixes removed, Helvetica read as Arial.
std::string MeasureFontName(std::string_view name);

class cPDFFont : public cPDFObjectDic {
public:
    // Style flags: bit 0 bold, bit 1 italic.
    cPDFFont(std::int32_t number, std::int32_t generation, std::int32_t index, std::string_view requested,
             std::uint8_t styleFlags);
    ~cPDFFont() override;

    void Accept(cPDFObjectVisitor& visitor) override;
    // Fonts are never copied.
    std::unique_ptr<cPDFObject> Clone() const override;

    const std::string& GetName() const { return name; }
    const std::string& Subtype() const { return subtype; }
    bool IsTrueType() const { return subtype == "/TrueType"; }
    const cPDFTextFormat* TextFormat() const { return textFormat.get(); }
    bool IsBold() const { return textFormat && textFormat->bold; }
    bool IsItalic() const { return textFormat && textFormat->italic; }

    // TrueType parts, made on first request with the factory's next object numbers; none for
    // a Type1 font. The descriptor refers to the font program only while embedding is on.
    cPDFFontFile* GetFontFile(cPDFObjFactory& factory);
    cPDFFontDescriptor* GetDescriptor(cPDFObjFactory& factory);
    cPDFFontWidthsRef* GetWidths(cPDFObjFactory& factory);
    // Puts the TrueType parts into the document (containers; an empty stream in place of the
    // font file while embedding is off).
    void AddDependentObjects(cPDFObjFactory& factory, cPDFFile& file);

    // Measurement, in points (sizes are font sizes in points).
    long double ScaledSize(long double size) const;
    long double TextWidth(std::string_view text, long double size) const;
    long double TextHeight(long double size) const;
    long double BoldWidthFactor(long double size) const;

    static constexpr int MeasureScale = 15;
    static constexpr double TrueTypeSizeFactor = 0.93;

    bool registered = false;
    std::int32_t index;

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    std::string name;
    // MeasureFontName(name), asked for by every text's measurement.
    std::string measureName;
    std::string subtype;
    std::string encoding = "/WinAnsiEncoding";
    std::unique_ptr<cPDFFontDescriptor> descriptor;
    std::unique_ptr<cPDFFontWidthsRef> widths;
    std::unique_ptr<cPDFFontFile> fontFile;
    std::unique_ptr<cPDFTextFormat> textFormat;
    // The face's line height, asked for by every text; -1 until measured once.
    mutable int m_heightPixels = -1;
};

// The document's font list; owns its fonts, which are only ever appended.
class cPDFFonts {
public:
    cPDFFonts() = default;
    ~cPDFFonts();
    cPDFFonts(const cPDFFonts&) = delete;
    cPDFFonts& operator=(const cPDFFonts&) = delete;

    // Zero-based position of the font that serves the request, or -1.
    int FindFont(std::string_view requested, const cPDFTextFormat* format) const;
    // The matching font, or a new one numbered by the factory. The caller keeps its format.
    cPDFFont* GetFont(cPDFObjFactory& factory, std::string_view requested, const cPDFTextFormat* format);

    std::size_t Count() const { return m_fonts.size(); }
    cPDFFont* At(std::size_t i) const { return m_fonts[i].get(); }

private:
    std::vector<std::unique_ptr<cPDFFont>> m_fonts;
    // The last request that found its font: a document asks for the same font text after text.
    // Fonts are only appended, so the font found first stays the first that serves it.
    mutable std::string m_lastRequested;
    mutable std::optional<cPDFTextFormat> m_lastFormat;
    mutable int m_lastFound = -1;
};

// The font resource dictionary: one "Fn m 0 R" entry per font, in order of first use.
class cPDFFontRefDic : public cPDFObjectDic {
public:
    cPDFFontRefDic(std::int32_t number, std::int32_t generation, std::string typeText, const cPDFFont& firstFont);
    std::unique_ptr<cPDFObject> Clone() const override;
    void AddFont(const cPDFFont& font);
    // The font once more under a name of its own ("ZaDb", which readers look check boxes' font
    // up by).
    void AddFontAs(const std::string& name, const cPDFFont& font);
    static std::string FontEntry(const cPDFFont& font);

private:
    cPDFFontRefDic(const cPDFFontRefDic&) = default;
    // Fonts whose entry is in place: every text asks again.
    std::vector<const cPDFFont*> m_added;
};

} // namespace vexopdf
