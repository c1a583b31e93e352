#pragma once
// A fresh installation per test with its own program settings file (holding the catalogue
// password), a recording message display, a recorded beep and catalogues built on demand in the
// program folder: encrypted with SQLCipher for the tests of the connection and its cipher, plain
// SQLite files for the loaders (each SQLCipher file costs two key derivations, a good part of a
// second per test, and the loaders do not care how the file is stored).

#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "platform/db/tests/TestDatabase.h"

#include <QStringList>

inline const QString kTestPassword = QStringLiteral("Tst-19-chars-pass#1");

// A display that records what the loaders ask of it.
struct RecordingProgress : cUrProgressHndl {
    QStringList calls;

protected:
    void DoStart(const QString& title) override { calls << QStringLiteral("start ") + title; }
    void DoSetMax(int max) override { calls << QStringLiteral("max %1").arg(max); }
    void DoSetPosition(int position) override { calls << QStringLiteral("pos %1").arg(position); }
    void DoEnd() override { calls << QStringLiteral("end"); }
};

class DatabaseTest : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        WriteProgramIni("[global]\ndatabasepassword=" + kTestPassword.toUtf8() + "\n");
        cDatabaseSQLite::SetBeep([this] { ++beeps; });
    }
    void TearDown() override
    {
        cDatabaseSQLite::SetBeep(nullptr);
        Installation::TearDown();
    }

    // A catalogue in the program folder's "db" folder; returns its full path.
    QString MakeCatalogue(const QString& sql, const QString& name = QStringLiteral("catalogue.db"),
                          const QString& password = kTestPassword) const
    {
        const QString path = Prog() + QStringLiteral("db/") + name;
        QDir().mkpath(Prog() + QStringLiteral("db"));
        kivotest::CreateDatabase(path, password, sql);
        return path;
    }

    // A plain (unencrypted) catalogue, to be opened with cDatabaseSQLite::PlainFile.
    QString MakePlainCatalogue(const QString& sql, const QString& name = QStringLiteral("catalogue.db")) const
    {
        return MakeCatalogue(sql, name, QString());
    }

    QStringList Shown(const QString& caption) const
    {
        QStringList texts;
        for (const auto& s : display.shown) {
            if (s.caption == caption)
                texts << s.text;
        }
        return texts;
    }

    RecordingDisplay display;
    int beeps = 0;
};

// Product groups with texts in the three languages, a manufacturer and a boolean or two.
inline const char* const kSmallCatalogue = R"SQL(
CREATE TABLE HERSTELLER (Nr INTEGER PRIMARY KEY, GueltigAb DATE, Zustand INTEGER, RundenAuf INTEGER);
INSERT INTO HERSTELLER VALUES (1, '2025-04-01', 0, 2), (2, NULL, 0, 1);
CREATE TABLE Produktegruppe (HerstellerNr INTEGER, ProdukteGruppeNr INTEGER, KritLamellen BOOLEAN,
                             Heizkoerpertyp SMALLINT);
INSERT INTO Produktegruppe VALUES (1, 100, 1, 1), (1, 120, 0, 7), (1, 210, 1, 1);
CREATE TABLE ProduktegruppeText (HerstellerNr INTEGER, ProdukteGruppeNr INTEGER, Sprache INTEGER,
                                 ProduktName VARCHAR(80));
INSERT INTO ProduktegruppeText VALUES
  (1, 100, 1, ' Planora '), (1, 100, 2, 'Planora plat'), (1, 100, 3, 'Planora piatto'),
  (1, 120, 1, 'Caelo'),     (1, 120, 2, 'Caelo FR'),
  (1, 210, 1, 'Tubea'),     (1, 210, 2, 'Tubea FR'),     (1, 210, 3, 'Tubea IT');
CREATE TABLE Leer (HerstellerNr INTEGER);
)SQL";

inline const QString kGroupJoin = QStringLiteral(
    "SELECT * FROM Produktegruppe INNER JOIN ProduktegruppeText ON Produktegruppe.HerstellerNr="
    "ProduktegruppeText.HerstellerNr AND Produktegruppe.ProdukteGruppeNr=ProduktegruppeText.ProdukteGruppeNr "
    "WHERE ProduktegruppeText.Sprache = ");
