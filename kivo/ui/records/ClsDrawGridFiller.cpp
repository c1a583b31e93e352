/*
 * Serves the article list to a table view and writes cell edits back into the project's records.
 * The constructor counts the cooling positions, chooses a column layout and then installs the
 * model and its delegate in the grid. The view asks data for one cell and role at a time; record
 * rows are answered from a per-row cache, the last row from a statistics object built on demand.
 * An edit runs from setData through setEditText into the record, then drops the caches and tells
 * the owner. The row count does not follow the project by itself: after records come or go,
 * setRowCount must be called, which also drops the caches.
 */
#include "kivo/ui/records/ClsDrawGridFiller.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ui/ClsGridStateReminder.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsVclColors.h"
#include "kivo/ui/records/ClsPrjRecListCol.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <exception>
#include <QTableView>

namespace {

const QString kSection = QStringLiteral("FrameObjRecListe");

// Roles of the delegate beyond Qt's: the column's alignment (0 left, 2 centred).
constexpr int kAlignmentRole = Qt::UserRole + 1;

// The position in the array decides the grid column, starting at 1. Both layouts agree up to
// column 11; there the cooling layout puts kinds 20 to 23 in place of 12 and 13, so kind 14 moves
// from column 14 to column 16.
constexpr int kHeatingLayout[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr int kCoolingLayout[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 23, 14, 15, 16, 17, 18, 19};

// The window colour becomes an invalid QColor, which data passes on as no background at all, so
// the grid's own one shows.
QColor CellColour(int bgr)
{
    return bgr == cPrjRecListCol::clWindow ? QColor() : vclcolor::FromBGR(bgr);
}

// A new model brings the view a new selection model; the view keeps the old one until it goes
// itself, so every rebuilt filler would leave one behind.
void SetModel(QTableView* grid, QAbstractItemModel* model)
{
    // Must be read before setModel, which gives the view another selection model. The comparison
    // below keeps a selection model that is still in use from being deleted.
    QItemSelectionModel* previous = grid->selectionModel();
    grid->setModel(model);
    if (previous && previous != grid->selectionModel())
        previous->deleteLater();
}

} // namespace

// The former model and delegate are remembered in the initialiser list, before anything is
// installed. Column map and row count must be ready before SetModel, because the view may ask for
// both as soon as it has the model.
cDrawGridFiller::cDrawGridFiller(QTableView* grid, cKIVOProject* project, TNotifyEvent editCallback)
    : m_grid(grid), m_project(project), m_columns(std::make_unique<cPrjRecListColList>(project)), m_savedModel(grid->model()),
      m_savedDelegate(grid->itemDelegate()), m_delegate(std::make_unique<cDrawGridDelegate>()),
      m_editCallback(std::move(editCallback))
{
    const cPrjStatistik::cCoolingCount count = cPrjStatistik::CountCooling(*project);
    m_hasCooling = count.coolingCount > 0;
    // dspCount alone is enough for the cooling columns, while m_hasCooling then stays false.
    const bool cooling = count.dspCount > 0 || m_hasCooling;
    buildColumnMap(cooling);
    m_rowCount = project->GetCount() + 1;
    SetModel(grid, this);
    grid->setItemDelegate(m_delegate.get());
}

// Restores only what is still its own: if another filler has taken over the grid in the meantime,
// that one stays installed. The remembered pointers turn null when their objects are gone, so no
// dead model or delegate is put back.
cDrawGridFiller::~cDrawGridFiller()
{
    if (m_grid->itemDelegate() == m_delegate.get())
        m_grid->setItemDelegate(m_savedDelegate.data());
    if (m_grid->model() == this)
        SetModel(m_grid, m_savedModel.data());
}

bool cDrawGridFiller::ProjectHasCooling(cKIVOProject* project)
{
    return cPrjStatistik::CountCooling(*project).coolingCount > 0;
}

void cDrawGridFiller::buildColumnMap(bool cooling)
{
    // Column 0 stays out of the map because it shows the row numbers.
    int column = 1;
    if (cooling) {
        for (int kind : kCoolingLayout)
            m_columnMap[column++] = kind;
    } else {
        for (int kind : kHeatingLayout)
            m_columnMap[column++] = kind;
    }
}

void cDrawGridFiller::setRowCount(int rows)
{
    // One row is the minimum, because the totals row exists even for an empty project.
    rows = std::max(rows, 1);
    if (rows > m_rowCount) {
        // New rows go in just above the totals row, which keeps its identity for the view. Growing
        // from 4 to 6 inserts rows 3 and 4 and the totals move from 3 to 5; shrinking back removes
        // the same two. The count must change between the begin and end calls.
        beginInsertRows(QModelIndex(), m_rowCount - 1, rows - 2);
        m_rowCount = rows;
        endInsertRows();
    } else if (rows < m_rowCount) {
        beginRemoveRows(QModelIndex(), rows - 1, m_rowCount - 2);
        m_rowCount = rows;
        endRemoveRows();
    }
    // Runs for an unchanged count too, since the records behind the same rows may have changed.
    invalidate();
}

void cDrawGridFiller::applyDefaultWidths()
{
    for (const auto& [column, kind] : m_columnMap)
        m_grid->setColumnWidth(column, m_columns->getColumn(kind)->getWidth());
}

void cDrawGridFiller::loadColWidths()
{
    cGridStateReminder(m_grid).RestoreState(kSection, m_hasCooling ? QStringLiteral("gridcolwidth_cool") : QString());
}

void cDrawGridFiller::saveColWidths()
{
    cGridStateReminder(m_grid).SaveState(kSection, m_hasCooling ? QStringLiteral("gridcolwidth_cool") : QString());
}

bool cDrawGridFiller::updateEditing(int column, int row) const
{
    const cPrjRecListCol* c = getColumn(column);
    return c && !c->isReadOnly() && recordOfRow(row);
}

cPrjRecListCol* cDrawGridFiller::getColumn(int column) const
{
    const int kind = kindOfColumn(column);
    return kind ? m_columns->getColumn(kind) : nullptr;
}

// 0 stands for no kind, so a layout must not use 0 as a kind.
int cDrawGridFiller::kindOfColumn(int column) const
{
    const auto it = m_columnMap.find(column);
    return it == m_columnMap.end() ? 0 : it->second;
}

void cDrawGridFiller::invalidate()
{
    // The caches are emptied before the signal, because the view answers it by asking data again.
    // References returned by rowCells end here.
    m_cells.clear();
    m_statistics.reset();
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, colCount() - 1));
}

cHKProgProjectElement* cDrawGridFiller::recordOfRow(int row) const
{
    // The project is checked as well as the grid: records may already be gone while setRowCount
    // has not yet run, and such a row then shows blank.
    if (row < 0 || row >= m_rowCount - 1 || row >= m_project->GetCount())
        return nullptr;
    return m_project->GetElement(row);
}

int cDrawGridFiller::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int cDrawGridFiller::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount();
}

// May only be called from a catch block, because it picks up the exception being handled. The flag
// is not reset by invalidate, so one filler shows at most one box in its lifetime.
void cDrawGridFiller::reportFailure() const
{
    if (m_failureShown) {
        MarkCurrentErrorHandled();
        return;
    }
    m_failureShown = true;
    // Shown once the painting is over: a message box must not open inside a paint event.
    QMetaObject::invokeMethod(
        qApp,
        [failure = std::current_exception()] {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                ReportCurrentException();
            }
        },
        Qt::QueuedConnection);
}

const cDrawGridFiller::cRowCells& cDrawGridFiller::rowCells(int row) const
{
    const auto found = m_cells.find(row);
    if (found != m_cells.end())
        return found->second;
    // The entry exists before it is filled, so a column that fails stays blank and is not tried
    // again until invalidate. A map keeps its elements in place, so the returned reference
    // survives the filling of other rows.
    cRowCells& cells = m_cells[row];
    cells.texts.resize(size_t(colCount()));
    cells.colours.resize(size_t(colCount()), cPrjRecListCol::clWindow);
    cHKProgProjectElement* record = recordOfRow(row);
    if (!record)
        return cells;
    cells.texts[0] = QString::number(row + 1);
    for (const auto& [column, kind] : m_columnMap) {
        cPrjRecListCol* c = m_columns->getColumn(kind);
        // Guarded per column, so one failing value does not cost the rest of the row. If only the
        // colour fails, the text stays on the window colour.
        try {
            cells.texts[size_t(column)] = c->getText(*record);
            cells.colours[size_t(column)] = c->getCellColor(*record);
        } catch (...) {
            reportFailure();
        }
    }
    return cells;
}

QString cDrawGridFiller::totalsText(int column) const
{
    const int kind = kindOfColumn(column);
    if (!kind)
        return QString();
    try {
        // Built for the first total asked for and shared by the others until invalidate. If
        // building it throws, the pointer stays empty and the next total tries again.
        if (!m_statistics)
            m_statistics = std::make_unique<cPrjStatistik>(m_project);
        cPrjStatistik& s = *m_statistics;
        switch (kind) {
        case 2: return s.GetQuantityText();
        case 7: return s.GetGrossPriceText();
        case 11: return s.GetNetPriceText();
        // Kinds 12 and 20 share a total, as do 13 and 21: they are the heat columns of the two
        // layouts.
        case 12:
        case 20: return s.GetHeatPowerNeededText();
        case 13:
        case 21: return s.GetHeatPowerRealText();
        case 17: return s.GetVolumeText();
        case 18: return s.GetWeightText();
        case 22: return s.GetCoolPowerNeededText();
        case 23: return s.GetCoolPowerRealText();
        default: return QString();
        }
    } catch (...) {
        reportFailure();
    }
    return QString();
}

QVariant cDrawGridFiller::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    const bool totals = row == m_rowCount - 1;
    const bool gray = totals || column == 0;
    switch (role) {
    case Qt::DisplayRole:
        // The totals row is answered here and must not reach rowCells, which holds only blanks for
        // it.
        if (totals)
            return totalsText(column);
        return rowCells(row).texts[size_t(column)];
    // Reads the record itself, not the cache, so the editor starts from the current value.
    // Exceptions are caught because they must not pass through Qt's event handling.
    case Qt::EditRole: try { return getEditText(column, row);
        } catch (...) {
            reportFailure();
            return QString();
        }
    case Qt::BackgroundRole: {
        // The grey of the command buttons: white on it stays readable.
        if (gray)
            return cHKProgDesigner::ButtonPanelColor();
        const QColor c = CellColour(rowCells(row).colours[size_t(column)]);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: return vclcolor::FromBGR(gray ? vclcolor::clWhite : vclcolor::clBlack);
    case kAlignmentRole: {
        const cPrjRecListCol* c = getColumn(column);
        return gray || !c ? int(cPrjRecListCol::AlignCenter) : int(c->getAlignment());
    }
    default: return QVariant();
    }
}

QVariant cDrawGridFiller::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const cPrjRecListCol* c = getColumn(section);
    if (role == Qt::DisplayRole)
        return c ? c->getCaption() : QString();
    if (role == Qt::TextAlignmentRole)
        return int((c && c->getAlignment() == cPrjRecListCol::AlignLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags cDrawGridFiller::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (updateEditing(index.column(), index.row()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool cDrawGridFiller::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // Becomes true only after setEditText has returned, so an edit that throws is not reported to
    // the view as done. No dataChanged is needed here, since invalidate emits it for the whole
    // grid.
    bool done = false;
    GuardedCall([&] {
        setEditText(index.column(), index.row(), value.toString());
        done = true;
    });
    return done;
}

QString cDrawGridFiller::getEditText(int column, int row) const
{
    cPrjRecListCol* c = getColumn(column);
    cHKProgProjectElement* record = recordOfRow(row);
    return c && record ? c->getText(*record) : QString();
}

void cDrawGridFiller::setEditText(int column, int row, const QString& text)
{
    if (column < 1 || row < 0 || row >= m_rowCount - 1)
        return;
    // The caches are dropped before the callback, so whatever it reads from the grid is already
    // new. If setText throws, neither step runs and the cells keep showing the former values.
    if (cHKProgProjectElement* record = recordOfRow(row)) {
        if (cPrjRecListCol* c = getColumn(column))
            c->setText(*record, text);
        invalidate();
    }
    if (m_editCallback)
        m_editCallback(m_grid);
}

QSize cDrawGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int text = QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    // paint insets the text by 2 pixels on either side, which takes 4; the other 2 are spare. A
    // text 50 pixels wide asks for at least 56.
    size.setWidth(std::max(size.width(), text + 6));
    return size;
}

void cDrawGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem own(option);
    initStyleOption(&own, index);
    const QString text = own.text;
    // With the text removed, the style draws only the cell and its selection; the text is drawn by
    // hand further down.
    own.text.clear();
    // A record cell without text keeps the grid's background: the column's colour marks texts.
    const auto* filler = qobject_cast<const cDrawGridFiller*>(index.model());
    // Row numbers and the totals row keep their grey even without text. A model of another type
    // has no known totals row, so there an empty cell outside column 0 loses its colour.
    if (text.isEmpty() && index.column() > 0 && (!filler || index.row() < filler->rowCount() - 1))
        own.backgroundBrush = QBrush();
    QStyle* style = own.widget ? own.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &own, painter, own.widget);
    if (text.isEmpty())
        return;
    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->save();
    // Covers the selection behind the text, so a selected cell with text shows its highlight only
    // in the 2 pixel rim.
    painter->fillRect(r, background.isValid() ? background.value<QColor>() : option.palette.color(QPalette::Base));
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    // Set before measuring, since the centring below uses the painter's font. With r starting at 2
    // and 96 wide, a text of 40 begins at 2 + 48 - 20 = 30.
    painter->setFont(option.font);
    int x = r.left();
    if (index.data(kAlignmentRole).toInt() == cPrjRecListCol::AlignCenter)
        x = int(r.left() + r.width() * 0.5 - painter->fontMetrics().horizontalAdvance(text) * 0.5);
    // A centred text wider than the cell starts left of it; the clip cuts both ends and its middle
    // stays visible.
    painter->setClipRect(r);
    painter->drawText(QRect(x, r.top(), r.right() - x + 1, r.height()), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}
