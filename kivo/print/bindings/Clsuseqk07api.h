#pragma once
// The program's side of the maker's CAD-data library (libQK07API.so in the program folder): binds
// its exports, initialises it with the program version and registers the command callback, through
// which the library hands over documents to open (command 1). One binding per request, on the
// caller's stack: construct, one create, destroy. Failures to load or bind show a plain message;
// nothing is raised.

#include "platform/DynamicLibrary.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

struct qk07api_command;

class cQK07_API_DLL {
public:
    cQK07_API_DLL(quintptr applicationWindow, quintptr ownerWindow, const QByteArray& programVersion);
    virtual ~cQK07_API_DLL();
    cQK07_API_DLL(const cQK07_API_DLL&) = delete;
    cQK07_API_DLL& operator=(const cQK07_API_DLL&) = delete;

    bool IsValid() const;
    // The library's work for one product; `product` is 8-bit text, `length` in millimetres.
    void create(int manufacturer, const QByteArray& product, int length);

    // Command 1 opens the record's text (a path or address) with the desktop (xdg-open); other
    // commands do nothing. -99 without a binding.
    static int32_t CallbackCmd(uint16_t command, const qk07api_command* record, void* user);

private:
    struct Exports;

    QString GetDLLPath();
    void LoadDLL(quintptr applicationWindow, quintptr ownerWindow);
    void UnloadDLL();

    int32_t m_handle = -1;
    platform::DynamicLibrary m_module;
    std::unique_ptr<Exports> m_exports;
    QByteArray m_version;
};
