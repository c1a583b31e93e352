#pragma once
// Packs and unpacks whole files with zlib or with the maker's implode library (libIMPXPL.so,
// loaded by full path from the program folder). The kind is fixed at construction: 0 none,
// 1 zlib, 2 implode. The update library's download classes derive from this class and unpack each
// received file into a fresh name in the target's folder before they replace the target.
//
// Results: 0 success; -1 a file failed to open, read or write, the library is missing, or an
// exception occurred; -2 the implode path could not read its source or create its target; for
// zlib its codes (-2 stream error, -3 damaged or truncated data, -4 out of memory, -6 version
// error); for implode the library's own result, unchanged (non-zero is a failure).
//
// A failed unpack leaves in the target what was expanded so far; callers unpack into the name
// from MakeTempName and replace the real file only on success.

#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

namespace platform {
class DynamicLibrary;
}

class cFileCompress {
public:
    // A level of 0 or above 9 becomes 9. Kind 2 loads the implode library; a library that cannot
    // be loaded or lacks a call leaves the object without one (every kind-2 call then gives -1).
    cFileCompress(unsigned level, int kind);
    virtual ~cFileCompress();
    cFileCompress(const cFileCompress&) = delete;
    cFileCompress& operator=(const cFileCompress&) = delete;

    // A new file name (no folder) in `folder`. The file is created empty and readable by its owner
    // only, so that no other process can take the name; the caller fills or removes it. Empty when
    // no file could be created there.
    virtual QString MakeTempName(const QString& folder);
    // Kind 1 zlib, kind 2 implode; other kinds return 0 and write nothing.
    virtual int CompressFile(const QString& source, const QString& target);
    // Kind 0 copies (0 when both names are the same; -1 when the target holds data already, so an
    // existing file is never overwritten; an empty target, such as a name from MakeTempName, is
    // filled); kind 1 zlib, kind 2 implode; other kinds 0.
    virtual int DecompressFile(const QString& source, const QString& target);
    // The target is replaced, not appended to.
    virtual int ZlibCompressFile(const QString& source, const QString& target);
    virtual int ZlibDecompressFile(const QString& source, const QString& target);
    virtual unsigned GetLevel() const;
    virtual int GetKind() const;
    // Asked before a zlib expansion starts; false makes it return -1.
    virtual bool CheckSource(std::FILE* source);

    bool HasLibrary() const;

protected:
    // The data exchange with the implode library: the next bytes of the source, and the bytes for
    // the target (the count stored; fewer than given ends the library's run with a failure).
    virtual unsigned ReadCallback(char* buffer, unsigned size);
    virtual unsigned WriteCallback(const char* buffer, unsigned size);

private:
    using tImpxplRead = unsigned int (*)(char*, unsigned int*, void*);
    using tImpxplWrite = unsigned int (*)(char*, unsigned int*, void*);
    using tImplode = unsigned int (*)(tImpxplRead, tImpxplWrite, char*, void*, unsigned int*, unsigned int*);
    using tExplode = unsigned int (*)(tImpxplRead, tImpxplWrite, char*, void*);

    static unsigned int PlainRead(char* buffer, unsigned int* size, void* param);
    static unsigned int PlainWrite(char* buffer, unsigned int* size, void* param);

    void BindImplode();
    int ImplodeFile(const QString& source, const QString& target, bool pack);
    int CopyFile(const QString& source, const QString& target);

    unsigned m_level;
    int m_kind;
    // The whole-file input and the target of the implode path, while it runs.
    std::vector<char> m_input;
    size_t m_readPos = 0;
    int m_output = -1;
    tImplode m_implode = nullptr;
    tExplode m_explode = nullptr;
    std::unique_ptr<platform::DynamicLibrary> m_library;
};
