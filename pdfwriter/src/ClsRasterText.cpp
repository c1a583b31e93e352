/*
 * Draws and measures Windows-1252 text on a raster canvas with FreeType. The drawing and measuring
 * methods first call face(), which finds the font file, opens it once, caches it by path and
 * index, and sets the size the canvas asks for. Canvases of different heights share a cached face,
 * so its size holds only until the next call and is checked again each time. Without a usable
 * face, measurements are 0 and nothing is drawn.
 */
#include "pdfwriter/src/ClsRasterText.h"

#include "pdfwriter/src/ClsFontMeasure.h"
#include "platform/cp1252/Cp1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace vexopdf {

namespace {

// Glyphs beyond this many pixels are not rendered: a crafted font height must not cost a
// bitmap per character that dwarfs the picture.
constexpr int kMaxPixelSize = 2000;

} // namespace

struct cRasterTextPainter::sLibrary {
    FT_Library library = nullptr;
    ~sLibrary()
    {
        if (library)
            FT_Done_FreeType(library);
    }
};

struct cRasterTextPainter::sFace {
    FT_Face face = nullptr;
    int pixelSize = 0; // the size last set
    ~sFace()
    {
        if (face)
            FT_Done_Face(face);
    }
};

// A failed start leaves the library null, which face() tests first, so the painter can still be
// used and merely draws nothing.
cRasterTextPainter::cRasterTextPainter() : m_library(std::make_unique<sLibrary>())
{
    if (FT_Init_FreeType(&m_library->library) != 0)
        m_library->library = nullptr;
}

cRasterTextPainter::~cRasterTextPainter()
{
    m_faces.clear(); // before the library
}

cRasterTextPainter::sFace* cRasterTextPainter::face(const cRasterCanvas& canvas)
{
    if (!m_library->library || canvas.fontHeight() == 0)
        return nullptr;
    const bool bold = canvas.fontStyle().bold, italic = canvas.fontStyle().italic;
    std::optional<cFontMeasure::sFaceFile> file = cFontMeasure::FindFace(canvas.fontName(), bold, italic);
    // The replacement keeps the requested bold and italic.
    if (!file)
        file = cFontMeasure::FindFace("Arial", bold, italic);
    if (!file)
        return nullptr;
    // The index belongs in the key because one collection file can hold several faces.
    const std::string key = file->path + '\n' + std::to_string(file->index);
    auto it = m_faces.find(key);
    if (it == m_faces.end()) {
        auto entry = std::make_unique<sFace>();
        // A face that fails to open is not cached, so the next call tries it again.
        if (FT_New_Face(m_library->library, file->path.c_str(), file->index, &entry->face) != 0) {
            entry->face = nullptr;
            return nullptr;
        }
        FT_Select_Charmap(entry->face, FT_ENCODING_UNICODE);
        it = m_faces.emplace(key, std::move(entry)).first;
    }
    sFace& f = *it->second;
    // The em from the height: the characters' height is the em; a cell holds ascent and descent.
    const int height = canvas.fontHeight();
    // A height of -20 gives an em of 20. A height of 20 in a face with 2048 units per em, ascender
    // 1854 and descender -434 gives 20 * 2048 / 2288 = 17.9, rounded to 18.
    int em = height < 0 ? -height : height;
    if (height > 0 && f.face->units_per_EM > 0 && f.face->ascender - f.face->descender > 0)
        em = static_cast<int>(std::lround(double(height) * f.face->units_per_EM / (f.face->ascender - f.face->descender)));
    em = std::clamp(em, 1, kMaxPixelSize);
    // pixelSize starts at 0 and em is at least 1, so a new face always gets its size set. It is
    // updated only on success, and a failed attempt is repeated next time.
    if (em != f.pixelSize) {
        if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(em)) != 0)
            return nullptr;
        f.pixelSize = em;
    }
    return &f;
}

int cRasterTextPainter::ascent(const cRasterCanvas& canvas)
{
    sFace* f = face(canvas);
    // FreeType's metrics are in 64ths of a pixel; adding 63 rounds up, so 961 gives 16 and 960
    // gives 15.
    return f ? static_cast<int>((f->face->size->metrics.ascender + 63) / 64) : 0;
}

int cRasterTextPainter::height(const cRasterCanvas& canvas)
{
    sFace* f = face(canvas);
    return f ? static_cast<int>((f->face->size->metrics.ascender - f->face->size->metrics.descender + 63) / 64) : 0;
}

int cRasterTextPainter::width(const cRasterCanvas& canvas, const std::string& text)
{
    sFace* f = face(canvas);
    if (!f)
        return 0;
    // The sum stays in 64ths and is cut to whole pixels once at the end. Characters that fail to
    // load add nothing, just as draw() does not advance for them.
    std::int64_t advance = 0;
    for (unsigned char byte : text) {
        if (FT_Load_Char(f->face, platform::Cp1252ToUnicode(byte), FT_LOAD_DEFAULT) == 0)
            advance += f->face->glyph->advance.x;
    }
    return static_cast<int>(advance / 64);
}

void cRasterTextPainter::draw(cRasterCanvas& canvas, int x, int y, const std::string& text)
{
    sFace* f = face(canvas);
    if (!f)
        return;
    const std::uint32_t colour = canvas.fontColour();
    // y is the top of the text, so the baseline lies one rounded-up ascent below it, the same
    // value ascent() returns.
    const std::int64_t baseline = std::int64_t(y) + (f->face->size->metrics.ascender + 63) / 64;
    std::int64_t pen = std::int64_t(x) * 64;
    for (unsigned char byte : text) {
        if (FT_Load_Char(f->face, platform::Cp1252ToUnicode(byte), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = f->face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // bitmap_top counts upwards from the baseline: with the baseline at 30 and bitmap_top 12,
        // the first row lands on 18.
        const std::int64_t left = pen / 64 + glyph->bitmap_left, top = baseline - glyph->bitmap_top;
        // Glyphs wholly outside the bitmap are passed over; the text may run far beyond it.
        if (left < canvas.width() && top < canvas.height() && left + bitmap.width > 0 && top + bitmap.rows > 0
            && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                // pitch is the signed distance in bytes between rows and can differ from the
                // width; the 64-bit product keeps its sign.
                const unsigned char* line = bitmap.buffer + std::int64_t(row) * bitmap.pitch;
                for (unsigned column = 0; column < bitmap.width; ++column)
                    canvas.blend(static_cast<int>(left + column), static_cast<int>(top + row), line[column], colour);
            }
        }
        pen += glyph->advance.x;
        // The margin of 64 pixels leaves room for glyphs that reach back to the left of the pen.
        if (pen / 64 > canvas.width() + 64)
            break;
    }
}

} // namespace vexopdf
