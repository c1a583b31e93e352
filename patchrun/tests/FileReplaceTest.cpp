/*
 * Checks that a set of files is replaced completely or not at all, even when a run is killed
 * halfway. cReplaceJournal::Apply puts downloads in place of their targets and reports the entry
 * that failed, while Recover settles a journal that an earlier run left on disk. cRestartActions
 * keeps moves and deletions in a list file until a later run carries them out. Separate objects
 * work on the same journal because it lies at one fixed place, JournalFile(), and the fixture sets
 * the program file to a fresh folder for each test.
 */
#include "patchrun/ClsFileReplace.h"

#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using patchrun::cReplaceJournal;
using patchrun::cRestartActions;

class Replacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = kivotest::NewFolder("replace");
        platform::OverrideProgramFile(m_dir + "/bin/Patchrun");
        QDir().mkpath(m_dir + "/bin");
    }
    void TearDown() override { platform::OverrideProgramFile(QString()); }

    // Backups end in ".prold" and prepared copies in ".prnew", so ".pr" in a name marks a helper
    // file. Subfolders are not searched, and a test's own files must not have ".pr" in their
    // names.
    QStringList Leftovers(const QString& folder) const
    {
        QStringList names;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (name.contains(".pr"))
                names << name;
        return names;
    }
    QString m_dir;
};

TEST_F(Replacement, ReplacesASetOfFilesAsOneChange)
{
    const QString prog = m_dir + "/prog/";
    const QString a = kivotest::WriteFile(prog + "a", "old a");
    const QString newA = kivotest::WriteFile(m_dir + "/dl/a", "new a");
    const QString newB = kivotest::WriteFile(m_dir + "/dl/b", "new b");
    cReplaceJournal journal;
    int failed = -1;
    // Each entry gives source, target, digest and file date. The date counts days from 30 December
    // 1899, so 45000.5 falls on 15 March 2023, the day checked at the end. The folder "deeper"
    // does not exist yet and has to be made on the way.
    ASSERT_TRUE(journal.Apply({{newA, a, {}, 45000.5}, {newB, prog + "deeper/b", {}, 0}}, &failed));
    EXPECT_EQ(kivotest::ReadFile(a), "new a");
    EXPECT_EQ(kivotest::ReadFile(prog + "deeper/b"), "new b");
    EXPECT_FALSE(QFileInfo::exists(newA));
    EXPECT_FALSE(QFileInfo::exists(cReplaceJournal::JournalFile()));
    EXPECT_TRUE(Leftovers(prog).isEmpty()) << Leftovers(prog).join(' ').toStdString();
    EXPECT_EQ(QFileInfo(a).lastModified().date(), QDate(2023, 3, 15));
}

TEST_F(Replacement, AFailureOrAWrongDigestPutsEveryOldFileBack)
{
    const QString prog = m_dir + "/prog/";
    const QString a = kivotest::WriteFile(prog + "a", "old a");
    const QString newA = kivotest::WriteFile(m_dir + "/dl/a", "new a");
    const QString newC = kivotest::WriteFile(m_dir + "/dl/c", "new c");
    // A folder that is not empty occupies the third target's name, so no file can take its place
    // and the change fails at its last entry.
    QDir().mkpath(prog + "c/in-the-way");
    int failed = -1;
    EXPECT_FALSE(cReplaceJournal().Apply({{newA, a, {}, 0}, {newA, prog + "new", {}, 0}, {newC, prog + "c", {}, 0}}, &failed));
    // The index counts from 0, so 2 is the entry for "c". The two entries before it have to be
    // undone.
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(kivotest::ReadFile(a), "old a");
    EXPECT_FALSE(QFileInfo::exists(prog + "new")) << "a file the change added goes again";
    EXPECT_TRUE(QFileInfo::exists(newA));
    EXPECT_TRUE(Leftovers(prog).isEmpty()) << Leftovers(prog).join(' ').toStdString();

    // The given digest does not match the download, so the change fails at entry 0 and the old
    // file stays. The variable still held 2 from the call before, so the 0 was written by this
    // one.
    EXPECT_FALSE(cReplaceJournal().Apply({{newA, a, QByteArray(64, '0'), 0}}, &failed));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(kivotest::ReadFile(a), "old a");
}

TEST_F(Replacement, ANewFileIsReadableByEveryoneAndAReplacedOneKeepsItsMode)
{
    const QString prog = m_dir + "/prog/";
    const QString kept = kivotest::WriteFile(prog + "settings.db", "old");
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Downloads are the user's alone.
    const auto download = [&](const char* name, bool executable) {
        const QString path = kivotest::WriteFile(m_dir + "/dl/" + name, name);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
        return path;
    };
    patchrun::tReplacement program{download("tool", false), prog + "tool", {}, 0};
    // The download itself has no execute bit; this flag alone makes the installed tool 0755.
    program.runnable = true;
    ASSERT_TRUE(cReplaceJournal().Apply(
        {program, {download("data.txt", false), prog + "data.txt", {}, 0}, {download("settings", false), kept, {}, 0}}));
    // A plain copy has no such flag and goes by the source: "helper" was executable for its owner
    // and becomes 0755, "notes" was not and becomes 0644.
    ASSERT_TRUE(patchrun::CopyAtomically(download("helper", true), prog + "helper"));
    ASSERT_TRUE(patchrun::CopyAtomically(download("notes", false), prog + "notes.txt"));
    const struct {
        const char* name;
        QFile::Permissions mode;
    } cases[] = {
        {"tool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                     | QFile::ExeOther},
        {"helper", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                       | QFile::ExeOther},
        {"data.txt", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},
        {"notes.txt", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},
        {"settings.db", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},
    };
    // Qt also reports the rights of the current user as bits of their own. The mask drops them, so
    // that only owner, group and others are compared.
    const QFile::Permissions unixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                      | QFile::ExeOther;
    for (const auto& c : cases)
        EXPECT_EQ(QFile::permissions(prog + c.name) & unixBits, c.mode) << c.name;
}

TEST_F(Replacement, AJournalLeftBehindIsFinishedOrRolledBack)
{
    const QString prog = m_dir + "/prog/";
    // Writes by hand the journal a killed run would leave: a header with the state, then one entry
    // with source, target, backup, prepared copy, digest and date. The digest is taken from the
    // target as it is now, so the target must have its new content before the call.
    const auto journal = [&](const char* state, const QString& target, bool withBackup) {
        QByteArray text = QByteArray("KIVO-REPLACE 1\t") + state + "\n";
        text += "entry\t" + (m_dir + "/dl/x").toUtf8() + '\t' + target.toUtf8() + '\t'
              + (withBackup ? (target + ".prold").toUtf8() : QByteArray()) + '\t' + (target + ".prnew").toUtf8() + '\t'
              + patchrun::Digest(target) + "\t0\n";
        kivotest::WriteFile(cReplaceJournal::JournalFile(), text);
    };
    // Killed after the switch but before the change was complete: the old file comes back, and
    // the half-made copies of a killed backup or copy go.
    const QString a = kivotest::WriteFile(prog + "a", "new a");
    kivotest::WriteFile(prog + "a.prold", "old a");
    kivotest::WriteFile(prog + "a.prold.prtmp~", "half of old a");
    kivotest::WriteFile(prog + "a.prnew~", "half of new a");
    const QString download = kivotest::WriteFile(m_dir + "/dl/x", "new a");
    // The state is "pending" and there is a backup, so Recover has to go back: "new a" in the
    // target gives way to "old a".
    journal("pending", a, true);
    EXPECT_TRUE(cReplaceJournal().Recover());
    EXPECT_EQ(kivotest::ReadFile(a), "old a");
    EXPECT_TRUE(Leftovers(prog).isEmpty()) << Leftovers(prog).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(download)) << "a rolled-back change leaves no download behind";
    // A new file of an incomplete change goes.
    const QString b = kivotest::WriteFile(prog + "b", "new b");
    // An empty backup field means that the target did not exist before the change, so rolling back
    // deletes it instead of restoring something.
    journal("pending", b, false);
    cReplaceJournal().Recover();
    EXPECT_FALSE(QFileInfo::exists(b));
    // A complete change only loses its backups.
    kivotest::WriteFile(prog + "a.prold", "old a");
    kivotest::WriteFile(a, "new a");
    // With "complete" the same files on disk lead the other way: the new content stays and the
    // backup goes.
    journal("complete", a, true);
    cReplaceJournal().Recover();
    EXPECT_EQ(kivotest::ReadFile(a), "new a");
    EXPECT_TRUE(Leftovers(prog).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(cReplaceJournal::JournalFile()));
    // The journal has been removed, so there is nothing to recover, and the result says so.
    EXPECT_FALSE(cReplaceJournal().Recover());
    // A journal that names files it did not make touches none of them.
    const QString c = kivotest::WriteFile(prog + "c", "keep");
    // The backup and the prepared copy are not the target's own name with ".prold" or ".prnew",
    // and "abc" is not the digest of the target. Rolling back on the word of such an entry would
    // lose a file the change never wrote.
    kivotest::WriteFile(cReplaceJournal::JournalFile(), "KIVO-REPLACE 1\tpending\nentry\t/x\t" + c.toUtf8() + "\t"
                                                            + m_dir.toUtf8() + "/elsewhere\t/tmp/y\tabc\t0\n");
    cReplaceJournal().Recover();
    EXPECT_EQ(kivotest::ReadFile(c), "keep");
}

TEST_F(Replacement, ActionsForTheNextStartAreCarriedOutByTheNextRun)
{
    const QString prog = m_dir + "/prog/";
    const QString lib = kivotest::WriteFile(prog + "libFLKIDX32.so", "old");
    const QString next = kivotest::WriteFile(prog + "libFLKIDX32.NEW", "new");
    const QString gone = kivotest::WriteFile(prog + "gone.txt", "x");
    ASSERT_TRUE(cRestartActions::AddMove(next, lib));
    ASSERT_TRUE(cRestartActions::AddDelete(gone));
    // A missing source is accepted here, since the file is looked for only when the action is
    // carried out.
    ASSERT_TRUE(cRestartActions::AddMove(prog + "missing", prog + "target"));
    // The list holds one action per line, so a path with a line break would be read back as two
    // lines and is refused.
    EXPECT_FALSE(cRestartActions::AddDelete("with\nbreak"));
    // Adding an action only notes it; the files change no sooner than CarryOut.
    EXPECT_EQ(kivotest::ReadFile(lib), "old");
    QStringList log;
    cRestartActions::CarryOut([&](int level, const QString& text) { log << QString::number(level) + ' ' + text; });
    EXPECT_EQ(kivotest::ReadFile(lib), "new");
    EXPECT_FALSE(QFileInfo::exists(gone));
    // One line for each of the three actions, and the last, for the missing file, has level 4.
    EXPECT_EQ(log.size(), 3);
    EXPECT_TRUE(log.last().startsWith("4 "));
    // The move of a file that is not there is dropped; nothing is left to do.
    EXPECT_FALSE(QFileInfo::exists(cRestartActions::ListFile()));

    // Lines may end in "\r\n" or "\n", and empty ones are skipped. An unknown word, a move without
    // a source and a delete without a path are dropped, so two of the five entries remain, and
    // Format writes them with "\r\n".
    const auto actions = cRestartActions::Parse("move\t/a\t/b\r\ndelete\t/c\r\n\r\nbogus\nmove\t\t/x\ndelete\n");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(cRestartActions::Format(actions), QByteArray("move\t/a\t/b\r\ndelete\t/c\r\n"));
}

} // namespace
