/*
 * Turns the articles of one accessory group into rows of text and picks the row nearest to a
 * radiator's output, from which project records are then built. initFrame must run first, because
 * it loads the groups that the other methods look up. The combo box decides the group, and
 * fillGrid rebuilds m_rows from it; painting, wattage matching and createRecords all read these
 * texts, while the table widget supplies only the geometry and the current row. Row 0 is the
 * header in both, so the article at index n of the group stands in row n + 1. setSelection and
 * setModell preselect group and row, and exitFrame drops the loaded data.
 */
#include "kivo/ui/frames/ClsFrameElektroSteuerung.h"

#include "kivo/ui/frames/ClsControlTexts.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsZubehoer.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgEleRelation.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsREKDiscounts.h"
#include "platform/CommaText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDefaultRowHeight = 16;
// Room for two header lines: the second starts kDefaultRowHeight (16) below the top, which leaves
// it 17 pixels.
constexpr int kHeaderHeight = 33;
// Compared with the article code of each further article; a match makes createRecords consider a
// colour article as well.
const QString kColourMatchedCode = QStringLiteral("895351");
// The colour articles a colour-matched further article brings for a radiator not in white.
constexpr int kColourArticleC0008 = 8893082;
constexpr int kColourArticleOther = 8893092;

// The cells are drawn by the frame from its row table, not from items.
class cControlCellDelegate : public QStyledItemDelegate {
public:
    cControlCellDelegate(TFrameElektrosteuerung& frame, QObject* parent) : QStyledItemDelegate(parent), m_frame(frame) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        // Row 0 is never shown as selected, even if the selection should touch it, so the header
        // keeps its button look.
        const bool selected = option.state.testFlag(QStyle::State_Selected) && index.row() > 0;
        if (index.row() == 0)
            painter->fillRect(option.rect, option.palette.button());
        else if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        GuardedCall([&] { m_frame.DrawGridTableDrawCell(*painter, index.column(), index.row(), option.rect); });
        painter->restore();
    }

private:
    TFrameElektrosteuerung& m_frame;
};

// Shortens a multi-line article name to what fits a single table row. "Control\r\nwhite" gives
// "Control": the cut at the line feed leaves the carriage return, which is then chopped. The
// shortened text is also the name createRecords stores for the chosen article.
QString FirstLine(const QString& name)
{
    const qsizetype lf = name.indexOf(u'\n');
    if (lf < 0)
        return name;
    QString line = name.left(lf);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

TFrameElektrosteuerung::TFrameElektrosteuerung(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    resize(325, 140);
    CBModell = new QComboBox(this);
    CBModell->setObjectName(QStringLiteral("CBModell"));
    CBModell->setMaxVisibleItems(18);
    DrawGridTable = new QTableWidget(this);
    DrawGridTable->setObjectName(QStringLiteral("DrawGridTable"));
    DrawGridTable->horizontalHeader()->hide();
    DrawGridTable->verticalHeader()->hide();
    DrawGridTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGridTable->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGridTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGridTable->horizontalHeader()->setDefaultSectionSize(74);
    DrawGridTable->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    // A style may have a larger minimum of its own, which could make rows taller than the 16
    // pixels that setModell counts with.
    DrawGridTable->verticalHeader()->setMinimumSectionSize(kDefaultRowHeight);
    DrawGridTable->setItemDelegate(new cControlCellDelegate(*this, DrawGridTable));
    DrawGridTable->setColumnCount(5);
    DrawGridTable->setRowCount(2);
    const int widths[] = {70, 67, 77, 45, 40};
    for (int c = 0; c < 5; ++c)
        DrawGridTable->setColumnWidth(c, widths[c]);
    DrawGridTable->setRowHeight(0, kHeaderHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CBModell);
    layout->addWidget(DrawGridTable, 1);

    // Selections made by code block the combo box's signals: this is the user's choice.
    connect(CBModell, &QComboBox::currentIndexChanged, this, Guarded([this](int) { CBModellChange(CBModell); }));
    // The header row is fixed: it never becomes the current row while there is a data row.
    connect(DrawGridTable, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Setting the cell here raises the signal again, this time with row 1, so the handler ends
        // after one repeat. With the header as the only row there is nowhere to move to, hence the
        // check of the row count.
        if (row == 0 && DrawGridTable->rowCount() > 1)
            DrawGridTable->setCurrentCell(1, std::max(column, 0));
    });
}

TFrameElektrosteuerung::~TFrameElektrosteuerung() = default;

void TFrameElektrosteuerung::initFrame(const cProdukteGruppeKey& key)
{
    const cZubehoerListe* accessories = GetQK97Cache().getZubehoerListe(nullptr);
    // Without accessory data the frame gets an empty list instead of null, so m_groups is set
    // after each initFrame.
    m_groups = accessories ? accessories->GetGroupsFor(key) : std::make_unique<cZubehoerGroupList>();
    fillGroupList();
    // Has to be called explicitly, since fillGroupList blocks the signal that would otherwise fill
    // the grid.
    fillGrid();
}

void TFrameElektrosteuerung::fillGroupList()
{
    // Clearing the box and adding its first item both change the current index, which would run
    // CBModellChange on a half-filled list.
    const QSignalBlocker block(CBModell);
    CBModell->clear();
    if (!m_groups || m_groups->Count() == 0) {
        setVisible(false);
        return;
    }
    for (int i = 0; i < m_groups->Count(); ++i)
        CBModell->addItem(m_groups->Get(i).GetInternBezeichnung(), m_groups->Get(i).GetGruppeNr());
    CBModell->setCurrentIndex(0);
}

// Translates the box's current item into an index of m_groups by way of the group number. Callers
// take a negative result as "no group", which covers an empty box, a cleared choice and the time
// after exitFrame.
int TFrameElektrosteuerung::chosenGroupIndex() const
{
    if (!m_groups || CBModell->currentIndex() < 0)
        return -1;
    return m_groups->find(CBModell->currentData().toInt());
}

// Rebuilds m_rows and the table for the chosen group. A data row holds the visible columns
// followed by two hidden entries, the material number and the price. With three columns that is
// name, value, code, number, price: five texts, of which the table shows three. createRecords
// relies on these positions, so both must change together.
void TFrameElektrosteuerung::fillGrid()
{
    clearRows();
    // Cutting the table to two rows first keeps a current row further down in the previous group
    // from carrying over to the new one.
    DrawGridTable->setRowCount(2);
    const int groupIndex = chosenGroupIndex();
    if (groupIndex >= 0) {
        const cZubehoerGroup& group = m_groups->Get(groupIndex);
        // The first article alone decides the heading of the middle column for the whole group.
        const QString code0 = group.Count() > 0 ? group.Get(0).GetHerstellerCode() : QString();
        const cVCLTranslator* translator = GetTranslator();
        const QString section = QStringLiteral("FrmZubehoerDetails");
        QStringList header;
        header << translator->GetText(section, QStringLiteral("CaptionGridHeaderType1"), true);
        int parent = 0;
        int type = 0;
        int number = 0;
        const cBefMatListe* mounting = GetQK97Cache().getBefMatListe(nullptr);
        if (mounting && mounting->getArtikelInfo(code0, parent, type, number)) {
            QString typeHeader = translator->GetText(QStringLiteral("accessory"),
                                                     QStringLiteral("header") + QString::number(type), false);
            typeHeader.remove(u'"');
            // Without a heading the middle column is dropped, leaving two columns; getRowPower
            // passes this difference on through the column count.
            if (!typeHeader.isEmpty())
                header << typeHeader;
        }
        header << translator->GetText(section, QStringLiteral("CaptionGridHeaderType3"), true);
        const int columns = int(header.size());
        DrawGridTable->setColumnCount(columns);
        int others = 0;
        for (int c = 1; c < columns; ++c)
            others += DrawGridTable->columnWidth(c);
        // The name column takes what the others leave. A viewport of 325 with columns of 67 and 77
        // gives 325 - 144 - 5 = 176; a narrow viewport ends at 0 and not below.
        DrawGridTable->setColumnWidth(0, std::max(0, DrawGridTable->viewport()->width() - others - 5));
        m_rows.push_back(header);
        for (int a = 0; a < group.Count(); ++a) {
            const cZubehoerArtikel& article = group.Get(a);
            const QStringList values = platform::SplitCommaText(article.GetText4());
            QStringList row;
            row << FirstLine(article.GetBezeichnung());
            for (int k = 1; k <= columns - 2; ++k)
                row << (k - 1 < values.size() ? values[k - 1] : QString());
            row << article.GetHerstellerCode() << QString::number(article.GetZusatzmatNr())
                << QString::number(article.GetPreis(), 'g', 17);
            m_rows.push_back(row);
        }
        if (group.Count() == 0) {
            QStringList placeholder;
            // Shorter than an article's row on purpose: createRecords recognises by the length
            // that there is no article behind it.
            for (int k = 0; k < columns - 2; ++k)
                placeholder << QString();
            m_rows.push_back(placeholder);
        }
        // For an empty group this leaves the header alone, so the placeholder exists in m_rows but
        // is not displayed.
        DrawGridTable->setRowCount(group.Count() + 1);
        DrawGridTable->setRowHeight(0, kHeaderHeight);
        if (DrawGridTable->rowCount() > 1 && DrawGridTable->currentRow() < 1)
            DrawGridTable->setCurrentCell(1, 0);
    }
    // The view knows nothing of changes in m_rows, as no items are involved, so the repaint must
    // be requested.
    DrawGridTable->viewport()->update();
}

void TFrameElektrosteuerung::CBModellChange(QObject*)
{
    fillGrid();
}

void TFrameElektrosteuerung::DrawGridTableDrawCell(QPainter& canvas, int column, int row, const QRect& rect)
{
    // The table can have more rows than m_rows, for example two rows and no texts while no group
    // is chosen.
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= m_rows[size_t(row)].size())
        return;
    const QString text = m_rows[size_t(row)][column];
    const QFontMetrics metrics = canvas.fontMetrics();
    const auto centred = [&](const QString& t) {
        // A cell 77 wide with a text of 37 starts it 20 pixels in. A text wider than the cell gets
        // a negative offset and is clipped on both sides.
        return rect.left() + int(0.5 * rect.width() - 0.5 * metrics.horizontalAdvance(t));
    };
    const auto draw = [&](const QRect& clip, int x, int top, const QString& t) {
        canvas.save();
        canvas.setClipRect(clip);
        // drawText expects the baseline, so the ascent is added to the top of the line.
        canvas.drawText(QPoint(x, top + metrics.ascent()), t);
        canvas.restore();
    };
    QString line1;
    QString line2;
    if (row == 0 && SplitBracketHeader(text, line1, line2)) {
        draw(rect, centred(line1), rect.top() + 1, line1);
        const QRect lower(rect.left(), rect.top() + kDefaultRowHeight, rect.width(), rect.height() - kDefaultRowHeight);
        draw(lower, centred(line2), lower.top() + 1, line2);
        return;
    }
    draw(rect, column == 0 ? rect.left() + 1 : centred(text), rect.top() + 1, text);
}

int TFrameElektrosteuerung::getRowPower(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return 0;
    // The flag tells whether the row has a middle value column, which exists from three columns
    // on.
    return ControlRowWattage(m_rows[size_t(row)], DrawGridTable->columnCount() >= 3);
}

int TFrameElektrosteuerung::chooseRow(int target) const
{
    // A start value far from real outputs lets the first data row win at once. For a target of 450
    // and rows of 300 and 600, both are 150 away; the strict comparison keeps the 300.
    int best = -99999;
    int bestRow = -1;
    for (int i = 1; i < DrawGridTable->rowCount() && i < int(m_rows.size()); ++i) {
        const int power = getRowPower(i);
        if (std::abs(double(power) - target) < std::abs(double(best) - target)) {
            best = power;
            bestRow = i;
        }
    }
    return bestRow;
}

void TFrameElektrosteuerung::setCurrentRow(int row, bool toTop)
{
    DrawGridTable->setCurrentCell(row, 0);
    if (toTop)
        DrawGridTable->scrollTo(DrawGridTable->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void TFrameElektrosteuerung::setSelection(cHKProgPrjEleRad& record)
{
    const cHKDataRecord& data = record.GetRadData().GetCalcData();
    // The group comes first, because choosing it refills the rows that chooseRow compares.
    selectGroupForModel(cModellKey(data.Producer, data.ProductGroup, data.Model));
    const int row = chooseRow(int(data.PowerReal));
    if (row > 0)
        setCurrentRow(row, true);
}

void TFrameElektrosteuerung::setModell(const cModellKey& key)
{
    selectGroupForModel(key);
    const cModell* model = GetQK97Cache().getModell(key);
    // The group stays selected for an unknown or invalid model, with the current row as it was
    // left by the grid.
    if (!model || !model->IsValid())
        return;
    cHKDataRecord data{};
    model->calcRadData(data, 0, 0.0);
    const int row = chooseRow(int(data.PowerReal));
    if (row > 0) {
        // Scrolls only when the data rows outnumber the rows counted here: a height of 96 gives 6,
        // so a table of 8 rows, 7 of them data, is scrolled.
        const int visibleRows = DrawGridTable->viewport()->height() / kDefaultRowHeight;
        setCurrentRow(row, visibleRows < DrawGridTable->rowCount() - 1);
    }
}

// Finds the accessory group linked to a model group that contains the model, and locks both
// controls once it is determined. If no link fits, the choice stays open to the user.
void TFrameElektrosteuerung::selectGroupForModel(const cModellKey& key)
{
    if (!m_groups)
        return;
    if (CBModell->count() < 2) {
        // The grid is not refilled here, since initFrame has already filled it for the only group.
        const QSignalBlocker block(CBModell);
        CBModell->setCurrentIndex(0);
        CBModell->setEnabled(false);
        DrawGridTable->setEnabled(false);
        return;
    }
    cAusfModGrpLstIntern groups;
    if (const cAusfModGrpLstIntern* all = GetQK97Cache().getAusfModGrpLstIntern(nullptr, nullptr))
        all->filterByModel(groups, key);
    cZubehoerLinkList links;
    links.load();
    bool found = false;
    for (int i = 0; i < links.Count() && !found; ++i) {
        const cZubehoerLink& link = links.Get(i);
        // Producer and product group are compared first, which spares the model group lookup for
        // links of other products.
        if (link.GetHerstellerNr() != key.GetHerstellerNr() || link.GetProdukteGruppeNr() != key.GetProdukteGruppeNr())
            continue;
        const int at = groups.indexOf(link.GetHerstellerNr(), link.GetProdukteGruppeNr(), link.GetAusfModellGruppeNr());
        if (at < 0 || !groups.get(at).isModelInGroup(key))
            continue;
        // A linked group that is not offered gives -1: the box and the grid are emptied, and the
        // search goes on with the next link.
        const int item = CBModell->findData(link.GetZusatzMatGruppeNr());
        {
            const QSignalBlocker block(CBModell);
            CBModell->setCurrentIndex(item);
        }
        fillGrid();
        found = item >= 0;
    }
    if (found) {
        CBModell->setEnabled(false);
        DrawGridTable->setEnabled(false);
    }
}

// Row 0 is the header, hence row - 1 as the article's index. The pointer leads into the data
// reached through m_groups, so do not keep it beyond the next initFrame or exitFrame.
const cZubehoerArtikel* TFrameElektrosteuerung::getSelectedArticle() const
{
    const int groupIndex = chosenGroupIndex();
    const int row = DrawGridTable->currentRow();
    if (groupIndex < 0 || row < 1)
        return nullptr;
    const cZubehoerGroup& group = m_groups->Get(groupIndex);
    return row - 1 < group.Count() ? &group.Get(row - 1) : nullptr;
}

bool TFrameElektrosteuerung::colorMatches(const cHKFarbe* colour, const QString& code)
{
    if (!colour)
        return false;
    const QString& own = colour->GetCode();
    // "9016" and "C9016" match in either direction, while "CC9016" does not match "9016".
    return own == code || own == QStringLiteral("C") + code || QStringLiteral("C") + own == code;
}

cHKProgPrjEleAcc* TFrameElektrosteuerung::createRecords(cKIVOProject& project, cHKProgPrjEleRad& radiator)
{
    if (CBModell->currentIndex() < 0)
        return nullptr;
    const int row = DrawGridTable->rowCount() > 1 ? DrawGridTable->currentRow() : -1;
    const int columns = DrawGridTable->columnCount();
    // Only a row of an article holds the entries read back; the placeholder row of a group
    // without articles, or no row at all, adds nothing.
    if (row < 1 || row >= int(m_rows.size()) || m_rows[size_t(row)].size() < columns + 2)
        return nullptr;
    const QStringList& entries = m_rows[size_t(row)];
    auto main = std::make_unique<cHKProgPrjEleAcc>();
    // The hidden entries are read by the layout of fillGrid: with three columns, 2 is the code, 3
    // the number and 4 the price.
    main->SetAccData(cHKProgAccData(WholeNumberOr0(entries[columns]), entries[columns + 1].toDouble(), entries[columns - 1],
                                    entries[0], nullptr));
    ApplyREKDiscountsNewAcc(project, *main);
    // The plain pointer is taken before the move into the project, as main is empty afterwards.
    cHKProgPrjEleAcc* result = main.get();
    // Linked to their radiator, the articles are the radiator's: a later run of its dialog finds
    // and replaces them instead of adding a second set.
    cHKProgEleRelation::Link(&radiator, result);
    project.AddElement(std::move(main));

    const cZubehoerArtikel* chosen = getSelectedArticle();
    if (chosen && !chosen->GetZusatzArtikel().empty()) {
        cZubehoerArtikelLst articles;
        articles.load();
        bool colourMatched = false;
        for (int number : chosen->GetZusatzArtikel())
            if (addAccessoryRecord(number, project, radiator, articles, *chosen, false))
                colourMatched = true;
        cHKFarbe& colour = radiator.GetRadData().GetMainColor();
        // The colour article is added once, after the loop, and not for a radiator in 9016. A main
        // colour of C0008 or 0008 takes the first article number, all others the second.
        if (colourMatched && !colorMatches(&colour, QStringLiteral("9016")))
            addAccessoryRecord(colorMatches(&colour, QStringLiteral("C0008")) ? kColourArticleC0008 : kColourArticleOther,
                               project, radiator, articles, *chosen, true);
    }
    return result;
}

// Adds one article by its material number, looked up under the producer of the chosen control. An
// unknown number adds nothing and returns false, just like an added article with a different code.
bool TFrameElektrosteuerung::addAccessoryRecord(int materialNo, cKIVOProject& project, cHKProgPrjEleRad& radiator,
                                                const cZubehoerArtikelLst& articles, const cZubehoerArtikel& chosen,
                                                bool withColour)
{
    const int index = articles.find(chosen.GetHerstellerNr(), materialNo);
    if (index < 0)
        return false;
    const cZubehoerArtikel& article = articles.Get(index);
    const cHKFarbe* colour = withColour ? &radiator.GetRadData().GetMainColor() : nullptr;
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(cHKProgAccData(article.GetZusatzmatNr(), article.GetPreis(), article.GetHerstellerCode(),
                                      article.GetBezeichnung(), colour));
    // The further articles follow the radiator in quantity and room.
    record->SetQuantity(radiator.GetQuantity());
    record->SetRoomNo(radiator.GetRoomNo());
    ApplyREKDiscountsNewAcc(project, *record);
    cHKProgEleRelation::Link(&radiator, record.get());
    project.AddElement(std::move(record));
    return article.GetHerstellerCode() == kColourMatchedCode;
}

bool TFrameElektrosteuerung::isControlArticle(const cHKProgPrjEleAcc& record) const
{
    const cHKProgAccData* data = record.PeekAccData();
    // Without loaded groups the answer is false even for the colour articles, so ask before
    // exitFrame.
    if (!data || !m_groups)
        return false;
    const int number = data->GetMaterialNo();
    // The colour articles come from constants and need not appear in a group, so they are tested
    // separately.
    if (number == kColourArticleC0008 || number == kColourArticleOther)
        return true;
    for (int g = 0; g < m_groups->Count(); ++g) {
        const cZubehoerGroup& group = m_groups->Get(g);
        for (int a = 0; a < group.Count(); ++a) {
            const cZubehoerArtikel& article = group.Get(a);
            if (article.GetZusatzmatNr() == number)
                return true;
            for (int further : article.GetZusatzArtikel())
                if (further == number)
                    return true;
        }
    }
    return false;
}

// Leaves the box and the table as they are; with m_rows empty, createRecords adds nothing until
// initFrame runs again.
void TFrameElektrosteuerung::exitFrame()
{
    clearRows();
    m_groups.reset();
}
