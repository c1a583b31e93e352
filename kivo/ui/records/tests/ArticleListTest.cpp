// The article list of the main window: the grid over the project's records with its totals row,
// the two column layouts and their stored widths, editing in place, selection and the dialogs it
// opens, and a grid of a thousand positions that repaints without pricing a record per cell.

#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/testing/Readability.h"
#include "kivo/ui/records/tests/RecordFixtures.h"

#include "kivo/common/Kivoglobals.h"

#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/ui/records/ClsDrawGridFiller.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "kivo/ui/records/ClsPrjRecListCol.h"
#include "kivo/project/tests/CountedCustom.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace recordtest;

namespace {

class ArticleList : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        project = std::make_unique<cKIVOProject>();
        frame = std::make_unique<TFrameObjRecList>(&window);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(frame.get());
        layout->addWidget(other);
        window.resize(1100, 420);
    }
    void TearDown() override
    {
        if (frame)
            frame->exitFrame();
        frame.reset();
        project.reset();
        RecordTest::TearDown();
    }

    // Three radiators in rooms C, A, B, an accessory and a custom article.
    void AddRecords()
    {
        const char* rooms[] = {"C", "A", "B"};
        for (int i = 0; i < 3; ++i) {
            auto radiator = Radiator(QStringLiteral("Plan %1").arg(i + 1), 1000 + 100 * i, i + 1);
            radiator->SetRoomNo(QString::fromLatin1(rooms[i]));
            project->AddElement(std::move(radiator));
        }
        project->AddElement(Accessory(0, 12.5, 2));
        project->AddElement(Article(QStringLiteral("Montage"), 99.99, 1));
    }

    void Show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    cDrawGridFiller& Model() { return *frame->filler(); }
    QString Cell(int row, int column) { return Model().index(row, column).data().toString(); }
    QPoint CellCentre(int row, int column) { return frame->GridProject->visualRect(Model().index(row, column)).center(); }
    void Click(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(frame->GridProject->viewport(), Qt::LeftButton, modifiers, CellCentre(row, column));
    }
    std::vector<cHKProgProjectElement*> Selected()
    {
        std::vector<cHKProgProjectElement*> records;
        frame->getSelectedRecords(records);
        return records;
    }
    // The user settings as another program reads them.
    std::string ReadSetting(const char* section, const char* key)
    {
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
                                     "c.read(sys.argv[1],encoding='utf-8-sig')\nprint(c.get(sys.argv[2],sys.argv[3]))"),
                      UserIni(), QString::fromLatin1(section), QString::fromLatin1(key)});
        EXPECT_TRUE(python.waitForFinished(20000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return python.readAllStandardOutput().trimmed().toStdString();
    }

    std::unique_ptr<cKIVOProject> project;
    QWidget window;
    std::unique_ptr<TFrameObjRecList> frame;
    QLineEdit* other = nullptr;
};

} // namespace

TEST(ArticleListRows, RowHeightFollowsTheScreenDensity)
{
    const struct {
        int dpi, height;
    } cases[] = {{96, 18}, {119, 18}, {120, 22}, {144, 27}, {192, 36}};
    for (const auto& c : cases)
        EXPECT_EQ(TFrameObjRecList::RowHeightForDpi(c.dpi), c.height) << c.dpi;
}

TEST_F(ArticleList, AnEmptyProject)
{
    int conditions = 0;
    int records = 0;
    TFrameObjRecList::SetConditionsDialog([&](QWidget*, cKIVOProject& p, cHTMLHelp*) {
        EXPECT_EQ(&p, project.get());
        ++conditions;
        return false;
    });
    TFrameObjRecList::SetRecordDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*, cHKProgProjectElement&) {
        ++records;
        return true;
    });
    frame->initFrame(project.get(), nullptr);
    Show();
    // The header and the totals row.
    EXPECT_EQ(Model().rowCount(), 1);
    EXPECT_EQ(Model().columnCount(), 20);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("0"));
    EXPECT_EQ(Cell(0, 7), QStringLiteral("0.00"));
    EXPECT_FALSE(Model().flags(Model().index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(Selected().empty());

    frame->ActionEditPositionExecute();
    QTest::mouseDClick(frame->GridProject->viewport(), Qt::LeftButton, {}, CellCentre(0, 3));
    EXPECT_EQ(records, 0);
    QTest::mouseDClick(frame->GridProject->viewport(), Qt::LeftButton, {}, CellCentre(0, 9));
    EXPECT_EQ(conditions, 1);
}

TEST_F(ArticleList, ShowsRecordsAndTotals)
{
    AddRecords();
    frame->initFrame(project.get(), nullptr);
    Show();
    EXPECT_EQ(Model().rowCount(), 6);
    EXPECT_FALSE(Model().hasCooling());
    const struct {
        int row, column;
        const char* text;
    } cases[] = {
        {0, 0, "1"},
        {0, 1, "C"},
        {0, 3, "Plan 1"},
        {1, 2, "2"},
        {2, 7, "3600.00"},
        {3, 3, "Konsole"},
        {4, 0, "5"},
        {4, 3, "Montage"},
        {4, 11, "84.99"},
        // totals: quantity, gross and net price, needed and actual output, weight
        {5, 0, ""},
        {5, 1, ""},
        {5, 2, "9"},
        {5, 7, "6924.99"},
        {5, 11, "5886.24"},
        {5, 12, "5400"},
        {5, 13, "6000"},
        {5, 18, "181.50"},
        {5, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Raum"));
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());

    // Only room, quantity and colour of record rows open the editor.
    for (int column = 0; column < Model().columnCount(); ++column) {
        const bool editable = column == 1 || column == 2 || column == 6;
        EXPECT_EQ(Model().flags(Model().index(0, column)).testFlag(Qt::ItemIsEditable), editable) << column;
        EXPECT_FALSE(Model().flags(Model().index(5, column)).testFlag(Qt::ItemIsEditable)) << column;
    }

    // What the grid looks like: gray header, row numbers and totals; sky-blue designation cells.
    const QImage image = frame->grab().toImage();
    image.save(kivotest::NewFolder(QStringLiteral("grab")) + QStringLiteral("/articlelist.png"));
    const auto pixel = [&](int row, int column) {
        const QRect cell = frame->GridProject->visualRect(Model().index(row, column));
        // Below the text, inside the painted rectangle.
        const QPoint at = frame->GridProject->viewport()->mapTo(frame.get(), cell.bottomRight() - QPoint(3, 3));
        return image.pixelColor(at * image.devicePixelRatio());
    };
    // The grey of the command buttons, on which white text keeps 4.5:1.
    EXPECT_EQ(pixel(1, 0), cHKProgDesigner::ButtonPanelColor());
    EXPECT_EQ(pixel(5, 7), cHKProgDesigner::ButtonPanelColor());
    EXPECT_EQ(pixel(1, 3), QColor(166, 202, 240));
    // A record cell without text keeps the grid's background, whatever its column's colour.
    const QColor base = frame->GridProject->palette().color(QPalette::Base);
    int empty = 0;
    for (int row = 0; row < Model().rowCount() - 1; ++row)
        for (int column = 1; column < Model().columnCount(); ++column) {
            if (!Cell(row, column).isEmpty() || frame->GridProject->isColumnHidden(column)
                || frame->GridProject->columnWidth(column) < 8)
                continue;
            ++empty;
            if (Model().index(row, column).data(Qt::BackgroundRole).isValid()) {
                EXPECT_EQ(pixel(row, column), base) << row << "," << column;
            }
        }
    EXPECT_GT(empty, 0);
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(ArticleList, EditsInPlaceAndSorts)
{
    AddRecords();
    int edits = 0;
    frame->initFrame(project.get(), nullptr);
    frame->setCallbacks([&](QObject* sender) {
        EXPECT_EQ(sender, frame->GridProject);
        ++edits;
    });
    Show();
    frame->GridProject->setFocus();
    const auto type = [&](int row, int column, const QString& text) {
        Click(row, column);
        QTest::keyClick(frame->GridProject, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << row << "," << column;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QApplication::processEvents();
    };
    type(0, 2, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(project->GetElement(0)->GetQuantity(), 4);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("4"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("12"));
    type(1, 1, QStringLiteral("K 7"));
    EXPECT_EQ(project->GetElement(1)->GetRoomNo(), QStringLiteral("K 7"));
    type(2, 6, QStringLiteral("3000"));
    auto* radiator = static_cast<cHKProgPrjEleRad*>(project->GetElement(2));
    EXPECT_EQ(radiator->GetRadData().GetMainColor().GetCode(), QStringLiteral("3000"));
    EXPECT_EQ(Cell(2, 6), QStringLiteral("3000"));
    EXPECT_EQ(edits, 3);

    // A radiator counts pieces: a fraction typed for it is refused with a message; a custom
    // article takes it, and its cell shows what is priced.
    display.shown.clear();
    type(0, 2, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(project->GetElement(0)->GetQuantity(), 4);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("4"));
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown.front().text, GetTextById(1145));
    type(4, 2, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(project->GetElement(4)->GetQuantity(), 2.5);
    EXPECT_EQ(Cell(4, 2), QStringLiteral("2.5"));
    EXPECT_EQ(display.shown.size(), 1);

    // The editor starts from the cell's text; a read-only cell gives none.
    EXPECT_EQ(Model().index(1, 1).data(Qt::EditRole).toString(), QStringLiteral("K 7"));
    EXPECT_EQ(Model().getEditText(3, 1), QStringLiteral("Plan 2"));
    EXPECT_EQ(Model().getEditText(0, 1), QString());
    const int editsBefore = edits;
    Model().setEditText(3, 5, QStringLiteral("x"));
    EXPECT_EQ(edits, editsBefore);

    // Sorting the project and refreshing shows the new order.
    project->SortByRoomNo();
    frame->refresh(false);
    QStringList rooms;
    for (int row = 0; row < 5; ++row)
        rooms << Cell(row, 1);
    EXPECT_EQ(rooms.join(u','), QStringLiteral(",,B,C,K 7"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("Plan 3"));
}

// The window goes while a cell is still being edited: what was typed is not taken, and the
// project stays as it was.
TEST_F(ArticleList, AFrameTakenDownDuringAnEditLeavesTheProject)
{
    AddRecords();
    frame->initFrame(project.get(), nullptr);
    Show();
    frame->GridProject->setFocus();
    Click(0, 2);
    QTest::keyClick(frame->GridProject, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    frame.reset();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(project->GetElement(0)->GetQuantity(), 1);
}

TEST_F(ArticleList, SelectionReachesTheOwner)
{
    AddRecords();
    std::vector<std::vector<cHKProgProjectElement*>> seen;
    frame->initFrame(project.get(), nullptr);
    frame->setSelectCallback([&](QObject* sender) {
        EXPECT_EQ(sender, frame->GridProject);
        seen.push_back(Selected());
    });
    Show();
    frame->GridProject->setFocus();
    Click(0, 3);
    ASSERT_EQ(seen.size(), 1u);
    Click(2, 3);
    // Inside the callback the record of the row just chosen.
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(seen.back().size(), 1u);
    EXPECT_EQ(seen.back()[0], project->GetElement(2));
    EXPECT_TRUE(frame->ActionEditPosition->isEnabled());
    // Another cell of the same row tells nobody.
    Click(2, 5);
    EXPECT_EQ(seen.size(), 2u);

    // A range down to the totals row gives the records above it.
    Click(5, 5, Qt::ShiftModifier);
    EXPECT_TRUE(frame->isMultiSelection());
    EXPECT_FALSE(frame->ActionEditPosition->isEnabled());
    const auto range = Selected();
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range[0], project->GetElement(2));
    EXPECT_EQ(range[2], project->GetElement(4));

    // A mouse-up on a row number selects that row and tells the owner.
    const size_t before = seen.size();
    Click(3, 0);
    EXPECT_GT(seen.size(), before);
    EXPECT_FALSE(frame->isMultiSelection());
    EXPECT_EQ(frame->GridProject->currentIndex().row(), 3);
    EXPECT_EQ(Selected(), std::vector<cHKProgProjectElement*>{project->GetElement(3)});

    // Leaving the grid forgets the remembered row: the grid's selection counts.
    other->setFocus();
    QApplication::processEvents();
    frame->selectRow(1);
    frame->GridProjectExit();
    EXPECT_EQ(Selected(), std::vector<cHKProgProjectElement*>{project->GetElement(1)});

    // Rows removed under a remembered row: the records that are left, never one past them.
    Click(4, 2);
    project->DeleteElement(project->GetElement(4));
    project->DeleteElement(project->GetElement(3));
    frame->refresh(false);
    EXPECT_EQ(Model().rowCount(), 4);
    for (cHKProgProjectElement* record : Selected())
        EXPECT_GE(project->IndexOf(record), 0);
    frame->selectRow(-1);
}

TEST_F(ArticleList, OpensTheRecordAndConditionsDialogs)
{
    AddRecords();
    std::vector<cHKProgProjectElement*> opened;
    QWidget* owner = nullptr;
    TFrameObjRecList::SetRecordDialog([&](QWidget* o, cKIVOProject&, cHTMLHelp*, cHKProgProjectElement& record) {
        owner = o;
        opened.push_back(&record);
        record.SetRoomNo(QStringLiteral("Z"));
        return true;
    });
    TFrameObjRecList::SetConditionsDialog([&](QWidget*, cKIVOProject& p, cHTMLHelp*) {
        cPrjDiscountData discounts = p.GetDiscountData();
        discounts.SetReductionGlobal(0.5);
        p.SetDiscountData(discounts);
        return true;
    });
    frame->initFrame(project.get(), nullptr);
    Show();
    frame->GridProject->setFocus();

    // A double click outside the price columns edits the position; the grid shows the change.
    QTest::mouseDClick(frame->GridProject->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], project->GetElement(1));
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Z"));

    // Several rows: one dialog after the other.
    Click(2, 4);
    Click(4, 4, Qt::ShiftModifier);
    frame->ActionEditPosition->setEnabled(true);
    frame->ActionEditPosition->trigger();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[1], project->GetElement(2));
    EXPECT_EQ(opened[3], project->GetElement(4));

    // A double click on a discount column opens the conditions; the grid repaints with them.
    EXPECT_EQ(Cell(0, 8), QStringLiteral("15.0%"));
    QTest::mouseDClick(frame->GridProject->viewport(), Qt::LeftButton, {}, CellCentre(0, 9));
    EXPECT_EQ(Cell(0, 8), QStringLiteral("50.0%"));
    EXPECT_EQ(opened.size(), 4u);

    // The totals row edits nothing.
    Click(5, 3);
    frame->ActionEditPositionExecute();
    EXPECT_EQ(opened.size(), 4u);
}

TEST_F(ArticleList, ColumnWidthsPerLayout)
{
    const auto settings = platform::IniFile::Shared(UserIni());
    settings->WriteString(QStringLiteral("FrameObjRecListe"), QStringLiteral("gridcolwidth"), QStringLiteral("60,40,abc"));
    settings->WriteString(QStringLiteral("FrameObjRecListe"), QStringLiteral("gridcolwidth_cool"),
                          QStringLiteral("30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54"));
    AddRecords();
    frame->initFrame(project.get(), nullptr);
    Show();
    QTableView* grid = frame->GridProject;
    // The stored widths, the defaults of their kinds where the setting has none; a column whose
    // title or cells would be cut off is as wide as they need.
    const auto widths = [grid](int count) {
        std::vector<int> out;
        for (int column = 0; column < count; ++column)
            out.push_back(grid->columnWidth(column));
        return out;
    };
    const auto atLeast = [](const std::vector<int>& shown, const std::vector<int>& stored) {
        for (size_t column = 0; column < stored.size(); ++column)
            EXPECT_GE(shown[column], stored[column]) << column;
    };
    const std::vector<int> heating = {60, 40, 50, 100, 50, 1, 60, 45, 60, 45, 45, 45, 32, 30, 30, 30, 30, 30, 30, 40};
    atLeast(widths(20), heating);
    EXPECT_TRUE(uitest::ElidedTexts(frame.get()).isEmpty()) << uitest::ElidedTexts(frame.get()).join(u'\n').toStdString();

    // A width the user set survives refreshes.
    grid->setColumnWidth(5, 77);
    frame->refresh(false);
    frame->refresh(true);
    EXPECT_EQ(grid->columnWidth(5), 77);

    // The first ceiling panel: the cooling layout, its own stored widths (the surplus ignored).
    project->AddElement(Panel(1));
    frame->refresh(true);
    EXPECT_TRUE(Model().hasCooling());
    EXPECT_EQ(Model().columnCount(), 22);
    EXPECT_EQ(Model().kindOfColumn(12), 20);
    EXPECT_EQ(Model().kindOfColumn(21), 19);
    std::vector<int> cooling;
    for (int column = 0; column < 22; ++column)
        cooling.push_back(30 + column);
    atLeast(widths(22), cooling);
    QApplication::processEvents();
    EXPECT_TRUE(uitest::ElidedTexts(frame.get()).isEmpty()) << uitest::ElidedTexts(frame.get()).join(u'\n').toStdString();
    EXPECT_EQ(Cell(5, 7), QStringLiteral("auf Anfrage"));
    EXPECT_EQ(Cell(6, 7), QStringLiteral("auf Anfrage"));

    // The heating widths were kept when the layout changed; leaving stores the cooling ones.
    std::vector<int> kept;
    for (const QString& width : QString::fromStdString(ReadSetting("FrameObjRecListe", "gridcolwidth")).split(u','))
        kept.push_back(width.toInt());
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept[5], 77);
    atLeast(kept, heating);
    const std::vector<int> coolingShown = widths(22);
    grid->setColumnWidth(1, 99);
    frame->exitFrame();
    // The grid has its own model and delegate back.
    EXPECT_EQ(frame->filler(), nullptr);
    EXPECT_EQ(qobject_cast<cDrawGridDelegate*>(grid->itemDelegate()), nullptr);
    EXPECT_EQ(qobject_cast<cDrawGridFiller*>(grid->model()), nullptr);
    QStringList stored;
    for (int column = 0; column < 22; ++column)
        stored << QString::number(column == 1 ? 99 : coolingShown[size_t(column)]);
    EXPECT_EQ(ReadSetting("FrameObjRecListe", "gridcolwidth_cool"), stored.join(u',').toStdString());
}

TEST_F(ArticleList, ABrokenRecordShowsOneMessage)
{
    AddRecords();
    for (int i = 0; i < 3; ++i) {
        cDiscounts discounts = project->GetElement(i)->GetDiscounts();
        discounts.set(0, cDiscount(1.0, 0, 0));
        project->GetElement(i)->SetDiscounts(discounts);
    }
    cPrjDiscountData own = project->GetDiscountData();
    own.SetActivated(0, false);
    project->SetDiscountData(own);
    frame->initFrame(project.get(), nullptr);
    Show();
    frame->grab();
    frame->grab();
    QApplication::processEvents();
    EXPECT_EQ(display.shown.size(), 1);
    frame->refresh(false);
    frame->grab();
    QApplication::processEvents();
    EXPECT_EQ(display.shown.size(), 1);
    EXPECT_EQ(Model().columnCount(), 20);
    // The cells of the records that can be priced still show.
    EXPECT_EQ(Cell(4, 11), QStringLiteral("84.99"));
}

using projecttest::cCountedCustom;

TEST_F(ArticleList, AThousandPositionsRepaintWithoutPricingACellAgain)
{
    int prices = 0;
    for (int i = 0; i < 1000; ++i) {
        auto record = std::make_unique<cCountedCustom>(prices);
        record->SetCustomData(cHKProgCustomData(10 + i, QStringLiteral("Artikel %1").arg(i), nullptr));
        record->SetRoomNo(QString::number(i % 17));
        project->AddElement(std::move(record));
    }
    QElapsedTimer timer;
    timer.start();
    frame->initFrame(project.get(), nullptr);
    Show();
    frame->grab();
    const int afterFirstPaint = prices;
    // Only the rows in sight are priced for their cells (gross and net, a few times at most):
    // the layout counts the cooling positions without a price, and the rows out of sight, a
    // thousand of them, are not priced at all.
    const int visibleRows = frame->GridProject->height() / frame->GridProject->rowHeight(0) + 2;
    EXPECT_LE(afterFirstPaint, 6 * visibleRows);
    for (int i = 0; i < 5; ++i)
        frame->grab();
    EXPECT_EQ(prices, afterFirstPaint);
    // The totals row comes into sight: one walk for the totals, then nothing again.
    frame->GridProject->scrollToBottom();
    frame->grab();
    const int atTheBottom = prices;
    EXPECT_LE(atTheBottom, afterFirstPaint + 2 * 1000 + 3 * visibleRows);
    frame->grab();
    EXPECT_EQ(prices, atTheBottom);
    EXPECT_EQ(Cell(1000, 2), QStringLiteral("1000"));
    EXPECT_LT(timer.elapsed(), 5000);
}

// The totals row and the cells take the prices the project keeps: a refresh without a change,
// with or without new columns, prices no record, and a quantity typed into a row prices each
// record once while its totals show the change.
TEST_F(ArticleList, ARefreshWithoutAChangePricesNoRecordAndAnEditPricesEachOnce)
{
    AddRecords();
    int prices = 0;
    for (int i = 0; i < 500; ++i) {
        auto record = std::make_unique<cCountedCustom>(prices);
        record->SetCustomData(cHKProgCustomData(10, QStringLiteral("Artikel %1").arg(i), nullptr));
        project->AddElement(std::move(record));
    }
    const int records = project->GetCount();
    const int totalsRow = records;
    frame->initFrame(project.get(), nullptr);
    Show();
    frame->GridProject->scrollToBottom();
    frame->grab();
    // 1 + 2 + 3 radiators, 2 accessories, 1 + 500 articles.
    EXPECT_EQ(Cell(totalsRow, 2), QStringLiteral("509"));
    const unsigned long long shown = project->PricesCalculated();
    const int counted = prices;
    for (const bool withColumns : {false, true, false}) {
        frame->refresh(withColumns);
        frame->grab();
    }
    EXPECT_EQ(project->PricesCalculated(), shown);
    EXPECT_EQ(prices, counted);

    // The last article to 4 pieces, typed as the user does.
    frame->GridProject->setFocus();
    Click(records - 1, 2);
    QTest::keyClick(frame->GridProject, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    frame->refresh(false);
    frame->grab();
    EXPECT_EQ(Cell(totalsRow, 2), QStringLiteral("512"));
    EXPECT_EQ(Cell(records - 1, 7), QStringLiteral("40.00"));
    EXPECT_EQ(project->PricesCalculated(), shown + (unsigned long long)records);
    EXPECT_EQ(prices, counted + 500);
    frame->refresh(false);
    frame->grab();
    EXPECT_EQ(prices, counted + 500);
}

// At each sort the grid is rebuilt: the statistics were walked twice over every record only to
// choose the layout, and the columns measured every row.
TEST_F(ArticleList, ASortOfTwoThousandPositionsPricesOnlyTheRowsInSight)
{
    int prices = 0;
    for (int i = 0; i < 2000; ++i) {
        auto record = std::make_unique<cCountedCustom>(prices);
        record->SetCustomData(cHKProgCustomData(10 + i % 50, QStringLiteral("Artikel %1").arg(i % 50), nullptr));
        record->SetRoomNo(QStringLiteral("R%1").arg(i % 23));
        project->AddElement(std::move(record));
    }
    frame->initFrame(project.get(), nullptr);
    Show();
    frame->grab();
    const int visibleRows = frame->GridProject->height() / frame->GridProject->rowHeight(0) + 2;
    for (void (cKIVOProject::*sort)() : {&cKIVOProject::SortByRoomNo, &cKIVOProject::SortByCaption}) {
        prices = 0;
        (project.get()->*sort)();
        frame->refresh(true);
        frame->grab();
        EXPECT_GT(prices, 0);
        EXPECT_LE(prices, 6 * visibleRows);
    }
    EXPECT_EQ(Cell(0, 3), QStringLiteral("Artikel 0"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("R0"));
}

TEST_F(ArticleList, TextsComeFromTheLanguageFile)
{
    SetLanguage(2);
    QWidget dialog;
    dialog.setObjectName(QStringLiteral("FrmHKDetails"));
    auto* details = new TFrameRecordDetails(&dialog);
    cVCLTranslator::GetInstance()->TranslateComponent(QStringLiteral("FrmHKDetails"), &dialog, nullptr);
    EXPECT_EQ(details->LabelRaum->text(), QStringLiteral("Local"));
    EXPECT_EQ(details->LabelAnzahl->text(), QStringLiteral("Quantité"));
    EXPECT_EQ(details->CaptionModell->text(), QStringLiteral("Modèle"));

    cVCLTranslator::GetInstance()->TranslateComponent(QStringLiteral("FrmMain"), &window, nullptr);
    EXPECT_EQ(frame->ActionEditPosition->text(), QStringLiteral("&Modifier la position..."));
    EXPECT_EQ(frame->ActionEditPosition->toolTip(), QStringLiteral("Modifier..."));
    frame->initFrame(project.get(), nullptr);
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Local"));
    EXPECT_EQ(Model().headerData(18, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Poids kg"));
    EXPECT_TRUE(display.shown.isEmpty());
}
