#pragma once
// The details of one ceiling radiant panel position: quantity and room, the panel's colour from
// its product group's colours or typed freely, a zinc-coated or chrome-plated finish, and the
// panel's calculated data as they stand.

#include "kivo/common/ui/DlgUrForm.h"

class QAction;
class QCheckBox;
class QLineEdit;
class TFrameColorList;
class TFrameHKResults;
class TFrameRecordDetails;
class cHKProgPrjEleDSP;
class cKIVOProject;
class cRecordEdit;
namespace vcl {
class Panel;
}

class TFrmDSPDetails : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmDSPDetails(QWidget* owner = nullptr);
    ~TFrmDSPDetails() override;

    static bool Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, int positionNo, cHKProgPrjEleDSP* record);

    void initDialog(cKIVOProject* project, int positionNo, cHKProgPrjEleDSP* record);
    void setRecord();
    bool isInputValid() const;
    void applyToRecord();
    void colorListChanged();

    TFrameRecordDetails* FrameRecDetails = nullptr;
    QLineEdit* EditColor = nullptr;
    TFrameColorList* FrameColorList1 = nullptr;
    QCheckBox* ChkBoxVerzinkt = nullptr;
    QCheckBox* ChkBoxVerchromt = nullptr;
    TFrameHKResults* FrameResults = nullptr;
    vcl::Panel* PanelButShowCAD = nullptr;
    QAction* ActionOk = nullptr;
    QAction* ActionCancel = nullptr;
    QAction* ActionShowSketch = nullptr;
    QAction* ActionCAD = nullptr;
    QAction* ActionConditions = nullptr;

public slots:
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionShowSketchExecute();
    void ActionConditionsExecute();
    void ActionCADExecute();
    void AnyColorChkBoxClick();
    void FormDestroy();

private:
    int m_positionNo = 0;
    cHKProgPrjEleDSP* m_record = nullptr;
    cKIVOProject* m_project = nullptr;
    // The edit on a copy that Execute hands to the record on OK; null when the dialog was set up
    // on a record directly.
    cRecordEdit* m_edit = nullptr;
};
