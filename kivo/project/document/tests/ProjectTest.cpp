// The project: what a new one holds, its quote numbers (also from two programs at once), its
// order-data checks, the deletion of parents and the copy the main window resets it with.

#include "kivo/common/ClsAdresse.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/IniFile.h"
#include "platform/System.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QByteArray kUserAddress = "[user]\nabbreviation=AB\naddress=\"Muster AG\", \"Hans Muster\", \"Weg 1\", \"8000\", "
                                "\"Zürich\", \"044 111 22 33\", \"044 111 22 34\", \"hans@muster.ch\", \"K1\"\n";

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

int TodayNumber()
{
    return int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

class Project : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        WriteUserIni(kUserAddress);
    }
    platform::IniFile& UserSettings() { return *platform::IniFile::Shared(UserIni()); }
    RecordingDisplay display;
};

TEST_F(Project, ANewProjectTakesTheUserAsClientAndStartsToday)
{
    const cKIVOProject project;
    ASSERT_NE(project.GetClientAddress(), nullptr);
    EXPECT_EQ(project.GetClientAddress()->GetName(), QStringLiteral("Muster AG"));
    EXPECT_EQ(project.GetContact(), QStringLiteral("Hans Muster"));
    EXPECT_EQ(project.GetMail(), QStringLiteral("hans@muster.ch"));
    EXPECT_EQ(project.GetPhoneNo(), QStringLiteral("044 111 22 33"));
    EXPECT_EQ(project.GetFaxNo(), QStringLiteral("044 111 22 34"));
    EXPECT_EQ(project.GetInvoiceAddress(), nullptr);
    EXPECT_EQ(project.GetDeliveryAddress(), nullptr);
    EXPECT_EQ(project.GetStartOfConstruction(), QDate::currentDate());
    EXPECT_EQ(project.GetPurchaseOrderDate(), QDate::currentDate());
    EXPECT_TRUE(project.GetQuoteNo().isEmpty());
    EXPECT_EQ(project.GetChargeData(), nullptr);
    EXPECT_EQ(project.GetCount(), 0);
    EXPECT_EQ(project.GetREK().GetType(), 1);
}

TEST_F(Project, ConditionsTheUserSavedWinOverTheProgramsFile)
{
    kivotest::WriteFile(cREK::GetDefaultFileName(), "[file]\nversion=1\n[values]\ntype=2\n[groupvalues]\n120=0.5;0.5\n");
    {
        const cKIVOProject project;
        EXPECT_EQ(project.GetREK().GetType(), 2);
        EXPECT_EQ(project.GetREK().GetGroupValueMap().size(), 1u);
    }
    kivotest::WriteFile(cREK::GetUserFileName(), "[file]\nversion=1\n[values]\ntype=1\n[groupvalues]\n130=0.7;0.7\n"
                                                 "131=0.7;0.7\n");
    const cKIVOProject project;
    EXPECT_EQ(project.GetREK().GetType(), 1);
    EXPECT_EQ(project.GetREK().GetGroupValueMap().size(), 2u);
    EXPECT_EQ(cKIVOProject::ChooseREKFile(), cREK::GetUserFileName());
}

TEST_F(Project, ConditionsOfAnotherVersionOrFaultyOnesLeaveTheStartValues)
{
    display.answer = RecordingDisplay::Yes;
    kivotest::WriteFile(cREK::GetUserFileName(), "[file]\nversion=2\n[values]\ntype=2\n");
    {
        const cKIVOProject project;
        EXPECT_EQ(project.GetREK().GetType(), 1);
        EXPECT_TRUE(display.asked.isEmpty());
    }
    kivotest::WriteFile(cREK::GetUserFileName(), "[file]\nversion=1\n[values]\ntype=2\nmass=0,8;nine\n");
    const cKIVOProject project;
    EXPECT_EQ(project.GetREK().GetType(), 1);
    ASSERT_FALSE(display.shown.isEmpty());
    EXPECT_TRUE(display.shown.back().text.contains(cREK::GetUserFileName())) << display.shown.back().text.toStdString();
}

TEST_F(Project, QuoteNumbersCountTheUsersQuotesOfTheDay)
{
    struct Case {
        int lastDay; // relative to today; 1 means no key
        int lastId;
        QByteArray abbreviation;
        int expected;
    };
    const Case cases[] = {
        {1, 0, "AB", 1},  // first quote ever
        {0, 4, "AB", 5},  // fifth of today
        {-1, 4, "AB", 1}, // the day changed since the last one
        {0, 2, "", 3},    // no abbreviation: no empty piece between two hyphens
    };
    const auto number = [](const QByteArray& abbreviation, int n) {
        return abbreviation.isEmpty() ? QStringLiteral("KIVO%1-%2").arg(Today()).arg(n)
                                      : QStringLiteral("KIVO%1-%2-%3").arg(Today(), QString::fromLatin1(abbreviation)).arg(n);
    };
    for (const Case& c : cases) {
        WriteUserIni("[user]\nabbreviation=" + c.abbreviation + "\n[global]\n"
                     + (c.lastDay == 1 ? QByteArray() : "lastquoteday=" + QByteArray::number(TodayNumber() + c.lastDay) + "\n")
                     + "lastquoteid=" + QByteArray::number(c.lastId) + "\n");
        cKIVOProject project;
        const QString expected = number(c.abbreviation, c.expected);
        EXPECT_EQ(project.NewQuoteNo(), expected);
        EXPECT_EQ(UserSettings().ReadInteger(QStringLiteral("global"), QStringLiteral("lastquoteday"), 0), TodayNumber());
        EXPECT_EQ(UserSettings().ReadInteger(QStringLiteral("global"), QStringLiteral("lastquoteid"), 0), c.expected);

        // A project keeps its number and counts nothing more.
        EXPECT_EQ(project.NewQuoteNo(), expected);
        EXPECT_EQ(UserSettings().ReadInteger(QStringLiteral("global"), QStringLiteral("lastquoteid"), 0), c.expected);
        cKIVOProject next;
        EXPECT_EQ(next.NewQuoteNo(), number(c.abbreviation, c.expected + 1));
    }
}

// Run as a child of the test below: draws quote numbers in the settings the parent names and
// prints them, one a line.
TEST_F(Project, DISABLED_QuoteNumberChild)
{
    const QByteArray data = qgetenv("KIVO_QUOTE_CHILD_DATA");
    ASSERT_FALSE(data.isEmpty()) << "only run by QuoteNumbersFromTwoProgramsAtOnceNeverMeet";
    kivotest::SetEnv("XDG_DATA_HOME", QString::fromLocal8Bit(data));
    platform::OverrideProgramFile(QString::fromLocal8Bit(qgetenv("KIVO_QUOTE_CHILD_PROGRAM")));
    const int count = qEnvironmentVariableIntValue("KIVO_QUOTE_CHILD_COUNT");
    for (int i = 0; i < count; ++i) {
        cKIVOProject project;
        std::printf("quote %s\n", project.NewQuoteNo().toUtf8().constData());
    }
    std::fflush(stdout);
}

TEST_F(Project, QuoteNumbersFromTwoProgramsAtOnceNeverMeet)
{
    constexpr int kEach = 40;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KIVO_QUOTE_CHILD_DATA"), qEnvironmentVariable("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("KIVO_QUOTE_CHILD_PROGRAM"), platform::ProgramFile());
    environment.insert(QStringLiteral("KIVO_QUOTE_CHILD_COUNT"), QString::number(kEach));
    QProcess children[2];
    for (QProcess& child : children) {
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=Project.DISABLED_QuoteNumberChild"), QStringLiteral("--gtest_brief=1")});
    }
    QStringList numbers;
    for (QProcess& child : children) {
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("quote ")))
                numbers << line.mid(6);
    }
    ASSERT_EQ(numbers.size(), 2 * kEach);
    QSet<QString> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), 2 * kEach);
    for (int n = 1; n <= 2 * kEach; ++n)
        EXPECT_TRUE(distinct.contains(QStringLiteral("KIVO%1-AB-%2").arg(Today()).arg(n))) << n;
    EXPECT_EQ(UserSettings().ReadInteger(QStringLiteral("global"), QStringLiteral("lastquoteid"), 0), 2 * kEach);
}

TEST_F(Project, OrderDataNeedsCaptionPhoneAndAClientWithNameAndTown)
{
    struct Case {
        const char* caption;
        const char* phone;
        const char* name;
        const char* town;
        bool client;
        const char* mail;
        bool complete, mailReady;
    };
    const Case cases[] = {
        {"Haus", "044", "Muster", "Zürich", true, "a@b.ch", true, true},
        {"", "044", "Muster", "Zürich", true, "a@b.ch", false, false},
        {"Haus", "", "Muster", "Zürich", true, "a@b.ch", false, false},
        {"Haus", "044", "", "Zürich", true, "a@b.ch", false, false},
        {"Haus", "044", "Muster", "", true, "a@b.ch", false, false},
        {"Haus", "044", "Muster", "Zürich", false, "a@b.ch", false, false},
        {"Haus", "044", "Muster", "Zürich", true, "a@bch", true, false},
        {"Haus", "044", "Muster", "Zürich", true, "ab.ch", true, false},
    };
    for (const Case& c : cases) {
        cKIVOProject project;
        project.SetCaption(QString::fromUtf8(c.caption));
        project.SetPhoneNo(QString::fromUtf8(c.phone));
        project.SetMail(QString::fromUtf8(c.mail));
        const cAdresse client(QString::fromUtf8(c.name), QString(), QString(), QString::fromUtf8(c.town), QString(), QString(),
                              QString(), QString(), QString());
        project.SetClientAddress(c.client ? &client : nullptr);
        EXPECT_EQ(project.IsOrderDataComplete(), c.complete) << c.caption << c.phone << c.name << c.town << c.mail;
        EXPECT_EQ(project.IsMailReady(), c.mailReady) << c.mail;
    }
}

TEST_F(Project, DateTextsAndFileNames)
{
    kivotest::LocaleScope swiss(QLocale(QLocale::German, QLocale::Switzerland));
    cKIVOProject project;
    project.SetStartOfConstructionText(QStringLiteral("05.03.2024"));
    project.SetDeliveryDateText(QStringLiteral("5.3.2024"));
    EXPECT_EQ(project.GetStartOfConstruction(), QDate(2024, 3, 5));
    EXPECT_EQ(project.GetDeliveryDate(), QDate(2024, 3, 5));
    EXPECT_FALSE(project.HasFileName());
    project.SetFileName(QStringLiteral("/home/u/objects/Haus Muster.KIVO"));
    EXPECT_EQ(project.GetShortFileName(), QStringLiteral("Haus Muster.KIVO"));
}

std::unique_ptr<cHKProgProjectElement> Accessory(const char* room, const cHKProgEleRelation* relation = nullptr)
{
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetRoomNo(QString::fromUtf8(room));
    record->SetRelation(relation);
    return record;
}

TEST_F(Project, AParentIsDeletedOnlyWhenTheUserAgreesAndItsChildrenStay)
{
    cKIVOProject project;
    const cHKProgEleRelation parentRelation(7, 0), childRelation(0, 7), loneRelation(8, 0), onlyChild(0, 0);
    project.AddElement(Accessory("1", &parentRelation));
    project.AddElement(Accessory("2", &childRelation));
    project.AddElement(Accessory("3", &childRelation));
    project.AddElement(Accessory("4", &loneRelation));
    project.AddElement(Accessory("5", &onlyChild));
    project.AddElement(Accessory("6"));
    cHKProgProjectElement* parent = project.GetElement(0);
    EXPECT_TRUE(project.HasChildren(parent));
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(project.HasChildren(project.GetElement(i))) << i;

    display.answer = RecordingDisplay::No;
    project.DeleteElement(parent);
    EXPECT_EQ(display.asked.size(), 1);
    EXPECT_EQ(project.GetCount(), 6);

    project.DeleteElement(project.GetElement(3)); // no children: no question
    EXPECT_EQ(display.asked.size(), 1);
    EXPECT_EQ(project.GetCount(), 5);

    display.answer = RecordingDisplay::Yes;
    project.DeleteElement(parent);
    EXPECT_EQ(display.asked.size(), 2);
    ASSERT_EQ(project.GetCount(), 4);
    EXPECT_EQ(project.GetElement(0)->GetRoomNo(), QStringLiteral("2"));
    EXPECT_EQ(project.GetElement(0)->GetRelation()->GetParentID(), 7);
}

TEST_F(Project, RoomNumbersAreListedOnceWhateverTheirCaseAndSorted)
{
    cKIVOProject project;
    for (const char* room : {"Küche", "b12", "", "B12", "a1", "Bad", "küche"})
        project.AddElement(Accessory(room));
    QStringList rooms{QStringLiteral("stale")};
    project.GetRoomNumbers(rooms);
    EXPECT_EQ(rooms, (QStringList{QStringLiteral("a1"), QStringLiteral("b12"), QStringLiteral("Bad"), QStringLiteral("Küche")}));
}

TEST_F(Project, AssigningANewProjectResetsTheOpenOne)
{
    cKIVOProject open;
    open.SetCaption(QStringLiteral("Haus"));
    open.SetQuoteNo(QStringLiteral("KIVO20240305-AB-3"));
    open.SetStartOfConstruction(QDate(2024, 3, 5));
    const cHKProgEleRelation relation(7, 0);
    open.AddElement(Accessory("1", &relation));
    open.UpdateChargeData();
    open.GetREK().SetGroupValues(cProdukteGruppeKey(1, 120), cREKDiscountPair());
    cPrjChargeData* const charges = open.GetChargeData();
    ASSERT_NE(charges, nullptr);

    open.Clear();
    EXPECT_EQ(open.GetClientAddress(), nullptr);
    open = cKIVOProject();
    EXPECT_TRUE(open.GetQuoteNo().isEmpty());
    EXPECT_TRUE(open.GetCaption().isEmpty());
    EXPECT_EQ(open.GetCount(), 0);
    EXPECT_EQ(open.GetStartOfConstruction(), QDate::currentDate());
    ASSERT_NE(open.GetClientAddress(), nullptr);
    EXPECT_EQ(open.GetClientAddress()->GetName(), QStringLiteral("Muster AG"));
    EXPECT_TRUE(open.GetREK().GetGroupValueMap().empty());
    EXPECT_EQ(open.GetChargeData(), charges); // the charges are no part of the copy

    cKIVOProject source;
    source.AddElement(Accessory("9", &relation));
    const cAdresse delivery(QStringLiteral("Lager"), QString(), QString(), QStringLiteral("Bern"), QString(), QString(),
                            QString(), QString(), QString());
    source.SetDeliveryAddress(&delivery);
    open = source;
    ASSERT_EQ(open.GetCount(), 1);
    EXPECT_NE(open.GetElement(0), source.GetElement(0));
    EXPECT_EQ(open.GetElement(0)->GetRoomNo(), QStringLiteral("9"));
    EXPECT_EQ(open.GetElement(0)->GetRelation(), nullptr);
    ASSERT_NE(open.GetDeliveryAddress(), nullptr);
    EXPECT_NE(open.GetDeliveryAddress(), source.GetDeliveryAddress());
    EXPECT_EQ(open.GetDeliveryAddress()->GetOrt(), QStringLiteral("Bern"));
    open = open;
    EXPECT_EQ(open.GetCount(), 1);
}

TEST_F(Project, ChargesAreCreatedOnFirstUpdateAndFollowTheRecords)
{
    cKIVOProject project;
    auto radiator = std::make_unique<cHKProgPrjEleRad>();
    radiator->GetRadData().SetMainColor(
        cHKFarbe(QStringLiteral("X1"), QStringLiteral("X1"), cDiscount(), 0, cHKFarbe::FlagCustom));
    project.AddElement(std::move(radiator));
    project.UpdateChargeData();
    cPrjChargeData* charges = project.GetChargeData();
    ASSERT_NE(charges, nullptr);
    EXPECT_EQ(charges->GetChargeText(&project, nullptr), QStringLiteral("X1"));

    project.ClearElements();
    project.UpdateChargeData();
    EXPECT_EQ(project.GetChargeData(), charges);
    EXPECT_FALSE(charges->HasCharges());

    cKIVOChargeData other;
    const cHKFarbe custom(QStringLiteral("X2"), QStringLiteral("X2"), cDiscount(), 0, cHKFarbe::FlagCustom);
    other.AddColor(&custom);
    project.SetChargeData(&other);
    ASSERT_NE(project.GetChargeData(), nullptr);
    EXPECT_NE(project.GetChargeData(), static_cast<cPrjChargeData*>(&other));
    EXPECT_EQ(project.GetChargeData()->GetChargeText(&project, nullptr), QStringLiteral("X2"));
    project.SetChargeData(nullptr);
    EXPECT_EQ(project.GetChargeData(), nullptr);
}

} // namespace

namespace {

std::unique_ptr<cHKProgPrjEleAcc> Article(const QString& room)
{
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetRoomNo(room);
    return record;
}

} // namespace

// The project counts its own changes: what would be saved differently is a change, a setter given
// the value it holds is none, and a step the user declined leaves nothing behind.
TEST_F(Project, ChangedIsWhatDiffersFromTheLastSaveOrLoad)
{
    cKIVOProject project;
    EXPECT_FALSE(project.IsChanged());
    project.AddElement(Article(QStringLiteral("Büro 1")));
    cHKProgProjectElement* record = project.GetElement(0);
    const cAdresse client(QStringLiteral("Müller AG"), QStringLiteral("Hauptstrasse 5, Postfach\nHaus B"), QStringLiteral("3000"),
                          QStringLiteral("Bern"), QStringLiteral("Herr Müller"), {}, {}, {}, {});
    project.SetClientAddress(&client);
    const QString file = kivotest::NewFolder(QStringLiteral("changes")) + QStringLiteral("/Schulhaus.KIVO");
    project.SetFileName(file);
    project.Save();
    EXPECT_FALSE(project.IsChanged());

    const struct {
        const char* what;
        std::function<void()> step;
        bool changes;
    } cases[] = {
        {"the caption it has", [&] { project.SetCaption(project.GetCaption()); }, false},
        {"a new caption", [&] { project.SetCaption(QStringLiteral("Schulhaus, Trakt B")); }, true},
        {"the same client address",
         [&] {
             const cAdresse same(client);
             project.SetClientAddress(&same);
         },
         false},
        {"a record's quantity through its own setter", [&] { record->SetQuantity(2); }, true},
        {"a record's comment", [&] { record->SetComment(QStringLiteral("Nische links")); }, true},
        {"the object discounts adjusted in place", [&] { project.GetDiscountData().SetActivated(0, false); }, true},
        {"a sort that keeps the order", [&] { project.SortByRoomNo(); }, false},
        {"a record put in and dropped again",
         [&] { project.DropNewRecord(project.AddTentatively(Article(QStringLiteral("Flur")))); }, false},
        {"a record replaced and put back",
         [&] {
             std::unique_ptr<cHKProgProjectElement> kept = record->Clone();
             project.ReplaceTentatively(0, Article(QStringLiteral("Flur")));
             project.PutBack(project.GetElement(0), std::move(kept));
             record = project.GetElement(0);
         },
         false},
        {"a record deleted", [&] { project.DeleteElement(record); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        project.MarkUnchanged();
        c.step();
        EXPECT_EQ(project.IsChanged(), c.changes);
    }
    project.Save();
    EXPECT_FALSE(project.IsChanged());
    project.SetCaption(QStringLiteral("nach dem Speichern"));
    ASSERT_TRUE(project.Load(file));
    EXPECT_FALSE(project.IsChanged()) << "what is shown is the file";
    // A copy has unsaved changes exactly when its original has.
    cKIVOProject copy;
    copy = project;
    EXPECT_FALSE(copy.IsChanged());
    project.SetComment(QStringLiteral("neu"));
    copy = project;
    EXPECT_TRUE(copy.IsChanged());
}

// A dialog edits a copy; the record takes it over in one change and stays the same object.
TEST_F(Project, AnEditOnACopyReachesTheRecordOnlyWhenApplied)
{
    cKIVOProject project;
    project.AddElement(Article(QStringLiteral("Büro 1")));
    cHKProgProjectElement* record = project.GetElement(0);
    project.MarkUnchanged();
    {
        cRecordEdit edit(&project, *record);
        edit.Copy().SetQuantity(4);
        edit.Copy().SetRoomNo(QStringLiteral("Büro 2"));
        EXPECT_EQ(record->GetQuantity(), 1);
        EXPECT_FALSE(project.IsChanged());
    }
    EXPECT_EQ(record->GetRoomNo(), QStringLiteral("Büro 1"));
    EXPECT_FALSE(project.IsChanged()) << "an edit dropped";

    const unsigned long long before = project.Changes();
    {
        cRecordEdit edit(&project, *record);
        edit.Copy().SetQuantity(4);
        edit.Copy().SetRoomNo(QStringLiteral("Büro 2"));
        edit.Apply();
        EXPECT_EQ(edit.Copy().GetRoomNo(), QStringLiteral("Büro 2")) << "the copy shows the record after it";
    }
    EXPECT_EQ(project.GetElement(0), record);
    EXPECT_EQ(record->GetQuantity(), 4);
    EXPECT_EQ(record->GetRoomNo(), QStringLiteral("Büro 2"));
    EXPECT_EQ(project.Changes(), before + 1);
    EXPECT_TRUE(project.IsChanged());
}
