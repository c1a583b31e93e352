#pragma once
// The library's outer shell below the exports: client tasks with their handles, the
// process-wide settings the exports change (identification, proxy, owner of progress windows),
// the cached downloader with the count of running downloads, and the access check.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QWidget;
class cDownloadProgress;
class cFileDownload;

class cTaskError {
public:
    cTaskError(int code = 0, const QString& text = QString()) : m_code(code), m_text(text) {}
    virtual ~cTaskError() = default;
    cTaskError(const cTaskError&) = default;
    cTaskError& operator=(const cTaskError&) = default;
    virtual int GetCode() const { return m_code; }
    const QString& GetText() const { return m_text; }

private:
    int m_code;
    QString m_text;
};

class cTask {
public:
    cTask() = default;
    virtual ~cTask() = default;
    virtual int GetErrorCode() const { return m_error.GetCode(); }
    virtual void SetError(int code, const QString& text) { m_error = cTaskError(code, text); }
    virtual void SetError(const cTaskError& error) { m_error = cTaskError(error.GetCode(), error.GetText()); }
    // A box captioned "Error" with the text, or "Fatal error! Error ID: " and the code.
    virtual void ShowError() const;

private:
    cTaskError m_error;
};

class ITaskCreator {
public:
    virtual ~ITaskCreator() = default;
    virtual std::unique_ptr<cTask> CreateTask() = 0;
};

class cTaskList {
public:
    cTask* Find(int handle) const;
    // The new task; its handle is one more than the last, never reused. Null (handle 0) once the
    // handle range is used up.
    cTask* Open(int& handle);
    void Close(int handle);
    void Clear();
    void SetCreator(std::unique_ptr<ITaskCreator> creator) { m_creator = std::move(creator); }
    int LastHandle() const { return m_lastHandle; }

private:
    int m_lastHandle = 0;
    std::map<int, std::unique_ptr<cTask>> m_tasks;
    std::unique_ptr<ITaskCreator> m_creator;
};

cTaskList& GetTaskList();

struct sLibraryState {
    int entryCounter = -1;
    QString httpUser;
    QString httpPassword;
    QString proxyHost;
    QString proxyText;
    QString proxyUser;
    QString proxyPassword;
    int proxyPort = 0;
    std::unique_ptr<cFileDownload> downloader;
    // Downloaders replaced while a download ran; deleted when the last download ends.
    std::vector<std::unique_ptr<cFileDownload>> retired;
    int runningDownloads = 0;
    QPointer<QWidget> progressOwner;
    QString lastErrorText;
};

sLibraryState& LibraryState();

// The library is attached to (loaded into) and detached from the process.
void LibraryAttach();
void LibraryDetach();
// Everything back to the state of a freshly loaded library (tests).
void LibraryReset();

// The access code that initialisation expects: the setting "accesscode" of the library's
// settings file. Compared byte for byte; no code is accepted when the setting is missing.
bool CheckAccessCode(const char* code);

// The cached downloader, made on first use (HTTPS with the secure flag).
cFileDownload* GetDownloader(int compression, bool secure);
// Drops the cached downloader so that the next download makes one with the current settings. A
// download that runs keeps its downloader until it ends: the setters never wait for it.
void ReplaceDownloader();

// Counts a running download (or the update dialog) for its scope.
class cRunningDownload {
public:
    cRunningDownload();
    ~cRunningDownload();
    cRunningDownload(const cRunningDownload&) = delete;
    cRunningDownload& operator=(const cRunningDownload&) = delete;
};

// A progress window on the progress owner with its file counter; null without an owner.
std::unique_ptr<cDownloadProgress> NewDownloadProgress(int index, int count);

// A date text of a caller ("dd.mm.yyyy[ hh:nn[:ss]]"); on failure sets `result` to -5, keeps
// the reason as the last error text and returns 0.
double ParseDateText(const QString& text, int& result);

// Writes `text` as 8-bit text into the caller's buffer when it fits with its terminating zero,
// filling the rest with zeros; -5 (buffer unchanged) when it does not fit.
int WriteToBuffer(const QByteArray& text, char* buffer, int capacity);
