// The open project in its file: a whole project comes back as saved, a load that fails leaves the
// open project untouched, and saving under a new name.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/models/ClsModell.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/DataRecordFields.h"
#include "kivo/project/document/ClsKIVOFileCmds.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/tests/ProjectFileSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A file that cannot be opened gives empty bytes, so it shows up as a failed comparison in the
// calling test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the former content. The file is closed on return, so the bytes are on disk before the
// caller loads it. A failed ASSERT leaves only this function; the calling test runs on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What xmllint finds at the path expression in the file.
QString XPath(const QString& path, const QString& expression)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, path});
    // This is false when xmllint cannot be started as well as when it takes too long. The text in
    // parentheses then stands in the caller's failure message.
    if (!lint.waitForFinished())
        return QStringLiteral("(xmllint did not finish)");
    return QString::fromUtf8(lint.readAllStandardOutput());
}

// With --noout xmllint only parses the file, and an exit code of 0 means it is well-formed.
// Nothing is checked against a schema, so the values need their own checks.
void ExpectWellFormed(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// Gives each test a folder for its files and, through FillProject, a project whose values are
// distinct enough to show a lost or swapped field after loading.
class ProjectFile : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        folder = Prog() + QStringLiteral("objects");
        QDir().mkpath(folder);
    }
    // Sets header values, addresses, dates and two records. Tests rely on the order of the
    // records: the accessory is element 0 and the free text record element 1, so a new record
    // belongs at the end and changes the counts they expect.
    void FillProject(cKIVOProject& project)
    {
        project.SetCaption(QStringLiteral("Haus Müller"));
        // The line break, the angle brackets, the ampersand and the quotes all have a meaning in
        // XML or are altered by its parsers, so this text comes back equal only if writer and
        // reader treat them alike.
        project.SetComment(QStringLiteral("Zeile 1\r\nZeile <2> & \"3\""));
        project.SetPrintComment(QStringLiteral("Druck"));
        project.SetPrincipal(QStringLiteral("Bauherr"));
        project.SetContact(QStringLiteral("Frau Meier"));
        project.SetObjectAddress(QStringLiteral("Gasse 3"));
        project.SetObjectZipCode(QStringLiteral("3000"));
        project.SetObjectLocation(QStringLiteral("Bern"));
        project.SetMail(QStringLiteral("m@x.ch"));
        project.SetPhoneNo(QStringLiteral("031 1"));
        project.SetFaxNo(QStringLiteral("031 2"));
        project.SetQuoteNo(QStringLiteral("KIVO20261216-AB-3"));
        project.SetDeliveryAdressNo(4);
        project.SetFlags(cKIVOProject::FlagOwnInvoiceAddress);
        // Read back below as a global reduction of 0.8, reduction 0 of 0.87654 switched on and
        // reduction 1 of 0.7 switched off, so both states of the switch go through the file.
        project.SetDiscountData(cPrjDiscountData(0.8, 0.87654, 0.7, true, false));
        // An address is built from one line of nine quoted fields. The client fills all nine,
        // while the invoice address leaves five empty, which must come back empty and in their
        // places.
        const cAdresse client(
            QStringLiteral("\"Kunde AG\", \"Herr K\", \"Weg 1\", \"8000\", \"Zürich\", \"1\", \"2\", \"k@k.ch\", \"K9\""));
        const cAdresse invoice(
            QStringLiteral("\"Rechnung GmbH\", \"\", \"Postfach\", \"4000\", \"Basel\", \"\", \"\", \"\", \"\""));
        project.SetClientAddress(&client);
        project.SetInvoiceAddress(&invoice);
        // No delivery address is a state of its own: after loading it must be null again, not an
        // address with empty fields.
        project.SetDeliveryAddress(nullptr);
        // Four different dates, so that two fields swapped by the writer or the reader would be
        // noticed.
        project.SetPurchaseOrderDate(QDate(2026, 3, 4));
        project.SetDeliveryDate(QDate(2026, 5, 6));
        project.SetStartOfConstruction(QDate(2025, 12, 31));
        project.SetEndOfConstruction(QDate(2027, 1, 2));
        auto accessory = std::make_unique<cHKProgPrjEleAcc>();
        accessory->SetAccData(cHKProgAccData(4711, 1234567.89, QStringLiteral("A-1"), QStringLiteral("Konsole"), nullptr));
        accessory->SetRoomNo(QStringLiteral("EG 1"));
        accessory->SetQuantity(3);
        // The 5 is the parent's ID, which the test reads back through GetParentID.
        const cHKProgEleRelation relation(0, 5);
        accessory->SetRelation(&relation);
        project.AddElement(std::move(accessory));
        auto custom = std::make_unique<cHKProgPrjEleCustom>();
        custom->SetComment(QStringLiteral("frei"));
        project.AddElement(std::move(custom));
    }
    QString folder;
    RecordingDisplay display;
};

TEST_F(ProjectFile, AWholeProjectComesBackAsSaved)
{
    const QString path = folder + QStringLiteral("/Haus.KIVO");
    cKIVOProject saved;
    FillProject(saved);
    saved.SetFileName(path);
    saved.Save();
    ExpectWellFormed(path);
    projectfiletest::KeepForCorpus(path);
    const QByteArray bytes = ReadAll(path);
    // The expected text includes the line end, so it pins the CRLF of the file as well as the five
    // decimals and the decimal point.
    EXPECT_TRUE(bytes.contains("<ReductionPerPosition2 Activated=\"false\">1.00000</ReductionPerPosition2>\r\n"));
    EXPECT_TRUE(bytes.contains("<ReductionPerPosition1 Activated=\"true\">"));
    // The element name is spelled like this in the file. Files already saved carry it, so a
    // corrected spelling here and in the writer would no longer match them.
    EXPECT_TRUE(bytes.contains("<StartOfConstrucion>31.12.2025</StartOfConstrucion>"));
    EXPECT_TRUE(bytes.contains("<DeliveryCondition>"));

    // A second, new project does the loading, so no value compared below can be left over from the
    // one that was saved.
    cKIVOProject back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.GetFileName(), path);
    EXPECT_EQ(back.GetCaption(), saved.GetCaption());
    EXPECT_EQ(back.GetComment(), saved.GetComment());
    EXPECT_EQ(back.GetPrintComment(), saved.GetPrintComment());
    EXPECT_EQ(back.GetPrincipal(), saved.GetPrincipal());
    EXPECT_EQ(back.GetContact(), saved.GetContact());
    EXPECT_EQ(back.GetObjectAddress(), saved.GetObjectAddress());
    EXPECT_EQ(back.GetObjectZipCode(), saved.GetObjectZipCode());
    EXPECT_EQ(back.GetObjectLocation(), saved.GetObjectLocation());
    EXPECT_EQ(back.GetMail(), saved.GetMail());
    EXPECT_EQ(back.GetPhoneNo(), saved.GetPhoneNo());
    EXPECT_EQ(back.GetFaxNo(), saved.GetFaxNo());
    EXPECT_EQ(back.GetQuoteNo(), saved.GetQuoteNo());
    EXPECT_EQ(back.GetDeliveryAdressNo(), 4);
    EXPECT_EQ(back.GetFlags(), cKIVOProject::FlagOwnInvoiceAddress);
    const cPrjDiscountData& discounts = back.GetDiscountData();
    EXPECT_DOUBLE_EQ(discounts.GetReductionGlobal(), 0.8);
    EXPECT_DOUBLE_EQ(discounts.GetReduction(0), 0.87654);
    EXPECT_TRUE(discounts.IsActivated(0));
    EXPECT_DOUBLE_EQ(discounts.GetReduction(1), 0.7);
    EXPECT_FALSE(discounts.IsActivated(1));
    ASSERT_NE(back.GetClientAddress(), nullptr);
    // The one-line form compares all fields of an address at once.
    EXPECT_EQ(back.GetClientAddress()->GetAsLine(), saved.GetClientAddress()->GetAsLine());
    ASSERT_NE(back.GetInvoiceAddress(), nullptr);
    EXPECT_EQ(back.GetInvoiceAddress()->GetAsLine(), saved.GetInvoiceAddress()->GetAsLine());
    EXPECT_EQ(back.GetDeliveryAddress(), nullptr);
    EXPECT_EQ(back.GetPurchaseOrderDate(), QDate(2026, 3, 4));
    EXPECT_EQ(back.GetDeliveryDate(), QDate(2026, 5, 6));
    EXPECT_EQ(back.GetStartOfConstruction(), QDate(2025, 12, 31));
    EXPECT_EQ(back.GetEndOfConstruction(), QDate(2027, 1, 2));

    ASSERT_EQ(back.GetCount(), 2);
    // The cast checks that the record comes back as its own type. It gives null for another type,
    // and the ASSERT then ends the test before the pointer is used.
    auto* accessory = dynamic_cast<cHKProgPrjEleAcc*>(back.GetElement(0));
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->GetAccData().GetMaterialNo(), 4711);
    EXPECT_DOUBLE_EQ(accessory->GetAccData().GetPrice(), 1234567.89);
    EXPECT_EQ(accessory->GetRoomNo(), QStringLiteral("EG 1"));
    EXPECT_DOUBLE_EQ(accessory->GetQuantity(), 3);
    ASSERT_NE(accessory->GetRelation(), nullptr);
    EXPECT_EQ(accessory->GetRelation()->GetParentID(), 5);
    auto* custom = dynamic_cast<cHKProgPrjEleCustom*>(back.GetElement(1));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetComment(), QStringLiteral("frei"));
}

TEST_F(ProjectFile, TheSavedFileHeaderIncludedMatchesTheGoldenFile)
{
    // Numbers may be written with the decimal sign of the default locale. It is fixed before Save,
    // so that the bytes match the golden file on a machine with any regional setting.
    QLocale::setDefault(QLocale::c());
    const QString path = folder + QStringLiteral("/Golden.KIVO");
    cKIVOProject project;
    FillProject(project);
    project.SetFileName(path);
    project.Save();
    const QByteArray written = projectfiletest::MaskedRunLines(ReadAll(path));
    const QString golden = QStringLiteral(KIVO_SOURCE_DIR "/kivo/project/document/tests/data/golden.KIVO");
    // With the variable set, the golden file is rewritten from this run's own output, and the
    // comparison below then reads what was just written. Such a run renews the file but proves
    // nothing about the format.
    if (qEnvironmentVariableIsSet("KIVO_WRITE_GOLDEN"))
        WriteAll(golden, written);
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(written.toStdString(), ReadAll(golden).toStdString());
    // The masked lines are the only ones that change: the file's own name and the day it was saved.
    EXPECT_TRUE(ReadAll(path).contains("<SaveFileName>" + path.toLatin1() + "</SaveFileName>"));
    EXPECT_TRUE(ReadAll(path).contains("<SaveDate>" + QDate::currentDate().toString("dd.MM.yyyy").toLatin1() + "</SaveDate>"));
}

TEST_F(ProjectFile, ALoadThatFailsLeavesTheOpenProjectAsItWas)
{
    const QString good = folder + QStringLiteral("/Gut.KIVO");
    cKIVOProject project;
    FillProject(project);
    project.SetFileName(good);
    project.Save();
    QByteArray whole = ReadAll(good);

    struct Case {
        const char* name;
        QByteArray content;
        bool raises; // the reader's file error, else the load answers false
    };
    // The entries are evaluated from top to bottom, and that order matters: "cut off" takes its
    // piece, up to 40 bytes past the start of the first record, before "bad number" changes the
    // buffer itself. The quantity is replaced in both spellings because the decimal sign depends
    // on the locale; the one that is not in the file changes nothing.
    const Case cases[] = {
        {"no XML", "Raumliste\r\nEG;2\r\n", false},
        {"cut off", whole.left(whole.indexOf("<Record ") + 40), false},
        {"profile", "<?xml version=\"1.0\"?><KIVOData><FileType>profile</FileType></KIVOData>", true},
        {"bad number",
         whole.replace("<Quantity>3,00000</Quantity>", "<Quantity>drei</Quantity>")
             .replace("<Quantity>3.00000</Quantity>", "<Quantity>drei</Quantity>"),
         true},
    };
    // The same project takes all four loads one after the other, so anything a failed load leaves
    // behind would also show in the later cases.
    for (const Case& c : cases) {
        const QString path = folder + QStringLiteral("/kaputt.KIVO");
        WriteAll(path, c.content);
        projectfiletest::KeepForCorpus(path);
        // Content that is not complete XML makes Load answer false. Well-formed XML of the wrong
        // file type, or with a value that cannot be read, raises error 4002.
        if (c.raises) {
            try {
                project.Load(path);
                // Reached only when Load returns without an exception, whatever its answer.
                ADD_FAILURE() << "no error for " << c.name;
            } catch (const eHKProgError& error) {
                error.MarkHandled();
                EXPECT_EQ(error.Code(), 4002) << c.name;
            }
        } else {
            EXPECT_FALSE(project.Load(path)) << c.name;
        }
        // The file name counts as part of the project's state: had Load taken over the broken
        // file's name, the next Save would write there instead of to the good file.
        EXPECT_EQ(project.GetFileName(), good) << c.name;
        EXPECT_EQ(project.GetCount(), 2) << c.name;
        EXPECT_EQ(project.GetCaption(), QStringLiteral("Haus Müller")) << c.name;
        ASSERT_NE(project.GetInvoiceAddress(), nullptr) << c.name;
    }
    // What the open project still holds is what a later save writes.
    project.Save();
    cKIVOProject back;
    ASSERT_TRUE(back.Load(good));
    EXPECT_EQ(back.GetCount(), 2);
}

// An older file that lacks header and record values: each takes the value of a new project or
// record, never the reader's no-value marker.
TEST_F(ProjectFile, ValuesAFileLacksTakeTheirDefaults)
{
    const QString path = folder + QStringLiteral("/Alt.KIVO");
    cKIVOProject saved;
    FillProject(saved);
    // A third record of another type, holding the two room temperatures, so that the file has
    // these elements before they are taken out.
    auto panel = std::make_unique<cHKProgPrjEleDSP>();
    panel->GetDSPData().SetRoomTemperatureHeat(20);
    panel->GetDSPData().SetRoomTemperatureCool(26);
    saved.AddElement(std::move(panel));
    saved.SetFileName(path);
    saved.Save();
    QByteArray bytes;
    // Works on whole lines, which relies on the writer putting each of these elements on a line of
    // its own. Splitting at the line feed leaves the carriage return in the piece, so the line
    // ends stay as they were.
    for (const QByteArray& line : ReadAll(path).split('\n')) {
        bool lacking = false;
        // Each tag includes its closing bracket, so only elements of exactly that name and without
        // attributes are dropped. "<Quantity>" goes from every record, not just the first.
        for (const char* tag : {"<ReductionGlobal>", "<Quantity>", "<Flags>", "<DeliveryAdressNo>", "<RoomTemperatureHeat>",
                                "<RoomTemperatureCool>", "<PurchaseOrderDate>", "<DeliveryDate>"})
            lacking = lacking || line.contains(tag);
        if (!lacking)
            bytes += line + '\n';
    }
    WriteAll(path, bytes);
    ExpectWellFormed(path);
    projectfiletest::KeepForCorpus(path);

    cKIVOProject back;
    ASSERT_TRUE(back.Load(path));
    // Supplies the expected values, so the test follows the defaults of a new project if they
    // change.
    const cKIVOProject fresh;
    EXPECT_DOUBLE_EQ(back.GetDiscountData().GetReductionGlobal(), 1.0);
    EXPECT_DOUBLE_EQ(back.GetDiscountData().GetReduction(0), 0.87654) << "what the file holds stays";
    EXPECT_EQ(back.GetFlags(), fresh.GetFlags());
    EXPECT_EQ(back.GetDeliveryAdressNo(), fresh.GetDeliveryAdressNo());
    EXPECT_EQ(back.GetPurchaseOrderDate(), fresh.GetPurchaseOrderDate());
    EXPECT_EQ(back.GetDeliveryDate(), fresh.GetDeliveryDate());
    // This date was not taken out, so it must come from the file and not from the defaults.
    EXPECT_EQ(back.GetStartOfConstruction(), QDate(2025, 12, 31));
    ASSERT_EQ(back.GetCount(), 3);
    // The accessory was saved with a quantity of 3, so a 1 here can only be the default.
    for (int i = 0; i < back.GetCount(); ++i)
        EXPECT_DOUBLE_EQ(back.GetElement(i)->GetQuantity(), 1.0) << i;
    auto* backPanel = dynamic_cast<cHKProgPrjEleDSP*>(back.GetElement(2));
    ASSERT_NE(backPanel, nullptr);
    // The panel was saved with 20 and 26 degrees; without the elements both fall back to 0.
    EXPECT_DOUBLE_EQ(backPanel->GetDSPData().GetRoomTemperatureHeat(), 0.0);
    EXPECT_DOUBLE_EQ(backPanel->GetDSPData().GetRoomTemperatureCool(), 0.0);

    // Saved again, no marker reaches the file.
    back.Save();
    ExpectWellFormed(path);
    EXPECT_FALSE(ReadAll(path).contains("987654")) << ReadAll(path).toStdString();
}

TEST_F(ProjectFile, ADateThatIsNoDateIsAReadErrorNamingItsElement)
{
    const QString good = folder + QStringLiteral("/Gut.KIVO");
    cKIVOProject project;
    FillProject(project);
    project.SetFileName(good);
    project.Save();
    const QByteArray whole = ReadAll(good);
    struct Case {
        const char* element;
        const char* text;
    };
    // Four ways for a date to be wrong: an empty element, a word, a day the calendar does not have
    // (31 February) and a date without its year.
    for (const Case& c : {Case{"PurchaseOrderDate", ""}, Case{"DeliveryDate", "gestern"},
                          Case{"StartOfConstrucion", "31.02.2025"}, Case{"EndOfConstrucion", "02.01."}}) {
        SCOPED_TRACE(c.element);
        const QByteArray tag = QByteArray(c.element);
        // Starts from the whole file each time, so exactly one date is wrong and the error must
        // name that element.
        QByteArray bytes = whole;
        // The 2 stands for the angle brackets around the name: for "DeliveryDate", 12 letters
        // long, the text begins 14 bytes after the start of the tag. The text up to the closing
        // tag is then replaced, whatever its length.
        const qsizetype from = bytes.indexOf("<" + tag + ">") + tag.size() + 2;
        bytes.replace(from, bytes.indexOf("</" + tag + ">") - from, c.text);
        const QString path = folder + QStringLiteral("/Datum.KIVO");
        WriteAll(path, bytes);
        projectfiletest::KeepForCorpus(path);
        try {
            project.Load(path);
            ADD_FAILURE() << "no error";
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            EXPECT_EQ(error.Code(), 4002);
            // The message must lead with the path and also contain the element's name, so that a
            // user can find the place in the file.
            EXPECT_TRUE(error.UserText().startsWith(path)) << error.UserText().toStdString();
            EXPECT_TRUE(error.UserText().contains(QLatin1StringView(c.element))) << error.UserText().toStdString();
        }
        EXPECT_EQ(project.GetFileName(), good);
    }
}

TEST_F(ProjectFile, SaveAsAddsTheExtensionAndACancelChangesNothing)
{
    QString answer;
    QString askedFolder, askedProposal;
    // Takes the place of the file dialog: it notes the folder and the name it was offered and
    // returns the prepared answer. An empty answer stands for a cancel. It holds references to the
    // locals above, so it must not stay installed after this test.
    cKIVOProject::SetSaveFileChooser([&](QWidget*, const QString&, const QString& start, const QString& proposal) {
        askedFolder = start;
        askedProposal = proposal;
        return answer;
    });
    cKIVOProject project;
    FillProject(project);
    // Chosen without an extension, so the checks below find the file only if SaveAs adds ".KIVO".
    answer = folder + QStringLiteral("/Neu");
    project.SaveAs(nullptr);
    EXPECT_FALSE(askedFolder.isEmpty());
    // The project has no file name yet, so there is no name to propose, though a starting folder
    // is still given.
    EXPECT_TRUE(askedProposal.isEmpty());
    EXPECT_EQ(project.GetFileName(), folder + QStringLiteral("/Neu.KIVO"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Neu.KIVO")));

    // A named project's dialog opens beside it, not in the program's folder.
    answer.clear();
    project.SaveAs(nullptr);
    EXPECT_EQ(askedFolder, folder);
    EXPECT_EQ(askedProposal, QStringLiteral("Neu.KIVO"));
    EXPECT_EQ(project.GetFileName(), folder + QStringLiteral("/Neu.KIVO"));

    // The folder does not exist, so the file cannot be written and error 4003 is raised. The
    // project must then keep the name of the file that does exist, not the one just chosen.
    answer = folder + QStringLiteral("/kein/Ordner/X.KIVO");
    try {
        project.SaveAs(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 4003);
    }
    EXPECT_EQ(project.GetFileName(), folder + QStringLiteral("/Neu.KIVO"));
    // The chooser is set for the class, not for one project, so it is removed before the locals it
    // refers to go out of scope.
    cKIVOProject::SetSaveFileChooser(nullptr);
}

TEST(ProjectFileVersion, OldVersionsEarlierSavesAndDatesThatDoNotConvertAreOutdated)
{
    struct Case {
        const char* version;
        const char* saved;
        const char* validity;
        bool outdated;
    };
    // Version 1.00 is outdated whatever the date, while 1.01 and 2.00 go by the date. A save on
    // the day of validity still counts as current, one from the day before does not. The pair
    // 28.02.2026 and 01.03.2026 would come out wrong if compared as text, since "28" sorts after
    // "01". A date that cannot be read, on either side, makes the file outdated.
    const Case cases[] = {
        {"2.00", "02.03.2026", "01.03.2026", false},
        {"2.00", "01.03.2026", "01.03.2026", false},
        {"2.00", "28.02.2026", "01.03.2026", true},
        {"1.00", "02.03.2030", "01.03.2026", true},
        {"1.01", "02.03.2030", "01.03.2026", false},
        {"2.00", "gestern", "01.03.2026", true},
        {"2.00", "", "01.03.2026", true},
        {"2.00", "02.03.2026", "??.??.????", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cKIVOFileLoadCmd::IsOutdated(QString::fromLatin1(c.version), QString::fromLatin1(c.saved),
                                               QString::fromLatin1(c.validity)),
                  c.outdated)
            << c.version << " " << c.saved << " " << c.validity;
}

// Projects saved before the sample catalogue's prices became valid (1 April 2025), loaded as the
// program loads them.
class OutdatedProject : public ShippedCatalogue {
protected:
    void SetUp() override
    {
        ShippedCatalogue::SetUp();
        QLocale::setDefault(QLocale::c());
        folder = kivotest::NewFolder(QStringLiteral("objects"));
    }

    // The inputs (model key, length number, needed power, temperatures) are the ones the test
    // hands to its own calculation. Power and prices are set to 1 so that they differ visibly from
    // calculated values. The fields from NoOfAccession on are not zero, so that it shows whether a
    // recalculation leaves them alone. Fields not named here start at zero.
    static cHKDataRecord StaleRadiator()
    {
        cHKDataRecord r{};
        r.Producer = 1;
        r.ProductGroup = 100;
        r.Model = 3;
        r.LenNo = 5;
        r.Len = 1;
        r.PowerNeeded = 1200;
        r.OutgoingTemperature = 70;
        r.ReturnTemperature = 55;
        r.PowerReal = 1;
        r.PowerEN = 1;
        r.PriceFix = 1;
        r.PriceRadiator = 1;
        r.NoOfAccession = 2;
        r.PosOfCoupling = 1;
        r.YearOfTariff = 2019;
        r.NPKRadiator = 4711001;
        r.ModelTextCode = 17;
        r.AccessionTechnique = 2;
        r.DimOutgoingAccession = 15;
        r.NeutralType = 1;
        SetRecordText(r.ModelText, QStringLiteral("alt"));
        return r;
    }

    // A project of one radiator and one mounting article with the values of an older catalogue,
    // saved as on the given day.
    QString SaveStaleProject(const char* saveDate)
    {
        cKIVOProject project;
        auto radiator = std::make_unique<cHKProgPrjEleRad>();
        radiator->GetRadData().SetHeatingData(StaleRadiator());
        // The calculation also needs the room temperature, which is not part of the record. It
        // must be the 20 degrees used for the expected values.
        radiator->GetRadData().SetRoomTemperatureHeat(20);
        project.AddElement(std::move(radiator));
        auto article = std::make_unique<cHKProgPrjEleAcc>();
        // The article number must exist in the catalogue, because the test looks up the current
        // price of 101 there. The 1.0 is the outdated price.
        article->SetAccData(cHKProgAccData(101, 1.0, QStringLiteral("BM-BK1"), QStringLiteral("Bohrkonsole"), nullptr));
        project.AddElement(std::move(article));
        const QString path = folder + QStringLiteral("/Alt.KIVO");
        project.SetFileName(path);
        project.Save();
        QByteArray bytes = ReadAll(path);
        // Save writes today's date, so the older day is put into the finished file. The 10 is the
        // length of "<SaveDate>".
        const qsizetype from = bytes.indexOf("<SaveDate>") + 10;
        bytes.replace(from, bytes.indexOf("</SaveDate>") - from, saveDate);
        WriteAll(path, bytes);
        projectfiletest::KeepForCorpus(path);
        return path;
    }

    QString folder;
};

TEST_F(OutdatedProject, RecordsOlderThanTheCatalogueAreRecalculatedOnLoad)
{
    // The stored record recalculated: what the calculation does not set stays as stored.
    cHKDataRecord fresh = StaleRadiator();
    CalcRadDataForModel(cTempInfo(70, 55, 20), fresh, cModellKey(1, 100, 3), 5, 1200, 0);
    // Both values were 1 in the old record. Unless the calculation raises them, the recalculated
    // and the untouched case below could not be told apart.
    ASSERT_GT(fresh.PowerReal, 1u) << "the sample catalogue calculates the model";
    ASSERT_GT(fresh.PriceRadiator, 1.0);
    const cBefMatArtikel* listed = GetQK97Cache().getBefMatListe(nullptr)->getArtikel(101);
    ASSERT_NE(listed, nullptr);
    const double articlePrice = listed->GetPrice();
    ASSERT_GT(articlePrice, 1.0);

    struct Case {
        const char* saveDate;
        bool recalculated;
    };
    // The two days on either side of the limit: prices are valid from 1 April 2025, so a save of
    // 31 March is recalculated and one of 1 April is not.
    for (const Case& c : {Case{"31.03.2025", true}, Case{"01.04.2025", false}}) {
        SCOPED_TRACE(c.saveDate);
        cKIVOProject project;
        ASSERT_TRUE(project.Load(SaveStaleProject(c.saveDate)));
        ASSERT_EQ(project.GetCount(), 2);
        auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(project.GetElement(0));
        auto* article = dynamic_cast<cHKProgPrjEleAcc*>(project.GetElement(1));
        ASSERT_NE(radiator, nullptr);
        ASSERT_NE(article, nullptr);
        const cHKDataRecord& loaded = radiator->GetRadData().GetCalcData();
        if (c.recalculated) {
            EXPECT_TRUE(datarecordfields::SameFileFields(loaded, fresh)) << "every value as a fresh calculation gives it";
            EXPECT_EQ(loaded.PowerReal, fresh.PowerReal);
            EXPECT_DOUBLE_EQ(loaded.PriceRadiator, fresh.PriceRadiator);
            EXPECT_EQ(RecordText(loaded.ModelText), RecordText(fresh.ModelText));
            EXPECT_DOUBLE_EQ(article->GetAccData().GetPrice(), articlePrice);
            // The recalculation must go by the records the radiator holds and not create the one
            // it lacks.
            EXPECT_FALSE(radiator->GetRadData().HasCoolingData()) << "a heating radiator gains no cooling record";
        } else {
            EXPECT_TRUE(datarecordfields::SameFileFields(loaded, StaleRadiator())) << "a current file keeps its values";
            EXPECT_DOUBLE_EQ(article->GetAccData().GetPrice(), 1.0);
        }
    }
    // Covers both rounds: neither a successful recalculation nor a current file shows the user a
    // message.
    EXPECT_TRUE(display.shown.isEmpty());
}

// An older save whose first and third radiators are of models the catalogue no longer holds.
TEST_F(OutdatedProject, APositionWhoseModelLeftTheCatalogueKeepsEveryStoredField)
{
    // Checks the premise first: if the catalogue held one of these models, its position would be
    // recalculated and the test would say nothing about missing ones.
    for (const int number : {999, 998}) {
        const cModell* gone = FindCachedModell(cModellKey(1, 100, std::uint16_t(number)));
        ASSERT_TRUE(!gone || !gone->IsValid()) << number;
    }
    const QString golden = QStringLiteral(KIVO_SOURCE_DIR "/kivo/project/document/tests/data/older-catalogue.KIVO");
    const QString path = folder + QStringLiteral("/Altbau.KIVO");
    ASSERT_TRUE(QFile::copy(golden, path));
    // QFile::copy takes over the permissions of the source, which may be read-only, so the copy is
    // made writable explicitly.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    cKIVOProject project;
    ASSERT_TRUE(project.Load(path));
    ASSERT_EQ(project.GetCount(), 3);
    // One message for the whole file, naming the two positions.
    ASSERT_EQ(display.shown.size(), 1);
    // The message counts positions from 1, so "1, 3" means elements 0 and 2.
    EXPECT_TRUE(display.shown[0].text.contains(QStringLiteral("1, 3"))) << display.shown[0].text.toStdString();

    // The position whose model is still there is recalculated from its stored record.
    auto* current = dynamic_cast<cHKProgPrjEleRad*>(project.GetElement(1));
    ASSERT_NE(current, nullptr);
    const cHKDataRecord& recalculated = current->GetRadData().GetCalcData();
    // These fields are not set by the calculation. They must survive from the stored record,
    // although the radiator's output is calculated anew.
    EXPECT_EQ(recalculated.NoOfAccession, 2);
    EXPECT_EQ(recalculated.PosOfCoupling, 1);
    EXPECT_EQ(recalculated.YearOfTariff, 2019);
    EXPECT_EQ(recalculated.NPKRadiator, 4711001);
    EXPECT_EQ(recalculated.NPKLen, 4711002);
    EXPECT_EQ(recalculated.ModelTextCode, 17);
    EXPECT_EQ(recalculated.AccessionTechnique, 2);
    EXPECT_EQ(recalculated.DimOutgoingAccession, 15);
    EXPECT_EQ(recalculated.DimReturnAccession, 20);
    EXPECT_EQ(recalculated.NeutralType, 1);
    EXPECT_NE(recalculated.PowerReal, 1480u) << "the output is the catalogue's";
    EXPECT_FALSE(current->GetRadData().HasCoolingData());

    const QString saved = folder + QStringLiteral("/Gespeichert.KIVO");
    // Saved under another name, so that the records written now can be compared with those of the
    // golden file.
    project.SetFileName(saved);
    project.Save();
    ExpectWellFormed(saved);
    for (const char* position : {"1", "3"}) {
        SCOPED_TRACE(position);
        const QString record = QStringLiteral("//Record[%1]").arg(QLatin1StringView(position));
        const QString before = XPath(golden, record);
        // Makes sure that the query found a record of a missing model; otherwise two empty answers
        // would compare as equal below.
        ASSERT_TRUE(before.contains(QStringLiteral("<Model>99"))) << before.toStdString();
        EXPECT_EQ(XPath(saved, record).toStdString(), before.toStdString());
    }
    // The recalculated radiator had no cooling record, and saving must not add an element for it.
    // The answer is trimmed because xmllint ends it with a line break.
    EXPECT_EQ(XPath(saved, QStringLiteral("count(//Record[2]/RadiatorData/Cooling)")).trimmed(), QStringLiteral("0"));

    // Saved again today, the file is current: it opens with what was saved and without a message.
    display.shown.clear();
    cKIVOProject reopened;
    ASSERT_TRUE(reopened.Load(saved));
    EXPECT_TRUE(display.shown.isEmpty());
    auto* gone = dynamic_cast<cHKProgPrjEleRad*>(reopened.GetElement(0));
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(gone->GetRadData().HasHeatingData());
    ASSERT_TRUE(gone->GetRadData().HasCoolingData());
    // Text and price still come from the old file: the load, the save and the second load have all
    // left the record alone.
    EXPECT_EQ(RecordText(gone->GetRadData().GetHeatingData().ModelText), QStringLiteral("Altmodell 22/600"));
    EXPECT_DOUBLE_EQ(gone->GetRadData().GetHeatingData().PriceRadiator, 612.4);
    EXPECT_EQ(gone->GetRadData().GetCoolingData().PowerReal, 310u);
}

using CalculatedProject = OutdatedProject;

// Which data records a radiator holds comes back as saved, whatever their values.
TEST_F(CalculatedProject, HeatingAndCoolingRecordsComeBackAsTheRadiatorHeldThem)
{
    cHKDataRecord heating{};
    CalcRadDataForModel(cTempInfo(70, 55, 20), heating, cModellKey(1, 100, 3), 5, 1200, 0);
    cHKDataRecord cooling{};
    // For cooling the water enters colder than it returns, 16 and 19 degrees, in a room of 26.
    CalcRadDataForModel(cTempInfo(16, 19, 26), cooling, cModellKey(1, 100, 3), 5, 300, 0);
    // With an output of zero, the comparison of the powers below could not tell a restored heating
    // record from an empty one.
    ASSERT_GT(heating.PowerReal, 0u);

    struct Case {
        const char* name;
        // An empty optional means that the radiator has no such record at all, which is different
        // from a record full of zeros.
        std::optional<cHKDataRecord> heating, cooling;
    };
    // The last case gives heating and cooling the same values: they must still come back as two
    // records, so the file may not leave one out for being equal to the other.
    const Case cases[] = {
        {"heating only", heating, std::nullopt},
        {"cooling only", std::nullopt, cooling},
        {"both", heating, cooling},
        {"both alike", heating, heating},
    };
    cKIVOProject saved;
    // All cases go into one project in the order of the table, so element i of the loaded project
    // belongs to cases[i].
    for (const Case& c : cases) {
        auto radiator = std::make_unique<cHKProgPrjEleRad>();
        if (c.heating)
            radiator->GetRadData().SetHeatingData(*c.heating);
        if (c.cooling)
            radiator->GetRadData().SetCoolingData(*c.cooling);
        radiator->GetRadData().SetRoomTemperatureHeat(20);
        radiator->GetRadData().SetRoomTemperatureCool(26);
        saved.AddElement(std::move(radiator));
    }
    const QString path = folder + QStringLiteral("/Kuehlung.KIVO");
    saved.SetFileName(path);
    saved.Save();
    ExpectWellFormed(path);
    projectfiletest::KeepForCorpus(path);

    cKIVOProject back;
    ASSERT_TRUE(back.Load(path));
    ASSERT_EQ(back.GetCount(), int(std::size(cases)));
    for (int i = 0; i < back.GetCount(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(back.GetElement(i));
        ASSERT_NE(radiator, nullptr);
        const cHKProgRadData& data = radiator->GetRadData();
        // Presence is checked before any value, and a mismatch ends the test, so the pointers read
        // below are only used for records that are there.
        ASSERT_EQ(data.HasHeatingData(), c.heating.has_value());
        ASSERT_EQ(data.HasCoolingData(), c.cooling.has_value());
        if (c.heating) {
            EXPECT_EQ(data.PeekHeatingData()->PowerReal, c.heating->PowerReal);
            EXPECT_DOUBLE_EQ(data.PeekHeatingData()->OutgoingTemperature, c.heating->OutgoingTemperature);
        }
        if (c.cooling) {
            EXPECT_EQ(data.PeekCoolingData()->PowerReal, c.cooling->PowerReal);
            EXPECT_DOUBLE_EQ(data.PeekCoolingData()->OutgoingTemperature, c.cooling->OutgoingTemperature);
        }
    }
}

} // namespace
