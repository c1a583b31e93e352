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
VEXOWEBLIFT_API int32_t VWLsetProxyData(int32_t handle, const char* host, int32_t port, const char* text,
                                        const char* user, const char* password);
VEXOWEBLIFT_API int32_t VWLgetDLL(int32_t handle, const char*, const char*, const char*, int32_t, char*, int32_t);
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

#ifdef __cplusplus
}
#endif
