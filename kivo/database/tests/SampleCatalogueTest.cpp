// The product-data cache over the shipped sample catalogue and the shipped language files: the
// start-up load as the program runs it, and what the tables of this subsystem hand out.

#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsBefestigungsStruktur.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/database/ClsHersteller.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/database/testing/DatabaseFixture.h"

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/ShippedCatalogue.h"

#include <gtest/gtest.h>

namespace {

class SampleCatalogue : public ShippedCatalogue {};

// Reads the fourth part of each entry's key in list order, so the comparisons below check the
// order of the entries as well as which ones are there.
QList<int> SurchargeNumbers(const cConstructionDispatchList& list)
{
    QList<int> numbers;
    for (int i = 0; i < list.size(); ++i)
        numbers << list.get(i).getKey().GetKey4();
    return numbers;
}

// Flattens the two levels into one string per main entry, such as
// "Wandmontage=Konsolen,Badheizkörper-Halter". A main entry without sub-entries would still give a
// line, ending in "=".
QStringList Tree(const cBefestigungsStruktur& tree)
{
    QStringList lines;
    for (int m = 0; m < tree.size(); ++m) {
        QStringList subs;
        for (int s = 0; s < tree.get(m).size(); ++s)
            subs << tree.get(m).get(s).getText();
        lines << tree.get(m).getText() + u'=' + subs.join(u',');
    }
    return lines;
}

} // namespace

TEST_F(SampleCatalogue, StartUpLoadAndWhatItHandsOut)
{
    InstallLoadersReadingNothing();
    cQK97Cache& cache = GetQK97Cache();
    RecordingProgress progress;
    cache.loadAll(nullptr, &progress);
    // Looked at right after the load and again at the end of the test, so that something shown by
    // the load can be told from something shown by the look-ups.
    EXPECT_TRUE(display.shown.isEmpty());
    EXPECT_TRUE(progress.calls.contains(QStringLiteral("start Ausführungen und Anschlussdimensionen werden geladen ...")));
    EXPECT_TRUE(progress.calls.contains(QStringLiteral("start Längengruppen werden geladen ...")));

    const cConstructionDispatchList& dispatch = *cache.getConstructionDispatchList(nullptr, nullptr);
    EXPECT_EQ(dispatch.size(), 22);
    // Model 9 of the panel radiators is a type 22: it also gets the options of model group 2.
    EXPECT_EQ(SurchargeNumbers(dispatch.getForModel(cModellKey(1, 100, 9), 2)), QList<int>({20, 21}));
    EXPECT_EQ(SurchargeNumbers(dispatch.getForModel(cModellKey(1, 100, 5), 2)), QList<int>({20}));
    // Same model key as the line above, so the change from 20 to 5 and 6 comes from the second
    // argument, the model group, alone.
    EXPECT_EQ(SurchargeNumbers(dispatch.getForModel(cModellKey(1, 100, 5), 1)), QList<int>({5, 6}));
    const cConstructionDispatch* bent = dispatch.find(cConstructionDispatchKey(1, 210, 1, 22, 22));
    // The ASSERT form leaves the test here on null; an EXPECT would go on and dereference it
    // below.
    ASSERT_NE(bent, nullptr);
    EXPECT_DOUBLE_EQ(bent->getGrundpreis(), 9999.99);
    EXPECT_TRUE(bent->isSkizzeNoetig());

    const cBefMatListe& mounting = *cache.getBefMatListe(nullptr);
    ASSERT_NE(mounting.getArtikel(101), nullptr);
    EXPECT_EQ(mounting.getArtikel(101)->getBezeichnungKurz(), QStringLiteral("Bohrkonsole BK 1"));
    EXPECT_EQ(mounting.getArtikel(101)->getLinkText(), QStringLiteral("Stahl,\"Verkehrsweiss RAL 9016\",2 Stk."));
    // None of the expected numbers is 0, so a value the call left unwritten would show up in the
    // comparison.
    int parent = 0, type = 0, nr = 0;
    ASSERT_TRUE(mounting.getArtikelInfo(QStringLiteral("BM-WH"), parent, type, nr));
    EXPECT_EQ(std::vector<int>({parent, type, nr}), std::vector<int>({10, 40, 401}));
    const cBefMatGruppe walls(1, 1, true);
    ASSERT_EQ(walls.size(), 5);
    // Index 4 is the last of the five entries, which is why the count is asserted first.
    EXPECT_EQ(walls.get(4).getBefestigungNr(), 105);
    EXPECT_TRUE(walls.get(4).isKeinArtikel());

    const cBefestigungsStruktur& structure = *cache.getBefestigungsStruktur(nullptr, nullptr);
    EXPECT_EQ(Tree(structure),
              QStringList({"Wandmontage=Konsolen,Badheizkörper-Halter", "Bodenmontage=Standfüsse", "Deckenmontage=Abhängung"}));
    // A main entry with nothing left is absent from the filtered tree: a kept but empty
    // Deckenmontage would appear as "Deckenmontage=" and fail the comparison.
    EXPECT_EQ(Tree(*structure.filterForModel(1, 100, 9)), QStringList({"Wandmontage=Konsolen", "Bodenmontage=Standfüsse"}));
    EXPECT_EQ(Tree(*structure.filterForModel(1, 100, 5)), QStringList({"Wandmontage=Konsolen"}));
    EXPECT_EQ(Tree(*structure.filterForModel(1, 120, 1)), QStringList({"Deckenmontage=Abhängung"}));

    const cLaengenGruppe& widths = *cache.getLaengenGruppe(nullptr, cLaengenGruppeKey(1, 300, 1));
    ASSERT_EQ(widths.Count(), 4);
    EXPECT_EQ(widths.GetAt(3).GetLaenge(), 750);
    EXPECT_TRUE(widths.GetAt(3).IsSonderlaenge());
    EXPECT_GT(cache.getLaengenListe(nullptr, cProdukteGruppeKey(1, 100))->Count(), 5);

    const cHKFarbListe& ral = *cache.getFarbListe(nullptr, 2);
    ASSERT_EQ(ral.Count(), 4);
    EXPECT_EQ(ral.GetAt(0).GetCode(), QStringLiteral("3000"));
    EXPECT_EQ(ral.GetAt(0).GetRGB(), 0xAF2B1E);
    EXPECT_EQ(cache.getFarbListe(nullptr, 3)->GetAt(0).GetRGB(), cHKFarbe::NoColor);

    ASSERT_NE(cache.getHersteller(1), nullptr);
    EXPECT_EQ(cache.getHersteller(1)->getRundenAuf(), 2);
    // An unknown maker number gives null without anything being shown, as the last check confirms.
    EXPECT_EQ(cache.getHersteller(2), nullptr);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(SampleCatalogue, EveryLanguageLoadsTheSameCatalogue)
{
    cQK97Cache& cache = GetQK97Cache();
    for (int language = 1; language <= 3; ++language) {
        // Each cDialogSprache() is a new temporary, so the number set on this one reaches the next
        // line's only because the language is kept outside the object.
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
        // The tables of the previous pass have to go first, or the checks below could be met by
        // texts loaded in the earlier language.
        cache.clear();
        InstallLoadersReadingNothing();
        cache.loadAll(nullptr, nullptr);
        EXPECT_EQ(cache.getConstructionDispatchList(nullptr, nullptr)->size(), 22) << language;
        // Languages count from 1 and the texts of an entry from 0, so language 3 reads text 2.
        EXPECT_FALSE(cache.getConstructionDispatchList(nullptr, nullptr)->get(0).getText(language - 1).isEmpty());
        EXPECT_EQ(cache.getBefestigungsStruktur(nullptr, nullptr)->size(), 3) << language;
        EXPECT_FALSE(cache.getBefMatListe(nullptr)->getArtikel(401)->getLinkText().isEmpty()) << language;
    }
    EXPECT_TRUE(display.shown.isEmpty());
}
