#pragma once
// A free article: a position that is not taken from the catalogue, with its text, unit price,
// colour and connections. Without a record the dialog creates one and appends it on OK.

#include "kivo/common/ui/DlgUrForm.h"

class QAction;
class QGroupBox;
class QLineEdit;
class TFrameAnschluesse;
class TFrameColorList;
class TFrameRecordDetails;
class cHKFarbe;
class cHKProgPrjEleCustom;
class cKIVOProject;

class TFrmFreeArticleDef : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmFreeArticleDef(QWidget* owner = nullptr);
    ~TFrmFreeArticleDef() override;

    static bool Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, cHKProgPrjEleCustom* record);

    void initDialog();
    cHKFarbe getColor() const;
    void applyToRecord();
    void exitDialog();
    void colorListChanged();
    // The typed price as a number of the user's currency; false when it is none.
    bool readPrice(double& price) const;

    TFrameRecordDetails* FrameRecDetails = nullptr;
    QLineEdit* EditPrice = nullptr;
    QGroupBox* GBConnection = nullptr;
    TFrameAnschluesse* FrameAccessions = nullptr;
    TFrameColorList* FrameColorList1 = nullptr;
    QLineEdit* EditColor = nullptr;
    QAction* ActionOk = nullptr;
    QAction* ActionCancel = nullptr;

public slots:
    void ActionOkExecute();
    void ActionCancelExecute();

private:
    int m_positionNo = 0;
    cKIVOProject* m_project = nullptr;
    cHKProgPrjEleCustom* m_record = nullptr;
};
