#pragma once
// The three objects of a TrueType font: font program, descriptor and widths array.
//
// The font file finds the installed face through fontconfig, as the measurement does (the
// Liberation faces stand in for the Windows faces they copy the metrics of), and reads it with
// FreeType: the glyph widths of the 224 Windows-1252 codes 32 to 255, the face's ascent,
// descent, cap height and bounding box in thousandths of the em (the descriptor's metrics
// with embedding on and off: they describe the glyphs the widths come from, where the fixed
// 891/216 of faces without a definition would describe none), and, while embedding is on, the
// whole font program. Widths are keyed by the WinAnsi code the text is written in, not by
// Unicode, so the codes 0x80 to 0x9F (the euro sign among them) get their own glyphs' widths.
//
// Without an installed face of the name nothing is read: every width is measured and the
// descriptor uses its built-in values or defaults. A program that cannot be read, or a face
// that is not a plain TrueType file (a collection, a CFF font), is not embedded; the font
// file then writes an empty stream that nothing refers to.

#include "pdfwriter/src/ClsPDFObjectStream.h"

#include <array>
#include <map>
#include <optional>

namespace vexopdf {

class cPDFFont;

class cPDFFontFile : public cPDFObjectStream {
public:
    // `readProgram`: read the face's font program too (needed only while embedding is on).
    cPDFFontFile(std::int32_t number, std::int32_t generation, std::int32_t fontIndex, cPDFFont& font, bool readProgram = true);
    ~cPDFFontFile() override;

    void Accept(cPDFObjectVisitor& visitor) override;
    std::unique_ptr<cPDFObject> Clone() const override; // not supported: throws

    // 700 for a bold request, else 400.
    int DesiredWeight() const;
    static bool IsAcceptedCharset(int charset) { return charset < 3; }
    // The width stored for the code, -1 when there is none.
    int GlyphWidth(int code) const;
    // A program is held and may be referred to by the descriptor.
    bool HasProgram() const { return !program.empty(); }
    const std::string& Program() const { return program; }
    // An installed face was taken; its metrics below are then the face's.
    bool HasFace() const { return faceTaken; }
    const std::string& FacePath() const { return facePath; }
    // xMin, yMin, xMax, yMax of the face, in thousandths of the em.
    const std::optional<std::array<std::int32_t, 4>>& BoundingBox() const { return boundingBox; }

    std::int32_t firstChar = -1;
    std::int32_t lastChar = -1;
    // Thousandths of the em, descent as a positive depth.
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    // The height of flat capitals, 0 when the face does not say (OS/2 tables before version 2).
    std::int32_t capHeight = 0;
    std::int32_t weight = 0;

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    void TakeFace(const std::string& path, int index, bool readProgram);
    void ReadProgram(const std::string& path);

    cPDFFont& font;
    bool faceTaken = false;
    std::string facePath;
    std::string program;
    std::optional<std::array<std::int32_t, 4>> boundingBox;
    std::map<int, int> glyphWidths;
};

class cPDFFontDescriptor : public cPDFObjectDic {
public:
    struct sDescrDef {
        std::int32_t Flags, StemV, Ascent, CapHeight, Descent;
    };

    // `fontFile` gives the face's metrics whenever a face was found; the descriptor refers to
    // its program only when `embedded` and the program was read.
    cPDFFontDescriptor(std::int32_t number, std::int32_t generation, std::int32_t fontIndex, cPDFFont& font,
                       cPDFFontFile* fontFile, bool embedded = true);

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
    bool HasFace() const { return fontFile && fontFile->HasFace(); }

    cPDFFont& font;
    cPDFFontFile* fontFile;
    bool embedded;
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
