/*
 * Checks both ends of a command's way into the updater: parsing and executing its text, and
 * rebuilding that text from channel messages. The FileCommand tests run real commands on small
 * files below a folder of their own, with the program file's path pointed there, and judge them by
 * file contents, log lines and Failed(). The CommandChannel tests need no files: Messages cuts a
 * text into pairs of numbers, and a cCommandReceiver has to give the same text back or refuse
 * further use.
 */
#include "patchrun/Clscommand.h"

#include "patchrun/ClsFileReplace.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class FileCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = kivotest::NewFolder("command");
        platform::OverrideProgramFile(m_dir + "/bin/Patchrun");
    }
    // The override is not tied to the fixture object, so it has to be replaced after each test;
    // otherwise later tests would still resolve paths against this folder.
    void TearDown() override { platform::OverrideProgramFile(QString()); }

    // With the source's digest as the update library sends it (of no file when it is missing).
    QByteArray Text(const QString& target, const QString& source) const
    {
        // For a missing source, 64 filler characters stand in the digest field, so that the
        // command gets past the demand for a digest and fails on the source itself.
        const QByteArray digest = patchrun::Digest(source);
        return "4711?\?" + target.toUtf8() + '?' + source.toUtf8() + "??" + (digest.isEmpty() ? QByteArray(64, 'a') : digest);
    }
    QString m_dir;
};

TEST_F(FileCommand, ParsesTheFiveFieldsOfACommandText)
{
    struct Case {
        QByteArray text;
        int id;
        QString name, target, source, log;
        bool valid;
    };
    // An empty or absent log field falls back to the program file's path with the extension LOG,
    // hence the folder set in SetUp.
    const QString defaultLog = m_dir + "/bin/Patchrun.LOG";
    // The rows cover the edges: a leading quote is dropped while an inner one stays, "abc" gives
    // id 0 and is invalid without a name, id 0 with a name is valid, and a missing source makes a
    // command invalid.
    const Case cases[] = {
        {"4711?\?/p/a.exe?/t/a.exe?", 4711, "", "/p/a.exe", "/t/a.exe", defaultLog, true},
        {"4711?\?/p/a.exe?/t/a.exe?/l/x.log", 4711, "", "/p/a.exe", "/t/a.exe", "/l/x.log", true},
        {"4711?\?/p/a.exe?/t/a.exe?/l/x.log?ignored?more", 4711, "", "/p/a.exe", "/t/a.exe", "/l/x.log", true},
        {"\"12?n\"ame?/p/a?/t/a", 12, "n\"ame", "/p/a", "/t/a", defaultLog, true},
        {"abc?\?/p/a?/t/a", 0, "", "/p/a", "/t/a", defaultLog, false},
        {"0?NoSuchProgramXyz?/p/a?/t/a", 0, "NoSuchProgramXyz", "/p/a", "/t/a", defaultLog, true},
        {"5?\?/p/a", 5, "", "/p/a", "", defaultLog, false},
        {"", 0, "", "", "", defaultLog, false},
        {"7?\?C:\\p\\a.exe?C:\\t\\a.exe?", 7, "", platform::ToNativePath("C:\\p\\a.exe"), platform::ToNativePath("C:\\t\\a.exe"),
         defaultLog, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const cCommand command(c.text);
        // Even an invalid text yields an active command; being active and being valid are separate
        // states.
        EXPECT_TRUE(command.IsActive());
        EXPECT_EQ(command.GetProcessId(), c.id);
        EXPECT_EQ(command.GetProcessName(), c.name);
        EXPECT_EQ(command.GetTarget(), c.target);
        EXPECT_EQ(command.GetSource(), c.source);
        EXPECT_EQ(command.GetLogFile(), c.log);
        EXPECT_EQ(command.IsValid(), c.valid);
    }
    // The log prefix shows the name only where the text has one: "0 - sh" here, plain "4711"
    // below.
    cCommand withName("0?sh?/p/a?/t/a");
    withName.AddLog("x");
    EXPECT_EQ(withName.GetLogText(), QByteArray("Process [0 - sh] x\r\n"));
    cCommand withId("4711?\?/p/a?/t/a");
    withId.AddLog("y");
    EXPECT_EQ(withId.GetLogText(), QByteArray("Process [4711] y\r\n"));
}

TEST_F(FileCommand, ReplacesTheTargetAndKeepsTheOldFileAsBackup)
{
    const QString target = kivotest::WriteFile(m_dir + "/prog/a.exe", "old");
    // The backup's name swaps the extension, a.exe to a.BAK, so this file is in the way and must
    // end up holding "old".
    const QString oldBackup = kivotest::WriteFile(m_dir + "/prog/a.BAK", "older");
    const QString source = kivotest::WriteFile(m_dir + "/dl/a.exe", "new");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    cCommand command(Text(target, source));
    command.Execute();
    EXPECT_FALSE(command.Failed());
    EXPECT_EQ(kivotest::ReadFile(target), "new");
    EXPECT_EQ(kivotest::ReadFile(oldBackup), "old");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_TRUE(QFile::permissions(target) & QFile::ExeOwner) << "a program stays a program";
    EXPECT_EQ(command.GetLogLines(), QStringList({"Process [4711] backup file created", "Process [4711] file replaced"}));

    // Run once: an inactive command does nothing.
    command.Deactivate();
    kivotest::WriteFile(source, "newer");
    command.Execute();
    EXPECT_EQ(kivotest::ReadFile(target), "new");
    // Still two lines: the second Execute did not even log.
    EXPECT_EQ(command.GetLogLines().size(), 2);
}

TEST_F(FileCommand, ATargetThatDoesNotExistYetIsCreated)
{
    const QString source = kivotest::WriteFile(m_dir + "/dl/new.dll", "new");
    const QString target = m_dir + "/prog/new.dll";
    // Only the file is missing, not its folder; with nothing to keep, no backup may appear.
    QDir().mkpath(m_dir + "/prog");
    cCommand command(Text(target, source));
    command.Execute();
    EXPECT_EQ(kivotest::ReadFile(target), "new");
    EXPECT_FALSE(QFileInfo::exists(m_dir + "/prog/new.BAK"));
}

TEST_F(FileCommand, AFailedReplacementLeavesTheOldFileInPlace)
{
    const QString target = kivotest::WriteFile(m_dir + "/prog/a.exe", "old");
    {
        // The source is missing: the program is not left without its file.
        cCommand command(Text(target, m_dir + "/dl/missing.exe"));
        command.Execute();
        EXPECT_TRUE(command.Failed());
        EXPECT_EQ(kivotest::ReadFile(target), "old");
        // The order of the lines shows that the backup is made before the source is looked at, so
        // a backup may exist although nothing was replaced.
        EXPECT_EQ(command.GetLogLines(),
                  QStringList({"Process [4711] backup file created", "Process [4711] invalid source file name"}));
    }
    {
        // The new file cannot be written beside the target: the copy fails.
        const QString source = kivotest::WriteFile(m_dir + "/dl/b.exe", "new");
        // A folder with content occupies the name a.exe.prnew~, so no file can be created there,
        // and a plain delete cannot clear it.
        QDir().mkpath(target + ".prnew~/blocked");
        cCommand command(Text(target, source));
        command.Execute();
        EXPECT_TRUE(command.Failed());
        EXPECT_EQ(kivotest::ReadFile(target), "old");
        EXPECT_TRUE(command.GetLogLines().contains("Process [4711] file replacing failed"));
        // The source is given up only after a successful replacement.
        EXPECT_TRUE(QFileInfo::exists(source));
    }
    {
        // The target's folder is gone: the backup cannot be made, nothing else is touched.
        const QString source = kivotest::WriteFile(m_dir + "/dl/c.exe", "new");
        // The target is itself a folder with content, which cannot be backed up as a file.
        const QString folderTarget = m_dir + "/prog/sub";
        QDir().mkpath(folderTarget + "/x");
        cCommand command(Text(folderTarget, source));
        command.Execute();
        EXPECT_TRUE(command.Failed());
        EXPECT_TRUE(QFileInfo::exists(source));
        EXPECT_TRUE(QFileInfo(folderTarget).isDir());
    }
}

TEST_F(FileCommand, ReplacesNothingWithoutTheDigestOfItsSource)
{
    const QString target = kivotest::WriteFile(m_dir + "/prog/a.exe", "old");
    const QString source = kivotest::WriteFile(m_dir + "/dl/a.exe", "new");
    // Three refusals: no digest field, a well-formed digest of another file's content, and a word
    // that is no digest. Each must come before the backup step.
    for (const QByteArray& text : {"4711?\?" + target.toUtf8() + '?' + source.toUtf8() + '?',
                                   "4711?\?" + target.toUtf8() + '?' + source.toUtf8() + "??" + patchrun::Digest(target),
                                   "4711?\?" + target.toUtf8() + '?' + source.toUtf8() + "??nodigest"}) {
        cCommand command(text);
        command.Execute();
        EXPECT_TRUE(command.Failed()) << text.constData();
        EXPECT_EQ(kivotest::ReadFile(target), "old");
        EXPECT_FALSE(QFileInfo::exists(m_dir + "/prog/a.BAK")) << "nothing is touched";
        EXPECT_TRUE(QFileInfo::exists(source));
    }
}

// Both a.exe and a.dll would be kept as a.BAK. The second command must not overwrite what the
// first one saved in the same run, so it appends to the full name: a.dll.BAK.
TEST_F(FileCommand, TargetsThatShareABackupNameKeepBothBackups)
{
    const QString exe = kivotest::WriteFile(m_dir + "/prog/a.exe", "old exe");
    const QString dll = kivotest::WriteFile(m_dir + "/prog/a.dll", "old dll");
    cCommand first(Text(exe, kivotest::WriteFile(m_dir + "/dl/a.exe", "new exe")));
    cCommand second(Text(dll, kivotest::WriteFile(m_dir + "/dl/a.dll", "new dll")));
    first.Execute();
    second.Execute();
    EXPECT_EQ(kivotest::ReadFile(m_dir + "/prog/a.BAK"), "old exe");
    EXPECT_EQ(kivotest::ReadFile(m_dir + "/prog/a.dll.BAK"), "old dll");
    EXPECT_EQ(kivotest::ReadFile(exe), "new exe");
    EXPECT_EQ(kivotest::ReadFile(dll), "new dll");
}

// Short chunks are filled with NUL: "12345" at offset 4 gives "5" and three NULs, and an offset at
// the text's end gives four.
QByteArray Chunk(const QByteArray& text, int offset)
{
    QByteArray four = text.mid(offset, 4);
    four.append(QByteArray(4 - four.size(), '\0'));
    return four;
}

// The first byte lands highest: "1234" becomes 0x31323334. The quint8 casts keep bytes from 0x80
// up, such as 0xE4, from turning negative and spoiling the others.
qint64 Packed(const QByteArray& four)
{
    return (qint64(quint8(four[0])) << 24) | (quint8(four[1]) << 16) | (quint8(four[2]) << 8) | quint8(four[3]);
}

// Sends a text as the update library does: a header with size n + 4, then chunks up to offset n.
std::vector<std::pair<qint64, qint64>> Messages(const QByteArray& text)
{
    std::vector<std::pair<qint64, qint64>> messages{{cCommandReceiver::kHeader, text.size() + 4}};
    // The bound includes the size itself, so at least one NUL follows the text. "12345678"
    // announces 12 and sends offsets 0, 4 and 8, the last one all NUL.
    for (int offset = 0; offset <= text.size(); offset += 4)
        messages.emplace_back(offset, Packed(Chunk(text, offset)));
    return messages;
}

TEST(CommandChannel, ReassemblesTextsFromTheirChunks)
{
    // The lengths 5, 8, 9 and 0 end within a chunk, on its border and just after it, or leave only
    // the NUL chunk; an empty text still counts as received.
    for (const QByteArray& text :
         {QByteArray("12345"), QByteArray("12345678"), QByteArray("123456789"), QByteArray("1\xE4?n?/a?/b"), QByteArray("")}) {
        SCOPED_TRACE(text.toStdString());
        cCommandReceiver receiver;
        std::vector<QByteArray> texts;
        for (const auto& [w, l] : Messages(text))
            if (auto t = receiver.Receive(w, l))
                texts.push_back(*t);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], text);
        EXPECT_FALSE(receiver.IsTextOpen());
        EXPECT_TRUE(receiver.IsUsable());
    }
}

TEST(CommandChannel, TakesSeveralTextsAndStopsOnABrokenOne)
{
    cCommandReceiver receiver;
    std::vector<QByteArray> texts;
    // The count lets a test stop partway through a text.
    auto send = [&](const std::vector<std::pair<qint64, qint64>>& messages, size_t count) {
        for (size_t i = 0; i < count && i < messages.size(); ++i)
            if (auto t = receiver.Receive(messages[i].first, messages[i].second))
                texts.push_back(*t);
    };
    const auto first = Messages("first command");
    const auto second = Messages("second");
    send(first, first.size());
    send(second, second.size() - 1); // the last chunk comes in a later cycle
    EXPECT_TRUE(receiver.IsTextOpen());
    send({second.back()}, 1);
    EXPECT_EQ(texts, (std::vector<QByteArray>{"first command", "second"}));

    // A header while a text is incomplete: the channel stops for the rest of the wait.
    const auto third = Messages("third one");
    // Header and first chunk only, so the next header meets an open text. The chunks after it must
    // not yield "first command" again.
    send(third, 2);
    send(first, first.size());
    EXPECT_FALSE(receiver.IsUsable());
    EXPECT_EQ(texts.size(), 2u);
}

TEST(CommandChannel, RefusesSizesNoCommandHas)
{
    // Two headers with a size too large or negative, then two chunks without a header at offsets
    // out of range. One such message is enough to make a receiver unusable, so each pair gets a
    // new one.
    for (const auto& [w, l] : std::vector<std::pair<qint64, qint64>>{{cCommandReceiver::kHeader, qint64(1) << 40},
                                                                     {cCommandReceiver::kHeader, -1},
                                                                     {-4, 0x41424300},
                                                                     {qint64(1) << 40, 0}}) {
        cCommandReceiver receiver;
        EXPECT_FALSE(receiver.Receive(w, l).has_value());
        EXPECT_FALSE(receiver.IsUsable());
    }
}

} // namespace
