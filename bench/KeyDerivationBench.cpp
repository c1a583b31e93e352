// Opening the sample catalogue up to its first read: SQLCipher deriving the page key from the
// password, against the way the connection opens it, deriving the key itself
// (platform/db/KeyDerivation.h) and handing it over raw. Both side by side, pass for pass
// (TimePair: the counter "ratio" of each repetition), each repetition on the next processor. The
// two sides are two libraries' loops of the same hash, whose instruction count says nothing of
// their speed: this one is timed only.

#include "bench/Measure.h"
#include "platform/IniFile.h"
#include "platform/db/KeyDerivation.h"

#include <QFile>
#include <benchmark/benchmark.h>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <string>

namespace {

const QString kCatalogue = QStringLiteral(KIVO_DIST_DIR "/db/KIVO.db");

std::string Password()
{
    platform::IniFile ini(QStringLiteral(KIVO_DIST_DIR "/KIVO.INI"));
    return ini.ReadString(QStringLiteral("global"), QStringLiteral("databasepassword"), QString()).toStdString();
}

int Rounds(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    int rounds = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_default_kdf_iter", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        rounds = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return rounds;
}

// Opens, keys with `key` and reads the schema; false when the key does not open the file.
bool OpenAndRead(const std::string& key)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(kCatalogue).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                 && sqlite3_key(db, key.data(), int(key.size())) == SQLITE_OK
                 && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Both ways side by side (TimePair): the connection's raw key as the program's side, SQLCipher
// deriving the key itself as the reference.
void RawKeyAgainstLibrary(benchmark::State& state)
{
    const std::string password = Password();
    QFile file(kCatalogue);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("missing catalogue");
        return;
    }
    bool opened = true;
    TimePair(
        state,
        [&] {
            // What the connection does before it keys the file: the library's rounds, the file's salt.
            sqlite3* probe = nullptr;
            sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE, nullptr);
            const int rounds = Rounds(probe);
            sqlite3_close(probe);
            file.seek(0);
            const QByteArray salt = file.read(16);
            const QByteArray key = platform::db::Pbkdf2HmacSha1(QByteArray::fromStdString(password), salt, rounds, 32);
            std::string raw = "x'";
            raw += key.toHex().toStdString();
            raw += '\'';
            opened = OpenAndRead(raw) && opened;
        },
        [&] { opened = OpenAndRead(password) && opened; });
    if (!opened)
        state.SkipWithError("a key did not open the catalogue");
}

} // namespace

int main(int argc, char** argv)
{
    Configured(benchmark::RegisterBenchmark("RawKeyAgainstLibrary", RawKeyAgainstLibrary)->Unit(benchmark::kMillisecond));
    return RunBenchmarks(argc, argv);
}
