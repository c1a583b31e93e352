// The columns of the article list: captions, cell texts of every record kind, cell colours, edit
// rights and the edits written back.

#include "kivo/ui/records/tests/RecordFixtures.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/ui/records/ClsPrjRecListCol.h"

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Checks the article list's columns from the outside: a test builds a cPrjRecListColList on a
// project, fetches a column by its kind number and compares its caption, text or colour, or the
// record after an edit. The project takes ownership of the records added to it, so tests keep raw
// pointers to reach them afterwards. Where panels matter, the list has to be built after the
// records are added, because it settles at construction whether the project holds one. Messages
// shown to the user collect in display.shown, which the tests inspect or clear.
class Columns : public RecordTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the project is created, so the project starts in a
        // finished environment.
        RecordTest::SetUp();
        project = std::make_unique<cKIVOProject>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the project and the records it owns are destroyed while the base
        // fixture is still up.
        project.reset();
        RecordTest::TearDown();
    }
    std::unique_ptr<cKIVOProject> project;
};

} // namespace

TEST_F(Columns, CaptionsWidthsAndEditRights)
{
    // The project is still empty here; captions, widths and edit rights do not depend on records.
    cPrjRecListColList columns(project.get());
    const struct {
        int kind;
        const char* caption;
        int width;
        // In this table 0 goes with the text columns and 2 with the numeric ones.
        unsigned char alignment;
        bool readOnly;
    } cases[] = {
        {1, "Raum", 40, 0, false},        {2, "Anzahl", 38, 2, false},   {3, "Bezeichnung", 100, 0, true},
        {6, "Farbe", 60, 0, false},       {7, "Brutto", 45, 2, true},    {12, "Q soll", 32, 2, true},
        {19, "Wasser kg/h", 40, 2, true}, {20, "Q soll H", 50, 2, true}, {21, "Q ist H", 50, 2, true},
        {22, "Q soll C", 50, 2, true},    {23, "Q ist C", 50, 2, true},
    };
    for (const auto& c : cases) {
        const cPrjRecListCol* column = columns.getColumn(c.kind);
        // ASSERT rather than EXPECT, because the following lines dereference the column.
        ASSERT_NE(column, nullptr) << c.kind;
        EXPECT_EQ(column->getKind(), c.kind);
        EXPECT_EQ(column->getCaption(), QString::fromUtf8(c.caption)) << c.kind;
        EXPECT_EQ(column->getWidth(), c.width) << c.kind;
        EXPECT_EQ(column->getAlignment(), c.alignment) << c.kind;
        EXPECT_EQ(column->isReadOnly(), c.readOnly) << c.kind;
    }
    // Valid kinds run from 1 to 23; the numbers just outside give a null pointer instead of an
    // error.
    EXPECT_EQ(columns.getColumn(0), nullptr);
    EXPECT_EQ(columns.getColumn(24), nullptr);
    EXPECT_FALSE(columns.containsDSP());

    // Too few entries read "???"; an unquoted blank splits an entry and shifts the rest.
    SetCaptionText(QStringLiteral("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q"));
    // Seventeen entries fill kinds 1 to 17, so 18 and 19 have none left. Kinds 20 to 23 take no
    // entry of their own: they reuse entries 12 and 13 with " H" or " C" added, which is why 20
    // reads "l H" and 23 reads "m C" even with this short text.
    cPrjRecListColList short_(project.get());
    EXPECT_EQ(short_.getColumn(17)->getCaption(), QStringLiteral("q"));
    EXPECT_EQ(short_.getColumn(18)->getCaption(), QStringLiteral("???"));
    EXPECT_EQ(short_.getColumn(19)->getCaption(), QStringLiteral("???"));
    EXPECT_EQ(short_.getColumn(20)->getCaption(), QStringLiteral("l H"));
    EXPECT_EQ(short_.getColumn(23)->getCaption(), QStringLiteral("m C"));
    SetCaptionText(QStringLiteral("Raum Nr,\"Q x\",c"));
    // The text yields four entries: Raum, Nr, Q x and c. The quotes hold "Q x" together, while the
    // unquoted blank pushes it from the second place to the third, and kind 5 is the first without
    // an entry.
    cPrjRecListColList split(project.get());
    EXPECT_EQ(split.getColumn(1)->getCaption(), QStringLiteral("Raum"));
    EXPECT_EQ(split.getColumn(2)->getCaption(), QStringLiteral("Nr"));
    EXPECT_EQ(split.getColumn(3)->getCaption(), QStringLiteral("Q x"));
    EXPECT_EQ(split.getColumn(5)->getCaption(), QStringLiteral("???"));
}

TEST_F(Columns, CellTextsOfEveryRecordKind)
{
    auto radiator = Radiator(QStringLiteral("Plan 22"), 1000, 2);
    radiator->SetRoomNo(QStringLiteral("K1"));
    // A factor of 1.0 leaves the price unchanged: 2 pieces at 1000 give 2000.00 gross, and 15% off
    // gives 1700.00 net. The colour cell shows the code 3000, not the name.
    radiator->GetRadData().SetMainColor(cHKFarbe(QStringLiteral("3000"), QStringLiteral("Rot"), cDiscount(1.0, 2, 0), 0, 0));
    auto sections = Radiator(QStringLiteral("Glieder"), 500, 2.5);
    // This code turns the size cell of kind 4 from "1200" into "1200 / 12".
    sections->GetRadData().GetHeatingData().CompositionCode = 1;
    // Asking for the cooling data creates it, so this radiator fills kinds 22 and 23 while the
    // first one leaves them blank. The cells multiply by the quantity of 2.5: 280 needed reads 700
    // and 300 real reads 750.
    sections->GetRadData().GetCoolingData().PowerReal = 300;
    sections->GetRadData().GetCoolingData().PowerNeeded = 280;
    auto empty = std::make_unique<cHKProgPrjEleRad>();
    empty->GetRadData(); // data without any data record
    auto panel = Panel(2);
    auto accessory = Accessory(0, 12.5, 2);
    auto article = Article(QStringLiteral("Montage"), 99.99, 1);
    // Raw pointers are taken before the moves below empty the unique_ptrs; they stay valid as long
    // as the project keeps the records.
    cHKProgPrjEleRad* r = radiator.get();
    cHKProgPrjEleRad* s = sections.get();
    cHKProgPrjEleRad* e = empty.get();
    cHKProgPrjEleDSP* p = panel.get();
    cHKProgPrjEleAcc* a = accessory.get();
    cHKProgPrjEleCustom* c = article.get();
    project->AddElement(std::move(radiator));
    project->AddElement(std::move(sections));
    project->AddElement(std::move(empty));
    project->AddElement(std::move(panel));
    project->AddElement(std::move(accessory));
    project->AddElement(std::move(article));
    cPrjRecListColList columns(project.get());
    // True because of the one panel among the six records.
    EXPECT_TRUE(columns.containsDSP());

    const QString onDemand = QStringLiteral("auf Anfrage");
    // Expected texts fix the format as well as the value: two decimals for prices, one for
    // temperatures and percentages, and an empty string where a record has no such data. The net
    // price of the article is 99.99 * 0.85 = 84.9915, shown as 84.99.
    const struct {
        cHKProgProjectElement* record;
        int kind;
        QString text;
    } cases[] = {
        {r, 1, QStringLiteral("K1")},
        {r, 2, QStringLiteral("2")},
        {r, 3, QStringLiteral("Plan 22")},
        {r, 4, QStringLiteral("1200")},
        {r, 5, QStringLiteral("600")},
        {r, 6, QStringLiteral("3000")},
        {r, 7, QStringLiteral("2000.00")},
        {r, 8, QStringLiteral("15.0%")},
        {r, 9, QStringLiteral("0.0%")},
        {r, 11, QStringLiteral("1700.00")},
        {r, 12, QStringLiteral("1800")},
        {r, 13, QStringLiteral("2000")},
        {r, 14, QStringLiteral("70.0")},
        {r, 15, QStringLiteral("55.0")},
        {r, 16, QStringLiteral("20.0")},
        {r, 17, QStringLiteral("9.00")},
        {r, 18, QStringLiteral("60.50")},
        {r, 19, QStringLiteral("57.3")},
        {r, 21, QStringLiteral("2000")},
        {r, 22, QString()},
        {r, 23, QString()},
        {s, 2, QStringLiteral("2.5")},
        {s, 4, QStringLiteral("1200 / 12")},
        {s, 12, QStringLiteral("2250")},
        {s, 22, QStringLiteral("700")},
        {s, 23, QStringLiteral("750")},
        {s, 6, QString()},
        {e, 3, QString()},
        {e, 4, QString()},
        {e, 5, QString()},
        {e, 13, QString()},
        {e, 19, QString()},
        {e, 21, QString()},
        {e, 1, QString()},
        {e, 2, QStringLiteral("1")},
        {p, 3, QStringLiteral("Deckenpaneel")},
        {p, 7, onDemand},
        {p, 11, onDemand},
        {p, 13, QStringLiteral("800")},
        {p, 16, QStringLiteral("21.0")},
        {p, 22, QStringLiteral("400")},
        {p, 23, QStringLiteral("500")},
        {p, 6, QString()},
        {a, 3, QStringLiteral("Konsole")},
        {a, 4, QString()},
        {a, 6, QString()},
        {a, 7, QStringLiteral("25.00")},
        {a, 11, QStringLiteral("21.25")},
        {a, 13, QString()},
        {c, 3, QStringLiteral("Montage")},
        {c, 7, QStringLiteral("99.99")},
        {c, 11, QStringLiteral("84.99")},
        {c, 16, QString()},
        {c, 0, QString()},
    };
    for (const auto& k : cases) {
        cPrjRecListCol* column = columns.getColumn(k.kind);
        // Kind 0 has no column, so its case expects the empty text used here in place of a call
        // through a null pointer.
        const QString text = column ? column->getText(*k.record) : QString();
        // The record's index in the project tells in a failure message which of the six records
        // was read.
        EXPECT_EQ(text, k.text) << "kind " << k.kind << " of " << project->IndexOf(k.record);
    }
    // Reading gave no record a part it did not hold.
    EXPECT_FALSE(e->GetRadData().HasData());
    // Since the accessor creates missing cooling data, reading kinds 22 and 23 has to test for it
    // first; otherwise merely displaying the list would alter the record.
    EXPECT_FALSE(r->GetRadData().HasCoolingData());
    // Prices on demand appear only as cell text, without a message to the user.
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(Columns, PricesThatCannotBeCalculatedReadAsOnDemand)
{
    auto article = Article(QStringLiteral("Montage"), 50, 1);
    cDiscounts discounts = article->GetDiscounts();
    // Discount 1 gets type 3 here, and the project's own discount 1 is switched off below.
    // Together they leave the net price impossible to calculate.
    discounts.set(1, cDiscount(1.0, 3, 0));
    article->SetDiscounts(discounts);
    cHKProgPrjEleCustom* c = article.get();
    project->AddElement(std::move(article));
    cPrjDiscountData own = project->GetDiscountData();
    own.SetActivated(1, false);
    // GetDiscountData was copied into a local, so the change counts only once it is set back.
    project->SetDiscountData(own);
    cPrjRecListColList columns(project.get());
    EXPECT_EQ(columns.getColumn(11)->getText(*c), QStringLiteral("auf Anfrage"));
    // The gross price is taken before discounts and therefore still reads 50.00.
    EXPECT_EQ(columns.getColumn(7)->getText(*c), QStringLiteral("50.00"));
    EXPECT_TRUE(display.shown.isEmpty());

    // Any other failure is the caller's.
    discounts.set(1, cDiscount(1.0, 0, 0));
    // The record already belongs to the project; the existing column list sees the new discounts
    // without being rebuilt.
    c->SetDiscounts(discounts);
    try {
        columns.getColumn(11)->getText(*c);
        // Reached only if getText returns, which would mean the error was swallowed or a price
        // invented.
        ADD_FAILURE() << "an undefined discount type was priced";
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        EXPECT_EQ(error.Code(), 1002);
    }
}

TEST_F(Columns, CellColours)
{
    auto radiator = Radiator(QStringLiteral("Plan 22"), 1000, 1);
    auto panel = Panel(1);
    auto amount = Accessory(0, 10, 1);
    // Type 1 adds an amount and keeps the price cells sky blue; type 2 below is a factor and turns
    // them red.
    amount->GetAccData().SetAddPrice(cDiscount(5, 1, 0));
    auto factor = Accessory(0, 10, 1);
    factor->GetAccData().SetAddPrice(cDiscount(1.1, 2, 0));
    // The order here is the order of the four colours in each case row: radiator, panel, amount,
    // factor.
    cHKProgProjectElement* records[] = {radiator.get(), panel.get(), amount.get(), factor.get()};
    const int sky = cPrjRecListCol::clSkyBlue;
    const int red = cPrjRecListCol::clRed;
    const int window = cPrjRecListCol::clWindow;

    // A panel's price counts as fixed until the list was built with a panel in the project->
    cPrjRecListColList before(project.get());
    EXPECT_EQ(before.getColumn(7)->getCellColor(*records[1]), sky);
    project->AddElement(std::move(radiator));
    project->AddElement(std::move(panel));
    project->AddElement(std::move(amount));
    project->AddElement(std::move(factor));
    // A second list is needed, since the first was built without a panel and would go on treating
    // panel prices as fixed.
    cPrjRecListColList columns(project.get());
    const struct {
        int kind;
        int colours[4];
    } cases[] = {
        {3, {sky, sky, sky, sky}},
        {13, {sky, sky, sky, sky}},
        {21, {sky, sky, sky, sky}},
        {23, {sky, sky, sky, sky}},
        {7, {sky, red, sky, red}},
        {11, {sky, red, sky, red}},
        {1, {window, window, window, window}},
        {12, {window, window, window, window}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(columns.getColumn(c.kind)->getCellColor(*records[i]), c.colours[i]) << c.kind << " " << i;
    }
}

TEST_F(Columns, AFractionTypedForPiecesIsRefusedWithAMessage)
{
    // A catalogue article sold per piece and one priced per metre.
    Execute(QStringLiteral(
        "INSERT INTO Befestigungstyp (HerstellerNr, BefestigungsTyp, ParentID) VALUES (1, 11, 0);"
        "INSERT INTO BefestigungstypText (HerstellerNr, BefestigungsTyp, Sprache, Beschreibung) VALUES (1, 11, 1, 'Halter');"
        "INSERT INTO Befestigungsmaterial (HerstellerNr, BefestigungNr, BefestigungsTyp, Preis, PreisProMeter) VALUES "
        "(1, 701, 11, 12.5, 0), (1, 702, 11, 0, 8.5);"
        "INSERT INTO BefestigungsmaterialText (HerstellerNr, BefestigungNr, Sprache, BezeichnungKurz, BezeichnungLang, HerstellerCode) "
        "VALUES (1, 701, 1, 'Konsole', 'Konsole', 'A1'), (1, 702, 1, 'Schiene', 'Schiene', 'A2');"));
    // The rows were inserted behind the cache's back, so it is emptied before any accessory is
    // looked up.
    GetQK97Cache().clear();
    project->AddElement(Radiator(QStringLiteral("Plan 22"), 1000, 2));
    project->AddElement(Panel(2));
    // Article 701 has a piece price and no metre price, so it counts pieces; 702 is the reverse
    // and accepts fractions. Number 0 belongs to no catalogue and accepts them too.
    project->AddElement(Accessory(701, 12.5, 2));
    project->AddElement(Accessory(702, 8.5, 2));
    project->AddElement(Accessory(0, 8.5, 2));
    project->AddElement(Article(QStringLiteral("Sonderteil"), 50, 2));
    cPrjRecListColList columns(project.get());
    // One flag per record in the order of the AddElement calls above; adding a record means
    // extending this array, as the loop runs to GetCount.
    const bool pieces[] = {true, true, true, false, false, false};
    for (int i = 0; i < project->GetCount(); ++i) {
        SCOPED_TRACE(i);
        cHKProgProjectElement& record = *project->GetElement(i);
        // Emptied for each record so that the count below covers only this edit.
        display.shown.clear();
        columns.getColumn(2)->setText(record, QStringLiteral("2.5"));
        // All records start at 2, so a refused 2.5 leaves 2 behind.
        EXPECT_DOUBLE_EQ(record.GetQuantity(), pieces[i] ? 2 : 2.5);
        EXPECT_EQ(display.shown.size(), pieces[i] ? 1 : 0);
        // A failed EXPECT does not stop the test, so the emptiness check keeps front() from being
        // called on an empty list.
        if (pieces[i] && !display.shown.empty()) {
            EXPECT_EQ(display.shown.front().text, GetTextById(1145));
        }
        // Whole numbers are taken for every kind, and the cell shows what is priced.
        columns.getColumn(2)->setText(record, QStringLiteral("3"));
        EXPECT_DOUBLE_EQ(record.GetQuantity(), 3);
        EXPECT_EQ(columns.getColumn(2)->getText(record), QStringLiteral("3"));
    }
}

TEST_F(Columns, EditsWrittenBack)
{
    auto radiator = Radiator(QStringLiteral("Plan 22"), 1000, 2);
    auto panel = Panel(1);
    auto accessory = Accessory(0, 10, 1);
    cHKProgPrjEleRad* r = radiator.get();
    cHKProgPrjEleDSP* p = panel.get();
    cHKProgPrjEleAcc* a = accessory.get();
    project->AddElement(std::move(radiator));
    project->AddElement(std::move(panel));
    project->AddElement(std::move(accessory));
    cPrjRecListColList columns(project.get());

    // A number of 0 or more is taken as typed; anything else leaves the quantity alone.
    const struct {
        // The rows build on each other: " 7 " is accepted with its blanks, and the three refused
        // entries after it are expected to leave that 7 in place. An accessory without a catalogue
        // number is used because it accepts 2.5.
        const char* typed;
        double quantity;
    } quantities[] = {{"3", 3}, {"2.5", 2.5}, {" 7 ", 7}, {"abc", 7}, {"", 7}, {"-1", 7}, {"0", 0}};
    for (const auto& q : quantities) {
        columns.getColumn(2)->setText(*a, QString::fromLatin1(q.typed));
        EXPECT_DOUBLE_EQ(a->GetQuantity(), q.quantity) << q.typed;
    }
    columns.getColumn(1)->setText(*p, QStringLiteral("B 12"));
    EXPECT_EQ(p->GetRoomNo(), QStringLiteral("B 12"));

    // A colour typed into a radiator without one is created with that code and priced: any code
    // but 9016 costs the self-defined-colour factor.
    ASSERT_FALSE(r->GetRadData().HasMainColor());
    columns.getColumn(6)->setText(*r, QStringLiteral("3000"));
    ASSERT_TRUE(r->GetRadData().HasMainColor());
    EXPECT_EQ(r->GetRadData().GetMainColor().GetCode(), QStringLiteral("3000"));
    // Type 2 marks the surcharge as a factor, so 1.22 means 22% on top.
    EXPECT_EQ(r->GetRadData().GetMainColor().GetAddPrice().GetType(), 2);
    EXPECT_DOUBLE_EQ(r->GetRadData().GetMainColor().GetAddPrice().GetValue(), 1.22);
    EXPECT_EQ(columns.getColumn(6)->getText(*r), QStringLiteral("3000"));
    // Typing over an existing colour prices it again: 9016 brings the factor back to 1.0.
    columns.getColumn(6)->setText(*r, QStringLiteral("9016"));
    EXPECT_DOUBLE_EQ(r->GetRadData().GetMainColor().GetAddPrice().GetValue(), 1.0);
    // The radiator's data records stayed as they were.
    EXPECT_EQ(r->GetRadData().GetHeatingData().PowerReal, 1000u);
    EXPECT_EQ(r->GetQuantity(), 2);

    // A panel keeps its colour in its own data, so the same column has to write to a different
    // place than for a radiator.
    columns.getColumn(6)->setText(*p, QStringLiteral("1015"));
    EXPECT_EQ(p->GetDSPData().GetColor().GetCode(), QStringLiteral("1015"));

    // Read-only cells and an accessory's colour change nothing.
    columns.getColumn(6)->setText(*a, QStringLiteral("3000"));
    // Checked with HasColor, which shows that the ignored edit did not leave an empty colour
    // behind.
    EXPECT_FALSE(a->GetAccData().HasColor());
    columns.getColumn(3)->setText(*r, QStringLiteral("Neuer Name"));
    columns.getColumn(13)->setText(*r, QStringLiteral("5"));
    EXPECT_EQ(columns.getColumn(3)->getText(*r), QStringLiteral("Plan 22"));
    // The stored power is per piece, so it stays 1000 although the cell of kind 13 shows it
    // multiplied by the quantity of 2.
    EXPECT_EQ(r->GetRadData().GetHeatingData().PowerReal, 1000u);
}
