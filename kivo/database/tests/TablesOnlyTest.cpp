// The catalogue read by a database that offers whole tables only (no SQL) and no keyed access:
// the second road every loader keeps. No database of the program is of this kind; what matters is
// that nothing of another key slips in and that missing texts fall back as the loaders say.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/common/Kivoglobals.h"

#include <gtest/gtest.h>

namespace {

class cTablesOnlyDatabase : public cDatabaseSQLite {
public:
    using cDatabaseSQLite::cDatabaseSQLite;
    bool tablesOnly() const override { return true; }
};

class TablesOnly : public CacheTest {
protected:
    void OpenTablesOnly(const QString& rows) { Use<cTablesOnlyDatabase>(rows); }
};

} // namespace

TEST_F(TablesOnly, LengthsOfOneKeyOnly)
{
    OpenTablesOnly(
        QStringLiteral("INSERT INTO Laenge VALUES (1, 100, 1, 400, 0), (1, 105, 1, 999, 0), (2, 100, 1, 888, 0),"
                       " (1, 100, 2, 600, 1);"
                       "INSERT INTO LaengengruppeDef VALUES (1, 10, 3, 600, 0), (1, 10, 4, 500, 0), (1, 11, 3, 700, 0);"));
    cQK97Cache& cache = GetQK97Cache();
    const cLaengenListe& list = *cache.getLaengenListe(nullptr, cProdukteGruppeKey(1, 100));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetAt(0).GetLaenge(), 400);
    EXPECT_EQ(list.GetAt(1).GetLaenge(), 600);
    EXPECT_TRUE(list.GetAt(1).IsSonderlaenge());
    const cLaengenGruppe& group = *cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 10, 3));
    ASSERT_EQ(group.Count(), 1);
    EXPECT_EQ(group.GetAt(0).GetLaenge(), 600);
}

TEST_F(TablesOnly, RowsWithoutTheirTextsGetTheFallbacks)
{
    OpenTablesOnly(QStringLiteral(R"SQL(
INSERT INTO Ausfuehrungsgruppe VALUES (1, 2, 1, 10, 2, 'FF0000');
INSERT INTO Ausfuehrungsgruppetext VALUES (1, 2, 1, 1, '3000', 'Rot');
INSERT INTO Ausfuehrungsmodellgruppenintern VALUES (1, 12, 1, 'alle');
INSERT INTO Ausfuehrungszuteilung (HerstellerNr, ProdukteGruppeNr, AusfModellGruppeNr, ZuschlagNr, AusfuehrungsTyp,
  BeiWasserHK, BeiElektroWasserHK, BeiElektroHK, MussGewaehltWerden, ZusatzInfoNoetig, SkizzeNoetig, AusfGruppenNr,
  AnschlussgruppenNr, BefMatGruppenNr, Minimalanzahl, Maximalanzahl, MinLaenge, MaxLaenge, Ausschlussnummer,
  Leistungsabweichung, Grundpreis, PauschalMinimalPreis, Mehrpreis, MehrpreisMode) VALUES
  (1, 12, 1, 5, 1, 0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0);
INSERT INTO Ausfuehrungszuteilungtext VALUES (1, 12, 1, 5, 1, 'STD', 'Standard', '');
INSERT INTO Befestigungstyp VALUES (1, 10, 0);
INSERT INTO BefestigungstypText VALUES (1, 10, 1, 'Wand');
)SQL"));
    cQK97Cache& cache = GetQK97Cache();
    RecordingProgress progress;
    const cConstructionDispatchList& dispatch = *cache.getConstructionDispatchList(nullptr, &progress);
    // The whole table has a maximum; without keyed access no text is found.
    EXPECT_EQ(progress.calls, QStringList({QStringLiteral("start ") + GetTextById(1025), "max 1", "pos 1", "end"}));
    ASSERT_EQ(dispatch.size(), 1);
    EXPECT_EQ(dispatch.get(0).getText(0), QString());
    EXPECT_EQ(dispatch.get(0).getAusfGruppenNr(), 2);
    // A colour whose text row is not found is "???".
    const cHKFarbe& colour = cache.getFarbListe(nullptr, 2)->GetAt(0);
    EXPECT_EQ(colour.GetCode(), QStringLiteral("???"));
    EXPECT_EQ(colour.GetName(), QStringLiteral("???"));
    EXPECT_EQ(colour.GetRGB(), 0xFF0000);
    EXPECT_DOUBLE_EQ(colour.GetAddPrice().GetValue(), 1.1);
    // Types without a text row are skipped.
    EXPECT_EQ(cache.getBefMatListe(nullptr)->getGroup(10), nullptr);
    EXPECT_EQ(cache.getAusfModGrpLstIntern(nullptr, nullptr)->size(), 1);
}
