/*
 * Keeps one task list and one settings record for the process, each made on first access and
 * dropped by a reset. Downloads borrow the cached downloader while a scope object counts them. A
 * change of settings deletes that downloader at once or, while the count is above zero, parks it
 * until the count is back at zero. A date that cannot be read leaves its reason in the shared
 * record.
 */
#include "weblift/ClsWebliftLibrary.h"

#include "weblift/ClsFileDownload.h"
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/DlgDownloadProgress.h"
#include "weblift/WebliftBase.h"

#include <QWidget>

#include <climits>
#include <cstring>

namespace {

std::unique_ptr<cTaskList>& Tasks()
{
    static std::unique_ptr<cTaskList> tasks;
    return tasks;
}

std::unique_ptr<sLibraryState>& State()
{
    static std::unique_ptr<sLibraryState> state;
    return state;
}

} // namespace

void cTask::ShowError() const
{
    // The code comes from the virtual getter, so a derived task can supply its own; the text is
    // taken from the stored error.
    const int code = GetErrorCode();
    if (code == 0)
        return;
    const QString text = m_error.GetText().isEmpty() ? QStringLiteral("Fatal error! Error ID: ") + QString::number(code)
                                                     : m_error.GetText();
    weblift::ShowMessage(text, QStringLiteral("Error"));
}

cTask* cTaskList::Find(int handle) const
{
    const auto it = m_tasks.find(handle);
    return it == m_tasks.end() ? nullptr : it->second.get();
}

cTask* cTaskList::Open(int& handle)
{
    // Tested before the increment, because INT_MAX + 1 would overflow. Handles start at 1, which
    // leaves 0 free to mean failure.
    if (m_lastHandle == INT_MAX) {
        handle = 0;
        return nullptr;
    }
    handle = ++m_lastHandle;
    std::unique_ptr<cTask> task = m_creator ? m_creator->CreateTask() : std::make_unique<cTask>();
    cTask* result = task.get();
    m_tasks[handle] = std::move(task);
    return result;
}

void cTaskList::Close(int handle)
{
    m_tasks.erase(handle);
}

void cTaskList::Clear()
{
    // The last handle is kept, so a handle from before the clearing never finds a later task.
    m_tasks.clear();
}

cTaskList& GetTaskList()
{
    if (!Tasks())
        Tasks() = std::make_unique<cTaskList>();
    return *Tasks();
}

sLibraryState& LibraryState()
{
    if (!State())
        State() = std::make_unique<sLibraryState>();
    return *State();
}

void LibraryAttach()
{
    LibraryState().entryCounter = 0;
}

namespace {

// A process that ends with the library loaded destroys the library's objects before it detaches
// the library: detaching then has nothing left to clear. The guard is made when the library is
// loaded, so it is destroyed after every object made on first use.
bool g_objectsAlive = false;
struct cObjectsGuard {
    cObjectsGuard() { g_objectsAlive = true; }
    ~cObjectsGuard() { g_objectsAlive = false; }
} g_objectsGuard;

} // namespace

void LibraryDetach()
{
    if (!g_objectsAlive)
        return;
    GetUpdateStatusList().Clear();
    LibraryState().downloader.reset();
    LibraryState().retired.clear();
}

void LibraryReset()
{
    ResetUpdateStatusList();
    ResetServerCaches();
    // References taken from LibraryState() or GetTaskList() dangle from here on. The next call
    // makes new objects, and handles start at 1 again.
    State().reset();
    Tasks().reset();
}

bool CheckAccessCode(const char* code)
{
    if (!code)
        return false;
    const QByteArray expected = weblift::ReadSetting(QStringLiteral("accesscode")).toLatin1();
    // Without the test for empty, a missing setting would match an empty code.
    return !expected.isEmpty() && expected == QByteArray(code);
}

cFileDownload* GetDownloader(int compression, bool secure)
{
    sLibraryState& s = LibraryState();
    // The arguments count only when a downloader is made; while one is cached, it is returned
    // whatever they say.
    if (!s.downloader)
        s.downloader = NewFileDownload(s.httpUser, s.httpPassword, s.proxyHost, s.proxyPort, s.proxyText, s.proxyUser,
                                       s.proxyPassword, compression, secure ? 2 : 1);
    return s.downloader.get();
}

void ReplaceDownloader()
{
    sLibraryState& s = LibraryState();
    if (!s.downloader)
        return;
    // A running download still holds the raw pointer. The move leaves the member null, so the
    // reset below deletes only an idle downloader.
    if (s.runningDownloads > 0)
        s.retired.push_back(std::move(s.downloader));
    s.downloader.reset();
}

cRunningDownload::cRunningDownload()
{
    ++LibraryState().runningDownloads;
}

cRunningDownload::~cRunningDownload()
{
    sLibraryState& s = LibraryState();
    // With nested scopes, 2 to 1 keeps the retired downloaders and 1 to 0 frees them. A scope that
    // outlives LibraryReset() takes the new count from 0 to -1, which is put back to 0.
    if (--s.runningDownloads <= 0) {
        s.runningDownloads = 0;
        s.retired.clear();
    }
}

std::unique_ptr<cDownloadProgress> NewDownloadProgress(int index, int count)
{
    QWidget* owner = LibraryState().progressOwner;
    if (!owner)
        return nullptr;
    auto progress = std::make_unique<cDownloadProgress>(owner);
    progress->SetFileCount(index, count);
    return progress;
}

double ParseDateText(const QString& text, int& result)
{
    double value = 0;
    // `result` is left untouched on success, so the caller must set it beforehand and test it, not
    // the returned value.
    if (weblift::ParseDateTimeText(text, value))
        return value;
    result = -5;
    LibraryState().lastErrorText = QStringLiteral("'%1' is not a valid date").arg(text);
    return 0;
}

int WriteToBuffer(const QByteArray& text, char* buffer, int capacity)
{
    // The terminating zero needs a byte of its own: a capacity of 4 takes 3 characters and refuses
    // 4.
    if (!buffer || capacity <= 0 || text.size() >= capacity)
        return -5;
    std::memset(buffer, 0, static_cast<size_t>(capacity));
    std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()));
    return 0;
}
