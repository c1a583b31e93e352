/*
 * Checks how Windows-style paths are turned into native ones, how files are found when the case
 * differs, and how file names are split and changed. Only the lookup test touches files, in a
 * fresh folder of its own; the others compare strings.
 */
#include "platform/Paths.h"
#include "platform/System.h"

#include "platform/testing/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Paths, WindowsPathsMapIntoTheVexoTree)
{
    const QString root = *KnownFolderPath(KnownFolder::LocalAppData) + "/VEXO";
    struct Case {
        const char* in;
        QString out;
    };
    // Drive letters become lower-case folders, and a path without a slash after the colon, like
    // E:file.txt, is taken from the drive's root. A relative path only gets its separators
    // changed.
    for (const Case& c : {Case{"C:\\KALWIN\\TXDAT", root + "/drive_c/KALWIN/TXDAT"},
                          {"d:\\", root + "/drive_d/"},
                          {"E:file.txt", root + "/drive_e/file.txt"},
                          {"\\\\server\\share\\a.ini", root + "/unc/server/share/a.ini"},
                          {"printing\\offer.ini", "printing/offer.ini"},
                          {"/already/native", "/already/native"}})
        EXPECT_EQ(ToNativePath(c.in), c.out) << c.in;
}

TEST(Paths, FindsExistingFilesWithoutRegardToCase)
{
    const QString dir = kivotest::NewFolder();
    kivotest::WriteFile(dir + "/Images/Logo.BMP", "x");
    EXPECT_EQ(FindExistingPath(dir + "/images/logo.bmp"), dir + "/Images/Logo.BMP");
    EXPECT_EQ(FindExistingPath(dir + "/Images/Logo.BMP"), dir + "/Images/Logo.BMP");
    // Without a match the path comes back exactly as it was asked for.
    EXPECT_EQ(FindExistingPath(dir + "/images/none.bmp"), dir + "/images/none.bmp");
}

TEST(Paths, FileNameParts)
{
    EXPECT_EQ(ExtractFileName("/opt/kivo/KIVO"), "KIVO");
    EXPECT_EQ(ExtractFilePath("/opt/kivo/KIVO"), "/opt/kivo/");
    EXPECT_EQ(ChangeFileExt("/opt/kivo/KIVO", ".INI"), "/opt/kivo/KIVO.INI");
    // Only the part from the last dot is replaced, so a.b.exe becomes a.b.INI.
    EXPECT_EQ(ChangeFileExt("/opt/a.b.exe", ".INI"), "/opt/a.b.INI");
    // A dot in a folder name starts no extension; the new one is appended to prog.
    EXPECT_EQ(ChangeFileExt("/opt.d/prog", ".INI"), "/opt.d/prog.INI");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
}
