#pragma once
// A throw-away installation for the fuzz targets that read files as the program does: a home
// and settings folders of their own, a program folder, and optionally the shipped sample
// catalogue (data/catalogue) as a plain SQLite file, registered as the program's database with
// the model loaders installed.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/models/ModelLoaders.h"
#include "platform/Exception.h"
#include "platform/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fuzzinstallation {

// The catalogue's readers, as the program installs them at its start.
inline void InstallCatalogueReaders()
{
    GetQK97Cache().setLoaders(CatalogueLoaders());
}

class cInstallation {
public:
    explicit cInstallation(bool withCatalogue) : m_dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-inst-XXXXXX"))
    {
        const QString root = m_dir.path();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KIVO_PROGRAMDATA"}) {
            const QString folder = root + u'/' + QString::fromLatin1(name);
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
        const QString prog = root + QStringLiteral("/Prog/");
        QDir().mkpath(prog + QStringLiteral("db"));
        platform::OverrideProgramFile(prog + QStringLiteral("KIVO"));
        cKIVOErrorHandler::GetInstance()->SetTarget(&m_silent);
        if (!withCatalogue)
            return;
        const QByteArray sql = Read(QStringLiteral(KIVO_SOURCE_DIR "/data/catalogue/schema.sql"))
                             + Read(QStringLiteral(KIVO_SOURCE_DIR "/data/catalogue/sample.sql"));
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(prog + QStringLiteral("db/catalogue.db")).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                != SQLITE_OK
            || sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_close(db);
        m_database = std::make_unique<cDatabaseSQLite>(QStringLiteral("db\\catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
        m_registration = std::make_unique<cHKDatabaseRegistration>(*m_database);
        InstallCatalogueReaders();
    }

    QString Folder() const { return m_dir.path(); }

private:
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return file.readAll();
    }

    QTemporaryDir m_dir;
    cKIVOErrorHandlerNoMsg m_silent;
    std::unique_ptr<cDatabaseSQLite> m_database;
    std::unique_ptr<cHKDatabaseRegistration> m_registration;
};

inline void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// What a load answers; false too when it raised one of the program's errors.
template <class Load>
bool Loaded(Load load)
{
    try {
        return load();
    } catch (const eHKProgError& error) {
        error.MarkHandled();
    } catch (const platform::Exception&) {
    }
    return false;
}

inline void Write(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
}

inline QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fuzzinstallation
