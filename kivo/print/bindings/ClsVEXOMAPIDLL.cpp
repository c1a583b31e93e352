/*
 * Wraps a mail library that is loaded at run time: the constructor loads it, looks up its exports
 * and initialises it, and the destructor releases the handle and unloads it. In between, the
 * wrappers pass that handle along to fill a mail piece by piece until sendMail hands it off. Each
 * wrapper tests its own export pointer first, so a library without that export loses just that
 * function. Method numbers come from the library through a callback, with a text match as
 * fallback.
 */
#include "kivo/print/bindings/ClsVEXOMAPIDLL.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/print/bindings/OutsideLibrary.h"
#include "outside/vxmapi32/Vxmapi32.h"
#include "platform/Ansi.h"

#include <cstring>

// The pointer types come from the library's own header through decltype, which never evaluates its
// operand, so these lines need no linking against the library. A null pointer means the export was
// not found or the library is not loaded.
struct cVEXO_MAPI_DLL::Exports {
    decltype(&_vexomapi_init) init = nullptr;
    decltype(&_vexomapi_release) release = nullptr;
    decltype(&_vexomapi_getMAPITypes) getMAPITypes = nullptr;
    decltype(&_vexomapi_setMAPIPriority) setMAPIPriority = nullptr;
    decltype(&_vexomapi_setMailTitle) setMailTitle = nullptr;
    decltype(&_vexomapi_addRecipient) addRecipient = nullptr;
    decltype(&_vexomapi_addCC) addCC = nullptr;
    decltype(&_vexomapi_addBCC) addBCC = nullptr;
    decltype(&_vexomapi_setBodyText) setBodyText = nullptr;
    decltype(&_vexomapi_setPriority) setPriority = nullptr;
    decltype(&_vexomapi_setTextFormat) setTextFormat = nullptr;
    decltype(&_vexomapi_setNotification) setNotification = nullptr;
    decltype(&_vexomapi_setReturnReceipt) setReturnReceipt = nullptr;
    decltype(&_vexomapi_addAttachement) addAttachement = nullptr;
    decltype(&_vexomapi_sendMail) sendMail = nullptr;
    decltype(&_vexomapi_setMailHost) setMailHost = nullptr;
    decltype(&_vexomapi_setSMTPData) setSMTPData = nullptr;
    decltype(&_vexomapi_setProxyData) setProxyData = nullptr;
    decltype(&_vexomapi_getDLLVersion) getDLLVersion = nullptr;
};

namespace {

// Turns a null pointer into an empty string, so the library gets a readable text for an argument
// the caller left out.
const char* Text(const char* text)
{
    return text ? text : "";
}

} // namespace

cVEXO_MAPI_DLL::cVEXO_MAPI_DLL(quintptr applicationWindow, quintptr ownerWindow) : m_exports(std::make_unique<Exports>())
{
    LoadDLL(applicationWindow, ownerWindow);
}

cVEXO_MAPI_DLL::~cVEXO_MAPI_DLL()
{
    UnloadDLL();
}

QString cVEXO_MAPI_DLL::GetDLLPath()
{
    return OutsideLibraryPath(QStringLiteral("VXMAPI32.DLL"), QStringLiteral("VEXOMAPI.DLL"));
}

void cVEXO_MAPI_DLL::LoadDLL(quintptr applicationWindow, quintptr ownerWindow)
{
    if (!m_module.Load(GetDLLPath()))
        return;
    Exports& e = *m_exports;
    e.init = m_module.Bind<decltype(e.init)>("_vexomapi_init");
    e.release = m_module.Bind<decltype(e.release)>("_vexomapi_release");
    e.getMAPITypes = m_module.Bind<decltype(e.getMAPITypes)>("_vexomapi_getMAPITypes");
    e.setMAPIPriority = m_module.Bind<decltype(e.setMAPIPriority)>("_vexomapi_setMAPIPriority");
    e.setMailTitle = m_module.Bind<decltype(e.setMailTitle)>("_vexomapi_setMailTitle");
    e.addRecipient = m_module.Bind<decltype(e.addRecipient)>("_vexomapi_addRecipient");
    e.addCC = m_module.Bind<decltype(e.addCC)>("_vexomapi_addCC");
    e.addBCC = m_module.Bind<decltype(e.addBCC)>("_vexomapi_addBCC");
    e.setBodyText = m_module.Bind<decltype(e.setBodyText)>("_vexomapi_setBodyText");
    e.setPriority = m_module.Bind<decltype(e.setPriority)>("_vexomapi_setPriority");
    e.setTextFormat = m_module.Bind<decltype(e.setTextFormat)>("_vexomapi_setTextFormat");
    e.setNotification = m_module.Bind<decltype(e.setNotification)>("_vexomapi_setNotification");
    e.setReturnReceipt = m_module.Bind<decltype(e.setReturnReceipt)>("_vexomapi_setReturnReceipt");
    e.addAttachement = m_module.Bind<decltype(e.addAttachement)>("_vexomapi_addAttachement");
    e.sendMail = m_module.Bind<decltype(e.sendMail)>("_vexomapi_sendMail");
    e.setMailHost = m_module.Bind<decltype(e.setMailHost)>("_vexomapi_setMailHost");
    e.setSMTPData = m_module.Bind<decltype(e.setSMTPData)>("_vexomapi_setSMTPData");
    e.setProxyData = m_module.Bind<decltype(e.setProxyData)>("_vexomapi_setProxyData");
    e.getDLLVersion = m_module.Bind<decltype(e.getDLLVersion)>("_vexomapi_getDLLVersion");

    // Initialisation runs only when release exists too, since a handle obtained without it could
    // never be given back. The other exports are optional.
    if (e.init && e.release) {
        const QByteArray access = OutsideLibraryAccess(QStringLiteral("vxmapi32"));
        m_handle = e.init(intptr_t(applicationWindow), intptr_t(ownerWindow), access.constData());
    } else {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("Fehler beim Initialisieren der VEXOMAPI-DLL"), QString());
    }
}

void cVEXO_MAPI_DLL::UnloadDLL()
{
    // Release has to come before Unload, because its code lies in the library. Setting the handle
    // to -1 and clearing the table afterwards keeps a second call from releasing again.
    if (m_handle >= 0 && m_exports->release)
        m_exports->release(m_handle);
    m_handle = -1;
    m_module.Unload();
    *m_exports = Exports{};
}

bool cVEXO_MAPI_DLL::IsValid() const
{
    return m_handle > 0 && m_module.IsLoaded();
}

void cVEXO_MAPI_DLL::setMailHost(const char* host, int port, const char* senderAddress, const char* senderName)
{
    if (m_exports->setMailHost)
        m_exports->setMailHost(m_handle, Text(host), port, Text(senderAddress), Text(senderName));
}

void cVEXO_MAPI_DLL::newMail(const char* subject, const char* body, const char* recipient)
{
    // The three exports are checked before the first call, so a library lacking one of them is not
    // left with a half-filled mail.
    const Exports& e = *m_exports;
    if (!e.setMailTitle || !e.addRecipient || !e.setBodyText)
        return;
    e.setMailTitle(m_handle, Text(subject));
    e.setBodyText(m_handle, Text(body));
    e.addRecipient(m_handle, Text(recipient));
}

void cVEXO_MAPI_DLL::addAttachement(const char* path)
{
    if (m_exports->addAttachement)
        m_exports->addAttachement(m_handle, Text(path));
}

void cVEXO_MAPI_DLL::addBCC(const char* address)
{
    if (m_exports->addBCC)
        m_exports->addBCC(m_handle, Text(address));
}

void cVEXO_MAPI_DLL::setProxyData(const char* host, int port, const char* user, const char* password)
{
    if (m_exports->setProxyData)
        m_exports->setProxyData(m_handle, Text(host), port, Text(user), Text(password));
}

void cVEXO_MAPI_DLL::setMAPIPriority(int method, int priority)
{
    if (m_exports->setMAPIPriority)
        m_exports->setMAPIPriority(m_handle, method, priority);
}

int cVEXO_MAPI_DLL::sendMail()
{
    return m_exports->sendMail ? m_exports->sendMail(m_handle) : -8;
}

int32_t cVEXO_MAPI_DLL::MethodCallback(uint16_t kind, const vexomapi_method* entry, void* user)
{
    auto* self = static_cast<cVEXO_MAPI_DLL*>(user);
    if (!self)
        return -99;
    // The list pointer is set only while getMAPIType runs, so an entry reported at another time is
    // ignored. Kinds other than 1 are dropped as well, and both cases still answer 0.
    if (kind == 1 && entry && self->m_methods) {
        // The name is read up to its NUL within the entry, never beyond it.
        const size_t length = strnlen(entry->name, sizeof entry->name);
        self->m_methods->append({platform::FromAnsi(QByteArray(entry->name, qsizetype(length))), entry->number});
    }
    return 0;
}

// The order of the tests decides when a text fits several: "Outlook MAPI" gives 2, as the MAPI
// test comes before both Outlook tests. OLE and CLI are searched in the original text and must be
// in capitals, so "Outlook OLE" gives 3 but "outlook ole" gives 0.
int cVEXO_MAPI_DLL::MethodNumberOfText(const QString& text)
{
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("indy")))
        return 1;
    if (lower.contains(QLatin1String("mapi")))
        return 2;
    if (lower.contains(QLatin1String("outlook")) && text.contains(QLatin1String("OLE")))
        return 3;
    if (lower.contains(QLatin1String("mailto uri")) || lower.contains(QLatin1String("mailto url")))
        return 4;
    if (lower.contains(QLatin1String("thunderbird cli")))
        return 5;
    if (lower.contains(QLatin1String("outlook")) && text.contains(QLatin1String("CLI")))
        return 6;
    return 0;
}

int cVEXO_MAPI_DLL::getMAPIType(const QString& methodText)
{
    MethodList methods;
    // The callback fills this local list through the member while the library runs. The member
    // must be reset afterwards, because the list dies with this function.
    m_methods = &methods;
    if (m_exports->getMAPITypes)
        m_exports->getMAPITypes(m_handle, &cVEXO_MAPI_DLL::MethodCallback, this);
    m_methods = nullptr;
    // Whole names are compared regardless of case, and the first match wins. An empty list, as
    // when the export is missing, leads straight to the text tests.
    for (const auto& [name, number] : methods)
        if (name.compare(methodText, Qt::CaseInsensitive) == 0)
            return number;
    return MethodNumberOfText(methodText);
}
