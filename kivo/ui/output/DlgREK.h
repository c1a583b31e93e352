#pragma once
// The purchase-conditions dialog: the installer's base discount and the two discount positions
// either per kind of article (mass radiators, design radiators, accessories) or per product group
// and accessory condition group. Loads and saves ".REK" files chosen by the user; OK writes the
// conditions to the standard file. Cancel gives the conditions back as they were at opening
// (a file saved on the way stays saved: the user chose to write it).

#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/ui/output/ClsConditionsPercent.h"

#include <memory>

class QAction;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class cHKProgFilter;
class cHTMLHelp;
class cPercentUpDown;
class cREK;
class cREKDiscountPair;

class TFrmREK : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmREK(QWidget* owner);
    ~TFrmREK() override;

    // True when confirmed and the conditions were written to the standard file.
    static bool Execute(QWidget* owner, cREK& conditions, cHTMLHelp* help);

    void Init(cREK& conditions);
    void StoreToREK();
    cREKDiscountPair ReadPair(QTableWidget* grid, int row) const;
    double PercentToFactor(double percent) const { return m_percent.PercentToFactor(percent); }
    double FactorToPercent(double factor) const { return m_percent.FactorToPercent(factor); }
    void SetGridActive(QTableWidget* grid, bool active);
    void FillTypeGrid();
    void FillGroupGrid();
    void UpdateCaption();
    int GetDefineType() const;
    bool IsModified() const { return m_modified; }

    void EditInstRabattChange();
    void RBDefineByTypeClick();
    void RBDefineByGroupClick();
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionLoadExecute();
    void ActionSaveExecute();
    void GridSetEditText();

    QLineEdit* EditInstRabatt;
    cPercentUpDown* UpDownInstRabatt;
    QRadioButton* RBDefineByType;
    QRadioButton* RBDefineByGroup;
    QTableWidget* GridType;
    QTableWidget* GridGroup;
    QAction* ActionOk;
    QAction* ActionCancel;
    QAction* ActionLoad;
    QAction* ActionSave;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The number of the installer edit; raises text 1007 for one that is no number.
    double InstallerPercent() const;
    void SetCell(QTableWidget* grid, int row, int column, const QString& text);
    void ShowPair(QTableWidget* grid, int row, const cREKDiscountPair& pair);

    cREK* m_rek = nullptr;
    cConditionsPercent m_percent;
    bool m_modified = false;
    bool m_filling = false;
};

// Writes one row of the group grid per product group it is given, from the row after the header
// on, with the group's pair from the conditions; groups in preparation and those the filter refuses
// get none.
class cREKGridFiller : public IProdGroupParser {
public:
    cREKGridFiller(QTableWidget* grid, cREK& conditions);
    ~cREKGridFiller() override;
    void parse(const cProdukteGruppe& group) override;
    void SetFilter(const cHKProgFilter* filter) { m_filter = filter; }
    double FactorToPercent(double factor) const { return m_percent.FactorToPercent(factor); }
    int RowsWritten() const { return m_rows; }

private:
    QTableWidget* m_grid;
    cREK& m_rek;
    const cHKProgFilter* m_filter = nullptr;
    int m_rows = 0;
    cConditionsPercent m_percent;
    QString m_electricCaption;
};
