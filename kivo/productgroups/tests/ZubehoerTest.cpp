// The accessory catalogue read by both kinds of database: articles with their texts and fourth
// texts, groups with their members, the assignments and the groups of a product group.

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/productgroups/ClsZubehoer.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/database/testing/ShippedCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Article 2 has no Italian text, article 3 no text at all; group 4 of maker 2 has the number of
// maker 1's group 4; member rows name a missing article (99) and a missing group (8).
const QString kAccessories = QStringLiteral(R"SQL(
INSERT INTO Zusatzmaterial VALUES (1, 1, 10.5, 1, 2), (1, 2, 20.0, 0, 0), (1, 3, 30.0, 0, -4);
INSERT INTO ZusatzmaterialText VALUES
  (1, 1, 1, ' A-1 ', 'Dialog 1', 'Name 1'), (1, 1, 2, 'A-1F', 'Dialogue 1', 'Nom 1'), (1, 1, 3, 'A-1I', 'Dialogo 1', 'Nome 1'),
  (1, 2, 1, 'A-2', 'Dialog 2', 'Name 2'), (1, 2, 2, 'A-2F', 'Dialogue 2', 'Nom 2');
INSERT INTO ZusatzmaterialgruppeCon VALUES
  (1, 4, ' Köpfe gratis '), (1, 5, 'gratis Halter gratis und gratis mehr'), (2, 4, 'Fremd'), (1, 6, 'Leer');
INSERT INTO ZusatzmaterialgruppeDef VALUES
  (1, 4, 1), (1, 4, 2), (1, 4, 1), (1, 5, 99), (1, 8, 1), (1, 5, 3), (2, 4, 1);
INSERT INTO Zusatzmaterialzuteilung VALUES
  (1, 100, 1, 5), (1, 100, 2, 4), (1, 200, 1, 4), (1, 100, 3, 4), (2, 100, 1, 6), (1, 100, 1, 77);
)SQL");

} // namespace

class Accessories : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        FillProductGroupLoaders(GetQK97Cache().getLoaders());
        // The directory must exist before the file can be written into it.
        QDir().mkpath(Prog() + QStringLiteral("language"));
        // Each numbered section maps the codes of one language to fourth texts. Code A-1F stands
        // in section 2 alone and A-2F in none, so a code looked up in the wrong section gives an
        // empty text.
        kivotest::WriteFile(Prog() + QStringLiteral("language/accessory.txt"),
                            "[1]\nA-1=Stahl,weiss\nA-2=Guss\n[2]\nA-1F=Acier,blanc\n[3]\nA-1I=Acciaio\n");
    }

    void OpenBoth(bool tablesOnly)
    {
        if (tablesOnly)
            Use<cKeyedTablesDatabase>(kAccessories);
        else
            Open(kAccessories);
    }

    // Lists the article numbers in the group's own order and keeps duplicates, so the tests can
    // see an article that is held twice.
    static std::vector<int> Members(const cZubehoerGroup& group)
    {
        std::vector<int> numbers;
        for (int i = 0; i < group.Count(); ++i)
            numbers.push_back(group.Get(i).GetZusatzmatNr());
        return numbers;
    }
};

TEST_F(Accessories, ArticlesWithTheirTextsOnBothRoads)
{
    // With SQL an article stands in the language of the dialog only, in every slot; the table
    // walk keeps each language in its slot and an article without texts too.
    SetLanguage(2);
    for (const bool tablesOnly : {false, true}) {
        SCOPED_TRACE(tablesOnly);
        OpenBoth(tablesOnly);
        cZubehoerArtikelLst articles;
        articles.load();
        // Article 3 has no text row: the SQL road leaves it out, while the table walk keeps it
        // with empty texts.
        ASSERT_EQ(articles.Count(), tablesOnly ? 3 : 2);
        // The reference stays tied to the loaded article, so the language changes below show what
        // its slots hold without another load.
        const cZubehoerArtikel& first = articles.Get(articles.find(1, 1));
        EXPECT_EQ(first.GetHerstellerCode(), QStringLiteral("A-1F"));
        EXPECT_EQ(first.GetBezeichnung(), QStringLiteral("Nom 1"));
        EXPECT_EQ(first.GetText4(), QStringLiteral("Acier,blanc"));
        EXPECT_DOUBLE_EQ(first.GetPreis(), 10.5);
        EXPECT_TRUE(first.GetNurMitHK());
        // The last column of article 1 names article 2 as additional. The 0 of article 2 and the
        // -4 of article 3 both give an empty list.
        EXPECT_EQ(first.GetZusatzArtikel(), std::vector<int>{2});
        EXPECT_TRUE(articles.Get(articles.find(1, 2)).GetZusatzArtikel().empty());

        SetLanguage(1);
        EXPECT_EQ(first.GetHerstellerCode(), tablesOnly ? QStringLiteral("A-1") : QStringLiteral("A-1F"));
        // The fourth text follows each slot's own code: the SQL road looks the French code up in
        // every section.
        EXPECT_EQ(first.GetText4(), tablesOnly ? QStringLiteral("Stahl,weiss") : QString());
        SetLanguage(3);
        // On the table road the missing Italian text stays empty; a supported language doesn't
        // fall back to another slot.
        EXPECT_EQ(articles.Get(articles.find(1, 2)).GetHerstellerCode(), tablesOnly ? QString() : QStringLiteral("A-2F"));
        if (tablesOnly) {
            const cZubehoerArtikel& bare = articles.Get(articles.find(1, 3));
            EXPECT_EQ(bare.GetBezeichnung(), QString());
            EXPECT_TRUE(bare.GetZusatzArtikel().empty());
        }
        // The maker comes first in the lookup: article 1 exists for maker 1 but not for maker 2.
        EXPECT_EQ(articles.find(2, 1), -1);
        // Back to French before the next pass, because the SQL road reads its texts in the
        // language set at the time of loading.
        SetLanguage(2);
    }
}

TEST_F(Accessories, LanguagesWithoutSlotReadTheFirst)
{
    // The article is built directly with three codes and three names, so this test needs no
    // database.
    const cZubehoerArtikel article(1, 1, {"de", "fr", "it"}, {}, {"De", "Fr", "It"}, {}, 0.0, false, 0);
    // Languages 1 to 3 read their own slot; 4 and 5 have none and read "de" from the first.
    for (const auto& [language, code] : {std::pair{1, "de"}, {2, "fr"}, {3, "it"}, {4, "de"}, {5, "de"}}) {
        cDialogSprache().SetNewLanguage(language);
        EXPECT_EQ(article.GetHerstellerCode(), QString::fromLatin1(code)) << language;
    }
}

TEST_F(Accessories, TableWithoutAdditionalArticleColumn)
{
    Open(kAccessories);
    // The rebuilt table lacks the fifth column. Loading must still succeed, with no additional
    // articles for either row.
    Execute(
        QStringLiteral("DROP TABLE Zusatzmaterial;"
                       "CREATE TABLE Zusatzmaterial (HerstellerNr INTEGER, ZusatzmatNr INTEGER, Preis REAL, NurMitHK BOOLEAN);"
                       "INSERT INTO Zusatzmaterial VALUES (1, 1, 10.5, 1), (1, 2, 20.0, 0)"));
    cZubehoerArtikelLst articles;
    articles.load();
    ASSERT_EQ(articles.Count(), 2);
    EXPECT_TRUE(articles.Get(0).GetZusatzArtikel().empty());
}

TEST_F(Accessories, GroupsMembersAndAssignments)
{
    for (const bool tablesOnly : {false, true}) {
        SCOPED_TRACE(tablesOnly);
        OpenBoth(tablesOnly);
        // Emptying the cache makes the next request read the catalogue from the database just
        // opened, not hand back the one from the previous pass.
        GetQK97Cache().clear();
        const cZubehoerListe* catalogue = GetQK97Cache().getZubehoerListe(nullptr);
        ASSERT_NE(catalogue, nullptr);
        const cZubehoerGroupList& groups = catalogue->GetGroups();
        ASSERT_EQ(groups.Count(), 4);
        // The outer blanks and the word "gratis" are gone from the stored " Köpfe gratis ".
        EXPECT_EQ(groups.Get(0).GetInternBezeichnung(), QStringLiteral("Köpfe"));
        // The word goes only where a blank precedes it: both later ones disappear together with
        // that blank, while the one at the very start stays.
        EXPECT_EQ(groups.Get(1).GetInternBezeichnung(), QStringLiteral("gratis Halter und mehr"));
        // Twice named, twice held; missing articles and groups are skipped.
        EXPECT_EQ(Members(groups.Get(0)), (std::vector<int>{1, 2, 1}));
        // Group 5 names articles 99 and 3. The first exists on neither road, the second only on
        // the table road.
        EXPECT_EQ(Members(groups.Get(1)), tablesOnly ? std::vector<int>{3} : std::vector<int>{});
        // This is group 4 of maker 2. Its member row names article 1 of maker 2, which doesn't
        // exist; article 1 of maker 1 must not slip in.
        EXPECT_EQ(Members(groups.Get(2)), std::vector<int>{});
        EXPECT_EQ(catalogue->findGroup(2, 4), 2);
        EXPECT_EQ(catalogue->findGroup(2, 5), -1);
        // Without a maker the first group with the number is found, here that of maker 1 at index
        // 0.
        EXPECT_EQ(groups.find(4), 0);
        // The assignments are kept as read, including the one that names missing group 77.
        EXPECT_EQ(catalogue->GetLinks().Count(), 6);

        // Every execution model group counts; a group assigned twice comes twice; the
        // assignment of a missing group adds nothing.
        const std::unique_ptr<cZubehoerGroupList> of100 = catalogue->GetGroupsFor(cProdukteGruppeKey(1, 100));
        std::vector<int> numbers;
        for (int i = 0; i < of100->Count(); ++i)
            numbers.push_back(of100->Get(i).GetGruppeNr());
        EXPECT_EQ(numbers, (std::vector<int>{5, 4, 4}));
        // A group that comes twice brings its full member list each time.
        EXPECT_EQ(of100->Get(1).Count(), 3);
        EXPECT_EQ(catalogue->GetGroupsFor(cProdukteGruppeKey(1, 300))->Count(), 0);
        // Group 6 is defined for maker 1 only, yet maker 2's product group gets it through its
        // assignment.
        EXPECT_EQ(catalogue->GetGroupsFor(cProdukteGruppeKey(2, 100))->Get(0).GetGruppeNr(), 6);
    }
}

TEST_F(Accessories, OwnAssignmentListAndReload)
{
    Open(kAccessories);
    cZubehoerLinkList links;
    links.load();
    // Loading again replaces the content: six assignments remain, not twelve.
    links.load();
    ASSERT_EQ(links.Count(), 6);
    EXPECT_EQ(links.Get(1).GetAusfModellGruppeNr(), 2);
    EXPECT_TRUE(links.Get(0).matches(cProdukteGruppeKey(1, 100)));
    // The product-group number agrees here, so the refusal rests on the maker alone.
    EXPECT_FALSE(links.Get(0).matches(cProdukteGruppeKey(2, 100)));

    cZubehoerListe catalogue;
    catalogue.load();
    catalogue.load();
    EXPECT_EQ(catalogue.GetGroups().Count(), 4);
    // After two loads the first group still has its three members. Added to the old ones they
    // would be six.
    EXPECT_EQ(catalogue.GetGroups().Get(0).Count(), 3);
}

class ShippedAccessories : public ShippedCatalogue {
protected:
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        FillProductGroupLoaders(GetQK97Cache().getLoaders());
    }
};

TEST_F(ShippedAccessories, EveryAssignedGroupHasArticlesWithFourthTexts)
{
    const cZubehoerListe* catalogue = GetQK97Cache().getZubehoerListe(nullptr);
    ASSERT_NE(catalogue, nullptr);
    const std::unique_ptr<cZubehoerGroupList> groups = catalogue->GetGroupsFor(cProdukteGruppeKey(1, 300));
    // Fewer than three groups end the test here, so the loop below can't pass by having nothing to
    // check.
    ASSERT_GE(groups->Count(), 3);
    for (int i = 0; i < groups->Count(); ++i) {
        EXPECT_FALSE(groups->Get(i).GetInternBezeichnung().contains(QStringLiteral(" gratis")));
        // An empty group would skip the inner loop unnoticed, hence the separate check.
        EXPECT_GT(groups->Get(i).Count(), 0);
        for (int a = 0; a < groups->Get(i).Count(); ++a)
            EXPECT_FALSE(groups->Get(i).Get(a).GetText4().isEmpty()) << groups->Get(i).Get(a).GetHerstellerCode().toStdString();
    }
}
