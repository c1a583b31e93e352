/*
 * Drives the Excel export binding through whole workbooks and judges the saved file with a
 * separate Python reader, so the library's own view of its output is not what is tested. The tests
 * follow the order the binding needs: open a document with createDocument or a first addSheet,
 * fill cells on the selected sheet, then save. The later tests break that order, the target path,
 * the library or its access text, and expect false answers without a message. The output folder is
 * new for each test.
 */
#include "kivo/print/bindings/ClsVEXOExportXLSDLL.h"
#include "kivo/print/bindings/tests/BindingsFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The workbook as an independent reader sees it (Python's zip and XML readers); fails the test
// when the reader refuses the file.
QStringList ReadWorkbook(const QString& path)
{
    // The expected lists below are this script's output lines: a "sheet" line, then the cells as
    // address, type and value, parted by tabs.
    QProcess reader;
    reader.start(QStringLiteral("python3"), {QStringLiteral(KIVO_SOURCE_DIR "/kivo/print/bindings/tests/read_xlsx.py"), path});
    reader.waitForFinished(30000);
    // An EXPECT does not stop the test, so the caller still compares whatever was read, and the
    // reader's error text stands beside the difference.
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Links the full library before the test body runs, so a test about a missing or partial library
// must remove that link before it constructs its binding.
class ExcelExport : public BindingsFixture {
protected:
    void SetUp() override
    {
        BindingsFixture::SetUp();
        InstallLibrary(QStringLiteral("vxexpxls.dll"));
        m_out = kivotest::NewFolder(QStringLiteral("out"));
    }
    QString Out(const QString& name) const { return m_out + u'/' + name; }

private:
    QString m_out;
};

// As the print dialog writes a raw-text export: one row per line, one text cell per tab field.
TEST_F(ExcelExport, PrintListLinesBecomeRowsOfTextCells)
{
    // The third line is empty and the fourth has an empty field between two tabs; both check that
    // an empty text leaves no cell behind.
    const QStringList lines = {
        QStringLiteral("Pos\tArtikel\tMenge\tPreis"),
        QStringLiteral("1\tHeizkörper Typ 22 – 600/1000\t2\t€ 1'234.50"),
        QString(),
        QStringLiteral("2\tMontage & Zubehör\t\t12.00"),
        QStringLiteral("3\t\u4E2D\u6587 Ω"),
    };
    const QString file = Out(QStringLiteral("Angebot.xlsx"));
    {
        cVEXOExportXLSDLL excel;
        ASSERT_TRUE(excel.IsValid());
        ASSERT_TRUE(excel.createDocument());
        for (int row = 0; row < lines.size(); ++row) {
            // An empty line still splits into one empty field, so row 3 gets one call with an
            // empty text.
            const QStringList fields = lines[row].split(u'\t');
            // The loops count from 0 and the binding from 1: row 1, column 0 of the list becomes
            // cell A2.
            for (int column = 0; column < fields.size(); ++column)
                excel.setFieldValueText(row + 1, column + 1, fields[column]);
        }
        EXPECT_TRUE(excel.save(file));
    }
    // A3 and C4 are absent because their texts were empty, and the digits in A2 and C2 are still
    // of type "s", as every field went in as text.
    EXPECT_EQ(ReadWorkbook(file), (QStringList{
                                      "sheet\tSheet1",
                                      "A1\ts\tPos",
                                      "B1\ts\tArtikel",
                                      "C1\ts\tMenge",
                                      "D1\ts\tPreis",
                                      "A2\ts\t1",
                                      "B2\ts\tHeizkörper Typ 22 – 600/1000",
                                      "C2\ts\t2",
                                      "D2\ts\t€ 1'234.50",
                                      "A4\ts\t2",
                                      "B4\ts\tMontage & Zubehör",
                                      "D4\ts\t12.00",
                                      // Characters outside the code page reach the library as "?".
                                      "A5\ts\t3",
                                      "B5\ts\t?? ?",
                                  }));
    EXPECT_EQ(beeps, 0);
}

TEST_F(ExcelExport, NumbersSheetsAndPageSetupReachTheWorkbook)
{
    const QString file = Out(QStringLiteral("Liste.xlsx"));
    {
        cVEXOExportXLSDLL excel;
        // A fresh binding: the first addSheet creates the workbook and names its first sheet.
        ASSERT_TRUE(excel.addSheet(QStringLiteral("Übersicht")));
        EXPECT_FALSE(excel.createDocument()) << "a second document while one is open";
        excel.setFieldValueInt(1, 1, 42);
        // The last argument does not round what is stored: the reader sees 1234.5678 in B1, not
        // 1234.57.
        excel.setFieldValueDbl(1, 2, 1234.5678, 2);
        excel.setLandscape(1);
        excel.setPrintScale(80);
        // The three texts are left, centre and right. The empty centre leaves no &C part, and "A &
        // B" must come out as "A && B", because a single ampersand starts a code in an Excel
        // header.
        excel.setHeaderText(QStringLiteral("KIVO"), QString(), QStringLiteral("A & B"));
        excel.setFieldFont(1, 1, QStringLiteral("Arial"), 12, 1, 0x0000FF);
        excel.setFieldBorder(1, 2, 1, QString(), 0);
        excel.setColumnWidth(2, 20);
        ASSERT_TRUE(excel.addSheet(QStringLiteral("Details")));
        // The new sheet is the selected one at once: this text lands in A1 of "Details" and leaves
        // the 42 in A1 of the first sheet alone.
        excel.setFieldValueText(1, 1, QStringLiteral("zweites Blatt"));
        EXPECT_FALSE(excel.addSheet(QStringLiteral("details"))) << "sheet names are unique without regard to case";
        EXPECT_FALSE(excel.selectSheet(QStringLiteral("Fehlt")));
        // Without an argument it goes back to the first sheet, as "wieder erstes" in A2 of
        // "Übersicht" proves.
        ASSERT_TRUE(excel.selectSheetIdx());
        excel.setFieldValueText(2, 1, QStringLiteral("wieder erstes"));
        ASSERT_TRUE(excel.selectSheetByName(QStringLiteral("Details")));
        excel.setFieldValueText(2, 1, QStringLiteral("wieder zweites"));
        ASSERT_TRUE(excel.save(file));
    }
    EXPECT_EQ(ReadWorkbook(file), (QStringList{
                                      "sheet\tÜbersicht",
                                      "setup\tlandscape\t80",
                                      "oddHeader\t&LKIVO&RA && B",
                                      "A1\tn\t42",
                                      "B1\tn\t1234.5678",
                                      "A2\ts\twieder erstes",
                                      "sheet\tDetails",
                                      "A1\ts\tzweites Blatt",
                                      "A2\ts\twieder zweites",
                                  }));
}

TEST_F(ExcelExport, CellsAndSavesNeedAnOpenDocument)
{
    const QString file = Out(QStringLiteral("a.xlsx"));
    cVEXOExportXLSDLL excel;
    ASSERT_TRUE(excel.IsValid());
    // Gives no answer to check, so its lack of effect shows only in the workbook read at the end,
    // which has no A1.
    excel.setFieldValueText(1, 1, QStringLiteral("vor dem Dokument"));
    EXPECT_FALSE(excel.setSheetName(QStringLiteral("x")));
    EXPECT_FALSE(excel.selectSheetIdx());
    EXPECT_FALSE(excel.save(file)) << "no document is open";
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(excel.openDocument(file)) << "the library reads no workbooks";
    ASSERT_TRUE(excel.createDocument());
    EXPECT_FALSE(excel.openDocument(file)) << "a document is open";
    // The refused calls before this must not spoil the binding: the same object still creates and
    // saves a document.
    ASSERT_TRUE(excel.save(file));
    EXPECT_EQ(ReadWorkbook(file), QStringList{"sheet\tSheet1"}) << "the early cell went nowhere";
}

// A file the library could not write is no success, and an existing workbook stays as it was.
TEST_F(ExcelExport, FailedSaveAnswersFalseAndKeepsTheOldFile)
{
    // Holds plain text instead of a workbook, so any write to it would show in the byte comparison
    // at the end.
    const QString file = Out(QStringLiteral("kept.xlsx"));
    kivotest::WriteFile(file, "the previous export");
    cVEXOExportXLSDLL excel;
    ASSERT_TRUE(excel.createDocument());
    excel.setFieldValueText(1, 1, QStringLiteral("x"));
    EXPECT_FALSE(excel.save(Out(QStringLiteral("missing-folder/x.xlsx"))));
    EXPECT_FALSE(excel.save(QString()));
    // A sheet name Excel refuses is refused when it is given, not at the save.
    EXPECT_FALSE(excel.setSheetName(QStringLiteral("a/b")));
    // One character over the 31 that Excel allows for a sheet name.
    EXPECT_FALSE(excel.setSheetName(QString(32, u'x')));
    // The folder is a file: the temporary workbook cannot be made beside it.
    EXPECT_FALSE(excel.save(file + QStringLiteral("/inner.xlsx")));
    EXPECT_EQ(kivotest::ReadFile(file), "the previous export");
    // Lists the whole output folder, so a temporary workbook left behind by one of the failed
    // saves would appear beside the old file.
    EXPECT_EQ(QDir(Out(QString())).entryList(QDir::Files), QStringList{"kept.xlsx"}) << "no temporary file left";
}

TEST_F(ExcelExport, WithoutTheLibraryNothingHappens)
{
    // Removes just the link; the library itself stays in the build folder, which the search path
    // set next points to.
    QFile::remove(Prog() + QStringLiteral("libvxexpxls.so"));
    // One planted on the library path is not taken either.
    kivotest::SetEnv("LD_LIBRARY_PATH", QStringLiteral(KIVO_DIST_DIR));
    cVEXOExportXLSDLL excel;
    EXPECT_FALSE(excel.IsValid());
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(excel.createDocument());
    EXPECT_FALSE(excel.addSheet(QStringLiteral("a")));
    EXPECT_FALSE(excel.save(Out(QStringLiteral("a.xlsx"))));
    EXPECT_TRUE(display.shown.isEmpty()) << "the binding reports nothing itself";
}

TEST_F(ExcelExport, WrongAccessTextOrMissingExportsDisableTheBinding)
{
    {
        // Must be written before the binding is constructed, as the constructor is where the
        // library is started with it.
        WriteProgramIni("[libraries]\nvxexpxls=not the text the library expects\n");
        cVEXOExportXLSDLL excel;
        EXPECT_FALSE(excel.IsValid());
        EXPECT_FALSE(excel.createDocument());
    }
    {
        // The settings still hold the wrong text from the block above, yet the binding is valid
        // below: the partial library accepts it.
        QFile::remove(Prog() + QStringLiteral("libvxexpxls.so"));
        InstallPartialLibrary(QStringLiteral("vxexpxls.dll"));
        cVEXOExportXLSDLL excel;
        // Valid means that the library was started, not that each export is there; a call whose
        // export is missing answers false by itself.
        EXPECT_TRUE(excel.IsValid()) << "start and end are there";
        EXPECT_FALSE(excel.createDocument()) << "the export is missing";
        EXPECT_FALSE(excel.addSheet(QStringLiteral("a")));
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

} // namespace
