/*
 * Manages a document's fonts: it picks the name and kind of each, measures text with it and writes
 * its dictionary. A request goes through cPDFFonts, which reuses a font whose resolved base name
 * and style agree or creates one with the next index and object number. TrueType fonts create
 * their font file, descriptor and widths objects on demand, and AddDependentObjects hands these to
 * the file; standard fonts have none. Resource dictionaries refer to a font by its index and
 * object number, so both must stay unchanged once given out.
 */
#include "pdfwriter/src/ClsPDFFont.h"

#include "pdfwriter/src/ClsFontMeasure.h"
#include "pdfwriter/src/ClsPDFFile.h"
#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFObjFactory.h"
#include "pdfwriter/src/ClsPDFTrueType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace vexopdf {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // tolower is undefined for negative values, so bytes are widened as unsigned first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void RemoveAll(std::string& text, std::string_view what)
{
    // The search resumes at the cut, so a match formed by the joined ends is removed too.
    // ReplaceAll below steps over what it inserted, which keeps it from looping when the
    // replacement contains the searched text.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos))
        text.erase(pos, what.size());
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
{
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// A missing format counts as plain, which matches fonts that are neither bold nor italic: they
// carry no format.
bool IsPlain(const cPDFTextFormat* format)
{
    return !format || (!format->bold && !format->italic && format->renderMode <= 0);
}

// The bold width tables, by key = size x 40 / 37 / 0.254.
constexpr std::pair<int, double> kArialBold[] = {{20, 0.848}, {26, 0.867}, {27, 0.8615}, {30, 0.891},  {32, 0.8615}, {34, 0.8602},
                                                 {36, 0.884}, {37, 0.86},  {38, 0.861},  {40, 0.868},  {42, 0.872},  {43, 0.868},
                                                 {45, 0.87},  {60, 0.875}, {100, 0.887}, {150, 0.9095}};
constexpr std::pair<int, double> kTimesBold[] = {{20, 0.926},  {26, 0.977}, {27, 0.963}, {30, 0.956},  {32, 0.999}, {34, 0.941},
                                                 {35, 0.9854}, {36, 0.949}, {37, 0.988}, {38, 0.975},  {40, 0.998}, {42, 0.94},
                                                 {43, 0.9845}, {45, 0.926}, {60, 0.954}, {100, 0.944}, {150, 0.971}};

// Takes the factor of the last entry whose key is not above the wanted one, without interpolation,
// so the tables must stay in ascending order. For Arial, key 50 gives 0.87 from entry 45, key 10
// the first factor 0.848 and key 200 the last, 0.9095.
template <std::size_t N>
double LookUp(const std::pair<int, double> (&table)[N], long long key)
{
    double factor = table[0].second;
    for (const auto& [k, f] : table) {
        if (k > key)
            break;
        factor = f;
    }
    return factor;
}

} // namespace

// --- names --------------------------------------------------------------------------------

bool cPDFStdFontType1List::IsStandard(std::string_view name)
{
    // Arial and its comma forms count as standard, so they are written as /Type1 without a
    // descriptor, widths or font program.
    static constexpr std::string_view kNames[] = {"Times-Roman",
                                                  "Helvetica",
                                                  "Courier",
                                                  "Symbol",
                                                  "Times-Bold",
                                                  "Helvetica-Bold",
                                                  "Courier-Bold",
                                                  "ZapfDingbats",
                                                  "Times-Italic",
                                                  "Helvetica-Oblique",
                                                  "Courier-Oblique",
                                                  "Times-BoldItalic",
                                                  "Helvetica-BoldOblique",
                                                  "Courier-BoldOblique",
                                                  "Arial",
                                                  "Arial,Bold",
                                                  "Arial,BoldItalic",
                                                  "Arial,Italic"};
    for (std::string_view standard : kNames)
        if (EqualsIgnoringCase(standard, name))
            return true;
    return false;
}

// Folds the style into the names of the known families: "times new roman" in bold becomes
// "Times-Bold", "arial" in bold italic "Arial,BoldItalic". Another family such as "Verdana" keeps
// its name, and its style is appended when the dictionary is written.
std::string ResolveBaseFontName(std::string_view requested, bool bold, bool italic)
{
    std::string name(requested);
    if (EqualsIgnoringCase(name, "times-new-roman") || EqualsIgnoringCase(name, "times new roman"))
        name = "Times-Roman";
    if (!bold && !italic)
        return name;
    // The families are recognised in any letter case ("arial" bold must not lose its bold).
    const char* boldWord = bold ? "Bold" : "";
    if (EqualsIgnoringCase(name, "Times-Roman"))
        return std::string("Times-") + boldWord + (italic ? "Italic" : "");
    if (EqualsIgnoringCase(name, "Helvetica"))
        return std::string("Helvetica-") + boldWord + (italic ? "Oblique" : "");
    if (EqualsIgnoringCase(name, "Courier"))
        return std::string("Courier-") + boldWord + (italic ? "Oblique" : "");
    if (EqualsIgnoringCase(name, "Arial"))
        return std::string("Arial,") + boldWord + (italic ? "Italic" : "");
    return name;
}

// Strips the style, which is passed to the measurement separately, and maps Helvetica to Arial:
// "Helvetica-BoldOblique" gives "Arial" and "Times-Bold" gives "Times". The combined suffixes must
// precede "-Bold" and ",Bold", or "Times-BoldItalic" would end as "TimesItalic".
std::string MeasureFontName(std::string_view name)
{
    std::string out(name);
    for (std::string_view suffix :
         {"-Oblique", "-BoldOblique", "-BoldItalic", "-Bold", "-Italic", ",BoldItalic", ",Bold", ",Italic"})
        RemoveAll(out, suffix);
    ReplaceAll(out, "Helvetica", "Arial");
    return out;
}

// --- cPDFFont -----------------------------------------------------------------------------

cPDFFont::cPDFFont(std::int32_t number, std::int32_t generation, std::int32_t index_, std::string_view requested,
                   std::uint8_t styleFlags)
    : cPDFObjectDic(number, generation, {}, "Font"), index(index_)
{
    // Bit 0 is bold and bit 1 italic, as cPDFFonts::GetFont packs them.
    const bool bold = (styleFlags & 1) != 0;
    const bool italic = (styleFlags & 2) != 0;
    name = ResolveBaseFontName(requested, bold, italic);
    measureName = MeasureFontName(name);
    subtype = cPDFStdFontType1List::IsStandard(name) ? "/Type1" : "/TrueType";
    // A symbolic font is read by its built-in encoding: under WinAnsi its codes would name
    // letters ("eight" for the cross) that the real dingbat and symbol fonts do not have, and
    // readers that take the font from the system would draw nothing.
    if (EqualsIgnoringCase(name, "ZapfDingbats") || EqualsIgnoringCase(name, "Symbol"))
        encoding.clear();
    if (bold || italic)
        textFormat = std::make_unique<cPDFTextFormat>(bold, italic);
}

cPDFFont::~cPDFFont() = default;

void cPDFFont::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitFont(*this);
}

// A font owns its dependent objects through unique pointers, and resource dictionaries tell fonts
// apart by address, so a copy is refused.
std::unique_ptr<cPDFObject> cPDFFont::Clone() const
{
    throw ePDFError("cPDFFont cannot be cloned");
}

// Creates the object on the first call and takes its number at that moment, so the order of first
// calls decides the numbering. The embedding setting is also passed on just then. The font keeps
// ownership, and a standard font gets null.
cPDFFontFile* cPDFFont::GetFontFile(cPDFObjFactory& factory)
{
    if (!IsTrueType())
        return nullptr;
    if (!fontFile)
        fontFile = std::make_unique<cPDFFontFile>(factory.takeObjectNumber(), 0, index, *this, factory.embedFontFiles);
    return fontFile.get();
}

cPDFFontDescriptor* cPDFFont::GetDescriptor(cPDFObjFactory& factory)
{
    if (!IsTrueType())
        return nullptr;
    if (!descriptor) {
        // The face's metrics serve the descriptor in both modes; its program only when embedded.
        cPDFFontFile* file = GetFontFile(factory);
        descriptor = std::make_unique<cPDFFontDescriptor>(factory.takeObjectNumber(), 0, index, *this, file,
                                                          factory.embedFontFiles);
    }
    return descriptor.get();
}

// The widths are built from the font file object, which is therefore created first if needed. It
// cannot be null here, because standard fonts have already returned.
cPDFFontWidthsRef* cPDFFont::GetWidths(cPDFObjFactory& factory)
{
    if (!IsTrueType())
        return nullptr;
    if (!widths) {
        cPDFFontFile* file = GetFontFile(factory);
        widths = std::make_unique<cPDFFontWidthsRef>(factory.takeObjectNumber(), 0, index, *this, *file);
    }
    return widths.get();
}

// Hands the three dependent objects to the file. The containers get raw pointers while the font
// remains the owner.
void cPDFFont::AddDependentObjects(cPDFObjFactory& factory, cPDFFile& file)
{
    if (!IsTrueType())
        return;
    cPDFFontFile* program = GetFontFile(factory);
    if (factory.embedFontFiles)
        file.AddObject(std::make_unique<cPDFObjectContainer>(program));
    else
        file.AddObject(std::make_unique<cPDFObjectStream>(program->GetNumber(), 0, std::string()));
    file.AddObject(std::make_unique<cPDFObjectContainer>(GetDescriptor(factory)));
    file.AddObject(std::make_unique<cPDFObjectContainer>(GetWidths(factory)));
}

long double cPDFFont::ScaledSize(long double size) const
{
    return IsTrueType() ? size * TrueTypeSizeFactor : size;
}

// The pixel sum, MeasureScale and the division by 1000 give the width as a fraction of the font
// size. The bold factor is looked up with the unscaled size, while the width itself uses the
// scaled one. Empty text gives 0.
long double cPDFFont::TextWidth(std::string_view text, long double size) const
{
    const int pixels = cFontMeasure::TextWidthPixels(measureName, IsBold(), IsItalic(), text);
    const double m = static_cast<double>(pixels) * MeasureScale;
    return ScaledSize(size) * (m / 1000) * BoldWidthFactor(size);
}

long double cPDFFont::TextHeight(long double size) const
{
    // The height depends on face and style but not on the text, so one measurement serves the
    // font's lifetime; a negative value means not measured yet.
    if (m_heightPixels < 0)
        m_heightPixels = cFontMeasure::TextHeightPixels(measureName, IsBold(), IsItalic());
    const int pixels = m_heightPixels;
    return ScaledSize(size) * ((static_cast<long double>(pixels) * MeasureScale) / 1000);
}

// Corrects the measured width of bold text by size. Size 12 gives 12 * 40 / 37 / 0.254 = 51.07, so
// key 51, which selects 0.87 for Arial and 0.926 for Times. Other bold families use 0.9 at each
// size.
long double cPDFFont::BoldWidthFactor(long double size) const
{
    if (!IsBold())
        return 1.0L;
    // The negated comparison also catches a NaN, which must not reach the conversion to an integer
    // below.
    if (!(size > 1.0L))
        return 0.9L;
    const std::string& family = measureName;
    const long long key = std::llrint(size * 40 / 37 / 0.254L);
    if (family == "Arial")
        return LookUp(kArialBold, key);
    // A bold Times font has lost its "-Bold" or "-BoldItalic" suffix by now, so the bare family
    // name is what arrives here.
    if (family == "Times")
        return LookUp(kTimesBold, key);
    return 0.9L;
}

// The returned sum must cover each piece written, because the offsets of later objects are built
// on it.
std::int64_t cPDFFont::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::int64_t written = WriteText(file, "<< /Type /Font", true);
    written += WriteText(file, "/Subtype " + subtype, true);
    if (!IsTrueType()) {
        written += WriteText(file, "/BaseFont /" + EscapeName(name), true);
        if (!encoding.empty())
            written += WriteText(file, " /Encoding " + encoding + ' ', false);
        written += WriteText(file, ">>", true);
        return written;
    }
    std::string line = " /Name /F" + std::to_string(index) + " /BaseFont /";
    std::string compact;
    // The name is written without spaces and with the style after a comma: "Comic Sans MS" in bold
    // becomes "ComicSansMS,Bold".
    for (char c : name)
        if (c != ' ')
            compact.push_back(c);
    line += EscapeName(compact);
    if (IsBold() || IsItalic()) {
        line.push_back(',');
        if (IsBold())
            line += "Bold";
        if (IsItalic())
            line += "Italic";
    }
    if (!encoding.empty())
        line += " /Encoding " + encoding + ' ';
    // Widths and descriptor are referenced only if they exist by now, so AddDependentObjects has
    // to run before the font is written.
    if (widths)
        line += " /FirstChar " + std::to_string(widths->firstChar) + " /LastChar " + std::to_string(widths->lastChar)
              + " /Widths " + std::to_string(widths->GetNumber()) + " 0 R ";
    written += WriteText(file, line, false);
    written += WriteText(file, "/FontDescriptor " + std::to_string(descriptor ? descriptor->GetNumber() : 0) + " 0 R ", true);
    written += WriteText(file, ">>", true);
    return written;
}

// --- cPDFFonts ----------------------------------------------------------------------------

cPDFFonts::~cPDFFonts() = default;

// Returns a position in m_fonts, counted from 0, or -1; the font's own index is one higher. The
// last hit is remembered, with an empty m_lastFormat standing for a plain request, and stays valid
// because fonts are only appended.
int cPDFFonts::FindFont(std::string_view requested, const cPDFTextFormat* format) const
{
    const bool plain = IsPlain(format);
    // Only the request's name counts for a plain request, its name and format otherwise.
    if (m_lastFound >= 0 && requested == m_lastRequested && plain == !m_lastFormat && (plain || *m_lastFormat == *format))
        return m_lastFound;
    // A font serves a request when the request resolves to the font's own base name, so that
    // every family (Helvetica, Times New Roman, Courier) is reused, not only Arial.
    const std::string wanted = ResolveBaseFontName(requested, format && format->bold, format && format->italic);
    // A plain request for "Times New Roman" resolves to "Times-Roman" and so finds a font that was
    // first asked for under either name.
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        const cPDFFont& font = *m_fonts[i];
        if (font.GetName() != wanted)
            continue;
        if (IsPlain(font.TextFormat()) != plain)
            continue;
        if (!plain && !(*font.TextFormat() == *format))
            continue;
        m_lastRequested.assign(requested);
        if (plain)
            m_lastFormat.reset();
        else
            m_lastFormat.emplace(*format);
        m_lastFound = static_cast<int>(i);
        return m_lastFound;
    }
    return -1;
}

// The returned pointer stays valid as the list grows, because the vector holds unique pointers to
// the fonts.
cPDFFont* cPDFFonts::GetFont(cPDFObjFactory& factory, std::string_view requested, const cPDFTextFormat* format)
{
    if (const int found = FindFont(requested, format); found >= 0)
        return m_fonts[static_cast<std::size_t>(found)].get();
    std::uint8_t style = 0;
    if (format)
        style = static_cast<std::uint8_t>((format->bold ? 1 : 0) | (format->italic ? 2 : 0));
    // Indexes start at 1, so the first font appears as F1 on pages.
    const auto index = static_cast<std::int32_t>(m_fonts.size() + 1);
    m_fonts.push_back(std::make_unique<cPDFFont>(factory.takeObjectNumber(), 0, index, requested, style));
    return m_fonts.back().get();
}

// --- cPDFFontRefDic -----------------------------------------------------------------------

cPDFFontRefDic::cPDFFontRefDic(std::int32_t number, std::int32_t generation, std::string typeText, const cPDFFont& firstFont)
    : cPDFObjectDic(number, generation, std::move(typeText), FontEntry(firstFont)), m_added{&firstFont}
{
}

std::unique_ptr<cPDFObject> cPDFFontRefDic::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFFontRefDic(*this));
}

// The pointer check settles the frequent repeat without building text. The entry text is compared
// as well, because AddFontAs may have written the same entry without recording the font.
void cPDFFontRefDic::AddFont(const cPDFFont& font)
{
    if (std::find(m_added.begin(), m_added.end(), &font) != m_added.end())
        return;
    m_added.push_back(&font);
    std::string entry = FontEntry(font);
    for (const std::string& existing : entries)
        if (existing == entry)
            return;
    addEntry(std::move(entry));
}

// Adds the font under a name of the caller's choosing: "Helv" with object 7 gives "Helv 7 0 R".
// The font is not noted in m_added, so AddFont can still list it under its F name.
void cPDFFontRefDic::AddFontAs(const std::string& name, const cPDFFont& font)
{
    std::string entry = name + ' ' + std::to_string(font.GetNumber()) + " 0 R";
    for (const std::string& existing : entries)
        if (existing == entry)
            return;
    addEntry(std::move(entry));
}

// Index 2 with object number 9 gives "F2 9 0 R", the same F name that a TrueType font writes as
// its /Name.
std::string cPDFFontRefDic::FontEntry(const cPDFFont& font)
{
    return "F" + std::to_string(font.index) + ' ' + std::to_string(font.GetNumber()) + " 0 R";
}

} // namespace vexopdf
