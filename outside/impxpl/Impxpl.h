#pragma once
// libIMPXPL.so: the two calls of the maker's implode library, packing and unpacking in the
// PKWARE Data Compression Library ("implode") format: a header of two bytes (literal coding,
// dictionary size as 4, 5 or 6 bits), then a bit stream, least significant bit first, of literals
// and length/distance pairs under fixed Huffman codes, ended by the length 519.
//
// Data passes through the caller's callbacks: `read` fills up to *size bytes and returns the
// count (0 at the end of the input); `write` takes *size bytes and returns how many it stored. A
// write that stores fewer ends the call with IMPXPL_ABORT. Both run on the calling thread; nothing
// is kept between calls, and no exception leaves the library.
//
// `_implode` takes the compression level (0 to 9: how long to search for matches) by pointer in
// its mode argument and the dictionary size (1024, 2048 or 4096) by pointer; it writes literals
// uncoded. `_explode` reads both literal codings. The work buffer is the caller's (36313 bytes);
// the library keeps its state elsewhere and does not touch it.

#ifdef __cplusplus
extern "C" {
#endif

enum {
    IMPXPL_OK = 0,
    IMPXPL_INVALID_DICTSIZE = 1,
    IMPXPL_INVALID_MODE = 2,
    IMPXPL_BAD_DATA = 3,
    IMPXPL_ABORT = 4,
};

typedef unsigned int (*tImpxplRead)(char* buffer, unsigned int* size, void* param);
typedef unsigned int (*tImpxplWrite)(char* buffer, unsigned int* size, void* param);

// Exported under the names "_implode" and "_explode".
unsigned int ImpxplImplode(tImpxplRead read, tImpxplWrite write, char* workBuffer, void* param, unsigned int* mode,
                           unsigned int* dictionarySize) __asm__("_implode");
unsigned int ImpxplExplode(tImpxplRead read, tImpxplWrite write, char* workBuffer, void* param) __asm__("_explode");

#ifdef __cplusplus
}
#endif
