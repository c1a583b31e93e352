/*
 * Brings a program's files up to date from the server, starting with this library's own files, and
 * leaves the rest to a separate updater process. Run passes each list through the same path: the
 * status object fills it, DownloadList fetches what NeedsUpdate selects, and the temporary files
 * are then copied into place (own files) or listed in a parameter file (StartUpdater). An entry's
 * source tells how far it has come: the server address at first, empty when the installed file is
 * current, a path in the download folder once fetched. The steps share m_result, which must be 0
 * for the download loop to go on. They also share the process's current directory, which
 * DownloadList moves into the download folder and the clean-up or StartUpdater moves back.
 */
#include "weblift/ClsVEXOProgUpdate.h"

#include "platform/Ansi.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsDownloadFolder.h"
#include "shared/ClsTXInitFile.h"
#include "shared/process/Clsprocesswork.h"
#include "shared/process/Clswindowactivation.h"
#include "weblift/ClsFileDownload.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/DlgDownloadProgress.h"
#include "weblift/DlgDownloadStatus.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFailed = -4;
constexpr int kNoFolder = -7;
// Also the result for a missing or wrong digest; the status line and detail text tell which check
// failed.
constexpr int kWrongSize = -13;
// The status object uses -9 as well, for an info file it cannot use, and Run passes that error on
// unchanged. The number alone does not tell the two cases apart.
constexpr int kLibraryRefused = -9;
constexpr int kNoAutoUpdate = -11;
constexpr int kCancelled = -201;

const QString kDefaultExePath = QStringLiteral("C:\\KALWIN\\THERMOX");

std::atomic<int> g_commandPauseMs{2000};

QString Text(int id)
{
    return LoadLibraryText(id);
}

// A folder this user alone can write: the temporary folder may be shared with other users, who
// must not be able to put files under the names the updater will install.
bool MakePrivateFolder(const QString& folder)
{
    // Cleaning drops the trailing separator. With "/tmp/vexoweblift/" left as it is, the parent
    // taken in the next step would be the folder itself, and mkpath would create it with default
    // permissions; lstat would also follow a link of that name.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    // Only the parent is made this way; the last folder needs mkdir, which sets its mode while
    // creating it.
    if (!QDir().mkpath(QFileInfo(QDir::cleanPath(folder)).path()))
        return false;
    // An existing folder is no error here, since an earlier run may have left it. It still has to
    // pass the checks below.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails the directory test even when it
    // leads to a proper folder. The folder must belong to the effective user, and neither group
    // nor others may write to it: mode 0755 passes, 0775 is refused.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

QString LegacyExePath()
{
    cMainTXInitFile main;
    QString value = kDefaultExePath;
    try {
        value = main.ReadString(QStringLiteral("Login"), QStringLiteral("EXEPfad"), kDefaultExePath);
    } catch (const std::exception&) {
        // Without the legacy file the maker's default installation folder applies.
    }
    return platform::ToNativePath(value);
}

} // namespace

cVEXOProgUpdate::cVEXOProgUpdate(QWidget* owner, quintptr callerWindow, const QByteArray& programName, const QByteArray& subKey)
    : m_programName(platform::FromAnsi(programName)), m_savedCurrentDir(QDir::currentPath()),
      m_subKey(platform::FromAnsi(subKey)), m_owner(owner), m_callerWindow(callerWindow),
      m_statusWindow(qobject_cast<TFrmUpdateStatus*>(owner))
{
    // A failure is recorded and not thrown. Run still starts, and DownloadList refuses a list that
    // has entries while -7 stands.
    m_downloadFolder = GetDownloadFolderPath();
    if (!PrepareDownloadFolder())
        m_result = kNoFolder;
}

cVEXOProgUpdate::~cVEXOProgUpdate() = default;

QString cVEXOProgUpdate::GetDownloadFolderPath()
{
    return UpdateDownloadFolder();
}

bool cVEXOProgUpdate::PrepareDownloadFolder()
{
    return MakePrivateFolder(m_downloadFolder);
}

QString cVEXOProgUpdate::GetUpdaterPath()
{
    const QString updater = platform::IncludeTrailingPathDelimiter(LegacyExePath()) + QLatin1String(kUpdaterFileName);
    if (QFileInfo::exists(updater))
        return updater;
    // An installation without the maker's program folder has the updater beside the program.
    const QString beside = platform::ExtractFilePath(platform::ProgramFile()) + QLatin1String(kUpdaterFileName);
    // When neither place has the updater, the legacy path is returned all the same, so a failed
    // start can name it in the detail text.
    return QFileInfo::exists(beside) ? beside : updater;
}

QString cVEXOProgUpdate::GetProgramFolder()
{
    const QString folder = LegacyExePath();
    if (QFileInfo(folder).isDir())
        return folder;
    return platform::ExtractFilePath(platform::ProgramFile());
}

QString cVEXOProgUpdate::NextTemporaryPath()
{
    // Shared by all instances in the process, so two runs do not pick the same number.
    static std::atomic<int> counter{0};
    for (;;) {
        const QString name = QStringLiteral("TMP%1.$$$").arg(++counter);
        // A name is skipped when it exists in the current folder or in the download folder: with
        // TMP1.$$$ present, the next candidate is TMP2.$$$. The name is only tested and not
        // reserved. The plain concatenation relies on m_downloadFolder ending in a separator.
        if (!QFileInfo::exists(QDir::current().filePath(name)) && !QFileInfo::exists(m_downloadFolder + name))
            return m_downloadFolder + name;
    }
}

void cVEXOProgUpdate::AddStatusLine(const QString& line)
{
    // The pointer is a QPointer, so it also turns null when the window is destroyed during a run;
    // the line is then dropped.
    if (m_statusWindow)
        m_statusWindow->AddStatusLine(platform::ToAnsi(line));
}

int cVEXOProgUpdate::Run()
{
    bool ownOk = false;
    try {
        // An exception from the library's own update counts as a plain failure, so it leads to the
        // question below and does not end the run.
        ownOk = UpdateWeblift();
    } catch (...) {
        ownOk = false;
    }
    // Only files that were really put in place count as replaced: a failed step the user chose to
    // pass over replaced nothing.
    const bool ownFilesReplaced = ownOk && m_result == 0;
    // UpdateWeblift answers 1 when it had nothing to replace. That is no obstacle for the
    // program's own files, so it becomes 0 here, after ownFilesReplaced has been taken from the
    // original value.
    if (m_result == 1)
        m_result = 0;
    // Agreeing to go on clears whatever error the own update left, a missing download folder
    // included; DownloadList tries to make that folder again.
    if (!ownOk)
        m_result = weblift::AskQuestion(Text(10036), Text(10005), false) ? 0 : kLibraryRefused;
    // Reached with an error when the user declined, or when the constructor's -7 is still standing
    // because the own list was empty.
    if (m_result != 0)
        return m_result;

    cUpdateStatus* status = GetUpdateStatusList().GetStatus(m_programName);
    if (!status)
        return m_result = -6;
    // Lists the server delivered unreadable (or refused) are no "all files current".
    if (status->GetError() != 0)
        return m_result = status->GetError();
    if (!status->GetAllowAutoUpdate())
        return m_result = kNoAutoUpdate;

    m_result = kFailed;
    cFileInfoLst programs(QStringLiteral("programs"));
    cFileInfoLst setups(QStringLiteral("setups"));
    // The date the request counted from: what it offered is what the run fetches.
    const double lastUpdate = weblift::LastAutoUpdateDate(m_programName, m_subKey);
    status->CollectFileUpdates(m_subKey, programs, lastUpdate);
    status->CollectSetupUpdates(m_subKey, setups, lastUpdate);
    // Asked before and after the download. DownloadFile blanks the source of files that turn out
    // to be current, so a list that offered something at first may have nothing left to hand over.
    const auto nothingToFetch = [&] { return !programs.HasEntries() && !setups.HasEntries(); };
    // Nothing listed is told apart from a prepared hand-over: only a written parameter file
    // answers 0.
    if (nothingToFetch())
        return m_result = ownFilesReplaced ? 2 : 1;
    m_result = 0;

    // With a status window no question is asked.
    if (!m_statusWindow && !weblift::AskQuestion(Text(10002), Text(10003), true))
        return m_result = kCancelled;

    // What was fetched for a run that ends before the hand-over is of no use: a later run fetches
    // anew.
    if (!DownloadList(*status, programs, false) || !DownloadList(*status, setups, true)) {
        RemoveAllDownloads(programs, setups);
        return m_result;
    }
    if (nothingToFetch())
        return m_result = ownFilesReplaced ? 2 : 1;
    if (StartUpdater(programs, setups))
        m_result = 0;
    else
        RemoveAllDownloads(programs, setups);
    return m_result;
}

bool cVEXOProgUpdate::UpdateWeblift()
{
    cUpdateStatus* status = GetUpdateStatusList().GetStatus(QStringLiteral("vexoweblift"));
    if (!status)
        return false;
    cFileInfoLst list(QStringLiteral("vexoweblift"));
    // Counts from 1900 and not from the last update date as Run does, so it is left to NeedsUpdate
    // to judge the library's files one by one.
    status->CollectFileUpdates(QString(), list, weblift::ToDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
    if (status->GetError() != 0 || !DownloadList(*status, list, false)) {
        RemoveDownloads(list);
        AddStatusLine(Text(10042) + QStringLiteral(" (") + QString::number(status->GetError()) + u')');
        m_result = status->GetError();
        return false;
    }
    bool answer = true;
    for (const cFileInfo& entry : list) {
        // NeedsUpdate found this file current, so there is nothing to copy.
        if (entry.GetSource().isEmpty())
            continue;
        // A failed copy does not stop the loop: the remaining files are still tried, and each
        // failure adds its source and target to the detail text.
        if (!entry.CopyToTarget(true)) {
            m_result = kFailed;
            m_detailText += Text(10039) + entry.GetSource() + QStringLiteral(" / ") + entry.GetTargetPath() + u';';
            answer = false;
        }
    }
    // A copy that was refused is not kept either.
    RemoveDownloads(list);
    // Anything but 0 here is a failed copy or the constructor's -7 and must be kept. The 1 for
    // "nothing replaced" is what Run reads to choose between its answers 1 and 2.
    if (m_result == 0) {
        AddStatusLine(Text(list.HasEntries() ? 10038 : 10037));
        m_result = list.HasEntries() ? 0 : 1;
    }
    return answer;
}

bool cVEXOProgUpdate::DownloadList(const cUpdateStatus& status, cFileInfoLst& list, bool setups)
{
    // An empty list succeeds before m_result is touched, so an earlier error stays visible to the
    // caller.
    if (list.Count() == 0)
        return true;
    // The folder goes when a list leaves it empty; it comes back private to this user.
    if (m_result == kNoFolder || !PrepareDownloadFolder()) {
        m_result = kNoFolder;
        return false;
    }
    // The loop below runs only while this is 0, so a value left by an earlier step would keep it
    // from fetching.
    m_result = 0;
    cFileDownload* downloader = GetDownloader(status.GetCompression(), status.IsHttps());
    if (!downloader)
        return false;
    std::unique_ptr<cUrProgressHndl> progress;
    cDownloadProgress* window = nullptr;
    if (m_statusWindow) {
        // The cancel test holds its own QPointer copy of the window, so it answers false once the
        // window is gone and does not touch a destroyed object.
        progress = std::make_unique<cProgressBarDecorator>(
            m_statusWindow->ProgressBar(), [window = m_statusWindow] { return window && window->CancelRequested(); });
        m_statusWindow->ShowListProgress(list, 0,
                                         setups ? TFrmUpdateStatus::ListKind::Setups : TFrmUpdateStatus::ListKind::Files);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A widget needs a QApplication. Under a plain QCoreApplication no progress window is
        // made, and the downloads run with a null progress handler.
        auto own = std::make_unique<cDownloadProgress>(m_owner.data());
        own->SetFileCount(0, list.Count());
        // Kept beside the owning pointer because SetFileCount belongs to the window class and
        // cannot be reached through the handler interface.
        window = own.get();
        progress = std::move(own);
    }
    QDir::setCurrent(m_downloadFolder);
    // The first failure ends the loop. Entries after it keep their server address as source, which
    // RemoveDownloads has to tell from a local file.
    for (int i = 0; i < list.Count() && m_result == 0; ++i) {
        DownloadFile(status, list, i, progress.get());
        if (m_result == 0 && window)
            window->SetFileCount(i, list.Count());
    }
    return m_result == 0;
}

void cVEXOProgUpdate::DownloadFile(const cUpdateStatus& status, cFileInfoLst& list, int index, cUrProgressHndl* progress)
{
    // Works on a copy: a change reaches the list only through Replace, so a failed fetch leaves
    // the listed entry as it was.
    cFileInfo entry = list[index];
    if (!NeedsUpdate(entry)) {
        // The empty source is the mark for "current"; the later copy, writability and clean-up
        // loops pass over such entries.
        entry.SetSource(QString());
        list.Replace(index, entry);
        return;
    }
    if (entry.NeedsDigest() && entry.GetDigest().isEmpty()) {
        // Nothing is fetched that could never be installed.
        m_result = kWrongSize;
        AddStatusLine(Text(10043) + entry.GetTargetPath() + QStringLiteral(". ") + Text(10051));
        m_detailText += entry.GetTargetPath() + QStringLiteral(": ") + Text(10051);
        return;
    }
    const QString temporary = NextTemporaryPath();
    cFileDownload* downloader = GetDownloader(status.GetCompression(), status.IsHttps());
    {
        // The bound lives for this block alone, so it ends with the fetch and does not carry over
        // to the next file. A size the list left out is passed as 0.
        const cListedSizeBound bound(downloader, entry.IsSizeKnown() ? qint64(entry.GetSize()) : 0, status.GetCompression() != 0);
        m_result = downloader ? downloader->DownloadToFile(entry.GetSource(), temporary, status.GetCompression(), progress)
                              : kFailed;
    }
    // The checks of a fetched file give their own reasons.
    const bool fetched = m_result == 0;
    if (fetched)
        CheckDownloadedSize(entry, temporary);
    if (m_result == 0) {
        if (m_statusWindow)
            m_statusWindow->ShowListProgress(list, index, TFrmUpdateStatus::ListKind::DownloadStep);
    } else if (!fetched && downloader && !downloader->GetLastErrorText().isEmpty()) {
        AddStatusLine(Text(10043) + downloader->GetLastErrorText());
        m_detailText += entry.GetTargetPath() + QStringLiteral(": ") + downloader->GetLastErrorText();
    }
    if (m_result != 0) {
        // The entry does not name the temporary file yet, so RemoveDownloads could not find it; it
        // has to be deleted here.
        QFile::remove(temporary);
        return;
    }
    // The installed file keeps its date until the updater has put the new one in place: a run
    // that never reaches the updater must find the file out of date again. A size the list left
    // out is the checked file's, so the updater checks it too.
    entry.SetSource(temporary);
    if (!entry.IsSizeKnown())
        entry.SetSize(static_cast<uint32_t>(QFileInfo(temporary).size()));
    list.Replace(index, entry);
}

// The order of the tests decides. A missing target is fetched whatever its kind, and after that
// the first flag that matches settles the answer. An entry marked both ByDate and ReplaceExisting
// is therefore left alone when the server's date is not newer, because ReplaceExisting is never
// looked at.
bool cVEXOProgUpdate::NeedsUpdate(const cFileInfo& entry) const
{
    if (entry.GetSource().isEmpty())
        return false;
    if (!QFileInfo::exists(entry.GetTargetPath()))
        return true;
    const int kind = entry.GetKind();
    if (kind & cFileInfo::Always)
        return true;
    if (kind & cFileInfo::ByDate)
        return IsServerDateNewer(entry);
    if (kind & cFileInfo::ByFileVersion)
        return IsFileVersionOlder(entry.GetTargetPath(), entry.GetVersion());
    if (kind & cFileInfo::ByDataVersion)
        return IsDataVersionOlder(entry.GetTargetPath(), entry.GetVersion());
    return (kind & cFileInfo::ReplaceExisting) != 0;
}

bool cVEXOProgUpdate::IsServerDateNewer(const cFileInfo& entry) const
{
    const QFileInfo target(entry.GetTargetPath());
    const QDateTime modified = target.exists() ? target.lastModified() : QDateTime();
    // NeedsUpdate has already dealt with missing targets, so this means the file is there but its
    // time cannot be read. During the library's own update, Run turns the exception into a failed
    // step.
    if (!modified.isValid())
        throw platform::Exception(QStringLiteral("File access denied for file: ") + entry.GetTargetPath());
    // The margin keeps equal or almost equal times from counting as newer, for instance where a
    // file's stored time was rounded.
    return entry.GetDateTime() > weblift::ToDateTime(modified) + 0.0001;
}

void cVEXOProgUpdate::CheckDownloadedSize(const cFileInfo& entry, const QString& downloaded)
{
    // The list entry still has the server address as its source. The copy points at the fetched
    // file, so CheckSource tests that file against the listed size and digest.
    cFileInfo got = entry;
    got.SetSource(downloaded);
    // The digest of the server's list is checked with the size: a file that was changed on the
    // way must not reach the updater.
    switch (got.CheckSource()) {
    case cFileInfo::eCheck::Passed: return;
    case cFileInfo::eCheck::Missing: m_result = kFailed; return;
    case cFileInfo::eCheck::WrongSize:
        m_result = kWrongSize;
        AddStatusLine(Text(10043) + entry.GetTargetPath() + QStringLiteral(". ") + Text(10044));
        // The error page says which check failed, not only that one did.
        m_detailText += entry.GetTargetPath() + QStringLiteral(": ") + Text(10044);
        return;
    case cFileInfo::eCheck::NoDigest:
        m_result = kWrongSize;
        AddStatusLine(Text(10043) + entry.GetTargetPath() + QStringLiteral(". ") + Text(10051));
        m_detailText += entry.GetTargetPath() + QStringLiteral(": ") + Text(10051);
        return;
    case cFileInfo::eCheck::WrongDigest:
        m_result = kWrongSize;
        AddStatusLine(Text(10043) + entry.GetTargetPath() + QStringLiteral(". ") + Text(10050));
        m_detailText += entry.GetTargetPath() + QStringLiteral(": ") + Text(10050);
        return;
    }
}

bool cVEXOProgUpdate::StartUpdater(const cFileInfoLst& programs, const cFileInfoLst& setups)
{
    const QString updater = GetUpdaterPath();
    const QString folder = GetProgramFolder();
    // The first entry that a parameter-file line cannot hold; the list is refused with its name.
    const auto unwritable = [&]() -> const cFileInfo* {
        for (const cFileInfoLst* list : {&programs, &setups})
            for (const cFileInfo& e : *list)
                if (!e.GetSource().isEmpty() && !e.IsWritable())
                    return &e;
        return nullptr;
    };
    // A parameter file left by an earlier run that never reached the updater goes first: nothing
    // of it may be handed over with this run's files.
    QString paramFile = platform::IncludeTrailingPathDelimiter(folder) + QLatin1String(kUpdaterParamFileName);
    QFile::remove(paramFile);
    // An earlier run may have used the fallback folder further down. The path is only computed
    // here, so no folder is made just to delete from it.
    QFile::remove(GetLocalAppDataSubfolder() + QLatin1String(kUpdaterParamFileName));
    // Checked before anything is written, so one bad entry refuses the whole hand-over and no
    // partial parameter file is left.
    if (const cFileInfo* bad = unwritable()) {
        QDir::setCurrent(m_savedCurrentDir);
        m_result = kFailed;
        m_detailText = bad->GetTargetPath();
        return false;
    }
    // Both lists go into the same file, programs first and then setups, marked by the second
    // argument. An old file that cannot be deleted makes the attempt fail, so its lines are not
    // mixed with the new ones.
    const auto write = [&](const QString& path) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return false;
        if (programs.HasEntries() && !programs.SaveToParamFile(path, false))
            return false;
        if (setups.HasEntries() && !setups.SaveToParamFile(path, true))
            return false;
        return QFileInfo::exists(path);
    };
    bool written = false;
    try {
        // Only an EInOutError from the first attempt leads to the folder under LocalAppData; a
        // plain false does not. paramFile is changed before the second attempt, so the clean-up,
        // the detail text and the updater's argument name the file that was really tried last.
        try {
            written = write(paramFile);
        } catch (const EInOutError&) {
            paramFile = EnsureLocalAppDataSubfolder() + QLatin1String(kUpdaterParamFileName);
            written = write(paramFile);
        }
    } catch (const std::exception& e) {
        QDir::setCurrent(m_savedCurrentDir);
        m_result = kFailed;
        m_detailText = QString::fromUtf8(e.what());
        return false;
    }
    // Done before the updater is started, so that neither this process nor its child sits in the
    // download folder.
    QDir::setCurrent(m_savedCurrentDir);
    if (!written) {
        QFile::remove(paramFile);
        m_result = kFailed;
        m_detailText = paramFile;
        return false;
    }
    m_paramFile = paramFile;
    // "/file:" carries the path actually written, which may be the fallback, while "/webliftpath:"
    // stays the program folder in both cases.
    m_updaterArguments = {QStringLiteral("/autoshutdown"),
                          QStringLiteral("/shutdownpid:") + QString::number(GetWindowProcessId(m_callerWindow)),
                          QStringLiteral("/file:") + paramFile, QStringLiteral("/vexoprog:") + m_programName,
                          QStringLiteral("/webliftpath:") + folder};
    // Setups restart the program they installed; after files alone the updater starts it again.
    if (!setups.HasEntries())
        m_updaterArguments << QStringLiteral("/restart:") + platform::ProgramFile();
    // With a status window the updater is not started here: the parameter file and arguments are
    // left ready for the caller to read. Without one, a failed start takes the parameter file
    // back, so no later start can pick it up.
    if (!m_statusWindow && !StartProgram(updater, m_updaterArguments)) {
        QFile::remove(paramFile);
        m_paramFile.clear();
        m_result = kFailed;
        m_detailText = updater;
        return false;
    }
    return true;
}

void cVEXOProgUpdate::RemoveAllDownloads(const cFileInfoLst& programs, const cFileInfoLst& setups)
{
    // Each call ends by trying to remove the folder. While the programs' files are still in it,
    // the first attempt has no effect and the second one succeeds.
    RemoveDownloads(setups);
    RemoveDownloads(programs);
}

void AbandonHandOver(const QString& paramFile)
{
    if (paramFile.isEmpty())
        return;
    const QString folder = cVEXOProgUpdate::GetDownloadFolderPath();
    cFileInfoLst list;
    // The list is read back from the parameter file, so this works without the object that
    // prepared the hand-over. It must happen before that file is deleted.
    list.LoadFromParamFile(paramFile);
    // Only sources that begin with the download folder's path are deleted; other paths in the file
    // are left alone.
    for (const cFileInfo& entry : list)
        if (!entry.GetSource().isEmpty() && entry.GetSource().startsWith(folder))
            QFile::remove(entry.GetSource());
    QFile::remove(paramFile);
    QDir().rmdir(folder);
}

bool cVEXOProgUpdate::RemoveDownloads(const cFileInfoLst& list)
{
    // The process must not stay in a folder that is removed.
    QDir::setCurrent(m_savedCurrentDir);
    // Entries that were not fetched still hold a server address, and current ones hold nothing.
    // The prefix test leaves both out, so only temporary files are deleted.
    for (const cFileInfo& entry : list)
        if (!entry.GetSource().isEmpty() && entry.GetSource().startsWith(m_downloadFolder))
            QFile::remove(entry.GetSource());
    // rmdir removes only an empty folder, so files that are not in this list keep it in place.
    QDir().rmdir(m_downloadFolder);
    return true;
}

QString GetLocalAppDataSubfolder()
{
    const auto known = platform::KnownFolderPath(platform::KnownFolder::LocalAppData);
    const QString base =
        known ? *known
              : platform::ToNativePath(QStringLiteral("C:\\Documents and Settings\\username\\Local Settings\\Application Data"));
    const QString program = platform::ProgramFile();
    const QStringList parts = program.split(u'/', Qt::SkipEmptyParts);
    // For "/opt/kal/Thermox.exe" the last part gives "thermox.exe", and the removal below turns
    // the folder into "<base>/VEXO/thermox/".
    const QString name = parts.size() < 1 || !program.contains(u'/') ? QStringLiteral("unknown") : parts.last().toLower();
    QString path = platform::IncludeTrailingPathDelimiter(base) + QStringLiteral("VEXO/") + name + u'/';
    // Runs over the whole path and not just the program's name, so ".exe" inside the base folder
    // would go too.
    path.remove(QStringLiteral(".exe"), Qt::CaseInsensitive);
    return path;
}

QString EnsureLocalAppDataSubfolder()
{
    const QString path = GetLocalAppDataSubfolder();
    // A failure is only reported; the caller gets the path anyway and notices when writing to it
    // fails.
    if (!QDir().mkpath(path))
        weblift::ShowMessage(QStringLiteral("failed to evaluate LocalAppData subdirectory"), QString());
    return path;
}

QByteArray UpdaterCommandText(quint32 processId, const QByteArray& t1, const QByteArray& t2, const QByteArray& t3,
                              const QByteArray& t4, const QByteArray& digest)
{
    // Process 42 with the parts a, b, c, d gives "42?a?b?c?d", and a digest becomes a sixth field.
    // The parts are not escaped, so none of them may contain "?" itself.
    const QByteArray text = QByteArray::number(processId) + '?' + t1 + '?' + t2 + '?' + t3 + '?' + t4;
    return digest.isEmpty() ? text : text + '?' + digest;
}

std::vector<process::cUpdaterMessage> UpdaterCommandMessages(const QByteArray& text)
{
    const qsizetype n = text.size();
    // The four zero bytes end the text and also keep the chunk loop inside the buffer: the last
    // offset is at most n, so the highest index read is n + 3.
    QByteArray buffer = text + QByteArray(4, '\0');
    std::vector<process::cUpdaterMessage> messages;
    messages.push_back({0x7FFFFFFF, qint64(n + 4)});
    // The "<=" matters when the length is a multiple of four. "ABCD" gives 0x41424344 at offset 0
    // and then a chunk of zeros at offset 4, so the text still arrives with its end. "AB" fits in
    // one chunk, 0x41420000, after a header value of 6.
    for (qsizetype offset = 0; offset <= n; offset += 4) {
        // The cast to unsigned keeps bytes above 127, such as umlauts in 8-bit text, from being
        // extended with sign bits that would overwrite the other bytes of the chunk.
        const auto byte = [&](qsizetype i) { return qint64(static_cast<unsigned char>(buffer[offset + i])); };
        messages.push_back({qint64(offset), (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3)});
    }
    return messages;
}

void SetCommandPause(int milliseconds)
{
    g_commandPauseMs = milliseconds;
}

int StartUpdaterForProgram(quint32 processId, const QByteArray& t1, const QByteArray& t2, const QByteArray& t3,
                           const QByteArray& t4, const QByteArray& digest)
{
    const QByteArray text = UpdaterCommandText(processId, t1, t2, t3, t4, digest);
    // An updater of another user may run too: only one of this user that took the command counts,
    // else the command would be lost while the answer said it was handed over.
    if (FindProcessId(QLatin1String(kUpdaterFileName)) != 0 && process::PostUpdaterMessages(UpdaterCommandMessages(text)) > 0) {
        // Blocks the calling thread for the whole pause; the posted messages are not acknowledged
        // here.
        QThread::msleep(g_commandPauseMs);
        return 0;
    }
    // Looks the file up by the address of a function in this library, which gives the library's
    // own path and not that of the program that loaded it.
    const QString module = platform::ModuleFile(reinterpret_cast<const void*>(&StartUpdaterForProgram));
    const QString ownName = platform::LibraryFileName(QStringLiteral("VexoWeblift.dll")).toLower();
    // The search ignores case and takes the last match, so a folder of the same name higher up in
    // the path is not mistaken for the file. The position is then used to cut the path in its
    // original spelling, which leaves the folder with its separator.
    const qsizetype at = module.toLower().lastIndexOf(ownName);
    if (module.isEmpty() || at < 0)
        return -1;
    const QString updater = module.left(at) + QLatin1String(kUpdaterFileName);
    StartProgram(updater, QStringList{platform::FromAnsi(text)});
    return 0;
}
