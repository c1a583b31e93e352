// Single pictures: which row a dealer takes, the image folder and its settings, names that try to
// leave the folder, names in another letter case, and the surface swatches.

#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/testing/KeyedTables.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "platform/testing/TestHome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of product group `pg` under HerstellerNr 1, in table order: language, type, format,
// name, text id. The name goes into the SQL text as it is, so it must hold no quote, and no "%6",
// which the next arg() would replace.
QString PgRow(int pg, int language, int type, int format, const QString& name, int text = 0)
{
    return QStringLiteral("INSERT INTO ProduktegruppeBild VALUES (1, %1, %2, %3, %4, '%5', %6);")
        .arg(pg)
        .arg(language)
        .arg(type)
        .arg(format)
        .arg(name)
        .arg(text);
}

} // namespace

// Gives each test an image folder of its own and points the per-user settings at it, so expected
// paths can be built from `folder`.
class PictureTest : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        // The closing slash is needed: the dealer appends file names to the setting without a
        // separator.
        folder = kivotest::NewFolder(QStringLiteral("images")) + u'/';
        WriteUserIni("[global]\nimagepath=" + folder.toUtf8() + "\n");
    }

    // The same rows behind two kinds of database, so that a test can run the dealer's SQL query
    // and its walk over the held table and expect equal answers.
    void OpenBoth(bool tablesOnly, const QString& rows)
    {
        if (tablesOnly)
            Use<cKeyedTablesDatabase>(rows);
        else
            Open(rows);
    }

    QString folder;
};

// Each product group number holds the rows for one question about the choice of a row. The cases
// differ in the dealer's setup and share the data, so group 1 gives "main.jpg" or, with type 101
// released, "sub.wmf".
TEST_F(PictureTest, TheRowThatServes)
{
    // The setup of a dealer as data: constructor arguments first, then the types to release and
    // the formats to exclude.
    struct Dealer {
        int first;
        bool fallback;
        std::vector<int> released;
        std::vector<int> excludedFormats;
    };
    const struct {
        const char* what;
        int pg;
        Dealer dealer;
        const char* expected; // relative to the folder, "" for none
    } cases[] = {
        {"wanted type after a substitute", 1, {101, true, {}, {}}, "main.jpg"},
        {"substitute with fallback", 2, {101, true, {}, {}}, "sub.wmf"},
        {"substitute without fallback", 2, {101, false, {}, {}}, ""},
        {"199 substitutes, 200 does not", 3, {101, true, {}, {}}, "edge.wmf"},
        {"only 200", 4, {101, true, {}, {}}, ""},
        {"refused type and format never serve", 5, {101, true, {113}, {5}}, "ok.jpg"},
        {"other language never, not as substitute", 6, {101, true, {}, {}}, "all.jpg"},
        {"blank names go on, blanks trimmed", 7, {101, false, {}, {}}, "second.jpg"},
        {"no type wanted", 8, {-1, false, {}, {}}, ""},
        {"no type wanted, first below 200", 8, {-1, true, {}, {}}, "first.wmf"},
        {"names leaving the folder are refused", 9, {101, false, {}, {}}, "sub/in.jpg"},
        {"blank wanted row leaves the substitute", 10, {101, true, {}, {}}, "s.wmf"},
        {"released wanted type", 1, {101, true, {101}, {}}, "sub.wmf"},
        {"no rows", 77, {101, true, {}, {}}, ""},
    };
    // The order of the rows within a group matters. In group 1 the substitute precedes the wanted
    // row, which must still win. In group 9 a climbing name, an absolute path, a drive letter and
    // a climb hidden behind "sub" are passed over before "sub\in.jpg" is taken. In group 10 the
    // blank wanted row comes first and must not block "s.wmf".
    const QString rows = PgRow(1, 0, 150, 1, "sub.wmf") + PgRow(1, 0, 101, 3, "main.jpg") + PgRow(2, 0, 150, 1, "sub.wmf")
                       + PgRow(3, 0, 200, 1, "big.wmf") + PgRow(3, 0, 199, 1, "edge.wmf") + PgRow(4, 0, 200, 1, "big.wmf")
                       + PgRow(5, 0, 101, 5, "fmt5.jpg") + PgRow(5, 0, 113, 3, "refused.wmf") + PgRow(5, 0, 150, 3, "ok.jpg")
                       + PgRow(6, 2, 101, 3, "fr.jpg") + PgRow(6, 2, 150, 3, "frsub.jpg") + PgRow(6, 0, 101, 3, "all.jpg")
                       + PgRow(7, 0, 101, 3, "   ") + PgRow(7, 0, 101, 3, "  second.jpg  ") + PgRow(8, 0, 300, 1, "x.wmf")
                       + PgRow(8, 0, 120, 1, "first.wmf") + PgRow(8, 0, 130, 1, "later.wmf")
                       + PgRow(9, 0, 101, 3, "../outside.jpg") + PgRow(9, 0, 101, 3, "/etc/passwd")
                       + PgRow(9, 0, 101, 3, "C:\\pic.jpg") + PgRow(9, 0, 101, 3, "sub\\..\\..\\x.jpg")
                       + PgRow(9, 0, 150, 3, "..\\sub.jpg") + PgRow(9, 0, 101, 3, "sub\\in.jpg") + PgRow(10, 0, 101, 3, "")
                       + PgRow(10, 0, 150, 1, "s.wmf");
    for (const bool tablesOnly : {false, true}) {
        OpenBoth(tablesOnly, rows);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (tablesOnly ? " (tables)" : " (SQL)"));
            // A fresh dealer per case, as released types and excluded formats stay with a dealer.
            cPictureDealer dealer(c.dealer.first, c.dealer.fallback);
            // Released after the constructor has added the first type, so releasing 101 takes it
            // out of the wanted set again.
            for (int type : c.dealer.released)
                dealer.ReleasePicture(type);
            for (int format : c.dealer.excludedFormats)
                dealer.ExcludePictureFormat(format);
            // None of these files exists. The dealer returns the path as spelled in that case, so
            // the choice of the row can be tested without files.
            const QString expected = *c.expected ? folder + QString::fromLatin1(c.expected) : QString();
            EXPECT_EQ(dealer.GetPGPicture(1, c.pg), expected);
        }
    }
}

// The later call must win in both directions. Type 120 is refused, then wanted, and gives
// "other.wmf"; refused again, it gives nothing, as the dealer has no fallback for type 150.
TEST_F(PictureTest, AddedAndReleasedTypesExcludeEachOther)
{
    Open(PgRow(1, 0, 150, 1, "sub.wmf") + PgRow(1, 0, 120, 1, "other.wmf"));
    cPictureDealer dealer(101, false);
    dealer.ReleasePicture(120);
    dealer.AddPictureType(120);
    EXPECT_EQ(dealer.GetPGPicture(1, 1), folder + "other.wmf");
    dealer.ReleasePicture(120);
    EXPECT_EQ(dealer.GetPGPicture(1, 1), QString());
}

// One lookup for each of the other tables, with neighbouring rows that differ in a single key
// column, so a key column left out would bring up the wrong picture.
TEST_F(PictureTest, TheOtherItemKinds)
{
    // Model 11 has the wanted type last. For mounting material 101 the row of language 3 comes
    // before that of language 0, and the two connection rows differ in Positionsart alone.
    const QString rows = QStringLiteral(
        "INSERT INTO ModellBild VALUES (1, 100, 11, 0, 113, 1, 'mount.wmf', 0, 0), (1, 100, 11, 0, 225, 1, 'x.wmf', 0, 0),"
        "  (1, 100, 11, 0, 101, 2, 'model.bmp', 0, 0), (1, 100, 12, 0, 101, 2, 'other.bmp', 0, 0);"
        "INSERT INTO BefestigungsmaterialBild VALUES (1, 101, 3, 101, 3, 'it.jpg', 0), (1, 101, 0, 101, 3, 'bm.jpg', 0);"
        "INSERT INTO AnschlusspositionscodeBild VALUES (1, 2, 1, 0, 125, 2, 'conn_2.bmp'), (1, 2, 2, 0, 125, 2, 'conn_2b.bmp');");
    for (const bool tablesOnly : {false, true}) {
        SCOPED_TRACE(tablesOnly);
        OpenBoth(tablesOnly, rows);
        // As the picture frame asks for a model's picture: no mounting pictures.
        cPictureDealer model(101, true);
        model.ReleasePicture(113);
        model.ReleasePicture(225);
        EXPECT_EQ(model.GetModelPicture(1, 100, 11), folder + "model.bmp");
        cPictureDealer mounting(113, false);
        EXPECT_EQ(mounting.GetModelPicture(1, 100, 11), folder + "mount.wmf");
        // Model 12 has a row of type 101, but the dealer wants 113 and has no fallback.
        EXPECT_EQ(mounting.GetModelPicture(1, 100, 12), QString());
        cPictureDealer befMat(101, true);
        // "it.jpg" has the wanted type too, but its language is neither 0 nor the dialog's, so the
        // row of language 0 serves.
        EXPECT_EQ(befMat.GetBefMatPicture(1, 101), folder + "bm.jpg");
        EXPECT_EQ(befMat.GetBefMatPicture(2, 101), QString());
        cPictureDealer connection(125, false);
        // Positionsart 2 must lead past "conn_2.bmp", which shares the first two key values.
        EXPECT_EQ(connection.GetConnectionPosPicture(1, 2, 2), folder + "conn_2b.bmp");
        EXPECT_EQ(connection.GetConnectionPosPicture(1, 3, 1), QString());
    }
}

// One dealer is kept while the settings change beneath it, which shows that the folder is asked
// for at each lookup.
TEST_F(PictureTest, ImageFolderFromTheSettings)
{
    Open(PgRow(1, 0, 101, 3, "main.jpg"));
    cPictureDealer dealer(101, false);
    // Without "imagepath" the default applies: "db/images/" beside the per-user settings file.
    WriteUserIni("[global]\n");
    const QString perUser = QFileInfo(UserIni()).path() + "/db/images/";
    EXPECT_EQ(cPictureDealer::GetImagePath(), perUser);
    EXPECT_EQ(dealer.GetPGPicture(1, 1), perUser + "main.jpg");

    // In a network installation the program settings file names the folder; a Windows path is
    // mapped.
    kivosettings::WriteBool(kivosettings::ProgNetwork, true);
    // The network switch is set but no path yet, so the default of the program settings file is
    // expected.
    EXPECT_EQ(cPictureDealer::GetImagePath(), Prog() + "db/images/");
    kivosettings::WriteText(kivosettings::ProgImagePath, QStringLiteral("C:\\Bilder\\"));
    // Just the end is compared, as the part before "drive_c" depends on where the test runs.
    EXPECT_TRUE(cPictureDealer::GetImagePath().endsWith(QStringLiteral("/drive_c/Bilder/")))
        << cPictureDealer::GetImagePath().toStdString();
    EXPECT_FALSE(cPictureDealer::GetImagePath().contains(u'\\'));
    // With the switch off the per-user entry counts again, although the program settings file
    // still names a folder.
    kivosettings::WriteBool(kivosettings::ProgNetwork, false);
    WriteUserIni("[global]\nimagepath=" + folder.toUtf8() + "\n");
    EXPECT_EQ(cPictureDealer::GetImagePath(), folder);
}

// Here real files lie in the folder, unlike in the other tests, because the search without regard
// to case needs something to find.
TEST_F(PictureTest, NamesInAnotherLetterCaseFindTheFile)
{
    QDir().mkpath(folder + "Sub");
    kivotest::WriteFile(folder + "Block.WMF", "x");
    kivotest::WriteFile(folder + "Sub/Pic.jpg", "x");
    kivotest::WriteFile(folder + "exact.jpg", "x");
    // Two names that differ in case alone: the row "exact.jpg" must get its exact match and not
    // this one. That takes a file system which tells the two apart.
    kivotest::WriteFile(folder + "EXACT.jpg", "x");
    const struct {
        const char* row;
        const char* found;
    } cases[] = {
        {"block.wmf", "Block.WMF"},
        {"sub\\PIC.JPG", "Sub/Pic.jpg"},
        {"exact.jpg", "exact.jpg"},
        {"missing.jpg", "missing.jpg"},
    };
    for (const auto& c : cases) {
        // A single row per case, so the outcome depends on the matching of the name and not on the
        // choice among rows.
        Open(PgRow(1, 0, 101, 3, QString::fromLatin1(c.row)));
        EXPECT_EQ(cPictureDealer(101, false).GetPGPicture(1, 1), folder + QString::fromLatin1(c.found)) << c.row;
    }
    // The name is refused before any search, although "Block.WMF" does exist in the folder.
    EXPECT_EQ(cPictureDealer::FileInFolder(folder, QStringLiteral("..\\Block.WMF")), QString());
    EXPECT_FALSE(cPictureDealer::StaysInFolder(QStringLiteral("d:pic.jpg")));
    // Two dots inside a name are no parent folder; only a whole part ".." is refused.
    EXPECT_TRUE(cPictureDealer::StaysInFolder(QStringLiteral("a..b.jpg")));
}

// No database is opened, as the swatch lookup uses the image folder setting and its own list.
TEST_F(PictureTest, SurfaceSwatches)
{
    const cPictureDealer dealer(101, false);
    const struct {
        const char* code;
        const char* file;
    } cases[] = {
        {"V4A", "surface_v4a.bmp"},
        {"v4a", "surface_v4a.bmp"},
        {"Cu", "surface_Cu.bmp"},
        {"9522", "surface_Cu.bmp"},
        {"cu", ""},
        {"CuZn", "surface_CuZn.bmp"},
        {"Cr", "surface_Cr.bmp"},
        {"9511", "surface_Cr.bmp"},
        {"Cr2", "surface_Cr2.bmp"},
        {"9514", "surface_Cr2.bmp"},
        {"Cr3", "surface_Cr3.bmp"},
        {"Cr7", "surface_Cr7.bmp"},
        {"Al", "surface_Al.bmp"},
        {"9501", "surface_Al.bmp"},
        {"9505", "surface_9505.bmp"},
        {"9601", "surface_9601.bmp"},
        {"9603", "surface_9603.bmp"},
        {"9604", "surface_9604.bmp"},
        {"Cr8", ""},
        {"", ""},
        {" Cu", ""},
    };
    // An empty `file` stands for a code without swatch, which must give the empty text and not the
    // bare folder. The swatch files do not exist here, so known codes give the path as spelled.
    for (const auto& c : cases)
        EXPECT_EQ(dealer.GetSurfacePicture(QString::fromLatin1(c.code)), *c.file ? folder + c.file : QString()) << c.code;
}
