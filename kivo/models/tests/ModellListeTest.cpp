// Model lists read on both roads, filled into selection lists and served by the cache, and the
// search of a model by the article code a user types.

#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/models/ClsTextEdit.h"
#include "kivo/models/tests/ModelRows.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/models/ModelLoaders.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/common/ClsHKProgError.h"
#include "platform/Strings.h"

#include <gtest/gtest.h>

namespace {

using namespace modelrows;

// Models 3, 1 and 2 of group 100 (rows in that order), 1 of group 101, model 4 of group 100 only
// with a French text.
QString ListRows()
{
    return ModelGroup(100, 2) + ModelGroup(101, 2) + ModelRow(1, 100, 3) + ModelRow(1, 100, 1) + ModelRow(1, 100, 2)
         + ModelRow(1, 101, 1) + ModelRow(1, 100, 4) + ModelText(1, 100, 3, 1, QStringLiteral("C3"), QStringLiteral("Drei"))
         + ModelText(1, 100, 1, 1, QStringLiteral("C1"), QStringLiteral("Eins"))
         + ModelText(1, 100, 2, 1, QStringLiteral("C2"), QStringLiteral("Zwei"))
         + ModelText(1, 101, 1, 1, QStringLiteral("D1"), QStringLiteral("Anders"))
         + ModelText(1, 100, 4, 2, QStringLiteral("C4"), QStringLiteral("Quatre"));
}

QStringList TextsOf(const platform::Strings& strings)
{
    QStringList texts;
    for (int i = 0; i < strings.Count(); ++i)
        texts << strings.String(i);
    return texts;
}

struct cOddModels : cHKProgFilter {
    bool IsValidModell(const cModell& model) const override { return model.GetModellKey().GetModellNr() % 2 == 1; }
};

struct cNoModels : cHKProgFilter {};

struct cCodeText : cTextEdit {
    QString GetText(const cModell& model) const override { return QStringLiteral("#") + model.GetHerstellerCode(); }
};

class ModelList : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
    std::vector<int> NumbersOf(const cModellListe& list)
    {
        std::vector<int> numbers;
        for (int i = 0; i < list.Count(); ++i)
            numbers.push_back(list.GetAt(i)->GetModellKey().GetModellNr());
        return numbers;
    }
};

} // namespace

TEST_F(ModelList, ReadThroughSqlWithTheirTexts)
{
    Open(ListRows());
    cModellListe list;
    RecordingProgress progress;
    list.load(*database, cProdukteGruppeKey(1, 100), &progress);
    // Model 4 has no German text and so is not in the German list; the catalogue gives the rows
    // in key order.
    EXPECT_EQ(NumbersOf(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.GetAt(0)->GetModellText(), QStringLiteral("Eins"));
    EXPECT_TRUE(progress.calls.isEmpty());

    EXPECT_EQ(list.IndexOf(cModellKey(1, 100, 3)), 2);
    // The maker takes no part in the key.
    EXPECT_EQ(list.IndexOf(cModellKey(2, 100, 3)), 2);
    EXPECT_EQ(&list.get(cModellKey(7, 100, 1)), list.GetAt(0));
    EXPECT_EQ(list.IndexOf(cModellKey(1, 101, 1)), -1);
    try {
        list.get(cModellKey(1, 100, 9));
        FAIL() << "no error";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.UserText(), QStringLiteral("fatal: cModellListe::get failed"));
        EXPECT_EQ(error.Caption(), QStringLiteral("fatal"));
    }

    cModellListe empty;
    empty.load(*database, cProdukteGruppeKey(1, 105), nullptr);
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(ModelList, ReadFromWholeTablesWithEveryModelOfTheGroupOnly)
{
    Use<cKeyedTablesDatabase>(ListRows());
    cModellListe list;
    RecordingProgress progress;
    list.load(*database, cProdukteGruppeKey(1, 100), &progress);
    // Every model of the group in table order, also the one without a German text, and nothing
    // of group 101.
    EXPECT_EQ(NumbersOf(list), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(list.GetAt(0)->GetModellText(), QStringLiteral("Drei"));
    EXPECT_EQ(list.GetAt(3)->GetModellText(), QString());
    EXPECT_EQ(progress.calls, QStringList({"max 1000", "pos 0", "pos 1", "pos 2", "pos 3"}));
}

TEST_F(ModelList, FillsSelectionListsWithCombinedNumbers)
{
    Open(ListRows());
    cModellListe list;
    list.load(*database, cProdukteGruppeKey(1, 100), nullptr);
    platform::StringList strings;
    strings.Add(QStringLiteral("old entry"));

    list.FillStrings(strings, nullptr, nullptr);
    EXPECT_EQ(TextsOf(strings), QStringList({"Eins", "Zwei", "Drei"}));
    EXPECT_EQ(strings.Object(2), 1000003);
    EXPECT_EQ(cModellKey(int(strings.Object(1))).GetModellNr(), 2);

    const cOddModels odd;
    const cCodeText codes;
    list.FillStrings(strings, &odd, &codes);
    EXPECT_EQ(TextsOf(strings), QStringList({"#C1", "#C3"}));

    const cNoModels none;
    list.FillStrings(strings, &none, nullptr);
    EXPECT_EQ(strings.Count(), 0);
}

TEST_F(ModelList, TheCacheServesSingleModelsFromALoadedList)
{
    Open(ListRows());
    cQK97Cache& cache = GetQK97Cache();
    // Before the list is loaded a missing model reads as not valid.
    const cModell* missing = cache.getModell(cModellKey(1, 100, 9));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsValid());

    const cModellListe* list = cache.getModellListe(nullptr, cProdukteGruppeKey(1, 100), nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cache.getModellListe(nullptr, cProdukteGruppeKey(1, 100), nullptr), list);
    EXPECT_EQ(cache.getModell(cModellKey(1, 100, 2)), list->GetAt(1));
    // Once the list is there, a key it lacks is the list's error.
    EXPECT_THROW(
        try { cache.getModell(cModellKey(1, 100, 9)); } catch (const eHKProgError& error) {
            error.MarkHandled();
            throw;
        },
        eHKProgError);
}

TEST_F(ModelList, FindsAModelByTheCodeTheUserTypes)
{
    // Text rows in table order: 100/1 "PL 22-600" (German) and "PL 22-600 F" (French), 100/2
    // "PL 22-900", 100/3 empty; electric-only codes: 100/5 "BE 1200", 100/6 "BE 1200 X".
    Open(ModelGroup(100, 2) + ModelRow(1, 100, 5, {{"CodeOnlyElektro", "'BE 1200'"}})
         + ModelRow(1, 100, 6, {{"CodeOnlyElektro", "'BE 1200 X'"}}) + ModelRow(1, 100, 7, {{"CodeOnlyElektro", "'PL22-900'"}})
         + ModelText(1, 100, 1, 1, QStringLiteral("PL 22-600"), QStringLiteral("a"))
         + ModelText(1, 100, 1, 2, QStringLiteral("PL 22-600 F"), QStringLiteral("b"))
         + ModelText(1, 100, 2, 1, QStringLiteral("PL22-900"), QStringLiteral("c"))
         + ModelText(1, 100, 3, 1, QString(), QStringLiteral("d")));
    struct Case {
        const char* code;
        int model;
        bool elektro;
    };
    const Case cases[] = {
        // Lower case and a blank inside still match the stored code exactly.
        {"pl22 - 600", 1, false},
        {" PL22-600F ", 1, false},
        // Contained in two text codes and equal to none: the first row in table order.
        {"22-", 1, false},
        // An exact text code wins over the same code among the electric-only ones.
        {"PL22-900", 2, false},
        // Found exactly among the electric-only codes only.
        {"be1200", 5, true},
        {"BE1200X", 6, true},
        // Only contained in an electric-only code: the candidate, not electric.
        {"1200X", 6, false},
        // Blanks only match the first empty code, searched among the texts first.
        {"   ", 3, false},
        {"nothing", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        bool elektro = !c.elektro;
        const cModellKey key = FindModellByCode(*database, QString::fromLatin1(c.code), elektro, nullptr);
        EXPECT_EQ(key.GetModellNr(), c.model);
        EXPECT_EQ(key.GetProdukteGruppeNr(), c.model ? 100 : 0);
        EXPECT_EQ(elektro, c.elektro);
    }
    RecordingProgress progress;
    bool elektro = false;
    FindModellByCode(*database, QStringLiteral("BE1200"), elektro, &progress);
    // Four text rows and the first model row passed before the exact electric-only match.
    EXPECT_EQ(progress.calls, QStringList({"max 7", "pos 1", "pos 2", "pos 3", "pos 4"}));
}

// The loaders the program's start hands to the product-data cache: every one filled, so the cache
// takes them.
TEST_F(ModelList, TheCatalogueLoadersFillEveryLoaderOfTheCache)
{
    EXPECT_NO_THROW(GetQK97Cache().setLoaders(CatalogueLoaders()));
}
