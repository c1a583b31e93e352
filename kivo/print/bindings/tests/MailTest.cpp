/*
 * Sends mails through the mail binding and checks what comes out at the far end: a local SMTP
 * server for the binding's own transfer, or a script in place of xdg-email for the desktop's
 * client. Each mail runs in the same order: construct, setMailHost when SMTP is used, newMail,
 * attachments and blind copies, method priority, sendMail. The answer of sendMail tells the way
 * taken or the error, and the tests compare it as well as the content received. The last tests
 * cover how a method number is found from a text and what is left without a usable library.
 */
#include "kivo/print/bindings/ClsVEXOMAPIDLL.h"
#include "kivo/print/bindings/testing/SmtpSink.h"
#include "kivo/print/bindings/tests/BindingsFixture.h"
#include "outside/vxmapi32/Vxmapi32.h"
#include "platform/Ansi.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Links the full library under its first name; tests of the fallback name or of a failed load
// remove that link before they construct a binding.
class Mail : public BindingsFixture {
protected:
    void SetUp() override
    {
        BindingsFixture::SetUp();
        InstallLibrary(QStringLiteral("VXMAPI32.DLL"));
    }
};

// Callers pass constData() of the returned temporary, which lives until the end of that call's
// full expression and must not be kept in a pointer variable.
QByteArray Ansi(const QString& text)
{
    return platform::ToAnsi(text);
}

// Every byte value once, and a few runs of line ends and dots that a careless transfer would alter.
QByteArray BinaryContent()
{
    // The result is 256 + 14 + 5000 = 5270 bytes and the same on each call, so a test can call it
    // again for the comparison.
    QByteArray content;
    for (int i = 0; i < 256; ++i)
        content.append(char(i));
    // The length is given because the count of 14 takes in the zero that closes the literal after
    // its 13 characters.
    content.append("\r\n.\r\n..\n.\r\n\r\n", 14);
    // 7919 leaves 239 when divided by 256, so the bytes run 0, 239, 222 and so on; as 239 is odd,
    // each run of 256 steps meets every byte value once.
    for (int i = 0; i < 5000; ++i)
        content.append(char((i * 7919) & 0xFF));
    return content;
}

// The mail output as the print dialog sends it: own transfer to the mail server, PDF attached.
TEST_F(Mail, SmtpMailArrivesWithItsAttachmentByteForByte)
{
    SmtpSink sink;
    // Port 0 means the server did not start; going on would only report misleading transfer
    // errors.
    ASSERT_GT(sink.Port(), 0);
    const QString attachment = kivotest::WriteFile(kivotest::NewFolder() + QStringLiteral("/Offerte Müller.pdf"),
                                                   BinaryContent());
    {
        cVEXO_MAPI_DLL mail(0, 0);
        ASSERT_TRUE(mail.IsValid());
        mail.setMailHost("127.0.0.1", sink.Port(), "offerte@example.org",
                         Ansi(QStringLiteral("Müller \"Wärme\" AG")).constData());
        // The body holds a line with a single dot, which ends the message in SMTP unless the
        // sender doubles it; a body cut off there would fail the comparison below.
        mail.newMail(Ansi(QStringLiteral("Offerte Nr. 4711 – Heizkörper")).constData(),
                     Ansi(QStringLiteral("Sehr geehrte Damen und Herren\r\n\r\n.\r\nanbei die Offerte.\r\n")).constData(),
                     "kunde@example.org");
        mail.addAttachement(Ansi(attachment).constData());
        mail.addBCC("archiv@example.org");
        mail.setMAPIPriority(mail.getMAPIType(QStringLiteral("Indy")), 0);
        EXPECT_EQ(mail.sendMail(), 1);
    }
    // The blind copy has to be a recipient in the envelope although it must not appear in the
    // headers checked further down.
    EXPECT_EQ(sink.Part(1, "envelope"), "offerte@example.org\nkunde@example.org\narchiv@example.org\n");
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "subject")), QStringLiteral("Offerte Nr. 4711 – Heizkörper"));
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "body")),
              QStringLiteral("Sehr geehrte Damen und Herren\r\n\r\n.\r\nanbei die Offerte.\r\n"));
    // The server numbers attachments from 1, in the order in which they were added.
    EXPECT_EQ(sink.Part(1, "attachment-1"), BinaryContent());
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "attachment-1.name")), QStringLiteral("Offerte Müller.pdf"));
    const QByteArray raw = sink.Part(1, "eml");
    EXPECT_FALSE(raw.contains("archiv@")) << "the blind copy is not in the headers";
    EXPECT_TRUE(raw.contains("\nTo: kunde@example.org")); // the server joins lines with LF
}

// Umlauts in the subject, the sender's name and the file names arrive as the user typed them,
// while the head of the message stays 7-bit: every text that is not plain ASCII goes as encoded
// words of at most 75 characters (a long subject as several), a file name as RFC 2231 parameter.
TEST_F(Mail, UmlautsInSubjectNameAndFileNamesArriveDecodedAndTheHeadStaysAscii)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    // Too long for a single encoded word of 75 characters, so the reader must join several without
    // gaps or broken umlauts.
    const QString subject = QStringLiteral("Offerte Nr. 4711 – Heizkörper und Deckenstrahlplatten für das "
                                           "Mehrfamilienhaus Zürichstrasse 12, Schlieren");
    const QString sender = QStringLiteral("Bürgi-Schläfli Wärmetechnik AG");
    const QString folder = kivotest::NewFolder();
    const QString offer = kivotest::WriteFile(folder + QStringLiteral("/Offerte Bürgi-Schläfli.pdf"), BinaryContent());
    // 18 bytes repeated 300 times give 5400 bytes of plain text with CR LF line ends, which must
    // survive as exactly as the binary file does.
    const QByteArray plan = QByteArray("Grundriss, 2. OG\r\n").repeated(300);
    // The quotation marks in the name would end a quoted header parameter early if they were
    // written as they are.
    const QString planFile = kivotest::WriteFile(folder + QStringLiteral("/Plan \"OG\".txt"), plan);
    {
        cVEXO_MAPI_DLL mail(0, 0);
        ASSERT_TRUE(mail.IsValid());
        mail.setMailHost("127.0.0.1", sink.Port(), "offerte@example.org", Ansi(sender).constData());
        mail.newMail(Ansi(subject).constData(), Ansi(QStringLiteral("Grüezi\r\n")).constData(), "kunde@example.org");
        mail.addAttachement(Ansi(offer).constData());
        mail.addAttachement(Ansi(planFile).constData());
        mail.setMAPIPriority(mail.getMAPIType(QStringLiteral("Indy")), 0);
        EXPECT_EQ(mail.sendMail(), 1);
    }
    EXPECT_EQ(sink.Part(1, "envelope"), "offerte@example.org\nkunde@example.org\n");
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "subject")), subject);
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "from-name")), sender);
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "body")), QStringLiteral("Grüezi\r\n"));
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "attachment-1.name")), QStringLiteral("Offerte Bürgi-Schläfli.pdf"));
    EXPECT_EQ(sink.Part(1, "attachment-1"), BinaryContent());
    EXPECT_EQ(QString::fromUtf8(sink.Part(1, "attachment-2.name")), QStringLiteral("Plan \"OG\".txt"));
    EXPECT_EQ(sink.Part(1, "attachment-2"), plan);
    const QByteArray raw = sink.Part(1, "eml");
    // Without this stop an empty message would pass the loop below, which would find no byte to
    // object to.
    ASSERT_FALSE(raw.isEmpty());
    for (const QByteArray& line : raw.split('\n')) {
        // The cast to uchar matters where char is signed: an 8-bit byte would be negative there
        // and pass the comparison with 128.
        for (char c : line)
            EXPECT_LT(uchar(c), 128) << "an 8-bit byte in: " << line.toStdString();
        // Matches one encoded word, that is charset, B or Q, and the coded text between "=?" and
        // "?="; the captured length includes these marks, as the limit of 75 does.
        static const QRegularExpression word(QStringLiteral(R"(=\?[^?]+\?[BbQq]\?[^?]*\?=)"));
        for (auto m = word.globalMatch(QString::fromLatin1(line)); m.hasNext();)
            EXPECT_LE(m.next().capturedLength(), 75) << line.toStdString();
    }
}

// A line break in a text of the caller cannot start a header line of its own, and an address that
// is no plain address is refused instead of sent without it.
TEST_F(Mail, CallerTextsCannotAddHeaderLinesOrRecipients)
{
    SmtpSink sink;
    ASSERT_GT(sink.Port(), 0);
    {
        cVEXO_MAPI_DLL mail(0, 0);
        // The line break sits in the sender's name here and in the subject on the next line, so
        // both ways into the headers are tried in one mail.
        mail.setMailHost("127.0.0.1", sink.Port(), "offerte@example.org", "KIVO\r\nBcc: boese@example.org");
        mail.newMail("Betreff\r\nBcc: boese@example.org", "Text", "kunde@example.org");
        mail.setMAPIPriority(1, 0);
        EXPECT_EQ(mail.sendMail(), 1);
    }
    const QByteArray raw = sink.Part(1, "eml");
    EXPECT_EQ(sink.Part(1, "envelope"), "offerte@example.org\nkunde@example.org\n");
    // Looks for the word at the start of a line only; the text itself may remain, and does so
    // inside the sender's name.
    EXPECT_FALSE(raw.contains("\nBcc:"));
    // The name reads as one line, and a reader takes it.
    EXPECT_EQ(sink.Part(1, "from-name"), "KIVO Bcc: boese@example.org");
    // In turn: a line break, two recipients in one text, a leading dash, no at sign, and an empty
    // text. Each gets a new binding, so no earlier mail's state can decide the answer.
    for (const char* address : {"kunde@example.org\r\nBcc: boese@example.org", "a@b, boese@example.org",
                                "-oProxyCommand=x@example.org", "keine-adresse", ""}) {
        cVEXO_MAPI_DLL mail(0, 0);
        mail.setMailHost("127.0.0.1", sink.Port(), "offerte@example.org", "KIVO");
        mail.newMail("Betreff", "Text", address);
        mail.setMAPIPriority(1, 0);
        EXPECT_EQ(mail.sendMail(), VXMAPI_ERR_ADDRESS) << address;
    }
    // Just the first mail has arrived; the five refused addresses sent nothing.
    EXPECT_EQ(sink.Received(), 1);
}

TEST_F(Mail, FailedTransferIsNoSuccess)
{
    int port = 0;
    {
        // The port is read while the server runs; the end of the block stops it, so the transfer
        // below meets a closed port.
        SmtpSink sink; // a port that was just free and no longer listens
        port = sink.Port();
    }
    ASSERT_GT(port, 0);
    cVEXO_MAPI_DLL mail(0, 0);
    mail.setMailHost("127.0.0.1", port, "offerte@example.org", "KIVO");
    mail.newMail("Betreff", "Text", "kunde@example.org");
    mail.setMAPIPriority(1, 0);
    mail.setMAPIPriority(2, 99);
    mail.setMAPIPriority(4, 99);
    EXPECT_EQ(mail.sendMail(), VXMAPI_ERR_TRANSFER);

    cVEXO_MAPI_DLL missing(0, 0);
    missing.setMailHost("127.0.0.1", port, "offerte@example.org", "KIVO");
    missing.newMail("Betreff", "Text", "kunde@example.org");
    // The port is as dead as before, yet the answer must name the attachment and not the transfer.
    missing.addAttachement("/nowhere/offer.pdf");
    missing.setMAPIPriority(2, 99);
    missing.setMAPIPriority(4, 99);
    EXPECT_EQ(missing.sendMail(), VXMAPI_ERR_ATTACHMENT);
}

// The other methods hand the mail to the desktop's mail client, started without a shell.
TEST_F(Mail, MailClientGetsTheMailAsArguments)
{
    // Has to be in place before the mail is sent, as it puts its folder at the front of PATH.
    const QString record = InstallRecorder(QStringLiteral("xdg-email"));
    // The name holds a space, a semicolon and a $( ) form: a shell would split or run it, while an
    // argument vector keeps it whole.
    const QString attachment = kivotest::WriteFile(kivotest::NewFolder() + QStringLiteral("/a b;$(x).pdf"), "pdf");
    {
        cVEXO_MAPI_DLL mail(0, 0);
        mail.newMail(Ansi(QStringLiteral("Offerte – 4711")).constData(), "Zeile 1\r\n$(touch /tmp/x) `id`", "kunde@example.org");
        mail.addAttachement(Ansi(attachment).constData());
        mail.addBCC("archiv@example.org");
        mail.setMAPIPriority(mail.getMAPIType(QStringLiteral("MAPI")), 0);
        EXPECT_EQ(mail.sendMail(), 2);
    }
    // The recorder writes one argument per line, so the body of two lines fills two entries, the
    // first still ending in its CR. The recipient comes last, without an option before it.
    EXPECT_EQ(RecordedArguments(record),
              (QStringList{"--utf8", "--subject", "Offerte – 4711", "--body", "Zeile 1\r", "$(touch /tmp/x) `id`", "--bcc",
                           "archiv@example.org", "--attach", attachment, "kunde@example.org"}));
}

TEST_F(Mail, MailClientFailureIsNoSuccess)
{
    // The script ends with 3 but moves its record into place first, so the arguments can still be
    // read after the failure.
    const QString record = InstallRecorder(QStringLiteral("xdg-email"), 3);
    cVEXO_MAPI_DLL mail(0, 0);
    mail.newMail("Betreff", "Text", "kunde@example.org");
    mail.setMAPIPriority(4, 0);
    EXPECT_EQ(mail.sendMail(), VXMAPI_ERR_CLIENT);
    EXPECT_FALSE(RecordedArguments(record).isEmpty());
}

TEST_F(Mail, AClientThatStaysOpenDoesNotHoldTheCaller)
{
    // A client that stays until the user sends the mail (here 5 s): the send answers at once.
    const QString bin = kivotest::NewFolder(QStringLiteral("slowbin"));
    // The script makes this file before it sleeps, so its presence proves that the client really
    // ran.
    const QString started = bin + QStringLiteral("/started");
    kivotest::WriteFile(bin + QStringLiteral("/xdg-email"),
                        QStringLiteral("#!/bin/sh\ntouch '%1'\nsleep 5\n").arg(started).toUtf8());
    QFile::setPermissions(bin + QStringLiteral("/xdg-email"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    cVEXO_MAPI_DLL mail(0, 0);
    mail.newMail("Betreff", "Text", "kunde@example.org");
    mail.setMAPIPriority(4, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(mail.sendMail(), VXMAPI_SENT_CLIENT);
    // Well under the client's five seconds, with room for a slow machine; a send that waited for
    // the client to end would exceed it.
    EXPECT_LT(clock.elapsed(), 2000);
    // Looked at without waiting, so sendMail must not answer before the client has begun to run.
    EXPECT_TRUE(QFileInfo::exists(started));
    qputenv("PATH", path);
}

// Needs neither the fixture nor a library, as MethodNumberOfText is static and works on the text
// alone.
TEST(MailMethods, TextTestsMapTheUserSettingToMethodNumbers)
{
    // The order and the case of the tests both count. "indy und mapi" gives 1, so Indy wins over
    // MAPI; "INDY SMTP" and "mailto URL" match in either case, while "OutLook OLE" gives 3 but
    // "outlook ole" 0. 0 means that no method was recognised.
    const struct {
        const char* text;
        int method;
    } cases[] = {
        {"Indy", 1},
        {"INDY SMTP", 1},
        {"indy und mapi", 1},
        {"Simple MAPI", 2},
        {"OutLook OLE", 3},
        {"outlook ole", 0},
        {"Mailto URI", 4},
        {"mailto URL", 4},
        {"Thunderbird CLI", 5},
        {"thunderbird cli", 5},
        {"OUTLOOK CLI", 6},
        {"outlook cli", 0},
        {"Outlook", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cVEXO_MAPI_DLL::MethodNumberOfText(QString::fromUtf8(c.text)), c.method) << c.text;
}

TEST_F(Mail, LibraryMethodNamesWinOverTheTextTests)
{
    cVEXO_MAPI_DLL mail(0, 0);
    ASSERT_TRUE(mail.IsValid());
    EXPECT_EQ(mail.getMAPIType(QStringLiteral("MAILTO URI")), 4);
    EXPECT_EQ(mail.getMAPIType(QStringLiteral("Outlook CLI")), 6) << "no such name: the text tests answer";
    // Without an entry and a binding the callback answers -99 and touches neither.
    EXPECT_EQ(cVEXO_MAPI_DLL::MethodCallback(1, nullptr, nullptr), -99);
    vexomapi_method entry{};
    entry.number = 9;
    // Six bytes are the five letters and their closing zero.
    std::memcpy(entry.name, "named", 6);
    EXPECT_EQ(cVEXO_MAPI_DLL::MethodCallback(1, &entry, &mail), 0) << "outside a question it adds nothing";
}

TEST_F(Mail, WithoutTheLibraryOnlyTheTextTestsAnswer)
{
    QFile::remove(Prog() + QStringLiteral("libVXMAPI32.so"));
    const QString record = InstallRecorder(QStringLiteral("xdg-email"));
    cVEXO_MAPI_DLL mail(0, 0);
    EXPECT_FALSE(mail.IsValid());
    EXPECT_EQ(beeps, 1);
    // The text tests work without the library, so a user setting still gives its method number,
    // although sendMail then answers -8.
    EXPECT_EQ(mail.getMAPIType(QStringLiteral("mailto uri")), 4);
    mail.newMail("Betreff", "Text", "kunde@example.org");
    EXPECT_EQ(mail.sendMail(), -8);
    EXPECT_TRUE(display.shown.isEmpty());

    // The second name is looked for in the program folder too.
    QFile::link(QStringLiteral(KIVO_DIST_DIR "/libVXMAPI32.so"), Prog() + QStringLiteral("libVEXOMAPI.so"));
    // The first name is still missing, so this binding beeps again before it takes the second
    // name: two beeps in all.
    cVEXO_MAPI_DLL second(0, 0);
    EXPECT_TRUE(second.IsValid());
    EXPECT_EQ(beeps, 2);
}

TEST_F(Mail, LibraryWithoutReleaseOrWithAnotherAccessTextIsInvalid)
{
    {
        // A refused access text makes the binding invalid silently; the message further down
        // belongs to missing exports.
        WriteProgramIni("[libraries]\nvxmapi32=falsch\n");
        cVEXO_MAPI_DLL mail(0, 0);
        EXPECT_FALSE(mail.IsValid());
        EXPECT_TRUE(display.shown.isEmpty());
    }
    QFile::remove(Prog() + QStringLiteral("libVXMAPI32.so"));
    // The same partial library leaves the Excel binding valid, but this binding needs an export
    // that it lacks and reports it.
    InstallPartialLibrary(QStringLiteral("VXMAPI32.DLL"));
    cVEXO_MAPI_DLL mail(0, 0);
    EXPECT_FALSE(mail.IsValid());
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("Fehler beim Initialisieren der VEXOMAPI-DLL"));
    // An invalid binding can still be called: the send answers -8, as it does when no library was
    // found.
    EXPECT_EQ(mail.sendMail(), -8);
}

} // namespace
