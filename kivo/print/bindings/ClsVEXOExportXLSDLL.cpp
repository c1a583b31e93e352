/*
 * Drives a spreadsheet library through function pointers bound at run time, with one library
 * handle and one document handle for each object. Loading takes place in the constructor and fails
 * without a message, which then shows in IsValid and in the false results of later calls. A
 * document comes from createDocument, openDocument or the first addSheet, and the cell and page
 * calls do nothing until there is one. Methods returning bool pass on whether the library accepted
 * the call, while the void ones drop its answer.
 */
#include "kivo/print/bindings/ClsVEXOExportXLSDLL.h"

#include "kivo/print/bindings/OutsideLibrary.h"
#include "outside/vxexpxls/Vxexpxls.h"
#include "platform/Ansi.h"

// The pointer types are taken from the library's own declarations, so a changed signature there
// fails to compile at the calls instead of going wrong at run time. A null pointer stands for a
// function that is not bound. The struct has to be complete before the constructor and destructor
// below, where the unique_ptr creates and deletes it.
struct cVEXOExportXLSDLL::Exports {
    decltype(&vexoexpxls_initDLL) initDLL = nullptr;
    decltype(&vexoexpxls_releaseDLL) releaseDLL = nullptr;
    decltype(&vexoexpxls_getDLLVersion) getDLLVersion = nullptr;
    decltype(&vexoexpxls_createDocument) createDocument = nullptr;
    decltype(&vexoexpxls_openDocument) openDocument = nullptr;
    decltype(&vexoexpxls_setMargins) setMargins = nullptr;
    decltype(&vexoexpxls_setPrintOptions) setPrintOptions = nullptr;
    decltype(&vexoexpxls_setHeaderText) setHeaderText = nullptr;
    decltype(&vexoexpxls_setFooterText) setFooterText = nullptr;
    decltype(&vexoexpxls_save) save = nullptr;
    decltype(&vexoexpxls_setFieldValueInt) setFieldValueInt = nullptr;
    decltype(&vexoexpxls_setFieldValueDbl) setFieldValueDbl = nullptr;
    decltype(&vexoexpxls_setFieldValueText) setFieldValueText = nullptr;
    decltype(&vexoexpxls_setFieldValueFormula) setFieldValueFormula = nullptr;
    decltype(&vexoexpxls_setFieldColor) setFieldColor = nullptr;
    decltype(&vexoexpxls_setFieldBorder) setFieldBorder = nullptr;
    decltype(&vexoexpxls_setFieldAlignment) setFieldAlignment = nullptr;
    decltype(&vexoexpxls_setFieldFont) setFieldFont = nullptr;
    decltype(&vexoexpxls_setFieldNumberFormat) setFieldNumberFormat = nullptr;
    decltype(&vexoexpxls_setColumnWidth) setColumnWidth = nullptr;
    decltype(&vexoexpxls_setRowHeight) setRowHeight = nullptr;
    decltype(&vexoexpxls_selectSheet) selectSheet = nullptr;
    decltype(&vexoexpxls_selectSheetIdx) selectSheetIdx = nullptr;
    decltype(&vexoexpxls_setSheetName) setSheetName = nullptr;
    decltype(&vexoexpxls_setSheetProperties) setSheetProperties = nullptr;
    decltype(&vexoexpxls_addSheet) addSheet = nullptr;
};

// The table is created before LoadDLL fills it and lives as long as the object, so the methods can
// look into it even when the library was not loaded.
cVEXOExportXLSDLL::cVEXOExportXLSDLL() : m_exports(std::make_unique<Exports>())
{
    LoadDLL();
}

cVEXOExportXLSDLL::~cVEXOExportXLSDLL()
{
    UnloadDLL();
}

QString cVEXOExportXLSDLL::GetDLLPath()
{
    return OutsideLibraryPath(QStringLiteral("vxexpxls.dll"), QStringLiteral("vxexpxls.dll"));
}

void cVEXOExportXLSDLL::LoadDLL()
{
    // Without the library the pointers stay null and no initialisation is tried; the object
    // remains usable, but its calls have no effect.
    if (!m_module.Load(GetDLLPath()))
        return;
    Exports& e = *m_exports;
    // The type comes from the member and the function from the text, so the compiler does not
    // notice a name bound to the wrong member. Both have to be changed together.
    e.initDLL = m_module.Bind<decltype(e.initDLL)>("vexoexpxls_initDLL");
    e.releaseDLL = m_module.Bind<decltype(e.releaseDLL)>("vexoexpxls_releaseDLL");
    e.getDLLVersion = m_module.Bind<decltype(e.getDLLVersion)>("vexoexpxls_getDLLVersion");
    e.createDocument = m_module.Bind<decltype(e.createDocument)>("vexoexpxls_createDocument");
    e.openDocument = m_module.Bind<decltype(e.openDocument)>("vexoexpxls_openDocument");
    e.setMargins = m_module.Bind<decltype(e.setMargins)>("vexoexpxls_setMargins");
    e.setPrintOptions = m_module.Bind<decltype(e.setPrintOptions)>("vexoexpxls_setPrintOptions");
    e.setHeaderText = m_module.Bind<decltype(e.setHeaderText)>("vexoexpxls_setHeaderText");
    e.setFooterText = m_module.Bind<decltype(e.setFooterText)>("vexoexpxls_setFooterText");
    e.save = m_module.Bind<decltype(e.save)>("vexoexpxls_save");
    e.setFieldValueInt = m_module.Bind<decltype(e.setFieldValueInt)>("vexoexpxls_setFieldValueInt");
    e.setFieldValueDbl = m_module.Bind<decltype(e.setFieldValueDbl)>("vexoexpxls_setFieldValueDbl");
    e.setFieldValueText = m_module.Bind<decltype(e.setFieldValueText)>("vexoexpxls_setFieldValueText");
    e.setFieldValueFormula = m_module.Bind<decltype(e.setFieldValueFormula)>("vexoexpxls_setFieldValueFormula");
    e.setFieldColor = m_module.Bind<decltype(e.setFieldColor)>("vexoexpxls_setFieldColor");
    e.setFieldBorder = m_module.Bind<decltype(e.setFieldBorder)>("vexoexpxls_setFieldBorder");
    e.setFieldAlignment = m_module.Bind<decltype(e.setFieldAlignment)>("vexoexpxls_setFieldAlignment");
    e.setFieldFont = m_module.Bind<decltype(e.setFieldFont)>("vexoexpxls_setFieldFont");
    e.setFieldNumberFormat = m_module.Bind<decltype(e.setFieldNumberFormat)>("vexoexpxls_setFieldNumberFormat");
    e.setColumnWidth = m_module.Bind<decltype(e.setColumnWidth)>("vexoexpxls_setColumnWidth");
    e.setRowHeight = m_module.Bind<decltype(e.setRowHeight)>("vexoexpxls_setRowHeight");
    e.selectSheet = m_module.Bind<decltype(e.selectSheet)>("vexoexpxls_selectSheet");
    e.selectSheetIdx = m_module.Bind<decltype(e.selectSheetIdx)>("vexoexpxls_selectSheetIdx");
    e.setSheetName = m_module.Bind<decltype(e.setSheetName)>("vexoexpxls_setSheetName");
    e.setSheetProperties = m_module.Bind<decltype(e.setSheetProperties)>("vexoexpxls_setSheetProperties");
    e.addSheet = m_module.Bind<decltype(e.addSheet)>("vexoexpxls_addSheet");

    // These two are enough for the library to count as loaded. The others are tested where they
    // are used, so a library that lacks one of them loses that ability alone.
    m_loaded = e.initDLL && e.releaseDLL;
    if (!m_loaded)
        return;
    // Held in a local variable so that the bytes behind constData last through the call below.
    const QByteArray access = OutsideLibraryAccess(QStringLiteral("vxexpxls"));
    // An answer of -1 means that the library refused. m_loaded is still true in that case, which
    // is why IsValid tests the handle as well.
    m_handle = e.initDLL(access.constData());
}

void cVEXOExportXLSDLL::UnloadDLL()
{
    m_loaded = false;
    if (m_module.IsLoaded()) {
        // The library is released while its code is still in memory; after Unload this pointer
        // would lead nowhere.
        if (m_exports->releaseDLL)
            m_exports->releaseDLL(m_handle);
        m_module.Unload();
    }
    *m_exports = Exports{};
    // The values -1 and 0 are those that IsValid and Ready take for no library and no document.
    // Together with the cleared pointers they stop later calls before they reach unloaded code. A
    // document still open is forgotten without being saved.
    m_handle = -1;
    m_document = 0;
}

bool cVEXOExportXLSDLL::IsValid() const
{
    return m_loaded && m_handle != -1;
}

bool cVEXOExportXLSDLL::Ready() const
{
    return m_document != 0 && IsValid();
}

const char* cVEXOExportXLSDLL::Convert(const QString& text)
{
    // The bytes are kept in a member so that the pointer outlives this method. It holds until the
    // next Convert, so a library call can use Convert for one argument only; with two, the first
    // pointer would refer to bytes already replaced.
    m_lastText = platform::ToAnsi(text);
    return m_lastText.constData(); // never null, also for the empty text
}

bool cVEXOExportXLSDLL::createDocument()
{
    // An object holds one document at a time. A second one is refused, since taking its handle
    // would lose the first.
    if (m_document != 0 || !IsValid() || !m_exports->createDocument)
        return false;
    // The library returns 0 for success and delivers the handle through the pointer. The member is
    // set only after success, so a failed attempt leaves the object without a document and can be
    // repeated.
    int32_t document = 0;
    if (m_exports->createDocument(m_handle, &document) != 0)
        return false;
    m_document = document;
    return true;
}

bool cVEXOExportXLSDLL::openDocument(const QString& fileName)
{
    // An opened file takes the same place as a created workbook, so each of the two calls rules
    // out the other afterwards.
    if (m_document != 0 || !IsValid() || !m_exports->openDocument)
        return false;
    int32_t document = 0;
    if (m_exports->openDocument(m_handle, &document, Convert(fileName)) != 0)
        return false;
    m_document = document;
    return true;
}

bool cVEXOExportXLSDLL::save(const QString& fileName)
{
    // Saving does not give up the document: m_document keeps its handle, and later calls still go
    // to the same workbook.
    if (!Ready() || !m_exports->save)
        return false;
    // The library's answer counts: a file it could not write is no saved export.
    return m_exports->save(m_handle, m_document, Convert(fileName)) == 0;
}

bool cVEXOExportXLSDLL::addSheet(const QString& name)
{
    // Calling this with "January" and then "February" creates the workbook and names its first
    // sheet January, then appends February. If the naming fails the result is false, but the
    // workbook exists, and the next call appends a sheet to it.
    if (m_document == 0) {
        if (!IsValid())
            return false;
        // A fresh workbook's first sheet takes the name.
        return createDocument() && setSheetName(name);
    }
    if (!Ready() || !m_exports->addSheet)
        return false;
    return m_exports->addSheet(m_handle, m_document, Convert(name)) == 0;
}

bool cVEXOExportXLSDLL::setSheetName(const QString& name)
{
    // The conditions are evaluated from left to right, so the pointer is used only when a document
    // is open and the function is bound. The selecting methods below rely on the same order.
    return Ready() && m_exports->setSheetName && m_exports->setSheetName(m_handle, m_document, Convert(name)) == 0;
}

bool cVEXOExportXLSDLL::selectSheet(const QString& name)
{
    return Ready() && m_exports->selectSheet && m_exports->selectSheet(m_handle, m_document, Convert(name)) == 0;
}

bool cVEXOExportXLSDLL::selectSheetByName(const QString& name)
{
    // The name is first reduced to what the 8-bit code page can carry, and selectSheet then
    // converts the result once more for the library.
    return selectSheet(platform::FromAnsi(platform::ToAnsi(name)));
}

bool cVEXOExportXLSDLL::selectSheetIdx()
{
    // The caller cannot choose the position: index 0 is passed every time.
    return Ready() && m_exports->selectSheetIdx && m_exports->selectSheetIdx(m_handle, m_document, 0) == 0;
}

bool cVEXOExportXLSDLL::setSheetProperties(int value)
{
    return Ready() && m_exports->setSheetProperties && m_exports->setSheetProperties(m_handle, m_document, value, 0, 0) == 0;
}

void cVEXOExportXLSDLL::setFieldValueText(int row, int column, const QString& text)
{
    // The library's answer is dropped here and in the other cell methods, so a caller does not
    // learn of a value that was refused; save reports only on the file as a whole.
    if (Ready() && m_exports->setFieldValueText)
        m_exports->setFieldValueText(m_handle, m_document, row, column, Convert(text));
}

void cVEXOExportXLSDLL::setFieldValueInt(int row, int column, int value)
{
    if (Ready() && m_exports->setFieldValueInt)
        m_exports->setFieldValueInt(m_handle, m_document, row, column, value);
}

void cVEXOExportXLSDLL::setFieldValueDbl(int row, int column, double value, int decimals)
{
    if (Ready() && m_exports->setFieldValueDbl)
        m_exports->setFieldValueDbl(m_handle, m_document, row, column, value, double(decimals));
}

void cVEXOExportXLSDLL::setFieldColor(int row, int column, int textColour, int fillColour, const QString& text)
{
    if (Ready() && m_exports->setFieldColor)
        m_exports->setFieldColor(m_handle, m_document, row, column, textColour, fillColour, Convert(text));
}

void cVEXOExportXLSDLL::setFieldBorder(int row, int column, int style, const QString& sides, int colour)
{
    if (Ready() && m_exports->setFieldBorder)
        m_exports->setFieldBorder(m_handle, m_document, row, column, style, Convert(sides), colour);
}

void cVEXOExportXLSDLL::setFieldAlignment(int row, int column, int horizontal, int vertical, int indent, bool wrap)
{
    if (Ready() && m_exports->setFieldAlignment)
        m_exports->setFieldAlignment(m_handle, m_document, row, column, horizontal, vertical, indent, wrap ? 1 : 0);
}

void cVEXOExportXLSDLL::setFieldFont(int row, int column, const QString& name, int size, int style, int colour)
{
    if (Ready() && m_exports->setFieldFont)
        m_exports->setFieldFont(m_handle, m_document, row, column, Convert(name), size, style, colour);
}

void cVEXOExportXLSDLL::setFieldNumberFormat(int row, int column, const QString& format)
{
    if (Ready() && m_exports->setFieldNumberFormat)
        m_exports->setFieldNumberFormat(m_handle, m_document, row, column, Convert(format));
}

void cVEXOExportXLSDLL::setLandscape(quint8 value)
{
    // Orientation and scale share one library function with four options. This method fills the
    // first and passes -1 for the three it has no value for. Only a value of 1 gives landscape; a
    // 2, for example, is passed as 0.
    if (Ready() && m_exports->setPrintOptions)
        m_exports->setPrintOptions(m_handle, m_document, value == 1 ? 1 : 0, -1, -1, -1);
}

void cVEXOExportXLSDLL::setPrintScale(int scale)
{
    // The counterpart to setLandscape: a scale of 80 goes out as -1, -1, -1, 80, so the
    // orientation is not given a value here.
    if (Ready() && m_exports->setPrintOptions)
        m_exports->setPrintOptions(m_handle, m_document, -1, -1, -1, scale);
}

void cVEXOExportXLSDLL::setMargins(double left, double right, double top, double bottom, double header, double footer)
{
    // All six values are of the same type, so a swapped pair would compile. The order is left,
    // right, top, bottom, header, footer.
    if (Ready() && m_exports->setMargins)
        m_exports->setMargins(m_handle, m_document, left, right, top, bottom, header, footer);
}

void cVEXOExportXLSDLL::setHeaderText(const QString& left, const QString& centre, const QString& right)
{
    if (!Ready() || !m_exports->setHeaderText)
        return;
    // Three texts have to be valid at the same moment, so each gets an array of its own. Convert
    // has a single buffer, and the first two pointers would be stale by the time of the call.
    const QByteArray a = platform::ToAnsi(left), b = platform::ToAnsi(centre), c = platform::ToAnsi(right);
    m_exports->setHeaderText(m_handle, m_document, a.constData(), b.constData(), c.constData());
}

void cVEXOExportXLSDLL::setFooterText(const QString& left, const QString& centre, const QString& right)
{
    if (!Ready() || !m_exports->setFooterText)
        return;
    // Named variables for the same reason as in setHeaderText: the pointers are good only while
    // their arrays exist, and these last to the end of the method.
    const QByteArray a = platform::ToAnsi(left), b = platform::ToAnsi(centre), c = platform::ToAnsi(right);
    m_exports->setFooterText(m_handle, m_document, a.constData(), b.constData(), c.constData());
}

void cVEXOExportXLSDLL::setColumnWidth(int column, int width)
{
    // The width is passed on unscaled, in the unit the library expects, and so is the height in
    // setRowHeight.
    if (Ready() && m_exports->setColumnWidth)
        m_exports->setColumnWidth(m_handle, m_document, column, width);
}

void cVEXOExportXLSDLL::setRowHeight(int row, int height)
{
    if (Ready() && m_exports->setRowHeight)
        m_exports->setRowHeight(m_handle, m_document, row, height);
}
