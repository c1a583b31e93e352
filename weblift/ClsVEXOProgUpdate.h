#pragma once
// The library's side of a program update: which of a program's files are newer on the server, their
// download into a private download folder under temporary names, the updater's parameter file that
// lists each downloaded file with the file it replaces, and the hand-over to the updater program.
// The library's own files (key "vexoweblift") are put in place first, each checked against the
// server's size and digest and copied beside its target before it takes the target's name, so a
// failed replacement leaves the old library as it was.
//
// Also here: the updater's command text for a program that replaces one file while it runs, and
// its transport over the updater's command channel (shared/process/Clsupdatermessages.h).

#include "shared/process/Clsupdatermessages.h"
#include "weblift/ClsFileInfo.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
class TFrmUpdateStatus;
class cUpdateStatus;

// The updater program and its parameter file, as they are named on this system.
inline constexpr char kUpdaterFileName[] = "Patchrun";
inline constexpr char kUpdaterParamFileName[] = "Patchrun.dta";

class cVEXOProgUpdate {
public:
    // The status window is the owner when the owner is a TFrmUpdateStatus. A download folder that
    // cannot be made sets the result to -7.
    cVEXOProgUpdate(QWidget* owner, quintptr callerWindow, const QByteArray& programName, const QByteArray& subKey);
    virtual ~cVEXOProgUpdate();
    cVEXOProgUpdate(const cVEXOProgUpdate&) = delete;
    cVEXOProgUpdate& operator=(const cVEXOProgUpdate&) = delete;

    // 0 = the hand-over is prepared (files downloaded, parameter file written; the updater started
    // when there is no status window); 1 = nothing needed downloading; 2 = as 1, after the
    // library's own files were put in place; negative = a result code of the library (-201
    // cancelled). A run that found nothing to fetch never answers 0: only a written parameter file
    // does.
    int Run();

    const QString& GetDetailText() const { return m_detailText; }
    const QString& GetDownloadFolder() const { return m_downloadFolder; }
    // The parameter file of the last hand-over; empty before one.
    const QString& GetParamFile() const { return m_paramFile; }
    // The arguments the updater is (or would be) started with after a prepared hand-over.
    const QStringList& GetUpdaterArguments() const { return m_updaterArguments; }

    // "<temporary folder>/vexoweblift/": the first of TEMP, TMP, the system's temporary folder and
    // the current folder that exists.
    static QString GetDownloadFolderPath();
    // The updater beside the maker's programs: the legacy setting "EXEPfad" of "Login" + "Patchrun";
    // when there is none, the one beside the calling program.
    static QString GetUpdaterPath();
    // The folder of the updater's parameter file: "EXEPfad", or the calling program's folder when
    // that folder does not exist.
    static QString GetProgramFolder();

private:
    bool UpdateWeblift();
    bool DownloadList(const cUpdateStatus& status, cFileInfoLst& list, bool setups);
    void DownloadFile(const cUpdateStatus& status, cFileInfoLst& list, int index, class cUrProgressHndl* progress);
    bool NeedsUpdate(const cFileInfo& entry) const;
    bool IsServerDateNewer(const cFileInfo& entry) const;
    void CheckDownloadedSize(const cFileInfo& entry, const QString& downloaded);
    bool StartUpdater(const cFileInfoLst& programs, const cFileInfoLst& setups);
    bool RemoveDownloads(const cFileInfoLst& list);
    void RemoveAllDownloads(const cFileInfoLst& programs, const cFileInfoLst& setups);
    bool PrepareDownloadFolder();
    QString NextTemporaryPath();
    void AddStatusLine(const QString& line);

    int m_result = 0;
    QString m_programName;
    QString m_downloadFolder;
    QString m_savedCurrentDir;
    QString m_detailText;
    QString m_subKey;
    QPointer<QWidget> m_owner;
    quintptr m_callerWindow = 0;
    QPointer<TFrmUpdateStatus> m_statusWindow;
    QString m_paramFile;
    QStringList m_updaterArguments;
};

// Undoes a prepared hand-over that never reached the updater: the downloads it lists (those in the
// download folder) and the parameter file are deleted, and the download folder when it is empty.
void AbandonHandOver(const QString& paramFile);

// "<LocalAppData>/VEXO/<program file name, lower case>/" with every ".exe" removed; "unknown" for a
// program path without a folder.
QString GetLocalAppDataSubfolder();
// The same folder, made when missing; when that fails a message says so and the path is returned.
QString EnsureLocalAppDataSubfolder();

// The updater's command text: "<process id>?t1?t2?t3?t4" as 8-bit text, followed by "?" and the
// digest of the file to put in place when one is given (the updater replaces nothing without it).
QByteArray UpdaterCommandText(quint32 processId, const QByteArray& t1, const QByteArray& t2, const QByteArray& t3,
                              const QByteArray& t4, const QByteArray& digest = QByteArray());
// A command text as messages of the command channel: a header (0x7FFFFFFF, n + 4), then the text
// and four zero bytes in chunks of four bytes at the offsets 0, 4, … n, each chunk's bytes packed
// into lParam, the first byte most significant.
std::vector<process::cUpdaterMessage> UpdaterCommandMessages(const QByteArray& text);

// Hands a command to the updater: posted to a running one, else the updater beside this library is
// started with the command text as its argument. 0, or -1 when no updater runs and the library's
// own file is not where its name says.
int StartUpdaterForProgram(quint32 processId, const QByteArray& t1, const QByteArray& t2, const QByteArray& t3,
                           const QByteArray& t4, const QByteArray& digest = QByteArray());
// How long the sender waits after posting a command, so the updater can take it before the caller
// goes on (2000 ms); tests shorten it.
void SetCommandPause(int milliseconds);
