// A long offer as PDF: pages of position rows (four texts, two of them right-aligned) with a
// line under each row. VexoPDF32 is loaded and driven through its exports, exactly as the main
// program does; the reference draws the same rows with Qt's QPdfWriter in the same run.
//
//   build-bench/bench/pdfwriter_bench
// The figure is how many times VexoPDF's processor time QPdfWriter takes at each size (the machine
// may be shared, and waiting for the disk is neither writer's work), from the medians of the
// repetitions (bench/goals.py). Each writer writes one document before the first measurement, so
// the font look-up both do once per process counts for neither size. Under callgrind
// (bench/figures) each side is counted in instructions instead.

#include "platform/DynamicLibrary.h"
#include "pdfwriter/include/VexoPDF32.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "bench/Measure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRowsPerPage = 40;

struct Row {
    std::string position, text, quantity, price;
};

Row RowOf(int page, int row)
{
    const int n = page * kRowsPerPage + row + 1;
    return {std::to_string(n), "Heizk\xF6rper Typ 22, 600 x " + std::to_string(400 + (n % 20) * 100) + " mm, wei\xDF",
            std::to_string(1 + n % 7) + " Stk", std::to_string(120 + n % 900) + ".50 \x80"};
}

struct Vexo {
    platform::DynamicLibrary lib;
    decltype(&_vexopdf_initDLL) initDLL = nullptr;
    decltype(&_vexopdf_createPDF) createPDF = nullptr;
    decltype(&_vexopdf_setOptions) setOptions = nullptr;
    decltype(&_vexopdf_newPage) newPage = nullptr;
    decltype(&_vexopdf_createText) createText = nullptr;
    decltype(&_vexopdf_createLine) createLine = nullptr;
    decltype(&_vexopdf_savePDF) savePDF = nullptr;

    bool Load()
    {
        if (!lib.Load(VEXOPDF_LIBRARY))
            return false;
        initDLL = lib.Bind<decltype(initDLL)>("_vexopdf_initDLL");
        createPDF = lib.Bind<decltype(createPDF)>("_vexopdf_createPDF");
        setOptions = lib.Bind<decltype(setOptions)>("_vexopdf_setOptions");
        newPage = lib.Bind<decltype(newPage)>("_vexopdf_newPage");
        createText = lib.Bind<decltype(createText)>("_vexopdf_createText");
        createLine = lib.Bind<decltype(createLine)>("_vexopdf_createLine");
        savePDF = lib.Bind<decltype(savePDF)>("_vexopdf_savePDF");
        return initDLL && createPDF && setOptions && newPage && createText && createLine && savePDF
            && initDLL(VEXOPDF_ACCESS_STRING) == 0;
    }
};

Vexo& Library()
{
    static Vexo vexo;
    static const bool loaded = vexo.Load();
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s\n", VEXOPDF_LIBRARY);
        std::exit(1);
    }
    return vexo;
}

QString OutputFile(const char* name)
{
    static QTemporaryDir dir;
    return dir.path() + QStringLiteral("/") + QString::fromLatin1(name);
}

// One document of `pages` pages with VexoPDF; false when it could not be saved.
bool WriteVexo(Vexo& v, int pages, const std::string& path)
{
    const int h = v.createPDF();
    const VexoPdfOptions options{16, 1, 0.025f, 1.0f, 0};
    v.setOptions(h, &options);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            v.newPage(h);
        for (int row = 0; row < kRowsPerPage; ++row) {
            const Row r = RowOf(page, row);
            const int y = 2000 + row * 600; // hundredths of a millimetre
            v.createText(h, r.position.c_str(), 2000, y, 1500, 500, 7, 400, "Arial", 0);
            v.createText(h, r.text.c_str(), 3500, y, 10000, 500, 7, 400, "Arial", row == 0 ? 1 : 0);
            v.createText(h, r.quantity.c_str(), 13500, y, 2000, 500, 9, 400, "Arial", 0);
            v.createText(h, r.price.c_str(), 15500, y, 3500, 500, 9, 400, "Arial", 0);
            v.createLine(h, 2000, y + 550, 19000, y + 550, 1, 0, 0x808080);
        }
    }
    return v.savePDF(h, path.c_str()) == 0;
}

void VexoPDF(benchmark::State& state)
{
    Vexo& v = Library();
    const int pages = static_cast<int>(state.range(0));
    const std::string path = QDir::toNativeSeparators(OutputFile("vexo.pdf")).toStdString();
    bool saved = true;
    Measure(state, [&] { saved = WriteVexo(v, pages, path) && saved; });
    if (!saved)
        state.SkipWithError("save failed");
}

// The same document with QPdfWriter.
void WriteQt(int pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(2540); // one unit is a hundredth of a millimetre, as above
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    QFont bold = font;
    bold.setBold(true);
    painter.setPen(Qt::black);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int row = 0; row < kRowsPerPage; ++row) {
            const Row r = RowOf(page, row);
            const auto text = [](const std::string& s) {
                return QString::fromLatin1(s.c_str()).replace(QChar(0x80), QChar(0x20AC));
            };
            const int y = 2000 + row * 600;
            painter.setFont(font);
            painter.drawText(QRect(2000, y, 1500, 500), Qt::AlignLeft | Qt::AlignTop, text(r.position));
            painter.setFont(row == 0 ? bold : font);
            painter.drawText(QRect(3500, y, 10000, 500), Qt::AlignLeft | Qt::AlignTop, text(r.text));
            painter.setFont(font);
            painter.drawText(QRect(13500, y, 2000, 500), Qt::AlignRight | Qt::AlignTop, text(r.quantity));
            painter.drawText(QRect(15500, y, 3500, 500), Qt::AlignRight | Qt::AlignTop, text(r.price));
            painter.setPen(QColor(0x80, 0x80, 0x80));
            painter.drawLine(2000, y + 550, 19000, y + 550);
            painter.setPen(Qt::black);
        }
    }
    painter.end();
}

void QtPdfWriter(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    const QString path = OutputFile("qt.pdf");
    Measure(state, [&] { WriteQt(pages, path); });
}

// The processor time of the whole process, so work a writer hands to another thread counts too.
void Register(const char* name, void (*function)(benchmark::State&))
{
    Configured(benchmark::RegisterBenchmark(name, function)
                   ->Arg(25)
                   ->Arg(50)
                   ->Arg(100)
                   ->Arg(200)
                   ->Unit(benchmark::kMillisecond)
                   ->MeasureProcessCPUTime());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    WriteVexo(Library(), 1, QDir::toNativeSeparators(OutputFile("warm.pdf")).toStdString());
    WriteQt(1, OutputFile("warm-qt.pdf"));
    Register("VexoPDF", VexoPDF);
    Register("QtPdfWriter", QtPdfWriter);
    return RunBenchmarks(argc, argv);
}
