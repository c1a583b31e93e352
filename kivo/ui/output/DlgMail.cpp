/*
 * Builds a mail form, fills it from the user's settings and passes the finished mail to the VEXO
 * MAPI library. Execute runs the whole course: it sets the options, puts in the caller's
 * recipient, subject, text and attachment, loads the settings and shows the form modally. Sending
 * reads the edits, not the settings again, so changes made in the form count for that mail;
 * nothing here writes them back. The result code of the library decides whether the form closes or
 * stays open for another try. The free functions at the top hold the fallback values, the choice
 * of mail method and the message for a result code.
 */
#include "kivo/ui/output/DlgMail.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/PasswordScrambling.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/print/bindings/ClsVEXOMAPIDLL.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/ClsHourglass.h"
#include "platform/Ansi.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The ini section from which each setting in this code is read.
const QString kUser = QStringLiteral("user");

// The port of an edit; 25 for a text that is no whole number.
int PortOf(const QLineEdit* edit)
{
    // toInt reports through ok whether the whole trimmed text was a number: " 587 " gives 587,
    // while an empty text or "25a" gives 25.
    bool ok = false;
    const int port = edit->text().trimmed().toInt(&ok);
    return ok ? port : 25;
}

} // namespace

// Fallback for both the mail server and the proxy server when the settings name none; it is the
// loopback address, so the mail then goes to a server on the user's own machine.
QString DefaultMailHost()
{
    return QStringLiteral("127.0.0.1");
}

// Used only as the default for the copy field; an address stored in the settings takes its place.
QString DefaultOfferMailbox()
{
    return QStringLiteral("offerte@morvell.example");
}

// Must run before sendMail, since it changes the priorities on the mail object that is about to
// send. There are three outcomes: a method named in the settings gets priority 0; without one,
// "indy" gets 99 unless FlagIndyMail is set; with the flag set and no stored method, the
// priorities stay as the library has them.
void SetPreferredMailMethod(cVEXO_MAPI_DLL& mail, cHKProgOptions& options)
{
    cProgIniFileUAC settings;
    const QString method = settings.GetIniFile()->ReadString(kUser, QStringLiteral("mailprog"), QString());
    if (!method.isEmpty())
        mail.setMAPIPriority(mail.getMAPIType(method), 0);
    else if (!(options.GetFlags() & cHKProgOptions::FlagIndyMail))
        mail.setMAPIPriority(mail.getMAPIType(QStringLiteral("indy")), 99);
}

// Shows the message for a sendMail result and tells the caller whether the mail counts as done.
// Codes 1 to 4 do, even where the mail is only ready or handed over. Anything else, such as the
// -99 that SendMail returns for an invalid library object, shows the error and gives false.
bool ReportMailResult(int result)
{
    switch (result) {
    case 1: ShowInfoById(textid::MailSent); return true;
    case 2:
    case 4: ShowInfoById(textid::MailReady); return true;
    case 3: ShowInfoById(textid::MailHandedOver); return true;
    default: ShowErrorById(textid::MailNotSent); return false;
    }
}

TFrmSendMail::TFrmSendMail(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmSendMail"));
    setWindowTitle(QStringLiteral("Versand per Mail"));
    SetHelpContext(2);
    setAutoFillBackground(true);
    // The palette is copied, changed and set again because palette() returns a constant reference;
    // the automatic background fill set above makes the form paint the white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The buddy is what makes the & shortcut in a label move the focus to its field, so each field
    // has to exist before its label is made.
    auto label = [](QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    auto edit = [](QWidget* parent, const QString& name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Made without a parent; addTab further down hands the page to the tab widget, which then owns
    // it.
    TabSheetMessage = new QWidget;
    TabSheetMessage->setObjectName(QStringLiteral("TabSheetMessage"));
    auto* message = new QGridLayout(TabSheetMessage);
    EditSender = edit(TabSheetMessage, QStringLiteral("EditSender"));
    // The sender comes from the user's address data in LoadSettings and stays locked until
    // ButAdminClick opens it.
    EditSender->setEnabled(false);
    LabelSender = label(TabSheetMessage, QStringLiteral("LabelSender"), QStringLiteral("E-&Mail-Adresse Absender:"), EditSender);
    EditRecipient = edit(TabSheetMessage, QStringLiteral("EditRecipient"));
    LabelRecipient = label(TabSheetMessage, QStringLiteral("LabelRecipient"), QStringLiteral("&E-Mail-Adresse Empfänger:"),
                           EditRecipient);
    EditBCC = edit(TabSheetMessage, QStringLiteral("EditBCC"));
    EditBCC->setEnabled(false);
    LabelCopyTo = label(TabSheetMessage, QStringLiteral("LabelCopyTo"), QStringLiteral("&Kopie an:"), EditBCC);
    EditTitle = edit(TabSheetMessage, QStringLiteral("EditTitle"));
    LabelMailTitle = label(TabSheetMessage, QStringLiteral("LabelMailTitle"), QStringLiteral("&Betreff:"), EditTitle);
    LBAttachements = new QListWidget(TabSheetMessage);
    LBAttachements->setObjectName(QStringLiteral("LBAttachements"));
    LBAttachements->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBAttachements->setMaximumHeight(90);
    LabelMailAttachements = label(TabSheetMessage, QStringLiteral("LabelMailAttachements"), QStringLiteral("An&lagen:"),
                                  LBAttachements);
    ActionAddAttachement = AddDialogAction(this, QStringLiteral("ActionAddAttachement"), QStringLiteral("&Hinzufügen"));
    ActionDeleteAttachement = AddDialogAction(this, QStringLiteral("ActionDeleteAttachement"), QStringLiteral("&Löschen"));
    // Off while the list has no current item; the selection handler and the delete handler keep it
    // up to date.
    ActionDeleteAttachement->setEnabled(false);
    ButAdd = new vcl::SpeedButton(TabSheetMessage, QStringLiteral("ButAdd"));
    ButAdd->SetAction(ActionAddAttachement);
    ButDelete = new vcl::SpeedButton(TabSheetMessage, QStringLiteral("ButDelete"));
    ButDelete->SetAction(ActionDeleteAttachement);
    auto* attachmentButtons = new QVBoxLayout;
    attachmentButtons->addWidget(ButAdd);
    attachmentButtons->addWidget(ButDelete);
    attachmentButtons->addStretch();
    MemoMessage = new QPlainTextEdit(TabSheetMessage);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    // Tab leaves the message field for the next control instead of typing a tab character.
    MemoMessage->setTabChangesFocus(true);
    LabelMailMessage = label(TabSheetMessage, QStringLiteral("LabelMailMessage"), QStringLiteral("&Nachricht:"), MemoMessage);
    message->addWidget(LabelSender, 0, 0);
    message->addWidget(EditSender, 0, 1, 1, 2);
    message->addWidget(LabelRecipient, 1, 0);
    message->addWidget(EditRecipient, 1, 1, 1, 2);
    message->addWidget(LabelCopyTo, 2, 0);
    message->addWidget(EditBCC, 2, 1, 1, 2);
    message->addWidget(LabelMailTitle, 3, 0);
    message->addWidget(EditTitle, 3, 1, 1, 2);
    message->addWidget(LabelMailAttachements, 4, 0, Qt::AlignTop);
    message->addWidget(LBAttachements, 4, 1);
    message->addLayout(attachmentButtons, 4, 2);
    message->addWidget(LabelMailMessage, 5, 0, Qt::AlignTop);
    message->addWidget(MemoMessage, 5, 1, 1, 2);
    // Only the message row takes up extra height, so the memo grows with the window.
    message->setRowStretch(5, 1);
    PageControl1->addTab(TabSheetMessage, QStringLiteral("&Nachricht"));

    TabSheetProperties = new QWidget;
    TabSheetProperties->setObjectName(QStringLiteral("TabSheetProperties"));
    auto* properties = new QGridLayout(TabSheetProperties);
    EditServer = edit(TabSheetProperties, QStringLiteral("EditServer"));
    LabelMailServer = label(TabSheetProperties, QStringLiteral("LabelMailServer"), QStringLiteral("&Mail-Server:"), EditServer);
    EditPort = edit(TabSheetProperties, QStringLiteral("EditPort"));
    EditPort->setText(QStringLiteral("25"));
    EditPort->setEnabled(false);
    EditPort->setAutoFillBackground(true);
    // Gives the locked port field the button colour as its background. ButAdminClick takes this
    // palette away again when it unlocks the field.
    QPalette grey = EditPort->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Button));
    EditPort->setPalette(grey);
    LabelPort = label(TabSheetProperties, QStringLiteral("LabelPort"), QStringLiteral("&Port:"), EditPort);
    LabelPort->setEnabled(false);
    CheckBoxAuthenticate = new QCheckBox(QStringLiteral("Server erfordert Authentifizierung"), TabSheetProperties);
    CheckBoxAuthenticate->setObjectName(QStringLiteral("CheckBoxAuthenticate"));
    EditProxyServer = edit(TabSheetProperties, QStringLiteral("EditProxyServer"));
    LabelProxyServer = label(TabSheetProperties, QStringLiteral("LabelProxyServer"), QStringLiteral("Proxy-Ser&ver:"),
                             EditProxyServer);
    EditProxyPort = edit(TabSheetProperties, QStringLiteral("EditProxyPort"));
    LabelProxyPort = label(TabSheetProperties, QStringLiteral("LabelProxyPort"), QStringLiteral("P&ort:"), EditProxyPort);
    EditUserName = edit(TabSheetProperties, QStringLiteral("EditUserName"));
    LabelUserName = label(TabSheetProperties, QStringLiteral("LabelUserName"), QStringLiteral("&Benutzername:"), EditUserName);
    EditPwd = edit(TabSheetProperties, QStringLiteral("EditPwd"));
    EditPwd->setEchoMode(QLineEdit::Password);
    LabelPwd = label(TabSheetProperties, QStringLiteral("LabelPwd"), QStringLiteral("&Passwort:"), EditPwd);
    properties->addWidget(LabelMailServer, 0, 0);
    properties->addWidget(EditServer, 0, 1);
    properties->addWidget(LabelPort, 0, 2);
    properties->addWidget(EditPort, 0, 3);
    properties->addWidget(CheckBoxAuthenticate, 1, 0, 1, 4);
    properties->addWidget(LabelProxyServer, 2, 0);
    properties->addWidget(EditProxyServer, 2, 1);
    properties->addWidget(LabelProxyPort, 2, 2);
    properties->addWidget(EditProxyPort, 2, 3);
    properties->addWidget(LabelUserName, 3, 0);
    properties->addWidget(EditUserName, 3, 1, 1, 3);
    properties->addWidget(LabelPwd, 4, 0);
    properties->addWidget(EditPwd, 4, 1, 1, 3);
    properties->setRowStretch(5, 1);
    PageControl1->addTab(TabSheetProperties, QStringLiteral("&Einstellungen"));
    PageControl1->setCurrentIndex(0);

    ActionSend = AddDialogAction(this, QStringLiteral("ActionSend"), QStringLiteral("&Senden"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionAdmin = AddDialogAction(this, QStringLiteral("ActionAdmin"), QStringLiteral("Admin"));
    auto* panel = MakeButtonPanel(this, {{QStringLiteral("ButAdmin"), ActionAdmin},
                                         {QStringLiteral("ButSend"), ActionSend},
                                         {QStringLiteral("ButCancel"), ActionCancel}});
    // The panel makes the buttons, so they are fetched by object name; the names here must match
    // those passed to MakeButtonPanel, or findChild returns null.
    ButAdmin = panel->findChild<vcl::SpeedButton*>(QStringLiteral("ButAdmin"));
    ButSend = panel->findChild<vcl::SpeedButton*>(QStringLiteral("ButSend"));
    ButCancel = panel->findChild<vcl::SpeedButton*>(QStringLiteral("ButCancel"));
    // Hidden until LoadSettings knows whether the user is an administrator.
    ButAdmin->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(panel);
    resize(640, 480);

    // The box starts unticked, so this greys out the login and proxy fields from the beginning.
    EnableAuthenticationControls();
    // clicked fires for the user's clicks but not for setChecked, so code that sets the box must
    // call EnableAuthenticationControls itself, as LoadSettings does.
    connect(CheckBoxAuthenticate, &QCheckBox::clicked, this, Guarded(this, &TFrmSendMail::CheckBoxAuthenticateClick));
    connect(ActionAdmin, &QAction::triggered, this, Guarded(this, &TFrmSendMail::ButAdminClick));
    connect(ActionAddAttachement, &QAction::triggered, this, Guarded(this, &TFrmSendMail::ActionAddAttachementExecute));
    connect(ActionDeleteAttachement, &QAction::triggered, this, Guarded(this, &TFrmSendMail::ActionDeleteAttachementExecute));
    connect(LBAttachements, &QListWidget::itemSelectionChanged, this, Guarded(this, &TFrmSendMail::LBAttachementsClick));
    connect(ActionSend, &QAction::triggered, this, Guarded(this, &TFrmSendMail::ButSendClick));
    // Cancel closes with Rejected, which makes Execute return false.
    connect(ActionCancel, &QAction::triggered, this, &QDialog::reject);
    ReleaseDialogKeysIn(MemoMessage, this);
}

// Defined here, where cHKProgOptions is a complete type, as deleting the options held by
// m_ownOptions requires.
TFrmSendMail::~TFrmSendMail() = default;

// Returns true only when ButSendClick accepted the form, that is after a result that
// ReportMailResult counts as done. The options may be null, and an empty attachment name adds no
// list entry. LoadSettings leaves the recipient, subject, text and attachments alone, so the
// values set before it remain.
bool TFrmSendMail::Execute(QWidget* owner, cHKProgOptions* options, cHTMLHelp* help, const QString& recipient,
                           const QString& subject, const QString& body, const QString& attachment)
{
    TFrmSendMail form(owner);
    form.setHTMLHelp(help);
    form.SetOptions(options);
    form.EditRecipient->setText(recipient);
    form.EditTitle->setText(subject);
    form.MemoMessage->setPlainText(body);
    if (!attachment.isEmpty())
        form.LBAttachements->addItem(attachment);
    form.LoadSettings();
    return form.exec() == QDialog::Accepted;
}

// Options passed in stay the caller's and must outlive the form. For null the form makes its own
// set and keeps it in m_ownOptions, so m_options is never null after this call.
void TFrmSendMail::SetOptions(cHKProgOptions* options)
{
    m_options = options;
    if (!m_options) {
        m_ownOptions = std::make_unique<cHKProgOptions>();
        m_options = m_ownOptions.get();
    }
}

void TFrmSendMail::LoadSettings()
{
    // Lets the form load its settings even if SetOptions was not called before.
    if (!m_options)
        SetOptions(nullptr);
    cHKProgUser* user = m_options->GetUser();
    ButAdmin->setVisible(user->IsAdmin());
    // A user without address data leaves the sender empty.
    const cAdresse* address = user->GetAddress();
    EditSender->setText(address ? address->GetMail() : QString());

    cProgIniFileUAC settings;
    const platform::IniFile* ini = settings.GetIniFile();
    // The maker's offer mailbox gets a blind copy of every quote; the field shows it to the user.
    EditBCC->setText(ini->ReadString(kUser, QStringLiteral("offermaildestinationaddr"), DefaultOfferMailbox()));
    const QString proxyUser = ini->ReadString(kUser, QStringLiteral("proxyinfo1"), QString());
    const QString proxyPassword = ini->ReadString(kUser, QStringLiteral("proxyinfo2"), QString());
    // There is no stored flag for the box: it is ticked when either the stored user name or the
    // stored password holds more than blanks. A password with an empty user name therefore ticks
    // it, while two empty entries leave it unticked and the four fields below unfilled.
    CheckBoxAuthenticate->setChecked(!proxyUser.trimmed().isEmpty() || !proxyPassword.trimmed().isEmpty());
    if (CheckBoxAuthenticate->isChecked()) {
        EditUserName->setText(proxyUser);
        // The password is stored scrambled; an empty entry is skipped, so DecryptPassword gets
        // only real content.
        if (!proxyPassword.isEmpty())
            EditPwd->setText(DecryptPassword(proxyPassword));
        EditProxyServer->setText(ini->ReadString(kUser, QStringLiteral("proxyserver"), DefaultMailHost()));
        EditProxyPort->setText(QString::number(ini->ReadInteger(kUser, QStringLiteral("proxyport"), 25)));
    }
    // Needed because setChecked above does not trigger the click handler.
    EnableAuthenticationControls();
    EditServer->setText(ini->ReadString(kUser, QStringLiteral("mailhost"), DefaultMailHost()));
    EditPort->setText(QString::number(ini->ReadInteger(kUser, QStringLiteral("mailport"), 25)));
}

// Brings the four login and proxy fields and their labels in line with the box. Mail server and
// port do not depend on it. The texts are kept when the fields go grey, so ticking the box again
// brings them back into use.
void TFrmSendMail::EnableAuthenticationControls()
{
    const bool on = CheckBoxAuthenticate->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelUserName, EditUserName, LabelPwd, EditPwd, LabelProxyServer,
                                                      EditProxyServer, LabelProxyPort, EditProxyPort})
        w->setEnabled(on);
}

void TFrmSendMail::CheckBoxAuthenticateClick()
{
    EnableAuthenticationControls();
}

// Unlocks sender, copy address and port for this form; nothing locks them again while it is open.
void TFrmSendMail::ButAdminClick()
{
    for (QWidget* w : std::initializer_list<QWidget*>{EditSender, EditBCC, LabelPort, EditPort})
        w->setEnabled(true);
    // An empty palette drops the grey background, and the field takes its colours from its parent
    // again.
    EditPort->setPalette(QPalette());
}

void TFrmSendMail::ActionAddAttachementExecute()
{
    cFileDialogRequest request;
    request.owner = this;
    request.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    const QString file = ChooseFile(request);
    // An empty name means that no file was chosen, and the list stays as it is.
    if (!file.isEmpty())
        LBAttachements->addItem(file);
}

void TFrmSendMail::LBAttachementsClick()
{
    ActionDeleteAttachement->setEnabled(LBAttachements->currentItem() != nullptr);
}

void TFrmSendMail::ActionDeleteAttachementExecute()
{
    // selectedItems returns a list of its own, so deleting while looping is possible; the
    // destructor of an item also takes it out of the widget.
    for (QListWidgetItem* item : LBAttachements->selectedItems())
        delete item;
    // Once the last entry is gone there is no current item, and the action switches off.
    ActionDeleteAttachement->setEnabled(LBAttachements->currentItem() != nullptr);
}

// Builds the mail step by step on one library object and returns the code that ReportMailResult
// understands. Host, content, attachments, copy, method and proxy are all set before sendMail.
// m_options is dereferenced on the way, so SetOptions or LoadSettings must have run first.
int TFrmSendMail::SendMail()
{
    // The library gets two window handles, the active window's and the form's; the first is 0 when
    // no window of the application is active.
    const QWidget* main = QApplication::activeWindow();
    cVEXO_MAPI_DLL mail(main ? quintptr(main->winId()) : 0, quintptr(winId()));
    // Not a library code: it falls into the error branch of ReportMailResult, and the form stays
    // open.
    if (!mail.IsValid())
        return -99;
    // The library takes plain char pointers, so each text is converted to ANSI and held in a local
    // array that lives beyond the call using it.
    const QByteArray server = platform::ToAnsi(EditServer->text());
    const QByteArray sender = platform::ToAnsi(EditSender->text());
    mail.setMailHost(server.constData(), PortOf(EditPort), sender.constData(), sender.constData());
    const QByteArray subject = platform::ToAnsi(EditTitle->text());
    const QByteArray body = platform::ToAnsi(MemoMessage->toPlainText());
    const QByteArray recipient = platform::ToAnsi(EditRecipient->text());
    mail.newMail(subject.constData(), body.constData(), recipient.constData());
    for (int i = 0; i < LBAttachements->count(); ++i) {
        const QByteArray file = platform::ToAnsi(LBAttachements->item(i)->text());
        mail.addAttachement(file.constData());
    }
    // The copy goes to whatever the field holds now; an emptied field means no blind copy.
    if (!EditBCC->text().isEmpty()) {
        const QByteArray bcc = platform::ToAnsi(EditBCC->text());
        mail.addBCC(bcc.constData());
    }

    SetPreferredMailMethod(mail, *m_options);

    // What the user sees is what is sent: the edited login, and none once the box is unticked.
    if (CheckBoxAuthenticate->isChecked()
        && (!EditProxyServer->text().isEmpty() || !EditUserName->text().isEmpty() || !EditPwd->text().isEmpty())) {
        // One filled field out of server, user name and password is enough to get here; a port
        // alone is not. With only a user name entered, the proxy name goes over empty and an empty
        // port becomes 25.
        const QByteArray proxy = platform::ToAnsi(EditProxyServer->text());
        const QByteArray user = platform::ToAnsi(EditUserName->text());
        QByteArray password = platform::ToAnsi(EditPwd->text());
        mail.setProxyData(proxy.constData(), PortOf(EditProxyPort), user.constData(), password.constData());
        // Overwrites this local copy of the password after it has been handed over. The edit keeps
        // its text, so a second try can use it.
        password.fill('\0');
    }
    return mail.sendMail();
}

void TFrmSendMail::ButSendClick()
{
    int result = 0;
    {
        // The inner block ends the hourglass before ReportMailResult opens its message, so the
        // user does not answer it under a busy cursor.
        cHourglass hourglass;
        result = SendMail();
    }
    // A failure keeps everything the user entered for a corrected second try.
    if (ReportMailResult(result))
        accept();
}
