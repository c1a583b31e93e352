#pragma once
// The article list of the main window: the open project's records as a grid with a totals row,
// kept in step with the project by the owner's refresh calls. It remembers the row the user
// selects, hands the owner the selected records, tells it when the selection changes or a cell
// was edited, opens the record dialog of the selected positions and, on a double click in a price
// or discount column, the conditions dialog.
//
// Rows here are the grid's data rows: row 0 shows the first record, the last row the totals.
//
// The record dialogs and the conditions dialog stand above the frames; they install themselves
// with SetRecordDialog and SetConditionsDialog. Without them the frame opens nothing.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

#include <functional>
#include <memory>
#include <vector>

#include <QTableView>

class QAction;
class cDrawGridFiller;
class cHKProgProjectElement;
class cHTMLHelp;
class cKIVOProject;

// The grid of the article list: a table view that can end an edit in progress on request, as the
// window library's grid does when its editor mode is switched off.
class cProjectGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Writes the text typed so far into the record and closes the editor; nothing without one.
    void EndEdit();

protected:
    // The columns take the room their shown texts need once there are rows in view.
    void showEvent(QShowEvent* event) override;
    // The rows one paint shows are priced in one run: the currency is read once for all.
    void paintEvent(QPaintEvent* event) override;
};

class TFrameObjRecList : public vcl::Frame {
    Q_OBJECT
public:
    // Opens the details dialog of the record's kind modally; true when the user confirmed.
    using cRecordDialog =
        std::function<bool(QWidget* owner, cKIVOProject& project, cHTMLHelp* help, cHKProgProjectElement& record)>;
    // Opens the conditions (discounts) dialog of the project modally; true when confirmed.
    using cConditionsDialog = std::function<bool(QWidget* owner, cKIVOProject& project, cHTMLHelp* help)>;
    static void SetRecordDialog(cRecordDialog dialog);
    static void SetConditionsDialog(cConditionsDialog dialog);

    explicit TFrameObjRecList(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameObjRecListe"));
    ~TFrameObjRecList() override;

    // The project and the help object stay the owner's and must outlive the frame's use.
    void initFrame(cKIVOProject* project, cHTMLHelp* help);
    // Runs with the grid as sender when the user selects another row.
    void setSelectCallback(TNotifyEvent callback);
    // Runs with the grid as sender after every edit in the grid.
    void setCallbacks(TNotifyEvent editCallback);
    // Brings the rows in step with the project; with columns the layout follows the project too
    // (the cooling layout once it holds a ceiling panel or a cooling position). Column widths
    // and the selection stay.
    void refresh(bool withColumns);
    // Selects the row of the record index; a negative index only collapses the selection.
    void selectRow(int index);
    // The selected records in row order, the totals row left out.
    void getSelectedRecords(std::vector<cHKProgProjectElement*>& records) const;
    // Stores the column widths and lets go of the grid's filler.
    void exitFrame();
    // The selection becomes the cell in column 0 of the row (-1: the current row).
    void resetSelection(int row);
    bool isMultiSelection() const;

    cDrawGridFiller* filler() const { return m_filler.get(); }
    // The row height the grid takes at a screen density (pixels per inch).
    static int RowHeightForDpi(int dpi);

    void GridProjectSelectCell(int column, int row);
    void GridProjectMouseUp(int column, int row);
    void GridProjectDblClick();
    void GridProjectExit();
    void ActionEditPositionExecute();

    cProjectGrid* GridProject;
    QAction* ActionEditPosition;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new filler for the project; widths and the current cell of the grid stay.
    void rebuildFiller();
    // refresh, with the filler of an empty project built anew unless `rebuildEmpty` is false.
    void refresh(bool withColumns, bool rebuildEmpty);
    void setRows();
    // Selects a cell without the frame's own reaction to a new cell.
    void selectCell(int row, int column);
    int lastRow() const;
    void updateEditAction(int row);

    int m_rememberedRow = -1;
    bool m_selecting = false;
    cKIVOProject* m_project = nullptr;
    cHTMLHelp* m_help = nullptr;
    std::unique_ptr<cDrawGridFiller> m_filler;
    TNotifyEvent m_selectCallback;
    TNotifyEvent m_editCallback;
    QMetaObject::Connection m_focusWatch;
};
