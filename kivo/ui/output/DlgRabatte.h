#pragma once
// The conditions dialog of a project: the installer's base discount and the two object discounts
// for all positions, and per position its quantity and its two discounts, with the gross and net
// prices of every position and the totals computed from what the screen shows. Applies and
// defines the purchase conditions and stores the discounts on screen as the user's defaults.
//
// Quantities and position discounts edited in the grid go into the records at once; the project
// discounts only at OK. Cancel (any close without OK) puts the records, the project discounts,
// the purchase conditions and the standard purchase-conditions files back as they were at opening.

#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/ui/output/ClsConditionsPercent.h"

#include <QHash>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class cConditionsSnapshot;
class cHKProgOptions;
class cHTMLHelp;
class cKIVOProject;
class cPercentUpDown;
class cPrjDiscountData;

class TFrmRabatte : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmRabatte(QWidget* owner);
    ~TFrmRabatte() override;

    // True when the dialog was closed with OK.
    static bool Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help);

    double PercentToFactor(double percent) const { return m_percent.PercentToFactor(percent); }
    double FactorToPercent(double factor) const { return m_percent.FactorToPercent(factor); }
    std::unique_ptr<cPrjDiscountData> ReadDiscountData() const;
    void SetProject(cKIVOProject* project);
    void ShowDiscountData();
    void FillGrid(const cPrjDiscountData& discounts);
    void UpdateControlStates();
    void RefreshRow(int row);
    void RefreshTotals();
    // Whether the cell may be selected (columns 1, 3 and 4 of the position rows).
    bool StringGridPosRabatteSelectCell(int column, int row) const;

    void recalcAllRabatte();
    void AnyCheckBoxClick(QCheckBox* box);
    void GridSetEditText(int row, int column, const QString& text);
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionSetREKExecute();
    void ActionDefineREKExecute();
    void ActionAsStandardExecute();

    QLineEdit* EditInstRabatt;
    cPercentUpDown* UpDownInstRabatt;
    QCheckBox* CheckBoxObjRabatt1;
    QLineEdit* EditObjRabatt1;
    cPercentUpDown* UpDownObjRabatt1;
    QCheckBox* CheckBoxObjRabatt2;
    QLineEdit* EditObjRabatt2;
    cPercentUpDown* UpDownObjRabatt2;
    QTableWidget* StringGridPosRabatte;
    QAction* ActionOk;
    QAction* ActionCancel;
    QAction* ActionSetREK;
    QAction* ActionDefineREK;
    QAction* ActionAsStandard;

    // The column widths of the grid are kept in the user settings under the form's name.
    static QString GridStateSection() { return QStringLiteral("FrmRabatte"); }

public slots:
    void done(int result) override;

private:
    void FormCreate();
    void SetCell(int row, int column, const QString& text, bool editable = false);
    // Columns 5 and 6 of the record's row; false when its price cannot be calculated.
    bool WritePrices(int row, const cPrjDiscountData& discounts, double& gross, double& net);
    void WriteTotals(bool onDemand, double gross, double net);
    void WriteRecordRow(int row, const cPrjDiscountData& discounts);
    int RecordCount() const;
    // False, with a message, when one of the three percent edits holds no number.
    bool DiscountEditsHoldNumbers();

    cKIVOProject* m_project = nullptr;
    cConditionsPercent m_percent;
    QString m_onDemand;
    std::unique_ptr<cHKProgOptions> m_options;
    std::unique_ptr<cConditionsSnapshot> m_snapshot;
    bool m_filling = false;
    // The last text of each percent edit that was a number.
    QHash<const QLineEdit*, QString> m_lastNumbers;
};
