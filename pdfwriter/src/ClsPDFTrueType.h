#pragma once
// The three objects of a TrueType font: font program, descriptor and widths array.
//
// Choosing an installed face and reading its program and glyph widths is not part of this
// build yet: a font file holds no program (as when no installed face fits), so every width is
// measured and the descriptor uses its built-in values or defaults. The face reader slots into
// cPDFFontFile's constructor; nothing else changes when it arrives.

#include "ClsPDFObjectStream.h"

#include <map>

namespace vexopdf {

class cPDFFont;

class cPDFFontFile : public cPDFObjectStream {
public:
    cPDFFontFile(std::int32_t number, std::int32_t generation, std::int32_t fontIndex, cPDFFont& font);
    ~cPDFFontFile() override;

    void Accept(cPDFObjectVisitor& visitor) override;
    std::unique_ptr<cPDFObject> Clone() const override; // not supported: throws

    // 700 for a bold request, else 400.
    int DesiredWeight() const;
    static bool IsAcceptedCharset(int charset) { return charset < 3; }
    // The width stored for the code, -1 when there is none.
    int GlyphWidth(int code) const;
    // A program is held and may be referred to by the descriptor.
    bool HasProgram() const { return size > 0 && data != nullptr; }

    std::int32_t firstChar = -1;
    std::int32_t lastChar = -1;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t weight = 0;

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFFont& font;
    std::unique_ptr<char[]> data;
    std::int64_t size = 0; // -1: the platform could not report the program's length
    std::map<int, int> glyphWidths;
};

class cPDFFontDescriptor : public cPDFObjectDic {
public:
    struct sDescrDef {
        std::int32_t Flags, StemV, Ascent, CapHeight, Descent;
    };

    cPDFFontDescriptor(std::int32_t number, std::int32_t generation, std::int32_t fontIndex, cPDFFont& font,
                       cPDFFontFile* fontFile);

    void Accept(cPDFObjectVisitor& visitor) override;
    std::unique_ptr<cPDFObject> Clone() const override; // not supported: throws

    void SetFontName(std::string_view name);
    static void AddDefinition(std::map<std::string, sDescrDef>& map, std::string_view faceName, std::int32_t flags,
                              std::int32_t stemV, std::int32_t ascent, std::int32_t capHeight, std::int32_t descent);
    const sDescrDef* FindDefinition() const;

    std::int32_t Flags() const;
    std::int32_t StemV() const;
    std::int32_t Ascent() const;
    std::int32_t CapHeight() const;
    std::int32_t Descent() const;

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFFont& font;
    cPDFFontFile* fontFile;
    std::string fontName;
    std::map<std::string, sDescrDef> definitions;
    std::map<std::string, sDescrDef> boldDefinitions;
};

class cPDFFontWidthsRef : public cPDFObjectDic {
public:
    cPDFFontWidthsRef(std::int32_t number, std::int32_t generation, std::int32_t fontIndex, cPDFFont& font,
                      cPDFFontFile& fontFile);

    void Accept(cPDFObjectVisitor& visitor) override;
    std::unique_ptr<cPDFObject> Clone() const override; // not supported: throws

    std::int32_t firstChar = 32;
    std::int32_t lastChar = 255;

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFFont& font;
    cPDFFontFile& fontFile;
};

} // namespace vexopdf
