// The mail dialog: what it shows of the prepared mail and the stored settings, the administrator's
// unlock, the attachments list, and mails sent through the real mail library to a real SMTP server
// on 127.0.0.1, directly and through a real HTTP proxy that checks its login; a failed send keeps
// every entry for a second try.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/PasswordScrambling.h"
#include "kivo/common/ProgramEnvironment.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/print/bindings/testing/SmtpSink.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/output/DlgMail.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/OutputDialogs.h"
#include "kivo/ui/output/tests/OutputTestSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace outputtest;

// Both the bind in FreePort and the connect in Listens go through here. Port and address are
// stored in network byte order, hence htons and htonl.
sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

// A port on 127.0.0.1 that was free a moment ago.
int FreePort()
{
    // Binding to port 0 makes the kernel pick an unused port, and getsockname then reads that
    // number back. The socket is closed before the return, so nothing holds the port for the
    // caller.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// Probes with a real TCP connect and closes the connection at once without sending anything, so
// the server under test sees a short, empty connection.
bool Listens(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

// Debian's tinyproxy on 127.0.0.1: lets a tunnel through only to `target` and only with the
// login given.
class LoginProxy {
public:
    // The port is chosen in the initializer list because the configuration written in the body
    // already needs it. The two-argument arg() fills %2 and %3 with the login in one step, which
    // leaves %4 for the one port that may be tunnelled to.
    LoginProxy(int target, const QString& user, const QString& password) : m_port(FreePort())
    {
        const QString folder = kivotest::NewFolder(QStringLiteral("proxy"));
        const QString config = folder + QStringLiteral("/tinyproxy.conf");
        kivotest::WriteFile(config, QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\n"
                                                   "BasicAuth %2 %3\nConnectPort %4\nLogLevel Connect\n")
                                        .arg(m_port)
                                        .arg(user, password)
                                        .arg(target)
                                        .toUtf8());
        m_proxy.setProcessChannelMode(QProcess::MergedChannels);
        // With -d tinyproxy stays in the foreground, so the process QProcess holds is the proxy
        // itself. Running() and the kill in the destructor depend on that.
        m_proxy.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), config});
        m_proxy.waitForStarted(10000);
        // Ready once it takes connections.
        QDeadlineTimer deadline(10000);
        // Polls every 50 ms for at most ten seconds. The constructor reports no failure when the
        // time runs out, so a test has to check Running() before it relies on the proxy.
        while (!Listens(m_port) && !deadline.hasExpired())
            QThread::msleep(50);
    }
    ~LoginProxy()
    {
        m_proxy.kill();
        // Waiting after the kill lets the child end before the QProcess member is destroyed.
        m_proxy.waitForFinished(5000);
    }
    int Port() const { return m_port; }
    bool Running() const { return m_proxy.state() == QProcess::Running; }

private:
    int m_port;
    QProcess m_proxy;
};

// Fixture for the mail dialog tests. The usual order is Settings, then OpenDialog, then Send: the
// settings have to be in the user's ini file before the dialog loads them.
class MailDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Open(QString());
        // The failed-send test later removes libVXMAPI32.so from this program folder and links it
        // back, to make one send fail.
        InstallOutsideLibraries(Prog(), ProgramIni(), {"libVXMAPI32.so", "libVexoPDF32.so"});
        out = kivotest::NewFolder(QStringLiteral("mailout"));
        attachment = kivotest::WriteFile(out + QStringLiteral("/Offerte.txt"), "Offerte\r\n");
        // Each test starts with a client that ends with 3, so handing a mail to it does not look
        // like a success. TheMailMethodFollowsTheSettings swaps in one that ends with 0.
        MailClient(3);
    }
    void TearDown() override
    {
        // PATH belongs to the whole process, so without this the next test would still find the
        // recording script and would save the altered path as its original.
        qputenv("PATH", m_path);
        DialogTest::TearDown();
    }
    // The desktop's mail client, first on the search path: records its arguments in
    // `clientArguments` and ends with `exitCode`, so no test reaches a real one.
    void MailClient(int exitCode)
    {
        // Only the first call in a test changes PATH. A second call, such as MailClient(0) after
        // the one in SetUp, finds m_path filled and just rewrites the script, so the saved path
        // stays the original one.
        if (m_path.isEmpty()) {
            m_path = qgetenv("PATH");
            const QString bin = kivotest::NewFolder(QStringLiteral("bin"));
            kivotest::SetEnv("PATH", bin + QStringLiteral(":") + QString::fromLocal8Bit(m_path));
            clientArguments = bin + QStringLiteral("/xdg-email.args");
        }
        const QString script = QFileInfo(clientArguments).absolutePath() + QStringLiteral("/xdg-email");
        // The script writes one argument per line and appends, so the calls of several sends pile
        // up in the file. A test that wants the arguments of one send removes the file first.
        kivotest::WriteFile(
            script,
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\nexit %2\n").arg(clientArguments).arg(exitCode).toUtf8());
        // The search along PATH skips a file that is not executable, and a real xdg-email further
        // along could then be started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList ClientArguments() const
    {
        // An empty list means the client was not called. Empty arguments are dropped as well, so
        // the list shows which texts were passed but not their exact positions.
        return QString::fromUtf8(kivotest::ReadFile(clientArguments)).split(u'\n', Qt::SkipEmptyParts);
    }
    // The user's settings as the options dialog leaves them, and the user's own address; with
    // `ownTransfer` the library's own transfer is tried first ("noindymail" off).
    void Settings(const QByteArray& user, bool ownTransfer = true)
    {
        // The text in `user` lands inside the [user] section, so it must consist of plain key
        // lines, each with its own line end. With `ownTransfer` off the "noindymail" key is left
        // out altogether, and the program's default applies.
        WriteUserIni("[user]\n" + QByteArray(ownTransfer ? "noindymail=0\n" : "") + user);
        // This local object hides the fixture's member of the same name. The address is stored
        // through it, and the member that the dialogs use is not touched here.
        cHKProgOptions options;
        options.GetUser()->SetAddress(cAdresse(QStringLiteral("Haustechnik Graf"), QStringLiteral("Gasse 2"),
                                               QStringLiteral("8000"), QStringLiteral("Zürich"), QStringLiteral("Urs Graf"), {},
                                               {}, QStringLiteral("graf@installateur.example"), {}));
    }
    // Returns a dialog that is filled but not shown; tests that check visibility call show()
    // themselves. The prepared attachment is row 0 of the list, which the tests with further
    // attachments count on.
    std::unique_ptr<TFrmSendMail> OpenDialog()
    {
        auto form = std::make_unique<TFrmSendMail>(nullptr);
        // The dialog gets a plain pointer while the fixture keeps ownership, so `options` must not
        // be replaced while a form is still open.
        form->SetOptions(options.get());
        form->EditRecipient->setText(QStringLiteral("kunde@example.ch"));
        form->EditTitle->setText(QStringLiteral("Offerte Q7"));
        form->MemoMessage->setPlainText(QStringLiteral("Grüezi\r\n\r\nDie Offerte liegt bei."));
        form->LBAttachements->addItem(attachment);
        form->LoadSettings();
        return form;
    }
    void Send(TFrmSendMail& form)
    {
        // Drops the messages of earlier sends, so that ShownTexts() afterwards holds just what
        // this click brought up.
        display.shown.clear();
        form.ButSend->click();
    }

    std::unique_ptr<cHKProgOptions> options = std::make_unique<cHKProgOptions>();
    QString out;
    QString attachment;
    QString clientArguments;

private:
    // The search path as it was before the test; empty until MailClient has run for the first
    // time.
    QByteArray m_path;
};

// True for an empty list. A control also counts as disabled when one of its parents is.
bool Enabled(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        if (!w->isEnabled())
            return false;
    return true;
}

// Not the opposite of Enabled: for a mix of enabled and disabled controls both return false, so a
// half-switched group fails either check.
bool Disabled(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        if (w->isEnabled())
            return false;
    return true;
}

// The controls that the authentication box switches together. Sender, blind copy and port are left
// out because they follow the administrator's unlock instead.
QList<QWidget*> AuthenticationControls(const TFrmSendMail& f)
{
    return {f.LabelUserName,    f.EditUserName,    f.LabelPwd,       f.EditPwd,
            f.LabelProxyServer, f.EditProxyServer, f.LabelProxyPort, f.EditProxyPort};
}

TEST_F(MailDialog, ShowsTheStoredSettingsAndKeepsThePasswordHidden)
{
    const struct {
        const char* name;
        QByteArray settings;
        bool authenticate;
        QString user;
        QString password;
        QString proxy;
        QString proxyPort;
    } cases[] = {
        {"nothing stored", "", false, {}, {}, {}, {}},
        {"blanks only", "proxyinfo1=   \n", false, {}, {}, {}, {}},
        {"login stored",
         "proxyinfo1=fritz\nproxyinfo2=" + EncryptPassword(QStringLiteral("Gehe1m!")).toUtf8()
             + "\nproxyserver=proxy.example\nproxyport=3128\n",
         true, QStringLiteral("fritz"), QStringLiteral("Gehe1m!"), QStringLiteral("proxy.example"), QStringLiteral("3128")},
        {"password only, proxy defaults",
         "proxyinfo2=" + EncryptPassword(QStringLiteral("x")).toUtf8() + "\n",
         true,
         {},
         QStringLiteral("x"),
         QStringLiteral("127.0.0.1"),
         QStringLiteral("25")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings("mailhost=smtp.installateur.example\nmailport=587\n" + c.settings);
        // Taken after Settings has written the file and before the dialog exists, so any
        // difference at the end comes from the dialog.
        const QByteArray before = kivotest::ReadFile(UserIni());
        auto form = OpenDialog();
        EXPECT_EQ(form->EditSender->text(), QStringLiteral("graf@installateur.example"));
        // Neither this test nor Settings stores this address; the field is filled without an entry
        // from the user.
        EXPECT_EQ(form->EditBCC->text(), QStringLiteral("offerte@morvell.example")) << "shown to the user";
        EXPECT_EQ(form->EditServer->text(), QStringLiteral("smtp.installateur.example"));
        EXPECT_EQ(form->EditPort->text(), QStringLiteral("587"));
        EXPECT_TRUE(Disabled({form->EditSender, form->EditBCC, form->EditPort, form->LabelPort}));
        // isHidden() looks at the button's own state and therefore works on a dialog that was
        // never shown, where isVisible() would be false for every control.
        EXPECT_TRUE(form->ButAdmin->isHidden()) << "not an administrator";
        EXPECT_EQ(form->CheckBoxAuthenticate->isChecked(), c.authenticate);
        EXPECT_EQ(form->EditUserName->text(), c.user);
        EXPECT_EQ(form->EditPwd->text(), c.password);
        EXPECT_EQ(form->EditProxyServer->text(), c.proxy);
        EXPECT_EQ(form->EditProxyPort->text(), c.proxyPort);
        EXPECT_TRUE(c.authenticate ? Enabled(AuthenticationControls(*form)) : Disabled(AuthenticationControls(*form)));
        EXPECT_EQ(form->EditPwd->echoMode(), QLineEdit::Password);
        // Every string contains the empty string, so the check would fail for the cases without a
        // password.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(form->EditPwd->displayText().contains(c.password));
        }

        // The box switches the eight controls, both ways.
        form->CheckBoxAuthenticate->click();
        // The first click turns the stored state around, the second brings it back. A case that
        // starts ticked thus tests switching off first, and one that starts unticked tests
        // switching on first.
        EXPECT_TRUE(!c.authenticate ? Enabled(AuthenticationControls(*form)) : Disabled(AuthenticationControls(*form)));
        form->CheckBoxAuthenticate->click();
        EXPECT_EQ(kivotest::ReadFile(UserIni()), before) << "the dialog writes no settings";
    }
}

// The dialog speaks the user's language once it is active; what the user entered stays.
TEST_F(MailDialog, SpeaksTheDialogLanguage)
{
    const struct {
        int language;
        QString caption;
        QString settingsTab;
        QString send;
    } cases[] = {
        {1, QStringLiteral("Versand per Mail"), QStringLiteral("&Einstellungen"), QStringLiteral("&Senden")},
        {2, QStringLiteral("Envoi par courriel"), QStringLiteral("&Paramètres"), QStringLiteral("&Envoyer")},
        {3, QStringLiteral("Invio per mail"), QStringLiteral("&Impostazioni"), QStringLiteral("&Invia")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Settings("proxyinfo1=fritz\nproxyinfo2=" + EncryptPassword(QStringLiteral("Gehe1m!")).toUtf8() + "\n");
        // The language is set before the dialog is created, and each round builds a new dialog, so
        // no caption is left over from the round before.
        SetLanguage(c.language);
        auto form = OpenDialog();
        form->show();
        form->activateWindow();
        // activateWindow() only asks the window system for activation, which may come late or not
        // at all in a test run. The direct call makes the captions change in any case.
        form->FormActivate();
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->PageControl1->tabText(1), c.settingsTab);
        EXPECT_EQ(form->ActionSend->text(), c.send);
        // Recipient and password were filled in before the activation, so these checks would catch
        // a translation step that resets the fields.
        EXPECT_EQ(form->EditRecipient->text(), QStringLiteral("kunde@example.ch"));
        EXPECT_EQ(form->EditPwd->text(), QStringLiteral("Gehe1m!"));
        EXPECT_EQ(form->EditPwd->echoMode(), QLineEdit::Password);
    }
}

TEST_F(MailDialog, AnAdministratorMayChangeSenderBlindCopyAndPortButNotSeeThePassword)
{
    // The line status=99 makes this user an administrator; without it the button stays hidden, as
    // the first test checks.
    Settings("status=99\nproxyinfo1=fritz\nproxyinfo2=" + EncryptPassword(QStringLiteral("Gehe1m!")).toUtf8() + "\n");
    auto form = OpenDialog();
    ASSERT_FALSE(form->ButAdmin->isHidden());
    form->ButAdmin->click();
    EXPECT_TRUE(Enabled({form->EditSender, form->EditBCC, form->EditPort, form->LabelPort}));
    // The unlock opens the fields above but must leave the password masked, both in its mode and
    // in the text on screen.
    EXPECT_EQ(form->EditPwd->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(form->EditPwd->displayText().contains(QStringLiteral("Gehe1m!")));
}

TEST_F(MailDialog, AttachmentsAreAddedAndDeletedInListOrder)
{
    Settings("");
    auto form = OpenDialog();
    // One attachment is already listed here, but none is selected, and deleting depends on the
    // selection.
    EXPECT_FALSE(form->ActionDeleteAttachement->isEnabled());
    // Answers for the file choice, used up one per click; the empty one stands for a cancelled
    // choice. Three clicks therefore make three requests but add only two files, which gives 1 + 2
    // = 3 rows.
    chosenFiles = {out + QStringLiteral("/a.pdf"), out + QStringLiteral("/b.pdf"), QString()};
    for (int i = 0; i < 3; ++i)
        form->ButAdd->click();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].filter, QStringLiteral("Alle Dateien (*.*)|*.*"));
    ASSERT_EQ(form->LBAttachements->count(), 3) << "a cancelled choice adds nothing";
    // Row 1 is a.pdf, between the prepared attachment and b.pdf. Deleting from the middle shows
    // that the others keep their order.
    form->LBAttachements->setCurrentRow(1);
    EXPECT_TRUE(form->ActionDeleteAttachement->isEnabled());
    form->ButDelete->click();
    ASSERT_EQ(form->LBAttachements->count(), 2);
    EXPECT_EQ(form->LBAttachements->item(0)->text(), attachment);
    EXPECT_EQ(form->LBAttachements->item(1)->text(), out + QStringLiteral("/b.pdf"));
    // Several selected go together.
    form->LBAttachements->selectAll();
    form->ButDelete->click();
    EXPECT_EQ(form->LBAttachements->count(), 0);
    EXPECT_FALSE(form->ActionDeleteAttachement->isEnabled());
}

// The quote letter of the print dialog, through the installed mail dialog, to the mail server: the
// customer and the offer mailbox's blind copy get it, with the quote as PDF and one more file the
// user added.
TEST_F(MailDialog, TheQuoteLetterReachesTheMailServerWithItsPdf)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    // The stored text writes the ü as %000000FC. The check of the body further down expects "für",
    // so the text has to be decoded on its way into the mail.
    Settings(QStringLiteral("mailhost=127.0.0.1\nmailport=%1\n").arg(sink.Port()).toUtf8()
             + "mailtext=Besten Dank f%000000FCr Ihre Anfrage.\n");
    InstallPrintDefinitions(Prog());
    InstallOutputDialogs();
    // An empty function takes the place of the update check, so the print dialog starts none
    // during the test.
    PrintDialogServices().updateCheck = [] {};
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});

    cKIVOProject project;
    project.SetCaption(QStringLiteral("Schulhaus Müller"));
    project.SetPhoneNo(QStringLiteral("031 1"));
    project.SetMail(QStringLiteral("kunde@example.ch"));
    // The client's address carries no mail address, so the recipient checked below has to come
    // from the project's SetMail.
    const cAdresse client(QStringLiteral("Müller AG"), QStringLiteral("Weg 1\n"), QStringLiteral("3000"), QStringLiteral("Bern"),
                          QStringLiteral("Herr Müller"), {}, {}, {}, {});
    project.SetClientAddress(&client);
    auto article = std::make_unique<cHKProgPrjEleCustom>();
    // This article name is the text looked for in the received PDF, as proof that the quote's
    // content is in it.
    article->SetCustomData(cHKProgCustomData(25, QStringLiteral("Thermostatventil"), nullptr));
    project.AddElement(std::move(article));
    project.SetFileName(out + QStringLiteral("/Schulhaus.KIVO"));

    const QString extra = kivotest::WriteFile(out + QStringLiteral("/Plan.txt"), "Plan\r\n");
    chosenFiles = {extra};
    QString pdf;
    QStringList fields;
    // Registered before the print dialog is confirmed, because the mail dialog opens, sends and
    // closes within that one action. What the later checks need is copied out here, while the mail
    // dialog still exists.
    WhenShown([&](QDialog* d) {
        auto* mail = qobject_cast<TFrmSendMail*>(d);
        ASSERT_NE(mail, nullptr);
        fields = {mail->EditRecipient->text(), mail->EditTitle->text(), mail->EditSender->text()};
        ASSERT_EQ(mail->LBAttachements->count(), 1);
        pdf = mail->LBAttachements->item(0)->text();
        mail->ButAdd->click();
        mail->ButSend->click();
    });
    TFrmPrint form(nullptr);
    form.InitDialog(&project, options.get());
    // Form 7 is the quote letter and output 3 the mail; triggering the action then runs the whole
    // way to the mail server.
    form.RBForm7->click();
    form.RGOutput3->click();
    form.ActionOk->trigger();

    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail wurde gesendet.")});
    // An ASSERT inside the callback leaves only the callback, and the callback may not have run at
    // all. This check stops the test before fields[0] to fields[2] are read.
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], QStringLiteral("kunde@example.ch"));
    EXPECT_TRUE(fields[1].endsWith(project.GetQuoteNo())) << fields[1].toStdString();
    EXPECT_EQ(fields[2], QStringLiteral("graf@installateur.example"));
    EXPECT_TRUE(QFileInfo::exists(pdf)) << "a sent quote keeps its PDF";

    // The envelope lists the sender first and then each recipient. The blind copy has to appear
    // here and nowhere in the message itself, which is checked next.
    const QStringList envelope = QString::fromUtf8(sink.Part(1, QStringLiteral("envelope"))).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(envelope, QStringList({QStringLiteral("graf@installateur.example"), QStringLiteral("kunde@example.ch"),
                                     QStringLiteral("offerte@morvell.example")}));
    const QByteArray message = sink.Part(1, QStringLiteral("eml"));
    EXPECT_FALSE(message.contains("offerte@morvell.example")) << "a blind copy is not named in the mail";
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, QStringLiteral("subject"))), fields[1]);
    const QString body = QString::fromUtf8(sink.Part(1, QStringLiteral("body")));
    EXPECT_TRUE(body.contains(QStringLiteral("Besten Dank für Ihre Anfrage."))) << body.toStdString();

    // The PDF helpers work on a file path, so the received bytes are written out first. They must
    // match the sent file byte for byte, be accepted by the readers and contain the article.
    const QString received = kivotest::WriteFile(out + QStringLiteral("/received.pdf"),
                                                 sink.Part(1, QStringLiteral("attachment-1")));
    EXPECT_EQ(kivotest::ReadFile(received), kivotest::ReadFile(pdf));
    EXPECT_TRUE(pdftest::ReadersAccept(received));
    EXPECT_NE(pdftest::PdfText(received).find("Thermostatventil"), std::string::npos) << pdftest::PdfText(received);
    // Attachments are numbered from 1 in list order: the quote's PDF comes first, the file added
    // in the dialog second.
    EXPECT_EQ(sink.Part(1, QStringLiteral("attachment-2")), QByteArray("Plan\r\n"));
}

// A send that fails shows text 1037 and leaves the dialog open with every entry; the corrected
// entries then go out. An emptied blind-copy field sends no blind copy.
TEST_F(MailDialog, AFailedSendKeepsEveryEntryForASecondTry)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    Settings(QStringLiteral("status=99\nmailhost=127.0.0.2\nmailport=%1\n").arg(sink.Port()).toUtf8());
    const QByteArray before = kivotest::ReadFile(UserIni());
    auto form = OpenDialog();
    form->show();
    form->ButAdmin->click();
    form->EditBCC->clear();
    form->EditRecipient->setText(QStringLiteral("bauherr@example.ch"));

    // The cases build on each other, so their order matters. The wrong host is in place from the
    // start, but the missing library fails first; once the library is back the host fails, and
    // once the host is right only the missing file is left. That file is row 1, behind the
    // prepared attachment, and takeItem hands over ownership, hence the delete.
    const struct {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } failures[] = {
        {"no mail library", [&] { QFile::remove(Prog() + QStringLiteral("libVXMAPI32.so")); },
         [&] { QFile::link(QStringLiteral(KIVO_DIST_DIR "/libVXMAPI32.so"), Prog() + QStringLiteral("libVXMAPI32.so")); }},
        {"no server there", [] {}, [&] { form->EditServer->setText(QStringLiteral("127.0.0.1")); }},
        {"a missing attachment", [&] { form->LBAttachements->addItem(out + QStringLiteral("/gone.pdf")); },
         [&] { delete form->LBAttachements->takeItem(1); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        f.breakIt();
        Send(*form);
        EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail konnte nicht gesendet werden.")});
        EXPECT_TRUE(form->isVisible());
        EXPECT_NE(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->EditRecipient->text(), QStringLiteral("bauherr@example.ch"));
        EXPECT_EQ(form->EditTitle->text(), QStringLiteral("Offerte Q7"));
        // The text field gives its line breaks back as a bare \n, so the expected text is
        // converted from \r\n before the comparison.
        EXPECT_EQ(form->MemoMessage->toPlainText(),
                  QStringLiteral("Grüezi\r\n\r\nDie Offerte liegt bei.").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(form->LBAttachements->item(0)->text(), attachment);
        f.mendIt();
    }
    // None of the three failed tries may have delivered a mail. The send that follows is therefore
    // number 1 in the sink.
    EXPECT_EQ(sink.Received(), 0);
    Send(*form);
    EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail wurde gesendet.")});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Just the sender and one recipient: emptying the field must not bring the preset blind copy
    // back.
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, QStringLiteral("envelope"))).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("graf@installateur.example"), QStringLiteral("bauherr@example.ch")}));
    EXPECT_EQ(sink.Part(1, QStringLiteral("attachment-1")), QByteArray("Offerte\r\n"));
    EXPECT_EQ(kivotest::ReadFile(UserIni()), before) << "what the user changed was for this mail only";
}

// The login goes to the proxy as the user sees it in the dialog: typed over the stored one, and
// none once the box is unticked.
TEST_F(MailDialog, SendsTheLoginTheUserSees)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    LoginProxy proxy(sink.Port(), QStringLiteral("neu"), QStringLiteral("Geheim9"));
    ASSERT_TRUE(proxy.Running()) << "tinyproxy (scripts/install-deps --tests)";
    // Asked for while the sink and the proxy already hold their ports, so it differs from both.
    const int deadPort = FreePort();
    // The stored login alt/alt differs from the neu/Geheim9 the proxy accepts, so a mail gets
    // through the proxy only if the typed login replaces the stored one.
    Settings(
        QStringLiteral("mailhost=127.0.0.1\nmailport=%1\nproxyserver=127.0.0.1\nproxyport=%2\nproxyinfo1=alt\nproxyinfo2=%3\n")
            .arg(sink.Port())
            .arg(proxy.Port())
            .arg(EncryptPassword(QStringLiteral("alt")))
            .toUtf8());

    // Each case opens a new dialog from the same stored settings, so edits do not carry over. In
    // the last one a send that still used the proxy would meet a port without a listener, so its
    // arrival shows a direct connection.
    const struct {
        const char* name;
        std::function<void(TFrmSendMail&)> edit;
        bool arrives;
    } cases[] = {
        {"the stored login, which the proxy refuses", [](TFrmSendMail&) {}, false},
        {"the login the user typed",
         [](TFrmSendMail& f) {
             f.EditUserName->setText(QStringLiteral("neu"));
             f.EditPwd->setText(QStringLiteral("Geheim9"));
         },
         true},
        {"the box unticked: no proxy at all, not even a dead one",
         [&](TFrmSendMail& f) {
             f.EditProxyPort->setText(QString::number(deadPort));
             f.CheckBoxAuthenticate->click();
         },
         true},
    };
    // The number of mails that should have arrived so far: 0, 1 and 2 after the three cases. It
    // also serves as the number of the newest mail in the sink, which counts from 1.
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = OpenDialog();
        ASSERT_TRUE(form->CheckBoxAuthenticate->isChecked());
        c.edit(*form);
        Send(*form);
        if (c.arrives) {
            ++expected;
            EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail wurde gesendet.")});
            EXPECT_EQ(sink.Part(expected, QStringLiteral("attachment-1")), QByteArray("Offerte\r\n"));
        } else {
            EXPECT_EQ(ShownTexts(), QStringList{QStringLiteral("Die Mail konnte nicht gesendet werden.")});
        }
        // Checked after a refused login too, where the count must not have moved.
        EXPECT_EQ(sink.Received(), expected);
    }
}

// The mail method: the library's own transfer unless "noindymail" (the default) keeps it out, and
// the method "mailprog" names before every other.
TEST_F(MailDialog, TheMailMethodFollowsTheSettings)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    // From here on the client succeeds, so a mail handed to it ends with the "ready to send" text
    // instead of a failure.
    MailClient(0);
    const QByteArray server = QStringLiteral("mailhost=127.0.0.1\nmailport=%1\n").arg(sink.Port()).toUtf8();
    // The sink counts over the whole loop, so the 1 in the last two cases means that no further
    // mail arrived. The last case leaves the own transfer switched on and still expects the
    // client, since "mailprog" goes first.
    const struct {
        const char* name;
        QByteArray settings;
        bool ownTransfer;
        QString shown;
        int receivedSoFar;
        bool client;
    } cases[] = {
        {"own transfer", "", true, QStringLiteral("Die Mail wurde gesendet."), 1, false},
        {"noindymail by default: the mail client", "", false, QStringLiteral("Die Mail liegt zum Senden bereit."), 1, true},
        {"mailprog first", "mailprog=mapi\n", true, QStringLiteral("Die Mail liegt zum Senden bereit."), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script appends, so without this the arguments from the second case would still be
        // there in the third and hide a client that was not called.
        QFile::remove(clientArguments);
        // The form of the previous round is destroyed at the end of its loop pass, so no dialog
        // still points to the object replaced here.
        options = std::make_unique<cHKProgOptions>(); // the flags are read once per options object
        Settings(server + c.settings, c.ownTransfer);
        auto form = OpenDialog();
        Send(*form);
        EXPECT_EQ(ShownTexts(), QStringList{c.shown});
        EXPECT_EQ(sink.Received(), c.receivedSoFar);
        // Checked in both directions: the client must run when it is expected, and must not be
        // called when the library sends the mail itself.
        EXPECT_EQ(!ClientArguments().isEmpty(), c.client);
        if (c.client) {
            EXPECT_TRUE(ClientArguments().contains(QStringLiteral("kunde@example.ch")));
        }
    }
}

} // namespace
