#pragma once
// What a program asks the update library about its updates, behind the exports of the same names
// (VWLautoUpdateRequest …): each answers from the program's update status, read once per loaded
// library. The functions raise nothing: every failure is a result code, and the reason of a
// failure the last error text of the library.

#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;

namespace weblift {

int32_t AutoUpdateRequest(int32_t handle, const QByteArray& programKey, char* bytes, int32_t bytesCapacity, char* seconds,
                          int32_t secondsCapacity);
int32_t AutoUpdateExecute(int32_t handle, quintptr ownerWindow, const QByteArray& programKey);
int32_t HasProgramUpdate(int32_t handle, const QByteArray& programKey, const QByteArray& localVersion, int32_t noConnectionCheck);
int32_t HasFileUpdate(int32_t handle, const QByteArray& programKey, const QByteArray& dateText, int32_t noConnectionCheck);
int32_t GetDataUpdate(int32_t handle, const QByteArray& programKey, const QByteArray& dataKey, char* buffer, int32_t capacity,
                      int32_t noConnectionCheck);
int32_t GetFile(int32_t handle, const QByteArray& programKey, const QByteArray& dateText, int32_t index,
                const QByteArray& targetPath, char* name, int32_t nameCapacity, int32_t* kind);
int32_t DownloadProgram(int32_t handle, const QByteArray& programKey, const QByteArray& fileToReplace,
                        const QByteArray& targetPath, int32_t processId, int32_t* resultKind);

// The date of the program's last completed automatic update (section "Webrenew" of the legacy
// main settings, or of the per-user settings without that file), as the request reads it:
// 1900-01-01 when absent, unreadable, or stored for another sub key than the given one.
double LastAutoUpdateDate(const QString& programName, const QString& subKey);
// Records a completed automatic update now, where LastAutoUpdateDate reads it. False when the
// legacy main settings file does not exist and the date went to the per-user settings instead:
// those of `programFile` (the program the library is loaded into when empty; the updater names its
// caller's, whose library reads them).
bool RecordAutoUpdate(const QString& programName, const QString& subKey, const QString& programFile = QString());

// The connection test of the queries; tests put their own in its place (an empty one restores it).
void OverrideConnectionTest(bool (*connected)());

} // namespace weblift
