#pragma once
// The program's side of the maker's mail library (libVXMAPI32.so, else libVEXOMAPI.so in the
// program folder): binds its exports by name at construction, keeps the handle of its
// initialisation and wraps each call, so a missing export is skipped. One binding per mail, on the
// caller's stack: construct, fill, set the method preferences, send, destroy. The mail itself lives
// in the library; the binding keeps nothing of it. Texts handed to the wrappers are 8-bit
// (Windows-1252); the callers convert theirs.

#include "platform/DynamicLibrary.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>

struct vexomapi_method;

class cVEXO_MAPI_DLL {
public:
    cVEXO_MAPI_DLL(quintptr applicationWindow, quintptr ownerWindow);
    virtual ~cVEXO_MAPI_DLL();
    cVEXO_MAPI_DLL(const cVEXO_MAPI_DLL&) = delete;
    cVEXO_MAPI_DLL& operator=(const cVEXO_MAPI_DLL&) = delete;

    bool IsValid() const;

    void setMailHost(const char* host, int port, const char* senderAddress, const char* senderName);
    // Only when the library has all three of title, body and recipient.
    void newMail(const char* subject, const char* body, const char* recipient);
    void addAttachement(const char* path);
    void addBCC(const char* address);
    void setProxyData(const char* host, int port, const char* user, const char* password);
    void setMAPIPriority(int method, int priority);
    // The library's number of a mail-method text of the user settings; 0 when none fits.
    int getMAPIType(const QString& methodText);
    // The library's answer; -8 when it lacks the export.
    int sendMail();

    // Takes one method entry the library reports; -99 without a binding.
    static int32_t MethodCallback(uint16_t kind, const vexomapi_method* entry, void* user);

    // The text tests of getMAPIType, for a text the library reports no method of.
    static int MethodNumberOfText(const QString& methodText);

private:
    struct Exports;
    using MethodList = QList<QPair<QString, int>>;

    QString GetDLLPath();
    void LoadDLL(quintptr applicationWindow, quintptr ownerWindow);
    void UnloadDLL();

    int32_t m_handle = -1;
    platform::DynamicLibrary m_module;
    MethodList* m_methods = nullptr; // only while getMAPIType asks the library
    std::unique_ptr<Exports> m_exports;
};
