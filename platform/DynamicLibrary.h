#pragma once
// Run-time loaded libraries, the stand-in of LoadLibrary/GetProcAddress. Libraries are loaded by
// full path from the program folder only: a name is never handed to the system search path, so a
// library planted elsewhere cannot load in its place.

#include <QString>

namespace platform {

// "VexoPDF32.DLL" -> "libVexoPDF32.so": "lib" + base name + ".so", case kept.
QString LibraryFileName(const QString& windowsName);

// The library of that Windows name in the program folder.
QString ProgramLibraryPath(const QString& windowsName);

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Loads the library at an absolute path; false (with ErrorText) when the path is relative or
    // the library cannot be loaded.
    bool Load(const QString& absolutePath);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }

    // The exported symbol, or null.
    void* Symbol(const char* name) const;
    template <typename Fn>
    Fn Bind(const char* name) const
    {
        return reinterpret_cast<Fn>(Symbol(name));
    }

    const QString& ErrorText() const { return m_error; }
    const QString& Path() const { return m_path; }

private:
    void* m_handle = nullptr;
    QString m_path;
    QString m_error;
};

} // namespace platform
