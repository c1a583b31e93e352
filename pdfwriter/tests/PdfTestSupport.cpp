/*
 * Runs command-line PDF tools as child processes and turns what they print or write into values a
 * test can compare: text, word boxes, pixels and image tables. External commands go through Run,
 * which captures exit code and both output streams. ReadersAccept judges a file by exit code and
 * messages, while PdfText, PdfInfo, Words and ImageList look only at standard output, so a tool
 * that cannot start gives them an empty result. Words feeds Overlaps, and Qdf and Render leave
 * their output files beside the PDF and load them through FileBytes.
 */
#include "pdfwriter/tests/PdfTestSupport.h"

#include "platform/cp1252/Cp1252.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace pdftest {

std::string Cp(const char* utf8)
{
    return platform::Utf16ToCp1252(QString::fromUtf8(utf8).toStdU16String());
}

ToolResult Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    // Limits are in milliseconds: 10 s to start, 60 s to finish. On failure exitCode keeps its
    // initial value and out stays as constructed, so the text in err is what tells the caller.
    // Leaving the function destroys process, which kills a child that is still running.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        result.err = "cannot run " + program.toStdString();
        return result;
    }
    // exitCode() means nothing after a crash, so a crash is reported as -1, which differs from a
    // success code of 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

::testing::AssertionResult ReadersAccept(const QString& path)
{
    const ToolResult qpdf = Run("qpdf", {"--check", path});
    // Stricter than the exit code alone: text on stderr, or WARNING anywhere in the report, also
    // rejects the file.
    if (qpdf.exitCode != 0 || !qpdf.err.empty() || qpdf.out.find("WARNING") != std::string::npos)
        return ::testing::AssertionFailure() << "qpdf --check " << path.toStdString() << " exit " << qpdf.exitCode << "\n"
                                             << qpdf.out << qpdf.err;
    // Every page at a low resolution: poppler's messages come from parsing, not from pixels.
    QTemporaryDir pages;
    if (!pages.isValid())
        return ::testing::AssertionFailure() << "no temporary folder for pdftoppm";
    // At 18 dpi a 612 x 792 point page is only 153 x 198 pixels. The images go when pages leaves
    // scope.
    const ToolResult render = Run("pdftoppm", {"-r", "18", path, pages.filePath("page")});
    if (render.exitCode != 0 || !render.err.empty())
        return ::testing::AssertionFailure() << "pdftoppm " << path.toStdString() << " exit " << render.exitCode << "\n"
                                             << render.err;
    return ::testing::AssertionSuccess();
}

// A page of 0 or less means the whole document; otherwise -f and -l both get that number, which
// limits the output to one page.
std::string PdfText(const QString& path, bool layout, int page)
{
    QStringList args{"-enc", "UTF-8"};
    if (layout)
        args << "-layout";
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path << "-";
    return Run("pdftotext", args).out;
}

// Returns the value of the first line whose name equals key, or an empty string if none does. The
// line splits at its first colon, so a value such as a time keeps its own colons. "Page size"
// works as key with or without a page number, because the number is dropped before comparing.
std::string PdfInfo(const QString& path, const std::string& key, int page)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path;
    const ToolResult r = Run("pdfinfo", args);
    const QString out = QString::fromStdString(r.out);
    for (const QString& line : out.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        QString name = line.left(colon).trimmed();
        // With a page range pdfinfo says "Page    1 size".
        name.replace(QRegularExpression("^Page\\s+\\d+\\s+"), "Page ");
        if (name.toStdString() == key)
            return line.mid(colon + 1).trimmed().toStdString();
    }
    return {};
}

std::vector<WordBox> Words(const QString& path)
{
    const ToolResult r = Run("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
    std::vector<WordBox> words;
    const QString out = QString::fromStdString(r.out);
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    static const QRegularExpression pageTag("<page ");
    // Word lines carry no page number, so it is counted from the page tags passed so far; the
    // first page is 1.
    int page = 0;
    for (const QString& line : out.split('\n')) {
        if (line.contains(pageTag))
            ++page;
        const auto m = word.match(line);
        if (!m.hasMatch())
            continue;
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.push_back({text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), page});
    }
    return words;
}

std::vector<std::string> Overlaps(const std::vector<WordBox>& words)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const WordBox& a = words[i];
            const WordBox& b = words[j];
            // Width and height of the shared rectangle, negative when the boxes are apart. Boxes
            // spanning 10 to 50 and 49.7 to 80 share 0.3, below the 0.5 limit, so words that
            // merely touch are not reported.
            const double dx = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double dy = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (a.page == b.page && dx > 0.5 && dy > 0.5)
                out.push_back(a.text + " / " + b.text);
        }
    return out;
}

std::string FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Rewrites the PDF with streams uncompressed and objects outside object streams, so that a test
// can search the bytes as text.
std::string Qdf(const QString& path)
{
    const QString out = path + ".qdf";
    Run("qpdf", {"--qdf", "--normalize-content=y", "--object-streams=disable", path, out});
    return FileBytes(out);
}

std::string Inflate(const std::string& packed)
{
    std::string out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return "inflate failed";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    char block[65536];
    int rc;
    // Each pass appends only the bytes produced, sizeof block minus avail_out. Truncated or empty
    // input ends in Z_BUF_ERROR once no progress is possible, so the loop stops and the result is
    // "inflate failed" instead of partial data.
    do {
        z.next_out = reinterpret_cast<Bytef*>(block);
        z.avail_out = sizeof block;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(block, sizeof block - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string("inflate failed");
}

// Packs a pixel as 0xRRGGBB from rows stored top to bottom, three bytes per pixel. With width 10,
// pixel (2, 1) starts at (1 * 10 + 2) * 3 = 36. The caller must keep x and y inside the image.
unsigned Raster::At(int x, int y) const
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (unsigned(rgb[i]) << 16) | (unsigned(rgb[i + 1]) << 8) | rgb[i + 2];
}

const char* RendererName(Renderer renderer)
{
    switch (renderer) {
    case Renderer::Poppler: return "poppler";
    case Renderer::MuPdf: return "mupdf";
    case Renderer::Ghostscript: return "ghostscript";
    }
    return "?";
}

Raster Render(const QString& path, int dpi, int page, Renderer renderer)
{
    const QString base = path + ".render." + RendererName(renderer);
    const QString out = base + ".ppm";
    // Without this, a renderer that fails would leave an earlier run's image to be read as the new
    // one.
    QFile::remove(out);
    const QString resolution = QString::number(dpi);
    const QString number = QString::number(page);
    switch (renderer) {
    // pdftoppm adds .ppm itself, so it gets base; the other two get the full name in out.
    case Renderer::Poppler: Run("pdftoppm", {"-r", resolution, "-f", number, "-l", number, "-singlefile", path, base}); break;
    case Renderer::MuPdf: Run("mutool", {"draw", "-q", "-r", resolution, "-c", "rgb", "-o", out, path, number}); break;
    case Renderer::Ghostscript:
        Run("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r" + resolution, "-dFirstPage=" + number,
                   "-dLastPage=" + number, "-sOutputFile=" + out, path});
        break;
    }
    const std::string ppm = FileBytes(out);
    Raster raster;
    raster.dpi = dpi;
    // P6, width, height, 255, one whitespace, then the pixels.
    std::size_t pos = 0;
    std::vector<int> fields;
    std::string token;
    // A number is stored when the whitespace after it is consumed, so after the third one pos is
    // at the first pixel byte. For "P6\n100 50\n255\n" that is offset 14, with 100 * 50 * 3 =
    // 15000 bytes to follow.
    while (pos < ppm.size() && fields.size() < 3) {
        const char c = ppm[pos++];
        if (c == '#') {
            // Stops at the newline, which the outer loop then consumes as whitespace.
            while (pos < ppm.size() && ppm[pos] != '\n')
                ++pos;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (!token.empty() && token != "P6")
                fields.push_back(std::stoi(token));
            token.clear();
        } else {
            token.push_back(c);
        }
    }
    if (fields.size() < 3 || ppm.compare(0, 2, "P6") != 0)
        return raster;
    raster.width = fields[0];
    raster.height = fields[1];
    const std::size_t bytes = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 3;
    if (ppm.size() < pos + bytes)
        return Raster{};
    raster.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(pos), ppm.begin() + static_cast<std::ptrdiff_t>(pos + bytes));
    return raster;
}

std::vector<std::vector<std::string>> ImageList(const QString& path)
{
    const ToolResult r = Run("pdfimages", {"-list", path});
    std::vector<std::vector<std::string>> rows;
    const QStringList lines = QString::fromStdString(r.out).split('\n', Qt::SkipEmptyParts);
    // The first two lines are the column titles and a dashed rule. Cells are found by position,
    // split at runs of spaces.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        for (const QString& f : lines[i].split(' ', Qt::SkipEmptyParts))
            fields.push_back(f.toStdString());
        rows.push_back(fields);
    }
    return rows;
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find('\n', start)) != std::string::npos; start = pos + 1)
        lines.push_back(text.substr(start, pos - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace pdftest
