#include "ClsPDFTrueType.h"

#include "ClsPDFFont.h"
#include "ClsPDFFormat.h"

#include <cctype>

namespace vexopdf {

namespace {

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// --- cPDFFontFile -------------------------------------------------------------------------

cPDFFontFile::cPDFFontFile(std::int32_t number, std::int32_t generation, std::int32_t, cPDFFont& font_)
    : cPDFObjectStream(number, generation, {}), font(font_)
{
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

int cPDFFontFile::GlyphWidth(int code) const
{
    const auto it = glyphWidths.find(code);
    return it == glyphWidths.end() ? -1 : it->second;
}

std::int64_t cPDFFontFile::internWriteObject(cPDFOutput& file, std::int64_t)
{
    if (size == -1)
        return 0;
    const std::size_t length = data ? static_cast<std::size_t>(size) : 0;
    std::int64_t written = WriteText(file, "<</Length1 " + std::to_string(length), false);
    written += writeCompressed(file, data.get(), length);
    return written;
}

// --- cPDFFontDescriptor -------------------------------------------------------------------

cPDFFontDescriptor::cPDFFontDescriptor(std::int32_t number, std::int32_t generation, std::int32_t, cPDFFont& font_,
                                       cPDFFontFile* fontFile_)
    : cPDFObjectDic(number, generation, {}, "FontDescriptor"), font(font_), fontFile(fontFile_)
{
    SetFontName(font.GetName());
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

void cPDFFontDescriptor::SetFontName(std::string_view name)
{
    fontName.clear();
    for (char c : name)
        if (c != ' ')
            fontName.push_back(c);
}

void cPDFFontDescriptor::AddDefinition(std::map<std::string, sDescrDef>& map, std::string_view faceName,
                                       std::int32_t flags, std::int32_t stemV, std::int32_t ascent,
                                       std::int32_t capHeight, std::int32_t descent)
{
    map.try_emplace(Upper(faceName), sDescrDef{flags, stemV, ascent, capHeight, descent});
}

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
    if (fontFile && fontFile->ascent > 0)
        return static_cast<std::int32_t>(static_cast<long double>(fontFile->ascent) * 23.875f);
    return 891;
}

std::int32_t cPDFFontDescriptor::CapHeight() const
{
    if (const sDescrDef* def = FindDefinition())
        return def->CapHeight;
    return Ascent();
}

std::int32_t cPDFFontDescriptor::Descent() const
{
    if (const sDescrDef* def = FindDefinition())
        return def->Descent;
    if (fontFile && fontFile->descent > 0)
        return static_cast<std::int32_t>(fontFile->descent * 29.385);
    return 216;
}

std::int64_t cPDFFontDescriptor::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::int64_t written = WriteText(file, "<< /Type /FontDescriptor", true);
    std::string line = "/FontBBox[0 0 595 842]/FontName/" + fontName + " /Flags " + std::to_string(Flags()) +
                       "/StemV " + std::to_string(StemV()) + "/CapHeight " + std::to_string(CapHeight()) +
                       "/Ascent " + std::to_string(Ascent()) + "/Descent -" + std::to_string(Descent()) +
                       "/ItalicAngle 0";
    if (font.IsBold())
        line += " /FontWeight 700";
    written += WriteText(file, line, true);
    // Only a program the font file really holds is referred to; an empty one would be a broken
    // font for every reader.
    if (fontFile && fontFile->HasProgram())
        written += WriteText(file, "/FontFile2 " + std::to_string(fontFile->GetNumber()) + " 0 R ", false);
    written += WriteText(file, ">>", true);
    return written;
}

// --- cPDFFontWidthsRef --------------------------------------------------------------------

cPDFFontWidthsRef::cPDFFontWidthsRef(std::int32_t number, std::int32_t generation, std::int32_t, cPDFFont& font_,
                                     cPDFFontFile& fontFile_)
    : cPDFObjectDic(number, generation, {}, "Widths"), font(font_), fontFile(fontFile_)
{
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

std::int64_t cPDFFontWidthsRef::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::string line = "[";
    const long double boldFactor = font.BoldWidthFactor(50);
    for (std::int32_t c = firstChar; c <= lastChar; ++c) {
        int width = fontFile.GlyphWidth(c);
        if (width < 0) {
            const char byte = static_cast<char>(c % 256);
            const std::string text = byte == 0 ? std::string() : std::string(1, byte);
            width = static_cast<int>(10 * font.TextWidth(text, 100) / boldFactor);
        }
        line.push_back(' ');
        line += std::to_string(width);
    }
    line.push_back(']');
    return WriteText(file, line, true);
}

} // namespace vexopdf
