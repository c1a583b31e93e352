// The purchase-conditions dialog: what it shows of the conditions, what it stores back, the
// standard file it writes on OK, and files loaded and saved on the way.

#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/ui/output/DlgREK.h"
#include "kivo/ui/output/OutputDialogs.h"
#include "kivo/ui/output/ClsPercentUpDown.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace outputtest;

// Takes factors, not percents: 0.9 appears on screen as 10. The other two arguments stay 2 and 0,
// the same as in the values the tests expect back.
cREKDiscountPair RekPair(double first, double second)
{
    return cREKDiscountPair(cDiscount(first, 2, 0), cDiscount(second, 2, 0));
}

// Mass group 100, mass group 101 in preparation, design group 300, and design group 301 in the
// structure 900 "Design", which also gets its electric variant.
QString GroupRows()
{
    QString rows;
    // Group number, preparation flag and name; 101 alone has the flag set and so gets no row in
    // the grid.
    for (auto [group, preparation, name] :
         {std::tuple{100, 0, "Mass"}, std::tuple{101, 1, "Neu"}, std::tuple{300, 0, "Bad"}, std::tuple{301, 0, "Kunst"}}) {
        // arg replaces the lowest marker wherever it occurs, so the first call puts the group
        // number into all three %1, and the calls must keep the order group, preparation, name.
        rows += QStringLiteral("INSERT INTO Produktegruppe VALUES (1, %1, 0, 0, 0, 0, 0, %2, 1, 0, 0, 0, 0, 0, 0, 0);"
                               "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName) "
                               "VALUES (1, %1, 1, '%3');")
                    .arg(group)
                    .arg(preparation)
                    .arg(QString::fromLatin1(name));
    }
    return rows
         + QStringLiteral("INSERT INTO ProduktegruppeStrukturDef VALUES (900, 'Design');"
                          "INSERT INTO ProduktegruppeStrukturCon VALUES (900, 1, 301);");
}

// The form works on the test's own conditions: Init takes them and StoreToREK, which has no
// argument, writes back into them. They must therefore outlive the form, and a test that calls
// StoreToREK or OK reads the outcome from the same object.
class REKDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The groups have to be in the database before Init, which builds one grid row for each
        // group it shows.
        Open(GroupRows());
        // 2 means conditions by group, 1 by type. 0.8 is the installer's factor, shown as 20; the
        // three pairs fill the rows of GridType, so 0.9 appears as 10 in row 1.
        conditions.Set(2, cDiscount(0.8, 2, 0), RekPair(0.9, 0.95), RekPair(0.7, 0.75), RekPair(0.6, 0.65));
        conditions.SetGroupValues(cProdukteGruppeKey(1, 100), RekPair(0.5, 0.55));
        // The minus sign marks the electric variant of structure 900. The structure itself gets no
        // entry.
        conditions.SetGroupValues(cProdukteGruppeKey(1, -900), RekPair(0.4, 0.45));
        conditions.SetAccGroupValues(cBefMatGruppe(1, 3, false), RekPair(0.3, 0.35));
        // A past day, so that a store can be seen to replace it with the current date.
        conditions.SetCreateDate(QDate(2024, 5, 6));
        form = std::make_unique<TFrmREK>(nullptr);
        form->Init(conditions);
    }
    void TearDown() override
    {
        form.reset();
        DialogTest::TearDown();
    }
    // Skips the header in row 0, so names[0] belongs to grid row 1 and every index is one less
    // than its row.
    QStringList GroupColumn() const
    {
        QStringList names;
        for (int r = 1; r < form->GridGroup->rowCount(); ++r)
            names << Cell(form->GridGroup, r, 0);
        return names;
    }
    cREK conditions;
    std::unique_ptr<TFrmREK> form;
};

TEST_F(REKDialog, ShowsConditionsByGroupWithOneRowPerShownGroup)
{
    EXPECT_TRUE(form->RBDefineByGroup->isChecked());
    EXPECT_FALSE(form->RBDefineByType->isChecked());
    EXPECT_TRUE(form->GridGroup->isEnabled());
    EXPECT_FALSE(form->GridType->isEnabled());
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("20"));
    EXPECT_EQ(form->UpDownInstRabatt->Position(), 20);

    // Mass groups first, then design; the group in preparation has none; the structure stands for
    // its member and has an electric row; the accessory rows follow at once.
    const QStringList names = GroupColumn();
    // Four product rows, Mass, Bad, Design and its electric variant, then five accessory rows. 101
    // is missing because it is in preparation, 301 because Design stands for it.
    ASSERT_EQ(names.size(), 4 + 5) << names.join(u'|').toStdString();
    EXPECT_EQ(names[0], QStringLiteral("Mass"));
    EXPECT_EQ(names[1], QStringLiteral("Bad"));
    EXPECT_EQ(names[2], QStringLiteral("Design"));
    EXPECT_TRUE(names[3].startsWith(QStringLiteral("Design ("))) << names[3].toStdString();
    // The name cell carries the group number as user data, negative for the electric variant, just
    // as in the key of the conditions.
    EXPECT_EQ(form->GridGroup->item(3, 0)->data(Qt::UserRole).toInt(), 900);
    EXPECT_EQ(form->GridGroup->item(4, 0)->data(Qt::UserRole).toInt(), -900);
    // Percent is (1 - factor) * 100, so 0.5 and 0.55 give 50 and 45. Accessory group n stands in
    // row 4 + n, which puts group 3 in row 7.
    const struct {
        int row;
        QString first, second;
    } cells[] = {
        {1, QStringLiteral("50"), QStringLiteral("45")}, // its own entry
        {2, QStringLiteral("0"), QStringLiteral("0")},   // none: neutral
        {4, QStringLiteral("60"), QStringLiteral("55")}, // the electric variant's entry
        {7, QStringLiteral("70"), QStringLiteral("65")}, // accessory group 3
        {5, QStringLiteral("0"), QStringLiteral("0")},   // accessory group 1: product group -10000, none
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Cell(form->GridGroup, c.row, 1), c.first);
        EXPECT_EQ(Cell(form->GridGroup, c.row, 2), c.second);
    }
    EXPECT_EQ(Cell(form->GridType, 1, 1), QStringLiteral("10"));
    EXPECT_EQ(Cell(form->GridType, 3, 2), QStringLiteral("35"));
    // Filling the grids in Init must not count as an edit by the user.
    EXPECT_FALSE(form->IsModified());
}

TEST_F(REKDialog, StoresWhatTheScreenShows)
{
    form->RBDefineByType->click();
    EXPECT_TRUE(form->GridType->isEnabled());
    EXPECT_FALSE(form->GridGroup->isEnabled());
    form->EditInstRabatt->setText(QStringLiteral("15"));
    // Row 2 is the design pair: 12.5 percent become 0.875, while the untouched second cell still
    // shows 25 and gives 0.75 again.
    TypeCell(form->GridType, 2, 1, QStringLiteral("12.5"));
    // A cell that is no number makes its whole pair neutral, the valid neighbour too.
    TypeCell(form->GridGroup, 1, 1, QStringLiteral("x"));
    // Group 300 had no entry and showed 0 and 0. With 8 in the second cell it is stored as 1.0 and
    // 0.92.
    TypeCell(form->GridGroup, 2, 2, QStringLiteral("8"));
    EXPECT_TRUE(form->IsModified());
    form->StoreToREK();

    EXPECT_EQ(conditions.GetType(), 1);
    EXPECT_EQ(conditions.GetPlumberReduction(), cDiscount(0.85, 2, 0));
    EXPECT_EQ(conditions.GetDesignDiscounts(), RekPair(0.875, 0.75));
    EXPECT_EQ(conditions.GetGroupValueMap().at(cProdukteGruppeKey(1, 100)), RekPair(1.0, 1.0));
    EXPECT_EQ(conditions.GetGroupValueMap().at(cProdukteGruppeKey(1, 300)), RekPair(1.0, 0.92));
    // The group grid is stored too, although it is disabled after the switch to types; 60 and 55
    // turn back into 0.4 and 0.45.
    EXPECT_EQ(conditions.GetGroupValueMap().at(cProdukteGruppeKey(1, -900)), RekPair(0.4, 0.45));
    EXPECT_EQ(conditions.GetAccGroupValueMap().at(cBefMatGruppe(1, 3, false)), RekPair(0.3, 0.35));
    // One accessory group had an entry before. Storing writes one for each of the five rows,
    // neutral ones included.
    EXPECT_EQ(conditions.GetAccGroupValueMap().size(), 5u);
    EXPECT_EQ(conditions.GetCreateDate(), QDate::currentDate());
}

TEST_F(REKDialog, PercentsOutsideTheRangeAreNoDiscountUnlessAccepted)
{
    const struct {
        bool accept;
        // The factor is 1 - percent/100. Without the switch, 100 and -5 both end as 1.0; with it,
        // 100 gives 0.0 and -20 gives 1.2, a surcharge.
        QString typed;
        double factor;
    } cases[] = {{false, QStringLiteral("15"), 0.85},
                 {false, QStringLiteral("100"), 1.0},
                 {false, QStringLiteral("-5"), 1.0},
                 {true, QStringLiteral("100"), 0.0},
                 {true, QStringLiteral("-20"), 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.accept ? " accepted" : ""));
        // Written before the dialog is built, so the setting is there whenever it is read. The
        // bare section takes back the switch of an earlier round.
        WriteUserIni(c.accept ? "[user]\nAcceptConditionsOutOfRange=1\n" : "[user]\n");
        TFrmREK own(nullptr);
        own.Init(conditions);
        own.EditInstRabatt->setText(c.typed);
        own.StoreToREK();
        EXPECT_NEAR(conditions.GetPlumberReduction().GetValue(), c.factor, 1e-9);
    }
    // Shown the other way round: a factor above 1 is no discount on screen either.
    conditions.Set(1, cDiscount(1.2, 2, 0), RekPair(1, 1), RekPair(1, 1), RekPair(1, 1));
    // The last case of the table left the switch on; it must be off here, as 1.2 would otherwise
    // count as an accepted -20 percent.
    WriteUserIni("[user]\n");
    TFrmREK own(nullptr);
    own.Init(conditions);
    EXPECT_EQ(own.EditInstRabatt->text(), QStringLiteral("0"));
}

TEST_F(REKDialog, AnInstallerDiscountThatIsNoNumberIsRefusedWhenStored)
{
    form->EditInstRabatt->setText(QStringLiteral("viel"));
    // Unlike a grid cell, where such text makes the pair neutral, the installer's discount stops
    // OK: one message, and the old 0.8 stays in the conditions.
    form->ActionOk->trigger();
    EXPECT_EQ(form->result(), 0) << "the dialog stays open";
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(conditions.GetPlumberReduction(), cDiscount(0.8, 2, 0));
}

TEST_F(REKDialog, LoadReplacesTheScreenAndSaveWritesTheChosenFile)
{
    const QString folder = kivotest::NewFolder(QStringLiteral("rek"));
    cREK other;
    other.Set(1, cDiscount(0.75, 2, 0), RekPair(0.6, 0.6), RekPair(0.5, 0.5), RekPair(0.4, 0.4));
    other.SetCreateDate(QDate(2023, 1, 2));
    ASSERT_TRUE(other.SaveToFile(folder + QStringLiteral("/other.REK")));

    // An edit that the load must discard: the cell shows 40 afterwards, from the file's 0.6, and
    // the form no longer counts as modified.
    TypeCell(form->GridType, 1, 1, QStringLiteral("33"));
    chosenFiles = {folder + QStringLiteral("/other.REK")};
    form->ActionLoad->trigger();
    EXPECT_FALSE(form->IsModified());
    EXPECT_TRUE(form->RBDefineByType->isChecked());
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("25"));
    EXPECT_EQ(Cell(form->GridType, 1, 1), QStringLiteral("40"));
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("(02.01.23)"))) << form->windowTitle().toStdString();

    // A cancelled choice changes nothing; a chosen one gets what the screen shows.
    chosenFiles = {QString()};
    form->ActionSave->trigger();
    // Typed but not stored in the conditions, so the 0.7 in the saved file can only come from the
    // screen.
    form->EditInstRabatt->setText(QStringLiteral("30"));
    chosenFiles = {folder + QStringLiteral("/saved.REK")};
    form->ActionSave->trigger();
    cREK saved;
    ASSERT_TRUE(saved.LoadFromFile(folder + QStringLiteral("/saved.REK"), false));
    EXPECT_EQ(saved.GetPlumberReduction(), cDiscount(0.7, 2, 0));
    // The load, the cancelled save and the real save each asked for a file, so index 2 is the last
    // one.
    EXPECT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests[2].save);
    EXPECT_EQ(requests[2].defaultSuffix, QStringLiteral("REK"));
}

// OK writes the user's file when it exists, else the program's; when the program's cannot be
// written, the user's. Cancel leaves the conditions and both files as they were.
TEST_F(REKDialog, ExecuteWritesTheStandardFile)
{
    // Execute is given the same conditions and shows a dialog of its own, so the fixture's form is
    // not needed.
    form.reset();
    const QString program = cREK::GetDefaultFileName();
    const QString user = cREK::GetUserFileName();
    // Queues the action first, then opens the modal dialog. Each action has to end with OK or
    // Cancel, or Execute would not return.
    auto run = [&](std::function<void(TFrmREK*)> act) {
        WhenShown([act](QDialog* d) { act(static_cast<TFrmREK*>(d)); });
        return TFrmREK::Execute(nullptr, conditions, nullptr);
    };

    // Unchanged: the conditions as they are go to the program's file.
    EXPECT_TRUE(run([](TFrmREK* f) { f->ActionOk->trigger(); }));
    cREK read;
    ASSERT_TRUE(read.LoadFromFile(program, false));
    EXPECT_EQ(read.GetPlumberReduction(), cDiscount(0.8, 2, 0));
    EXPECT_EQ(read.GetType(), 2);
    // The program's file could be written, so the fallback must not have created the user's.
    EXPECT_FALSE(QFileInfo::exists(user));

    // Cancel after a load: conditions back, no file touched.
    const QByteArray before = kivotest::ReadFile(program);
    cREK other;
    // Differs from the conditions in both type and factor, so anything left over from the load
    // would show after Cancel.
    other.Set(1, cDiscount(0.5, 2, 0), RekPair(1, 1), RekPair(1, 1), RekPair(1, 1));
    const QString otherFile = kivotest::NewFolder() + QStringLiteral("/o.REK");
    ASSERT_TRUE(other.SaveToFile(otherFile));
    chosenFiles = {otherFile};
    EXPECT_FALSE(run([](TFrmREK* f) {
        f->ActionLoad->trigger();
        f->ActionCancel->trigger();
    }));
    EXPECT_EQ(conditions.GetPlumberReduction(), cDiscount(0.8, 2, 0));
    EXPECT_EQ(conditions.GetType(), 2);
    EXPECT_EQ(kivotest::ReadFile(program), before);

    // The program's file cannot be written: the user's takes the conditions.
    QFile::remove(program);
    // A folder in the place of the file makes writing fail without touching any permissions. The
    // file has to be removed first, as mkpath cannot create a folder where a file stands.
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_TRUE(run([](TFrmREK* f) {
        f->EditInstRabatt->setText(QStringLiteral("10"));
        f->ActionOk->trigger();
    }));
    ASSERT_TRUE(read.LoadFromFile(user, false));
    EXPECT_EQ(read.GetPlumberReduction(), cDiscount(0.9, 2, 0));

    // Now that the user's file exists, it is the one written.
    QDir(program).removeRecursively();
    // The program's path is free again, so writing there would work; the user's file is chosen
    // only because it exists.
    EXPECT_TRUE(run([](TFrmREK* f) {
        f->EditInstRabatt->setText(QStringLiteral("5"));
        f->ActionOk->trigger();
    }));
    ASSERT_TRUE(read.LoadFromFile(user, false));
    EXPECT_EQ(read.GetPlumberReduction(), cDiscount(0.95, 2, 0));
    EXPECT_FALSE(QFileInfo::exists(program));
    // Covers all runs above: falling back to the user's file happens without a message.
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(REKDialog, IsReachedThroughThePurchaseConditions)
{
    // Has to come before ShowDialog, which then opens TFrmREK. The standard file checked below
    // shows that its OK also saves on this path.
    InstallOutputDialogs();
    WhenShown([](QDialog* d) { static_cast<TFrmREK*>(d)->ActionOk->trigger(); });
    EXPECT_TRUE(conditions.ShowDialog(nullptr, nullptr));
    EXPECT_TRUE(QFileInfo::exists(cREK::GetDefaultFileName()));
}

TEST_F(REKDialog, TheFirstArrowClickOfATiedUpDownStepsFromTheEdit)
{
    form->EditInstRabatt->setText(QStringLiteral("12.5"));
    // The step is 5 and the fraction is dropped: 12.5 goes to 17, then back to 12. Counting from
    // the position 20 set by Init would give 25 instead.
    form->UpDownInstRabatt->Click(1);
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("17"));
    form->UpDownInstRabatt->Click(-1);
    EXPECT_EQ(form->EditInstRabatt->text(), QStringLiteral("12"));
}

} // namespace
