/*
 * Shows a project's records in a grid and ties selection, in-place editing, the dialogs and the
 * owner's callbacks together. initFrame stores the project and builds the filler; refresh and
 * rebuildFiller then keep both in step, and exitFrame or the destructor lets the filler go. Cells
 * set by the frame go through selectCell, whose m_selecting flag keeps them away from
 * GridProjectSelectCell, while the user's moves reach that handler and may call the owner.
 * m_rememberedRow holds the row last reported or asked for, and getSelectedRecords prefers it
 * while the selection covers a single row.
 */
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/records/ClsDrawGridFiller.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One function object serves all frames. As a local static it is built on first use, so
// SetRecordDialog may run before any frame exists.
TFrameObjRecList::cRecordDialog& RecordDialog()
{
    static TFrameObjRecList::cRecordDialog dialog;
    return dialog;
}

TFrameObjRecList::cConditionsDialog& ConditionsDialog()
{
    static TFrameObjRecList::cConditionsDialog dialog;
    return dialog;
}

// Zero-based grid columns, both ends included, where a double click asks for the conditions dialog
// instead of the record dialog.
constexpr int kFirstPriceColumn = 7;
constexpr int kLastPriceColumn = 11;

} // namespace

void cProjectGrid::EndEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // indexWidget also finds the editor open on the current cell. The commit has to come first,
    // because closing with NoHint alone would drop the typed text.
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TFrameObjRecList::SetRecordDialog(cRecordDialog dialog)
{
    RecordDialog() = std::move(dialog);
}

void TFrameObjRecList::SetConditionsDialog(cConditionsDialog dialog)
{
    ConditionsDialog() = std::move(dialog);
}

void cProjectGrid::showEvent(QShowEvent* event)
{
    const cWaehrung::Run prices;
    QTableView::showEvent(event);
    FitColumnsToTexts(this);
}

void cProjectGrid::paintEvent(QPaintEvent* event)
{
    const cWaehrung::Run prices;
    QTableView::paintEvent(event);
}

TFrameObjRecList::TFrameObjRecList(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    GridProject = new cProjectGrid(this);
    GridProject->setObjectName(QStringLiteral("GridProject"));
    GridProject->verticalHeader()->hide();
    // Without this, the style's own minimum section size could override the 18 pixel rows and
    // narrow columns.
    GridProject->verticalHeader()->setMinimumSectionSize(1);
    GridProject->verticalHeader()->setDefaultSectionSize(18);
    GridProject->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridProject->horizontalHeader()->setMinimumSectionSize(1);
    GridProject->horizontalHeader()->setDefaultSectionSize(25);
    GridProject->horizontalHeader()->setSectionsClickable(false);
    GridProject->horizontalHeader()->setHighlightSections(false);
    GridProject->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(80, 80, 80); color: white; "
                       "border: 0px; border-right: 1px solid black; border-bottom: 1px solid black; }"));
    QFont font = GridProject->font();
    font.setPixelSize(11);
    GridProject->setFont(font);
    QPalette palette = GridProject->palette();
    palette.setColor(QPalette::Text, Qt::black);
    GridProject->setPalette(palette);
    GridProject->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridProject->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridProject->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    GridProject->setWordWrap(false);
    // In a Qt scroll area the mouse events arrive at the viewport, so a filter on the grid itself
    // would miss them.
    GridProject->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GridProject);

    ActionEditPosition = new QAction(QStringLiteral("&Position bearbeiten..."), this);
    ActionEditPosition->setObjectName(QStringLiteral("ActionEditPosition"));
    ActionEditPosition->setToolTip(QStringLiteral("Bearbeiten..."));
    ActionEditPosition->setEnabled(false);
    addAction(ActionEditPosition);
    connect(ActionEditPosition, &QAction::triggered, this, Guarded([this] { ActionEditPositionExecute(); }));

    // Leaving the grid, its editor included, for another control of the program.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, Guarded([this](QWidget* old, QWidget* now) {
                // The new widget is null when the focus leaves for another application; the grid
                // then keeps its open edit and its selection.
                const auto inGrid = [this](QWidget* w) { return w && (w == GridProject || GridProject->isAncestorOf(w)); };
                if (inGrid(old) && now && !inGrid(now))
                    GridProjectExit();
            }));
}

TFrameObjRecList::~TFrameObjRecList()
{
    // Taking the frame down moves the focus away from the grid before QObject would drop the
    // connection.
    disconnect(m_focusWatch);
    // The grid must not keep a model that goes before it; the stored widths are exitFrame's.
    m_filler.reset();
}

int TFrameObjRecList::RowHeightForDpi(int dpi)
{
    // The factor continues the 18 pixels of 96 dpi: 144 dpi gives 27, and 120 dpi gives 22.5, cut
    // to 22. Below 120 dpi the height stays 18.
    return dpi >= 120 ? int(dpi * 0.1875) : 18;
}

// The order matters: setRows and the width calls need the filler built before them. On a second
// call rebuildFiller carries over the old widths, so the defaults are applied again, and the
// stored widths come last to win over both.
void TFrameObjRecList::initFrame(cKIVOProject* project, cHTMLHelp* help)
{
    GridProject->verticalHeader()->setDefaultSectionSize(RowHeightForDpi(logicalDpiY()));
    m_help = help;
    m_project = project;
    rebuildFiller();
    setRows();
    m_filler->applyDefaultWidths();
    resetSelection(-1);
    // The filler stands for this project already: a second one would cost a model and a header
    // layout more at every start.
    refresh(false, false);
    m_filler->loadColWidths();
}

void TFrameObjRecList::setSelectCallback(TNotifyEvent callback)
{
    m_selectCallback = std::move(callback);
}

// The filler receives the edit callback in its constructor, so an existing one has to be replaced.
// Before initFrame the callback is only kept for the filler built there.
void TFrameObjRecList::setCallbacks(TNotifyEvent editCallback)
{
    m_editCallback = std::move(editCallback);
    if (m_project)
        rebuildFiller();
}

void TFrameObjRecList::setRows()
{
    // The extra row holds the totals: three records give four rows, with the totals in row 3.
    // Project and filler must both exist here.
    m_filler->setRowCount(m_project->GetCount() + 1);
}

void TFrameObjRecList::refresh(bool withColumns)
{
    refresh(withColumns, true);
}

void TFrameObjRecList::refresh(bool withColumns, bool rebuildEmpty)
{
    if (!m_project || !m_filler)
        return;
    const cWaehrung::Run prices;
    if (m_project->GetCount() > 0) {
        setRows();
        // Records may have gone without the current cell moving, so the same row can now be the
        // totals row and must lose its edit action.
        updateEditAction(GridProject->currentIndex().row());
        if (withColumns) {
            const int count = m_filler->colCount();
            rebuildFiller();
            // Stored widths are loaded only when the number of columns changed; otherwise the
            // widths rebuildFiller carried over stay as they are.
            if (m_filler->colCount() != count)
                m_filler->loadColWidths();
        }
    } else if (rebuildEmpty) {
        rebuildFiller();
    }
    // A row the records no longer reach must not be read as a record.
    if (m_rememberedRow >= m_project->GetCount())
        m_rememberedRow = -1;
    m_filler->invalidate();
    FitColumnsToTexts(GridProject);
    GridProject->viewport()->update();
}

// Widths and current cell are read before the old filler goes, and the old one is destroyed before
// the new one is built, so two fillers do not work on the same grid at once.
void TFrameObjRecList::rebuildFiller()
{
    std::vector<int> widths;
    QModelIndex current;
    if (m_filler) {
        for (int c = 0; c < m_filler->colCount(); ++c)
            widths.push_back(GridProject->columnWidth(c));
        current = GridProject->currentIndex();
        // The widths the user gave the layout that goes are kept for when it comes back.
        if (m_filler->hasCooling() != cDrawGridFiller::ProjectHasCooling(m_project))
            m_filler->saveColWidths();
    }
    // On the first build the index is still invalid and gives row -1, so no cell is restored
    // below.
    const int row = current.row();
    const int column = current.column();
    m_filler.reset();
    m_filler = std::make_unique<cDrawGridFiller>(GridProject, m_project, m_editCallback);
    // The defaults give a width to columns the old layout did not have; the loop then puts the old
    // widths back over the columns both share.
    m_filler->applyDefaultWidths();
    for (int c = 0; c < int(widths.size()) && c < m_filler->colCount(); ++c)
        GridProject->setColumnWidth(c, widths[size_t(c)]);
    // A view gets a new selection model with each model set on it, so the connection has to be
    // made again for the new filler.
    connect(GridProject->selectionModel(), &QItemSelectionModel::currentChanged, this, Guarded([this](const QModelIndex& now) {
                if (!m_selecting && now.isValid())
                    GridProjectSelectCell(now.column(), now.row());
            }));
    // The cell is clamped to the new size: with row 5 current and only four rows left, row 3
    // becomes current.
    if (row >= 0)
        selectCell(std::min(row, lastRow()), std::min(column, m_filler->colCount() - 1));
}

int TFrameObjRecList::lastRow() const
{
    // Zero without a filler makes the test in updateEditAction fail for every row.
    return m_filler ? m_filler->rowCount() - 1 : 0;
}

void TFrameObjRecList::updateEditAction(int row)
{
    // The last row shows the totals and has no record to edit: with three records, rows 0 to 2
    // enable the action and row 3 does not.
    ActionEditPosition->setEnabled(row >= 0 && row < lastRow());
}

void TFrameObjRecList::selectCell(int row, int column)
{
    if (!m_filler || row < 0)
        return;
    // currentChanged is emitted inside setCurrentIndex, so the flag must surround exactly that
    // call. The skipped handler would have updated the action, which is why it is done here
    // afterwards.
    m_selecting = true;
    GridProject->selectionModel()->setCurrentIndex(m_filler->index(row, std::max(column, 0)),
                                                   QItemSelectionModel::ClearAndSelect);
    m_selecting = false;
    updateEditAction(row);
}

void TFrameObjRecList::selectRow(int index)
{
    if (index < 0) {
        resetSelection(-1);
        return;
    }
    // The row is remembered here because selectCell keeps the handler out; for the same reason the
    // owner's select callback does not run.
    m_rememberedRow = index;
    selectCell(index, GridProject->currentIndex().column());
}

void TFrameObjRecList::resetSelection(int row)
{
    // Without a current cell the row stays -1, and selectCell then changes nothing.
    if (row == -1)
        row = GridProject->currentIndex().row();
    selectCell(row, 0);
}

namespace {

// The first and last row of the grid's selection; the current row when nothing is selected.
std::pair<int, int> SelectedRows(const QTableView* grid)
{
    const QItemSelection selection = grid->selectionModel() ? grid->selectionModel()->selection() : QItemSelection();
    if (selection.isEmpty())
        return {grid->currentIndex().row(), grid->currentIndex().row()};
    // A selection may consist of several ranges in no given order, so the outer rows are searched
    // over all of them.
    int top = selection.first().top();
    int bottom = selection.first().bottom();
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
    }
    return {top, bottom};
}

} // namespace

bool TFrameObjRecList::isMultiSelection() const
{
    const auto [top, bottom] = SelectedRows(GridProject);
    // Several cells selected within one row still count as a single selection.
    return top != bottom;
}

void TFrameObjRecList::getSelectedRecords(std::vector<cHKProgProjectElement*>& records) const
{
    records.clear();
    if (!m_project || !m_filler || m_project->GetCount() == 0)
        return;
    const auto [top, bottom] = SelectedRows(GridProject);
    // A span of rows is read from the grid. For a single row the remembered one counts, and the
    // grid's own row only after GridProjectExit or refresh has cleared it. With no current cell
    // both ends are -1 and the loop does not run.
    if (top != bottom || m_rememberedRow < 0) {
        for (int row = std::max(top, 0); row <= bottom; ++row) {
            if (cHKProgProjectElement* record = m_filler->recordOfRow(row))
                records.push_back(record);
        }
    } else if (cHKProgProjectElement* record = m_filler->recordOfRow(m_rememberedRow)) {
        records.push_back(record);
    }
}

void TFrameObjRecList::exitFrame()
{
    if (!m_filler)
        return;
    // The widths must be saved while the filler exists. Afterwards refresh and a second exitFrame
    // return at once.
    m_filler->saveColWidths();
    m_filler.reset();
}

void TFrameObjRecList::GridProjectSelectCell(int /*column*/, int row)
{
    // The owner is called at once: letting the event loop run here would let further input reach
    // the grid, or a refresh replace its filler, in the middle of this handler.
    if (row != m_rememberedRow && m_selectCallback) {
        // Set before the call, so that an owner asking getSelectedRecords from its callback
        // already gets the new row.
        m_rememberedRow = row;
        m_selectCallback(GridProject);
    } else {
        m_rememberedRow = row;
    }
    updateEditAction(row);
}

// A release in column 0 reduces the selection to that cell and tells the owner even when the row
// has not changed; other columns keep the selection as dragged.
void TFrameObjRecList::GridProjectMouseUp(int column, int row)
{
    if (column != 0 || row < 0)
        return;
    resetSelection(row);
    if (m_selectCallback)
        m_selectCallback(GridProject);
}

void TFrameObjRecList::GridProjectDblClick()
{
    const int column = GridProject->currentIndex().column();
    // A price column ends here in every case, so a missing or cancelled conditions dialog does not
    // lead on to the record dialog.
    if (column >= kFirstPriceColumn && column <= kLastPriceColumn) {
        if (m_project && ConditionsDialog() && ConditionsDialog()(window(), *m_project, m_help))
            refresh(false);
        return;
    }
    // Going through the action keeps its enabled state in force, so a double click on the totals
    // row opens nothing.
    if (ActionEditPosition->isEnabled())
        ActionEditPosition->trigger();
}

void TFrameObjRecList::GridProjectExit()
{
    // The edit must end first, while its cell is still current, because resetSelection moves to
    // column 0. With the remembered row cleared, choosing the same row again from another one or
    // after a new start is reported anew.
    GridProject->EndEdit();
    m_rememberedRow = -1;
    resetSelection(-1);
}

void TFrameObjRecList::ActionEditPositionExecute()
{
    if (!m_project || !m_filler)
        return;
    const int top = SelectedRows(GridProject).first;
    if (!m_filler->recordOfRow(top))
        return;
    // Text still in the editor has to reach the record before a dialog reads it.
    GridProject->EndEdit();
    std::vector<cHKProgProjectElement*> records;
    // For a single row the record comes straight from the grid's selection, not from the
    // remembered row getSelectedRecords would prefer.
    if (isMultiSelection())
        getSelectedRecords(records);
    else
        records.push_back(m_filler->recordOfRow(top));
    QWidget* owner = parentWidget() ? parentWidget() : this;
    for (cHKProgProjectElement* record : records) {
        // A dialog before may have replaced or removed records of the selection.
        if (RecordDialog() && m_project->IndexOf(record) >= 0)
            RecordDialog()(owner, *m_project, m_help, *record);
    }
    // The dialogs' results are not looked at, so the grid is refreshed once at the end, also after
    // a cancel.
    refresh(false);
}

bool TFrameObjRecList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GridProject->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QModelIndex index = GridProject->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index.isValid())
                GuardedCall([&] { GridProjectMouseUp(index.column(), index.row()); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The cell double-clicked is the current one, as after the click that began it.
            const QModelIndex index = GridProject->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            GuardedCall([&] {
                if (index.isValid() && index != GridProject->currentIndex())
                    GridProject->setCurrentIndex(index);
                GridProjectDblClick();
            });
            // Consuming the event keeps the table view's own double-click handling out; the
            // release above is passed on instead.
            return true;
        }
    }
    return vcl::Frame::eventFilter(watched, event);
}
