#include "PdfTestSupport.h"

#include "Cp1252.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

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
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        result.err = "cannot run " + program.toStdString();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

::testing::AssertionResult QpdfAccepts(const QString& path)
{
    const ToolResult r = Run("qpdf", {"--check", path});
    if (r.exitCode == 0 && r.err.empty() && r.out.find("WARNING") == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << path.toStdString() << " exit " << r.exitCode << "\n"
                                         << r.out << r.err;
}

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
    int page = 0;
    for (const QString& line : out.split('\n')) {
        if (line.contains(pageTag))
            ++page;
        const auto m = word.match(line);
        if (!m.hasMatch())
            continue;
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.push_back({text.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), page});
    }
    return words;
}

std::string FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

std::string Qdf(const QString& path)
{
    const QString out = path + ".qdf";
    Run("qpdf", {"--qdf", "--normalize-content=y", "--object-streams=disable", path, out});
    return FileBytes(out);
}

} // namespace pdftest
