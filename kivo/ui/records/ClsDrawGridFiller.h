#pragma once
// The engine behind the article-list grid: a table model over the open project's records with
// the delegate that paints its cells. Grid column 0 shows the row numbers; the other columns map
// to the column kinds of cPrjRecListCol in one of two layouts (heating: 19 data columns; cooling:
// 21, when the project holds a ceiling panel or a cooling position). One row per record and a
// totals row at the end; the view's header row shows the captions.
//
// The filler installs itself and its delegate in the grid while it lives and gives the grid its
// former model and delegate back when it goes. Layout and cooling flag are fixed for its lifetime.
//
// Cell texts, colours and the totals are worked out once per row and kept until invalidate: a
// grid of a thousand positions repaints without running a record visit, a price or a statistics
// walk per painted cell. Whoever changes records calls invalidate (the frame's refresh does).

#include "kivo/ui/frames/ClsFrameText.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTableView;
class cKIVOProject;
class cPrjRecListCol;
class cPrjRecListColList;
class cPrjStatistik;
class cHKProgProjectElement;

class cDrawGridFiller : public QAbstractTableModel {
    Q_OBJECT
public:
    // The project must be given and outlive the filler. The edit callback, when set, runs with
    // the grid as sender after every edit.
    cDrawGridFiller(QTableView* grid, cKIVOProject* project, TNotifyEvent editCallback);
    ~cDrawGridFiller() override;

    bool hasCooling() const { return m_hasCooling; }
    // What hasCooling of a filler built for the project now would be.
    static bool ProjectHasCooling(cKIVOProject* project);
    // The number of mapped grid columns plus 1 (19 + 1 or 21 + 1).
    int colCount() const { return int(m_columnMap.size()) + 1; }
    // Makes the grid show `rows` rows (the records and the totals row); rows come and go at the
    // end, so the grid keeps its column widths and the selection of the rows that stay.
    void setRowCount(int rows);
    // Every mapped column gets the default width of its kind.
    void applyDefaultWidths();
    // The widths of all grid columns from the per-user settings, section "FrameObjRecListe", key
    // "gridcolwidth" or, for the cooling layout, "gridcolwidth_cool"; columns without a stored
    // width keep theirs.
    void loadColWidths();
    void saveColWidths();
    // Whether the cell may be edited: a record row and a column of kind 1, 2 or 6.
    bool updateEditing(int column, int row) const;
    // The column of the mapped kind, or null (column 0 and unmapped columns).
    cPrjRecListCol* getColumn(int column) const;
    // The column kind of a grid column, 0 when none.
    int kindOfColumn(int column) const;
    // Forgets the texts, colours and totals worked out so far and repaints.
    void invalidate();
    // The record a row shows, null for the totals row and for rows past the records.
    cHKProgProjectElement* recordOfRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The text the editor starts from; empty for column 0, the totals row and unmapped columns.
    QString getEditText(int column, int row) const;
    // Writes an edited text into the record of the row, then runs the edit callback.
    void setEditText(int column, int row, const QString& text);

private:
    struct cRowCells {
        std::vector<QString> texts;
        std::vector<int> colours;
    };

    void buildColumnMap(bool cooling);
    const cRowCells& rowCells(int row) const;
    QString totalsText(int column) const;
    // Shows the filler's first failure once the event loop runs again; later ones are marked
    // handled, so a broken record never opens one box per painted cell or per refresh.
    void reportFailure() const;

    bool m_hasCooling = false;
    QTableView* m_grid;
    cKIVOProject* m_project;
    std::unique_ptr<cPrjRecListColList> m_columns;
    std::map<int, int> m_columnMap;
    // What the grid had before; a filler that replaced another one finds them gone.
    QPointer<QAbstractItemModel> m_savedModel;
    QPointer<QAbstractItemDelegate> m_savedDelegate;
    std::unique_ptr<QStyledItemDelegate> m_delegate;
    TNotifyEvent m_editCallback;
    int m_rowCount = 1;
    mutable std::map<int, cRowCells> m_cells;
    mutable std::unique_ptr<cPrjStatistik> m_statistics;
    mutable bool m_failureShown = false;
};

// Paints a cell as the article list always has: the grid's own cell (selection included) and,
// for a non-empty text, the text on its colour in the cell shrunk by 2 pixels, left-aligned or
// centred, at the top.
class cDrawGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // As wide as what paint draws: the text two pixels in from each side of the cell.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
