/*
 * Reads an installed face with FreeType and turns it into the three PDF objects of a TrueType
 * font. The font file does its reading while it is constructed; the descriptor and the widths
 * array keep a pointer or reference to it and ask it for metrics and widths when they are written.
 * It therefore has to be built first and outlive both. When no face was taken, the other two fall
 * back to built-in values and to measuring the text.
 */
#include "pdfwriter/src/ClsPDFTrueType.h"

#include "pdfwriter/src/ClsFontMeasure.h"
#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFFormat.h"
#include "platform/cp1252/Cp1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>
#include <cmath>
#include <cstdio>

namespace vexopdf {

namespace {

// A font program larger than this is not embedded (its widths are still used).
constexpr std::size_t kMaxProgramBytes = std::size_t(64) << 20;

// Font units in thousandths of the em, rounded.
std::int32_t PerMille(long units, long unitsPerEm)
{
    // With 2048 units per em, 1229 units give 600.098 and so 600. Halves round away from zero, and
    // unitsPerEm must not be 0, which TakeFace ensures.
    return static_cast<std::int32_t>(std::lround(static_cast<double>(units) * 1000.0 / static_cast<double>(unitsPerEm)));
}

// Owns one FreeType library and one face for the length of a scope, so that each early return in
// TakeFace releases both. Nothing throws on failure: get() is null when either the library or the
// face could not be opened.
class FreeTypeFace {
public:
    FreeTypeFace(const std::string& path, int index)
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        // The handle is set back to null on failure, so the destructor has no face to release.
        if (FT_New_Face(m_library, path.c_str(), index, &m_face) != 0)
            m_face = nullptr;
    }
    ~FreeTypeFace()
    {
        // The face goes first: FT_Done_FreeType also destroys the faces still open in the library,
        // and the face handle would dangle.
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    // A copy would release the same two handles a second time.
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    FT_Face get() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

std::string Upper(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // from 0x80 up are where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// --- cPDFFontFile -------------------------------------------------------------------------

cPDFFontFile::cPDFFontFile(std::int32_t number, std::int32_t generation, std::int32_t, cPDFFont& font_, bool readProgram)
    : cPDFObjectStream(number, generation, {}), font(font_)
{
    // The face the text was measured with: same name, weight and slant.
    if (const auto face = cFontMeasure::FindFace(font.GetName(), font.IsBold(), font.IsItalic()))
        TakeFace(face->path, face->index, readProgram);
}

// Leaves the object untouched until the face has passed both tests, so an early return means
// HasFace() is false, the code range stays at -1 and no width is stored. Once past them, faceTaken
// is set and the metrics are filled in, even if the program cannot be read later.
void cPDFFontFile::TakeFace(const std::string& path, int index, bool readProgram)
{
    const FreeTypeFace owner(path, index);
    FT_Face face = owner.get();
    // This also lets through OpenType files with CFF outlines: their metrics and widths are usable
    // although ReadProgram will refuse the file.
    if (!face || !FT_IS_SFNT(face))
        return;
    // Text is written in Windows-1252; a face without Latin letters (and not a symbol font)
    // cannot show it, as a face of another character set alone could not on Windows.
    bool symbol = false;
    // Selecting a charmap also makes it the one FT_Get_Char_Index searches, so the width loop
    // below depends on whichever call succeeded last.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || FT_Get_Char_Index(face, 'A') == 0) {
        if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) != 0)
            return;
        symbol = true;
    }
    // A face that states no em size would otherwise make PerMille divide by zero.
    const long upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    faceTaken = true;
    facePath = path;
    firstChar = 32;
    lastChar = 255;
    // FreeType gives the descender as a negative number below the baseline; it is negated because
    // this class keeps depths positive. usWinDescent below is already a positive depth and is
    // taken as it stands.
    long faceAscent = face->ascender;
    long faceDescent = -face->descender;
    weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    // FreeType marks a missing OS/2 table with version 0xFFFF, so the pointer alone does not prove
    // that the values can be used.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        // The two values replace the pair from the face together, so ascent and descent come from
        // the same source.
        if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            faceAscent = os2->usWinAscent;
            faceDescent = os2->usWinDescent;
        }
        if (os2->usWeightClass != 0)
            weight = os2->usWeightClass;
        // The field exists from version 2 of the table on. Otherwise capHeight stays 0 and the
        // descriptor uses its ascent instead.
        if (os2->version >= 2 && os2->sCapHeight > 0)
            capHeight = PerMille(os2->sCapHeight, upem);
    }
    ascent = PerMille(faceAscent, upem);
    descent = PerMille(faceDescent, upem);
    boundingBox = std::array<std::int32_t, 4>{PerMille(face->bbox.xMin, upem), PerMille(face->bbox.yMin, upem),
                                              PerMille(face->bbox.xMax, upem), PerMille(face->bbox.yMax, upem)};
    for (int code = firstChar; code <= lastChar; ++code) {
        // Symbol fonts keep their glyphs at U+F000 plus the code, so code 65 looks up U+F041. In
        // other faces code 0x80 looks up the euro sign, U+20AC.
        const FT_ULong character = symbol ? 0xF000 + static_cast<FT_ULong>(code)
                                          : static_cast<FT_ULong>(platform::Cp1252ToUnicode(static_cast<unsigned char>(code)));
        // A code without a glyph shows the face's missing glyph, glyph 0, and advances by it.
        const FT_UInt glyph = FT_Get_Char_Index(face, character);
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE yields font units, so no pixel size has to be set. A code whose advance
        // cannot be read gets no entry, and the widths array measures it instead.
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0)
            glyphWidths.emplace(code, PerMille(static_cast<long>(advance), upem));
    }
    if (readProgram)
        ReadProgram(path);
}

// Collects the file in a local string and moves it into `program` only after the last test. A
// failure at any step leaves `program` empty, which HasProgram() reports and the descriptor relies
// on.
void cPDFFontFile::ReadProgram(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    std::string bytes;
    char block[64 * 1024];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) {
        // Tested before the block is appended, so the string never grows past the limit. A file of
        // exactly 64 MiB still passes.
        if (bytes.size() + n > kMaxProgramBytes) {
            ok = false;
            break;
        }
        bytes.append(block, n);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before the file is closed.
    ok = ok && !std::ferror(file);
    std::fclose(file);
    // /FontFile2 holds one TrueType font: not a collection, not CFF outlines.
    if (!ok || bytes.size() < 12)
        return;
    const std::string tag = bytes.substr(0, 4);
    // The length 4 is given because the tag begins with a zero byte, at which a plain C string
    // would end. A collection starts with "ttcf" and a CFF font with "OTTO", so neither matches.
    if (tag == std::string("\0\1\0\0", 4) || tag == "true")
        program = std::move(bytes);
}

cPDFFontFile::~cPDFFontFile() = default;

void cPDFFontFile::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitFontFile(*this);
}

std::unique_ptr<cPDFObject> cPDFFontFile::Clone() const
{
    throw ePDFError("cPDFFontFile cannot be cloned");
}

int cPDFFontFile::DesiredWeight() const
{
    return font.IsBold() ? 700 : 400;
}

// A stored width of 0 is a valid answer, which is why a missing code is reported as -1.
int cPDFFontFile::GlyphWidth(int code) const
{
    const auto it = glyphWidths.find(code);
    return it == glyphWidths.end() ? -1 : it->second;
}

// Length1 is the size before compression. The dictionary opened here is not closed here, so
// writeCompressed has to follow directly.
std::int64_t cPDFFontFile::internWriteObject(cPDFOutput& file, std::int64_t)
{
    // Always a whole stream: without a program an empty one, which no descriptor refers to.
    std::int64_t written = WriteText(file, "<</Length1 " + std::to_string(program.size()), false);
    written += writeCompressed(file, program.data(), program.size());
    return written;
}

// --- cPDFFontDescriptor -------------------------------------------------------------------

cPDFFontDescriptor::cPDFFontDescriptor(std::int32_t number, std::int32_t generation, std::int32_t, cPDFFont& font_,
                                       cPDFFontFile* fontFile_, bool embedded_)
    : cPDFObjectDic(number, generation, {}, "FontDescriptor"), font(font_), fontFile(fontFile_), embedded(embedded_)
{
    SetFontName(font.GetName());
    // The numbers are flags, stem width, ascent, cap height and descent, in that order. For a font
    // of this name they take precedence over the metrics of the face.
    AddDefinition(definitions, "Tahoma", 4, 138, 764, 764, 206);
    AddDefinition(boldDefinitions, "Tahoma", 262148, 171, 764, 764, 206);
}

void cPDFFontDescriptor::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitFontDescriptor(*this);
}

std::unique_ptr<cPDFObject> cPDFFontDescriptor::Clone() const
{
    throw ePDFError("cPDFFontDescriptor cannot be cloned");
}

// "Courier New" becomes "CourierNew". FindDefinition does not use this form: it looks up the
// font's own name with its spaces.
void cPDFFontDescriptor::SetFontName(std::string_view name)
{
    fontName.clear();
    for (char c : name)
        if (c != ' ')
            fontName.push_back(c);
}

// Names are stored in upper case to match the lookup in FindDefinition. A second definition of the
// same name is ignored, since try_emplace keeps the first.
void cPDFFontDescriptor::AddDefinition(std::map<std::string, sDescrDef>& map, std::string_view faceName, std::int32_t flags,
                                       std::int32_t stemV, std::int32_t ascent, std::int32_t capHeight, std::int32_t descent)
{
    map.try_emplace(Upper(faceName), sDescrDef{flags, stemV, ascent, capHeight, descent});
}

// A bold font without a bold definition takes the regular one; italic plays no part. The result
// points into the descriptor's own map, and null sends the getters below to the face or to their
// defaults.
const cPDFFontDescriptor::sDescrDef* cPDFFontDescriptor::FindDefinition() const
{
    const std::string key = Upper(font.GetName());
    if (font.IsBold())
        if (const auto it = boldDefinitions.find(key); it != boldDefinitions.end())
            return &it->second;
    if (const auto it = definitions.find(key); it != definitions.end())
        return &it->second;
    return nullptr;
}

// The face is not consulted for the flags or for StemV: without a definition both are fixed
// numbers.
std::int32_t cPDFFontDescriptor::Flags() const
{
    const sDescrDef* def = FindDefinition();
    return def ? def->Flags : 34;
}

std::int32_t cPDFFontDescriptor::StemV() const
{
    const sDescrDef* def = FindDefinition();
    return def ? def->StemV : 136;
}

std::int32_t cPDFFontDescriptor::Ascent() const
{
    if (const sDescrDef* def = FindDefinition())
        return def->Ascent;
    // A face value of 0 or less counts as unknown and gives way to the default.
    if (HasFace() && fontFile->ascent > 0)
        return fontFile->ascent;
    return 891;
}

std::int32_t cPDFFontDescriptor::CapHeight() const
{
    if (const sDescrDef* def = FindDefinition())
        return def->CapHeight;
    if (HasFace() && fontFile->capHeight > 0)
        return fontFile->capHeight;
    // With neither a definition nor a face, this ends at Ascent()'s default, 891.
    return Ascent();
}

std::int32_t cPDFFontDescriptor::Descent() const
{
    if (const sDescrDef* def = FindDefinition())
        return def->Descent;
    if (HasFace() && fontFile->descent > 0)
        return fontFile->descent;
    return 216;
}

std::int64_t cPDFFontDescriptor::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::int64_t written = WriteText(file, "<< /Type /FontDescriptor", true);
    // The face's own box; the page-sized box only stands in when no face is known.
    std::string box = "[0 0 595 842]";
    if (HasFace() && fontFile->BoundingBox()) {
        const auto& b = *fontFile->BoundingBox();
        box = '[' + std::to_string(b[0]) + ' ' + std::to_string(b[1]) + ' ' + std::to_string(b[2]) + ' ' + std::to_string(b[3])
            + ']';
    }
    // Descent() returns a positive depth and the minus sign is part of the text, so 206 is written
    // as -206. A getter returning a negative number would produce two signs.
    std::string line = "/FontBBox" + box + "/FontName/" + EscapeName(fontName) + " /Flags " + std::to_string(Flags()) + "/StemV "
                     + std::to_string(StemV()) + "/CapHeight " + std::to_string(CapHeight()) + "/Ascent "
                     + std::to_string(Ascent()) + "/Descent -" + std::to_string(Descent()) + "/ItalicAngle 0";
    if (font.IsBold())
        line += " /FontWeight 700";
    written += WriteText(file, line, true);
    // Only a program the font file really holds is referred to; an empty one would be a broken
    // font for every reader.
    if (embedded && fontFile && fontFile->HasProgram())
        written += WriteText(file, "/FontFile2 " + std::to_string(fontFile->GetNumber()) + " 0 R ", false);
    written += WriteText(file, ">>", true);
    return written;
}

// --- cPDFFontWidthsRef --------------------------------------------------------------------

cPDFFontWidthsRef::cPDFFontWidthsRef(std::int32_t number, std::int32_t generation, std::int32_t, cPDFFont& font_,
                                     cPDFFontFile& fontFile_)
    : cPDFObjectDic(number, generation, {}, "Widths"), font(font_), fontFile(fontFile_)
{
    // The range is copied here, at construction, and later changes in the font file do not reach
    // it. Without a face the defaults 32 to 255 remain.
    if (fontFile.firstChar >= 0 && fontFile.lastChar >= 0) {
        firstChar = fontFile.firstChar;
        lastChar = fontFile.lastChar;
    }
}

void cPDFFontWidthsRef::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitFontWidths(*this);
}

std::unique_ptr<cPDFObject> cPDFFontWidthsRef::Clone() const
{
    throw ePDFError("cPDFFontWidthsRef cannot be cloned");
}

// Writes one number per code without gaps, because a reader finds a width by its distance from the
// first code: with firstChar 32, code 65 is entry 33 counted from 0.
std::int64_t cPDFFontWidthsRef::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::string line = "[";
    // Measured widths are thousandths of the em: the measurement at 100 points includes the
    // size factor TrueType text is written with, which the reader applies again.
    const long double boldFactor = font.BoldWidthFactor(50);
    const long double sizeFactor = font.ScaledSize(100) / 100;
    for (std::int32_t c = firstChar; c <= lastChar; ++c) {
        int width = fontFile.GlyphWidth(c);
        // Covers both a missing face and a single code without a stored width. A measurement of 50
        // at size 100, with both factors 1, gives 10 * 50 = 500 thousandths; fractions are cut
        // off.
        if (width < 0) {
            const char byte = static_cast<char>(c % 256);
            const std::string text = byte == 0 ? std::string() : std::string(1, byte);
            width = static_cast<int>(10 * font.TextWidth(text, 100) / sizeFactor / boldFactor);
        }
        line.push_back(' ');
        line += std::to_string(width);
    }
    line.push_back(']');
    return WriteText(file, line, true);
}

} // namespace vexopdf
