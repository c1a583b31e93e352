/*
 * Answers a host program's update questions with integer codes, exchanging texts as 8-bit strings
 * and caller buffers. A query looks up the task handle, tests the connection where it is asked to,
 * and then works on the program's status. AutoUpdateRequest measures from the date
 * RecordAutoUpdate stored in an ini file, while HasFileUpdate and GetFile measure from a date the
 * caller gives, and GetFile's index counts within the files newer than that date. The failure
 * codes defined here are negative; the text of a caught exception goes into the library's shared
 * last error text.
 */
#include "weblift/ClsUpdateQueries.h"

#include "platform/Ansi.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "shared/ClsProgIniFile.h"
#include "shared/ClsTXInitFile.h"
#include "weblift/ClsDownloadTimer.h"
#include "weblift/ClsFileDownload.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsVEXOProgUpdate.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/DlgDownloadProgress.h"
#include "weblift/DlgDownloadStatus.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace weblift {

namespace {

// Callers receive these numbers, so changing one changes the interface. Errors of a status, the
// date parser and the downloader are passed on beside them unchanged. kBadValue serves both for
// input that cannot be read and for a result that cannot be put into the caller's buffer.
constexpr int32_t kUnexpected = -1;
constexpr int32_t kNoConnection = -2;
constexpr int32_t kException = -3;
constexpr int32_t kBadValue = -5;
constexpr int32_t kNoStatus = -6;
constexpr int32_t kNoAutoUpdate = -11;
constexpr int32_t kFailedFile = -4;
constexpr int32_t kTargetExists = -10;
constexpr int32_t kWrongFile = -13;
constexpr int32_t kInvalidTask = -101;

const QString kSection = QStringLiteral("Webrenew");

bool (*g_connectionTest)() = nullptr;

// One rename: the target is the old file or the whole new one at any moment.
bool PutInPlace(const QString& file, const QString& target)
{
    // A rename works only within one file system, which is why GetFile puts its partial file
    // beside the target. An existing target file would be replaced silently, so GetFile tests for
    // one first.
    return std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0;
}

bool HasTask(int32_t handle)
{
    return GetTaskList().Find(handle) != nullptr;
}

bool Connected()
{
    return g_connectionTest ? g_connectionTest() : CheckInternetConnection().connected;
}

bool ConnectionMissing(int32_t noConnectionCheck)
{
    // Any value but 0 skips the test altogether, because the second operand is then not evaluated.
    return noConnectionCheck == 0 && !Connected();
}

void SetLastError(const QString& text)
{
    LibraryState().lastErrorText = text;
}

// Runs a query: any failure inside becomes -1, the reason the last error text.
template <typename Query>
int32_t Guarded(Query&& query)
{
    // An EServerFileError from a plain HTTP fetch ends here too. A thrown object of a foreign type
    // has no text to offer, so the last error text then stays as it was.
    try {
        return query();
    } catch (const std::exception& e) {
        SetLastError(QString::fromUtf8(e.what()));
        return kUnexpected;
    } catch (...) {
        return kUnexpected;
    }
}

double StartOfDates()
{
    return ToDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

// The settings file of the dated keys: the legacy main file when it exists, else the per-user one
// of the program. `main` and `user` keep the wrappers alive for the ini object answered.
platform::IniFile* DateSettings(cMainTXInitFile& main, std::unique_ptr<cProgIniFileUAC>& user, bool& isMain,
                                const QString& programFile)
{
    // The main file counts only when it is on the disk, not when merely its object exists.
    // Otherwise a per-user object is made, for the running program when no program file is named.
    platform::IniFile* ini = main.GetIni();
    isMain = ini && QFileInfo::exists(ini->FileName());
    if (isMain)
        return ini;
    user = std::make_unique<cProgIniFileUAC>(false, programFile.isEmpty() ? platform::ProgramFile() : programFile);
    return user->GetIniFile();
}

} // namespace

void OverrideConnectionTest(bool (*connected)())
{
    g_connectionTest = connected;
}

double LastAutoUpdateDate(const QString& programName, const QString& subKey)
{
    cMainTXInitFile main;
    std::unique_ptr<cProgIniFileUAC> user;
    bool isMain = false;
    platform::IniFile* ini = DateSettings(main, user, isMain, QString());
    if (!ini)
        return StartOfDates();
    // A date stored for another sub key does not count: with "A" stored and "B" asked, the answer
    // is the start date, as if nothing had been recorded. An empty sub key leaves the comparison
    // out.
    if (!subKey.isEmpty() && ini->ReadString(kSection, programName + QStringLiteral("_Year"), QString()) != subKey)
        return StartOfDates();
    double value = 0;
    return ParseDateTimeText(ini->ReadString(kSection, programName, QString()), value) ? value : StartOfDates();
}

// Stores the current time under the program's name, the key LastAutoUpdateDate reads. The answer
// tells whether the main file was used, not whether the writing succeeded.
bool RecordAutoUpdate(const QString& programName, const QString& subKey, const QString& programFile)
{
    cMainTXInitFile main;
    std::unique_ptr<cProgIniFileUAC> user;
    bool isMain = false;
    platform::IniFile* ini = DateSettings(main, user, isMain, programFile);
    platform::IniFile::WriteBatch batch(*ini);
    ini->WriteString(kSection, programName, FormatDateTimeText(Now()));
    // The sub key goes with the date wherever it is kept: the request compares the two in one file.
    if (!subKey.isEmpty())
        ini->WriteString(kSection, programName + QStringLiteral("_Year"), subKey);
    return isMain;
}

int32_t AutoUpdateRequest(int32_t handle, const QByteArray& programKey, char* bytes, int32_t bytesCapacity, char* seconds,
                          int32_t secondsCapacity)
{
    // Emptied before anything can fail, so that an early return leaves an empty text and not the
    // caller's old contents.
    if (bytes && bytesCapacity > 0)
        bytes[0] = 0;
    if (seconds && secondsCapacity > 0)
        seconds[0] = 0;
    // Guarded is not used here because a std::exception answers kException in this query, not
    // kUnexpected.
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        const QString key = platform::FromAnsi(programKey);
        cUpdateStatus* status = GetUpdateStatusList().GetStatus(key);
        if (!status)
            return kNoStatus;
        if (status->GetError() != 0)
            return status->GetError();
        if (!status->GetAllowAutoUpdate())
            return kNoAutoUpdate;
        const cCodedProgramKey coded(key);
        cFileInfoLst programs(QStringLiteral("programs"));
        cFileInfoLst setups(QStringLiteral("setups"));
        // For "name:year" the date is kept under the name alone with the year as its sub key, so
        // the two parts are passed separately.
        const double date = LastAutoUpdateDate(coded.GetProgramName(), coded.GetYear());
        status->CollectFileUpdates(coded.GetYear(), programs, date);
        status->CollectSetupUpdates(coded.GetYear(), setups, date);
        const uint64_t total = programs.TotalSize() + setups.TotalSize();
        if (WriteToBuffer(QByteArray::number(qulonglong(total)), bytes, bytesCapacity) != 0)
            return kBadValue;
        // Judged by the number of entries, not by the total, so a listed file of size 0 still
        // counts as an update.
        const int32_t answer = programs.Count() + setups.Count() > 0 ? 1 : 0;
        if (WriteToBuffer(QByteArray::number(qlonglong(GetDownloadSeconds(int64_t(total)))), seconds, secondsCapacity) != 0)
            return kBadValue;
        return answer;
    } catch (const std::exception& e) {
        SetLastError(QString::fromUtf8(e.what()));
        return kException;
    } catch (...) {
        return kUnexpected;
    }
}

int32_t AutoUpdateExecute(int32_t handle, quintptr ownerWindow, const QByteArray& programKey)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
    } catch (...) {
        return kUnexpected;
    }
    // The window lives on the host program's application; a program without one gets none.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return kUnexpected;
    cRunningDownload running;
    // Remembered so that the host gets its thread language back. Both handlers below only set the
    // answer and fall through, so the language is restored after an exception too.
    const int language = GetThreadLanguage();
    int32_t answer = 0;
    try {
        cMainTXInitFile main;
        if (main.GetIni() && QFileInfo::exists(main.GetIni()->FileName()))
            SetDialogLanguage(0, false);
        answer = TFrmUpdateStatus::Execute(nullptr, handle, ownerWindow, programKey);
    } catch (const std::exception& e) {
        SetLastError(QString::fromUtf8(e.what()));
        answer = kUnexpected;
    } catch (...) {
        answer = kUnexpected;
    }
    if (GetThreadLanguage() != language)
        SetThreadLanguage(language);
    return answer;
}

int32_t HasProgramUpdate(int32_t handle, const QByteArray& programKey, const QByteArray& localVersion, int32_t noConnectionCheck)
{
    return Guarded([&]() -> int32_t {
        if (!HasTask(handle))
            return kInvalidTask;
        if (ConnectionMissing(noConnectionCheck))
            return kNoConnection;
        cUpdateStatus* status = GetUpdateStatusList().GetStatus(platform::FromAnsi(programKey));
        if (!status)
            return kNoStatus;
        if (status->GetError() != 0)
            return status->GetError();
        bool ok = false;
        const QString text = platform::FromAnsi(localVersion);
        // Read by the default locale: where the comma is the decimal sign, "12,5" is 12.5. Spaces
        // around the number are ignored.
        const double local = QLocale().toDouble(text.trimmed(), &ok);
        if (!ok) {
            SetLastError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
            return kBadValue;
        }
        // The margin keeps equal versions equal when their binary values differ in the last
        // digits: 5.2 against 5.2 gives 0, 5.2 against 5.21 gives 1.
        return local + 0.00001 < status->GetProgVersion() ? 1 : 0;
    });
}

int32_t HasFileUpdate(int32_t handle, const QByteArray& programKey, const QByteArray& dateText, int32_t noConnectionCheck)
{
    return Guarded([&]() -> int32_t {
        if (!HasTask(handle))
            return kInvalidTask;
        if (ConnectionMissing(noConnectionCheck))
            return kNoConnection;
        int result = 0;
        const double date = ParseDateText(platform::FromAnsi(dateText), result);
        if (result != 0)
            return result;
        const QString key = platform::FromAnsi(programKey);
        cUpdateStatus* status = GetUpdateStatusList().GetStatus(key);
        if (!status)
            return kNoStatus;
        // Lists that could not be read are no answer of "nothing new".
        if (status->GetError() != 0)
            return status->GetError();
        QStringList names;
        // The count belongs to this key and date. GetFile has to be called with the same two,
        // since another date selects another list and the index then means another file.
        status->GetNewerFileNames(cCodedProgramKey(key).GetYear(), date, names);
        return int32_t(names.size());
    });
}

int32_t GetDataUpdate(int32_t handle, const QByteArray& programKey, const QByteArray& dataKey, char* buffer, int32_t capacity,
                      int32_t noConnectionCheck)
{
    return Guarded([&]() -> int32_t {
        if (!HasTask(handle))
            return kInvalidTask;
        if (ConnectionMissing(noConnectionCheck))
            return kNoConnection;
        cUpdateStatus* status = GetUpdateStatusList().GetStatus(platform::FromAnsi(programKey));
        if (!status)
            return kNoStatus;
        if (status->GetError() != 0)
            return status->GetError();
        return WriteToBuffer(platform::ToAnsi(status->GetVarData(platform::FromAnsi(dataKey))), buffer, capacity);
    });
}

int32_t GetFile(int32_t handle, const QByteArray& programKey, const QByteArray& dateText, int32_t index,
                const QByteArray& targetPath, char* name, int32_t nameCapacity, int32_t* kind)
{
    return Guarded([&]() -> int32_t {
        if (!HasTask(handle))
            return kInvalidTask;
        if (kind)
            *kind = 0;
        int result = 0;
        const double date = ParseDateText(platform::FromAnsi(dateText), result);
        if (result != 0)
            return result;
        const QString key = platform::FromAnsi(programKey);
        cUpdateStatus* status = GetUpdateStatusList().GetStatus(key);
        if (!status)
            return kNoStatus;
        cFileDownload* downloader = GetDownloader(status->GetCompression(), status->IsHttps());
        if (!downloader)
            return kUnexpected;
        cRunningDownload running;
        // The nested call supplies the number of files for the progress; its last argument, 1,
        // keeps the connection from being tested here.
        const std::unique_ptr<cDownloadProgress> progress = NewDownloadProgress(index,
                                                                                HasFileUpdate(handle, programKey, dateText, 1));
        const cFileInfo entry = status->GetNewerFile(cCodedProgramKey(key).GetYear(), date, index);
        if (entry.GetSource().isEmpty())
            return kNoStatus;
        try {
            // The target name goes out before the transfer, so a buffer that is refused costs no
            // download. The inner handler turns a std::exception into kBadValue, where Guarded
            // would answer kUnexpected.
            if (WriteToBuffer(platform::ToAnsi(entry.GetTargetPath()), name, nameCapacity) != 0)
                return kBadValue;
        } catch (const std::exception& e) {
            SetLastError(QString::fromUtf8(e.what()));
            return kBadValue;
        }
        if (entry.NeedsDigest() && entry.GetDigest().isEmpty())
            return kWrongFile;
        // The file is fetched beside the caller's target and takes its name only once it is what
        // the server's list says: a failed or changed download leaves the caller's file as it was.
        const QString target = platform::FromAnsi(targetPath);
        const QFileInfo existing(target);
        // exists() follows links and is false for one whose destination is gone; isSymLink() makes
        // such a link count as an existing target too.
        if (existing.exists() || existing.isSymLink())
            return kTargetExists;
        const QString partial = target + QStringLiteral(".prtmp~");
        QFile::remove(partial);
        {
            // The downloader is not owned here, so the inner block ends the bound right after the
            // transfer. When the list gave no size, 0 is passed, since the entry's own number then
            // says nothing about the file.
            const cListedSizeBound bound(downloader, entry.IsSizeKnown() ? qint64(entry.GetSize()) : 0,
                                         status->GetCompression() != 0);
            result = downloader->DownloadToFile(entry.GetSource(), partial, status->GetCompression(), progress.get());
        }
        if (result == 0) {
            // A copy with the partial file as its source lets SourcePassesCheck compare the
            // fetched bytes with the listed size and digest.
            cFileInfo got = entry;
            got.SetSource(partial);
            if (!got.SourcePassesCheck())
                result = kWrongFile;
            else if (!PutInPlace(partial, target))
                result = kFailedFile;
        }
        // After a successful rename the name is gone and this does nothing; after a failure it
        // clears the rejected or incomplete file.
        QFile::remove(partial);
        if (result == 0 && kind)
            *kind = entry.GetKind();
        return result;
    });
}

int32_t DownloadProgram(int32_t handle, const QByteArray& programKey, const QByteArray& fileToReplace,
                        const QByteArray& targetPath, int32_t processId, int32_t* resultKind)
{
    return Guarded([&]() -> int32_t {
        if (!HasTask(handle))
            return kInvalidTask;
        if (resultKind)
            *resultKind = 0;
        cUpdateStatus* status = GetUpdateStatusList().GetStatus(platform::FromAnsi(programKey));
        if (!status)
            return kNoStatus;
        // The program file is run once it is in place: without a digest to check it by, it is not
        // fetched at all.
        const QByteArray digest = status->GetProgFileDigest();
        if (digest.isEmpty()) {
            SetLastError(QStringLiteral("The server gives no digest for the program file ") + status->GetProgFileName());
            return kWrongFile;
        }
        cFileDownload* downloader = GetDownloader(status->GetCompression(), status->IsHttps());
        if (!downloader)
            return kUnexpected;
        const QString target = platform::FromAnsi(targetPath);
        int32_t answer = 0;
        {
            cRunningDownload running;
            const std::unique_ptr<cDownloadProgress> progress = NewDownloadProgress(0, 1);
            answer = downloader->DownloadToFile(status->GetProgFileName(), target, status->GetCompression(), progress.get());
        }
        // FileDigest answers an empty text for a file it cannot read; since `digest` is not empty
        // here, such a file is rejected as well.
        if (answer == 0 && FileDigest(target) != digest) {
            QFile::remove(target);
            SetLastError(QStringLiteral("The program file is not the one the server announced: ") + status->GetProgFileName());
            answer = kWrongFile;
        }
        // Set once the file has passed its check, so it is 2 even when starting the updater below
        // fails.
        if (answer == 0 && resultKind)
            *resultKind = 2;
        // With a process number of 0 or less the call is a download only and answers 0 on success.
        // Otherwise the updater's start decides the answer, and the digest is handed on to it.
        if (answer != 0 || processId <= 0)
            return answer;
        return StartUpdaterForProgram(quint32(processId), QByteArray(), fileToReplace, targetPath, QByteArray(), digest);
    });
}

} // namespace weblift
