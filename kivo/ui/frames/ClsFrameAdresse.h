#pragma once
// One postal address: firm or name, address lines, postcode and town, and where the owner
// switches them on a customer number and a contact person. Telephone, fax and mail are not
// edited here; they pass through from the address set to the address handed out.

#include "platform/widgets/VclWidgets.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TUrForm;
class cAdresse;

class TFrameAdresse : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameAdresse(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameAdresse"));
    ~TFrameAdresse() override;

    void initFrame() {}
    void exitFrame() {}
    void showKundenNo();
    void showContact();
    // Null empties every field.
    void setAdresse(const cAdresse* address);
    // A new address owned by the caller; the address lines end with a line break.
    std::unique_ptr<cAdresse> getAdresse() const;
    void setReadOnly(bool readOnly);

    // Enter in the memo starts a new line: the program look lets go of the dialog's keys while
    // the memo has the focus.
    void MemoAdresseEnter();
    void MemoAdresseExit();
    TUrForm* findParentDialog() const;

    vcl::Panel* PanelTop;
    QLabel* LabelName;
    QLineEdit* EditName;
    vcl::SpeedButton* SpeedButton1;
    vcl::Panel* PanelClient;
    vcl::Panel* PanelKundenNo;
    QLabel* LabelKundenNo;
    QLineEdit* EditKundenNo;
    vcl::Panel* PanelContact;
    QLabel* LabelKontaktperson;
    QLineEdit* EditKontakt;
    vcl::Panel* PanelAdresse;
    QLabel* LabelAdresse;
    QPlainTextEdit* MemoAdresse;
    vcl::Panel* PanelBottom;
    QLabel* LabelOrt;
    QLineEdit* EditPLZ;
    QLineEdit* EditOrt;

private:
    QString m_tel;
    QString m_fax;
    QString m_mail;
};
