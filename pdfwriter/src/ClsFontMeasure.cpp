/*
 * Measures text in pixels at a fixed em size and finds the font file behind a face name, using
 * fontconfig for the search and FreeType for the metrics. The public functions go through one
 * process-wide cache, which resolves a name and style to a measured face on first use and then
 * answers from memory. Opening a face first asks for an installed match, then for Arial's, and
 * otherwise leaves a face without FreeType data that answers with fallback numbers. Finding a file
 * uses the same matching but skips the Arial step, so an unknown name yields nothing there.
 */
#include "pdfwriter/src/ClsFontMeasure.h"

#include "platform/cp1252/Cp1252.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <string>

namespace vexopdf {

namespace {

// What a missing face measures: half an em per character and a usual line height, so that a
// machine without fonts still lays text out instead of failing.
constexpr int kFallbackAdvance = cFontMeasure::kMeasurePixelsPerEm / 2;
constexpr int kFallbackHeight = 77;

// One opened face with its line height and a lazily filled width per Windows-1252 byte. It owns
// the FreeType face, hence no copying, and must be destroyed before the library handle that opened
// it.
struct MeasuredFace {
    FT_Face face = nullptr;
    int heightPixels = kFallbackHeight;
    std::array<int, 256> byteWidth; // -1: not measured yet

    MeasuredFace() { byteWidth.fill(-1); }
    ~MeasuredFace()
    {
        if (face)
            FT_Done_Face(face);
    }
    MeasuredFace(const MeasuredFace&) = delete;
    MeasuredFace& operator=(const MeasuredFace&) = delete;

    int Width(unsigned char byte)
    {
        int& cached = byteWidth[byte];
        // Zero is a valid cached width, for instance after a failed advance lookup, so only
        // negative values mean unmeasured.
        if (cached >= 0)
            return cached;
        if (!face) {
            cached = kFallbackAdvance;
            return cached;
        }
        // A character the face lacks gives glyph 0, so the width of the face's missing-glyph box
        // is used.
        const FT_UInt glyph = FT_Get_Char_Index(face, Cp1252Char(byte));
        FT_Fixed advance = 0;
        // With no scaling the advance comes back in font units, not in 16.16 pixels, so the
        // division by units per em below is the whole conversion.
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            advance = 0;
        const long upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
        // Rounds to the nearest pixel in integers by adding half a divisor. An advance of 1366 in
        // a 2048 em gives (2 * 1366 * 67 + 2048) / 4096 = 45, where the exact value is 44.69.
        cached = static_cast<int>((2 * advance * cFontMeasure::kMeasurePixelsPerEm + upem) / (2 * upem));
        return cached;
    }

    static FT_ULong Cp1252Char(unsigned char byte) { return platform::Cp1252ToUnicode(byte); }
};

// Owns the FreeType library, a private fontconfig configuration and the measured faces. Library
// and configuration are created on first need, so either may still be null when a method starts.
class FontCache {
public:
    ~FontCache()
    {
        // Faces go first because FT_Done_Face needs a living library; the patterns are likewise
        // released before their configuration.
        m_faces.clear();
        for (FcPattern* pattern : m_defaults)
            if (pattern)
                FcPatternDestroy(pattern);
        if (m_config)
            FcConfigDestroy(m_config);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    MeasuredFace& Get(std::string_view name, bool bold, bool italic)
    {
        // A document measures one face after another many times over.
        if (m_last && name == m_lastName && bold == m_lastBold && italic == m_lastItalic)
            return *m_last;
        std::string key;
        // The key ignores letter case and carries the style, so "Arial" in bold becomes
        // "arial|b-". The shortcut above compares the exact spelling, and another spelling still
        // meets the same entry here.
        for (char c : name)
            key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        key += bold ? "|b" : "|-";
        key += italic ? "i" : "-";
        auto it = m_faces.find(key);
        if (it == m_faces.end())
            it = m_faces.emplace(key, Open(name, bold, italic)).first;
        // The pointer stays valid because the map holds unique pointers and entries are not erased
        // before destruction. A face that failed to open is stored as well, so its search is not
        // repeated.
        m_last = it->second.get();
        m_lastName.assign(name);
        m_lastBold = bold;
        m_lastItalic = italic;
        return *m_last;
    }

private:
    // The match for a name, or none when only fontconfig's default face answers it.
    FcPattern* MatchInstalled(std::string_view name, bool bold, bool italic)
    {
        // A configuration of our own: the process's current one may belong to the caller's
        // window library, and ours is freed when the library is unloaded.
        if (!m_config)
            m_config = FcInitLoadConfigAndFonts();
        if (!m_config)
            return nullptr;
        // Face names arrive as Windows-1252; fontconfig wants UTF-8.
        std::string utf8;
        // Encodes each character as one to three UTF-8 bytes, which is enough because Windows-1252
        // has no character above U+FFFF. Byte 0x80, the euro sign U+20AC, becomes E2 82 AC.
        for (unsigned char c : name) {
            const char32_t cp = platform::Cp1252ToUnicode(c);
            if (cp < 0x80) {
                utf8.push_back(static_cast<char>(cp));
            } else if (cp < 0x800) {
                utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else {
                utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        }
        // The standard font's own name is not a face name; it means Times New Roman's face.
        if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(utf8.c_str()), reinterpret_cast<const FcChar8*>("Times-Roman"))
            == 0)
            utf8 = "Times New Roman";
        FcPattern* match = Match(utf8, bold, italic);
        // fontconfig answers nearly any name with some face. The answer is refused when it neither
        // carries the wanted family name nor differs from what a nonsense name gets. A
        // metric-compatible substitute has another family name but normally another file than the
        // default, so it passes. The caller must destroy the returned pattern.
        if (match && !NamesFamily(match, utf8) && SameFile(match, DefaultMatch(bold, italic))) {
            FcPatternDestroy(match);
            return nullptr;
        }
        return match;
    }

public:
    std::optional<cFontMeasure::sFaceFile> Locate(std::string_view name, bool bold, bool italic)
    {
        FcPattern* match = MatchInstalled(name, bold, italic);
        if (!match)
            return std::nullopt;
        std::optional<cFontMeasure::sFaceFile> found;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The file string belongs to the pattern, so it is copied into the result before the
            // pattern is destroyed.
            found = cFontMeasure::sFaceFile{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
        return found;
    }

private:
    // Does not return null: whichever step fails, the caller gets a face with the fallback width
    // and height.
    std::unique_ptr<MeasuredFace> Open(std::string_view name, bool bold, bool italic)
    {
        auto measured = std::make_unique<MeasuredFace>();
        if (!m_library && FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return measured;
        }
        FcPattern* match = MatchInstalled(name, bold, italic);
        // A name no installed face carries is measured with the Windows canvas's default face,
        // whose stand-in is Arial's.
        if (!match && m_config)
            match = Match("Arial", bold, italic);
        if (!match)
            return measured;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FT_Face face = nullptr;
            if (FT_New_Face(m_library, reinterpret_cast<const char*>(file), index, &face) == 0) {
                measured->face = face;
                // Width looks glyphs up by Unicode code point, so the Unicode character map has to
                // be the active one.
                FT_Select_Charmap(face, FT_ENCODING_UNICODE);
                const long upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
                long ascent = face->ascender;
                long descent = -face->descender;
                // The Windows ascent and descent are preferred because a Windows canvas builds its
                // line height from them. Version 0xFFFF is FreeType's mark for an absent OS/2
                // table. The descent is positive there but negative in the face record, hence the
                // sign change above.
                if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
                    os2 && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
                    ascent = os2->usWinAscent;
                    descent = os2->usWinDescent;
                }
                const long ppem = cFontMeasure::kMeasurePixelsPerEm;
                // Rounds up, for each part on its own. With 2048 units per em, 1854 up and 434
                // down give 61 + 15 = 76 pixels, while rounding their sum once would give 75.
                const auto ceilPixels = [&](long units) { return static_cast<int>((units * ppem + upem - 1) / upem); };
                measured->heightPixels = ceilPixels(ascent) + ceilPixels(descent);
            }
        }
        FcPatternDestroy(match);
        return measured;
    }

    // Returns a new pattern that the caller must destroy, or null. The configuration must be
    // loaded already. Both substitutions have to run before FcFontMatch, since they bring in the
    // configured aliases and fill the properties left open.
    FcPattern* Match(const std::string& family, bool bold, bool italic)
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(m_config, pattern, &result);
        FcPatternDestroy(pattern);
        return match;
    }

    static bool NamesFamily(FcPattern* match, const std::string& family)
    {
        FcChar8* name = nullptr;
        // A face may list several family names, such as localised ones, so each is compared.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
                return true;
        return false;
    }

    // The index counts too, because one collection file can hold several faces. A missing pattern
    // or file name makes the two unequal.
    static bool SameFile(FcPattern* a, FcPattern* b)
    {
        FcChar8* fileA = nullptr;
        FcChar8* fileB = nullptr;
        int indexA = 0, indexB = 0;
        if (!a || !b || FcPatternGetString(a, FC_FILE, 0, &fileA) != FcResultMatch
            || FcPatternGetString(b, FC_FILE, 0, &fileB) != FcResultMatch)
            return false;
        FcPatternGetInteger(a, FC_INDEX, 0, &indexA);
        FcPatternGetInteger(b, FC_INDEX, 0, &indexB);
        return FcStrCmp(fileA, fileB) == 0 && indexA == indexB;
    }

    // What fontconfig answers for a name nobody has.
    FcPattern* DefaultMatch(bool bold, bool italic)
    {
        // One slot per style: 0 regular, 1 bold, 2 italic, 3 both. The cache keeps ownership, so
        // callers must not destroy the result.
        FcPattern*& cached = m_defaults[(bold ? 1 : 0) + (italic ? 2 : 0)];
        if (!cached)
            cached = Match("VexoPDF no such face", bold, italic);
        return cached;
    }

    FT_Library m_library = nullptr;
    FcConfig* m_config = nullptr;
    FcPattern* m_defaults[4] = {};
    std::map<std::string, std::unique_ptr<MeasuredFace>> m_faces;
    MeasuredFace* m_last = nullptr;
    std::string m_lastName;
    bool m_lastBold = false;
    bool m_lastItalic = false;
};

FontCache& Cache()
{
    // Built on the first call and destroyed at process exit or when the library is unloaded.
    static FontCache cache;
    return cache;
}

} // namespace

int cFontMeasure::TextWidthPixels(std::string_view face, bool bold, bool italic, std::string_view text)
{
    MeasuredFace& measured = Cache().Get(face, bold, italic);
    int width = 0;
    // Bytes are read as unsigned so that 0x80 to 0xFF index the width table correctly. The already
    // rounded widths are added without kerning, and empty text gives 0.
    for (unsigned char c : text)
        width += measured.Width(c);
    return width;
}

std::optional<cFontMeasure::sFaceFile> cFontMeasure::FindFace(std::string_view face, bool bold, bool italic)
{
    return Cache().Locate(face, bold, italic);
}

int cFontMeasure::TextHeightPixels(std::string_view face, bool bold, bool italic)
{
    return Cache().Get(face, bold, italic).heightPixels;
}

} // namespace vexopdf
