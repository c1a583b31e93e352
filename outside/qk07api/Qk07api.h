#pragma once
/* libQK07API.so: the maker's CAD-data library. A caller initialises it, registers its command
 * callback and asks for the CAD data of one product (manufacturer number, product text, length in
 * millimetres); the library fetches them from its CAD service and hands the caller what to open
 * through the callback (command 1: a path or address, in the record's text).
 *
 * No CAD service is configured for this installation: _qk07api_create reports that on standard
 * error and returns QK07API_ERR_NOSERVICE without calling back.
 *
 * TEXTS are 8-bit, Windows-1252, NUL-terminated. RESULTS: 0 success, negative QK07API_ERR_*;
 * _qk07api_init gives a handle of 1 or more. No exception leaves the library. */

#include <stdint.h>

/* The library exports what this header declares; its version script hides everything else. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

enum { QK07API_OK = 0, QK07API_ERR_ACCESS = -1, QK07API_ERR_HANDLE = -2, QK07API_ERR_NOSERVICE = -3, QK07API_ERR_ARGUMENT = -4 };

/* The record handed to the command callback; valid during the call only. */
typedef struct qk07api_command {
    uint32_t reserved;
    char text[1024]; /* NUL-terminated */
} qk07api_command;

typedef int32_t (*qk07api_command_callback)(uint16_t command, const qk07api_command* record, void* user);

int32_t _qk07api_init(intptr_t applicationWindow, intptr_t ownerWindow, const char* programVersion, const char* access);
int32_t _qk07api_release(int32_t h);
int32_t _qk07api_setCallbackCmd(int32_t h, qk07api_command_callback callback, void* user);
int32_t _qk07api_create(int32_t h, int32_t manufacturer, const char* product, int32_t length);
/* 0: the library shows the data itself, 1: it hands documents to the caller (command 1). */
int32_t _qk07api_setOutputType(int32_t h, int32_t type);
int32_t _qk07api_getDLLVersion(void); /* release * 100 + minor */

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop
