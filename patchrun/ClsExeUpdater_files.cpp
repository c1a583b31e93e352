// File replacement and program updates: the parameter file's files, the update library's own
// file, ending the maker's programs before a program update, and the closing steps that start
// programs, restart the computer, check versions and record the update.
#include "patchrun/ClsExeUpdater.h"

#include "patchrun/ClsFileReplace.h"
#include "patchrun/Clsfiledlllocker.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsTXInitFile.h"
#include "shared/process/Clsprocesswork.h"
#include "weblift/ClsFileInfo.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsVEXOProgUpdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace {

// Matches by file name alone, whatever the folder and letter case: either the fixed name
// flkidx32.dll or the name cFileDllLocker itself reports for its library.
bool IsLockLibrary(const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    return name.compare(QLatin1String("flkidx32.dll"), Qt::CaseInsensitive) == 0
        || name.compare(cFileDllLocker::LibraryFileName(), Qt::CaseInsensitive) == 0;
}

// Entry paths go through this before any file access or containment test, because
// IsTargetContained and IsRemovableDownload refuse whatever does not start with "/".
QString Native(const QString& path)
{
    return platform::ToNativePath(path);
}

} // namespace

// ---- the parameter file's files ----

void cExeUpdater::WorkThroughCheckList()
{
    // Works in two passes. The first gathers the files to copy and hands them to the journal as
    // one change; the second goes through the list again and carries out what follows for each
    // entry (setup, deletion, restart), once it is known whether the change took hold.
    if (!m_checkList)
        return;
    bool anyValid = false;
    for (const cFileInfo& entry : *m_checkList)
        anyValid = anyValid || !entry.GetSource().isEmpty();
    if (!anyValid)
        return;

    // Every file to copy is replaced as one change: when one of them cannot be put in place, the
    // installation keeps all its old files rather than a mix of two versions.
    std::vector<int> copied;
    std::vector<patchrun::tReplacement> replacements;
    bool rejected = false;
    for (int i = 0; i < m_checkList->Count(); ++i) {
        const cFileInfo& entry = (*m_checkList)[i];
        // The kind is a set of bits, so it is tested with a mask. Entries with CopyDisabled are
        // not copied; the second pass acts on their download directly.
        if (entry.GetSource().isEmpty() || (entry.GetKind() & cFileInfo::CopyDisabled))
            continue;
        // While the updater holds the lock, this library is in use by the updater itself. It is
        // left out of the journal, and the second pass schedules it for the next restart instead.
        if (m_fileLock && m_fileLock->IsLocked() && IsLockLibrary(entry.GetTargetPath()))
            continue;
        // One bad entry rejects the whole change, but the loop goes on so that the log names each
        // bad entry, not just the first.
        if (!entry.SourcePassesCheck()) {
            LogFatal(Text(10078) + entry.GetSource());
            rejected = true;
        } else if (!IsTargetContained(Native(entry.GetTargetPath()))) {
            LogFatal(Text(10081) + entry.GetTargetPath());
            rejected = true;
        }
        // Rejected entries are added too: copied and replacements must stay parallel, and the
        // clean-up below has to reach their downloads as well.
        copied.push_back(i);
        replacements.push_back({Native(entry.GetSource()), Native(entry.GetTargetPath()), entry.GetDigest(), entry.GetDateTime(),
                                !IsRemovableDownload(Native(entry.GetSource())), entry.NeedsDigest()});
    }
    // True when there is nothing to copy, so a list holding just a setup to run does not count as
    // a failed replacement.
    bool replaced = replacements.empty();
    if (!replacements.empty() && !rejected) {
        int failed = -1;
        patchrun::cReplaceJournal journal([this](int level, const QString& text) { Log(level, text); });
        replaced = journal.Apply(replacements, &failed);
        if (!replaced && failed >= 0) {
            // The journal reports a position in replacements, which copied turns back into one in
            // the check list. With entries 0, 1, 2 and copying disabled for 1, copied is {0, 2}; a
            // failure at position 1 therefore names entry 2.
            const cFileInfo& entry = (*m_checkList)[copied[static_cast<size_t>(failed)]];
            LogFatal(Text(10023) + entry.GetSource() + Text(10024) + entry.GetTargetPath());
        }
    }
    // Reached both when an entry was rejected, with the journal never started, and when the
    // journal failed. Each planned target is logged as not updated, since none of them was changed
    // for good.
    if (!replaced) {
        m_success = false;
        // The downloads are the updater's since the hand-over: a later update fetches anew.
        for (int index : copied) {
            LogError(Text(10076) + (*m_checkList)[index].GetTargetPath());
            const QString source = Native((*m_checkList)[index].GetSource());
            if (IsRemovableDownload(source))
                m_actions->RemoveFile(source);
        }
    }

    // The conditions repeat those of the first pass in the same order, so that each entry is
    // treated here as it was sorted there. Change both together.
    for (int i = 0; i < m_checkList->Count(); ++i) {
        const cFileInfo& entry = (*m_checkList)[i];
        if (entry.GetSource().isEmpty()) {
            LogDebug(QStringLiteral("File not valid, no action taken: ") + entry.GetSource());
        } else if (entry.GetKind() & cFileInfo::CopyDisabled) {
            LogInfo(Text(10047) + entry.GetSource() + Text(10048) + entry.GetTargetPath());
            // The downloaded file itself is acted on (a setup is run): it has to be what the
            // server listed, and one of the downloads.
            if (!IsRemovableDownload(Native(entry.GetSource()))) {
                LogFatal(Text(10081) + entry.GetSource());
                m_success = false;
            } else if (entry.SourcePassesCheck()) {
                PostProcessFile(entry, Native(entry.GetSource()));
            } else {
                LogFatal(Text(10078) + entry.GetSource());
                m_success = false;
            }
        } else if (m_fileLock && m_fileLock->IsLocked() && IsLockLibrary(entry.GetTargetPath())) {
            // Independent of replaced: this file was not part of the journal's change.
            ScheduleLockLibrary(entry);
        } else if (replaced) {
            // After a failed change, copied entries reach no branch at all: no setup is started
            // from them and no deletion or restart is noted.
            LogInfo(Text(10042) + entry.GetSource() + Text(10043) + entry.GetTargetPath());
            PostProcessFile(entry, Native(entry.GetTargetPath()));
        }
    }
    // The list is used up; a second call returns at the first test.
    m_checkList.reset();
}

bool cExeUpdater::IsTargetContained(const QString& target) const
{
    // A relative name would depend on the folder the updater was started in.
    if (!target.startsWith(u'/'))
        return false;
    // Resolves ".." before comparing: "/opt/app/../x" becomes "/opt/x" and no longer passes as
    // part of "/opt/app".
    const QString clean = QDir::cleanPath(target);
    QString best;
    for (const QString& root : InstallationFolders()) {
        const QString r = QDir::cleanPath(root);
        // The added slash keeps "/opt/app2/x" from matching the root "/opt/app", and "/" is
        // refused as a root because it would contain everything. The longest match wins: with
        // "/opt/app" and "/opt/app/data", a file below data is checked against "/opt/app/data".
        if (r.startsWith(u'/') && r != QStringLiteral("/") && clean.startsWith(r + u'/') && r.size() > best.size())
            best = r;
    }
    return !best.isEmpty() && LiesWithin(clean, best);
}

bool cExeUpdater::IsRemovableDownload(const QString& path) const
{
    if (!path.startsWith(u'/'))
        return false;
    const QString folder = QDir::cleanPath(cVEXOProgUpdate::GetDownloadFolderPath());
    const QString clean = QDir::cleanPath(path);
    // The prefix test works on the text of the path; LiesWithin is asked in addition. The download
    // folder itself does not pass, only what lies below it.
    return clean.startsWith(folder + u'/') && LiesWithin(clean, folder);
}

bool cExeUpdater::IsParameterFile(const QString& path) const
{
    // isFile follows a link to its target, so the separate isSymLink test is what turns a link
    // away.
    const QFileInfo file(path);
    if (!path.startsWith(u'/') || file.isSymLink() || !file.isFile()
        || file.fileName().compare(QLatin1String(kUpdaterParamFileName), Qt::CaseInsensitive) != 0)
        return false;
    return IsRemovableDownload(path) || IsTargetContained(path);
}

void cExeUpdater::ScheduleLockLibrary(const cFileInfo& entry)
{
    LogInfo(Text(10044));
    const QString target = Native(entry.GetTargetPath());
    // The first pass skipped this entry before its checks, so target and source are both tested
    // here.
    if (!IsTargetContained(target)) {
        LogFatal(Text(10081) + entry.GetTargetPath());
        m_success = false;
        return;
    }
    // The new copy waits beside the target, flkidx32.dll as flkidx32.NEW for example, and the move
    // to the real name is kept for the restart.
    const QString temp = platform::ChangeFileExt(target, QStringLiteral(".NEW"));
    if (entry.SourcePassesCheck() && patchrun::CopyAtomically(Native(entry.GetSource()), temp, true)) {
        LogInfo(Text(10045) + temp);
        if (!patchrun::cRestartActions::AddMove(temp, target))
            LogError(Text(10025) + QString::number(static_cast<unsigned>(errno)));
    } else {
        LogError(Text(10023) + entry.GetSource() + Text(10024) + entry.GetTargetPath());
    }
    LogInfo(Text(10046));
    // Besides asking for the restart, this flag holds back RestartServer and RestartPrograms.
    m_rebootNeeded = true;
}

// The path is the file to act on: the replaced target for a copied entry, the download itself for
// one with CopyDisabled. The kind's bits are tested one after another, so one entry can be a
// setup, be deleted later and require a restart.
void cExeUpdater::PostProcessFile(const cFileInfo& entry, const QString& path)
{
    QString current = path;
    if (entry.GetKind() & cFileInfo::Setup) {
        QString newName = platform::ChangeFileExt(current, QStringLiteral(".EXE"));
        LogInfo(Text(10054) + newName);
        // Puts a random letter from A to Y before the name until it is free: SETUP.EXE may become
        // KSETUP.EXE. A file already called SETUP.EXE finds its own name taken and is renamed too.
        // The length limit of 100 characters for the whole path ends the loop.
        while (QFileInfo::exists(newName) && newName.length() < 100) {
            LogWarning(Text(10055) + newName + Text(10056));
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            const QChar letter(u'A' + std::rand() % 25);
            const QFileInfo info(newName);
            newName = platform::IncludeTrailingPathDelimiter(info.path()) + letter + info.fileName();
        }
        if (newName.length() < 100) {
            if (QFile::rename(current, newName)) {
                m_setupList << newName;
                LogInfo(Text(10057) + current + Text(10058) + newName);
                // The deletion below must name the file as it is called now, not as it was before
                // the rename.
                current = newName;
                // A setup is started as a program of its own.
                QFile::setPermissions(newName, QFile::permissions(newName) | QFile::ExeOwner | QFile::ReadOwner);
                m_setupDigests.emplace_back(newName, patchrun::Digest(newName));
                if (!m_versionCheckList)
                    m_versionCheckList = std::make_unique<cFileInfoLst>();
                // Remembered for CheckVersions, which compares the installed target with the
                // listed version. The target also joins the restart list, once even if several
                // setups name it.
                m_versionCheckList->Append(entry);
                if (!m_restartList.contains(entry.GetTargetPath()))
                    m_restartList << entry.GetTargetPath();
            } else {
                LogFatal(Text(10070) + current + Text(10071) + newName);
            }
        } else {
            LogFatal(Text(10069));
        }
    }
    if (entry.GetKind() & cFileInfo::DeleteAtRestart) {
        m_deleteList << current;
        LogInfo(Text(10059) + current);
    }
    if (entry.GetKind() & cFileInfo::RestartNeeded)
        m_rebootNeeded = true;
}

// ---- the update library's own file ----

void cExeUpdater::updateweblift(const QString& folder)
{
    LogDebug(QStringLiteral("cExeUpdater::updateweblift start"));
    const QString dir = platform::IncludeTrailingPathDelimiter(Native(folder));
    m_installFolder = QDir::cleanPath(Native(folder));
    // The library is replaced only in a folder of the installation, whatever the switch names.
    if (!IsTargetContained(dir + platform::LibraryFileName(QStringLiteral("VexoWeblift.dll")))) {
        LogError(Text(10081) + folder);
        LogDebug(QStringLiteral("cExeUpdater::updateweblift end"));
        return;
    }
    const QString library = platform::FindExistingPath(dir + platform::LibraryFileName(QStringLiteral("VexoWeblift.dll")));
    const QString newCopy = platform::FindExistingPath(platform::ChangeFileExt(library, QStringLiteral(".new")));
    // Without both a library and a waiting new copy there is nothing to switch, and the method
    // ends without an error.
    if (QFileInfo(library).isFile() && QFileInfo(newCopy).isFile()) {
        const QString old = platform::ChangeFileExt(library, QStringLiteral(".old"));
        // Taken before any copying, as the measure of whether the library afterwards really holds
        // the new content. An empty digest counts as a failure.
        const QByteArray digest = patchrun::Digest(newCopy);
        // The backup comes first; if it cannot be made, the library is not touched.
        if (!m_actions->KeepCopy(library, old)) {
            LogError(Text(10013));
        } else {
            patchrun::Step("library-backup");
            // The new copy goes over the library in one step, so the library is never missing.
            if (digest.isEmpty() || !m_actions->CopyAtomically(newCopy, library) || patchrun::Digest(library) != digest) {
                // The copy failed or does not match its digest, so the backup is put back over the
                // library.
                m_actions->KeepCopy(old, library);
                LogError(Text(10009));
            } else {
                patchrun::Step("library-switch");
            }
        }
        // Whichever library stands now, the copies beside it are done with.
        if (patchrun::Digest(library) == digest || patchrun::Digest(library) == patchrun::Digest(old)) {
            // Removed only when the library matches the new copy or the backup. If it matches
            // neither, both copies stay, as they may be the last good ones.
            m_actions->RemoveFile(newCopy);
            m_actions->RemoveFile(old);
        }
    }
    LogDebug(QStringLiteral("cExeUpdater::updateweblift end"));
}

// ---- the program to update ----

void cExeUpdater::HandleVexoProg(const QString& argument)
{
    // Splits the argument into program name and year, which RecordUpdate needs at the end of the
    // run, then goes straight on to ending the programs.
    const cCodedProgramKey key(argument);
    m_programName = key.GetProgramName();
    m_programYear = key.GetYear();
    LogInfo(Text(10035) + (m_programName.isEmpty() ? Text(10037) : m_programName));
    LogInfo(Text(10036) + (m_programYear.isEmpty() ? Text(10038) : m_programYear));
    updatevexoprog();
}

// Returns the first process id found, or 0 when none was running. A non-zero result does not mean
// that the program has ended: its user may have kept it open.
uint32_t cExeUpdater::CloseProgram(const QString& exeName)
{
    // Only this installation's programs: a program of the same name elsewhere is left alone.
    const std::vector<uint32_t> ids = InstallationProcesses(exeName);
    if (ids.empty())
        return 0;
    LogInfo(Text(10050) + exeName);
    for (const uint32_t id : ids)
        m_actions->EndProcess(id);
    return ids.front();
}

void cExeUpdater::updatevexoprog()
{
    LogDebug(QStringLiteral("cExeUpdater::updatevexoprog start"));
    // Each Retry starts a full new round, so programs opened again in the meantime are asked to
    // close once more.
    for (;;) {
        bool anyRunning = false;
        for (const QString& program : m_programs.programs)
            if (CloseProgram(program) != 0)
                anyRunning = true;
        if (!m_programs.fileServer.isEmpty()) {
            const std::vector<uint32_t> servers = InstallationProcesses(m_programs.fileServer);
            if (const tProcessId server = servers.empty() ? 0 : servers.front()) {
                // The path has to be read while the process still exists; RestartServer later
                // starts the server from it.
                m_fileServer = GetProcessFileName(server);
                LogInfo(Text(10051) + m_fileServer);
                m_actions->EndProcess(server);
                Pause(1000);
            }
        }
        if (anyRunning)
            Pause(1000);
        // The lock is created only when a program was running and no file server was found. In the
        // other cases m_fileLock stays null, result is 0 and the update goes ahead without a lock.
        // On a further round an existing lock object is used again.
        if (anyRunning && !m_fileLock && m_fileServer.isEmpty()) {
            m_fileLock = std::make_unique<cFileDllLocker>(this, [this](const QString& text, const QString& caption) {
                switch (Ask(text, caption)) {
                case cUpdaterUi::eChoice::Retry: return cFileDllLocker::eChoice::Retry;
                case cUpdaterUi::eChoice::Ignore: return cFileDllLocker::eChoice::Ignore;
                default: return cFileDllLocker::eChoice::Abort;
                }
            });
        }
        const int result = m_fileLock ? m_fileLock->Lock() : 0;
        if (result == 0) {
            m_recordUpdate = true;
            LogInfo(Text(m_fileLock ? 10052 : 10053));
        } else if (result == cFileDllLocker::kCancelled) {
            LogFatal(Text(10015));
        } else {
            // Needed just for the message. A settings file that cannot be read must not keep the
            // question from being asked, hence the fallback path.
            QString lockFile;
            try {
                lockFile = cMainTXInitFile().ReadString(QStringLiteral("NetWork"), QStringLiteral("LockFile"),
                                                        QStringLiteral("C:\\KALWIN\\THERMOX\\LOCK.DAT"));
            } catch (...) {
                lockFile = QStringLiteral("C:\\KALWIN\\THERMOX\\LOCK.DAT");
            }
            // A result other than 0 can come only from Lock, so m_fileLock is set here.
            const QString text = Text(10003) + QStringLiteral("\r\n\r\nCode: ") + QString::number(result)
                               + QStringLiteral("\r\nLockfile: ") + lockFile + QStringLiteral("\r\nNetwork: ")
                               + (m_fileLock->IsNetwork() ? QStringLiteral("yes") : QStringLiteral("no"));
            switch (Ask(text, Text(10004))) {
            case cUpdaterUi::eChoice::Abort:
                m_success = false;
                m_done = true;
                break;
            // Acts on the surrounding loop, while the break of the other answers leaves just the
            // switch and then reaches the break that ends the loop.
            case cUpdaterUi::eChoice::Retry: continue;
            case cUpdaterUi::eChoice::Ignore: m_recordUpdate = true; break;
            }
        }
        break;
    }
    LogDebug(QStringLiteral("cExeUpdater::updatevexoprog end"));
}

// ---- closing steps ----

void cExeUpdater::ReleaseFileLock()
{
    if (!m_fileLock)
        return;
    if (m_fileLock->IsLocked())
        LogInfo(Text(10061));
    // WorkThroughCheckList tests this pointer to spot the library in use, so releasing the lock
    // before it would send that library through the normal replacement.
    m_fileLock.reset();
    ProcessMessages();
}

void cExeUpdater::RestartServer()
{
    // The path is set only if updatevexoprog found a server to end. With a restart of the computer
    // due, even a delayed one, the server is not started.
    if (m_fileServer.isEmpty() || m_rebootNeeded)
        return;
    LogInfo(Text(10063) + m_fileServer);
    if (!m_actions->StartProgram(m_fileServer, QStringList()))
        LogError(Text(10030) + m_fileServer);
}

void cExeUpdater::RestartPrograms()
{
    for (const QString& program : m_restartList) {
        if (m_rebootNeeded)
            break;
        // A program named on the command line may be any program: only one of the installation
        // is started.
        if (!IsTargetContained(Native(program)) || !QFileInfo(Native(program)).isFile()) {
            // A refused program is logged and skipped; the rest of the list is still started.
            LogError(Text(10083) + program);
            continue;
        }
        LogInfo(Text(10062) + program);
        if (!m_actions->StartProgram(Native(program), QStringList()))
            LogError(Text(10029) + program);
    }
}

// Only notes the files for the next restart; it does not itself ask for one.
void cExeUpdater::DeleteAtReboot()
{
    for (const QString& file : m_deleteList) {
        LogInfo(Text(10064) + file);
        patchrun::cRestartActions::AddDelete(file);
    }
}

void cExeUpdater::RestoreWindows()
{
    // Without restarted programs there is no window to bring back. A class that is not found is a
    // debug line, not a failure.
    if (m_restartList.isEmpty())
        return;
    for (const QString& className : m_programs.windowClasses) {
        if (ActivateWindowOfClass(className))
            LogDebug(className + QStringLiteral(" restored"));
        else
            LogDebug(QStringLiteral("no window named ") + className + QStringLiteral(" found"));
    }
}

void cExeUpdater::RebootIfNeeded()
{
    if (!m_rebootNeeded)
        return;
    // The flag stays set, so the run still reports that a restart is needed.
    if (m_rebootDelayed) {
        LogInfo(Text(10066));
        return;
    }
    LogInfo(Text(10065));
    QString error;
    if (!m_actions->Reboot(&error))
        LogError(Text(10080) + error);
}

void cExeUpdater::CheckVersions()
{
    if (!m_success || !m_versionCheckList || m_state == 1)
        return;
    for (const cFileInfo& entry : *m_versionCheckList) {
        // The first outdated file settles the result, and the remaining entries are not read.
        if (!m_success)
            break;
        if (!(entry.GetKind() & cFileInfo::ByFileVersion))
            continue;
        const QString target = Native(entry.GetTargetPath());
        tFileVersion installed{0, 0, 0, 0};
        ReadFileVersion(target, installed);
        if (IsVersionLess(installed, entry.GetVersion())) {
            LogWarning(Text(10033) + entry.GetTargetPath());
            m_success = false;
        } else {
            LogInfo(Text(10060) + entry.GetTargetPath());
        }
    }
}

void cExeUpdater::RecordUpdate()
{
    // Where the caller's update library reads it: the legacy main settings when they exist, else
    // the caller's own per-user settings. Without the caller's process the program of that name in
    // the updater's folder is taken.
    QString program = m_callerProgram;
    if (program.isEmpty())
        program = platform::FindExistingPath(platform::ProgramFolder() + m_programName);
    weblift::RecordAutoUpdate(m_programName, m_programYear, program);
}
