// Opening a project of 250, 2000 and 8000 positions as the main window opens it, on the sample
// catalogue: the file read with its radiators recalculated from the catalogue, the project's totals
// and the article list rebuilt for it and painted (`TFrameObjRecList::refresh` with its columns, as
// after File > Open); then the list sorted by designation and shown again, scrolled to its end, a
// quantity edited in the list until its totals show, and
// the offer's and the order's print lists built for their previews, and the offer written as a PDF
// file.
// The projects are made as a user makes a long one: a project of radiators of the catalogue,
// accessories and free articles is saved through the program, and its positions repeated.
//
//   build-bench/bench/projectopen_bench
//
// With KIVO_BENCH_KEEP_PROJECTS=<folder> the three project files are also copied there.
//
// Each step's counter "per_position" gives its processor time per position at each size;
// bench/goals.py sets 8000 against 2000 positions, where 4x is linear. Offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "bench/BenchInstallation.h"
#include "bench/Measure.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsLaengenListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ModelLoaders.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/print/ClsPrintFitCheck.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitorPDF.h"
#include "kivo/printforms/ClsPrintFormAngebot.h"
#include "kivo/printforms/ClsPrintFormCommand.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/productgroups/ClsZubehoer.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/ui/records/ClsDrawGridFiller.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sys/resource.h>
#include <memory>
#include <string>

namespace {

constexpr int kSizes[] = {250, 2000, 8000};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString FileOf(int positions)
{
    return Folder().path() + QStringLiteral("/open%1.KIVO").arg(positions);
}

// Twenty radiators of the catalogue's models at 70/55/20 °C for 1000 W, every fourth position an
// accessory, every tenth a free article.
std::unique_ptr<cKIVOProject> BaseProject()
{
    auto project = std::make_unique<cKIVOProject>();
    project->SetCaption(QStringLiteral("Überbauung Bahnhofstrasse, Haus A–D"));
    cQK97Cache& cache = GetQK97Cache();
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    const std::unique_ptr<cDataSet> rows = cHKDatabase::GetInstance()->createNewQuery(
        QStringLiteral("SELECT HerstellerNr, ProdukteGruppeNr, ModellNr FROM Modell ORDER BY ProdukteGruppeNr, ModellNr"));
    const cTempInfo design(70, 55, 20);
    int radiators = 0;
    for (rows->First(); !rows->Eof() && radiators < 20; rows->Next()) {
        const cModellKey key(rows->FieldByName(QStringLiteral("HerstellerNr")).AsInteger(),
                             rows->FieldByName(QStringLiteral("ProdukteGruppeNr")).AsInteger(),
                             rows->FieldByName(QStringLiteral("ModellNr")).AsInteger());
        const cModell* model = cache.getModell(key);
        const cProdukteGruppe* group = groups ? groups->find(key.GetProdukteGruppeKey()) : nullptr;
        if (!model || !model->IsValid() || !group || !model->GetLaengenListe() || model->GetLaengenListe()->Count() == 0)
            continue;
        const cLaengenListe& lengths = *model->GetLaengenListe();
        auto radiator = std::make_unique<cHKProgPrjEleRad>();
        cHKDataRecord& record = radiator->GetRadData().GetHeatingData();
        try {
            CalcRadDataForModel(design, record, *model, group, lengths.GetAt(radiators % lengths.Count()).GetLaengeNr(), 1000, 0);
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            continue;
        }
        radiator->GetRadData().SetFlags(cHKProgRadData::FlagChosen);
        radiator->SetQuantity(1 + radiators % 3);
        project->AddElement(std::move(radiator));
        ++radiators;
        if (radiators % 3 == 0) {
            auto accessory = std::make_unique<cHKProgPrjEleAcc>();
            accessory->SetAccData(cHKProgAccData(0, 12.35, QStringLiteral("K-%1").arg(radiators),
                                                 QStringLiteral("Wandkonsole, verzinkt"), nullptr));
            project->AddElement(std::move(accessory));
        }
        if (radiators % 5 == 0) {
            auto custom = std::make_unique<cHKProgPrjEleCustom>();
            custom->SetCustomData(cHKProgCustomData(98.5, QStringLiteral("Montage Heizkörper, Regiestunden"), nullptr));
            project->AddElement(std::move(custom));
        }
    }
    return project;
}

// The base project saved and opened through the program, its positions repeated to the size,
// each in a room of its own, and saved again.
void MakeProjects()
{
    const std::unique_ptr<cKIVOProject> base = BaseProject();
    base->SetFileName(Folder().path() + QStringLiteral("/base.KIVO"));
    base->Save();
    cKIVOProject saved;
    saved.Load(base->GetFileName());
    for (int positions : kSizes) {
        cKIVOProject project;
        project.Load(base->GetFileName());
        while (project.GetCount() < positions)
            project.GetElements().AddClones(saved.GetElements());
        while (project.GetCount() > positions)
            project.DeleteElement(project.GetElement(project.GetCount() - 1));
        for (int i = 0; i < project.GetCount(); ++i)
            project.GetElement(i)->SetRoomNo(QStringLiteral("R%1-%2").arg(i / 4 + 1).arg(i % 4 + 1));
        project.SetFileName(FileOf(positions));
        project.Save();
    }
}

// The main window's article list and the project it shows, as one object for the whole run: the
// window keeps both and loads into the project.
struct Window {
    QWidget window;
    cKIVOProject project;
    TFrameObjRecList* list = nullptr;

    Window()
    {
        list = new TFrameObjRecList(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        window.resize(1280, 800);
        list->initFrame(&project, nullptr);
        window.show();
        QApplication::processEvents();
    }
    ~Window() { list->exitFrame(); }

    // What the user waits for until the list shows: the new rows painted with their totals.
    void Show() { list->GridProject->viewport()->repaint(); }
};

std::unique_ptr<Window>& WindowHolder()
{
    static std::unique_ptr<Window> window;
    return window;
}

Window& TheWindow()
{
    if (!WindowHolder())
        WindowHolder() = std::make_unique<Window>();
    return *WindowHolder();
}

// The window with the project of that size open and shown.
Window& Opened(int positions)
{
    Window& w = TheWindow();
    w.project.Load(FileOf(positions));
    w.list->refresh(true);
    w.Show();
    return w;
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Open(benchmark::State& state, int positions)
{
    Window& w = TheWindow();
    const long faults = MinorFaults();
    for (auto _ : state) {
        if (!w.project.Load(FileOf(positions)) || w.project.GetCount() != positions)
            state.SkipWithError("the project did not open whole");
        w.list->refresh(true);
        w.Show();
    }
    // Pages the open touched for the first time: memory the allocator had given back.
    state.counters["faults_per_position"] = benchmark::Counter(double(MinorFaults() - faults) / positions,
                                                               benchmark::Counter::kAvgIterations);
}

void Sort(benchmark::State& state, int positions)
{
    Window& w = Opened(positions);
    bool byRoom = false;
    for (auto _ : state) {
        // In turns, so that each sort finds the other order.
        if (byRoom)
            w.project.SortByRoomNo();
        else
            w.project.SortByCaption();
        byRoom = !byRoom;
        w.list->refresh(true);
        w.Show();
    }
}

void ScrollToEnd(benchmark::State& state, int positions)
{
    Window& w = Opened(positions);
    QScrollBar* bar = w.list->GridProject->verticalScrollBar();
    bool atEnd = false;
    for (auto _ : state) {
        bar->setValue(atEnd ? bar->minimum() : bar->maximum());
        atEnd = !atEnd;
        w.Show();
    }
}

// A quantity typed into the last position's cell, until the totals below it show the change: the
// edit written into the record through the grid, the rows and the totals priced again.
void EditQuantity(benchmark::State& state, int positions)
{
    Window& w = Opened(positions);
    w.list->GridProject->scrollToBottom();
    w.Show();
    cDrawGridFiller& grid = *w.list->filler();
    const QModelIndex quantity = grid.index(positions - 1, 2);
    int typed = 2;
    for (auto _ : state) {
        grid.setData(quantity, QString::number(typed), Qt::EditRole);
        typed = typed == 2 ? 3 : 2;
        w.Show();
    }
}

// The print definitions the print dialog builds its lists from, as the program ships them: without
// one a form lays out only its positions, and the order not even those.
QString Definition(const char* name)
{
    return QStringLiteral(KIVO_DIST_DIR "/printing/") + QLatin1String(name);
}

// The offer's print list, which the preview shows and the PDF draws: every position priced and
// laid out on its pages.
void Offer(benchmark::State& state, int positions)
{
    Window& w = Opened(positions);
    for (auto _ : state) {
        cPrintFormAngebot offer(&w.project, cPrntProps(true, true, true));
        const std::unique_ptr<cPrintList> list = offer.CreatePrintList(Definition("offer.ini"));
        benchmark::DoNotOptimize(list.get());
    }
}

// The order's print list, which its preview shows.
void Order(benchmark::State& state, int positions)
{
    Window& w = Opened(positions);
    for (auto _ : state) {
        cPrintFormCommand order(&w.project, cPrintFormRanges(2970, 2100, 100, 100, 100, 100), cPrntProps(true, true, true));
        const std::unique_ptr<cPrintList> list = order.CreatePrintList(Definition("command.ini"));
        benchmark::DoNotOptimize(list.get());
    }
}

// The offer as a PDF file, as the print dialog writes it: its print list checked for texts that
// do not fit their boxes, then drawn page by page through the PDF writer library.
void OfferPdf(benchmark::State& state, int positions)
{
    Window& w = Opened(positions);
    const QString file = Folder().path() + QStringLiteral("/offer.pdf");
    for (auto _ : state) {
        cPrintFormAngebot offer(&w.project, cPrntProps(true, true, true));
        const std::unique_ptr<cPrintList> list = offer.CreatePrintList(Definition("offer.ini"));
        benchmark::DoNotOptimize(cPrintFitCheck::Check(*list).size());
        cPrintVisitorPDF pdf(file, QStringLiteral("KIVO"), 10.0, 10.0, true);
        for (int page = 1; page <= list->getPageCount(); ++page) {
            pdf.NewPage();
            list->print(page, pdf);
        }
        if (pdf.EndDoc() != 0)
            state.SkipWithError("the PDF was not written");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    cBenchInstallation installation(QStringLiteral(KIVO_DIST_DIR "/db/KIVO.db"));
    // The language files beside the program, for the list's captions and texts.
    const QString languages = QStringLiteral(KIVO_DIST_DIR "/language");
    for (const QString& file : QDir(languages).entryList(QDir::Files))
        QFile::copy(languages + u'/' + file, installation.ProgramFolder() + QStringLiteral("language/") + file);
    QFile::link(QStringLiteral(KIVO_DIST_DIR "/libVexoPDF32.so"),
                installation.ProgramFolder() + QStringLiteral("libVexoPDF32.so"));
    cDatabaseSQLite database(QStringLiteral(KIVO_DIST_DIR "/db/KIVO.db"), 1, true);
    database.connect();
    cHKDatabaseRegistration registration(database);
    GetQK97Cache().setLoaders(CatalogueLoaders());
    cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache());
    GetQK97Cache().loadAll(nullptr, nullptr);
    MakeProjects();
    // The same files for a run of the program itself (KIVO <folder>/open8000.KIVO).
    if (const QString keep = qEnvironmentVariable("KIVO_BENCH_KEEP_PROJECTS"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (int n : kSizes) {
            QFile::remove(keep + QStringLiteral("/open%1.KIVO").arg(n));
            QFile::copy(FileOf(n), keep + QStringLiteral("/open%1.KIVO").arg(n));
        }
    }

    using Step = std::pair<const char*, void (*)(benchmark::State&, int)>;
    for (const auto& [name, function] :
         {Step{"Open", Open}, Step{"Sort", Sort}, Step{"ScrollToEnd", ScrollToEnd}, Step{"EditQuantity", EditQuantity},
          Step{"Offer", Offer}, Step{"Order", Order}, Step{"OfferPdf", OfferPdf}})
        for (int n : kSizes)
            Configured(benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(),
                                                    [function = function, n](benchmark::State& state) {
                                                        function(state, n);
                                                        state.counters["per_position"] = PerItem(n);
                                                    })
                           ->Unit(benchmark::kMillisecond)
                           ->Iterations(n >= 8000 ? 1 : 3));
    const int status = RunBenchmarks(argc, argv);
    WindowHolder().reset(); // before the application goes
    return status;
}
