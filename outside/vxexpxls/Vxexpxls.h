#pragma once
/* libvxexpxls.so: the maker's Excel-export library. It keeps workbooks in memory and writes them
 * as .xlsx files (Office Open XML) when they are saved.
 *
 * HANDLES. vexoexpxls_initDLL checks the caller's access text and gives out a library handle
 * (1 or more; -1 refuses). Documents are numbered from 1 per process; a document belongs to the
 * library handle that created it and lives until that handle is released.
 *
 * TEXTS are 8-bit, Windows-1252, NUL-terminated; a null pointer reads as the empty text.
 * Rows and columns count from 1. Colours are 0x00BBGGRR; -1 leaves a colour as it is.
 *
 * RESULTS: 0 success, a negative VXEXPXLS_ERR_* otherwise. No exception leaves the library; every
 * call runs on the caller's thread under one lock.
 *
 * SAVING writes the workbook beside the target under a temporary name and renames it over the
 * target only when the whole file is written: a failed save leaves an existing file as it was.
 * The library cannot read workbooks: vexoexpxls_openDocument always fails. */

#include <stdint.h>

/* The library exports what this header declares; its version script hides everything else. */
#pragma GCC visibility push(default)
#ifdef __cplusplus
extern "C" {
#endif

enum {
    VXEXPXLS_OK = 0,
    VXEXPXLS_ERR_ACCESS = -1,     /* initDLL: wrong access text */
    VXEXPXLS_ERR_HANDLE = -2,     /* unknown library or document handle */
    VXEXPXLS_ERR_ARGUMENT = -3,   /* row, column, name or value out of range */
    VXEXPXLS_ERR_SHEET = -4,      /* no such sheet, or a name Excel refuses or already used */
    VXEXPXLS_ERR_WRITE = -5,      /* the file could not be written */
    VXEXPXLS_ERR_UNSUPPORTED = -6 /* reading workbooks */
};

/* Border styles of setFieldBorder: those of Excel (0 none, 1 thin, 2 medium, 5 thick, 6 double ...
 * up to 13). Sides: any of the letters "L", "T", "R", "B"; the empty text means all four.
 * Alignment: horizontal 0 general, 1 left, 2 centre, 3 right; vertical 0 bottom (Excel's
 * default), 1 top, 2 centre, 3 bottom. Font style bits: 1 bold, 2 italic, 4 underlined. */

int32_t vexoexpxls_initDLL(const char* access);
int32_t vexoexpxls_releaseDLL(int32_t h);
int32_t vexoexpxls_getDLLVersion(void); /* release * 100 + minor */
int32_t vexoexpxls_createDocument(int32_t h, int32_t* doc);
int32_t vexoexpxls_openDocument(int32_t h, int32_t* doc, const char* fileName);
/* Page margins of the selected sheet in inches: left, right, top, bottom, header, footer; a
 * negative value keeps Excel's default. */
int32_t vexoexpxls_setMargins(int32_t h, int32_t doc, double left, double right, double top, double bottom, double header,
                              double footer);
/* Landscape (1) or portrait (0), gridlines printed (1/0), centred horizontally (1/0), print scale
 * in percent (10 to 400); -1 leaves an option unchanged. */
int32_t vexoexpxls_setPrintOptions(int32_t h, int32_t doc, int32_t landscape, int32_t gridlines, int32_t centred, int32_t scale);
/* Left, centre and right part of the printed header or footer, as plain text ("&" prints as "&"). */
int32_t vexoexpxls_setHeaderText(int32_t h, int32_t doc, const char* left, const char* centre, const char* right);
int32_t vexoexpxls_setFooterText(int32_t h, int32_t doc, const char* left, const char* centre, const char* right);
int32_t vexoexpxls_save(int32_t h, int32_t doc, const char* fileName);
int32_t vexoexpxls_setFieldValueInt(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t value);
/* A number shown with `decimals` decimals (0 to 15); a negative count shows it in Excel's general
 * format. */
int32_t vexoexpxls_setFieldValueDbl(int32_t h, int32_t doc, int32_t row, int32_t column, double value, double decimals);
int32_t vexoexpxls_setFieldValueText(int32_t h, int32_t doc, int32_t row, int32_t column, const char* text);
/* A formula in Excel's English syntax, with or without the leading "=". */
int32_t vexoexpxls_setFieldValueFormula(int32_t h, int32_t doc, int32_t row, int32_t column, const char* formula);
/* Text colour and fill colour of a cell; the text is reserved and ignored. */
int32_t vexoexpxls_setFieldColor(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t textColour, int32_t fillColour,
                                 const char* reserved);
int32_t vexoexpxls_setFieldBorder(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t style, const char* sides,
                                  int32_t colour);
int32_t vexoexpxls_setFieldAlignment(int32_t h, int32_t doc, int32_t row, int32_t column, int32_t horizontal, int32_t vertical,
                                     int32_t indent, int32_t wrap);
/* Font name (empty: unchanged), size in points (0: unchanged), style bits, colour. */
int32_t vexoexpxls_setFieldFont(int32_t h, int32_t doc, int32_t row, int32_t column, const char* name, int32_t size,
                                int32_t style, int32_t colour);
int32_t vexoexpxls_setFieldNumberFormat(int32_t h, int32_t doc, int32_t row, int32_t column, const char* format);
/* Width in characters, height in points; 0 restores the default. */
int32_t vexoexpxls_setColumnWidth(int32_t h, int32_t doc, int32_t column, int32_t width);
int32_t vexoexpxls_setRowHeight(int32_t h, int32_t doc, int32_t row, int32_t height);
int32_t vexoexpxls_selectSheet(int32_t h, int32_t doc, const char* name);
/* Sheets count from 0. */
int32_t vexoexpxls_selectSheetIdx(int32_t h, int32_t doc, int32_t index);
int32_t vexoexpxls_setSheetName(int32_t h, int32_t doc, const char* name);
/* Gridlines shown on screen (1/0, -1 unchanged), zoom in percent (10 to 400, 0 unchanged), rows
 * frozen at the top (0 none, -1 unchanged). */
int32_t vexoexpxls_setSheetProperties(int32_t h, int32_t doc, int32_t gridlines, int32_t zoom, int32_t frozenRows);
/* Adds a sheet after the last one and selects it. */
int32_t vexoexpxls_addSheet(int32_t h, int32_t doc, const char* name);

#ifdef __cplusplus
}
#endif
#pragma GCC visibility pop
