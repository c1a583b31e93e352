// The start-up load of the product-data cache (loadAll) on the sample catalogue and on the
// synthetic one (the sample 20 times), against a plain reference in the same run: the same rows
// read with bare SQLCipher statements (prepare, step, read every column), on a connection opened
// as the database layer opens it (read-write). Both work on a connection that is already open,
// so the key derivation of opening the file, which both pay once, does not hide the loaders' own
// cost.
//
//   build-bench/bench/cache_bench
// bench/goals.py sets loadAll against the bare read of each catalogue (processor time: a busy
// machine moves the wall clock of a few milliseconds by more than the ratio's margin) and against
// the same statements read through the database layer without building objects (LayerRead), so
// the loaders' own share shows; the bare read's counter "rows" gives the cost per row, which should
// not grow from the sample to the large catalogue. Every load starts as at start-up, from an empty
// page cache, and what a load leaves behind is freed outside the measurement. Under callgrind
// (bench/figures) each side is counted in instructions instead.

#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/connections/ConnectionLoaders.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "platform/IniFile.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Measure.h"

#include <benchmark/benchmark.h>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>
#include <string>

namespace {

// The statements the start-up load runs over the product groups, the connection codes and groups
// and the database's own tables, with the dialog language 1.
const char* const kStatements[] = {
    "SELECT * FROM Produktegruppe INNER JOIN ProduktegruppeText ON Produktegruppe.HerstellerNr=ProduktegruppeText.HerstellerNr "
    "AND Produktegruppe.ProdukteGruppeNr=ProduktegruppeText.ProdukteGruppeNr WHERE ProduktegruppeText.Sprache = 1",
    "SELECT * FROM Ausfuehrungszuteilung INNER JOIN Ausfuehrungszuteilungtext ON "
    "Ausfuehrungszuteilung.HerstellerNr=AusfuehrungszuteilungText.HerstellerNr AND "
    "Ausfuehrungszuteilung.ProdukteGruppeNr=AusfuehrungszuteilungText.ProdukteGruppeNr AND "
    "Ausfuehrungszuteilung.AusfModellGruppeNr=AusfuehrungszuteilungText.AusfModellGruppeNr AND "
    "Ausfuehrungszuteilung.ZuschlagNr=AusfuehrungszuteilungText.ZuschlagNr WHERE AusfuehrungszuteilungText.Sprache = 1",
    "SELECT * FROM Befestigungstyp INNER JOIN BefestigungstypText ON "
    "Befestigungstyp.HerstellerNr=BefestigungstypText.HerstellerNr AND "
    "Befestigungstyp.BefestigungsTyp=BefestigungstypText.BefestigungsTyp WHERE BefestigungstypText.Sprache = 1",
    "SELECT * FROM Befestigungsmaterial INNER JOIN BefestigungsmaterialText ON "
    "Befestigungsmaterial.HerstellerNr=BefestigungsmaterialText.HerstellerNr AND "
    "Befestigungsmaterial.BefestigungNr=BefestigungsmaterialText.BefestigungNr WHERE BefestigungsmaterialText.Sprache = 1",
    "SELECT * FROM Anschlusspositionscode INNER JOIN AnschlusspositionscodeText ON "
    "Anschlusspositionscode.HerstellerNr=AnschlusspositionscodeText.HerstellerNr AND "
    "Anschlusspositionscode.Position=AnschlusspositionscodeText.Position AND "
    "Anschlusspositionscode.Positionsart=AnschlusspositionscodeText.Positionsart WHERE AnschlusspositionscodeText.Sprache = 1",
    "SELECT * FROM Anschlussgruppe INNER JOIN AnschlussgruppeText ON Anschlussgruppe.ID=AnschlussgruppeText.ID "
    "WHERE AnschlussgruppeText.Sprache = 1",
    "SELECT * FROM Ausfuehrungsmodellgruppenintern",
    "SELECT * FROM Ausfuehrungsmodellgruppenliste",
    "SELECT * FROM laengengruppedef",
};
// The last three are whole tables, which the database layer opens by name.
constexpr int kJoins = 6;
const char* const kTables[] = {"Ausfuehrungsmodellgruppenintern", "Ausfuehrungsmodellgruppenliste", "laengengruppedef"};

const char* const kStructureTexts = "SELECT * FROM BefestigungsstrukturText WHERE Sprache = 1";

std::string StructureSql(int maker, int number)
{
    return "SELECT * FROM Befestigungsstruktur WHERE `HerstellerNr` = " + std::to_string(maker)
         + " AND `StrukturNr`= " + std::to_string(number);
}

std::string LinkSql(int number)
{
    return "SELECT * FROM BefestigungsstrukturCon WHERE `ID` = " + std::to_string(number);
}

struct Catalogue {
    const char* name;
    QString file;
};

// A program folder whose settings name the catalogue, and a private per-user folder, so the run
// touches no real settings.
class Installation {
public:
    explicit Installation(const QString& catalogueFile)
    {
        qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
        const QString prog = m_home.path() + QStringLiteral("/prog/");
        QDir().mkpath(prog + QStringLiteral("language"));
        const QString dist = QStringLiteral(KIVO_DIST_DIR "/");
        QFile::copy(dist + QStringLiteral("KIVO.INI"), prog + QStringLiteral("KIVO.INI"));
        QFile::copy(dist + QStringLiteral("language/accessory.txt"), prog + QStringLiteral("language/accessory.txt"));
        platform::IniFile ini(prog + QStringLiteral("KIVO.INI"));
        ini.WriteString(QStringLiteral("global"), QStringLiteral("databasefile"), catalogueFile);
        m_password = ini.ReadString(QStringLiteral("global"), QStringLiteral("databasepassword"), QString()).toStdString();
        platform::OverrideProgramFile(prog + QStringLiteral("KIVO"));
    }
    ~Installation() { platform::OverrideProgramFile(QString()); }
    const std::string& Password() const { return m_password; }

private:
    QTemporaryDir m_home;
    std::string m_password;
};

bool Exists(const QString& file)
{
    return QFile::exists(file);
}

// At start-up the connection is new and its page cache empty: every page a load reads comes from
// the file and is decrypted. Emptying the cache before each load measures that without a new
// connection's key derivation, and the same on both sides; kept warm, a catalogue larger than the
// cache (the synthetic one) would be read partly warm, in a proportion that differs by side.
void EmptyPageCache(sqlite3* db)
{
    sqlite3_db_release_memory(db);
}
void EmptyPageCache(cDatabaseSQLite& database)
{
    database.executeSQL(QStringLiteral("PRAGMA shrink_memory"));
}

// ---- the cache ---------------------------------------------------------------------------------

void CacheLoad(benchmark::State& state, Catalogue catalogue)
{
    if (!Exists(catalogue.file)) {
        state.SkipWithError(("missing " + catalogue.file.toStdString()).c_str());
        return;
    }
    Installation installation(catalogue.file);
    cDatabaseSQLite database(catalogue.file, 1, true);
    const cHKDatabaseRegistration registration(database);
    database.connect();
    cQK97Cache& cache = GetQK97Cache();
    FillProductGroupLoaders(cache.getLoaders());
    FillConnectionLoaders(cache.getLoaders());
    Measure(
        state,
        [&] {
            cache.loadAll(nullptr, nullptr);
            benchmark::DoNotOptimize(cache.getConstructionDispatchList(nullptr, nullptr));
        },
        // Freeing the last load's objects is no part of a load.
        [&] {
            cache.clear();
            EmptyPageCache(database);
        });
    cache.clear();
}

// ---- the bare reference ------------------------------------------------------------------------

struct Bare {
    sqlite3* db = nullptr;
    ~Bare() { sqlite3_close(db); }
};

long ReadAll(sqlite3* db, const char* sql, long& checksum)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(statement, c); break;
            case SQLITE_FLOAT: checksum += long(sqlite3_column_double(statement, c)); break;
            case SQLITE_TEXT: checksum += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) ? 1 : 0); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

long BareLoad(sqlite3* db, long& checksum)
{
    // Under one read transaction, as the cache loads: each statement on its own would start a
    // transaction of its own and read and decrypt the file's first page again.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    long rows = 0;
    for (const char* sql : kStatements)
        rows += ReadAll(db, sql, checksum);
    // The mounting structure: its text rows, then the structure row and the links of each.
    sqlite3_stmt* texts = nullptr;
    sqlite3_prepare_v2(db, kStructureTexts, -1, &texts, nullptr);
    // Columns of the text table: HerstellerNr, StrukturNr, Sprache, StrukturHauptText,
    // StrukturUnterText.
    while (sqlite3_step(texts) == SQLITE_ROW) {
        ++rows;
        checksum += sqlite3_column_bytes(texts, 3) + sqlite3_column_bytes(texts, 4);
        const int number = sqlite3_column_int(texts, 1);
        if (ReadAll(db, StructureSql(sqlite3_column_int(texts, 0), number).c_str(), checksum) > 0)
            rows += ReadAll(db, LinkSql(number).c_str(), checksum) + 1;
    }
    sqlite3_finalize(texts);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rows;
}

// Opens the catalogue as the database layer does (read-write, the settings' password).
bool OpenBare(Bare& bare, const Catalogue& catalogue, const Installation& installation)
{
    return sqlite3_open_v2(QFile::encodeName(catalogue.file).constData(), &bare.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_key(bare.db, installation.Password().data(), int(installation.Password().size())) == SQLITE_OK
        && sqlite3_exec(bare.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BareRead(benchmark::State& state, Catalogue catalogue)
{
    if (!Exists(catalogue.file)) {
        state.SkipWithError(("missing " + catalogue.file.toStdString()).c_str());
        return;
    }
    Installation installation(catalogue.file);
    Bare bare;
    if (!OpenBare(bare, catalogue, installation)) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    long checksum = 0;
    long rows = 0;
    Measure(
        state,
        [&] {
            rows = BareLoad(bare.db, checksum);
            benchmark::DoNotOptimize(checksum);
        },
        [&] { EmptyPageCache(bare.db); });
    state.counters["rows"] = double(rows);
}

// ---- the database layer alone ------------------------------------------------------------------

// The same statements through the database layer the loaders read with (queries into in-memory
// results, tables by name), walking the rows without building catalogue objects: where the time
// goes between the bare read and the cache.
void LayerLoad(cDatabaseSQLite& database, long& checksum)
{
    const auto walk = [&checksum](cDataSet& rows) {
        for (rows.First(); !rows.Eof(); rows.Next())
            checksum += rows.FieldCount();
    };
    for (int i = 0; i < kJoins; ++i)
        walk(*database.createNewQuery(QString::fromLatin1(kStatements[i])));
    for (const char* table : kTables)
        walk(*database.createNewTable(QString::fromLatin1(table), true));
    const std::unique_ptr<cDataSet> texts = database.createNewQuery(QString::fromLatin1(kStructureTexts));
    const platform::db::Field& maker = texts->FieldByName(QStringLiteral("HerstellerNr"));
    const platform::db::Field& number = texts->FieldByName(QStringLiteral("StrukturNr"));
    for (texts->First(); !texts->Eof(); texts->Next()) {
        const std::unique_ptr<cDataSet> structure =
            database.createNewQuery(QString::fromStdString(StructureSql(maker.AsInteger(), number.AsInteger())));
        if (structure->RecordCount() > 0)
            walk(*database.createNewQuery(QString::fromStdString(LinkSql(number.AsInteger()))));
    }
}

void LayerRead(benchmark::State& state, Catalogue catalogue)
{
    if (!Exists(catalogue.file)) {
        state.SkipWithError(("missing " + catalogue.file.toStdString()).c_str());
        return;
    }
    Installation installation(catalogue.file);
    cDatabaseSQLite database(catalogue.file, 1, true);
    database.connect();
    long checksum = 0;
    Measure(
        state,
        [&] {
            LayerLoad(database, checksum);
            benchmark::DoNotOptimize(checksum);
        },
        [&] { EmptyPageCache(database); });
}

} // namespace

int main(int argc, char** argv)
{
    const Catalogue catalogues[] = {
        {"sample", QStringLiteral(KIVO_DIST_DIR "/db/KIVO.db")},
        {"x20", QStringLiteral(KIVO_SYNTHETIC_CATALOGUE)},
    };
    for (const Catalogue& c : catalogues) {
        Configured(benchmark::RegisterBenchmark((std::string("BareRead/") + c.name).c_str(), BareRead, c)
                       ->Unit(benchmark::kMicrosecond));
        Configured(benchmark::RegisterBenchmark((std::string("LayerRead/") + c.name).c_str(), LayerRead, c)
                       ->Unit(benchmark::kMicrosecond));
        Configured(benchmark::RegisterBenchmark((std::string("CacheLoad/") + c.name).c_str(), CacheLoad, c)
                       ->Unit(benchmark::kMicrosecond));
    }
    return RunBenchmarks(argc, argv);
}
