// What a loader pays per row to find its columns: 20,000 rows of 30 catalogue column names,
// each row read by name (the literal names a loader writes), against the same rows read through
// the columns resolved once before the loop. Both read the same values; the difference is the
// look-up; the counter "per_row" gives each side's time a row. Compare the medians of their
// processor times over the repetitions (bench/goals.py).

#include "bench/Measure.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 20000;

// Names as the loaders spell them, of the lengths the catalogue has.
const QString& Name(int i)
{
    static const QString names[] = {
        QStringLiteral("HerstellerNr"),      QStringLiteral("ProdukteGruppeNr"),
        QStringLiteral("ModellNr"),          QStringLiteral("LaengeNr"),
        QStringLiteral("Bauhoehe"),          QStringLiteral("Bautiefe"),
        QStringLiteral("Nabenabstand"),      QStringLiteral("Normleistung"),
        QStringLiteral("Exponent"),          QStringLiteral("Wasserinhalt"),
        QStringLiteral("Gewicht"),           QStringLiteral("Preis"),
        QStringLiteral("PreisProMeter"),     QStringLiteral("Mehrpreis"),
        QStringLiteral("MehrpreisMode"),     QStringLiteral("AusfModellGruppeNr"),
        QStringLiteral("AnschlussGruppeNr"), QStringLiteral("BefMatGruppenNr"),
        QStringLiteral("MinLaenge"),         QStringLiteral("MaxLaenge"),
        QStringLiteral("Ausschlussnummer"),  QStringLiteral("Leistungsabweichung"),
        QStringLiteral("Grundpreis"),        QStringLiteral("Elementabstufung"),
        QStringLiteral("MinElementzahl"),    QStringLiteral("MaxElementzahl"),
        QStringLiteral("Heizkoerpertyp"),    QStringLiteral("Aufbaukennzahl"),
        QStringLiteral("GewichtsGrenze"),    QStringLiteral("Flags"),
    };
    return names[i];
}
constexpr int kNames = 30;

struct Rows {
    QTemporaryDir folder;
    std::unique_ptr<platform::db::Connection> connection;
    std::unique_ptr<platform::db::Query> query;
};

// 20,000 rows of 30 integer columns, read from an empty plain database file.
Rows& Result()
{
    static Rows rows = [] {
        Rows r;
        const QString path = r.folder.filePath(QStringLiteral("rows.db"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.close();
        r.connection = std::make_unique<platform::db::Connection>();
        r.connection->SetDriverName(QStringLiteral("SQLite"));
        r.connection->Params().Add(QStringLiteral("Database"), path);
        r.connection->Open();
        QString columns;
        for (int c = 0; c < kNames; ++c)
            columns += QStringLiteral("%1i + %2 AS %3").arg(c ? QStringLiteral(", ") : QString()).arg(c).arg(Name(c));
        r.query = std::make_unique<platform::db::Query>(r.connection.get());
        r.query->SetSQL(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT %2 FROM n")
                .arg(kRows)
                .arg(columns));
        r.query->Open();
        if (r.query->RecordCount() != kRows || r.query->FieldCount() != kNames)
            std::abort();
        return r;
    }();
    return rows;
}

void ByNameOnEveryRow(benchmark::State& state)
{
    platform::db::Query& rows = *Result().query;
    for (auto _ : state) {
        qint64 sum = 0;
        for (rows.First(); !rows.Eof(); rows.Next())
            for (int c = 0; c < kNames; ++c)
                sum += rows.FieldByName(Name(c)).AsLargeInt();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_row"] = PerItem(kRows);
}

void ResolvedOnce(benchmark::State& state)
{
    platform::db::Query& rows = *Result().query;
    for (auto _ : state) {
        std::vector<const platform::db::Field*> fields;
        fields.reserve(kNames);
        for (int c = 0; c < kNames; ++c)
            fields.push_back(&std::as_const(rows).Fields(rows.ColumnIndex(Name(c))));
        qint64 sum = 0;
        for (rows.First(); !rows.Eof(); rows.Next())
            for (const platform::db::Field* field : fields)
                sum += field->AsLargeInt();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_row"] = PerItem(kRows);
}

} // namespace

int main(int argc, char** argv)
{
    Configured(benchmark::RegisterBenchmark("ByNameOnEveryRow", ByNameOnEveryRow)->Unit(benchmark::kMillisecond));
    Configured(benchmark::RegisterBenchmark("ResolvedOnce", ResolvedOnce)->Unit(benchmark::kMillisecond));
    return RunBenchmarks(argc, argv);
}
