/*
 * Runs the accessory dialog against a real catalogue and project and checks what it shows on
 * opening, what OK, Cancel and the conditions button write into the record, and how purchase
 * conditions become discounts. Each test puts a record into the project, queues a handler that
 * plays the user in the modal form, and then calls Execute, which runs the handler. Values seen
 * inside the form are copied into locals and compared after Execute has returned. The conditions
 * dialog and the picture viewer are replaced by callbacks where a test needs them, and these have
 * to be set before Execute.
 */
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Adds to the record fixture the steps a user takes in this dialog, and a purchase-conditions file
// whose groups can be told apart by their discounts.
class ZubehoerDetailsTest : public RecordDialogTest {
protected:
    void TearDown() override
    {
        // The callback is set through a free function and outlives the test body, while the
        // lambdas given to it capture locals by reference; clearing it keeps a later test from
        // calling into variables that are gone.
        recorddialogs::SetConditionsDialog(nullptr);
        RecordDialogTest::TearDown();
    }
    // The material number is 0, so the catalogue article can be found only by its code. Quantity 4
    // and room B2 are starting values that tests compare against. The project takes ownership; the
    // returned pointer is for looking at the record while the project holds it.
    cHKProgPrjEleAcc* AddAccessory(const QString& artNo)
    {
        auto record = std::make_unique<cHKProgPrjEleAcc>();
        record->SetAccData(cHKProgAccData(0, 1.5, artNo, QStringLiteral("alt"), nullptr));
        record->SetQuantity(4);
        record->SetRoomNo(QStringLiteral("B2"));
        cHKProgPrjEleAcc* raw = record.get();
        project.AddElement(std::move(record));
        return raw;
    }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand for slots connected to it. A text that is not in the list fails the test,
    // but the assertion leaves only this helper and the caller runs on.
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Row 0 is the header, so the search starts at 1. The maker code stands in the last visible
    // column, ColCount() - 1; a row may hold further hidden values behind it. Returns -1 when no
    // row has the code.
    static int RowOf(const TFrmZubehoerDetails& form, const QString& code)
    {
        for (int r = 1; r < int(form.Rows().size()); ++r)
            if (form.Rows()[size_t(r)].value(form.ColCount() - 1) == code)
                return r;
        return -1;
    }
    // The user picks the type, the sub-type and the article's row with the mouse.
    static void ChooseArticle(TFrmZubehoerDetails& form, const QString& type, const QString& subType, const QString& code)
    {
        Choose(form.CBProdGr, type);
        Choose(form.CBModell, subType);
        const int r = RowOf(form, code);
        // Refuses -1 for a missing article, which would otherwise be used as a row index below.
        ASSERT_GT(r, 0) << code.toStdString();
        QTableWidget* grid = form.DrawGridTable;
        // Scrolling comes first because the click position is taken from the item's rectangle in
        // the viewport; a row out of view would give a point outside it. The click goes to the
        // viewport, since that is the widget of a Qt item view that receives the mouse.
        grid->scrollToItem(grid->item(r, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(r, 0)).center());
        ASSERT_EQ(form.CurrentRow(), r);
    }
    // Looks the button up by its object name and clicks it, so the connection from button to
    // action is tested too; other tests trigger the action directly.
    static void Click(TFrmZubehoerDetails& form, const char* button)
    {
        auto* b = form.findChild<vcl::SpeedButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Clears the old content first, so that the text replaces it instead of being added to it,
    // then sends single key presses as typing would.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Entries 0 and 1 of the record's discounts as a pair, so that one comparison covers both. A
    // newly added accessory gives 1.0 and 1.0.
    static std::pair<double, double> Discounts(const cHKProgProjectElement& record)
    {
        return {record.GetDiscounts().get(0).GetValue(), record.GetDiscounts().get(1).GetValue()};
    }
    // Purchase conditions by accessory condition group: group 1 (wall mounting), group 4 (floor
    // mounting), and the pair of all other accessories.
    void LoadGroupConditions()
    {
        // Each value line holds the two discounts, separated by a semicolon: "1=0.7;0.75" becomes
        // 0.7 in entry 0 and 0.75 in entry 1 for an article of group 1. No two lines share a pair,
        // so the result tells which line was applied.
        const QString file = kivotest::WriteFile(kivotest::NewFolder(QStringLiteral("rek")) + QStringLiteral("/acc.REK"),
                                                 "[file]\nversion=2\n[values]\ntype=2\n[groupvalues]\n-10000=0.5;0.55\n"
                                                 "[accgroupvalues]\n1=0.7;0.75\n4=0.6;0.65\n");
        display.answer = RecordingDisplay::Yes; // the file of another version is loaded
        ASSERT_TRUE(project.GetREK().LoadFromFile(file, true));
        ASSERT_EQ(project.GetREK().GetType(), 2);
    }
};

TEST_F(ZubehoerDetailsTest, OrderDataAreShownAndWrittenAndComeBackFromTheSavedProject)
{
    // The record under test is element 0; the two added after it only bring the rooms A1 and C3
    // into the project.
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    for (const char* room : {"A1", "C3"}) {
        auto other = std::make_unique<cHKProgPrjEleAcc>();
        other->SetRoomNo(QString::fromLatin1(room));
        project.AddElement(std::move(other));
    }
    QString position;
    QString quantity;
    QString room;
    QStringList rooms;
    bool articleEnabled = true;
    QString articleText;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        TFrameRecordDetails* frame = form.FrameRecDetails;
        position = frame->EditEntryNo->text();
        quantity = frame->EditAnzahl->text();
        room = frame->CBRaum->currentText();
        for (int i = 0; i < frame->CBRaum->count(); ++i)
            rooms << frame->CBRaum->itemText(i);
        articleEnabled = frame->EditArticle->isEnabled();
        ChooseArticle(form, "Wandmontage", "Badheizkörper-Halter", "BM-WH");
        Type(frame->EditAnzahl, "6");
        frame->CBRaum->setCurrentIndex(frame->CBRaum->findText("C3"));
        Click(form, "ButOk");
        // The short text goes into the article box without its trailing "*".
        articleText = frame->EditArticle->currentText();
    });
    // The 3 is handed in as the position to display. The record itself is the project's first
    // element, so the "3" expected below must come from this argument and not from its index.
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 3, record));
    // Nothing pending means that the handler did run; without it the captured values would just be
    // their initial ones.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(position, "3");
    EXPECT_EQ(quantity, "4");
    EXPECT_EQ(room, "B2");
    EXPECT_TRUE(rooms.contains("A1") && rooms.contains("B2") && rooms.contains("C3")) << rooms.join(' ').toStdString();
    EXPECT_FALSE(articleEnabled);
    EXPECT_EQ(articleText, "Wandhalter WH");

    // The file name has to be set before Save, which takes no path. Loading into a second project
    // makes sure that the values below come from the file and not from memory.
    const QString file = kivotest::NewFolder(QStringLiteral("saved")) + QStringLiteral("/acc.KIVO");
    project.SetFileName(file);
    project.Save();
    cKIVOProject back;
    ASSERT_TRUE(back.Load(file));
    const auto* reopened = dynamic_cast<const cHKProgPrjEleAcc*>(back.GetElement(0));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetQuantity(), 6);
    EXPECT_EQ(reopened->GetRoomNo(), "C3");
    ASSERT_NE(reopened->PeekAccData(), nullptr);
    EXPECT_EQ(reopened->PeekAccData()->GetArtNo(), "BM-WH");
    // The 0 the record started with has been replaced by the article's material number. The stored
    // text keeps the trailing "*" that the article box leaves out.
    EXPECT_EQ(reopened->PeekAccData()->GetMaterialNo(), 401);
    EXPECT_EQ(reopened->PeekAccData()->GetText(), "Wandhalter WH*");
}

TEST_F(ZubehoerDetailsTest, AFractionOfAnArticleSoldByThePieceIsRefusedAndTheDialogStaysOpen)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    bool openAfterRefusal = false;
    QStringList messages;
    QString stillThere;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        ChooseArticle(form, "Wandmontage", "Bohrkonsolen", "BM-BK1");
        Type(form.FrameRecDetails->EditAnzahl, "2.5");
        Click(form, "ButOk");
        // The first OK has to leave the form open, and the messages are copied before the second
        // OK, so the list shows what the refusal alone produced.
        openAfterRefusal = form.isVisible();
        for (const auto& shown : display.shown)
            messages << shown.text;
        // Read between the two clicks: a refused quantity must not have let the newly chosen
        // article into the record.
        stillThere = record->GetAccData().GetArtNo();
        Type(form.FrameRecDetails->EditAnzahl, "3");
        Click(form, "ButOk");
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_TRUE(openAfterRefusal);
    // Comparing the whole list also fails when the refusal is reported twice.
    EXPECT_EQ(messages, QStringList{GetTextById(1145)});
    EXPECT_EQ(stillThere, "BM-KK");
    EXPECT_EQ(record->GetQuantity(), 3);
    EXPECT_EQ(record->GetAccData().GetArtNo(), "BM-BK1");
}

TEST_F(ZubehoerDetailsTest, PurchaseConditionsOfTheArticlesConditionGroup)
{
    // Loaded once for all cases; the cases differ only in the user setting and the chosen article.
    LoadGroupConditions();
    struct Case {
        bool setREK;
        const char* type;
        const char* subType;
        const char* code;
        std::pair<double, double> discounts;
    };
    const Case cases[] = {
        {true, "Wandmontage", "Bohrkonsolen", "BM-BK1", {0.7, 0.75}}, // type 11 below wall mounting: group 1
        {true, "Bodenmontage", "Standfüsse", "BM-SF1", {0.6, 0.65}},  // type 21 below floor mounting: group 4
        {false, "Bodenmontage", "Standfüsse", "BM-SF1", {1.0, 1.0}},  // switched off: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + std::string(c.setREK ? " on" : " off"));
        // Written before Execute in every round, so that the dialog works with the setting of the
        // current case.
        WriteUserIni(c.setREK ? "[user]\nsetREK=1\n" : "[user]\nsetREK=0\n");
        // Every round appends a record of its own, so discounts from an earlier case cannot leak
        // into the next one.
        cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
        // Fixes the starting point: only then does 1.0 and 1.0 in the switched-off case mean that
        // nothing was applied.
        ASSERT_EQ(Discounts(*record), std::make_pair(1.0, 1.0));
        dlgtest::ModalScript script;
        script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
            ChooseArticle(form, c.type, c.subType, c.code);
            Click(form, "ButOk");
        });
        EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
        EXPECT_EQ(record->GetAccData().GetArtNo(), c.code);
        EXPECT_EQ(Discounts(*record), c.discounts);
    }
}

// "setREK" on, but no purchase-conditions file anywhere: the discounts the user gave stay.
TEST_F(ZubehoerDetailsTest, WithoutPurchaseConditionsTheRecordKeepsItsDiscounts)
{
    // Precondition of the test: if a conditions file could be found here, the dialog might have
    // discounts to apply and the result would prove nothing.
    ASSERT_TRUE(cKIVOProject::ChooseREKFile().isEmpty());
    WriteUserIni("[user]\nsetREK=1\n");
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    // Both values differ from the 1.0 of a new record, so a reset to the default would show as
    // well as a replacement.
    cDiscounts discounts;
    discounts.set(0, cDiscount(0.8, 2, 0));
    discounts.set(1, cDiscount(0.9, 2, 0));
    record->SetDiscounts(discounts);
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        ChooseArticle(form, "Wandmontage", "Bohrkonsolen", "BM-BK1");
        Click(form, "ButOk");
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(record->GetAccData().GetArtNo(), "BM-BK1");
    EXPECT_EQ(Discounts(*record), std::make_pair(0.8, 0.9));
}

TEST_F(ZubehoerDetailsTest, DiscountsConfirmedInTheConditionsStayAtOk)
{
    LoadGroupConditions();
    WriteUserIni("[user]\nsetREK=1\n");
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    std::pair<double, double> beforeConditions;
    // Stands in for the conditions dialog and runs during the click on ButShowConditions, after
    // the dialog has written the chosen article. Returning true reports the conditions as
    // confirmed.
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) {
        // The purchase conditions were laid on first; the user then sets the discounts.
        beforeConditions = Discounts(*record);
        cDiscounts discounts = record->GetDiscounts();
        discounts.set(0, cDiscount(0.9, 2, 0));
        discounts.set(1, cDiscount(0.95, 2, 0));
        record->SetDiscounts(discounts);
        return true;
    });
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        ChooseArticle(form, "Wandmontage", "Bohrkonsolen", "BM-BK1");
        // The order matters: this click lays on 0.7 and 0.75 for group 1, the callback changes
        // them to 0.9 and 0.95, and the OK that follows for the same article must not lay the
        // group's values on again.
        Click(form, "ButShowConditions");
        Click(form, "ButOk");
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(beforeConditions, std::make_pair(0.7, 0.75));
    EXPECT_EQ(Discounts(*record), std::make_pair(0.9, 0.95));
}

TEST_F(ZubehoerDetailsTest, OpensOnTheRecordsArticleAndStoresTheChosenRow)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    QString type;
    QString subType;
    QString current;
    QStringList header;
    QStringList row;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        // Taken before anything is chosen: type, sub-type and row must already follow from the
        // record's article code.
        type = form.CBProdGr->currentText();
        subType = form.CBModell->currentText();
        current = form.Rows().at(size_t(form.CurrentRow())).value(form.ColCount() - 1);
        // Moves to another sub-type, which fills the table anew; header and row are therefore read
        // only after this step.
        Choose(form.CBModell, "Bohrkonsolen");
        header = form.Rows().at(0);
        const int r = RowOf(form, "BM-BK1");
        ASSERT_GT(r, 0);
        row = form.Rows().at(size_t(r));
        form.SetCurrentRow(r);
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(type, "Wandmontage");
    EXPECT_EQ(subType, "Klemmkonsolen");
    EXPECT_EQ(current, "BM-KK");
    // The group's own columns from the language file, the maker code last; material number and
    // price hidden behind it. The group's columns name the colour already: no second colour
    // column under the same caption.
    auto text = [](const char* key) { return cVCLTranslator::GetInstance()->GetText("FrmZubehoerDetails", key, false); };
    // Checks the premise of the count below: the general colour caption must equal the group's own
    // "Farbe", otherwise a second colour column would carry another caption and go unnoticed.
    ASSERT_EQ(text("CaptionGridHeaderType4"), QStringLiteral("Farbe"));
    EXPECT_EQ(header,
              QStringList({text("CaptionGridHeaderType1"), "Material", "Farbe", "Inhalt", text("CaptionGridHeaderType3")}));
    EXPECT_EQ(header.count(QStringLiteral("Farbe")), 1);
    // Five visible columns as in the header, then two hidden values: index 4 is the maker code, 5
    // the material number and 6 the price.
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row.mid(0, 4), QStringList({"Bohrkonsole BK 1", "Stahl", "Verkehrsweiss RAL 9016", "2"}));
    EXPECT_EQ(row.mid(4), QStringList({"BM-BK1", "101", "6.8"}));
    const cHKProgAccData* data = record->PeekAccData();
    EXPECT_EQ(data->GetMaterialNo(), 101);
    EXPECT_EQ(data->GetArtNo(), "BM-BK1");
    EXPECT_EQ(data->GetText(), "Bohrkonsole BK 1");
    EXPECT_DOUBLE_EQ(data->GetPrice(), 6.8);
    // The record was created with a null pointer here, so the object must have come with the
    // chosen article.
    ASSERT_NE(data->GetAddPrice(), nullptr);
    // Choosing another article leaves the quantity alone.
    EXPECT_EQ(record->GetQuantity(), 4);
}

TEST_F(ZubehoerDetailsTest, CancelLeavesTheProjectAsItWas)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    // A second record of another kind, so that the snapshot also covers an element the dialog was
    // not opened for.
    AddRadiator(1, 1000, 500, 20);
    const QStringList before = Snapshot();
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        Choose(form.CBModell, "Bohrkonsolen");
        // Row 2 is the second article, as row 0 is the header; a selection different from the
        // record's article has to be discarded by Cancel.
        form.SetCurrentRow(2);
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(Snapshot(), before);
}

// A position made while the dialog spoke another language holds the maker's code of that
// language; its material number finds the article all the same.
TEST_F(ZubehoerDetailsTest, TheArticleIsFoundByItsNumberWhateverItsCodeWasWhenMade)
{
    // Number 103 belongs to the catalogue's BM-KK, while the code BM-KK-FR is deliberately a
    // different one; a search by code alone would miss the article.
    auto made = std::make_unique<cHKProgPrjEleAcc>();
    made->SetAccData(cHKProgAccData(103, 11.4, QStringLiteral("BM-KK-FR"), QStringLiteral("Console KK"), nullptr));
    made->SetQuantity(2);
    cHKProgPrjEleAcc* record = made.get();
    project.AddElement(std::move(made));
    QString current;
    bool closed = false;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        ASSERT_GT(form.CurrentRow(), 0);
        current = form.Rows().at(size_t(form.CurrentRow())).value(form.ColCount() - 1);
        QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("ButOk")), Qt::LeftButton);
        closed = !form.isVisible();
        // If OK was refused, the form is cancelled here, so that Execute returns and the test
        // fails on its expectations instead of waiting in the modal loop.
        if (!closed)
            form.ActionCancel->trigger();
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(current, "BM-KK");
    EXPECT_TRUE(closed);
    // The text after << is evaluated only when the expectation fails, that is when the list is not
    // empty, so front() is not called on an empty list.
    EXPECT_TRUE(display.shown.empty()) << display.shown.front().text.toStdString();
    EXPECT_EQ(record->PeekAccData()->GetMaterialNo(), 103);
    // OK replaces the code from the other language with the one the catalogue gives now; the
    // material number stays the same.
    EXPECT_EQ(record->PeekAccData()->GetArtNo(), "BM-KK");
}

TEST_F(ZubehoerDetailsTest, UnknownArticleOpensOnTheFirstRowAndATypeWithoutArticlesRefusesOk)
{
    cHKProgPrjEleAcc* record = AddAccessory("XX-NONE");
    const QStringList before = Snapshot();
    QString first;
    bool stillOpen = false;
    QStringList shown;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        // Collects what was reported while the dialog opened and then clears the record, so that
        // the second loop adds only the messages of the actions triggered below.
        for (const auto& s : display.shown)
            shown << s.text;
        display.shown.clear();
        EXPECT_EQ(form.CBProdGr->currentIndex(), 0);
        EXPECT_EQ(form.CBModell->currentIndex(), 0);
        EXPECT_EQ(form.CurrentRow(), 1);
        first = form.Rows().at(1).value(0);
        // A type without sub-types leaves no table: OK and the conditions do nothing.
        Choose(form.CBProdGr, "Deckenmontage");
        EXPECT_EQ(form.CBModell->count(), 0);
        EXPECT_TRUE(form.Rows().empty());
        // Both actions are triggered without a table, yet only one message is expected from them:
        // the refused OK is reported, the conditions action stays silent.
        form.ActionOk->trigger();
        form.ActionConditions->trigger();
        stillOpen = form.isVisible();
        for (const auto& s : display.shown)
            shown << s.text;
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(first, "Bohrkonsole BK 1");
    EXPECT_TRUE(stillOpen);
    // The article gone from the catalogue is said when the dialog opens, the refused OK too.
    ASSERT_FALSE(GetTextById(1186).isEmpty());
    // The order of the list is the order of events: first the missing article with its code put in
    // for "@1", then the refused OK.
    EXPECT_EQ(shown,
              QStringList({GetTextById(1186).replace(QStringLiteral("@1"), QStringLiteral("XX-NONE")), GetTextById(1187)}));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ZubehoerDetailsTest, ConditionsApplyFirstAndReloadWhenConfirmed)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    int opened = 0;
    QString seen;
    // The callback notes the article it finds in the record, which shows that the selected row was
    // written before the conditions opened and not after.
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) {
        ++opened;
        seen = record->PeekAccData()->GetArtNo();
        return true;
    });
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        Choose(form.CBModell, "Bohrkonsolen");
        form.SetCurrentRow(RowOf(form, "BM-DS"));
        form.ActionConditions->trigger();
        form.ActionCancel->trigger();
    });
    // The result follows the closing Cancel, although the conditions button has already changed
    // the record.
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, "BM-DS");
    // What the conditions button wrote stays.
    EXPECT_EQ(record->PeekAccData()->GetArtNo(), "BM-DS");
    // The article was written into the existing record; no second one was appended.
    EXPECT_EQ(project.GetCount(), 1);
}

TEST_F(ZubehoerDetailsTest, DoubleClickOnThePictureShowsTheSubTypesFirstArticleInTheViewer)
{
    struct Shown {
        QWidget* owner;
        QStringList files;
        QStringList captions;
    };
    std::vector<Shown> shown;
    // Replaces the viewer with a callback that notes each call, so the test can compare owner,
    // files and captions without a window opening.
    recorddialogs::SetAccessoryPictureViewer(
        [&](QWidget* owner, const QStringList& files, const QStringList& captions, cHTMLHelp*) {
            shown.push_back({owner, files, captions});
            return true;
        });
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    const QStringList before = Snapshot();
    QWidget* dialog = nullptr;
    std::size_t afterImage = 0;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        dialog = &form;
        QTest::mouseDClick(form.FramePicture1->FImage, Qt::LeftButton);
        // Counted between the two double-clicks, so that the image and the frame around it are
        // each shown to cause one call.
        afterImage = shown.size();
        // The frame around the image answers as well; a later row of the sub-type changes
        // nothing: the viewer shows the group's first article.
        Choose(form.CBModell, "Bohrkonsolen");
        // Selects a row other than the first, so that the bm_bk1 picture expected below can only
        // come from the sub-type's first article and not from the current row.
        const int r = RowOf(form, "BM-BK2");
        if (r > 0)
            form.SetCurrentRow(r);
        QTest::mouseDClick(form.FramePicture1, Qt::LeftButton);
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    // These have to be assertions that stop the test, because the lines below index into the list.
    ASSERT_EQ(afterImage, 1u);
    ASSERT_EQ(shown.size(), 2u);
    // The form is gone by now; the pointer is only compared and must not be dereferenced.
    EXPECT_EQ(shown[0].owner, dialog);
    ASSERT_EQ(shown[0].files.size(), 1);
    // Only the end of the path is compared, as the folder before it depends on the installation
    // under test.
    EXPECT_TRUE(shown[0].files[0].endsWith("/bm_kk.jpg")) << shown[0].files[0].toStdString();
    EXPECT_EQ(shown[0].captions, QStringList{"Konsole"});
    ASSERT_EQ(shown[1].files.size(), 1);
    EXPECT_TRUE(shown[1].files[0].endsWith("/bm_bk1.jpg")) << shown[1].files[0].toStdString();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ZubehoerDetailsTest, DoubleClickWithoutAViewerLeavesTheDialogOpenAndWorking)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    bool open = false;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        QTest::mouseDClick(form.FramePicture1->FImage, Qt::LeftButton);
        open = form.isVisible();
        // Confirming without a new choice shows that the dialog still works after the
        // double-click: Execute returns true and the record keeps its article.
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_TRUE(open);
    EXPECT_EQ(record->GetAccData().GetArtNo(), "BM-KK");
}

} // namespace
