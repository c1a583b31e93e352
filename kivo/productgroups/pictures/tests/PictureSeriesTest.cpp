// Picture series with their captions: link texts by language, the order and parallel items of
// file and text series, the model's rows before its product group's, the filter rules at a
// length, and the shipped catalogue's pictures in the shipped image folder.

#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "platform/testing/TestHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Link 1 has language 3 only, link 2 languages 0 and 2, link 3 a missing text, link 4 text 0.
const QString kSeriesRows = QStringLiteral(R"SQL(
INSERT INTO bildlink VALUES (1, 3, 10), (2, 0, 20), (2, 2, 21), (3, 1, 99), (4, 1, 0);
INSERT INTO bildtext VALUES (10, 'Drei'), (20, 'Null'), (21, 'Zwei');
INSERT INTO ProduktegruppeBild VALUES
  (1, 50, 0, 121, 1, ' a.wmf ', 1), (1, 50, 1, 122, 1, 'b.wmf', 2), (1, 50, 2, 122, 1, 'fr.wmf', 1),
  (1, 50, 0, 300, 1, 'big.wmf', 0), (1, 50, 0, 121, 5, 'fmt.wmf', 0), (1, 50, 0, 122, 1, '..\up.wmf', 2),
  (1, 52, 0, 122, 1, 'c.wmf', 0);
INSERT INTO ModellBild VALUES
  (1, 50, 7, 0, 122, 1, 'm.wmf', 4, 0), (1, 50, 7, 0, 121, 1, 'ruled.wmf', 2, 5),
  (1, 51, 1, 0, 121, 1, 'alone.wmf', 2, 0);
INSERT INTO BefestigungsmaterialBild VALUES (1, 101, 2, 999, 9, 'x.jpg', 2), (1, 101, 0, 101, 3, 'y.jpg', 1);
INSERT INTO Filter VALUES (1, 5, 1, 2, 5, '1000', 0);
)SQL");

} // namespace

class PictureSeries : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        folder = kivotest::NewFolder(QStringLiteral("images")) + u'/';
        WriteUserIni("[global]\nimagepath=" + folder.toUtf8() + "\n");
    }

    void OpenBoth(bool tablesOnly)
    {
        if (tablesOnly)
            Use<cKeyedTablesDatabase>(kSeriesRows);
        else
            Open(kSeriesRows);
    }

    // As the dimension-sketch viewer sets up its dealer.
    static std::unique_ptr<cPictureDealer> SketchDealer()
    {
        auto dealer = std::make_unique<cPictureDealer>(122, false);
        dealer->AddPictureType(121);
        dealer->ExcludePictureFormat(5);
        dealer->ExcludePictureFormat(11);
        return dealer;
    }

    QStringList Files(std::initializer_list<const char*> names) const
    {
        QStringList items;
        for (const char* name : names)
            items << folder + QString::fromLatin1(name);
        return items;
    }

    QString folder;
};

TEST_F(PictureSeries, LinkTextsByLanguage)
{
    Open(kSeriesRows);
    const QString badLink = QStringLiteral("*** fatal error: invalid image link id ***");
    const QString badText = QStringLiteral("*** fatal error: invalid image link text id ***");
    const struct {
        int language;
        int link;
        QString text;
    } cases[] = {
        {1, 1, "Drei"}, {2, 1, "Drei"}, {3, 1, "Drei"}, {1, 2, "Null"},  {2, 2, "Zwei"},  {3, 2, "Null"},
        {1, 0, " "},    {1, -3, " "},   {1, 4, " "},    {1, 7, badLink}, {1, 3, badText}, {1, 3, badText},
    };
    cPictureDealer dealer(122, false);
    for (const auto& c : cases) {
        cDialogSprache().SetNewLanguage(c.language);
        EXPECT_EQ(dealer.GetLinkText(c.link), c.text) << c.language << " " << c.link;
    }
}

TEST_F(PictureSeries, LinkTextsWithoutDatabase)
{
    cPictureDealer dealer(122, false);
    EXPECT_EQ(dealer.GetLinkText(1), QStringLiteral(" "));
}

TEST_F(PictureSeries, ProductGroupAndModelSeries)
{
    for (const bool tablesOnly : {false, true}) {
        SCOPED_TRACE(tablesOnly);
        OpenBoth(tablesOnly);
        const auto dealer = SketchDealer();
        // Blanks trimmed, the other language, the refused format and type and the name leaving
        // the folder left out, both series parallel.
        const QStringList groupFiles = Files({"a.wmf", "b.wmf"});
        EXPECT_EQ(dealer->GetPGPictureFile(1, 50), groupFiles);
        EXPECT_EQ(dealer->GetPGPictureText(1, 50), QStringList({"Drei", "Null"}));
        EXPECT_EQ(dealer->GetPGPictureFile(1, 53), QStringList());

        // The model's rows first; without a length the filter is not consulted; text 0 is a blank.
        EXPECT_EQ(dealer->GetModelPictureFile(1, 50, 7, -1), Files({"m.wmf", "ruled.wmf"}) + groupFiles);
        EXPECT_EQ(dealer->GetModelPictureText(1, 50, 7, -1), QStringList({" ", "Null", "Drei", "Null"}));
        // A model without rows has its group's series, a group without rows adds nothing.
        EXPECT_EQ(dealer->GetModelPictureFile(1, 50, 8, -1), groupFiles);
        EXPECT_EQ(dealer->GetModelPictureFile(1, 51, 1, -1), Files({"alone.wmf"}));
        EXPECT_EQ(dealer->GetModelPictureText(1, 51, 1, -1).size(), 1);
        // With a length the rule of filter 5 is checked: the model is not in the catalogue, so
        // the rule fails; filter 0 has no conditions and holds.
        EXPECT_EQ(dealer->GetModelPictureFile(1, 50, 7, 1200), Files({"m.wmf"}) + groupFiles);
        EXPECT_EQ(dealer->GetModelPictureText(1, 50, 7, 1200).size(), 3);

        // The fallback flag takes every type that is not refused, 200 and above too.
        cPictureDealer all(-1, true);
        all.ExcludePictureFormat(5);
        EXPECT_EQ(all.GetPGPictureFile(1, 50), Files({"a.wmf", "b.wmf", "big.wmf"}));
        cPictureDealer none(-1, false);
        EXPECT_EQ(none.GetPGPictureFile(1, 50), QStringList());
    }
}

// A catalogue name or caption may hold a ";": it stays one item of its series, and the file stays
// in the picture folder.
TEST_F(PictureSeries, SemicolonsInNamesAndCaptionsKeepTheSeriesParallel)
{
    Open(kSeriesRows + QStringLiteral(R"SQL(
INSERT INTO bildlink VALUES (5, 0, 30);
INSERT INTO bildtext VALUES (30, 'Ansicht; von vorne');
INSERT INTO ProduktegruppeBild VALUES (1, 54, 0, 122, 1, 'a;b.wmf', 5), (1, 54, 0, 122, 1, 'c.wmf', 2);
)SQL"));
    const auto dealer = SketchDealer();
    EXPECT_EQ(dealer->GetPGPictureFile(1, 54), Files({"a;b.wmf", "c.wmf"}));
    EXPECT_EQ(dealer->GetPGPictureText(1, 54), QStringList({"Ansicht; von vorne", "Null"}));
}

TEST_F(PictureSeries, SeriesInTheDialogLanguage)
{
    Open(kSeriesRows);
    SetLanguage(2);
    const auto dealer = SketchDealer();
    EXPECT_EQ(dealer->GetPGPictureFile(1, 50), Files({"a.wmf", "fr.wmf"}));
    EXPECT_EQ(dealer->GetPGPictureText(1, 50), QStringList({"Drei", "Drei"}));
}

TEST_F(PictureSeries, MountingMaterialCaption)
{
    for (const bool tablesOnly : {false, true}) {
        SCOPED_TRACE(tablesOnly);
        OpenBoth(tablesOnly);
        cPictureDealer dealer(101, false);
        // The first row of the article, whatever its type, format and language.
        EXPECT_EQ(dealer.GetBefMatPictureText(1, 101), QStringLiteral("Null"));
        EXPECT_EQ(dealer.GetBefMatPictureText(1, 102), QString());
    }
}

class ShippedPictures : public ShippedCatalogue {
protected:
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        WriteUserIni("[global]\nimagepath=" KIVO_DIST_DIR "/db/images/\n");
    }
};

TEST_F(ShippedPictures, EveryPictureOfTheCatalogueIsThere)
{
    const QString folder = cPictureDealer::GetImagePath();
    int rows = 0;
    for (const char* table : {"ProduktegruppeBild", "ModellBild", "BefestigungsmaterialBild", "AnschlusspositionscodeBild"}) {
        const std::unique_ptr<cDataSet> names =
            database->createNewQuery(QStringLiteral("SELECT Dateiname FROM ") + QString::fromLatin1(table));
        for (names->First(); !names->Eof(); names->Next(), ++rows) {
            const QString name = names->FieldByName(QStringLiteral("Dateiname")).AsString().trimmed();
            EXPECT_TRUE(QFileInfo::exists(cPictureDealer::FileInFolder(folder, name))) << table << " " << name.toStdString();
        }
    }
    EXPECT_GT(rows, 20);
    const cPictureDealer dealer(101, false);
    for (const char* code :
         {"V4A", "Cu", "CuZn", "Cr", "Cr2", "Cr3", "Cr4", "Cr5", "Cr6", "Cr7", "9505", "9601", "9603", "9604", "Al"})
        EXPECT_TRUE(QFileInfo::exists(dealer.GetSurfacePicture(QString::fromLatin1(code)))) << code;
    for (const char* file : {"kivosplash.wmf", "block.wmf"})
        EXPECT_TRUE(QFileInfo::exists(folder + QString::fromLatin1(file))) << file;
}

TEST_F(ShippedPictures, MountingPicturesFollowTheLength)
{
    cPictureDealer mounting(113, false);
    const QString folder = cPictureDealer::GetImagePath();
    EXPECT_EQ(mounting.GetModelPictureFile(1, 100, 11, 1200), QStringList{folder + "mount_planora_2.wmf"});
    EXPECT_EQ(mounting.GetModelPictureFile(1, 100, 11, 1800), QStringList{folder + "mount_planora_3.wmf"});
    EXPECT_EQ(mounting.GetModelPictureFile(1, 100, 11, -1),
              QStringList({folder + "mount_planora_2.wmf", folder + "mount_planora_3.wmf"}));
    EXPECT_EQ(mounting.GetModelPictureText(1, 100, 11, 1800), QStringList{"Montage mit 3 Konsolen"});
    cPictureDealer befMat(101, false);
    EXPECT_EQ(befMat.GetBefMatPictureText(1, 101), QStringLiteral("Konsole"));
}
