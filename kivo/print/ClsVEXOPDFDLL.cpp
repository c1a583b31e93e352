/*
 * Binds the functions of a PDF library by name and passes drawing calls on to it under one
 * document handle. Each drawing method asks Ready for an open document and hands the library's
 * answer to Check, which counts the refusals. That count and the file name flag are looked at in
 * EndDoc, so a refused element shows in the final result and not at the call that drew it. Calls
 * made in the wrong state are reported to the user at once through Fail.
 */
#include "kivo/print/ClsVEXOPDFDLL.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "platform/Ansi.h"
#include "platform/cp1252/Cp1252.h"

#include <QFileInfo>

#include <cstring>

cVEXOPDFDLL::cVEXOPDFDLL(const QString& fileName)
{
    // Each character goes through the code page the library reads its file names in; a name it
    // cannot carry would be written under another name, so it is refused when the file is saved.
    for (QChar c : fileName)
        if (platform::UnicodeToCp1252(c.unicode()) < 0 || c.isSurrogate())
            m_fileNameValid = false;
    m_fileName = ToLibraryText(fileName);
    LoadDLL();
}

cVEXOPDFDLL::~cVEXOPDFDLL()
{
    // The release function lies in the module, so it has to run before Unload. It is called only
    // after an initialisation that succeeded.
    if (m_loaded && m_releaseDLL)
        m_releaseDLL();
    m_loaded = false;
    m_module.Unload();
}

QByteArray cVEXOPDFDLL::ToLibraryText(const QString& text)
{
    return platform::ToAnsi(text);
}

QString cVEXOPDFDLL::GetDLLPath()
{
    return platform::ProgramLibraryPath(QStringLiteral("VexoPDF32.DLL"));
}

void cVEXOPDFDLL::Fail(const QString& text) const
{
    cKIVOErrorHandler::GetInstance()->ShowMessage(text, QString());
}

void cVEXOPDFDLL::LoadDLL()
{
    m_loaded = false;
    if (!m_module.Load(GetDLLPath())) {
        Fail(QStringLiteral("Fehler beim Laden der VEXO PDF-DLL"));
        return;
    }
    m_initDLL = m_module.Bind<decltype(m_initDLL)>("_vexopdf_initDLL");
    m_releaseDLL = m_module.Bind<decltype(m_releaseDLL)>("_vexopdf_releaseDLL");
    m_getDLLVersion = m_module.Bind<decltype(m_getDLLVersion)>("_vexopdf_getDLLVersion");
    m_createPDF = m_module.Bind<decltype(m_createPDF)>("_vexopdf_createPDF");
    m_savePDF = m_module.Bind<decltype(m_savePDF)>("_vexopdf_savePDF");
    m_newPage = m_module.Bind<decltype(m_newPage)>("_vexopdf_newPage");
    m_createDocInfo = m_module.Bind<decltype(m_createDocInfo)>("_vexopdf_createDocInfo");
    m_createRectangle = m_module.Bind<decltype(m_createRectangle)>("_vexopdf_createRectangle");
    m_createLine = m_module.Bind<decltype(m_createLine)>("_vexopdf_createLine");
    m_createText = m_module.Bind<decltype(m_createText)>("_vexopdf_createText");
    m_createColorText = m_module.Bind<decltype(m_createColorText)>("_vexopdf_createColorText");
    m_createImage = m_module.Bind<decltype(m_createImage)>("_vexopdf_createImage");
    m_createGraphic = m_module.Bind<decltype(m_createGraphic)>("_vexopdf_createGraphic");
    m_createCheckbox = m_module.Bind<decltype(m_createCheckbox)>("_vexopdf_createCheckbox");
    m_createEditControl = m_module.Bind<decltype(m_createEditControl)>("_vexopdf_createEditControl");
    m_setOptions = m_module.Bind<decltype(m_setOptions)>("_vexopdf_setOptions");
    // These four are required. The other pointers may be null, which is why the methods test
    // theirs before each use.
    if (m_initDLL && m_releaseDLL && m_getDLLVersion && m_createPDF) {
        // A refused initialisation shows no message here; m_loaded stays false, and BeginDoc
        // reports the failure when it is called.
        m_loaded = m_initDLL(VEXOPDF_ACCESS_STRING) == VEXOPDF_OK;
    } else {
        Fail(QStringLiteral("Fehler beim Initialisieren der VEXO PDF-DLL"));
    }
}

void cVEXOPDFDLL::SetAuthor(const QString& author)
{
    m_author = ToLibraryText(author);
}

void cVEXOPDFDLL::BeginDoc()
{
    // An open document is not replaced: a second BeginDoc is refused and the first handle stays in
    // use.
    if (m_document != 0 || !IsValid()) {
        Fail(QStringLiteral("cVEXOPDFDLL::BeginDoc failed"));
        return;
    }
    VexoPdfOptions options;
    // Cleared as a whole, so that members not set below reach the library as zero and not as
    // leftover stack content.
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    // The orientation is read once, here, so SetLandscape has no effect on a document that is
    // already open. The same goes for the author below.
    options.orientation = m_landscape ? 2 : 1;
    options.fontSizeFactor = 0.025f;
    options.secondFactor = 1.0f;
    options.fontEmbedding = 0;
    m_document = m_createPDF();
    // Valid handles are positive. A negative answer is turned into 0, because Ready and EndDoc
    // compare with 0 alone and would take it for an open document.
    if (m_document <= 0) {
        m_document = 0;
        Fail(QStringLiteral("cVEXOPDFDLL::BeginDoc failed"));
        return;
    }
    if (!m_author.isEmpty() && m_createDocInfo)
        m_createDocInfo(m_document, m_author.constData());
    // A library without the options function counts as a failure. Either way the document stays
    // open after the message, and drawing can go on.
    const int result = m_setOptions ? m_setOptions(m_document, &options) : VEXOPDF_ERR_OPTIONS;
    if (result != 0)
        Fail(QStringLiteral("cVEXOPDFDLL::BeginDoc options setting failed: %1").arg(result));
}

int cVEXOPDFDLL::EndDoc()
{
    if (m_document == 0 || !m_savePDF) {
        Fail(QStringLiteral("cVEXOPDFDLL::EndDoc failed"));
        return VEXOPDF_ERR_UNKNOWN_HANDLE;
    }
    // The handle is given up before the checks, so a second EndDoc answers with the unknown handle
    // error even when the first one wrote no file.
    const int handle = m_document;
    m_document = 0;
    if (!m_fileNameValid)
        return VEXOPDF_ERR_NOT_WRITTEN;
    // A document without one of its elements would pass for the whole one.
    if (m_lostElements > 0)
        return VEXOPDF_ERR_NO_OBJECT;
    return m_savePDF(handle, m_fileName.constData());
}

void cVEXOPDFDLL::Check(int result)
{
    if (result != VEXOPDF_OK)
        ++m_lostElements;
}

bool cVEXOPDFDLL::Ready(const char* method) const
{
    // A call without an open document or a loaded library is reported under the method's name. It
    // does not raise the count of lost elements, since Check is not reached.
    if (m_document != 0 && IsValid())
        return true;
    Fail(QStringLiteral("cVEXOPDFDLL::%1 failed").arg(QLatin1String(method)));
    return false;
}

void cVEXOPDFDLL::NewPage()
{
    if (Ready("NewPage") && m_newPage)
        Check(m_newPage(m_document));
}

void cVEXOPDFDLL::createRectangle(int x, int y, int width, int height, int penWidth, int dashStyle, int lineColor, int fillColor)
{
    if (Ready("createRectangle") && m_createRectangle)
        Check(m_createRectangle(m_document, x, y, width, height, penWidth, dashStyle, lineColor, fillColor));
}

void cVEXOPDFDLL::createLine(int x1, int y1, int x2, int y2, int width, int dashStyle, int color)
{
    if (Ready("createLine") && m_createLine)
        Check(m_createLine(m_document, x1, y1, x2, y2, width, dashStyle, color));
}

void cVEXOPDFDLL::createText(const QByteArray& text, int x, int y, int width, int height, int alignment, int size,
                             const QByteArray& fontName, int flags)
{
    if (Ready("createText") && m_createText)
        Check(m_createText(m_document, text.constData(), x, y, width, height, alignment, size, fontName.constData(), flags));
}

void cVEXOPDFDLL::createColorText(const QByteArray& text, int x, int y, int width, int height, int alignment, int size,
                                  const QByteArray& fontName, int flags, int color)
{
    if (!Ready("createText"))
        return;
    // A library without the colour function still gets the text, drawn without its colour, so that
    // the words are not lost. Both ways pass through Check.
    if (m_createColorText)
        Check(m_createColorText(m_document, text.constData(), x, y, width, height, alignment, size, fontName.constData(), flags,
                                color));
    else if (m_createText)
        Check(m_createText(m_document, text.constData(), x, y, width, height, alignment, size, fontName.constData(), flags));
}

void cVEXOPDFDLL::createGraphic(const VexoPdfGraphic* graphic, int left, int top, int right, int bottom)
{
    if (Ready("createGraphic") && m_createGraphic)
        Check(m_createGraphic(m_document, graphic, left, top, right, bottom));
}

void cVEXOPDFDLL::createImage(const QString& path, int left, int top, int right, int bottom)
{
    if (!Ready("createImage") || !m_createImage)
        return;
    // The converted path is a temporary that lives to the end of this statement, which is long
    // enough for the library to read it during the call.
    const int result = m_createImage(m_document, ToLibraryText(path).constData(), left, top, right, bottom);
    // The first refused picture keeps its place here when others follow, while the count below
    // rises with each of them.
    if (result != VEXOPDF_OK && m_lostImage.isEmpty())
        m_lostImage = path;
    Check(result);
}
