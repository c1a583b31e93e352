#pragma once
// The shipped sample catalogue (data/catalogue) with hostile rows, as the fuzz targets of the
// catalogue's readers meet it: each input is lines of "table|column|value" (every row of the
// table gets the value) or "table|column|value|rowid" (one row), and "table|*|" deletes the
// table's rows (or one row with a rowid). A value is stored as an integer when it reads as one,
// as NULL for "NULL", else as text with "\n" read as a line break; names the schema does not
// know leave the catalogue as it is. The catalogue is a plain SQLite file registered as the
// program's database, in a throw-away installation with the loaders installed.

#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/fuzz/FuzzInstallation.h"

#include <QFile>
#include <QStringList>

namespace hostilecatalogue {

class cHostileCatalogue {
public:
    cHostileCatalogue() : m_installation(false)
    {
        const QByteArray sql = fuzzinstallation::Read(QStringLiteral(KIVO_SOURCE_DIR "/data/catalogue/schema.sql"))
                             + fuzzinstallation::Read(QStringLiteral(KIVO_SOURCE_DIR "/data/catalogue/sample.sql"));
        fuzzinstallation::Require(!sql.isEmpty());
        m_template = Folder() + QStringLiteral("/template.db");
        sqlite3* db = Open(m_template);
        fuzzinstallation::Require(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_close(db);
        QFile::remove(Folder() + QStringLiteral("/Prog/db/catalogue.db"));
    }

    QString Folder() const { return m_installation.Folder(); }

    // The catalogue of this input, registered.
    void Prepare(const std::uint8_t* data, std::size_t size)
    {
        m_registration.reset();
        m_database.reset();
        const QString file = Folder() + QStringLiteral("/Prog/db/catalogue.db");
        QFile::remove(file);
        fuzzinstallation::Require(QFile::copy(m_template, file));
        sqlite3* db = Open(file);
        const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
        int changes = 0;
        for (const QString& line : input.split(u'\n')) {
            if (++changes > 64)
                break;
            Apply(db, line.split(u'|'));
        }
        sqlite3_close(db);
        m_database = std::make_unique<cDatabaseSQLite>(QStringLiteral("db\\catalogue.db"), 1, true, cDatabaseSQLite::PlainFile{});
        m_registration = std::make_unique<cHKDatabaseRegistration>(*m_database);
        fuzzinstallation::InstallCatalogueReaders();
    }

private:
    static sqlite3* Open(const QString& path)
    {
        sqlite3* db = nullptr;
        fuzzinstallation::Require(
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK);
        return db;
    }

    // Names are taken only as the schema spells them; values only as bound parameters.
    static bool Known(sqlite3* db, const QString& table, const QString& column)
    {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = "SELECT 1 FROM pragma_table_info(?) WHERE name = ?";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return false;
        const QByteArray t = table.toUtf8(), c = column.toUtf8();
        sqlite3_bind_text(statement, 1, t.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, c.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        return found;
    }

    static void Apply(sqlite3* db, const QStringList& parts)
    {
        if (parts.size() < 3)
            return;
        const QString& table = parts[0];
        const QString& column = parts[1];
        const bool oneRow = parts.size() > 3;
        if (column == u"*" ? !TableExists(db, table) : !Known(db, table, column))
            return;
        const QByteArray quotedTable = '"' + table.toUtf8() + '"';
        QByteArray sql = column == u"*" ? "DELETE FROM " + quotedTable
                                        : "UPDATE " + quotedTable + " SET \"" + column.toUtf8() + "\" = ?1";
        if (oneRow)
            sql += " WHERE rowid = ?2";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            return;
        if (column != u"*") {
            QString value = parts[2];
            bool number = false;
            const qlonglong integer = value.toLongLong(&number);
            if (number)
                sqlite3_bind_int64(statement, 1, integer);
            else if (value == u"NULL")
                sqlite3_bind_null(statement, 1);
            else {
                const QByteArray text = value.replace(QStringLiteral("\\n"), QStringLiteral("\n")).toUtf8();
                sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (oneRow)
            sqlite3_bind_int64(statement, 2, parts[3].toLongLong());
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }

    static bool TableExists(sqlite3* db, const QString& table)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &statement, nullptr)
            != SQLITE_OK)
            return false;
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(statement, 1, t.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
        return found;
    }

    fuzzinstallation::cInstallation m_installation;
    QString m_template;
    std::unique_ptr<cDatabaseSQLite> m_database;
    std::unique_ptr<cHKDatabaseRegistration> m_registration;
};

} // namespace hostilecatalogue
