#pragma once
// Helpers of the PDF writer tests: Windows-1252 text from UTF-8 literals, and the outside
// tools (qpdf, pdftotext, pdfinfo) that give a reader's opinion of a written file.

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pdftest {

// UTF-8 source text as the Windows-1252 bytes the library takes.
std::string Cp(const char* utf8);

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
ToolResult Run(const QString& program, const QStringList& arguments);

// What readers say of a written file: "qpdf --check" with exit code 0 and no warnings, and
// every page rendered by poppler (pdftoppm) without a single message. qpdf alone does not read
// content streams the way a viewer does; poppler alone repairs what qpdf reports. Every test
// that writes a PDF file checks it with this.
::testing::AssertionResult ReadersAccept(const QString& path);

// The text pdftotext extracts (UTF-8), in layout mode when asked.
std::string PdfText(const QString& path, bool layout = false, int page = 0);

// pdfinfo's answer for one key ("Pages", "Page size").
std::string PdfInfo(const QString& path, const std::string& key, int page = 0);

// A word pdftotext -bbox finds, in points from the page's upper left corner.
struct WordBox {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};
std::vector<WordBox> Words(const QString& path);
// The pairs of words ("a / b") whose boxes overlap by more than a sliver (boxes of neighbouring
// words on one line may touch).
std::vector<std::string> Overlaps(const std::vector<WordBox>& words);

// The whole file as bytes.
std::string FileBytes(const QString& path);

// A page rendered by pdftoppm: 8-bit RGB pixels, top row first.
struct Raster {
    int width = 0;
    int height = 0;
    int dpi = 0;
    std::vector<unsigned char> rgb;
    // 0x00RRGGBB of a pixel.
    unsigned At(int x, int y) const;
    // The pixel at a point given in millimetres from the page's top left corner.
    unsigned AtMm(double xMm, double yMm) const
    {
        return At(static_cast<int>(xMm / 25.4 * dpi), static_cast<int>(yMm / 25.4 * dpi));
    }
};
// The three renderers users meet: poppler (pdftoppm: Evince, Okular), MuPDF (mutool) and
// Ghostscript. Each draws with the fonts installed here, the URW base-35 set among them.
enum class Renderer { Poppler, MuPdf, Ghostscript };
const char* RendererName(Renderer renderer);
inline constexpr Renderer kRenderers[] = {Renderer::Poppler, Renderer::MuPdf, Renderer::Ghostscript};

// The page at the resolution (dots per inch), or an empty raster when the renderer fails.
Raster Render(const QString& path, int dpi, int page = 1, Renderer renderer = Renderer::Poppler);

// The lines of "pdfimages -list" as fields: page, num, type, width, height, color, comp, bpc,
// enc, interp, object, ID, ...
std::vector<std::vector<std::string>> ImageList(const QString& path);

// zlib-format bytes inflated; "inflate failed" when they are not a whole zlib stream.
std::string Inflate(const std::string& packed);

// The file rewritten by "qpdf --qdf --normalize-content=y" (streams uncompressed and tokenised).
std::string Qdf(const QString& path);

// The lines of a text (operators, a file's tail); a last line without its line end counts.
std::vector<std::string> Lines(const std::string& text);

} // namespace pdftest
