#pragma once
// The about box: program and price-data versions, who made the program and how to reach the
// manufacturer and the support, with links to a support mail, the manufacturer's home page, the
// maker's web site and the terms of business of the dialog language.
#include "kivo/common/ui/DlgUrForm.h"

class QAction;
class QLabel;
class cHKProgUser;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class TFrmInfo : public TUrForm {
    Q_OBJECT
public:
    TFrmInfo(QWidget* owner, cHKProgUser* user);
    // True when closed with "&Schliessen".
    static bool Execute(QWidget* owner, cHKProgUser* user, cHTMLHelp* help);
    // Fills the version fields; a version that cannot be read leaves the unknown text.
    void FillVersions();

    // The support mail's subject and body as they go to the mail library.
    QString MailSubject() const;
    QString MailBody() const;
    // The home page as the click opens it.
    QString HomePageAddress() const;
    // The terms document of the dialog language as the button opens it.
    static QString TermsDocument();

    void LabelMailMsgClick();
    void LabelHomePageMsgClick();
    void Label1Click();
    void ActionShowAGBExecute();
    void ActionCloseExecute();

    QLabel* Image1;
    QLabel* LabelCopyright;
    QLabel* Label1;
    QLabel* LabelVersion;
    QLabel* LabelVersionData;
    QLabel* LabelDBVersion;
    QLabel* LabelDBData;
    QLabel* LabelAdrLine1;
    QLabel* LabelAdrLine2;
    QLabel* LabelAdrLine3;
    QLabel* LabelAdrLine4;
    QLabel* LabelHotline;
    QLabel* LabelHotlineNo;
    QLabel* LabelTel;
    QLabel* LabelTelNo;
    QLabel* LabelFax;
    QLabel* LabelFaxNo;
    QLabel* LabelMail;
    QLabel* LabelMailMsg;
    QLabel* LabelHomePage;
    QLabel* LabelHomePageMsg;
    vcl::Panel* PanelButAGB;
    vcl::SpeedButton* ButAGB;
    vcl::Panel* PanelBottom;
    vcl::Panel* PanelButClose;
    vcl::SpeedButton* ButClose;
    QAction* ActionShowAGB;
    QAction* ActionClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape and Enter close the box, as its one command button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    cHKProgUser* m_user;
};
