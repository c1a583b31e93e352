// The exported interface: the library-wide table of documents and the 18 _vexopdf_* functions.
// Every export traps every exception and answers with its failure code.

#include "pdfwriter/include/VexoPDF32.h"

#include "pdfwriter/src/ClsPDFFile.h"
#include "pdfwriter/src/ClsPDFImage.h"
#include "pdfwriter/src/ClsPDFObjFactory.h"
#include "pdfwriter/src/ClsPDFTextFormat.h"
#include "platform/cp1252/Cp1252.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace vexopdf {
namespace {

// One open document. The model is destroyed before the file writer that owns its objects.
struct spdfdata {
    // Must stay declared before the factory: members are initialised in order of declaration, and
    // the factory is built on *file.
    std::unique_ptr<cPDFFile> file;
    std::unique_ptr<cPDFObjFactory> factory;

    spdfdata() : file(std::make_unique<cPDFFile>()), factory(std::make_unique<cPDFObjFactory>(*file)) {}
    ~spdfdata()
    {
        factory.reset();
        file.reset();
    }
};

// The open documents. A document is freed once it is saved and when the library is released;
// its handle is never given out again, so a caller that keeps a stale handle gets "unknown
// document" instead of another document.
std::map<std::int32_t, std::unique_ptr<spdfdata>>& Documents()
{
    static std::map<std::int32_t, std::unique_ptr<spdfdata>> documents;
    return documents;
}

std::int32_t& LastHandle()
{
    // Kept apart from the table, so releasing the library does not reset it: after handles 1 to 3
    // and a release, the next document is 4.
    static std::int32_t last = 0;
    return last;
}

// The pointer is borrowed from the table and ends with the document's entry, that is with a
// successful save or a release of the library. Null means the handle is unknown.
spdfdata* Find(std::int32_t handle)
{
    auto& documents = Documents();
    const auto it = documents.find(handle);
    return it == documents.end() ? nullptr : it->second.get();
}

// Building a std::string from a null pointer is undefined, so null arguments from the caller
// become empty strings here.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// File names arrive as Windows-1252; the file system wants UTF-8.
std::string FileName(const char* path)
{
    // The byte 0xE9 becomes U+00E9 and is written as C3 A9; the byte 0x80 becomes U+20AC and is
    // written as E2 82 AC. Three bytes are enough, since Windows-1252 has no character beyond
    // U+FFFF. A null path yields an empty name.
    std::string out;
    for (unsigned char c : Text(path)) {
        const char32_t cp = platform::Cp1252ToUnicode(c);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// 2100 becomes 21.0. The exports pass positions and extents through this, while line widths and
// font sizes go to the factory as they came.
double Mm(std::int32_t hundredths)
{
    return hundredths * 0.01;
}

// Bold and italic make a format; underline and strike-out travel beside it.
struct TextFlags {
    std::optional<cPDFTextFormat> format;
    bool underline = false;
    bool strikeOut = false;

    // The bits are 1 bold, 2 italic, 4 underline and 8 strike-out, so 5 is bold and underlined.
    // Zero and negative values set nothing and leave no format. A value of 4 does create a format,
    // with bold and italic both false.
    explicit TextFlags(std::int32_t flags)
    {
        if (flags > 0) {
            format.emplace((flags & 1) != 0, (flags & 2) != 0);
            underline = (flags & 4) != 0;
            strikeOut = (flags & 8) != 0;
        }
    }
    // Points into this object, which is why the callers keep their TextFlags in a local variable
    // until the factory call has returned.
    const cPDFTextFormat* Format() const { return format ? &*format : nullptr; }
};

// The comparison is made in double. The float nearest to 0.001 lies slightly above it, so a caller
// passing 0.001f is still in range.
bool InFactorRange(float value)
{
    return value >= 0.001 && value <= 1000.0; // false for NaN
}

// Exceptions must not leave a C interface. Each caller names the code that stands for an
// unexpected failure, while the function it passes returns the more precise codes itself. What was
// changed before an exception is not undone here.
template <typename Fn>
std::int32_t Guarded(std::int32_t failure, Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (...) {
        return failure;
    }
}

// The common body of the three text exports, which differ only in the colour they hand on.
std::int32_t ColorText(std::int32_t handle, const char* text, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, std::int32_t alignment, std::int32_t fontSize, const char* fontName,
                       std::int32_t flags, std::int32_t color)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        const TextFlags tf(flags);
        const auto* stream = doc->factory->createText(Text(text), Mm(x), Mm(y), Mm(width), Mm(height), alignment, fontSize,
                                                      Text(fontName), color, tf.Format(), tf.underline, tf.strikeOut);
        return stream ? VEXOPDF_OK : VEXOPDF_ERR_NO_OBJECT;
    });
}

} // namespace
} // namespace vexopdf

using namespace vexopdf;

extern "C" {

// The comparison is exact, including case, and null is refused before strcmp could read it.
int32_t _vexopdf_initDLL(const char* access)
{
    // Numbers are always written with "."; nothing else depends on initialising.
    if (!access || std::strcmp(access, VEXOPDF_ACCESS_STRING) != 0)
        return VEXOPDF_ERR_ACCESS;
    return VEXOPDF_OK;
}

int32_t _vexopdf_releaseDLL(void)
{
    // What the caller did not save is given up with the library.
    Documents().clear();
    return VEXOPDF_OK;
}

int32_t _vexopdf_getDLLVersion(float* version)
{
    // A null pointer is accepted: nothing is stored and the call still succeeds.
    if (version)
        *version = 1.03f;
    return VEXOPDF_OK;
}

int32_t _vexopdf_createPDF(void)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [] {
        std::int32_t& last = LastHandle();
        // Handles are not reused, so the supply ends here; counting on would overflow.
        if (last == INT32_MAX)
            return VEXOPDF_ERR_NO_OBJECT;
        auto document = std::make_unique<spdfdata>();
        // The counter moves only after the document is in the table. If building or inserting it
        // throws, the handle number is not used up. The first handle is 1.
        Documents().emplace(last + 1, std::move(document));
        return ++last;
    });
}

int32_t _vexopdf_savePDF(int32_t handle, const char* path)
{
    // The entry is erased last because doc points into it, and nothing may use doc afterwards.
    // Each earlier return keeps the document open under its handle.
    return Guarded(VEXOPDF_ERR_NOT_WRITTEN, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        // Checked before Save, so a document without pages fails with its own code and no file
        // name is needed to find that out.
        if (!doc->factory->hasPages())
            return VEXOPDF_ERR_NO_PAGE;
        if (!doc->file->Save(FileName(path)))
            return VEXOPDF_ERR_NOT_WRITTEN; // kept, so that the caller can save it elsewhere
        // A saved document is done with: its fonts and pictures are freed now.
        Documents().erase(handle);
        return VEXOPDF_OK;
    });
}

int32_t _vexopdf_newPage(int32_t handle)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        return doc->factory->newPage() ? VEXOPDF_OK : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createDocInfo(int32_t handle, const char* author)
{
    // Failures all give the same code here, whether the handle is unknown, the factory returns
    // nothing or an exception is caught.
    return Guarded(VEXOPDF_ERR_UNKNOWN_HANDLE, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        return doc->factory->createDocInfo(Text(author)) ? VEXOPDF_OK : VEXOPDF_ERR_UNKNOWN_HANDLE;
    });
}

int32_t _vexopdf_createRectangle(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineWidth,
                                 int32_t dashStyle, int32_t strokeColor, int32_t fillColor)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        // The factory answers with an object or with nothing; the object stays with the document
        // and the caller learns only whether it was made.
        return doc->factory->createRectangle(Mm(x), Mm(y), Mm(width), Mm(height), lineWidth, dashStyle, strokeColor, fillColor)
                 ? VEXOPDF_OK
                 : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createLine(int32_t handle, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lineWidth, int32_t dashStyle,
                            int32_t color)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        return doc->factory->createLine(Mm(x1), Mm(y1), Mm(x2), Mm(y2), lineWidth, dashStyle, color) ? VEXOPDF_OK
                                                                                                     : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createColorText(int32_t handle, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int32_t alignment, int32_t fontSize, const char* fontName, int32_t flags, int32_t color)
{
    return ColorText(handle, text, x, y, width, height, alignment, fontSize, fontName, flags, color);
}

int32_t _vexopdf_createText(int32_t handle, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t alignment, int32_t fontSize, const char* fontName, int32_t flags)
{
    // The same as the colour variants with the colour fixed at 0.
    return ColorText(handle, text, x, y, width, height, alignment, fontSize, fontName, flags, 0);
}

int32_t _vexopdf_createColoredText(int32_t handle, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t alignment, int32_t fontSize, const char* fontName, int32_t flags, int32_t color)
{
    return ColorText(handle, text, x, y, width, height, alignment, fontSize, fontName, flags, color);
}

int32_t _vexopdf_createLink(int32_t handle, const char* uri, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode)
{
    // The mode is accepted and has no effect: links are always written to invert when clicked.
    (void)mode;
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        // The last argument is a constant 0 in place of the caller's mode.
        return doc->factory->createLink(Text(uri), Mm(x1), Mm(y1), Mm(x2), Mm(y2), 0) ? VEXOPDF_OK : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createImage(int32_t handle, const char* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        struct stat info {};
        const std::string name = FileName(path);
        // The file is tested before the handle, so a missing file is reported even when the handle
        // is unknown as well. A null path arrives as an empty name and, like a directory, counts
        // as no file.
        if (name.empty() || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return VEXOPDF_ERR_NO_FILE;
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        return doc->factory->createImage(name, Mm(x1), Mm(y1), Mm(x2), Mm(y2)) ? VEXOPDF_OK : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createGraphic(int32_t handle, const VexoPdfGraphic* graphic, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        // The pointer is tested before the handle, so a null graphic gives its own code whatever
        // the handle is.
        if (!graphic)
            return VEXOPDF_ERR_NO_GRAPHIC;
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        // A negative length or missing bytes make an empty picture, never a read.
        cPDFGraphic picture;
        picture.width = graphic->width;
        picture.height = graphic->height;
        // Pointer and length are set together or not at all, so the factory does not receive one
        // without the other. The picture is a local variable and its address is valid only during
        // the call below.
        if (graphic->bytes && graphic->length > 0) {
            picture.bytes = graphic->bytes;
            picture.length = static_cast<std::size_t>(graphic->length);
        }
        return doc->factory->createGraphic(&picture, Mm(x1), Mm(y1), Mm(x2), Mm(y2)) ? VEXOPDF_OK : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createCheckbox(int32_t handle, const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int32_t extraValue, int32_t fontSize, const char* fontName, int32_t flags, int32_t color,
                                int32_t checked)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        const TextFlags tf(flags);
        // Only the value 1 means checked; 2 or -1 gives an unchecked box.
        return doc->factory->createCheckbox(checked == 1, Text(name), Mm(x1), Mm(y1), Mm(x2), Mm(y2), extraValue, fontSize,
                                            Text(fontName), color, tf.Format(), tf.underline, tf.strikeOut)
                 ? VEXOPDF_OK
                 : VEXOPDF_ERR_NO_OBJECT;
    });
}

int32_t _vexopdf_createEditControl(int32_t handle, const char* value, const char* name, int32_t x1, int32_t y1, int32_t x2,
                                   int32_t y2, int32_t extraValue, int32_t fontSize, const char* fontName, int32_t flags,
                                   int32_t color, int32_t maxLength, int32_t fieldFlags)
{
    return Guarded(VEXOPDF_ERR_NO_OBJECT, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        // The flags become a format exactly as for plain text, and maxLength and fieldFlags are
        // handed on unchanged.
        const TextFlags tf(flags);
        return doc->factory->createEditControl(Text(value), Text(name), Mm(x1), Mm(y1), Mm(x2), Mm(y2), extraValue, fontSize,
                                               Text(fontName), color, tf.Format(), tf.underline, tf.strikeOut, maxLength,
                                               fieldFlags)
                 ? VEXOPDF_OK
                 : VEXOPDF_ERR_NO_OBJECT;
    });
}

// The record holds its size at byte 0, the orientation at 4, the font-size factor at 6, a second
// factor at 10 and the embedding mode at 14. Values take effect as they are read, so an error
// further on leaves the earlier ones in force: a bad second factor does not undo the orientation.
int32_t _vexopdf_setOptions(int32_t handle, const VexoPdfOptions* options)
{
    return Guarded(VEXOPDF_ERR_OPTIONS, [&] {
        spdfdata* doc = Find(handle);
        if (!doc)
            return VEXOPDF_ERR_UNKNOWN_HANDLE;
        if (!options)
            return VEXOPDF_ERR_OPTIONS;
        // Read field by field: the caller's record may be shorter than ours, and packed.
        const auto* bytes = reinterpret_cast<const unsigned char*>(options);
        std::int32_t size = 0;
        // Copied with memcpy because the packed fields need not be aligned for their types. These
        // first four bytes are read on trust in the pointer alone, so even the shortest record
        // must have them.
        std::memcpy(&size, bytes, sizeof size);
        // Orientation and font-size factor are always read: a record too short to hold them
        // would make us read past the caller's memory.
        if (size < 10)
            return VEXOPDF_ERR_OPTIONS;
        std::int16_t orientation = 0;
        std::memcpy(&orientation, bytes + 4, sizeof orientation);
        // Refused before anything is changed. 1 turns landscape off and 2 turns it on.
        if (orientation != 1 && orientation != 2)
            return VEXOPDF_ERR_OPTIONS;
        cPDFObjFactory& factory = *doc->factory;
        factory.setLandscape(orientation != 1);

        float fontSizeFactor = 0;
        std::memcpy(&fontSizeFactor, bytes + 6, sizeof fontSizeFactor);
        // There are three outcomes: 0.02 is used, 0 keeps the factor already set, and anything
        // else, such as -1, 5000 or NaN, sets 0.0254 and ends with an error before the later
        // fields are read.
        if (InFactorRange(fontSizeFactor)) {
            factory.setFontSizeFactor(fontSizeFactor);
        } else if (fontSizeFactor != 0.0f) {
            factory.setFontSizeFactor(0.0254f);
            return VEXOPDF_ERR_OPTIONS;
        }
        // A record of 10 to 13 bytes ends before the second factor is complete, so that factor and
        // the embedding mode keep their present values.
        if (size < 14)
            return VEXOPDF_OK;

        float secondFactor = 0;
        std::memcpy(&secondFactor, bytes + 10, sizeof secondFactor);
        // Unlike the first factor, 0 is not a way to say "unchanged" here: it resets the factor to
        // 1 and is reported as an error.
        if (InFactorRange(secondFactor)) {
            factory.setSizeFactor2(secondFactor);
        } else {
            factory.setSizeFactor2(1.0f);
            return VEXOPDF_ERR_OPTIONS;
        }
        // The mode takes bytes 14 and 15, so a size of 14 or 15 is still a valid shorter record.
        if (size < 16)
            return VEXOPDF_OK;

        std::int16_t mode = 0;
        std::memcpy(&mode, bytes + 14, sizeof mode);
        // Mode 2 is refused with a code of its own, though the orientation and factors above are
        // already applied. Other unknown values leave embedding as it was and still count as
        // success.
        switch (mode) {
        case 0: factory.embedFontFiles = true; break;
        case 1: factory.embedFontFiles = false; break;
        case 2: return VEXOPDF_ERR_EMBED_MODE;
        default: break;
        }
        return VEXOPDF_OK;
    });
}

} // extern "C"
