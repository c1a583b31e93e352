#pragma once
// The mail dialog: shows a prepared mail (sender, recipient, blind copy, subject, text,
// attachments) with the mail transport settings, lets the user complete them and sends the mail
// through the maker's mail library. The settings are read from the per-user settings file and
// never written back: what the user changes here is for this one mail. A failed send keeps every
// entry, so the user can correct it and send again.

#include "kivo/common/ui/DlgUrForm.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class cHKProgOptions;
class cHTMLHelp;
class cVEXO_MAPI_DLL;

namespace vcl {
class SpeedButton;
}

// The installation's defaults of the mail settings, shared with the print dialog's mails: the
// mail server of the installer's network and the maker's offer mailbox.
QString DefaultMailHost();
QString DefaultOfferMailbox();
// The mail method the user's settings prefer: the one "mailprog" names first, else the library's
// own transfer kept out unless the "noindymail" option is off.
void SetPreferredMailMethod(cVEXO_MAPI_DLL& mail, cHKProgOptions& options);
// Tells the user what became of the mail; true when the library took it.
bool ReportMailResult(int result);

class TFrmSendMail : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmSendMail(QWidget* owner);
    ~TFrmSendMail() override;

    // True exactly when the mail library took the mail.
    static bool Execute(QWidget* owner, cHKProgOptions* options, cHTMLHelp* help, const QString& recipient,
                        const QString& subject, const QString& body, const QString& attachment);

    void SetOptions(cHKProgOptions* options);
    void LoadSettings();
    // The mail library's result; -99 when the library cannot be used.
    int SendMail();

    void CheckBoxAuthenticateClick();
    void ButAdminClick();
    void ActionAddAttachementExecute();
    void LBAttachementsClick();
    void ActionDeleteAttachementExecute();
    void ButSendClick();

    QTabWidget* PageControl1;
    QWidget* TabSheetMessage;
    QWidget* TabSheetProperties;
    QLabel* LabelSender;
    QLineEdit* EditSender;
    QLabel* LabelRecipient;
    QLineEdit* EditRecipient;
    QLabel* LabelCopyTo;
    QLineEdit* EditBCC;
    QLabel* LabelMailTitle;
    QLineEdit* EditTitle;
    QLabel* LabelMailAttachements;
    QListWidget* LBAttachements;
    vcl::SpeedButton* ButAdd;
    vcl::SpeedButton* ButDelete;
    QLabel* LabelMailMessage;
    QPlainTextEdit* MemoMessage;
    QLabel* LabelMailServer;
    QLineEdit* EditServer;
    QLabel* LabelPort;
    QLineEdit* EditPort;
    QCheckBox* CheckBoxAuthenticate;
    QLabel* LabelProxyServer;
    QLineEdit* EditProxyServer;
    QLabel* LabelProxyPort;
    QLineEdit* EditProxyPort;
    QLabel* LabelUserName;
    QLineEdit* EditUserName;
    QLabel* LabelPwd;
    QLineEdit* EditPwd;
    vcl::SpeedButton* ButSend;
    vcl::SpeedButton* ButCancel;
    vcl::SpeedButton* ButAdmin;
    QAction* ActionAddAttachement;
    QAction* ActionDeleteAttachement;
    QAction* ActionSend;
    QAction* ActionCancel;
    QAction* ActionAdmin;

private:
    void EnableAuthenticationControls();

    cHKProgOptions* m_options = nullptr;
    // Only when the caller gave none.
    std::unique_ptr<cHKProgOptions> m_ownOptions;
};
