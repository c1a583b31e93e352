#pragma once
// The details of one accessory position: a type and sub-type of the mounting-material catalogue,
// one article of the sub-type's table with its picture and descriptive texts; OK writes the
// chosen article and the order data (quantity, room) into the record.

#include "kivo/common/ui/DlgUrForm.h"

#include <QStringList>

#include <map>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class TFramePicture;
class TFrameRecordDetails;
class cBefMatArtikel;
class cBefMatListe;
class cHKProgPrjEleAcc;
class cKIVOProject;
class cRecordEdit;
namespace vcl {
class Panel;
}

class TFrmZubehoerDetails : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmZubehoerDetails(QWidget* owner = nullptr);
    ~TFrmZubehoerDetails() override;

    static bool Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, int positionNo, cHKProgPrjEleAcc* record);

    void initDialog(cKIVOProject* project, int positionNo, cHKProgPrjEleAcc* record);
    void fillGroups();
    void fillSubGroups();
    void fillTable();
    void fitColumns();
    void setRecord();
    void selectArticle();
    void showArticleInfo();
    void showGroupPicture();
    const cBefMatArtikel* getSelectedArticle() const;
    const cBefMatArtikel* getArticleAt(int row) const;
    // The first article of the chosen sub-type, which the picture shows; null without one.
    const cBefMatArtikel* getFirstGroupArticle() const;
    int rowOfArticle(const cBefMatArtikel* article) const;
    bool isInputValid() const;
    void applyToRecord();
    void clearTable();
    QStringList* GetTranslationExclusions(QStringList& list) override;

    // The table's rows: row 0 the headers, then one per article.
    const std::vector<QStringList>& Rows() const { return m_rows; }
    int ColCount() const { return m_colCount; }
    int CurrentRow() const;
    void SetCurrentRow(int row);

    QComboBox* CBProdGr = nullptr;
    QComboBox* CBModell = nullptr;
    QPlainTextEdit* MemoPassendZu = nullptr;
    QTreeWidget* ListViewInfo = nullptr;
    QTableWidget* DrawGridTable = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;
    QGroupBox* GBRecordData = nullptr;
    TFrameRecordDetails* FrameRecDetails = nullptr;
    QGroupBox* GBBild = nullptr;
    TFramePicture* FramePicture1 = nullptr;
    vcl::Panel* PanelButShowCAD = nullptr;
    QAction* ActionOk = nullptr;
    QAction* ActionCancel = nullptr;
    QAction* ActionShowCAD = nullptr;
    QAction* ActionConditions = nullptr;

public slots:
    void CBProdGrChange();
    void CBModellClick();
    void DrawGridTableSelectCell(int row);
    // Opens the picture viewer on the sub-type's first article (not the chosen row).
    void FramePicture1DblClick();
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionConditionsExecute();
    void ActionShowCADExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Column widths: try the map; false when it does not fit the grid.
    bool tryFitWidths(const std::map<int, int>& widths);
    int sumWidths(const std::map<int, int>& widths) const;
    void measureColumns(std::map<int, int>& widths, bool header) const;
    static void mergeWidths(std::map<int, int>& header, const std::map<int, int>& data);
    void showRows();

    int m_positionNo = -1;
    const cBefMatListe* m_catalogue = nullptr;
    cHKProgPrjEleAcc* m_record = nullptr;
    cKIVOProject* m_project = nullptr;
    // The edit on a copy that Execute hands to the record on OK; null when the dialog was set up
    // on a record directly.
    cRecordEdit* m_edit = nullptr;
    std::vector<QStringList> m_rows;
    std::vector<int> m_rowObjects;
    int m_colCount = 2;
    // Set once the user confirmed the conditions dialog: the discounts are the user's then, and
    // OK does not lay the purchase conditions over them again.
    bool m_discountsSetByUser = false;
};
