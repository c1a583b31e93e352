#pragma once
// The project data dialog: the object's name, principal, comment and address, the construction,
// order and delivery dates, the customer with mail, phone and fax, the invoice address and where
// the delivery goes. It can insist on the fields an order or a mail needs, fill the customer from a
// user profile and open the conditions dialog. Cancel (any close without OK) leaves the project
// as it was at opening, also what the order-date switch and the conditions dialog changed.

#include "kivo/common/ui/DlgUrForm.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TFrameAdresse;
class cConditionsSnapshot;
class cHKProgOptions;
class cHTMLHelp;
class cKIVOProject;

class TFrmPrjData : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmPrjData(QWidget* owner);
    ~TFrmPrjData() override;

    // True when the dialog was closed with OK.
    static bool Execute(QWidget* owner, cKIVOProject* project, cHKProgOptions* options, cHTMLHelp* help, bool markOrderData,
                        bool markMailData);

    void Init(cKIVOProject* project, cHKProgOptions* options);
    void LoadFromProject(bool full);
    void MarkRequired(bool orderData, bool mailData);

    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionLoadProfileExecute();
    void ActionConditionsExecute();
    void ChkBoxNoRgAdressClick();
    void CBLieferadresseChange();
    void LabelBestelldatumMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QLabel* LabelObject;
    QLineEdit* EditPrjName;
    QLineEdit* EditBauherr;
    QPlainTextEdit* MemoBeschreibung;
    QPlainTextEdit* MemoAdresse;
    QLineEdit* EditPLZ;
    QLabel* LabelOrt;
    QLineEdit* EditOrt;
    QDateEdit* DateTimePickerBuildBegin;
    QDateEdit* DateTimePickerBuildEnd;
    QLabel* LabelBestelldatum;
    QDateEdit* DateTimePickerBestellung;
    QDateEdit* DateTimePickerLieferung;
    TFrameAdresse* FrameAdresseKunde;
    QLabel* LabelKundeMail;
    QLineEdit* EditMail;
    QLabel* LabelTel;
    QLineEdit* EditTelefon;
    QLineEdit* EditTelefax;
    QCheckBox* ChkBoxNoRgAdress;
    QGroupBox* GBRechnung;
    TFrameAdresse* FrameAdresseRg;
    QComboBox* CBLieferadresse;
    TFrameAdresse* FrameAdresseLieferung;
    QAction* ActionOk;
    QAction* ActionCancel;
    QAction* ActionLoadProfile;
    QAction* ActionConditions;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cKIVOProject* m_project = nullptr;
    cHKProgOptions* m_options = nullptr;
    std::unique_ptr<cConditionsSnapshot> m_snapshot;
};
