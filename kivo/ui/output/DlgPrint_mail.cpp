// The print dialog's mails: orders and quotation requests rendered as text and sent through the
// maker's mail library with the project file attached, and quote letters stored as PDF in the
// quotes folder and handed to the mail dialog.

#include "kivo/ui/output/DlgPrint.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/print/ClsVatSalutation.h"
#include "kivo/print/bindings/ClsVEXOMAPIDLL.h"
#include "kivo/ui/output/ClsHourglass.h"
#include "kivo/ui/output/DlgMail.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/Ansi.h"
#include "shared/ClsProgIniFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRadioButton>

namespace {

const QString kUser = QStringLiteral("user");
// Settings of the deployment; the mail server's address and the offices' addresses are the
// maker's and are set in the user settings where they differ.
const QString kDefaultCommandAddress = QStringLiteral("bestellung@morvell.example");
const QString kPdfFailed = QStringLiteral("Fehler: PDF-Datei konnte nicht erstellt werden. Bitte Hotline verständigen");

// The value is returned as a copy, so nothing that calls this depends on the settings object,
// which ends with the function.
QString UserSetting(const QString& key, const QString& fallback)
{
    cProgIniFileUAC settings;
    return settings.GetIniFile()->ReadString(kUser, key, fallback);
}

} // namespace

// The subject closes with the caption of the checked form button, so the recipient can tell the
// forms apart: a button "Bestellung" gives "KIVO", the version text and then " - Bestellung". With
// no button checked the caption stays empty.
QByteArray TFrmPrint::GetMailSubject() const
{
    QString caption;
    for (const auto& [button, key] : m_formKeys) {
        if (button->isChecked()) {
            caption = button->text();
            break;
        }
    }
    return platform::ToAnsi(QStringLiteral("KIVO ") + cKIVOVersion().GetVersionText() + QStringLiteral(" - ") + caption);
}

// Form 1 goes to the mailbox for offers, any other form to the order address. Form 6 does not come
// here from the OK action, which hands it to MailQuote.
QByteArray TFrmPrint::GetMailRecipient() const
{
    if (GetFormIndex() == 1)
        return platform::ToAnsi(UserSetting(QStringLiteral("offermaildestinationaddr"), DefaultOfferMailbox()));
    return platform::ToAnsi(UserSetting(QStringLiteral("commandmaildestinationaddr"), kDefaultCommandAddress));
}

void TFrmPrint::OutputMail(const QStringList& lines)
{
    cHourglass hourglass;
    cVEXO_MAPI_DLL mail(quintptr(QApplication::activeWindow() ? QApplication::activeWindow()->winId() : 0), quintptr(winId()));
    // Checked before anything is read from the project, so a library that cannot be used ends the
    // output with a message and no half-built mail.
    if (!mail.IsValid()) {
        ShowErrorById(textid::MailNotSent);
        return;
    }
    const cAdresse* client = m_currentProject->GetClientAddress();
    // The sender's name is read through this pointer below, so a project without a client address
    // must stop here.
    if (!client)
        throw eHKProgError(0, QStringLiteral("fatal error: project has no address"), QStringLiteral("unknown"),
                           QStringLiteral("fatal"));
    cProgIniFileUAC settings;
    const platform::IniFile* ini = settings.GetIniFile();
    // The library takes plain character pointers. Each converted text is held in a named byte
    // array, which keeps its pointer valid up to sendMail; a temporary would be gone after its own
    // statement.
    const QByteArray host = platform::ToAnsi(ini->ReadString(kUser, QStringLiteral("mailhost"), DefaultMailHost()));
    const int port = ini->ReadInteger(kUser, QStringLiteral("mailport"), 25);
    const QByteArray sender = platform::ToAnsi(m_currentProject->GetMail());
    const QByteArray senderName = platform::ToAnsi(client->GetKontakt());
    mail.setMailHost(host.constData(), port, sender.constData(), senderName.constData());
    QString body;
    // Every line gets its own line end, the last one too; an empty list gives an empty body.
    for (const QString& line : lines)
        body += line + QStringLiteral("\r\n");
    const QByteArray subject = GetMailSubject();
    const QByteArray bodyText = platform::ToAnsi(body);
    const QByteArray recipient = GetMailRecipient();
    mail.newMail(subject.constData(), bodyText.constData(), recipient.constData());
    // The attachment is the file on disk, not the project in memory. CheckProjectData therefore
    // has the project saved before a mail and goes on only when it has a file name.
    const QByteArray attachment = platform::ToAnsi(m_currentProject->GetFileName());
    mail.addAttachement(attachment.constData());
    SetPreferredMailMethod(mail, *m_programOptions);
    ReportMailResult(mail.sendMail());
}

// The PDF has to be complete before the mail dialog opens, because the dialog is given its path.
// Any failure before that ends the method with a message and no mail.
void TFrmPrint::MailQuote(cPrintList* list)
{
    const QString folder = QFileInfo(cProgIniFileUAC::BuildPath(false)).absolutePath() + QStringLiteral("/offers/");
    const QString quoteNo = m_currentProject->NewQuoteNo();
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be
    // created ends here.
    if (!QDir().mkpath(folder)) {
        ShowErrorText(kPdfFailed);
        return;
    }
    // The number may come from a project file: it names a file in the quotes folder, never a path.
    QString stem = quoteNo;
    // Separators, colons and control characters become underscores, so "12/34" is stored as
    // "12_34" and cannot lead into another folder.
    for (QChar& c : stem) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            c = u'_';
    }
    // Leading dots go as well: "..12" becomes "12".
    while (stem.startsWith(u'.'))
        stem.remove(0, 1);
    QString file = folder + stem + QStringLiteral(".PDF");
    // An earlier quote is not overwritten. The counter is appended directly to the stem: if
    // "A7.PDF" exists, "A71.PDF" is tried, then "A72.PDF".
    for (int counter = 1; QFileInfo::exists(file); ++counter)
        file = folder + stem + QString::number(counter) + QStringLiteral(".PDF");
    if (!OutputPDF(list, file)) {
        ShowErrorText(kPdfFailed);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    QString body;
    // Without a client address the letter starts with the blank lines, as there is no contact to
    // greet.
    if (const cAdresse* client = m_currentProject->GetClientAddress())
        body = cSalutation(client->GetKontakt()).GetSalutation();
    body += crlf + crlf + ExpandTextMacros(UserSetting(QStringLiteral("mailtext"), QStringLiteral("..."))) + crlf + crlf
          + GetTranslator()->GetText(QStringLiteral("printforms"), QStringLiteral("Quote_SchlussLine2"), false) + crlf
          + m_programOptions->GetUser()->GetName();
    const QString subject = GetTranslator()->GetText(QStringLiteral("printforms"), QStringLiteral("Quote_Title"), false) + u' '
                          + m_currentProject->GetQuoteNo();
    // The service may be unset. The test before the call keeps an empty function from being called
    // and counts as not sent.
    const auto& sendMail = PrintDialogServices().sendMail;
    const bool sent = sendMail
                   && sendMail(this, m_programOptions, getHTMLHelp(), m_currentProject->GetMail(), subject, body, file);
    // A quote that was not sent leaves no PDF behind in the folder.
    if (!sent)
        QFile::remove(file);
}
