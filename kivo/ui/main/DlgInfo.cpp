/*
 * Shows the info dialog with version, price date and contacts, and opens mail, web pages and the
 * terms from it. Execute builds the form, fills the versions and runs it modally. Clicks on the
 * link labels arrive through eventFilter, buttons and keys through the two actions; all of them
 * run guarded, so an error in a handler does not escape into Qt's event loop. The version label is
 * also the source of the mail subject, so it must be filled before a mail is written.
 */
#include "kivo/ui/main/DlgInfo.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/print/bindings/ClsVEXOMAPIDLL.h"
#include "kivo/ui/main/DlgCommon.h"
#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QUrl>

namespace {

// Who made the program and how to reach the manufacturer.
struct cProductContacts {
    const char* copyright = "Copyright (c) VEXO Software GmbH";
    const char* maker = "VEXO Software GmbH";
    const char* makerSite = "https://www.vexo-software.example";
    const char* address[4] = {"Morvell AG", "Industriestrasse 12", "Postfach 140", "8604 Volketswil"};
    const char* hotline = "0848 840 840";
    const char* phone = "044 908 55 00";
    const char* fax = "044 908 55 01";
    const char* supportMail = "support@morvell.example";
    const char* homeHost = "www.morvell.example";
};

const cProductContacts kContacts;

// The parent owns the label, and all labels are 16 pixels high unless the caller changes that
// afterwards, as the constructor does for Image1.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 200)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 16);
    return l;
}

// A plain label has no click signal, so the filter object watches its mouse events. A new link
// also needs its own branch in TFrmInfo::eventFilter, otherwise it looks like a link and does
// nothing.
void MakeLink(QLabel* label, QObject* filter)
{
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(filter);
}

} // namespace

// The user is kept as a plain pointer and may be null; MailBody checks it before use.
TFrmInfo::TFrmInfo(QWidget* owner, cHKProgUser* user) : TUrForm(owner), m_user(user)
{
    setObjectName(QStringLiteral("FrmInfo"));
    setWindowTitle(QStringLiteral("Info"));
    SetHelpContext(88);
    // The size has to be fixed before BottomPanel is called, which works out its position from the
    // height of the form.
    setFixedSize(422, 264);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    Image1 = NewLabel(this, "Image1", QStringLiteral("KIVO"), 8, 8, 160);
    Image1->setFixedHeight(60);
    QFont big = Image1->font();
    big.setPixelSize(36);
    big.setBold(true);
    Image1->setFont(big);

    LabelCopyright = NewLabel(this, "LabelCopyright", QLatin1String(kContacts.copyright), 8, 80, 220);
    Label1 = NewLabel(this, "Label1", QLatin1String(kContacts.maker), 8, 98, 220);
    MakeLink(Label1, this);
    LabelVersion = NewLabel(this, "LabelVersion", QStringLiteral("Programmversion:"), 236, 44, 100);
    // Empty until FillVersions runs, while the price date starts with a text for unknown.
    LabelVersionData = NewLabel(this, "LabelVersionData", QString(), 336, 44, 80);
    LabelDBVersion = NewLabel(this, "LabelDBVersion", QStringLiteral("Preisversion:"), 236, 62, 100);
    LabelDBData = NewLabel(this, "LabelDBData", QStringLiteral("unbekannt"), 336, 62, 80);

    LabelAdrLine1 = NewLabel(this, "LabelAdrLine1", QLatin1String(kContacts.address[0]), 8, 130);
    LabelAdrLine2 = NewLabel(this, "LabelAdrLine2", QLatin1String(kContacts.address[1]), 8, 146);
    LabelAdrLine3 = NewLabel(this, "LabelAdrLine3", QLatin1String(kContacts.address[2]), 8, 162);
    LabelAdrLine4 = NewLabel(this, "LabelAdrLine4", QLatin1String(kContacts.address[3]), 8, 178);

    LabelHotline = NewLabel(this, "LabelHotline", QStringLiteral("Hotline"), 200, 130, 60);
    LabelHotlineNo = NewLabel(this, "LabelHotlineNo", QLatin1String(kContacts.hotline), 264, 130, 150);
    QFont bold = LabelHotlineNo->font();
    bold.setBold(true);
    LabelHotlineNo->setFont(bold);
    for (QLabel* l : {LabelHotline, LabelHotlineNo}) {
        QPalette red = l->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(red);
    }
    LabelTel = NewLabel(this, "LabelTel", QStringLiteral("Tel."), 200, 146, 60);
    LabelTelNo = NewLabel(this, "LabelTelNo", QLatin1String(kContacts.phone), 264, 146, 150);
    LabelFax = NewLabel(this, "LabelFax", QStringLiteral("Fax"), 200, 162, 60);
    LabelFaxNo = NewLabel(this, "LabelFaxNo", QLatin1String(kContacts.fax), 264, 162, 150);
    LabelMail = NewLabel(this, "LabelMail", QStringLiteral("e-mail"), 200, 178, 60);
    LabelMailMsg = NewLabel(this, "LabelMailMsg", QLatin1String(kContacts.supportMail), 264, 178, 150);
    MakeLink(LabelMailMsg, this);
    LabelHomePage = NewLabel(this, "LabelHomePage", QStringLiteral("Homepage:"), 200, 194, 60);
    LabelHomePageMsg = NewLabel(this, "LabelHomePageMsg", QLatin1String(kContacts.homeHost), 264, 194, 150);
    MakeLink(LabelHomePageMsg, this);

    // Both actions are created before the buttons, which take them over in CommandButton. The
    // buttons only trigger the actions; the work hangs on the two connections at the end.
    ActionShowAGB = FormAction(this, "ActionShowAGB", QStringLiteral("&AGB"));
    ActionClose = FormAction(this, "ActionClose", QStringLiteral("&Schliessen"));
    PanelButAGB = CommandButton(this, QStringLiteral("PanelButAGB"), QStringLiteral("ButAGB"), ActionShowAGB, 307, 8, 107, 28,
                                ButAGB);
    PanelBottom = BottomPanel(this, QStringLiteral("PanelBottom"), 41);
    PanelButClose = CommandButton(PanelBottom, QStringLiteral("PanelButClose"), QStringLiteral("ButClose"), ActionClose, 161, 9,
                                  100, 23, ButClose);
    connect(ActionShowAGB, &QAction::triggered, this, Guarded(this, &TFrmInfo::ActionShowAGBExecute));
    connect(ActionClose, &QAction::triggered, this, Guarded(this, &TFrmInfo::ActionCloseExecute));
}

// Compares the watched object with the three link labels. The event is passed on in every case, so
// the labels still get their normal handling.
bool TFrmInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LabelMailMsg)
            GuardedCall([this] { LabelMailMsgClick(); });
        else if (watched == LabelHomePageMsg)
            GuardedCall([this] { LabelHomePageMsgClick(); });
        else if (watched == Label1)
            GuardedCall([this] { Label1Click(); });
    }
    return TUrForm::eventFilter(watched, event);
}

void TFrmInfo::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad arrives with the keypad modifier, so that one is allowed as well.
    // With Shift, Ctrl or Alt held the key goes to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Goes through the action and not straight to accept(), so keys and button take the
            // same guarded path.
            ActionClose->trigger();
            return;
        }
    }
    TUrForm::keyPressEvent(event);
}

// Fills both version fields and copes with a database that is missing or cannot be read. The
// program version does not depend on the database, so it is shown in either case.
void TFrmInfo::FillVersions()
{
    try {
        cHKDatabase* database = cHKDatabase::GetInstance();
        // A missing database is raised as an error, so that it ends in the same handler as a
        // failed read.
        if (!database)
            throw eDataBaseError(0, QStringLiteral("no product database"), QString(), QString());
        // Read before either label is touched, so a failure here leaves no half-filled fields.
        const QString validity = database->getValidityDate();
        LabelVersionData->setText(cKIVOVersion().GetVersionText());
        LabelDBData->setText(validity);
    } catch (const eHKProgError& error) {
        error.MarkHandled(); // the field says it: the date is unknown
        LabelDBData->setText(GetTranslator()->GetText(QStringLiteral("FrmInfo"), QStringLiteral("LabelDBDataUnknown"), false));
        LabelVersionData->setText(cKIVOVersion().GetVersionText());
    }
}

// The form lives on the stack, so the user and help pointers need to last only for this call. The
// result is true when the form was closed through ActionClose, which includes Escape and Enter;
// closing the window by its frame gives false.
bool TFrmInfo::Execute(QWidget* owner, cHKProgUser* user, cHTMLHelp* help)
{
    TFrmInfo form(owner, user);
    form.setHTMLHelp(help);
    form.FillVersions();
    return form.exec() == QDialog::Accepted;
}

// Takes the version from the label, so the subject is only "KIVO " as long as FillVersions has not
// run.
QString TFrmInfo::MailSubject() const
{
    return QStringLiteral("KIVO ") + LabelVersionData->text();
}

// The support text comes in the dialog language with its macros expanded. The contact data follow
// only if there is a user and that user has an address; otherwise the text stands alone.
QString TFrmInfo::MailBody() const
{
    QString body = ExpandTextMacros(GetTextById(textid::SupportMailBody));
    if (m_user)
        if (const cAdresse* address = m_user->GetAddress())
            body += address->GetKontakt();
    return body;
}

void TFrmInfo::LabelMailMsgClick()
{
    try {
        cVEXO_MAPI_DLL mail(quintptr(window()->winId()), quintptr(winId()));
        mail.newMail(platform::ToAnsi(MailSubject()).constData(), platform::ToAnsi(MailBody()).constData(),
                     platform::ToAnsi(LabelMailMsg->text()).constData());
        mail.setMAPIPriority(0, 99);
        mail.setMAPIPriority(mail.getMAPIType(QStringLiteral("mapi")), 1);
        mail.setMAPIPriority(mail.getMAPIType(QStringLiteral("mailto uri")), 2);
        mail.sendMail();
    } catch (...) {
        MarkCurrentErrorHandled();
        cKIVOErrorHandler::GetInstance()->ShowError(QStringLiteral("Beim Erstellen des Mails ist ein Fehler aufgetreten"));
    }
}

QString TFrmInfo::HomePageAddress() const
{
    cProgIniFileUAC user;
    const QString address = user.GetIniFile()->ReadString(QStringLiteral("global"), QStringLiteral("homepage"),
                                                          QStringLiteral("https://") + LabelHomePageMsg->text());
    return ExpandProgPath(address);
}

void TFrmInfo::LabelHomePageMsgClick()
{
    // The setting names a web page; any other address (a file, a program, a share) is not the
    // desktop's to open from a click on the maker's home page.
    const QUrl address(HomePageAddress(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // An entry without a scheme, such as host/page, has an empty scheme and is refused, and so is
    // one without a host. The user then hears a beep and nothing opens.
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || address.host().isEmpty()) {
        QApplication::beep();
        return;
    }
    QDesktopServices::openUrl(address);
}

void TFrmInfo::Label1Click()
{
    // Uses the fixed address from the contacts, which no setting can change, so the checks of the
    // home page click do not apply.
    QDesktopServices::openUrl(QUrl(QLatin1String(kContacts.makerSite)));
}

// The file name is a text of the language file, so each language can name its own document.
QString TFrmInfo::TermsDocument()
{
    return ExpandProgPath(GetTranslator()->GetText(QStringLiteral("global"), QStringLiteral("agbfile"), true));
}

void TFrmInfo::ActionShowAGBExecute()
{
    const QString document = TermsDocument();
    // Without an entry the button does nothing. fromLocalFile keeps characters such as # as part
    // of the path, where parsing it as an address would cut it off there.
    if (!document.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

void TFrmInfo::ActionCloseExecute()
{
    // Ends exec() with Accepted, which Execute returns as true.
    accept();
}
