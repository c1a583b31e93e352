/*
 * Drives a library loaded at run time through a handle: construction loads it, binds its exports,
 * initialises it and registers a callback, create passes a request on, and destruction releases
 * and unloads it. The library can call back with a text, which is then opened with the desktop. A
 * failed load or a missing init or release is shown to the user, while a refused initialisation
 * shows only in IsValid.
 */
#include "kivo/print/bindings/Clsuseqk07api.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/print/bindings/OutsideLibrary.h"
#include "outside/qk07api/Qk07api.h"
#include "platform/Ansi.h"

#include <cstring>

struct cQK07_API_DLL::Exports {
    decltype(&_qk07api_init) init = nullptr;
    decltype(&_qk07api_release) release = nullptr;
    decltype(&_qk07api_setCallbackCmd) setCallbackCmd = nullptr;
    decltype(&_qk07api_create) create = nullptr;
    decltype(&_qk07api_setOutputType) setOutputType = nullptr;
    decltype(&_qk07api_getDLLVersion) getDLLVersion = nullptr;
};

namespace {

void ShowPlain(const char* text)
{
    cKIVOErrorHandler::GetInstance()->ShowMessage(QString::fromLatin1(text), QString());
}

} // namespace

cQK07_API_DLL::cQK07_API_DLL(quintptr applicationWindow, quintptr ownerWindow, const QByteArray& programVersion)
    : m_exports(std::make_unique<Exports>()), m_version(programVersion)
{
    LoadDLL(applicationWindow, ownerWindow);
}

cQK07_API_DLL::~cQK07_API_DLL()
{
    UnloadDLL();
}

QString cQK07_API_DLL::GetDLLPath()
{
    return OutsideLibraryPath(QStringLiteral("QK07API.DLL"), QStringLiteral("QK07API.DLL"));
}

void cQK07_API_DLL::LoadDLL(quintptr applicationWindow, quintptr ownerWindow)
{
    if (!m_module.Load(GetDLLPath())) {
        ShowPlain("Fehler beim Laden der QK07API-DLL");
        return;
    }
    Exports& e = *m_exports;
    e.init = m_module.Bind<decltype(e.init)>("_qk07api_init");
    e.release = m_module.Bind<decltype(e.release)>("_qk07api_release");
    e.setCallbackCmd = m_module.Bind<decltype(e.setCallbackCmd)>("_qk07api_setCallbackCmd");
    e.create = m_module.Bind<decltype(e.create)>("_qk07api_create");
    e.setOutputType = m_module.Bind<decltype(e.setOutputType)>("_qk07api_setOutputType");
    e.getDLLVersion = m_module.Bind<decltype(e.getDLLVersion)>("_qk07api_getDLLVersion");

    if (!e.init || !e.release) {
        ShowPlain("Fehler beim Initialisieren der QK07API-DLL");
        return;
    }
    const QByteArray access = OutsideLibraryAccess(QStringLiteral("qk07api"));
    m_handle = e.init(intptr_t(applicationWindow), intptr_t(ownerWindow), m_version.constData(), access.constData());
    if (m_handle < 1)
        return;
    // The library is given this object's address, so the object must stay in place until release.
    // Without this export the binding still counts as valid, but no command arrives.
    if (e.setCallbackCmd)
        e.setCallbackCmd(m_handle, &cQK07_API_DLL::CallbackCmd, this);
}

void cQK07_API_DLL::UnloadDLL()
{
    // Release must run while the library is still loaded. Clearing the table afterwards leaves no
    // pointer into the unloaded library.
    if (m_handle >= 0 && m_exports->release)
        m_exports->release(m_handle);
    m_handle = -1;
    m_module.Unload();
    *m_exports = Exports{};
}

bool cQK07_API_DLL::IsValid() const
{
    return m_handle > 0 && m_module.IsLoaded();
}

void cQK07_API_DLL::create(int manufacturer, const QByteArray& product, int length)
{
    // Without a handle or the export nothing happens, and the caller gets no sign of it.
    if (m_handle >= 0 && m_exports->create)
        m_exports->create(m_handle, manufacturer, product.constData(), length);
}

int32_t cQK07_API_DLL::CallbackCmd(uint16_t command, const qk07api_command* record, void* user)
{
    if (!user)
        return -99;
    if (command == 1 && record) {
        // The search for the NUL stops at the array's size, so a text that fills the array without
        // one is taken whole.
        const size_t length = strnlen(record->text, sizeof record->text);
        OpenWithDesktop(platform::FromAnsi(QByteArray(record->text, qsizetype(length))));
    }
    return 0;
}
