#pragma once
// The binding of the PDF writer library (libVexoPDF32.so), loaded at run time from the program
// folder by its full path. One object stands for one document written to one file: the
// constructor loads and initialises the library, BeginDoc creates the document, the drawing
// calls fill it, EndDoc saves it and the destructor releases and unloads the library. Units:
// 1/100 mm from the top left corner; widths in quarter points; colours 0x00BBGGRR.

#include "pdfwriter/include/VexoPDF32.h"
#include "platform/DynamicLibrary.h"

#include <QByteArray>
#include <QString>

class cVEXOPDFDLL {
public:
    explicit cVEXOPDFDLL(const QString& fileName);
    virtual ~cVEXOPDFDLL();
    cVEXOPDFDLL(const cVEXOPDFDLL&) = delete;
    cVEXOPDFDLL& operator=(const cVEXOPDFDLL&) = delete;

    void LoadDLL();
    // The library in the program folder; never a bare name for the system search path.
    static QString GetDLLPath();
    bool IsValid() const { return m_loaded && m_module.IsLoaded(); }
    bool HasDocument() const { return m_document > 0; }
    // False when the file name has a character the library's 8-bit file names cannot carry.
    bool IsFileNameValid() const { return m_fileNameValid; }

    void SetLandscape(bool landscape) { m_landscape = landscape; }
    bool IsLandscape() const { return m_landscape; }
    // Written into the document information when not empty.
    void SetAuthor(const QString& author);

    void BeginDoc();
    // Saves the document and forgets it; the library's result (0 when the file was written,
    // VEXOPDF_ERR_UNKNOWN_HANDLE when no document is open). A document that lost an element (a
    // drawing call the library refused) is not written: VEXOPDF_ERR_NO_OBJECT.
    int EndDoc();
    // How many drawing calls of the open document the library refused.
    int LostElements() const { return m_lostElements; }
    // The first picture file the library could not place in the open document; empty when none.
    const QString& LostImage() const { return m_lostImage; }
    void NewPage();
    void createRectangle(int x, int y, int width, int height, int penWidth, int dashStyle, int lineColor, int fillColor);
    void createLine(int x1, int y1, int x2, int y2, int width, int dashStyle, int color);
    void createText(const QByteArray& text, int x, int y, int width, int height, int alignment, int size,
                    const QByteArray& fontName, int flags);
    void createColorText(const QByteArray& text, int x, int y, int width, int height, int alignment, int size,
                         const QByteArray& fontName, int flags, int color);
    void createGraphic(const VexoPdfGraphic* graphic, int left, int top, int right, int bottom);
    void createImage(const QString& path, int left, int top, int right, int bottom);

    // 8-bit text of the library: Windows-1252, "?" for a character it has not.
    static QByteArray ToLibraryText(const QString& text);

private:
    void Fail(const QString& text) const;
    bool Ready(const char* method) const;
    // Counts a refused drawing call.
    void Check(int result);

    bool m_loaded = false;
    int m_document = 0;
    platform::DynamicLibrary m_module;
    QByteArray m_fileName;
    bool m_fileNameValid = true;
    QByteArray m_author;
    bool m_landscape = false;
    int m_lostElements = 0;
    QString m_lostImage;

    decltype(&_vexopdf_initDLL) m_initDLL = nullptr;
    decltype(&_vexopdf_releaseDLL) m_releaseDLL = nullptr;
    decltype(&_vexopdf_getDLLVersion) m_getDLLVersion = nullptr;
    decltype(&_vexopdf_createPDF) m_createPDF = nullptr;
    decltype(&_vexopdf_savePDF) m_savePDF = nullptr;
    decltype(&_vexopdf_newPage) m_newPage = nullptr;
    decltype(&_vexopdf_createDocInfo) m_createDocInfo = nullptr;
    decltype(&_vexopdf_createRectangle) m_createRectangle = nullptr;
    decltype(&_vexopdf_createLine) m_createLine = nullptr;
    decltype(&_vexopdf_createText) m_createText = nullptr;
    decltype(&_vexopdf_createColorText) m_createColorText = nullptr;
    decltype(&_vexopdf_createImage) m_createImage = nullptr;
    decltype(&_vexopdf_createGraphic) m_createGraphic = nullptr;
    decltype(&_vexopdf_createCheckbox) m_createCheckbox = nullptr;
    decltype(&_vexopdf_createEditControl) m_createEditControl = nullptr;
    decltype(&_vexopdf_setOptions) m_setOptions = nullptr;
};
