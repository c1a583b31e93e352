#pragma once
/* The exported interface of the update library libVexoWeblift.so. Texts are zero-terminated
 * 8-bit Windows-1252 texts; texts passed out go into the caller's buffer when they fit with their
 * terminating zero (else -5). Every export but initVexoWebliftDLL and VWLactAs32Bit takes a task
 * handle first and answers -101 for one that has no task. Failures are negative codes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VEXOWEBLIFT_BUILDING)
#define VEXOWEBLIFT_API __attribute__((visibility("default")))
#else
#define VEXOWEBLIFT_API
#endif

VEXOWEBLIFT_API int32_t initVexoWebliftDLL(const char* accessCode);
VEXOWEBLIFT_API int32_t releaseVexoWebliftDLL(int32_t handle);
VEXOWEBLIFT_API int32_t VWLgetDLLVersion(int32_t handle, char* buffer, int32_t capacity);
VEXOWEBLIFT_API int32_t VWLsetAlternateServer(int32_t handle, const char* location);
VEXOWEBLIFT_API int32_t VWLsetIdentification(int32_t handle, const char* user, const char* password);
VEXOWEBLIFT_API int32_t VWLsetProxyData(int32_t handle, const char* host, int32_t port, const char* text, const char* user,
                                        const char* password);
VEXOWEBLIFT_API int32_t VWLgetDLL(int32_t handle, const char*, const char*, const char*, int32_t, char*, int32_t);
/* Update queries of a program key "name" or "name:subkey". A no-connection-check flag of 0 tests
 * the internet connection first (-2 without one). */
VEXOWEBLIFT_API int32_t VWLautoUpdateRequest(int32_t handle, const char* programKey, const char* version, char* bytes,
                                             int32_t bytesCapacity, char* seconds, int32_t secondsCapacity);
/* The owner window handle is the caller's window (its process is the one the updater ends). */
VEXOWEBLIFT_API int32_t VWLautoUpdateExecute(int32_t handle, uintptr_t ownerWindow, const char* programKey, const char* version,
                                             void* owner);
VEXOWEBLIFT_API int32_t VWLhasProgrammUpdate(int32_t handle, const char* programKey, const char* localVersion,
                                             int32_t noConnectionCheck);
VEXOWEBLIFT_API int32_t VWLhasFileUpdate(int32_t handle, const char* programKey, const char* date, int32_t noConnectionCheck);
VEXOWEBLIFT_API int32_t VWLhasUpdateDLL(int32_t handle, const char* programKey, const char* date, int32_t noConnectionCheck);
VEXOWEBLIFT_API int32_t VWLgetDataUpdate(int32_t handle, const char* programKey, const char* dataKey, char* buffer,
                                         int32_t capacity, int32_t noConnectionCheck);
VEXOWEBLIFT_API int32_t VWLgetFile(int32_t handle, const char* programKey, const char* date, int32_t index,
                                   const char* targetPath, char* name, int32_t nameCapacity, int32_t* kind);
VEXOWEBLIFT_API int32_t VWLdownloadProgramm(int32_t handle, const char* programKey, const char* fileToReplace,
                                            const char* targetPath, int32_t processId, int32_t* resultKind);
/* The owner of the library's progress windows: the caller's QWidget, or null. */
VEXOWEBLIFT_API int32_t VWLactAs32Bit(void* owner);

typedef int32_t (*tInitVexoWebliftDLL)(const char*);
typedef int32_t (*tReleaseVexoWebliftDLL)(int32_t);
typedef int32_t (*tVWLgetDLLVersion)(int32_t, char*, int32_t);
typedef int32_t (*tVWLsetAlternateServer)(int32_t, const char*);
typedef int32_t (*tVWLsetIdentification)(int32_t, const char*, const char*);
typedef int32_t (*tVWLsetProxyData)(int32_t, const char*, int32_t, const char*, const char*, const char*);
typedef int32_t (*tVWLgetDLL)(int32_t, const char*, const char*, const char*, int32_t, char*, int32_t);
typedef int32_t (*tVWLactAs32Bit)(void*);
typedef int32_t (*tVWLautoUpdateRequest)(int32_t, const char*, const char*, char*, int32_t, char*, int32_t);
typedef int32_t (*tVWLautoUpdateExecute)(int32_t, uintptr_t, const char*, const char*, void*);
typedef int32_t (*tVWLhasProgrammUpdate)(int32_t, const char*, const char*, int32_t);
typedef int32_t (*tVWLhasFileUpdate)(int32_t, const char*, const char*, int32_t);
typedef int32_t (*tVWLhasUpdateDLL)(int32_t, const char*, const char*, int32_t);
typedef int32_t (*tVWLgetDataUpdate)(int32_t, const char*, const char*, char*, int32_t, int32_t);
typedef int32_t (*tVWLgetFile)(int32_t, const char*, const char*, int32_t, const char*, char*, int32_t, int32_t*);
typedef int32_t (*tVWLdownloadProgramm)(int32_t, const char*, const char*, const char*, int32_t, int32_t*);

#ifdef __cplusplus
}
#endif
