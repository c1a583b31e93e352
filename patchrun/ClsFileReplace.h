#pragma once
// How the updater puts files into place so that a run killed at any moment leaves an installation
// that starts: every file is written beside its target, synced, renamed over it in one step and
// compared with what was meant to arrive; the old file stays under a backup name until the new one
// is verified.
//
// cReplaceJournal does this for a set of files as one change: it notes every file in its journal
// (beside the updater) before the first one is touched, marks the change complete only when all
// new files stand verified, and otherwise puts every old file back. A run that finds a journal at
// its start finishes a complete change (removes the backups) or rolls back an incomplete one.
//
// cRestartActions stands in for the replacements and deletions that Windows carries out at the next
// start of the computer: they are kept in a list beside the updater, and the next updater run
// carries them out before anything else.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace patchrun {

// Lower-case hex SHA-256 of a file; empty when it cannot be read.
QByteArray Digest(const QString& path);

// Copies the source beside the target and renames it over the target; the target keeps its
// permissions (a new target is readable by everyone, and executable when the source is). With mustNotExist, fails when the target exists.
// The target is either the old file or the complete new one at any moment.
bool CopyAtomically(const QString& source, const QString& target, bool mustNotExist = false);
// A second name for the file's content (a hard link, or a synced copy where links fail), put in
// place in one step; an earlier file under that name is replaced only once the new one exists.
bool KeepCopy(const QString& file, const QString& copy);

// The points of a replacement at which a test may kill the updater: with KIVO_PATCHRUN_STEP_LOG
// set, every step appends its name to that file; with KIVO_PATCHRUN_KILL_AT_STEP=n the updater
// kills itself (SIGKILL) right after the n-th step.
void Step(const char* name);

struct tReplacement {
    QString source;
    QString target;
    QByteArray digest;       // of the source; taken from the file when empty
    double dateTime = 0;     // modification time to give the target; 0 keeps the copy's
    bool keepSource = false; // the source is not the updater's to delete (it is no download)
    bool runnable = false;   // a program or library: a new target is executable by its users
};

class cReplaceJournal {
public:
    using tLog = std::function<void(int level, const QString& text)>;

    explicit cReplaceJournal(tLog log = {});

    // Replaces all targets, or none: false when any file failed, every old file then being back
    // in place. failedIndex names the replacement that failed. The sources (unless kept) are
    // deleted once the change is complete or rolled back: nothing else would use them.
    bool Apply(const std::vector<tReplacement>& replacements, int* failedIndex = nullptr);

    // Finishes or rolls back the change a killed run left behind; false when there was none.
    bool Recover();

    static QString JournalFile();

private:
    struct tEntry {
        QString source;
        QString target;
        QString backup; // empty when the target did not exist
        QString temp;
        QByteArray digest;
        double dateTime = 0;
    };
    bool Save(bool complete) const;
    bool Load(bool& complete);
    void RollBack(bool removeSources);
    void Finish();

    tLog m_log;
    std::vector<tEntry> m_entries;
};

class cRestartActions {
public:
    // Replace `target` by `file` (a rename); delete `file`. False when the list cannot be written.
    static bool AddMove(const QString& file, const QString& target);
    static bool AddDelete(const QString& file);
    // Carries out the list and removes it; each action is logged through `log` (level, text).
    // Actions that fail stay in the list for the next run.
    static void CarryOut(const std::function<void(int level, const QString& text)>& log = {});
    static QString ListFile();

    struct tAction {
        bool move = false;
        QString file;
        QString target;
    };
    // The list's bytes to actions and back; lines that are not actions are skipped.
    static std::vector<tAction> Parse(const QByteArray& bytes);
    static QByteArray Format(const std::vector<tAction>& actions);

private:
    static bool Append(const tAction& action);
};

} // namespace patchrun
