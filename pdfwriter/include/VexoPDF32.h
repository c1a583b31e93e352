#ifndef VEXOPDF32_H
#define VEXOPDF32_H
/*
 * VexoPDF32: the PDF writer library of KIVO, loaded at run time (dlopen) and driven through the
 * 18 exported functions below. The main program's binding includes this header so that both
 * sides share one definition of the access string, the options record and the graphic record.
 *
 * UNITS
 *   Coordinates and sizes: hundredths of a millimetre from the upper left corner of the page,
 *   x to the right, y downwards. Line widths: quarter points (-1 for "leave as is"). Colours:
 *   0x00BBGGRR; VEXOPDF_NO_FILL for a rectangle without filling. Font sizes: integers that are
 *   multiplied by the document's font-size factor (1.0 until an options record sets one).
 *   Texts (text, font name, path, URI, field name, author): zero-terminated Windows-1252 bytes.
 *
 * ERROR HANDLING
 *   Every function returns a 32-bit code: 0 (or, for _vexopdf_createPDF, the new handle) on
 *   success, otherwise one of the negative VEXOPDF_ERR_* codes. No exception ever leaves the
 *   library. Messages about unsupported content (a dash style, a picture kind) go to standard
 *   error and do not change the return code.
 *
 * THREADS
 *   None. Call from one thread, one call at a time.
 *
 * PICTURES
 *   _vexopdf_createImage takes JPEG (.jpg, .jpeg), bitmap (.bmp, .dib) and Windows metafile
 *   (.wmf) files, chosen by extension; _vexopdf_createGraphic a bitmap, a placeable metafile or a
 *   JFIF JPEG, recognised by its first bytes. A picture that cannot be read (another format, an
 *   enhanced metafile, a damaged or truncated file, a .jpg that is no JPEG) places nothing and
 *   the call returns VEXOPDF_ERR_NO_OBJECT (with a message on standard error where there is one).
 *
 * FONTS
 *   A font name that is not one of the standard names is a TrueType font: its widths come from
 *   the installed face fontconfig finds for it, and with font embedding on (options record) its
 *   font program is embedded. A name no installed face carries is written without a program.
 *
 * DOCUMENTS
 *   A document lives from _vexopdf_createPDF until it is saved or _vexopdf_releaseDLL is called;
 *   then it is freed and its handle answers VEXOPDF_ERR_UNKNOWN_HANDLE. Handles are never
 *   reused. _vexopdf_savePDF writes beside the target and renames at the end, so a failed save
 *   (-4) never leaves a partly written file under the target name; after a failed save the
 *   document is kept and may be saved again.
 *
 * REPRODUCIBLE FILES
 *   When the environment variable VEXOPDF_FIXED_TIME holds a number of seconds since the epoch,
 *   the creation date and the document identifier use that moment instead of the clock, so two
 *   runs write identical files (tests compare whole files this way). Nothing else changes.
 */

#include <stdint.h>

#if defined(VEXOPDF_BUILDING)
#define VEXOPDF_API __attribute__((visibility("default")))
#else
#define VEXOPDF_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The access string _vexopdf_initDLL checks, byte for byte. */
#define VEXOPDF_ACCESS_STRING "VxPdf32Kv7Qm4Tz9Lw2R"

#define VEXOPDF_OK 0
#define VEXOPDF_ERR_UNKNOWN_HANDLE (-101)
#define VEXOPDF_ERR_NO_OBJECT (-102)
#define VEXOPDF_ERR_ACCESS (-103)
#define VEXOPDF_ERR_NO_GRAPHIC (-104)
#define VEXOPDF_ERR_NO_PAGE (-105)
#define VEXOPDF_ERR_OPTIONS (-106)
#define VEXOPDF_ERR_NOT_WRITTEN (-4)
#define VEXOPDF_ERR_NO_FILE (-3)
#define VEXOPDF_ERR_EMBED_MODE (-2)

#define VEXOPDF_NO_FILL 0x1FFFFFFF

/* Text flags: bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out. */
#define VEXOPDF_FLAG_BOLD 1
#define VEXOPDF_FLAG_ITALIC 2
#define VEXOPDF_FLAG_UNDERLINE 4
#define VEXOPDF_FLAG_STRIKEOUT 8

/* Alignment codes, laid out like a numeric keypad. */
#define VEXOPDF_ALIGN_TOP_LEFT 7
#define VEXOPDF_ALIGN_TOP_CENTER 8
#define VEXOPDF_ALIGN_TOP_RIGHT 9
#define VEXOPDF_ALIGN_MIDDLE_LEFT 4
#define VEXOPDF_ALIGN_CENTER 5
#define VEXOPDF_ALIGN_MIDDLE_RIGHT 6
#define VEXOPDF_ALIGN_BOTTOM_LEFT 1
#define VEXOPDF_ALIGN_BOTTOM_CENTER 2
#define VEXOPDF_ALIGN_BOTTOM_RIGHT 3

/* The options record of _vexopdf_setOptions: packed, little-endian, 16 bytes in full. `size`
   says how much of it the caller filled: the second factor is read from 14 bytes on, the
   embedding mode from 16; fewer than 10 bytes is refused. */
#pragma pack(push, 1)
typedef struct VexoPdfOptions {
    int32_t size;          /* bytes filled by the caller */
    int16_t orientation;   /* 1 portrait, 2 landscape */
    float fontSizeFactor;  /* 0.001 .. 1000; 0 keeps the current factor */
    float secondFactor;    /* 0.001 .. 1000 */
    int16_t fontEmbedding; /* 0 embed TrueType programs, 1 do not, 2 refused with -2 */
} VexoPdfOptions;
#pragma pack(pop)

/* A picture of the caller for _vexopdf_createGraphic: the picture's saved form (the bytes its
   file would hold) and its size in pixels. The caller owns the bytes; the library copies what it
   needs during the call. */
#define VEXOPDF_GRAPHIC_BMP 1
#define VEXOPDF_GRAPHIC_WMF 2
#define VEXOPDF_GRAPHIC_JPEG 3
typedef struct VexoPdfGraphic {
    int32_t format;             /* VEXOPDF_GRAPHIC_*, a hint; the bytes' signature decides */
    int32_t width;              /* pixels */
    int32_t height;             /* pixels */
    const unsigned char* bytes; /* saved form, may be null when length is 0 (an empty picture) */
    int32_t length;
} VexoPdfGraphic;

VEXOPDF_API int32_t _vexopdf_initDLL(const char* access);
VEXOPDF_API int32_t _vexopdf_releaseDLL(void);
VEXOPDF_API int32_t _vexopdf_getDLLVersion(float* version);
VEXOPDF_API int32_t _vexopdf_createPDF(void);
VEXOPDF_API int32_t _vexopdf_savePDF(int32_t handle, const char* path);
VEXOPDF_API int32_t _vexopdf_newPage(int32_t handle);
VEXOPDF_API int32_t _vexopdf_createDocInfo(int32_t handle, const char* author);
VEXOPDF_API int32_t _vexopdf_createRectangle(int32_t handle, int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t lineWidth, int32_t dashStyle, int32_t strokeColor, int32_t fillColor);
VEXOPDF_API int32_t _vexopdf_createLine(int32_t handle, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lineWidth,
                                        int32_t dashStyle, int32_t color);
VEXOPDF_API int32_t _vexopdf_createColorText(int32_t handle, const char* text, int32_t x, int32_t y, int32_t width,
                                             int32_t height, int32_t alignment, int32_t fontSize, const char* fontName,
                                             int32_t flags, int32_t color);
VEXOPDF_API int32_t _vexopdf_createText(int32_t handle, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                        int32_t alignment, int32_t fontSize, const char* fontName, int32_t flags);
VEXOPDF_API int32_t _vexopdf_createColoredText(int32_t handle, const char* text, int32_t x, int32_t y, int32_t width,
                                               int32_t height, int32_t alignment, int32_t fontSize, const char* fontName,
                                               int32_t flags, int32_t color);
VEXOPDF_API int32_t _vexopdf_createLink(int32_t handle, const char* uri, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                        int32_t mode);
VEXOPDF_API int32_t _vexopdf_createImage(int32_t handle, const char* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
VEXOPDF_API int32_t _vexopdf_createGraphic(int32_t handle, const VexoPdfGraphic* graphic, int32_t x1, int32_t y1, int32_t x2,
                                           int32_t y2);
VEXOPDF_API int32_t _vexopdf_createCheckbox(int32_t handle, const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                            int32_t extraValue, int32_t fontSize, const char* fontName, int32_t flags,
                                            int32_t color, int32_t checked);
VEXOPDF_API int32_t _vexopdf_createEditControl(int32_t handle, const char* value, const char* name, int32_t x1, int32_t y1,
                                               int32_t x2, int32_t y2, int32_t extraValue, int32_t fontSize, const char* fontName,
                                               int32_t flags, int32_t color, int32_t maxLength, int32_t fieldFlags);
VEXOPDF_API int32_t _vexopdf_setOptions(int32_t handle, const VexoPdfOptions* options);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(VexoPdfOptions) == 16, "the options record is 16 bytes");
#endif

#endif /* VEXOPDF32_H */
