#pragma once
// The radiator position in full: order data, model and length, executions, colours of body,
// pipes and cover, connections or the coupling of several radiators, the electric control of an
// electric radiator, and the recalculation when model or length change. Everything the dialog
// writes into the project (the record's data, coupled radiators, the control article) is undone
// by Cancel; applying twice replaces what the first apply added.

#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/ui/frames/ClsFrameColorList.h"

#include <memory>
#include <set>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TFrameAnschluesse;
class TFrameElektrosteuerung;
class TFrameExecutions;
class TFrameKupplung;
class TFrameRecordDetails;
class cHKProgProjectElement;
class cHKProgPrjEleRad;
class cHKProgRadData;
class cKIVOProject;
class cRecordEdit;
class cSurfaceImages;
namespace vcl {
class Panel;
}

class TFrmHKDetails : public TUrForm {
    Q_OBJECT
public:
    // Circular swatches for the dialog's colour lists.
    class cKIVOColorItemDrawer : public iColorItemDrawer {
    public:
        void DrawItem(QPainter& canvas, const QRect& rect, const cHKFarbe& colour) override;
        std::unique_ptr<iColorItemDrawer> Clone() const override;
    };

    explicit TFrmHKDetails(QWidget* owner = nullptr);
    ~TFrmHKDetails() override;

    static bool Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, int positionNo, cHKProgPrjEleRad* record);

    void initDialog(cKIVOProject* project, int positionNo, cHKProgPrjEleRad* record);
    void setRecord();
    void fillModels();
    void fillLengths(int producer, int productGroup, int model);
    void ModelChanged();
    int getSelectedLaengeNr() const;
    bool checkInput();
    void applyToRecord();
    void exitDialog();
    void showCoupling();
    void showAccessions();
    void loadSurfaceImages();
    void fillColorLists();
    void fillExclusions();
    void HandleExecutionChangeEvent(QObject* sender);
    // Takes back what the applies of this dialog did to the other records of the project.
    void revert();
    bool isElectricOnly() const;

    TFrameRecordDetails* FrameRecDetails = nullptr;
    QComboBox* CBLen = nullptr;
    QGroupBox* GBExecutions = nullptr;
    TFrameExecutions* FrameVariants = nullptr;
    QGroupBox* GBConnection = nullptr;
    TFrameAnschluesse* FrameAccessions = nullptr;
    TFrameKupplung* FrameCoupling = nullptr;
    QGroupBox* GBSteuerung = nullptr;
    TFrameElektrosteuerung* FrameElectrocontrol = nullptr;
    QGroupBox* GBColors = nullptr;
    QLineEdit* EditColor = nullptr;
    TFrameColorList* FrameColorList1 = nullptr;
    vcl::Panel* PanelMultiColor = nullptr;
    QLineEdit* EditColorRohre = nullptr;
    TFrameColorList* FrameColorList2 = nullptr;
    QLineEdit* EditColorBlende = nullptr;
    TFrameColorList* FrameColorList3 = nullptr;
    vcl::Panel* PanelButShowCAD = nullptr;
    QAction* ActionOk = nullptr;
    QAction* ActionCancel = nullptr;
    QAction* ActionStandard = nullptr;
    QAction* ActionAsStandard = nullptr;
    QAction* ActionShowSketch = nullptr;
    QAction* ActionConditions = nullptr;
    QAction* ActionCAD = nullptr;

public slots:
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionStandardExecute();
    void ActionAsStandardExecute();
    void ActionShowSketchExecute();
    void ActionConditionsExecute();
    void ActionCADExecute();

private:
    cHKFarbe colourOf(QLineEdit* edit, TFrameColorList* list);
    void setRabattForSelfDefColor(const QString& text, cDiscount& surcharge);
    void showColorNotice(const cHKProgRadData& data);
    void showConnectionNotice(const cHKProgRadData& data);
    // Removes the records the previous apply added.
    void removeCreatedRecords();
    // Takes the control articles an earlier run of the dialog linked to the radiator out of the
    // project, once per dialog, keeping copies for Cancel; answers where the first one stood.
    int takeControlArticles();
    void restoreTakenRecords();

    int m_positionNo = 0;
    cHKProgPrjEleRad* m_record = nullptr;
    cKIVOProject* m_project = nullptr;
    std::set<int> m_exclusions;
    std::unique_ptr<cSurfaceImages> m_swatches;
    // The edit on a copy that Execute hands to the record on OK; null when the dialog was set up
    // on a record directly.
    cRecordEdit* m_edit = nullptr;
    std::vector<cHKProgProjectElement*> m_created;
    struct cTakenRecord {
        int index;
        std::unique_ptr<cHKProgProjectElement> copy;
    };
    std::vector<cTakenRecord> m_taken;
    bool m_controlsTaken = false;
    int m_controlsAt = -1;
};
