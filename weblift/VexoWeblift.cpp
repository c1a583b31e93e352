// The exports of the update library. Every export catches everything: no exception crosses the
// library boundary.

#include "weblift/include/VexoWeblift.h"

#include "platform/Ansi.h"
#include "weblift/ClsFileDownload.h"
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/WebliftBase.h"

#include <QWidget>

namespace {

// These codes are also keys of ResultCodeText, which turns -1, -3, -101, -102 and -103 into the
// texts 10008, 10020, 10030, 10031 and 10032. A number changed here needs the same change there.
constexpr int32_t kUnexpected = -1;
constexpr int32_t kRefused = -3;
constexpr int32_t kInvalidTask = -101;
constexpr int32_t kTooManyTasks = -102;
constexpr int32_t kWrongCode = -103;

const char kVersion[] = "1.0.7.0";

// A handle is valid as long as the task list finds an entry for it. The exports that test their
// own handle with this return -101 before they change any state.
bool HasTask(int32_t handle)
{
    return GetTaskList().Find(handle) != nullptr;
}

// A null pointer from the C caller becomes an empty array. Other text is copied up to its
// terminating zero, so the caller may free its buffer after the call.
QByteArray Bytes(const char* text)
{
    return text ? QByteArray(text) : QByteArray();
}

// Null becomes an empty string here too, so a null user or host clears the stored value.
QString Text(const char* text)
{
    return text ? platform::FromAnsi(text) : QString();
}

// Runs when the library is loaded, before the host can call an export. initVexoWebliftDLL depends
// on it, because it refuses to work while entryCounter is still -1.
__attribute__((constructor)) void Attach()
{
    LibraryAttach();
}

// Runs at unload or process exit, where no caller could catch an exception, so errors of the
// clean-up are dropped.
__attribute__((destructor)) void Detach()
{
    try {
        LibraryDetach();
    } catch (...) {
    }
}

} // namespace

extern "C" {

// Opens a task and returns its handle, which is above 0; every error is negative. The access code
// is tested before the library state is looked at.
int32_t initVexoWebliftDLL(const char* accessCode)
{
    try {
        if (!CheckAccessCode(accessCode))
            return kWrongCode;
        sLibraryState& s = LibraryState();
        if (s.entryCounter == -1) {
            weblift::Beep();
            weblift::ShowMessage(QStringLiteral("DllEntryPoint was not called for vexoweblift.dll"), QString());
            return kInvalidTask;
        }
        // Both tests are needed: the counter says that a task was opened before, HasTask(1) that
        // the first one is still there. Once task 1 has been released, a new call gets past this
        // point even with a counter above 0.
        if (s.entryCounter > 0 && HasTask(1)) {
            weblift::Beep();
            return kUnexpected;
        }
        int handle = 0;
        if (!GetTaskList().Open(handle) || handle <= 0)
            return kTooManyTasks;
        // Counted only after Open succeeded, so a failed attempt leaves the counter as it was.
        ++s.entryCounter;
        return handle;
    } catch (...) {
        return kUnexpected;
    }
}

int32_t releaseVexoWebliftDLL(int32_t handle)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        GetTaskList().Close(handle);
        return 0;
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLgetDLLVersion(int32_t handle, char* buffer, int32_t capacity)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        // The result is the one WriteToBuffer gives for this buffer and capacity, not a fixed 0.
        return WriteToBuffer(QByteArray(kVersion), buffer, capacity);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLsetAlternateServer(int32_t handle, const char* location)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        // A refused location and an exception both end in -3 here, where most exports answer an
        // exception with -1.
        return GetServerPathCache().SetAlternateServer(Text(location)) ? 0 : kRefused;
    } catch (...) {
        return kRefused;
    }
}

int32_t VWLsetIdentification(int32_t handle, const char* user, const char* password)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        // Replaced before the new login is stored: if this throws, the old user and password stay
        // together as a pair.
        ReplaceDownloader();
        sLibraryState& s = LibraryState();
        s.httpUser = Text(user);
        s.httpPassword = Text(password);
        return 0;
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLsetProxyData(int32_t handle, const char* host, int32_t port, const char* text, const char* user, const char* password)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        // The proxy is kept in two places, the status list and the library state, and both must be
        // set together. Only the library state also receives the text parameter.
        GetUpdateStatusList().SetProxy(Text(host), port, Text(user), Text(password));
        ReplaceDownloader();
        sLibraryState& s = LibraryState();
        s.proxyHost = Text(host);
        s.proxyText = Text(text);
        s.proxyUser = Text(user);
        s.proxyPassword = Text(password);
        s.proxyPort = port;
        return 0;
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLgetDLL(int32_t handle, const char*, const char*, const char*, int32_t, char*, int32_t)
{
    try {
        if (!HasTask(handle))
            return kInvalidTask;
        weblift::ShowMessage(QStringLiteral("not yet implemented"), QStringLiteral("error"));
        return kUnexpected;
    } catch (...) {
        return kUnexpected;
    }
}

// The queries raise nothing themselves; the guards here only keep anything unforeseen inside.
int32_t VWLautoUpdateRequest(int32_t handle, const char* programKey, const char*, char* bytes, int32_t bytesCapacity,
                             char* seconds, int32_t secondsCapacity)
{
    try {
        // The unnamed parameter holds its place in the C signature and is ignored. The handle goes
        // on untested, and the callee's result is returned as it is.
        return weblift::AutoUpdateRequest(handle, Bytes(programKey), bytes, bytesCapacity, seconds, secondsCapacity);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLautoUpdateExecute(int32_t handle, uintptr_t ownerWindow, const char* programKey, const char*, void*)
{
    try {
        return weblift::AutoUpdateExecute(handle, quintptr(ownerWindow), Bytes(programKey));
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLhasProgrammUpdate(int32_t handle, const char* programKey, const char* localVersion, int32_t noConnectionCheck)
{
    try {
        return weblift::HasProgramUpdate(handle, Bytes(programKey), Bytes(localVersion), noConnectionCheck);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLhasFileUpdate(int32_t handle, const char* programKey, const char* date, int32_t noConnectionCheck)
{
    try {
        return weblift::HasFileUpdate(handle, Bytes(programKey), Bytes(date), noConnectionCheck);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLhasUpdateDLL(int32_t handle, const char* programKey, const char* date, int32_t noConnectionCheck)
{
    // Needs no guard of its own, since VWLhasFileUpdate already lets no exception out.
    return VWLhasFileUpdate(handle, programKey, date, noConnectionCheck);
}

int32_t VWLgetDataUpdate(int32_t handle, const char* programKey, const char* dataKey, char* buffer, int32_t capacity,
                         int32_t noConnectionCheck)
{
    try {
        return weblift::GetDataUpdate(handle, Bytes(programKey), Bytes(dataKey), buffer, capacity, noConnectionCheck);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLgetFile(int32_t handle, const char* programKey, const char* date, int32_t index, const char* targetPath, char* name,
                   int32_t nameCapacity, int32_t* kind)
{
    try {
        return weblift::GetFile(handle, Bytes(programKey), Bytes(date), index, Bytes(targetPath), name, nameCapacity, kind);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLdownloadProgramm(int32_t handle, const char* programKey, const char* fileToReplace, const char* targetPath,
                            int32_t processId, int32_t* resultKind)
{
    try {
        return weblift::DownloadProgram(handle, Bytes(programKey), Bytes(fileToReplace), Bytes(targetPath), processId,
                                        resultKind);
    } catch (...) {
        return kUnexpected;
    }
}

int32_t VWLactAs32Bit(void* owner)
{
    try {
        // The cast from void* checks nothing, so the caller must pass a pointer that was a
        // QWidget* when it was converted. Null clears the owner.
        LibraryState().progressOwner = static_cast<QWidget*>(owner);
    } catch (...) {
    }
    return 0;
}

} // extern "C"
