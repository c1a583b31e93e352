// Project files: the document the saver writes (against a golden file), the round trip of every
// record kind, the older variants the reader still takes, and the failures of both sides.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsXMLWriter.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"
#include "kivo/project/ClsXMLRecordReader.h"
#include "kivo/project/tests/ProjectFileSupport.h"
#include "platform/testing/Cost.h"
#include "platform/testing/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using projectfiletest::ListLoadCmd;
using projectfiletest::ListSaveCmd;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

bool XmllintAccepts(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    lint.waitForFinished();
    const QByteArray messages = lint.readAllStandardError() + lint.readAllStandardOutput();
    EXPECT_EQ(messages, QByteArray()) << path.toStdString();
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0 && messages.isEmpty();
}

cHKDataRecord SampleRecord(int model, double flow)
{
    cHKDataRecord r{};
    r.Producer = 1;
    r.ProductGroup = 21;
    r.Model = std::uint16_t(model);
    r.Len = 1200;
    r.YearOfTariff = 2024;
    r.LenNo = 12;
    r.LinkCount = 1;
    r.ElementDistance = 50.5;
    r.CompositionCode = 2;
    r.NPKRadiator = 12345;
    SetRecordText(r.MakeText, QStringLiteral("Flachheizkörper"));
    SetRecordText(r.ModelText, QStringLiteral("Typ 22 <600> & €"));
    r.ModelTextCode = 7;
    r.Height = 600;
    r.Depth = 100;
    r.PowerEN = 4000000000u;
    r.PowerReal = 1534;
    r.PowerDifference = -3;
    r.PriceFix = 1234567.89;
    r.PriceRadiator = 312.45;
    r.PriceColor = 12.5;
    r.WaterRadiatorExists = true;
    r.PowerNeeded = 1500;
    r.OutgoingTemperature = flow;
    r.ReturnTemperature = flow - 10;
    r.Exponent = 1.3012;
    r.ExponentCooling = 1.08;
    r.VentilatorStep = 2;
    r.dP = 120;
    r.qIstLatent = 10.25;
    r.qNormSensible = 900;
    return r;
}

cHKFarbe Colour(const QString& code, int flag)
{
    return cHKFarbe(code, QString(), cDiscount(1.22, 2, 0), cHKFarbe::NoColor, flag);
}

// One record of each kind, with the parts that the file carries.
void FillProject(cHKPrgPrjEleLst& list)
{
    auto rad = std::make_unique<cHKProgPrjEleRad>();
    cHKProgRadData& data = rad->GetRadData();
    data.SetHeatingData(SampleRecord(3, 70));
    data.SetCoolingData(SampleRecord(3, 16));
    data.SetRoomTemperatureHeat(20.5);
    data.SetRoomTemperatureCool(26);
    data.SetFlags(cHKProgRadData::FlagChosen);
    data.SetMainColor(Colour(QStringLiteral("9016"), cHKFarbe::FlagCr));
    data.SetSecondColor(Colour(QStringLiteral("5010"), 0));
    cAnschlussDef connection(true);
    connection.Add(cAnschluss(2, 15, 3)).Add(cAnschluss(3, 20, 7));
    connection.SetCode(QStringLiteral("VL-RL"));
    connection.SetAddPrice(cDiscount(25, 1, 0));
    data.SetConnection(connection);
    cHKProgExecutionList executions;
    executions.emplace_back(cConstructionDispatchKey(1, 21, 4, 9, 9), QStringLiteral("Sockel"), cDiscount(1.1, 2, 0),
                            QStringLiteral("links"), 10.5, 2.25, -0.5, 3);
    data.SetExecutions(executions);
    rad->SetRoomNo(QStringLiteral("EG 1"));
    rad->SetQuantity(2);
    rad->SetComment(QStringLiteral("Zeile 1\r\nZeile \"2\""));
    cDiscounts discounts;
    discounts.set(0, cDiscount(0.85, 2, 0));
    discounts.set(1, cDiscount(-12.5, 1, 0));
    rad->SetDiscounts(discounts);
    rad->SetRelation(cHKProgEleRelation(17, 0));
    list.Add(std::move(rad));

    auto acc = std::make_unique<cHKProgPrjEleAcc>();
    cHKProgAccData accData(4711, 48.3, QStringLiteral("A-1"), QStringLiteral("Konsole"), nullptr);
    accData.SetAddPrice(cDiscount(1.5, 2, 0));
    acc->SetAccData(accData);
    acc->SetQuantity(4);
    acc->SetRelation(cHKProgEleRelation(0, 17));
    list.Add(std::move(acc));

    auto custom = std::make_unique<cHKProgPrjEleCustom>();
    const cHKFarbe red = Colour(QStringLiteral("3000"), cHKFarbe::FlagESLB);
    cHKProgCustomData customData(99.99, QStringLiteral("Sonderteil"), &red);
    customData.SetAddPrice(cDiscount(5, 1, 0));
    cAnschlussDef customConnection(true);
    customConnection.Add(cAnschluss(4, 10, 1));
    customConnection.SetCode(QStringLiteral("X"));
    customData.SetConnection(customConnection);
    custom->SetCustomData(customData);
    list.Add(std::move(custom));

    auto panel = std::make_unique<cHKProgPrjEleDSP>();
    panel->GetDSPData().SetHeatingData(SampleRecord(8, 40));
    panel->GetDSPData().SetCoolingData(SampleRecord(8, 15));
    panel->GetDSPData().SetColor(Colour(QStringLiteral("7035"), 0));
    list.Add(std::move(panel));
}

class ProjectFileTest : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(QString());
        QLocale::setDefault(QLocale::c());
        folder = kivotest::NewFolder();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        CacheTest::TearDown();
    }

    QString Save(cHKPrgPrjEleLst& list, const QString& name = QStringLiteral("p.KIVO"))
    {
        const QString path = folder + u'/' + name;
        ListSaveCmd command(&list);
        cXMLFileSaver saver(&command);
        EXPECT_TRUE(saver.SaveObject(nullptr, path));
        EXPECT_TRUE(XmllintAccepts(path));
        projectfiletest::KeepForCorpus(path);
        return path;
    }

    bool Load(const QString& path, cHKPrgPrjEleLst& list, bool outdated = false)
    {
        ListLoadCmd command(&list, outdated);
        cXMLFileLoader loader(&command);
        return loader.LoadObject(nullptr, path);
    }

    QString folder;
};

TEST_F(ProjectFileTest, SavedProjectMatchesTheGoldenFileAndItsLinesFollowTheFormat)
{
    cHKPrgPrjEleLst list;
    FillProject(list);
    const QByteArray written = ReadAll(Save(list));
    const QString golden = QStringLiteral(KIVO_SOURCE_DIR "/kivo/project/tests/data/golden.KIVO");
    if (qEnvironmentVariableIsSet("KIVO_WRITE_GOLDEN"))
        WriteAll(golden, projectfiletest::MaskedRunLines(written));
    EXPECT_EQ(projectfiletest::MaskedRunLines(written).toStdString(), ReadAll(golden).toStdString());

    // Each line ends with CR LF and every byte is plain ASCII (the rest are references).
    ASSERT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"));
    for (const QByteArray& line : written.split('\n').mid(0, written.count('\n')))
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
    for (char c : written)
        EXPECT_TRUE(c == '\t' || c == '\r' || c == '\n' || (c >= 32 && c < 127));
    EXPECT_TRUE(written.contains("<Comment>Zeile 1&#13;&#10;Zeile \"2\"</Comment>"));
    EXPECT_TRUE(written.contains("<ModelText>Typ 22 &#60;600&#62; &#38; &#8364;</ModelText>"));
    EXPECT_TRUE(written.contains("<Record Index=\"3\">"));
}

TEST_F(ProjectFileTest, DecimalsKeepFullPrecisionWithAPointUnderAnyLocaleAndReadBackUnderEither)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cHKPrgPrjEleLst list;
    FillProject(list);
    const QString path = Save(list);
    const QByteArray written = ReadAll(path);
    EXPECT_TRUE(written.contains("<PriceFix>1234567.89</PriceFix>"));
    EXPECT_TRUE(written.contains("<Quantity>2.00000</Quantity>"));

    for (const QLocale& reader : {QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        QLocale::setDefault(reader);
        cHKPrgPrjEleLst back;
        ASSERT_TRUE(Load(path, back));
        auto* rad = dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(0));
        ASSERT_NE(rad, nullptr);
        EXPECT_DOUBLE_EQ(rad->GetRadData().PeekHeatingData()->PriceFix, 1234567.89);
        EXPECT_DOUBLE_EQ(rad->GetQuantity(), 2.0);
    }
}

TEST_F(ProjectFileTest, EveryRecordKindComesBackAsSaved)
{
    cHKPrgPrjEleLst list;
    FillProject(list);
    cHKPrgPrjEleLst back;
    ASSERT_TRUE(Load(Save(list), back));
    ASSERT_EQ(back.GetCount(), 4);

    auto* rad = dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(0));
    ASSERT_NE(rad, nullptr);
    cHKProgRadData& data = rad->GetRadData();
    ASSERT_TRUE(data.HasHeatingData());
    ASSERT_TRUE(data.HasCoolingData());
    const cHKDataRecord& h = *data.PeekHeatingData();
    const cHKDataRecord expected = SampleRecord(3, 70);
    EXPECT_EQ(h.Producer, 1);
    EXPECT_EQ(h.Model, 3);
    EXPECT_EQ(h.Len, 1200);
    EXPECT_EQ(h.Height, 600);
    EXPECT_EQ(h.PowerEN, 4000000000u);
    EXPECT_EQ(h.PowerDifference, -3);
    EXPECT_DOUBLE_EQ(h.ElementDistance, 50.5);
    EXPECT_DOUBLE_EQ(h.Exponent, expected.Exponent);
    EXPECT_DOUBLE_EQ(h.ExponentCooling, 1.08);
    EXPECT_DOUBLE_EQ(h.PriceColor, 12.5);
    EXPECT_EQ(h.VentilatorStep, 2);
    EXPECT_EQ(h.qNormSensible, 900u);
    EXPECT_TRUE(h.WaterRadiatorExists);
    EXPECT_FALSE(h.MixedRadiatorExists);
    EXPECT_EQ(RecordText(h.MakeText), QStringLiteral("Flachheizkörper"));
    EXPECT_EQ(RecordText(h.ModelText), QStringLiteral("Typ 22 <600> & €"));
    EXPECT_EQ(RecordText(h.ArticleNo), QString());
    EXPECT_DOUBLE_EQ(data.PeekCoolingData()->OutgoingTemperature, 16);
    EXPECT_DOUBLE_EQ(data.GetRoomTemperatureHeat(), 20.5);
    EXPECT_EQ(data.GetFlags(), cHKProgRadData::FlagChosen);
    EXPECT_EQ(data.GetMainColor(), Colour(QStringLiteral("9016"), cHKFarbe::FlagCr));
    EXPECT_EQ(data.GetSecondColor(), Colour(QStringLiteral("5010"), 0));
    const cAnschlussDef& connection = data.GetConnection();
    ASSERT_EQ(connection.Count(), 2);
    EXPECT_EQ(connection.Get(1).GetTyp(), 3);
    EXPECT_EQ(connection.Get(1).GetDimension(), 20);
    EXPECT_EQ(connection.Get(1).GetPosition(), 7);
    EXPECT_EQ(connection.GetCode(), QStringLiteral("VL-RL"));
    EXPECT_EQ(connection.GetAddPrice(), cDiscount(25, 1, 0));
    ASSERT_EQ(data.GetExecutions().size(), 1u);
    const cHKProgExecution& execution = data.GetExecutions()[0];
    EXPECT_EQ(execution.getKey().GetKey4(), 9);
    EXPECT_EQ(execution.getCaption(), QStringLiteral("Sockel"));
    EXPECT_EQ(execution.getComment(), QStringLiteral("links"));
    EXPECT_DOUBLE_EQ(execution.getPricePerUnit(), 2.25);
    EXPECT_DOUBLE_EQ(execution.getQAbw(), -0.5);
    EXPECT_EQ(execution.getFixingGroup(), 3);
    EXPECT_EQ(execution.getAddPrice(), cDiscount(1.1, 2, 0));
    EXPECT_EQ(rad->GetRoomNo(), QStringLiteral("EG 1"));
    EXPECT_EQ(rad->GetComment(), QStringLiteral("Zeile 1\r\nZeile \"2\""));
    EXPECT_EQ(rad->GetDiscounts().get(0), cDiscount(0.85, 2, 0));
    EXPECT_EQ(rad->GetDiscounts().get(1), cDiscount(-12.5, 1, 0));
    ASSERT_NE(rad->GetRelation(), nullptr);
    EXPECT_EQ(rad->GetRelation()->GetRelationshipID(), 17);
    EXPECT_EQ(rad->GetRelation()->GetParentID(), 0);

    auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(back.GetAt(1));
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->GetAccData().GetMaterialNo(), 4711);
    EXPECT_DOUBLE_EQ(acc->GetAccData().GetPrice(), 48.3);
    EXPECT_EQ(acc->GetAccData().GetArtNo(), QStringLiteral("A-1"));
    EXPECT_EQ(acc->GetAccData().GetText(), QStringLiteral("Konsole"));
    ASSERT_NE(acc->GetAccData().GetAddPrice(), nullptr);
    EXPECT_EQ(*acc->GetAccData().GetAddPrice(), cDiscount(1.5, 2, 0));
    EXPECT_EQ(acc->GetRelation()->GetParentID(), 17);
    EXPECT_EQ(acc->GetRelation()->GetRelationshipID(), 0);

    auto* custom = dynamic_cast<cHKProgPrjEleCustom*>(back.GetAt(2));
    ASSERT_NE(custom, nullptr);
    const cHKProgCustomData& customData = custom->GetCustomData();
    EXPECT_DOUBLE_EQ(customData.GetPrice(), 99.99);
    EXPECT_EQ(customData.GetText(), QStringLiteral("Sonderteil"));
    EXPECT_EQ(*customData.PeekColor(), Colour(QStringLiteral("3000"), cHKFarbe::FlagESLB));
    ASSERT_NE(customData.GetAddPrice(), nullptr);
    EXPECT_EQ(*customData.GetAddPrice(), cDiscount(5, 1, 0));
    ASSERT_NE(customData.GetConnection(), nullptr);
    EXPECT_EQ(customData.GetConnection()->Count(), 1);
    EXPECT_EQ(customData.GetConnection()->GetCode(), QStringLiteral("X"));
    EXPECT_EQ(custom->GetRelation(), nullptr);

    auto* panel = dynamic_cast<cHKProgPrjEleDSP*>(back.GetAt(3));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetDSPData().GetHeatingData().Model, 8);
    EXPECT_DOUBLE_EQ(panel->GetDSPData().GetCoolingData().OutgoingTemperature, 15);
    EXPECT_EQ(panel->GetDSPData().GetColor().GetCode(), QStringLiteral("7035"));
}

TEST_F(ProjectFileTest, PartsThatWereLostOnTheWayBackNowStay)
{
    cHKPrgPrjEleLst list;
    // An accessory priced by an amount: its article price, not the priced unit price, is stored,
    // so the amount is not applied twice; one with a factor keeps its price; one without any
    // surcharge keeps its price too.
    for (const cDiscount& surcharge : {cDiscount(7, 1, 0), cDiscount(1.3, 2, 0), cDiscount(0, 0, 0)}) {
        auto acc = std::make_unique<cHKProgPrjEleAcc>();
        cHKProgAccData accData(12, 40.0, QStringLiteral("B"), QStringLiteral("Halter"), nullptr);
        accData.SetAddPrice(surcharge);
        acc->SetAccData(accData);
        list.Add(std::move(acc));
    }
    // A radiator that only cools.
    auto cooler = std::make_unique<cHKProgPrjEleRad>();
    cooler->GetRadData().SetCoolingData(SampleRecord(5, 16));
    list.Add(std::move(cooler));
    // A free article given an empty connection, as its dialog leaves it.
    auto custom = std::make_unique<cHKProgPrjEleCustom>();
    cHKProgCustomData customData(12.5, QStringLiteral("Halter"), nullptr);
    customData.SetConnection(cAnschlussDef(true));
    custom->SetCustomData(customData);
    list.Add(std::move(custom));
    // An electric radiator, whose calculation gives it the electric article code.
    auto electric = std::make_unique<cHKProgPrjEleRad>();
    cHKDataRecord electricData = SampleRecord(2, 0);
    electricData.OutgoingTemperature = electricData.ReturnTemperature = 0;
    SetRecordText(electricData.ArticleNo, QStringLiteral("BE-1800-RS"));
    electric->GetRadData().SetHeatingData(electricData);
    list.Add(std::move(electric));

    cHKPrgPrjEleLst back;
    const QByteArray first = ReadAll(Save(list));
    ASSERT_TRUE(Load(Save(list), back));
    ASSERT_EQ(back.GetCount(), 6);
    // Saved again, the file read is the file written (its own name aside): the free article keeps
    // its empty connection, the radiator without colour and connection gains no placeholders.
    QByteArray again = ReadAll(Save(back, QStringLiteral("again.KIVO")));
    again.replace("again.KIVO", "p.KIVO");
    EXPECT_EQ(again.toStdString(), first.toStdString());
    auto* custom2 = dynamic_cast<cHKProgPrjEleCustom*>(back.GetAt(4));
    ASSERT_NE(custom2, nullptr);
    EXPECT_NE(custom2->GetCustomData().GetConnection(), nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* acc = dynamic_cast<cHKProgPrjEleAcc*>(back.GetAt(i));
        ASSERT_NE(acc, nullptr);
        EXPECT_DOUBLE_EQ(acc->GetAccData().GetPrice(), 40.0) << i;
        EXPECT_EQ(*acc->GetAccData().GetAddPrice(), *dynamic_cast<cHKProgPrjEleAcc*>(list.GetAt(i))->GetAccData().GetAddPrice());
    }
    auto* cooler2 = dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(3));
    ASSERT_NE(cooler2, nullptr);
    EXPECT_FALSE(cooler2->GetRadData().HasHeatingData());
    ASSERT_TRUE(cooler2->GetRadData().HasCoolingData());
    EXPECT_EQ(cooler2->GetRadData().PeekCoolingData()->Model, 5);
    auto* electric2 = dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(5));
    ASSERT_NE(electric2, nullptr);
    EXPECT_EQ(RecordText(electric2->GetRadData().GetCalcData().ArticleNo), QStringLiteral("BE-1800-RS"));
}

TEST_F(ProjectFileTest, AFrameWithoutCommandAndAnEmptyProjectAreComplete)
{
    const QString bare = folder + QStringLiteral("/bare.KIVO");
    cXMLFileSaver saver(nullptr);
    EXPECT_FALSE(saver.SaveObject(nullptr, bare));
    EXPECT_TRUE(XmllintAccepts(bare));
    EXPECT_FALSE(ReadAll(bare).contains("RecordList"));
    EXPECT_TRUE(ReadAll(bare).contains("\t<Data>\r\n\t</Data>\r\n</KIVOData>\r\n"));

    cHKPrgPrjEleLst empty;
    EXPECT_TRUE(ReadAll(Save(empty)).contains("\t\t<RecordList>\r\n\t\t</RecordList>\r\n"));
}

TEST_F(ProjectFileTest, AFileThatCannotBeCreatedRaises4003AndLeavesTheFormerFile)
{
    cHKPrgPrjEleLst list;
    FillProject(list);
    ListSaveCmd command(&list);
    const QString missing = folder + QStringLiteral("/nofolder/p.KIVO");
    try {
        cXMLFileSaver(&command).SaveObject(nullptr, missing);
        FAIL() << "saved into a folder that does not exist";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 4003);
        // In the dialog language, naming the file, the reason and the way out.
        EXPECT_EQ(error.UserText(), QStringLiteral("Die Datei kann nicht erzeugt werden.\n") + missing
                                        + QStringLiteral("\nDer Ordner ") + folder
                                        + QStringLiteral("/nofolder ist nicht vorhanden.\nEine bereits vorhandene "
                                                         "Objektdatei bleibt unverändert. Speichern Sie das Objekt mit "
                                                         "\"Speichern unter...\" an einem anderen Ort."));
        EXPECT_EQ(error.Caption(), QStringLiteral("Fehler"));
    }
    EXPECT_FALSE(QFile::exists(missing));

    // A record whose visit fails half way: the file under the name stays the former one.
    const QString path = Save(list);
    const QByteArray before = ReadAll(path);
    projectfiletest::FailingSaveCmd failing(&list);
    EXPECT_THROW(cXMLFileSaver(&failing).SaveObject(nullptr, path), std::runtime_error);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

// Older files and hand-edited ones, each checked on the record it gives.
TEST_F(ProjectFileTest, OlderVariantsAreRead)
{
    const QString path = folder + QStringLiteral("/old.KIVO");
    WriteAll(path, projectfiletest::OldVariantsFile());
    projectfiletest::KeepForCorpus(path);
    cHKPrgPrjEleLst back;
    ASSERT_TRUE(Load(path, back));
    ASSERT_EQ(back.GetCount(), 4); // the "unknown" record is skipped

    auto* rad = dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(0));
    ASSERT_NE(rad, nullptr);
    cHKProgRadData& data = rad->GetRadData();
    EXPECT_DOUBLE_EQ(data.GetRoomTemperatureHeat(), 18);              // RoomTemperature
    EXPECT_DOUBLE_EQ(data.GetRoomTemperatureCool(), 0);               // missing
    EXPECT_EQ(data.GetFlags(), 0);                                    // Flags 3
    EXPECT_EQ(data.GetMainColor().GetCode(), QStringLiteral("9010")); // at record level
    EXPECT_TRUE(data.GetMainColor().GetFlagSet().empty());            // flags 3: two flags
    EXPECT_EQ(data.GetMainColor().GetAddPrice().GetType(), 0);        // type 7
    EXPECT_FALSE(data.HasSecondColor());
    EXPECT_EQ(data.GetConnection().Count(), 0);
    EXPECT_EQ(data.GetConnection().GetCode(), QString());
    ASSERT_TRUE(data.HasCoolingData());
    EXPECT_DOUBLE_EQ(data.PeekCoolingData()->OutgoingTemperature, 14);
    const cHKDataRecord& h = *data.PeekHeatingData();
    EXPECT_DOUBLE_EQ(h.ExponentCooling, 0); // only ExponentCooling present
    EXPECT_EQ(h.Producer, 0);               // missing: no marker bits
    EXPECT_TRUE(h.WaterRadiatorExists);     // missing boolean
    EXPECT_EQ(h.VentilatorStep, 0);
    EXPECT_DOUBLE_EQ(h.PriceColor, 0); // 2147483647
    EXPECT_EQ(h.Len, kNoDataRecordValue);
    ASSERT_NE(rad->GetRelation(), nullptr);
    EXPECT_EQ(rad->GetRelation()->GetRelationshipID(), 5); // ChildID
    EXPECT_EQ(rad->GetRelation()->GetParentID(), 0);

    // Listing connections, an accessory is a custom article.
    auto* custom = dynamic_cast<cHKProgPrjEleCustom*>(back.GetAt(1));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetCustomData().GetConnection()->Count(), 1);
    EXPECT_EQ(custom->GetCustomData().GetText(), QStringLiteral("Ventil"));

    // No relation elements, no relation.
    EXPECT_EQ(back.GetAt(2)->GetRelation(), nullptr);
    EXPECT_NE(dynamic_cast<cHKProgPrjEleAcc*>(back.GetAt(2)), nullptr);
    EXPECT_NE(dynamic_cast<cHKProgPrjEleDSP*>(back.GetAt(3)), nullptr);
}

TEST_F(ProjectFileTest, FilesOfAnotherKindOrFormatRaiseTheReadErrorAndNoXmlAnswersFalse)
{
    struct Case {
        const char* content;
        const char* userTail; // null: the XML reader's own box, the load answers false
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><Other/>", " weist ein unbekanntes Format auf. Datei kann nicht gelesen werden!"},
        {"<?xml version=\"1.0\"?><KIVOData><FileType>profile</FileType></KIVOData>",
         " ist keine Projektdatei. Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Radiator</RecordType>"
         "<RadiatorData><Len>99999999999</Len></RadiatorData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Len, Zeile 1). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>"
         "<Quantity>zwei</Quantity></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Quantity, Zeile 1). Datei kann nicht gelesen werden!"},
        // A quantity below zero is no count of anything; priced, it would turn the totals round.
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>\n"
         "<Quantity>-5</Quantity></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Quantity, Zeile 2). Datei kann nicht gelesen werden!"},
        // A value that its field cannot hold would be saved as another one.
        {"<KIVOData><FileType>object</FileType><Data><RecordList>\r\n<Record><RecordType>Radiator</RecordType>\r\n"
         "<RadiatorData>\r\n<Height>70000</Height></RadiatorData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Height, Zeile 4). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Radiator</RecordType>"
         "<RadiatorData><Producer>-1</Producer></RadiatorData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Producer, Zeile 1). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Radiator</RecordType>"
         "<RadiatorData>\n\n<PowerNeeded>4294967296</PowerNeeded></RadiatorData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element PowerNeeded, Zeile 3). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Radiator</RecordType>"
         "<RadiatorData>\n<Surface>nan</Surface></RadiatorData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Surface, Zeile 2). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Radiator</RecordType>"
         "<RadiatorData><Mass>1e400</Mass></RadiatorData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Mass, Zeile 1). Datei kann nicht gelesen werden!"},
        // The file's decimals are single-precision values: beyond that range a quantity or price
        // makes every total it enters infinite, and the offer prints it as 0.
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>"
         "<Quantity>1e308</Quantity></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Quantity, Zeile 1). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>\n"
         "<CustomData><PriceFix>-9e307</PriceFix></CustomData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element PriceFix, Zeile 2). Datei kann nicht gelesen werden!"},
        // A damaged sign: "+-2.5" is no -2.5.
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>"
         "<CustomData><PriceFix>+-2.5</PriceFix></CustomData></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element PriceFix, Zeile 1). Datei kann nicht gelesen werden!"},
        // Markup where a text belongs would read as an empty text and be saved so.
        {"<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>\n"
         "<Text><b><i>deep</i></b></Text></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element Text, Zeile 2). Datei kann nicht gelesen werden!"},
        // Bytes that are no UTF-8 in a file declared UTF-8 would be saved as replacement characters.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KIVOData><FileType>object</FileType>\n<Data><RecordList><Record>"
         "<RecordType>Custom</RecordType><Text>M\xFCller</Text></Record></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Zeile 3). Datei kann nicht gelesen werden!"},
        // Records the list cannot find would open as an empty project, and a save would write
        // that over the file.
        {"<KIVOData><FileType>object</FileType><Data><RecordList>\n<a><Record><RecordType>Custom</RecordType>"
         "</Record></a></RecordList></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element a, Zeile 2). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType>\n<Data><RecordLst><Record><RecordType>Custom</RecordType>"
         "</Record></RecordLst></Data></KIVOData>",
         " weist ein unbekanntes Format auf (Element RecordList, Zeile 2). Datei kann nicht gelesen werden!"},
        {"<KIVOData><FileType>object</FileType><Daten><RecordList/></Daten></KIVOData>",
         " weist ein unbekanntes Format auf (Element Data, Zeile 1). Datei kann nicht gelesen werden!"},
        {"Raumliste\r\nEG;2\r\n", nullptr},
        {"<?xml version=\"1.0\"?><KIVOData><Data><RecordList><Record>", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = folder + QStringLiteral("/case.KIVO");
        WriteAll(path, c.content);
        cHKPrgPrjEleLst back;
        if (!c.userTail) {
            EXPECT_FALSE(Load(path, back)) << c.content;
            continue;
        }
        try {
            Load(path, back);
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            EXPECT_EQ(error.Code(), 4002) << c.content;
            EXPECT_EQ(error.UserText(), path + QString::fromLatin1(c.userTail)) << c.content;
            EXPECT_EQ(error.Caption(), QStringLiteral("Fehler beim Lesen der Datei"));
        }
    }
}

// A text reads as its file's encoding says, and what is read is what a save writes back: the
// second load sees the text of the first.
TEST_F(ProjectFileTest, TextsReadAsTheirEncodingAndSurviveASave)
{
    struct Case {
        QByteArray declaration, text;
        QString expected;
        // Whether the user hears that characters were left out.
        bool leftOut = false;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "M\xFCller", QString::fromUtf8("Müller")},
        // What the program's own files hold: Windows-1252 under the ISO-8859-1 declaration.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "5 \x80 \x84Typ\x93", QString::fromUtf8("5 € „Typ“")},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\x80", QString::fromUtf8("€")},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "M\xC3\xBCller \xE2\x82\xAC", QString::fromUtf8("Müller €")},
        {"", "M\xC3\xBCller", QString::fromUtf8("Müller")},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "M\xC3\xBCller", QString::fromUtf8("Müller")},
        // Control characters a file cannot hold are left out on reading as on writing.
        {"<?xml version=\"1.0\"?>",
         "a&#8;b\x01"
         "c&#x1F;d\te",
         QString::fromUtf8("abcd\te"), true},
        {"<?xml version=\"1.0\"?>",
         "A\x01"
         "B",
         QStringLiteral("AB"), true},
        // What a file can hold stays: tab, line breaks and the controls beyond ASCII.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "a&#9;b&#13;&#10;c\xC2\x85\x7F",
         QString::fromUtf8("a\tb\r\nc\u0085\u007F")},
        // A reference to a character no file can hold in any form stands for one replacement
        // character: the rest of the text stays, and the saved file reads back the same.
        {"<?xml version=\"1.0\"?>", "a&#0;b&#x0000;c", QString::fromUtf8("a\uFFFDb\uFFFDc")},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "&#xD800;x&#57343;&#x110000;&#99999999999;",
         QString::fromUtf8("\uFFFDx\uFFFD\uFFFD\uFFFD")},
    };
    RecordingDisplay display;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString path = folder + QStringLiteral("/text.KIVO");
        WriteAll(path, c.declaration
                           + "\r\n<KIVOData><FileType>object</FileType><Data><RecordList><Record>"
                             "<RecordType>Custom</RecordType><Text>"
                           + c.text + "</Text></Record></RecordList></Data></KIVOData>\r\n");
        cHKPrgPrjEleLst first;
        display.shown.clear();
        ASSERT_TRUE(Load(path, first));
        if (c.leftOut) {
            ASSERT_EQ(display.shown.size(), 1);
            EXPECT_EQ(display.shown[0].text,
                      QStringLiteral("Die Texte der Datei %1 enthielten Steuerzeichen, die eine KIVO-Datei "
                                     "nicht aufnehmen kann. Sie wurden weggelassen.")
                          .arg(path));
        } else {
            EXPECT_TRUE(display.shown.isEmpty()) << display.shown.value(0).text.toStdString();
        }
        display.shown.clear();
        ASSERT_EQ(first.GetCount(), 1);
        EXPECT_EQ(dynamic_cast<cHKProgPrjEleCustom*>(first.GetAt(0))->GetCustomData().GetText(), c.expected);
        cHKPrgPrjEleLst second;
        const QString saved = Save(first, QStringLiteral("again.KIVO"));
        EXPECT_TRUE(XmllintAccepts(saved));
        ASSERT_TRUE(Load(saved, second));
        ASSERT_EQ(second.GetCount(), 1);
        EXPECT_EQ(dynamic_cast<cHKProgPrjEleCustom*>(second.GetAt(0))->GetCustomData().GetText(), c.expected);
        EXPECT_TRUE(display.shown.isEmpty()) << "the saved file holds what the text holds";
    }
}

// A file far beyond any project's size (a caption of hundreds of megabytes) is refused before it
// is read, as a file of an unknown format.
TEST_F(ProjectFileTest, AFileBeyondAnyProjectsSizeIsRefusedUnread)
{
    const QString path = folder + QStringLiteral("/huge.KIVO");
    QByteArray content = "<?xml version=\"1.0\"?><KIVOData><FileType>object</FileType><Data><RecordList><Record>"
                         "<RecordType>Custom</RecordType><Text>";
    content += QByteArray(64 << 20, 'W');
    content += "</Text></Record></RecordList></Data></KIVOData>";
    WriteAll(path, content);
    content.clear();
    cHKPrgPrjEleLst back;
    try {
        Load(path, back);
        ADD_FAILURE() << "no error";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 4002);
        // The user learns why, and where the limit lies.
        EXPECT_EQ(error.UserText(),
                  path + QStringLiteral(" ist grösser als die 64 MB, die das Programm öffnet. Datei kann nicht gelesen werden!"));
    }
    EXPECT_EQ(back.GetCount(), 0);
}

// The file keeps sixteen-bit fields unsigned: a height below zero is written as its unsigned
// spelling, and the reader takes either spelling, so what one save wrote the next open reads.
TEST_F(ProjectFileTest, SixteenBitFieldsReadWhatTheSaveWrites)
{
    const QString path = folder + QStringLiteral("/negative.KIVO");
    WriteAll(path, "<?xml version=\"1.0\"?><KIVOData><FileType>object</FileType><Data><RecordList>"
                   "<Record><RecordType>Radiator</RecordType><RadiatorData><Height>-1</Height>"
                   "<Depth>-32768</Depth></RadiatorData></Record>"
                   "<Record><RecordType>Radiator</RecordType><RadiatorData><Height>65535</Height>"
                   "<Depth>32768</Depth></RadiatorData></Record>"
                   "</RecordList></Data></KIVOData>");
    cHKPrgPrjEleLst first;
    ASSERT_TRUE(Load(path, first));
    ASSERT_EQ(first.GetCount(), 2);
    const QString again = Save(first, QStringLiteral("again.KIVO"));
    EXPECT_TRUE(ReadAll(again).contains("<Height>65535</Height>"));
    EXPECT_TRUE(ReadAll(again).contains("<Depth>32768</Depth>"));
    cHKPrgPrjEleLst second;
    ASSERT_TRUE(Load(again, second));
    ASSERT_EQ(second.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const cHKDataRecord& record = dynamic_cast<cHKProgPrjEleRad*>(second.GetAt(i))->GetRadData().GetCalcData();
        EXPECT_EQ(record.Height, -1) << i;
        EXPECT_EQ(record.Depth, -32768) << i;
    }
}

TEST_F(ProjectFileTest, OnlyRecordChildrenOfTheListAreRead)
{
    const QString path = folder + QStringLiteral("/mixed.KIVO");
    WriteAll(path, "<?xml version=\"1.0\"?><KIVOData><FileType>object</FileType><Data><RecordList>"
                   "text<!-- note --><?pi here?>"
                   "<Record><RecordType>Custom</RecordType><Text>a</Text></Record>"
                   "<Record><RecordType>unknown</RecordType></Record>"
                   "</RecordList></Data></KIVOData>");
    cHKPrgPrjEleLst back;
    ASSERT_TRUE(Load(path, back));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<cHKProgPrjEleCustom*>(back.GetAt(0))->GetCustomData().GetText(), QStringLiteral("a"));
}

// The lines of `bytes` (split at LF) that hold one element of their own at `tabs` tabs, between the
// first line holding `open` and the next one holding `close`.
QList<qsizetype> SingleLineChildren(const QList<QByteArray>& lines, const QByteArray& open, const QByteArray& close, int tabs)
{
    QList<qsizetype> found;
    const qsizetype first = std::distance(
        lines.begin(), std::find_if(lines.begin(), lines.end(), [&](const QByteArray& l) { return l.contains(open); }));
    const QByteArray indent(tabs, '\t');
    for (qsizetype i = first + 1; i < lines.size() && !lines[i].contains(close); ++i)
        if (lines[i].startsWith(indent + '<') && lines[i].count('<') == 2)
            found.append(i);
    return found;
}

// The children of a record and of its data block as a file may hold them besides the way the saver
// writes them: in another order, with elements the reader does not know, missing, repeated, or
// beside a processing instruction of the same name. Each file is loaded and saved again, which
// writes every value the load read, and compared with what the load gave for the file as saved.
TEST_F(ProjectFileTest, ChildrenInAnyOrderUnknownMissingOrRepeatedReadAsTheFirstOfTheirName)
{
    cHKPrgPrjEleLst list;
    FillProject(list);
    const QByteArray written = ReadAll(Save(list));
    const auto loadAndSave = [&](const QByteArray& bytes, const QString& name) {
        const QString path = folder + u'/' + name;
        WriteAll(path, bytes);
        projectfiletest::KeepForCorpus(path);
        cHKPrgPrjEleLst back;
        EXPECT_TRUE(Load(path, back)) << name.toStdString();
        return projectfiletest::MaskedRunLines(ReadAll(Save(back, QStringLiteral("again.KIVO"))));
    };
    const QByteArray reference = loadAndSave(written, QStringLiteral("as-saved.KIVO"));

    const QList<QByteArray> lines = written.split('\n');
    // Every single-line child of the first record, of its radiator block and of that block's
    // cooling record, reversed in their places.
    QList<QByteArray> reversed = lines;
    for (const auto& [open, close, tabs] : {std::tuple{QByteArray("<Record Index=\"0\">"), QByteArray("<RadiatorData>"), 4},
                                            std::tuple{QByteArray("<RadiatorData>"), QByteArray("<AccessionList>"), 5},
                                            std::tuple{QByteArray("<Cooling>"), QByteArray("</Cooling>"), 6}}) {
        const QList<qsizetype> at = SingleLineChildren(lines, open, close, tabs);
        for (qsizetype i = 0; i < at.size(); ++i)
            reversed[at[i]] = lines[at[at.size() - 1 - i]];
    }
    ASSERT_NE(reversed, lines);
    // An unknown element after every one of them.
    QList<QByteArray> unknown;
    for (const QByteArray& line : lines) {
        unknown.append(line);
        if (line.startsWith("\t\t\t\t") && line.count('<') == 2)
            unknown.append(line.left(line.indexOf('<')) + "<Unknown>7</Unknown>\r");
    }
    const auto replaced = [](QByteArray bytes, const char* from, const char* to) {
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(std::strlen(from)), to);
    };

    struct Case {
        const char* name;
        QByteArray file;
        QByteArray expected; // empty: the file is refused
    };
    const Case cases[] = {
        {"reversed", reversed.join('\n'), reference},
        {"unknown", unknown.join('\n'), reference},
        // A "?" in a comment: the walks ask every child its kind.
        {"reversed, question mark", replaced(reversed.join('\n'), "<Data>", "<!-- why? --><Data>"), reference},
        {"repeated before",
         replaced(written, "<Producer>", "<Len>999</Len><RoomTemperatureHeat>19</RoomTemperatureHeat><Producer>"),
         replaced(replaced(reference, "<Len>1200</Len>", "<Len>999</Len>"), "<RoomTemperatureHeat>20.50000",
                  "<RoomTemperatureHeat>19.00000")},
        {"repeated after", replaced(written, "</RadiatorData>", "<Len>999</Len><Flags>4</Flags></RadiatorData>"), reference},
        {"repeated quantity", replaced(written, "<RoomNo>EG 1</RoomNo>", "<Quantity>5</Quantity><RoomNo>EG 1</RoomNo>"),
         replaced(reference, "<Quantity>2.00000</Quantity>", "<Quantity>5.00000</Quantity>")},
        {"missing", replaced(replaced(written, "<Flags>1</Flags>", ""), "<SecondColor>5010</SecondColor>", ""),
         replaced(replaced(replaced(replaced(replaced(reference, "<Flags>1</Flags>", "<Flags>0</Flags>"),
                                             "\t\t\t\t\t<SecondColor>5010</SecondColor>\r\n", ""),
                                    "\t\t\t\t\t<SecondColorFlags>0</SecondColorFlags>\r\n", ""),
                           "\t\t\t\t\t<ColorAddPrice2>1.22000</ColorAddPrice2>\r\n", ""),
                  "\t\t\t\t\t<ColorAddPriceType2>2</ColorAddPriceType2>\r\n", "")},
        // The fields take the first element of their name; a look-up by name finds the first node
        // with that name, an instruction as well, which holds no number.
        {"instruction before a field", replaced(written, "<Len>", "<?Len 7?><Len>"), reference},
        {"instruction before a look-up",
         replaced(written, "<RoomTemperatureHeat>", "<?RoomTemperatureHeat 5?><RoomTemperatureHeat>"), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected.isEmpty()) {
            const QString path = folder + QStringLiteral("/refused.KIVO");
            WriteAll(path, c.file);
            projectfiletest::KeepForCorpus(path);
            cHKPrgPrjEleLst back;
            EXPECT_THROW(Load(path, back), eHKProgError);
            continue;
        }
        EXPECT_EQ(loadAndSave(c.file, QStringLiteral("changed.KIVO")).toStdString(), c.expected.toStdString());
    }
}

// The text fields of a data record as the file spells them: plain, longer than the field, in a
// CDATA section, with a tab, a reference or an umlaut.
TEST_F(ProjectFileTest, TextFieldsOfADataRecordKeepWhatTheirFieldHolds)
{
    cHKPrgPrjEleLst list;
    FillProject(list);
    const QByteArray written = ReadAll(Save(list));
    const QByteArray longText = QByteArray("Typ 33 / 600, Mittelanschluss ").repeated(12);
    struct Case {
        const char* make;
        QByteArray model;
        const char* article;
        QString makeRead, modelRead, articleRead;
    };
    const Case cases[] = {
        {"Plain", longText, "A-1", QStringLiteral("Plain"), QString::fromLatin1(longText.left(255)), QStringLiteral("A-1")},
        {"<![CDATA[Typ <22>]]>", "a\tb", "", QStringLiteral("Typ <22>"), QStringLiteral("a\tb"), QString()},
        {"Heizk&#246;rper", "M\xC3\xBCller", "E&amp;1", QString::fromUtf8("Heizkörper"), QString::fromUtf8("Müller"),
         QStringLiteral("E&1")},
        {"", "<!-- none -->", "  x  ", QString(), QString(), QStringLiteral("  x  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        QByteArray file = written;
        const auto replace = [&file](const char* tag, const QByteArray& value) {
            const QByteArray open = QByteArray("<") + tag + '>';
            const qsizetype from = file.indexOf(open) + open.size();
            file.replace(from, file.indexOf('<', from + (file.mid(from).startsWith("<![CDATA[") ? 9 : 0)) - from, value);
        };
        replace("MakeText", c.make);
        replace("ModelText", c.model);
        replace("ArticleNo", c.article);
        const QString path = folder + QStringLiteral("/texts.KIVO");
        WriteAll(path, file.replace("encoding=\"ISO-8859-1\"", "encoding=\"UTF-8\""));
        projectfiletest::KeepForCorpus(path);
        cHKPrgPrjEleLst back;
        ASSERT_TRUE(Load(path, back));
        const cHKDataRecord& h = *dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(0))->GetRadData().PeekHeatingData();
        EXPECT_EQ(RecordText(h.MakeText), c.makeRead);
        EXPECT_EQ(RecordText(h.ModelText), c.modelRead);
        EXPECT_EQ(RecordText(h.ArticleNo), c.articleRead);
    }
}

// A radiator record whose data block holds `extra` children the reader does not know besides its
// own, named alike in length, first, middle and last places ("a00017m042yz") or numbered ("e17"),
// as a damaged or hostile file may hold them.
QByteArray RecordWithManyChildren(int extra, bool alike)
{
    QByteArray content = "<?xml version=\"1.0\"?>\r\n<KIVOData><FileType>object</FileType><Data><RecordList>\r\n"
                         "<Record><RecordType>Radiator</RecordType><Quantity>2</Quantity><RadiatorData>\r\n";
    content.reserve(extra * 44 + 512);
    char name[32];
    for (int i = 0; i < extra; ++i) {
        const int length = alike ? std::snprintf(name, sizeof name, "a%05dm%03dyz", i / 1000, i % 1000)
                                 : std::snprintf(name, sizeof name, "e%d", i);
        const QByteArrayView tag(name, length);
        // Lines of 44 bytes, so that 100000 children make a file of 4.4 MB.
        const QByteArray value(std::max(1, 44 - 2 * length - 7), '7');
        content.append('<').append(tag).append('>').append(value).append("</").append(tag).append(">\r\n");
    }
    content += "<Height>600</Height><Len>1200</Len></RadiatorData></Record>\r\n</RecordList></Data></KIVOData>\r\n";
    return content;
}

TEST_F(ProjectFileTest, ManyChildrenOfOneElementCostWhatTheirNumberCosts)
{
    const QString path = folder + QStringLiteral("/children.KIVO");
    for (const bool alike : {true, false}) {
        const auto load = [&](int extra) {
            WriteAll(path, RecordWithManyChildren(extra, alike));
            cHKPrgPrjEleLst back;
            ASSERT_TRUE(Load(path, back));
            ASSERT_EQ(back.GetCount(), 1);
            EXPECT_EQ(dynamic_cast<cHKProgPrjEleRad*>(back.GetAt(0))->GetRadData().GetCalcData().Height, 600);
        };
        // Ten times the children cost ten times as much when the index is linear, a hundred times
        // when each child is compared with the others of its hash.
        const double ratio = kivotest::CostRatio(load, 10000, 100000, 3, 20);
        EXPECT_LE(ratio, 20) << (alike ? "alike" : "numbered") << ": 100000 children cost " << ratio << " times 10000";
        // A file of 4 MB opens in the time a user waits for one.
        const QByteArray large = RecordWithManyChildren(100000, alike);
        ASSERT_GE(large.size(), 4'000'000);
        const double seconds = kivotest::ProcessorSeconds(
            [&] {
                WriteAll(path, large);
                cHKPrgPrjEleLst back;
                ASSERT_TRUE(Load(path, back));
            },
            1);
        EXPECT_LT(seconds, 2.0) << (alike ? "alike" : "numbered");
    }
}

} // namespace
