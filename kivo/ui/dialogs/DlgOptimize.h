#pragma once
// Recalculates and re-selects every radiator position of a project under changed conditions on a
// working copy, and takes the chosen results over into the project.
//
// The working copy holds a clone of every record of the project in the same order, so row i of
// both lists is the same position. Targets and temperatures are always taken from the project's
// own positions, so recalculating again with the same options gives the same result. Nothing
// reaches the project before "Übernehmen"; the dialog only reads the project's records (through
// clones where reading would create missing parts).

#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/pricing/ClsHKCompInfo.h"

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TFrameTemperatures;
class cHKProgPrjEleRad;
class cHKProgProjectElement;
class cHKSearcher;
class cHKSearchRanges;
class cKIVOProject;

class TFrmOptimize : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmOptimize(QWidget* owner = nullptr);
    ~TFrmOptimize() override;

    // True exactly when results were taken over into the project. `ranges` may be null: the
    // tolerances of the settings are read then.
    static bool Execute(QWidget* owner, cKIVOProject* project, cHKSearchRanges* ranges, cHTMLHelp* help);

    // Keeps the project and the tolerances (neither owned) and builds the working copy.
    void InitData(cKIVOProject* project, const cHKSearchRanges* ranges);
    // Refills both lists from the project and the working copy. `checkRadiators` checks every
    // radiator row of the project's list.
    void FillLists(bool checkRadiators);
    // The checked radiator rows searched and recalculated on the working copy; false (text 1014)
    // when no change is chosen. An error of a search or calculation ends the run and passes on.
    bool Recalculate();
    // One position: true when a model and length were chosen, false when the position was
    // recalculated with its own model and length (or not at all, without both records).
    bool OptimizeRecord(cHKSearcher& searcher, cHKProgPrjEleRad* source, cHKProgPrjEleRad* working);
    cTempInfo MakeTempInfo(const cHKProgPrjEleRad* record) const;
    cHKCompInfo MakeCompInfo(const cHKProgPrjEleRad* record) const;
    // The edited value applied to `base`: "+"/"-" change it, another number replaces it; the unit
    // list's first item reads the number as percent. Empty text or no number gives `base`.
    static double ApplyChange(QLineEdit* edit, QComboBox* unit, double base);

    // The dialog's own copy of the project (valid while the dialog holds data).
    cKIVOProject* WorkingCopy() const { return m_working.get(); }
    // The record a row of either list stands for.
    static cHKProgProjectElement* RecordOf(const QTreeWidgetItem* item);

    QWidget* Body = nullptr;
    QGroupBox* GBChangeOptions = nullptr;
    QCheckBox* CheckBoxTemperatures = nullptr;
    TFrameTemperatures* FrameTemps = nullptr;
    QGroupBox* GBDimensions = nullptr;
    QCheckBox* CheckBoxQ = nullptr;
    QLineEdit* EditQ = nullptr;
    QComboBox* CBQChangeType = nullptr;
    QCheckBox* CheckBoxLen = nullptr;
    QLineEdit* EditLen = nullptr;
    QComboBox* CBLenChangeType = nullptr;
    QCheckBox* CheckBoxHeight = nullptr;
    QLineEdit* EditHeight = nullptr;
    QComboBox* CBHeightChangeType = nullptr;
    QCheckBox* ChkBoxFixModelle = nullptr;
    QCheckBox* ChkBoxAllRecords = nullptr;
    QGroupBox* GBResults = nullptr;
    QSplitter* Splitter1 = nullptr;
    QLabel* PanelOrigDataHead = nullptr;
    QTreeWidget* LVOrigData = nullptr;
    QLabel* PanelOptDataHead = nullptr;
    QTreeWidget* LVResults = nullptr;
    QAction* ActionRecalc = nullptr;
    QAction* ActionTakeOver = nullptr;
    QAction* ActionCancel = nullptr;

public slots:
    void FormCreate();
    void CheckBoxTemperaturesClick();
    void CheckBoxQClick();
    void CheckBoxLenClick();
    void CheckBoxHeightClick();
    void ChkBoxAllRecordsClick();
    void LVOrigDataSelectItem(QTreeWidgetItem* item);
    void LVResultsSelectItem(QTreeWidgetItem* item);
    void ActionRecalcExecute();
    void ActionTakeOverExecute();
    void ActionCancelExecute();

private:
    // While a recalculation runs, its progress window lets window messages through: the options,
    // lists and actions are disabled so that nothing refills the lists under the running loop.
    void SetBusy(bool busy);
    // The checked rows whose records are radiators in both lists: (project's, working copy's).
    std::vector<std::pair<cHKProgPrjEleRad*, cHKProgPrjEleRad*>> CheckedRadiators() const;
    // The rows of the optimised list shown again from the working copy, the checks untouched.
    void RefreshResultRows();
    void MirrorSelection(QTreeWidget* to, QTreeWidgetItem* item);

    cKIVOProject* m_project = nullptr;
    std::unique_ptr<cKIVOProject> m_working;
    const cHKSearchRanges* m_ranges = nullptr;
    std::unique_ptr<cHKSearchRanges> m_ownRanges;
    bool m_coupling = false;
};
